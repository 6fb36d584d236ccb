#!/usr/bin/env python3
"""Both programs on a real pseudo-terminal.

Each program runs as a job-control shell runs a job: in its own process group,
in the foreground of a terminal that is its session's controlling terminal, so
Ctrl-C and Ctrl-Z typed on the terminal reach it as they would from a shell.
Every read has a timeout. Every case ends by checking that the terminal's
modes are what they were, the colours are reset and the title is popped.

    terminale.py --intero PATH --decimali PATH [--guasti PATH] [--riga ROW] [unittest options]
"""

import ctypes
import fcntl
import itertools
import os
import random
import re
import select
import signal
import socket
import struct
import tempfile
import termios
import time
import unittest

from prove import OPZIONI, principale, righe, tabella
from pseudoterminale import (ATTESA, Sessione, di_nuovo_in_lettura, disegna,
                             mostra_cio_che_si_suddivide, stato_processo)
from testi import (COLORI_PREDEFINITI, DECIMALI, DEI_SANITIZZATORI, ESC, FINE, INTERO, INVITO,
                   PULISCI_RIGA, PULISCI_SOTTO, RIFIUTO_INTERO, RIGA_NUOVA, RIPRENDI_TITOLO,
                   RIPRISTINO, SALVA_TITOLO, nome_del_segnale, ripristinato, ripristino,
                   riscritture, vestizione)


def stesso_numero_su_un_altro_devpts(numero):
    """A pseudo-terminal of a devpts instance of its own, mounted in a private mount namespace,
    whose number is `numero`: (master, slave), or None where it cannot be mounted (not root)."""
    if os.geteuid() != 0:
        return None
    padre, figlio = socket.socketpair(socket.AF_UNIX, socket.SOCK_STREAM)
    cartella = tempfile.mkdtemp()  # the mount point, empty outside the child's namespace
    pid = os.fork()
    if pid == 0:
        try:
            libc = ctypes.CDLL(None, use_errno=True)
            ms_rec, ms_private, clone_newns = 0x4000, 0x40000, 0x20000
            if (libc.unshare(clone_newns) != 0
                    or libc.mount(None, b"/", None, ms_rec | ms_private, None) != 0
                    or libc.mount(b"devpts", cartella.encode(), b"devpts", 0,
                                  b"newinstance,ptmxmode=0666") != 0):
                os._exit(1)
            libc.ptsname.restype = ctypes.c_char_p
            while True:  # each new master takes the next number, from 0
                master = os.open(os.path.join(cartella, "ptmx"), os.O_RDWR | os.O_NOCTTY)
                indice = int(libc.ptsname(master).rsplit(b"/", 1)[1])
                if indice == numero:
                    break
            libc.unlockpt(master)
            slave = os.open(os.path.join(cartella, str(indice)), os.O_RDWR | os.O_NOCTTY)
            socket.send_fds(figlio, [b"t"], [master, slave])
        finally:
            os._exit(0)
    figlio.close()
    try:
        _, descrittori, _, _ = socket.recv_fds(padre, 1, 2)
    finally:
        padre.close()
        os.waitpid(pid, 0)
        os.rmdir(cartella)
    return tuple(descrittori) if len(descrittori) == 2 else None


def in_scrittura(pid):
    """The process is in a write, as /proc shows it (x86_64 and aarch64)."""
    with open(f"/proc/{pid}/syscall", encoding="ascii") as f:
        campi = f.read().split()
    return bool(campi) and campi[0] == {"aarch64": "64"}.get(os.uname().machine, "1")


def in_attesa(pid, segnale):
    """The signal, sent to the process, waits for it to let it through."""
    stato = stato_processo(pid)
    return bool(int(stato.get("ShdPnd", "0"), 16) & (1 << (segnale - 1)))


def leggi_file(percorso):
    with open(percorso, "rb") as f:
        return f.read()


def fermato_alla_fine():
    """The environment of a run that may be stopped as it ends. Under the sanitizers it has no
    leak check at its end: the check stops the program with ptrace from a helper process, and a
    stop sent then can hold the two waiting on each other for good."""
    return {"ASAN_OPTIONS": "detect_leaks=0"} if OPZIONI.sanitizzatori else None


class ProvaTerminale(unittest.TestCase):
    def sessione(self, programma, ambiente_extra=None, file_uscita=None, ignorati=(),
                 file_ingresso=None, file_errore=None, capo_sessione=False, **altre):
        sessione = Sessione(programma, ambiente_extra, file_uscita, ignorati, file_ingresso,
                            file_errore, capo_sessione, **altre)
        self.addCleanup(sessione.chiudi)
        return sessione

    def altro_terminale(self):
        """A second pseudo-terminal, closed after the test: (master, slave)."""
        altro_master, altro = os.openpty()
        self.addCleanup(os.close, altro_master)
        self.addCleanup(os.close, altro)
        return altro_master, altro

    def controlla_ripristino(self, sessione, dopo):
        """After the end: modes as they were, colours reset, title popped, nothing else changed."""
        self.assertEqual(sessione.modi(), sessione.modi_iniziali)
        finale = sessione.leggi_tutto()[dopo:]
        self.assertTrue(ripristinato(finale), finale)
        self.assertEqual(sessione.letto.count(SALVA_TITOLO), sessione.letto.count(RIPRENDI_TITOLO))

    def alla_pausa(self, programma, ambiente_extra=None):
        """A session with the usual answer given; gives it and the offset after the invitation."""
        sessione = self.sessione(programma, ambiente_extra)
        return sessione, sessione.risposto()

    def ferma_e_riprendi(self, sessione, programma, dopo):
        """Ctrl-Z at the pause, then SIGCONT; gives the offset after the invitation written again."""
        sessione.scrivi(b"\x1a")
        self.assertEqual(sessione.stato(), "fermo")
        # Stopped: the shell gets the terminal as it was.
        self.assertEqual(sessione.modi(), sessione.modi_iniziali)
        dopo = sessione.aspetta(ripristino(programma), dopo)
        os.kill(sessione.pid, signal.SIGCONT)
        self.assertEqual(sessione.stato(), "ripreso")
        # Back: dressed again, the invitation again, waiting for a key.
        dopo = sessione.aspetta(vestizione(programma) + INVITO, dopo)
        sessione.tasto_atteso()
        return dopo

    def test_fine_normale(self):
        for programma in (INTERO, DECIMALI):
            with self.subTest(programma["nome"]):
                sessione = self.sessione(programma)
                # Title and colours come first, then the question.
                dopo = sessione.aspetta(programma["domanda"])
                self.assertEqual(sessione.letto[:dopo], vestizione(programma) + programma["domanda"])
                sessione.scrivi(programma["risposta"] + b"\r")
                sessione.aspetta(programma["intestazione"], dopo)
                dopo = sessione.in_pausa()
                # The pause waits for a key: a check in itself, 0.3 s with no end and no stop.
                self.assertTrue(sessione.continua())
                self.assertTrue(sessione.nessuno_stato(0.3))
                sessione.scrivi(b"x")
                self.assertEqual(sessione.stato(), "fine 0")
                # The key is not shown: one line break, then the terminal put back.
                self.assertEqual(sessione.leggi_tutto()[dopo:], FINE)
                self.controlla_ripristino(sessione, dopo)

    def test_tasti_battuti_prima_della_pausa_non_contano(self):
        sessione = self.sessione(INTERO)
        sessione.aspetta(INTERO["domanda"])
        sessione.scrivi(b"5\rzz")
        dopo = sessione.in_pausa()
        self.assertTrue(sessione.continua())
        # A key that sends several bytes is one key, and none of its bytes reach the shell.
        sessione.scrivi(b"\x1b[A")
        self.assertEqual(sessione.stato(), "fine 0")
        self.controlla_ripristino(sessione, dopo)
        self.assertEqual(sessione.rimasto_per_la_shell(), b"")

    def test_risposta_rifiutata(self):
        sessione = self.sessione(INTERO)
        sessione.aspetta(INTERO["domanda"])
        sessione.scrivi(b"abc\r")
        sessione.aspetta(b"tagli-intero: serve un numero intero")
        dopo = sessione.in_pausa()
        self.assertTrue(sessione.continua())
        sessione.scrivi(b" ")
        self.assertEqual(sessione.stato(), "fine 1")
        self.controlla_ripristino(sessione, dopo)

    @tabella
    def test_fine_per_segnale(self):
        casi = [
            # name, where, how, expected exit status
            ("ctrl-c alla domanda", "domanda", b"\x03", -signal.SIGINT),
            ("ctrl-c alla pausa", "pausa", b"\x03", -signal.SIGINT),
            ("ctrl-barra rovescia alla pausa", "pausa", b"\x1c", -signal.SIGQUIT),
            ("sigterm alla pausa", "pausa", signal.SIGTERM, -signal.SIGTERM),
            ("sighup alla domanda", "domanda", signal.SIGHUP, -signal.SIGHUP),
            ("sighup alla pausa", "pausa", signal.SIGHUP, -signal.SIGHUP),
        ] + [
            # Every other signal whose default ends the program, sent at the pause.
            (f"{nome_del_segnale(segnale)} alla pausa", "pausa", segnale, -segnale)
            for segnale in (signal.SIGINT, signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2,
                            signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF, signal.SIGXCPU,
                            signal.SIGXFSZ, signal.SIGPIPE, signal.SIGIO, signal.SIGPWR,
                            signal.SIGSTKFLT, signal.SIGRTMIN, signal.SIGRTMIN + 5,
                            signal.SIGRTMAX,
                            # The program's own errors, sent with kill: restored, then the core.
                            signal.SIGABRT, signal.SIGBUS, signal.SIGFPE, signal.SIGILL,
                            signal.SIGSEGV, signal.SIGSYS, signal.SIGTRAP)
        ]
        for (nome, dove, come, stato), programma in righe(
                itertools.product(casi, (INTERO, DECIMALI)), lambda riga: riga[0][0]):
            with self.subTest(nome, programma=programma["nome"]):
                sessione = self.sessione(programma)
                dopo = sessione.aspetta(programma["domanda"])
                if dove == "pausa":
                    sessione.scrivi(programma["risposta"] + b"\r")
                    dopo = sessione.in_pausa()
                if isinstance(come, bytes):
                    sessione.scrivi(come)
                else:
                    os.kill(sessione.pid, come)
                if OPZIONI.sanitizzatori and come in DEI_SANITIZZATORI:
                    # AddressSanitizer's own report, after the terminal is put back.
                    self.assertEqual(sessione.stato(), "fine 1")
                    scritto = sessione.leggi_tutto()
                    self.assertIn(ripristino(programma) + b"AddressSanitizer:DEADLYSIGNAL",
                                  scritto)
                    self.assertIn(b"ERROR: AddressSanitizer: " + DEI_SANITIZZATORI[come], scritto)
                    self.assertEqual(sessione.modi(), sessione.modi_iniziali)
                    continue
                self.assertEqual(sessione.stato(), f"fine {stato}")
                self.controlla_ripristino(sessione, dopo)

    @tabella
    def test_guasto_vero_alla_pausa(self):
        # A breakpoint left in the code, a system call a sandbox traps, a stack overflow: the
        # terminal is put back all the same, and the program ends by the signal.
        casi = [("trappola", signal.SIGTRAP), ("sistema", signal.SIGSYS), ("pila", signal.SIGSEGV)]
        scelte = righe(itertools.product(casi, (INTERO, DECIMALI)), lambda riga: riga[0][0])
        if not OPZIONI.guasti:
            self.skipTest("no library to plant the faults (--guasti): left out")
        for (guasto, segnale), programma in scelte:
            with self.subTest(guasto, programma=programma["nome"]):
                ambiente = {"LD_PRELOAD": OPZIONI.guasti, "TAGLI_GUASTO": guasto}
                if OPZIONI.sanitizzatori:
                    ambiente["ASAN_OPTIONS"] = "verify_asan_link_order=0:detect_leaks=0"
                sessione = self.sessione(programma, ambiente)
                sessione.aspetta(programma["domanda"])
                sessione.scrivi(programma["risposta"] + b"\r")
                dopo = sessione.aspetta(INVITO)
                if OPZIONI.sanitizzatori and guasto == "pila":
                    # AddressSanitizer's own report, after the terminal is put back; read as it
                    # comes, since it is longer than the terminal holds.
                    sessione.aspetta(b"==ABORTING", dopo)
                    self.assertEqual(sessione.stato(), "fine 1")
                    self.assertIn(b"ERROR: AddressSanitizer: stack-overflow", sessione.letto[dopo:])
                    self.assertEqual(sessione.modi(), sessione.modi_iniziali)
                    continue
                self.assertEqual(sessione.stato(), f"fine {-segnale}")
                self.controlla_ripristino(sessione, dopo)

    def test_guasto_in_ogni_momento(self):
        # SIGSEGV sent as soon as the pause's modes are seen, many times: whatever the program
        # was doing, the modes are put back.
        for volta in range(40):
            with self.subTest(volta=volta):
                programma = (INTERO, DECIMALI)[volta % 2]
                sessione = Sessione(programma)
                try:
                    sessione.risposto()
                    os.kill(sessione.pid, signal.SIGSEGV)
                    self.assertTrue(sessione.stato().startswith("fine "))
                    self.assertEqual(sessione.modi(), sessione.modi_iniziali)
                    self.assertTrue(ripristinato(sessione.leggi_tutto()) or OPZIONI.sanitizzatori)
                finally:
                    sessione.chiudi()

    @tabella
    def test_riga_battuta_prima_della_domanda(self):
        # Typed before the question exists: its echo is above the question, and the question's
        # row shows it too, as read, the program ending the row itself. The refusal and the note
        # start at column 0, counted from there (33 columns: counted from after the answer, the
        # refusal would end on the margin, and no ESC [ K would be written), and the tables keep
        # their one blank row. A lone Enter typed ahead is skipped as the reading skips it: the
        # answer typed after the question ends its own row, and one blank row is left.
        casi = [
            # name, program, typed before, typed after the question, what follows the question
            ("rifiuto", INTERO, b"abc\r", b"", b"abc" + PULISCI_RIGA
             + b"\r\ntagli-intero: serve un numero intero di euro,"),
            ("nota", DECIMALI, b"12,50\r", b"", b"12,50" + PULISCI_RIGA
             + b"\r\ntagli-decimali: letto 12.00: "),
            ("388", INTERO, b"388\r", b"", b"388" + PULISCI_RIGA + b"\r\n" + PULISCI_RIGA
             + b"\r\nSUDDIVISIONE"),
            # Shown as the echo shows them: not one reaches the terminal as itself.
            ("tasto freccia", INTERO, b"1\x1b[A\r", b"",
             b"1^[[A" + PULISCI_RIGA + b"\r\n" + PULISCI_RIGA + b"\r\nSUDDIVISIONE"),
            ("rifiuto in 33 colonne", INTERO, b"abc\r", b"", b"abc" + PULISCI_RIGA + b"\r\n"
             + RIFIUTO_INTERO + PULISCI_RIGA + b"\r\n" + INVITO),
            ("invio da solo", INTERO, b"\r", b"388\r", b"388\r\n" + PULISCI_RIGA
             + b"\r\nSUDDIVISIONE"),
        ]
        self.assertEqual((len(INTERO["domanda"]) + len(b"abc") + len(RIFIUTO_INTERO)) % 33, 0)
        for nome, programma, prima, dopo_la_domanda, atteso in righe(casi):
            with self.subTest(nome):
                colonne = 33 if "33" in nome else None
                sessione = self.sessione(programma, battuto_prima=prima, colonne=colonne)
                dopo = sessione.aspetta(programma["domanda"] + PULISCI_RIGA)
                sessione.scrivi(dopo_la_domanda)
                sessione.in_pausa()
                eco = prima.replace(b"\r", b"\r\n").replace(b"\x1b", b"^[")
                self.assertTrue(sessione.letto.startswith(eco), sessione.letto)
                self.assertTrue(sessione.letto[dopo:].startswith(atteso), sessione.letto[dopo:])
                sessione.scrivi(b"x")
                self.assertTrue(sessione.stato().startswith("fine "))

    def test_ctrl_z_alla_pausa(self):
        sessione, dopo = self.alla_pausa(DECIMALI)
        dopo = self.ferma_e_riprendi(sessione, DECIMALI, dopo)
        self.assertTrue(sessione.continua())
        sessione.scrivi(b"x")
        self.assertEqual(sessione.stato(), "fine 0")
        self.assertEqual(sessione.leggi_tutto()[dopo:], FINE)
        self.controlla_ripristino(sessione, dopo)

    def test_ctrl_z_alla_domanda(self):
        sessione = self.sessione(INTERO)
        dopo = sessione.aspetta(INTERO["domanda"])
        sessione.scrivi(b"\x1a")
        self.assertEqual(sessione.stato(), "fermo")
        dopo = sessione.aspetta(ripristino(INTERO), dopo)
        os.kill(sessione.pid, signal.SIGCONT)
        self.assertEqual(sessione.stato(), "ripreso")
        # Dressed again, and the question again: the answer typed now is read.
        dopo = sessione.aspetta(vestizione(INTERO) + INTERO["domanda"], dopo)
        sessione.scrivi(b"7\r")
        sessione.aspetta(INTERO["intestazione"], dopo)
        dopo = sessione.in_pausa()
        sessione.scrivi(b"x")
        self.assertEqual(sessione.stato(), "fine 0")
        self.controlla_ripristino(sessione, dopo)

    # Where no one can continue the program the kernel drops its stops: leading a session of its
    # own, as in a window the desktop opens, or in the group of a script that leads it.
    ORFANI = [("capo della sessione", {"capo_sessione": True}),
              ("lanciato da sh -c", {"capo_sessione": True, "lanciatore": True}),
              ("genitore andato", {"genitore_andato": True})]

    def fine_orfano(self, sessione, opzioni, stato="fine 0"):
        """After the key: the launcher's own read of a line, then its status, the program's."""
        if opzioni.get("lanciatore"):
            sessione.aspetta_modi(lambda m: m[3] & termios.ICANON)
            sessione.leggi_tutto()
            fine = len(sessione.letto)
            sessione.scrivi(b"\r")
            sessione.aspetta(b"\r\n", fine)
            sessione.letto = sessione.letto[:fine]  # its echo is not the program's
        self.assertEqual(sessione.stato(), "fine ?" if opzioni.get("genitore_andato") else stato)

    @tabella
    def test_fermata_che_non_ferma(self):
        # A stop that does not happen changes nothing on the screen, and the program goes on
        # reading: each text shows once, at the question and at the pause.
        casi = [
            # name, where, how
            ("ctrl-z alla domanda", "domanda", b"\x1a"),
            ("ctrl-z alla pausa", "pausa", b"\x1a"),
            ("sigtstp alla pausa", "pausa", signal.SIGTSTP),
            ("sigttin alla domanda", "domanda", signal.SIGTTIN),
            ("sigttou alla pausa", "pausa", signal.SIGTTOU),
        ]
        for (nome, dove, come), (orfano, opzioni), programma in righe(
                itertools.product(casi, self.ORFANI, (INTERO, DECIMALI)),
                lambda riga: f"{riga[0][0]}, {riga[1][0]}"):
            with self.subTest(nome, orfano=orfano, programma=programma["nome"]):
                sessione = self.sessione(programma, **opzioni)
                dopo = sessione.aspetta(programma["domanda"])
                if opzioni.get("genitore_andato"):  # while the program waits at the question
                    sessione.genitore_se_ne_va()
                if dove == "pausa":
                    sessione.scrivi(programma["risposta"] + b"\r")
                    dopo = sessione.in_pausa()
                for _ in range(2):
                    prima = sessione.risvegli()
                    if isinstance(come, bytes):
                        sessione.scrivi(come)
                    else:
                        os.killpg(sessione.pid, come)
                    if dove == "domanda" and isinstance(come, bytes):
                        # The Ctrl-Z's echo, then the question again on its row.
                        dopo = sessione.aspetta(RIGA_NUOVA + programma["domanda"], sessione.aspetta(
                            b"^Z", dopo))
                    # Woken by the signal, it goes on waiting for input, not stopped.
                    self.assertTrue(sessione.continua(prima), "the program stopped or ended")
                if dove == "domanda":
                    sessione.scrivi(programma["risposta"] + b"\r")
                    dopo = sessione.in_pausa()
                sessione.scrivi(b"x")
                self.fine_orfano(sessione, opzioni)
                scritto = sessione.leggi_tutto()
                domanda = programma["domanda"]
                self.assertEqual(riscritture(scritto, domanda),
                                 2 if dove == "domanda" and isinstance(come, bytes) else 0)
                self.assertEqual(scritto.count(domanda) - riscritture(scritto, domanda), 1, scritto)
                self.assertEqual(scritto.count(INVITO), 1, scritto)
                if opzioni == {"capo_sessione": True}:
                    # Leading its own session it knows beforehand: not one byte for the stop.
                    for testo in (SALVA_TITOLO, RIPRENDI_TITOLO):
                        self.assertEqual(scritto.count(testo), 1, (testo, scritto))
                self.controlla_ripristino(sessione, dopo)

    @tabella
    def test_ctrl_z_che_non_ferma_scarta_il_battuto(self):
        # Ctrl-Z discards the line typed so far: the question is written again on its row, so
        # what is on the screen after it is what counts, and the tables split that.
        divisione = b"    1 da  20\x1b[K\r\n    1 da  10\x1b[K\r\n    0 da   5\x1b[K\r\n    2 da   2"
        for (orfano, opzioni), programma in righe(
                itertools.product(self.ORFANI, (INTERO, DECIMALI)), lambda riga: riga[0][0]):
            with self.subTest(orfano=orfano, programma=programma["nome"]):
                sessione = self.sessione(programma, **opzioni)
                dopo = sessione.aspetta(programma["domanda"])
                if opzioni.get("genitore_andato"):  # while the program waits at the question
                    sessione.genitore_se_ne_va()
                sessione.scrivi(b"12")
                dopo = sessione.aspetta(b"12", dopo)
                sessione.scrivi(b"\x1a")
                dopo = sessione.aspetta(RIGA_NUOVA + programma["domanda"] + PULISCI_RIGA,
                                        sessione.aspetta(b"^Z", dopo))
                sessione.scrivi(b"34\r")
                fine_riga = sessione.aspetta(b"\r\n", dopo)
                self.assertEqual(sessione.letto[dopo:fine_riga], b"34\r\n")
                sessione.aspetta(divisione, dopo)
                dopo = sessione.in_pausa()
                sessione.scrivi(b"x")
                self.fine_orfano(sessione, opzioni)
                self.controlla_ripristino(sessione, dopo)

    def schermo(self, sessione, righe, colonne):
        """The rows libvterm draws from every byte so far, without their trailing blanks."""
        if not OPZIONI.schermo:
            self.skipTest("no libvterm to draw the screen (--schermo): left out")
        celle, _ = disegna(sessione.leggi_tutto(), righe, colonne)
        return [testo.rstrip() for _, testo in celle]

    @tabella
    def test_lo_schermo_mostra_cio_che_si_suddivide(self):
        # 12 typed, then what may make the screen and the kernel's line part: after the question
        # on the screen libvterm draws is what the tables split. A Ctrl-Z or a continue leaves
        # the kernel's line and the screen both empty after a question on a fresh row; a stop
        # sent from outside that does not stop leaves both as they were.
        noflsh = ("noflsh", lambda m: m[:3] + [m[3] | termios.NOFLSH] + m[4:])
        casi = [
            # name, how it runs, typed, what comes between, typed after, split, thrown away
            ("sigstop e sigcont", {"capo_sessione": True}, "12", "stop", "34", "34", None),
            ("sigstop e sigcont, sh -c", {"capo_sessione": True, "lanciatore": True}, "12",
             "stop", "34", "34", None),
            ("sigstop e sigcont, un lavoro", {}, "12", "stop", "34", "34", None),
            ("sigcont da solo", {"capo_sessione": True}, "12", "cont", "34", "34", None),
            ("sigcont da solo, sh -c", {"capo_sessione": True, "lanciatore": True}, "12",
             "cont", "34", "34", None),
            ("sigcont da solo, un lavoro", {}, "12", "cont", "34", "34", None),
            ("ctrl-z, sigtstp ignorato alla partenza", {"ignorati": (signal.SIGTSTP,)}, "12",
             b"\x1a", "34", "34", "12"),
            ("ctrl-z con noflsh", {"capo_sessione": True, "modi": noflsh[1]}, "12", b"\x1a",
             "34", "34", "12"),
            ("sigtstp da fuori", {"capo_sessione": True}, "12", "tstp", "34", "1234", None),
            ("40 colonne, 30 cifre, ctrl-z", {"capo_sessione": True, "colonne": 40},
             "123456789012345678901234567890", b"\x1a", "7", "7", "123456789012345678901234567890"),
            ("40 colonne, 30 cifre, ctrl-z, NO_COLOR", {"capo_sessione": True, "colonne": 40,
             "ambiente_extra": {"NO_COLOR": "1"}}, "123456789012345678901234567890", b"\x1a",
             "7", "7", "123456789012345678901234567890"),
        ]
        for (nome, come, battuto, tra, dopo_tra, atteso, scartato), programma in righe(
                itertools.product(casi, (INTERO, DECIMALI)), lambda riga: riga[0][0]):
            with self.subTest(nome, programma=programma["nome"]):
                opzioni = {"colonne": 80, **come, "righe": 40}
                sessione = self.sessione(programma, **opzioni)
                dopo = sessione.aspetta(programma["domanda"])
                sessione.scrivi(battuto.encode())
                dopo = sessione.aspetta(battuto.encode(), dopo)
                prima = sessione.risvegli()
                if isinstance(tra, bytes):
                    sessione.scrivi(tra)
                    dopo = sessione.aspetta(RIGA_NUOVA + programma["domanda"], dopo)
                elif tra == "tstp":
                    os.killpg(sessione.pid, signal.SIGTSTP)
                    self.assertTrue(sessione.continua(prima), "the program stopped or ended")
                else:
                    if tra == "stop":
                        os.killpg(sessione.pid, signal.SIGSTOP)
                        self.assertEqual(sessione.stato(), "fermo")
                    os.killpg(sessione.pid, signal.SIGCONT)
                    if tra == "stop":
                        self.assertEqual(sessione.stato(), "ripreso")
                    dopo = sessione.aspetta(RIGA_NUOVA + programma["domanda"], dopo)
                sessione.scrivi(dopo_tra.encode() + b"\r")
                sessione.in_pausa()
                mostra_cio_che_si_suddivide(self, self.schermo(sessione, 40, opzioni["colonne"]),
                                            programma["domanda"].decode(), atteso, scartato)
                sessione.scrivi(b"x")
                self.fine_orfano(sessione, come)

    def test_dev_tty_e_lo_stesso_terminale(self):
        # /dev/tty is the terminal the program is on: written there, every byte is as when
        # written to the terminal by the name the shell handed.
        with tempfile.TemporaryDirectory() as cartella:
            abc = os.path.join(cartella, "abc")
            with open(abc, "wb") as f:
                f.write(b"abc\n")
            for nome, opzioni, battuto in (
                    ("standard output", {"file_uscita": "/dev/tty"}, INTERO["risposta"] + b"\r"),
                    ("standard error, a refused answer from a file",
                     {"file_errore": "/dev/tty", "file_ingresso": abc}, b"")):
                with self.subTest(nome):
                    scritti = []
                    for dove in (opzioni, {k: v for k, v in opzioni.items() if v != "/dev/tty"}):
                        sessione = self.sessione(INTERO, **dove)
                        if battuto:  # typed once asked: an echo before the dressing would differ
                            sessione.aspetta(INTERO["domanda"])
                            sessione.scrivi(battuto)
                            sessione.in_pausa()
                            sessione.scrivi(b"x")
                        self.assertEqual(sessione.stato(), "fine 0" if battuto else "fine 1")
                        scritti.append(sessione.leggi_tutto())
                    self.assertEqual(scritti[0], scritti[1])
                    if not battuto:
                        self.assertIn(PULISCI_RIGA + b"\r\ntagli-intero: serve un numero", scritti[0])

    @tabella
    def test_riga_della_risposta(self):
        # Between the question and the tables, the answer's line ended once (by the terminal's
        # echo or by the program), then the empty line: whatever the modes and the answer's length.
        lunga = b"388" + b"a" * 1097  # more than the C library's 1024 bytes of a terminal read
        casi = [
            # name, stty before the start (lflag bits off, on), typed, expected after the question
            ("eco", (0, 0), b"388\r", b"388\r\n"),
            ("-echo", (termios.ECHO, 0), b"388\r", b"\r\n"),
            ("-echo echonl", (termios.ECHO, termios.ECHONL), b"388\r", b"\r\n"),
            ("1100 caratteri", (0, 0), lunga + b"\r", lunga + b"\r\n"),
        ]
        for nome, (spenti, accesi), battuto, atteso in righe(casi):
            with self.subTest(nome):
                sessione = self.sessione(INTERO)
                modi = sessione.modi()
                modi[3] = (modi[3] & ~spenti) | accesi
                termios.tcsetattr(sessione.slave, termios.TCSANOW, modi)
                dopo = sessione.aspetta(INTERO["domanda"])
                sessione.scrivi(battuto)
                sessione.in_pausa()
                sessione.scrivi(b"x")
                self.assertEqual(sessione.stato(), "fine 0")
                self.assertEqual(sessione.letto[dopo:sessione.letto.index(INTERO["intestazione"])],
                                 PULISCI_RIGA + atteso + PULISCI_RIGA + b"\r\n")

    def test_ingresso_da_un_altro_terminale(self):
        # The answer typed on another terminal: its line ended on standard output's, then the
        # empty line.
        altro_master, altro = self.altro_terminale()
        sessione = self.sessione(INTERO, file_ingresso=os.ttyname(altro))
        dopo = sessione.aspetta(INTERO["domanda"])
        os.write(altro_master, b"388\r")
        fine = sessione.aspetta(INTERO["intestazione"], dopo)
        self.assertEqual(sessione.letto[dopo:fine], PULISCI_RIGA + b"\r\n" + PULISCI_RIGA + b"\r\n"
                         + INTERO["intestazione"])

    def test_stesso_numero_su_un_altro_devpts(self):
        # Standard input on a terminal of another devpts instance with the same number as
        # standard output's: another terminal all the same, so the answer's line is ended on
        # standard output's.
        terminale = os.openpty()
        altro = stesso_numero_su_un_altro_devpts(int(os.ttyname(terminale[1]).rsplit("/", 1)[1]))
        if altro is None:
            for fd in terminale:
                os.close(fd)
            self.skipTest("a devpts instance of its own could not be mounted (it needs root, in a "
                          "private mount namespace): left out")
        for fd in altro:
            self.addCleanup(os.close, fd)
        altro_master, altro_slave = altro
        self.assertEqual(os.stat(altro_slave).st_rdev, os.stat(terminale[1]).st_rdev)
        sessione = self.sessione(INTERO, file_ingresso=altro_slave, terminale=terminale)
        dopo = sessione.aspetta(INTERO["domanda"])
        os.write(altro_master, b"388\r")
        fine = sessione.aspetta(INTERO["intestazione"], dopo)
        self.assertEqual(sessione.letto[dopo:fine], PULISCI_RIGA + b"\r\n" + PULISCI_RIGA + b"\r\n"
                         + INTERO["intestazione"])

    def test_risposta_battuta_con_l_uscita_in_un_file(self):
        # The terminal shows only the echo and the messages. A refusal starts on a row of its own,
        # under the echo's line end or after the echo that Ctrl-D left open; the tables, in the
        # file, end no row on the terminal.
        casi = [(b"abc\r", b"abc\r\n" + RIFIUTO_INTERO + b"\r\n", "fine 1"),
                (b"abc\x04", b"abc\r\n" + RIFIUTO_INTERO + b"\r\n", "fine 1"),
                (b"388\x04\x04", b"388", "fine 0")]
        for battuto, schermo, stato in casi:
            with self.subTest(battuto=battuto), tempfile.TemporaryDirectory() as cartella:
                sessione = self.sessione(INTERO, file_uscita=os.path.join(cartella, "uscita"))
                sessione.scrivi(battuto)
                sessione.tasto_atteso()
                sessione.scrivi(b"x")
                self.assertEqual(sessione.stato(), stato)
                self.assertEqual(sessione.leggi_tutto(), schermo)

    def test_riaggancio_alla_pausa_con_l_errore_in_un_file(self):
        # The terminal hangs up: what could not be written is told once, and nothing else.
        with tempfile.TemporaryDirectory() as cartella:
            errore = os.path.join(cartella, "errore")
            sessione = self.sessione(DECIMALI, file_errore=errore)
            sessione.aspetta(DECIMALI["domanda"])
            sessione.scrivi(DECIMALI["risposta"] + b"\r")
            sessione.in_pausa()
            sessione.riaggancia()
            self.assertEqual(sessione.stato(attesa=2.0), "fine 2")
            self.assertEqual(leggi_file(errore),
                             b"tagli-decimali: errore di scrittura: Input/output error\n")

    def test_rifiuto_poi_tasto_che_non_si_legge(self):
        # The refusal, then a key that cannot be read (sent to the background with SIGTTIN
        # ignored, a read from there fails): the read error is told once, and the status is 2.
        with tempfile.TemporaryDirectory() as cartella:
            errore = os.path.join(cartella, "errore")
            sessione = self.sessione(INTERO, file_errore=errore, ignorati=(signal.SIGTTIN,))
            sessione.aspetta(INTERO["domanda"])
            sessione.scrivi(b"abc\r")
            sessione.in_pausa()
            sessione.in_secondo_piano()
            sessione.scrivi(b"x")
            self.assertEqual(sessione.stato(), "fine 2")
            self.assertEqual(leggi_file(errore), RIFIUTO_INTERO + b"\n"
                             b"tagli-intero: errore di lettura: Input/output error\n")

    def test_fermata_e_sigterm_a_uscita_trattenuta(self):
        # Ctrl-S holds the output while a stop is being taken; a SIGTERM then waits for the stop's
        # handler to finish: continued, the program ends with the terminal put back.
        sessione = self.sessione(INTERO)
        dopo = sessione.aspetta(INTERO["domanda"])
        sessione.scrivi(b"\x13")
        # Held once a write that may not wait cannot be made: a mark the master side ignores.
        prova = os.open(os.ttyname(sessione.slave), os.O_WRONLY | os.O_NONBLOCK | os.O_NOCTTY)
        self.addCleanup(os.close, prova)

        def trattenuta():
            try:
                os.write(prova, b"\x1b_\x1b\\")
            except BlockingIOError:
                return True
            return False
        self.fino_a(trattenuta, "Ctrl-S does not hold the output")
        os.kill(sessione.pid, signal.SIGTSTP)
        # The stop's handler held in its write, then SIGTERM pending behind it: /proc shows both.
        self.fino_a(lambda: in_scrittura(sessione.pid), "the stop's write is not held")
        os.kill(sessione.pid, signal.SIGTERM)
        self.fino_a(lambda: in_attesa(sessione.pid, signal.SIGTERM), "SIGTERM is not pending")
        sessione.scrivi(b"\x11")
        self.assertEqual(sessione.stato(), "fermo")
        os.kill(sessione.pid, signal.SIGCONT)
        self.assertEqual(self.fine(sessione), f"fine {-signal.SIGTERM}")
        self.controlla_ripristino(sessione, dopo)
        self.assertTrue(sessione.letto.endswith(ripristino(INTERO)), sessione.letto)

    def fino_a(self, condizione, perche):
        limite = time.monotonic() + ATTESA
        while not condizione():
            self.assertLess(time.monotonic(), limite, perche)
            time.sleep(0.002)

    def test_fermata_subito_dopo_il_tasto(self):
        # A stop that comes once the key is read: the invitation is not written again, and the
        # program ends without another key.
        for volta in range(30):
            with self.subTest(volta=volta):
                sessione, dopo = self.alla_pausa(INTERO, fermato_alla_fine())
                sessione.scrivi(b"x")
                # The stop right as the program reads the key: the terminal has taken the key in,
                # and then has no byte left, or the program has put its modes back.
                limite, arrivato = time.monotonic() + ATTESA, False
                while True:
                    pronti = struct.unpack("i", fcntl.ioctl(sessione.slave, termios.FIONREAD,
                                                            b"\0\0\0\0"))[0]
                    arrivato = arrivato or pronti > 0
                    if (arrivato and not pronti) or sessione.modi()[3] & termios.ICANON:
                        break
                    self.assertLess(time.monotonic(), limite, "the key was not read")
                try:
                    os.kill(sessione.pid, signal.SIGTSTP)
                except ProcessLookupError:
                    pass
                while (stato := sessione.stato()) != "fine 0":
                    self.assertIn(stato, ("fermo", "ripreso"))
                    if stato == "fermo":
                        os.kill(sessione.pid, signal.SIGCONT)
                self.assertEqual(sessione.leggi_tutto().count(INVITO), 1, sessione.letto)

    def test_nota_all_italiana(self):
        # 12,50 typed: the note between the answer and the tables, which are those of 12.
        sessione = self.sessione(DECIMALI)
        dopo = sessione.aspetta(DECIMALI["domanda"])
        sessione.scrivi(b"12,50\r")
        sessione.in_pausa()
        sessione.scrivi(b"x")
        self.assertEqual(sessione.stato(), "fine 0")
        scritto = sessione.leggi_tutto()[dopo:]
        self.assertTrue(scritto.startswith(
            PULISCI_RIGA + b"12,50\r\ntagli-decimali: letto 12.00: migliaia senza punti, "
            b"centesimi col punto" + PULISCI_RIGA + b"\r\n" + PULISCI_RIGA + b"\r\n"
            b"PARTE INTERA della cifra immessa : " + PULISCI_RIGA + b"12" + PULISCI_RIGA + b"\r\n"
            b"PARTE DECIMALE della cifra immessa : " + PULISCI_RIGA + b"00"), scritto)

    def test_output_in_un_file(self):
        # The answer and the key come from the terminal; the file gets plain text only,
        # the invitation once even after Ctrl-Z.
        with tempfile.TemporaryDirectory() as cartella:
            percorso = os.path.join(cartella, "uscita")
            sessione = self.sessione(INTERO, file_uscita=percorso)
            sessione.scrivi(b"5\r")
            sessione.tasto_atteso()
            sessione.scrivi(b"\x1a")
            self.assertEqual(sessione.stato(), "fermo")
            self.assertEqual(sessione.modi(), sessione.modi_iniziali)
            os.kill(sessione.pid, signal.SIGCONT)
            self.assertEqual(sessione.stato(), "ripreso")
            sessione.tasto_atteso()
            sessione.scrivi(b"x")
            self.assertEqual(sessione.stato(), "fine 0")
            self.assertEqual(sessione.modi(), sessione.modi_iniziali)
            with open(percorso, "rb") as f:
                scritto = f.read()
        self.assertEqual(scritto, INTERO["domanda"] + b"\nSUDDIVISIONE TAGLI EURO CIFRA INTERA IMMESSA\n"
                         b"    0 da 500\n    0 da 200\n    0 da 100\n    0 da  50\n    0 da  20\n"
                         b"    0 da  10\n    1 da   5\n    0 da   2\n    0 da   1\n\n" + INVITO + b"\n")
        self.assertNotIn(ESC, sessione.leggi_tutto())

    def test_domanda_nel_file_prima_di_aspettare(self):
        # Standard output a file, standard input the terminal: the question is in the file
        # before the program waits for the answer.
        with tempfile.TemporaryDirectory() as cartella:
            percorso = os.path.join(cartella, "uscita")
            sessione = self.sessione(DECIMALI, file_uscita=percorso)
            limite = time.monotonic() + ATTESA
            while not os.path.exists(percorso) or leggi_file(percorso) != DECIMALI["domanda"]:
                self.assertLess(time.monotonic(), limite, "the question is not in the file")
                time.sleep(0.01)
            sessione.scrivi(b"1\r")
            sessione.aspetta_modi(lambda m: not m[3] & termios.ICANON)
            sessione.scrivi(b"x")
            self.assertEqual(sessione.stato(), "fine 0")

    def test_seconda_fermata(self):
        # Each Ctrl-Z restores the terminal, not only the first; each fg dresses it again.
        sessione, dopo = self.alla_pausa(INTERO)
        for volta in (1, 2):
            with self.subTest(volta=volta):
                dopo = self.ferma_e_riprendi(sessione, INTERO, dopo)
        sessione.scrivi(b"x")
        self.assertEqual(sessione.stato(), "fine 0")
        self.controlla_ripristino(sessione, dopo)

    @tabella
    def test_tasto_battuto_da_fermo_non_conta(self):
        # Whatever stopped it, and wherever it runs: Ctrl-Z makes the terminal throw the key
        # away, SIGSTOP from outside does not, and the program does at the continue.
        casi = [("ctrl-z", {}, lambda sessione: sessione.scrivi(b"\x1a")),
                ("sigstop, capo della sessione", {"capo_sessione": True},
                 lambda sessione: os.kill(sessione.pid, signal.SIGSTOP))]
        for nome, opzioni, ferma in righe(casi):
            with self.subTest(nome):
                sessione = self.sessione(INTERO, **opzioni)
                sessione.aspetta(INTERO["domanda"])
                sessione.scrivi(b"388\r")
                sessione.in_pausa()
                ferma(sessione)
                self.assertEqual(sessione.stato(), "fermo")
                sessione.scrivi(b"k")  # typed while the program is stopped
                # The terminal has taken it in before the program goes on: shown by its echo
                # where the shell has the terminal back, else held for reading.
                limite = time.monotonic() + ATTESA
                while not (b"k" in sessione.leggi_tutto() or struct.unpack("i", fcntl.ioctl(
                        sessione.slave, termios.FIONREAD, b"\0" * 4))[0] > 0):
                    self.assertLess(time.monotonic(), limite, "the key did not reach the terminal")
                    time.sleep(0.005)
                os.kill(sessione.pid, signal.SIGCONT)
                self.assertEqual(sessione.stato(), "ripreso")
                sessione.tasto_atteso()
                self.assertTrue(sessione.continua(), "a key typed while stopped ended the pause")
                sessione.scrivi(b"x")
                self.assertEqual(sessione.stato(), "fine 0")

    def test_dietro_alla_domanda_la_lettura_lo_ferma(self):
        # Stopped at the question, then continued behind the shell (as bg does): its read stops
        # it again at once (SIGTTIN), with no key typed, rather than waiting behind for input.
        sessione = self.sessione(INTERO)
        sessione.aspetta(INTERO["domanda"])
        os.kill(sessione.pid, signal.SIGSTOP)
        self.assertEqual(sessione.stato(), "fermo")
        sessione.in_secondo_piano()
        os.kill(sessione.pid, signal.SIGCONT)
        # Stopped again so soon that the shell may see only the stop, not the continue before it.
        stato = sessione.stato()
        self.assertEqual(sessione.stato() if stato == "ripreso" else stato, "fermo")
        self.assertEqual(stato_processo(sessione.pid).get("State", "?")[0], "T")

    def test_sigstop_alla_domanda_rimette_titolo_e_colori(self):
        # A stop the program never sees: the shell may have changed the title and the colours
        # meanwhile, so the continue sets both again, the title without another push.
        sessione = self.sessione(INTERO)
        dopo = sessione.aspetta(INTERO["domanda"] + PULISCI_RIGA)
        os.kill(sessione.pid, signal.SIGSTOP)
        self.assertEqual(sessione.stato(), "fermo")
        os.kill(sessione.pid, signal.SIGCONT)
        self.assertEqual(sessione.stato(), "ripreso")
        fine = sessione.aspetta(RIGA_NUOVA + INTERO["domanda"], dopo)
        self.assertEqual(sessione.letto[dopo:fine], ESC + b"]2;" + INTERO["titolo"] + b"\x07"
                         + INTERO["colori"] + PULISCI_SOTTO + RIGA_NUOVA + INTERO["domanda"])
        sessione.scrivi(b"388\r")
        dopo = sessione.in_pausa()
        sessione.scrivi(b"x")
        self.assertEqual(sessione.stato(), "fine 0")
        self.controlla_ripristino(sessione, dopo)

    def test_terminale_lasciato_non_bloccante(self):
        # An earlier program left the terminal's open file non-blocking: the question and the
        # pause wait all the same, and the flag, the shell's too, is left as it was.
        sessione = self.sessione(INTERO, non_bloccante=True)
        sessione.aspetta(INTERO["domanda"])
        self.assertTrue(sessione.continua(), "the program did not wait for the answer")
        sessione.scrivi(b"\r388\r")
        sessione.aspetta(b"    1 da 200")
        dopo = sessione.in_pausa()
        self.assertTrue(sessione.continua(), "the program did not wait for the key")
        sessione.scrivi(b"x")
        self.assertEqual(sessione.stato(), "fine 0")
        self.controlla_ripristino(sessione, dopo)
        self.assertFalse(os.get_blocking(sessione.slave))

    @tabella
    def test_uscita_che_non_si_scrive(self):
        # SIGPIPE ignored, standard output a pipe nobody reads: what cannot be shown is not
        # waited on. Gone before the question, nothing is asked; gone after it, the answer is
        # read but no key awaited. Either way the run ends at once with 2, and says why.
        for nome in righe(["prima della domanda", "dopo la domanda"], lambda riga: riga):
            with self.subTest(nome), tempfile.TemporaryDirectory() as cartella:
                if nome == "prima della domanda":
                    lettura, scrittura = os.pipe()
                    os.close(lettura)
                    self.addCleanup(os.close, scrittura)
                else:  # a named pipe, whose one reader, opened after the start, is the test
                    scrittura = os.path.join(cartella, "uscita")
                    os.mkfifo(scrittura)
                sessione = self.sessione(INTERO, file_uscita=scrittura,
                                         ignorati=(signal.SIGPIPE,))
                if nome == "dopo la domanda":
                    with open(scrittura, "rb", buffering=0) as uscita:
                        self.assertEqual(uscita.read(len(INTERO["domanda"])), INTERO["domanda"])
                    sessione.scrivi(b"388\r")
                self.assertEqual(sessione.stato(), "fine 2")
                self.assertTrue(sessione.leggi_tutto().endswith(
                    b"tagli-intero: errore di scrittura: Broken pipe\r\n"), sessione.letto)
                self.assertEqual(sessione.modi(), sessione.modi_iniziali)

    def test_errore_di_lettura_dopo_la_domanda(self):
        # Standard input a folder: the question is on the terminal, and the read error's
        # message starts a row of its own under it.
        sessione = self.sessione(INTERO, file_ingresso=os.path.dirname(os.path.abspath(__file__)))
        self.assertEqual(sessione.stato(), "fine 2")
        scritto = sessione.leggi_tutto()
        self.assertRegex(scritto, re.escape(INTERO["domanda"]) + rb"(?:\x1b\[K)*\r\n"
                         + rb"tagli-intero: errore di lettura: ")

    def test_segnale_ignorato_dal_genitore(self):
        # Started as nohup starts it: SIGHUP stays ignored, at the question and at the pause.
        sessione = self.sessione(INTERO, ignorati=(signal.SIGHUP,))
        sessione.aspetta(INTERO["domanda"])
        os.kill(sessione.pid, signal.SIGHUP)
        self.assertTrue(sessione.continua(), "SIGHUP ended the program at the question")
        sessione.scrivi(b"388\r")
        dopo = sessione.in_pausa()
        os.kill(sessione.pid, signal.SIGHUP)
        self.assertTrue(sessione.continua(), "SIGHUP ended the program at the pause")
        sessione.scrivi(b"x")
        self.assertEqual(sessione.stato(), "fine 0")
        self.controlla_ripristino(sessione, dopo)

    def test_terminale_che_se_ne_va_alla_pausa(self):
        # The terminal hangs up: the program ends at once, without spinning on failed writes.
        sessione, _ = self.alla_pausa(DECIMALI)
        inizio = time.monotonic()
        sessione.riaggancia()
        stato = sessione.stato(attesa=2.0)
        self.assertTrue(stato.startswith("fine "), stato)
        self.assertNotEqual(stato, "fine 0", "a run that could not write its end reported success")
        self.assertLess(time.monotonic() - inizio, 2.0)

    def fine(self, sessione):
        """The job's exit status, past any stop and continue still reported."""
        while True:
            stato = sessione.stato()
            if stato.startswith("fine "):
                return stato

    def test_fermate_a_raffica(self):
        # Stops and continues a few microseconds apart: each stop is taken whole, after the
        # dressing of the continue before it, never inside it.
        sessione, dopo = self.alla_pausa(DECIMALI)
        caso = random.Random(14)

        def pausa_breve():  # sleep() does not go below tens of microseconds
            fine = time.perf_counter() + caso.uniform(0, 0.0002)
            while time.perf_counter() < fine:
                pass

        for _ in range(400):
            os.kill(sessione.pid, signal.SIGTSTP)
            pausa_breve()
            os.kill(sessione.pid, signal.SIGCONT)
            pausa_breve()
            sessione.leggi(0)  # a full terminal would hold the program in its write
        # A stop taken after the last continue is continued too, until the program waits for the
        # key with nothing left to handle: a key typed before that may go with what a continue
        # throws away.
        limite = time.monotonic() + ATTESA
        while not (di_nuovo_in_lettura(sessione.programmi())
                   and stato_processo(sessione.pid).get("State", "T")[0] != "T"):
            self.assertLess(time.monotonic(), limite, "the program does not wait for the key")
            os.kill(sessione.pid, signal.SIGCONT)
            time.sleep(0.002)
        sessione.tasto_atteso()
        sessione.scrivi(b"x")
        self.assertEqual(self.fine(sessione), "fine 0")
        self.controlla_ripristino(sessione, dopo)
        # Between two undressings, the window is dressed once and the invitation written once;
        # a continue that finds the program running dresses it again on the invitation's own row.
        for tratto in sessione.letto[dopo:].split(ripristino(DECIMALI)):
            self.assertLessEqual(tratto.count(SALVA_TITOLO), 1, tratto)
            self.assertLessEqual(tratto.count(INVITO) - riscritture(tratto, INVITO), 1, tratto)

    def test_fermate_a_caso_in_tutta_l_esecuzione(self):
        # Stops and continues at random moments of a whole run, from the start to the end, the
        # answer and the key typed as they come: every run ends restored; between two
        # undressings (each pops the title) the window is dressed once, with the question or the
        # invitation once; the tables are written once.
        caso = random.Random(34)
        for giro, programma in enumerate((INTERO, DECIMALI) * 6):
            with self.subTest(giro=giro, programma=programma["nome"]):
                sessione = self.sessione(programma, fermato_alla_fine())
                risposto, fine = False, None
                limite = time.monotonic() + 30
                while fine is None:
                    self.assertLess(time.monotonic(), limite, "the run did not end")
                    try:
                        for segnale in (signal.SIGTSTP, signal.SIGCONT):
                            os.killpg(sessione.pid, segnale)
                            sessione.leggi(caso.uniform(0, 0.002))
                    except ProcessLookupError:
                        pass  # it has ended
                    if not risposto and programma["domanda"] in sessione.letto:
                        sessione.scrivi(programma["risposta"] + b"\r")
                        risposto = True
                    elif INVITO in sessione.letto and not sessione.modi()[3] & termios.ECHO:
                        sessione.scrivi(b"x")  # one typed while it was stopped does not count
                    while fine is None and not sessione.nessuno_stato(0):
                        stato = sessione.stato()
                        fine = stato if stato.startswith("fine ") else None
                self.assertEqual(fine, "fine 0")
                sessione.leggi_tutto()
                # The echo of keys typed once the terminal was put back, between a stop's and a
                # continue's sequences too: the terminal's, not the program's (no x is).
                fine_pausa = sessione.letto.rindex(INVITO) + len(INVITO)
                sessione.letto = (sessione.letto[:fine_pausa]
                                  + sessione.letto[fine_pausa:].replace(b"x", b""))
                self.assertTrue(ripristinato(sessione.letto), sessione.letto[-300:])
                self.assertEqual(sessione.modi(), sessione.modi_iniziali)
                self.assertEqual(sessione.letto.count(SALVA_TITOLO),
                                 sessione.letto.count(RIPRENDI_TITOLO))
                scritto = sessione.letto
                self.assertEqual(scritto.count(b"SUDDIVISIONE TAGLI EURO"),
                                 1 if programma is INTERO else 2, scritto)
                # Each undressing puts the colours back with the rows below cleaned, before it
                # pops the title; or, once the colours are gone, only takes the title off again.
                spogliature = (RIPRISTINO[:-len(RIPRENDI_TITOLO)],
                               ripristino(programma)[:-len(RIPRENDI_TITOLO)],
                               COLORI_PREDEFINITI + b"\r\n" + PULISCI_SOTTO,
                               ESC + b"]2;" + programma["titolo"] + b"\x07")
                tratti = scritto.split(RIPRENDI_TITOLO)  # each undressing pops the title
                for tratto in tratti[:-1]:
                    self.assertTrue(tratto.endswith(spogliature), tratto[-200:])
                for tratto in tratti:
                    self.assertLessEqual(tratto.count(SALVA_TITOLO), 1, tratto)
                    domande = tratto.count(programma["domanda"])
                    self.assertLessEqual(domande - riscritture(tratto, programma["domanda"]), 1,
                                         tratto)
                    self.assertLessEqual(tratto.count(INVITO) - riscritture(tratto, INVITO), 1,
                                         tratto)

    def test_stty_da_fermo(self):
        # A setting changed while the program is stopped is the one the terminal keeps.
        sessione, dopo = self.alla_pausa(INTERO)
        sessione.scrivi(b"\x1a")
        self.assertEqual(sessione.stato(), "fermo")
        modi = sessione.modi()
        modi[6][termios.VERASE] = b"\x08"
        modi[3] &= ~termios.ECHOCTL
        termios.tcsetattr(sessione.slave, termios.TCSANOW, modi)
        os.kill(sessione.pid, signal.SIGCONT)
        self.assertEqual(sessione.stato(), "ripreso")
        sessione.tasto_atteso()
        sessione.scrivi(b"x")
        self.assertEqual(sessione.stato(), "fine 0")
        self.assertEqual(sessione.modi(), modi)

    def test_due_terminali(self):
        # Standard input on another terminal: after Ctrl-Z and bg, the job is behind on its own
        # terminal, where it writes no sequence, but still in front of standard input's, whose
        # modes for the pause come back at the continue.
        altro_master, altro = self.altro_terminale()
        sessione = self.sessione(INTERO, file_ingresso=os.ttyname(altro))
        dopo = sessione.aspetta(INTERO["domanda"])
        os.write(altro_master, b"5\r")
        dopo = sessione.aspetta(INVITO, dopo)
        armato = lambda: not termios.tcgetattr(altro)[3] & (termios.ICANON | termios.ECHO)
        sessione.aspetta_modi(lambda _: armato())
        sessione.scrivi(b"\x1a")
        self.assertEqual(sessione.stato(), "fermo")
        self.assertFalse(armato())
        sessione.in_secondo_piano()
        os.kill(sessione.pid, signal.SIGCONT)
        self.assertEqual(sessione.stato(), "ripreso")
        sessione.aspetta_modi(lambda _: armato())
        os.write(altro_master, b"x")
        self.assertEqual(sessione.stato(), "fine 0")
        self.assertFalse(armato())
        dopo = sessione.aspetta(ripristino(INTERO), dopo)
        self.assertNotIn(ESC, sessione.leggi_tutto()[dopo:])

    def test_ctrl_s_alla_pausa(self):
        # Ctrl-S is a key like any other: it does not hold the program's last line.
        sessione, dopo = self.alla_pausa(INTERO)
        sessione.scrivi(b"\x13")
        self.assertEqual(sessione.stato(), "fine 0")
        self.assertEqual(sessione.leggi_tutto()[dopo:], FINE)
        self.controlla_ripristino(sessione, dopo)

    def test_stty_min_0_alla_partenza(self):
        # Left by another program: the pause still waits for one key.
        sessione = self.sessione(INTERO)
        modi = sessione.modi()
        modi[6][termios.VMIN] = b"\x00"
        termios.tcsetattr(sessione.slave, termios.TCSANOW, modi)
        sessione.aspetta(INTERO["domanda"])
        sessione.scrivi(b"5\r")
        sessione.in_pausa()
        # A read of the terminal waits for one byte, as another reader of it would find it.
        caratteri = sessione.modi()[6]
        self.assertEqual((caratteri[termios.VMIN], caratteri[termios.VTIME]), (1, 0))
        self.assertTrue(sessione.continua(), "the pause ended without a key")
        sessione.scrivi(b"x")
        self.assertEqual(sessione.stato(), "fine 0")
        self.assertEqual(sessione.modi(), modi)

    def test_ingresso_una_pipe_tenuta_aperta(self):
        # Standard input not a terminal: the answer is read, and the pause does not wait.
        with tempfile.TemporaryDirectory() as cartella:
            percorso = os.path.join(cartella, "pipe")
            os.mkfifo(percorso)
            scrittore = os.open(percorso, os.O_RDWR)  # held open, as a shell's pipe would be
            self.addCleanup(os.close, scrittore)
            os.write(scrittore, b"5\n")
            sessione = self.sessione(INTERO, file_ingresso=percorso)
            sessione.aspetta(INVITO)
            self.assertEqual(sessione.stato(), "fine 0")

    def test_ingresso_dev_null(self):
        # Nothing to read: the refusal starts on a line of its own, every line coloured.
        sessione = self.sessione(INTERO, file_ingresso="/dev/null")
        self.assertEqual(sessione.stato(), "fine 1")
        self.assertEqual(
            sessione.leggi_tutto(),
            vestizione(INTERO) + INTERO["domanda"] + PULISCI_RIGA + PULISCI_RIGA + b"\r\n"
            + RIFIUTO_INTERO + PULISCI_RIGA + b"\r\n" + INVITO + FINE)

    def test_errore_altrove(self):
        # Standard error not standard output's terminal: the message alone, as it is, there.
        messaggio = b"tagli-decimali: importo fuori intervallo, che va da -999999.99 a 9999999.99"
        altro_master, altro = self.altro_terminale()
        fcntl.ioctl(altro, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 45, 0, 0))
        with tempfile.TemporaryDirectory() as cartella:
            file_errore = os.path.join(cartella, "errore")
            for nome, dove in (("a file", file_errore), ("a terminal 45 wide", os.ttyname(altro))):
                with self.subTest(nome):
                    sessione = self.sessione(DECIMALI, file_errore=dove)
                    sessione.aspetta(DECIMALI["domanda"])
                    sessione.scrivi(b"1e9\r")
                    sessione.in_pausa()
                    sessione.scrivi(b"x")
                    self.assertEqual(sessione.stato(), "fine 1")
                    if dove == file_errore:
                        self.assertEqual(leggi_file(file_errore), messaggio + b"\n")
                    else:
                        scritto = b""
                        while select.select([altro_master], [], [], 0.2)[0]:
                            scritto += os.read(altro_master, 4096)
                        self.assertEqual(scritto, messaggio + b"\r\n")

    @tabella
    def test_vestizione_secondo_l_ambiente(self):
        # Where the terminal has no title stack the title is left alone; the colours are set.
        senza_titolo = INTERO["colori"] + PULISCI_SOTTO
        solo_titolo = SALVA_TITOLO + ESC + b"]2;" + INTERO["titolo"] + b"\x07"
        senza_pila = FINE[:-len(RIPRENDI_TITOLO)]
        casi = [
            # name, environment, dressing before the question, bytes after the invitation
            ("TERM=dumb", {"TERM": "dumb"}, b"", b"\r\n"),
            # NO_COLOR drops the colours only; the title stays.
            ("NO_COLOR", {"NO_COLOR": "1"}, solo_titolo, b"\r\n" + RIPRENDI_TITOLO),
            # No TERM says nothing of the terminal: no sequence, as for dumb.
            ("TERM unset", {"TERM": None}, b"", b"\r\n"),
            ("TERM empty", {"TERM": ""}, b"", b"\r\n"),
            ("NO_COLOR empty", {"NO_COLOR": ""}, vestizione(INTERO), FINE),
            ("screen", {"STY": "1.pts-0.host", "TERM": "screen"}, senza_titolo, senza_pila),
            ("screen.xterm-256color", {"STY": "1.pts-0.host", "TERM": "screen.xterm-256color"},
             senza_titolo, senza_pila),
            # screen's "term xterm-256color", and ssh from inside screen.
            ("STY alone", {"STY": "1.pts-0.host", "TERM": "xterm-256color"}, senza_titolo,
             senza_pila),
            ("TERM screen-256color without STY", {"TERM": "screen-256color"}, senza_titolo,
             senza_pila),
            # tmux names itself screen, and keeps a title stack.
            ("tmux", {"TERM": "screen-256color", "TMUX": "/tmp/tmux-0/default,1,0"},
             vestizione(INTERO), FINE),
            ("Konsole", {"KONSOLE_VERSION": "221203"}, senza_titolo, senza_pila),
            ("Windows Terminal", {"WT_SESSION": "0e1b"}, senza_titolo, senza_pila),
            ("Terminal.app", {"TERM_PROGRAM": "Apple_Terminal"}, senza_titolo, senza_pila),
            ("iTerm2 is not Terminal.app", {"TERM_PROGRAM": "iTerm.app"}, vestizione(INTERO),
             FINE),
            ("mlterm", {"MLTERM": "3.9.3"}, senza_titolo, senza_pila),
            ("st", {"TERM": "st"}, senza_titolo, senza_pila),
            ("st-256color", {"TERM": "st-256color"}, senza_titolo, senza_pila),
            ("rxvt-unicode-256color", {"TERM": "rxvt-unicode-256color"}, senza_titolo,
             senza_pila),
            ("rxvt", {"TERM": "rxvt"}, senza_titolo, senza_pila),
            ("zutty", {"TERM": "xterm-256color", "ZUTTY_VERSION": "0.14"}, senza_titolo,
             senza_pila),
            ("stterm is not st", {"TERM": "stterm"}, vestizione(INTERO), FINE),
            ("xterm-256color", {"TERM": "xterm-256color"}, vestizione(INTERO), FINE),
            ("xterm-kitty", {"TERM": "xterm-kitty"}, vestizione(INTERO), FINE),
            ("alacritty", {"TERM": "alacritty"}, vestizione(INTERO), FINE),
        ]
        for nome, ambiente, vestito, fine in righe(casi):
            with self.subTest(nome):
                sessione = self.sessione(INTERO, ambiente)
                dopo = sessione.aspetta(INTERO["domanda"])
                self.assertEqual(sessione.letto[:dopo], vestito + INTERO["domanda"])
                sessione.scrivi(INTERO["risposta"] + b"\r")
                dopo = sessione.in_pausa()
                sessione.scrivi(b"x")
                self.assertEqual(sessione.stato(), "fine 0")
                finale = sessione.leggi_tutto()
                self.assertEqual(finale[dopo:], fine)
                self.assertEqual(sessione.modi(), sessione.modi_iniziali)
                self.assertEqual(sessione.letto.count(SALVA_TITOLO),
                                 sessione.letto.count(RIPRENDI_TITOLO))
                # Between the dressing and the end, plain text only, and line ends that keep
                # the colours to the margin where there are colours.
                self.assertEqual(finale.count(ESC) - finale.count(PULISCI_RIGA),
                                 vestito.count(ESC) + fine.count(ESC) - fine.count(PULISCI_RIGA))
                self.assertEqual(PULISCI_RIGA + b"\r\n" in finale, INTERO["colori"] in vestito)


if __name__ == "__main__":
    principale("intero", "decimali")
