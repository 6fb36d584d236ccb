#!/usr/bin/env bash
# Draws each program's window as a person sees it: xterm on an Xvfb screen of its own, a typical
# answer typed, the window at the pause. Writes tagli-intero.png and tagli-decimali.png.
# Needs Xvfb, xterm, xdotool and ImageMagick's import.
#   docs/finestre.sh BUILD_DIR [OUTPUT_DIR]    (OUTPUT_DIR: docs/ beside this script)
set -euo pipefail
build=$(cd "$1" && pwd)
uscita=${2:-$(dirname "$0")}
# shellcheck source=../tests/xvfb.sh
. "$(dirname "$0")/../tests/xvfb.sh"
unset NO_COLOR

# The terminal's own colours are black and grey, so that the picture shows the program's. xterm
# logs what it receives: the question, then the invitation, are waited for there.
finestra() {
  local programma=$1 righe=$2 risposta=$3
  local nome=${programma##*/}
  local registro="$lavoro/$nome.log"
  xterm -geometry "48x$righe" -bg black -fg grey -b 0 -l -lf "$registro" \
    -e "$build/$programma" 2>/dev/null &
  local xterm=$!
  local id
  id=$(a_fuoco --pid "$xterm") || { echo "$programma: no window" >&2; exit 1; }
  aspetta grep -q ": " "$registro" || { echo "$programma: no question" >&2; exit 1; }
  xdotool type --delay 30 "$risposta"
  xdotool key Return
  aspetta grep -q "Premere un tasto" "$registro" || { echo "$programma: no pause" >&2; exit 1; }
  import -window "$id" -strip "png24:$uscita/$nome.png"
  xdotool key space
  wait "$xterm" || true
  echo "$uscita/$nome.png"
}

finestra intero/tagli-intero 16 388
finestra decimali/tagli-decimali 27 12.34
