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
- the licence in the package's copyright file, against LICENSE;
- every refusal and error line within 80 columns, the program's name included;
- every other claim about behaviour, in one table (AFFERMAZIONI): each row gives
  a sentence as it stands in its documents and the check that proves it. A row
  whose sentence is no longer in a document fails, so a document cannot change
  without its check.

The man pages are the ones the build makes, drawn by groff without line breaks.
With --windows the documents are those of the Windows ZIP (the manuals as text,
LEGGIMI.txt, README.txt) in a Windows build folder, and only the table's rows for
them run, with the programs under the launcher (Wine).

    documenti.py --build DIR --readme PATH --licenza PATH --versione V
                 --pacchetto DIR --installato DIR --intero PATH --decimali PATH
                 [--riga CHECK] [unittest options]
    documenti.py --windows --lanciatore CMD --build DIR --intero EXE --decimali EXE
"""

import concurrent.futures
import functools
import glob
import json
import os
import re
import shlex
import shutil
import signal
import subprocess
import tempfile
import termios
import unittest

import console_windows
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


def esegui(programma, ingresso=b"", ambiente=None, **altro):
    """esegui_ora, once for each program, answer and environment when nothing else is given:
    a run under Wine takes seconds."""
    chiave = (programma, ingresso, tuple(sorted((ambiente or {}).items())))
    if altro:
        return esegui_ora(programma, ingresso, ambiente, **altro)
    if chiave not in ESEGUITI:
        ESEGUITI[chiave] = esegui_ora(programma, ingresso, ambiente)
    return ESEGUITI[chiave]


def esegui_ora(programma, ingresso=b"", ambiente=None, stdout=None, stdin=None):
    """Runs a program with the given standard input; gives (status, stdout, stderr). Under a
    launcher (Wine) the program gets the launcher's environment. Its output goes to files:
    what Wine leaves running would hold a pipe open for seconds after the program ends."""
    if OPZIONI.lanciatore:
        ambiente = dict(os.environ, **(ambiente or {}))
    with tempfile.TemporaryFile() as uscita, tempfile.TemporaryFile() as errore:
        esito = subprocess.run(shlex.split(OPZIONI.lanciatore) + [getattr(OPZIONI, programma)],
                               input=ingresso if stdin is None else None, stdin=stdin,
                               stdout=stdout or uscita, stderr=errore, timeout=120,
                               env=ambiente or {}, check=False)
        uscita.seek(0)
        errore.seek(0)
        return (esito.returncode, uscita.read().decode(errors="replace"),
                errore.read().decode(errors="replace"))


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


def suddiviso(programma, battuto):
    """What the program makes of an answer: the euros split (intero) or the two parts shown."""
    _, uscita, _ = esegui(programma, battuto.encode() + b"\n")
    if programma == "intero":
        return sum(int(n) * int(t) for n, t in re.findall(r"^ *(-?\d+) da +(\d+)$", uscita, re.M))
    parti = re.findall(r"PARTE (?:INTERA|DECIMALE) della cifra immessa : (-?\d+)", uscita)
    return tuple(int(p) for p in parti)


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
    def __init__(self, nome, testo, programmi, pagina=None):
        self.nome, self.testo, self.programmi, self.pagina = nome, testo, programmi, pagina

    def __repr__(self):
        return self.nome


def documenti():
    with open(OPZIONI.readme, encoding="utf-8") as f:
        elenco = [Documento("README.md", f.read(), PROGRAMMI)]
    with open(os.path.join(os.path.dirname(OPZIONI.readme), "HACKING.md"), encoding="utf-8") as f:
        elenco.append(Documento("HACKING.md", f.read(), ()))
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

    def test_esempi_di_cifre(self):
        for documento in self.documenti:
            if not documento.programmi:
                continue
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

    def test_esempi_eseguiti(self):
        # Every example run, prompt and all, is what the program shows: the README's transcripts
        # typed on a terminal, the man pages' EXAMPLES with their echo.
        visti = 0
        for documento in self.documenti:
            for programma, battuto, atteso, terminale_vero in self.esecuzioni(documento):
                visti += 1
                with self.subTest(documento, programma=programma, battuto=battuto):
                    mostrato = (sul_terminale(programma, battuto) if terminale_vero
                                else esegui(programma, battuto.encode() + b"\n")[1])
                    self.assertEqual(righe(mostrato), righe(atteso))
        self.assertGreaterEqual(visti, 6)

    @staticmethod
    def esecuzioni(documento):
        """(program, typed, what the document shows, typed on a terminal) for each example."""
        if not documento.pagina:
            for programma, corpo in re.findall(r"^```text\n\$ tagli-(\w+)\n(.*?)^```$",
                                               documento.testo, re.M | re.S):
                battuto = corpo.splitlines()[0].rsplit(": ", 1)[1]
                yield programma, battuto, corpo, True
            return
        esempi = sezione(documento.testo, ("EXAMPLES", "ESEMPI"))
        righe_esempio = [r[7:] if r.startswith(" " * 7) else r for r in esempi.splitlines()]
        comando = re.match(r"\$ echo (\S+) \| tagli-(\w+)$", righe_esempio[0])
        assert comando, f"{documento}: the example is not a command after the $ prompt"
        yield comando.group(2), comando.group(1), "\n".join(righe_esempio[1:]), False

    def test_righe_di_rifiuto_entro_80_colonne(self):
        # Every refusal and error, the program's name included, fits an 80-column window.
        # Standard input an empty pipe that does not block gives a read error of its own.
        lettura, scrittura = os.pipe()
        self.addCleanup(os.close, scrittura)
        self.addCleanup(os.close, lettura)
        os.set_blocking(lettura, False)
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

# ---- The claims about behaviour, each with its check ----

def piano(testo):
    """Text with every run of white space as one space: a sentence is found across lines."""
    return " ".join(testo.replace("\ufeff", "").split())


def documenti_windows():
    """The Windows ZIP's texts, from a Windows build folder."""
    elenco = []
    for nome in ("tagli-intero.txt", "tagli-decimali.txt", "tagli-intero.it.txt",
                 "tagli-decimali.it.txt", "LEGGIMI.txt", "README.txt"):
        # The guides are made at the top of the build folder, the manuals in man/.
        trovati = [p for p in (os.path.join(OPZIONI.build, nome),
                               os.path.join(OPZIONI.build, "man", nome)) if os.path.exists(p)]
        assert len(trovati) == 1, (nome, trovati)
        with open(trovati[0], encoding="utf-8-sig") as f:
            programmi = tuple(p for p in PROGRAMMI if f"tagli-{p}." in nome) or PROGRAMMI
            elenco.append(Documento(nome, f.read(), programmi))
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
    coppie = numeri_dopo(frase, "gives|dà|diventa|is|vale")
    prova.assertTrue(coppie, "no amount and result in the sentence")
    for battuto, mostrato in coppie:
        prova.assertEqual(parti_mostrate(battuto), mostrato, battuto)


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


def prova_esempio_virgola(prova, frase, documento):
    # "12,34 vale 12 euro" / "12,34 is 12 euros"
    battuto, euro = re.search(r"(\d+,\d+) (?:is|vale) (\d+) euro", frase).groups()
    prova.assertEqual(parti_mostrate(battuto), f"{euro}.00")


SESSIONI = {"intero": testi.INTERO, "decimali": testi.DECIMALI}


def sessione(prova, programma, ambiente=None):
    """A run on a pseudo-terminal under a job-control shell; closed after the test."""
    aperta = pseudoterminale.Sessione(SESSIONI[programma], ambiente)
    prova.addCleanup(aperta.chiudi)
    return aperta


def vestizione_detta(frase):
    """The title and the colours a sentence gives, as the sequences that set them."""
    colori = {"bright white": 7 + 60, "bianco brillante": 7 + 60, "blue": 4, "blu": 4}
    parole = "|".join(colori)
    titolo = re.search(r"(SUDDIVISIONE IMPORTO[^)]*\))", frase).group(1)
    inglese = re.search(rf"({parole}) text on an? ({parole}) background", frase)
    italiano = re.search(rf"testo ({parole}) su sfondo ({parole})", frase)
    testo, sfondo = (inglese or italiano).groups()
    return (b"\x1b]2;" + titolo.encode() + b"\x07"
            + f"\x1b[{40 + colori[sfondo]};{30 + colori[testo]}m".encode())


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
    without stopping: what was typed before it is gone, the question is written again on its row,
    each text shows once, and the key still ends it."""
    programma = programma_di(documento)
    aperta = pseudoterminale.Sessione(SESSIONI[programma], capo_sessione=True)
    try:
        dopo = aperta.aspetta(SESSIONI[programma]["domanda"])
        aperta.scrivi(b"12")
        dopo = aperta.aspetta(b"12", dopo)
        prima = aperta.risvegli()
        aperta.scrivi(b"\x1a")
        aperta.aspetta(b"\r" + SESSIONI[programma]["domanda"], dopo)
        prova.assertTrue(aperta.continua(prima), "the program stopped or ended")
        aperta.risposto()
        # What is read is what follows the question written again, not the 12 before it.
        prova.assertIn(b"\r" + SESSIONI[programma]["domanda"] + testi.PULISCI_RIGA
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


def prova_righe_delle_tabelle(prova, frase, documento):
    """A table of as many lines as the sentence says, one per denomination."""
    numeri = {"nine": 9, "nove": 9, "six": 6, "sei": 6}
    dette = [numeri[n] for n in re.findall(r"\b(nine|six|nove|sei) (?:lines|righe)", frase)]
    programma = programma_di(documento)
    _, uscita, _ = esegui(programma, b"388\n")
    tabelle = [len(t.splitlines()) for t in re.findall(r"((?:^ *-?\d+ da +[\d.]+\n)+)", uscita, re.M)]
    prova.assertEqual(tabelle, dette)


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
    prova.assertGreaterEqual(len(ambienti), 10, ambienti)
    programma = programma_di(documento)
    titolo = b"\x1b]2;"
    for ambiente, ha_titolo in [(a, False) for a in ambienti] + [
            ({"TERM": "screen", "TMUX": "/tmp/tmux-0/default,1,0"}, "TMUX" in frase),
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


@ingresso(lambda frase, documento: ())
def prova_testi_italiani(prova, frase, documento):
    """The programs' own texts, the question and the headers, are Italian ones."""
    for programma in PROGRAMMI:
        _, uscita, _ = esegui(programma, b"388\n")
        prova.assertIn(SESSIONI[programma]["domanda"].decode().rstrip(), uscita)
        prova.assertIn("SUDDIVISIONE TAGLI EURO", uscita)


def prova_licenza_zip(prova, frase, documento):
    """The licence the guide names is the text of LICENSE.txt."""
    testi = {"MIT": "Permission is hereby granted, free of charge"}
    nome = re.search(r"LICENSE\.txt (?:is the licence|è la licenza), (\w+)\.", frase).group(1)
    with open(os.path.join(OPZIONI.build, "LICENSE.txt"), encoding="utf-8-sig") as f:
        prova.assertIn(testi[nome], f.read())


def prova_lingue_dei_manuali(prova, frase, documento):
    """Each manual is in the language the guide gives it: its first section's title says."""
    titoli = {"English": "NAME", "inglese": "NAME", "Italian": "NOME", "italiano": "NOME"}
    for manuali, lingua in re.findall(r"((?:tagli-\w+(?:\.it)?\.txt(?:,| and| e)? ?)+) in (\w+)",
                                      frase):
        for manuale in re.findall(r"tagli-\w+(?:\.it)?\.txt", manuali):
            with open(os.path.join(OPZIONI.build, "man", manuale), encoding="utf-8-sig") as f:
                prova.assertEqual(re.search(r"^(NAME|NOME)\s*$", f.read(), re.M).group(1),
                                  titoli[lingua], manuale)


def prova_licenza(prova, frase, documento):
    nome, titolare, file_licenza = re.search(r"^(\S+), copyright (.+): see `(\S+)`", frase).groups()
    with open(os.path.join(os.path.dirname(OPZIONI.readme), file_licenza), encoding="utf-8") as f:
        licenza = f.read()
    testi = {"MIT": "Permission is hereby granted, free of charge"}
    prova.assertIn(nome, testi, f"a licence the check does not know: {nome}")
    prova.assertIn(testi[nome], licenza)
    prova.assertRegex(licenza, rf"Copyright \(c\) \d{{4}} {re.escape(titolare)}")


@ingresso(lambda frase, documento: documento.programmi)
def prova_colori_windows(prova, frase, documento):
    """The colours are the interpreter's COLOR, on the whole window: the program hands it the
    command, and writes no sequence of its own."""
    interprete = glob.glob(os.path.join(OPZIONI.build, "tests", "interprete.exe"))
    prova.assertTrue(interprete, "no stand-in interpreter in the build")
    programma = programma_di(documento)
    with tempfile.TemporaryDirectory(prefix="colori-") as cartella:
        for nome, percorso in (("p", getattr(OPZIONI, programma)), ("interprete", interprete[0])):
            shutil.copy(percorso, os.path.join(cartella, f"{nome}.exe"))
        comspec = "Z:" + os.path.join(cartella, "interprete.exe").replace("/", "\\")
        esito = subprocess.run(shlex.split(OPZIONI.lanciatore) + ["cmd", "/c",
                               f"set COMSPEC={comspec}&& p.exe"], input=b"388\n", cwd=cartella,
                               capture_output=True, timeout=120, check=False)
        with open(os.path.join(cartella, "comandi.txt"), encoding="utf-8") as f:
            comandi = f.read().splitlines()
    prova.assertEqual([c for c in comandi if c.startswith("COLOR ")],
                      [{"intero": "COLOR f1", "decimali": "COLOR 1f"}[programma]])
    prova.assertNotIn(b"\x1b", esito.stdout)


def prova_invito_windows(prova, frase, documento):
    """The invitation is the real interpreter's, in its own language: under Wine's English
    cmd.exe it is English, not the Italian text the sentence gives for an Italian Windows."""
    detto = re.search(r"(Premere un tasto per continuare|Press any key to continue) \. \. \.",
                      frase).group(1)
    stato, uscita, _ = esegui(programma_di(documento), b"388\n")
    prova.assertEqual(stato, 0)
    dopo_le_tabelle = re.split(r"\d da +[\d.]+\r?\n", uscita)[-1].strip()
    prova.assertTrue(dopo_le_tabelle, "no invitation after the tables")
    if detto.startswith("Premere"):  # what an Italian Windows says, not an English one
        prova.assertNotIn(detto, dopo_le_tabelle)
    else:
        prova.assertTrue(dopo_le_tabelle.startswith(detto), dopo_le_tabelle)


def colori_correnti(byte):
    """The text's and the background's SGR colour after the bytes, None for the default."""
    testo = sfondo = None
    for parametri in re.findall(rb"\x1b\[([0-9;]*)m", byte):
        for codice in map(int, [p or b"0" for p in parametri.split(b";")]):
            if codice == 0:
                testo = sfondo = None
            elif 30 <= codice <= 37 or 90 <= codice <= 97:
                testo = codice
            elif 40 <= codice <= 47 or 100 <= codice <= 107:
                sfondo = codice
    return testo, sfondo


@functools.lru_cache(maxsize=None)
def dal_prompt_windows(programma):
    """Under Wine's cmd.exe in a real console, the program run from the prompt: the last title,
    and the colours, when the prompt is back; the colours after COLOR alone."""
    eseguibile = getattr(OPZIONI, programma)
    console = console_windows.Console([], cartella=os.path.dirname(eseguibile))
    al_prompt = re.compile(rb">\s*$")
    try:
        console.aspetta(al_prompt.search)
        console.scrivi(os.path.basename(eseguibile).encode() + b"\r")
        console.aspetta(lambda t: SESSIONI[programma]["domanda"] in t)
        console.scrivi(SESSIONI[programma]["risposta"] + b"\r")
        console.aspetta(console_windows.INVITO.search)
        console.leggi(0.3)
        console.scrivi(b"x")
        console.aspetta(lambda t: al_prompt.search(console_windows.INVITO.split(t)[-1]))
        titoli = re.findall(rb"\x1b\][02];([^\x07]*)\x07", console.letto)
        dopo = colori_correnti(console.letto)
        prima_di_color = len(console.testo())
        console.scrivi(b"COLOR\r")
        console.aspetta(lambda t: al_prompt.search(t[prima_di_color:]))
        return titoli[-1] if titoli else None, dopo, colori_correnti(console.letto)
    finally:
        console.scrivi(b"exit\r")
        console.chiudi()


@ingresso(lambda frase, documento: documento.programmi)
def prova_dal_prompt_windows(prova, frase, documento):
    programma = programma_di(documento)
    titolo, dopo, dopo_color = dal_prompt_windows(programma)
    prova.assertEqual(titolo, SESSIONI[programma]["titolo"], "the title is not the program's")
    voluti = {int(c) for c in re.findall(rb"\d+", SESSIONI[programma]["colori"])}
    prova.assertEqual(set(dopo), voluti, "the prompt is not in the program's colours")
    prova.assertEqual(dopo_color, (None, None), "COLOR alone did not reset the colours")


README = ("README.md",)
HACKING = ("HACKING.md",)
EN = ("tagli-intero.1 (en)", "tagli-decimali.1 (en)")
IT = ("tagli-intero.1 (it)", "tagli-decimali.1 (it)")
WIN_EN = ("tagli-intero.txt", "tagli-decimali.txt")
WIN_IT = ("tagli-intero.it.txt", "tagli-decimali.it.txt")
# The documents of each build: the POSIX one's, and (True) the Windows ZIP's.
DEL_MODO = {False: README + HACKING + EN + IT,
            True: WIN_EN + WIN_IT + ("LEGGIMI.txt", "README.txt")}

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
     "question shows again on its row.", prova_fermata_impossibile),
    (EN, "Where no shell can continue the program, as in a window opened from the desktop's menu, "
     "where it leads a session of its own, Ctrl-Z does not stop it: the terminal throws away "
     "what was typed before it, and the question shows again on its row.",
     prova_fermata_impossibile),
    (IT, "Dove nessuna shell può riprendere il programma, come in una finestra aperta dal menu "
     "della scrivania, dove guida una sessione sua, Ctrl-Z non lo ferma: il terminale scarta ciò "
     "che era stato battuto prima, e la domanda torna sulla sua riga.",
     prova_fermata_impossibile),
    (README, "When standard output is not a terminal the programs write plain text only, and when "
     "standard input is not a terminal they do not wait.", prova_senza_terminale),
    (EN, "When standard input is not a terminal, the pause does not wait.", prova_senza_attesa),
    (IT, "Quando lo standard input non è un terminale, la pausa non aspetta.", prova_senza_attesa),
    (EN, "When standard output is not a terminal, no escape sequence is written.",
     prova_testo_semplice),
    (IT, "Quando lo standard output non è un terminale, non si scrive nessuna sequenza di escape.",
     prova_testo_semplice),
    (README, "the programs go to `bin/`, their man pages to `share/man/man1/` in English and to "
     "`share/man/it/man1/` in Italian, the copyright file and the changelog to "
     "`share/doc/tagli/`, a desktop entry for each program to `share/applications/` and their "
     "icon to `share/icons/hicolor/scalable/apps/`", prova_percorsi),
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
    (README, "the entries \"Euro Breakdown (Whole Amount)\" and \"Euro Breakdown (With Cents)\", "
     "among the utilities (\"Tagli euro (importo intero)\" and \"Tagli euro (importo con i "
     "centesimi)\" on a desktop in Italian).", prova_voci_della_scrivania),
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
    # On every system, so in the Windows manuals too.
    (EN[1:] + WIN_EN[1:], "so 2.675 gives 2.67, 0.025 gives 0.03 and 8.345 gives 8.35.",
     prova_arrotondamenti),
    (IT[1:] + WIN_IT[1:], "così 2.675 dà 2.67, 0.025 dà 0.03 e 8.345 dà 8.35.",
     prova_arrotondamenti),
    (EN[1:] + WIN_EN[1:], "Only an amount that is exact in binary, such as 0.125, is a tie, and "
     "goes to the even cent: 0.12.", prova_pari),
    (IT[1:] + WIN_IT[1:], "Solo un importo esatto in binario, come 0.125, è a metà, e va al "
     "centesimo pari: 0.12.", prova_pari),
    (EN[1:] + WIN_EN[1:], "The amount is rounded to the cent, so 2.999 is 3.00.",
     prova_arrotondamenti),
    (IT[1:] + WIN_IT[1:], "L'importo si arrotonda al centesimo, così 2.999 diventa 3.00.",
     prova_arrotondamenti),
    # The Windows manuals, against the Windows build.
    (WIN_EN, "0 The amount was split. 1 The answer was refused. 2 An input or output error: "
     "standard input could not be read, or standard output could not be written (a full disk, a "
     "closed output).", prova_stati),
    (WIN_IT, "0 L'importo è stato suddiviso. 1 La risposta è stata rifiutata. 2 Un errore di "
     "ingresso o di uscita: non si è potuto leggere lo standard input o scrivere lo standard "
     "output (un disco pieno, un'uscita chiusa).", prova_stati),
    (WIN_EN, "The colours fill the whole console window.", prova_colori_windows),
    (WIN_IT, "I colori riempiono tutta la finestra della console.", prova_colori_windows),
    (WIN_EN, "The invitation to press a key is the interpreter's own, in the language of Windows: "
     "Premere un tasto per continuare . . . on Windows in Italian.", prova_invito_windows),
    (WIN_IT, "L'invito a premere un tasto è quello dell'interprete, nella lingua di Windows: "
     "Premere un tasto per continuare . . . su Windows in italiano.", prova_invito_windows),
    (("LEGGIMI.txt",), "12,34 vale 12 euro.", prova_esempio_virgola),
    (("README.txt",), "12,34 is 12 euros.", prova_esempio_virgola),
    (("README.txt",), "Their texts are in Italian.", prova_testi_italiani),
    (("README.txt",), "LICENSE.txt is the licence, MIT.", prova_licenza_zip),
    (("LEGGIMI.txt",), "LICENSE.txt è la licenza, MIT.", prova_licenza_zip),
    (("README.txt",), "tagli-intero.txt and tagli-decimali.txt in English, tagli-intero.it.txt and "
     "tagli-decimali.it.txt in Italian.", prova_lingue_dei_manuali),
    (("LEGGIMI.txt",), "tagli-intero.it.txt e tagli-decimali.it.txt in italiano, tagli-intero.txt e "
     "tagli-decimali.txt in inglese.", prova_lingue_dei_manuali),
    (("LEGGIMI.txt",), "Windows (\"Premere un tasto per continuare . . .\" su Windows in "
     "italiano).", prova_invito_windows),
    (("README.txt",), "From the command prompt, the window keeps the program's title and colours "
     "after it ends, as the command interpreter keeps them: COLOR alone brings the usual colours "
     "back.", prova_dal_prompt_windows),
    (("LEGGIMI.txt",), "Dal prompt dei comandi, la finestra tiene il titolo e i colori del "
     "programma anche dopo la fine, come li tiene l'interprete dei comandi: COLOR da solo rimette "
     "i colori consueti.", prova_dal_prompt_windows),
    (WIN_EN, "From a command prompt, the window keeps the program's title and colours after it "
     "ends, as the interpreter keeps them: COLOR alone brings the usual colours back.",
     prova_dal_prompt_windows),
    (WIN_IT, "Dal prompt dei comandi, la finestra tiene il titolo e i colori del programma anche "
     "dopo la fine, come li tiene l'interprete: COLOR da solo rimette i colori consueti.",
     prova_dal_prompt_windows),
    (("README.txt",), "in Windows' own words (\"Press any key to continue . . .\" on an English "
     "Windows).", prova_invito_windows),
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
        cls.documenti = {d.nome: d for d in (documenti_windows() if OPZIONI.windows
                                             else documenti())}

    @tabella
    def test_affermazioni(self):
        # A row of its own for each check, with every sentence it proves.
        del_modo = [r for r in AFFERMAZIONI if set(r[0]) & set(DEL_MODO[OPZIONI.windows])]
        scelte = righe_scelte(del_modo, lambda riga: riga[2].__name__.removeprefix("prova_"))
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
            self.assertGreaterEqual(provate, 12 if OPZIONI.windows else 30)


class ProvaManualiWindows(unittest.TestCase):
    """The Windows manuals and guides as plain text in the ZIP: what Notepad shows."""

    @classmethod
    def setUpClass(cls):
        if not OPZIONI.windows:
            raise unittest.SkipTest("the Windows manuals are checked with --windows")
        cls.documenti = {d.nome: d for d in documenti_windows()}
        cls.manuali = {n: d for n, d in cls.documenti.items() if n.startswith("tagli-")}

    def test_vedere_anche_nomina_il_manuale_nella_stessa_lingua(self):
        for nome, documento in self.manuali.items():
            with self.subTest(nome):
                italiano = nome.endswith(".it.txt")
                titolo = "VEDERE ANCHE" if italiano else "SEE ALSO"
                righe = documento.testo.splitlines()
                self.assertIn(titolo, righe)
                dopo = [r.strip() for r in righe[righe.index(titolo) + 1:] if r.strip()]
                altro = "decimali" if "intero" in nome else "intero"
                atteso = f"tagli-{altro}{'.it' if italiano else ''}.txt"
                self.assertEqual(dopo[:1], [atteso])
                self.assertIn(atteso, self.manuali)

    def test_titolo_delle_guide_sottolineato_per_intero(self):
        for nome in ("LEGGIMI.txt", "README.txt"):
            with self.subTest(nome):
                titolo, sotto = self.documenti[nome].testo.splitlines()[:2]
                self.assertEqual(sotto, "=" * len(titolo))

    def test_nessuna_riga_finisce_in_bianco(self):
        for nome, documento in self.manuali.items():
            for numero, riga in enumerate(documento.testo.splitlines(), 1):
                with self.subTest(nome, riga=numero):
                    self.assertEqual(riga, riga.rstrip(" \t"), f"{nome}:{numero} ends in blanks")


def prima(resto):
    if OPZIONI.windows:  # the Windows documents: their claims only
        return resto or ["ProvaAffermazioni", "ProvaManualiWindows"]
    return resto


if __name__ == "__main__":
    principale("build", "intero", "decimali", prima=prima)
