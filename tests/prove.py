"""How every test driver starts: one command line for all of them, the tables whose rows are
entries of their own, and the list of entries that CMake reads.

    DRIVER.py --elenca                  one line per test, "Class.test_name", and one per row
                                        of a table, "Class.test_name<TAB>row"
    DRIVER.py [options] [--riga ROW] [unittest options and test names]
"""

import argparse
import os
import sys
import unittest

OPZIONI = argparse.Namespace()  # filled from the command line, for every driver

# Paths made absolute: the tests change folder, and hand them to other programs.
PERCORSI = ("intero", "decimali", "schermo", "guasti", "build", "readme", "licenza", "sorgenti",
            "script", "interprete", "e2e", "pacchetto", "installato", "locali", "convert")


def analizzatore():
    # No abbreviations: what is not ours, unittest's --locals too, goes on to unittest whole.
    argomenti = argparse.ArgumentParser(add_help=False, allow_abbrev=False)
    for nome in PERCORSI + ("bash", "versione", "python-pyte"):
        argomenti.add_argument(f"--{nome}")
    argomenti.add_argument("--lanciatore", default="", help="the command that runs the programs")
    argomenti.add_argument("--windows", action="store_true",
                           help="the programs are Windows builds run by the launcher")
    argomenti.add_argument("--sanitizzatori", action="store_true",
                           help="the programs are built with AddressSanitizer")
    argomenti.add_argument("--senza-limite-memoria", action="store_true",
                           help="no bound on the address space for the long lines")
    for nome, aiuto in (("shell", "a shell to run the job-control table under"),
                        ("cache", "a CMake cache whose tools are checked"),
                        ("file", "a file the tests need"),
                        ("riga", "only this row of the tables")):
        argomenti.add_argument(f"--{nome}", action="append", default=[], help=aiuto)
    argomenti.add_argument("--caso", help="only the cases with this name")
    argomenti.add_argument("--elenca", action="store_true",
                           help="list the tests and the tables' rows, and run nothing")
    return argomenti


def opzioni(*obbligatorie, argv=None):
    """Reads the command line into OPZIONI; gives what is left for unittest."""
    argomenti = analizzatore()
    letto, resto = argomenti.parse_known_args(argv)
    mancanti = [n for n in obbligatorie if not getattr(letto, n.replace("-", "_"))]
    if mancanti and not letto.elenca:
        argomenti.error("required: " + ", ".join("--" + n for n in mancanti))
    for nome in PERCORSI:
        if getattr(letto, nome):
            setattr(letto, nome, os.path.abspath(getattr(letto, nome)))
    vars(OPZIONI).update(vars(letto))
    return resto


class _Righe(Exception):
    """Raised by righe() while the tests are listed: the table's row names, and nothing run."""


def tabella(prova):
    """Marks a test that runs a table through righe(): CTest runs each of its rows as an entry of
    its own (--riga NAME); without --riga the test runs every row."""
    prova.tabella = True
    return prova


def righe(tutte, nome=lambda riga: riga[0]):
    """The rows of a table that this run takes: those named by --riga, or all."""
    tutte = list(tutte)
    if OPZIONI.elenca:
        raise _Righe(list(dict.fromkeys(nome(riga) for riga in tutte)))
    return [riga for riga in tutte if not OPZIONI.riga or nome(riga) in OPZIONI.riga]


def elenca(modulo):
    """Each test, and each row of each table, on a line of its own."""
    for classe in unittest.defaultTestLoader.loadTestsFromModule(modulo):
        for prova in classe:
            nome = prova.id().split(".", 1)[1]
            metodo = getattr(prova, prova.id().rsplit(".", 1)[1])
            if not getattr(metodo, "tabella", False):
                print(nome)
                continue
            try:
                metodo()
            except _Righe as elencate:
                for riga in elencate.args[0]:
                    assert "\t" not in riga and ";" not in riga, riga
                    print(f"{nome}\t{riga}")


def principale(*obbligatorie, prima=None):
    """The driver's start: its options, then its tests, or their list. `prima`, given the
    arguments left for unittest, readies the driver's own state."""
    resto = opzioni(*obbligatorie)
    modulo = sys.modules["__main__"]
    if OPZIONI.elenca:
        elenca(modulo)
        return
    if prima:
        resto = prima(resto) or resto
    prova = unittest.main(module=modulo, argv=[sys.argv[0]] + resto, verbosity=2, exit=False)
    sys.exit(0 if prova.result.wasSuccessful() else 1)
