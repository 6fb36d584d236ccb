/* The floor for tagli-decimali: the same reads and writes, and nothing else. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Formats the amount once with two decimals, then cuts that text at the point into euro digits and
   cent digits. Each half becomes an integer and is broken down largest piece first, resto carrying
   the remainder onward. A failed read returns 1 before any of this. */
int main(void)
{
    double stipendio = 0;
    char appoStipendio[11];
    char appoIntS[8];
    char appoDecS[3];

    printf("Inserisci la cifra da suddividere : ");
    fflush(stdout);
    if (scanf("%lf", &stipendio) != 1)
        return 1;
    /* Rounding happens before the split, so both halves come from one rounded value: 1234.567
       becomes "1234.57". */
    snprintf(appoStipendio, sizeof appoStipendio, "%.2f", stipendio);
    const size_t lungInt = (size_t)(strchr(appoStipendio, '.') - appoStipendio);
    memcpy(appoIntS, appoStipendio, lungInt);
    appoIntS[lungInt] = '\0';
    /* Three bytes: the two cent digits and the terminating null. */
    memcpy(appoDecS, appoStipendio + lungInt + 1, 3);

    printf("\nPARTE INTERA della cifra immessa : ");
    printf("%s\n", appoIntS);
    printf("PARTE DECIMALE della cifra immessa : ");
    printf("%s\n\n", appoDecS);

    int resto = atoi(appoIntS);
    const int cent = atoi(appoDecS);
    const int n500 = resto / 500; resto %= 500;
    const int n200 = resto / 200; resto %= 200;
    const int n100 = resto / 100; resto %= 100;
    const int n50 = resto / 50; resto %= 50;
    const int n20 = resto / 20; resto %= 20;
    const int n10 = resto / 10; resto %= 10;
    const int n5 = resto / 5; resto %= 5;
    const int n2 = resto / 2; resto %= 2;
    const int n1 = resto;
    printf("SUDDIVISIONE TAGLI EURO PARTE INTERA\n");
    printf("%5d da %3d\n%5d da %3d\n%5d da %3d\n%5d da %3d\n%5d da %3d\n"
           "%5d da %3d\n%5d da %3d\n%5d da %3d\n%5d da %3d\n\n",
           n500, 500, n200, 200, n100, 100, n50, 50, n20, 20, n10, 10, n5, 5, n2, 2, n1, 1);

    /* The cents restart the chain as whole units: 57 gives one 0.50, one 0.05 and one 0.02. */
    resto = cent;
    const int n050 = resto / 50; resto %= 50;
    const int n020 = resto / 20; resto %= 20;
    const int n010 = resto / 10; resto %= 10;
    const int n005 = resto / 5; resto %= 5;
    const int n002 = resto / 2; resto %= 2;
    const int n001 = resto;
    printf("SUDDIVISIONE TAGLI EURO PARTE DECIMALE\n");
    printf("%2d da 0.50\n%2d da 0.20\n%2d da 0.10\n%2d da 0.05\n%2d da 0.02\n%2d da 0.01\n\n",
           n050, n020, n010, n005, n002, n001);
    printf("Premere un tasto per continuare . . . ");
    /* Pushes the prompt out ahead of the newline, as separate output; no key is awaited. */
    fflush(stdout);
    printf("\n");
    fflush(stdout);
    return 0;
}
