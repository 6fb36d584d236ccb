// Il taglio della cifra con i decimali nelle sue due parti.
#include "parti.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "lettura.h"
#include "pezzi.h"

#include "casi.h"

namespace {

// Cuts a figure at the decimal point, converts both texts to numbers and adds up the pieces they
// split into, checking each stage against a known answer. The rows of Taglio compare texts and
// numbers directly. The other tests hand whole cents to controllaCifra, so the expected text and
// total come from integers alone. Rows for refused figures hold 0 in both numbers, which are not
// compared.
struct CasoTaglio {
    const char* nome;
    double stipendio;
    const char* appoIntS;  // nullptr: la cifra e' rifiutata
    const char* appoDecS;
    std::int32_t stipendioInt;
    std::int32_t stipendioDec;
};

class Taglio : public testing::TestWithParam<CasoTaglio> {};

TEST_P(Taglio, AlPunto)
{
    const CasoTaglio& caso = GetParam();
    TestiCifra testi{};
    const bool tagliata = tagliaCifra(caso.stipendio, testi);
    // Covers both outcomes at once and must stop on a mismatch: past it, an accepted figure is
    // known to have expected texts.
    ASSERT_EQ(tagliata, caso.appoIntS != nullptr);
    if (!tagliata)
        return;
    EXPECT_STREQ(testi.appoIntS, caso.appoIntS);
    EXPECT_STREQ(testi.appoDecS, caso.appoDecS);
    const PartiCifra parti = convertiTesti(testi);
    EXPECT_EQ(parti.stipendioInt, caso.stipendioInt);
    EXPECT_EQ(parti.stipendioDec, caso.stipendioDec);
}

constexpr double infinito = std::numeric_limits<double>::infinity();

// The limits apply after rounding to two decimals: 9999999.999 becomes 10000000.00 and is refused.
// The longest accepted texts, 9999999.99 and -999999.99, both take ten characters. 0.125 is exact
// in binary, a true tie, and goes to the even digit.
INSTANTIATE_TEST_SUITE_P(
    Cifre, Taglio,
    testing::Values(CasoTaglio{"centesimi", 12.34, "12", "34", 12, 34},
                    CasoTaglio{"interoMostraDueZeri", 7, "7", "00", 7, 0},
                    CasoTaglio{"sottoUnEuro", 0.99, "0", "99", 0, 99},
                    CasoTaglio{"unCentesimoConZero", 3.05, "3", "05", 3, 5},
                    CasoTaglio{"arrotondatoInSu", 2.999, "3", "00", 3, 0},
                    CasoTaglio{"unOttavoAlPari", 0.125, "0", "12", 0, 12},
                    // Il testo resta com'e'; i centesimi prendono il segno della cifra.
                    CasoTaglio{"negativo", -3.75, "-3", "75", -3, -75},
                    CasoTaglio{"menoZero", -0.40, "-0", "40", 0, -40},
                    CasoTaglio{"menoZeroZero", -0.001, "-0", "00", 0, 0},
                    CasoTaglio{"massimo", 9999999.99, "9999999", "99", 9999999, 99},
                    CasoTaglio{"minimo", -999999.99, "-999999", "99", -999999, -99},
                    CasoTaglio{"portatoADieciMilioni", 9999999.999, nullptr, nullptr, 0, 0},
                    CasoTaglio{"dieciMilioni", 10000000, nullptr, nullptr, 0, 0},
                    CasoTaglio{"menoUnMilione", -1000000, nullptr, nullptr, 0, 0},
                    CasoTaglio{"portatoAMenoUnMilione", -999999.996, nullptr, nullptr, 0, 0},
                    CasoTaglio{"enorme", 1e300, nullptr, nullptr, 0, 0},
                    CasoTaglio{"infinito", infinito, nullptr, nullptr, 0, 0},
                    CasoTaglio{"menoInfinito", -infinito, nullptr, nullptr, 0, 0},
                    CasoTaglio{"nonNumero", std::nan(""), nullptr, nullptr, 0, 0}),
    NomeDelCaso());

// Una cifra scritta con due decimali, letta come la legge il programma: le parti
// mostrate sono quelle scritte, ed euro piu' centesimi suddivisi la ricompongono.
void controllaCifra(std::int64_t centesimi)
{
    // Sign and magnitude are written apart because integer division loses the sign below one euro:
    // -40 / 100 is 0, yet the text must be -0.40.
    const std::int64_t modulo = centesimi < 0 ? -centesimi : centesimi;
    char scritta[32];
    std::snprintf(scritta, sizeof scritta, "%s%" PRId64 ".%02" PRId64, centesimi < 0 ? "-" : "",
                  modulo / 100, modulo % 100);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs(scritta, file);
    // A stream switched from writing to reading needs a reposition in between.
    std::rewind(file);
    double stipendio = 0;
    const Lettura esito = leggiDecimale(file, stipendio);
    // Closed before the check, since a failed ASSERT returns at once and would leave the file
    // open.
    std::fclose(file);
    ASSERT_EQ(esito, Lettura::riuscita) << scritta;

    TestiCifra testi{};
    ASSERT_TRUE(tagliaCifra(stipendio, testi)) << scritta;
    const std::string attesa = std::string(testi.appoIntS) + "." + testi.appoDecS;
    ASSERT_EQ(attesa, scritta);

    // -3.75 arrives as -3 and -75, so -300 - 75 = -375; unsigned cents would give -225.
    ASSERT_EQ(valoreDeiPezzi(testi), centesimi) << scritta;
}

constexpr std::int64_t minimoCent = -99999999;   // -999999.99
constexpr std::int64_t massimoCent = 999999999;  // 9999999.99

TEST(TaglioCifraScritta, ACasoInTuttoLIntervallo)
{
    // Sempre le stesse cifre, perche' un fallimento si possa ripetere.
    std::mt19937_64 generatore(20261222);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
    std::uniform_int_distribution<std::int64_t> cifre(minimoCent, massimoCent);
    for (int i = 0; i < 20000; ++i)
        controllaCifra(cifre(generatore));
}

// Intorno alle potenze di due degli euro, dove la precisione singola perdeva i centesimi.
TEST(TaglioCifraScritta, IntornoAllePotenzeDiDue)
{
    // Doubling runs from 1 to 8388608 euro; the next step, 16777216, is past massimoCent.
    for (std::int64_t euro = 1; euro * 100 <= massimoCent; euro *= 2)
        for (std::int64_t scarto = -150; scarto <= 150; ++scarto) {
            const std::int64_t centesimi = euro * 100 + scarto;
            controllaCifra(std::min(centesimi, massimoCent));
            // The negative limit is nearer, so the mirrored figures end with those around 524288
            // euro.
            if (euro * 100 <= -minimoCent)
                controllaCifra(-centesimi);
        }
}

TEST(TaglioCifraScritta, AgliEstremi)
{
    // -1 is written -0.01, where the euro number is 0 and cannot carry the sign.
    for (const std::int64_t centesimi :
         {minimoCent, minimoCent + 1, std::int64_t{-1}, std::int64_t{0}, std::int64_t{1},
          massimoCent - 1, massimoCent})
        controllaCifra(centesimi);
}

}  // namespace
