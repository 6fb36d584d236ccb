#include "lettura.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Oltre queste cifre significative conta solo se ne segue una diversa da zero:
// 800 bastano perche' l'arrotondamento al double sia quello dell'intera riga.
constexpr int cifreTenute = 800;
// Con al piu' 800 cifre tenute, un esponente oltre questo valore da' comunque infinito o zero.
constexpr std::int64_t esponenteMassimo = 100000;
// L'esponente scritto si ferma qui: nessuno spostamento delle posizioni, che vale al piu'
// quattro volte i caratteri letti, lo puo' compensare, e dieci volte tanto sta nei 64 bit.
constexpr std::int64_t esponenteScrittoMassimo = std::int64_t{1} << 59;

// Lo stream, e l'ultimo carattere letto: quello che ha chiuso il numero.
struct Fonte {
    std::FILE* file;
    int ultimo;
};

// Un terminale: prima la riga gia' presa, e dove una lettura bloccherebbe si aspetta. Un tipo a
// parte, perche' il controllo non costi nulla ai caratteri di un file o di una pipe.
struct FonteAttenta {
    std::FILE* file;
    int ultimo;
    const char* preso;
    const char* finePreso;
    void (*aspetta)(std::FILE*);
};

// Un programma ha un filo solo: la lettura non ha bisogno del lucchetto dello stream.
int prendi(std::FILE* file)
{
#if defined(_WIN32)
    return _getc_nolock(file);
#else
    return getc_unlocked(file);
#endif
}

int leggi(Fonte& ingresso)
{
    ingresso.ultimo = prendi(ingresso.file);
    return ingresso.ultimo;
}

// Letto solo quando c'e' da leggere: anche non bloccante, il terminale non da' EAGAIN.
int leggi(FonteAttenta& ingresso)
{
    if (ingresso.preso != ingresso.finePreso)
        return ingresso.ultimo = static_cast<unsigned char>(*ingresso.preso++);
    if (ingresso.aspetta != nullptr)
        ingresso.aspetta(ingresso.file);
    ingresso.ultimo = prendi(ingresso.file);
    return ingresso.ultimo;
}

// Le classi di caratteri della localizzazione "C", scritte qui perche' costano meno delle
// chiamate alla libreria e non cambiano con la localita' che i messaggi d'errore impostano.
bool spazio(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
int minuscola(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
bool cifra(int c, bool esadecimale)
{
    if (c >= '0' && c <= '9')
        return true;
    const int m = minuscola(c);
    return esadecimale && m >= 'a' && m <= 'f';
}

template <typename Fonte>
int saltaSpazi(Fonte& ingresso)
{
    int c = leggi(ingresso);
    while (spazio(c))
        c = leggi(ingresso);
    return c;
}

// Confronta senza badare alle maiuscole il resto di una parola gia' iniziata.
template <typename Fonte>
bool seguito(Fonte& ingresso, const char* resto)
{
    for (; *resto != '\0'; ++resto) {
        const int c = leggi(ingresso);
        if (minuscola(c) != *resto)
            return false;
    }
    return true;
}

// Le cifre significative di un numero e il suo esponente, tenute in forma breve
// ("0.<cifre>e<esp>" o "0x0.<cifre>p<esp>") che strtod converte come l'intera riga.
class Mantissa {
public:
    explicit Mantissa(bool esadecimale) : esadecimale_(esadecimale)
    {
        for (const char* p = esadecimale ? "0x0." : "0."; *p != '\0'; ++p)
            testo_[lung_++] = *p;
    }

    void cifra(int d, bool primaDelPunto)
    {
        letta_ = true;
        // Ogni cifra prima del punto sposta l'esponente di una cifra decimale, o di 4 bit.
        const int scala = esadecimale_ ? 4 : 1;
        if (tenute_ == 0 && d == '0') {
            // Zeri iniziali: prima del punto non contano, dopo spostano l'esponente.
            if (!primaDelPunto)
                sposta(-scala);
            return;
        }
        if (primaDelPunto)
            sposta(scala);
        if (tenute_ < cifreTenute) {
            testo_[lung_++] = static_cast<char>(d);
            ++tenute_;
        } else if (d != '0') {
            altreNonZero_ = true;
        }
    }

    // Esatto: una riga non ha 2^62 caratteri.
    void sposta(std::int64_t passo) { esponente_ += passo; }
    bool letta() const { return letta_; }

    double valore()
    {
        if (tenute_ == 0)
            return 0.0;
        if (altreNonZero_)
            testo_[lung_++] = '1';
        testo_[lung_++] = esadecimale_ ? 'p' : 'e';
        // Un limite solo, alla fine, quando spostamento ed esponente scritto sono sommati.
        const std::int64_t esponente = std::clamp(esponente_, -esponenteMassimo, esponenteMassimo);
        if (esponente < 0)
            testo_[lung_++] = '-';
        // Le cifre dell'esponente, al piu' sei, dalla meno significativa.
        char cifre[8];
        int quante = 0;
        for (std::int64_t resto = esponente < 0 ? -esponente : esponente; quante == 0 || resto > 0;
             resto /= 10)
            cifre[quante++] = static_cast<char>('0' + resto % 10);
        while (quante > 0)
            testo_[lung_++] = cifre[--quante];
        testo_[lung_] = '\0';
        return std::strtod(testo_, nullptr);
    }

private:
    bool esadecimale_;
    char testo_[cifreTenute + 16];  // "0x0.", le cifre, "1", "p-100000", il terminatore
    int lung_ = 0;
    int tenute_ = 0;
    bool altreNonZero_ = false;
    bool letta_ = false;          // almeno una cifra, anche zero
    std::int64_t esponente_ = 0;  // spostamento delle posizioni piu' esponente scritto
};

// L'esponente dopo "e" o "p", gia' letta: segno facoltativo e cifre. Senza cifre
// vale 0, come per la libreria C. c diventa il carattere che lo chiude.
template <typename Fonte>
std::int64_t leggiEsponente(Fonte& ingresso, int& c)
{
    c = leggi(ingresso);
    const bool negativo = c == '-';
    if (c == '+' || c == '-')
        c = leggi(ingresso);
    std::int64_t esponente = 0;
    for (; cifra(c, false); c = leggi(ingresso))
        esponente = std::min(esponente * 10 + (c - '0'), esponenteScrittoMassimo);
    return negativo ? -esponente : esponente;
}

// Legge mantissa ed esponente a partire da c.
// giaCifra: uno zero e' gia' stato letto (quello di un possibile "0x").
template <typename Fonte>
Lettura leggiMantissa(Fonte& ingresso, int c, bool esadecimale, bool giaCifra, bool negativo,
                      double& valore)
{
    Mantissa mantissa(esadecimale);
    for (; cifra(c, esadecimale); c = leggi(ingresso))
        mantissa.cifra(c, true);
    const bool punto = c == '.';
    if (punto) {
        for (c = leggi(ingresso); cifra(c, esadecimale); c = leggi(ingresso))
            mantissa.cifra(c, false);
    }
    if (esadecimale && punto && !mantissa.letta()) {
        // "0x." senza cifre: la libreria C legge lo zero e si ferma li', esponente escluso.
        valore = negativo ? -0.0 : 0.0;
        return Lettura::riuscita;
    }
    if (!giaCifra && !mantissa.letta())
        return Lettura::nonNumero;
    if (minuscola(c) == (esadecimale ? 'p' : 'e'))
        mantissa.sposta(leggiEsponente(ingresso, c));

    const double assoluto = mantissa.valore();
    valore = negativo ? -assoluto : assoluto;
    return Lettura::riuscita;
}

// Cio' che non e' un numero perche' l'ingresso si e' rotto e' un errore di lettura.
template <typename Fonte>
Lettura distingui(Lettura esito, const Fonte& ingresso, int* fine)
{
    if (fine != nullptr)
        *fine = ingresso.ultimo;
    return esito == Lettura::nonNumero && std::ferror(ingresso.file) ? Lettura::erroreLettura
                                                                     : esito;
}

template <typename Fonte>
Lettura intero(Fonte& ingresso, std::int32_t& valore)
{
    int c = saltaSpazi(ingresso);
    const bool negativo = c == '-';
    if (c == '+' || c == '-')
        c = leggi(ingresso);
    if (!cifra(c, false))
        return Lettura::nonNumero;

    // Il modulo del minimo e' uno in piu' del massimo.
    const std::int64_t limite =
        std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negativo ? 1 : 0);
    std::int64_t modulo = 0;
    for (; cifra(c, false); c = leggi(ingresso)) {
        modulo = modulo * 10 + (c - '0');
        if (modulo > limite)
            return Lettura::fuoriIntervallo;  // le cifre restanti non servono
    }
    valore = static_cast<std::int32_t>(negativo ? -modulo : modulo);
    return Lettura::riuscita;
}

template <typename Fonte>
Lettura decimale(Fonte& ingresso, double& valore)
{
    int c = saltaSpazi(ingresso);
    const bool negativo = c == '-';
    if (c == '+' || c == '-')
        c = leggi(ingresso);

    switch (minuscola(c)) {
    case 'i': {
        if (!seguito(ingresso, "nf"))
            return Lettura::nonNumero;
        // "inf" basta; se continua deve diventare "infinity".
        const int dopo = leggi(ingresso);
        if (minuscola(dopo) == 'i' && !seguito(ingresso, "nity"))
            return Lettura::nonNumero;
        const double infinito = std::numeric_limits<double>::infinity();
        valore = negativo ? -infinito : infinito;
        return Lettura::riuscita;
    }
    case 'n':
        return Lettura::nonNumero;
    case '0': {
        const int dopo = leggi(ingresso);
        // "0x" vuole almeno una cifra esadecimale, anche dopo il punto.
        if (minuscola(dopo) == 'x')
            return leggiMantissa(ingresso, leggi(ingresso), true, false, negativo, valore);
        return leggiMantissa(ingresso, dopo, false, true, negativo, valore);
    }
    default:
        return leggiMantissa(ingresso, c, false, false, negativo, valore);
    }
}

// La lettura intera da una fonte: il valore, e cio' che ha chiuso il numero.
template <auto lettura, typename Fonte, typename Valore>
Lettura leggiDa(Fonte fonte, Valore& valore, int* fine)
{
    const Lettura esito = lettura(fonte, valore);
    return distingui(esito, fonte, fine);
}

FonteAttenta attenta(const Ingresso& ingresso)
{
    return {ingresso.file, EOF, ingresso.preso, ingresso.preso + ingresso.lungPreso,
            ingresso.aspetta};
}

bool soloIlFile(const Ingresso& ingresso)
{
    return ingresso.lungPreso == 0 && ingresso.aspetta == nullptr;
}

}  // namespace

Lettura leggiIntero(const Ingresso& ingresso, std::int32_t& valore, int* fine)
{
    if (soloIlFile(ingresso))
        return leggiIntero(ingresso.file, valore, fine);
    return leggiDa<intero<FonteAttenta>>(attenta(ingresso), valore, fine);
}

Lettura leggiDecimale(const Ingresso& ingresso, double& valore, int* fine)
{
    if (soloIlFile(ingresso))
        return leggiDecimale(ingresso.file, valore, fine);
    return leggiDa<decimale<FonteAttenta>>(attenta(ingresso), valore, fine);
}

Lettura leggiIntero(std::FILE* ingresso, std::int32_t& valore, int* fine)
{
    return leggiDa<intero<Fonte>>(Fonte{ingresso, EOF}, valore, fine);
}

Lettura leggiDecimale(std::FILE* ingresso, double& valore, int* fine)
{
    return leggiDa<decimale<Fonte>>(Fonte{ingresso, EOF}, valore, fine);
}
