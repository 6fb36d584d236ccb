"""The sentences of the documents, as a reader meets them.

A document is cut into units, in its order: a heading, a block of code or an example whole, a
table's row, or a sentence of a paragraph, a list item or a picture's text. Every run of white
space in a unit is one space, and a list item loses its mark, so that a sentence reads the same
wherever it stands and however its document is drawn.

    frasi_markdown(testo)  the README
    frasi_pagina(testo)    a man page as groff draws it
    frasi_voce(testo)      a desktop entry: its names and comments
"""

import re

# What ends a sentence: a full stop, a question or an exclamation mark, then white space. Dots
# that end nothing are kept out first: the invitation's spaced dots and an ellipsis.
PUNTINI = {" . . .": "\x00", "...": "\x01"}
FINE_FRASE = re.compile(r"(?<=[.!?])\s+(?=\S)")


class Unita:
    """One unit: its text, and what it is."""

    def __init__(self, testo, tipo):
        self.testo, self.tipo = " ".join(testo.split()), tipo

    def __repr__(self):
        return f"{self.tipo}: {self.testo!r}"


def frasi_di(paragrafo, tipo="frase"):
    """The sentences of a paragraph, without the mark of its list item."""
    testo = re.sub(r"^(?:[•o-]|\d+\.) ", "", " ".join(paragrafo.split()))
    for vero, segno in PUNTINI.items():
        testo = testo.replace(vero, segno)
    for frase in FINE_FRASE.split(testo):
        for vero, segno in PUNTINI.items():
            frase = frase.replace(segno, vero)
        if frase.strip():
            yield Unita(frase, tipo)


class Paragrafo(list):
    """The lines of the paragraph being read; chiudi() gives its sentences and starts anew."""

    def chiudi(self):
        if self:
            yield from frasi_di(" ".join(self))
            self.clear()


def frasi_markdown(testo):
    righe = testo.splitlines()
    paragrafo = Paragrafo()
    i = 0
    while i < len(righe):
        riga = righe[i]
        if riga.startswith("```"):
            yield from paragrafo.chiudi()
            fine = righe.index("```", i + 1)
            yield Unita("\n".join(righe[i:fine + 1]), "codice")
            i = fine + 1
            continue
        if riga.startswith("    ") and not paragrafo:  # a block of code by its indent
            inizio = i
            while i < len(righe) and (righe[i].startswith("    ") or not righe[i].strip()):
                i += 1
            yield Unita("\n".join(righe[inizio:i]), "codice")
            continue
        if riga.startswith(("#", "|", "![")) or not riga.strip() or riga.startswith("- "):
            yield from paragrafo.chiudi()
        if riga.startswith("#"):
            yield Unita(riga.lstrip("# "), "titolo")
        elif riga.startswith("|"):
            if not set(riga) <= set("|- "):  # the line under the header draws nothing
                primo = not righe[i - 1].startswith("|")
                yield Unita(riga, "intestazione di tabella" if primo else "riga di tabella")
        elif riga.startswith("!["):
            for alt in re.findall(r"!\[([^\]]*)\]", riga):
                yield from frasi_di(alt, "figura")
        elif riga.strip():
            paragrafo.append(riga)
        i += 1
    yield from paragrafo.chiudi()


ESEMPI = ("EXAMPLES", "ESEMPI")
TABELLA = re.compile(r"\s+(?:typed|digitato)\s{2,}")  # the header of the table of amounts


def frasi_pagina(testo):
    """A man page: the page's head and foot, the section titles, the table of amounts, the
    examples section whole, and the sentences of every other paragraph."""
    righe = testo.strip("\n").splitlines()
    sezione = ""
    paragrafo = Paragrafo()

    def chiudi():
        if paragrafo and TABELLA.match(paragrafo[0]):
            yield Unita(paragrafo[0], "intestazione di tabella")
            yield from (Unita(riga, "riga di tabella") for riga in paragrafo[1:])
            paragrafo.clear()
        elif paragrafo and sezione in ESEMPI:
            yield Unita("\n".join(paragrafo), "esempio")
            paragrafo.clear()
        yield from paragrafo.chiudi()

    for numero, riga in enumerate(righe):
        if not riga.strip() and sezione not in ESEMPI:
            yield from chiudi()
        elif riga and not riga[0].isspace():
            yield from chiudi()
            if numero in (0, len(righe) - 1) or re.search(r"\s{3,}", riga.strip()):
                yield Unita(riga, "testata")  # the page's head or foot
            else:
                sezione = riga.strip()
                yield Unita(sezione, "titolo")
        else:
            if re.match(r"\s+(?:•|o|\d+\.) ", riga):  # a list item starts a paragraph
                yield from chiudi()
            paragrafo.append(riga)
    yield from chiudi()


VOCI_LETTE = ("Name", "GenericName", "Comment")


def frasi_voce(testo):
    """A desktop entry's names and comments, in each language."""
    for chiave, valore in re.findall(r"^([A-Za-z]+(?:\[\w+\])?)=(.*)$", testo, re.M):
        if chiave.split("[")[0] in VOCI_LETTE:
            yield Unita(f"{chiave}={valore}", "voce")


# Units that are headings by their place: a title, a page's head or foot, a table's header.
TITOLI = ("titolo", "testata", "intestazione di tabella")

# The sentences that state no behaviour, by kind, as they stand (blocks of commands whole);
# {versione} is the project's version.
NESSUNA_AFFERMAZIONE = {
    "how to install": (
        "Building the programs needs:",
        "sudo apt-get update && sudo apt-get install g++ cmake make libgtest-dev python3",
        "The tests also use (a test whose tools are missing is left out, and says so):",
        "sudo apt-get update && sudo apt-get install libvterm-dev bash dash python3-pyte "
        "groff-base man-db dpkg-dev file locales xvfb xterm dex xdotool desktop-file-utils "
        "imagemagick",
        "Build and start `tagli-intero`:",
        "```sh cmake -S . -B build && cmake --build build -j && build/intero/tagli-intero ```",
        "Build and run every test:",
        "```sh cmake -S . -B build && cmake --build build -j && ctest --test-dir build "
        '--output-on-failure -j"$(nproc)" ```',
        "```sh sudo cmake --install build --prefix /usr/local ```",
        "Or make a Debian package (this needs `dpkg-dev file`) and install it with apt:",
        "```sh (cd build && cpack -G DEB) && sudo apt-get install "
        "./build/tagli_{versione}_amd64.deb ```",
        "It is cross-built on Debian (this needs `g++-mingw-w64-x86-64-posix`, and `wine64` for "
        "its tests; see `HACKING.md`):",
        "```sh cmake --preset windows && cmake --build --preset windows -j && (cd build-windows "
        "&& cpack) && ls build-windows/tagli-{versione}-windows-x86_64.zip ```",
        "The Debian package, which leaves nothing behind:",
        "```sh sudo apt-get remove tagli ```",
        "What `cmake --install` put into a prefix: set `prefisso` to that prefix.",
        '```sh prefisso=/usr/local for f in "$prefisso"/bin/tagli-intero '
        '"$prefisso"/bin/tagli-decimali \\ "$prefisso"/share/man/man1/tagli-intero.1.gz '
        '"$prefisso"/share/man/man1/tagli-decimali.1.gz \\ '
        '"$prefisso"/share/man/it/man1/tagli-intero.1.gz '
        '"$prefisso"/share/man/it/man1/tagli-decimali.1.gz \\ '
        '"$prefisso"/share/doc/tagli/copyright "$prefisso"/share/doc/tagli/changelog.gz \\ '
        '"$prefisso"/share/applications/tagli-intero.desktop '
        '"$prefisso"/share/applications/tagli-decimali.desktop \\ '
        '"$prefisso"/share/icons/hicolor/scalable/apps/tagli.svg; do dpkg -S "$f" >/dev/null 2>&1 '
        '|| sudo rm -f "$f" done sudo rmdir "$prefisso"/share/doc/tagli 2>/dev/null || true ```',
    ),
    "where to read more": (
        "Which terminals keep their own title and why, every signal, and what each terminal shows "
        "are in the man pages: `man tagli-intero`, or `man -L it tagli-intero` in Italian.",
        "tagli-intero(1)",
        "tagli-decimali(1)",
        "tagli-decimali.txt",
        "tagli-intero.txt",
        "tagli-decimali.it.txt",
        "tagli-intero.it.txt",
    ),
    "lead-in to what follows": (
        "Elsewhere the program does the same itself:",
        "So amounts written the Italian way are cut short:",
        "Altrove il programma fa lo stesso da sé:",
        "Così gli importi scritti all'italiana si leggono troncati:",
    ),
    "heading": (
        "Name=Euro Breakdown (Whole Amount)",
        "Name[it]=Tagli euro (importo intero)",
        "GenericName=Banknote and Coin Breakdown",
        "GenericName[it]=Suddivisione in banconote e monete",
        "Name=Euro Breakdown (With Cents)",
        "Name[it]=Tagli euro (importo con i centesimi)",
    ),
}
