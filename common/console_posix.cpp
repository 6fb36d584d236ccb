// Il sostituto dell'interprete dei comandi sui terminali POSIX.
//
// Sequenze, solo verso il terminale dello standard output, se TERM e' impostato e non e' "dumb",
// e solo mentre il programma vi e' in primo piano:
//   ESC [ 22 ; 0 t      mette il titolo sulla pila dei titoli           allinea(), vestendo
//   ESC ] 2 ; <t> BEL   il titolo della finestra diventa <t>            allinea(), vestendo
//   ESC [ 23 ; 0 t      riprende dalla pila il titolo salvato           allinea(), alla fine e
//                                                                       a ogni segnale
//   ESC [ <s> ; <t> m   sfondo (40-47, 100-107) e testo (30-37, 90-97)  allinea(), vestendo; non
//                                                                       se NO_COLOR non e' vuota
//   ESC [ J             cancella dal cursore in fondo nei colori correnti: dopo i colori la
//                       finestra si tinge fino in fondo, dopo ESC [ 0 m torna pulita   allinea()
//   ESC [ K             cancella dal cursore al margine nei colori correnti, mentre la finestra e'
//                       tinta: prima di ogni a capo di stampa() e stampaErrore(), e dopo un testo
//                       che non va a capo (la domanda, l'invito), in allinea() e in stampa();
//                       mai col cursore sul margine, dove cancellerebbe l'ultimo carattere. kitty
//                       e tmux portano le righe nuove nei colori loro
//   ESC [ 0 m           i colori del terminale                          allinea(), spogliando
// Il titolo non si tocca dove il terminale non ha la pila dei titoli e non si potrebbe rimettere:
// GNU screen (STY, o TERM "screen..." fuori da tmux), st (TERM "st", "st-..."), urxvt ("rxvt..."),
// zutty, Konsole, Windows Terminal, Terminal.app e mlterm (dalle loro variabili).
// Nella pausa, se lo standard input e' un terminale: niente modo canonico, eco, ne' Ctrl-S.
//
// Uno stato solo, in "Lo stato": cio' che l'esecuzione vuole sul terminale e cio' che ci e' ora.
// allinea() porta il secondo al primo; e' la stessa nel flusso principale, nei gestori e alla
// ripresa. Segnali, tutti in "I gestori":
//   ogni segnale che per sua natura finisce il programma (su Linux anche SIGIO, SIGPWR, SIGSTKFLT
//   e i segnali in tempo reale), e gli errori SIGABRT SIGBUS SIGFPE SIGILL SIGSEGV SIGSYS SIGTRAP:
//                         rimettono il terminale, poi il loro effetto di sempre, core compreso;
//   SIGTSTP SIGTTIN SIGTTOU  rimettono il terminale e fermano il programma; alla ripresa lo
//                         rivestono dove e' in primo piano e riscrivono la domanda o l'invito.
// Un segnale ignorato da chi ha avviato il programma resta ignorato.
#include "console.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char invito[] = "Premere un tasto per continuare . . . ";
constexpr char aCapo[] = "\n";
constexpr char salvaTitolo[] = "\033[22;0t";
constexpr char riprendiTitolo[] = "\033[23;0t";
constexpr char pulisciSotto[] = "\033[J";
constexpr char pulisciRiga[] = "\033[K";
constexpr char coloriPredefiniti[] = "\033[0m";

// ---- Lo stato, letto anche dai gestori ----

struct Vestito {
    std::sig_atomic_t titolo;
    std::sig_atomic_t colori;
    std::sig_atomic_t modi;  // i modi della pausa sullo standard input
    const char* testo;       // la domanda o l'invito, mentre il programma aspetta
};

struct Sequenza {
    char byte[256];
    std::size_t lung;
};

struct Stato {
    volatile Vestito voluto;
    volatile Vestito messo;
    // Il flusso principale scrive il testo in chiaro: se una fermata lo interrompe, la scrittura
    // riparte da sola alla ripresa, e allinea() non lo scrive una seconda volta.
    volatile std::sig_atomic_t inChiaro;
    volatile std::sig_atomic_t scritturaFallita;
    // Dove il testo del programma lascia il cursore sul terminale dello standard output.
    volatile std::sig_atomic_t colonna;
    // Chiesti una volta, dal primo comando: quali capi sono terminali, e quali lo stesso.
    bool conosciuto;
    bool ingresso;      // lo standard input e' un terminale
    bool uscita;        // lo standard output e' un terminale
    bool errore;        // lo standard error e' un terminale
    bool ingressoLi;    // lo standard input e' il terminale dello standard output
    bool erroreLi;      // lo standard error e' il terminale dello standard output
    bool ingressoInErrore;  // lo standard input e' il terminale dello standard error
    bool erroreAperto;  // sul terminale dello standard error, solo, l'eco ha lasciato una riga aperta
    Sequenza titolo;
    Sequenza colori;
    termios modiSalvati;
    bool protetto;  // i gestori sono installati
    sigset_t gestiti;
};

Stato t{};
constexpr Vestito nulla{};

// ---- Scrivere ----

// Sicura nei gestori; un errore resta segnato, perche' l'esecuzione finisca con stato 2.
void scriviTutto(const char* testo, std::size_t lung)
{
    while (lung > 0) {
        const ssize_t scritti = write(STDOUT_FILENO, testo, lung);
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti <= 0) {
            t.scritturaFallita = 1;
            return;
        }
        testo += scritti;
        lung -= static_cast<std::size_t>(scritti);
    }
}

// Raccoglie le sequenze e il testo di un allineamento in una scrittura sola.
class Raccolta {
public:
    void aggiungi(const char* testo, std::size_t lung)
    {
        while (lung > 0) {
            if (lung_ == sizeof byte_)
                svuota();
            const std::size_t parte = std::min(lung, sizeof byte_ - lung_);
            std::memcpy(byte_ + lung_, testo, parte);
            lung_ += parte;
            testo += parte;
            lung -= parte;
        }
    }
    template <std::size_t N>
    void aggiungi(const char (&testo)[N])
    {
        aggiungi(testo, N - 1);
    }
    void svuota()
    {
        scriviTutto(byte_, lung_);
        lung_ = 0;
    }

private:
    char byte_[512] = {};
    std::size_t lung_ = 0;
};

// La colonna dopo il testo scritto dal punto in cui era il cursore.
void avanza(const char* testo, std::size_t lung)
{
    const char* p = testo + lung;
    while (p != testo && p[-1] != '\n')
        --p;
    const auto dopo = static_cast<std::sig_atomic_t>(testo + lung - p);
    t.colonna = p == testo ? t.colonna + dopo : dopo;
}

// Il cursore aspetta sul margine il carattere dopo per andare a capo. Sicura nei gestori.
bool sulMargine()
{
    winsize finestra{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &finestra) != 0 || finestra.ws_col == 0)
        return false;
    return t.colonna > 0 && t.colonna % finestra.ws_col == 0;
}

// Nessun altro gruppo di processi e' in primo piano su quel terminale.
bool inPrimoPiano(int fd)
{
    const pid_t gruppo = tcgetpgrp(fd);
    return gruppo < 0 || gruppo == getpgrp();
}

// ---- Allineare il terminale allo stato ----

// Lo standard output, se e' un terminale con il programma in primo piano: titolo, colori e
// testo in una scrittura sola.
void allineaUscita(const volatile Vestito& chiesto)
{
    if (!t.uscita || !inPrimoPiano(STDOUT_FILENO))
        return;
    Raccolta raccolta;
    if (chiesto.titolo && !t.messo.titolo) {
        raccolta.aggiungi(salvaTitolo);
        raccolta.aggiungi(t.titolo.byte, t.titolo.lung);
        t.messo.titolo = 1;
    }
    const bool coloriDaTogliere = !chiesto.colori && t.messo.colori;
    if (chiesto.colori && !t.messo.colori) {
        raccolta.aggiungi(t.colori.byte, t.colori.lung);
        raccolta.aggiungi(pulisciSotto);
        t.messo.colori = 1;
    }
    if (coloriDaTogliere)
        raccolta.aggiungi(coloriPredefiniti);
    // Il testo dopo i colori; l'a capo finale prima della pulizia, che tocca le righe sotto.
    if (chiesto.testo != nullptr && chiesto.testo != t.messo.testo && !t.inChiaro) {
        const std::size_t lung = std::strlen(chiesto.testo);
        raccolta.aggiungi(chiesto.testo, lung);
        avanza(chiesto.testo, lung);
        if (t.messo.colori && chiesto.testo[lung - 1] != '\n' && !sulMargine())
            raccolta.aggiungi(pulisciRiga);
        t.messo.testo = chiesto.testo;
    }
    if (coloriDaTogliere) {
        raccolta.aggiungi(pulisciSotto);
        t.messo.colori = 0;
    }
    if (!chiesto.titolo && t.messo.titolo) {
        raccolta.aggiungi(riprendiTitolo);
        t.messo.titolo = 0;
    }
    raccolta.svuota();
}

// I modi dello standard input, se il suo terminale ha il programma in primo piano, qualunque
// cosa sia lo standard output.
void allineaIngresso(const volatile Vestito& chiesto)
{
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
    // alla fine. TCSAFLUSH: cio' che e' stato battuto prima non conta.
    if (tcgetattr(STDIN_FILENO, &t.modiSalvati) != 0)
        return;
    termios modiPausa = t.modiSalvati;
    modiPausa.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // Ctrl-S come tasto, non come fermo dell'uscita che tratterrebbe l'ultima riga.
    modiPausa.c_iflag &= ~static_cast<tcflag_t>(IXON);
    modiPausa.c_cc[VMIN] = 1;
    modiPausa.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &modiPausa) == 0)
        t.messo.modi = 1;
}

// Porta il terminale da cio' che vi e' messo a cio' che e' chiesto. Sicura nei gestori; il
// flusso principale la chiama con i segnali fermi e lo stdio svuotato.
void allinea(const volatile Vestito& chiesto)
{
    allineaUscita(chiesto);
    allineaIngresso(chiesto);
}

// ---- I gestori ----

void installa(int segnale, void (*gestore)(int))
{
    struct sigaction azione {};
    azione.sa_handler = gestore;
    // Un gestore alla volta; la lettura interrotta da una fermata riprende da sola.
    azione.sa_mask = t.gestiti;
    azione.sa_flags = SA_RESTART;
    sigaction(segnale, &azione, nullptr);
}

void maschera(int come, int segnale)
{
    sigset_t insieme;
    sigemptyset(&insieme);
    sigaddset(&insieme, segnale);
    sigprocmask(come, &insieme, nullptr);
}

// L'effetto predefinito del segnale, ora, su un terminale rimesso com'era: per gli errori del
// programma, il core.
void effettoPredefinito(int segnale)
{
    allinea(nulla);
    if (t.uscita) {
        // Mentre il programma e' fermo, lo schermo e' della shell, che torna a capo.
        t.messo.testo = nullptr;
        t.colonna = 0;
    }
    installa(segnale, SIG_DFL);
    maschera(SIG_UNBLOCK, segnale);
    raise(segnale);
}

void gestoreFine(int segnale) { effettoPredefinito(segnale); }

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
    SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
    SIGXFSZ, SIGPIPE, SIGABRT, SIGBUS,  SIGFPE,  SIGILL,  SIGSEGV, SIGSYS,    SIGTRAP,
#if defined(__linux__)
    SIGIO,  // altrove e' ignorato da se'
#endif
#if defined(SIGPWR)
    SIGPWR,
#endif
#if defined(SIGSTKFLT)
    SIGSTKFLT,
#endif
#if defined(SIGEMT)
    SIGEMT,
#endif
#if defined(SIGLOST)
    SIGLOST,
#endif
};

bool ignorato(int segnale)
{
    struct sigaction attuale {};
    sigaction(segnale, nullptr, &attuale);
    return attuale.sa_handler == SIG_IGN;
}

// Una volta, prima del primo cambiamento.
void proteggi()
{
    if (t.protetto)
        return;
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
    for (int s = 1; s < NSIG; ++s)
        if (sigismember(&diFine, s) == 1 && !ignorato(s))
            installa(s, gestoreFine);
    for (const int s : segnaliDiFermata)
        if (!ignorato(s))
            installa(s, gestoreFermata);
}

// Tiene fermi i segnali mentre lo stato cambia, cosi' i gestori lo vedono sempre intero.
class SegnaliFermi {
public:
    SegnaliFermi() : fermi_(t.protetto)
    {
        if (fermi_)
            sigprocmask(SIG_BLOCK, &t.gestiti, &prima_);
    }
    ~SegnaliFermi() { lascia(); }
    SegnaliFermi(const SegnaliFermi&) = delete;
    SegnaliFermi& operator=(const SegnaliFermi&) = delete;

    // La maschera di prima, per aspettare lasciando passare i segnali.
    const sigset_t& prima() const { return prima_; }
    void lascia() const
    {
        if (fermi_)
            sigprocmask(SIG_SETMASK, &prima_, nullptr);
    }
    void riprendi() const
    {
        if (fermi_)
            sigprocmask(SIG_BLOCK, &t.gestiti, nullptr);
    }

private:
    bool fermi_;
    sigset_t prima_{};
};

// ---- I comandi e il testo ----

bool cominciaPer(const char* testo, const char* inizio)
{
    return std::strncmp(testo, inizio, std::strlen(inizio)) == 0;
}

bool stessoTerminale(int a, int b)
{
    struct stat sa {};
    struct stat sb {};
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

void conosci()
{
    if (t.conosciuto)
        return;
    t.conosciuto = true;
    t.ingresso = isatty(STDIN_FILENO) == 1;
    t.uscita = isatty(STDOUT_FILENO) == 1;
    t.errore = isatty(STDERR_FILENO) == 1;
    t.ingressoLi = t.ingresso && t.uscita && stessoTerminale(STDIN_FILENO, STDOUT_FILENO);
    t.erroreLi = t.errore && t.uscita && stessoTerminale(STDERR_FILENO, STDOUT_FILENO);
    t.ingressoInErrore = t.ingresso && t.errore && stessoTerminale(STDIN_FILENO, STDERR_FILENO);
}

// Un terminale noto: TERM dice quale, e non e' "dumb".
bool vestibile()
{
    conosci();
    const char* term = std::getenv("TERM");
    return t.uscita && term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
}

// I terminali che ignorano la pila dei titoli: il titolo messo vi resterebbe dopo la fine.
bool senzaPilaDeiTitoli()
{
    for (const char* variabile : {"STY", "ZUTTY_VERSION", "KONSOLE_VERSION", "WT_SESSION", "MLTERM"})
        if (std::getenv(variabile) != nullptr)
            return true;
    const char* programma = std::getenv("TERM_PROGRAM");
    if (programma != nullptr && std::strcmp(programma, "Apple_Terminal") == 0)
        return true;
    const char* term = std::getenv("TERM");
    if (cominciaPer(term, "screen"))
        return std::getenv("TMUX") == nullptr;  // tmux ha la pila, e si dice screen
    return std::strcmp(term, "st") == 0 || cominciaPer(term, "st-") || cominciaPer(term, "rxvt");
}

// Il resto del comando dopo il suo nome, o nullptr se e' un altro comando.
const char* argomento(const char* comando, const char* nome)
{
    for (; *nome != '\0'; ++nome, ++comando)
        if (*comando != *nome)
            return nullptr;
    return comando;
}

// La sequenza di un comando, pronta prima che il terminale la voglia.
void vuoi(Sequenza& sequenza, volatile std::sig_atomic_t& voluto, const char* formato, ...)
    __attribute__((format(printf, 3, 4)));

void vuoi(Sequenza& sequenza, volatile std::sig_atomic_t& voluto, const char* formato, ...)
{
    const SegnaliFermi fermi;
    std::va_list argomenti;
    va_start(argomenti, formato);
    const int lung = std::vsnprintf(sequenza.byte, sizeof sequenza.byte, formato, argomenti);
    va_end(argomenti);
    if (lung < 0 || static_cast<std::size_t>(lung) >= sizeof sequenza.byte)
        return;  // un titolo troppo lungo non si mette, piuttosto che a meta'
    sequenza.lung = static_cast<std::size_t>(lung);
    voluto = 1;
}

int cifraEsadecimale(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Il colore ANSI di un colore della console di Windows (0 nero, 1 blu, 2 verde, 3 azzurro,
// 4 rosso, 5 viola, 6 giallo, 7 bianco; da 8 a f le forme brillanti), come codice SGR.
int codiceSgr(int colore, int base, int baseBrillante)
{
    constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return (colore < 8 ? base : baseBrillante) + ansi[colore % 8];
}

// Scrive il testo con la vestizione che manca. Dove non si puo' vestire (un file, o un terminale
// con un altro lavoro in primo piano) lo scrive in chiaro. daRiscrivere: il programma aspetta una
// risposta, e dopo una fermata il testo torna sullo schermo.
void mostra(const char* testo, bool daRiscrivere)
{
    std::fflush(stdout);
    const SegnaliFermi fermi;
    t.voluto.testo = testo;
    allinea(t.voluto);
    if (t.messo.testo != testo) {
        // Passa solo SIGTTOU: con tostop ferma il programma prima che scriva, e la scrittura
        // riparte da sola alla ripresa. Le altre fermate aspettano che il testo sia segnato.
        t.inChiaro = 1;
        sigset_t soloTtou = t.gestiti;
        sigdelset(&soloTtou, SIGTTOU);
        sigprocmask(SIG_SETMASK, &soloTtou, nullptr);
        const std::size_t lung = std::strlen(testo);
        scriviTutto(testo, lung);
        fermi.riprendi();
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

void stampaSu(std::FILE* flusso, bool suUscita, const char* formato, std::va_list argomenti)
{
    if (!suUscita) {
        std::vfprintf(flusso, formato, argomenti);
        return;
    }
    // Le righe dei programmi sono piu' corte: e' il patto di stampa() in console.h.
    char testo[512];
    const int lung = std::vsnprintf(testo, sizeof testo, formato, argomenti);
    if (lung > 0)
        scriviRighe(flusso, testo, std::min(static_cast<std::size_t>(lung), sizeof testo - 1));
}

// L'ultimo byte che lo standard input ha dato allo stdio: -1 nessuno, -2 la libreria non lo dice.
int ultimoArrivato()
{
#if defined(__GLIBC__)
    return stdin->_IO_read_end > stdin->_IO_read_base
               ? static_cast<unsigned char>(stdin->_IO_read_end[-1])
               : -1;
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    const unsigned char* fine = stdin->_p + stdin->_r;
    return fine > stdin->_bf._base ? fine[-1] : -1;
#else
    return -2;
#endif
}

// La riga della risposta finisce con un a capo che il terminale ha mostrato dov'e' l'ingresso.
bool rigaChiusaDallEco()
{
    termios modi{};
    if (tcgetattr(STDIN_FILENO, &modi) != 0)
        return false;
    const bool eco = (modi.c_lflag & ECHO) != 0 ||
                     ((modi.c_lflag & ECHONL) != 0 && (modi.c_lflag & ICANON) != 0);
    const int ultimo = ultimoArrivato();
    return eco && (ultimo == '\n' || (ultimo == -2 && std::feof(stdin) == 0));
}

// Il tasto, letto con i segnali fermi: passano solo dentro l'attesa, cosi' una fermata dopo la
// lettura non riscrive l'invito. Falso se lo standard input non si e' potuto leggere.
bool aspettaTasto()
{
    const SegnaliFermi fermi;
    t.voluto.modi = 1;
    // In secondo piano i modi si mettono alla ripresa in primo piano.
    allinea(t.voluto);
    unsigned char tasto = 0;
    for (;;) {
        ssize_t letti = 0;
        const bool davanti = inPrimoPiano(STDIN_FILENO);
        if (davanti) {
            fd_set pronti;
            FD_ZERO(&pronti);
            FD_SET(STDIN_FILENO, &pronti);
            if (pselect(STDIN_FILENO + 1, &pronti, nullptr, nullptr, nullptr, &fermi.prima()) < 0)
                letti = -1;
            else
                letti = read(STDIN_FILENO, &tasto, 1);
        } else {
            // Dietro la lettura ferma il programma (SIGTTIN), che deve poterlo: o fallisce, se
            // chi lo ha avviato ignora SIGTTIN.
            fermi.lascia();
            letti = read(STDIN_FILENO, &tasto, 1);
            fermi.riprendi();
        }
        // Zero: il terminale se n'e' andato, e non c'e' piu' tasto da aspettare.
        if (letti >= 0)
            break;
        // Messo dietro tra l'attesa e la lettura: di nuovo, da dietro.
        if (errno != EINTR && !(errno == EIO && davanti && !inPrimoPiano(STDIN_FILENO)))
            return false;
    }
    t.voluto.modi = 0;
    allinea(t.voluto);
    return true;
}

}  // namespace

void impostaTitolo(const char* comando)
{
    const char* titolo = argomento(comando, "TITLE ");
    if (titolo != nullptr && vestibile() && !senzaPilaDeiTitoli())
        vuoi(t.titolo, t.voluto.titolo, "\033]2;%s\a", titolo);
}

void impostaColori(const char* comando)
{
    const char* cifre = argomento(comando, "COLOR ");
    if (cifre == nullptr)
        return;
    const int sfondo = cifraEsadecimale(cifre[0]);
    const int testo = sfondo < 0 ? -1 : cifraEsadecimale(cifre[1]);
    const char* noColor = std::getenv("NO_COLOR");
    // Come l'interprete: due cifre, e testo e sfondo diversi.
    if (testo < 0 || cifre[2] != '\0' || sfondo == testo || !vestibile() ||
        (noColor != nullptr && noColor[0] != '\0'))
        return;
    vuoi(t.colori, t.voluto.colori, "\033[%d;%dm", codiceSgr(sfondo, 40, 100),
         codiceSgr(testo, 30, 90));
}

void scriviDomanda(const char* domanda)
{
    conosci();
    if (t.uscita)
        proteggi();
    mostra(domanda, true);
}

void rispostaLetta()
{
    const int errnoLettura = errno;
    {
        const SegnaliFermi fermi;
        t.voluto.testo = nullptr;
        t.messo.testo = nullptr;
    }
    // Dove l'eco non ha chiuso la riga della risposta (Ctrl-D, eco spenta, l'ingresso su un altro
    // terminale) la chiude il programma: dopo un numero lo schermo e' come dopo Invio. Senza
    // ESC [ K: la riga e' tinta dalla domanda, e l'eco puo' aver lasciato il cursore sul margine.
    if (t.ingresso) {
        const bool chiusa = rigaChiusaDallEco();
        if (t.uscita && !(t.ingressoLi && chiusa)) {
            std::fputc('\n', stdout);
            t.colonna = 0;
        }
        t.erroreAperto = t.errore && !t.erroreLi && t.ingressoInErrore && !chiusa;
        if (t.ingressoLi && chiusa)
            t.colonna = 0;
    }
    errno = errnoLettura;
}

// Variadica come printf: il compilatore controlla il formato con gli argomenti.
void stampa(const char* formato, ...)  // NOLINT(cert-dcl50-cpp)
{
    conosci();
    std::va_list argomenti;
    va_start(argomenti, formato);
    stampaSu(stdout, t.uscita, formato, argomenti);
    va_end(argomenti);
}

void stampaErrore(const char* formato, ...)  // NOLINT(cert-dcl50-cpp)
{
    conosci();
    // Un messaggio comincia a inizio riga.
    if (t.erroreLi && t.colonna != 0) {
        std::fflush(stdout);
        scriviRighe(stderr, aCapo, 1);
    } else if (t.erroreAperto) {
        std::fputc('\n', stderr);
    }
    t.erroreAperto = false;
    std::va_list argomenti;
    va_start(argomenti, formato);
    stampaSu(stderr, t.erroreLi, formato, argomenti);
    va_end(argomenti);
}

bool pausa()
{
    conosci();
    mostra(invito, true);
    bool letto = true;
    if (t.ingresso) {
        proteggi();
        letto = aspettaTasto();
    }
    const int errnoTasto = errno;
    // I colori finiscono prima dell'ultimo a capo; sotto, lo schermo torna del terminale.
    {
        const SegnaliFermi fermi;
        t.voluto.colori = 0;
    }
    mostra(aCapo, false);
    errno = errnoTasto;
    return letto;
}

bool ripristinaConsole()
{
    const SegnaliFermi fermi;
    t.voluto.titolo = 0;
    t.voluto.colori = 0;
    t.voluto.modi = 0;
    t.voluto.testo = nullptr;
    allinea(t.voluto);
    return t.scritturaFallita == 0;
}
