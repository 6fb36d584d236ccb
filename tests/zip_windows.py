#!/usr/bin/env python3
"""The Windows package: a ZIP made by CPack that runs wherever it is unpacked.

Makes the ZIP from the Windows build, checks that it holds the two programs,
a guide for their users in Italian and in English, the licence and the manuals
(English and Italian) as plain text and nothing else, built optimized, all with Windows line
ends, the Italian texts UTF-8 with a byte-order mark and the English ones
ASCII, no word broken across lines and no man-page "(1)", the manuals written
for Windows, unpacks it into a new folder whose name has a space, and runs the
case table on the programs found there, under the launcher (Wine).

The README's own command for the ZIP must name the file cpack makes.

    zip_windows.py --build DIR --e2e PATH --lanciatore CMD --readme PATH
"""

import os
import re
import subprocess
import sys
import tempfile
import zipfile

import prove
import testi

ATTESI = {"tagli-intero.exe", "tagli-decimali.exe", "LEGGIMI.txt", "README.txt", "LICENSE.txt",
          "tagli-intero.txt", "tagli-decimali.txt", "tagli-intero.it.txt", "tagli-decimali.it.txt"}
# Manual, the title of its first section, and what a Windows manual must say.
MANUALI = {"tagli-intero.txt": b"NAME", "tagli-decimali.txt": b"NAME",
           "tagli-intero.it.txt": b"NOME", "tagli-decimali.it.txt": b"NOME"}
GUIDE = {"LEGGIMI.txt": b"doppio clic", "README.txt": b"double-click"}
TESTI = ("LICENSE.txt",) + tuple(GUIDE) + tuple(MANUALI)
ITALIANI = ("LEGGIMI.txt", "tagli-intero.it.txt", "tagli-decimali.it.txt")
BOM = b"\xef\xbb\xbf"
# What only a developer types: no such command in a user's guide.
COMANDI = rb"\b(?:cmake|cpack|ctest|apt-get|apt|sudo|dpkg|git|gcc|g\+\+|mingw\S*)\b"
# As a plain-text manual shows them, without the blank that ends each on the screen.
INVITO = testi.INVITO.rstrip()
DOMANDA_INTERO = testi.INTERO["domanda"].rstrip()  # its spaces are the program's own


def utf8(testo):
    try:
        testo.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def main():
    resto = prove.opzioni("build", "e2e", "lanciatore", "readme")
    if resto:
        raise SystemExit(f"zip_windows.py: unknown arguments {resto}")
    opzioni = prove.OPZIONI
    # Optimized, as the .deb's programs are: the build type the package's check reads too.
    with open(os.path.join(opzioni.build, "CMakeCache.txt"), encoding="utf-8") as f:
        tipo = re.search(r"^CMAKE_BUILD_TYPE:\w+=(.*)$", f.read(), re.M)
    if not tipo or tipo.group(1) not in ("Release", "RelWithDebInfo", "MinSizeRel"):
        print(f"FAIL: the ZIP's programs are built {tipo and tipo.group(1) or 'with no type'}, "
              "not optimized")
        return 1

    with tempfile.TemporaryDirectory() as cartella:
        subprocess.run(["cpack", "-G", "ZIP", "-B", os.path.join(cartella, "pacchetto")],
                       cwd=opzioni.build, check=True, stdout=subprocess.DEVNULL)
        zip_fatti = [f for f in os.listdir(os.path.join(cartella, "pacchetto"))
                     if f.endswith(".zip")]
        if len(zip_fatti) != 1:
            print(f"FAIL: cpack made {zip_fatti}, not one ZIP")
            return 1
        with open(opzioni.readme, encoding="utf-8") as f:
            nel_readme = re.findall(r"build-windows/([^\s`]+\.zip)", f.read())
        if nel_readme != zip_fatti:
            print(f"FAIL: the README names {nel_readme}, cpack makes {zip_fatti}")
            return 1
        with zipfile.ZipFile(os.path.join(cartella, "pacchetto", zip_fatti[0])) as archivio:
            nomi = [n for n in archivio.namelist() if not n.endswith("/")]
            radici = {n.split("/", 1)[0] for n in nomi}
            contenuto = {n.split("/", 1)[-1] for n in nomi}
            destinazione = os.path.join(cartella, "una cartella qualunque")
            archivio.extractall(destinazione)
        problemi = []
        if len(radici) != 1:
            problemi.append(f"the ZIP should hold one folder, not {sorted(radici)}")
        if contenuto != ATTESI:
            problemi.append(f"the ZIP holds {sorted(contenuto)}, expected {sorted(ATTESI)}")
        if problemi:
            print("\n".join("FAIL: " + p for p in problemi))
            return 1
        interna = os.path.join(destinazione, radici.pop())
        for nome in TESTI:
            with open(os.path.join(interna, nome), "rb") as f:
                testo = f.read()
            if testo.count(b"\n") == 0 or testo.count(b"\n") != testo.count(b"\r\n"):
                problemi.append(f"{nome} does not have Windows line ends throughout")
            # Notepad, WordPad and type tell UTF-8 by its mark; English stays plain ASCII.
            if nome in ITALIANI:
                if not testo.startswith(BOM) or not utf8(testo[len(BOM):]):
                    problemi.append(f"{nome} is not UTF-8 with a byte-order mark")
            elif not testo.isascii():
                problemi.append(f"{nome} is not ASCII")
            # A search finds every word: none hyphenated at a line's end, no man-page section.
            spezzate = re.findall(rb"\w+-\r\n *\w+", testo)
            if spezzate:
                problemi.append(f"{nome} breaks words across lines: {spezzate[:3]}")
            if b"(1)" in testo:
                problemi.append(f"{nome} refers to a man-page section, (1)")
        for guida, doppio_clic in GUIDE.items():
            with open(os.path.join(interna, guida), "rb") as f:
                testo = f.read()
            # The title names the platform the programs are built for, as the ZIP's name does.
            titolo = testo.removeprefix(BOM).split(b"\r\n", 1)[0]
            if b"x86-64" not in titolo or re.search(rb"32", titolo):
                problemi.append(f"{guida}: its title does not say x86-64: {titolo!r}")
            # For the people who start the programs: both named, the double-click, the key.
            mancanti = [p for p in (b"tagli-intero.exe", b"tagli-decimali.exe", doppio_clic)
                        if p not in testo]
            comandi = re.findall(COMANDI, testo.lower())
            manuali = [m for m in MANUALI if m.encode() not in testo]
            if mancanti or comandi or manuali:
                problemi.append(f"{guida}: lacks {mancanti}, names build commands {comandi}, "
                                f"does not point to the manuals {manuali}")
        for manuale, sezione in MANUALI.items():
            with open(os.path.join(interna, manuale), "rb") as f:
                testo = f.read()
            if not utf8(testo):
                problemi.append(f"{manuale} is not UTF-8 text")
            if b"\x08" in testo or b"\x1b" in testo or sezione not in testo:
                problemi.append(f"{manuale} is not a plain text manual")
            # Written for Windows: the console's commands, none of the terminal's ways.
            if (b"cmd.exe" not in testo or b"C:\\> echo" not in testo
                    or any(p in testo for p in (b"NO_COLOR", b"SIGHUP", b"stty", b"$ echo"))):
                problemi.append(f"{manuale} is not the Windows manual")
            # Left-aligned: one space between words, two only after a sentence, and the
            # invitation as the program writes it.
            descrizione = re.search(rb"\r\n(?:DESCRIPTION|DESCRIZIONE)\r\n(.*?)\r\n\S", testo, re.S)
            paragrafi = descrizione.group(1) if descrizione else b""
            allargate = [riga for riga in paragrafi.replace(DOMANDA_INTERO, b"Q").split(b"\r\n")
                         if re.search(rb"[^.?!\s]  +\S", riga.strip())]
            if INVITO not in testo or allargate:
                problemi.append(f"{manuale} is not left-aligned: {allargate[:2]}")
        if problemi:
            print("\n".join("FAIL: " + p for p in problemi))
            return 1
        print(f"the ZIP holds {', '.join(sorted(ATTESI))}")
        # The programs as unpacked, run from their own folder.
        return subprocess.run([sys.executable, opzioni.e2e, "--windows", "--senza-limite-memoria",
                               "--lanciatore", opzioni.lanciatore,
                               "--intero", os.path.join(interna, "tagli-intero.exe"),
                               "--decimali", os.path.join(interna, "tagli-decimali.exe")],
                              cwd=interna, check=False).returncode


if __name__ == "__main__":
    sys.exit(main())
