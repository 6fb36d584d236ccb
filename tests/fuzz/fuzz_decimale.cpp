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
    // Qui scanf rifiuta cio' che strtod accetta, e nient'altro: "inf" seguito da un pezzo di
    // "inity" che non lo completa ("infin"), e "0x" senza una cifra esadecimale ne' il punto
    // ("0x." vale 0 per entrambi, "0x0" e "0x000" sono zero).
    std::size_t pezzo = 0;
    if (strncasecmp(p, "inf", 3) == 0)
        while (pezzo < 5 &&
               std::tolower(static_cast<unsigned char>(p[3 + pezzo])) == "inity"[pezzo])
            ++pezzo;
    const bool infinitoTroncato = pezzo > 0 && pezzo < 5;
    const bool esadecimaleVuoto = p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
                                  !std::isxdigit(static_cast<unsigned char>(p[2])) && p[2] != '.';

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
    case Lettura::erroreLettura:
        richiedi(false, "un testo in memoria si legge sempre");
        break;
    }
    return 0;
}
