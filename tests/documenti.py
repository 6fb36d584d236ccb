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
- every other claim about behaviour, in the part of its document that states it:
  each part of a document's source is followed by a mark (segni.py) naming what
  proves it, and a check it names reads the part's text (ProvaAffermazioni); the
  marks name entries that exist, and no part of a document a user reads lacks one
  (ProvaSegni).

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

import errno
import functools
import glob
import json
import os
import re
import resource
import shlex
import signal
import subprocess
import sys
import tempfile
import termios
import unittest

import blocchi
import pseudoterminale
import segni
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
            # The header says which program each column is.
            colonne = re.search(r"^\| typed \| `tagli-(\w+)` splits \| `tagli-(\w+)` shows \|$",
                                documento.testo, re.M)
            assert colonne, f"{documento}: no table of amounts with its header"
            for riga in re.findall(r"^ *\| `([^`]+)` \| (-?\d+) \| ([^|]+) \|$", documento.testo,
                                   re.M):
                battuto, primo, secondo = riga
                for programma, detto in zip(colonne.groups(), (primo, secondo)):
                    yield programma, battuto, int(detto) if programma == "intero" else cifra(detto)
        else:
            (programma,) = documento.programmi
            # The header says what the column is: what is split, or what is shown.
            tabella = re.search(r"^ +(?:typed|digitato) +(?:split|shown|suddiviso|mostrato)\n"
                                r"((?: +\S+ {2,}.+\n)+)", documento.testo, re.M)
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
        prova.assertEqual(stato_per(programma, significato), codice, significato)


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
    """The title and the colours the sentence gives, against the sequences on a terminal."""
    programma = programma_di(documento)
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
    """The signals a sentence lists, the real-time ones as the terminal's table sends them when
    it names them."""
    segnali = {getattr(signal, nome) for nome in re.findall(r"\bSIG[A-Z0-9]+\b", frase)}
    if re.search(r"real-time signals|segnali in tempo reale", frase):
        segnali |= {signal.SIGRTMIN, signal.SIGRTMIN + 5, signal.SIGRTMAX}
    return frozenset(segnali)


def mancanti_nella_suite(entrate):
    """Of the names given, those neither an entry of this build's suite nor a table whose rows
    are; when every one missing belongs to a driver left out whole (its tools missing, as CMake
    said), and the build does not ask for every test, the test is skipped."""
    nomi, ogni = entrate_della_suite()
    mancanti = sorted(e for e in set(entrate)
                      if e not in nomi and not any(n.startswith(e + "::") for n in nomi))
    piloti = {e.split("::")[0] for e in mancanti}
    if mancanti and not ogni and not any(n.split("::")[0] in piloti for n in nomi):
        raise unittest.SkipTest(f"left out in this build: {sorted(piloti)}")
    return mancanti


def riga_del_segnale(segnale):
    """The row of terminale::fine_per_segnale that sends the signal at the pause."""
    return f"terminale::fine_per_segnale::{testi.nome_del_segnale(segnale)}_alla_pausa".replace(
        " ", "_")


@ingresso(lambda frase, documento: segnali_detti(frase))
def prova_segnali(prova, frase, documento):
    """Every signal the sentence lists is one the terminal's table sends at the pause, where
    the terminal must be put back and the program end by that signal (with its core for the
    faults)."""
    nomi = set(re.findall(r"\bSIG[A-Z0-9]+\b", frase))
    prova.assertGreaterEqual(len(nomi), 10, nomi)
    prova.assertEqual(mancanti_nella_suite(riga_del_segnale(s) for s in segnali_detti(frase)),
                      [], "not rows of the terminal's table")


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


def parla_di_centesimi(frase):
    return re.search(r"cents|centesimi|With Cents", frase) is not None


@ingresso(lambda frase, documento: (documento.programmi, parla_di_centesimi(frase)))
def prova_suddivide(prova, frase, documento):
    """Each program of the document splits an amount into pieces that add up to it, the fewest:
    as many of each as fit, largest first; tagli-decimali the euros and the cents apart. A
    document of one program speaks of cents for tagli-decimali only."""
    if len(documento.programmi) == 1:
        prova.assertEqual(parla_di_centesimi(frase), documento.programmi == ("decimali",),
                          "cents, or none")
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
            prova.assertIn(testi.INVITO.decode().strip(), uscita)
        if programma == "decimali" and re.search(r"once rounded|una volta arrotondata", frase):
            prova.assertEqual(esegui(programma, b"9999999.994\n")[0], 0)
            prova.assertEqual(esegui(programma, b"9999999.996\n")[0], 1)
        if re.search(r"waits for a key|aspetta un tasto", frase):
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
        prova.assertIn(os.strerror(errno.ENOSPC), scrittura)
        cartella = os.open(os.path.dirname(os.path.abspath(__file__)), os.O_RDONLY)
        try:
            lettura = esegui(programma, stdin=cartella)[2]
        finally:
            os.close(cartella)
        prova.assertIn(os.strerror(errno.EISDIR), lettura)
        prova.assertNotEqual(lettura.replace(os.strerror(errno.EISDIR), ""),
                             scrittura.replace(os.strerror(errno.ENOSPC), ""))


def prova_fine_per_segnale(prova, frase, documento):
    """SIGTERM and SIGHUP at the pause, Ctrl-C and Ctrl-\\: the end by that signal, the terminal
    put back, in the terminal's table."""
    prova.assertEqual(mancanti_nella_suite([
        riga_del_segnale(signal.SIGTERM), riga_del_segnale(signal.SIGHUP),
        "terminale::fine_per_segnale::ctrl-c_alla_pausa",
        "terminale::fine_per_segnale::ctrl-barra_rovescia_alla_pausa"]), [],
        "not rows of the terminal's table")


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
    """The interpreter's commands the sentence names are those the Windows programs hand it, in
    their code."""
    # cmd.exe is the interpreter the C library's system() runs: the console's tests run it.
    comandi = re.findall(r"\b(TITLE|COLOR|PAUSE)\b", frase)
    prova.assertEqual(len(comandi), 3)
    file = [os.path.join(SORGENTI, "common", "console_windows.cpp"),
            os.path.join(SORGENTI, "intero", "main.cpp")]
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
            # "keeps no title stack" where it can be told apart: no push there.
            if re.search(r"keeps no title stack|non ha la pila", frase) and not re.search(
                    r"cannot be told apart|non si può riconoscere", frase):
                titolo = False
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


def prova_manuali(prova, frase, documento):
    """Each man command the part gives finds the page the build made, in the language it names:
    `man -L LANG PAGE` the page of that language, `man PAGE` the English one."""
    comandi = re.findall(r"`man (?:-L (\w+) )?(tagli-\w+)`", frase)
    prova.assertTrue(comandi, "no man command in the part")
    for lingua, pagina in comandi:
        prova.assertTrue(os.path.exists(os.path.join(OPZIONI.build, "man", lingua or "en",
                                                     pagina + ".1")), (lingua, pagina))


# The CMake each release's archive gives.
CMAKE_DELLE_VERSIONI = {("Debian", "11"): "3.18", ("Debian", "12"): "3.25",
                        ("Debian", "13"): "3.31", ("Ubuntu", "20.04"): "3.16",
                        ("Ubuntu", "22.04"): "3.22", ("Ubuntu", "24.04"): "3.28"}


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
    # Each release named has that CMake or a later one, as its archive gives it.
    for nome, versione in re.findall(r"(Debian|Ubuntu) ([\d.]+)", frase):
        prova.assertIn((nome, versione), CMAKE_DELLE_VERSIONI, "a release the check does not know")
        data = tuple(int(n) for n in CMAKE_DELLE_VERSIONI[nome, versione].split("."))
        prova.assertGreaterEqual(data, tuple(int(n) for n in minima.split(".")), (nome, versione))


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
    programma, risposta = re.search(r"tagli-(\w+) after the answer (\S+),", frase).groups()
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


# ---- What each part of a document says, proved by the checks its source names ----

# The sources of the documents, each with its form (see segni.py): the man pages' are the pages
# the build makes, which keep their sources' marks as comments.
FONTI_POSIX = {"README.md": ("README.md", "markdown"), "HACKING.md": ("HACKING.md", "markdown"),
               "tagli-intero.desktop": ("packaging/tagli-intero.desktop", "righe"),
               "tagli-decimali.desktop": ("packaging/tagli-decimali.desktop", "righe"),
               "changelog": ("packaging/changelog.in", "righe"),
               "descrizione del pacchetto": ("packaging/descrizione.in", "righe")}


def del_pacchetto():
    """The desktop entries, and the package's changelog and description, as their sources have
    them: an entry speaks of its own program."""
    elenco = []
    for nome, (percorso, forma) in FONTI_POSIX.items():
        if forma == "righe":
            programmi = tuple(p for p in PROGRAMMI if nome == f"tagli-{p}.desktop") or PROGRAMMI
            with open(os.path.join(SORGENTI, percorso), encoding="utf-8") as f:
                elenco.append(Documento(nome, f.read(), programmi, forma="voce"))
    return elenco


def parti_di(documento):
    """The parts of a POSIX document with what proves each, and the text each check reads: a
    man page drawn by groff, the others as their reader reads them."""
    if documento.pagina:
        with open(documento.pagina, encoding="utf-8") as f:
            sorgente = f.read()
        with tempfile.NamedTemporaryFile("w", suffix=".1", encoding="utf-8") as visibile:
            visibile.write(segni.visibile(sorgente))
            visibile.flush()
            yield from (segni.Parte(piano(p.testo), p.nomi)
                        for p in segni.parti_disegnate(disegna(visibile.name)))
        return
    percorso, forma = FONTI_POSIX[documento.nome]
    valori = fatti()
    with open(os.path.join(SORGENTI, percorso), encoding="utf-8") as f:
        for parte in segni.parti(f.read(), forma):
            testo = re.sub(r"@TAGLI_F_(\w+)@", lambda m: valori.get(m.group(1), m.group(0)),
                           parte.testo)
            yield segni.Parte(piano(blocchi.letto(testo)), parte.nomi)


def sorgenti_segnate():
    """(name, source, form) of every document source with marks: with --windows the guides',
    else the POSIX documents' (the man pages as built)."""
    if OPZIONI.windows:
        for nome in GUIDE:
            with open(os.path.join(SORGENTI, "packaging", nome + ".in"), encoding="utf-8") as f:
                yield nome, f.read(), "guida"
        return
    for nome, (percorso, forma) in FONTI_POSIX.items():
        with open(os.path.join(SORGENTI, percorso), encoding="utf-8") as f:
            yield nome, f.read(), forma
    for pagina in sorted(glob.glob(os.path.join(OPZIONI.build, "man", "*", "tagli-*.1"))):
        with open(pagina, encoding="utf-8") as f:
            lingua, nome = pagina.split(os.sep)[-2:]
            yield f"{nome} ({lingua})", f.read(), "roff"


def verifiche_nelle_fonti():
    """Every check a POSIX document's source names, from the sources alone (the man pages'
    templates and shared parts): the rows of ProvaAffermazioni, known before any build."""
    fonti = [(os.path.join(SORGENTI, p), forma) for p, forma in FONTI_POSIX.values()]
    fonti += [(p, "roff") for p in glob.glob(os.path.join(SORGENTI, "man", "*.1.in"))
              + glob.glob(os.path.join(SORGENTI, "man", "piattaforma.*"))]
    nomi = set()
    for percorso, forma in fonti:
        with open(percorso, encoding="utf-8") as f:
            for parte in segni.parti(f.read(), forma):
                nomi.update(parte.verifiche())
    return sorted(nomi)


# What a part must say, and must not, for a check to prove it: the words that state the behaviour
# the check runs, in either language (case aside). A part that says otherwise fails, whatever the
# program does.
DETTO = {
    "righe_vuote": (r"skipped|si saltano|does nothing|non fa nulla", r"refused|rifiutat"),
    "suddivide": (r"split|suddivid|Breakdown", r"smallest|più piccol"),
    "opzioni": (r"ignored|ignorati", r"not ignored|non (?:sono )?ignorati|except|tranne"),
    "una_domanda": (r"one amount|un importo|one question|una domanda", r"two|due"),
    "rifiuti": (r"refused|rifiutat|still waits|aspetta comunque",
                r"does not wait|non aspetta|no longer waits"),
    "pausa_un_tasto": (r"one key|un tasto|Ctrl-S",
                       r"Enter to|needs Enter|waits for Enter|serve Invio|freezes|blocca"),
    "pausa_scarta": (r"discards|scarta", r"keeps what|tiene ciò"),
    "fine_per_segnale": (r"by that (?:same )?signal|per quel(?:lo stesso)? segnale",
                         r"status|stato"),
    "senza_terminale": (r"do not wait|non aspettano", r"wait for Enter|aspettano Invio"),
    "senza_attesa": (r"does not wait|non aspetta", r"waits for Enter|aspetta Invio"),
    "testo_semplice": (r"no escape sequence|nessuna sequenza di escape", None),
    "ctrl_c": (r"as it was found|as they found it|com'era", r"colours on|colori accesi"),
    "no_color": (r"non-empty|not empty|non vuota", None),
    "sospensione": (r"kept|keeps|tiene", r"undone|annullat|lost|pers[ao]"),
    "fermata_impossibile": (r"does not stop|non lo ferma", None),
    "dialogo": (r"question|domanda|dialogue|dialogo|invitation|invito|header|intestazione|"
                r"empty line|riga vuota|Enter|Invio", r"two questions|due domande|\bTab\b"),
    "messaggio_di_errore": (r"standard error", r"standard output"),
    "guide_dello_zip": (r"ZIP", r"installer|setup"),
    "testi_italiani": (r"Italian|italian", r"English|inglese"),
    "manuali": (r"man pages|pagine di manuale", None),
    "negativi": (r"negativ", r"refused|rifiutat"),
    "memoria_fissa": (r"fixed|fissa", None),
    "term": (r"dumb", None),
    "term_muto": (r"dumb", None),
    "separatori": (r"no thousands separators|non ci sono separatori|cut short|misread|"
                   r"leggono male", r"comma is the decimal|virgola è il separatore dei decimali"),
    "fine_del_numero": (r"not read|non si legge", None),
    "segnale_ignorato": (r"stays ignored|resta ignorato", None),
}


def detto(prova, nome, testo):
    """The part says what check `nome` proves, and nothing against it."""
    voluto, negato = DETTO.get(nome, (None, None))
    if voluto:
        prova.assertRegex(testo, re.compile(voluto, re.I), f"the part does not say what {nome} "
                          "proves")
    if negato:
        prova.assertNotRegex(testo, re.compile(negato, re.I), f"the part says other than {nome}")


def esito(controllo, prova, frase, documento):
    """What a check gives: None, or the failure to raise for each part it proves."""
    try:
        controllo(prova, frase, documento)
    except Exception as problema:  # pylint: disable=broad-except
        return problema
    return None


class ProvaAffermazioni(unittest.TestCase):
    """Each check a part of a POSIX document names ("verifica NAME"), given that part's text:
    a row of its own for each check, with every part that names it."""

    @classmethod
    def setUpClass(cls):
        cls.documenti = documenti() + del_pacchetto()

    @tabella
    def test_affermazioni(self):
        scelte = righe_scelte(verifiche_nelle_fonti(), lambda nome: nome)
        esiti = {}
        provate = 0
        for documento in self.documenti:
            for parte in parti_di(documento):
                for nome in parte.verifiche():
                    if nome not in scelte:
                        continue
                    controllo = globals().get("prova_" + nome)
                    with self.subTest(documento, verifica=nome, testo=parte.testo[-60:]):
                        self.assertIsNotNone(controllo, f"no check prova_{nome}")
                        detto(self, nome, parte.testo)
                        chiave = getattr(controllo, "ingresso",
                                         lambda f, d: (f, d.programmi))(parte.testo, documento)
                        if (controllo, chiave) not in esiti:
                            esiti[controllo, chiave] = esito(controllo, self, parte.testo,
                                                             documento)
                        if esiti[controllo, chiave] is not None:
                            raise esiti[controllo, chiave]
                        provate += 1
        self.assertGreater(provate, 0, "no part names these checks")


# ---- The facts the documents take from the build, against the programs ----

SORGENTI = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


@functools.lru_cache(maxsize=None)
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
        # The man pages', the desktop entries' and the package's sources take every fact from
        # the build; the pages' EXAMPLES are run whole.
        valori = [v for v in self.fatti.values() if len(v) >= 6]
        for percorso in sorted(glob.glob(os.path.join(SORGENTI, "man", "*.1.in"))
                               + glob.glob(os.path.join(SORGENTI, "man", "piattaforma.*"))
                               + glob.glob(os.path.join(SORGENTI, "packaging", "*.desktop"))
                               + [os.path.join(SORGENTI, "packaging", n)
                                  for n in ("changelog.in", "descrizione.in")]):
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
                scritto = re.sub(r"^```.*?^```$|^\|.*\|$", "", blocchi.senza_fatti(testo),
                                 flags=re.M | re.S)
                self.assertEqual(fatti_a_mano(scritto, valori), [],
                                 "typed by hand: give it as <!-- fatto:NAME -->...<!-- /fatto -->")

    def test_fatto_segnali_di_guasto(self):
        # Each fault signal, sent at the pause: the terminal put back, then the end by it.
        if OPZIONI.windows:
            self.skipTest("no signals on Windows")
        for nome in self.fatti["SEGNALI_DI_GUASTO"].split(", "):
            segnale = getattr(signal, nome)
            if OPZIONI.sanitizzatori and segnale in testi.DEI_SANITIZZATORI:
                continue  # the sanitizers' own report ends it: the terminal tests see it
            with self.subTest(nome):
                self.assertEqual(un_segnale("intero", segnale), (f"fine {-segnale}", True, True))

    def test_fatto_invito(self):
        if OPZIONI.windows:
            self.skipTest("on Windows the invitation is the interpreter's")
        self.assertEqual(esegui("intero", b"388\n")[1].rstrip().splitlines()[-1],
                         self.fatti["INVITO"])


# ---- The documents' sources: what proves each part, and no fact typed by hand ----

# Facts that are not the Windows programs': the invitation there is the interpreter's.
FUORI_DA_WINDOWS = {"INVITO"}


@functools.lru_cache(maxsize=None)
def casi_della_tabella():
    elenco = subprocess.run([sys.executable, os.path.join(SORGENTI, "tests", "e2e.py"),
                             "--elenca"], capture_output=True, text=True, check=True).stdout
    return set(elenco.splitlines())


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


# What an example looks like in each form: a transcript or a table of amounts (markdown), a
# page's EXAMPLES or a table (roff), a run typed in cmd (a guide).
FORME_DI_ESEMPIO = {"markdown": r"^```text$|^\|", "roff": r"^\.(?:EX|TS)$",
                    "guida": r"^ {4}C:\\\S*> ", "righe": r"$^"}


class ProvaSegni(unittest.TestCase):
    """Each part of a document's source is followed by a mark naming what proves it (segni.py):
    entries of the suite, rows of the golden table, checks, examples. With --windows, the guides'
    sources, whose facts come from the build (@NAME@), not typed by hand."""

    @classmethod
    def setUpClass(cls):
        cls.sorgenti = [(n, list(segni.parti(s, f)), f) for n, s, f in sorgenti_segnate()]

    def test_ogni_parte_ha_il_suo_segno(self):
        for nome, parti, _ in self.sorgenti:
            if nome == "HACKING.md":
                continue  # for developers: its facts are the build's, its checks run
            for parte in parti:
                with self.subTest(nome, parte=" ".join(parte.testo.split())[-70:]):
                    self.assertIsNotNone(parte.nomi, "no mark names what proves this part")

    def test_i_segni_nominano_prove(self):
        for nome, parti, forma in self.sorgenti:
            for parte in parti:
                for prova in parte.nomi or ():
                    with self.subTest(nome, prova=prova):
                        if prova.startswith(segni.CASO):
                            self.assertIn(prova[len(segni.CASO):], casi_della_tabella())
                        elif prova.startswith(segni.VERIFICA):
                            self.assertIn("prova_" + prova[len(segni.VERIFICA):], globals())
                        elif prova.startswith(".ci/"):  # a deeper check of CI, which runs it
                            self.assertTrue(os.access(os.path.join(SORGENTI, prova), os.X_OK))
                        elif prova == segni.ESEMPIO:
                            self.assertRegex(parte.testo, re.compile(FORME_DI_ESEMPIO[forma],
                                                                     re.M), "no example here")
                        elif prova != segni.NESSUN_FATTO:
                            self.assertEqual(mancanti_nella_suite([prova]), [],
                                             "not an entry of the suite")

    def test_titoli_senza_fatti(self):
        # A heading names its section, and states nothing: words alone, no number, no aside. The
        # guides' first title names the version and the platform, which zip_windows checks.
        for nome, sorgente, forma in sorgenti_segnate():
            righe = sorgente.split("\n")
            if forma == "markdown":
                titoli = [r.lstrip("# ") for r in righe if re.match(r"#+ ", r)]
            elif forma == "roff":
                titoli = [r[4:].strip('"') for r in righe if re.match(r"\.S[HS] ", r)]
            else:
                titoli = [r for r, sotto in zip(righe, righe[1:]) if r and sotto
                          and set(sotto) <= set("=-") and not set(r) <= set("=-")][1:]
            for titolo in titoli:
                with self.subTest(nome, titolo=titolo):
                    self.assertRegex(titolo, r"^[^\W\d_]+(?:['’ -][^\W\d_]+)*$")

    def test_una_frase_aggiunta_non_ha_segno(self):
        # A sentence added after a part's mark, in each form, is a part without one.
        for forma, testo, segno in (("markdown", "It splits. <!-- #: caso 388 -->", " It rings."),
                                    ("roff", 'It splits.\n.\\" #: caso 388', "\nIt rings."),
                                    ("righe", "It splits.\n#: caso 388", "\nIt rings."),
                                    ("guida", "It splits.\n#: caso 388", "\n\nIt rings.")):
            with self.subTest(forma):
                self.assertEqual([p.nomi for p in segni.parti(testo, forma)], [["caso 388"]])
                self.assertEqual([p.nomi for p in segni.parti(testo + segno, forma)],
                                 [["caso 388"], None])

    def test_gli_esempi_si_eseguono(self):
        # Each example a mark names is one the examples' test runs.
        documenti_dati = {d.nome: d for d in (documenti_windows() if OPZIONI.windows
                                              else documenti())}
        for nome, parti, _ in self.sorgenti:
            if nome not in documenti_dati or documenti_dati[nome].forma == "sviluppo":
                continue
            with self.subTest(nome):
                segnati = sum(1 for p in parti if segni.ESEMPIO in (p.nomi or ()))
                eseguiti = list(ProvaEsempi.esecuzioni(documenti_dati[nome]))
                self.assertLessEqual(segnati, max(len(eseguiti), 1) + 1)
                self.assertTrue(eseguiti or not segnati, "an example that does not run")

    def test_nessun_fatto_a_mano(self):
        if not OPZIONI.windows:
            self.skipTest("the POSIX documents' facts: documenti::blocchi_aggiornati and "
                          "documenti::pagine_senza_fatti_a_mano")
        valori = [v for n, v in fatti().items() if len(v) >= 6 and n not in FUORI_DA_WINDOWS]
        for nome, parti, _ in self.sorgenti:
            for parte in parti:
                if parte.nomi == [segni.ESEMPIO]:
                    continue  # run, so checked whole
                with self.subTest(nome, parte=parte.testo[:50]):
                    self.assertEqual(fatti_a_mano(parte.testo, valori, stati=True), [],
                                     "typed by hand: take it from the build, as @TAGLI_F_NAME@")

    def test_i_segni_non_arrivano_al_lettore(self):
        letti = documenti_windows() if OPZIONI.windows else [d for d in documenti() if d.pagina]
        for documento in letti:
            with self.subTest(documento):
                self.assertNotIn("#:", documento.testo)
                self.assertNotRegex(documento.testo, r"@\w+@")
        if not OPZIONI.windows:
            # In the README, a comment in code (a span, a block) would be shown as it stands.
            with open(OPZIONI.readme, encoding="utf-8") as f:
                readme = blocchi.RIGHE.sub("", f.read())
            codice = re.findall(r"^```.*?^```$|^ {4}.*$|`[^`\n]*`", readme, re.M | re.S)
            self.assertEqual([c for c in codice if "<!--" in c], [])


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
