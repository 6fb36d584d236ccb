// Lettura della risposta: un numero, come lo leggono "%d" e "%lf" di scanf,
// ma con memoria fissa qualunque sia la lunghezza della riga e con i limiti controllati.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

enum class Lettura {
    riuscita,         // il valore e' stato scritto
    nonNumero,        // lettere, un segno da solo, riga vuota o fine dell'input
    fuoriIntervallo,  // un intero oltre i 32 bit con segno
    erroreLettura     // l'ingresso non si e' potuto leggere (errno dice perche')
};

// Salta gli spazi (righe vuote comprese), poi un segno facoltativo e le cifre.
// Il numero finisce al primo carattere che non puo' continuarlo; il resto della
// riga non viene letto (al piu' quel carattere).
// Un errore di lettura prima di un numero da' erroreLettura; uno dopo le sue cifre lo chiude.
// fine, se c'e', prende l'ultimo carattere letto, quello che ha chiuso il numero (EOF alla fine
// dell'ingresso o a un errore).
Lettura leggiIntero(std::FILE* ingresso, std::int32_t& valore, int* fine = nullptr);

// Da dove si legge: prima i byte gia' presi dal file (una riga battuta prima della domanda), poi
// il file. aspetta, se c'e', attende prima di ogni lettura del file che abbia da dare, perche'
// non dia EAGAIN (un terminale lasciato non bloccante). Senza l'uno ne' l'altro, il solo file.
struct Ingresso {
    std::FILE* file;
    const char* preso;
    std::size_t lungPreso;
    void (*aspetta)(std::FILE* file);
};
Lettura leggiIntero(const Ingresso& ingresso, std::int32_t& valore, int* fine = nullptr);

// Come sopra, per un numero con la virgola mobile: cifre con un punto
// facoltativo, un esponente facoltativo (1e2), la forma esadecimale (0x1.8p3),
// inf e infinity. Un esponente incompleto (1e, 1e+) viene ignorato, come fa la
// libreria C. nan non e' una cifra: nonNumero. Il valore e' arrotondato al
// double piu' vicino anche per righe di milioni di cifre.
Lettura leggiDecimale(std::FILE* ingresso, double& valore, int* fine = nullptr);
Lettura leggiDecimale(const Ingresso& ingresso, double& valore, int* fine = nullptr);
