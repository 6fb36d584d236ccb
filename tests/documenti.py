#!/usr/bin/env python3
"""The README, the man pages and the desktop entries, in every language, against the programs
and the build.

Each document must say what the programs do and what the build makes:

- the exit statuses and their meanings, against the statuses of real runs (an
  amount split, an answer refused, a standard input that cannot be read);
- the ranges of both programs, against the ranges their own messages give;
- the amounts of the examples (the table of amounts typed the Italian way, the
  hexadecimal amounts), against what the programs make of them;
- the version in the man pages and in the package file names, against the
  project's version, and the .deb the README names against the one cpack makes;
- the licence in the package's copyright file, against LICENSE;
- every refusal and error line within 80 columns, the program's name included;
- every other claim about behaviour, in one table (AFFERMAZIONI): each row gives
  a sentence as it stands in its documents and the check that proves it. A row
  whose sentence is no longer in a document fails, so a document cannot change
  without its check;
- every sentence a user reads has a status: run in an example, checked by rows of
  the table, or listed in frasi.py as stating no behaviour (ProvaFrasi).

The man pages are the ones the build makes, drawn by groff without line breaks.
The facts the build takes from the programs' sources (fatti.json) are checked
once against the programs (ProvaFatti). With --windows the documents are the
Windows ZIP's guides, LEGGIMI.txt and README.txt, in a Windows build folder: the
facts, their runs typed in cmd, and their sources, where each paragraph names
what proves it and no fact is typed by hand (ProvaSegni), with the programs under
the launcher (Wine).

    documenti.py --build DIR --readme PATH --licenza PATH --versione V
                 --pacchetto DIR --installato DIR --intero PATH --decimali PATH
                 [--riga CHECK] [unittest options]
    documenti.py --windows --lanciatore CMD --build DIR --intero EXE --decimali EXE
"""

import concurrent.futures
import errno
import functools
import glob
import json
import os
import re
import resource
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import unittest

import blocchi
import frasi
import pseudoterminale
import testi
from prove import OPZIONI, principale, tabella
from prove import righe as righe_scelte

PROGRAMMI = ("intero", "decimali")
# What each exit status means, as the documents word it in each language.
SIGNIFICATI = {
    "riuscita": ("split", "suddiviso"),
    "rifiutata": ("refused", "rifiutata"),
    "errore": ("error", "errore"),
}


ESEGUITI = {}
INVITO_DI_WINE = "Press any key to continue..."  # Wine's interpreter, in its own words


def esegui(programma, ingresso=b"", ambiente=None, **altro):
    """esegui_ora, once for each program, answer and environment when nothing else is given:
    a run under Wine takes seconds."""
    chiave = (programma, ingresso, tuple(sorted((ambiente or {}).items())))
    if altro:
        return esegui_ora(programma, ingresso, ambiente, **altro)
    if chiave not in ESEGUITI:
        ESEGUITI[chiave] = esegui_ora(programma, ingresso, ambiente)
    return ESEGUITI[chiave]


def esegui_ora(programma, ingresso=b"", ambiente=None, stdout=None, stdin=None, argomenti=(),
               memoria=None):
    """Runs a program with the given standard input, within `memoria` bytes of address space
    if given; gives (status, stdout, stderr), with a Windows program's CR LF as line ends. Under
    a launcher (Wine) the program gets the launcher's environment. Its output goes to files:
    what Wine leaves running would hold a pipe open for seconds after the program ends."""
    if OPZIONI.lanciatore:
        ambiente = dict(os.environ, **(ambiente or {}))
    limite = (lambda: resource.setrlimit(resource.RLIMIT_AS, (memoria, memoria))) if memoria \
        else None
    with tempfile.TemporaryFile() as uscita, tempfile.TemporaryFile() as errore:
        esito = subprocess.run(shlex.split(OPZIONI.lanciatore) + [getattr(OPZIONI, programma),
                                                                  *argomenti],
                               input=ingresso if stdin is None else None, stdin=stdin,
                               stdout=stdout or uscita, stderr=errore, timeout=120,
                               env=ambiente or {}, preexec_fn=limite, check=False)
        uscita.seek(0)
        errore.seek(0)
        return (esito.returncode, uscita.read().decode(errors="replace").replace("\r\n", "\n"),
                errore.read().decode(errors="replace").replace("\r\n", "\n"))


def stati_detti(voci):
    """{meaning: status} from the (status, explanation) pairs a document gives."""
    detti = {}
    for codice, spiegazione in voci:
        for significato, parole in SIGNIFICATI.items():
            if any(parola in spiegazione.lower() for parola in parole):
                detti.setdefault(significato, int(codice))
    return detti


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


def tagli_mostrati(programma, battuto):
    """The rows (count, denomination) of the tables the program shows for an answer."""
    uscita = esegui(programma, battuto.encode() + b"\n")[1]
    return re.findall(r"^ *(-?\d+) da +([\d.]+)$", uscita, re.M)


def suddiviso(programma, battuto):
    """What the program makes of an answer: the euros split (intero) or the two parts shown."""
    if programma == "intero":
        return sum(int(n) * int(t) for n, t in tagli_mostrati(programma, battuto))
    return tuple(int(p) for p in parti_mostrate(battuto).split(".") if p)


def righe(testo):
    """The lines of a text as a screen shows them: no line ends' CR, no trailing blanks, no empty
    lines at the end."""
    return [r.rstrip() for r in testo.replace("\r\n", "\n").rstrip().split("\n")]


def sul_terminale(programma, battuto):
    """What a terminal shows of a run, the answer typed and one key at the pause."""
    aperta = pseudoterminale.Sessione(SESSIONI[programma], {"TERM": "dumb"})
    try:
        aperta.aspetta(SESSIONI[programma]["domanda"])
        aperta.scrivi(battuto.encode() + b"\r")
        aperta.in_pausa()
        aperta.scrivi(b"x")
        assert aperta.stato() == "fine 0"
        return aperta.leggi_tutto().decode()
    finally:
        aperta.chiudi()


def disegna(pagina):
    """A man page as text, each paragraph on one line, no word hyphenated."""
    return subprocess.run(["groff", "-man", "-t", "-k", "-Tutf8", "-P-cbou", "-rLL=4000n",
                           "-rHY=0", pagina], capture_output=True, check=True).stdout.decode()


def sezione(testo, titoli):
    """The body of the first section whose title is one of `titoli`, up to the next one."""
    trovata = re.search(rf"^(?:{'|'.join(titoli)})\n(.*?)(?=^\S)", testo + "\nFINE", re.M | re.S)
    return trovata.group(1) if trovata else ""


class Documento:
    """A document as its reader gets it. Its form says how it is cut into sentences: markdown,
    a man page as groff draws it, a Windows guide, a desktop entry."""

    def __init__(self, nome, testo, programmi, pagina=None, forma="manuale"):
        self.nome, self.testo, self.programmi, self.pagina = nome, testo, programmi, pagina
        self.forma = forma

    def __repr__(self):
        return self.nome


def documenti():
    # As a reader sees them: without the comments around the facts the build keeps in step.
    with open(OPZIONI.readme, encoding="utf-8") as f:
        elenco = [Documento("README.md", blocchi.letto(f.read()), PROGRAMMI, forma="markdown")]
    with open(os.path.join(os.path.dirname(OPZIONI.readme), "HACKING.md"), encoding="utf-8") as f:
        elenco.append(Documento("HACKING.md", blocchi.letto(f.read()), (), forma="sviluppo"))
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
            if not documento.programmi:
                continue
            with self.subTest(documento):
                if documento.pagina:
                    parte = sezione(documento.testo, ("EXIT STATUS", "STATO DI USCITA"))
                    voci = re.findall(r"^ +([0-9]) +(.+)$", parte, re.M)
                else:
                    parte = re.search(r"^Exit status: (.*?)\n\n", documento.testo, re.M | re.S)
                    voci = re.findall(r"\b([0-9]) ([^;]+)", parte.group(1) if parte else "")
                detti = stati_detti(voci)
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

    def test_righe_di_rifiuto_entro_80_colonne(self):
        # Every refusal and error, the program's name included, fits an 80-column window.
        # Standard input open only for writing gives a read error of its own.
        lettura = os.open(os.devnull, os.O_WRONLY)
        self.addCleanup(os.close, lettura)
        cartella = os.open(os.path.dirname(os.path.abspath(__file__)), os.O_RDONLY)
        self.addCleanup(os.close, cartella)
        for programma in PROGRAMMI:
            with open("/dev/full", "wb") as pieno:
                fuori = b"99999999999\n" if programma == "intero" else b"1e30\n"
                righe = [esegui_ora(programma, b"abc\n")[2], esegui_ora(programma, fuori)[2],
                         esegui_ora(programma, stdin=cartella)[2],
                         esegui_ora(programma, stdin=lettura)[2],
                         esegui_ora(programma, b"388\n", stdout=pieno)[2]]
            for riga in righe:
                with self.subTest(programma=programma, riga=riga):
                    self.assertTrue(riga.startswith(f"tagli-{programma}: "), riga)
                    self.assertLessEqual(max(len(r) for r in riga.splitlines()), 80)

    def test_versione(self):
        for documento in self.documenti:
            if documento.pagina:
                with self.subTest(documento):
                    with open(documento.pagina, encoding="utf-8") as f:
                        testata = re.search(r'^\.TH \S+ 1 \S+ "tagli ([^"]+)"', f.read(), re.M)
                    self.assertEqual(testata and testata.group(1), OPZIONI.versione)

    def test_nomi_dei_pacchetti(self):
        cartella = OPZIONI.pacchetto
        fatti = sorted(os.path.basename(f) for f in glob.glob(os.path.join(cartella, "*.deb")))
        versione = subprocess.run(["dpkg-deb", "-f", os.path.join(cartella, fatti[0]), "Version"],
                                  capture_output=True, text=True, check=True).stdout.strip()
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


class ProvaEsempi(unittest.TestCase):
    """The examples of the README and of the man pages, run: with --windows, the Windows guides'
    under the launcher."""

    @classmethod
    def setUpClass(cls):
        cls.documenti = [d for d in (documenti_windows() if OPZIONI.windows else documenti())
                         if d.forma in ("markdown", "manuale", "guida")]

    def test_esempi_di_cifre(self):
        if OPZIONI.windows:
            self.skipTest("a guide's amounts are the golden table's rows its paragraphs name")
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

        if documento.forma == "markdown":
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

    def test_esempi_eseguiti(self):
        # Every example run, prompt and all, is what the program shows: the README's transcripts
        # typed on a terminal, the man pages' EXAMPLES with their echo, the guides' runs in cmd.
        visti = 0
        for documento in self.documenti:
            for programma, battuto, atteso, terminale_vero, _ in self.esecuzioni(documento):
                visti += 1
                with self.subTest(documento, programma=programma, battuto=battuto):
                    mostrato = (sul_terminale(programma, battuto) if terminale_vero
                                else esegui(programma, battuto.encode() + b"\n")[1])
                    self.assertEqual(righe(mostrato), righe(atteso))
        self.assertGreaterEqual(visti, 2 if OPZIONI.windows else 6)

    @staticmethod
    def esecuzioni(documento):
        """(program, typed, what the document shows, typed on a terminal, the example as it stands)
        for each example."""
        if documento.forma == "markdown":
            for esempio, programma, corpo in re.findall(r"^(```text\n\$ tagli-(\w+)\n(.*?)^```)$",
                                                        documento.testo, re.M | re.S):
                battuto = corpo.splitlines()[0].rsplit(": ", 1)[1]
                yield programma, battuto, corpo, True, esempio
            return
        if documento.forma == "guida":
            yield from ProvaEsempi.esecuzioni_in_cmd(documento)
            return
        esempi = sezione(documento.testo, ("EXAMPLES", "ESEMPI"))
        righe_esempio = [r[7:] if r.startswith(" " * 7) else r for r in esempi.splitlines()]
        comando = re.match(r"\$ echo (\S+) \| tagli-(\w+)$", righe_esempio[0])
        assert comando, f"{documento}: the example is not a command after the prompt"
        mostrato = "\n".join(righe_esempio[1:])
        yield comando.group(2), comando.group(1), mostrato, False, esempi

    @staticmethod
    def esecuzioni_in_cmd(documento):
        """A guide's runs typed in cmd, indented, from the prompt to the invitation. The console
        shows the answer typed and the line its Enter ends; a run from a pipe shows neither, and
        the invitation is the interpreter's, in Wine's language."""
        for esempio, programma, corpo in re.findall(
                r"^( {4}C:\\\S*> tagli-(\w+)\n((?: {4}.*\n|\n)*? {4}\S.*\. \. \.)$)",
                documento.testo.replace("\r\n", "\n"), re.M):
            mostrate = [r[4:] for r in corpo.splitlines()]
            domanda, battuto = mostrate[0].rsplit(": ", 1)
            assert mostrate[1] == "", f"{documento}: no line ends the answer"
            mostrato = "\n".join([domanda + ":"] + mostrate[2:-1] + [INVITO_DI_WINE])
            yield programma, battuto, mostrato, False, esempio


# ---- The claims about behaviour, each with its check ----

def piano(testo):
    """Text with every run of white space as one space: a sentence is found across lines."""
    return " ".join(testo.replace("\ufeff", "").split())


GUIDE = {"LEGGIMI.txt": "it", "README.txt": "en"}


def documenti_windows():
    """The Windows ZIP's guides, as the Windows build folder holds them."""
    elenco = []
    for nome in GUIDE:
        with open(os.path.join(OPZIONI.build, nome), encoding="utf-8-sig") as f:
            elenco.append(Documento(nome, f.read(), PROGRAMMI, forma="guida"))
    return elenco


def programma_di(documento):
    return documento.programmi[0] if len(documento.programmi) == 1 else "intero"


def numeri_dopo(frase, parole):
    """The pairs (typed, shown) of a sentence such as "2.675 gives 2.67, 0.025 gives 0.03"."""
    return re.findall(rf"(\d+\.\d+),? (?:{parole}) (\d+\.\d+)", frase)


def parti_mostrate(battuto):
    """The two parts tagli-decimali shows for an answer, as texts."""
    _, uscita, _ = esegui("decimali", battuto.encode() + b"\n")
    parti = re.findall(r"PARTE (?:INTERA|DECIMALE) della cifra immessa : (-?\d+)", uscita)
    return ".".join(parti)


def ingresso(chiave):
    """What a check depends on, given its sentence and document: it runs once for each distinct
    value, and that outcome serves every sentence and document that gives it. A check without
    it depends on both."""
    def decora(controllo):
        controllo.ingresso = chiave
        return controllo
    return decora


def prova_arrotondamenti(prova, frase, documento):
    """Each amount the sentence gives is shown as it says; where it names the C library's %.2f,
    that is how %.2f rounds the nearest double."""
    coppie = numeri_dopo(frase, "gives|dà|diventa|is|vale")
    prova.assertTrue(coppie, "no amount and result in the sentence")
    for battuto, mostrato in coppie:
        prova.assertEqual(parti_mostrate(battuto), mostrato, battuto)
        if "%.2f" in frase:
            prova.assertEqual("%.2f" % float(battuto), mostrato, battuto)


def prova_pari(prova, frase, documento):
    # "such as 0.125, ... to the even cent: 0.12"
    battuto, mostrato = re.search(r"(\d+\.\d+),.*: (\d+\.\d+)", frase).groups()
    prova.assertEqual(parti_mostrate(battuto), mostrato)
    prova.assertEqual(int(mostrato[-1]) % 2, 0, "the cent said is not even")
    # A tie indeed: exactly halfway between the two cents.
    prova.assertEqual(float(battuto) * 1000 % 10, 5)


def prova_stati(prova, frase, documento):
    """Exit statuses: each number the sentence gives, against a real run of that kind."""
    voci = re.findall(r"\b([0-9]) ([^;.]+)", frase)
    detti = stati_detti(voci)
    prova.assertEqual(set(detti), set(SIGNIFICATI), f"statuses found: {voci}")
    programma = programma_di(documento)
    for significato, codice in detti.items():
        if OPZIONI.windows and significato == "errore":  # a directory is a POSIX situation
            with open("/dev/full", "wb") as pieno:
                stato = esegui(programma, b"388\n", stdout=pieno)[0]
        else:
            stato = stato_per(programma, significato)
        prova.assertEqual(stato, codice, significato)


SESSIONI = {"intero": testi.INTERO, "decimali": testi.DECIMALI}


def sessione(prova, programma, ambiente=None):
    """A run on a pseudo-terminal under a job-control shell; closed after the test."""
    aperta = pseudoterminale.Sessione(SESSIONI[programma], ambiente)
    prova.addCleanup(aperta.chiudi)
    return aperta


# Each colour a sentence names: its ANSI code (to add to 30 or 40) and its digit for COLOR.
COLORI_DETTI = {"bright white": (7 + 60, "f"), "bianco brillante": (7 + 60, "f"),
                "blue": (4, "1"), "blu": (4, "1")}


def vestizione_letta(frase):
    """The title, the text's colour and the background's a sentence gives."""
    parole = "|".join(COLORI_DETTI)
    titolo = re.search(r"(SUDDIVISIONE IMPORTO[^)]*\))", frase).group(1)
    inglese = re.search(rf"({parole}) text on an? ({parole}) background", frase)
    italiano = re.search(rf"testo ({parole}) su sfondo ({parole})", frase)
    return (titolo, *(inglese or italiano).groups())


def sgr_dei_colori(testo, sfondo):
    """The sequence that sets the colours named for the text and the background."""
    return f"\x1b[{40 + COLORI_DETTI[sfondo][0]};{30 + COLORI_DETTI[testo][0]}m".encode()


def vestizione_detta(frase):
    """The title and the colours a sentence gives, as the sequences that set them."""
    titolo, testo, sfondo = vestizione_letta(frase)
    return b"\x1b]2;" + titolo.encode() + b"\x07" + sgr_dei_colori(testo, sfondo)


def nel_programma(codice, comando):
    """Whether a Windows program's bytes hold an interpreter's command, narrow or wide."""
    return comando.encode() in codice or comando.encode("utf-16-le") in codice


@ingresso(lambda frase, documento: (vestizione_detta(frase), programma_di(documento)))
def prova_vestizione(prova, frase, documento):
    """The title and the colours the sentence gives, against the sequences on a terminal; in a
    Windows build, against the TITLE and COLOR commands the program hands the interpreter."""
    programma = programma_di(documento)
    if OPZIONI.windows:
        titolo, testo, sfondo = vestizione_letta(frase)
        with open(getattr(OPZIONI, programma), "rb") as f:
            codice = f.read()
        # The commands are built from these when run; comandi_windows checks them whole.
        colori = COLORI_DETTI[sfondo][1] + COLORI_DETTI[testo][1]
        for valore in ("TITLE ", titolo + "\0", "COLOR ", colori + "\0"):
            prova.assertTrue(nel_programma(codice, valore), valore)
        return
    aperta = sessione(prova, programma)
    dopo = aperta.aspetta(SESSIONI[programma]["domanda"])
    prova.assertIn(vestizione_detta(frase), aperta.letto[:dopo])


@ingresso(lambda frase, documento: documento.programmi)
def prova_no_color(prova, frase, documento):
    """NO_COLOR set and not empty: no colours; empty: the colours as without it."""
    programma = programma_di(documento)
    for valore, colorato in (("1", False), ("", True)):
        aperta = sessione(prova, programma, {"NO_COLOR": valore})
        dopo = aperta.aspetta(SESSIONI[programma]["domanda"])
        prova.assertEqual(SESSIONI[programma]["colori"] in aperta.letto[:dopo], colorato, valore)
        prova.assertIn(b"\x1b]2;", aperta.letto[:dopo])  # the title all the same


def un_segnale(programma, segnale):
    """Sent at the pause: (exit status, modes restored, terminal put back)."""
    aperta = pseudoterminale.Sessione(SESSIONI[programma])
    try:
        dopo = aperta.risposto()
        os.kill(aperta.pid, segnale)
        stato = aperta.stato()
        finale = aperta.leggi_tutto()[dopo:]
        return (stato, aperta.modi() == aperta.modi_iniziali,
                testi.ripristinato(finale))
    finally:
        aperta.chiudi()


def segnali_detti(frase):
    """The signals a sentence lists, the real-time ones when it names them."""
    segnali = {getattr(signal, nome) for nome in re.findall(r"\bSIG[A-Z0-9]+\b", frase)}
    if re.search(r"real-time signals|segnali in tempo reale", frase):
        segnali |= {signal.SIGRTMIN, signal.SIGRTMIN + 1, signal.SIGRTMAX}
    return frozenset(segnali)


@ingresso(lambda frase, documento: (segnali_detti(frase), programma_di(documento)))
def prova_segnali(prova, frase, documento):
    """Every signal the sentence lists, sent at the pause: the terminal put back, and the end
    by that signal."""
    nomi = set(re.findall(r"\bSIG[A-Z0-9]+\b", frase))
    segnali = segnali_detti(frase)
    prova.assertGreaterEqual(len(nomi), 10, nomi)
    programma = programma_di(documento)
    with concurrent.futures.ThreadPoolExecutor(8) as lavoratori:
        esiti = dict(zip(segnali, lavoratori.map(lambda s: un_segnale(programma, s), segnali)))
    for segnale, esito in esiti.items():
        if OPZIONI.sanitizzatori and segnale in testi.DEI_SANITIZZATORI:
            continue  # the sanitizers' own report ends those: the terminal tests see it
        prova.assertEqual(esito, (f"fine {-segnale}", True, True), f"signal {int(segnale)}")


@ingresso(lambda frase, documento: documento.programmi)
def prova_sospensione(prova, frase, documento):
    """Ctrl-Z at the pause: the terminal put back while stopped; a setting changed meanwhile is
    kept; back in the foreground, dressed again with the invitation again."""
    programma = programma_di(documento)
    aperta = sessione(prova, programma)
    dopo = aperta.risposto()
    aperta.scrivi(b"\x1a")
    prova.assertEqual(aperta.stato(), "fermo")
    prova.assertEqual(aperta.modi(), aperta.modi_iniziali)
    dopo = aperta.aspetta(testi.ripristino(SESSIONI[programma]), dopo)
    modi = aperta.modi()
    modi[6][termios.VERASE] = b"\x08"
    termios.tcsetattr(aperta.slave, termios.TCSANOW, modi)
    os.kill(aperta.pid, signal.SIGCONT)
    prova.assertEqual(aperta.stato(), "ripreso")
    aperta.aspetta(testi.vestizione(SESSIONI[programma]) + testi.INVITO, dopo)
    aperta.tasto_atteso()
    aperta.scrivi(b"x")
    prova.assertEqual(aperta.stato(), "fine 0")
    prova.assertEqual(aperta.modi(), modi)


@ingresso(lambda frase, documento: documento.programmi)
def prova_fermata_impossibile(prova, frase, documento):
    """Leading a session of its own, the program takes Ctrl-Z at the question and at the pause
    without stopping: what was typed before it is gone, the question is written again on a row,
    each text shows once, and the key still ends it."""
    programma = programma_di(documento)
    aperta = pseudoterminale.Sessione(SESSIONI[programma], capo_sessione=True)
    try:
        dopo = aperta.aspetta(SESSIONI[programma]["domanda"])
        aperta.scrivi(b"12")
        dopo = aperta.aspetta(b"12", dopo)
        prima = aperta.risvegli()
        aperta.scrivi(b"\x1a")
        aperta.aspetta(testi.RIGA_NUOVA + SESSIONI[programma]["domanda"], dopo)
        prova.assertTrue(aperta.continua(prima), "the program stopped or ended")
        aperta.risposto()
        # What is read is what follows the question written again, not the 12 before it.
        prova.assertIn(testi.RIGA_NUOVA + SESSIONI[programma]["domanda"] + testi.PULISCI_RIGA
                       + SESSIONI[programma]["risposta"] + b"\r\n", aperta.letto)
        prima = aperta.risvegli()
        aperta.scrivi(b"\x1a")
        prova.assertTrue(aperta.continua(prima), "the program stopped or ended")
        aperta.scrivi(b"x")
        prova.assertEqual(aperta.stato(), "fine 0")
        scritto = aperta.leggi_tutto()
        # The question written again on its own row, after the Ctrl-Z's echo, is shown once.
        domanda = SESSIONI[programma]["domanda"]
        prova.assertEqual(scritto.count(domanda) - testi.riscritture(scritto, domanda), 1,
                          scritto)
        prova.assertEqual(scritto.count(testi.INVITO), 1, scritto)
        prova.assertNotIn(testi.COLORI_PREDEFINITI + testi.PULISCI_SOTTO, scritto)
    finally:
        aperta.chiudi()


@ingresso(lambda frase, documento: documento.programmi)
def prova_testo_semplice(prova, frase, documento):
    """Standard output a file, on a terminal's TERM: not one escape byte."""
    for programma in documento.programmi:
        stato, uscita, _ = esegui(programma, b"388\n", {"TERM": "xterm-256color"})
        prova.assertEqual(stato, 0)
        prova.assertNotIn("\x1b", uscita)
        prova.assertIn("Premere un tasto per continuare", uscita)


@ingresso(lambda frase, documento: documento.programmi)
def prova_senza_attesa(prova, frase, documento):
    """Standard input a pipe held open: the program ends after the answer, without a key."""
    for programma in documento.programmi:
        processo = subprocess.Popen([getattr(OPZIONI, programma)], stdin=subprocess.PIPE,
                                    stdout=subprocess.DEVNULL, env={})
        processo.stdin.write(b"388\n")
        processo.stdin.flush()
        try:
            prova.assertEqual(processo.wait(timeout=10), 0)
        finally:
            processo.kill()
            processo.stdin.close()


def prova_senza_terminale(prova, frase, documento):
    prova_testo_semplice(prova, frase, documento)
    prova_senza_attesa(prova, frase, documento)


def prova_percorsi(prova, frase, documento):
    """Each folder the sentence names holds installed files, and every installed file is in one
    of them."""
    cartelle = re.findall(r"`([a-z0-9/]+/)`", frase)
    prova.assertGreaterEqual(len(cartelle), 5, cartelle)
    prefisso = OPZIONI.installato  # what cmake --install made, once for every check
    installati = {os.path.relpath(os.path.join(cartella, nome), prefisso)
                  for cartella, _, nomi in os.walk(prefisso) for nome in nomi}
    for cartella in cartelle:
        prova.assertTrue({f for f in installati if os.path.dirname(f) + "/" == cartella},
                         f"nothing installed in {cartella}")
    prova.assertEqual({f for f in installati if os.path.dirname(f) + "/" not in cartelle}, set())


def prova_fortifica(prova, frase, documento):
    """The level the sentence gives is the one in the build's flags for the shared code, in an
    optimized build whose compiler knows the objects' sizes at run time; none elsewhere."""
    livello = int(re.search(r"at level (\d)", frase).group(1))
    with open(os.path.join(OPZIONI.build, "CMakeCache.txt"), encoding="utf-8") as f:
        cache = dict(re.findall(r"^([A-Za-z_]+):[A-Z]+=(.*)$", f.read(), re.M))
    bandiere = ""
    for nome in ("common/CMakeFiles/tagli_comune.dir/flags.make", "build.ninja"):
        if os.path.exists(os.path.join(OPZIONI.build, nome)):
            with open(os.path.join(OPZIONI.build, nome), encoding="utf-8") as f:
                bandiere += f.read()
    livelli = set(re.findall(r"-D_FORTIFY_SOURCE=(\d)", bandiere))
    ottimizzata = cache.get("CMAKE_BUILD_TYPE") in ("Release", "RelWithDebInfo", "MinSizeRel")
    if not ottimizzata or cache.get("TAGLI_SANITIZZATORI") == "ON":
        prova.assertEqual(livelli, set())
    elif cache.get("TAGLI_MISURA_DINAMICA") == "1":
        prova.assertEqual(livelli, {str(livello)})
    else:
        prova.assertEqual(livelli, {"2"})


def prova_nota(prova, frase, documento):
    """The note the sentence quotes, for the amount it names, with the status and the tables of
    the amount read; and for the characters the sentence does not name, no note."""
    programma = programma_di(documento) if documento.programmi != PROGRAMMI else "decimali"
    nota = re.search(r"(tagli-\w+: letto [^`]+?)`?(?: does| per|;|$)", frase).group(1).strip()
    battuto = {"intero": "1.500", "decimali": "12,50"}[programma]
    letto = {"intero": "1", "decimali": "12"}[programma]
    stato, uscita, errore = esegui(programma, battuto.encode() + b"\n")
    prova.assertEqual((stato, errore), (0, nota + "\n"))
    prova.assertEqual(uscita, esegui(programma, letto.encode() + b"\n")[1])
    if re.search(r"second point|secondo punto", frase):
        # 1.500.000: the number ends at the second point; 1.5 is read.
        stato, uscita, errore = esegui(programma, b"1.500.000\n")
        prova.assertEqual((stato, errore), (0, nota.replace(" 12.00: ", " 1.50: ") + "\n"))
        prova.assertEqual(uscita, esegui(programma, b"1.5\n")[1])
    for non_detto in ("7abc", "7 5", "7"):
        prova.assertEqual(esegui(programma, non_detto.encode() + b"\n")[2], "", non_detto)


RIGHE_DETTE = r"\b(nine|six|nove|sei) (?:lines|righe)"  # "a table of nine lines"


def prova_righe_delle_tabelle(prova, frase, documento):
    """A table of as many lines as the sentence says, one per denomination."""
    numeri = {"nine": 9, "nove": 9, "six": 6, "sei": 6}
    dette = [numeri[n] for n in re.findall(RIGHE_DETTE, frase)]
    tagli = [t for _, t in tagli_mostrati(programma_di(documento), "388")]
    euro = sum("." not in t for t in tagli)  # the euros' table, then the cents' if any
    prova.assertEqual([n for n in (euro, len(tagli) - euro) if n], dette)


@ingresso(lambda frase, documento: documento.programmi)
def prova_pausa_un_tasto(prova, frase, documento):
    """The pause ends on one key, Ctrl-S too, not shown, and without Enter."""
    programma = programma_di(documento)
    for tasto in (b"x", b"\x13"):
        aperta = sessione(prova, programma)
        dopo = aperta.risposto()
        aperta.scrivi(tasto)
        prova.assertEqual(aperta.stato(), "fine 0")
        prova.assertEqual(aperta.leggi_tutto()[dopo:], testi.FINE)


@ingresso(lambda frase, documento: documento.programmi)
def prova_ctrl_c(prova, frase, documento):
    """Ctrl-C at the question and at the pause: the end by SIGINT, the terminal as it was."""
    programma = programma_di(documento)
    for alla in ("domanda", "pausa"):
        aperta = sessione(prova, programma)
        dopo = aperta.aspetta(SESSIONI[programma]["domanda"])
        if alla == "pausa":
            aperta.scrivi(SESSIONI[programma]["risposta"] + b"\r")
            dopo = aperta.in_pausa()
        aperta.scrivi(b"\x03")
        prova.assertEqual(aperta.stato(), f"fine {-signal.SIGINT}")
        prova.assertEqual(aperta.modi(), aperta.modi_iniziali)
        prova.assertTrue(aperta.leggi_tutto()[dopo:].endswith(
            testi.ripristino(SESSIONI[programma])))


@ingresso(lambda frase, documento: documento.programmi)
def prova_term_muto(prova, frase, documento):
    """With TERM unset, empty or dumb: no title, no colours, not one escape byte."""
    programma = programma_di(documento)
    for valore in (None, "", "dumb"):
        aperta = sessione(prova, programma, {"TERM": valore})
        aperta.risposto()
        aperta.scrivi(b"x")
        prova.assertEqual(aperta.stato(), "fine 0")
        prova.assertNotIn(b"\x1b", aperta.leggi_tutto(), valore)


def prova_voci_della_scrivania(prova, frase, documento):
    """The names the sentence gives are the desktop entries', in English and in Italian, one
    for each program, and the entries are among the utilities."""
    cartella = os.path.join(os.path.dirname(OPZIONI.readme), "packaging")
    nomi, categorie = set(), set()
    for programma in PROGRAMMI:
        with open(os.path.join(cartella, f"tagli-{programma}.desktop"), encoding="utf-8") as f:
            voce = dict(re.findall(r"^([A-Za-z\[\]]+)=(.*)$", f.read(), re.M))
        nomi |= {voce["Name"], voce["Name[it]"]}
        categorie.add(voce["Categories"].split(";")[0])
    prova.assertEqual(set(re.findall(r'"([^"]+)"', frase)), nomi)
    prova.assertEqual(len(nomi), 4)
    # The desktop's main categories, as a menu names them.
    menu = {"Utility": "utilities", "Office": "office", "Education": "education", "Game": "games",
            "Development": "programming", "System": "system tools"}
    prova.assertEqual({menu[c] for c in categorie}, set(re.findall(r"among the ([a-z ]+?)\b[ (]",
                                                                   frase)))


def ambienti_senza_pila(frase):
    """The environments of the terminals a sentence tells by a variable or by TERM."""
    variabili = re.findall(r"\b(STY|[A-Z]+_VERSION|WT_SESSION|MLTERM|TERM_PROGRAM=\w+)\b", frase)
    esatti = re.findall(r"TERM (?:is|è) (\w+)", frase)
    variabili += [f"TERM_PROGRAM={v}" for v in re.findall(r"TERM_PROGRAM (?:The value|Il valore) "
                                                          r"(\w+)", frase)]
    prefissi = re.findall(r"(?:starts with|comincia per) ([\w-]+)", frase)
    ambienti = [dict([v.split("=") if "=" in v else (v, "1")]) for v in variabili]
    ambienti += [{"TERM": t} for t in esatti]
    ambienti += [{"TERM": p + ("256color" if p.endswith("-") else "-256color")} for p in prefissi]
    return ambienti


@ingresso(lambda frase, documento: (tuple(sorted(map(repr, ambienti_senza_pila(frase)))),
                                    "TMUX" in frase, programma_di(documento)))
def prova_senza_pila(prova, frase, documento):
    """Each terminal the sentence tells by a variable or by TERM keeps its own title; tmux, which
    names itself screen, and a terminal told by none of them get the program's."""
    ambienti = ambienti_senza_pila(frase)
    prova.assertTrue(ambienti, "no terminal told by a variable or by TERM")
    programma = programma_di(documento)
    titolo = b"\x1b]2;"
    tmux = [({"TERM": "screen", "TMUX": "/tmp/tmux-0/default,1,0"}, True)] if "TMUX" in frase \
        else []
    for ambiente, ha_titolo in [(a, False) for a in ambienti] + tmux + [
            ({"TERM": "xterm-256color"}, True)]:
        aperta = sessione(prova, programma, ambiente)
        dopo = aperta.aspetta(SESSIONI[programma]["domanda"])
        prova.assertEqual(titolo in aperta.letto[:dopo], ha_titolo, ambiente)


def prova_sezione(prova, frase, documento):
    """The package's section is the one the sentence names."""
    detta = re.search(r"section `(\w+)`", frase).group(1)
    (deb,) = glob.glob(os.path.join(OPZIONI.pacchetto, "*.deb"))
    sezione_fatta = subprocess.run(["dpkg-deb", "-f", deb, "Section"], capture_output=True,
                                   text=True, check=True).stdout.strip()
    prova.assertEqual(sezione_fatta, detta)


def prova_cartelle_windows(prova, frase, documento):
    """The Windows preset builds into the folder the sentence names, and each program is built
    in a folder of its own name, as in this build."""
    cartelle = re.findall(r"`build-windows/(\w+)/`", frase)
    with open(os.path.join(os.path.dirname(OPZIONI.readme), "CMakePresets.json"),
              encoding="utf-8") as f:
        preimpostazioni = json.load(f)["configurePresets"]
    windows = next(p for p in preimpostazioni if p["name"] == "windows")
    prova.assertEqual(windows["binaryDir"], "${sourceDir}/build-windows")
    prova.assertEqual(cartelle, ["intero", "decimali"])
    for cartella in cartelle:
        prova.assertTrue(os.path.exists(os.path.join(OPZIONI.build, cartella,
                                                     f"tagli-{cartella}")), cartella)


PAROLE = {"it": {"da", "cifra"}, "en": {"the", "of", "for", "a", "amount"}}


@ingresso(lambda frase, documento: bool(re.search(r"Italian|italiano", frase)))
def prova_testi_italiani(prova, frase, documento):
    """The programs' own texts, the question and the headers, are in the language the sentence
    names: its common words are theirs, and the other language's are not."""
    lingua = "it" if re.search(r"Italian|italiano", frase) else "en"
    for programma in PROGRAMMI:
        uscita = esegui(programma, b"388\n")[1].replace(INVITO_DI_WINE, "")  # Wine's, not theirs
        parole = set(re.findall(r"[a-z]+", uscita.lower()))
        prova.assertTrue(PAROLE[lingua] <= parole, PAROLE[lingua] - parole)
        prova.assertFalse(parole & PAROLE["en" if lingua == "it" else "it"], programma)
        prova.assertIn(SESSIONI[programma]["domanda"].decode().rstrip(), uscita)
        prova.assertIn("SUDDIVISIONE TAGLI EURO", uscita)


def prova_licenza(prova, frase, documento):
    nome, titolare, file_licenza = re.search(r"^(\S+), copyright (.+): see `(\S+)`", frase).groups()
    with open(os.path.join(os.path.dirname(OPZIONI.readme), file_licenza), encoding="utf-8") as f:
        licenza = f.read()
    testi = {"MIT": "Permission is hereby granted, free of charge"}
    prova.assertIn(nome, testi, f"a licence the check does not know: {nome}")
    prova.assertIn(testi[nome], licenza)
    prova.assertRegex(licenza, rf"Copyright \(c\) \d{{4}} {re.escape(titolare)}")


# ---- What the programs do, as the sentences say it ----

def programma_della_frase(frase, documento):
    """The program a sentence speaks of: its document's, else the one it names first, else the
    one with cents when it speaks of them."""
    if len(documento.programmi) == 1:
        return documento.programmi[0]
    nominati = re.findall(r"tagli-(intero|decimali)", frase)
    if nominati:
        return nominati[0]
    return "decimali" if re.search(r"\bcents\b|centesimi", frase) else "intero"


def in_centesimi(testo):
    intero, _, decimi = testo.lstrip("-").partition(".")
    valore = int(intero) * 100 + int((decimi + "00")[:2])
    return -valore if testo.startswith("-") else valore


ELENCO = r"\d+(?:\.\d+)?(?:, \d+(?:\.\d+)?)+,? (?:and|e) \d+(?:\.\d+)?"


@ingresso(lambda frase, documento: (tuple(re.findall(ELENCO, frase)),
                                    programma_della_frase(frase, documento), "decimal" in frase))
def prova_pezzi(prova, frase, documento):
    """The pieces a sentence lists are the tables' own, in their order, largest first; where it
    speaks of the decimal part, that part has two digits."""
    programma = programma_della_frase(frase, documento)
    detti = [n for elenco in re.findall(ELENCO, frase)
             for n in re.findall(r"\d+(?:\.\d+)?", elenco)]
    tagli = [t for _, t in tagli_mostrati(programma, "388")]
    euro, centesimi = [t for t in tagli if "." not in t], [t for t in tagli if "." in t]
    prova.assertTrue(detti, "no list of pieces in the sentence")
    prova.assertIn(detti, (tagli, euro, centesimi))
    prova.assertEqual(tagli, sorted(tagli, key=in_centesimi, reverse=True))
    if re.search(r"decimal part|decimal parts|parte decimale", frase):
        prova.assertEqual(parti_mostrate("12.05"), "12.05")


@ingresso(lambda frase, documento: documento.programmi)
def prova_suddivide(prova, frase, documento):
    """Each program of the document splits an amount into pieces that add up to it, the fewest:
    as many of each as fit, largest first; tagli-decimali the euros and the cents apart."""
    for programma in documento.programmi:
        for battuto in ("388", "1999") if programma == "intero" else ("12.34", "1888.99"):
            righe = tagli_mostrati(programma, battuto)
            euro, _, centesimi = battuto.partition(".")
            tabelle = (([(int(n), int(t)) for n, t in righe if "." not in t], int(euro)),
                       ([(int(n), in_centesimi(t)) for n, t in righe if "." in t],
                        int(centesimi or 0)))
            for conti, resto in tabelle:
                for conto, taglio in conti:
                    prova.assertEqual(conto, resto // taglio, f"{battuto}: {taglio}")
                    resto -= conto * taglio
                prova.assertEqual(resto, 0, battuto)


def maiuscole(frase):
    """The runs of capitalised words a sentence quotes: the programs' headers and titles."""
    return re.findall(r"\b[A-Z]{3,}(?: [A-Z]{2,})+\b", frase)


@ingresso(lambda frase, documento: (programma_della_frase(frase, documento), tuple(maiuscole(frase)),
                                    tuple(re.findall(RIGHE_DETTE, frase))))
def prova_dialogo(prova, frase, documento):
    """The dialogue in its order. The program's own texts the sentence quotes are lines it writes,
    in the sentence's order, and each capitalised run of the sentence is one of its headers or its
    title. On a terminal, the window is dressed before the question, the answer's echo stays on
    the question's row, the tables and the invitation follow, and one key ends the program."""
    programma = programma_della_frase(frase, documento)
    dati = SESSIONI[programma]
    _, uscita, _ = esegui(programma, dati["risposta"] + b"\n")
    linee = [piano(linea) for linea in uscita.splitlines() if piano(linea)]
    propri = {linea for linea in linee if not re.search(r"\d", linea)}
    citati = sorted((frase.find(t), t) for t in propri if t in frase)
    nel_testo = [piano(uscita).find(t) for _, t in citati]
    prova.assertEqual(nel_testo, sorted(nel_testo), citati)
    for corsa in maiuscole(frase):
        prova.assertTrue(any(corsa in t for t in linee + [dati["titolo"].decode()]), corsa)
    if re.search(RIGHE_DETTE, frase):
        prova_righe_delle_tabelle(prova, frase, documento)
    if OPZIONI.windows:
        return
    aperta = sessione(prova, programma)
    dopo = aperta.aspetta(dati["domanda"])
    prova.assertIn(testi.vestizione(dati), aperta.letto[:dopo])
    aperta.scrivi(dati["risposta"] + b"\r")
    eco = aperta.aspetta(dati["risposta"] + b"\r\n", dopo)
    prova.assertNotIn(b"\n", aperta.letto[dopo:eco - 2], "the echo is not on the question's row")
    dopo = aperta.in_pausa()
    prova.assertIn(testi.INVITO, aperta.letto[eco:dopo])
    aperta.scrivi(b"x")
    prova.assertEqual(aperta.stato(), "fine 0")


@ingresso(lambda frase, documento: documento.programmi)
def prova_opzioni(prova, frase, documento):
    """Arguments, --help among them, change nothing: the same output, errors and status."""
    for programma in documento.programmi:
        senza = esegui(programma, b"388\n")
        for argomenti in (["--help"], ["-h", "--version", "12"]):
            prova.assertEqual(esegui_ora(programma, b"388\n", argomenti=argomenti), senza,
                              argomenti)


@ingresso(lambda frase, documento: documento.programmi)
def prova_righe_vuote(prova, frase, documento):
    """White space and empty lines before the number: what the number alone gives."""
    for programma in documento.programmi:
        prova.assertEqual(esegui(programma, b"\n  \n\t\n  388\n"), esegui(programma, b"388\n"))


def prova_fine_del_numero(prova, frase, documento):
    """Each answer the sentence gives means the number it says: the same tables and status."""
    programma = programma_di(documento)
    coppie = re.findall(r"`?([^\s`]+)`? (?:means|vale) (-?\d+)", frase)
    for primo, secondo, numero in re.findall(r"(\S+) (?:and|e) (\S+) (?:both mean|valgono "
                                             r"entrambi) (-?\d+)", frase):
        coppie += [(primo, numero), (secondo, numero)]
    prova.assertTrue(coppie, "no answer and its meaning in the sentence")
    for battuto, numero in coppie:
        detto = esegui(programma, numero.encode() + b"\n")
        prova.assertEqual(esegui(programma, battuto.encode() + b"\n")[:2], detto[:2], battuto)


CARATTERI = {"point": ".", "punto": ".", "comma": ",", "virgola": ",", "apostrophe": "'",
             "apostrofo": "'", "an e": "e", "una e": "e", "an x": "x", "una x": "x"}


def prova_separatori(prova, frase, documento):
    """Each character the sentence says ends the number does: 7, that character and 5 give what
    7 gives. Where it says the point is the decimal point, 7.5 is 7.50, and an amount it says
    is read with its exponent is."""
    programma = programma_di(documento)
    finisce = re.search(r"([^:;]*) (?:ends|end) the number|([^:;]*) fanno finire il numero", frase)
    if finisce:
        parte = finisce.group(1) or finisce.group(2)
        nominati = [c for parola, c in CARATTERI.items() if re.search(rf"\b{parola}\b", parte)]
        prova.assertTrue(nominati, parte)
        for carattere in nominati:
            battuto = f"7{carattere}5".encode() + b"\n"
            prova.assertEqual(esegui(programma, battuto)[:2], esegui(programma, b"7\n")[:2],
                              carattere)
    if re.search(r"decimal point|separatore dei decimali", frase):
        prova.assertEqual(parti_mostrate("7.5"), "7.50")
    for battuto in re.findall(r"(\d+e\d+) (?:is read as an exponent|si legge con l'esponente)",
                              frase):
        prova.assertEqual(parti_mostrate(battuto), f"{float(battuto):.2f}")


def prova_esadecimali(prova, frase, documento):
    """Each hexadecimal amount the sentence gives is what it says and what C reads it as."""
    coppie = re.findall(r"`?(0x[0-9a-fA-F.p]+)`? (?:is|vale) (\d+)", frase)
    prova.assertTrue(coppie)
    for battuto, valore in coppie:
        prova.assertEqual(parti_mostrate(battuto), f"{int(valore)}.00")
        prova.assertEqual(float.fromhex(battuto), int(valore))


def passo_oltre(programma, limite, verso):
    """The amount one step (a euro, a cent) beyond a limit."""
    if programma == "intero":
        return str(int(limite) + verso)
    return f"{(in_centesimi(limite) + verso) / 100:.2f}"


@ingresso(lambda frase, documento: (frase, programma_della_frase(frase, documento)))
def prova_intervallo(prova, frase, documento):
    """The range the sentence gives is the program's: both ends accepted, a step beyond either
    refused. What it says of the sign, the exponent, the cent and the digits holds too."""
    programma = programma_della_frase(frase, documento)
    basso, alto = re.search(r"(?:from|da) (-?[\d.]+) (?:to|a) (-?[\d.]+)", frase).groups()
    prova.assertEqual((basso, alto), intervallo(programma))
    for battuto, stato in ((basso, 0), (alto, 0), (passo_oltre(programma, basso, -1), 1),
                           (passo_oltre(programma, alto, 1), 1)):
        prova.assertEqual(esegui(programma, battuto.encode() + b"\n")[0], stato, battuto)
    if re.search(r"optional sign|segno facoltativo", frase):
        prova.assertEqual(esegui(programma, b"+7\n")[:2], esegui(programma, b"7\n")[:2])
    for battuto, valore in re.findall(r"`?(\d+e\d+)`? (?:is|vale) (\d+)", frase):
        prova.assertEqual(parti_mostrate(battuto), f"{int(valore)}.00")
    if re.search(r"rounded to the cent|arrotondat[oa] al centesimo", frase):
        prova.assertEqual(parti_mostrate("2.999"), "3.00")
    if re.search(r"decimal digits only|cifre decimali", frase):
        prova.assertEqual(esegui(programma, b"0x10\n")[:2], esegui(programma, b"0\n")[:2])


def prova_negativi(prova, frase, documento):
    """A negative amount: every count that is not zero is negative, the pieces add up to the
    amount, and those the sentence gives are the tables' own; below one euro, the integer part
    is -0."""
    programma = programma_della_frase(frase, documento)
    importo = re.search(r"(-\d+(?:\.\d+)?) (?:gives|dà)", frase)
    battuto = importo.group(1) if importo else ("-388" if programma == "intero" else "-12.34")
    righe = [(int(n), t) for n, t in tagli_mostrati(programma, battuto) if int(n)]
    prova.assertTrue(righe and all(n < 0 for n, _ in righe), righe)
    prova.assertEqual(sum(n * in_centesimi(t) for n, t in righe), in_centesimi(battuto))
    detti = re.findall(r"(-\d+) [×x] (\d+(?:\.\d\d)?)", frase)
    if importo:
        prova.assertEqual(detti, [(str(n), t) for n, t in righe])
    if "-0" in frase:
        prova.assertEqual(parti_mostrate("-0.5"), "-0.50")


def prova_due_decimali(prova, frase, documento):
    """Amounts with as many decimals as the sentence says, at most, are shown as typed."""
    quanti = {"two": 2, "due": 2, "three": 3, "tre": 3, "one": 1, "un": 1}[re.search(
        r"at most (\w+) decimals|al più (\w+) decimali", frase).group(1) or "due"]
    for intero, decimi in ((0, 7), (0, 29), (1, 15), (4, 35), (8, 45), (2, 67), (1234567, 89),
                           (9999999, 99)):
        battuto = f"{intero}.{decimi:0{quanti}d}"
        prova.assertEqual(parti_mostrate(battuto), f"{intero}.{decimi:02d}", battuto)


RIFIUTATI = {r"letters|lettere": b"abc", r"a sign alone|un segno da solo": b"-",
             r"end of input|fine dell'ingresso": b"", r"\bnan\b": b"nan", r"\binf\b": b"inf"}


@ingresso(lambda frase, documento: (tuple(k for k in RIFIUTATI if re.search(k, frase)),
                                    documento.programmi, "round" in frase or "arrotond" in frase,
                                    bool(re.search(r"waits for a key|aspetta un tasto", frase))))
def prova_rifiuti(prova, frase, documento):
    """Each answer the sentence says is refused is, as is an amount beyond the range: status 1, a
    message on standard error from the program, no table, the invitation all the same, and on a
    terminal the wait for a key. Limits count once rounded to the cent."""
    for programma in documento.programmi:
        battuti = [b for k, b in RIFIUTATI.items() if re.search(k, frase)]
        battuti.append(passo_oltre(programma, intervallo(programma)[1], 1).encode())
        for battuto in battuti:
            stato, uscita, errore = esegui(programma, battuto + b"\n" if battuto else b"")
            prova.assertEqual(stato, 1, battuto)
            prova.assertTrue(errore.startswith(f"tagli-{programma}: "), errore)
            prova.assertNotRegex(uscita, r" da +\d")
            prova.assertIn(INVITO_DI_WINE if OPZIONI.windows else testi.INVITO.decode().strip(),
                           uscita)
        if programma == "decimali" and re.search(r"once rounded|una volta arrotondata", frase):
            prova.assertEqual(esegui(programma, b"9999999.994\n")[0], 0)
            prova.assertEqual(esegui(programma, b"9999999.996\n")[0], 1)
        if re.search(r"waits for a key|aspetta un tasto", frase) and not OPZIONI.windows:
            aperta = sessione(prova, programma)
            aperta.aspetta(SESSIONI[programma]["domanda"])
            aperta.scrivi(b"abc\r")
            aperta.in_pausa()
            aperta.scrivi(b"x")
            prova.assertEqual(aperta.stato(), "fine 1")


MEMORIA = 16 << 20  # bytes of address space: the program's own, and no room for the line


@ingresso(lambda frase, documento: documento.programmi)
def prova_memoria_fissa(prova, frase, documento):
    """A line of 64 MiB, read within an address space of 16 MiB, is refused as any other number
    out of range (not with an error): its length takes no memory. The sanitizers' runtime needs
    more room, and under the launcher the bound would be the launcher's: there, only the refusal."""
    limitata = not (OPZIONI.sanitizzatori or OPZIONI.lanciatore)
    for programma in documento.programmi:
        with tempfile.TemporaryFile() as riga:
            for _ in range(64):
                riga.write(b"1" * (1 << 20))
            riga.write(b"\n")
            riga.seek(0)
            stato, _, errore = esegui_ora(programma, stdin=riga,
                                          memoria=MEMORIA if limitata else None)
        prova.assertEqual(stato, 1, errore)
        prova.assertIn("fuori intervallo", errore)


@ingresso(lambda frase, documento: documento.programmi)
def prova_messaggio_di_errore(prova, frase, documento):
    """An error says which, reading or writing, and why: the system's own reason."""
    for programma in documento.programmi:
        with open("/dev/full", "wb") as pieno:
            scrittura = esegui(programma, b"388\n", stdout=pieno)[2]
        prova.assertTrue(scrittura.startswith(f"tagli-{programma}: "), scrittura)
        if OPZIONI.windows:
            continue
        prova.assertIn(os.strerror(errno.ENOSPC), scrittura)
        cartella = os.open(os.path.dirname(os.path.abspath(__file__)), os.O_RDONLY)
        try:
            lettura = esegui(programma, stdin=cartella)[2]
        finally:
            os.close(cartella)
        prova.assertIn(os.strerror(errno.EISDIR), lettura)
        prova.assertNotEqual(lettura.replace(os.strerror(errno.EISDIR), ""),
                             scrittura.replace(os.strerror(errno.ENOSPC), ""))


@ingresso(lambda frase, documento: documento.programmi)
def prova_fine_per_segnale(prova, frase, documento):
    """SIGTERM and SIGHUP at the pause: the end by that signal, the terminal put back."""
    for programma in documento.programmi:
        for segnale in (signal.SIGTERM, signal.SIGHUP):
            prova.assertEqual(un_segnale(programma, segnale), (f"fine {-segnale}", True, True))


@ingresso(lambda frase, documento: tuple(re.findall(r"\bSIG[A-Z]+\b", frase)))
def prova_segnale_ignorato(prova, frase, documento):
    """A signal the sentence names, ignored by whoever started the program, stays ignored: sent
    at the pause, it does not end it, and a key still does."""
    programma = programma_di(documento)
    segnali = [getattr(signal, nome) for nome in re.findall(r"\bSIG[A-Z]+\b", frase)]
    prova.assertTrue(segnali)
    aperta = pseudoterminale.Sessione(SESSIONI[programma], ignorati=segnali)
    prova.addCleanup(aperta.chiudi)
    aperta.risposto()
    for segnale in segnali:
        os.kill(aperta.pid, segnale)
    # An ignored signal is dropped as it is sent: the program waits on, with none pending.
    prova.assertTrue(aperta.continua(), "the program stopped or ended")
    aperta.scrivi(b"x")
    prova.assertEqual(aperta.stato(), "fine 0")


def prova_comandi_windows(prova, frase, documento):
    """The interpreter's commands the sentence names are those the Windows programs hand it:
    in their code here, in the programs themselves in a Windows build."""
    # cmd.exe is the interpreter the C library's system() runs: the console's tests run it.
    comandi = re.findall(r"\b(TITLE|COLOR|PAUSE)\b", frase)
    prova.assertEqual(len(comandi), 3)
    if OPZIONI.windows:
        file = [OPZIONI.intero, OPZIONI.decimali]
    else:
        sorgenti = os.path.dirname(OPZIONI.readme)
        file = [os.path.join(sorgenti, "common", "console_windows.cpp"),
                os.path.join(sorgenti, "intero", "main.cpp")]
    codice = b""
    for nome in file:
        with open(nome, "rb") as f:
            codice += f.read()
    for comando in comandi:
        prova.assertTrue(nel_programma(codice, comando), comando)


@ingresso(lambda frase, documento: documento.programmi)
def prova_titolo(prova, frase, documento):
    """On a terminal: the title pushed on the title stack before it is set, and popped at the
    end."""
    for programma in documento.programmi:
        aperta = sessione(prova, programma, {"TERM": "xterm-256color"})
        dopo = aperta.aspetta(SESSIONI[programma]["domanda"])
        prova.assertTrue(aperta.letto.startswith(testi.vestizione(SESSIONI[programma])))
        aperta.risposto()
        aperta.scrivi(b"x")
        prova.assertEqual(aperta.stato(), "fine 0")
        prova.assertTrue(aperta.leggi_tutto()[dopo:].endswith(testi.RIPRENDI_TITOLO))


# The environments the terminals give their programs.
VTE = {"TERM": "xterm-256color", "VTE_VERSION": "7006"}
AMBIENTI_DEI_TERMINALI = {
    "xterm": {"TERM": "xterm"}, "VTE": VTE, "GNOME Terminal": VTE, "xfce4-terminal": VTE,
    "mate-terminal": VTE, "Terminator": VTE, "lxterminal": VTE, "sakura": VTE,
    "tmux": {"TERM": "tmux-256color", "TMUX": "/tmp/tmux-0/default,1,0"},
    "kitty": {"TERM": "xterm-kitty"}, "Linux": {"TERM": "linux"},
    "qterminal": {"TERM": "xterm-256color"},
    "GNU screen": {"TERM": "screen", "STY": "1.pts-0.macchina"},
}
# Those among them the program tells as keeping no title stack.
SENZA_PILA = {"GNU screen"}


def terminali_detti(frase):
    return tuple(n for n in AMBIENTI_DEI_TERMINALI if re.search(rf"\b{n}\b", frase, re.I))


def parla_del_titolo(frase):
    return re.search(r"\b(?:title|titolo)\b", frase) is not None


@ingresso(lambda frase, documento: (terminali_detti(frase), documento.programmi,
                                    parla_del_titolo(frase)))
def prova_nei_terminali(prova, frase, documento):
    """In the environment of each terminal the sentence names, what the program writes: the
    window coloured from the question down (its colours, then ESC [ J), every line it writes
    ended with the rest of the row coloured (ESC [ K), none of the answer (that is the terminal's
    echo), and the colours put back before its last line break. Where the sentence speaks of the
    title, its title pushed and popped in each of them; elsewhere, except where the program tells
    a terminal that keeps no title stack."""
    nomi = terminali_detti(frase)
    prova.assertTrue(nomi, "no terminal named")
    for programma in documento.programmi:
        dati = SESSIONI[programma]
        for nome in nomi:
            ambiente = AMBIENTI_DEI_TERMINALI[nome]
            aperta = sessione(prova, programma, ambiente)
            dopo = aperta.aspetta(dati["domanda"])
            prova.assertTrue(aperta.letto[:dopo].endswith(
                dati["colori"] + testi.PULISCI_SOTTO + dati["domanda"]), nome)
            titolo = parla_del_titolo(frase) or nome not in SENZA_PILA
            prova.assertEqual(testi.SALVA_TITOLO in aperta.letto[:dopo], titolo, nome)
            aperta.scrivi(dati["risposta"] + b"\r")
            inizio = aperta.aspetta(b"\r\n", dopo)
            pausa = aperta.in_pausa()
            scritto = aperta.letto[inizio:pausa]
            prova.assertEqual(scritto.count(b"\r\n"), scritto.count(testi.PULISCI_RIGA + b"\r\n"),
                              nome)
            prova.assertNotIn(dati["risposta"], scritto[:scritto.index(b"\r\n")])
            aperta.scrivi(b"x")
            prova.assertEqual(aperta.stato(), "fine 0")
            finale = aperta.leggi_tutto()[pausa:]
            prova.assertTrue(finale.startswith(testi.FINE[:-len(testi.RIPRENDI_TITOLO)]), nome)


@ingresso(lambda frase, documento: documento.programmi)
def prova_lasciato_com_era(prova, frase, documento):
    """The terminal as it was found after a normal end, a refused answer, Ctrl-C and Ctrl-\\:
    its modes, its colours and its title."""
    prova_ctrl_c(prova, frase, documento)
    programma = programma_di(documento)
    for risposta, tasto, fine in ((b"388", b"x", "fine 0"), (b"abc", b"x", "fine 1"),
                                  (b"388", b"\x1c", f"fine {-signal.SIGQUIT}")):
        aperta = sessione(prova, programma)
        aperta.aspetta(SESSIONI[programma]["domanda"])
        aperta.scrivi(risposta + b"\r")
        dopo = aperta.in_pausa()
        aperta.scrivi(tasto)
        prova.assertEqual(aperta.stato(), fine)
        prova.assertEqual(aperta.modi(), aperta.modi_iniziali, fine)
        prova.assertTrue(testi.ripristinato(aperta.leggi_tutto()[dopo:]), fine)


@ingresso(lambda frase, documento: (tuple(re.findall(r"\b(st|st-|rxvt)\.{0,3}[,; ]", frase)),
                                    documento.programmi))
def prova_term(prova, frase, documento):
    """TERM unset, empty or dumb: not one escape byte; each TERM the sentence names by itself or
    by its start: the colours, and no title."""
    prova_term_muto(prova, frase, documento)
    programma = programma_di(documento)
    nomi = re.findall(r"\b(st|st-|rxvt)(\.\.\.)?[,; ]", frase)
    prova.assertTrue(nomi, "no TERM named")
    # What those turn off: "turn off the title", or the colours as well.
    spento = re.search(r"rxvt\.\.\. (?:turn off|disattivano) ([^.;]+)", frase).group(1)
    colorati = not re.search(r"colou?ri?s?", spento)
    for nome, inizio in nomi:
        valore = nome + ("256color" if nome.endswith("-") else "-unicode") if inizio else nome
        aperta = sessione(prova, programma, {"TERM": valore})
        dopo = aperta.aspetta(SESSIONI[programma]["domanda"])
        prova.assertNotIn(b"\x1b]2;", aperta.letto[:dopo], valore)
        prova.assertEqual(SESSIONI[programma]["colori"] in aperta.letto[:dopo], colorati, valore)


@ingresso(lambda frase, documento: documento.programmi)
def prova_pausa_scarta(prova, frase, documento):
    """What is typed before the pause does not end it; one key, not shown, then does."""
    prova_pausa_un_tasto(prova, frase, documento)
    programma = programma_di(documento)
    aperta = sessione(prova, programma)
    aperta.aspetta(SESSIONI[programma]["domanda"])
    aperta.scrivi(SESSIONI[programma]["risposta"] + b"\rxyz")
    dopo = aperta.in_pausa()
    aperta.tasto_atteso()
    aperta.scrivi(b"k")
    prova.assertEqual(aperta.stato(), "fine 0")
    prova.assertEqual(aperta.leggi_tutto()[dopo:], testi.FINE)


@ingresso(lambda frase, documento: documento.programmi)
def prova_una_domanda(prova, frase, documento):
    """One amount a run: a second line is not read, and the program ends after one table."""
    for programma in documento.programmi:
        _, uscita, _ = esegui(programma, b"388\n12\n")
        prova.assertEqual(uscita, esegui(programma, b"388\n")[1])


def prova_requisiti(prova, frase, documento):
    """The CMake the sentence gives is the one the build asks for, and the Debian release is the
    one the fresh-machine check builds on."""
    sorgenti = os.path.dirname(OPZIONI.readme)
    with open(os.path.join(sorgenti, "CMakeLists.txt"), encoding="utf-8") as f:
        minima = re.search(r"cmake_minimum_required\(VERSION ([\d.]+)", f.read()).group(1)
    prova.assertEqual(re.search(r"CMake ([\d.]+)", frase).group(1), minima)
    # The checks run on this machine: where it is Debian, it is that release or a later one.
    with open("/etc/os-release", encoding="utf-8") as f:
        sistema = dict(re.findall(r'^(\w+)="?([^"\n]*)"?$', f.read(), re.M))
    if sistema.get("ID") == "debian" and sistema.get("VERSION_ID"):
        prova.assertLessEqual(int(re.search(r"Debian (\d+)", frase).group(1)),
                              int(sistema["VERSION_ID"]))


def prova_nomi_dei_comandi(prova, frase, documento):
    """The commands the sentence names: the installed programs by their names, and the paths
    in the build folder."""
    for nome in re.findall(r"`([^`]+)`", frase):
        if "/" in nome:  # build/...: in the build folder
            prova.assertTrue(os.access(os.path.join(OPZIONI.build, nome.split("/", 1)[1]),
                                       os.X_OK), nome)
        else:
            prova.assertTrue(os.access(os.path.join(OPZIONI.installato, "bin", nome), os.X_OK),
                             nome)


def prova_guide_dello_zip(prova, frase, documento):
    """The guides the sentence names are made for the ZIP, each in the language it gives."""
    cartella = os.path.join(os.path.dirname(OPZIONI.readme), "packaging")
    lingue = {"Italian": ("che", "il", "programma"), "English": ("the", "and", "program")}
    for lingua, nome in re.findall(r"in (Italian|English) \(`([^`]+)`\)", frase):
        with open(os.path.join(cartella, nome + ".in"), encoding="utf-8") as f:
            parole = f.read().split()
        prova.assertTrue(all(p in parole for p in lingue[lingua]), (nome, lingua))
    prova.assertEqual(len(re.findall(r"\(`[^`]+\.txt`\)", frase)), 2)


def prova_figura(prova, frase, documento):
    """A picture's text: the answer it gives is the one the script that draws the picture
    types, and the colours are the program's."""
    programma, risposta = re.match(r"tagli-(\w+) after the answer (\S+),", frase).groups()
    with open(os.path.join(os.path.dirname(OPZIONI.readme), "docs", "finestre.sh"),
              encoding="utf-8") as f:
        script = f.read()
    prova.assertIn(risposta, script)
    testo, sfondo = re.search(r"(bright white|blue) text on an? (bright white|blue) window",
                              frase).groups()
    prova.assertEqual(SESSIONI[programma]["colori"], sgr_dei_colori(testo, sfondo))


@functools.lru_cache(maxsize=None)
def entrate_della_suite():
    """The names of the suite's entries in this build folder, and whether it must hold every
    one (TAGLI_OGNI_PROVA)."""
    with open(os.path.join(OPZIONI.build, "CMakeCache.txt"), encoding="utf-8") as f:
        cache = f.read()
    ogni = re.search(r"^TAGLI_OGNI_PROVA:BOOL=(ON|1|TRUE)$", cache, re.M | re.I) is not None
    # CTest's own list, the one it runs, from the ctest that goes with the folder's cmake.
    ctest = re.search(r"^CMAKE_CTEST_COMMAND:INTERNAL=(.+)$", cache, re.M).group(1)
    elenco = subprocess.run([ctest, "--show-only=json-v1",
                             "--test-dir", OPZIONI.build], capture_output=True, text=True,
                            check=True).stdout
    return {prova["name"] for prova in json.loads(elenco)["tests"]}, ogni


def nella_suite(*entrate):
    """A sentence that the suite's own entries prove, each running that behaviour once: the
    check is that they are entries of this build's suite."""
    def prova_nella_suite(prova, frase, documento):
        nomi, ogni = entrate_della_suite()
        mancanti = set(entrate) - nomi
        # A driver left out whole, its tools missing, has said so when CMake ran.
        lasciati = {e for e in mancanti if not any(n.startswith(e.split("::")[0] + "::") or
                                                   n == e.split("::")[0] for n in nomi)}
        if lasciati and not ogni and lasciati == mancanti:
            raise unittest.SkipTest(f"left out in this build: {sorted(lasciati)}")
        prova.assertEqual(mancanti, set(), "not entries of the suite")
    prova_nella_suite.ingresso = lambda frase, documento: entrate
    return prova_nella_suite


README = ("README.md",)
HACKING = ("HACKING.md",)
EN = ("tagli-intero.1 (en)", "tagli-decimali.1 (en)")
IT = ("tagli-intero.1 (it)", "tagli-decimali.1 (it)")
VOCI = ("tagli-intero.desktop", "tagli-decimali.desktop")

# Sentences that the suite's own entries prove.
RIGA_DELLA_RISPOSTA_CHIUSA = nella_suite(
    "finestra::ctrl_d_alla_domanda", "finestra::ctrl_d_dopo_il_battuto",
    "terminale::ingresso_da_un_altro_terminale", "terminale::riga_della_risposta::eco",
    "terminale::riga_della_risposta::-echo", "terminale::riga_della_risposta::-echo_echonl",
    "terminale::riga_della_risposta::1100_caratteri")
SOLO_IN_PRIMO_PIANO = nella_suite("lavori_bash::lavori::&,fg",
                                  "finestra::avviato_con_la_e_commerciale_poi_fg")
DAL_SECONDO_PIANO = nella_suite("lavori_bash::lavori::&,fg", "lavori_bash::lavori::&,bg,fg",
                                "finestra::avviato_con_la_e_commerciale_poi_fg")
SOLO_TESTO_IN_SECONDO_PIANO = nella_suite("lavori_bash::lavori::stty_tostop,&,fg",
                                          "lavori_bash::lavori::TTIN_e_TTOU_ignorati,&")
RIGHE_CHE_ENTRANO = nella_suite("righe_intere::al_fondo_di_una_finestra_piena")

# Documents, the sentence as it stands in each of them, the check that proves it.
AFFERMAZIONI = [
    (README, "Exit status: 0 the amount was split; 1 the answer was refused; 2 an input or output "
     "error (standard input could not be read, or standard output could not be written).",
     prova_stati),
    (README, "and the colours are set, unless `NO_COLOR` is set to a non-empty value;",
     prova_no_color),
    (EN, "The colours are set too, unless NO_COLOR is set to a non-empty value.", prova_no_color),
    (IT, "Si impostano anche i colori, a meno che NO_COLOR sia impostata e non vuota.",
     prova_no_color),
    (EN, "NO_COLOR When set and not empty, the colours are left alone.", prova_no_color),
    (IT, "NO_COLOR Se impostata e non vuota, i colori non si toccano.", prova_no_color),
    (EN, "or on any other signal whose default ends a program (SIGHUP, SIGTERM, SIGUSR1, SIGUSR2, "
     "SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE, and on Linux SIGIO, SIGPWR, "
     "SIGSTKFLT and the real-time signals); then the program ends by that signal. SIGABRT, "
     "SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGSYS and SIGTRAP restore the terminal too, then take "
     "their default action with its core dump.", prova_segnali),
    (IT, "o con ogni altro segnale che per sua natura termina un programma (SIGHUP, SIGTERM, "
     "SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE, e su Linux SIGIO, "
     "SIGPWR, SIGSTKFLT e i segnali in tempo reale); allora il programma termina per quel "
     "segnale. SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGSYS e SIGTRAP rimettono anch'essi il "
     "terminale, poi hanno il loro effetto predefinito, con il core.", prova_segnali),
    (README, "Ctrl-Z puts the terminal back while the program is stopped, `fg` shows the question "
     "or the invitation again, and a setting changed with `stty` meanwhile is kept.",
     prova_sospensione),
    (EN, "Ctrl-Z, and a stop for terminal input or output in the background, restore the terminal "
     "while the program is stopped; back in the foreground it dresses the window again and "
     "writes the question, or the invitation to press a key, again. A setting changed with "
     "stty(1) while the program is stopped is the one the terminal keeps.", prova_sospensione),
    (IT, "Ctrl-Z, e una sospensione per ingresso o uscita sul terminale in secondo piano, "
     "rimettono a posto il terminale mentre il programma è sospeso; tornato in primo piano, il "
     "programma reimposta titolo e colori e scrive di nuovo la domanda, o l'invito a premere un "
     "tasto. Un'impostazione cambiata con stty(1) a programma sospeso è quella che il terminale "
     "tiene.", prova_sospensione),
    (README, "In a window opened from the desktop's menu, where no shell can continue the program, "
     "Ctrl-Z does not stop it: the terminal throws away what was typed before it, and the "
     "question shows again on a row of its own.", prova_fermata_impossibile),
    (EN, "Where no shell can continue the program, as in a window opened from the desktop's menu, "
     "where it leads a session of its own, Ctrl-Z does not stop it: the terminal throws away "
     "what was typed before it, and the question shows again on a row of its own.",
     prova_fermata_impossibile),
    (IT, "Dove nessuna shell può riprendere il programma, come in una finestra aperta dal menu "
     "della scrivania, dove guida una sessione sua, Ctrl-Z non lo ferma: il terminale scarta ciò "
     "che era stato battuto prima, e la domanda torna su una riga nuova.",
     prova_fermata_impossibile),
    (README, "When standard output is not a terminal the programs write plain text only, and when "
     "standard input is not a terminal they do not wait.", prova_senza_terminale),
    (EN, "When standard input is not a terminal, the pause does not wait.", prova_senza_attesa),
    (IT, "Quando lo standard input non è un terminale, la pausa non aspetta.", prova_senza_attesa),
    (EN, "When standard output is not a terminal, no escape sequence is written.",
     prova_testo_semplice),
    (IT, "Quando lo standard output non è un terminale, non si scrive nessuna sequenza di escape.",
     prova_testo_semplice),
    (README, "MIT, copyright The tagli authors: see `LICENSE`.", prova_licenza),
    (README, "When a comma or an apostrophe ends the number (in `tagli-intero` a point too, in "
     "`tagli-decimali` a second point), a note on standard error says what was read and how to "
     "type it, such as `tagli-decimali: letto "
     "12.00: migliaia senza punti, centesimi col punto`; the tables and the exit status are "
     "those of the amount read.", prova_nota),
    (EN[:1], "When a point, a comma or an apostrophe ends the number, a note on standard error names "
     "the amount read and how to type it, as tagli-intero: letto 1: scrivi solo le cifre, come in "
     "1500 does for 1.500; the table and the exit status are those of the amount read.",
     prova_nota),
    (EN[1:], "When a comma, an apostrophe or a second point ends the number, a note on standard "
     "error names the "
     "amount read and how to type it, as tagli-decimali: letto 12.00: migliaia senza punti, "
     "centesimi col punto does for 12,50; the tables and the exit status are those of the amount "
     "read.", prova_nota),
    (IT[:1], "Quando un punto, una virgola o un apostrofo fanno finire il numero, una nota sullo "
     "standard error dice l'importo letto e come scriverlo, come tagli-intero: letto 1: scrivi "
     "solo le cifre, come in 1500 per 1.500; la tabella e lo stato di uscita sono quelli "
     "dell'importo letto.", prova_nota),
    (IT[1:], "Quando una virgola, un apostrofo o un secondo punto fanno finire il numero, una nota "
     "sullo standard "
     "error dice l'importo letto e come scriverlo, come tagli-decimali: letto 12.00: migliaia "
     "senza punti, centesimi col punto per 12,50; le tabelle e lo stato di uscita sono quelli "
     "dell'importo letto.", prova_nota),
    (EN[:1], "and a table of nine lines, one per denomination", prova_righe_delle_tabelle),
    (IT[:1], "e una tabella di nove righe, una per taglio", prova_righe_delle_tabelle),
    (EN[1:], "and a table of nine lines for the euros, then an empty line; the header "
     "SUDDIVISIONE TAGLI EURO PARTE DECIMALE and a table of six lines for the cents",
     prova_righe_delle_tabelle),
    (IT[1:], "e una tabella di nove righe per gli euro, poi una riga vuota; l'intestazione "
     "SUDDIVISIONE TAGLI EURO PARTE DECIMALE e una tabella di sei righe per i centesimi",
     prova_righe_delle_tabelle),
    (README, "The pause waits for one key, without Enter and without showing it.",
     prova_pausa_un_tasto),
    (EN, "Ctrl-S is a key like any other there.", prova_pausa_un_tasto),
    (IT, "Lì anche Ctrl-S è un tasto come gli altri.", prova_pausa_un_tasto),
    (README, "Ctrl-C, and any signal that ends the program, leave the terminal as it was found.",
     prova_ctrl_c),
    (README, "with `TERM` unset, empty or `dumb`, neither.", prova_term_muto),
    (HACKING, "The Debian package is in the section `utils`.", prova_sezione),
    (EN, "Where the terminal keeps no title stack the title is left alone, since the old title could "
     "not be put back: under GNU screen (when STY is set, or TERM starts with screen and TMUX is not "
     "set), in st (TERM is st or starts with st-), in urxvt (TERM starts with rxvt), and in zutty, "
     "Konsole, Windows Terminal, Terminal.app and mlterm (told by ZUTTY_VERSION, KONSOLE_VERSION, "
     "WT_SESSION, TERM_PROGRAM=Apple_Terminal and MLTERM).", prova_senza_pila),
    (IT, "Dove il terminale non ha la pila dei titoli il titolo non si tocca, perché quello di prima "
     "non si potrebbe rimettere: sotto GNU screen (quando STY è impostata, o TERM comincia per "
     "screen e TMUX non è impostata), in st (TERM è st o comincia per st-), in urxvt (TERM comincia "
     "per rxvt), e in zutty, Konsole, Windows Terminal, Terminal.app e mlterm (riconosciuti da "
     "ZUTTY_VERSION, KONSOLE_VERSION, WT_SESSION, TERM_PROGRAM=Apple_Terminal e MLTERM).",
     prova_senza_pila),
    (HACKING, "The programs are then in `build-windows/intero/` and `build-windows/decimali/`.",
     prova_cartelle_windows),
    (HACKING, "Optimized builds use the C library's checked functions (`_FORTIFY_SOURCE`, at "
     "level 3 where the compiler supports it)", prova_fortifica),
    (EN[:1], "The terminal window gets the title SUDDIVISIONE IMPORTO IN TAGLI EURO (CIFRA INTERA) "
     "and blue text on a bright white background.", prova_vestizione),
    (EN[1:], "The terminal window gets the title SUDDIVISIONE IMPORTO IN TAGLI EURO (CIFRA CON "
     "DECIMALI) and bright white text on a blue background.", prova_vestizione),
    (IT[:1], "La finestra del terminale prende il titolo SUDDIVISIONE IMPORTO IN TAGLI EURO (CIFRA "
     "INTERA) e il testo blu su sfondo bianco brillante.", prova_vestizione),
    (IT[1:], "La finestra del terminale prende il titolo SUDDIVISIONE IMPORTO IN TAGLI EURO (CIFRA "
     "CON DECIMALI) e il testo bianco brillante su sfondo blu.", prova_vestizione),
    (EN[1:], "so 2.675 gives 2.67, 0.025 gives 0.03 and 8.345 gives 8.35.",
     prova_arrotondamenti),
    (IT[1:], "così 2.675 dà 2.67, 0.025 dà 0.03 e 8.345 dà 8.35.",
     prova_arrotondamenti),
    (EN[1:], "Only an amount that is exact in binary, such as 0.125, is a tie, and "
     "goes to the even cent: 0.12.", prova_pari),
    (IT[1:], "Solo un importo esatto in binario, come 0.125, è a metà, e va al "
     "centesimo pari: 0.12.", prova_pari),
    (EN[1:], "The amount is rounded to the cent, so 2.999 is 3.00.",
     prova_arrotondamenti),
    (IT[1:], "L'importo si arrotonda al centesimo, così 2.999 diventa 3.00.",
     prova_arrotondamenti),
    # Every other sentence that says what the programs do.
    (README, "Two small console programs that split an amount of euros into banknotes and coins, "
             "largest first:",
     prova_suddivide),
    (README, "`tagli-intero` asks for a whole amount (a salary) and shows how many pieces of 500, "
             "200, 100, 50, 20, 10, 5, 2 and 1 euros make it up.",
     prova_pezzi),
    (README, "`tagli-decimali` asks for an amount with cents, shows its integer and decimal "
             "parts, and splits the euros as above and the cents into pieces of 0.50, 0.20, 0.10, "
             "0.05, 0.02 and 0.01.",
     prova_pezzi),
    (README, "All texts are in Italian.",
     prova_testi_italiani),
    (README, "Each program dresses the terminal window (title and colours), asks one question, "
             "prints its tables, waits for one key and ends.",
     prova_dialogo),
    (README, "tagli-intero after the answer 388, at the pause: blue text on a bright white window",
     prova_figura),
    (README, "tagli-decimali after the answer 12.34, at the pause: bright white text on a blue "
             "window",
     prova_figura),
    (README, "From source, on Debian 12 or Ubuntu 24.04 or later (CMake 3.25 or later).",
     prova_requisiti),
    (README, "Once built, install them into a prefix of your choice: the programs go to `bin/`, "
             "their man pages to `share/man/man1/` in English and to `share/man/it/man1/` in "
             "Italian, the copyright file and the changelog to `share/doc/tagli/`, a desktop "
             "entry for each program to `share/applications/` and their icon to "
             "`share/icons/hicolor/scalable/apps/`:",
     prova_percorsi),
    (README, "For Windows, a ZIP to unpack anywhere holds both programs, a guide in Italian "
             "(`LEGGIMI.txt`) and in English (`README.txt`) that is also their manual, and the "
             "licence.",
     prova_guide_dello_zip),
    (README, "From a terminal, `tagli-intero` or `tagli-decimali` (or `build/intero/tagli-intero` "
             "and `build/decimali/tagli-decimali` before installing).",
     prova_nomi_dei_comandi),
    (README, "The answer is typed after the question, and Enter ends it:",
     prova_dialogo),
    (README, 'From the desktop\'s menu, once installed: the entries "Euro Breakdown (Whole '
             'Amount)" and "Euro Breakdown (With Cents)", among the utilities ("Tagli euro '
             '(importo intero)" and "Tagli euro (importo con i centesimi)" on a desktop in '
             "Italian).",
     prova_voci_della_scrivania),
    (README, "Each opens a terminal window, as a double-click does on Windows: the window takes "
             "the answer, stays open at the pause and closes after the key.",
     nella_suite("scrivania")),
    (README, "Each program reads one amount from standard input and takes no options: arguments, "
             "`--help` included, are ignored.",
     prova_opzioni),
    (README, "Each program reads one amount from standard input and takes no options: arguments, "
             "`--help` included, are ignored.",
     prova_una_domanda),
    (README, "`tagli-intero`: a whole number from -2147483648 to 2147483647, with an optional "
             "sign, in decimal digits only.",
     prova_intervallo),
    (README, "`tagli-decimali`: a number from -999999.99 to 9999999.99, with a point before the "
             "decimals and an optional exponent (`1e2` is 100); it is rounded to the cent.",
     prova_intervallo),
    (README, "Hexadecimal numbers are read as in C: `0x10` is 16, `0x1.8p3` is 12.",
     prova_esadecimali),
    (README, "For a negative amount both the euros and the cents are split with its sign.",
     prova_negativi),
    (README, "Blank lines before the number are skipped.",
     prova_righe_vuote),
    (README, "The number ends at the first character that cannot continue it, and the rest of the "
             "line is not read: `7abc` means 7.",
     prova_fine_del_numero),
    (README, "A point is always the decimal point, and there are no thousands separators, so "
             "amounts written the Italian way are cut short:",
     prova_separatori),
    (README, "Refused, with a message on standard error: an answer that is not a number (letters, "
             "a sign alone, the end of input before any number, `nan`), and a number out of range "
             "(`inf` too).",
     prova_rifiuti),
    (README, "The program still waits for a key, so the message can be read.",
     prova_rifiuti),
    (README, "A program ended by a signal ends by that signal.",
     prova_fine_per_segnale),
    (README, "The window takes the program's title, and the colours are set, unless `NO_COLOR` is "
             "set to a non-empty value; with `TERM` unset, empty or `dumb`, neither.",
     prova_titolo),
    (README, "A file that belongs to a Debian package is kept, so this cannot remove what apt "
             "installed:",
     nella_suite("installazione")),
    (EN[1:], "tagli-decimali - split an amount of euros and cents into banknotes and "
                          "coins",
     prova_suddivide),
    (EN[1:] + IT[1:], "tagli-decimali",
     prova_opzioni),
    (EN[1:], "tagli-decimali asks for an amount of euros with cents, shows its "
                          "integer part and its two-digit decimal part, and then shows how many "
                          "pieces of 500, 200, 100, 50, 20, 10, 5, 2 and 1 euros make up the "
                          "euros and how many pieces of 0.50, 0.20, 0.10, 0.05, 0.02 and 0.01 "
                          "make up the cents.",
     prova_pezzi),
    (EN, "It takes no options: arguments, --help included, are ignored.",
     prova_opzioni),
    (EN, "All its texts are in Italian.",
     prova_testi_italiani),
    (EN, "The dialogue is always the same:",
     prova_dialogo),
    (EN[1:], "The question Inserisci la cifra da suddividere : is written, and the "
                          "answer is typed on the same line.",
     prova_dialogo),
    (EN[1:], "A line break follows, which on a terminal, after the Enter that ends "
                          "the answer, leaves an empty line; then come the two parts of the "
                          "amount, rounded to the cent: PARTE INTERA della cifra immessa : with "
                          "the euros, sign included, and PARTE DECIMALE della cifra immessa : "
                          "with the two digits of the cents; then an empty line.",
     prova_dialogo),
    (EN[1:], "The header SUDDIVISIONE TAGLI EURO PARTE INTERA and a table of nine "
                          "lines for the euros, then an empty line; the header SUDDIVISIONE TAGLI "
                          "EURO PARTE DECIMALE and a table of six lines for the cents, then an "
                          "empty line.",
     prova_dialogo),
    (EN, "The invitation Premere un tasto per continuare . . . is written and the "
                  "program waits for one key, then ends.",
     prova_dialogo),
    (EN[1:], "The answer is a number from -999999.99 to 9999999.99: an optional "
                          "sign, digits with an optional point and decimals, and an optional "
                          "exponent (1e2 is 100).",
     prova_intervallo),
    (EN, "Enter on an empty line does nothing: white space and empty lines before the "
                  "number are skipped, and the program keeps waiting for it.",
     prova_righe_vuote),
    (EN[1:], "The number ends at the first character that cannot continue it, and "
                          "the rest of the line is not read: 8,50 means 8.",
     prova_fine_del_numero),
    (EN[1:], "The point is always the decimal point, and there are no thousands "
                          "separators: a comma or an apostrophe ends the number.",
     prova_separatori),
    (EN[1:], "So amounts written the Italian way are misread, as 1e3 is read as an "
                          "exponent:",
     prova_separatori),
    (EN[1:], "Hexadecimal numbers are read as in C: 0x10 is 16 and 0x1.8p3 is 12.",
     prova_esadecimali),
    (EN[1:], "The rounding is that of the number the answer reads as, the nearest "
                          "double, as the C library's %.2f rounds it: most amounts that look "
                          "halfway between two cents are not, in binary, so 2.675 gives 2.67, "
                          "0.025 gives 0.03 and 8.345 gives 8.35.",
     prova_arrotondamenti),
    (EN[1:], "Every amount typed with at most two decimals is shown with exactly the "
                          "cents typed.",
     prova_due_decimali),
    (EN[1:], "For a negative amount the integer part keeps its sign (-0 below one euro) and both "
             "the euros and the cents are split with the sign, so that the pieces always add up "
             "to the amount shown: -3.75 gives -1 × 2, -1 × 1, -1 × 0.50, -1 × 0.20 and -1 × 0.05.",
     prova_negativi),
    (EN[1:], "An answer that is not a number (letters, a sign alone, the end of "
                          "input before any number, nan), or that lies outside the range above "
                          "once rounded to the cent (including inf), is refused: a message on "
                          "standard error says what is accepted, no table is shown, and the "
                          "program still waits for a key so that the message can be read.",
     prova_rifiuti),
    (EN, "However long the line, the program reads it in a fixed amount of memory.",
     prova_memoria_fissa),
    (EN, "0 The amount was split. 1 The answer was refused. 2 An input or output error: standard "
         "input could not be read (a directory, a background job whose terminal refuses it), or "
         "standard output could not be written (a full disk, a closed output).",
     prova_stati),
    (EN, "A message on standard error says which, and why.",
     prova_messaggio_di_errore),
    (EN, "A program ended by a signal ends by that same signal.",
     prova_fine_per_segnale),
    (EN, "On Windows the title, the colours and the pause are the command interpreter's TITLE, "
         "COLOR and PAUSE.",
     prova_comandi_windows),
    (EN, "When standard output is a terminal and TERM is set, not empty and not dumb, the current "
         "title is saved on the terminal's title stack, the new title is set, and at the end the "
         "saved title is restored.",
     prova_titolo),
    (EN, "tmux keeps a title stack, and its title comes back.",
     prova_nei_terminali),
    (EN, "qterminal keeps no title stack either, and cannot be told apart: there the program's "
         "title stays after it ends.",
     prova_nei_terminali),
    (EN, "mate-terminal and sakura show an empty title after the program unless the shell sets "
         "one.",
     prova_nei_terminali),
    (EN, "From the question down to the bottom of the window the window takes the colours, where "
         "the terminal paints erased cells in the current background, as xterm, VTE terminals, "
         "tmux, kitty and the Linux console do.",
     prova_nei_terminali),
    (EN, "Each line the program writes is coloured up to the right margin before the line ends, "
         "so the lines that scroll in are coloured too, also where the terminal brings them in "
         "with its own colours, as kitty does.",
     prova_nei_terminali),
    (EN, "Each line the program writes is coloured up to the right margin before the line ends, "
         "so the lines that scroll in are coloured too, also where the terminal brings them in "
         "with its own colours, as kitty does.",
     RIGHE_CHE_ENTRANO),
    (EN, "The answer as typed is the terminal's own echo: where a long answer wraps onto a row "
         "that kitty, a VTE terminal (GNOME Terminal, xfce4-terminal, mate-terminal, Terminator, "
         "lxterminal) or tmux brings in at the bottom of the window, that row keeps the "
         "terminal's colours past the typed characters.",
     prova_nei_terminali),
    (EN, "GNU screen colours the window only with defbce on in ~/.screenrc.",
     prova_nei_terminali),
    (EN, "The colours end with the program's last line: the shell's prompt and everything below "
         "it are in the terminal's own colours.",
     prova_pausa_un_tasto),
    (EN, "When standard input is a terminal, the pause discards what was typed before it and "
         "waits for one key, without Enter and without showing it.",
     prova_pausa_scarta),
    (EN, "When standard input is a terminal and the answer's line was not ended on the screen "
         "(Ctrl-D, echo off, or standard input on another terminal), the program ends it, so a "
         "refusal starts on a line of its own.",
     RIGA_DELLA_RISPOSTA_CHIUSA),
    (EN, "The terminal is left as it was found however the program ends: normally, after a "
         "refused answer, on Ctrl-C or Ctrl-\\, or on any other signal whose default ends a "
         "program (SIGHUP, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, "
         "SIGXFSZ, SIGPIPE, and on Linux SIGIO, SIGPWR, SIGSTKFLT and the real-time signals); "
         "then the program ends by that signal.",
     prova_lasciato_com_era),
    (EN, "A signal ignored by whoever started the program, as nohup(1) ignores SIGHUP, stays "
         "ignored.",
     prova_segnale_ignorato),
    (EN, "The window is dressed only while the program is the terminal's foreground job.",
     SOLO_IN_PRIMO_PIANO),
    (EN, "Started in the background with &, the program writes its question and stops when it "
         "reads; it dresses the window when it is brought to the foreground with fg.",
     DAL_SECONDO_PIANO),
    (EN, "In the background the program touches nothing of the terminal but its plain text, even "
         "where terminal output from the background is allowed: the pause's modes are set only "
         "once it is in the foreground of standard input's terminal.",
     SOLO_TESTO_IN_SECONDO_PIANO),
    (EN, "What is typed while the program is stopped does not end the pause.",
     nella_suite("terminale::tasto_battuto_da_fermo_non_conta::ctrl-z",
                 "terminale::tasto_battuto_da_fermo_non_conta::sigstop,capo_della_sessione")),
    (EN, "After a stop from outside, such as a system monitor's Stop and Continue, the question "
         "shows again on a row of its own, and an answer not yet ended with Enter is thrown away.",
     nella_suite("terminale::lo_schermo_mostra_cio_che_si_suddivide::sigstop_e_sigcont",
                 "terminale::lo_schermo_mostra_cio_che_si_suddivide::sigcont_da_solo")),
    (EN, "An answer typed before the question shows after it.",
     nella_suite("terminale::riga_battuta_prima_della_domanda::388")),
    (EN, "TERM Unset, empty or dumb turns off the title and the colours; st, st-... and rxvt... "
         "turn off the title.",
     prova_term),
    (EN, "STY Set by GNU screen; the title is left alone, as with a TERM that starts with screen "
         "where TMUX is not set.",
     prova_senza_pila),
    (EN, "ZUTTY_VERSION, KONSOLE_VERSION, WT_SESSION, MLTERM Set by zutty, Konsole, Windows "
         "Terminal and mlterm; the title is left alone.",
     prova_senza_pila),
    (EN, "TERM_PROGRAM The value Apple_Terminal (Terminal.app) leaves the title alone.",
     prova_senza_pila),
    (EN[:1], "tagli-intero - split a whole amount of euros into banknotes and coins",
     prova_suddivide),
    (EN[:1] + IT[:1], "tagli-intero",
     prova_opzioni),
    (EN[:1], "tagli-intero asks for a salary in whole euros and shows how many "
                          "pieces of 500, 200, 100, 50, 20, 10, 5, 2 and 1 euros make it up, "
                          "largest first.",
     prova_pezzi),
    (EN[:1], "The question Dammi lo stipendio : is written, and the answer is typed "
                          "on the same line.",
     prova_dialogo),
    (EN[:1], "A line break follows, which on a terminal, after the Enter that ends "
                          "the answer, leaves an empty line; then comes the header SUDDIVISIONE "
                          "TAGLI EURO CIFRA INTERA IMMESSA and a table of nine lines, one per "
                          "denomination, each giving the count and the denomination; then an "
                          "empty line.",
     prova_dialogo),
    (EN[:1], "The answer is a whole number from -2147483648 to 2147483647: an "
                          "optional sign and decimal digits.",
     prova_intervallo),
    (EN[:1], "The number ends at the first character that cannot continue it, and "
                          "the rest of the line is not read: 7abc and 7,50 both mean 7.",
     prova_fine_del_numero),
    (EN[:1], "There are no thousands separators, and no decimals, exponent or "
                          "hexadecimal digits: a point, a comma, an apostrophe, an e or an x ends "
                          "the number.",
     prova_separatori),
    (EN[:1], "A negative amount gives negative counts.",
     prova_negativi),
    (EN[:1], "An answer that is not a number (letters, a sign alone, or the end of "
                          "input before any number) or that lies outside the range above is "
                          "refused: a message on standard error says what is expected, no table "
                          "is shown, and the program still waits for a key so that the message "
                          "can be read.",
     prova_rifiuti),
    (IT[1:], "tagli-decimali - suddivide un importo di euro e centesimi in banconote "
                          "e monete",
     prova_suddivide),
    (IT[1:], "tagli-decimali chiede un importo di euro con i centesimi, ne mostra la "
                          "parte intera e la parte decimale di due cifre, e poi mostra quanti "
                          "pezzi da 500, 200, 100, 50, 20, 10, 5, 2 e 1 euro compongono gli euro "
                          "e quanti pezzi da 0.50, 0.20, 0.10, 0.05, 0.02 e 0.01 compongono i "
                          "centesimi.",
     prova_pezzi),
    (IT, "Non ha opzioni: gli argomenti, anche --help, sono ignorati.",
     prova_opzioni),
    (IT, "Il dialogo è sempre lo stesso:",
     prova_dialogo),
    (IT[1:], "Il programma scrive la domanda Inserisci la cifra da suddividere :, e "
                          "la risposta si digita sulla stessa riga.",
     prova_dialogo),
    (IT[1:], "Il programma va a capo, e su un terminale, dopo l'Invio della "
                          "risposta, resta così una riga vuota; seguono le due parti "
                          "dell'importo, arrotondato al centesimo: PARTE INTERA della cifra "
                          "immessa : con gli euro, segno compreso, e PARTE DECIMALE della cifra "
                          "immessa : con le due cifre dei centesimi; poi una riga vuota.",
     prova_dialogo),
    (IT[1:], "L'intestazione SUDDIVISIONE TAGLI EURO PARTE INTERA e una tabella di "
                          "nove righe per gli euro, poi una riga vuota; l'intestazione "
                          "SUDDIVISIONE TAGLI EURO PARTE DECIMALE e una tabella di sei righe per "
                          "i centesimi, poi una riga vuota.",
     prova_dialogo),
    (IT, "Il programma scrive l'invito Premere un tasto per continuare . . . e il "
                  "programma aspetta un tasto, poi finisce.",
     prova_dialogo),
    (IT[1:], "La risposta è un numero da -999999.99 a 9999999.99: un segno "
                          "facoltativo, cifre con un punto e dei decimali facoltativi, e un "
                          "esponente facoltativo (1e2 vale 100).",
     prova_intervallo),
    (IT, "Invio su una riga vuota non fa nulla: gli spazi e le righe vuote prima del "
                  "numero si saltano, e il programma continua ad aspettarlo.",
     prova_righe_vuote),
    (IT[1:], "Il numero finisce al primo carattere che non lo può continuare, e il "
                          "resto della riga non si legge: 8,50 vale 8.",
     prova_fine_del_numero),
    (IT[1:], "Il punto è sempre il separatore dei decimali, e non ci sono separatori "
                          "delle migliaia: una virgola o un apostrofo fanno finire il numero.",
     prova_separatori),
    (IT[1:], "Così gli importi scritti all'italiana si leggono male, e 1e3 si legge "
                          "con l'esponente:",
     prova_separatori),
    (IT[1:], "I numeri esadecimali si leggono come in C: 0x10 vale 16 e 0x1.8p3 vale "
                          "12.",
     prova_esadecimali),
    (IT[1:], "L'arrotondamento è quello del numero che la risposta rappresenta, il "
                          "double più vicino, come lo arrotonda il %.2f della libreria del C: "
                          "quasi tutti gli importi che sembrano a metà tra due centesimi non lo "
                          "sono, in binario, così 2.675 dà 2.67, 0.025 dà 0.03 e 8.345 dà 8.35.",
     prova_arrotondamenti),
    (IT[1:], "Ogni importo digitato con al più due decimali è mostrato con "
                          "esattamente i centesimi digitati.",
     prova_due_decimali),
    (IT[1:], "Per un importo negativo la parte intera tiene il segno (-0 sotto un "
                          "euro) e sia gli euro sia i centesimi si suddividono con il segno, così "
                          "che i pezzi sommati diano sempre l'importo mostrato: -3.75 dà -1 × 2, "
                          "-1 × 1, -1 × 0.50, -1 × 0.20 e -1 × 0.05.",
     prova_negativi),
    (IT[1:], "Una risposta che non è un numero (lettere, un segno da solo, la fine "
                          "dell'ingresso prima di un numero, nan), o che sta fuori "
                          "dall'intervallo qui sopra una volta arrotondata al centesimo (anche "
                          "inf), è rifiutata: un messaggio sullo standard error dice che cosa è "
                          "accettato, nessuna tabella è mostrata, e il programma aspetta comunque "
                          "un tasto perché il messaggio si possa leggere.",
     prova_rifiuti),
    (IT, "Per quanto lunga sia la riga, il programma la legge in una quantità fissa di "
                  "memoria.",
     prova_memoria_fissa),
    (IT, "0 L'importo è stato suddiviso. 1 La risposta è stata rifiutata. 2 Un errore di ingresso "
         "o di uscita: non si è potuto leggere lo standard input (una directory, un lavoro in "
         "secondo piano a cui il terminale lo nega) o scrivere lo standard output (un disco "
         "pieno, un'uscita chiusa).",
     prova_stati),
    (IT, "Un messaggio sullo standard error dice quale, e perché.",
     prova_messaggio_di_errore),
    (IT, "Un programma terminato da un segnale termina per quello stesso segnale.",
     prova_fine_per_segnale),
    (IT, "Su Windows il titolo, i colori e la pausa sono i comandi TITLE, COLOR e PAUSE "
         "dell'interprete dei comandi.",
     prova_comandi_windows),
    (IT, "Quando lo standard output è un terminale e TERM è impostata, non vuota e diversa da "
         "dumb, il titolo corrente è salvato sulla pila dei titoli del terminale, il nuovo titolo "
         "è impostato, e alla fine il titolo salvato è ripristinato.",
     prova_titolo),
    (IT, "tmux ha la pila dei titoli, e il suo titolo torna.",
     prova_nei_terminali),
    (IT, "Neanche qterminal ha la pila dei titoli, e non si può riconoscere: lì il titolo del "
         "programma resta dopo la fine.",
     prova_nei_terminali),
    (IT, "mate-terminal e sakura mostrano un titolo vuoto dopo il programma, se la shell non ne "
         "imposta uno.",
     prova_nei_terminali),
    (IT, "Dalla domanda fino in fondo la finestra prende i colori, dove il terminale dipinge le "
         "celle cancellate con lo sfondo corrente, come fanno xterm, i terminali VTE, tmux, kitty "
         "e la console di Linux.",
     prova_nei_terminali),
    (IT, "Ogni riga scritta dal programma si colora fino al margine destro prima di andare a "
         "capo, così anche le righe che entrano scorrendo sono colorate, pure dove il terminale "
         "le fa entrare con i suoi colori, come kitty.",
     prova_nei_terminali),
    (IT, "Ogni riga scritta dal programma si colora fino al margine destro prima di andare a "
         "capo, così anche le righe che entrano scorrendo sono colorate, pure dove il terminale "
         "le fa entrare con i suoi colori, come kitty.",
     RIGHE_CHE_ENTRANO),
    (IT, "La risposta battuta è l'eco del terminale: dove una risposta lunga va a capo su una "
         "riga che kitty, un terminale VTE (GNOME Terminal, xfce4-terminal, mate-terminal, "
         "Terminator, lxterminal) o tmux fa entrare in fondo alla finestra, quella riga ha i "
         "colori del terminale oltre i caratteri battuti.",
     prova_nei_terminali),
    (IT, "GNU screen colora la finestra solo con defbce on in ~/.screenrc.",
     prova_nei_terminali),
    (IT, "I colori finiscono con l'ultima riga del programma: il prompt della shell e tutto ciò "
         "che sta sotto hanno i colori del terminale.",
     prova_pausa_un_tasto),
    (IT, "Quando lo standard input è un terminale, la pausa scarta ciò che è stato digitato prima "
         "e aspetta un tasto, senza Invio e senza mostrarlo.",
     prova_pausa_scarta),
    (IT, "Quando lo standard input è un terminale e la riga della risposta non è stata chiusa "
         "sullo schermo (Ctrl-D, eco disattivata, o lo standard input su un altro terminale), la "
         "chiude il programma, così un rifiuto comincia su una riga sua.",
     RIGA_DELLA_RISPOSTA_CHIUSA),
    (IT, "Il terminale resta com'era comunque finisca il programma: normalmente, dopo una "
         "risposta rifiutata, con Ctrl-C o Ctrl-\\, o con ogni altro segnale che per sua natura "
         "termina un programma (SIGHUP, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, "
         "SIGXCPU, SIGXFSZ, SIGPIPE, e su Linux SIGIO, SIGPWR, SIGSTKFLT e i segnali in tempo "
         "reale); allora il programma termina per quel segnale.",
     prova_lasciato_com_era),
    (IT, "Un segnale ignorato da chi ha avviato il programma, come nohup(1) ignora SIGHUP, resta "
         "ignorato.",
     prova_segnale_ignorato),
    (IT, "Il programma imposta titolo e colori solo mentre è il lavoro in primo piano del "
         "terminale.",
     SOLO_IN_PRIMO_PIANO),
    (IT, "Avviato in secondo piano con &, il programma scrive la domanda e si sospende quando "
         "legge; imposta titolo e colori quando torna in primo piano con fg.",
     DAL_SECONDO_PIANO),
    (IT, "In secondo piano il programma scrive sul terminale solo il suo testo, senza sequenze di "
         "escape, anche dove l'uscita dal secondo piano è permessa; i modi della pausa si "
         "impostano solo quando è in primo piano sul terminale dello standard input.",
     SOLO_TESTO_IN_SECONDO_PIANO),
    (IT, "Ciò che si digita mentre il programma è sospeso non fa finire la pausa.",
     nella_suite("terminale::tasto_battuto_da_fermo_non_conta::ctrl-z",
                 "terminale::tasto_battuto_da_fermo_non_conta::sigstop,capo_della_sessione")),
    (IT, "Dopo una sospensione venuta da fuori, come Sospendi e Riprendi di un monitor di "
         "sistema, la domanda torna su una riga nuova, e una risposta non ancora chiusa con Invio "
         "è scartata.",
     nella_suite("terminale::lo_schermo_mostra_cio_che_si_suddivide::sigstop_e_sigcont",
                 "terminale::lo_schermo_mostra_cio_che_si_suddivide::sigcont_da_solo")),
    (IT, "Una risposta battuta prima della domanda si vede dopo di essa.",
     nella_suite("terminale::riga_battuta_prima_della_domanda::388")),
    (IT, "TERM Non impostata, vuota o dumb disattiva il titolo e i colori; st, st-... e rxvt... "
         "disattivano il titolo.",
     prova_term),
    (IT, "STY Impostata da GNU screen; il titolo non si tocca, come con un TERM che comincia per "
         "screen dove TMUX non è impostata.",
     prova_senza_pila),
    (IT, "ZUTTY_VERSION, KONSOLE_VERSION, WT_SESSION, MLTERM Impostate da zutty, Konsole, Windows "
         "Terminal e mlterm; il titolo non si tocca.",
     prova_senza_pila),
    (IT, "TERM_PROGRAM Il valore Apple_Terminal (Terminal.app) lascia stare il titolo.",
     prova_senza_pila),
    (IT[:1], "tagli-intero - suddivide un importo intero di euro in banconote e "
                          "monete",
     prova_suddivide),
    (IT[:1], "tagli-intero chiede uno stipendio, un importo intero di euro, e mostra "
                          "quanti pezzi da 500, 200, 100, 50, 20, 10, 5, 2 e 1 euro lo "
                          "compongono, dal più grande.",
     prova_pezzi),
    (IT[:1], "Il programma scrive la domanda Dammi lo stipendio :, e la risposta si "
                          "digita sulla stessa riga.",
     prova_dialogo),
    (IT[:1], "Il programma va a capo, e su un terminale, dopo l'Invio della "
                          "risposta, resta così una riga vuota; seguono l'intestazione "
                          "SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA e una tabella di nove "
                          "righe, una per taglio, ciascuna con il numero di pezzi e il taglio; "
                          "poi una riga vuota.",
     prova_dialogo),
    (IT[:1], "La risposta è un numero intero da -2147483648 a 2147483647: un segno "
                          "facoltativo e cifre decimali.",
     prova_intervallo),
    (IT[:1], "Il numero finisce al primo carattere che non lo può continuare, e il "
                          "resto della riga non si legge: 7abc e 7,50 valgono entrambi 7.",
     prova_fine_del_numero),
    (IT[:1], "Non ci sono separatori delle migliaia, né decimali, esponente o cifre "
                          "esadecimali: un punto, una virgola, un apostrofo, una e o una x fanno "
                          "finire il numero.",
     prova_separatori),
    (IT[:1], "Un importo negativo dà conteggi negativi.",
     prova_negativi),
    (IT[:1], "Una risposta che non è un numero (lettere, un segno da solo, o la fine "
                          "dell'ingresso prima di un numero) o che sta fuori dall'intervallo qui "
                          "sopra è rifiutata: un messaggio sullo standard error dice che cosa ci "
                          "si aspetta, nessuna tabella è mostrata, e il programma aspetta "
                          "comunque un tasto perché il messaggio si possa leggere.",
     prova_rifiuti),
    (VOCI[:1], "Comment=Split a whole amount of euros into banknotes and coins",
     prova_suddivide),
    (VOCI[:1], "Comment[it]=Suddivide un importo intero di euro in banconote e monete",
     prova_suddivide),
    (VOCI[1:], "Comment=Split an amount of euros and cents into banknotes and coins",
     prova_suddivide),
    (VOCI[1:], "Comment[it]=Suddivide un importo in euro e centesimi in banconote e monete",
     prova_suddivide),
]


def esito(controllo, prova, frase, documento):
    """What a check gives: None, or the failure to raise for each sentence it proves."""
    try:
        controllo(prova, frase, documento)
    except Exception as problema:  # pylint: disable=broad-except
        return problema
    return None


class ProvaAffermazioni(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.documenti = {d.nome: d for d in documenti() + voci_della_scrivania()}

    @tabella
    def test_affermazioni(self):
        # A row of its own for each check, with every sentence it proves.
        scelte = righe_scelte(AFFERMAZIONI, lambda riga: riga[2].__name__.removeprefix("prova_"))
        esiti = {}
        provate = 0
        for nomi, frase, controllo in scelte:
            presenti = [self.documenti[n] for n in nomi if n in self.documenti]
            for documento in presenti:
                with self.subTest(documento, frase=frase[:60]):
                    self.assertTrue(frase in piano(documento.testo),
                                    f"the sentence is no longer in {documento}: {frase!r}")
                    chiave = getattr(controllo, "ingresso",
                                     lambda f, d: (f, d.programmi))(frase, documento)
                    if (controllo, chiave) not in esiti:
                        esiti[controllo, chiave] = esito(controllo, self, frase, documento)
                    if esiti[controllo, chiave] is not None:
                        raise esiti[controllo, chiave]
                    provate += 1
        if not OPZIONI.riga:
            self.assertGreaterEqual(provate, 30)


# ---- Every sentence accounted for ----

def voci_della_scrivania():
    """The desktop entries, whose names and comments a menu shows."""
    cartella = os.path.join(os.path.dirname(OPZIONI.readme), "packaging")
    elenco = []
    for programma in PROGRAMMI:
        nome = f"tagli-{programma}.desktop"
        with open(os.path.join(cartella, nome), encoding="utf-8") as f:
            elenco.append(Documento(nome, f.read(), (programma,), forma="voce"))
    return elenco


def documenti_letti():
    """Every document a user reads on a POSIX system."""
    return [d for d in documenti() if d.forma != "sviluppo"] + voci_della_scrivania()


def unita_di(documento):
    return {"markdown": frasi.frasi_markdown, "manuale": frasi.frasi_pagina,
            "voce": frasi.frasi_voce}[documento.forma](documento.testo)


def coperture(testo, frasi_dette):
    """Where in a text the sentences of the claims stand: a mark for each character."""
    coperti = [False] * len(testo)
    for frase in frasi_dette:
        for trovata in re.finditer(re.escape(frase), testo):
            coperti[trovata.start():trovata.end()] = [True] * (trovata.end() - trovata.start())
    return coperti


def stati(documento):
    """(unit, status) for each unit of a document: its status is ("run", what runs it),
    ("checked", the checks), ("no claim", its kind), or None. A unit is checked when the claims'
    sentences, where they stand in the document, cover every letter and digit of it."""
    con_esempi = documento.forma in ("markdown", "manuale")
    eseguiti = {piano(e[4]) for e in ProvaEsempi.esecuzioni(documento)} if con_esempi else set()
    battuti = {e[1] for e in ProvaEsempi.esempi(documento)} if con_esempi else set()
    righe = [r for r in AFFERMAZIONI if documento.nome in r[0]]
    tutto = piano(documento.testo)
    coperti = coperture(tutto, [r[1] for r in righe])
    versione = OPZIONI.versione or ""  # the README names the package by its version
    nessuna = {piano(f.replace("{versione}", versione)): tipo
               for tipo, dette in frasi.NESSUNA_AFFERMAZIONE.items() for f in dette}
    dove = 0
    for unita in unita_di(documento):
        testo = unita.testo
        inizio = tutto.find(testo, dove)
        assert inizio >= 0, f"{documento}: {testo!r} not found in order"
        dove = inizio + len(testo)
        campi = [c.strip(" `") for c in testo.strip("|").split("|")] if testo.startswith("|") \
            else testo.split(" ", 1)
        if unita.tipo in frasi.TITOLI:
            yield unita, ("no claim", "heading")
        elif testo in eseguiti \
                or (unita.tipo == "riga di tabella" and campi[0] in battuti):
            yield unita, ("run", "the examples")
        elif all(c or not x.isalnum() for c, x in zip(coperti[inizio:dove], testo)):
            yield unita, ("checked", sorted({r[2].__name__ for r in righe if r[1] in testo
                                             or testo in r[1]}))
        elif testo in nessuna:
            yield unita, ("no claim", nessuna[testo])
        else:
            yield unita, None


class ProvaFrasi(unittest.TestCase):
    """Each sentence of the documents a user reads is run, checked, or stated as no claim."""

    @classmethod
    def setUpClass(cls):
        cls.documenti = documenti_letti()

    def test_ogni_frase_ha_uno_stato(self):
        senza = [f"{documento}: {unita.testo}" for documento in self.documenti
                 for unita, stato in stati(documento) if stato is None]
        if senza:
            self.fail("sentences with no status: run them in an example, give them a claims row "
                      "with its check, or list them among the sentences that state no "
                      "behaviour:\n" + "\n".join(senza))

    def test_una_frase_aggiunta_non_ha_stato(self):
        # A sentence added to a paragraph of each document, whatever its form, is the one named.
        nuova = "It also prints a receipt."
        for documento in self.documenti:
            with self.subTest(documento):
                frase = next(u.testo for u, _ in stati(documento)
                             if u.tipo == "frase" and u.testo.endswith(".")
                             or u.tipo == "voce" and u.testo.startswith("Comment="))
                # Where the sentence ends in the document's own text: after its last word.
                fine = next(m.end() for m in re.finditer(re.escape(frase.split()[-1]),
                                                          documento.testo)
                            if piano(documento.testo[:m.end()]).endswith(frase))
                testo = documento.testo[:fine] + " " + nuova + documento.testo[fine:]
                cambiato = Documento(documento.nome, testo, documento.programmi,
                                     documento.pagina, documento.forma)
                senza = [u.testo for u, stato in stati(cambiato) if stato is None]
                self.assertEqual(senza, [frase + " " + nuova] if documento.forma == "voce"
                                 else [nuova])

    @tabella
    def test_frasi_di_un_paragrafo(self):
        casi = [
            ("spaced dots", "The invitation Premere un tasto per continuare . . . is "
             "written. Then a key.", ["The invitation Premere un tasto per continuare . . . is "
                                      "written.", "Then a key."]),
            ("an ellipsis", "st, st-... and rxvt... turn off the title. Next.",
             ["st, st-... and rxvt... turn off the title.", "Next."]),
            ("a sentence that starts with a name", "it ends. tmux keeps a title stack.",
             ["it ends.", "tmux keeps a title stack."]),
            ("numbers with points", "1.234,56 is 1 euro and 0x1.8p3 is 12. Done.",
             ["1.234,56 is 1 euro and 0x1.8p3 is 12.", "Done."]),
            ("a list mark", "• Ctrl-S is a key. It ends.", ["Ctrl-S is a key.", "It ends."]),
            ("a numbered step", "1.  The window opens.", ["The window opens."]),
        ]
        for nome, paragrafo, attese in righe_scelte(casi, lambda caso: caso[0]):
            with self.subTest(nome):
                self.assertEqual([u.testo for u in frasi.frasi_di(paragrafo)], attese)


# ---- The facts the documents take from the build, against the programs ----

SORGENTI = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def fatti():
    """The facts the build took from the programs' sources, by name (see cmake/Fatti.cmake)."""
    with open(os.path.join(OPZIONI.build, "fatti.json"), encoding="utf-8") as f:
        return json.load(f)


def elenco_detto(testo):
    """The items of a list as a document reads it: "a, b and c", "a, b e c"."""
    return re.split(r", | and | e ", testo)


# A colour digit of the console's COLOR (IRGB, blue the lowest bit), as an SGR colour to add to
# 30 or 40 (RGB, red the lowest).
def sgr_del_colore(cifra):
    valore = int(cifra, 16)
    rgb = (valore & 4) >> 2 | (valore & 2) | (valore & 1) << 2
    return rgb + (60 if valore & 8 else 0)


class ProvaFatti(unittest.TestCase):
    """Each fact the documents are written from, once, against what the programs do."""

    @classmethod
    def setUpClass(cls):
        cls.fatti = fatti()

    def test_fatto_tagli(self):
        euro = [t for _, t in tagli_mostrati("intero", "388")]
        cent = [t for _, t in tagli_mostrati("decimali", "12.34")][len(euro):]
        for lingua in ("IT", "EN"):
            with self.subTest(lingua):
                self.assertEqual(elenco_detto(self.fatti[f"EURO_{lingua}"]), euro)
                self.assertEqual(elenco_detto(self.fatti[f"CENT_{lingua}"]), cent)

    def test_fatto_intervalli(self):
        for programma in PROGRAMMI:
            with self.subTest(programma):
                nome = programma.upper()
                self.assertEqual((self.fatti[f"DA_{nome}"], self.fatti[f"A_{nome}"]),
                                 intervallo(programma))

    def test_fatto_stati_di_uscita(self):
        for significato, nome in (("riuscita", "RIUSCITA"), ("rifiutata", "RIFIUTATA"),
                                  ("errore", "ERRORE")):
            for programma in PROGRAMMI:
                with self.subTest(significato, programma=programma):
                    if OPZIONI.windows and significato == "errore":  # a directory is POSIX's
                        with open("/dev/full", "wb") as pieno:
                            stato = esegui(programma, b"388\n", stdout=pieno)[0]
                    else:
                        stato = stato_per(programma, significato)
                    self.assertEqual(str(stato), self.fatti[nome])

    def test_fatto_domande_titoli_colori(self):
        for programma in PROGRAMMI:
            with self.subTest(programma):
                nome = programma.upper()
                domanda, titolo = self.fatti[f"DOMANDA_{nome}"], self.fatti[f"TITOLO_{nome}"]
                colori = self.fatti[f"COLORI_{nome}"]
                self.assertTrue(esegui(programma, b"388\n")[1].startswith(domanda + " "))
                if OPZIONI.windows:
                    with open(getattr(OPZIONI, programma), "rb") as f:
                        codice = f.read()
                    for valore in ("TITLE ", titolo + "\0", "COLOR ", colori + "\0"):
                        self.assertTrue(nel_programma(codice, valore), valore)
                    continue
                aperta = sessione(self, programma)
                dopo = aperta.aspetta(domanda.encode())
                sfondo, testo = (sgr_del_colore(c) for c in colori)
                self.assertIn(b"\x1b]2;" + titolo.encode() + b"\x07"
                              + f"\x1b[{40 + sfondo};{30 + testo}m".encode(), aperta.letto[:dopo])

    def test_pagine_senza_fatti_a_mano(self):
        # The man pages' sources take every fact from the build; their EXAMPLES are run whole.
        valori = [v for v in self.fatti.values() if len(v) >= 6]
        for percorso in sorted(glob.glob(os.path.join(SORGENTI, "man", "*.1.in"))
                               + glob.glob(os.path.join(SORGENTI, "man", "piattaforma.*"))):
            with open(percorso, encoding="utf-8") as f:
                sorgente = re.split(r"^\.SH (?:EXAMPLES|ESEMPI)$", f.read(), flags=re.M)[0]
            with self.subTest(os.path.basename(percorso)):
                self.assertEqual(fatti_a_mano(sorgente.replace("\\-", "-"), valori), [],
                                 "typed by hand: take it from the build, as @TAGLI_F_NAME@")

    def test_blocchi_aggiornati(self):
        # The committed documents' facts are the build's, and none is typed outside its block
        # but in the examples, which are run (transcripts, the table of amounts).
        valori = [v for v in self.fatti.values() if len(v) >= 6]
        for nome in ("README.md", "HACKING.md"):
            with open(os.path.join(SORGENTI, nome), encoding="utf-8") as f:
                testo = f.read()
            with self.subTest(nome):
                self.assertEqual(testo, blocchi.aggiornato(testo, self.fatti),
                                 f"a fact is not the build's: tests/blocchi.py --build DIR {nome}")
                scritto = re.sub(r"^```.*?^```$|^\|.*\|$", "", blocchi.BLOCCO.sub("@", testo),
                                 flags=re.M | re.S)
                self.assertEqual(fatti_a_mano(scritto, valori), [],
                                 "typed by hand: give it as <!-- fatto:NAME -->...<!-- /fatto -->")

    def test_fatto_invito(self):
        if OPZIONI.windows:
            self.skipTest("on Windows the invitation is the interpreter's")
        self.assertEqual(esegui("intero", b"388\n")[1].rstrip().splitlines()[-1],
                         self.fatti["INVITO"])


# ---- The guides' sources: what proves each paragraph, and no fact typed by hand ----

# What a paragraph's "#:" line may name besides the suite's entries: a golden table's row, run
# by the end-to-end entries; an example that runs; no fact of the programs.
CASO = "caso "
ESEMPIO = "esempio"
NESSUN_FATTO = "nessun fatto"
# Facts that are not the Windows programs': the invitation there is the interpreter's.
FUORI_DA_WINDOWS = {"INVITO"}


@functools.lru_cache(maxsize=None)
def casi_della_tabella():
    elenco = subprocess.run([sys.executable, os.path.join(SORGENTI, "tests", "e2e.py"),
                             "--elenca"], capture_output=True, text=True, check=True).stdout
    return set(elenco.splitlines())


def paragrafi_segnati(testo):
    """(paragraph, names) for each paragraph of a source: its lines, and what its "#:" lines name
    (None without one). A heading, a line and its underline, names nothing."""
    blocchi = []
    for blocco in re.split(r"\n\s*\n", testo.strip("\n")):
        # An indented example goes on across its empty lines, up to its "#:" line.
        if blocchi and blocchi[-1].startswith("    ") and "\n#:" not in blocchi[-1] \
                and blocco.startswith("    "):
            blocchi[-1] += "\n\n" + blocco
        else:
            blocchi.append(blocco)
    for blocco in blocchi:
        righe = blocco.split("\n")
        segni = [r for r in righe if r.startswith("#:")]
        corpo = [r for r in righe if not r.startswith("#:")]
        if len(corpo) == 2 and set(corpo[1]) <= set("=-") and not segni:
            continue
        nomi = [n.strip() for s in segni for n in s[2:].split(",")] if segni else None
        yield "\n".join(corpo), nomi, len(segni)


def fatti_a_mano(paragrafo, valori, stati=False):
    """The facts a paragraph types by hand: a program's text or limit as the build has it, a
    list of three numbers or more, a number of six digits or more; with `stati`, a status by
    errorlevel."""
    testo = re.sub(r"@\w+@", "@", paragrafo)
    trovati = [v for v in valori if v in testo]
    trovati += re.findall(r"\d+(?:\.\d+)?(?:, \d+(?:\.\d+)?){2,}", testo)
    trovati += re.findall(r"(?<![\d.])-?\d{6,}(?:\.\d+)?", testo)
    if stati and "errorlevel" in testo:
        trovati += re.findall(r"(?<![\w.%])\d(?![\w.])", testo)
    return trovati


class ProvaSegni(unittest.TestCase):
    """Each paragraph of the guides' sources names what proves it, in a line "#:" of its own,
    which the build leaves out; the facts come from the build (@NAME@), not typed by hand."""

    @classmethod
    def setUpClass(cls):
        if not OPZIONI.windows:
            raise unittest.SkipTest("the guides are built with the Windows ZIP")
        cls.sorgenti = {}
        for nome in GUIDE:
            with open(os.path.join(SORGENTI, "packaging", nome + ".in"), encoding="utf-8") as f:
                cls.sorgenti[nome] = f.read()

    def test_ogni_paragrafo_nomina_la_sua_prova(self):
        nomi_della_suite, _ = entrate_della_suite()
        for nome, sorgente in self.sorgenti.items():
            for paragrafo, nomi, segni in paragrafi_segnati(sorgente):
                with self.subTest(nome, paragrafo=paragrafo[:50]):
                    self.assertEqual(segni, 1, "a paragraph needs one line \"#:\" naming its proof")
                    for prova in nomi:
                        if prova.startswith(CASO):
                            self.assertIn(prova[len(CASO):], casi_della_tabella(), prova)
                        elif prova not in (ESEMPIO, NESSUN_FATTO):
                            self.assertIn(prova, nomi_della_suite, "not an entry of the suite")

    def test_gli_esempi_si_eseguono(self):
        for nome, sorgente in self.sorgenti.items():
            with self.subTest(nome):
                esempi = [p for p, n, _ in paragrafi_segnati(sorgente) if n == [ESEMPIO]]
                guida = next(d for d in documenti_windows() if d.nome == nome)
                eseguiti = [e[4] for e in ProvaEsempi.esecuzioni(guida)]
                self.assertEqual(len(esempi), len(eseguiti), "an example that does not run")

    def test_nessun_fatto_a_mano(self):
        valori = [v for n, v in fatti().items() if len(v) >= 6 and n not in FUORI_DA_WINDOWS]
        for nome, sorgente in self.sorgenti.items():
            for paragrafo, nomi, _ in paragrafi_segnati(sorgente):
                if nomi == [ESEMPIO]:
                    continue  # run, so checked whole
                with self.subTest(nome, paragrafo=paragrafo[:50]):
                    self.assertEqual(fatti_a_mano(paragrafo, valori, stati=True), [],
                                     "typed by hand: take it from the build, as @TAGLI_F_NAME@")

    def test_i_segni_non_arrivano_al_lettore(self):
        for guida in documenti_windows():
            with self.subTest(guida):
                self.assertNotIn("#:", guida.testo)
                self.assertNotRegex(guida.testo, r"@\w+@")


class ProvaGuide(unittest.TestCase):
    """The Windows guides as Notepad shows them."""

    @classmethod
    def setUpClass(cls):
        if not OPZIONI.windows:
            raise unittest.SkipTest("the guides are built with the Windows ZIP")
        cls.guide = documenti_windows()

    def test_titolo_sottolineato_per_intero(self):
        for guida in self.guide:
            with self.subTest(guida):
                titolo, sotto = guida.testo.splitlines()[:2]
                self.assertEqual(sotto, "=" * len(titolo))

    def test_nessuna_riga_finisce_in_bianco(self):
        for guida in self.guide:
            for numero, riga in enumerate(guida.testo.splitlines(), 1):
                with self.subTest(guida, riga=numero):
                    self.assertEqual(riga, riga.rstrip(" \t"), f"{guida}:{numero} ends in blanks")


def prima(resto):
    if OPZIONI.windows:  # the Windows guides: their facts, examples and sources
        return resto or ["ProvaFatti", "ProvaEsempi", "ProvaSegni", "ProvaGuide"]
    return resto


if __name__ == "__main__":
    principale("build", "intero", "decimali", prima=prima)
