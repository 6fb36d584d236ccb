#include "lettura.h"

#include <cstdlib>
#include <limits>

namespace {

// Oltre queste cifre significative conta solo se ne segue una diversa da zero:
// 800 bastano perche' l'arrotondamento al double sia quello dell'intera riga.
constexpr int cifreTenute = 800;
// Un esponente oltre questo valore da' comunque infinito o zero.
constexpr long esponenteMassimo = 100000;

// Le classi di caratteri della localizzazione "C", l'unica dei programmi, scritte qui
// perche' costano meno delle chiamate alla libreria.
bool spazio(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
int minuscola(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
bool cifra(int c, bool esadecimale)
{
    if (c >= '0' && c <= '9')
        return true;
    const int m = minuscola(c);
    return esadecimale && m >= 'a' && m <= 'f';
}

int saltaSpazi(std::FILE* ingresso)
{
    int c = std::getc(ingresso);
    while (spazio(c))
        c = std::getc(ingresso);
    return c;
}

// Confronta senza badare alle maiuscole il resto di una parola gia' iniziata.
bool seguito(std::FILE* ingresso, const char* resto)
{
    for (; *resto != '\0'; ++resto) {
        const int c = std::getc(ingresso);
        if (minuscola(c) != *resto)
            return false;
    }
    return true;
}

long aggiungi(long esponente, long passo)
{
    const long somma = esponente + passo;
    if (somma > esponenteMassimo)
        return esponenteMassimo;
    if (somma < -esponenteMassimo)
        return -esponenteMassimo;
    return somma;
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
        const long scala = esadecimale_ ? 4 : 1;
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

    void sposta(long passo) { esponente_ = aggiungi(esponente_, passo); }
    bool letta() const { return letta_; }

    double valore()
    {
        if (tenute_ == 0)
            return 0.0;
        if (altreNonZero_)
            testo_[lung_++] = '1';
        testo_[lung_++] = esadecimale_ ? 'p' : 'e';
        if (esponente_ < 0)
            testo_[lung_++] = '-';
        // Le cifre dell'esponente, al piu' sei, dalla meno significativa.
        char cifre[8];
        int quante = 0;
        for (long resto = esponente_ < 0 ? -esponente_ : esponente_; quante == 0 || resto > 0;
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
    bool letta_ = false;  // almeno una cifra, anche zero
    long esponente_ = 0;
};

// L'esponente dopo "e" o "p", gia' letta: segno facoltativo e cifre. Senza cifre
// vale 0, come per la libreria C. c diventa il carattere che lo chiude.
long leggiEsponente(std::FILE* ingresso, int& c)
{
    c = std::getc(ingresso);
    const bool negativo = c == '-';
    if (c == '+' || c == '-')
        c = std::getc(ingresso);
    long esponente = 0;
    for (; cifra(c, false); c = std::getc(ingresso))
        esponente = aggiungi(esponente * 10, c - '0');
    return negativo ? -esponente : esponente;
}

// Legge mantissa ed esponente a partire da c.
// giaCifra: uno zero e' gia' stato letto (quello di un possibile "0x").
Lettura leggiMantissa(std::FILE* ingresso, int c, bool esadecimale, bool giaCifra, bool negativo,
                      double& valore)
{
    Mantissa mantissa(esadecimale);
    for (; cifra(c, esadecimale); c = std::getc(ingresso))
        mantissa.cifra(c, true);
    if (c == '.') {
        for (c = std::getc(ingresso); cifra(c, esadecimale); c = std::getc(ingresso))
            mantissa.cifra(c, false);
    }
    if (!giaCifra && !mantissa.letta())
        return Lettura::nonNumero;
    if (minuscola(c) == (esadecimale ? 'p' : 'e'))
        mantissa.sposta(leggiEsponente(ingresso, c));

    const double assoluto = mantissa.valore();
    valore = negativo ? -assoluto : assoluto;
    return Lettura::riuscita;
}

}  // namespace

Lettura leggiIntero(std::FILE* ingresso, std::int32_t& valore)
{
    int c = saltaSpazi(ingresso);
    const bool negativo = c == '-';
    if (c == '+' || c == '-')
        c = std::getc(ingresso);
    if (!cifra(c, false))
        return Lettura::nonNumero;

    // Il modulo del minimo e' uno in piu' del massimo.
    const std::int64_t limite =
        std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negativo ? 1 : 0);
    std::int64_t modulo = 0;
    for (; cifra(c, false); c = std::getc(ingresso)) {
        modulo = modulo * 10 + (c - '0');
        if (modulo > limite)
            return Lettura::fuoriIntervallo;  // le cifre restanti non servono
    }
    valore = static_cast<std::int32_t>(negativo ? -modulo : modulo);
    return Lettura::riuscita;
}

Lettura leggiDecimale(std::FILE* ingresso, double& valore)
{
    int c = saltaSpazi(ingresso);
    const bool negativo = c == '-';
    if (c == '+' || c == '-')
        c = std::getc(ingresso);

    switch (minuscola(c)) {
    case 'i': {
        if (!seguito(ingresso, "nf"))
            return Lettura::nonNumero;
        // "inf" basta; se continua deve diventare "infinity".
        const int dopo = std::getc(ingresso);
        if (minuscola(dopo) == 'i' && !seguito(ingresso, "nity"))
            return Lettura::nonNumero;
        const double infinito = std::numeric_limits<double>::infinity();
        valore = negativo ? -infinito : infinito;
        return Lettura::riuscita;
    }
    case 'n':
        return Lettura::nonNumero;
    case '0': {
        const int dopo = std::getc(ingresso);
        // "0x" vuole almeno una cifra esadecimale, anche dopo il punto.
        if (minuscola(dopo) == 'x')
            return leggiMantissa(ingresso, std::getc(ingresso), true, false, negativo, valore);
        return leggiMantissa(ingresso, dopo, false, true, negativo, valore);
    }
    default:
        return leggiMantissa(ingresso, c, false, false, negativo, valore);
    }
}
