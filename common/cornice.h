// La cornice di un'esecuzione: la domanda, il rifiuto di una risposta, la fine.
#pragma once

#include <cstdint>

#include "lettura.h"

// Gli stati di uscita dei programmi.
enum StatoUscita : int {
    uscitaRiuscita = 0,   // la cifra e' stata suddivisa
    uscitaRifiutata = 1,  // la risposta non era una cifra accettata
    uscitaErrore = 2      // l'ingresso non si e' potuto leggere o l'uscita scrivere
};

// Scrive la domanda senza andare a capo, la mostra, e legge la risposta. Dopo un
// erroreLettura, errno dice ancora perche'.
Lettura chiediIntero(const char* domanda, std::int32_t& stipendio);
Lettura chiediDecimale(const char* domanda, double& stipendio);

// Spiega su standard error perche' la risposta non va, fa la pausa perche'
// il messaggio si possa leggere, e termina con uscitaRifiutata.
int rifiuta(const char* programma, const char* motivo);

// Come rifiuta, per un ingresso che non si e' potuto leggere: il motivo e' errno, lo stato
// uscitaErrore.
int nonLetto(const char* programma);

// Fa la pausa e termina con lo stato dato; se il tasto non si e' potuto leggere, lo dice e
// termina con uscitaErrore.
int concludi(const char* programma, int stato);

// Svuota lo standard output, rimette a posto il terminale e da' lo stato
// di uscita: quello chiesto, o uscitaErrore se la scrittura e' fallita.
int termina(const char* programma, int stato);
