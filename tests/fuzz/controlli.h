// Le proprieta' che ogni ingresso dei fuzzer deve rispettare.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "parti.h"
#include "pezzi.h"

// Un fallimento ferma il fuzzer e ne conserva l'ingresso.
inline void richiedi(bool condizione, const char* cosa)
{
    if (!condizione) {
        std::fprintf(stderr, "proprieta' violata: %s\n", cosa);
        std::abort();
    }
}

// Uno stream di sola lettura sui byte dati; nullptr per un ingresso vuoto.
inline std::FILE* apri(const std::uint8_t* dati, std::size_t lung)
{
    return lung == 0 ? nullptr : fmemopen(const_cast<std::uint8_t*>(dati), lung, "rb");
}

// Il taglio di un double qualunque: testi nei limiti e pezzi che ricompongono la cifra mostrata.
inline void controllaTaglio(double stipendio)
{
    TestiCifra testi;
    std::memset(&testi, 0x5a, sizeof testi);  // nessun terminatore trovato per caso
    const bool tagliata = tagliaCifra(stipendio, testi);
    char prova[400];
    const int lung = std::snprintf(prova, sizeof prova, "%.2f", stipendio);
    richiedi(tagliata == (lung <= 10 && std::strchr(prova, '.') != nullptr),
             "rifiuta esattamente i testi lunghi o senza punto");
    if (!tagliata)
        return;

    richiedi(std::strcmp(testi.appoStipendio, prova) == 0,
             "appoStipendio e' la cifra con due decimali");
    const std::size_t lungInt = std::strlen(testi.appoIntS);
    richiedi(lungInt >= 1 && lungInt <= 7, "da 1 a 7 caratteri prima del punto");
    richiedi(std::strlen(testi.appoDecS) == 2, "due cifre dopo il punto");
    richiedi(std::strncmp(testi.appoStipendio, testi.appoIntS, lungInt) == 0 &&
                 testi.appoStipendio[lungInt] == '.' &&
                 std::strcmp(testi.appoStipendio + lungInt + 1, testi.appoDecS) == 0,
             "le due parti sono la cifra tagliata al punto");

    // I centesimi della cifra mostrata, letti dal testo.
    const bool negativa = testi.appoIntS[0] == '-';
    // Testi di sole cifre e segno, appena controllati.
    const std::int64_t modulo =
        std::llabs(std::atoll(testi.appoIntS)) * 100 +  // NOLINT(cert-err34-c)
        std::atoll(testi.appoDecS);                     // NOLINT(cert-err34-c)
    const std::int64_t mostrata = negativa ? -modulo : modulo;

    richiedi(valoreDeiPezzi(testi) == mostrata,
             "euro e centesimi suddivisi fanno la cifra mostrata");
    richiedi(std::fabs(stipendio * 100 - static_cast<double>(mostrata)) <= 0.5 + 1e-6,
             "la cifra mostrata e' quella letta arrotondata al centesimo");
}
