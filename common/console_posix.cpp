// Il sostituto dell'interprete dei comandi sui terminali POSIX. Le sue sequenze, solo al terminale
// dello standard output con TERM non vuoto ne' "dumb", e solo dal programma in primo piano; tutte
// da allineaUscita(), e ESC [ K anche da scriviRighe():
//   ESC [ 22 ; 0 t      salva il titolo sulla pila, vestendo, dove c'e' (senzaPilaDeiTitoli)
//   ESC ] 2 ; <t> BEL   il titolo diventa <t>, vestendo; da solo alla ripresa, che la shell
//                       puo' averlo cambiato
//   ESC [ 23 ; 0 t      riprende il titolo salvato, alla fine e a ogni segnale
//   ESC [ <s> ; <t> m   sfondo (40-47, 100-107) e testo (30-37, 90-97); non con NO_COLOR non vuota
//   ESC [ J             cancella fino in fondo nei colori correnti: tinge o ripulisce la finestra
//   ESC [ K             cancella fino al margine, a finestra tinta (kitty e tmux portano le righe
//                       nuove nei colori loro): prima di ogni a capo e dopo un testo che non va a
//                       capo, non sul margine (cancellerebbe l'ultimo carattere); spogliando a
//                       meta' riga, dopo ESC [ J
//   ESC [ 0 m           i colori del terminale, spogliando
//   CR LF <domanda>     la domanda di nuovo, su una riga nuova: dopo un Ctrl-Z che non ha fermato,
//                       e a ogni ripresa; dopo una fermata vera dove la shell ha lasciato il cursore
//
// La riga che si batte e' del nucleo, che ne fa l'eco: il programma non ci scrive mai sopra. Quando
// lo schermo puo' non dire piu' cio' che il nucleo tiene (un Ctrl-Z l'ha scartata, in una fermata
// altri hanno scritto), il programma scarta cio' che il nucleo tiene e riscrive la domanda su una
// riga nuova: dopo la domanda, schermo e nucleo sono vuoti tutti e due.
//
// Uno stato solo, "t": cio' che l'esecuzione vuole sul terminale, cio' che ci ha messo, se c'e'
// stata una ripresa, e il testo che aspetta; allinea() porta il terminale allo stato, nel flusso
// principale, nei gestori e alla ripresa. I segnali sono tutti in "I gestori".
#include "console.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <utility>

#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// ---- Lo stato che i gestori leggono ----
// modi: quelli della pausa. In "messo" vale 1 da prima di metterli a dopo averli tolti.
struct Vestito {
    std::sig_atomic_t titolo, colori, modi;
};

// Un terminale per ogni nome: dispositivo e nodo, 0 e 0 quello di controllo (anche /dev/tty).
struct Terminale {
    bool presente;
    dev_t dispositivo;
    ino_t nodo;
};

constexpr char invito[] = "Premere un tasto per continuare . . . ";

struct Stato {
    volatile Vestito voluto;
    volatile Vestito messo;
    // Dopo una ripresa la shell puo' aver cambiato titolo, colori e modi: la prima volta in primo
    // piano si rimettono, i modi se non sono piu' quelli della pausa.
    volatile std::sig_atomic_t ripreso;
    const char* volatile attesa;  // la domanda o l'invito che aspetta: si riscrive alla ripresa
    volatile std::sig_atomic_t larghezzaAttesa;   // le sue colonne, contate dal flusso principale
    volatile std::sig_atomic_t scritturaFallita;  // l'errno della scrittura non riuscita
    volatile std::sig_atomic_t colonna;  // dove il testo del programma ha lasciato il cursore
    // Fissati prima che i gestori ci siano:
    Terminale capo[3];  // stdin, stdout e stderr
    bool capoSessione;  // la sua sessione e' lui solo: nessuno puo' riprenderlo, ne' fermarlo
    bool protetto;      // i gestori sono installati
    char titolo[256];   // le sequenze della vestizione, pronte prima che il terminale le voglia
    char colori[32];
    termios modiSalvati;
    termios modiPausa;
    sigset_t tenutiFermi;                  // mentre lo stato cambia: tutti tranne i guasti
    struct sigaction azioniDiPrima[NSIG];  // di ogni segnale gestito, prima del programma
} t{};

constexpr Vestito nulla{};

// Fuori dai gestori: l'eco ha lasciato aperta una riga sul terminale del solo standard error.
bool erroreAperto = false;
// La riga battuta prima della domanda, presa al nucleo: una riga canonica tiene al piu' 4095 byte
// e l'a capo.
char presa[4096];
std::size_t lungPresa = 0;

// Chiusa, la riga presa e' tutta la risposta: la domanda non aspetta piu' il terminale.
bool presaChiusa() { return lungPresa > 0 && presa[lungPresa - 1] == '\n'; }

// I segnali fermi mentre lo stato cambia; lascia() li lascia passare come prima, una volta.
struct SegnaliFermi {
    SegnaliFermi() { riprendi(); }
    ~SegnaliFermi() { lascia(); }
    void riprendi() { fermi = t.protetto && sigprocmask(SIG_BLOCK, &t.tenutiFermi, &prima) == 0; }
    void lascia()
    {
        if (std::exchange(fermi, false))
            sigprocmask(SIG_SETMASK, &prima, nullptr);
    }
    bool fermi = false;
    sigset_t prima{};
};

// ---- Il terminale, anche dai gestori ----
bool terminale(int capo) { return t.capo[capo].presente; }

bool stesso(int capo, int altro)
{
    const Terminale& a = t.capo[capo];
    const Terminale& b = t.capo[altro];
    return a.presente && b.presente && a.dispositivo == b.dispositivo && a.nodo == b.nodo;
}

bool inPrimoPiano(int fd)
{
    const pid_t gruppo = tcgetpgrp(fd);  // -1: non e' il terminale di controllo
    return gruppo < 0 || gruppo == getpgrp();
}

// Un'attesa sola che fd si possa leggere o scrivere: come pselect, senza limite di tempo.
int attendi(int fd, bool scrivere)
{
    fd_set pronti;
    FD_ZERO(&pronti);
    FD_SET(fd, &pronti);
    return pselect(fd + 1, scrivere ? nullptr : &pronti, scrivere ? &pronti : nullptr, nullptr,
                   nullptr, nullptr);
}

// Aspetta che fd si possa leggere o scrivere, anche oltre un segnale; falso se non si puo'. Per
// leggere, solo in primo piano: dietro la lettura stessa ferma il programma (SIGTTIN), come deve.
bool aspettaPronto(int fd, bool scrivere)
{
    for (;;) {
        if (!scrivere && !inPrimoPiano(fd))
            return false;
        const int esito = attendi(fd, scrivere);
        if (esito > 0)
            return true;
        if (esito < 0 && errno != EINTR)
            return false;
    }
}

// Sullo standard output; un errore resta segnato, e l'esecuzione finisce con 2.
void scriviTutto(const char* testo, std::size_t lung)
{
    while (lung > 0) {
        const ssize_t scritti = write(STDOUT_FILENO, testo, lung);
        if (scritti > 0) {
            testo += scritti;
            lung -= static_cast<std::size_t>(scritti);
        } else if (scritti == 0 ||
                   (errno != EINTR && !(errno == EAGAIN && aspettaPronto(STDOUT_FILENO, true)))) {
            t.scritturaFallita = scritti < 0 ? errno : EIO;
            return;
        }
    }
}

int colonnaDopo(const char* testo, std::size_t lung, int colonne)
{
    return lung > 0 && testo[lung - 1] == '\n' ? 0 : t.colonna + colonne;
}

// Il cursore aspetta sul margine il carattere dopo per andare a capo.
bool sulMargine()
{
    winsize finestra{};
    return t.colonna > 0 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &finestra) == 0 &&
           finestra.ws_col > 0 && t.colonna % finestra.ws_col == 0;
}

struct Scrittura {
    char byte[512];  // piu' di titolo, colori e testo insieme: la domanda, l'invito o un a capo
    std::size_t lung = 0;
    void operator()(std::initializer_list<const char*> parti)
    {
        for (const char* parte : parti)
            for (; *parte != '\0' && lung < sizeof byte; ++parte)
                byte[lung++] = *parte;
    }
};

// daCapo: il testo, di una riga, comincia una riga nuova.
void aggiungiTesto(Scrittura& aggiungi, bool tinta, const char* testo, int colonne, bool daCapo)
{
    aggiungi({daCapo ? "\r\n" : "", testo});
    t.colonna = daCapo ? colonne : colonnaDopo(testo, std::strlen(testo), colonne);
    if (tinta && !sulMargine() && t.colonna != 0)
        aggiungi({"\033[K"});
}

// Titolo, colori e testo in una scrittura, in primo piano sul terminale dell'uscita; vero se c'e'.
// rifai: dopo una ripresa, titolo e colori di nuovo.
bool allineaUscita(const volatile Vestito& chiesto, const char* testo, int colonne, bool daCapo,
                   bool rifai)
{
    if (!terminale(STDOUT_FILENO) || !inPrimoPiano(STDOUT_FILENO))
        return false;
    Scrittura aggiungi;
    const bool spoglia = !chiesto.colori && t.messo.colori;
    if (chiesto.titolo && (!t.messo.titolo || rifai))
        aggiungi({t.messo.titolo ? "" : "\033[22;0t", t.titolo});
    if (chiesto.colori && (!t.messo.colori || rifai))
        aggiungi({t.colori, "\033[J"});
    // Spogliando, le righe sotto tornano del terminale, dopo l'a capo finale se c'e'. A meta' riga
    // quella del cursore resta tinta fino al margine; sul margine ESC [ J ne cancellerebbe la fine.
    const bool sotto = spoglia && (testo != nullptr || t.colonna == 0);
    aggiungi({spoglia ? "\033[0m" : ""});
    if (spoglia && !sotto && !sulMargine())
        aggiungi({"\033[J", t.colori, "\033[K\033[0m"});
    if (testo != nullptr)
        aggiungiTesto(aggiungi, chiesto.colori != 0, testo, colonne, daCapo);
    aggiungi({sotto ? "\033[J" : "", !chiesto.titolo && t.messo.titolo ? "\033[23;0t" : ""});
    t.messo.colori = chiesto.colori;
    t.messo.titolo = chiesto.titolo;
    scriviTutto(aggiungi.byte, aggiungi.lung);
    return testo != nullptr;
}

bool stessiModi(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Il terminale come chiesto: l'uscita col testo largo "colonne" (o un a capo), e i modi in primo
// piano; vero se il testo e' andato al terminale. In un gestore, o a segnali fermi e stdio vuoto.
bool allinea(const volatile Vestito& chiesto, const char* testo = nullptr, int colonne = 0,
             bool daCapo = false)
{
    const bool rifai = t.ripreso != 0 && inPrimoPiano(STDIN_FILENO) && inPrimoPiano(STDOUT_FILENO);
    if (rifai)
        t.ripreso = 0;
    termios ora{};
    if (rifai && t.messo.modi &&
        !(tcgetattr(STDIN_FILENO, &ora) == 0 && stessiModi(ora, t.modiPausa)))
        t.messo.modi = 0;  // quelli della shell: si rileggono e si rimettono quelli della pausa
    const bool scritto = allineaUscita(chiesto, testo, colonne, daCapo, rifai);
    if (chiesto.modi == t.messo.modi || !inPrimoPiano(STDIN_FILENO))
        return scritto;
    if (!chiesto.modi) {
        tcflush(STDIN_FILENO, TCIFLUSH);  // i byte restanti di un tasto (le frecce): non alla shell
        t.messo.modi = tcsetattr(STDIN_FILENO, TCSANOW, &t.modiSalvati) != 0;
    } else if (tcgetattr(STDIN_FILENO, &t.modiSalvati) == 0) {
        // Riletti ogni volta: un stty fatto a programma fermo e' cio' che si rimette. TCSAFLUSH: il
        // battuto prima non conta. Ctrl-S e' un tasto, non un fermo che tratterrebbe l'ultima riga.
        termios& modi = t.modiPausa;
        modi = t.modiSalvati;
        modi.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        modi.c_iflag &= ~static_cast<tcflag_t>(IXON);
        modi.c_cc[VMIN] = 1;
        modi.c_cc[VTIME] = 0;
        t.messo.modi = 1;  // prima: un guasto da qui in poi rimette i salvati, che sono interi
        t.messo.modi = tcsetattr(STDIN_FILENO, TCSAFLUSH, &modi) == 0;
        tcgetattr(STDIN_FILENO, &modi);  // come il terminale li tiene, per riconoscerli poi
    }
    return scritto;
}

// ---- I gestori ----
// Un gestore alla volta, SIGCONT compreso (gestoreFermata lo trova in attesa); una lettura
// interrotta riprende; un guasto ha la sua pila. La prima volta un segnale ignorato resta tale,
// ma SIGTSTP: un Ctrl-Z scarta la riga battuta anche cosi', e la domanda si riscrive.
void installa(int segnale, void (*gestore)(int, siginfo_t*, void*), bool primaVolta = false)
{
    struct sigaction azione {};
    azione.sa_sigaction = gestore;
    azione.sa_mask = t.tenutiFermi;
    azione.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    struct sigaction& prima = t.azioniDiPrima[segnale];
    sigaction(segnale, &azione, primaVolta ? &prima : nullptr);
    if (primaVolta && prima.sa_handler == SIG_IGN && segnale != SIGCONT && segnale != SIGTSTP)
        sigaction(segnale, &prima, nullptr);
}

// Il terminale rimesso, anche a meta' di un cambio di stato (un guasto) o a pila piena; poi
// l'azione di prima (l'effetto, o un sanitizzatore) appena il segnale passa: al ritorno, o dove
// gestoreFermata lo lascia passare. Un guasto vero, mai tenuto fermo, si ripete con i suoi dati.
void gestoreFine(int segnale, siginfo_t* informazioni, void* /*contesto*/)
{
    allinea(nulla);
    sigaction(segnale, &t.azioniDiPrima[segnale], nullptr);
    if (sigismember(&t.tenutiFermi, segnale) == 1 || informazioni->si_code <= 0 ||
        segnale == SIGTRAP || segnale == SIGSYS)
        raise(segnale);
}

// L'attesa di nuovo, in primo piano; cio' che il nucleo tiene ancora e' scartato con essa: della
// domanda la riga battuta, della pausa i tasti. tcflush prima di scrivere: su Linux aspetta che il
// nucleo abbia finito di trattare i tasti, eco del Ctrl-Z compresa, che cosi' resta sopra. Una
// risposta gia' chiusa che aspetta la lettura e' sullo schermo com'e' nel nucleo: resta, e la
// domanda non si riscrive.
void riscriviAttesa(bool daCapo)
{
    const bool domanda = t.attesa != nullptr && t.attesa != invito;
    const bool stessoTerminale = stesso(STDIN_FILENO, STDOUT_FILENO);
    int pronti = 0;
    if (domanda && stessoTerminale && ioctl(STDIN_FILENO, FIONREAD, &pronti) == 0 && pronti > 0) {
        allinea(t.voluto);
        return;
    }
    if (t.attesa != nullptr && terminale(STDIN_FILENO) && inPrimoPiano(STDIN_FILENO) &&
        (!domanda || stessoTerminale))
        tcflush(STDIN_FILENO, TCIFLUSH);
    allinea(t.voluto, t.attesa, t.larghezzaAttesa, daCapo);
}

// Ripreso da una fermata che non ha preso il programma (SIGSTOP), o da nessuna: la shell puo'
// aver scritto e rimesso i suoi modi, colori e titolo.
void gestoreRipresa(int /*segnale*/, siginfo_t* /*informazioni*/, void* /*contesto*/)
{
    const int errnoSalvato = errno;
    t.ripreso = 1;
    riscriviAttesa(true);
    errno = errnoSalvato;
}

// Dove nessuno puo' riprenderlo il nucleo scarta la fermata; lo si sa solo dopo, dalla ripresa
// che non c'e'. Chi guida la sua sessione (una finestra della scrivania) lo sa gia', e un SIGTSTP
// ignorato alla partenza non ferma mai: li' non si tenta.
void gestoreFermata(int segnale, siginfo_t* informazioni, void* /*contesto*/)
{
    const int errnoSalvato = errno;
    bool fermato = false;
    if (!t.capoSessione && t.azioniDiPrima[segnale].sa_handler != SIG_IGN) {
        gestoreFine(segnale, informazioni, nullptr);
        sigset_t insieme;
        sigemptyset(&insieme);
        sigaddset(&insieme, segnale);
        sigprocmask(SIG_UNBLOCK, &insieme, nullptr);  // qui si ferma, o il nucleo lo scarta
        // Ripreso, anche dietro (li' la lettura lo riferma): un'altra fermata aspetta la vestizione
        sigprocmask(SIG_BLOCK, &insieme, nullptr);
        installa(segnale, gestoreFermata);
        // Si e' fermato se la ripresa, tenuta ferma qui, aspetta.
        fermato = sigpending(&insieme) == 0 && sigismember(&insieme, SIGCONT) == 1;
    }
    if (fermato) {
        sigaction(SIGCONT, &t.azioniDiPrima[SIGCONT], nullptr);  // l'effetto, o ignorata: la scarta
        installa(SIGCONT, gestoreRipresa);
        t.ripreso = 1;
        t.colonna = 0;  // mentre il programma e' fermo lo schermo e' della shell, a capo
        riscriviAttesa(false);
    } else {
        allinea(t.voluto);
        // Ctrl-Z dal terminale ne ha scartato la riga battuta (noflsh no, ma si scarta qui).
        if (segnale == SIGTSTP && informazioni->si_code > 0 && t.attesa != nullptr &&
            t.attesa != invito)
            riscriviAttesa(true);
    }
    errno = errnoSalvato;
}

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

alignas(16) char pilaDeiGuasti[1 << 16];  // dei gestori, se un sanitizzatore non ne ha gia' una

// ---- Prima di main ----
// I terminali, e la sessione una volta, al primo. Dove ce n'e' uno da rimettere, ogni segnale
// che finisce il programma, fermata o guasto lo rimette, poi ha il suo effetto; la ripresa riveste.
struct Conosci {
    Conosci()
    {
        pid_t sessione = -1;
        struct stat stato {};
        for (int capo = 0; capo < 3; ++capo) {
            if (isatty(capo) != 1 || fstat(capo, &stato) != 0)
                continue;
            sessione = sessione < 0 ? getsid(0) : sessione;
            const bool diControllo = tcgetsid(capo) == sessione;
            t.capo[capo] = {true, diControllo ? 0 : stato.st_dev, diControllo ? 0 : stato.st_ino};
        }
        if (terminale(STDIN_FILENO))
            std::setvbuf(stdin, nullptr, _IONBF, 0);  // la riga resta al terminale: rispostaLetta()
        if (!terminale(STDIN_FILENO) && !terminale(STDOUT_FILENO))
            return;  // nulla da rimettere: niente gestori, e una partenza che costa come in C
        t.capoSessione = sessione == getpid();
        sigfillset(&t.tenutiFermi);
        for (const int s : segnaliDiGuasto)
            sigdelset(&t.tenutiFermi, s);
        t.protetto = true;
        stack_t pila{};
        if (sigaltstack(nullptr, &pila) == 0 && (pila.ss_flags & SS_DISABLE) != 0) {
            pila.ss_sp = pilaDeiGuasti;
            pila.ss_size = sizeof pilaDeiGuasti;
            pila.ss_flags = 0;
            sigaltstack(&pila, nullptr);
        }
        const SegnaliFermi fermi;
        for (const int s : segnaliDiFine)
            installa(s, gestoreFine, true);
#if defined(SIGRTMIN)
        for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
            installa(s, gestoreFine, true);
#endif
        for (const int s : {SIGTSTP, SIGTTIN, SIGTTOU})
            installa(s, gestoreFermata, true);
        installa(SIGCONT, gestoreRipresa, true);
        for (const int s : segnaliDiGuasto)
            installa(s, gestoreFine, true);
    }
} const conosciuto;

// ---- I comandi e il testo, nel flusso principale ----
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

// Le colonne di un testo di una riga, come le conta il terminale: un carattere largo due, un
// byte non valido nella localita' uno. I gestori non chiedono alla localita': contano da qui.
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

void avanza(const char* testo, std::size_t lung)
{
    const int colonne = larghezza(testo, lung);
    const SegnaliFermi fermi;
    t.colonna = colonnaDopo(testo, lung, colonne);
}

// Il testo con la vestizione che manca, o in chiaro (un file, un altro lavoro davanti) a segnali
// liberi: con tostop SIGTTOU ferma il programma prima che scriva, e la scrittura riparte.
void mostra(const char* testo, int colonne, SegnaliFermi& fermi)
{
    if (allinea(t.voluto, testo, colonne))
        return;
    const std::size_t lung = std::strlen(testo);
    fermi.lascia();
    scriviTutto(testo, lung);
    fermi.riprendi();
    t.colonna = colonnaDopo(testo, lung, colonne);
}

// Il testo riga per riga; a finestra tinta ESC [ K dove lo dice la cima del file.
void scriviRighe(std::FILE* flusso, const char* testo, std::size_t lung)
{
    for (const char* fine = nullptr;; testo = fine + 1) {
        fine = static_cast<const char*>(std::memchr(testo, '\n', lung));
        const std::size_t riga = fine != nullptr ? static_cast<std::size_t>(fine - testo) : lung;
        std::fwrite(testo, 1, riga, flusso);
        avanza(testo, riga);
        if (t.messo.colori && (fine != nullptr || riga > 0) && !sulMargine())
            std::fputs("\033[K", flusso);
        if (fine == nullptr)
            return;
        std::fputc('\n', flusso);
        avanza("\n", 1);
        lung -= riga + 1;
    }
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

// Dopo uno svuotamento non riuscito lo stdio non dice piu' perche': lo si tiene ora.
void svuota()
{
    if (std::fflush(stdout) != 0 && t.scritturaFallita == 0)
        t.scritturaFallita = errno != 0 ? errno : EIO;
}

bool spazio(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Le righe battute e chiuse prima della domanda sul suo terminale, con l'eco: la prima che non e'
// vuota si prende, perche' la domanda la mostri; quelle vuote, che la lettura salterebbe, vanno.
std::size_t prendiRigaBattuta()
{
    termios modi{};
    constexpr tcflag_t canonicoConEco = ICANON | ECHO;
    if (!stesso(STDIN_FILENO, STDOUT_FILENO) || !inPrimoPiano(STDIN_FILENO) ||
        tcgetattr(STDIN_FILENO, &modi) != 0 || (modi.c_lflag & canonicoConEco) != canonicoConEco)
        return 0;
    for (int pronti = 0; ioctl(STDIN_FILENO, FIONREAD, &pronti) == 0 && pronti > 0;) {
        const ssize_t letti = read(STDIN_FILENO, presa, sizeof presa);  // una riga
        if (letti <= 0)
            return 0;
        if (!std::all_of(presa, presa + letti, spazio))
            return static_cast<std::size_t>(letti);
    }
    return 0;
}

// La riga presa dopo la domanda, come l'eco del terminale la mostra: un carattere di controllo
// come ^X, che nessuno arrivi al terminale come tale, e una tabulazione come uno spazio, che la
// colonna resti contata. L'a capo lo scrive rispostaLetta().
void mostraPresa()
{
    char mostrata[2 * sizeof presa] = {};
    std::size_t lung = 0;
    for (std::size_t i = 0; i < lungPresa && presa[i] != '\n'; ++i) {
        const auto c = static_cast<unsigned char>(presa[i]);
        if (c == '\t') {
            mostrata[lung++] = ' ';
        } else if (c < 0x20 || c == 0x7f) {
            mostrata[lung++] = '^';
            mostrata[lung++] = static_cast<char>(c ^ 0x40);
        } else {
            mostrata[lung++] = static_cast<char>(c);
        }
    }
    const int colonne = larghezza(mostrata, lung);
    const SegnaliFermi fermi;
    scriviTutto(mostrata, lung);
    t.colonna = colonnaDopo(mostrata, lung, colonne);
    if (t.messo.colori && !sulMargine())
        scriviTutto("\033[K", 3);
}

// Anche l'invito, che aspetta un tasto come la domanda una risposta.
void aspetta(const char* testo, bool aspettaRisposta)
{
    svuota();
    const int colonne = larghezza(testo, std::strlen(testo));
    SegnaliFermi fermi;
    mostra(testo, colonne, fermi);
    t.attesa = aspettaRisposta ? testo : nullptr;
    t.larghezzaAttesa = colonne;
}

}  // namespace

// Le sequenze, pronte prima che il terminale le voglia.
void impostaTitolo(const char* titolo)
{
    const char* term = vestibile();
    if (term == nullptr || senzaPilaDeiTitoli(term))
        return;
    const SegnaliFermi fermi;
    std::snprintf(t.titolo, sizeof t.titolo, "\033]2;%s\a", titolo);
    t.voluto.titolo = 1;
}

void impostaColori(const char* colori)
{
    // NO_COLOR, letta solo dove si veste
    const char* noColor = vestibile() != nullptr ? std::getenv("NO_COLOR") : "no";
    if (noColor != nullptr && noColor[0] != '\0')
        return;
    const SegnaliFermi fermi;
    std::snprintf(t.colori, sizeof t.colori, "\033[%d;%dm", codiceSgr(colori[0], 40),
                  codiceSgr(colori[1], 30));
    t.voluto.colori = 1;
}

const char* scriviDomanda(const char* domanda, std::size_t& lung)
{
    lungPresa = prendiRigaBattuta();
    aspetta(domanda, !presaChiusa());
    if (lungPresa > 0)
        mostraPresa();
    lung = lungPresa;
    return presa;
}

AttesaIngresso attesaIngresso()
{
    if (!terminale(STDIN_FILENO))
        return nullptr;
    return [](std::FILE* /*ingresso*/) { aspettaPronto(STDIN_FILENO, false); };
}

// Dove l'eco non ha chiuso la riga della risposta (Ctrl-D, eco spenta, ingresso su un altro
// terminale, una riga presa prima della domanda) la chiude il programma, senza ESC [ K. Il resto
// della riga e' nel terminale (stdin non ha buffer), che in modo canonico lo da' fino all'a capo;
// di una riga presa chiusa e' gia' tutto preso.
void rispostaLetta(int fine)
{
    const int errnoLettura = errno;
    SegnaliFermi fermi;
    t.attesa = nullptr;
    fermi.lascia();
    termios modi{};
    const bool canonico = terminale(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &modi) == 0 &&
                          (modi.c_lflag & ICANON) != 0;
    char resto[4096];  // una riga canonica ne tiene al piu' 4095, e l'a capo
    for (int pronti = 0; canonico && !presaChiusa() && fine != '\n' && fine != EOF &&
                         ioctl(STDIN_FILENO, FIONREAD, &pronti) == 0 && pronti > 0;) {
        const ssize_t letti = read(STDIN_FILENO, resto, sizeof resto);
        fine = letti > 0 ? resto[letti - 1] : EOF;
    }
    const bool chiusa = fine == '\n' && !presaChiusa() &&
                        ((modi.c_lflag & ECHO) != 0 || (canonico && (modi.c_lflag & ECHONL) != 0));
    if (terminale(STDIN_FILENO) && terminale(STDOUT_FILENO)) {
        if (!(stesso(STDIN_FILENO, STDOUT_FILENO) && chiusa))
            std::fputc('\n', stdout);
        fermi.riprendi();
        t.colonna = 0;
    }
    erroreAperto =
        !chiusa && stesso(STDIN_FILENO, STDERR_FILENO) && !stesso(STDERR_FILENO, STDOUT_FILENO);
    errno = errnoLettura;
}

bool uscitaFallita() { return t.scritturaFallita != 0 || std::ferror(stdout) != 0; }

void stampaSu(std::FILE* flusso, const char* formato, std::va_list argomenti)
{
    // Un messaggio comincia a inizio riga, anche nel file o nella pipe che ha lo standard output.
    if (flusso == stderr && std::exchange(erroreAperto, false)) {
        std::fputc('\n', stderr);
    } else if (flusso == stderr && t.colonna != 0 &&
               (stesso(STDERR_FILENO, STDOUT_FILENO) || erroreInUscita())) {
        svuota();
        scriviRighe(stderr, "\n", 1);
    }
    if (!stesso(flusso == stdout ? STDOUT_FILENO : STDERR_FILENO, STDOUT_FILENO)) {
        std::vfprintf(flusso, formato, argomenti);
        return;
    }
    char testo[512];  // piu' di ogni riga dei programmi: e' il patto di stampa() in console.h
    const int lung = std::vsnprintf(testo, sizeof testo, formato, argomenti);
    if (lung > 0)
        scriviRighe(flusso, testo, std::min(static_cast<std::size_t>(lung), sizeof testo - 1));
}

// Il tasto, con i segnali che passano solo nell'attesa: una fermata dopo la lettura non riscrive
// l'invito. Un terminale che non ha dato la risposta non dara' il tasto: niente invito. Dove lo
// standard output non si scrive, nessuno vedrebbe l'invito: niente attesa.
bool pausa()
{
    const bool daTerminale = terminale(STDIN_FILENO);
    if (daTerminale && std::ferror(stdin) != 0) {
        errno = EIO;
        return false;
    }
    aspetta(invito, true);
    if (uscitaFallita()) {  // un invito che nessuno vede non aspetta
        t.attesa = nullptr;
        return true;
    }
    SegnaliFermi fermi;
    t.voluto.modi = daTerminale;
    allinea(t.voluto);  // in secondo piano, alla ripresa in primo piano
    ssize_t letti = daTerminale ? -1 : 0;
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
        // EAGAIN: non bloccante, e il tasto scartato tra l'attesa e la lettura.
        if (letti < 0 && errno != EINTR && errno != EAGAIN &&
            !(errno == EIO && davanti && !inPrimoPiano(STDIN_FILENO)))
            break;
    }
    const int errnoTasto = errno;
    t.voluto.modi = 0;
    t.attesa = nullptr;  // il tasto e' letto, o non lo sara' mai
    allinea(t.voluto);
    t.voluto.colori = 0;  // prima dell'ultimo a capo; sotto, lo schermo torna del terminale
    mostra("\n", 0, fermi);
    errno = errnoTasto;
    return letti >= 0;
}

int ripristinaConsole()
{
    const SegnaliFermi fermi;
    t.voluto.titolo = t.voluto.colori = t.voluto.modi = 0;
    t.attesa = nullptr;
    allinea(t.voluto);
    return t.scritturaFallita;
}
