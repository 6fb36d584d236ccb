#!/usr/bin/env bash
# Each program started from its desktop entry as a desktop starts it: dex opens xterm on an Xvfb
# screen, the window takes the program's title, takes the answer typed with xdotool, stays open
# at the pause, and closes after one key; Ctrl-Z there stops nothing, and what was typed before it,
# which the terminal throws away, is gone from the window too. xterm logs what it receives, for
# the tables, and prints its screen (40 rows, for all of them) on Ctrl-F12. Then, in a window as
# narrow as the question, the answer starts the next row.
#   scrivania.sh INSTALL_TREE
set -Eeuo pipefail
# A command that fails where no check expects it still says so, with where.
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" failed"' ERR
installato=$1
# shellcheck source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"
fallito=0
manca() { echo "FAIL: $*"; fallito=1; }

ln -s "$installato" "$lavoro/prefisso"  # the install tree, made beforehand for every check

# The xterm dex finds first on the PATH logs to a file; the programs come from the install.
xterm_vero=$(command -v xterm)  # the narrow window below logs nothing, to no file
mkdir "$lavoro/comandi"
printf '#!/bin/sh\nexec %q -l -lf "$TAGLI_REGISTRO" -geometry 80x40 -xrm "XTerm*printerCommand: cat > $TAGLI_SCHERMO" -xrm "XTerm*printAttributes: 0" -xrm "XTerm*printerAutoClose: true" -xrm "XTerm*VT100.translations: #override Ctrl<Key>F12: print()" "$@"\n' \
  "$xterm_vero" > "$lavoro/comandi/xterm"
chmod +x "$lavoro/comandi/xterm"
export PATH="$lavoro/comandi:$lavoro/prefisso/bin:$PATH" HOME="$lavoro" XDG_DATA_DIRS="$lavoro/prefisso/share"
unset NO_COLOR

finestra_chiusa() { ! xdotool search --name "$1"; }
# The installed program, asleep in the pause's pselect (its number on x86_64 and aarch64).
al_tasto() {
  local pid chiamata attesa=270
  [ "$(uname -m)" = aarch64 ] && attesa=72
  for pid in $(pgrep -x "$1"); do
    [ "$(readlink -f "/proc/$pid/exe")" = "$(readlink -f "$lavoro/prefisso/bin/$1")" ] || continue
    read -r chiamata _ <"/proc/$pid/syscall" && [ "$chiamata" = "$attesa" ] && return 0
  done
  return 1
}
# A printed screen with two rows at least.
stampato() { [ "$(wc -l <"$1" 2>/dev/null || echo 0)" -ge 2 ]; }
# The question written again on its row, after the echo of Ctrl-Z.
dopo_ctrl_z() { [ "$(grep -o "$1" "$TAGLI_REGISTRO" | wc -l)" -ge 2 ]; }

prova() {
  local programma=$1 titolo=$2 domanda=$3 risposta=$4 tabella=$5
  export TAGLI_REGISTRO="$lavoro/$programma.log" TAGLI_SCHERMO="$lavoro/$programma.finestra"
  local nome="^${titolo//[()]/\\&}\$"
  dex --term xterm "$lavoro/prefisso/share/applications/$programma.desktop" >"$lavoro/dex.log" 2>&1 &
  local lancio=$!
  local finestra
  finestra=$(a_fuoco --name "$nome") \
    || { manca "$programma: no window titled '$titolo'; dex said: $(cat "$lavoro/dex.log"); the terminal got: $(cat -v "$TAGLI_REGISTRO" 2>&1 || true)"; return; }
  aspetta grep -q ": " "$TAGLI_REGISTRO" || { manca "$programma: no question shown"; return; }
  # Ctrl-Z, as a Windows user types it: the program leads the window's session, and no shell
  # there could continue it. The terminal throws away the 12 typed before it: the question is
  # written again on a row of its own, and the answer after it is what is read.
  xdotool type --delay 20 12
  xdotool key ctrl+z
  aspetta dopo_ctrl_z "$domanda" || { manca "$programma: the question not written again after Ctrl-Z"; return; }
  xdotool type --delay 20 "$risposta"
  xdotool key Return
  aspetta grep -q "Premere un tasto per continuare" "$TAGLI_REGISTRO" \
    || { manca "$programma: no pause after the answer: $(cat -v "$TAGLI_REGISTRO")"; return; }
  grep -q "$tabella" "$TAGLI_REGISTRO" || manca "$programma: the answer was not split: $(cat -v "$TAGLI_REGISTRO")"
  # The window shows the discarded 12 with its ^Z, then the question again with the answer
  # that was split after it.
  xdotool key ctrl+F12
  aspetta grep -q "Premere un tasto" "$TAGLI_SCHERMO" || { manca "$programma: the window printed no screen: $(cat -A "$TAGLI_SCHERMO")"; return; }
  local risposte
  risposte=$(grep "$domanda" "$TAGLI_SCHERMO" | sed 's/ *$//; s/^[^:]*: //' | paste -sd ' ')
  [ "$risposte" = "12^Z $risposta" ] \
    || manca "$programma: the question's rows are not 12^Z, then $risposta: $(cat -A "$TAGLI_SCHERMO")"
  # At the pause the program waits for the key, and the window is still there.
  aspetta al_tasto "$programma" || { manca "$programma: not waiting for the key"; return; }
  xdotool search --name "$nome" >/dev/null || { manca "$programma: the window closed before the key"; return; }
  xdotool key space
  aspetta finestra_chiusa "$nome" || manca "$programma: the window stayed open after the key"
  wait "$lancio" || true
}

# A window exactly as wide as the question: the question ends on the margin, where xterm waits
# for the next character to wrap. Clearing to the end of the line there would cancel the wait,
# and the answer's first digit would overwrite the question's last column. xterm prints its
# screen to a file on ESC [ i.
margine() {
  local programma=$1 domanda=$2 risposta=$3
  local schermo="$lavoro/$programma.schermo" registro="$lavoro/$programma.margine.log"
  "$xterm_vero" -geometry "${#domanda}x40" -l -lf "$registro" \
    -xrm "XTerm*printerCommand: cat > '$schermo'" -xrm 'XTerm*printAttributes: 0' \
    -e sh -c "$programma; printf '\\033[i'; read riga" 2>/dev/null &
  local finestra_xterm=$!
  local finestra
  finestra=$(a_fuoco --pid "$finestra_xterm") || { manca "$programma: no narrow window"; return; }
  aspetta grep -qF "$domanda" "$registro" || { manca "$programma: no question in the narrow window"; return; }
  xdotool type --delay 20 "$risposta"
  xdotool key Return
  aspetta grep -q "Premere un tasto" "$registro" || { manca "$programma: no pause in the narrow window"; return; }
  xdotool key space
  # The screen printed whole: the question's row and the answer's.
  aspetta stampato "$schermo" \
    || { manca "$programma: the narrow window printed no screen"; return; }
  xdotool key Return  # the window's shell ends, and the window with it
  wait "$finestra_xterm" || true
  local righe
  righe=$(head -n 2 "$schermo")
  [ "$righe" = "$domanda"$'\n'"$risposta" ] \
    || manca "$programma: at ${#domanda} columns the screen begins: $(cat -A <<<"$righe")"
}

margine tagli-intero "Dammi lo stipendio   : " 388
margine tagli-decimali "Inserisci la cifra da suddividere : " 12.34

prova tagli-intero "SUDDIVISIONE IMPORTO IN TAGLI EURO (CIFRA INTERA)" "Dammi lo stipendio" 34 "    2 da   2"
prova tagli-decimali "SUDDIVISIONE IMPORTO IN TAGLI EURO (CIFRA CON DECIMALI)" "Inserisci la cifra" 34.56 " 1 da 0.05"

[ "$fallito" -eq 0 ] && echo "started from the desktop entries: ok"
exit "$fallito"
