#!/usr/bin/env python3
"""The cost of one whole run of each program, against the floor.

The floor is a minimal C program that makes the same reads and writes and
nothing else. Each program and its floor run once with a typical answer,
standard input and output not a terminal, in an empty environment. Measured:

- instructions of the whole process, loader included (callgrind; the counts
  repeat exactly for the same binaries and input);
- heap allocations (memcheck's heap summary);
- child processes started (strace);
- the time from the start to the question on a pseudo-terminal, where the
  program dresses the window and the floor does not: the best of many runs
  of the two, taken in turns; a round over budget is taken again, up to
  three rounds.

Long lines, where the reading is most of the work: the instructions of a run
whose answer comes after 64 MiB of blanks, or after 64 MiB of leading zeros.

Budgets: at most 1.05 times the floor's instructions and 1.10 times its time
to the question, no heap allocation beyond the floor's, no child process; on
the long lines at most the floor's instructions. Prints one line per program and exits
non-zero when a budget is exceeded.

    costo.py --intero P --decimali P --pavimento-intero P --pavimento-decimali P
"""

import argparse
import os
import re
import select
import subprocess
import sys
import tempfile
import time

LIMITE_ISTRUZIONI = 1.05
LIMITE_TEMPO = 1.10
RISPOSTE = {"intero": b"388\n", "decimali": b"12.34\n"}
DOMANDE = {"intero": b"Dammi lo stipendio   : ", "decimali": b"Inserisci la cifra da suddividere : "}
VOLTE_TEMPO = 300
GIRI_TEMPO = 3  # a wall clock is noisy: a ratio over budget is measured again, at most this often
LIMITE_RIGHE_LUNGHE = 1.00
LUNGA = 64 * 1024 * 1024
RIGHE_LUNGHE = {"blanks": b" ", "leading zeros": b"0"}


def esegui_sotto(strumento, programma, risposta):
    """Runs the program under a tool; gives what the tool wrote to its log."""
    with tempfile.TemporaryDirectory() as cartella:
        registro = os.path.join(cartella, "registro")
        comando = {
            "callgrind": ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                          f"--log-file={registro}"],
            "memcheck": ["valgrind", "--tool=memcheck", f"--log-file={registro}"],
            "strace": ["strace", "-f", "-qq", "-e", "trace=process", "-o", registro],
        }[strumento] + [programma]
        subprocess.run(comando, input=risposta, stdout=subprocess.DEVNULL, env={}, check=True,
                       timeout=120)
        with open(registro, encoding="utf-8", errors="replace") as f:
            return f.read()


def istruzioni(programma, risposta):
    registro = esegui_sotto("callgrind", programma, risposta)
    return int(re.search(r"Collected : (\d+)", registro).group(1))


def allocazioni(programma, risposta):
    registro = esegui_sotto("memcheck", programma, risposta)
    return int(re.search(r"total heap usage: ([\d,]+) allocs", registro).group(1).replace(",", ""))


def processi_figli(programma, risposta):
    registro = esegui_sotto("strace", programma, risposta)
    chiamate = re.findall(r"\b(fork|vfork|clone|clone3|execve|execveat)\(", registro)
    return len(chiamate) - 1  # the program's own execve


def tempo_alla_domanda(programma, domanda):
    """Seconds from the start to the question on the master side of a new pseudo-terminal."""
    master, slave = os.openpty()
    inizio = time.perf_counter()
    processo = subprocess.Popen([programma], stdin=slave, stdout=slave, stderr=slave,
                                env={"TERM": "xterm-256color"}, start_new_session=True)
    letto = b""
    try:
        while domanda not in letto:
            if not select.select([master], [], [], 10)[0]:
                raise RuntimeError(f"{programma} did not ask its question")
            letto += os.read(master, 4096)
        return time.perf_counter() - inizio
    finally:
        processo.kill()
        processo.wait()
        os.close(master)
        os.close(slave)


def tempi_alla_domanda(programma, pavimento, domanda):
    """The best time of each over runs taken in turns: the one least disturbed by the machine."""
    nostri, minimi = [], []
    for _ in range(VOLTE_TEMPO):
        nostri.append(tempo_alla_domanda(programma, domanda))
        minimi.append(tempo_alla_domanda(pavimento, domanda))
    return min(nostri), min(minimi)


def main():
    argomenti = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for nome in ("intero", "decimali", "pavimento-intero", "pavimento-decimali"):
        argomenti.add_argument(f"--{nome}", required=True)
    opzioni = argomenti.parse_args()

    entro = True
    for nome in ("intero", "decimali"):
        programma = getattr(opzioni, nome)
        pavimento = getattr(opzioni, f"pavimento_{nome}")
        risposta = RISPOSTE[nome]
        nostre, minime = istruzioni(programma, risposta), istruzioni(pavimento, risposta)
        heap, heap_minimo = allocazioni(programma, risposta), allocazioni(pavimento, risposta)
        figli = processi_figli(programma, risposta)
        # Noise comes and goes, a real cost shows in every round: one round within budget is enough.
        for _ in range(GIRI_TEMPO):
            tempo, tempo_minimo = tempi_alla_domanda(programma, pavimento, DOMANDE[nome])
            rapporto_tempo = tempo / tempo_minimo
            if rapporto_tempo <= LIMITE_TEMPO:
                break
        rapporto = nostre / minime
        print(f"tagli-{nome}: {rapporto:.3f} x floor instructions ({nostre} vs {minime}), "
              f"heap allocations {heap} (floor {heap_minimo}), child processes {figli}, "
              f"{rapporto_tempo:.3f} x floor time to the question on a terminal "
              f"({tempo * 1e6:.0f} vs {tempo_minimo * 1e6:.0f} us)")
        if (rapporto > LIMITE_ISTRUZIONI or heap > heap_minimo or figli != 0
                or rapporto_tempo > LIMITE_TEMPO):
            print(f"tagli-{nome}: over budget (at most {LIMITE_ISTRUZIONI} x floor instructions "
                  f"and {LIMITE_TEMPO} x its time to the question, no allocation beyond the "
                  "floor's, no child process)")
            entro = False
        for descrizione, carattere in RIGHE_LUNGHE.items():
            lunga = carattere * LUNGA + risposta
            nostre, minime = istruzioni(programma, lunga), istruzioni(pavimento, lunga)
            rapporto = nostre / minime
            print(f"tagli-{nome}: {rapporto:.3f} x floor instructions after 64 MiB of "
                  f"{descrizione} ({nostre / LUNGA:.2f} vs {minime / LUNGA:.2f} per byte)")
            if rapporto > LIMITE_RIGHE_LUNGHE:
                print(f"tagli-{nome}: over budget on a long line (at most "
                      f"{LIMITE_RIGHE_LUNGHE} x floor instructions)")
                entro = False
    return 0 if entro else 1


if __name__ == "__main__":
    sys.exit(main())
