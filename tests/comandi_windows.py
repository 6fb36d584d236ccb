#!/usr/bin/env python3
"""The Windows programs and their command interpreter, under Wine.

A stand-in interpreter (interprete.exe, set as COMSPEC) records each command a
program hands to it. Each program must give TITLE with its title, COLOR with
its colours and, after the answer, PAUSE, in that order and nothing else. With
standard output a pipe, as terminals of the mintty kind give it, and standard
input held open, the question must arrive before the program waits.

Wine takes COMSPEC from its own settings, not from the Unix environment, so it
is set inside the interpreter that starts the program.

    comandi_windows.py --lanciatore WINE --interprete EXE --intero EXE --decimali EXE
"""

import os
import select
import shutil
import subprocess
import tempfile
import time
import unittest

import testi
from prove import OPZIONI, principale

ATTESA = 60.0  # seconds: Wine may take long to start

PROGRAMMI = [
    (programma["nome"], programma["risposta"] + b"\n", programma["domanda"],
     ["TITLE " + programma["titolo"].decode(), colore, "PAUSE"])
    for programma, colore in ((testi.INTERO, "COLOR f1"), (testi.DECIMALI, "COLOR 1f"))
]


def percorso_wine(percorso):
    """The path as Wine's Z: drive shows it."""
    return "Z:" + os.path.abspath(percorso).replace("/", "\\")


class ProvaComandi(unittest.TestCase):
    def setUp(self):
        # A folder without spaces, for the interpreter's command line; the records land here.
        self.cartella = tempfile.mkdtemp(prefix="comandi-")
        self.addCleanup(shutil.rmtree, self.cartella)
        for nome in ("intero", "decimali", "interprete"):
            shutil.copy(getattr(OPZIONI, nome), os.path.join(self.cartella, f"{nome}.exe"))

    def avvia(self, nome, **opzioni):
        comando = (f"set COMSPEC={percorso_wine(os.path.join(self.cartella, 'interprete.exe'))}"
                   f"&& {nome}.exe")
        return subprocess.Popen([OPZIONI.lanciatore, "cmd", "/c", comando], cwd=self.cartella,
                                **opzioni)

    def comandi(self):
        registro = os.path.join(self.cartella, "comandi.txt")
        if not os.path.exists(registro):
            return []
        with open(registro, "rb") as f:
            comandi = f.read().decode().splitlines()
        os.remove(registro)
        return comandi

    def test_comandi_in_ordine(self):
        for nome, risposta, domanda, attesi in PROGRAMMI:
            with self.subTest(nome):
                for volta in (1, 2):  # now and then Wine fails to start a program at all
                    esito = self.avvia(nome, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE)
                    uscita, errore = esito.communicate(risposta, timeout=ATTESA)
                    if domanda in uscita or volta == 2:
                        break
                self.assertIn(domanda, uscita, errore.decode(errors="replace"))
                self.assertEqual(self.comandi(), attesi)
                self.assertEqual(esito.returncode, 0)
                # The console's colours are the interpreter's alone: no sequence of the program.
                self.assertNotIn(b"\x1b", uscita)

    def domanda_sul_tubo(self, nome, domanda):
        """Starts the program with both ends pipes and the input held open; gives it and what
        came before it asked, or None when Wine ended it without a byte."""
        esito = self.avvia(nome, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(esito.kill)
        letto = b""
        limite = time.monotonic() + ATTESA
        while domanda not in letto:
            resto = limite - time.monotonic()
            self.assertGreater(resto, 0, f"the question did not come before the wait; "
                                         f"the pipe got {letto!r}")
            if select.select([esito.stdout], [], [], resto)[0]:
                parte = os.read(esito.stdout.fileno(), 4096)
                if not parte and not letto:
                    return None
                self.assertTrue(parte, f"the program ended first; the pipe got {letto!r}")
                letto += parte
        return esito, letto

    def test_domanda_prima_di_aspettare(self):
        for nome, risposta, domanda, _ in PROGRAMMI:
            with self.subTest(nome):
                # Now and then Wine fails to start a program at all: once more, then.
                avviato = self.domanda_sul_tubo(nome, domanda) or \
                    self.domanda_sul_tubo(nome, domanda)
                self.assertIsNotNone(avviato, "the program wrote nothing, twice")
                esito, letto = avviato
                # Only now the answer: the program was waiting for it.
                esito.stdin.write(risposta)
                esito.stdin.close()
                letto += esito.stdout.read()
                self.assertEqual(esito.wait(timeout=ATTESA), 0)
                self.assertIn(b"SUDDIVISIONE TAGLI EURO", letto)
                self.comandi()


if __name__ == "__main__":
    principale("lanciatore", "interprete", "intero", "decimali")
