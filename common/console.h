// I comandi della console. Su Windows vanno all'interprete dei comandi;
// altrove li interpreta un piccolo sostituto che parla al terminale.
#pragma once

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

// "PAUSE": scrive l'invito a premere un tasto e ne aspetta uno.
void pausa();

// Rimette il terminale come era prima del primo comando. Si puo' chiamare
// piu' volte; lo standard output va svuotato prima. Falso se una scrittura
// della console non e' andata a buon fine.
bool ripristinaConsole();
