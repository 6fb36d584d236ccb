// Il sostituto dell'interprete dei comandi sui terminali POSIX.
//
// Sequenze scritte sullo standard output, solo se e' un terminale e TERM non e' "dumb":
//   ESC [ 22 ; 0 t      mette il titolo corrente sulla pila dei titoli del terminale
//   ESC ] 2 ; <t> BEL   il titolo della finestra diventa <t>
//   ESC [ 23 ; 0 t      riprende dalla pila il titolo salvato
//   ESC [ <s> ; <t> m   sfondo (40-47, 100-107) e testo (30-37, 90-97); non se NO_COLOR e' impostata
//   ESC [ J             cancella dal cursore alla fine dello schermo nei colori correnti: dopo i
//                       colori la finestra si tinge fino in fondo, dopo ESC [ 0 m torna pulita
//   ESC [ K             cancella dal cursore al margine nei colori correnti: mentre la finestra
//                       e' tinta, prima di ogni a capo del programma (anche sullo standard error,
//                       se e' un terminale) e prima dell'invito. kitty non tinge le righe che
//                       entrano scorrendo; cosi' ogni riga e' tinta per intero
//   ESC [ 0 m           i colori predefiniti del terminale
// Il titolo non si tocca dove il terminale non ha la pila dei titoli, e non si potrebbe
// rimettere: GNU screen (STY, e TERM che comincia per "screen"), st (TERM "st" o "st-..."),
// urxvt (TERM "rxvt...") e zutty (ZUTTY_VERSION). Nella pausa, se lo standard input e' un
// terminale, modo canonico ed eco sono spenti.
//
// Uno stato solo: cio' che l'esecuzione vuole sul terminale (titolo, colori, modi della pausa,
// il testo che aspetta una risposta) e cio' che ci e' ora. allinea() porta il secondo al primo,
// o a niente; e' la stessa nel flusso principale, nei gestori e alla ripresa, e tocca un
// terminale solo quando il programma vi e' in primo piano.
//
// Segnali, tutti in "Gestori":
//   SIGHUP SIGINT SIGQUIT SIGTERM SIGUSR1 SIGUSR2 SIGALRM SIGVTALRM SIGPROF SIGXCPU SIGXFSZ
//   SIGPIPE               rimettono il terminale e finiscono il programma per lo stesso segnale;
//   SIGTSTP SIGTTIN SIGTTOU  rimettono il terminale e fermano il programma; alla ripresa lo
//                         rivestono dove e' in primo piano e riscrivono la domanda o l'invito.
// Un segnale ignorato da chi ha avviato il programma resta ignorato; gli errori del programma
// stesso (SIGSEGV e simili) hanno il loro effetto di sempre.
#include "console.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/ioctl.h>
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
constexpr int segnaliDiFine[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                                 SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE};
constexpr int segnaliDiFermata[] = {SIGTSTP, SIGTTIN, SIGTTOU};

struct Terminale {
    std::sig_atomic_t titolo;
    std::sig_atomic_t colori;
    std::sig_atomic_t modi;  // i modi della pausa sullo standard input
    const char* testo;       // la domanda o l'invito, mentre il programma aspetta
};

// ---- Lo stato, letto anche dai gestori ----
volatile Terminale voluto{};
volatile Terminale messo{};
constexpr Terminale nulla{};
volatile std::sig_atomic_t uscitaTerminale = 0;
// Il flusso principale sta scrivendo il testo in chiaro: se una fermata lo interrompe, la
// scrittura riparte da sola alla ripresa, e allinea() non lo scrive una seconda volta.
volatile std::sig_atomic_t inChiaro = 0;
volatile std::sig_atomic_t scritturaFallita = 0;
// I segnali gestiti, dopo proteggi(); prima nessun gestore puo' vedere lo stato.
bool protetto = false;
sigset_t segnaliGestiti;
char sequenzaTitolo[256];
std::size_t lungTitolo = 0;
char sequenzaColori[16];
std::size_t lungColori = 0;
termios modiSalvati{};
// Solo del flusso principale: la colonna del cursore, secondo il testo scritto dal programma.
std::size_t colonna = 0;

// Sicura nei gestori; un errore resta segnato, perche' l'esecuzione finisca con stato 2.
void scriviTutto(const char* testo, std::size_t lung)
{
    while (lung > 0) {
        const ssize_t scritti = write(STDOUT_FILENO, testo, lung);
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti <= 0) {
            scritturaFallita = 1;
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
        if (lung_ + lung > sizeof testo_) {
            svuota();
            if (lung > sizeof testo_) {
                scriviTutto(testo, lung);
                return;
            }
        }
        std::memcpy(testo_ + lung_, testo, lung);
        lung_ += lung;
    }
    template <std::size_t N>
    void aggiungi(const char (&testo)[N])
    {
        aggiungi(testo, N - 1);
    }
    void svuota()
    {
        scriviTutto(testo_, lung_);
        lung_ = 0;
    }

private:
    char testo_[512] = {};
    std::size_t lung_ = 0;
};

// Nessun altro gruppo di processi e' in primo piano su quel terminale.
bool inPrimoPiano(int fd)
{
    const pid_t gruppo = tcgetpgrp(fd);
    return gruppo < 0 || gruppo == getpgrp();
}

// Lo standard output, se e' un terminale con il programma in primo piano: titolo, colori e
// testo in una scrittura sola.
void allineaUscita(const volatile Terminale& chiesto)
{
    if (!uscitaTerminale || !inPrimoPiano(STDOUT_FILENO))
        return;
    Raccolta raccolta;
    if (chiesto.titolo && !messo.titolo) {
        raccolta.aggiungi(salvaTitolo);
        raccolta.aggiungi(sequenzaTitolo, lungTitolo);
        messo.titolo = 1;
    }
    const bool coloriDaTogliere = !chiesto.colori && messo.colori;
    // Tinta da prima: il testo non segue un ESC [ J, e la sua riga si tinge qui.
    const bool giaTinta = chiesto.colori && messo.colori;
    if (chiesto.colori && !messo.colori) {
        raccolta.aggiungi(sequenzaColori, lungColori);
        raccolta.aggiungi(pulisciSotto);
        messo.colori = 1;
    }
    if (coloriDaTogliere)
        raccolta.aggiungi(coloriPredefiniti);
    // Il testo dopo i colori; l'a capo finale prima della pulizia, che tocca le righe sotto.
    if (chiesto.testo != nullptr && chiesto.testo != messo.testo && !inChiaro) {
        // Prima del testo e non dopo: il cursore e' a inizio riga, mai sul margine.
        if (giaTinta)
            raccolta.aggiungi(pulisciRiga);
        raccolta.aggiungi(chiesto.testo, std::strlen(chiesto.testo));
        messo.testo = chiesto.testo;
    }
    if (coloriDaTogliere) {
        raccolta.aggiungi(pulisciSotto);
        messo.colori = 0;
    }
    if (!chiesto.titolo && messo.titolo) {
        raccolta.aggiungi(riprendiTitolo);
        messo.titolo = 0;
    }
    raccolta.svuota();
}

// I modi dello standard input, se il suo terminale ha il programma in primo piano, qualunque
// cosa sia lo standard output.
void allineaIngresso(const volatile Terminale& chiesto)
{
    if (chiesto.modi == messo.modi || !inPrimoPiano(STDIN_FILENO))
        return;
    if (!chiesto.modi) {
        // I byte restanti di un tasto come le frecce non devono arrivare alla shell.
        tcflush(STDIN_FILENO, TCIFLUSH);
        tcsetattr(STDIN_FILENO, TCSANOW, &modiSalvati);
        messo.modi = 0;
        return;
    }
    // I modi si rileggono ogni volta: un stty fatto a programma fermo e' cio' che si rimette
    // alla fine. TCSAFLUSH: cio' che e' stato battuto prima non conta.
    if (tcgetattr(STDIN_FILENO, &modiSalvati) != 0)
        return;
    termios modiPausa = modiSalvati;
    modiPausa.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    modiPausa.c_cc[VMIN] = 1;
    modiPausa.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &modiPausa) == 0)
        messo.modi = 1;
}

// Porta il terminale da cio' che vi e' messo a cio' che e' chiesto. Sicura nei gestori; il
// flusso principale la chiama con i segnali fermi e lo stdio svuotato.
void allinea(const volatile Terminale& chiesto)
{
    allineaUscita(chiesto);
    allineaIngresso(chiesto);
}

// ---- Gestori ----

void maschera(int come, int segnale)
{
    sigset_t insieme;
    sigemptyset(&insieme);
    sigaddset(&insieme, segnale);
    sigprocmask(come, &insieme, nullptr);
}

void installa(int segnale, void (*gestore)(int))
{
    struct sigaction azione {};
    azione.sa_handler = gestore;
    // Un gestore alla volta; la lettura interrotta da una fermata riprende da sola.
    azione.sa_mask = segnaliGestiti;
    azione.sa_flags = SA_RESTART;
    sigaction(segnale, &azione, nullptr);
}

// L'effetto predefinito del segnale, ora, su un terminale rimesso com'era.
void effettoPredefinito(int segnale)
{
    allinea(nulla);
    if (uscitaTerminale)
        messo.testo = nullptr;  // mentre il programma e' fermo, lo schermo e' della shell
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
    allinea(voluto);
    errno = errnoSalvato;
}

bool ignorato(int segnale)
{
    struct sigaction attuale {};
    sigaction(segnale, nullptr, &attuale);
    return attuale.sa_handler == SIG_IGN;
}

// Una volta, prima del primo cambiamento.
void proteggi()
{
    if (protetto)
        return;
    sigemptyset(&segnaliGestiti);
    for (const int s : segnaliDiFine)
        sigaddset(&segnaliGestiti, s);
    for (const int s : segnaliDiFermata)
        sigaddset(&segnaliGestiti, s);
    protetto = true;
    for (const int s : segnaliDiFine)
        if (!ignorato(s))
            installa(s, gestoreFine);
    for (const int s : segnaliDiFermata)
        if (!ignorato(s))
            installa(s, gestoreFermata);
}

// Tiene fermi i segnali mentre lo stato cambia, cosi' i gestori lo vedono sempre intero.
class SegnaliFermi {
public:
    SegnaliFermi() : fermi_(protetto)
    {
        if (fermi_)
            sigprocmask(SIG_BLOCK, &segnaliGestiti, &prima_);
    }
    ~SegnaliFermi()
    {
        if (fermi_)
            sigprocmask(SIG_SETMASK, &prima_, nullptr);
    }
    SegnaliFermi(const SegnaliFermi&) = delete;
    SegnaliFermi& operator=(const SegnaliFermi&) = delete;

private:
    bool fermi_;
    sigset_t prima_{};
};

// ---- I comandi ----

bool terminaleVestibile()
{
    if (isatty(STDOUT_FILENO) != 1)
        return false;
    const char* term = std::getenv("TERM");
    return term == nullptr || std::strcmp(term, "dumb") != 0;
}

bool cominciaPer(const char* testo, const char* inizio)
{
    return std::strncmp(testo, inizio, std::strlen(inizio)) == 0;
}

// I terminali che ignorano la pila dei titoli: il titolo messo vi resterebbe dopo la fine.
bool senzaPilaDeiTitoli()
{
    if (std::getenv("ZUTTY_VERSION") != nullptr)
        return true;
    const char* term = std::getenv("TERM");
    if (term == nullptr)
        return false;
    if (std::getenv("STY") != nullptr && cominciaPer(term, "screen"))
        return true;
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
// con un altro lavoro in primo piano) lo scrive in chiaro, e con tostop il terminale ferma il
// programma finche' non torna in primo piano. daRiscrivere: il programma aspetta una risposta, e
// dopo una fermata il testo torna sullo schermo.
void mostra(const char* testo, bool daRiscrivere)
{
    std::fflush(stdout);
    bool inSospeso = false;
    {
        const SegnaliFermi fermi;
        voluto.testo = testo;
        allinea(voluto);
        inSospeso = messo.testo != testo;
        inChiaro = inSospeso ? 1 : 0;
    }
    const std::size_t lung = std::strlen(testo);
    if (inSospeso)
        scriviTutto(testo, lung);
    colonna = testo[lung - 1] == '\n' ? 0 : colonna + lung;
    const SegnaliFermi fermi;
    inChiaro = 0;
    messo.testo = daRiscrivere ? testo : nullptr;
    if (!daRiscrivere)
        voluto.testo = nullptr;
}

std::size_t larghezzaFinestra(int fd)
{
    winsize finestra{};
    return ioctl(fd, TIOCGWINSZ, &finestra) == 0 ? finestra.ws_col : 0;
}

// Ogni a capo preceduto da ESC [ K, tranne dove la riga arriva proprio al margine: li' il
// terminale aspetta il carattere dopo per andare a capo, ESC [ K ne cancellerebbe l'ultimo, e
// la riga e' comunque piena.
void stampaTinta(std::FILE* flusso, int fd, const char* testo)
{
    const std::size_t margine = larghezzaFinestra(fd);
    for (;;) {
        const char* fine = std::strchr(testo, '\n');
        const std::size_t lung =
            fine != nullptr ? static_cast<std::size_t>(fine - testo) : std::strlen(testo);
        std::fwrite(testo, 1, lung, flusso);
        colonna += lung;
        if (fine == nullptr)
            return;
        if (colonna == 0 || margine == 0 || colonna % margine != 0)
            std::fputs(pulisciRiga, flusso);
        std::fputc('\n', flusso);
        colonna = 0;
        testo = fine + 1;
    }
}

void stampaSu(std::FILE* flusso, int fd, bool tinta, const char* formato, std::va_list argomenti)
{
    if (tinta) {
        char testo[512];
        std::va_list copia;
        va_copy(copia, argomenti);
        const int lung = std::vsnprintf(testo, sizeof testo, formato, copia);
        va_end(copia);
        if (lung >= 0 && static_cast<std::size_t>(lung) < sizeof testo) {
            stampaTinta(flusso, fd, testo);
            return;
        }
    }
    std::vfprintf(flusso, formato, argomenti);
}

void aspettaTasto()
{
    {
        const SegnaliFermi fermi;
        voluto.modi = 1;
        // In secondo piano i modi si mettono alla ripresa in primo piano: fino ad allora la
        // lettura ferma il programma (SIGTTIN).
        allinea(voluto);
    }
    unsigned char tasto = 0;
    while (read(STDIN_FILENO, &tasto, 1) < 0 && errno == EINTR) {
    }
    const SegnaliFermi fermi;
    voluto.modi = 0;
    allinea(voluto);
}

}  // namespace

void impostaTitolo(const char* comando)
{
    const char* titolo = argomento(comando, "TITLE ");
    if (titolo == nullptr || !terminaleVestibile() || senzaPilaDeiTitoli())
        return;
    const SegnaliFermi fermi;
    if (messo.titolo)
        return;  // un titolo solo per esecuzione: uno solo va ripreso
    const int lung = std::snprintf(sequenzaTitolo, sizeof sequenzaTitolo, "\033]2;%s\a", titolo);
    if (lung < 0 || static_cast<std::size_t>(lung) >= sizeof sequenzaTitolo)
        return;
    lungTitolo = static_cast<std::size_t>(lung);
    voluto.titolo = 1;
}

void impostaColori(const char* comando)
{
    const char* cifre = argomento(comando, "COLOR ");
    if (cifre == nullptr)
        return;
    const int sfondo = cifraEsadecimale(cifre[0]);
    const int testo = sfondo < 0 ? -1 : cifraEsadecimale(cifre[1]);
    // Come l'interprete: due cifre, e testo e sfondo diversi.
    if (testo < 0 || cifre[2] != '\0' || sfondo == testo)
        return;
    if (!terminaleVestibile())
        return;
    const char* noColor = std::getenv("NO_COLOR");
    if (noColor != nullptr && noColor[0] != '\0')
        return;
    const SegnaliFermi fermi;
    if (messo.colori)
        return;
    const int lung = std::snprintf(sequenzaColori, sizeof sequenzaColori, "\033[%d;%dm",
                                   codiceSgr(sfondo, 40, 100), codiceSgr(testo, 30, 90));
    if (lung < 0 || static_cast<std::size_t>(lung) >= sizeof sequenzaColori)
        return;
    lungColori = static_cast<std::size_t>(lung);
    voluto.colori = 1;
}

void scriviDomanda(const char* domanda)
{
    uscitaTerminale = isatty(STDOUT_FILENO) == 1;
    if (uscitaTerminale)
        proteggi();
    mostra(domanda, true);
}

void rispostaLetta(bool accettata)
{
    const int errnoLettura = errno;
    {
        const SegnaliFermi fermi;
        voluto.testo = nullptr;
        messo.testo = nullptr;
    }
    if (isatty(STDIN_FILENO) == 1 && uscitaTerminale) {
        // Ctrl-D sulla riga della domanda: il rifiuto comincia a capo. Altrimenti l'eco
        // dell'Invio ci ha gia' portati.
        if (!accettata && std::feof(stdin))
            std::fputs("\n", stdout);
        colonna = 0;
    }
    errno = errnoLettura;
}

// Variadica come printf: il compilatore controlla il formato con gli argomenti.
void stampa(const char* formato, ...)  // NOLINT(cert-dcl50-cpp)
{
    std::va_list argomenti;
    va_start(argomenti, formato);
    stampaSu(stdout, STDOUT_FILENO, messo.colori != 0, formato, argomenti);
    va_end(argomenti);
}

void stampaErrore(const char* formato, ...)  // NOLINT(cert-dcl50-cpp)
{
    std::va_list argomenti;
    va_start(argomenti, formato);
    stampaSu(stderr, STDERR_FILENO, messo.colori != 0 && isatty(STDERR_FILENO) == 1, formato,
             argomenti);
    va_end(argomenti);
}

void pausa()
{
    mostra(invito, true);
    if (isatty(STDIN_FILENO) == 1) {
        proteggi();
        aspettaTasto();
    }
    // I colori finiscono prima dell'ultimo a capo; sotto, lo schermo torna del terminale.
    {
        const SegnaliFermi fermi;
        voluto.colori = 0;
    }
    mostra(aCapo, false);
}

bool ripristinaConsole()
{
    const SegnaliFermi fermi;
    voluto.titolo = 0;
    voluto.colori = 0;
    voluto.modi = 0;
    voluto.testo = nullptr;
    allinea(voluto);
    return scritturaFallita == 0;
}
