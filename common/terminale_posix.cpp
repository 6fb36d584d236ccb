// Il terminale e i suoi segnali, nel sostituto dell'interprete dei comandi sui terminali POSIX.
//
// Sequenze, solo al terminale dello standard output con TERM non vuoto ne' "dumb", e solo dal
// programma in primo piano; tutte da allineaUscita(), e ESC [ K anche da scriviRighe():
//   ESC [ 22 ; 0 t      salva il titolo sulla pila, vestendo, dove c'e' (senzaPilaDeiTitoli)
//   ESC ] 2 ; <t> BEL   il titolo diventa <t>, vestendo; da solo, dopo una fermata venuta da fuori
//   ESC [ 23 ; 0 t      riprende il titolo salvato, alla fine e a ogni segnale
//   ESC [ <s> ; <t> m   sfondo (40-47, 100-107) e testo (30-37, 90-97); non con NO_COLOR non vuota
//   ESC [ J             cancella fino in fondo nei colori correnti: tinge o ripulisce la finestra
//   ESC [ K             cancella fino al margine, mentre la finestra e' tinta: prima di ogni a capo
//                       e dopo un testo che non va a capo, ma non sul margine, dove cancellerebbe
//                       l'ultimo carattere. kitty e tmux portano le righe nuove nei colori loro.
//                       Spogliando a meta' riga, la riga del cursore si ritinge cosi' fino al
//                       margine dopo ESC [ J; e chiude la domanda riscritta sulla sua riga
//   ESC [ 0 m           i colori del terminale, spogliando
//   CR <domanda>        la domanda di nuovo sulla sua riga, dopo un Ctrl-Z che non ha fermato e
//                       ha scartato il battuto; CR LF <domanda> dove non c'e' ESC [ K
//
// Uno stato solo, "t": cio' che l'esecuzione vuole sul terminale, cio' che ci e' ora, e il testo
// che aspetta una risposta; allinea() porta il terminale allo stato, nel flusso principale, nei
// gestori e alla ripresa. I segnali sono tutti in "I gestori".
#include "terminale_posix.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace sostituto {

Stato t{};

namespace {

constexpr std::size_t salvaTitolo = sizeof "\033[22;0t" - 1;  // in testa a t.titolo

}  // namespace

bool stesso(int capo, int altro)
{
    const Terminale& a = t.capo[capo];
    const Terminale& b = t.capo[altro];
    return a.presente && b.presente &&
           ((a.diControllo && b.diControllo) ||
            (a.dispositivo == b.dispositivo && a.nodo == b.nodo));
}

// ---- Scrivere, anche dai gestori ----

bool inPrimoPiano(int fd)
{
    const pid_t gruppo = tcgetpgrp(fd);  // -1: non e' il terminale di controllo
    return gruppo < 0 || gruppo == getpgrp();
}

// Un errore finisce l'esecuzione con stato 2.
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

bool sulMargine()
{
    winsize finestra{};
    return t.colonna > 0 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &finestra) == 0 &&
           finestra.ws_col > 0 && t.colonna % finestra.ws_col == 0;
}

// La sua eco e' prima di cio' che si scrive ora.
bool rigaBattuta()
{
    int pronti = 0;
    return stesso(STDIN_FILENO, STDOUT_FILENO) && ioctl(STDIN_FILENO, FIONREAD, &pronti) == 0 &&
           pronti > 0;
}

const char* vestibile()
{
    const char* term = terminale(STDOUT_FILENO) ? std::getenv("TERM") : nullptr;
    return term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0 ? term : nullptr;
}

namespace {

// I byte di una scrittura sola: piu' di titolo, colori e testo insieme (la domanda, l'invito o un
// a capo).
struct Scrittura {
    char byte[512];
    std::size_t lung = 0;
    void aggiungi(const char* parte)
    {
        for (; *parte != '\0' && lung < sizeof byte; ++parte)
            byte[lung++] = *parte;
    }
};

// Il testo dopo i colori; daCapo, sulla riga del cursore da inizio riga, che si pulisce dopo.
void aggiungiRiga(Scrittura& scrittura, const volatile Vestito& chiesto, Riga riga)
{
    if (riga.daCapo) {
        scrittura.aggiungi(t.pulibile ? "\r" : "\r\n");
        t.colonna = 0;
    }
    scrittura.aggiungi(riga.testo);
    t.colonna = colonnaDopo(riga.testo, std::strlen(riga.testo), riga.larghezza);
    if ((chiesto.colori || (riga.daCapo && t.pulibile)) && !sulMargine() && t.colonna != 0)
        scrittura.aggiungi(pulisciRiga);
}

// Titolo, colori e testo in una scrittura, in primo piano sul terminale dell'uscita; vero se c'e'.
bool allineaUscita(const volatile Vestito& chiesto, Riga riga)
{
    if (!terminale(STDOUT_FILENO) || !inPrimoPiano(STDOUT_FILENO))
        return false;
    Scrittura scrittura;
    // Dopo una fermata da fuori la shell puo' aver cambiato tutto.
    const bool rifai = t.scaduto != 0;
    t.scaduto = 0;
    const bool spoglia = !chiesto.colori && t.messo.colori;
    if (chiesto.titolo && (!t.messo.titolo || rifai))
        scrittura.aggiungi(t.titolo + (t.messo.titolo ? salvaTitolo : 0));
    if (chiesto.colori && (!t.messo.colori || rifai)) {
        scrittura.aggiungi(t.colori);
        scrittura.aggiungi("\033[J");
    }
    scrittura.aggiungi(spoglia ? "\033[0m" : "");
    if (spoglia && riga.testo == nullptr && t.colonna != 0 && !sulMargine()) {
        // Le righe sotto tornano del terminale; quella del cursore resta tinta fino al margine.
        scrittura.aggiungi("\033[J");
        scrittura.aggiungi(t.colori);
        scrittura.aggiungi("\033[K\033[0m");
    }
    // L'a capo finale prima della pulizia, che tocca le righe sotto.
    if (riga.testo != nullptr)
        aggiungiRiga(scrittura, chiesto, riga);
    scrittura.aggiungi(spoglia && riga.testo != nullptr ? "\033[J" : "");
    scrittura.aggiungi(!chiesto.titolo && t.messo.titolo ? "\033[23;0t" : "");
    t.messo.colori = chiesto.colori;
    t.messo.titolo = chiesto.titolo;
    scriviTutto(scrittura.byte, scrittura.lung);
    return riga.testo != nullptr;
}

}  // namespace

// Sicura nei gestori.
bool allinea(const volatile Vestito& chiesto, Riga riga)
{
    const bool scritto = allineaUscita(chiesto, riga);
    if (chiesto.modi == t.messo.modi || !inPrimoPiano(STDIN_FILENO))
        return scritto;
    if (!chiesto.modi) {
        tcflush(STDIN_FILENO, TCIFLUSH);  // i byte restanti di un tasto (le frecce): non alla shell
        if (tcsetattr(STDIN_FILENO, TCSANOW, &t.modiSalvati) == 0)
            t.messo.modi = 0;
        return scritto;
    }
    // Riletti ogni volta: un stty fatto a programma fermo e' cio' che si rimette. TCSAFLUSH: il
    // battuto prima non conta. Ctrl-S e' un tasto, non un fermo che tratterrebbe l'ultima riga.
    termios letti{};
    if (tcgetattr(STDIN_FILENO, &letti) != 0)
        return scritto;
    t.modiSalvati = letti;
    termios modiPausa = letti;
    modiPausa.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    modiPausa.c_iflag &= ~static_cast<tcflag_t>(IXON);
    modiPausa.c_cc[VMIN] = 1;
    modiPausa.c_cc[VTIME] = 0;
    t.messo.modi = 1;  // prima: un guasto da qui in poi rimette i salvati
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &modiPausa) != 0)
        t.messo.modi = 0;
    return scritto;
}

namespace {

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
    installa(segnale, SIG_DFL);
    maschera(SIG_UNBLOCK, segnale);
    raise(segnale);
}

void gestoreFermata(int segnale, siginfo_t* informazioni, void* contesto);

void installaFermata(int segnale, struct sigaction* prima = nullptr)
{
    struct sigaction azione {};
    azione.sa_sigaction = gestoreFermata;
    azione.sa_mask = t.gestiti;  // SIGCONT compreso: ripreso() lo trova in attesa
    azione.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(segnale, &azione, prima);
}

// Un guasto, anche a meta' di un cambio di stato e sulla sua pila (un trabocco della pila): il
// terminale rimesso, poi l'azione di prima, che puo' essere di un sanitizzatore. Un guasto vero
// della memoria o del calcolo si ripete al ritorno, con le sue informazioni; gli altri si rimandano.
void gestoreGuasto(int segnale, siginfo_t* informazioni, void* /*contesto*/)
{
    allinea(nulla);
    sigaction(segnale, &t.azioniDiPrima[segnale], nullptr);
    if (informazioni->si_code <= 0 || segnale == SIGTRAP || segnale == SIGSYS)
        raise(segnale);
}

// L'attesa di nuovo; la riga battuta intanto, se c'e', ha l'eco sopra la domanda.
void riscriviAttesa(bool daCapo)
{
    if (t.domanda && t.attesa != nullptr && inPrimoPiano(STDOUT_FILENO))
        t.anticipata = rigaBattuta();
    allinea(t.voluto, {t.attesa, t.larghezzaAttesa, daCapo});
}

// La fermata e' avvenuta se la ripresa (SIGCONT, tenuto fermo qui) aspetta; la si consuma.
bool ripreso()
{
    sigset_t inAttesa;
    if (sigpending(&inAttesa) != 0 || sigismember(&inAttesa, SIGCONT) != 1)
        return false;
    struct sigaction ignora {};
    ignora.sa_handler = SIG_IGN;
    struct sigaction ripresa {};
    sigaction(SIGCONT, &ignora, &ripresa);  // un segnale in attesa ignorato se ne va
    sigaction(SIGCONT, &ripresa, nullptr);
    return true;
}

// Dove nessuno puo' riprenderlo il nucleo scarta la fermata; lo si sa solo dopo, dalla ripresa
// che non c'e'. Chi guida la sua sessione (una finestra della scrivania) lo sa gia': niente.
void gestoreFermata(int segnale, siginfo_t* informazioni, void* /*contesto*/)
{
    const int errnoSalvato = errno;
    bool fermato = false;
    if (!t.capoSessione) {
        effettoPredefinito(segnale);
        // Ripresi, forse dietro (li' una lettura ferma di nuovo); una fermata ora aspetta la vestizione
        maschera(SIG_BLOCK, segnale);
        installaFermata(segnale);
        fermato = ripreso();
    }
    if (fermato) {
        t.colonna = 0;  // mentre il programma e' fermo lo schermo e' della shell, a capo
        riscriviAttesa(false);
    } else {
        allinea(t.voluto);
        // Ctrl-Z dal terminale ne ha scartato la riga battuta (senza noflsh): la domanda di nuovo,
        // sulla sua riga, e cio' che si batte ora e' cio' che conta.
        termios modi{};
        if (informazioni->si_code > 0 && segnale == SIGTSTP && t.domanda && t.attesa != nullptr &&
            stesso(STDIN_FILENO, STDOUT_FILENO) && tcgetattr(STDIN_FILENO, &modi) == 0 &&
            (modi.c_lflag & NOFLSH) == 0)
            riscriviAttesa(true);
    }
    errno = errnoSalvato;
}

// Ripreso da una fermata che non ha preso il programma (SIGSTOP): la shell puo' aver rimesso i suoi
// modi, i suoi colori e il suo titolo. Tutto di nuovo, il titolo senza salvarlo ancora.
void gestoreRipresa(int /*segnale*/)
{
    const int errnoSalvato = errno;
    termios modi{};
    if (t.messo.modi && inPrimoPiano(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &modi) == 0 &&
        (modi.c_lflag & (ICANON | ECHO)) != 0)
        t.messo.modi = 0;  // non piu' quelli della pausa: si rileggono e si rimettono
    t.scaduto = 1;
    t.colonna = 0;
    riscriviAttesa(true);
    errno = errnoSalvato;
}

// Quelli che finiscono il programma, dove ci sono; i tempo reale si aggiungono in proteggi().
constexpr int segnaliDiFine[] = {
    SIGHUP,    SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
    SIGVTALRM, SIGPROF, SIGXCPU,   SIGXFSZ, SIGPIPE, SIGABRT,
#if defined(__linux__)
    SIGIO,     SIGPWR,  SIGSTKFLT,  // altrove SIGIO e' ignorato da se', e gli altri non ci sono
#endif
#if defined(SIGEMT)
    SIGEMT,
#endif
};
// I guasti: mai tenuti fermi, che il nucleo ne imporrebbe l'effetto senza gestore.
constexpr int segnaliDiGuasto[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// La pila del gestore dei guasti, dove il programma non ne ha gia' una (un sanitizzatore).
alignas(16) char pilaDeiGuasti[1 << 16];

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
    for (const int s : {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT})
        sigaddset(&t.gestiti, s);
    t.protetto = true;
    stack_t pila{};
    if (sigaltstack(nullptr, &pila) == 0 && (pila.ss_flags & SS_DISABLE) != 0) {
        pila = stack_t{};
        pila.ss_sp = pilaDeiGuasti;
        pila.ss_size = sizeof pilaDeiGuasti;
        sigaltstack(&pila, nullptr);
    }
    sigset_t prima;
    sigprocmask(SIG_BLOCK, &t.gestiti, &prima);
    struct sigaction guasto {};
    guasto.sa_sigaction = gestoreGuasto;
    guasto.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (int s = 1; s < NSIG; ++s) {
        struct sigaction& vecchia = t.azioniDiPrima[s];
        if (sigismember(&diFine, s) == 1)
            installa(s, effettoPredefinito, &vecchia);
        else if (s == SIGCONT)
            installa(s, gestoreRipresa, &vecchia);
        else if (sigismember(&t.gestiti, s) == 1)
            installaFermata(s, &vecchia);
        else if (std::count(segnaliDiGuasto, segnaliDiGuasto + std::size(segnaliDiGuasto), s) > 0)
            sigaction(s, &guasto, &vecchia);
        if (vecchia.sa_handler == SIG_IGN && s != SIGCONT)
            sigaction(s, &vecchia, nullptr);
    }
    sigprocmask(SIG_SETMASK, &prima, nullptr);
}

// ---- Prima di main ----

// La sessione si chiede solo al primo terminale: fuori dal terminale una partenza costa come in C.
Terminale terminaleDi(int capo, pid_t& sessione)
{
    struct stat stato {};
    if (isatty(capo) != 1 || fstat(capo, &stato) != 0)
        return {};
    sessione = sessione < 0 ? getsid(0) : sessione;
    return {true, tcgetsid(capo) == sessione, stato.st_dev, stato.st_ino};
}

// Una volta, prima di main: i terminali, e i gestori se ce n'e' uno da rimettere.
struct Conosci {
    Conosci()
    {
        pid_t sessione = -1;
        for (int capo = 0; capo < 3; ++capo)
            t.capo[capo] = terminaleDi(capo, sessione);
        if (terminale(STDIN_FILENO))
            std::setvbuf(stdin, nullptr, _IONBF, 0);  // la riga resta al terminale: rispostaLetta()
        if (!terminale(STDIN_FILENO) && !terminale(STDOUT_FILENO))
            return;  // nulla da rimettere: niente gestori, e una partenza che costa come in C
        t.capoSessione = sessione == getpid();
        proteggi();
    }
} const conosciuto;

}  // namespace

}  // namespace sostituto
