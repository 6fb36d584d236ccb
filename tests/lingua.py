#!/usr/bin/env python3
"""The reason of a read or write error in the user's language, and the amount read the same way
under every locale.

The Italian locale is made in a temporary folder (localedef, LOCPATH) when the system lacks it;
the C library's Italian messages must be installed.

    lingua.py --intero PATH --decimali PATH [unittest options]
"""

import argparse
import fcntl
import os
import pty
import struct
import subprocess
import sys
import tempfile
import termios
import unittest

PROGRAMMI = {}
AMBIENTE_ITALIANO = {}
ITALIANO = "it_IT.UTF-8"


def esegui(programma, ambiente, ingresso=b"", stdin=None, stdout=subprocess.PIPE):
    """Runs a program; gives (status, stdout, stderr)."""
    esito = subprocess.run([PROGRAMMI[programma]], input=None if stdin is not None else ingresso,
                           stdin=stdin, stdout=stdout, stderr=subprocess.PIPE, env=ambiente,
                           timeout=30, check=False)
    return esito.returncode, (esito.stdout or b"").decode(), esito.stderr.decode()


def prepara_italiano(cartella):
    """An environment whose messages are Italian: the system's locale, or one made here."""
    installate = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if "it_IT.utf8" in installate:
        return {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    subprocess.run(["localedef", "-i", "it_IT", "-f", "UTF-8", os.path.join(cartella, ITALIANO)],
                   check=True, capture_output=True)
    return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LOCPATH": cartella}


class ProvaLingua(unittest.TestCase):
    # The locale's variable, its value, a directory read, /dev/full written.
    CASI = [
        ("LANG", ITALIANO, "errore di lettura: È una directory",
         "errore di scrittura: Spazio esaurito sul device"),
        ("LC_ALL", ITALIANO, "errore di lettura: È una directory",
         "errore di scrittura: Spazio esaurito sul device"),
        # Italian words in the C locale's characters: the character set too is the user's.
        ("LC_MESSAGES", ITALIANO, "errore di lettura: ? una directory",
         "errore di scrittura: Spazio esaurito sul device"),
        ("LC_ALL", "C", "errore di lettura: Is a directory",
         "errore di scrittura: No space left on device"),
        (None, None, "errore di lettura: Is a directory",
         "errore di scrittura: No space left on device"),
    ]

    def ambiente(self, variabile, valore):
        ambiente = dict(AMBIENTE_ITALIANO)
        if variabile:
            ambiente[variabile] = valore
        return ambiente

    def test_perche_nella_lingua(self):
        cartella = os.open(os.path.dirname(os.path.abspath(__file__)), os.O_RDONLY)
        self.addCleanup(os.close, cartella)
        for variabile, valore, lettura, scrittura in self.CASI:
            ambiente = self.ambiente(variabile, valore)
            for programma in PROGRAMMI:
                with self.subTest(variabile=variabile, programma=programma):
                    stato, _, errore = esegui(programma, ambiente, stdin=cartella)
                    self.assertEqual((stato, errore), (2, f"tagli-{programma}: {lettura}\n"))
                    with open("/dev/full", "wb") as pieno:
                        stato, _, errore = esegui(programma, ambiente, b"388\n", stdout=pieno)
                    self.assertEqual((stato, errore), (2, f"tagli-{programma}: {scrittura}\n"))

    def test_perche_largo_quanto_la_finestra(self):
        # "È" is two bytes and one column: a message exactly as wide as the window is on the
        # margin, where clearing to the end of the line would erase its last character.
        messaggio = "tagli-intero: errore di lettura: È una directory"
        cartella = os.open(os.path.dirname(os.path.abspath(__file__)), os.O_RDONLY)
        self.addCleanup(os.close, cartella)
        for colonne, sul_margine in ((len(messaggio), True), (len(messaggio) + 1, False)):
            with self.subTest(colonne=colonne):
                master, slave = pty.openpty()
                fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, colonne, 0, 0))
                ambiente = dict(self.ambiente("LANG", ITALIANO), TERM="xterm-256color")
                processo = subprocess.Popen([PROGRAMMI["intero"]], stdin=cartella, stdout=slave,
                                            stderr=slave, env=ambiente)
                os.close(slave)
                scritto = b""
                while True:
                    try:
                        parte = os.read(master, 4096)
                    except OSError:
                        break
                    if not parte:
                        break
                    scritto += parte
                os.close(master)
                self.assertEqual(processo.wait(timeout=30), 2)
                dopo = scritto.decode()[scritto.decode().index(messaggio) + len(messaggio):]
                self.assertEqual(dopo.startswith("\r\n"), sul_margine, scritto)
                self.assertEqual(dopo.startswith("\x1b[K\r\n"), not sul_margine, scritto)

    def test_lettura_uguale_in_ogni_lingua(self):
        # The point is the decimal point under every locale; a comma ends the number.
        for variabile in ("LC_ALL", "LC_NUMERIC", "LANG"):
            for battuto, parti in ((b"12.34\n", ("12", "34")), (b"12,34\n", ("12", "00"))):
                with self.subTest(variabile=variabile, battuto=battuto):
                    stato, uscita, _ = esegui("decimali", self.ambiente(variabile, ITALIANO),
                                              battuto)
                    self.assertEqual(stato, 0)
                    self.assertIn(f"PARTE INTERA della cifra immessa : {parti[0]}\n"
                                  f"PARTE DECIMALE della cifra immessa : {parti[1]}\n", uscita)
                    stato, uscita, _ = esegui("intero", self.ambiente(variabile, ITALIANO),
                                              battuto)
                    self.assertEqual(stato, 0)
                    self.assertIn("    1 da  10\n    0 da   5\n    1 da   2\n", uscita)


def main():
    argomenti = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argomenti.add_argument("--intero", required=True)
    argomenti.add_argument("--decimali", required=True)
    opzioni, resto = argomenti.parse_known_args()
    PROGRAMMI.update(intero=os.path.abspath(opzioni.intero),
                     decimali=os.path.abspath(opzioni.decimali))
    with tempfile.TemporaryDirectory() as cartella:
        AMBIENTE_ITALIANO.update(prepara_italiano(cartella))
        prova = unittest.main(argv=[sys.argv[0]] + resto, verbosity=2, exit=False)
    sys.exit(0 if prova.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
