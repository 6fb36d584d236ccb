// I comandi della console. Su Windows vanno all'interprete dei comandi;
// altrove li interpreta un piccolo sostituto che parla al terminale.
#pragma once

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
// risposta; se il programma e' fermato mentre aspetta, alla ripresa la riscrive.
void scriviDomanda(const char* domanda);

// La risposta e' stata letta, accettata o no: la domanda non si riscrive piu'.
// errno resta quello della lettura.
void rispostaLetta(bool accettata);

// Scrive sullo standard output, come printf. Mentre la finestra e' tinta, ogni riga si tinge
// fino al margine prima di andare a capo: alcuni terminali (kitty) non tingono le righe che
// entrano scorrendo.
void stampa(const char* formato, ...) TAGLI_COME_PRINTF;

// Lo stesso per un messaggio sullo standard error.
void stampaErrore(const char* formato, ...) TAGLI_COME_PRINTF;

// "PAUSE": scrive l'invito a premere un tasto e ne aspetta uno.
void pausa();

// Rimette il terminale come era prima del primo comando. Si puo' chiamare
// piu' volte; lo standard output va svuotato prima. Falso se una scrittura
// della console non e' andata a buon fine.
bool ripristinaConsole();
