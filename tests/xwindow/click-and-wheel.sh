#!/usr/bin/env bash
# The mouse in the program's real window under a virtual X server, at the default scale 2: the
# wheel turned away from the user over the cashbook shows the page before, as PgUp does, and
# a click on a cell of that page puts the cursor there, so that what is typed then replaces
# that cell's text. The saved file must hold both changes.
# Usage: click-and-wheel.sh PROGRAM TOOL DATA_DIR. Exit 77 (skipped) when no X server can be
# started here or xdotool is missing.
set -u
program="$(realpath "$1")"; tool="$(realpath "$2")"; data="$(realpath "$3")"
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
. "$(dirname "$0")/xvfb.sh"
if ! start_xvfb 1600x1200; then echo "SKIPPED: no X server could be started"; exit 77; fi
export SDL_VIDEODRIVER=x11 VELLICOR_DATA_DIR="$data"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cd "$work" || exit 1
printf 'Tips at start = no;\n' >Vellic.cfg
# 30 cashbook entries E1 .. E30, one a day from 1 January 2003.
{
  echo "date,code,income,expense,text"
  for i in $(seq 30); do
    m=$(( (i - 1) / 28 + 1 )); d=$(( (i - 1) % 28 + 1 ))
    printf '2003-%02d-%02d,,%d,,E%d\n' "$m" "$d" "$i" "$i"
  done
} >entries.csv
"$tool" import entries.csv --into home.vcd --sheet cash >/dev/null || { echo "FAILED: import"; exit 1; }

"$program" >"$work/out" 2>"$work/err" </dev/null &
app_pid=$!
wid="$(timeout 15 xdotool search --sync --onlyvisible --name '^Vellicor' | head -n 1)"
if [ -z "$wid" ]; then echo "FAILED: no Vellicor window"; cat "$work/err"; exit 1; fi
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 0.5
xdotool key --delay 60 ctrl+o
sleep 0.3
xdotool type --delay 40 "home"
xdotool key --delay 60 Return
sleep 0.5
xdotool key --delay 60 F5
sleep 0.3
# The cashbook shows its last page (entries 22 to 30). Button 4 is the wheel turned away from
# the user: the first page. Screen pixels are doubled in the window.
xdotool mousemove --window "$wid" 600 400 click 4
sleep 0.3
# The description cell of the first row (screen x 415.., rows every 19 pixels from y 54).
xdotool mousemove --window "$wid" 900 124 click 1
sleep 0.3
xdotool type --delay 40 "Clicked"
xdotool key --delay 60 Return
sleep 0.3
# The third row's income: the entry E3 gets 33.
xdotool mousemove --window "$wid" 330 200 click 1
sleep 0.3
xdotool type --delay 40 "33"
xdotool key --delay 60 Return
sleep 0.3
xdotool key --delay 60 ctrl+s
sleep 0.5
xdotool key --delay 60 ctrl+q
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then echo "FAILED: the program did not end on Ctrl+Q"; exit 1; fi
wait "$app_pid"; rc=$?; app_pid=""
if [ "$rc" -ne 0 ]; then echo "FAILED: exit status $rc"; cat "$work/err"; exit 1; fi
rows="$("$tool" export home.vcd --format csv --sheet cash | tr -d '\r' | tail -n +2)"
first="$(printf '%s\n' "$rows" | sed -n 1p)"; third="$(printf '%s\n' "$rows" | sed -n 3p)"
count="$(printf '%s\n' "$rows" | wc -l)"
if [ "$first" != "2003-01-01,0,1,,Clicked" ] || [ "$third" != "2003-01-03,0,33,,E3" ] ||
   [ "$count" -ne 30 ]; then
  echo "FAILED: home.vcd holds:"; printf '%s\n' "$rows"; exit 1
fi
echo "the wheel and the clicks changed: $first / $third"
