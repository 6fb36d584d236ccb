#!/usr/bin/env bash
# Draws each program's window as a person sees it: xterm on an Xvfb screen of its own, a typical
# answer typed, the window at the pause. Writes tagli-intero.png and tagli-decimali.png.
# Needs Xvfb, xterm, xdotool and ImageMagick's import.
#   docs/finestre.sh BUILD_DIR [OUTPUT_DIR]    (OUTPUT_DIR: docs/ beside this script)
set -euo pipefail
build=$(cd "$1" && pwd)
uscita=${2:-$(dirname "$0")}
lavoro=$(mktemp -d)
server=
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$lavoro"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$lavoro/schermo" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$lavoro/schermo" ] && break; sleep 0.1; done
[ -s "$lavoro/schermo" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$lavoro/schermo")"
unset NO_COLOR

# Waits up to 30 s for a command to succeed.
aspetta() {
  for _ in $(seq 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# The terminal's own colours are black and grey, so that the picture shows the program's.
finestra() {
  local programma=$1 righe=$2 risposta=$3
  xterm -geometry "48x$righe" -bg black -fg grey -b 0 \
    -e "$build/$programma" 2>/dev/null &
  local xterm=$!
  aspetta xdotool search --pid "$xterm" || { echo "$programma: no window" >&2; exit 1; }
  local id
  id=$(xdotool search --pid "$xterm" | head -n 1)
  xdotool windowfocus --sync "$id"
  sleep 0.5
  xdotool type --delay 30 "$risposta"
  xdotool key Return
  sleep 1
  local nome=${programma##*/}
  import -window "$id" -strip "png24:$uscita/$nome.png"
  xdotool key space
  wait "$xterm" || true
  echo "$uscita/$nome.png"
}

finestra intero/tagli-intero 16 388
finestra decimali/tagli-decimali 27 12.34
