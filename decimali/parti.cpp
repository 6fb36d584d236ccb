/*
 * Splits an amount into euros and cents by printing it once with two decimals and cutting that
 * text at the point, so rounding is settled before the split. convertiTesti relies on the texts of
 * a tagliaCifra that returned true.
 */
#include "parti.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool tagliaCifra(double stipendio, TestiCifra& testi)
{
    const int lung =
        std::snprintf(testi.appoStipendio, sizeof testi.appoStipendio, "%.2f", stipendio);
    // snprintf returns the length it needed, so 9999999.996, rounded to the 11 characters of
    // 10000000.00, is refused here.
    if (lung < 0 || static_cast<std::size_t>(lung) >= sizeof testi.appoStipendio)
        return false;
    const char* punto = std::strchr(testi.appoStipendio, '.');
    if (punto == nullptr)
        return false;

    const std::size_t lungInt = static_cast<std::size_t>(punto - testi.appoStipendio);
    std::memcpy(testi.appoIntS, testi.appoStipendio, lungInt);
    testi.appoIntS[lungInt] = '\0';

    const char* decimali = testi.appoStipendio + lungInt + 1;
    const std::size_t lungDec = std::strlen(decimali);
    if (lungDec >= sizeof testi.appoDecS)
        return false;
    std::memcpy(testi.appoDecS, decimali, lungDec + 1);
    return true;
}

PartiCifra convertiTesti(const TestiCifra& testi)
{
    // Testi scritti da tagliaCifra: solo cifre, e un segno, che stanno sempre in 32 bit.
    const std::int32_t stipendioInt = std::atoi(testi.appoIntS);  // NOLINT(cert-err34-c)
    const std::int32_t stipendioDec = std::atoi(testi.appoDecS);  // NOLINT(cert-err34-c)
    // The sign comes from the text because atoi turns "-0" into 0: -0.50 gives 0 and -50.
    return {stipendioInt, testi.appoIntS[0] == '-' ? -stipendioDec : stipendioDec};
}
