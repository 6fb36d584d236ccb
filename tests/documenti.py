#!/usr/bin/env python3
"""The README and the man pages, in every language, against the programs and the build.

Each document must say what the programs do and what the build makes:

- the exit statuses and their meanings, against the statuses of real runs (an
  amount split, an answer refused, a standard input that cannot be read);
- the ranges of both programs, against the ranges their own messages give;
- the amounts of the examples (the table of amounts typed the Italian way, the
  hexadecimal amounts), against what the programs make of them;
- the version in the man pages and in the package file names, against the
  project's version, and the .deb the README names against the one cpack makes;
- the licence in the package's copyright file, against LICENSE.

The man pages are the ones the build makes, drawn by groff without line breaks.

    documenti.py --build DIR --readme PATH --licenza PATH --versione V
                 --intero PATH --decimali PATH [unittest options]
"""

import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile
import unittest

OPZIONI = argparse.Namespace()  # filled from the command line
PROGRAMMI = ("intero", "decimali")
# What each exit status means, as the documents word it in each language.
SIGNIFICATI = {
    "riuscita": ("split", "suddiviso"),
    "rifiutata": ("refused", "rifiutata"),
    "errore": ("error", "errore"),
}


def esegui(programma, ingresso=b"", **altro):
    """Runs a program with the given standard input; gives (status, stdout, stderr)."""
    if "stdin" not in altro:
        altro["input"] = ingresso
    esito = subprocess.run([getattr(OPZIONI, programma)], capture_output=True, timeout=30, env={},
                           check=False, **altro)
    return esito.returncode, esito.stdout.decode(), esito.stderr.decode()


def stato_per(programma, significato):
    """The exit status of a real run that ends with the given meaning."""
    if significato == "errore":  # standard input a directory
        cartella = os.open(os.path.dirname(os.path.abspath(__file__)), os.O_RDONLY)
        try:
            return esegui(programma, stdin=cartella)[0]
        finally:
            os.close(cartella)
    risposta = {"riuscita": b"388\n", "rifiutata": b"abc\n"}[significato]
    return esegui(programma, risposta)[0]


def intervallo(programma):
    """The lowest and the highest amount, as the program's own refusal gives them."""
    _, _, errore = esegui(programma, b"99999999999\n" if programma == "intero" else b"1e30\n")
    trovato = re.search(r"da (-?[\d.]+) a (-?[\d.]+)", errore)
    assert trovato, errore
    return trovato.group(1), trovato.group(2)


def suddiviso(programma, battuto):
    """What the program makes of an answer: the euros split (intero) or the two parts shown."""
    _, uscita, _ = esegui(programma, battuto.encode() + b"\n")
    if programma == "intero":
        return sum(int(n) * int(t) for n, t in re.findall(r"^ *(-?\d+) da +(\d+)$", uscita, re.M))
    parti = re.findall(r"PARTE (?:INTERA|DECIMALE) della cifra immessa : (-?\d+)", uscita)
    return tuple(int(p) for p in parti)


def disegna(pagina):
    """A man page as text, each paragraph on one line."""
    return subprocess.run(["groff", "-man", "-t", "-k", "-Tutf8", "-P-cbou", "-rLL=400n", pagina],
                          capture_output=True, check=True).stdout.decode()


def sezione(testo, titoli):
    """The body of the first section whose title is one of `titoli`, up to the next one."""
    trovata = re.search(rf"^(?:{'|'.join(titoli)})\n(.*?)(?=^\S)", testo + "\nFINE", re.M | re.S)
    return trovata.group(1) if trovata else ""


class Documento:
    def __init__(self, nome, testo, programmi, pagina=None):
        self.nome, self.testo, self.programmi, self.pagina = nome, testo, programmi, pagina

    def __repr__(self):
        return self.nome


def documenti():
    with open(OPZIONI.readme, encoding="utf-8") as f:
        elenco = [Documento("README.md", f.read(), PROGRAMMI)]
    pagine = sorted(glob.glob(os.path.join(OPZIONI.build, "man", "*", "tagli-*.1")))
    assert len(pagine) == 4, pagine
    for pagina in pagine:
        lingua, nome = pagina.split(os.sep)[-2:]
        programma = nome[len("tagli-"):-len(".1")]
        elenco.append(Documento(f"{nome} ({lingua})", disegna(pagina), (programma,), pagina))
    return elenco


class ProvaDocumenti(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.documenti = documenti()

    def test_stati_di_uscita(self):
        for documento in self.documenti:
            with self.subTest(documento):
                if documento.pagina:
                    parte = sezione(documento.testo, ("EXIT STATUS", "STATO DI USCITA"))
                    voci = re.findall(r"^ +([0-9]) +(.+)$", parte, re.M)
                else:
                    parte = re.search(r"^Exit status: (.*?)\n\n", documento.testo, re.M | re.S)
                    voci = re.findall(r"\b([0-9]) ([^;]+)", parte.group(1) if parte else "")
                detti = {}
                for codice, spiegazione in voci:
                    for significato, parole in SIGNIFICATI.items():
                        if any(parola in spiegazione.lower() for parola in parole):
                            detti.setdefault(significato, int(codice))
                self.assertEqual(set(detti), set(SIGNIFICATI), f"statuses found: {voci}")
                for programma in documento.programmi:
                    for significato, codice in detti.items():
                        self.assertEqual(stato_per(programma, significato), codice,
                                         f"tagli-{programma}, {significato}")

    def test_intervalli(self):
        limiti = {programma: intervallo(programma) for programma in PROGRAMMI}
        # Amounts with at least six digits before the point, or ten without: only limits.
        forme = {"decimali": r"(?<![\d.])-?\d{6,}\.\d\d(?!\d)", "intero": r"(?<![\d.])-?\d{10}(?![\d.])"}
        for documento in self.documenti:
            for programma in PROGRAMMI:
                with self.subTest(documento, programma=programma):
                    trovati = set(re.findall(forme[programma], documento.testo))
                    if programma in documento.programmi:
                        self.assertEqual(trovati, set(limiti[programma]))
                    else:
                        self.assertLessEqual(trovati, set(limiti[programma]))

    def test_esempi_di_cifre(self):
        for documento in self.documenti:
            with self.subTest(documento):
                visti = 0
                for programma, battuto, detto in self.esempi(documento):
                    visti += 1
                    self.assertEqual(suddiviso(programma, battuto), detto,
                                     f"tagli-{programma} on {battuto!r}")
                self.assertGreaterEqual(visti, 4 * len(documento.programmi), "no examples found")

    @staticmethod
    def esempi(documento):
        """(program, typed, what the document says comes of it) for each example found."""
        def cifra(testo):  # "1 euro, 23 cents", "12 euro, 35 centesimi", "1000 euros"
            trovato = re.match(r"(-?\d+) euros?(?:, (\d+) (?:cents|centesimi))?$", testo.strip())
            return int(trovato.group(1)), int(trovato.group(2) or 0)

        if not documento.pagina:
            for riga in re.findall(r"^ *\| `([^`]+)` \| (-?\d+) \| ([^|]+) \|$", documento.testo,
                                   re.M):
                battuto, intero, decimali = riga
                yield "intero", battuto, int(intero)
                yield "decimali", battuto, cifra(decimali)
        else:
            (programma,) = documento.programmi
            tabella = re.search(r"^ +(?:typed|digitato) +\S+\n((?: +\S+ {2,}.+\n)+)", documento.testo,
                                re.M)
            for battuto, detto in re.findall(r"^ +(\S+) {2,}(.+)$", tabella.group(1) if tabella
                                             else "", re.M):
                yield programma, battuto, int(detto) if programma == "intero" else cifra(detto)
        if "decimali" in documento.programmi:
            for battuto, valore in re.findall(r"`?(0x[0-9a-fA-F.p]+)`? (?:is|vale) (\d+)",
                                              documento.testo):
                yield "decimali", battuto, (int(valore), 0)

    def test_versione(self):
        for documento in self.documenti:
            if documento.pagina:
                with self.subTest(documento):
                    with open(documento.pagina, encoding="utf-8") as f:
                        testata = re.search(r'^\.TH \S+ 1 \S+ "tagli ([^"]+)"', f.read(), re.M)
                    self.assertEqual(testata and testata.group(1), OPZIONI.versione)

    def test_nomi_dei_pacchetti(self):
        with tempfile.TemporaryDirectory() as cartella:
            subprocess.run(["cpack", "-G", "DEB", "-B", cartella], cwd=OPZIONI.build, check=True,
                           stdout=subprocess.DEVNULL)
            fatti = sorted(os.path.basename(f) for f in glob.glob(os.path.join(cartella, "*.deb")))
            versione = subprocess.run(["dpkg-deb", "-f", os.path.join(cartella, fatti[0]),
                                       "Version"], capture_output=True, text=True,
                                      check=True).stdout.strip()
        self.assertEqual(versione, OPZIONI.versione)
        readme = self.documenti[0].testo
        self.assertEqual(sorted(set(re.findall(r"\btagli_[^\s`/]+\.deb\b", readme))), fatti)
        zip_nominati = set(re.findall(r"\btagli-[^\s`/]+\.zip\b", readme))
        self.assertEqual(zip_nominati, {f"tagli-{OPZIONI.versione}-windows-x86_64.zip"})

    def test_licenza(self):
        with open(OPZIONI.licenza, encoding="utf-8") as f:
            licenza = f.read()
        with open(os.path.join(OPZIONI.build, "copyright"), encoding="utf-8") as f:
            copyright_debian = f.read()
        self.assertIn("The tagli authors", licenza)
        self.assertIn("Permission is hereby granted, free of charge", licenza)  # MIT
        paragrafi = copyright_debian.split("\n\n")
        file_tutti = [p for p in paragrafi if p.startswith("Files: *")]
        self.assertEqual(len(file_tutti), 1, copyright_debian)
        self.assertIn("Copyright: ", file_tutti[0])
        self.assertIn("The tagli authors", file_tutti[0])
        nome = re.search(r"^License: (.+)$", file_tutti[0], re.M).group(1).strip()
        self.assertIn(nome, ("Expat", "MIT"), "the package's licence is not the MIT licence")
        testi = [p for p in paragrafi if p.startswith(f"License: {nome}\n")]
        self.assertEqual(len(testi), 1, f"no text for the licence {nome}")
        corpo = " ".join(riga.strip() for riga in testi[0].splitlines()[1:] if riga.strip() != ".")
        permesso = licenza[licenza.index("Permission is hereby granted"):]
        self.assertEqual(corpo.split(), permesso.split())


def main():
    argomenti = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for nome in ("build", "readme", "licenza", "versione", "intero", "decimali"):
        argomenti.add_argument(f"--{nome}", required=True)
    opzioni, resto = argomenti.parse_known_args()
    for nome in ("build", "readme", "licenza", "intero", "decimali"):
        setattr(opzioni, nome, os.path.abspath(getattr(opzioni, nome)))
    vars(OPZIONI).update(vars(opzioni))
    unittest.main(argv=[sys.argv[0]] + resto, verbosity=2)


if __name__ == "__main__":
    main()
