#!/usr/bin/env python3
"""The Windows package: a ZIP made by CPack that runs wherever it is unpacked.

Makes the ZIP from the Windows build, checks that it holds the two programs,
the README, the licence and the two manuals as plain text and nothing else,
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

ATTESI = {"tagli-intero.exe", "tagli-decimali.exe", "README.md", "LICENSE",
          "tagli-intero.txt", "tagli-decimali.txt"}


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
        for manuale in ("tagli-intero.txt", "tagli-decimali.txt"):
            with open(os.path.join(interna, manuale), "rb") as f:
                testo = f.read()
            if not testo.isascii() or b"\x08" in testo or b"\x1b" in testo or b"NAME" not in testo:
                print(f"FAIL: {manuale} is not a plain text manual")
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
