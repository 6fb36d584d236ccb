#!/usr/bin/env python3
"""The window as a person sees it: both programs under a real interactive bash.

bash runs with job control on a pseudo-terminal of a fixed size; a person's keys
are written to it. Every byte the terminal receives is drawn by libvterm (the
`schermo` driver) and the tests look at the cells: at the question and at the
pause, the program's rows down to the bottom of the window are in the COLOR
background; after the end, the shell's prompt row and everything below it are
in the terminal's own colours.

    finestra.py --schermo PATH --bash PATH --intero PATH --decimali PATH [unittest options]
"""

import argparse
import fcntl
import os
import shlex
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

from pseudoterminale import LatoMaster

RIGHE, COLONNE = 30, 80
ATTESA = 10.0
PREDEFINITO = "."
INVITO = "Premere un tasto per continuare . . . "

PROGRAMMI = {}  # filled from the command line
SCHERMO = []
BASH = []

INTERO = {"nome": "intero", "sfondo": "f", "domanda": "Dammi lo stipendio   : ",
          "risposta": b"388", "rifiuto": "tagli-intero: serve un numero"}
DECIMALI = {"nome": "decimali", "sfondo": "4", "domanda": "Inserisci la cifra da suddividere : ",
            "risposta": b"12.34", "rifiuto": "tagli-decimali: serve un numero"}


class Shell(LatoMaster):
    """An interactive bash on a new pseudo-terminal of RIGHE x COLONNE."""

    ATTESA = ATTESA

    def __init__(self, cartella):
        master, self.slave = os.openpty()
        super().__init__(master)
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", RIGHE, COLONNE, 0, 0))
        ambiente = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
                    "HOME": cartella, "PS1": "$ ", "HISTFILE": "/dev/null", "LC_ALL": "C"}
        self.pid = os.fork()
        if self.pid == 0:
            try:
                os.close(self.master)
                os.setsid()
                fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(self.slave, fd)
                os.close(self.slave)
                os.execve(BASH[0], ["bash", "--norc", "--noprofile", "-i"], ambiente)
            finally:
                os._exit(127)
        self.aspetta_prompt(0)

    def aspetta_prompt(self, dopo):
        """The shell's prompt, written after offset `dopo`, and nothing more for a moment."""
        fine = self.aspetta(b"$ ", dopo)
        self.leggi_tutto()
        return fine

    def aspetta_pausa(self, dopo):
        """The invitation after `dopo`, and the key wait armed on the terminal."""
        fine = self.aspetta(INVITO.encode(), dopo)
        limite = time.monotonic() + ATTESA
        while termios.tcgetattr(self.slave)[3] & termios.ICANON:
            if time.monotonic() > limite:
                raise AssertionError("the pause did not take the terminal")
            time.sleep(0.01)
        return fine

    def lancia(self, programma, dopo_comando=b""):
        dopo = len(self.letto)
        self.scrivi(shlex.quote(PROGRAMMI[programma["nome"]]).encode() + dopo_comando + b"\r")
        return dopo

    def schermo(self):
        """The screen now: a list of (backgrounds, text) per row, and the cursor's row."""
        self.leggi_tutto(0.05)
        uscita = subprocess.run([SCHERMO[0], str(RIGHE), str(COLONNE)], input=self.letto,
                                capture_output=True, check=True).stdout.decode()
        righe = uscita.splitlines()
        celle = [tuple(riga.split("|", 1)) for riga in righe[:RIGHE]]
        return celle, int(righe[RIGHE].split()[1])

    def chiudi(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.master)
        os.close(self.slave)


def disegno(celle):
    return "\n".join(f"{r:2} {sfondi}|{testo}" for r, (sfondi, testo) in enumerate(celle))


class ProvaFinestra(unittest.TestCase):
    def setUp(self):
        cartella = tempfile.TemporaryDirectory()
        self.addCleanup(cartella.cleanup)
        self.shell = Shell(cartella.name)
        self.addCleanup(self.shell.chiudi)

    def riga_di(self, celle, testo):
        """The last row that shows `testo`."""
        righe = [r for r, (_, t) in enumerate(celle) if testo in t]
        self.assertTrue(righe, f"{testo!r} is not on the screen:\n{disegno(celle)}")
        return righe[-1]

    def vestita_da(self, programma, testo):
        """Every cell from the row showing `testo` to the bottom is in the program's background."""
        celle, _ = self.shell.schermo()
        prima = self.riga_di(celle, testo)
        for r in range(prima, RIGHE):
            self.assertEqual(celle[r][0], programma["sfondo"] * COLONNE,
                             f"row {r} is not dressed:\n{disegno(celle)}")
        return celle, prima

    def pulita_dal_prompt(self):
        """The prompt's row and every row below it are in the terminal's own colours."""
        celle, cursore = self.shell.schermo()
        self.assertTrue(celle[cursore][1].startswith("$ "), disegno(celle))
        for r in range(cursore, RIGHE):
            self.assertEqual(celle[r][0], PREDEFINITO * COLONNE,
                             f"row {r} keeps the program's colours:\n{disegno(celle)}")
        return celle, cursore

    def fino_alla_fine(self, programma, dopo):
        """From the question: answer, pause, key; the block stays, the shell's rows are clean."""
        self.shell.scrivi(programma["risposta"] + b"\r")
        dopo = self.shell.aspetta_pausa(dopo)
        celle, prima = self.vestita_da(programma, programma["domanda"])
        self.shell.scrivi(b"x")
        self.shell.aspetta_prompt(dopo)
        celle, cursore = self.pulita_dal_prompt()
        # The colours end exactly with the program's last line, the invitation's.
        self.assertEqual(self.riga_di(celle, INVITO), cursore - 1)
        for r in range(prima, cursore):
            self.assertEqual(celle[r][0], programma["sfondo"] * COLONNE, disegno(celle))

    def per_entrambi(self, prova):
        for programma in (INTERO, DECIMALI):
            with self.subTest(programma["nome"]):
                prova(programma)
                # As clear(1) does, without needing it: home, erase the screen and the scrollback.
                self.shell.scrivi(b"printf '\\033[H\\033[2J\\033[3J'\r")
                self.shell.aspetta_prompt(len(self.shell.letto))

    def alla_domanda(self, programma):
        """Starts the program; gives the offset after its question."""
        dopo = self.shell.lancia(programma)
        return self.shell.aspetta(programma["domanda"].encode(), dopo)

    def alla_pausa(self, programma):
        """Starts the program and answers; gives the offset after the invitation."""
        dopo = self.alla_domanda(programma)
        self.shell.scrivi(programma["risposta"] + b"\r")
        return self.shell.aspetta_pausa(dopo)

    def ctrl_z(self, dopo):
        """Ctrl-Z; gives the offset after bash's report and its prompt."""
        self.shell.scrivi(b"\x1a")
        return self.shell.aspetta_prompt(self.shell.aspetta(b"Stopped", dopo))

    def fino_alla_fermata(self, dopo, perche):
        """Enter until bash reports the job stopped (it tells at its next prompt)."""
        limite = time.monotonic() + ATTESA
        while b"Stopped" not in self.shell.letto[dopo:]:
            self.assertLess(time.monotonic(), limite, perche)
            self.shell.scrivi(b"\r")
            self.shell.aspetta_prompt(len(self.shell.letto))
        return len(self.shell.letto)

    def fg_alla_pausa_poi_fine(self, programma, dopo):
        """fg at the pause: the invitation again in a dressed window, then the key and a clean end."""
        self.shell.scrivi(b"fg\r")
        dopo = self.shell.aspetta_pausa(dopo)
        self.vestita_da(programma, INVITO)
        self.shell.scrivi(b"x")
        self.shell.aspetta_prompt(dopo)
        self.pulita_dal_prompt()

    def domanda_a_capo(self, programma):
        """The question, in a dressed window, at the start of its row."""
        celle, prima = self.vestita_da(programma, programma["domanda"])
        self.assertTrue(celle[prima][1].startswith(programma["domanda"]), disegno(celle))

    def test_in_cima_alla_finestra(self):
        def prova(programma):
            dopo = self.alla_domanda(programma)
            _, prima = self.vestita_da(programma, programma["domanda"])
            self.assertLess(prima, 3)
            self.fino_alla_fine(programma, dopo)
        self.per_entrambi(prova)

    def test_in_fondo_a_una_finestra_piena(self):
        def prova(programma):
            self.shell.scrivi(b"seq 100\r")
            self.shell.aspetta_prompt(self.shell.aspetta(b"100\r\n"))
            dopo = self.alla_domanda(programma)
            # The question is on the last row; what scrolls in below keeps the colours.
            _, prima = self.vestita_da(programma, programma["domanda"])
            self.assertEqual(prima, RIGHE - 1)
            self.fino_alla_fine(programma, dopo)
        self.per_entrambi(prova)

    def test_ctrl_z_alla_pausa_poi_fg(self):
        def prova(programma):
            dopo = self.ctrl_z(self.alla_pausa(programma))
            self.pulita_dal_prompt()
            self.fg_alla_pausa_poi_fine(programma, dopo)
        self.per_entrambi(prova)

    def test_ctrl_z_alla_pausa_poi_bg_poi_fg(self):
        def prova(programma):
            inizio = self.ctrl_z(self.alla_pausa(programma))
            # In the background it may not use the terminal: it stops again, undressed.
            self.shell.scrivi(b"bg\r")
            dopo = self.fino_alla_fermata(inizio, "the job did not stop in the background")
            self.pulita_dal_prompt()
            self.assertNotIn(b"\x1b[22;0t", self.shell.letto[inizio:])
            self.assertNotIn(INVITO.encode(), self.shell.letto[inizio:])
            self.fg_alla_pausa_poi_fine(programma, dopo)
        self.per_entrambi(prova)

    def test_ctrl_z_alla_domanda_poi_fg(self):
        def prova(programma):
            dopo = self.ctrl_z(self.alla_domanda(programma))
            self.pulita_dal_prompt()
            self.shell.scrivi(b"fg\r")
            # The question again, on its own line, in a dressed window.
            dopo = self.shell.aspetta(programma["domanda"].encode(), dopo)
            self.domanda_a_capo(programma)
            self.fino_alla_fine(programma, dopo)
        self.per_entrambi(prova)

    def test_avviato_con_la_e_commerciale_poi_fg(self):
        def prova(programma):
            inizio = self.shell.lancia(programma, b" &")
            # In the background: stopped at the question, and the window untouched.
            dopo = self.shell.aspetta(programma["domanda"].encode(),
                                      self.shell.aspetta(b"[1]", inizio))
            self.fino_alla_fermata(dopo, "the job did not stop at the question")
            celle, _ = self.shell.schermo()
            for r, (sfondi, _) in enumerate(celle):
                self.assertEqual(sfondi, PREDEFINITO * COLONNE, f"row {r}:\n{disegno(celle)}")
            self.assertNotIn(b"\x1b", self.shell.letto[inizio:].replace(b"\x1b[?2004h", b"")
                             .replace(b"\x1b[?2004l", b""))
            self.shell.scrivi(b"fg\r")
            dopo = self.shell.aspetta(programma["domanda"].encode(), self.shell.aspetta(b"fg\r\n"))
            self.domanda_a_capo(programma)
            self.fino_alla_fine(programma, dopo)
        self.per_entrambi(prova)

    def test_ctrl_d_alla_domanda(self):
        def prova(programma):
            dopo = self.alla_domanda(programma)
            self.shell.scrivi(b"\x04")
            dopo = self.shell.aspetta_pausa(dopo)
            celle, prima = self.vestita_da(programma, programma["domanda"])
            # The refusal starts its own line, below the question.
            rifiuto = self.riga_di(celle, programma["rifiuto"])
            self.assertEqual(rifiuto, prima + 1, disegno(celle))
            self.assertTrue(celle[rifiuto][1].startswith(programma["rifiuto"]), disegno(celle))
            self.shell.scrivi(b"x")
            self.shell.aspetta_prompt(dopo)
            self.pulita_dal_prompt()
        self.per_entrambi(prova)

    def test_ctrl_c_alla_pausa(self):
        def prova(programma):
            dopo = self.alla_pausa(programma)
            self.shell.scrivi(b"\x03")
            self.shell.aspetta_prompt(dopo)
            self.pulita_dal_prompt()
        self.per_entrambi(prova)


def main():
    argomenti = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for nome in ("schermo", "bash", "intero", "decimali"):
        argomenti.add_argument(f"--{nome}", required=True)
    opzioni, resto = argomenti.parse_known_args()
    SCHERMO.append(os.path.abspath(opzioni.schermo))
    BASH.append(opzioni.bash)
    PROGRAMMI.update(intero=os.path.abspath(opzioni.intero),
                     decimali=os.path.abspath(opzioni.decimali))
    unittest.main(argv=[sys.argv[0]] + resto, verbosity=2)


if __name__ == "__main__":
    main()
