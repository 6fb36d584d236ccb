#!/usr/bin/env python3
"""Golden cases of both programs: the answer typed, the exact bytes written.

Standard input and output are plain files, so the programs must write no escape
byte and must not wait at the pause. Each row gives what comes between the
question and the invitation to press a key, the exit status, and standard error
(None: must be empty). On a mismatch the runner prints a unified diff and a
command that reproduces the case.

With --windows the programs are Windows builds run by the given launcher
(Wine): the PAUSE of the real command interpreter writes its own invitation
and line ends are CR LF, so standard output must equal the expected bytes up
to the pause once CR LF is folded to LF; a refused answer must exit non-zero,
and standard error must hold the whole expected message, reason included,
among the launcher's own diagnostics. A failed run that wrote nothing of the program's own is run
once more, since now and then the launcher fails to start a program.

With --senza-limite-memoria the long lines run without a bound on the address
space, for builds that need a large one of their own (sanitizers, Wine).

    e2e.py --intero PATH --decimali PATH [--lanciatore CMD] [--windows]
           [--senza-limite-memoria] [--caso NOME]
"""

import difflib
import os
import resource
import shlex
import subprocess
import sys
import tempfile
from typing import NamedTuple, Optional

import prove
import testi

INTERO = "intero"
DECIMALI = "decimali"

DOMANDA = {INTERO: testi.INTERO["domanda"].decode(), DECIMALI: testi.DECIMALI["domanda"].decode()}
INVITO = testi.INVITO.decode() + "\n"

NON_INTERO = testi.RIFIUTO_INTERO.decode() + "\n"
FUORI_INTERO = testi.FUORI_INTERO.decode() + "\n"
NON_DECIMALE = testi.RIFIUTO_DECIMALI.decode() + "\n"
FUORI_DECIMALE = testi.FUORI_DECIMALI.decode() + "\n"
# The note for an amount written the Italian way: what was read, and how to type it.
NOTA_INTERO = testi.NOTA_INTERO.decode() + "\n"
NOTA_DECIMALE = testi.NOTA_DECIMALI.decode() + "\n"
# The C library's reasons, in the C locale the cases run in.
NON_LETTO = {programma: f"tagli-{programma}: errore di lettura: Is a directory\n"
             for programma in (INTERO, DECIMALI)}
NON_SCRITTO = {(programma, scarico): f"tagli-{programma}: errore di scrittura: {perche}\n"
               for programma in (INTERO, DECIMALI)
               for scarico, perche in (("chiuso", "Bad file descriptor"),
                                       ("pieno", "No space left on device"))}


class Come(NamedTuple):
    """In place of a case's output: it types another way what the case named here, of the same
    program, types, and gives the same bytes as it. Each output is written out once."""
    nome: str


class Caso(NamedTuple):
    nome: str
    programma: str
    ingresso: str
    uscita: Optional[str]    # between the question and the invitation; None: not looked at;
                             # Come(NAME): the same bytes as case NAME
    stato: int = 0
    errore: Optional[str] = None
    scarico: str = "file"    # where standard output goes: file, chiuso (closed), pieno (/dev/full),
                             # log (a file standard error shares), pipe (one pipe for both)
    sorgente: str = "file"   # where standard input comes from: file, or cartella (a directory)
    memoria: int = 0         # when set, the address space allowed, in bytes


CASI = [
    # Whole amounts.
    Caso('388', INTERO, '388\n',
         """
SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA
    0 da 500
    1 da 200
    1 da 100
    1 da  50
    1 da  20
    1 da  10
    1 da   5
    1 da   2
    1 da   1

"""),
    Caso('999', INTERO, '999\n',
         """
SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA
    1 da 500
    2 da 200
    0 da 100
    1 da  50
    2 da  20
    0 da  10
    1 da   5
    2 da   2
    0 da   1

"""),
    Caso('zero', INTERO, '0\n',
         """
SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    0 da   5
    0 da   2
    0 da   1

"""),
    Caso('uno', INTERO, '1\n',
         """
SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    0 da   5
    0 da   2
    1 da   1

"""),
    Caso('negativo', INTERO, '-7\n',
         """
SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
   -1 da   5
   -1 da   2
    0 da   1

"""),
    Caso('segno piu', INTERO, '+5\n',
         """
SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    1 da   5
    0 da   2
    0 da   1

"""),
    Caso('testo dopo il numero', INTERO, '7abc\n',
         """
SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    1 da   5
    1 da   2
    0 da   1

"""),
    Caso('virgola', INTERO, '7,50\n',
         Come('testo dopo il numero'), errore=NOTA_INTERO.format(7)),
    Caso('righe vuote prima', INTERO, '\n\n  \t\n   42\n',
         """
SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    2 da  20
    0 da  10
    0 da   5
    1 da   2
    0 da   1

"""),
    Caso('massimo', INTERO, '2147483647\n',
         """
SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA
4294967 da 500
    0 da 200
    1 da 100
    0 da  50
    2 da  20
    0 da  10
    1 da   5
    1 da   2
    0 da   1

"""),
    Caso('minimo', INTERO, '-2147483648\n',
         """
SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA
-4294967 da 500
    0 da 200
   -1 da 100
    0 da  50
   -2 da  20
    0 da  10
   -1 da   5
   -1 da   2
   -1 da   1

"""),
    Caso('senza a capo finale', INTERO, '12',
         """
SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    1 da  10
    0 da   5
    1 da   2
    0 da   1

"""),
    # Whole amounts refused.
    Caso('lettere', INTERO, 'abc\n',
         "", stato=1, errore=NON_INTERO),
    Caso('segno da solo', INTERO, '-\n',
         "", stato=1, errore=NON_INTERO),
    Caso('segno staccato', INTERO, '- 5\n',
         "", stato=1, errore=NON_INTERO),
    Caso('riga vuota poi fine', INTERO, '\n',
         "", stato=1, errore=NON_INTERO),
    Caso('input vuoto', INTERO, '',
         "", stato=1, errore=NON_INTERO),
    Caso('oltre il massimo', INTERO, '2147483648\n',
         "", stato=1, errore=FUORI_INTERO),
    Caso('sotto il minimo', INTERO, '-2147483649\n',
         "", stato=1, errore=FUORI_INTERO),
    Caso('tre miliardi', INTERO, '3000000000\n',
         "", stato=1, errore=FUORI_INTERO),
    Caso('zeri davanti al massimo', INTERO, '0000000000002147483647\n',
         Come('massimo')),
    # Amounts with cents.
    Caso('12.34', DECIMALI, '12.34\n',
         """
PARTE INTERA della cifra immessa : 12
PARTE DECIMALE della cifra immessa : 34

SUDDIVISIONE TAGLI EURO PARTE INTERA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    1 da  10
    0 da   5
    1 da   2
    0 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 0 da 0.50
 1 da 0.20
 1 da 0.10
 0 da 0.05
 2 da 0.02
 0 da 0.01

"""),
    Caso('intero', DECIMALI, '7\n',
         """
PARTE INTERA della cifra immessa : 7
PARTE DECIMALE della cifra immessa : 00

SUDDIVISIONE TAGLI EURO PARTE INTERA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    1 da   5
    1 da   2
    0 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 0 da 0.50
 0 da 0.20
 0 da 0.10
 0 da 0.05
 0 da 0.02
 0 da 0.01

"""),
    Caso('solo centesimi', DECIMALI, '0.99\n',
         """
PARTE INTERA della cifra immessa : 0
PARTE DECIMALE della cifra immessa : 99

SUDDIVISIONE TAGLI EURO PARTE INTERA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    0 da   5
    0 da   2
    0 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 1 da 0.50
 2 da 0.20
 0 da 0.10
 1 da 0.05
 2 da 0.02
 0 da 0.01

"""),
    Caso('arrotondato in su', DECIMALI, '2.999\n',
         """
PARTE INTERA della cifra immessa : 3
PARTE DECIMALE della cifra immessa : 00

SUDDIVISIONE TAGLI EURO PARTE INTERA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    0 da   5
    1 da   2
    1 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 0 da 0.50
 0 da 0.20
 0 da 0.10
 0 da 0.05
 0 da 0.02
 0 da 0.01

"""),
    Caso('virgola', DECIMALI, '8,50\n',
         """
PARTE INTERA della cifra immessa : 8
PARTE DECIMALE della cifra immessa : 00

SUDDIVISIONE TAGLI EURO PARTE INTERA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    1 da   5
    1 da   2
    1 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 0 da 0.50
 0 da 0.20
 0 da 0.10
 0 da 0.05
 0 da 0.02
 0 da 0.01

""", errore=NOTA_DECIMALE.format('8.00')),
    Caso('esponente', DECIMALI, '1e2\n',
         """
PARTE INTERA della cifra immessa : 100
PARTE DECIMALE della cifra immessa : 00

SUDDIVISIONE TAGLI EURO PARTE INTERA
    0 da 500
    0 da 200
    1 da 100
    0 da  50
    0 da  20
    0 da  10
    0 da   5
    0 da   2
    0 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 0 da 0.50
 0 da 0.20
 0 da 0.10
 0 da 0.05
 0 da 0.02
 0 da 0.01

"""),
    Caso('negativo', DECIMALI, '-3.75\n',
         """
PARTE INTERA della cifra immessa : -3
PARTE DECIMALE della cifra immessa : 75

SUDDIVISIONE TAGLI EURO PARTE INTERA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    0 da   5
   -1 da   2
   -1 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
-1 da 0.50
-1 da 0.20
 0 da 0.10
-1 da 0.05
 0 da 0.02
 0 da 0.01

"""),
    Caso('negativo sotto un euro', DECIMALI, '-0.40\n',
         """
PARTE INTERA della cifra immessa : -0
PARTE DECIMALE della cifra immessa : 40

SUDDIVISIONE TAGLI EURO PARTE INTERA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    0 da   5
    0 da   2
    0 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 0 da 0.50
-2 da 0.20
 0 da 0.10
 0 da 0.05
 0 da 0.02
 0 da 0.01

"""),
    Caso('oltre la precisione singola', DECIMALI, '1234567.89\n',
         """
PARTE INTERA della cifra immessa : 1234567
PARTE DECIMALE della cifra immessa : 89

SUDDIVISIONE TAGLI EURO PARTE INTERA
 2469 da 500
    0 da 200
    0 da 100
    1 da  50
    0 da  20
    1 da  10
    1 da   5
    1 da   2
    0 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 1 da 0.50
 1 da 0.20
 1 da 0.10
 1 da 0.05
 2 da 0.02
 0 da 0.01

"""),
    Caso('massimo', DECIMALI, '9999999.99\n',
         """
PARTE INTERA della cifra immessa : 9999999
PARTE DECIMALE della cifra immessa : 99

SUDDIVISIONE TAGLI EURO PARTE INTERA
19999 da 500
    2 da 200
    0 da 100
    1 da  50
    2 da  20
    0 da  10
    1 da   5
    2 da   2
    0 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 1 da 0.50
 2 da 0.20
 0 da 0.10
 1 da 0.05
 2 da 0.02
 0 da 0.01

"""),
    Caso('minimo', DECIMALI, '-999999.99\n',
         """
PARTE INTERA della cifra immessa : -999999
PARTE DECIMALE della cifra immessa : 99

SUDDIVISIONE TAGLI EURO PARTE INTERA
-1999 da 500
   -2 da 200
    0 da 100
   -1 da  50
   -2 da  20
    0 da  10
   -1 da   5
   -2 da   2
    0 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
-1 da 0.50
-2 da 0.20
 0 da 0.10
-1 da 0.05
-2 da 0.02
 0 da 0.01

"""),
    Caso('un ottavo', DECIMALI, '0.125\n',
         """
PARTE INTERA della cifra immessa : 0
PARTE DECIMALE della cifra immessa : 12

SUDDIVISIONE TAGLI EURO PARTE INTERA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    0 da   5
    0 da   2
    0 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 0 da 0.50
 0 da 0.20
 1 da 0.10
 0 da 0.05
 1 da 0.02
 0 da 0.01

"""),
    Caso('esadecimale', DECIMALI, '0x1.8p3\n',
         """
PARTE INTERA della cifra immessa : 12
PARTE DECIMALE della cifra immessa : 00

SUDDIVISIONE TAGLI EURO PARTE INTERA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    1 da  10
    0 da   5
    1 da   2
    0 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 0 da 0.50
 0 da 0.20
 0 da 0.10
 0 da 0.05
 0 da 0.02
 0 da 0.01

"""),
    Caso('esponente incompleto', DECIMALI, '1e\n',
         """
PARTE INTERA della cifra immessa : 1
PARTE DECIMALE della cifra immessa : 00

SUDDIVISIONE TAGLI EURO PARTE INTERA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    0 da   5
    0 da   2
    1 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 0 da 0.50
 0 da 0.20
 0 da 0.10
 0 da 0.05
 0 da 0.02
 0 da 0.01

"""),
    Caso('solo decimali', DECIMALI, '.5\n',
         """
PARTE INTERA della cifra immessa : 0
PARTE DECIMALE della cifra immessa : 50

SUDDIVISIONE TAGLI EURO PARTE INTERA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    0 da   5
    0 da   2
    0 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 1 da 0.50
 0 da 0.20
 0 da 0.10
 0 da 0.05
 0 da 0.02
 0 da 0.01

"""),
    Caso('righe vuote prima', DECIMALI, '\n\n 3.5\n',
         """
PARTE INTERA della cifra immessa : 3
PARTE DECIMALE della cifra immessa : 50

SUDDIVISIONE TAGLI EURO PARTE INTERA
    0 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    0 da   5
    1 da   2
    1 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 1 da 0.50
 0 da 0.20
 0 da 0.10
 0 da 0.05
 0 da 0.02
 0 da 0.01

"""),
    # Amounts with cents refused.
    Caso('lettere', DECIMALI, 'abc\n',
         "", stato=1, errore=NON_DECIMALE),
    Caso('input vuoto', DECIMALI, '',
         "", stato=1, errore=NON_DECIMALE),
    Caso('infinito', DECIMALI, 'inf\n',
         "", stato=1, errore=FUORI_DECIMALE),
    Caso('non un numero', DECIMALI, 'nan\n',
         "", stato=1, errore=NON_DECIMALE),
    # Cut short in capitals: not a number, not an infinity out of range.
    Caso('INFIN', DECIMALI, 'INFIN\n', "", stato=1, errore=NON_DECIMALE),
    Caso('INFINIT', DECIMALI, 'INFINIT\n', "", stato=1, errore=NON_DECIMALE),
    Caso('INF', DECIMALI, 'INF\n', "", stato=1, errore=FUORI_DECIMALE),
    Caso('dieci milioni', DECIMALI, '10000000\n',
         "", stato=1, errore=FUORI_DECIMALE),
    Caso('meno un milione', DECIMALI, '-1000000\n',
         "", stato=1, errore=FUORI_DECIMALE),
    Caso('portato a dieci milioni', DECIMALI, '9999999.999\n',
         "", stato=1, errore=FUORI_DECIMALE),
    Caso('esponente enorme', DECIMALI, '1e400\n',
         "", stato=1, errore=FUORI_DECIMALE),
    Caso('punto da solo', DECIMALI, '.\n',
         "", stato=1, errore=NON_DECIMALE),
    Caso('0x senza cifre', DECIMALI, '0x\n',
         "", stato=1, errore=NON_DECIMALE),
    # Output that cannot be written is not reported as success.
    Caso('output chiuso', INTERO, '388\n', None, stato=2, errore=NON_SCRITTO[INTERO, "chiuso"],
         scarico="chiuso"),
    Caso('disco pieno', INTERO, '388\n', None, stato=2, errore=NON_SCRITTO[INTERO, "pieno"],
         scarico="pieno"),
    Caso('output chiuso', DECIMALI, '12.34\n', None, stato=2, errore=NON_SCRITTO[DECIMALI, "chiuso"],
         scarico="chiuso"),
    Caso('disco pieno', DECIMALI, '12.34\n', None, stato=2, errore=NON_SCRITTO[DECIMALI, "pieno"],
         scarico="pieno"),
    # Both outputs in one log: the refusal starts a line of its own there too.
    Caso('rifiuto nel log', INTERO, 'abc\n', "\n" + NON_INTERO, stato=1, scarico="log"),
    Caso('rifiuto nella pipe', INTERO, 'abc\n', Come('rifiuto nel log'), stato=1, scarico="pipe"),
    Caso('rifiuto nel log', DECIMALI, '1e9\n', "\n" + FUORI_DECIMALE, stato=1, scarico="log"),
    Caso('rifiuto nella pipe', DECIMALI, 'x\n', "\n" + NON_DECIMALE, stato=1, scarico="pipe"),
    # Input that cannot be read is told apart from an empty one.
    Caso('ingresso una cartella', INTERO, '', "", stato=2, errore=NON_LETTO[INTERO],
         sorgente="cartella"),
    Caso('ingresso una cartella', DECIMALI, '', "", stato=2, errore=NON_LETTO[DECIMALI],
         sorgente="cartella"),
]

# Lines of millions of characters: read in bounded memory, never stored whole.
# A reader that kept the line would need more than the address space allowed.
MILIONI = 20_000_000
MEMORIA = 16 * 1024 * 1024


def _uscita(nome, programma):
    return next(c.uscita for c in CASI if c.nome == nome and c.programma == programma)


CASI += [
    Caso('milioni di cifre', INTERO, "1" * MILIONI + "\n", "", stato=1, errore=FUORI_INTERO,
         memoria=MEMORIA),
    Caso('milioni di zeri davanti', INTERO, "0" * MILIONI + "7\n",
         Come('testo dopo il numero'), memoria=MEMORIA),
    Caso('milioni di cifre', DECIMALI, "1" * MILIONI + "\n", "", stato=1, errore=FUORI_DECIMALE,
         memoria=MEMORIA),
    Caso('milioni di decimali', DECIMALI, "12.34" + "0" * MILIONI + "1\n",
         Come('12.34'), memoria=MEMORIA),
]

# An amount written the Italian way is split as far as it was read, with a note; where the
# number ends at a blank, a line break or the end of the input, or is refused, there is none.
DODICI = _uscita('12.34', DECIMALI).replace(": 34\n", ": 00\n").replace(
    " 1 da 0.20\n 1 da 0.10\n 0 da 0.05\n 2 da 0.02", " 0 da 0.20\n 0 da 0.10\n 0 da 0.05\n 0 da 0.02")
UNO_E_CINQUANTA = DODICI.replace(": 12\n", ": 1\n").replace(": 00\n", ": 50\n").replace(
    "    1 da  10\n    0 da   5\n    1 da   2\n    0 da   1", "    0 da  10\n    0 da   5\n    0 da   2\n    1 da   1"
).replace(" 0 da 0.50", " 1 da 0.50")
CASI += [
    Caso('mille e cinquecento col punto', INTERO, '1.500\n', Come('uno'),
         errore=NOTA_INTERO.format(1)),
    Caso("mille con l'apostrofo", INTERO, "1'000\n", Come('uno'),
         errore=NOTA_INTERO.format(1)),
    Caso('virgola alla fine', INTERO, '7,\n', Come('testo dopo il numero'),
         errore=NOTA_INTERO.format(7)),
    Caso('centesimi dopo la virgola', DECIMALI, '12,50\n', Come('esadecimale'),
         errore=NOTA_DECIMALE.format('12.00')),
    Caso("migliaia con l'apostrofo", DECIMALI, "7'000.50\n", Come('intero'),
         errore=NOTA_DECIMALE.format('7.00')),
    Caso('virgola alla fine', DECIMALI, '7,\n', Come('intero'),
         errore=NOTA_DECIMALE.format('7.00')),
    Caso('centesimi dopo il punto', DECIMALI, '12.50\n', DODICI.replace(": 00\n", ": 50\n")
         .replace(" 0 da 0.50", " 1 da 0.50")),
    Caso('punto alla fine', DECIMALI, '12.\n', Come('esadecimale')),
    # The Italian thousands: only the first group is read, and the note says so.
    Caso('uno e cinquanta', DECIMALI, '1.5\n', UNO_E_CINQUANTA),
    Caso('un milione e mezzo coi punti', DECIMALI, '1.500.000\n', Come('uno e cinquanta'),
         errore=NOTA_DECIMALE.format('1.50')),
    Caso('mille e cinquecento con la virgola', DECIMALI, '1.500,00\n', Come('uno e cinquanta'),
         errore=NOTA_DECIMALE.format('1.50')),
    Caso("mille con l'apostrofo", DECIMALI, "1'000\n", Come('esponente incompleto'), errore=NOTA_DECIMALE.format('1.00')),
    Caso('rifiutato dopo la virgola', INTERO, ',5\n', "", stato=1, errore=NON_INTERO),
    # The note at the ends of the range, whole; a NUL after the number is no separator.
    Caso('minimo e la virgola', INTERO, '-2147483648,5\n', Come('minimo'),
         errore=NOTA_INTERO.format(-2147483648)),
    Caso('minimo e la virgola', DECIMALI, '-999999.99,5\n', Come('minimo'),
         errore=NOTA_DECIMALE.format('-999999.99')),
    Caso('NUL dopo il numero', INTERO, '12\0,50\n', Come('senza a capo finale')),
    Caso('NUL dopo il numero', DECIMALI, '12\0,50\n', Come('esadecimale')),
]

MILLE = """
PARTE INTERA della cifra immessa : 1000
PARTE DECIMALE della cifra immessa : 00

SUDDIVISIONE TAGLI EURO PARTE INTERA
    2 da 500
    0 da 200
    0 da 100
    0 da  50
    0 da  20
    0 da  10
    0 da   5
    0 da   2
    0 da   1

SUDDIVISIONE TAGLI EURO PARTE DECIMALE
 0 da 0.50
 0 da 0.20
 0 da 0.10
 0 da 0.05
 0 da 0.02
 0 da 0.01

"""
ZERO = MILLE.replace(": 1000", ": 0").replace("    2 da 500", "    0 da 500")

# Digit positions and the written exponent cancel out on long lines: the value is the
# whole text's, as the C library reads it. "0x." with no digit reads as 0, as it does there.
CASI += [
    Caso('posizioni contro esponente', DECIMALI, "1" + "0" * 100000 + "e-100000\n",
         Come('esponente incompleto')),
    Caso('esponente contro posizioni', DECIMALI, "0." + "0" * 99999 + "1e100003\n", MILLE),
    Caso('esponente oltre le posizioni', DECIMALI, "0." + "0" * 99999 + "1e100010\n",
         "", stato=1, errore=FUORI_DECIMALE),
    Caso('posizioni esadecimali contro esponente', DECIMALI,
         "0x1" + "0" * 25000 + "p-100000\n", Come('esponente incompleto')),
    Caso('0x e punto senza cifre', DECIMALI, '0x.\n', ZERO),
    Caso('0x e punto prima di un esponente', DECIMALI, '0x.p1\n', Come('0x e punto senza cifre')),
]


# Each Come(NAME) becomes the output it names.
CASI = [caso._replace(uscita=next(altro.uscita for altro in CASI if altro.nome == caso.uscita.nome
                                   and altro.programma == caso.programma))
        if isinstance(caso.uscita, Come) else caso for caso in CASI]


def esegui(caso, comando, cartella, limite_memoria):
    """Runs one case; gives (stdout or None, stderr, exit status)."""
    percorso_ingresso = os.path.join(cartella, "ingresso")
    with open(percorso_ingresso, "wb") as f:
        f.write(caso.ingresso.encode())
    percorso_uscita = os.path.join(cartella, "uscita")
    percorso_errore = os.path.join(cartella, "errore")
    ambiente = dict(os.environ, TERM="xterm-256color", LC_ALL="C")
    ambiente.pop("NO_COLOR", None)

    def preparazione():
        if caso.memoria and limite_memoria:
            resource.setrlimit(resource.RLIMIT_AS, (caso.memoria, caso.memoria))
        if caso.scarico == "chiuso":
            os.close(1)

    destinazione = "/dev/full" if caso.scarico == "pieno" else percorso_uscita
    # os.open, since open() refuses a directory.
    ingresso = os.open(cartella if caso.sorgente == "cartella" else percorso_ingresso, os.O_RDONLY)
    try:
        with open(destinazione, "wb") as uscita, open(percorso_errore, "wb") as errore:
            if caso.scarico == "pipe":
                esito = subprocess.run(comando, stdin=ingresso, stdout=subprocess.PIPE,
                                       stderr=subprocess.STDOUT, env=ambiente,
                                       preexec_fn=preparazione, timeout=60)
                uscita.write(esito.stdout)
            else:
                esito = subprocess.run(comando, stdin=ingresso, stdout=uscita,
                                       stderr=uscita if caso.scarico == "log" else errore,
                                       env=ambiente, preexec_fn=preparazione, timeout=60)
            stato = esito.returncode
    finally:
        os.close(ingresso)
    with open(percorso_errore, "rb") as f:
        testo_errore = f.read().decode(errors="replace")
    testo_uscita = None
    if caso.scarico in ("file", "log", "pipe"):
        with open(percorso_uscita, "rb") as f:
            testo_uscita = f.read().decode(errors="replace")
    return testo_uscita, testo_errore, stato


def differenze(atteso, ottenuto, cosa):
    """A unified diff whose lines are quoted, so that spaces and line ends show."""
    righe = list(difflib.unified_diff(atteso.splitlines(keepends=True),
                                      ottenuto.splitlines(keepends=True),
                                      f"{cosa} expected", f"{cosa} got", lineterm="\n"))
    return "".join(righe[:2]) + "".join(
        r if r.startswith("@@") else r[0] + repr(r[1:]) + "\n" for r in righe[2:])


def errore_atteso(caso, windows):
    """The whole message standard error must hold."""
    if windows and caso.errore and caso.scarico == "pieno":
        # Under Wine a write to /dev/full fails with EIO, not with ENOSPC as on Linux.
        return caso.errore[:caso.errore.rindex(": ") + 2] + "Input/output error\n"
    return caso.errore


def controlla(caso, comando, windows, limite_memoria):
    """Gives the list of what is wrong with one case (empty when it passes)."""
    with tempfile.TemporaryDirectory() as cartella:
        uscita, errore, stato = esegui(caso, comando, cartella, limite_memoria)
        atteso = errore_atteso(caso, windows)
        if windows and not uscita and stato != 0 and \
                not (atteso and atteso in errore.replace("\r\n", "\n")):
            # A failure with not a byte of what the program writes: the launcher, seen now
            # and then to fail to start a program. Once more; a fault of the program fails
            # the same way again.
            print(f"note {caso.programma}: {caso.nome}: nothing written, exit status {stato}, "
                  f"standard error {errore!r}; run again")
            uscita, errore, stato = esegui(caso, comando, cartella, limite_memoria)
        elif windows and caso.uscita is not None and uscita is not None and \
                uscita.replace("\r\n", "\n") == DOMANDA[caso.programma] + caso.uscita:
            # Everything up to the pause, and not the interpreter's invitation: seen once under
            # a loaded machine. Once more; a program that does not pause fails again.
            print(f"note {caso.programma}: {caso.nome}: no invitation after the tables; run again")
            uscita, errore, stato = esegui(caso, comando, cartella, limite_memoria)
    problemi = []
    if caso.uscita is not None:
        attesa = DOMANDA[caso.programma] + caso.uscita + INVITO
        if windows:
            # Up to the pause; the interpreter's invitation is its own, in its own language,
            # but it must come after the tables: without it there was no pause.
            attesa = attesa[:-len(INVITO)]
            uscita = uscita.replace("\r\n", "\n")
            if not uscita[len(attesa):].strip():
                problemi.append("nothing follows the expected output: the pause wrote no "
                                f"invitation; got {uscita!r}")
            uscita = uscita[:len(attesa)]
        if uscita != attesa:
            problemi.append("standard output differs:\n" + differenze(attesa, uscita, "stdout"))
    if (stato != caso.stato) if not windows else ((stato == 0) != (caso.stato == 0)):
        problemi.append(f"exit status {stato}, expected {caso.stato}")
    if windows:
        if atteso and atteso not in errore.replace("\r\n", "\n"):
            problemi.append(f"standard error lacks {atteso!r}; got {errore!r}")
    elif errore != (caso.errore or ""):
        problemi.append("standard error differs:\n" + differenze(caso.errore or "", errore, "stderr"))
    if problemi and windows and errore and not any("standard error" in p for p in problemi):
        # What the launcher itself said, when the program never got to run.
        problemi.append(f"standard error: {errore!r}")
    return problemi


RIPRODUZIONI = []


def _riproduzioni():
    RIPRODUZIONI.append(tempfile.mkdtemp(prefix="e2e-"))
    return RIPRODUZIONI[0]


def riproduzione(caso, comando, limite_memoria):
    """A command line that replays the case by hand."""
    # Outside the source tree, and kept: the command below reads it.
    nome_file = os.path.join(RIPRODUZIONI[0] if RIPRODUZIONI else _riproduzioni(),
                             f"{caso.programma}-{caso.nome.replace(' ', '-')}.in")
    with open(nome_file, "wb") as f:
        f.write(caso.ingresso.encode())
    redirezione = {"file": "| od -c", "chiuso": ">&-", "pieno": ">/dev/full",
                   "log": "> log 2>&1; od -c log", "pipe": "2>&1 | od -c"}[caso.scarico]
    if caso.sorgente == "cartella":
        nome_file = "/"
    riga = (f"{shlex.join(comando)} < {shlex.quote(os.path.abspath(nome_file))} "
            f"{redirezione}; echo \"exit $?\"")
    if caso.memoria and limite_memoria:
        riga = f"(ulimit -v {caso.memoria // 1024}; {riga})"
    return riga


def main():
    resto = prove.opzioni("intero", "decimali")
    if resto:
        raise SystemExit(f"e2e.py: unknown arguments {resto}")
    opzioni = prove.OPZIONI
    if opzioni.elenca:  # the cases, one a line, by the names --caso takes (for both programs)
        print("\n".join(dict.fromkeys(caso.nome for caso in CASI)))
        return 0
    programmi = {INTERO: opzioni.intero, DECIMALI: opzioni.decimali}

    falliti = 0
    eseguiti = 0
    for caso in CASI:
        if opzioni.caso and caso.nome != opzioni.caso:
            continue
        if opzioni.windows and (caso.sorgente != "file" or caso.scarico in ("log", "pipe")):
            # A directory as standard input is a POSIX situation; so is a refusal started on a
            # line of its own in a log, which the terminal stand-in does.
            continue
        comando = shlex.split(opzioni.lanciatore) + [programmi[caso.programma]]
        eseguiti += 1
        problemi = controlla(caso, comando, opzioni.windows, not opzioni.senza_limite_memoria)
        if problemi:
            falliti += 1
            print(f"FAIL {caso.programma}: {caso.nome}")
            for problema in problemi:
                print("  " + problema.replace("\n", "\n  ").rstrip())
            print("  reproduce: " + riproduzione(caso, comando, not opzioni.senza_limite_memoria))
        else:
            print(f"ok   {caso.programma}: {caso.nome}")
    print(f"{eseguiti - falliti} of {eseguiti} cases pass")
    return 1 if falliti or not eseguiti else 0


if __name__ == "__main__":
    sys.exit(main())
