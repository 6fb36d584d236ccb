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

// Scrive la domanda senza andare a capo, la mostra, e legge la risposta; fine prende il
// carattere che ha chiuso il numero (EOF alla fine dell'ingresso). Dopo un erroreLettura, errno
// dice ancora perche'.
Lettura chiediIntero(const char* domanda, std::int32_t& stipendio, int& fine);
Lettura chiediDecimale(const char* domanda, double& stipendio, int& fine);

// Il numero e' finito su uno dei separatori: un importo scritto all'italiana (12,50, 1.500, 1'000),
// di cui si e' letta solo la prima parte.
bool allItaliana(int fine, const char* separatori);

// Una nota su standard error, a inizio riga come un rifiuto: l'importo letto e come scriverlo.
// Non cambia ne' l'uscita ne' lo stato.
void annota(const char* programma, const char* letto, const char* consiglio);

// Spiega su standard error perche' la risposta non va, fa la pausa perche' il messaggio si
// possa leggere, e termina con uscitaRifiutata; con uscitaErrore se il tasto non si e' potuto
// leggere o l'uscita scrivere.
int rifiuta(const char* programma, const char* motivo);

// Come rifiuta, per un ingresso che non si e' potuto leggere: il motivo e' errno, detto una
// volta sola, e lo stato uscitaErrore. Su un terminale che non ha dato la risposta, niente pausa.
int nonLetto(const char* programma);

// Fa la pausa e termina con lo stato dato; se il tasto non si e' potuto leggere, lo dice e
// termina con uscitaErrore.
int concludi(const char* programma, int stato);

// Svuota lo standard output, rimette a posto il terminale e da' lo stato
// di uscita: quello chiesto, o uscitaErrore se la scrittura e' fallita.
int termina(const char* programma, int stato);
