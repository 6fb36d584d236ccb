// La lettura di un intero, contro strtoll sugli stessi byte.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "controlli.h"
#include "lettura.h"

// Gives the same text to leggiIntero and to strtoll, then requires that they agree on the outcome
// and, when a number is accepted, on its value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t lung)
{
    std::string testo = espandi(dati, lung);
    std::FILE* ingresso = apri(testo);
    // apri gives nullptr for an empty text, which leaves nothing to compare.
    if (ingresso == nullptr)
        return 0;
    std::int32_t valore = 0;
    const Lettura esito = leggiIntero(ingresso, valore);
    std::fclose(ingresso);

    // Uno zero nei byte chiude il numero come qualunque carattere che non e' una cifra.
    char* fine = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would
    // make a good number look out of range.
    errno = 0;
    const long long atteso = std::strtoll(testo.c_str(), &fine, 10);
    const bool cifre = fine != testo.c_str();
    // 2147483648 fits a long long and is caught by the comparison; a number too long even for that
    // is caught by ERANGE.
    const bool nei32Bit = errno != ERANGE && atteso >= std::numeric_limits<std::int32_t>::min() &&
                          atteso <= std::numeric_limits<std::int32_t>::max();
    switch (esito) {
    case Lettura::riuscita:
        richiedi(cifre && nei32Bit && atteso == valore, "un intero accettato e' quello scritto");
        break;
    case Lettura::fuoriIntervallo:
        richiedi(cifre && !nei32Bit, "solo un intero oltre i 32 bit e' fuori intervallo");
        break;
    case Lettura::nonNumero:
        richiedi(!cifre, "non e' un numero solo cio' che non ha cifre");
        break;
    case Lettura::erroreLettura:
        richiedi(false, "un testo in memoria si legge sempre");
        break;
    }
    return 0;
}
