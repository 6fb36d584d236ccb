#!/usr/bin/env python3
"""The reason of a read or write error in the user's language, and the amount read the same way
under every locale.

The Italian locale is made in a temporary folder (localedef, LOCPATH) when the system lacks it;
the C library's Italian messages must be installed. A message as wide as the window is drawn by
libvterm with --schermo, in Italian and, where its messages and locale source are there, in
Russian, whose reason ends in a character of two bytes.

    lingua.py --intero PATH --decimali PATH [--schermo PATH] [--locali DIR] [unittest options]
"""

import fcntl
import itertools
import os
import pty
import shutil
import struct
import subprocess
import tempfile
import termios
import unittest

from prove import OPZIONI, principale
from pseudoterminale import disegna

AMBIENTE_ITALIANO = {}
LINGUE = set()  # the locales there are to run in
ITALIANO = "it_IT.UTF-8"
RUSSO = "ru_RU.UTF-8"


def esegui(programma, ambiente, ingresso=b"", stdin=None, stdout=subprocess.PIPE):
    """Runs a program; gives (status, stdout, stderr)."""
    esito = subprocess.run([getattr(OPZIONI, programma)], input=None if stdin is not None else ingresso,
                           stdin=stdin, stdout=stdout, stderr=subprocess.PIPE, env=ambiente,
                           timeout=30, check=False)
    return esito.returncode, (esito.stdout or b"").decode(), esito.stderr.decode()


def prepara_italiano(cartella):
    """An environment whose messages are Italian: the system's locale, or one made in `cartella`
    where it is not there yet, with the Russian one beside it where it can be made (LINGUE says
    which there are)."""
    installate = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    di_sistema = "it_IT.utf8" in installate and "ru_RU.utf8" in installate
    for nome in (ITALIANO, RUSSO):
        percorso = os.path.join(cartella, nome)
        fatta = di_sistema or os.path.isdir(percorso)
        if not fatta:
            fatta = subprocess.run(["localedef", "-i", nome.split(".")[0], "-f", "UTF-8", percorso],
                                   check=nome == ITALIANO, capture_output=True).returncode == 0
            if not fatta:  # half made: not one to run in, now or next time
                shutil.rmtree(percorso, ignore_errors=True)
        if fatta and os.path.exists(f"/usr/share/locale/{nome[:2]}/LC_MESSAGES/libc.mo"):
            LINGUE.add(nome)
    ambiente = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    return ambiente if di_sistema else dict(ambiente, LOCPATH=cartella)


def setUpModule():
    # --locali: made beforehand, once for every check (the entry "locali"); else here, for now.
    cartella = OPZIONI.locali
    if not cartella:
        temporanea = tempfile.TemporaryDirectory()
        unittest.addModuleCleanup(temporanea.cleanup)
        cartella = temporanea.name
    AMBIENTE_ITALIANO.update(prepara_italiano(cartella))


def disegno(byte, colonne):
    """The rows' texts as libvterm draws the bytes."""
    return [testo for _, testo in disegna(byte, 24, colonne)[0]]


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
            for programma in ("intero", "decimali"):
                with self.subTest(variabile=variabile, programma=programma):
                    stato, _, errore = esegui(programma, ambiente, stdin=cartella)
                    self.assertEqual((stato, errore), (2, f"tagli-{programma}: {lettura}\n"))
                    with open("/dev/full", "wb") as pieno:
                        stato, _, errore = esegui(programma, ambiente, b"388\n", stdout=pieno)
                    self.assertEqual((stato, errore), (2, f"tagli-{programma}: {scrittura}\n"))

    def test_perche_largo_quanto_la_finestra(self):
        # A character of two bytes is one column: a message exactly as wide as the window is on
        # the margin, where clearing to the end of the line would erase its last character.
        casi = [(ITALIANO, "tagli-intero: errore di lettura: È una directory"),
                (RUSSO, "tagli-intero: errore di lettura: Это каталог")]
        cartella = os.open(os.path.dirname(os.path.abspath(__file__)), os.O_RDONLY)
        self.addCleanup(os.close, cartella)
        for (lingua, messaggio), colonne in itertools.product(casi, (0, 1)):
            colonne += len(messaggio)
            with self.subTest(lingua, colonne=colonne):
                if lingua not in LINGUE:
                    self.skipTest(f"no {lingua} locale or C library messages to run in")
                master, slave = pty.openpty()
                fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, colonne, 0, 0))
                ambiente = dict(self.ambiente("LANG", lingua), TERM="xterm-256color")
                processo = subprocess.Popen([OPZIONI.intero], stdin=cartella, stdout=slave,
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
                sul_margine = colonne == len(messaggio)
                dopo = scritto.decode()[scritto.decode().index(messaggio) + len(messaggio):]
                self.assertEqual(dopo.startswith("\r\n"), sul_margine, scritto)
                self.assertEqual(dopo.startswith("\x1b[K\r\n"), not sul_margine, scritto)
                if OPZIONI.schermo:
                    self.assertIn(messaggio, [r.rstrip() for r in disegno(scritto, colonne)])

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


if __name__ == "__main__":
    principale("intero", "decimali")
