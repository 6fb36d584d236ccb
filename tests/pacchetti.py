#!/usr/bin/env python3
"""What a fresh Debian machine is given for the checks: .ci/pacchetti names every package whose
tools the build found, and .ci/installa installs them asking nothing.

Every program, library and file that CMake looked for and found (its cache), and the files and
Python modules some tests need, belong to a package of the list, to one that a package of the
list depends on, or to one that every Debian system has.

    pacchetti.py --sorgenti DIR --cache CMakeCache.txt [--file PATH]... [--python-pyte PATH]
"""

import os
import re
import subprocess
import tempfile
import unittest

from prove import OPZIONI, principale

# What CMake found that a test or the build needs: the project's own searches and the compilers.
CHIAVI = re.compile(r"^(TAGLI_\w+|CMAKE_C_COMPILER|CMAKE_CXX_COMPILER|CMAKE_MAKE_PROGRAM|GTest_DIR)"
                    r":(FILEPATH|PATH)=(/.+)$")


def lista():
    with open(os.path.join(OPZIONI.sorgenti, ".ci", "pacchetti"), encoding="utf-8") as f:
        return [r.split("#")[0].strip() for r in f if r.split("#")[0].strip()]


# dpkg's states of a package whose files are all on the machine and configured: installed, or
# waiting only for triggers, as while another job on the machine runs apt.
PRESENTI = {"installed", "triggers-pending", "triggers-awaiting"}


def installati():
    """Each installed package: (essential or required, the names it depends on or provides)."""
    uscita = subprocess.run(
        ["dpkg-query", "-W", "-f=${Package}\t${Essential}\t${Priority}\t${Depends}, "
         "${Pre-Depends}\t${Provides}\t${db:Status-Status}\n"],
        capture_output=True, text=True, check=True).stdout
    pacchetti, forniti = {}, {}
    for riga in uscita.splitlines():
        nome, essenziale, priorita, dipendenze, fornisce, stato = riga.split("\t")
        if stato not in PRESENTI:
            continue
        nomi = {re.sub(r"[\s(:].*", "", d.strip()) for d in re.split(r"[,|]", dipendenze)}
        pacchetti[nome] = (essenziale == "yes" or priorita == "required", nomi - {""})
        for virtuale in re.split(r",", fornisce):
            forniti.setdefault(re.sub(r"[\s(].*", "", virtuale.strip()), set()).add(nome)
    return pacchetti, forniti


def ammessi():
    """The list, what it depends on (every installed alternative), and what every system has."""
    pacchetti, forniti = installati()
    visti, da_vedere = set(), list(lista())
    while da_vedere:
        nome = da_vedere.pop()
        for reale in ({nome} if nome in pacchetti else set()) | forniti.get(nome, set()):
            if reale not in visti:
                visti.add(reale)
                da_vedere.extend(pacchetti[reale][1])
    return visti | {n for n, (di_base, _) in pacchetti.items() if di_base}


def proprietari(percorsi):
    """{path: the packages that own it, by its name or its target, /usr merged or not}, asked
    of dpkg once: each of its calls reads the whole database."""
    candidati = {}
    for percorso in percorsi:
        nomi = {percorso, os.path.realpath(percorso)}
        candidati[percorso] = nomi | {n[4:] if n.startswith("/usr/") else "/usr" + n for n in nomi}
    tutti = sorted(set().union(*candidati.values()))
    esito = subprocess.run(["dpkg-query", "-S"] + tutti, capture_output=True, text=True)
    di = {}
    for riga in esito.stdout.splitlines():
        if riga.startswith("diversion "):
            continue
        pacchetti, _, percorso = riga.rpartition(": ")
        di.setdefault(percorso, set()).update(p.strip().split(":")[0] for p in pacchetti.split(","))
    # The first candidate that dpkg knows, in the order name, target, the other /usr form.
    return {percorso: next((di[c] for c in sorted(nomi, key=lambda c: (c != percorso, c))
                            if c in di), set())
            for percorso, nomi in candidati.items()}


class ProvaPacchetti(unittest.TestCase):
    def test_ogni_strumento_trovato_viene_dalla_lista(self):
        necessari = []
        for cache in OPZIONI.cache:
            with open(cache, encoding="utf-8") as f:
                necessari += [t.group(3) for t in map(CHIAVI.match, f.read().splitlines()) if t]
        necessari += OPZIONI.file
        if OPZIONI.python_pyte:
            necessari.append(subprocess.run(
                [OPZIONI.python_pyte, "-c", "import pyte; print(pyte.__file__)"],
                capture_output=True, text=True, check=True).stdout.strip())
        self.assertTrue(necessari)
        dalla_lista = ammessi()
        di = proprietari(necessari)
        for percorso in necessari:
            with self.subTest(percorso):
                self.assertTrue(os.path.exists(percorso))
                da = di[percorso]
                self.assertTrue(da, f"no package owns {percorso}")
                self.assertTrue(da & dalla_lista, f"{percorso} comes from {sorted(da)}, which "
                                "no package of .ci/pacchetti is or depends on")

    def test_un_pacchetto_in_attesa_dei_trigger_c_e(self):
        # A package waiting only for another's triggers has its files: it counts; one removed
        # with its settings left does not. dpkg-query is a stand-in that gives its lines.
        righe = ("man-db\tno\tstandard\tlibc6, \t\ttriggers-pending\n"
                 "file\tno\tstandard\tlibc6, \t\ttriggers-awaiting\n"
                 "vecchio\tno\toptional\t, \t\tconfig-files\n"
                 "libc6\tno\trequired\t, \t\tinstalled\n")
        with tempfile.TemporaryDirectory() as cartella:
            finto = os.path.join(cartella, "dpkg-query")
            with open(finto, "w", encoding="utf-8") as f:
                f.write(f"#!/bin/sh\nprintf '{righe}'\n")
            os.chmod(finto, 0o755)
            percorso = os.environ["PATH"]
            os.environ["PATH"] = cartella + ":" + percorso
            try:
                pacchetti, _ = installati()
            finally:
                os.environ["PATH"] = percorso
        self.assertEqual(sorted(pacchetti), ["file", "libc6", "man-db"])

    def test_l_installazione_non_chiede_nulla(self):
        # On a machine that lacks every package, as a user that is not root, with no terminal:
        # apt-get as it is called (stand-ins that record it), and whether it could ask.
        with tempfile.TemporaryDirectory() as cartella:
            registro = os.path.join(cartella, "registro")
            finti = {
                "dpkg-query": "exit 1",
                "id": 'echo 1000',
                "sudo": '[ "$1" = -n ] || { echo "sudo $*" >> "$REGISTRO"; exit 1; }\n'
                        'shift; exec "$@"',
                "apt-get": 'echo "$DEBIAN_FRONTEND|$([ -t 0 ] && echo terminale)|$*" >> "$REGISTRO"',
            }
            for nome, corpo in finti.items():
                with open(os.path.join(cartella, nome), "w", encoding="utf-8") as f:
                    f.write(f"#!/bin/sh\n{corpo}\n")
                os.chmod(os.path.join(cartella, nome), 0o755)
            ambiente = dict(os.environ, PATH=cartella + ":" + os.environ["PATH"],
                            REGISTRO=registro)
            ambiente.pop("DEBIAN_FRONTEND", None)
            subprocess.run([os.path.join(OPZIONI.sorgenti, ".ci", "installa")], env=ambiente,
                           stdin=subprocess.DEVNULL, start_new_session=True, check=True,
                           timeout=60)
            with open(registro, encoding="utf-8") as f:
                chiamate = f.read().splitlines()
        self.assertEqual(chiamate, ["noninteractive||update",
                                    "noninteractive||install -y --no-install-recommends "
                                    + " ".join(lista())])


if __name__ == "__main__":
    principale("sorgenti", "cache")
