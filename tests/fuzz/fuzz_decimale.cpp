// La lettura di una cifra con i decimali, contro strtod sugli stessi byte, e il suo taglio.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controlli.h"
#include "lettura.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t lung)
{
    std::string testo = espandi(dati, lung);
    std::FILE* ingresso = apri(testo);
    if (ingresso == nullptr)
        return 0;
    double valore = 0;
    const Lettura esito = leggiDecimale(ingresso, valore);
    std::fclose(ingresso);

    const char* inizio = testo.c_str();
    char* fine = nullptr;
    const double atteso = std::strtod(inizio, &fine);
    const bool letto = fine != inizio;
    const char* p = inizio;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    // Qui scanf rifiuta cio' che strtod accetta: "infin", e "0x" senza cifre ne' punto
    // ("0x." invece vale 0 per entrambi).
    const bool infinitoTroncato = strncasecmp(p, "inf", 3) == 0;
    const bool esadecimaleVuoto =
        p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && p[2] != '.' && atteso == 0;

    switch (esito) {
    case Lettura::riuscita:
        richiedi(letto && !std::isnan(atteso), "una cifra accettata ha cifre");
        richiedi(valore == atteso && std::signbit(valore) == std::signbit(atteso),
                 "lo stesso double di strtod, anche per righe lunghissime");
        controllaTaglio(valore);
        break;
    case Lettura::nonNumero:
        richiedi(!letto || std::isnan(atteso) || infinitoTroncato || esadecimaleVuoto,
                 "non e' un numero solo cio' che scanf non legge");
        break;
    case Lettura::fuoriIntervallo:
        richiedi(false, "la lettura decimale non giudica l'intervallo");
        break;
    }
    return 0;
}
