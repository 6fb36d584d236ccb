// Le proprieta' che ogni ingresso dei fuzzer deve rispettare.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// Uno stream di sola lettura sul testo dato; nullptr per un testo vuoto.
inline std::FILE* apri(std::string& testo)
{
    return testo.empty() ? nullptr : fmemopen(testo.data(), testo.size(), "rb");
}

// Righe lunghe da ingressi piccoli. Un ingresso che comincia con il byte 0xff e' una ricetta:
// 0xfe, due byte n (il primo il meno significativo) e un carattere c valgono c ripetuto 16 * n
// volte, fino a poco piu' di un milione; ogni altro byte vale se stesso. Gli altri ingressi
// restano come sono.
inline std::string espandi(const std::uint8_t* dati, std::size_t lung)
{
    if (lung == 0 || dati[0] != 0xff)
        return std::string(reinterpret_cast<const char*>(dati), lung);
    constexpr std::size_t massimo = std::size_t{1} << 22;
    std::string testo;
    for (std::size_t i = 1; i < lung && testo.size() < massimo; ++i) {
        if (dati[i] == 0xfe && i + 3 < lung) {
            const std::size_t volte = 16 * (dati[i + 1] + 256 * std::size_t{dati[i + 2]});
            testo.append(volte, static_cast<char>(dati[i + 3]));
            i += 3;
        } else {
            testo += static_cast<char>(dati[i]);
        }
    }
    return testo;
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
