// Il sostituto dell'interprete dei comandi sui terminali POSIX: i comandi e il testo. Le sequenze
// che scrive, e i segnali, sono in terminale_posix.cpp; qui si scrive solo ESC [ K, in scriviRighe().
#include "console.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "terminale_posix.h"

using namespace sostituto;

namespace {

constexpr char invito[] = "Premere un tasto per continuare . . . ";

// Fuori dai gestori: l'eco ha lasciato aperta una riga sul terminale del solo standard error.
bool erroreAperto = false;

// Le colonne di un testo di una riga, come le conta il terminale: un carattere largo due, un
// byte non valido nella localita' uno. Solo nel flusso principale, che puo' chiedere alla localita'.
int larghezza(const char* testo, std::size_t lung)
{
    int colonne = 0;
    std::mbstate_t stato{};
    for (std::size_t i = 0, byte = 1; i < lung; i += byte) {
        wchar_t carattere = 0;
        byte = (testo[i] & 0x80) == 0 ? 1 : std::mbrtowc(&carattere, testo + i, lung - i, &stato);
        const bool multiplo = byte > 1 && byte <= lung - i;
        colonne += multiplo ? std::max(wcwidth(carattere), 0) : 1;
        if (!multiplo && byte != 1)
            stato = std::mbstate_t{}, byte = 1;  // non valido, o tagliato
    }
    return colonne;
}

// La colonna dopo un testo di una riga, o dopo un a capo, a segnali fermi.
void avanza(const char* testo, std::size_t lung)
{
    const int colonne = larghezza(testo, lung);
    const SegnaliFermi fermi;
    t.colonna = colonnaDopo(testo, lung, colonne);
}

// Senza pila dei titoli, che lascerebbero il titolo dopo la fine: GNU screen (STY, o TERM
// "screen..." fuori da tmux), st, urxvt, zutty, Konsole, Windows Terminal, Terminal.app, mlterm.
bool senzaPilaDeiTitoli(const char* term)
{
    const char* programma = std::getenv("TERM_PROGRAM");
    bool senza = programma != nullptr && std::strcmp(programma, "Apple_Terminal") == 0;
    for (const char* nome : {"STY", "ZUTTY_VERSION", "KONSOLE_VERSION", "WT_SESSION", "MLTERM"})
        senza = senza || std::getenv(nome) != nullptr;
    if (std::strncmp(term, "screen", 6) == 0)
        return senza || std::getenv("TMUX") == nullptr;  // tmux ha la pila, e si dice screen
    return senza || std::strcmp(term, "st") == 0 || std::strncmp(term, "st-", 3) == 0 ||
           std::strncmp(term, "rxvt", 4) == 0;
}

// Il codice SGR di una cifra di COLOR, nella numerazione della console di Windows (0 nero, 1 blu,
// 2 verde, 3 azzurro, 4 rosso, 5 viola, 6 giallo, 7 bianco; da 8 a f le forme brillanti).
int codiceSgr(char cifra, int base)
{
    constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int colore = cifra <= '9' ? cifra - '0' : (cifra | 0x20) - 'a' + 10;
    return base + (colore < 8 ? 0 : 60) + ansi[colore % 8];
}

// Il testo con la vestizione che manca, o in chiaro (un file, un altro lavoro davanti) a segnali
// liberi: con tostop SIGTTOU ferma il programma prima che scriva, e la scrittura riparte.
void mostra(const char* testo, int colonne, SegnaliFermi& fermi)
{
    if (allinea(t.voluto, {testo, colonne, false}))
        return;
    const std::size_t lung = std::strlen(testo);
    fermi.lascia();
    scriviTutto(testo, lung);
    fermi.riprendi();
    t.colonna = colonnaDopo(testo, lung, colonne);
}

// Il testo riga per riga. Sul terminale dello standard output, mentre la finestra e' tinta,
// ESC [ K prima di ogni a capo e dopo un testo che non va a capo, tranne sul margine.
void scriviRighe(std::FILE* flusso, const char* testo, std::size_t lung)
{
    for (const char* fine = nullptr;; testo = fine + 1) {
        fine = static_cast<const char*>(std::memchr(testo, '\n', lung));
        const std::size_t riga = fine != nullptr ? static_cast<std::size_t>(fine - testo) : lung;
        std::fwrite(testo, 1, riga, flusso);
        avanza(testo, riga);
        if (t.messo.colori && (fine != nullptr || riga > 0) && !sulMargine())
            std::fputs(pulisciRiga, flusso);
        if (fine == nullptr)
            return;
        std::fputc('\n', flusso);
        avanza("\n", 1);
        lung -= riga + 1;
    }
}

// Sullo standard output (capo 1) o error (2); riga per riga se va al terminale dell'output.
void stampaSu(int capo, const char* formato, std::va_list argomenti)
{
    std::FILE* flusso = capo == STDOUT_FILENO ? stdout : stderr;
    if (!stesso(capo, STDOUT_FILENO)) {
        std::vfprintf(flusso, formato, argomenti);
        return;
    }
    char testo[512];  // piu' di ogni riga dei programmi: e' il patto di stampa() in console.h
    const int lung = std::vsnprintf(testo, sizeof testo, formato, argomenti);
    if (lung > 0)
        scriviRighe(flusso, testo, std::min(static_cast<std::size_t>(lung), sizeof testo - 1));
}

// Il tasto, letto con i segnali fermi: passano solo nell'attesa, cosi' una fermata dopo la
// lettura non riscrive l'invito. Falso se lo standard input non si e' potuto leggere.
bool aspettaTasto()
{
    SegnaliFermi fermi;
    t.voluto.modi = 1;
    allinea(t.voluto);  // in secondo piano, alla ripresa in primo piano
    ssize_t letti = -1;
    for (unsigned char tasto = 0; letti < 0;) {
        fd_set pronti;
        FD_ZERO(&pronti);
        FD_SET(STDIN_FILENO, &pronti);
        const bool davanti = inPrimoPiano(STDIN_FILENO);
        if (!davanti) {
            // Dietro, la lettura ferma il programma (SIGTTIN), o fallisce se SIGTTIN e' ignorato.
            fermi.lascia();
            letti = read(STDIN_FILENO, &tasto, 1);
            fermi.riprendi();
        } else if (pselect(1, &pronti, nullptr, nullptr, nullptr, &fermi.prima) > 0) {
            letti = read(STDIN_FILENO, &tasto, 1);
        }
        // Zero: il terminale se n'e' andato. EIO davanti: messo dietro tra l'attesa e la lettura.
        if (letti < 0 && errno != EINTR &&
            !(errno == EIO && davanti && !inPrimoPiano(STDIN_FILENO)))
            break;
    }
    // Il tasto e' letto, o non lo sara' mai: l'invito non si riscrive piu'.
    const int errnoTasto = errno;
    t.voluto.modi = 0;
    t.attesa = nullptr;
    allinea(t.voluto);
    errno = errnoTasto;
    return letti >= 0;
}

// La domanda o l'invito: aspetta, e dopo una fermata si riscrive.
void scriviAttesa(const char* testo, bool domanda)
{
    std::fflush(stdout);
    const int colonne = larghezza(testo, std::strlen(testo));
    SegnaliFermi fermi;
    t.anticipata = domanda && rigaBattuta();
    mostra(testo, colonne, fermi);
    t.attesa = testo;
    t.larghezzaAttesa = colonne;
    t.domanda = domanda;
}

}  // namespace

// Le sequenze, pronte prima che il terminale le voglia; i comandi sono costanti dei programmi.
void impostaTitolo(const char* comando)
{
    const char* term = vestibile();
    const SegnaliFermi fermi;
    t.pulibile = term != nullptr;
    if (term == nullptr || senzaPilaDeiTitoli(term))
        return;
    std::snprintf(t.titolo, sizeof t.titolo, "\033[22;0t\033]2;%s\a", comando + 6);
    t.voluto.titolo = 1;
}

void impostaColori(const char* comando)
{
    // NO_COLOR, letta solo dove si veste
    const char* noColor = vestibile() != nullptr ? std::getenv("NO_COLOR") : "no";
    if (noColor != nullptr && noColor[0] != '\0')
        return;
    const SegnaliFermi fermi;
    std::snprintf(t.colori, sizeof t.colori, "\033[%d;%dm", codiceSgr(comando[6], 40),
                  codiceSgr(comando[7], 30));
    t.voluto.colori = 1;
}

void scriviDomanda(const char* domanda) { scriviAttesa(domanda, true); }

// Dove l'eco non ha chiuso la riga della risposta sotto la domanda (Ctrl-D, eco spenta, ingresso su
// un altro terminale, una riga battuta prima della domanda) la chiude il programma, senza ESC [ K.
// Il resto della riga e' nel terminale (lo stdio non ha buffer li'), che in modo canonico lo da'
// fino all'a capo; la pausa lo scarterebbe.
void rispostaLetta(int fine)
{
    const int errnoLettura = errno;
    {
        const SegnaliFermi fermi;
        t.attesa = nullptr;
    }
    termios modi{};
    const bool canonico = terminale(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &modi) == 0 &&
                          (modi.c_lflag & ICANON) != 0;
    char resto[4096];  // una riga canonica ne tiene al piu' 4095, e l'a capo
    for (int pronti = 0; canonico && fine != '\n' && fine != EOF &&
                         ioctl(STDIN_FILENO, FIONREAD, &pronti) == 0 && pronti > 0;) {
        const ssize_t letti = read(STDIN_FILENO, resto, sizeof resto);
        fine = letti > 0 ? resto[letti - 1] : EOF;
    }
    const bool chiusa = fine == '\n' && !t.anticipata &&
                        ((modi.c_lflag & ECHO) != 0 || (canonico && (modi.c_lflag & ECHONL) != 0));
    if (terminale(STDIN_FILENO) && terminale(STDOUT_FILENO)) {
        if (!(stesso(STDIN_FILENO, STDOUT_FILENO) && chiusa))
            std::fputc('\n', stdout);
        const SegnaliFermi fermi;
        t.colonna = 0;
    }
    erroreAperto =
        !chiusa && stesso(STDIN_FILENO, STDERR_FILENO) && !stesso(STDERR_FILENO, STDOUT_FILENO);
    errno = errnoLettura;
}

// Standard error nello stesso file o pipe dello standard output: chiesto solo per un messaggio.
bool erroreInUscita()
{
    struct stat uscita {};
    struct stat errore {};
    return !terminale(STDERR_FILENO) && fstat(STDOUT_FILENO, &uscita) == 0 &&
           fstat(STDERR_FILENO, &errore) == 0 && uscita.st_dev == errore.st_dev &&
           uscita.st_ino == errore.st_ino;
}

void stampa(const char* formato, ...)  // NOLINT(cert-dcl50-cpp)
{
    std::va_list argomenti;
    va_start(argomenti, formato);
    stampaSu(STDOUT_FILENO, formato, argomenti);
    va_end(argomenti);
}

void stampaErrore(const char* formato, ...)  // NOLINT(cert-dcl50-cpp)
{
    // Un messaggio comincia a inizio riga, anche nel file o nella pipe che ha lo standard output.
    if (std::exchange(erroreAperto, false)) {
        std::fputc('\n', stderr);
    } else if (t.colonna != 0 && (stesso(STDERR_FILENO, STDOUT_FILENO) || erroreInUscita())) {
        std::fflush(stdout);
        scriviRighe(stderr, "\n", 1);
    }
    std::va_list argomenti;
    va_start(argomenti, formato);
    stampaSu(STDERR_FILENO, formato, argomenti);
    va_end(argomenti);
}

bool pausa()
{
    // Un terminale che non ha dato la risposta non dara' il tasto: niente invito.
    if (terminale(STDIN_FILENO) && std::ferror(stdin) != 0) {
        errno = EIO;
        return false;
    }
    scriviAttesa(invito, false);
    const bool letto = !terminale(STDIN_FILENO) || aspettaTasto();
    const int errnoTasto = errno;
    std::fflush(stdout);
    SegnaliFermi fermi;
    t.voluto.colori = 0;  // prima dell'ultimo a capo; sotto, lo schermo torna del terminale
    mostra("\n", 0, fermi);
    errno = errnoTasto;
    return letto;
}

int ripristinaConsole()
{
    const SegnaliFermi fermi;
    t.voluto.titolo = t.voluto.colori = t.voluto.modi = 0;
    t.attesa = nullptr;
    allinea(t.voluto);
    return t.scritturaFallita;
}
