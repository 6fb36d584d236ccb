// Quanto valgono, in centesimi, i pezzi in cui i programmi suddividono una cifra tagliata.
#pragma once

#include <cstddef>
#include <cstdint>

#include "parti.h"
#include "tagli.h"

inline std::int64_t valoreDeiPezzi(const TestiCifra& testi)
{
    const PartiCifra parti = convertiTesti(testi);
    const ContiEuro contiEuro = suddividi(parti.stipendioInt, tagliEuro);
    const ContiCent contiCent = suddividi(parti.stipendioDec, tagliCent);
    std::int64_t somma = 0;
    for (std::size_t i = 0; i < contiEuro.size(); ++i)
        somma += std::int64_t{contiEuro[i]} * tagliEuro[i] * 100;
    for (std::size_t i = 0; i < contiCent.size(); ++i)
        somma += std::int64_t{contiCent[i]} * tagliCent[i];
    return somma;
}
