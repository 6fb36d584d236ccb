#!/usr/bin/env python3
"""The Windows programs in a real console of Wine, with Wine's command interpreter.

Wine gives a program started from a Unix terminal a Windows console of its own on that
terminal: the programs see a console (their standard handles are console handles), the
interpreter's PAUSE reads the console's keys, and what the console shows comes out on the
terminal. Each case runs on a new pseudo-terminal, types as a person types, and looks at the
text the console shows.

    console_windows.py --lanciatore WINE --intero EXE [unittest options]
"""

import os
import pty
import re
import shutil
import subprocess
import tempfile
import termios
import time
import unittest

import testi
from prove import OPZIONI, principale
from pseudoterminale import LatoMaster

ATTESA = 60.0  # seconds: Wine may take long to start
DOMANDA = testi.INTERO["domanda"]
RIFIUTO = testi.RIFIUTO_INTERO
# Wine's own PAUSE, in the language of this Wine.
INVITO = re.compile(rb"Press any key to continue|Premere un tasto per continuare")
SEQUENZE = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07")


def titoli(byte):
    """The titles the console has set on the terminal, in order."""
    return re.findall(rb"\x1b\][02];([^\x07]*)\x07", byte)


def colori_correnti(byte):
    """The text's and the background's SGR colour after the bytes, None for the default."""
    testo = sfondo = None
    for parametri in re.findall(rb"\x1b\[([0-9;]*)m", byte):
        for codice in map(int, [p or b"0" for p in parametri.split(b";")]):
            if codice == 0:
                testo = sfondo = None
            elif 30 <= codice <= 37 or 90 <= codice <= 97:
                testo = codice
            elif 40 <= codice <= 47 or 100 <= codice <= 107:
                sfondo = codice
    return testo, sfondo


class Console(LatoMaster):
    """An interpreter of Wine on a new pseudo-terminal: Wine makes it a console. Reads as every
    master side here does; what the console shows is looked at without the terminal's sequences."""

    ATTESA = ATTESA

    def __init__(self, argomenti, cartella=None):
        super().__init__(*pty.openpty())
        cartella = cartella or os.path.dirname(os.path.abspath(OPZIONI.intero))
        self.processo = subprocess.Popen([OPZIONI.lanciatore, "cmd"] + argomenti, stdin=self.slave,
                                         stdout=self.slave, stderr=self.slave, cwd=cartella,
                                         start_new_session=True)

    def testo(self):
        """What the console has shown, without the terminal's sequences."""
        return SEQUENZE.sub(b"", self.letto)

    def aspetta_testo(self, trovato):
        """Reads until trovato(text) holds; fails after ATTESA seconds."""
        limite = time.monotonic() + ATTESA
        while not trovato(self.testo()):
            if time.monotonic() > limite:
                raise AssertionError(f"not shown in time; the console shows: {self.testo()[-400:]!r}")
            self.leggi(0.1)

    def scrivi(self, byte):
        # Once Wine reads the keys itself: until it turns the terminal's line editing off, an Enter
        # reaches it as a line feed, which its prompt does not take as Enter.
        limite = time.monotonic() + ATTESA
        while self.processo.poll() is None and termios.tcgetattr(self.master)[3] & termios.ICANON:
            if time.monotonic() > limite:
                raise AssertionError("the console never took the terminal's keys")
            self.leggi(0.05)
        # In pieces, as keys come: the console reads its input as it arrives.
        for inizio in range(0, len(byte), 512):
            os.write(self.master, byte[inizio:inizio + 512])
            time.sleep(0.01)

    def chiudi(self):
        if self.processo.poll() is None:
            self.processo.kill()
        self.processo.wait()
        os.close(self.master)
        os.close(self.slave)


class ProvaConsole(unittest.TestCase):
    def console(self, *argomenti):
        console = Console(list(argomenti))
        self.addCleanup(console.chiudi)
        return console

    def alla_pausa_fino_al_tasto(self, console):
        """The invitation shows, and the window stays at the pause until a key is pressed."""
        console.aspetta_testo(lambda t: INVITO.search(t))
        console.leggi_per(1.0)
        self.assertIsNone(console.processo.poll(), "the pause ended before any key")
        console.scrivi(b"x")
        return console.processo.wait(timeout=ATTESA)

    def test_risposta_lunga_poi_pausa(self):
        # The whole line is the answer, however long: PAUSE waits for a key pressed after it.
        for nome, riga, stato in (("4200 cifre", b"1" * 4200, 1),
                                  ("abc e 4300 spazi", b"abc" + b" " * 4300, 1)):
            with self.subTest(nome):
                console = self.console("/c", "tagli-intero.exe")
                console.aspetta_testo(lambda t: DOMANDA in t)
                console.scrivi(riga + b"\r")
                self.assertEqual(self.alla_pausa_fino_al_tasto(console), stato)

    def test_secondo_invio_subito_dopo_la_risposta(self):
        # An Enter typed after the answer's is not the pause's key: the tables stay readable.
        console = self.console("/c", "tagli-intero.exe")
        console.aspetta_testo(lambda t: DOMANDA in t)
        console.scrivi(b"388\r\r")
        self.assertEqual(self.alla_pausa_fino_al_tasto(console), 0)

    def test_secondo_invio_con_l_uscita_in_un_file(self):
        # Standard output a file, standard input the console: the Enter after the answer's is
        # not the pause's key either, and the file holds the tables and the invitation.
        with tempfile.TemporaryDirectory() as cartella:
            shutil.copy(OPZIONI.intero, os.path.join(cartella, "tagli-intero.exe"))
            console = Console(["/c", "tagli-intero.exe > out.txt"], cartella=cartella)
            self.addCleanup(console.chiudi)
            uscita = os.path.join(cartella, "out.txt")

            def nel_file(testo):
                with open(uscita, "rb") as f:
                    return testo in f.read()
            limite = time.monotonic() + ATTESA
            while not (os.path.exists(uscita) and nel_file(DOMANDA)):
                self.assertLess(time.monotonic(), limite, "the question is not in the file")
                console.leggi(0.05)
            console.scrivi(b"388\r\r")
            while not nel_file(b"continu"):
                self.assertLess(time.monotonic(), limite, "the invitation is not in the file")
                console.leggi(0.05)
            console.leggi_per(1.0)  # a check in itself: the pause still waits
            self.assertIsNone(console.processo.poll(), "the second Enter ended the pause")
            console.scrivi(b"x")
            self.assertEqual(console.processo.wait(timeout=ATTESA), 0)
            self.assertTrue(nel_file(testi.INTERO["intestazione"]))

    def test_secondo_invio_con_l_uscita_in_una_pipe(self):
        # Standard output a pipe, standard input the console: the second Enter is not the
        # pause's key either, and a key pressed afterwards ends it. (The status is the reader's:
        # Wine's findstr, which reads the pipe to its end.)
        console = self.console("/c", "tagli-intero.exe | findstr x")
        console.leggi_per(3.0)  # Wine starts both; the question waits in the pipe
        console.scrivi(b"388\r\r")
        console.leggi_per(2.0)  # a check in itself: the pause still waits
        self.assertIsNone(console.processo.poll(), "the second Enter ended the pause")
        console.scrivi(b"x")
        console.processo.wait(timeout=ATTESA)

    def test_dal_prompt_tiene_titolo_e_colori(self):
        # Run from an open prompt, the window keeps the program's title and colours once it
        # ends, as the interpreter keeps them; COLOR alone and TITLE put them back.
        console = self.console()
        al_prompt = re.compile(rb">\s*$")
        console.aspetta_testo(al_prompt.search)
        console.scrivi(b"tagli-intero.exe\r")
        console.aspetta_testo(lambda t: DOMANDA in t)
        console.scrivi(b"388\r")
        console.aspetta_testo(INVITO.search)
        console.leggi_per(0.3)
        console.scrivi(b"x")
        console.aspetta_testo(lambda t: al_prompt.search(INVITO.split(t)[-1]))
        self.assertEqual(titoli(console.letto)[-1:], [testi.INTERO["titolo"]])
        voluti = {int(c) for c in re.findall(rb"\d+", testi.INTERO["colori"])}
        self.assertEqual(set(colori_correnti(console.letto)), voluti)
        for comando, fatto in ((b"COLOR", lambda: self.assertEqual(
                colori_correnti(console.letto), (None, None))), (b"TITLE Prompt", lambda: (
                    self.assertEqual(titoli(console.letto)[-1:], [b"Prompt"])))):
            prima = len(console.testo())
            console.scrivi(comando + b"\r")
            console.aspetta_testo(lambda t, prima=prima: al_prompt.search(t[prima:]))
            console.leggi_per(0.3)
            fatto()
        console.scrivi(b"exit\r")
        console.processo.wait(timeout=ATTESA)

    def test_riga_lunga_dal_prompt_non_va_all_interprete(self):
        # From an open command prompt: the end of a long answer is not run by the interpreter.
        console = self.console()
        console.aspetta_testo(lambda t: re.search(rb">\s*$", t))
        console.scrivi(b"tagli-intero.exe\r")
        console.aspetta_testo(lambda t: DOMANDA in t)
        console.scrivi(b"abc" + b" " * 4300 + b"echo ESEGUITO DA CMD\r")
        console.aspetta_testo(lambda t: INVITO.search(t))
        console.leggi_per(0.5)
        console.scrivi(b"x")
        console.leggi_per(1.0)
        console.scrivi(b"\rexit\r")  # the Enter first, should the key have gone to the prompt
        console.processo.wait(timeout=ATTESA)
        console.leggi_per(0.2)
        # The command's echo, in the answer, is on the screen; its output must not be.
        eseguito = [r for r in re.split(rb"[\r\n]+", console.testo())
                    if r.strip().endswith(b"ESEGUITO DA CMD")
                    and not r.strip().endswith(b"echo ESEGUITO DA CMD")]
        self.assertEqual(eseguito, [], console.testo()[-600:])

    def test_rifiuto_con_l_ingresso_da_una_pipe(self):
        # No echo has ended the question's row: the refusal starts a row of its own.
        console = self.console("/c", "echo abc| tagli-intero.exe")
        self.assertEqual(console.processo.wait(timeout=ATTESA), 1)
        console.leggi_per(0.2)
        self.assertRegex(console.testo(), re.escape(DOMANDA) + rb"\s*\r\n" + re.escape(RIFIUTO))

    def test_cifra_dall_ingresso_da_una_pipe(self):
        # The tables' own line end ends the question's row: no blank row between them.
        console = self.console("/c", "echo 388| tagli-intero.exe")
        self.assertEqual(console.processo.wait(timeout=ATTESA), 0)
        console.leggi_per(0.2)
        self.assertRegex(console.testo(), re.escape(DOMANDA) + rb"[ \r]*\n"
                         + re.escape(testi.INTERO["intestazione"]))


if __name__ == "__main__":
    principale("lanciatore", "intero")
