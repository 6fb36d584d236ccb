// I comandi vanno all'interprete dei comandi di Windows, che ha TITLE, COLOR e PAUSE.
#include "console.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <windows.h>

namespace {

int scritturaFallita = 0;  // l'errno della prima scrittura dello standard output non riuscita
// La domanda aspetta ancora sulla sua riga della console: la risposta non e' venuta da li', e
// nessuna eco l'ha chiusa.
bool rigaAperta = false;

bool console(DWORD quale)
{
    DWORD modo = 0;
    return GetConsoleMode(GetStdHandle(quale), &modo) != 0;
}

// Dopo uno svuotamento lo stdio scarta il testo non scritto: il perche' va tenuto ora.
void svuota()
{
    if (std::fflush(stdout) != 0 && scritturaFallita == 0)
        scritturaFallita = errno != 0 ? errno : EIO;
}

// Il comando e il suo argomento, costanti dei programmi.
void esegui(const char* comando, const char* argomento = "")
{
    char riga[300];
    std::snprintf(riga, sizeof riga, "%s%s", comando, argomento);
    // Quello che il programma ha gia' scritto deve precedere quello che scrive l'interprete.
    svuota();
    // Qui serve proprio l'interprete.
    std::system(riga);  // NOLINT(cert-env33-c)
}

}  // namespace

void impostaTitolo(const char* titolo) { esegui("TITLE ", titolo); }
void impostaColori(const char* colori) { esegui("COLOR ", colori); }
bool pausa()
{
    // I tasti battuti prima dell'invito (un secondo Invio) non sono il tasto della pausa.
    if (console(STD_INPUT_HANDLE))
        FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
    svuota();
    if (uscitaFallita())  // nessuno vedrebbe l'invito
        return true;
    esegui("PAUSE");
    return true;
}

// La console tinge tutta la finestra da se'. Un messaggio comincia sotto la domanda ancora aperta.
void stampaSu(std::FILE* flusso, const char* formato, std::va_list argomenti)
{
    if (std::exchange(rigaAperta, false) && flusso == stderr)
        std::fputc('\n', stderr);
    std::vfprintf(flusso, formato, argomenti);
}

// La console tiene da se' la riga battuta, e la da' alla lettura.
const char* scriviDomanda(const char* domanda, std::size_t& lungPresa)
{
    std::printf("%s", domanda);
    svuota();
    lungPresa = 0;
    return "";
}

AttesaIngresso attesaIngresso() { return nullptr; }

bool uscitaFallita() { return scritturaFallita != 0 || std::ferror(stdout) != 0; }

// La console fa da se' l'eco della riga: dopo la risposta si e' gia' a capo. Il resto della riga,
// di qualunque lunghezza, e' della risposta: non della pausa, ne' dell'interprete dopo la fine.
// Da un file o da una pipe non si legge di piu'.
void rispostaLetta(int fine)
{
    const int errnoLettura = errno;
    if (console(STD_INPUT_HANDLE)) {
        while (fine != '\n' && fine != EOF)
            fine = std::getchar();
    } else {
        rigaAperta = console(STD_OUTPUT_HANDLE);
    }
    errno = errnoLettura;
}

// La finestra e' della console: l'interprete non lascia nulla da rimettere a posto.
int ripristinaConsole() { return scritturaFallita; }
