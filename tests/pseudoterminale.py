"""The master side of a pseudo-terminal: what the programs wrote, read with a timeout."""

import os
import select
import time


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
