#!/usr/bin/env python3
"""The Windows package: a ZIP made by CPack that runs wherever it is unpacked.

Makes the ZIP from the Windows build, checks that it holds the two programs,
the README, the licence and the manuals (English and Italian) as plain text
and nothing else, all with Windows line ends, the manuals written for Windows,
unpacks it into a new folder whose name has a space, and runs the case table
on the programs found there, under the launcher (Wine).

The README's own command for the ZIP must name the file cpack makes.

    zip_windows.py --build DIR --e2e PATH --lanciatore CMD --readme PATH
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import zipfile

ATTESI = {"tagli-intero.exe", "tagli-decimali.exe", "README.md", "LICENSE.txt",
          "tagli-intero.txt", "tagli-decimali.txt", "tagli-intero.it.txt", "tagli-decimali.it.txt"}
# Manual, the title of its first section, and what a Windows manual must say.
MANUALI = {"tagli-intero.txt": b"NAME", "tagli-decimali.txt": b"NAME",
           "tagli-intero.it.txt": b"NOME", "tagli-decimali.it.txt": b"NOME"}
TESTI = ("README.md", "LICENSE.txt") + tuple(MANUALI)
INVITO = b"Premere un tasto per continuare . . ."
DOMANDA_INTERO = b"Dammi lo stipendio   :"  # its spaces are the program's own


def main():
    argomenti = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    argomenti.add_argument("--build", required=True)
    argomenti.add_argument("--e2e", required=True)
    argomenti.add_argument("--lanciatore", required=True)
    argomenti.add_argument("--readme", required=True)
    opzioni = argomenti.parse_args()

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
        for manuale, sezione in MANUALI.items():
            with open(os.path.join(interna, manuale), "rb") as f:
                testo = f.read()
            try:
                testo.decode("utf-8")
            except UnicodeDecodeError:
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
