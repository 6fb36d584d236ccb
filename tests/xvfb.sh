# A screen of its own for a script that opens windows. Sourced, it makes the folder $lavoro,
# starts Xvfb there and sets DISPLAY, removes both at the exit, and gives aspetta.
lavoro=$(mktemp -d)
server=
# The server is waited for: one that is still going away can remove the socket of the next one,
# which takes its display number as soon as its lock is gone.
cleanup() {
  [ -z "$server" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; } || true
  rm -rf "$lavoro"
}
trap cleanup EXIT

# Xvfb writes the display's number once it listens. -noreset: by default the server starts
# afresh whenever its last client leaves, and refuses the next one meanwhile ("Can't open
# display" from the xterm after a check, or after the first window closed).
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$lavoro/schermo" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$lavoro/schermo" ] && break; sleep 0.1; done
[ -s "$lavoro/schermo" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$lavoro/schermo")"
# Told, the server may still refuse a client for a moment ("Can't open display" from xterm, one
# start in ten): a client that can connect is the sign it is ready.
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done

# Waits up to 30 s for a command to succeed.
aspetta() {
  for _ in $(seq 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# The first window an xdotool search finds (its options given), focused once mapped: before,
# xdotool finds the window but cannot focus it. Gives its id; fails if none comes in 30 s.
a_fuoco() {
  aspetta xdotool search --onlyvisible "$@" || return 1
  local id
  id=$(xdotool search --onlyvisible "$@" | head -n 1)
  xdotool windowfocus --sync "$id" && echo "$id"
}
