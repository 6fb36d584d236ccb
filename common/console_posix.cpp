// Il sostituto dell'interprete dei comandi sui terminali POSIX.
//
// Sequenze, solo al terminale dello standard output con TERM non vuoto ne' "dumb", e solo dal
// programma in primo piano; tutte da allineaUscita(), e ESC [ K anche da scriviRighe():
//   ESC [ 22 ; 0 t      salva il titolo sulla pila, vestendo, dove c'e' (senzaPilaDeiTitoli)
//   ESC ] 2 ; <t> BEL   il titolo diventa <t>, vestendo
//   ESC [ 23 ; 0 t      riprende il titolo salvato, alla fine e a ogni segnale
//   ESC [ <s> ; <t> m   sfondo (40-47, 100-107) e testo (30-37, 90-97); non con NO_COLOR non vuota
//   ESC [ J             cancella fino in fondo nei colori correnti: tinge o ripulisce la finestra
//   ESC [ K             cancella fino al margine, mentre la finestra e' tinta: prima di ogni a capo
//                       e dopo un testo che non va a capo, ma non sul margine, dove cancellerebbe
//                       l'ultimo carattere. kitty e tmux portano le righe nuove nei colori loro
//   ESC [ 0 m           i colori del terminale, spogliando
//
// Uno stato solo, "t": cio' che l'esecuzione vuole sul terminale, cio' che ci e' ora, e il testo
// che aspetta una risposta; allinea() porta il terminale allo stato, nel flusso principale, nei
// gestori e alla ripresa. I segnali sono tutti in "I gestori".
#include "console.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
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

namespace {

constexpr char invito[] = "Premere un tasto per continuare . . . ";
constexpr char pulisciRiga[] = "\033[K";

// ---- Lo stato, letto anche dai gestori ----

struct Vestito {
    std::sig_atomic_t titolo, colori, modi;  // modi: quelli della pausa, sullo standard input
};

struct Stato {
    volatile Vestito voluto;
    volatile Vestito messo;
    const char* volatile attesa;  // la domanda o l'invito che aspetta: si riscrive alla ripresa
    volatile std::sig_atomic_t scritturaFallita;  // l'errno della scrittura non riuscita
    volatile std::sig_atomic_t colonna;           // del cursore, o della riga dello standard output
    dev_t capo[3];      // il terminale di stdin, stdout e stderr (0 nessuno), chiesto una volta
    bool erroreAperto;  // l'eco ha lasciato aperta una riga sul terminale del solo standard error
    char titolo[256];   // le sequenze della vestizione, pronte prima che il terminale le voglia
    char colori[32];
    termios modiSalvati;
    bool protetto;     // i gestori sono installati
    sigset_t gestiti;  // tenuti fermi mentre lo stato cambia; mai i guasti
    pid_t genitore;    // alla partenza
    bool orfano;       // il gruppo, alla partenza: nessun genitore nella sessione lo riprende
    struct sigaction azioniDiPrima[NSIG];  // di ogni segnale gestito, prima del programma
};

Stato t{};
constexpr Vestito nulla{};

bool terminale(int capo) { return t.capo[capo] != 0; }
bool stesso(int capo, int altro) { return terminale(capo) && t.capo[capo] == t.capo[altro]; }

// Nessun altro gruppo di processi e' in primo piano su quel terminale.
bool inPrimoPiano(int fd)
{
    const pid_t gruppo = tcgetpgrp(fd);  // -1: non e' il terminale di controllo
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

// La colonna dopo un testo di una riga, o dopo un a capo, come la conta il terminale: un
// carattere largo due, un byte non valido nella localita' uno. I testi dei gestori sono ASCII.
void avanza(const char* testo, std::size_t lung)
{
    std::sig_atomic_t colonna = t.colonna;
    std::mbstate_t stato{};
    for (std::size_t i = 0, byte = 1; i < lung; i += byte) {
        wchar_t carattere = 0;
        byte = (testo[i] & 0x80) == 0 ? 1 : std::mbrtowc(&carattere, testo + i, lung - i, &stato);
        const bool multiplo = byte > 1 && byte <= lung - i;
        colonna += multiplo ? std::max(wcwidth(carattere), 0) : 1;
        if (!multiplo && byte != 1)
            stato = std::mbstate_t{}, byte = 1;  // non valido, o tagliato
    }
    t.colonna = lung > 0 && testo[lung - 1] == '\n' ? 0 : colonna;
}

// Il cursore aspetta sul margine il carattere dopo per andare a capo.
bool sulMargine()
{
    winsize finestra{};
    return t.colonna > 0 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &finestra) == 0 &&
           finestra.ws_col > 0 && t.colonna % finestra.ws_col == 0;
}

// Titolo, colori e testo in una scrittura, in primo piano sul terminale dell'uscita; vero se c'e'.
bool allineaUscita(const volatile Vestito& chiesto, const char* testo)
{
    if (!terminale(STDOUT_FILENO) || !inPrimoPiano(STDOUT_FILENO))
        return false;
    char byte[512];  // piu' di titolo, colori e testo insieme: la domanda, l'invito o un a capo
    std::size_t lung = 0;
    const auto aggiungi = [&](const char* parte) {
        for (; *parte != '\0' && lung < sizeof byte; ++parte)
            byte[lung++] = *parte;
    };
    const bool spoglia = !chiesto.colori && t.messo.colori;
    if (chiesto.titolo && !t.messo.titolo)
        aggiungi(t.titolo);
    if (chiesto.colori && !t.messo.colori)
        aggiungi(t.colori);
    aggiungi(spoglia ? "\033[0m" : "");
    // Il testo dopo i colori; l'a capo finale prima della pulizia, che tocca le righe sotto.
    if (testo != nullptr) {
        aggiungi(testo);
        avanza(testo, std::strlen(testo));
        if (chiesto.colori && !sulMargine() && t.colonna != 0)
            aggiungi(pulisciRiga);
    }
    aggiungi(spoglia ? "\033[J" : "");
    aggiungi(!chiesto.titolo && t.messo.titolo ? "\033[23;0t" : "");
    t.messo.colori = chiesto.colori;
    t.messo.titolo = chiesto.titolo;
    scriviTutto(byte, lung);
    return testo != nullptr;
}

// Porta il terminale a cio' che e' chiesto: l'uscita col testo dato, e i modi dell'ingresso dove
// e' in primo piano. Sicura nei gestori; nel flusso principale, a segnali fermi e stdio vuoto.
bool allinea(const volatile Vestito& chiesto, const char* testo = nullptr)
{
    const bool scritto = allineaUscita(chiesto, testo);
    if (chiesto.modi == t.messo.modi || !inPrimoPiano(STDIN_FILENO))
        return scritto;
    if (!chiesto.modi) {
        tcflush(STDIN_FILENO, TCIFLUSH);  // i byte restanti di un tasto (le frecce): non alla shell
        tcsetattr(STDIN_FILENO, TCSANOW, &t.modiSalvati);
        t.messo.modi = 0;
    }
    // Riletti ogni volta: un stty fatto a programma fermo e' cio' che si rimette. TCSAFLUSH: il
    // battuto prima non conta. Ctrl-S e' un tasto, non un fermo che tratterrebbe l'ultima riga.
    if (!chiesto.modi || tcgetattr(STDIN_FILENO, &t.modiSalvati) != 0)
        return scritto;
    termios modiPausa = t.modiSalvati;
    modiPausa.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    modiPausa.c_iflag &= ~static_cast<tcflag_t>(IXON);
    modiPausa.c_cc[VMIN] = 1;
    modiPausa.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &modiPausa) == 0)
        t.messo.modi = 1;
    return scritto;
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
    t.colonna = 0;  // mentre il programma e' fermo lo schermo e' della shell, a capo
    installa(segnale, SIG_DFL);
    maschera(SIG_UNBLOCK, segnale);
    raise(segnale);
}

// Un guasto: il terminale rimesso, poi l'azione di prima, che puo' essere di un sanitizzatore.
// Un guasto vero si ripete al ritorno, con le sue informazioni; uno mandato con kill si rimanda.
void gestoreGuasto(int segnale, siginfo_t* informazioni, void* /*contesto*/)
{
    allinea(nulla);
    sigaction(segnale, &t.azioniDiPrima[segnale], nullptr);
    if (informazioni == nullptr || informazioni->si_code <= 0)
        raise(segnale);
}

// Non dove il gruppo e' orfano (guida la sua sessione, come dalla scrivania, o il genitore e'
// altrove o se n'e' andato): li' il nucleo scarta la fermata, e il terminale resta com'e'.
void gestoreFermata(int segnale)
{
    if (t.orfano || getppid() != t.genitore)
        return;
    const int errnoSalvato = errno;
    effettoPredefinito(segnale);
    // Ripresi, forse dietro (li' una lettura ferma di nuovo); una fermata ora aspetta la vestizione
    maschera(SIG_BLOCK, segnale);
    installa(segnale, gestoreFermata);
    allinea(t.voluto, t.attesa);
    errno = errnoSalvato;
}

// Quelli che finiscono il programma, dove ci sono; i tempo reale si aggiungono in proteggi().
constexpr int segnaliDiFine[] = {
    SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
    SIGPROF, SIGXCPU, SIGXFSZ,   SIGPIPE, SIGABRT, SIGSYS,  SIGTRAP,
#if defined(__linux__)
    SIGIO,   SIGPWR,  SIGSTKFLT,  // altrove SIGIO e' ignorato da se', e gli altri non ci sono
#endif
#if defined(SIGEMT)
    SIGEMT,
#endif
};

// Ogni segnale che finisce il programma, fermata o guasto rimette il terminale, poi ha il suo
// effetto (il guasto, l'azione di prima); alla ripresa si riveste. Un segnale ignorato resta tale.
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
    for (const int s : {SIGTSTP, SIGTTIN, SIGTTOU})
        sigaddset(&t.gestiti, s);
    t.protetto = true;
    sigset_t prima;
    sigprocmask(SIG_BLOCK, &t.gestiti, &prima);
    struct sigaction guasto {};
    guasto.sa_sigaction = gestoreGuasto;
    guasto.sa_flags = SA_SIGINFO;
    for (int s = 1; s < NSIG; ++s) {
        struct sigaction& vecchia = t.azioniDiPrima[s];
        if (sigismember(&t.gestiti, s) == 1)
            installa(s, sigismember(&diFine, s) == 1 ? effettoPredefinito : gestoreFermata,
                     &vecchia);
        else if (s == SIGSEGV || s == SIGBUS || s == SIGFPE || s == SIGILL)  // i guasti
            sigaction(s, &guasto, &vecchia);
        if (vecchia.sa_handler == SIG_IGN)
            sigaction(s, &vecchia, nullptr);
    }
    sigprocmask(SIG_SETMASK, &prima, nullptr);
}

// I segnali fermi mentre lo stato cambia, che i gestori vedono sempre intero; lascia() li lascia
// passare come prima, riprendi() li ferma di nuovo.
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

// Il terminale di un capo, lo stesso per ogni suo nome (/dev/tty compreso), o 0.
dev_t terminaleDi(int capo)
{
    if (isatty(capo) != 1)
        return 0;
#if defined(TIOCGDEV)
    unsigned int numero = 0;
    if (ioctl(capo, TIOCGDEV, &numero) == 0 && numero != 0)
        return numero;
#endif
    struct stat stato {};
    return fstat(capo, &stato) == 0 ? stato.st_rdev : 0;
}

// Una volta, prima di ogni comando; i gestori se c'e' un terminale da rimettere.
bool conosci()
{
    for (int capo = 0; capo < 3; ++capo)
        t.capo[capo] = terminaleDi(capo);
    if (terminale(STDIN_FILENO))
        std::setvbuf(stdin, nullptr, _IONBF, 0);  // la riga resta al terminale: rispostaLetta()
    if (!terminale(STDIN_FILENO) && !terminale(STDOUT_FILENO))
        return true;  // nulla da rimettere: niente gestori, e una partenza che costa come in C
    t.genitore = getppid();
    t.orfano = getsid(0) == getpid() || getsid(t.genitore) != getsid(0);
    proteggi();
    return true;
}

[[maybe_unused]] const bool conosciuto = conosci();

// TERM, se dice un terminale noto (non vuoto, non "dumb") e lo standard output e' un terminale.
const char* vestibile()
{
    const char* term = terminale(STDOUT_FILENO) ? std::getenv("TERM") : nullptr;
    return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0 ? term : nullptr;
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
void mostra(const char* testo, SegnaliFermi& fermi)
{
    if (allinea(t.voluto, testo))
        return;
    fermi.lascia();
    scriviTutto(testo, std::strlen(testo));
    fermi.riprendi();
    avanza(testo, std::strlen(testo));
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
        t.colonna = 0;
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

}  // namespace

// Le sequenze, pronte prima che il terminale le voglia; i comandi sono costanti dei programmi.
void impostaTitolo(const char* comando)
{
    const char* term = vestibile();
    if (term == nullptr || senzaPilaDeiTitoli(term))
        return;
    const SegnaliFermi fermi;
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
    std::snprintf(t.colori, sizeof t.colori, "\033[%d;%dm\033[J", codiceSgr(comando[6], 40),
                  codiceSgr(comando[7], 30));
    t.voluto.colori = 1;
}

// La domanda, o l'invito della pausa: aspetta, e dopo una fermata si riscrive.
void scriviDomanda(const char* domanda)
{
    std::fflush(stdout);
    SegnaliFermi fermi;
    mostra(domanda, fermi);
    t.attesa = domanda;
}

// Dove l'eco non ha chiuso la riga della risposta (Ctrl-D, eco spenta, ingresso su un altro
// terminale) la chiude il programma, senza ESC [ K. Il resto della riga e' nel terminale (lo stdio
// non ha buffer li'), che in modo canonico lo da' fino all'a capo; la pausa lo scarterebbe.
void rispostaLetta(int fine)
{
    const int errnoLettura = errno;
    t.attesa = nullptr;
    termios modi{};
    const bool canonico = terminale(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &modi) == 0 &&
                          (modi.c_lflag & ICANON) != 0;
    char resto[4096];  // una riga canonica ne tiene al piu' 4095, e l'a capo
    for (int pronti = 0; canonico && fine != '\n' && fine != EOF &&
                         ioctl(STDIN_FILENO, FIONREAD, &pronti) == 0 && pronti > 0;) {
        const ssize_t letti = read(STDIN_FILENO, resto, sizeof resto);
        fine = letti > 0 ? resto[letti - 1] : EOF;
    }
    const bool chiusa =
        fine == '\n' && ((modi.c_lflag & ECHO) != 0 || (canonico && (modi.c_lflag & ECHONL) != 0));
    if (terminale(STDIN_FILENO) && terminale(STDOUT_FILENO)) {
        if (!(stesso(STDIN_FILENO, STDOUT_FILENO) && chiusa))
            std::fputc('\n', stdout);
        t.colonna = 0;
    }
    t.erroreAperto =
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
    if (std::exchange(t.erroreAperto, false)) {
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
    scriviDomanda(invito);
    const bool letto = !terminale(STDIN_FILENO) || aspettaTasto();
    const int errnoTasto = errno;
    std::fflush(stdout);
    SegnaliFermi fermi;
    t.voluto.colori = 0;  // prima dell'ultimo a capo; sotto, lo schermo torna del terminale
    mostra("\n", fermi);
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
