// Le due parti di una cifra con i decimali, trovate come testo e non con l'aritmetica.
#pragma once

#include <cstdint>

// Le dimensioni fissano la cifra piu' lunga: al piu' 10 caratteri con due
// decimali, quindi al piu' 7 prima del punto, segno compreso.
struct TestiCifra {
    char appoStipendio[11];  // la cifra con due decimali
    char appoIntS[8];        // i caratteri prima del punto, segno compreso
    char appoDecS[3];        // le due cifre dopo il punto
};

// Scrive stipendio con due decimali e lo taglia al punto. Falso se il testo
// supera i 10 caratteri (oltre 9999999.99 o sotto -999999.99, anche per
// arrotondamento) o non ha un punto (infiniti e non numeri).
bool tagliaCifra(double stipendio, TestiCifra& testi);

struct PartiCifra {
    std::int32_t stipendioInt;  // gli euro
    std::int32_t stipendioDec;  // i centesimi, con il segno della cifra
};

// Converte i due testi. I centesimi prendono il segno della cifra, cosi'
// euro e centesimi suddivisi si sommano sempre alla cifra mostrata.
PartiCifra convertiTesti(const TestiCifra& testi);
