#!/usr/bin/env python3
"""The window as a person sees it: both programs under a real interactive bash.

bash runs with job control on a pseudo-terminal of a fixed size; a person's keys
are written to it. Every byte the terminal receives is drawn by libvterm (the
`schermo` driver) and the tests look at the cells: at the question and at the
pause, the program's rows down to the bottom of the window are in the COLOR
background; after the end, the shell's prompt row and everything below it are
in the terminal's own colours.

    finestra.py --schermo PATH --bash PATH --intero PATH --decimali PATH [--shell PATH]
                [--riga ROW] [unittest options]
"""

import fcntl
import os
import re
import shlex
import signal
import struct
import tempfile
import termios
import time
import unittest

import testi
from prove import OPZIONI, principale, righe, tabella
from pseudoterminale import (LatoMaster, di_nuovo_in_lettura, disegna, in_lettura,
                             mostra_cio_che_si_suddivide, processi, risvegli, stato_processo)

RIGHE, COLONNE = 30, 80
ATTESA = 10.0
PREDEFINITO = "."
INVITO = testi.INVITO.decode()


def come_si_vede(programma, sfondo):
    """The program's texts as the screen shows them, and the background its cells get."""
    return {"nome": programma["nome"], "sfondo": sfondo,
            "domanda": programma["domanda"].decode(), "risposta": programma["risposta"],
            "rifiuto": programma["rifiuto"].decode(), "titolo": programma["titolo"]}


INTERO = come_si_vede(testi.INTERO, "f")
DECIMALI = come_si_vede(testi.DECIMALI, "4")
# What bash writes around a command line for bracketed paste: not the program's.
DELLA_SHELL = (b"\x1b[?2004h", b"\x1b[?2004l")
SEQUENZE_DEL_TITOLO = re.compile(rb"\x1b\[22;0t|\x1b\[23;0t|\x1b\]2;([^\x07]*)\x07")


def senza_la_shell(scritto):
    """Bytes written after a command line, without the sequences the shell writes itself."""
    for sequenza in DELLA_SHELL:
        scritto = scritto.replace(sequenza, b"")
    return scritto


class Shell(LatoMaster):
    """An interactive shell (bash unless told) on a new pseudo-terminal of RIGHE x COLONNE."""

    ATTESA = ATTESA
    QUIETE = 0.1  # where the wait for a key cannot be seen: this long without a byte instead

    def __init__(self, cartella, argv=None):
        super().__init__(*os.openpty())
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", RIGHE, COLONNE, 0, 0))
        ambiente = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color",
                    "HOME": cartella, "PS1": "$ ", "HISTFILE": "/dev/null", "LC_ALL": "C",
                    "ENV": ""}
        argv = argv or [OPZIONI.bash, "--norc", "--noprofile", "-i"]
        self.pid = os.fork()
        if self.pid == 0:
            try:
                os.close(self.master)
                os.setsid()
                fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(self.slave, fd)
                os.close(self.slave)
                # A shell passes on the signals it was started with ignored (a script's
                # "ctest &"): the window's are a terminal's own.
                for segnale in (signal.SIGINT, signal.SIGQUIT):
                    signal.signal(segnale, signal.SIG_DFL)
                os.execve(argv[0], argv, ambiente)
            finally:
                os._exit(127)
        self.aspetta_prompt(0)

    def aspetta_prompt(self, dopo):
        """The shell's prompt, written after offset `dopo`, and the shell waiting for a key: it
        has written all it will."""
        fine = self.aspetta(b"$ ", dopo)
        limite = time.monotonic() + ATTESA
        while not (aspetta := in_lettura(self.pid)):
            if aspetta is None:
                while self.leggi(self.QUIETE):
                    pass
                break
            if time.monotonic() > limite:
                raise AssertionError("the shell does not wait for a key after its prompt")
            time.sleep(0.002)
        self.leggi_tutto()
        return fine

    def aspetta_pausa(self, dopo):
        """The invitation after `dopo`, and the key wait armed on the terminal."""
        fine = self.aspetta(INVITO.encode(), dopo)
        self.aspetta_modi(lambda modi: not modi[3] & termios.ICANON)
        return fine

    def lancia(self, programma, dopo_comando=b""):
        dopo = len(self.letto)
        percorso = shlex.quote(getattr(OPZIONI, programma["nome"]))
        self.scrivi(percorso.encode() + dopo_comando + b"\r")
        return dopo

    def schermo(self):
        """The screen now: a list of (backgrounds, text) per row, and the cursor's row."""
        return disegna(self.leggi_tutto(), RIGHE, COLONNE)

    def chiudi(self):
        # The shell and every job of its session: a program that outlives its terminal (with a
        # fault planted in it) must not go on running after the test.
        for pid in processi(None, sessione=self.pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        os.waitpid(self.pid, 0)
        os.close(self.master)
        os.close(self.slave)


def disegno(celle):
    return "\n".join(f"{r:2} {sfondi}|{testo}" for r, (sfondi, testo) in enumerate(celle))


class ControlliSchermo:
    """What the screen of `self.shell` must show, for the window tests and the job table."""

    def riga_di(self, celle, testo):
        """The last row that shows `testo`."""
        righe = [r for r, (_, t) in enumerate(celle) if testo in t]
        self.assertTrue(righe, f"{testo!r} is not on the screen:\n{disegno(celle)}")
        return righe[-1]

    def vestita_da(self, programma, testo):
        """Every cell from the row showing `testo` to the bottom is in the program's background."""
        celle, _ = self.shell.schermo()
        prima = self.riga_di(celle, testo)
        for r in range(prima, RIGHE):
            self.assertEqual(celle[r][0], programma["sfondo"] * COLONNE,
                             f"row {r} is not dressed:\n{disegno(celle)}")
        return celle, prima

    def pulita_dal_prompt(self):
        """The prompt's row and every row below it are in the terminal's own colours."""
        celle, cursore = self.shell.schermo()
        self.assertTrue(celle[cursore][1].startswith("$ "), disegno(celle))
        for r in range(cursore, RIGHE):
            self.assertEqual(celle[r][0], PREDEFINITO * COLONNE,
                             f"row {r} keeps the program's colours:\n{disegno(celle)}")
        return celle, cursore

    def vestita_fino_al_prompt(self, programma):
        """After the end: the program's rows, from the question, dressed; the shell's clean."""
        celle, cursore = self.pulita_dal_prompt()
        # The colours end exactly with the program's last line, the invitation's.
        self.assertEqual(self.riga_di(celle, INVITO), cursore - 1)
        for r in range(self.riga_di(celle, programma["domanda"]), cursore):
            self.assertEqual(celle[r][0], programma["sfondo"] * COLONNE, disegno(celle))

    def tutta_pulita(self):
        """Not one cell of the screen in the program's colours."""
        celle, _ = self.shell.schermo()
        for r, (sfondi, _) in enumerate(celle):
            self.assertEqual(sfondi, PREDEFINITO * COLONNE, f"row {r}:\n{disegno(celle)}")

    def fino_alla_fermata(self, dopo, perche):
        """Enter until the shell reports the job stopped (it tells at its next prompt)."""
        limite = time.monotonic() + ATTESA
        while b"Stopped" not in self.shell.letto[dopo:]:
            self.assertLess(time.monotonic(), limite, perche)
            self.shell.scrivi(b"\r")
            self.shell.aspetta_prompt(len(self.shell.letto))
        return len(self.shell.letto)


class ProvaFinestra(ControlliSchermo, unittest.TestCase):
    def setUp(self):
        cartella = tempfile.TemporaryDirectory()
        self.addCleanup(cartella.cleanup)
        self.shell = Shell(cartella.name)
        self.addCleanup(self.shell.chiudi)

    def fino_alla_fine(self, programma, dopo):
        """From the question: answer, pause, key; the block stays, the shell's rows are clean."""
        self.shell.scrivi(programma["risposta"] + b"\r")
        dopo = self.shell.aspetta_pausa(dopo)
        self.vestita_da(programma, programma["domanda"])
        self.shell.scrivi(b"x")
        self.shell.aspetta_prompt(dopo)
        self.vestita_fino_al_prompt(programma)

    def per_entrambi(self, prova):
        for programma in (INTERO, DECIMALI):
            with self.subTest(programma["nome"]):
                prova(programma)
                # As clear(1) does, without needing it: home, erase the screen and the scrollback.
                self.shell.scrivi(b"printf '\\033[H\\033[2J\\033[3J'\r")
                self.shell.aspetta_prompt(len(self.shell.letto))

    def alla_domanda(self, programma):
        """Starts the program; gives the offset after its question."""
        dopo = self.shell.lancia(programma)
        return self.shell.aspetta(programma["domanda"].encode(), dopo)

    def alla_pausa(self, programma):
        """Starts the program and answers; gives the offset after the invitation."""
        dopo = self.alla_domanda(programma)
        self.shell.scrivi(programma["risposta"] + b"\r")
        return self.shell.aspetta_pausa(dopo)

    def ctrl_z(self, dopo):
        """Ctrl-Z; gives the offset after bash's report and its prompt."""
        self.shell.scrivi(b"\x1a")
        return self.shell.aspetta_prompt(self.shell.aspetta(b"Stopped", dopo))

    def fg_alla_pausa_poi_fine(self, programma, dopo):
        """fg at the pause: the invitation again in a dressed window, then the key and a clean end."""
        self.shell.scrivi(b"fg\r")
        dopo = self.shell.aspetta_pausa(dopo)
        self.vestita_da(programma, INVITO)
        self.shell.scrivi(b"x")
        self.shell.aspetta_prompt(dopo)
        self.pulita_dal_prompt()

    def domanda_a_capo(self, programma):
        """The question, in a dressed window, at the start of its row."""
        celle, prima = self.vestita_da(programma, programma["domanda"])
        self.assertTrue(celle[prima][1].startswith(programma["domanda"]), disegno(celle))

    def test_in_cima_alla_finestra(self):
        def prova(programma):
            dopo = self.alla_domanda(programma)
            _, prima = self.vestita_da(programma, programma["domanda"])
            self.assertLess(prima, 3)
            self.fino_alla_fine(programma, dopo)
        self.per_entrambi(prova)

    def test_in_fondo_a_una_finestra_piena(self):
        def prova(programma):
            self.shell.scrivi(b"seq 100\r")
            self.shell.aspetta_prompt(self.shell.aspetta(b"100\r\n"))
            dopo = self.alla_domanda(programma)
            # The question is on the last row; what scrolls in below keeps the colours.
            _, prima = self.vestita_da(programma, programma["domanda"])
            self.assertEqual(prima, RIGHE - 1)
            self.fino_alla_fine(programma, dopo)
        self.per_entrambi(prova)

    def test_ctrl_z_alla_pausa_poi_fg(self):
        def prova(programma):
            dopo = self.ctrl_z(self.alla_pausa(programma))
            self.pulita_dal_prompt()
            self.fg_alla_pausa_poi_fine(programma, dopo)
        self.per_entrambi(prova)

    def test_ctrl_z_alla_pausa_poi_bg_poi_fg(self):
        def prova(programma):
            inizio = self.ctrl_z(self.alla_pausa(programma))
            # In the background it may not use the terminal: it stops again, undressed.
            self.shell.scrivi(b"bg\r")
            dopo = self.fino_alla_fermata(inizio, "the job did not stop in the background")
            self.pulita_dal_prompt()
            self.assertNotIn(b"\x1b[22;0t", self.shell.letto[inizio:])
            self.assertNotIn(INVITO.encode(), self.shell.letto[inizio:])
            self.fg_alla_pausa_poi_fine(programma, dopo)
        self.per_entrambi(prova)

    def test_ctrl_z_alla_domanda_poi_fg(self):
        def prova(programma):
            dopo = self.ctrl_z(self.alla_domanda(programma))
            self.pulita_dal_prompt()
            self.shell.scrivi(b"fg\r")
            # The question again, on its own line, in a dressed window.
            dopo = self.shell.aspetta(programma["domanda"].encode(), dopo)
            self.domanda_a_capo(programma)
            self.fino_alla_fine(programma, dopo)
        self.per_entrambi(prova)

    def test_avviato_con_la_e_commerciale_poi_fg(self):
        def prova(programma):
            inizio = self.shell.lancia(programma, b" &")
            # In the background: stopped at the question, and the window untouched.
            dopo = self.shell.aspetta(programma["domanda"].encode(),
                                      self.shell.aspetta(b"[1]", inizio))
            self.fino_alla_fermata(dopo, "the job did not stop at the question")
            self.tutta_pulita()
            # After the command line, whose echo the shell redraws as it likes when it wraps.
            self.assertNotIn(b"\x1b", senza_la_shell(
                self.shell.letto[self.shell.aspetta(b"\r\n", inizio):]))
            self.shell.scrivi(b"fg\r")
            dopo = self.shell.aspetta(programma["domanda"].encode(),
                                      self.shell.aspetta(b"fg\r\n", dopo))
            self.domanda_a_capo(programma)
            self.fino_alla_fine(programma, dopo)
        self.per_entrambi(prova)

    def test_ctrl_d_alla_domanda(self):
        def prova(programma):
            dopo = self.alla_domanda(programma)
            self.shell.scrivi(b"\x04")
            dopo = self.shell.aspetta_pausa(dopo)
            celle, prima = self.vestita_da(programma, programma["domanda"])
            # The refusal starts its own line, below the question.
            rifiuto = self.riga_di(celle, programma["rifiuto"])
            self.assertEqual(rifiuto, prima + 1, disegno(celle))
            self.assertTrue(celle[rifiuto][1].startswith(programma["rifiuto"]), disegno(celle))
            self.shell.scrivi(b"x")
            self.shell.aspetta_prompt(dopo)
            self.pulita_dal_prompt()
        self.per_entrambi(prova)

    def test_ctrl_d_dopo_il_battuto(self):
        # The terminal did not end the answer's line: the program ends it. After letters the
        # refusal starts the next row; after a number the screen is as after Enter.
        dopo_la_risposta = {"intero": "SUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA",
                            "decimali": "PARTE INTERA della cifra immessa : 12"}
        for battuto, tasti in (("abc", b"abc\x04"), (None, b"\x04\x04")):
            def prova(programma):
                testo = battuto or programma["risposta"].decode()
                dopo = self.alla_domanda(programma)
                self.shell.scrivi(tasti if battuto else programma["risposta"] + tasti)
                dopo = self.shell.aspetta_pausa(dopo)
                celle, riga = self.vestita_da(programma, programma["domanda"])
                self.assertEqual(celle[riga][1].rstrip(), programma["domanda"] + testo,
                                 disegno(celle))
                if battuto:
                    self.assertTrue(celle[riga + 1][1].startswith(programma["rifiuto"]),
                                    disegno(celle))
                else:
                    self.assertEqual(celle[riga + 1][1].strip(), "", disegno(celle))
                    self.assertEqual(celle[riga + 2][1].rstrip(),
                                     dopo_la_risposta[programma["nome"]], disegno(celle))
                self.shell.scrivi(b"x")
                self.shell.aspetta_prompt(dopo)
                self.pulita_dal_prompt()
            with self.subTest(battuto or "a number"):
                self.per_entrambi(prova)

    def test_ctrl_c_e_ctrl_z_alla_domanda(self):
        # The row a signal finds keeps the program's colours to the margin, as every other row.
        for tasto in (b"\x03", b"\x1a"):
            def prova(programma):
                dopo = self.alla_domanda(programma)
                self.shell.scrivi(tasto)
                dopo = self.shell.aspetta_prompt(dopo)
                celle, _ = self.pulita_dal_prompt()
                riga = self.riga_di(celle, programma["domanda"])
                self.assertEqual(celle[riga][0], programma["sfondo"] * COLONNE, disegno(celle))
                if tasto == b"\x1a":
                    # Gone and collected, so that bash has nothing to tell about it later.
                    self.shell.scrivi(b"kill -9 %1; while jobs %1 >/dev/null 2>&1; do sleep 0.01;"
                                      b" done; echo rac''colto\r")
                    self.shell.aspetta_prompt(self.shell.aspetta(b"raccolto\r\n", dopo))
            with self.subTest(tasto):
                self.per_entrambi(prova)

    def test_ctrl_c_alla_pausa(self):
        def prova(programma):
            dopo = self.alla_pausa(programma)
            self.shell.scrivi(b"\x03")
            self.shell.aspetta_prompt(dopo)
            self.pulita_dal_prompt()
        self.per_entrambi(prova)


def leggi_file(percorso):
    with open(percorso, "rb") as f:
        return f.read()


def titolo_dopo(byte):
    """The title a terminal with a title stack shows after these bytes (None: its own), and the
    number of titles left on the stack."""
    pila, titolo = [], None
    for sequenza in SEQUENZE_DEL_TITOLO.finditer(byte):
        if sequenza.group(0) == b"\x1b[22;0t":
            pila.append(titolo)
        elif sequenza.group(0) == b"\x1b[23;0t":
            titolo = pila.pop() if pila else titolo
        else:
            titolo = sequenza.group(1)
    return titolo, len(pila)


# What each step of a row expects, after its keys:
DOMANDA = "domanda"      # the question in a dressed window, the program's title
PAUSA = "pausa"          # the invitation in a dressed window, the key wait armed, the title
PAUSA_SENZA_TITOLO = "pausa senza titolo"  # as PAUSA, and the shell's title left alone
SENZA_COLORI = "senza colori"  # the question, the title, and not one cell coloured
FERMO = "fermo"          # the shell reports the job stopped; its rows clean, its modes, its title
IN_CHIARO = "in chiaro"  # stopped in the background without one sequence of the program's
NIENTE = "niente"        # stopped in the background before writing a byte
VA = "va"                # still waiting for the key: not stopped
IGNORATO = "ignorato"    # the key's signal taken and let go: the job waits on, not stopped
FINE = "fine"            # the shell's prompt again: its rows clean, its modes, its title
FINE_VESTITA = "fine vestita"  # as FINE, and the program's rows above the prompt were dressed
FINITO_IN_CHIARO = "finito in chiaro"  # a background job done without one sequence
RIFIUTO_SOTTO = "rifiuto sotto"  # the refusal on the row under the typed answer
INVITO_SOTTO = "invito sotto"    # the invitation on the row under the question
NON_LETTO = "non letto"  # a background job done without one sequence nor the invitation, the read
                         # error told once, exit status 2
TASTO_NON_LETTO = "tasto non letto"  # the job ends, the read error told, exit status 2
FILE_SENZA_A_CAPO = "file senza a capo"  # the file holds the question, the invitation, one break

CTRL_Z, CTRL_D = b"\x1a", b"\x04"
STOP = "SIGSTOP"  # not a key: the signal sent to the job in front, as a system monitor sends it
CONT = "SIGCONT"  # not a key: the signal sent to the program's group, wherever it is
ECO = "eco"          # the keys' echo on the screen, and nothing more
SUDDIVISO = "suddiviso"  # the pause; the last question shows the answer typed, and it is split
FERMO_DIETRO = "fermo dietro"  # the shell reports the job stopped again, reading from behind
FERMATO = "fermato"  # the shell reports the job stopped (it could put nothing back)
FERMATI_TUTTI = "fermati tutti"  # the shell reports the job stopped, and the program is stopped

# One row per situation: a name, shell commands run before (their modes are the baseline), the
# command line ({p} the program), then (keys, expected) steps. {r} is the program's answer.
LAVORI = [
    ("ctrl-z alla domanda, fg", [], "{p}",
     [(None, DOMANDA), (CTRL_Z, FERMO), (b"fg\r", DOMANDA), (b"{r}\r", PAUSA), (b"x", FINE)]),
    ("ctrl-z alla pausa, fg", [], "{p}",
     [(b"{r}\r", PAUSA), (CTRL_Z, FERMO), (b"fg\r", PAUSA), (b"x", FINE)]),
    ("ctrl-z alla pausa, bg, fg", [], "{p}",
     [(b"{r}\r", PAUSA), (CTRL_Z, FERMO), (b"bg\r", FERMO), (b"fg\r", PAUSA), (b"x", FINE)]),
    ("&, fg", [], "{p} &", [(None, IN_CHIARO), (b"fg\r", DOMANDA), (b"{r}\r", PAUSA), (b"x", FINE)]),
    ("&, bg, fg", [], "{p} &",
     [(None, IN_CHIARO), (b"bg\r", IN_CHIARO), (b"fg\r", DOMANDA), (b"{r}\r", PAUSA),
      (b"x", FINE)]),
    ("stty tostop, &, fg", ["stty tostop"], "{p} &",
     [(None, NIENTE), (b"fg\r", DOMANDA), (b"{r}\r", PAUSA), (b"x", FINE)]),
    ("echo in pipe, &", [], "echo {r} | {p} &", [(None, FINITO_IN_CHIARO)]),
    ("echo in pipe", [], "echo {r} | {p}", [(None, FINE_VESTITA)]),
    # Behind, and the terminal may not stop it: reading it gets an error, and nothing of the
    # terminal is touched, its modes least of all.
    ("TTIN e TTOU ignorati, &", [], "(trap '' TTIN TTOU; exec {p}) &", [(None, NON_LETTO)]),
    (">out, ctrl-z alla pausa, bg", [], "{p} >out",
     [(b"{r}\r", VA), (CTRL_Z, FERMO), (b"bg\r", FERMO), (b"fg\r", VA), (b"x", FINE)]),
    # Behind at the pause, and the terminal may not stop it: the key cannot be read.
    ("TTIN ignorato, ctrl-z alla pausa, bg", [], "(trap '' TTIN; exec {p})",
     [(b"{r}\r", PAUSA), (CTRL_Z, FERMO), (b"bg\r", TASTO_NON_LETTO)]),
    ("TSTP ignorato dal genitore", [], "(trap '' TSTP; exec {p})",
     [(b"{r}\r", PAUSA), (CTRL_Z, IGNORATO), (b"x", FINE)]),
    ("risposta rifiutata", [], "{p}", [(b"abc\r", RIFIUTO_SOTTO), (b"x", FINE)]),
    ("ctrl-d con >out", [], "{p} >out", [(CTRL_D, VA), (b"x", FILE_SENZA_A_CAPO)]),
    ("ctrl-d con 2>/dev/null", [], "{p} 2>/dev/null", [(CTRL_D, INVITO_SOTTO), (b"x", FINE)]),
    ("STY con xterm-256color", [], "STY=1.pts-0.host {p}",
     [(b"{r}\r", PAUSA_SENZA_TITOLO), (b"x", FINE)]),
    ("NO_COLOR=yes", [], "NO_COLOR=yes {p}", [(None, SENZA_COLORI), (b"{r}\r", VA), (b"x", FINE)]),
    # A launcher script as a job of the shell: its group is not orphaned, so the stop is real.
    # The shell knows only sh, which stops at once: it may take the terminal back before the
    # program has put it back, so what shows while it is stopped is not looked at.
    ("sh -c, ctrl-z alla domanda, fg", [], "sh -c '{p}; echo fatto'",
     [(None, DOMANDA), (CTRL_Z, FERMATI_TUTTI), (b"fg\r", DOMANDA), (b"{r}\r", PAUSA),
      (b"x", FINE)]),
    # Typed before the program starts, while read takes the line before it: the refusal still
    # starts its own row.
    ("battuto prima della domanda", [], "read -r riga; {p}",
     [(b"\rabc\r", RIFIUTO_SOTTO), (b"x", FINE)]),
    # Stopped from outside, where it could put nothing back: fg dresses it again, with the
    # pause's modes read again and set, and one key ends the pause, wherever the continue found
    # it: in front, or behind the shell (bg, or SIGCONT from outside), where it stops at its read.
    ("sigstop alla pausa, fg", [], "{p}",
     [(b"{r}\r", PAUSA), (STOP, FERMATO), (b"fg\r", PAUSA), (b"x", FINE)]),
    ("sigstop alla pausa, bg, fg", [], "{p}",
     [(b"{r}\r", PAUSA), (STOP, FERMATO), (b"bg\r", FERMO_DIETRO), (b"fg\r", PAUSA),
      (b"x", FINE)]),
    ("sigstop alla pausa, sigcont, fg", [], "{p}",
     [(b"{r}\r", PAUSA), (STOP, FERMATO), (CONT, FERMO_DIETRO), (b"fg\r", PAUSA), (b"x", FINE)]),
    # 12 typed, then stopped from outside: the shell takes the 12 (Ctrl-U drops it there), and fg
    # brings the question back on a row of its own, with nothing after it on the screen or in
    # the kernel: the answer typed then is what is split.
    ("12, sigstop alla domanda, fg", [], "{p}",
     [(None, DOMANDA), (b"12", ECO), (STOP, FERMATO), (b"\x15fg\r", DOMANDA),
      (b"34\r", SUDDIVISO), (b"x", FINE)]),
    ("12, sigstop e sigcont alla domanda, fg", [], "{p}",
     [(None, DOMANDA), (b"12", ECO), (STOP, FERMATO), (CONT, FERMO_DIETRO), (b"\x15fg\r", DOMANDA),
      (b"34\r", SUDDIVISO), (b"x", FINE)]),
    # Started with SIGTSTP ignored: Ctrl-Z still throws the typed line away, and the question
    # comes again on a row of its own.
    ("TSTP ignorato dal genitore, 12, ctrl-z alla domanda", [], "(trap '' TSTP; exec {p})",
     [(None, DOMANDA), (b"12", ECO), (CTRL_Z, DOMANDA), (b"34\r", SUDDIVISO), (b"x", FINE)]),
]


class ProvaLavori(ControlliSchermo, unittest.TestCase):
    """The job-control table, under each real shell given on the command line."""

    @tabella
    def test_lavori(self):
        for shell in OPZIONI.shell:
            bash = os.path.basename(shell) == "bash"
            argv = [shell, "--norc", "--noprofile", "-i"] if bash else [shell, "-i"]
            for (riga, prima, comando, passi), programma in righe(
                    ((r, p) for r in LAVORI for p in (INTERO, DECIMALI)), lambda r: r[0][0]):
                with self.subTest(riga, shell=os.path.basename(argv[0]),
                                  programma=programma["nome"]):
                    # A shell of its own for each row: a row that fails leaves nothing behind.
                    with tempfile.TemporaryDirectory() as cartella:
                        self.cartella = cartella
                        self.shell = Shell(cartella, argv)
                        try:
                            self.comando("cd")
                            self.riga(programma, prima, comando, passi)
                        finally:
                            self.shell.chiudi()

    def comando(self, testo):
        """Runs a command at the prompt; gives what it wrote, up to the next prompt."""
        dopo = len(self.shell.letto)
        self.shell.scrivi(testo.encode() + b"\r")
        fine = self.shell.aspetta_prompt(self.shell.aspetta(b"\r\n", dopo))
        return self.shell.letto[dopo:fine]

    def modi(self):
        """The terminal's modes as a command run by the shell finds them."""
        scritto = self.comando("stty -g | sed 's/^/modi=/'")
        trovati = re.findall(rb"modi=([0-9a-f:]+)\r", scritto)
        self.assertEqual(len(trovati), 1, scritto)
        return trovati[0]

    def riga(self, programma, prima, comando, passi):
        for testo in prima:
            self.comando(testo)
        self.base = self.modi()
        self.inizio = len(self.shell.letto)
        self.titolo_prima = titolo_dopo(self.shell.letto)
        percorso = shlex.quote(getattr(OPZIONI, programma["nome"]))
        self.shell.scrivi(comando.format(p=percorso, r=programma["risposta"].decode()).encode()
                          + b"\r")
        # The program's bytes come after the command line's echo.
        self.dopo_comando = self.shell.aspetta(b"\r\n", self.inizio)
        self.partito(programma, comando)
        for tasti, atteso in passi:
            dopo = self.inizio if tasti is None else len(self.shell.letto)
            self.tasti = tasti
            if atteso == IGNORATO:  # how often it has slept so far: the signal must wake it
                self.del_gruppo = processi(getattr(OPZIONI, programma["nome"]),
                                           sessione=self.shell.pid)
                self.risvegli_prima = risvegli(self.del_gruppo)
            if tasti == STOP:
                os.killpg(os.tcgetpgrp(self.shell.master), signal.SIGSTOP)
            elif tasti == CONT:
                gruppi = {os.getpgid(pid) for pid in processi(getattr(OPZIONI, programma["nome"]),
                                                              sessione=self.shell.pid)}
                for gruppo in gruppi:
                    os.killpg(gruppo, signal.SIGCONT)
            elif tasti is not None:
                self.shell.scrivi(tasti.replace(b"{r}", programma["risposta"]))
            getattr(self, "atteso_" + atteso.replace(" ", "_"))(programma, dopo)

    def partito(self, programma, comando):
        """Waits until a program started in the foreground has asked its question. After a read,
        before which its answer is typed, until the shell waits in that read, the terminal's line
        editing its own again: typed while the shell's line editor still had the terminal, the
        Enter would stay a carriage return, and the read would never end."""
        if comando.startswith("read"):
            self.shell.aspetta_modi(lambda modi: modi[3] & termios.ICANON)
            limite = time.monotonic() + ATTESA
            while not in_lettura(self.shell.pid):
                self.assertLess(time.monotonic(), limite, "the shell does not wait in its read")
                time.sleep(0.002)
            return
        if "&" in comando or "|" in comando:
            return
        domanda = programma["domanda"].encode()
        if ">out" not in comando:
            self.shell.aspetta(domanda, self.inizio)
            return
        uscita = os.path.join(self.cartella, "out")
        limite = time.monotonic() + ATTESA
        while not os.path.exists(uscita) or leggi_file(uscita) != domanda:
            self.assertLess(time.monotonic(), limite, "the question is not in the file")
            time.sleep(0.01)

    # ---- What each step expects ----

    def titolo(self, atteso, pila):
        self.assertEqual(titolo_dopo(self.shell.letto), (atteso, pila))

    def del_programma(self):
        """The bytes of the program since its command line, without the shell's own."""
        return senza_la_shell(self.shell.letto[self.dopo_comando:])

    def atteso_domanda(self, programma, dopo):
        self.shell.aspetta(programma["domanda"].encode(), dopo)
        celle, riga = self.vestita_da(programma, programma["domanda"])
        # The question once, alone on its row.
        self.assertEqual(celle[riga][1].rstrip(), programma["domanda"].rstrip(), disegno(celle))
        self.titolo(programma["titolo"], self.titolo_prima[1] + 1)

    def atteso_pausa(self, programma, dopo):
        self.shell.aspetta_pausa(dopo)
        self.vestita_da(programma, INVITO)
        self.titolo(programma["titolo"], self.titolo_prima[1] + 1)

    def atteso_pausa_senza_titolo(self, programma, dopo):
        self.shell.aspetta_pausa(dopo)
        self.vestita_da(programma, INVITO)
        self.titolo(*self.titolo_prima)

    def atteso_senza_colori(self, programma, dopo):
        self.shell.aspetta(programma["domanda"].encode(), dopo)
        self.tutta_pulita()
        self.titolo(programma["titolo"], self.titolo_prima[1] + 1)

    def titolo_e_modi_della_shell(self):
        self.titolo(*self.titolo_prima)
        self.assertEqual(self.modi(), self.base)

    def della_shell(self):
        """The shell's prompt on clean rows, its title and its modes."""
        self.pulita_dal_prompt()
        self.titolo_e_modi_della_shell()

    def fermata(self, dopo):
        """The shell's report of the stop: at once for the job in front; for one in the
        background, at the next prompt (Enter only once it could not reach the program)."""
        if b"Stopped" not in self.shell.letto[dopo:]:
            self.shell.aspetta_prompt(dopo)
        self.fino_alla_fermata(dopo, "the job did not stop")
        self.shell.aspetta_prompt(self.shell.aspetta(b"Stopped", dopo))

    def atteso_eco(self, programma, dopo):
        self.shell.aspetta(self.tasti, dopo)

    def atteso_suddiviso(self, programma, dopo):
        self.shell.aspetta_pausa(dopo)
        celle, _ = self.shell.schermo()
        mostra_cio_che_si_suddivide(self, [testo for _, testo in celle], programma["domanda"],
                                    self.tasti.rstrip(b"\r").decode())

    def atteso_fermo_dietro(self, programma, dopo):
        self.fino_alla_fermata(dopo, "the job did not stop at its read from behind")

    def atteso_fermato(self, programma, dopo):
        self.shell.aspetta_prompt(self.shell.aspetta(b"Stopped", dopo))

    def atteso_fermati_tutti(self, programma, dopo):
        self.atteso_fermato(programma, dopo)
        # The program itself, not only the script the shell knows, stops: every process of it
        # in the shell's session is in the stopped state.
        limite = time.monotonic() + ATTESA
        while True:
            stati = [stato_processo(pid).get("State", "?")[0] for pid in
                     processi(getattr(OPZIONI, programma["nome"]), sessione=self.shell.pid)]
            if stati and all(stato == "T" for stato in stati):
                return
            self.assertLess(time.monotonic(), limite, f"the program is not stopped: {stati}")
            time.sleep(0.01)

    def atteso_fermo(self, programma, dopo):
        self.fermata(dopo)
        self.della_shell()

    def atteso_in_chiaro(self, programma, dopo):
        self.fermata(dopo)
        self.assertNotIn(b"\x1b", self.del_programma())
        self.tutta_pulita()
        self.titolo_e_modi_della_shell()

    def atteso_niente(self, programma, dopo):
        self.atteso_in_chiaro(programma, dopo)
        self.assertNotIn(programma["domanda"].encode(), self.del_programma())

    def atteso_va(self, programma, dopo):
        # The pause armed, and the program asleep in its read with nothing pending: it goes on.
        self.shell.aspetta_modi(lambda modi: not modi[3] & termios.ICANON)
        limite = time.monotonic() + ATTESA
        while not di_nuovo_in_lettura(processi(getattr(OPZIONI, programma["nome"]),
                                               sessione=self.shell.pid)):
            self.assertLess(time.monotonic(), limite, "the program does not wait for the key")
            time.sleep(0.002)
        self.assertNotIn(b"Stopped", self.shell.leggi_tutto()[dopo:], "the job stopped")

    def atteso_ignorato(self, programma, dopo):
        # Woken by the key's signal, the program waits for input again, with none pending.
        limite = time.monotonic() + ATTESA
        while not di_nuovo_in_lettura(self.del_gruppo, self.risvegli_prima):
            self.assertLess(time.monotonic(), limite, "the program does not wait again")
            time.sleep(0.002)
        self.assertNotIn(b"Stopped", self.shell.leggi_tutto()[dopo:], "the job stopped")

    def atteso_fine(self, programma, dopo):
        self.shell.aspetta_prompt(dopo)
        self.della_shell()

    def atteso_fine_vestita(self, programma, dopo):
        self.shell.aspetta_prompt(self.shell.aspetta(INVITO.encode(), dopo))
        self.vestita_fino_al_prompt(programma)
        self.assertIn(b"\x1b]2;" + programma["titolo"] + b"\x07", self.shell.letto[self.inizio:])
        self.titolo_e_modi_della_shell()

    def finito_dietro(self, dopo):
        """Enter until the shell reports the background job done, then its prompt after the
        report: a command typed before that prompt is echoed twice, and its output comes late."""
        limite = time.monotonic() + ATTESA
        while not (fatto := re.search(rb"Done|Exit", self.shell.letto[dopo:])):
            self.assertLess(time.monotonic(), limite, "the background job did not end")
            self.shell.scrivi(b"\r")
            self.shell.aspetta_prompt(len(self.shell.letto))
        self.shell.aspetta_prompt(dopo + fatto.end())

    def lettura_fallita(self, programma, dopo):
        """The read error told once, and exit status 2. From the background, the shell's prompt
        can come in before the message's line break."""
        scritto = self.shell.letto[dopo:]
        self.assertEqual(scritto.count(f"tagli-{programma['nome']}: errore di lettura: "
                                       "Input/output error".encode()), 1, scritto)
        self.assertRegex(scritto, rb"Exit 2|Done\(2\)")

    def atteso_finito_in_chiaro(self, programma, dopo):
        self.finito_dietro(dopo)
        self.assertIn(INVITO.encode(), self.shell.letto[dopo:])
        self.assertNotIn(b"\x1b", self.del_programma())
        self.titolo_e_modi_della_shell()

    def atteso_non_letto(self, programma, dopo):
        self.finito_dietro(dopo)
        self.assertNotIn(INVITO.encode(), self.shell.letto[dopo:])
        self.assertNotIn(b"\x1b", self.del_programma())
        self.titolo_e_modi_della_shell()
        self.lettura_fallita(programma, dopo)

    def atteso_tasto_non_letto(self, programma, dopo):
        self.finito_dietro(dopo)
        self.lettura_fallita(programma, dopo)
        self.titolo_e_modi_della_shell()

    def atteso_rifiuto_sotto(self, programma, dopo):
        self.shell.aspetta_pausa(dopo)
        celle, riga = self.vestita_da(programma, programma["domanda"])
        self.assertTrue(celle[riga + 1][1].startswith(programma["rifiuto"]), disegno(celle))

    def atteso_invito_sotto(self, programma, dopo):
        self.shell.aspetta_pausa(dopo)
        celle, riga = self.vestita_da(programma, programma["domanda"])
        self.assertTrue(celle[riga + 1][1].startswith(INVITO), disegno(celle))

    def atteso_file_senza_a_capo(self, programma, dopo):
        self.shell.aspetta_prompt(dopo)
        self.assertEqual(leggi_file(os.path.join(self.cartella, "out")),
                         programma["domanda"].encode() + INVITO.encode() + b"\n")
        self.della_shell()


if __name__ == "__main__":
    principale("schermo", "bash", "intero", "decimali")
