"""The master side of a pseudo-terminal: what the programs wrote, read with a timeout; and
the parts a test file is split into, so that its parts run side by side."""

import os
import select
import time
import unittest


class LatoMaster:
    """Keeps every byte read from the master side `self.master` in `self.letto`."""

    ATTESA = 5.0  # seconds for anything that should happen at once

    def __init__(self, master):
        self.master = master
        self.letto = b""

    def leggi(self, attesa):
        """Reads what is there within `attesa` seconds; False when nothing came."""
        if select.select([self.master], [], [], attesa)[0]:
            try:
                parte = os.read(self.master, 65536)
            except OSError:
                return False
            self.letto += parte
            return bool(parte)
        return False

    def aspetta(self, atteso, dopo=0, attesa=None):
        """Reads until `atteso` appears after offset `dopo`; gives the offset just past it."""
        limite = time.monotonic() + (self.ATTESA if attesa is None else attesa)
        while atteso not in self.letto[dopo:]:
            resto = limite - time.monotonic()
            if resto <= 0:
                raise AssertionError(f"{atteso!r} not seen; the terminal got {self.letto[dopo:]!r}")
            self.leggi(resto)
        return self.letto.index(atteso, dopo) + len(atteso)

    def leggi_tutto(self, quiete=0.2):
        """Reads until nothing more comes for `quiete` seconds."""
        while self.leggi(quiete):
            pass
        return self.letto

    def scrivi(self, testo):
        os.write(self.master, testo)


# ---- Parts of a test file, run side by side as separate test commands ----

PARTE = [1, 1]  # this run's part K of N


def aggiungi_opzione_parte(argomenti):
    argomenti.add_argument("--parte", default="1/1", metavar="K/N",
                           help="run only part K of N: every N-th test, from the K-th, and "
                                "every N-th row of each table")


def scegli_parte(testo):
    parte, parti = (int(n) for n in testo.split("/"))
    if not 1 <= parte <= parti:
        raise SystemExit(f"--parte {testo}: K must be from 1 to N")
    PARTE[:] = [parte, parti]


def della_parte(righe):
    """The rows of a table that this part runs."""
    parte, parti = PARTE
    return list(righe)[parte - 1::parti]


def tabella(prova):
    """A test whose rows are dealt out among the parts (with della_parte): it runs in each."""
    prova.tabella = True
    return prova


class CaricatoreDellaParte(unittest.TestLoader):
    """Deals the tests of each class out among the parts; tables run in each part."""

    def getTestCaseNames(self, classe):
        nomi = super().getTestCaseNames(classe)
        tabelle = [n for n in nomi if getattr(getattr(classe, n), "tabella", False)]
        parte, parti = PARTE
        return tabelle + [n for n in nomi if n not in tabelle][parte - 1::parti]
