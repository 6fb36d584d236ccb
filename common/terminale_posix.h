// Il terminale e i suoi segnali, per il sostituto dell'interprete dei comandi sui terminali POSIX:
// lo stato che i gestori leggono, e come il resto del sostituto (console_posix.cpp) lo tocca.
#pragma once

#include <csignal>
#include <cstddef>

#include <sys/types.h>
#include <termios.h>

namespace sostituto {

struct Vestito {
    // modi: quelli della pausa, sullo standard input. In "messo" vale 1 da prima di metterli a
    // dopo averli tolti: un guasto nel mezzo rimette quelli salvati, che sono interi.
    std::sig_atomic_t titolo, colori, modi;
};

// Un terminale, lo stesso per ogni nome: dispositivo e nodo, o quello di controllo (/dev/tty).
struct Terminale {
    bool presente, diControllo;
    dev_t dispositivo;
    ino_t nodo;
};

struct Stato {
    volatile Vestito voluto;
    volatile Vestito messo;
    const char* volatile attesa;  // la domanda o l'invito che aspetta: si riscrive alla ripresa
    volatile std::sig_atomic_t larghezzaAttesa;  // le sue colonne, contate dal flusso principale
    volatile std::sig_atomic_t domanda;          // l'attesa e' la domanda, non l'invito
    volatile std::sig_atomic_t anticipata;  // una riga battuta prima della domanda: l'eco e' sopra
    volatile std::sig_atomic_t scaduto;     // dopo una fermata da fuori: titolo e colori da rifare
    volatile std::sig_atomic_t scritturaFallita;  // l'errno della scrittura non riuscita
    volatile std::sig_atomic_t colonna;  // del cursore, sul terminale dello standard output
    // Fissati prima che i gestori ci siano:
    Terminale capo[3];  // stdin, stdout e stderr
    bool pulibile;      // TERM dice un terminale che conosce ESC [ K: da impostaTitolo()
    bool capoSessione;  // la sua sessione e' lui solo: nessuno puo' riprenderlo, ne' fermarlo
    bool protetto;      // i gestori sono installati
    char titolo[256];   // le sequenze della vestizione, pronte prima che il terminale le voglia
    char colori[32];
    termios modiSalvati;
    sigset_t gestiti;                      // tenuti fermi mentre lo stato cambia; mai i guasti
    struct sigaction azioniDiPrima[NSIG];  // di ogni segnale gestito, prima del programma
};

extern Stato t;
constexpr Vestito nulla{};
constexpr char pulisciRiga[] = "\033[K";

// La colonna dopo un testo di una riga largo "colonne", o 0 dopo un a capo.
inline int colonnaDopo(const char* testo, std::size_t lung, int colonne)
{
    return lung > 0 && testo[lung - 1] == '\n' ? 0 : t.colonna + colonne;
}

inline bool terminale(int capo) { return t.capo[capo].presente; }

// Lo stesso terminale, con qualunque nome.
bool stesso(int capo, int altro);

// Nessun altro gruppo di processi e' in primo piano su quel terminale.
bool inPrimoPiano(int fd);

// Scrive sullo standard output; un errore resta segnato, col suo perche'.
void scriviTutto(const char* testo, std::size_t lung);

// Il cursore aspetta sul margine il carattere dopo per andare a capo.
bool sulMargine();

// Una riga battuta e chiusa aspetta gia' la lettura, e la sua eco e' sul terminale della domanda.
bool rigaBattuta();

// TERM, se dice un terminale noto (non vuoto, non "dumb") e lo standard output e' un terminale.
const char* vestibile();

// Cio' che si scrive dopo la vestizione: un testo di "larghezza" colonne, o un a capo; daCapo:
// sulla riga del cursore, da inizio riga.
struct Riga {
    const char* testo;
    int larghezza;
    bool daCapo;
};

// Porta il terminale a cio' che e' chiesto: l'uscita col testo dato, e i modi dell'ingresso dove
// e' in primo piano; vero se il testo e' andato al terminale. Nel flusso principale, a segnali
// fermi e stdio vuoto.
bool allinea(const volatile Vestito& chiesto, Riga riga = {});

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

}  // namespace sostituto
