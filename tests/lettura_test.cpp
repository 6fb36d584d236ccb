// La lettura della risposta, da un file come sarebbe lo standard input.
#include "lettura.h"
#include "lettura_libreria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "casi.h"

namespace {

// Un file temporaneo con il testo dato, pronto da leggere.
class Ingresso {
public:
    explicit Ingresso(const std::string& testo) : file_(std::tmpfile())
    {
        if (file_ != nullptr) {
            std::fwrite(testo.data(), 1, testo.size(), file_);
            std::rewind(file_);
        }
    }
    ~Ingresso()
    {
        if (file_ != nullptr)
            std::fclose(file_);
    }
    Ingresso(const Ingresso&) = delete;
    Ingresso& operator=(const Ingresso&) = delete;
    std::FILE* file() const { return file_; }
    // Il carattere che viene dopo quelli letti.
    int prossimo() const { return std::getc(file_); }

private:
    std::FILE* file_;
};

struct CasoIntero {
    const char* nome;
    const char* testo;
    Lettura esito;
    std::int32_t valore;
};

class LetturaIntero : public testing::TestWithParam<CasoIntero> {};

TEST_P(LetturaIntero, ComeScanf)
{
    const Ingresso ingresso(GetParam().testo);
    ASSERT_NE(ingresso.file(), nullptr);
    std::int32_t valore = -12345;
    EXPECT_EQ(leggiIntero(ingresso.file(), valore), GetParam().esito);
    // Se la lettura non riesce il valore resta quello di prima.
    EXPECT_EQ(valore, GetParam().esito == Lettura::riuscita ? GetParam().valore : -12345);
}

INSTANTIATE_TEST_SUITE_P(
    Risposte, LetturaIntero,
    testing::Values(
        CasoIntero{"semplice", "388\n", Lettura::riuscita, 388},
        CasoIntero{"piu", "+5\n", Lettura::riuscita, 5},
        CasoIntero{"meno", "-7\n", Lettura::riuscita, -7},
        CasoIntero{"menoZero", "-0\n", Lettura::riuscita, 0},
        CasoIntero{"spaziERigheVuote", " \t\n\r\n\v\f 42 rest", Lettura::riuscita, 42},
        CasoIntero{"testoDopo", "7abc", Lettura::riuscita, 7},
        CasoIntero{"virgola", "7,50", Lettura::riuscita, 7},
        CasoIntero{"esadecimaleNo", "0x10", Lettura::riuscita, 0},
        CasoIntero{"senzaACapo", "12", Lettura::riuscita, 12},
        CasoIntero{"massimo", "2147483647", Lettura::riuscita, 2147483647},
        CasoIntero{"minimo", "-2147483648", Lettura::riuscita,
                   std::numeric_limits<std::int32_t>::min()},
        CasoIntero{"zeriDavanti", "000000000000000000002147483647", Lettura::riuscita, 2147483647},
        CasoIntero{"oltreMassimo", "2147483648", Lettura::fuoriIntervallo, 0},
        CasoIntero{"sottoMinimo", "-2147483649", Lettura::fuoriIntervallo, 0},
        CasoIntero{"moltoOltre", "99999999999999999999999", Lettura::fuoriIntervallo, 0},
        CasoIntero{"lettere", "abc", Lettura::nonNumero, 0},
        CasoIntero{"segnoDaSolo", "-\n", Lettura::nonNumero, 0},
        CasoIntero{"segnoStaccato", "- 5", Lettura::nonNumero, 0},
        CasoIntero{"dueSegni", "+-5", Lettura::nonNumero, 0},
        CasoIntero{"vuoto", "", Lettura::nonNumero, 0},
        CasoIntero{"soloSpazi", "\n\n  \n", Lettura::nonNumero, 0},
        CasoIntero{"puntoPrima", ".5", Lettura::nonNumero, 0}),
    NomeDelCaso());

// Il numero finisce al primo carattere che non puo' continuarlo: il resto non e' letto.
TEST(LetturaIntero, NonLeggeOltreIlCarattereCheLoChiude)
{
    const Ingresso ingresso("  12x34\n");
    std::int32_t valore = 0;
    ASSERT_EQ(leggiIntero(ingresso.file(), valore), Lettura::riuscita);
    EXPECT_EQ(valore, 12);
    EXPECT_EQ(ingresso.prossimo(), '3');
}

struct CasoDecimale {
    const char* nome;
    std::string testo;
    Lettura esito;
    double valore;
};

class LetturaDecimale : public testing::TestWithParam<CasoDecimale> {};

TEST_P(LetturaDecimale, ComeScanf)
{
    const Ingresso ingresso(GetParam().testo);
    ASSERT_NE(ingresso.file(), nullptr);
    double valore = -12345;
    EXPECT_EQ(leggiDecimale(ingresso.file(), valore), GetParam().esito);
    // Se la lettura non riesce il valore resta quello di prima; se riesce e' lo stesso
    // double, segno dello zero compreso.
    const double atteso = GetParam().esito == Lettura::riuscita ? GetParam().valore : -12345;
    EXPECT_EQ(valore, atteso);
    EXPECT_EQ(std::signbit(valore), std::signbit(atteso));
}

constexpr double infinito = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Risposte, LetturaDecimale,
    testing::Values(
        CasoDecimale{"centesimi", "12.34\n", Lettura::riuscita, 12.34},
        CasoDecimale{"intero", "7\n", Lettura::riuscita, 7},
        CasoDecimale{"negativo", "-3.75\n", Lettura::riuscita, -3.75},
        CasoDecimale{"piu", "+0.99", Lettura::riuscita, 0.99},
        CasoDecimale{"menoZero", "-0", Lettura::riuscita, -0.0},
        CasoDecimale{"menoZeroDecimali", "-0.00", Lettura::riuscita, -0.0},
        CasoDecimale{"soloDecimali", ".5", Lettura::riuscita, 0.5},
        CasoDecimale{"puntoInFondo", "5.", Lettura::riuscita, 5},
        CasoDecimale{"zeriDavanti", "00012.5", Lettura::riuscita, 12.5},
        CasoDecimale{"zeriDopoIlPunto", "0.000125", Lettura::riuscita, 0.000125},
        CasoDecimale{"esponente", "1e2", Lettura::riuscita, 100},
        CasoDecimale{"esponenteMaiuscolo", "1.5E+3", Lettura::riuscita, 1500},
        CasoDecimale{"esponenteNegativo", "1250e-2", Lettura::riuscita, 12.5},
        CasoDecimale{"esponenteIncompleto", "1e\n", Lettura::riuscita, 1},
        CasoDecimale{"esponenteSoloSegno", "1e+x", Lettura::riuscita, 1},
        CasoDecimale{"puntoEdEsponente", "5.e1", Lettura::riuscita, 50},
        CasoDecimale{"virgola", "8,50", Lettura::riuscita, 8},
        CasoDecimale{"spaziERigheVuote", "\n\n \t 3.5", Lettura::riuscita, 3.5},
        CasoDecimale{"esadecimale", "0x1.8p3", Lettura::riuscita, 12},
        CasoDecimale{"esadecimaleMaiuscolo", "-0X.8P1", Lettura::riuscita, -1},
        CasoDecimale{"esadecimaleSenzaEsponente", "0x10", Lettura::riuscita, 16},
        CasoDecimale{"piccolissimo", "1e-400", Lettura::riuscita, 0},
        CasoDecimale{"enorme", "1e400", Lettura::riuscita, infinito},
        CasoDecimale{"esponenteLunghissimo", "1e99999999999999999999", Lettura::riuscita, infinito},
        CasoDecimale{"inf", "inf", Lettura::riuscita, infinito},
        CasoDecimale{"infinity", "-INFINITY", Lettura::riuscita, -infinito},
        CasoDecimale{"infinitoTroncato", "infin", Lettura::nonNumero, 0},
        CasoDecimale{"nan", "nan", Lettura::nonNumero, 0},
        CasoDecimale{"lettere", "abc", Lettura::nonNumero, 0},
        CasoDecimale{"puntoDaSolo", ".", Lettura::nonNumero, 0},
        CasoDecimale{"segnoEPunto", "-.", Lettura::nonNumero, 0},
        CasoDecimale{"segnoDaSolo", "+", Lettura::nonNumero, 0},
        CasoDecimale{"esadecimaleSenzaCifre", "0x", Lettura::nonNumero, 0},
        CasoDecimale{"esadecimaleSoloPunto", "0x.g", Lettura::riuscita, 0},
        CasoDecimale{"segnoStaccato", "- 5", Lettura::nonNumero, 0},
        CasoDecimale{"vuoto", "", Lettura::nonNumero, 0},
        // Oltre le cifre tenute conta solo che ne segua una diversa da zero: 2^53 + 1 sta
        // a meta' fra due double e va al pari, ma un 1 molto piu' in la' lo porta su.
        CasoDecimale{"metaEsatta", "9007199254740993", Lettura::riuscita, 9007199254740992.0},
        CasoDecimale{"oltreLaMeta", "9007199254740993." + std::string(2000, '0') + "1",
                     Lettura::riuscita, 9007199254740994.0},
        CasoDecimale{"rigaDiZeri", "0." + std::string(100000, '0') + "1", Lettura::riuscita, 0},
        CasoDecimale{"decimaliInfiniti", "0.1" + std::string(100000, '0') + "1", Lettura::riuscita,
                     0.1},
        CasoDecimale{"troppeCifre", std::string(100000, '9'), Lettura::riuscita, infinito}),
    NomeDelCaso());

// Gli stessi testi letti dalla libreria C con "%lf": lo stesso esito, lo stesso double, segno
// dello zero compreso. Le righe sono fatte per le famiglie in cui una lettura sbaglia piu'
// facilmente: molte cifre, meta' esatte fra due double, ogni cifra esadecimale, esponenti lunghi.
struct CasoLibreria {
    std::string nome;
    std::string testo;
};

class LetturaComeLaLibreria : public testing::TestWithParam<CasoLibreria> {};

const AttesoLibreria* attesoPer(const std::string& nome)
{
    const auto* trovato = std::find_if(std::begin(attesiLibreria), std::end(attesiLibreria),
                                       [&nome](const AttesoLibreria& a) { return nome == a.nome; });
    return trovato == std::end(attesiLibreria) ? nullptr : trovato;
}

// Dove la libreria C e' glibc, i valori tenuti sono ancora i suoi.
void comeGlibc(const std::string& testo, const AttesoLibreria& atteso)
{
#if defined(__GLIBC__)
    double libreria = 0;
    // nan non e' una cifra: il programma la rifiuta.
    const bool letto = std::sscanf(testo.c_str(), "%lf", &libreria) == 1  // NOLINT(cert-err34-c)
                       && !std::isnan(libreria);
    ASSERT_EQ(letto, atteso.letto) << "glibc reads this text otherwise now";
    if (letto) {
        EXPECT_EQ(libreria, atteso.valore) << "glibc reads this text otherwise now";
        EXPECT_EQ(std::signbit(libreria), std::signbit(atteso.valore));
    }
#else
    (void)testo;
    (void)atteso;
#endif
}

TEST_P(LetturaComeLaLibreria, StessoDouble)
{
    const std::string& testo = GetParam().testo;
    const AttesoLibreria* atteso = attesoPer(GetParam().nome);
    ASSERT_NE(atteso, nullptr) << "no expected value for " << GetParam().nome;
    comeGlibc(testo, *atteso);

    const Ingresso ingresso(testo);
    ASSERT_NE(ingresso.file(), nullptr);
    double valore = -12345;
    const Lettura esito = leggiDecimale(ingresso.file(), valore);
    ASSERT_EQ(esito, atteso->letto ? Lettura::riuscita : Lettura::nonNumero);
    if (atteso->letto) {
        EXPECT_EQ(valore, atteso->valore);
        EXPECT_EQ(std::signbit(valore), std::signbit(atteso->valore));
    }
}

// Le cifre decimali esatte di k * 5^n, cioe' di k * 2^-n dopo "0." e n - cifre zeri.
std::string perCinqueAlla(int k, int n)
{
    std::vector<int> cifre{k};  // dalla meno significativa, k < 10
    for (int i = 0; i < n; ++i) {
        int riporto = 0;
        for (int& c : cifre) {
            const int v = c * 5 + riporto;
            c = v % 10;
            riporto = v / 10;
        }
        for (; riporto > 0; riporto /= 10)
            cifre.push_back(riporto % 10);
    }
    std::string testo;
    for (auto c = cifre.rbegin(); c != cifre.rend(); ++c)
        testo += static_cast<char>('0' + *c);
    return testo;
}

// k * 2^-n scritto per intero in decimale.
std::string perDueAllaMeno(int k, int n)
{
    const std::string cifre = perCinqueAlla(k, n);
    return "0." + std::string(static_cast<std::size_t>(n) - cifre.size(), '0') + cifre;
}

std::vector<CasoLibreria> casiLibreria()
{
    std::vector<CasoLibreria> casi;
    // Un nome di prova ha solo lettere, cifre e trattini bassi.
    const auto aggiungi = [&casi](const std::string& nome, std::string testo) {
        std::string pulito;
        for (const char c : nome)
            pulito += c == '-' ? 'm' : std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        casi.push_back({pulito, std::move(testo)});
    };
    const std::string zeri(2000, '0');
    // Meta' esatte: 2^53 + 1, 1 + 2^-53, e 2^-1075 (meta' del piu' piccolo double, 751 cifre
    // significative). Seguite da niente, da zeri soli, o da zeri e poi un 1.
    const std::string meta[][2] = {
        {"duePiuCinquantatre", "9007199254740993"},
        {"unoPiuMezzoUlp", "1.00000000000000011102230246251565404236316680908203125"},
        {"metaDelMinimo", perDueAllaMeno(1, 1075)},
        {"treMezziDelMinimo", perDueAllaMeno(3, 1075)},
    };
    for (const auto& [nome, testo] : meta) {
        const bool punto = testo.find('.') != std::string::npos;
        aggiungi(nome, testo);
        std::string conZeri = testo;
        if (!punto)
            conZeri += '.';
        conZeri += zeri;
        aggiungi(nome + "_zeri", conZeri);
        conZeri += '1';
        aggiungi(nome + "_zeriEUno", conZeri);
        aggiungi(nome + "_negativo_zeriEUno", "-" + conZeri);
    }
    aggiungi("duePiuCinquantatre_zeriInteri_punto", "9007199254740993" + zeri + ".");
    aggiungi("zeriInteriEsponente", "9007199254740993" + zeri + "e-2000");
    aggiungi("cifreOltreLeTenute", std::string(900, '1') + "e-890");
    aggiungi("cifreOltreLeTenuteEUno", "1" + std::string(900, '0') + "1e-901");
    // Ogni cifra esadecimale, minuscola e maiuscola, prima e dopo il punto.
    for (const char c : std::string("0123456789abcdefABCDEF")) {
        aggiungi(std::string("esadecimale_") + (c >= 'a' ? "minuscola_" : "") + c,
                 std::string("0x1") + c + "." + c + "p0");
        aggiungi(std::string("esadecimaleSoloPunto_") + (c >= 'a' ? "minuscola_" : "") + c,
                 std::string("0x.") + c + c);
    }
    aggiungi("esadecimaleLungo", "0x1" + std::string(300, 'f') + "p-1200");
    aggiungi("esadecimaleMetaEsatta", "0x1.00000000000008");
    aggiungi("esadecimaleMetaEUno", "0x1.00000000000008" + zeri + "1");
    // Esponenti da una cifra a molte, con i due segni, fino ben oltre i 64 bit.
    for (const char* esponente :
         {"1", "-1", "+9", "22", "-22", "308", "309", "-307", "-324", "-323", "4000", "-4000",
          "0000000000000000000000000000000000000001", "18446744073709551617",
          "-18446744073709551617", "99999999999999999999999999", "-99999999999999999999999999"}) {
        aggiungi(std::string("esponente_") + esponente, std::string("1.5e") + esponente);
        aggiungi(std::string("esponenteBinario_") + esponente, std::string("0x1.8p") + esponente);
    }
    // Spostamento delle posizioni ed esponente scritto che si compensano, su righe lunghe.
    aggiungi("spostamentoContro", "1" + std::string(100000, '0') + "e-100000");
    aggiungi("spostamentoControNegativo", "0." + std::string(99999, '0') + "1e100003");
    aggiungi("spostamentoOltre", "0." + std::string(99999, '0') + "1e100010");
    aggiungi("spostamentoEsadecimale", "0x1" + std::string(25000, '0') + "p-100000");
    aggiungi("spostamentoControLungo", "0." + std::string(300000, '0') + "15e300001");
    // Le parole e le forme corte che la libreria legge, o no, a modo suo.
    for (const char* testo :
         {"inf", "INF", "-inf", "infx", "infin", "infinit", "infinity", "-Infinity", "infinityx",
          "nan", "0x", "0xg", "0x.", "-0x.", "0x.p1", "0X..5", "+0x.g", "1e", "1e+", "1e-x", "0x1p",
          "0x1p-", ".e1", "-.5e-1",
          // The exponent takes decimal digits only; zeros after a hexadecimal point count.
          "1e1a", "0x.08p8",
          // Cut short in capitals: the comparison ignores case in every letter, not only the first.
          "INFIN", "INFINIT", "InFiNiTy", "NAN"}) {
        aggiungi("forma" + std::to_string(casi.size()) + "_" + testo, testo);
    }
    return casi;
}

INSTANTIATE_TEST_SUITE_P(Testi, LetturaComeLaLibreria, testing::ValuesIn(casiLibreria()),
                         NomeDelCaso());

TEST(LetturaDecimale, NonLeggeOltreIlCarattereCheLoChiude)
{
    const Ingresso ingresso("12.5,75\n");
    double valore = 0;
    ASSERT_EQ(leggiDecimale(ingresso.file(), valore), Lettura::riuscita);
    EXPECT_EQ(valore, 12.5);
    EXPECT_EQ(ingresso.prossimo(), '7');
}

// Il carattere che ha chiuso il numero, per dire di un importo scritto all'italiana.
TEST(Lettura, DaIlCarattereCheLoChiude)
{
    struct Caso {
        const char* testo;
        bool decimale;
        int fine;
    };
    for (const Caso& caso :
         {Caso{"1.500", false, '.'}, Caso{"1'000", false, '\''}, Caso{"7,50", false, ','},
          Caso{"388\n", false, '\n'}, Caso{"12", false, EOF}, Caso{"abc", false, 'a'},
          Caso{"12,50", true, ','}, Caso{"12.5,75", true, ','}, Caso{"1e2,5", true, ','},
          Caso{"inf,5", true, ','}, Caso{"12.50 ", true, ' '}, Caso{"12.", true, EOF}}) {
        const Ingresso ingresso(caso.testo);
        int fine = 0;
        if (caso.decimale) {
            double decimale = 0;
            leggiDecimale(ingresso.file(), decimale, &fine);
        } else {
            std::int32_t intero = 0;
            leggiIntero(ingresso.file(), intero, &fine);
        }
        EXPECT_EQ(fine, caso.fine) << caso.testo;
    }
}

// Uno stream che non si puo' leggere non e' una riga vuota: una cartella aperta come un file.
TEST(Lettura, ErroreDiLetturaNonENonNumero)
{
    std::FILE* intero = std::fopen(".", "r");
    ASSERT_NE(intero, nullptr);
    std::int32_t valoreIntero = 0;
    EXPECT_EQ(leggiIntero(intero, valoreIntero), Lettura::erroreLettura);
    std::fclose(intero);

    std::FILE* decimale = std::fopen(".", "r");
    ASSERT_NE(decimale, nullptr);
    double valoreDecimale = 0;
    EXPECT_EQ(leggiDecimale(decimale, valoreDecimale), Lettura::erroreLettura);
    std::fclose(decimale);
}

#if defined(__GLIBC__)
// Uno stream che da' il testo di *resto e poi un errore, come una connessione che si interrompe.
std::FILE* poiErrore(const char** resto)
{
    cookie_io_functions_t funzioni{};
    funzioni.read = [](void* cursore, char* dove, std::size_t quanti) -> ssize_t {
        auto*& testo = *static_cast<const char**>(cursore);
        if (*testo == '\0') {
            errno = ECONNRESET;
            return -1;
        }
        std::size_t lung = 0;
        for (; lung < quanti && testo[lung] != '\0'; ++lung)
            dove[lung] = testo[lung];
        testo += lung;
        return static_cast<ssize_t>(lung);
    };
    return fopencookie(static_cast<void*>(resto), "r", funzioni);
}

// Un errore dopo le cifre chiude il numero, come la fine dell'ingresso: il numero resta.
TEST(Lettura, ErroreDopoLeCifreLeChiude)
{
    const char* restoIntero = "12";
    std::FILE* intero = poiErrore(&restoIntero);
    ASSERT_NE(intero, nullptr);
    std::int32_t valoreIntero = 0;
    EXPECT_EQ(leggiIntero(intero, valoreIntero), Lettura::riuscita);
    EXPECT_EQ(valoreIntero, 12);
    std::fclose(intero);

    const char* restoDecimale = "12.5";
    std::FILE* decimale = poiErrore(&restoDecimale);
    ASSERT_NE(decimale, nullptr);
    double valoreDecimale = 0;
    EXPECT_EQ(leggiDecimale(decimale, valoreDecimale), Lettura::riuscita);
    EXPECT_EQ(valoreDecimale, 12.5);
    std::fclose(decimale);
}
#endif

}  // namespace
