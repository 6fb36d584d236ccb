#include "cornice.h"

#include <cstdio>

#include "console.h"

void chiedi(const char* domanda)
{
    std::printf("%s", domanda);
    std::fflush(stdout);
}

int rifiuta(const char* programma, const char* motivo)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", programma, motivo);
    pausa();
    return termina(programma, uscitaRifiutata);
}

int termina(const char* programma, int stato)
{
    const bool scritto = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    ripristinaConsole();
    if (!scritto) {
        std::fprintf(stderr, "%s: impossibile scrivere lo standard output\n", programma);
        return uscitaNonScritta;
    }
    return stato;
}
