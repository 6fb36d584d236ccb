/* The floor for tagli-intero: the same reads and writes, and nothing else. */
#include <stdio.h>

/* Reads a whole number of euros and splits it from 500 down to 1, each remainder feeding the next
   division, then prints the counts; a failed read returns 1. */
int main(void)
{
    int stipendio = 0;
    printf("Dammi lo stipendio   : ");
    fflush(stdout);
    if (scanf("%d", &stipendio) != 1)
        return 1;

    int resto = stipendio;
    /* The division must come before the remainder, which overwrites resto: 1234 gives two 500s and
       leaves 234, then one 200 and leaves 34. */
    const int n500 = resto / 500; resto %= 500;
    const int n200 = resto / 200; resto %= 200;
    const int n100 = resto / 100; resto %= 100;
    const int n50 = resto / 50; resto %= 50;
    const int n20 = resto / 20; resto %= 20;
    const int n10 = resto / 10; resto %= 10;
    const int n5 = resto / 5; resto %= 5;
    const int n2 = resto / 2; resto %= 2;
    const int n1 = resto;

    printf("\nSUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA\n");
    printf("%5d da %3d\n%5d da %3d\n%5d da %3d\n%5d da %3d\n%5d da %3d\n"
           "%5d da %3d\n%5d da %3d\n%5d da %3d\n%5d da %3d\n\n",
           n500, 500, n200, 200, n100, 100, n50, 50, n20, 20, n10, 10, n5, 5, n2, 2, n1, 1);
    printf("Premere un tasto per continuare . . . ");
    fflush(stdout);
    printf("\n");
    fflush(stdout);
    return 0;
}
