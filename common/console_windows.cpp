// I comandi vanno all'interprete dei comandi di Windows, che ha TITLE, COLOR e PAUSE.
#include "console.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

int scritturaFallita = 0;  // l'errno della prima scrittura dello standard output non riuscita

// Dopo uno svuotamento lo stdio scarta il testo non scritto: il perche' va tenuto ora.
void svuota()
{
    if (std::fflush(stdout) != 0 && scritturaFallita == 0)
        scritturaFallita = errno != 0 ? errno : EIO;
}

void esegui(const char* comando)
{
    // Quello che il programma ha gia' scritto deve precedere quello che scrive l'interprete.
    svuota();
    // Qui serve proprio l'interprete, e i comandi sono costanti dei programmi.
    std::system(comando);  // NOLINT(cert-env33-c)
}

}  // namespace

void impostaTitolo(const char* comando) { esegui(comando); }
void impostaColori(const char* comando) { esegui(comando); }
bool pausa()
{
    esegui("PAUSE");
    return true;
}

// La console tinge tutta la finestra da se'. Variadica come printf: il compilatore controlla
// il formato con gli argomenti.
void stampa(const char* formato, ...)  // NOLINT(cert-dcl50-cpp)
{
    va_list argomenti;
    va_start(argomenti, formato);
    std::vprintf(formato, argomenti);
    va_end(argomenti);
}

void stampaErrore(const char* formato, ...)  // NOLINT(cert-dcl50-cpp)
{
    va_list argomenti;
    va_start(argomenti, formato);
    std::vfprintf(stderr, formato, argomenti);
    va_end(argomenti);
}

void scriviDomanda(const char* domanda)
{
    std::printf("%s", domanda);
    svuota();
}

// La console fa da se' l'eco della riga: dopo la risposta si e' gia' a capo.
void rispostaLetta(int /*fine*/) {}

// La finestra e' della console: l'interprete non lascia nulla da rimettere a posto.
int ripristinaConsole() { return scritturaFallita; }
