// I comandi della console. Su Windows vanno all'interprete dei comandi;
// altrove li interpreta un piccolo sostituto che parla al terminale.
#pragma once

#include <cstdarg>
#include <cstdio>

#if defined(__GNUC__)
#define TAGLI_COME_PRINTF __attribute__((format(printf, 1, 2)))
#else
#define TAGLI_COME_PRINTF
#endif

// "TITLE <titolo>": la finestra prende il titolo.
void impostaTitolo(const char* comando);

// "COLOR <s><t>": due cifre esadecimali nella numerazione della console
// di Windows, sfondo e testo (1 blu, f bianco brillante).
void impostaColori(const char* comando);

// Scrive la domanda senza andare a capo e la mostra prima che il programma aspetti la
// risposta; se il programma e' fermato mentre aspetta, alla ripresa in primo piano la riscrive.
void scriviDomanda(const char* domanda);

// La risposta e' stata letta, accettata o no, fino al carattere fine (EOF alla fine
// dell'ingresso): la domanda non si riscrive piu'. Se l'eco del terminale non ha chiuso la riga
// della risposta sotto la domanda, la chiude. errno resta quello della lettura.
void rispostaLetta(int fine);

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
// nemmeno la risposta.
bool pausa();

// Rimette il terminale come era prima del primo comando. Si puo' chiamare
// piu' volte; lo standard output va svuotato prima. Da' 0, o l'errno di una
// scrittura della console che non e' andata a buon fine.
int ripristinaConsole();
