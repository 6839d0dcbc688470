#!/usr/bin/env bash
# The program in a real SDL window under a virtual X server: xdotool opens the cashbook by its
# menu key, types an entry, saves it under a name and exits. The file must hold the entry.
# Exit 77 (skipped) when no X server can be started here.
set -u
program="$1"; tool="$2"; data="$3"
for t in Xvfb xdotool; do
  if ! command -v "$t" >/dev/null; then
    echo "SKIPPED: $t is not installed (tools/install-deps.sh installs it)"; exit 77
  fi
done
work="$(mktemp -d)"
xvfb_pid=""; app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
display=""
for n in $(seq 141 190); do
  { [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; } && continue
  Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  kill "$xvfb_pid" 2>/dev/null; xvfb_pid=""
done
if [ -z "$display" ]; then
  echo "SKIPPED: no X server could be started"; cat "$work/xvfb.log" 2>/dev/null; exit 77
fi
export DISPLAY="$display" SDL_VIDEODRIVER=x11 VELLICOR_DATA_DIR="$data"
# The X and GL libraries keep allocations until exit; the program's own leaks are caught by
# the headless sessions.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cd "$work"
"$program" >"$work/out" 2>"$work/err" </dev/null &
app_pid=$!
wid="$(timeout 15 xdotool search --sync --onlyvisible --name '^Vellicor$' | head -n 1)"
if [ -z "$wid" ]; then echo "FAILED: no window named Vellicor"; cat "$work/err"; exit 1; fi
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 0.5
# F5 cashbook; date, code, income, expense, text; F12 save as; the name; Ctrl+Q exit.
xdotool key --delay 60 F5
sleep 0.3
xdotool type --delay 40 "05.12.2003"
xdotool key --delay 60 Tab Tab
xdotool type --delay 40 "250"
xdotool key --delay 60 Tab Tab
xdotool type --delay 40 "Rent"
xdotool key --delay 60 Return
sleep 0.3
xdotool key --delay 60 F12
sleep 0.3
xdotool type --delay 40 "window"
xdotool key --delay 60 Return
sleep 0.5
xdotool key --delay 60 ctrl+q
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then echo "FAILED: the program did not end on Ctrl+Q"; exit 1; fi
wait "$app_pid"; rc=$?; app_pid=""
if [ "$rc" -ne 0 ]; then echo "FAILED: exit status $rc"; cat "$work/err"; exit 1; fi
rows="$("$tool" export window.vcd --format csv --sheet cash | tr -d '\r' | tail -n +2)"
if [ "$rows" != "2003-12-05,0,250,,Rent" ]; then
  echo "FAILED: window.vcd holds: $rows"; exit 1
fi
echo "the window session saved: $rows"
exit 0
