// Il sostituto dell'interprete dei comandi sui terminali POSIX.
//
// Sequenze scritte sullo standard output, solo se e' un terminale e TERM non e' "dumb":
//   ESC [ 22 ; 0 t      mette il titolo corrente sulla pila dei titoli del terminale
//   ESC ] 2 ; <t> BEL   il titolo della finestra diventa <t>
//   ESC [ 23 ; 0 t      riprende dalla pila il titolo salvato
//   ESC [ <s> ; <t> m   sfondo (40-47, 100-107) e testo (30-37, 90-97); non se NO_COLOR e' impostata
//   ESC [ J             cancella dal cursore alla fine dello schermo nei colori correnti: dopo i
//                       colori la finestra si tinge fino in fondo, dopo ESC [ 0 m torna pulita
//   ESC [ 0 m           i colori predefiniti del terminale
// Il titolo non si tocca sotto GNU screen (STY, e TERM che comincia per "screen"): non ha la
// pila, e non si potrebbe rimettere. Nella pausa, se lo standard input e' un terminale, modo
// canonico ed eco sono spenti.
//
// La finestra si veste solo quando il programma e' in primo piano sul terminale. La vestizione e
// la domanda partono insieme con una scrittura, e sono sul terminale prima che un gestore possa
// toglierle. Alla fine i colori tornano quelli del terminale prima dell'ultimo a capo, poi il
// resto dello schermo si pulisce.
//
// Segnali, tutti qui sotto in "Gestori":
//   SIGINT, SIGTERM, SIGHUP, SIGQUIT   rimettono il terminale e finiscono per lo stesso segnale;
//   SIGTSTP, SIGTTIN, SIGTTOU           rimettono il terminale e fermano il programma; alla ripresa
//                                       in primo piano rivestono la finestra e riscrivono la
//                                       domanda o l'invito; in secondo piano non toccano nulla.
// Un segnale ignorato da chi ha avviato il programma resta ignorato.
#include "console.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <termios.h>
#include <unistd.h>

namespace {

constexpr char invito[] = "Premere un tasto per continuare . . . ";
constexpr char salvaTitolo[] = "\033[22;0t";
constexpr char riprendiTitolo[] = "\033[23;0t";
constexpr char pulisciSotto[] = "\033[J";
constexpr char coloriPredefiniti[] = "\033[0m";
constexpr char svesti[] = "\033[0m\033[J";
constexpr int segnaliDiFine[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int segnaliDiFermata[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Lo stato che leggono anche i gestori: cio' che il programma vuole, cio' che e' sul terminale.
volatile std::sig_atomic_t titoloVoluto = 0;
volatile std::sig_atomic_t coloriVoluti = 0;
volatile std::sig_atomic_t modiVoluti = 0;
volatile std::sig_atomic_t titoloMesso = 0;
volatile std::sig_atomic_t coloriMessi = 0;
volatile std::sig_atomic_t modiMessi = 0;
volatile std::sig_atomic_t uscitaTerminale = 0;  // lo standard output e' un terminale
// La domanda o l'invito, quando e' sullo schermo e il programma aspetta: si riscrive alla ripresa.
const char* volatile testoInAttesa = nullptr;
char sequenzaTitolo[256];
std::size_t lungTitolo = 0;
char sequenzaColori[16];
std::size_t lungColori = 0;
termios modiSalvati{};
termios modiPausa{};

// Sicura nei gestori dei segnali.
void scrivi(const char* testo, std::size_t lung)
{
    while (lung > 0) {
        const ssize_t scritti = write(STDOUT_FILENO, testo, lung);
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti <= 0)
            return;
        testo += scritti;
        lung -= static_cast<std::size_t>(scritti);
    }
}

template <std::size_t N>
void scrivi(const char (&testo)[N])
{
    scrivi(testo, N - 1);
}

// Raccoglie piu' sequenze in una scrittura sola; sicura nei gestori.
class Raccolta {
public:
    void aggiungi(const char* testo, std::size_t lung)
    {
        if (lung_ + lung > sizeof testo_) {
            svuota();
            if (lung > sizeof testo_) {
                scrivi(testo, lung);
                return;
            }
        }
        std::memcpy(testo_ + lung_, testo, lung);
        lung_ += lung;
    }
    void aggiungi(const char* testo) { aggiungi(testo, std::strlen(testo)); }
    void svuota()
    {
        scrivi(testo_, lung_);
        lung_ = 0;
    }

private:
    char testo_[512] = {};
    std::size_t lung_ = 0;
};

// Il terminale e' del programma: nessun altro gruppo di processi e' in primo piano.
bool inPrimoPiano(int fd)
{
    const pid_t gruppo = tcgetpgrp(fd);
    return gruppo < 0 || gruppo == getpgrp();
}

// Toglie ogni cambiamento dal terminale, se e' ancora del programma: passato a un altro gruppo
// di processi, quello che c'e' non e' piu' suo. Sicura nei gestori.
void spoglia()
{
    if (modiMessi && inPrimoPiano(STDIN_FILENO))
        tcsetattr(STDIN_FILENO, TCSANOW, &modiSalvati);
    modiMessi = 0;
    if (inPrimoPiano(STDOUT_FILENO)) {
        Raccolta raccolta;
        if (coloriMessi)
            raccolta.aggiungi(svesti);
        if (titoloMesso)
            raccolta.aggiungi(riprendiTitolo);
        raccolta.svuota();
    }
    coloriMessi = 0;
    titoloMesso = 0;
}

// Rimette cio' che il programma vuole, se il terminale e' suo; sicura nei gestori.
void rifai()
{
    if (!inPrimoPiano(STDOUT_FILENO))
        return;
    Raccolta raccolta;
    if (titoloVoluto && !titoloMesso) {
        // Il titolo va sulla pila prima che un gestore lo possa riprendere.
        scrivi(salvaTitolo);
        tcdrain(STDOUT_FILENO);
        titoloMesso = 1;
        raccolta.aggiungi(sequenzaTitolo, lungTitolo);
    }
    if (coloriVoluti && !coloriMessi) {
        raccolta.aggiungi(sequenzaColori, lungColori);
        raccolta.aggiungi(pulisciSotto);
        coloriMessi = 1;
    }
    if (uscitaTerminale && testoInAttesa != nullptr)
        raccolta.aggiungi(testoInAttesa);
    raccolta.svuota();
    if (modiVoluti && !modiMessi && inPrimoPiano(STDIN_FILENO)) {
        // TCSAFLUSH: cio' che e' stato battuto a programma fermo non conta.
        modiMessi = 1;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &modiPausa);
    }
}

// ---- Gestori ----

void insiemeDeiSegnali(sigset_t& insieme, bool anchePrimoPiano)
{
    sigemptyset(&insieme);
    for (const int s : segnaliDiFine)
        sigaddset(&insieme, s);
    sigaddset(&insieme, SIGTSTP);
    if (anchePrimoPiano) {
        sigaddset(&insieme, SIGTTIN);
        sigaddset(&insieme, SIGTTOU);
    }
}

void sblocca(int segnale)
{
    sigset_t insieme;
    sigemptyset(&insieme);
    sigaddset(&insieme, segnale);
    sigprocmask(SIG_UNBLOCK, &insieme, nullptr);
}

void installa(int segnale, void (*gestore)(int))
{
    struct sigaction azione {};
    azione.sa_handler = gestore;
    // Un gestore alla volta; la lettura interrotta da una fermata riprende da sola.
    insiemeDeiSegnali(azione.sa_mask, true);
    azione.sa_flags = SA_RESTART;
    sigaction(segnale, &azione, nullptr);
}

void predefinito(int segnale)
{
    struct sigaction azione {};
    azione.sa_handler = SIG_DFL;
    sigemptyset(&azione.sa_mask);
    sigaction(segnale, &azione, nullptr);
}

void gestoreFine(int segnale)
{
    spoglia();
    predefinito(segnale);
    sblocca(segnale);
    raise(segnale);
}

void gestoreFermata(int segnale)
{
    const int errnoSalvato = errno;
    spoglia();
    predefinito(segnale);
    sblocca(segnale);
    raise(segnale);
    // Ripresi dopo SIGCONT, forse in secondo piano.
    installa(segnale, gestoreFermata);
    rifai();
    errno = errnoSalvato;
}

bool ignorato(int segnale)
{
    struct sigaction attuale {};
    sigaction(segnale, nullptr, &attuale);
    return attuale.sa_handler == SIG_IGN;
}

// Una volta, prima del primo cambiamento; un segnale ignorato da chi ci ha avviati resta tale.
void proteggi()
{
    static bool protetto = false;
    if (protetto)
        return;
    protetto = true;
    for (const int s : segnaliDiFine)
        if (!ignorato(s))
            installa(s, gestoreFine);
    for (const int s : segnaliDiFermata)
        if (!ignorato(s))
            installa(s, gestoreFermata);
}

// Tiene fermi i segnali mentre lo stato cambia, cosi' i gestori lo vedono sempre intero.
// SIGTTIN e SIGTTOU passano: li manda il terminale stesso al programma in secondo piano che
// lo usa, e il loro gestore lo ferma finche' non torna in primo piano.
class SegnaliFermi {
public:
    SegnaliFermi()
    {
        sigset_t insieme;
        insiemeDeiSegnali(insieme, false);
        sigprocmask(SIG_BLOCK, &insieme, &prima_);
    }
    ~SegnaliFermi() { sigprocmask(SIG_SETMASK, &prima_, nullptr); }
    SegnaliFermi(const SegnaliFermi&) = delete;
    SegnaliFermi& operator=(const SegnaliFermi&) = delete;

private:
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

bool sottoScreen()
{
    const char* term = std::getenv("TERM");
    return std::getenv("STY") != nullptr && term != nullptr && std::strncmp(term, "screen", 6) == 0;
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

// Scrive la domanda o l'invito e lo mostra subito: sul terminale in primo piano, insieme alla
// vestizione ancora da fare, in una scrittura sola.
void mostra(const char* testo)
{
    std::fflush(stdout);
    uscitaTerminale = isatty(STDOUT_FILENO) == 1;
    if (uscitaTerminale)
        proteggi();
    const SegnaliFermi fermi;
    const bool titolo = titoloVoluto && !titoloMesso;
    const bool colori = coloriVoluti && !coloriMessi;
    if ((titolo || colori) && inPrimoPiano(STDOUT_FILENO)) {
        if (titolo) {
            std::fputs(salvaTitolo, stdout);
            std::fwrite(sequenzaTitolo, 1, lungTitolo, stdout);
        }
        if (colori) {
            std::fwrite(sequenzaColori, 1, lungColori, stdout);
            std::fputs(pulisciSotto, stdout);
        }
        std::fputs(testo, stdout);
        std::fflush(stdout);
        // Sul terminale prima che un gestore possa riprendere il titolo.
        tcdrain(STDOUT_FILENO);
        if (titolo)
            titoloMesso = 1;
        if (colori)
            coloriMessi = 1;
    } else {
        // In secondo piano la scrittura puo' fermare il programma: alla ripresa la finisce lei.
        std::fputs(testo, stdout);
        std::fflush(stdout);
    }
    testoInAttesa = testo;
}

void aspettaTasto()
{
    termios attuali{};
    if (tcgetattr(STDIN_FILENO, &attuali) != 0)
        return;
    proteggi();
    {
        const SegnaliFermi fermi;
        modiSalvati = attuali;
        modiPausa = attuali;
        modiPausa.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        modiPausa.c_cc[VMIN] = 1;
        modiPausa.c_cc[VTIME] = 0;
        modiVoluti = 1;
        modiMessi = 1;
        // TCSAFLUSH scarta cio' che e' stato battuto prima dell'invito. In secondo piano il
        // terminale ferma il programma (SIGTTOU) e il cambio si fa alla ripresa.
        int esito = 0;
        while ((esito = tcsetattr(STDIN_FILENO, TCSAFLUSH, &modiPausa)) != 0 && errno == EINTR) {
        }
        if (esito != 0) {
            modiVoluti = 0;
            modiMessi = 0;
            return;
        }
    }
    unsigned char tasto = 0;
    while (read(STDIN_FILENO, &tasto, 1) < 0 && errno == EINTR) {
    }
    const SegnaliFermi fermi;
    modiVoluti = 0;
    if (modiMessi) {
        // I byte restanti di un tasto come le frecce non devono arrivare alla shell.
        tcflush(STDIN_FILENO, TCIFLUSH);
        tcsetattr(STDIN_FILENO, TCSANOW, &modiSalvati);
    }
    modiMessi = 0;
}

}  // namespace

void impostaTitolo(const char* comando)
{
    const char* titolo = argomento(comando, "TITLE ");
    if (titolo == nullptr || !terminaleVestibile() || sottoScreen())
        return;
    const SegnaliFermi fermi;
    if (titoloMesso)
        return;  // un titolo solo per esecuzione: uno solo va ripreso
    const int lung = std::snprintf(sequenzaTitolo, sizeof sequenzaTitolo, "\033]2;%s\a", titolo);
    if (lung < 0 || static_cast<std::size_t>(lung) >= sizeof sequenzaTitolo)
        return;
    lungTitolo = static_cast<std::size_t>(lung);
    titoloVoluto = 1;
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
    if (coloriMessi)
        return;
    const int lung = std::snprintf(sequenzaColori, sizeof sequenzaColori, "\033[%d;%dm",
                                   codiceSgr(sfondo, 40, 100), codiceSgr(testo, 30, 90));
    if (lung < 0 || static_cast<std::size_t>(lung) >= sizeof sequenzaColori)
        return;
    lungColori = static_cast<std::size_t>(lung);
    coloriVoluti = 1;
}

void scriviDomanda(const char* domanda) { mostra(domanda); }

void rispostaLetta(bool accettata)
{
    {
        const SegnaliFermi fermi;
        testoInAttesa = nullptr;
    }
    // Ctrl-D sulla riga della domanda: il rifiuto comincia a capo.
    if (!accettata && std::feof(stdin) && isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1)
        std::fputs("\n", stdout);
}

void pausa()
{
    mostra(invito);
    if (isatty(STDIN_FILENO) == 1)
        aspettaTasto();
    const SegnaliFermi fermi;
    testoInAttesa = nullptr;
    // I colori finiscono prima dell'ultimo a capo; sotto, lo schermo torna del terminale.
    if (coloriMessi)
        std::fputs(coloriPredefiniti, stdout);
    std::fputs("\n", stdout);
    if (coloriMessi)
        std::fputs(pulisciSotto, stdout);
    std::fflush(stdout);
    coloriMessi = 0;
    coloriVoluti = 0;
}

void ripristinaConsole()
{
    const SegnaliFermi fermi;
    titoloVoluto = 0;
    coloriVoluti = 0;
    modiVoluti = 0;
    testoInAttesa = nullptr;
    spoglia();
}
