// Il sostituto dell'interprete dei comandi sui terminali POSIX.
//
// Sequenze scritte sullo standard output, solo se e' un terminale e TERM non e' "dumb":
//   ESC [ 22 ; 0 t      mette il titolo corrente sulla pila dei titoli del terminale
//   ESC ] 2 ; <t> BEL   il titolo della finestra diventa <t>
//   ESC [ 23 ; 0 t      riprende dalla pila il titolo salvato
//   ESC [ <s> ; <t> m   sfondo (40-47, 100-107) e testo (30-37, 90-97); non se NO_COLOR e' impostata
//   ESC [ 0 m           i colori predefiniti del terminale
// Nella pausa, se lo standard input e' un terminale, modo canonico ed eco sono spenti.
//
// Ogni fine rimette il terminale com'era: l'uscita normale, e SIGINT, SIGTERM, SIGHUP e SIGQUIT,
// dopo i quali il programma finisce per lo stesso segnale. Ctrl-Z rimette tutto a posto prima di
// fermarsi e alla ripresa riveste la finestra e torna ad aspettare il tasto.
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
constexpr char coloriPredefiniti[] = "\033[0m";
constexpr int segnaliDiFine[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Cio' che e' cambiato nel terminale: lo leggono anche i gestori dei segnali.
volatile std::sig_atomic_t titoloCambiato = 0;
volatile std::sig_atomic_t coloriCambiati = 0;
volatile std::sig_atomic_t modiCambiati = 0;
volatile std::sig_atomic_t invitoDaRifare = 0;  // in pausa, su un terminale

// Le sequenze gia' scritte e i modi, per rifarle alla ripresa dopo Ctrl-Z.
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

// Annulla ogni cambiamento; solo chiamate sicure nei gestori dei segnali.
void annulla()
{
    if (modiCambiati)
        tcsetattr(STDIN_FILENO, TCSANOW, &modiSalvati);
    if (coloriCambiati)
        scrivi(coloriPredefiniti);
    if (titoloCambiato)
        scrivi(riprendiTitolo);
}

void rifai()
{
    if (titoloCambiato) {
        scrivi(salvaTitolo);
        scrivi(sequenzaTitolo, lungTitolo);
    }
    if (coloriCambiati)
        scrivi(sequenzaColori, lungColori);
    if (invitoDaRifare)
        scrivi(invito);
    if (modiCambiati)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &modiPausa);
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
    // Un gestore alla volta; la lettura interrotta da Ctrl-Z riprende da sola.
    sigemptyset(&azione.sa_mask);
    for (const int s : segnaliDiFine)
        sigaddset(&azione.sa_mask, s);
    sigaddset(&azione.sa_mask, SIGTSTP);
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
    annulla();
    predefinito(segnale);
    sblocca(segnale);
    raise(segnale);
}

void gestoreSospensione(int /*segnale*/)
{
    const int errnoSalvato = errno;
    annulla();
    predefinito(SIGTSTP);
    sblocca(SIGTSTP);
    raise(SIGTSTP);
    // Ripresi dopo SIGCONT.
    installa(SIGTSTP, gestoreSospensione);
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
    if (!ignorato(SIGTSTP))
        installa(SIGTSTP, gestoreSospensione);
}

// Tiene fermi i segnali mentre lo stato cambia, cosi' i gestori lo vedono sempre intero.
class SegnaliFermi {
public:
    SegnaliFermi()
    {
        sigset_t insieme;
        sigemptyset(&insieme);
        for (const int s : segnaliDiFine)
            sigaddset(&insieme, s);
        sigaddset(&insieme, SIGTSTP);
        sigprocmask(SIG_BLOCK, &insieme, &prima_);
    }
    ~SegnaliFermi() { sigprocmask(SIG_SETMASK, &prima_, nullptr); }
    SegnaliFermi(const SegnaliFermi&) = delete;
    SegnaliFermi& operator=(const SegnaliFermi&) = delete;

private:
    sigset_t prima_{};
};

bool terminaleVestibile()
{
    if (isatty(STDOUT_FILENO) != 1)
        return false;
    const char* term = std::getenv("TERM");
    return term == nullptr || std::strcmp(term, "dumb") != 0;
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
        // TCSAFLUSH scarta cio' che e' stato battuto prima dell'invito.
        if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &modiPausa) != 0)
            return;
        modiCambiati = 1;
        invitoDaRifare = isatty(STDOUT_FILENO) == 1;
    }
    unsigned char tasto = 0;
    while (read(STDIN_FILENO, &tasto, 1) < 0 && errno == EINTR) {
    }
    // I byte restanti di un tasto come le frecce non devono arrivare alla shell.
    tcflush(STDIN_FILENO, TCIFLUSH);
    const SegnaliFermi fermi;
    tcsetattr(STDIN_FILENO, TCSANOW, &modiSalvati);
    modiCambiati = 0;
    invitoDaRifare = 0;
}

}  // namespace

void impostaTitolo(const char* comando)
{
    const char* titolo = argomento(comando, "TITLE ");
    if (titolo == nullptr || !terminaleVestibile())
        return;
    std::fflush(stdout);
    proteggi();
    const SegnaliFermi fermi;
    const int lung = std::snprintf(sequenzaTitolo, sizeof sequenzaTitolo, "\033]2;%s\a", titolo);
    if (lung < 0 || static_cast<std::size_t>(lung) >= sizeof sequenzaTitolo)
        return;
    lungTitolo = static_cast<std::size_t>(lung);
    // Il titolo di prima va salvato una volta sola: uno solo verra' ripreso.
    if (!titoloCambiato)
        scrivi(salvaTitolo);
    scrivi(sequenzaTitolo, lungTitolo);
    titoloCambiato = 1;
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
    std::fflush(stdout);
    proteggi();
    const SegnaliFermi fermi;
    const int lung = std::snprintf(sequenzaColori, sizeof sequenzaColori, "\033[%d;%dm",
                                   codiceSgr(sfondo, 40, 100), codiceSgr(testo, 30, 90));
    if (lung < 0 || static_cast<std::size_t>(lung) >= sizeof sequenzaColori)
        return;
    lungColori = static_cast<std::size_t>(lung);
    scrivi(sequenzaColori, lungColori);
    coloriCambiati = 1;
}

void pausa()
{
    std::printf("%s", invito);
    std::fflush(stdout);
    if (isatty(STDIN_FILENO) == 1)
        aspettaTasto();
    std::printf("\n");
    std::fflush(stdout);
}

void ripristinaConsole()
{
    const SegnaliFermi fermi;
    annulla();
    titoloCambiato = 0;
    coloriCambiati = 0;
    modiCambiati = 0;
    invitoDaRifare = 0;
}
