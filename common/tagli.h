// Suddivisione di un importo nei tagli dell'euro e le due tabelle che la mostrano.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Tagli in euro e in centesimi, dal piu' grande; l'ultimo e' sempre l'unita'.
inline constexpr std::array<std::int32_t, 9> tagliEuro{500, 200, 100, 50, 20, 10, 5, 2, 1};
inline constexpr std::array<std::int32_t, 6> tagliCent{50, 20, 10, 5, 2, 1};

using ContiEuro = std::array<std::int32_t, tagliEuro.size()>;
using ContiCent = std::array<std::int32_t, tagliCent.size()>;

// Quanti pezzi di ogni taglio formano l'importo, nell'ordine dei tagli.
// Il quoziente tronca verso zero e il resto tiene il segno: un importo
// negativo da' conti negativi. L'unita' prende tutto il resto.
template <std::size_t N>
constexpr std::array<std::int32_t, N> suddividi(std::int32_t importo,
                                                const std::array<std::int32_t, N>& tagli)
{
    std::array<std::int32_t, N> conti{};
    std::int32_t stipendioA = importo;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        conti[i] = stipendioA / tagli[i];
        stipendioA %= tagli[i];
    }
    conti[N - 1] = stipendioA;
    return conti;
}

// Le due tabelle, ciascuna con una sola scrittura formattata, chiusa da una riga vuota.
void stampaTagliEuro(const ContiEuro& conti);
void stampaTagliCent(const ContiCent& conti);
