// I comandi della console. Su Windows vanno all'interprete dei comandi;
// altrove li interpreta un piccolo sostituto che parla al terminale.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

#if defined(__GNUC__)
#define TAGLI_COME_PRINTF __attribute__((format(printf, 1, 2)))
#else
#define TAGLI_COME_PRINTF
#endif

// La finestra prende il titolo: su Windows col comando "TITLE <titolo>".
void impostaTitolo(const char* titolo);

// Sfondo e testo di tutta la finestra, due cifre esadecimali nella numerazione della console di
// Windows (1 blu, f bianco brillante): su Windows col comando "COLOR <sfondo><testo>".
void impostaColori(const char* colori);

// Scrive la domanda senza andare a capo e la mostra prima che il programma aspetti la risposta.
// Una riga battuta prima, sul terminale della domanda, la prende subito: la domanda la mostra
// dopo di se', e lungPresa ne prende i byte, che la lettura legge per primi. Da' la riga presa.
const char* scriviDomanda(const char* domanda, std::size_t& lungPresa);

// Come aspettare che lo standard input abbia da dare, perche' una lettura non bloccante non dia
// EAGAIN (un terminale lasciato non bloccante): la funzione da dare alla lettura, o nullptr.
using AttesaIngresso = void (*)(std::FILE* ingresso);
AttesaIngresso attesaIngresso();

// La risposta e' stata letta, accettata o no, fino al carattere fine (EOF alla fine
// dell'ingresso): la domanda non si riscrive piu'. Se l'eco del terminale non ha chiuso la riga
// della risposta sotto la domanda, la chiude. errno resta quello della lettura.
void rispostaLetta(int fine);

// Lo standard output, svuotato, non si e' potuto scrivere: nessuno vedrebbe la domanda.
bool uscitaFallita();

// Scrive sullo standard output, come printf; sul terminale dello standard output al piu' 511
// caratteri per chiamata. Mentre la finestra e' tinta, ogni riga si tinge fino al margine:
// alcuni terminali (kitty, tmux) non tingono le righe che entrano scorrendo.
void stampa(const char* formato, ...) TAGLI_COME_PRINTF;

// Lo stesso per un messaggio sullo standard error, che su un terminale comincia a inizio riga.
void stampaErrore(const char* formato, ...) TAGLI_COME_PRINTF;

// Il testo di stampa() e di stampaErrore(), su stdout o su stderr: lo scrive la piattaforma.
void stampaSu(std::FILE* flusso, const char* formato, std::va_list argomenti);

// "PAUSE": scrive l'invito a premere un tasto e ne aspetta uno. Falso se lo standard input
// non si e' potuto leggere, errno dice perche'; senza invito se il terminale non ha dato
// nemmeno la risposta; senza attesa se lo standard output non si e' potuto scrivere.
bool pausa();

// Rimette il terminale come era prima del primo comando. Si puo' chiamare
// piu' volte; lo standard output va svuotato prima. Da' 0, o l'errno di una
// scrittura della console che non e' andata a buon fine.
int ripristinaConsole();
