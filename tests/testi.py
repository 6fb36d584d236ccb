"""What the programs write, for the tests: their texts and the terminal sequences around them."""

import re
import signal

ESC = b"\x1b"
SALVA_TITOLO = ESC + b"[22;0t"
RIPRENDI_TITOLO = ESC + b"[23;0t"
COLORI_PREDEFINITI = ESC + b"[0m"
PULISCI_SOTTO = ESC + b"[J"
# While the window is coloured, before each line break and before the invitation.
PULISCI_RIGA = ESC + b"[K"
# A signal or a stop at the start of a row: colours back to the terminal's, the rest of the screen
# cleaned, title popped.
RIPRISTINO = COLORI_PREDEFINITI + PULISCI_SOTTO + RIPRENDI_TITOLO
# After the invitation, the rest of its row coloured; after the key, the colours end before the
# last line break, and the screen below is cleaned.
FINE = PULISCI_RIGA + COLORI_PREDEFINITI + b"\r\n" + PULISCI_SOTTO + RIPRENDI_TITOLO
INVITO = b"Premere un tasto per continuare . . . "
RIFIUTO_INTERO = b"tagli-intero: serve un numero intero di euro, da -2147483648 a 2147483647"
RIFIUTO_DECIMALI = b"tagli-decimali: serve un numero da -999999.99 a 9999999.99, col punto decimale"
FUORI_INTERO = b"tagli-intero: importo fuori intervallo, che va da -2147483648 a 2147483647"
FUORI_DECIMALI = b"tagli-decimali: importo fuori intervallo, che va da -999999.99 a 9999999.99"
# The notes for an amount written the Italian way, with what was read in place of {}.
NOTA_INTERO = b"tagli-intero: letto {}: scrivi solo le cifre, come in 1500"
NOTA_DECIMALI = b"tagli-decimali: letto {}: migliaia senza punti, centesimi col punto"
# Under the sanitizers, the fault signals they catch go to them once the terminal is put back.
DEI_SANITIZZATORI = {signal.SIGSEGV: b"SEGV", signal.SIGBUS: b"BUS", signal.SIGFPE: b"FPE"}

INTERO = {
    "nome": "intero",
    "titolo": b"SUDDIVISIONE IMPORTO IN TAGLI EURO (CIFRA INTERA)",
    "colori": ESC + b"[107;34m",
    "domanda": b"Dammi lo stipendio   : ",
    "risposta": b"388",
    "rifiuto": RIFIUTO_INTERO,
    "intestazione": b"SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA",
}
DECIMALI = {
    "nome": "decimali",
    "titolo": b"SUDDIVISIONE IMPORTO IN TAGLI EURO (CIFRA CON DECIMALI)",
    "colori": ESC + b"[44;97m",
    "domanda": b"Inserisci la cifra da suddividere : ",
    "risposta": b"12.34",
    "rifiuto": RIFIUTO_DECIMALI,
    "intestazione": b"SUDDIVISIONE TAGLI EURO PARTE DECIMALE",
}


def ripristino(programma):
    """A signal or a stop at the question or the pause, in the middle of a row: the screen below
    cleaned, the cursor's row coloured again to the margin, then colours reset and title popped."""
    return (COLORI_PREDEFINITI + PULISCI_SOTTO + programma["colori"] + PULISCI_RIGA
            + COLORI_PREDEFINITI + RIPRENDI_TITOLO)


def ripristinato(finale):
    """The bytes end with the terminal put back: after a signal, or after the key. After the last
    line, a stop takes the title off and its continue puts it back, and a continue that finds the
    program running writes it again; the end takes it off all the same."""
    finale = re.sub(b"(?:(?:" + re.escape(RIPRENDI_TITOLO + SALVA_TITOLO) + b")?" + re.escape(ESC)
                    + b"]2;[^\x07]*\x07)+(?=" + re.escape(RIPRENDI_TITOLO) + b"$)", b"", finale)
    return finale.endswith((RIPRISTINO, ripristino(INTERO), ripristino(DECIMALI),
                            FINE[len(PULISCI_RIGA):]))


# The program's own line end before a text written again on a fresh row, as the terminal's ONLCR
# turns it: never over the row the kernel holds.
RIGA_NUOVA = b"\r\r\n"


def riscritture(scritto, testo):
    """The question or the invitation written again on a fresh row of its own."""
    return scritto.count(RIGA_NUOVA + testo)


def vestizione(programma):
    """What the terminal receives before the question."""
    return (SALVA_TITOLO + ESC + b"]2;" + programma["titolo"] + b"\x07" + programma["colori"]
            + PULISCI_SOTTO)


def nome_del_segnale(segnale):
    """sigterm, sigrtmin piu 5: the signal's name as the terminal's rows give it, with no
    character that would not paste into a CTest pattern."""
    if segnale in set(signal.Signals):
        return signal.Signals(segnale).name.lower()
    return f"sigrtmin piu {segnale - signal.SIGRTMIN}"
