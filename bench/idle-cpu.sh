#!/usr/bin/env bash
# CPU time an idle program uses over 5 seconds: starts build/vellicor in a window (under a
# virtual X server when no display is set), waits until it is up, and reads its user and system
# ticks from /proc before and after 5 s without input. An event loop that blocks uses next to
# nothing; a busy loop shows up as about 5 s.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$root/build/vellicor}")"
work="$(mktemp -d)"
xvfb_pid=""; app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 191 230); do
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    [ -e "/tmp/.X11-unix/X$n" ] && { export DISPLAY=":$n"; break; }
    kill "$xvfb_pid" 2>/dev/null || true; xvfb_pid=""
  done
fi
[ -n "${DISPLAY:-}" ] || { echo "no display and no Xvfb"; exit 1; }
export VELLICOR_DATA_DIR="${VELLICOR_DATA_DIR:-$root/build/data}"
cd "$work"
"$program" >"$work/out" 2>"$work/err" </dev/null &
app_pid=$!
sleep 2
kill -0 "$app_pid" 2>/dev/null || { echo "the program ended:"; cat "$work/err"; exit 1; }
ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
hz="$(getconf CLK_TCK)"
before="$(ticks)"
sleep 5
after="$(ticks)"
echo "idle CPU over 5 s: $(( (after - before) * 1000 / hz )) ms"
