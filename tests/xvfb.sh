# A screen of its own for a script that opens windows. Sourced, it makes the folder $lavoro,
# starts Xvfb there and sets DISPLAY, removes both at the exit, and gives aspetta.
lavoro=$(mktemp -d)
server=
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$lavoro"
}
trap cleanup EXIT

# Xvfb writes the display's number once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$lavoro/schermo" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$lavoro/schermo" ] && break; sleep 0.1; done
[ -s "$lavoro/schermo" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$lavoro/schermo")"

# Waits up to 30 s for a command to succeed.
aspetta() {
  for _ in $(seq 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}
