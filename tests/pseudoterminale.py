"""The master side of a pseudo-terminal, read as the events come; and a program run on one as
a job-control shell runs a job."""

import contextlib
import fcntl
import os
import platform
import re
import resource
import select
import signal
import struct
import subprocess
import termios
import time

from prove import OPZIONI
from testi import INVITO

ATTESA = 5.0  # seconds for anything that should happen at once
# Written to the slave side after the bytes to be read: all of them are in once it is.
SEGNO = b"\x1b_tagli: letto fin qui\x1b\\"


# The calls a shell waits for a key in: read, and select's and poll's families, by machine.
IN_LETTURA = {"x86_64": {0, 7, 23, 270, 271}, "aarch64": {63, 72, 73}}


def in_lettura(pid):
    """True when the process waits for input, in one of the calls above; None where this machine
    does not tell."""
    chiamate = IN_LETTURA.get(platform.machine())
    try:
        with open(f"/proc/{pid}/syscall", encoding="ascii") as f:
            campi = f.read().split()
    except OSError:
        return None
    if chiamate is None or not campi or not campi[0].isdigit():
        return None
    return int(campi[0]) in chiamate


def stato_processo(pid):
    """The fields of /proc/PID/status; {} once it is gone."""
    try:
        with open(f"/proc/{pid}/status", encoding="ascii") as f:
            return dict(riga.split(":\t", 1) for riga in f.read().splitlines() if ":\t" in riga)
    except OSError:
        return {}


def processi(eseguibile, gruppo=None, sessione=None):
    """The processes that run `eseguibile` (any, if None), in process group `gruppo` or in
    session `sessione`."""
    eseguibile = eseguibile and os.path.realpath(eseguibile)
    trovati = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if eseguibile and os.path.realpath(f"/proc/{pid}/exe") != eseguibile:
                continue
            with open(f"/proc/{pid}/stat", encoding="ascii") as f:
                campi = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if (gruppo is None or int(campi[2]) == gruppo) and (sessione is None
                                                           or int(campi[3]) == sessione):
            trovati.append(int(pid))
    return trovati


def risvegli(pids):
    """How many times each process has gone to sleep by itself so far."""
    return {pid: int(stato_processo(pid).get("voluntary_ctxt_switches", -1)) for pid in pids}


def di_nuovo_in_lettura(pids, prima=None):
    """Each process asleep in a read of its input with no signal pending: it has taken all it
    was sent and waits for more. With `prima` (risvegli before a key that sends a signal) each
    has also woken since, so the terminal's signal has reached it."""
    for pid in pids:
        stato = stato_processo(pid)
        # Where the machine does not tell the call, asleep with nothing pending is taken as it.
        if (not stato.get("State", "").startswith("S") or int(stato["SigPnd"], 16)
                or int(stato["ShdPnd"], 16) or in_lettura(pid) is False):
            return False
        if prima is not None and int(stato["voluntary_ctxt_switches"]) <= prima.get(pid, -1):
            return False
    return bool(pids)


def disegna(byte, righe, colonne):
    """The screen libvterm draws from the bytes (the `schermo` driver, --schermo): for each row
    its backgrounds and its text, and the cursor's row."""
    uscita = subprocess.run([OPZIONI.schermo, str(righe), str(colonne)], input=byte,
                            capture_output=True, check=True).stdout.decode().splitlines()
    return [tuple(riga.split("|", 1)) for riga in uscita[:righe]], int(uscita[righe].split()[1])


def mostra_cio_che_si_suddivide(prova, righe, domanda, atteso, scartato=None):
    """On the screen's rows (their text), the last question shows `atteso`, and the euro table
    splits it. Before it, an earlier question whose answer was thrown away shows that answer and
    the ^Z that threw it away (where `scartato`), so it cannot pass for an answer."""
    righe = [riga.rstrip() for riga in righe]
    domande = [r for r, riga in enumerate(righe) if riga.startswith(domanda)]
    schermo = "\n".join(righe)
    prova.assertTrue(domande, schermo)
    prova.assertEqual(righe[domande[-1]], domanda + atteso, schermo)
    if scartato:
        prova.assertGreater(len(domande), 1, schermo)
        prova.assertTrue("".join(righe[domande[-2]:domande[-1]]).endswith(scartato + "^Z"),
                         schermo)
    conti, resto = [], int(atteso)
    for taglio in (500, 200, 100, 50, 20, 10, 5, 2, 1):
        conti.append(f"{resto // taglio:5} da {taglio:3}")
        resto %= taglio
    tabella = [riga for riga in righe if re.fullmatch(r" *\d+ da +\d+", riga)][:9]
    prova.assertEqual(tabella, conti, schermo)


class LatoMaster:
    """Keeps every byte read from the master side `self.master` in `self.letto`; `self.slave`
    is the test's own copy of the slave side."""

    ATTESA = ATTESA

    def __init__(self, master, slave):
        self.master = master
        self.slave = slave
        self.letto = b""

    def leggi(self, attesa):
        """Reads what is there within `attesa` seconds; False when nothing came."""
        if select.select([self.master], [], [], attesa)[0]:
            try:
                parte = os.read(self.master, 65536)
            except OSError:
                return False
            self.letto += parte
            return bool(parte)
        return False

    def aspetta(self, atteso, dopo=0, attesa=None):
        """Reads until `atteso` appears after offset `dopo`; gives the offset just past it."""
        limite = time.monotonic() + (self.ATTESA if attesa is None else attesa)
        while atteso not in self.letto[dopo:]:
            resto = limite - time.monotonic()
            if resto <= 0:
                raise AssertionError(f"{atteso!r} not seen; the terminal got {self.letto[dopo:]!r}")
            self.leggi(resto)
        return self.letto.index(atteso, dopo) + len(atteso)

    def leggi_per(self, secondi):
        """Reads all that comes for `secondi` seconds: a check that something does not happen."""
        limite = time.monotonic() + secondi
        while (resto := limite - time.monotonic()) > 0:
            self.leggi(resto)
        return self.letto

    def leggi_tutto(self):
        """Every byte written to the terminal until now. The caller first waits for the event
        after which nothing more comes (the end, a stop, the key wait armed, the prompt). The
        terminal keeps the order of writes: a mark written now comes after all of them."""
        # A description of its own, so that a terminal whose output is held cannot block; it
        # says "again" too while another process is writing.
        try:
            segno = os.open(f"/proc/self/fd/{self.slave}", os.O_WRONLY | os.O_NOCTTY | os.O_NONBLOCK)
        except OSError:
            segno = os.dup(self.slave)
        limite = time.monotonic() + self.ATTESA
        try:
            while True:
                try:
                    os.write(segno, SEGNO)
                    break
                except BlockingIOError:
                    if time.monotonic() > limite:
                        raise AssertionError("the terminal takes no output") from None
                    time.sleep(0.001)
        finally:
            os.close(segno)
        fine = self.aspetta(SEGNO, len(self.letto))
        self.letto = self.letto[:fine - len(SEGNO)] + self.letto[fine:]
        return self.letto

    def scrivi(self, testo):
        os.write(self.master, testo)

    def modi(self):
        return termios.tcgetattr(self.slave)

    def aspetta_modi(self, condizione, attesa=None):
        """Waits until the terminal's modes meet `condizione`, as a program sets them."""
        limite = time.monotonic() + (self.ATTESA if attesa is None else attesa)
        while not condizione(self.modi()):
            if time.monotonic() > limite:
                raise AssertionError(f"terminal modes not as expected: {self.modi()}")
            time.sleep(0.005)


class Sessione(LatoMaster):
    """One run of a program on a new pseudo-terminal, under a minimal job-control shell."""

    def __init__(self, programma, ambiente_extra=None, file_uscita=None, ignorati=(),
                 file_ingresso=None, file_errore=None, capo_sessione=False, lanciatore=False,
                 battuto_prima=b"", colonne=None, terminale=None, genitore_andato=False,
                 righe=24, modi=None, non_bloccante=False):
        super().__init__(*(terminale or os.openpty()))
        if colonne:
            fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", righe, colonne, 0, 0))
        if modi:  # as stty before the program: a function of the modes
            termios.tcsetattr(self.slave, termios.TCSANOW, modi(termios.tcgetattr(self.slave)))
        # As an earlier program may leave it: the open file the program shares, non-blocking.
        os.set_blocking(self.slave, not non_bloccante)
        self.modi_iniziali = termios.tcgetattr(self.slave)
        ambiente = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm-256color"}
        ambiente.update(ambiente_extra or {})
        ambiente = {nome: valore for nome, valore in ambiente.items() if valore is not None}
        self.programma = programma
        self.percorso = percorso = getattr(OPZIONI, programma["nome"])
        argv = [percorso]
        if lanciatore:  # a script that starts it, then waits for Enter: sh is the job
            argv = ["/bin/sh", "-c", '"$0"; stato=$?; read riga; exit $stato', percorso]
        # Typed before the program starts: the terminal echoes it at once.
        self.scrivi(battuto_prima)
        lettura, scrittura = os.pipe()
        # genitore_andato: the job's parent waits for a byte here, then goes.
        self._congedo_letto, self._congedo = os.pipe()
        shell = os.fork()
        if shell == 0:
            self._shell(argv, ambiente, scrittura, lettura, file_uscita, ignorati,
                        file_ingresso, file_errore, capo_sessione, genitore_andato)
        os.close(scrittura)
        self.shell = shell
        self.stati = os.fdopen(lettura, "rb", buffering=0)
        self._riga_stati = b""
        self.genitore_andato = genitore_andato
        self.finito = False  # the job's end told
        riga = self.stato()
        assert riga.startswith("pid "), riga
        self.pid = int(riga.split()[1])

    def _shell(self, argv, ambiente, scrittura, lettura, file_uscita, ignorati,
               file_ingresso, file_errore, capo_sessione, genitore_andato):
        # Child process: becomes a session leader with the terminal, starts the job, reports.
        # capo_sessione: the job leads a session of its own on the terminal, as in a window a
        # desktop opens; its group is orphaned, and no one can continue it. genitore_andato: the
        # job's parent goes when told to (genitore_se_ne_va), leaving the program to init, its
        # group orphaned.
        try:
            os.close(self.master)
            os.close(lettura)
            os.close(self._congedo)
            os.setsid()
            if not capo_sessione:
                fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
            signal.signal(signal.SIGTTOU, signal.SIG_IGN)
            # The terminal's hangup goes to the session leader: this shell stays to report.
            signal.signal(signal.SIGHUP, signal.SIG_IGN)
            nipote_letto, nipote_scritto = os.pipe()
            figlio = os.fork()
            if figlio == 0:
                if capo_sessione:
                    os.setsid()
                    fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
                else:
                    os.setpgid(0, 0)
                    os.tcsetpgrp(self.slave, os.getpid())
                # As a job-control shell starts a job: Python's own ignored signals back to their
                # default, and those the tests were started with ignored (a script's "ctest &").
                for segnale in (signal.SIGTTOU, signal.SIGHUP, signal.SIGPIPE, signal.SIGXFSZ,
                                signal.SIGINT, signal.SIGQUIT):
                    signal.signal(segnale, signal.SIG_DFL)
                for segnale in ignorati:  # as nohup does
                    signal.signal(segnale, signal.SIG_IGN)
                resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
                for fd in (0, 1, 2):
                    os.dup2(self.slave, fd)
                if isinstance(file_uscita, int):  # a descriptor already open
                    os.dup2(file_uscita, 1)
                elif file_uscita:
                    uscita = os.open(file_uscita, os.O_WRONLY | os.O_CREAT | os.O_TRUNC
                                     | os.O_NOCTTY, 0o600)
                    os.dup2(uscita, 1)
                    os.close(uscita)
                if file_errore:
                    errore = os.open(file_errore, os.O_WRONLY | os.O_CREAT | os.O_TRUNC
                                     | os.O_NOCTTY, 0o600)
                    os.dup2(errore, 2)
                    os.close(errore)
                if isinstance(file_ingresso, int):  # a descriptor already open
                    os.dup2(file_ingresso, 0)
                elif file_ingresso:
                    ingresso = os.open(file_ingresso, os.O_RDONLY | os.O_NOCTTY)
                    os.dup2(ingresso, 0)
                    os.close(ingresso)
                os.close(self.slave)
                os.close(scrittura)
                if genitore_andato and os.fork() != 0:
                    os.read(self._congedo_letto, 1)
                    os._exit(0)
                if genitore_andato:  # the program's pid, for the shell to follow
                    os.write(nipote_scritto, f"{os.getpid()}\n".encode())
                os.execve(argv[0], argv, ambiente)
            if not capo_sessione:
                try:
                    os.setpgid(figlio, figlio)
                except OSError:
                    pass  # the job did it first
                os.tcsetpgrp(self.slave, figlio)

            def in_secondo_piano(*_):  # as bg does: the terminal back to the shell
                os.tcsetpgrp(self.slave, os.getpgrp())
                os.write(scrittura, b"dietro\n")
            signal.signal(signal.SIGUSR1, in_secondo_piano)
            os.write(scrittura, f"pid {figlio}\n".encode())
            if genitore_andato:  # its end is init's to collect: only that it ended is told
                programma = os.pidfd_open(int(os.read(nipote_letto, 32)))
                os.waitpid(figlio, 0)
                os.write(scrittura, b"genitore andato\n")
                select.select([programma], [], [])
                os.write(scrittura, b"fine ?\n")
                return
            # Its end is seen, not collected: until chiudi the job's pid and group stay its own,
            # and no other process can take the number and be killed in its place.
            while True:
                visto = os.waitid(os.P_PID, figlio,
                                  os.WEXITED | os.WSTOPPED | os.WCONTINUED | os.WNOWAIT)
                # A job that ends between the look and the taking leaves only its end, which
                # these do not take (ECHILD): it is the next report.
                if visto.si_code in (os.CLD_STOPPED, os.CLD_TRAPPED):
                    with contextlib.suppress(ChildProcessError):
                        os.waitid(os.P_PID, figlio, os.WSTOPPED | os.WNOHANG)
                    os.write(scrittura, b"fermo\n")
                elif visto.si_code == os.CLD_CONTINUED:
                    with contextlib.suppress(ChildProcessError):
                        os.waitid(os.P_PID, figlio, os.WCONTINUED | os.WNOHANG)
                    os.write(scrittura, b"ripreso\n")
                else:
                    uscita = visto.si_status if visto.si_code == os.CLD_EXITED else -visto.si_status
                    os.write(scrittura, f"fine {uscita}\n".encode())
                    while True:
                        signal.pause()
        finally:
            os._exit(0)

    def stato(self, attesa=ATTESA):
        """The shell's next report: 'pid N', 'fermo', 'ripreso' or 'fine STATUS'."""
        limite = time.monotonic() + attesa
        while b"\n" not in self._riga_stati:
            resto = limite - time.monotonic()
            if resto <= 0 or not select.select([self.stati], [], [], resto)[0]:
                raise AssertionError("no report from the job within the time allowed")
            parte = self.stati.read(256)
            if not parte:
                raise AssertionError("the shell ended without a report")
            self._riga_stati += parte
        riga, self._riga_stati = self._riga_stati.split(b"\n", 1)
        self.finito = self.finito or riga.startswith(b"fine")
        return riga.decode()

    def genitore_se_ne_va(self):
        """With genitore_andato: the program's parent exits now."""
        os.write(self._congedo, b"x")
        assert self.stato() == "genitore andato"

    def in_secondo_piano(self):
        """The shell takes the terminal back; the job, stopped, is then in the background."""
        os.kill(self.shell, signal.SIGUSR1)
        assert self.stato() == "dietro"

    def programmi(self):
        """The job's processes that run the program: the job itself, or the launcher's child."""
        return processi(self.percorso, gruppo=self.pid)

    def risvegli(self):
        return risvegli(self.programmi())

    def continua(self, prima=None, attesa=ATTESA):
        """True once the program waits again for input, having taken all it was sent (see
        di_nuovo_in_lettura); False if the job reports a stop or an end first."""
        limite = time.monotonic() + attesa
        while not di_nuovo_in_lettura(self.programmi(), prima):
            if not self.nessuno_stato(0):
                return False
            if time.monotonic() > limite:
                raise AssertionError("the program neither waits again for input nor ends")
            time.sleep(0.002)
        return self.nessuno_stato(0)

    def nessuno_stato(self, attesa):
        """True when the job reports nothing (keeps running, unstopped) for this long."""
        return not self._riga_stati and not select.select([self.stati], [], [], attesa)[0]

    def rimasto_per_la_shell(self):
        """The bytes typed but not read, that the shell would read next."""
        modi = self.modi()
        modi[3] &= ~termios.ICANON  # canonical mode would hide a line not ended
        termios.tcsetattr(self.slave, termios.TCSANOW, modi)
        rimasto = b""
        while select.select([self.slave], [], [], 0.1)[0]:
            rimasto += os.read(self.slave, 4096)
        return rimasto

    def risposto(self):
        """The usual answer given at the question; gives the offset after the invitation."""
        self.aspetta(self.programma["domanda"])
        self.scrivi(self.programma["risposta"] + b"\r")
        return self.in_pausa()

    def in_pausa(self):
        """Waits for the invitation and for the key wait to be armed; gives the offset after it."""
        dopo = self.aspetta(INVITO)
        self.tasto_atteso()
        return dopo

    def tasto_atteso(self):
        """The key wait armed: canonical mode and echo off."""
        self.aspetta_modi(lambda m: not m[3] & (termios.ICANON | termios.ECHO))

    def chiudi(self):
        # The job's group: the program, and its launcher. Its leader is not collected before
        # this, so the number is still its own; once its parent went, only until its end is told.
        while select.select([self.stati], [], [], 0)[0] and (parte := self.stati.read(256)):
            self._riga_stati += parte
        if not (self.genitore_andato and (self.finito or b"fine" in self._riga_stati)):
            try:
                os.killpg(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        os.kill(self.shell, signal.SIGKILL)
        os.waitpid(self.shell, 0)
        self.stati.close()
        os.close(self._congedo)
        os.close(self._congedo_letto)
        if self.master is not None:
            os.close(self.master)
        os.close(self.slave)

    def riaggancia(self):
        """The terminal goes away: its master side is closed."""
        os.close(self.master)
        self.master = None
