#include "cornice.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console.h"

Lettura chiediIntero(const char* domanda, std::int32_t& stipendio)
{
    scriviDomanda(domanda);
    const Lettura esito = leggiIntero(stdin, stipendio);
    rispostaLetta();
    return esito;
}

Lettura chiediDecimale(const char* domanda, double& stipendio)
{
    scriviDomanda(domanda);
    const Lettura esito = leggiDecimale(stdin, stipendio);
    rispostaLetta();
    return esito;
}

namespace {

constexpr char nonLeggibile[] = "impossibile leggere lo standard input: ";

int spiega(const char* programma, const char* motivo, const char* perche, int stato)
{
    std::fflush(stdout);
    stampaErrore("%s: %s%s\n", programma, motivo, perche);
    return concludi(programma, stato);
}

}  // namespace

int rifiuta(const char* programma, const char* motivo)
{
    return spiega(programma, motivo, "", uscitaRifiutata);
}

int nonLetto(const char* programma)
{
    return spiega(programma, nonLeggibile, std::strerror(errno), uscitaErrore);
}

int concludi(const char* programma, int stato)
{
    if (pausa())
        return termina(programma, stato);
    // Il tasto non si e' potuto leggere: il perche', e nessun'altra pausa.
    const int motivo = errno;
    std::fflush(stdout);
    stampaErrore("%s: %s%s\n", programma, nonLeggibile, std::strerror(motivo));
    return termina(programma, uscitaErrore);
}

int termina(const char* programma, int stato)
{
    bool scritto = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    scritto = ripristinaConsole() && scritto;
    if (!scritto) {
        std::fprintf(stderr, "%s: impossibile scrivere lo standard output\n", programma);
        return uscitaErrore;
    }
    return stato;
}
