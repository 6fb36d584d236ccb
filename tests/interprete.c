/* A stand-in for the Windows command interpreter: it appends the command line it was given
 * to comandi.txt in the current folder, and does nothing else. Set as COMSPEC, it shows
 * which commands a program hands to the interpreter, and in which order. */
#include <stdio.h>
#include <string.h>

#include <windows.h>

int main(void)
{
    /* What system() passes: the interpreter's own name, then "/c" and the command. */
    const char* riga = GetCommandLineA();
    const char* comando = strstr(riga, "/c ");
    FILE* registro = fopen("comandi.txt", "ab");
    if (registro == NULL)
        return 1;
    fprintf(registro, "%s\n", comando != NULL ? comando + 3 : riga);
    return fclose(registro) == 0 ? 0 : 1;
}
