#!/usr/bin/env python3
"""The Windows package: a ZIP made by CPack that runs wherever it is unpacked.

Makes the ZIP from the Windows build, checks that it holds the two programs,
a guide for their users in Italian and in English and the licence as plain text
and nothing else, each told apart from the others with the extensions hidden, as
Explorer shows them; the programs built optimized; the texts with Windows line
ends, the Italian one UTF-8 with a byte-order mark and the English ones ASCII,
no word broken across lines; the guides naming each file as Explorer shows it.
Then unpacks it into a new folder whose name has a space, and runs the case
table on the programs found there, under the launcher (Wine).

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

ATTESI = {"tagli-intero.exe", "tagli-decimali.exe", "LEGGIMI.txt", "README.txt", "LICENSE.txt"}
GUIDE = {"LEGGIMI.txt": b"doppio clic", "README.txt": b"double-click"}
TESTI = ("LICENSE.txt",) + tuple(GUIDE)
ITALIANI = ("LEGGIMI.txt",)
BOM = b"\xef\xbb\xbf"
# What only a developer types: no such command in a user's guide.
COMANDI = rb"\b(?:cmake|cpack|ctest|apt-get|apt|sudo|dpkg|git|gcc|g\+\+|mingw\S*)\b"
# Words of a terminal or of a programmer, which a Windows user would have to look up.
ESTRANEE = rb"(?:\b(?:stdin|stdout|stderr|[Ss]tandard (?:input|output|error)|exit status|" \
           rb"stato di uscita|[Tt]erminal[e]?|double(?!-)|printf|SIG[A-Z]+|stty|NO_COLOR|TERM)\b|" \
           rb"%\.2f|--help|\$ )"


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
        # Explorer hides known extensions: no two files may then show the same name.
        visti = sorted(os.path.splitext(n)[0].lower() for n in contenuto)
        if len(set(visti)) != len(visti):
            problemi.append(f"with the extensions hidden the ZIP shows twins: {visti}")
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
            # A search finds every word: none hyphenated at a line's end.
            spezzate = re.findall(rb"\w+-\r\n *\w+", testo)
            if spezzate:
                problemi.append(f"{nome} breaks words across lines: {spezzate[:3]}")
        with open(os.path.join(interna, "LICENSE.txt"), "rb") as f, \
                open(os.path.join(os.path.dirname(opzioni.readme), "LICENSE"), "rb") as g:
            if f.read().replace(b"\r\n", b"\n") != g.read():
                problemi.append("LICENSE.txt is not the project's licence")
        mostrati = {os.path.splitext(n)[0].encode() for n in ATTESI}
        for guida, doppio_clic in GUIDE.items():
            with open(os.path.join(interna, guida), "rb") as f:
                testo = f.read()
            # The title names the platform the programs are built for, as the ZIP's name does.
            titolo = testo.removeprefix(BOM).split(b"\r\n", 1)[0]
            if b"x86-64" not in titolo or re.search(rb"32", titolo):
                problemi.append(f"{guida}: its title does not say x86-64: {titolo!r}")
            # For the people who start the programs: each file named as Explorer shows it, the
            # double-click; no extension Explorer hides, no developer's command, no word to look up.
            mancanti = [p for p in sorted(mostrati) if not re.search(rb"\b%s\b" % p, testo)]
            if doppio_clic not in testo.lower():
                mancanti.append(doppio_clic)
            estese = [n for n in ATTESI if n.encode() in testo]
            comandi = re.findall(COMANDI, testo.lower())
            estranee = re.findall(ESTRANEE, testo)
            if mancanti or estese or comandi or estranee:
                problemi.append(f"{guida}: lacks {mancanti}, names {estese} with the extension "
                                f"Explorer hides, names build commands {comandi}, uses {estranee}")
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
