#!/usr/bin/env python3
"""The facts in the committed documents (README.md, HACKING.md), kept in step with the build.

A fact stands in its document between two comments that a reader of the rendered page does not
see, <!-- fatto:NAME -->value<!-- /fatto -->, where NAME is a key of fatti.json in a build
folder (see cmake/Fatti.cmake). Where a comment would show (in a block of code), the lines are
made from a template that the comment before them holds, each {NAME} a fact:

    <!-- fatti
        sudo apt-get install {PACCHETTI_COSTRUZIONE}
    -->
        sudo apt-get install g++ cmake make
    <!-- /fatti -->

The suite fails on a value that is not the build's (documenti::blocchi_aggiornati); this
rewrites every value from the build:

    blocchi.py --build DIR FILE...
"""

import argparse
import json
import os
import re
import sys

BLOCCO = re.compile(r"<!-- fatto:([A-Z_]+) -->(.*?)<!-- /fatto -->", re.S)
RIGHE = re.compile(r"^<!-- fatti\n(.*?)\n-->\n(.*?)^<!-- /fatti -->\n", re.S | re.M)


def aggiornato(testo, fatti):
    """The text with every fact's value as the build has it; an unknown name raises KeyError."""
    testo = RIGHE.sub(lambda m: f"<!-- fatti\n{m.group(1)}\n-->\n{m.group(1).format_map(fatti)}"
                      "\n<!-- /fatti -->\n", testo)
    return BLOCCO.sub(lambda m: f"<!-- fatto:{m.group(1)} -->{fatti[m.group(1)]}<!-- /fatto -->",
                      testo)


def letto(testo):
    """The text as its reader sees it: the comments around the facts left out."""
    return BLOCCO.sub(lambda m: m.group(2), RIGHE.sub(lambda m: m.group(2), testo))


def senza_fatti(testo):
    """The text with every fact and every template taken out: what is typed by hand."""
    return BLOCCO.sub("@", RIGHE.sub("@\n", testo))


def main():
    argomenti = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argomenti.add_argument("--build", required=True)
    argomenti.add_argument("file", nargs="+")
    opzioni = argomenti.parse_args()
    with open(os.path.join(opzioni.build, "fatti.json"), encoding="utf-8") as f:
        fatti = json.load(f)
    for nome in opzioni.file:
        with open(nome, encoding="utf-8") as f:
            testo = f.read()
        nuovo = aggiornato(testo, fatti)
        if nuovo != testo:
            with open(nome, "w", encoding="utf-8") as f:
                f.write(nuovo)
            print(f"{nome}: facts rewritten from {opzioni.build}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
