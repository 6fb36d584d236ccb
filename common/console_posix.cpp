// Il sostituto dell'interprete dei comandi sui terminali POSIX.
//
// Sequenze, solo al terminale dello standard output con TERM non vuoto ne' "dumb", e solo dal
// programma in primo piano; tutte da allineaUscita(), e ESC [ K anche da scriviRighe():
//   ESC [ 22 ; 0 t      salva il titolo sulla pila dei titoli, vestendo
//   ESC ] 2 ; <t> BEL   il titolo diventa <t>, vestendo
//   ESC [ 23 ; 0 t      riprende il titolo salvato, alla fine e a ogni segnale
//   ESC [ <s> ; <t> m   sfondo (40-47, 100-107) e testo (30-37, 90-97); non se NO_COLOR non e' vuota
//   ESC [ J             cancella fino in fondo nei colori correnti: tinge o ripulisce la finestra
//   ESC [ K             cancella fino al margine, mentre la finestra e' tinta: prima di ogni a capo
//                       e dopo un testo che non va a capo, ma non sul margine, dove cancellerebbe
//                       l'ultimo carattere. kitty e tmux portano le righe nuove nei colori loro
//   ESC [ 0 m           i colori del terminale, spogliando
// Niente titolo dove il terminale non ha la pila dei titoli: GNU screen (STY, o TERM "screen..."
// fuori da tmux), st, urxvt, zutty, Konsole, Windows Terminal, Terminal.app e mlterm. Nella
// pausa, se lo standard input e' un terminale: niente modo canonico, eco, ne' Ctrl-S.
//
// Uno stato solo, "t": cio' che l'esecuzione vuole sul terminale e cio' che ci e' ora; allinea()
// porta il secondo al primo, nel flusso principale, nei gestori e alla ripresa. I segnali sono
// tutti in "I gestori".
#include "console.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char invito[] = "Premere un tasto per continuare . . . ";
constexpr char aCapo[] = "\n";
constexpr char pulisciRiga[] = "\033[K";

// ---- Lo stato, letto anche dai gestori ----

struct Vestito {
    std::sig_atomic_t titolo, colori, modi;  // modi: quelli della pausa, sullo standard input
    const char* testo;                       // la domanda o l'invito, mentre il programma aspetta
};

struct Stato {
    volatile Vestito voluto;
    volatile Vestito messo;
    volatile std::sig_atomic_t inChiaro;          // mostra() scrive il testo in chiaro
    volatile std::sig_atomic_t scritturaFallita;  // l'errno della scrittura non riuscita
    volatile std::sig_atomic_t colonna;  // del cursore, sul terminale dello standard output
    bool conosciuto;
    dev_t capo[3];      // il terminale di stdin, stdout e stderr (0 nessuno), chiesto una volta
    bool erroreAperto;  // l'eco ha lasciato aperta una riga sul terminale del solo standard error
    char titolo[256];   // le sequenze, pronte prima che il terminale le voglia
    char colori[16];
    termios modiSalvati;
    bool protetto;  // i gestori sono installati
    sigset_t gestiti;
};

Stato t{};
constexpr Vestito nulla{};

bool terminale(int capo) { return t.capo[capo] != 0; }
bool stesso(int capo, int altro) { return terminale(capo) && t.capo[capo] == t.capo[altro]; }

// Nessun altro gruppo di processi e' in primo piano su quel terminale.
bool inPrimoPiano(int fd)
{
    const pid_t gruppo = tcgetpgrp(fd);
    return gruppo < 0 || gruppo == getpgrp();
}

// ---- Scrivere, anche dai gestori ----

// Un errore resta segnato, col suo perche', e l'esecuzione finisce con stato 2.
void scriviTutto(const char* testo, std::size_t lung)
{
    while (lung > 0) {
        const ssize_t scritti = write(STDOUT_FILENO, testo, lung);
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti <= 0) {
            t.scritturaFallita = scritti < 0 ? errno : EIO;
            return;
        }
        testo += scritti;
        lung -= static_cast<std::size_t>(scritti);
    }
}

// La colonna dopo un testo di una riga, o dopo un a capo.
void avanza(const char* testo, std::size_t lung)
{
    const bool aCapoFinale = lung > 0 && testo[lung - 1] == '\n';
    t.colonna = aCapoFinale ? 0 : t.colonna + static_cast<std::sig_atomic_t>(lung);
}

// Il cursore aspetta sul margine il carattere dopo per andare a capo.
bool sulMargine()
{
    winsize finestra{};
    return t.colonna > 0 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &finestra) == 0 &&
           finestra.ws_col > 0 && t.colonna % finestra.ws_col == 0;
}

// Titolo, colori e testo in una scrittura sola, dove il programma e' in primo piano.
void allineaUscita(const volatile Vestito& chiesto)
{
    if (!terminale(STDOUT_FILENO) || !inPrimoPiano(STDOUT_FILENO))
        return;
    char byte[512];
    std::size_t lung = 0;
    const auto aggiungi = [&](const char* testo) {
        for (; *testo != '\0'; ++testo) {
            if (lung == sizeof byte) {
                scriviTutto(byte, lung);
                lung = 0;
            }
            byte[lung++] = *testo;
        }
    };
    if (chiesto.titolo && !t.messo.titolo) {
        aggiungi("\033[22;0t");
        aggiungi(t.titolo);
        t.messo.titolo = 1;
    }
    const bool coloriDaTogliere = !chiesto.colori && t.messo.colori;
    if (chiesto.colori && !t.messo.colori) {
        aggiungi(t.colori);
        aggiungi("\033[J");
        t.messo.colori = 1;
    }
    if (coloriDaTogliere)
        aggiungi("\033[0m");
    // Il testo dopo i colori; l'a capo finale prima della pulizia, che tocca le righe sotto.
    if (chiesto.testo != nullptr && chiesto.testo != t.messo.testo && !t.inChiaro) {
        const std::size_t lungTesto = std::strlen(chiesto.testo);
        aggiungi(chiesto.testo);
        avanza(chiesto.testo, lungTesto);
        if (t.messo.colori && chiesto.testo[lungTesto - 1] != '\n' && !sulMargine())
            aggiungi(pulisciRiga);
        t.messo.testo = chiesto.testo;
    }
    if (coloriDaTogliere) {
        aggiungi("\033[J");
        t.messo.colori = 0;
    }
    if (!chiesto.titolo && t.messo.titolo) {
        aggiungi("\033[23;0t");
        t.messo.titolo = 0;
    }
    scriviTutto(byte, lung);
}

// Porta cio' che e' messo a cio' che e' chiesto: lo standard output, e i modi dello standard input
// dove e' in primo piano. Sicura nei gestori; nel flusso principale, a segnali fermi e stdio vuoto.
void allinea(const volatile Vestito& chiesto)
{
    allineaUscita(chiesto);
    if (chiesto.modi == t.messo.modi || !inPrimoPiano(STDIN_FILENO))
        return;
    if (!chiesto.modi) {
        // I byte restanti di un tasto come le frecce non devono arrivare alla shell.
        tcflush(STDIN_FILENO, TCIFLUSH);
        tcsetattr(STDIN_FILENO, TCSANOW, &t.modiSalvati);
        t.messo.modi = 0;
        return;
    }
    // I modi si rileggono ogni volta: un stty fatto a programma fermo e' cio' che si rimette
    // alla fine. TCSAFLUSH: cio' che e' stato battuto prima non conta. Ctrl-S e' un tasto, non
    // un fermo dell'uscita che tratterrebbe l'ultima riga.
    if (tcgetattr(STDIN_FILENO, &t.modiSalvati) != 0)
        return;
    termios modiPausa = t.modiSalvati;
    modiPausa.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    modiPausa.c_iflag &= ~static_cast<tcflag_t>(IXON);
    modiPausa.c_cc[VMIN] = 1;
    modiPausa.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &modiPausa) == 0)
        t.messo.modi = 1;
}

// ---- I gestori ----

void installa(int segnale, void (*gestore)(int), struct sigaction* prima = nullptr)
{
    struct sigaction azione {};
    azione.sa_handler = gestore;
    // Un gestore alla volta; la lettura interrotta da una fermata riprende da sola.
    azione.sa_mask = t.gestiti;
    azione.sa_flags = SA_RESTART;
    sigaction(segnale, &azione, prima);
}

void maschera(int come, int segnale)
{
    sigset_t insieme;
    sigemptyset(&insieme);
    sigaddset(&insieme, segnale);
    sigprocmask(come, &insieme, nullptr);
}

// L'effetto predefinito del segnale, ora, su un terminale rimesso com'era.
void effettoPredefinito(int segnale)
{
    allinea(nulla);
    t.messo.testo = nullptr;  // mentre il programma e' fermo lo schermo e' della shell, a capo
    t.colonna = 0;
    installa(segnale, SIG_DFL);
    maschera(SIG_UNBLOCK, segnale);
    raise(segnale);
}

void gestoreFermata(int segnale)
{
    const int errnoSalvato = errno;
    effettoPredefinito(segnale);
    // Ripresi dopo SIGCONT, forse in secondo piano. Una fermata che arriva ora si prende dopo
    // la vestizione, mai nel mezzo.
    maschera(SIG_BLOCK, segnale);
    installa(segnale, gestoreFermata);
    allinea(t.voluto);
    errno = errnoSalvato;
}

constexpr int segnaliDiFermata[] = {SIGTSTP, SIGTTIN, SIGTTOU};
// Quelli che finiscono il programma, dove ci sono; i tempo reale si aggiungono in proteggi().
constexpr int segnaliDiFine[] = {
    SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
    SIGXFSZ, SIGPIPE, SIGABRT,   SIGBUS,  SIGFPE,  SIGILL,  SIGSEGV, SIGSYS,    SIGTRAP,
#if defined(__linux__)
    SIGIO,   SIGPWR,  SIGSTKFLT,  // altrove SIGIO e' ignorato da se', e gli altri non ci sono
#endif
#if defined(SIGEMT)
    SIGEMT,
#endif
};

// I segnali che finiscono il programma rimettono il terminale e poi hanno il loro effetto, core
// compreso; le fermate lo rimettono, e alla ripresa in primo piano lo si riveste e vi si
// riscrive la domanda o l'invito. Un segnale ignorato da chi ha avviato il programma resta tale:
// rimesso com'era a segnali fermi, con una chiamata sola dove non lo e', e se arriva si scarta.
void proteggi()
{
    sigset_t diFine;
    sigemptyset(&diFine);
    for (const int s : segnaliDiFine)
        sigaddset(&diFine, s);
#if defined(SIGRTMIN)
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
        sigaddset(&diFine, s);
#endif
    t.gestiti = diFine;
    for (const int s : segnaliDiFermata)
        sigaddset(&t.gestiti, s);
    t.protetto = true;
    sigset_t prima;
    sigprocmask(SIG_BLOCK, &t.gestiti, &prima);
    for (int s = 1; s < NSIG; ++s) {
        struct sigaction vecchia {};
        if (sigismember(&t.gestiti, s) == 1)
            installa(s, sigismember(&diFine, s) == 1 ? effettoPredefinito : gestoreFermata,
                     &vecchia);
        if (vecchia.sa_handler == SIG_IGN)
            sigaction(s, &vecchia, nullptr);
    }
    sigprocmask(SIG_SETMASK, &prima, nullptr);
}

// Tiene fermi i segnali mentre lo stato cambia, cosi' i gestori lo vedono sempre intero;
// lascia() li lascia passare come prima, riprendi() li ferma di nuovo.
struct SegnaliFermi {
    SegnaliFermi() { riprendi(); }
    ~SegnaliFermi() { lascia(); }
    void riprendi() { fermi = t.protetto && sigprocmask(SIG_BLOCK, &t.gestiti, &prima) == 0; }
    void lascia() const
    {
        if (fermi)
            sigprocmask(SIG_SETMASK, &prima, nullptr);
    }
    bool fermi = false;
    sigset_t prima{};
};

// ---- I comandi e il testo ----

// Una volta, prima del primo cambiamento; i gestori, se c'e' un terminale da rimettere.
void conosci()
{
    for (int capo = 0; capo < 3 && !t.conosciuto; ++capo) {
        struct stat stato {};
        if (isatty(capo) == 1 && fstat(capo, &stato) == 0)
            t.capo[capo] = stato.st_rdev;
    }
    if (!t.conosciuto && (terminale(STDIN_FILENO) || terminale(STDOUT_FILENO)))
        proteggi();
    t.conosciuto = true;
}

// TERM, se dice un terminale noto (non vuoto, non "dumb") e lo standard output e' un terminale.
const char* vestibile()
{
    conosci();
    const char* term = terminale(STDOUT_FILENO) ? std::getenv("TERM") : nullptr;
    return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0 ? term : nullptr;
}

// I terminali che ignorano la pila dei titoli: il titolo messo vi resterebbe dopo la fine.
bool senzaPilaDeiTitoli(const char* term)
{
    for (const char* nome : {"STY", "ZUTTY_VERSION", "KONSOLE_VERSION", "WT_SESSION", "MLTERM"})
        if (std::getenv(nome) != nullptr)
            return true;
    const char* programma = std::getenv("TERM_PROGRAM");
    if (programma != nullptr && std::strcmp(programma, "Apple_Terminal") == 0)
        return true;
    if (std::strncmp(term, "screen", 6) == 0)
        return std::getenv("TMUX") == nullptr;  // tmux ha la pila, e si dice screen
    return std::strcmp(term, "st") == 0 || std::strncmp(term, "st-", 3) == 0 ||
           std::strncmp(term, "rxvt", 4) == 0;
}

// La sequenza di un comando, pronta prima che il terminale la voglia; troppo lunga, non si mette.
template <std::size_t N, typename... Valori>
void vuoi(char (&sequenza)[N], volatile std::sig_atomic_t& voluto, const char* formato, Valori... v)
{
    const SegnaliFermi fermi;
    const int lung = std::snprintf(sequenza, N, formato, v...);
    voluto = lung > 0 && static_cast<std::size_t>(lung) < N ? 1 : 0;
}

// Il codice SGR di una cifra di COLOR, nella numerazione della console di Windows (0 nero, 1 blu,
// 2 verde, 3 azzurro, 4 rosso, 5 viola, 6 giallo, 7 bianco; da 8 a f le forme brillanti), o -1.
int codiceSgr(char cifra, int base)
{
    constexpr char cifre[] = "0123456789abcdef0123456789ABCDEF";  // il posto, modulo 16
    constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const char* trovata = cifra != '\0' ? std::strchr(cifre, cifra) : nullptr;
    const auto colore = trovata != nullptr ? (trovata - cifre) % 16 : 0;
    return trovata == nullptr ? -1 : base + (colore < 8 ? 0 : 60) + ansi[colore % 8];
}

// Il testo con la vestizione che manca, o in chiaro dove non si veste (un file, un altro lavoro
// davanti). daRiscrivere: il programma aspetta una risposta, e dopo una fermata lo riscrive.
void mostra(const char* testo, bool daRiscrivere)
{
    std::fflush(stdout);
    const SegnaliFermi fermi;
    t.voluto.testo = testo;
    allinea(t.voluto);
    if (t.messo.testo != testo) {
        // Passa solo SIGTTOU: con tostop ferma il programma prima che scriva, e la scrittura
        // riparte da sola alla ripresa. Le altre fermate aspettano che il testo sia segnato.
        const bool ttou = t.protetto && sigismember(&fermi.prima, SIGTTOU) == 0;
        t.inChiaro = 1;
        if (ttou)
            maschera(SIG_UNBLOCK, SIGTTOU);
        const std::size_t lung = std::strlen(testo);
        scriviTutto(testo, lung);
        if (ttou)
            maschera(SIG_BLOCK, SIGTTOU);
        avanza(testo, lung);
        t.inChiaro = 0;
    }
    t.messo.testo = daRiscrivere ? testo : nullptr;
    if (!daRiscrivere)
        t.voluto.testo = nullptr;
}

// Il testo riga per riga. Sul terminale dello standard output, mentre la finestra e' tinta,
// ESC [ K prima di ogni a capo e dopo un testo che non va a capo, tranne sul margine.
void scriviRighe(std::FILE* flusso, const char* testo, std::size_t lung)
{
    for (;;) {
        const auto* fine = static_cast<const char*>(std::memchr(testo, '\n', lung));
        const std::size_t riga = fine != nullptr ? static_cast<std::size_t>(fine - testo) : lung;
        std::fwrite(testo, 1, riga, flusso);
        avanza(testo, riga);
        if (fine == nullptr && riga == 0)
            return;
        if (t.messo.colori && !sulMargine())
            std::fputs(pulisciRiga, flusso);
        if (fine == nullptr)
            return;
        std::fputc('\n', flusso);
        t.colonna = 0;
        testo = fine + 1;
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

// La riga della risposta finisce con un a capo che il terminale dell'ingresso ha mostrato:
// l'ultimo byte che il terminale ha dato allo stdio e' un a capo, e l'eco e' accesa.
bool rigaChiusaDallEco()
{
#if defined(__GLIBC__)
    const char* fine = stdin->_IO_read_end;
    const bool aCapoUltimo = fine > stdin->_IO_read_base && fine[-1] == '\n';
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    const unsigned char* fine = stdin->_p + stdin->_r;
    const bool aCapoUltimo = fine > stdin->_bf._base && fine[-1] == '\n';
#else
    const bool aCapoUltimo = std::feof(stdin) == 0;  // la libreria non lo dice: l'Invio, di solito
#endif
    termios modi{};
    return aCapoUltimo && tcgetattr(STDIN_FILENO, &modi) == 0 &&
           ((modi.c_lflag & ECHO) != 0 || (modi.c_lflag & (ECHONL | ICANON)) == (ECHONL | ICANON));
}

// Il tasto, letto con i segnali fermi: passano solo nell'attesa, cosi' una fermata dopo la
// lettura non riscrive l'invito. Falso se lo standard input non si e' potuto leggere.
bool aspettaTasto()
{
    SegnaliFermi fermi;
    t.voluto.modi = 1;
    allinea(t.voluto);  // in secondo piano, alla ripresa in primo piano
    for (;;) {
        unsigned char tasto = 0;
        ssize_t letti = -1;
        const bool davanti = inPrimoPiano(STDIN_FILENO);
        fd_set pronti;
        FD_ZERO(&pronti);
        FD_SET(STDIN_FILENO, &pronti);
        if (!davanti) {
            // Dietro, la lettura ferma il programma (SIGTTIN), o fallisce se SIGTTIN e' ignorato.
            fermi.lascia();
            letti = read(STDIN_FILENO, &tasto, 1);
            fermi.riprendi();
        } else if (pselect(1, &pronti, nullptr, nullptr, nullptr, &fermi.prima) > 0) {
            letti = read(STDIN_FILENO, &tasto, 1);
        }
        // Zero: il terminale se n'e' andato, e non c'e' piu' tasto da aspettare. EIO davanti:
        // messo dietro tra l'attesa e la lettura.
        if (letti >= 0)
            break;
        if (errno != EINTR && !(errno == EIO && davanti && !inPrimoPiano(STDIN_FILENO)))
            return false;
    }
    // Il tasto e' letto: l'invito non si riscrive piu'.
    t.voluto.modi = 0;
    t.voluto.testo = nullptr;
    allinea(t.voluto);
    return true;
}

}  // namespace

void impostaTitolo(const char* comando)
{
    const char* term = vestibile();
    if (term != nullptr && std::strncmp(comando, "TITLE ", 6) == 0 && !senzaPilaDeiTitoli(term))
        vuoi(t.titolo, t.voluto.titolo, "\033]2;%s\a", comando + 6);
}

void impostaColori(const char* comando)
{
    if (vestibile() == nullptr || std::strncmp(comando, "COLOR ", 6) != 0)
        return;
    const int sfondo = codiceSgr(comando[6], 40);
    const int testo = sfondo >= 0 ? codiceSgr(comando[7], 30) : -1;
    const char* noColor = std::getenv("NO_COLOR");
    // Come l'interprete: due cifre, e testo e sfondo diversi.
    if (testo >= 0 && comando[8] == '\0' && sfondo - 10 != testo &&
        (noColor == nullptr || noColor[0] == '\0'))
        vuoi(t.colori, t.voluto.colori, "\033[%d;%dm", sfondo, testo);
}

void scriviDomanda(const char* domanda)
{
    conosci();
    mostra(domanda, true);
}

// Dove l'eco non ha chiuso la riga della risposta (Ctrl-D, eco spenta, l'ingresso su un altro
// terminale), la chiude il programma: dopo un numero lo schermo e' come dopo Invio. Senza
// ESC [ K: la riga e' tinta dalla domanda, e l'eco puo' aver lasciato il cursore sul margine.
void rispostaLetta()
{
    const int errnoLettura = errno;
    t.voluto.testo = t.messo.testo = nullptr;
    if (terminale(STDIN_FILENO)) {
        const bool chiusa = rigaChiusaDallEco();
        if (terminale(STDOUT_FILENO) && !(stesso(STDIN_FILENO, STDOUT_FILENO) && chiusa))
            std::fputc('\n', stdout);
        t.colonna = 0;
        t.erroreAperto =
            !chiusa && stesso(STDIN_FILENO, STDERR_FILENO) && !stesso(STDERR_FILENO, STDOUT_FILENO);
    }
    errno = errnoLettura;
}

// Variadiche come printf: il compilatore controlla il formato con gli argomenti.
void stampa(const char* formato, ...)  // NOLINT(cert-dcl50-cpp)
{
    conosci();
    std::va_list argomenti;
    va_start(argomenti, formato);
    stampaSu(STDOUT_FILENO, formato, argomenti);
    va_end(argomenti);
}

void stampaErrore(const char* formato, ...)  // NOLINT(cert-dcl50-cpp)
{
    conosci();
    // Un messaggio comincia a inizio riga.
    if (std::exchange(t.erroreAperto, false)) {
        std::fputc('\n', stderr);
    } else if (stesso(STDERR_FILENO, STDOUT_FILENO) && t.colonna != 0) {
        std::fflush(stdout);
        scriviRighe(stderr, aCapo, 1);
    }
    std::va_list argomenti;
    va_start(argomenti, formato);
    stampaSu(STDERR_FILENO, formato, argomenti);
    va_end(argomenti);
}

bool pausa()
{
    mostra(invito, true);
    conosci();
    const bool letto = !terminale(STDIN_FILENO) || aspettaTasto();
    const int errnoTasto = errno;
    t.voluto.colori = 0;  // prima dell'ultimo a capo; sotto, lo schermo torna del terminale
    mostra(aCapo, false);
    errno = errnoTasto;
    return letto;
}

int ripristinaConsole()
{
    const SegnaliFermi fermi;
    t.voluto.titolo = t.voluto.colori = t.voluto.modi = 0;
    t.voluto.testo = nullptr;
    allinea(t.voluto);
    return t.scritturaFallita;
}
