#include "cornice.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "console.h"

namespace {

// Una domanda che non si e' potuta scrivere non aspetta risposta: nonLetto() dice perche'.
template <typename Valore>
Lettura chiedi(const char* domanda, Lettura (*leggi)(const Ingresso&, Valore&, int*),
               Valore& stipendio, int& fine)
{
    std::size_t lungPresa = 0;
    const char* presa = scriviDomanda(domanda, lungPresa);
    if (uscitaFallita())
        return Lettura::erroreLettura;
    const Lettura esito =
        leggi(Ingresso{stdin, presa, lungPresa, attesaIngresso()}, stipendio, &fine);
    rispostaLetta(fine);
    return esito;
}

constexpr char nonLeggibile[] = "errore di lettura: ";

// Il perche' di un errore, nella lingua di chi usa il programma. La localita' cambia solo qui,
// a lettura finita, e solo per i messaggi e il loro alfabeto: il punto resta quello dei decimali.
const char* perche(int motivo)
{
#if defined(LC_MESSAGES)
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
#endif
    return std::strerror(motivo);
}

void scriviMessaggio(const char* programma, const char* motivo, const char* dettaglio)
{
    std::fflush(stdout);
    stampaErrore("%s: %s%s\n", programma, motivo, dettaglio);
}

int spiega(const char* programma, const char* motivo, const char* dettaglio, int stato)
{
    scriviMessaggio(programma, motivo, dettaglio);
    return concludi(programma, stato);
}

}  // namespace

Lettura chiediIntero(const char* domanda, std::int32_t& stipendio, int& fine)
{
    return chiedi(domanda, leggiIntero, stipendio, fine);
}

Lettura chiediDecimale(const char* domanda, double& stipendio, int& fine)
{
    return chiedi(domanda, leggiDecimale, stipendio, fine);
}

bool allItaliana(int fine, const char* separatori)
{
    for (; *separatori != '\0'; ++separatori)
        if (*separatori == fine)
            return true;
    return false;
}

void annota(const char* programma, const char* letto, const char* consiglio)
{
    std::fflush(stdout);
    stampaErrore("%s: letto %s: %s\n", programma, letto, consiglio);
}

int rifiuta(const char* programma, const char* motivo)
{
    return spiega(programma, motivo, "", uscitaRifiutata);
}

int nonLetto(const char* programma)
{
    if (uscitaFallita())
        return termina(programma, uscitaErrore);
    return spiega(programma, nonLeggibile, perche(errno), uscitaErrore);
}

int concludi(const char* programma, int stato)
{
    if (pausa())
        return termina(programma, stato);
    // Il tasto non si e' potuto leggere: il perche', se l'errore di lettura non e' gia' detto.
    if (stato != uscitaErrore)
        scriviMessaggio(programma, nonLeggibile, perche(errno));
    return termina(programma, uscitaErrore);
}

int termina(const char* programma, int stato)
{
    int motivo = std::fflush(stdout) == 0 ? 0 : errno;
    // La console segna la prima scrittura non riuscita, che viene prima di questa.
    const int motivoConsole = ripristinaConsole();
    if (motivoConsole != 0)
        motivo = motivoConsole;
    if (motivo == 0 && std::ferror(stdout) != 0)
        motivo = EIO;  // una scrittura dello stdio non riuscita, il cui errno e' andato
    if (motivo == 0)
        return stato;
    std::fprintf(stderr, "%s: errore di scrittura: %s\n", programma, perche(motivo));
    return uscitaErrore;
}
