// La suddivisione nei tagli e le due tabelle.
#include "tagli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "casi.h"

namespace {

// Checks the split of an amount into counts of pieces and the tables printed from such counts.
// Fixed rows compare suddividi with known counts, then a sweep compares it with minimoDiPezzi,
// which finds the smallest number of pieces by another route. The table tests skip the split and
// pass counts straight to the printing functions, whose bytes scritto collects. Counts run from
// the largest piece to the smallest, so 388 has none of 500 and one of each other value.
struct CasoEuro {
    const char* nome;
    std::int32_t importo;
    ContiEuro conti;
};

class SuddivisioneEuro : public testing::TestWithParam<CasoEuro> {};

TEST_P(SuddivisioneEuro, DaiPiuGrandi)
{
    EXPECT_EQ(suddividi(GetParam().importo, tagliEuro), GetParam().conti);
}

// For 999, one 500 and two 200 leave 99, then 50, two 20, 5 and two 2 finish it. The lowest
// int32_t has no positive counterpart, so a split that negated the amount first would overflow on
// the last row.
INSTANTIATE_TEST_SUITE_P(
    Importi, SuddivisioneEuro,
    testing::Values(CasoEuro{"ognunoUnaVolta", 388, {0, 1, 1, 1, 1, 1, 1, 1, 1}},
                    CasoEuro{"doppiSenzaUnita", 999, {1, 2, 0, 1, 2, 0, 1, 2, 0}},
                    CasoEuro{"zero", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
                    CasoEuro{"uno", 1, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
                    CasoEuro{"negativoTieneIlSegno", -7, {0, 0, 0, 0, 0, 0, -1, -1, 0}},
                    CasoEuro{"massimo",
                             std::numeric_limits<std::int32_t>::max(),
                             {4294967, 0, 1, 0, 2, 0, 1, 1, 0}},
                    CasoEuro{"minimo",
                             std::numeric_limits<std::int32_t>::min(),
                             {-4294967, 0, -1, 0, -2, 0, -1, -1, -1}}),
    NomeDelCaso());

// Amounts here are in cents, with six counts from 50 down to 1.
struct CasoCent {
    const char* nome;
    std::int32_t importo;
    ContiCent conti;
};

class SuddivisioneCent : public testing::TestWithParam<CasoCent> {};

TEST_P(SuddivisioneCent, DaiPiuGrandi)
{
    EXPECT_EQ(suddividi(GetParam().importo, tagliCent), GetParam().conti);
}

// Cents are not carried over to euro: 250 is five pieces of 50.
INSTANTIATE_TEST_SUITE_P(Importi, SuddivisioneCent,
                         testing::Values(CasoCent{"novantanove", 99, {1, 2, 0, 1, 2, 0}},
                                         CasoCent{"zero", 0, {0, 0, 0, 0, 0, 0}},
                                         CasoCent{"negativo", -75, {-1, -1, 0, -1, 0, 0}},
                                         CasoCent{
                                             "oltreUnEuroVaNeiCinquanta", 250, {5, 0, 0, 0, 0, 0}}),
                         NomeDelCaso());

// Ogni importo da 0 a 100000 torna sommando i pezzi, e con il minimo numero di pezzi possibile.
// Il minimo numero di pezzi per ogni importo da 0 a massimo, per programmazione dinamica.
std::vector<std::int32_t> minimoDiPezzi(std::int32_t massimo)
{
    // Slot n answers for amount n, hence one slot more than massimo, which must not be negative.
    std::vector<std::int32_t> minimo(static_cast<std::size_t>(massimo) + 1,
                                     std::numeric_limits<std::int32_t>::max());
    minimo[0] = 0;
    // Amounts go upwards because each builds on smaller, finished ones: 4 takes the lesser of
    // minimo[2] + 1 and minimo[3] + 1, which is 2. The piece of 1 reaches every amount, so the + 1
    // never meets the initial maximum and cannot overflow.
    for (std::size_t importo = 1; importo < minimo.size(); ++importo)
        for (const std::int32_t taglio : tagliEuro)
            if (static_cast<std::size_t>(taglio) <= importo)
                minimo[importo] = std::min(minimo[importo],
                                           minimo[importo - static_cast<std::size_t>(taglio)] + 1);
    return minimo;
}

// Taking the largest piece first gives the fewest only for suitable values: with 4, 3 and 1, 6
// would become 4 + 1 + 1 instead of 3 + 3. Changing tagliEuro can therefore fail this test with
// suddividi untouched.
TEST(SuddivisioneEuro, SommaEMinimoDiPezzi)
{
    constexpr std::int32_t massimo = 100000;
    const std::vector<std::int32_t> minimo = minimoDiPezzi(massimo);
    for (std::int32_t importo = 0; importo <= massimo; ++importo) {
        const ContiEuro conti = suddividi(importo, tagliEuro);
        std::int64_t somma = 0;
        for (std::size_t i = 0; i < conti.size(); ++i) {
            // The sum alone would accept mixed signs, such as 5 - 1 for 4.
            ASSERT_GE(conti[i], 0) << importo;
            somma += std::int64_t{conti[i]} * tagliEuro[i];
        }
        ASSERT_EQ(somma, importo);
        ASSERT_EQ(std::accumulate(conti.begin(), conti.end(), 0),
                  minimo[static_cast<std::size_t>(importo)])
            << importo;
    }
}

// I byte che la tabella scrive sullo standard output.
template <typename Stampa>
std::string scritto(Stampa stampa)
{
    // Earlier output still in the buffer must leave first, or it would end up in the captured
    // text.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    stampa();
    // Pushes out what stampa left buffered while the capture is still on.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// Counts are right-aligned in five columns, minus included, and values in three; zero counts keep
// their row.
TEST(TabellaEuro, ColonneFisse)
{
    const ContiEuro conti{0, 1, 1, 1, 1, 1, -1, 1, 1};
    EXPECT_EQ(scritto([&] { stampaTagliEuro(conti); }), "    0 da 500\n"
                                                        "    1 da 200\n"
                                                        "    1 da 100\n"
                                                        "    1 da  50\n"
                                                        "    1 da  20\n"
                                                        "    1 da  10\n"
                                                        "   -1 da   5\n"
                                                        "    1 da   2\n"
                                                        "    1 da   1\n"
                                                        "\n");
}

// These are the counts of the lowest int32_t; the first needs eight characters and is written
// whole.
TEST(TabellaEuro, UnContoLungoAllargaSoloLaSuaRiga)
{
    const ContiEuro conti{-4294967, 0, -1, 0, -2, 0, -1, -1, -1};
    EXPECT_EQ(scritto([&] { stampaTagliEuro(conti); }), "-4294967 da 500\n"
                                                        "    0 da 200\n"
                                                        "   -1 da 100\n"
                                                        "    0 da  50\n"
                                                        "   -2 da  20\n"
                                                        "    0 da  10\n"
                                                        "   -1 da   5\n"
                                                        "   -1 da   2\n"
                                                        "   -1 da   1\n"
                                                        "\n");
}

// The count column is two wide here, so -1 fills it exactly and 123 pushes its own row one place
// right.
TEST(TabellaCent, ColonneFisseEUnContoLungo)
{
    const ContiCent conti{123, 2, 0, -1, 2, 0};
    EXPECT_EQ(scritto([&] { stampaTagliCent(conti); }), "123 da 0.50\n"
                                                        " 2 da 0.20\n"
                                                        " 0 da 0.10\n"
                                                        "-1 da 0.05\n"
                                                        " 2 da 0.02\n"
                                                        " 0 da 0.01\n"
                                                        "\n");
}

}  // namespace
