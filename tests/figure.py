#!/usr/bin/env python3
"""The README's pictures: the script that draws them runs, and each picture shows its program's
window at the pause, in the program's colours, as large as the picture the README shows and small
enough for a README, whatever the developer's environment holds (NO_COLOR among it).

    figure.py --script docs/finestre.sh --build DIR --convert PATH
"""

import os
import subprocess
import tempfile
import unittest

from prove import OPZIONI, principale

# The window's background as xterm draws the program's COLOR: bright white, and blue.
SFONDI = {"tagli-intero": (255, 255, 255), "tagli-decimali": (0, 0, 238)}
TERMINALE = (0, 0, 0)  # the terminal's own background, which the program paints over


def leggi_png(percorso):
    """(width, height, rows of (r, g, b)) of a picture, as ImageMagick's convert reads it."""
    dimensioni = subprocess.run([OPZIONI.convert, percorso, "-format", "%w %h", "info:"],
                                capture_output=True, text=True, check=True).stdout.split()
    larghezza, altezza = int(dimensioni[0]), int(dimensioni[1])
    pixel = subprocess.run([OPZIONI.convert, percorso, "-depth", "8", "rgb:-"],
                           capture_output=True, check=True).stdout
    assert len(pixel) == larghezza * altezza * 3, (percorso, len(pixel))
    righe = [[tuple(pixel[i:i + 3]) for i in range(y * larghezza * 3, (y + 1) * larghezza * 3, 3)]
             for y in range(altezza)]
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
    principale("script", "build", "convert")
