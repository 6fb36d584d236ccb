#!/usr/bin/env python3
"""The README's pictures: the script that draws them runs, and each picture shows its program's
window at the pause, in the program's colours, as large as the picture the README shows and small
enough for a README, whatever the developer's environment holds (NO_COLOR among it).

    figure.py --script docs/finestre.sh --build DIR
"""

import os
import struct
import subprocess
import tempfile
import unittest
import zlib

from prove import OPZIONI, principale

# The window's background as xterm draws the program's COLOR: bright white, and blue.
SFONDI = {"tagli-intero": (255, 255, 255), "tagli-decimali": (0, 0, 238)}
TERMINALE = (0, 0, 0)  # the terminal's own background, which the program paints over


def leggi_png(percorso):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG, not interlaced."""
    with open(percorso, "rb") as f:
        dati = f.read()
    assert dati[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pezzi, posto = {}, 8
    while posto < len(dati):
        lung, tipo = struct.unpack(">I4s", dati[posto:posto + 8])
        pezzi.setdefault(tipo, []).append(dati[posto + 8:posto + 8 + lung])
        posto += 12 + lung
    larghezza, altezza, profondita, colore, _, _, intreccio = struct.unpack(">IIBBBBB",
                                                                            pezzi[b"IHDR"][0])
    assert profondita == 8 and colore in (2, 6) and not intreccio, (profondita, colore)
    passo = 3 if colore == 2 else 4
    grezzo = zlib.decompress(b"".join(pezzi[b"IDAT"]))
    righe, prima = [], bytearray(larghezza * passo)
    for y in range(altezza):
        inizio = y * (larghezza * passo + 1)
        filtro, riga = grezzo[inizio], bytearray(grezzo[inizio + 1:inizio + 1 + larghezza * passo])
        for i in range(len(riga)):
            a = riga[i - passo] if i >= passo else 0
            b, c = prima[i], prima[i - passo] if i >= passo else 0
            if filtro == 1:
                riga[i] = (riga[i] + a) & 0xFF
            elif filtro == 2:
                riga[i] = (riga[i] + b) & 0xFF
            elif filtro == 3:
                riga[i] = (riga[i] + (a + b) // 2) & 0xFF
            elif filtro == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                riga[i] = (riga[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        righe.append([tuple(riga[x * passo:x * passo + 3]) for x in range(larghezza)])
        prima = riga
    return larghezza, altezza, righe


class ProvaFigure(unittest.TestCase):
    def test_figure(self):
        with tempfile.TemporaryDirectory() as cartella:
            subprocess.run([OPZIONI.script, OPZIONI.build, cartella], check=True, timeout=120,
                           stdout=subprocess.DEVNULL, env=dict(os.environ, NO_COLOR="1"))
            for programma, sfondo in SFONDI.items():
                with self.subTest(programma):
                    percorso = os.path.join(cartella, f"{programma}.png")
                    self.assertLess(os.path.getsize(percorso), 100 * 1024)
                    larghezza, altezza, righe = leggi_png(percorso)
                    nel_readme = os.path.join(os.path.dirname(OPZIONI.script), f"{programma}.png")
                    self.assertEqual((larghezza, altezza), leggi_png(nel_readme)[:2])
                    # Inside the window, in the middle and near the bottom: the program's colours.
                    for y in (altezza // 2, altezza - 12):
                        self.assertEqual(righe[y][larghezza - 12], sfondo, (programma, y))
                    colori = {p for riga in righe for p in riga}
                    self.assertNotIn(TERMINALE, colori, "the terminal's own colour shows")


if __name__ == "__main__":
    principale("script", "build")
