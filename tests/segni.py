"""What proves each part of a document, as its source says it.

In a document's source each part a reader reads is followed by a mark that names what proves
it, and that the reader does not see:

    README.md, HACKING.md        <!-- #: NAME; NAME -->
    a man page's source          .\\" #: NAME; NAME          (a line of its own)
    a Windows guide's source     #: NAME; NAME              (a line of its own, left out when built)
    a desktop entry              #: NAME; NAME              (a line of its own)

A mark covers the text since the previous mark or heading. A NAME is an entry of the suite
(terminale::riga_della_risposta::eco) or a table of them (terminale::fine_per_segnale), a deeper
check that CI runs (.ci/novizio), "caso NAME" (a row of the golden table, run end to end),
"verifica NAME" (the check prova_NAME of documenti.py, given the part's text: it reads its facts
from there), "esempio" (an example that documenti.py runs whole) or "nessun fatto" (the part
states nothing the programs or the build do).
"""

import re

ESEMPIO = "esempio"
NESSUN_FATTO = "nessun fatto"
CASO = "caso "
VERIFICA = "verifica "

SEGNO_MARKDOWN = re.compile(r"<!-- #: (.*?) -->")
SEGNO_ROFF = re.compile(r'^\.\\" #: (.*)$')
SEGNO_RIGA = re.compile(r"^#: (.*)$")


def nomi(segno):
    return [n.strip() for n in segno.split(";") if n.strip()]


class Parte:
    """A part of a source: its text, and the names of its mark (None when it has none)."""

    def __init__(self, testo, nomi_del_segno):
        self.testo, self.nomi = testo, nomi_del_segno

    def __repr__(self):
        return f"{self.nomi}: {' '.join(self.testo.split())[:60]!r}"

    def verifiche(self):
        return [n[len(VERIFICA):] for n in self.nomi or () if n.startswith(VERIFICA)]


# The macros whose arguments a reader reads: the fonts. Every other request only lays out.
FONTI = ("B", "I", "BR", "RB", "IR", "RI", "BI", "IB", "SM", "SB")


def letto_in_roff(testo):
    """What a reader reads of roff lines: text lines, and the arguments of the font macros."""
    letti = []
    for riga in testo.split("\n"):
        richiesta = re.match(r"[.'](\S+)\s*(.*)$", riga)
        if not richiesta:
            letti.append(riga)
        elif richiesta.group(1) in FONTI:
            letti.append(richiesta.group(2))
    return "\n".join(letti)


def con_lettere(testo, forma="righe"):
    if forma == "roff":
        testo = letto_in_roff(testo)
    return re.search(r"[A-Za-z0-9]", testo) is not None


def parti(testo, forma):
    """The parts of a source, in order: forma is "markdown", "roff", "righe" (a desktop entry,
    the package's changelog and description) or "guida" (a Windows guide, where an empty line
    ends a paragraph, and so a part, unless an indented example goes on after it). A heading
    ends the part before it; headings name nothing."""
    if forma == "markdown":
        yield from _parti_markdown(testo)
        return
    segno = SEGNO_ROFF if forma == "roff" else SEGNO_RIGA
    corrente = []
    righe = testo.split("\n")
    for i, riga in enumerate(righe):
        trovato = segno.match(riga)
        if trovato:
            yield Parte("\n".join(corrente), nomi(trovato.group(1)))
            corrente = []
        elif _titolo(riga, righe[i + 1] if i + 1 < len(righe) else "", forma) or (
                forma == "guida" and not riga.strip()
                and not _esempio_continua(corrente, righe[i:])):
            if con_lettere("\n".join(corrente), forma):
                yield Parte("\n".join(corrente), None)
            corrente = []
        elif not (forma == "roff" and riga.startswith(('.\\"', "'\\\""))):
            corrente.append(riga)
    if con_lettere("\n".join(corrente), forma):
        yield Parte("\n".join(corrente), None)


def _esempio_continua(corrente, dopo):
    """An indented example, its lines so far and the source from an empty line on: whether the
    example goes on past that line."""
    seguente = next((r for r in dopo if r.strip()), "")
    return bool(corrente) and corrente[0].startswith("    ") and seguente.startswith("    ")


def _titolo(riga, dopo, forma):
    if forma == "roff":  # a section, or where the shared part of the pages goes in
        return re.match(r"\.(SH|SS|TH)\b|@TAGLI_MAN_\w+@$", riga) is not None
    # A guide's title or section, underlined; a group of a desktop entry; an underline itself.
    return (bool(riga) and set(riga) <= set("=-")) or re.fullmatch(r"\[[^]]+\]", riga) is not None \
        or (bool(riga) and bool(dopo) and set(dopo) <= set("=-"))


def _parti_markdown(testo):
    corrente = []
    fine = 0
    for trovato in re.finditer(SEGNO_MARKDOWN.pattern + r"|^#+ .*$", testo, re.M):
        prima = testo[fine:trovato.start()]
        fine = trovato.end()
        if trovato.group(1) is not None:
            corrente.append(prima)
            yield Parte("".join(corrente), nomi(trovato.group(1)))
            corrente = []
        else:
            corrente.append(prima)
            if con_lettere("".join(corrente)):
                yield Parte("".join(corrente), None)
            corrente = []
    resto = "".join(corrente) + testo[fine:]
    if con_lettere(resto):
        yield Parte(resto, None)


def visibile(testo):
    """A man page's source with each mark made a word groff draws ([[#: NAME]]), so that the
    drawn page can be cut where its marks stand."""
    return re.sub(SEGNO_ROFF.pattern, lambda m: "\\&[[#: " + m.group(1) + "]]", testo, flags=re.M)


def parti_disegnate(disegnato):
    """A drawn page cut at its marks: (text, names) for each part."""
    pezzi = re.split(r"\[\[#: (.*?)\]\]", disegnato)
    for i in range(0, len(pezzi) - 1, 2):
        yield Parte(pezzi[i], nomi(pezzi[i + 1]))
