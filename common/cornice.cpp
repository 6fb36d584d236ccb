#include "cornice.h"

#include <cstdio>

#include "console.h"

Lettura chiediIntero(const char* domanda, std::int32_t& stipendio)
{
    scriviDomanda(domanda);
    const Lettura esito = leggiIntero(stdin, stipendio);
    rispostaLetta(esito == Lettura::riuscita);
    return esito;
}

Lettura chiediDecimale(const char* domanda, double& stipendio)
{
    scriviDomanda(domanda);
    const Lettura esito = leggiDecimale(stdin, stipendio);
    rispostaLetta(esito == Lettura::riuscita);
    return esito;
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
    bool scritto = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    scritto = ripristinaConsole() && scritto;
    if (!scritto) {
        std::fprintf(stderr, "%s: impossibile scrivere lo standard output\n", programma);
        return uscitaNonScritta;
    }
    return stato;
}
