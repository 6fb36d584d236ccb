#!/usr/bin/env python3
"""Whole coloured lines on a terminal that does not colour the lines that scroll in.

kitty erases with the current background (ESC [ K, ESC [ J) but brings new lines in,
when the screen scrolls, in its own colours. pyte draws the same way, except that its
ESC [ J skips the cells never written on a row; the screen below fills them as a
terminal does. Each case starts a program on a pseudo-terminal whose window is full,
so everything it writes scrolls, answers, and at the pause checks every cell from the
question's row to the bottom: all of them must have the window's background.

A line that reaches the right margin exactly leaves the cursor waiting there to wrap,
and there ESC [ K erases the line's last character. libvterm draws that as xterm does:
with --schermo, lines as wide as the window are checked whole on it.

    righe_intere.py --intero PATH --decimali PATH [--schermo PATH] [unittest options]
"""

import fcntl
import os
import signal
import struct
import subprocess
import termios
import unittest

import pyte

import testi
from prove import OPZIONI, principale
from pseudoterminale import LatoMaster, disegna

RIGHE, COLONNE = 30, 80
INVITO = testi.INVITO
# Program, window background, question.
INTERO = ("intero", "white", testi.INTERO["domanda"].decode())
DECIMALI = ("decimali", "blue", testi.DECIMALI["domanda"].decode())


class Schermo(pyte.Screen):
    """ESC [ J fills whole rows, as a terminal does; new lines still scroll in uncoloured."""

    def erase_in_display(self, how=0, private=False):
        righe = {0: range(self.cursor.y + 1, self.lines), 1: range(self.cursor.y)}.get(
            how, range(self.lines))
        for y in righe:
            riga = self.buffer[y]
            for x in range(self.columns):
                riga[x] = self.cursor.attrs
        if how in (0, 1):
            self.erase_in_line(how)


class Esecuzione(LatoMaster):
    """A program on a new pseudo-terminal, started in its own session."""

    def __init__(self, nome, colonne=COLONNE):
        super().__init__(*os.openpty())
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", RIGHE, colonne, 0, 0))
        self.processo = subprocess.Popen(
            [getattr(OPZIONI, nome)], stdin=self.slave, stdout=self.slave, stderr=self.slave,
            start_new_session=True,
            env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-kitty"})

    def chiudi(self):
        if self.processo.poll() is None:
            self.processo.send_signal(signal.SIGKILL)
        self.processo.wait()
        os.close(self.master)
        os.close(self.slave)


def fino_alla_pausa(programma, domanda, battuto, colonne=COLONNE):
    """What the terminal gets from the start to the pause, after `battuto` at the question."""
    esecuzione = Esecuzione(programma, colonne)
    try:
        dopo = esecuzione.aspetta(domanda.encode())
        esecuzione.scrivi(battuto)
        esecuzione.aspetta(INVITO, dopo)
        esecuzione.aspetta_modi(lambda modi: not modi[3] & termios.ICANON)  # the key wait
        return esecuzione.leggi_tutto()
    finally:
        esecuzione.chiudi()


class ProvaRigheIntere(unittest.TestCase):
    # Name, program, what is typed at the question, the window's width.
    CASI = [
        ("intero, an amount", INTERO, b"388\r", COLONNE),
        ("decimali, an amount", DECIMALI, b"12.34\r", COLONNE),
        ("intero, a refusal on standard error", INTERO, b"abc\r", COLONNE),
        ("decimali, a refusal on standard error", DECIMALI, b"abc\r", COLONNE),
        ("decimali, a refusal longer than the window is wide", DECIMALI, b"1e9\r", COLONNE),
        ("intero, Ctrl-D at the question", INTERO, b"\x04", COLONNE),
        # The 38 characters of the invitation wrap: the row they wrap into is coloured too.
        ("intero, the invitation wrapping", INTERO, b"388\r", 37),
    ]

    def test_al_fondo_di_una_finestra_piena(self):
        for nome, (programma, sfondo, domanda), battuto, colonne in self.CASI:
            with self.subTest(nome):
                schermo = Schermo(colonne, RIGHE)
                flusso = pyte.ByteStream(schermo)
                flusso.feed(b"".join(b"%d\r\n" % n for n in range(1, 61)))  # as after seq 60
                flusso.feed(fino_alla_pausa(programma, domanda, battuto, colonne))
                testi = schermo.display
                righe_domanda = [y for y, testo in enumerate(testi) if testo.startswith(domanda)]
                self.assertTrue(righe_domanda, "\n".join(testi))
                for y in range(righe_domanda[-1], RIGHE):
                    colori = {schermo.buffer[y][x].bg for x in range(colonne)}
                    self.assertEqual(colori, {sfondo},
                                     f"row {y} {testi[y]!r}; the screen:\n" + "\n".join(testi))


class ProvaMargine(unittest.TestCase):
    # Program, what is typed, the window's width, a text as wide as the window or a few times as wide.
    CASI = [
        (DECIMALI, b"12.34\r", 37, "PARTE INTERA della cifra immessa : 12"),
        (INTERO, b"388\r", 44, "SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA"),
        (DECIMALI, b"1e9\r", 25, "tagli-decimali: importo fuori intervallo, che va da -999999.99 a 9999999.99"),
        # The answer ends the row and is ended by Ctrl-D twice: the program ends its line.
        (INTERO, b"12\x04\x04", 25, "Dammi lo stipendio   : 12"),
    ]

    def setUp(self):
        if not OPZIONI.schermo:
            self.skipTest("no --schermo given")

    def test_righe_larghe_quanto_la_finestra(self):
        for (programma, sfondo, domanda), battuto, colonne, testo in self.CASI:
            with self.subTest(testo[:20], colonne=colonne):
                self.assertEqual(len(testo) % colonne, 0)
                byte = fino_alla_pausa(programma, domanda, battuto, colonne)
                righe = [scritta for _, scritta in disegna(byte, RIGHE, colonne)[0]]
                self.assertIn(testo, "".join(righe), "\n".join(righe))


if __name__ == "__main__":
    principale("intero", "decimali")
