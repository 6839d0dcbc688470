#!/usr/bin/env bash
# The X server goes away under a running program (the session ended, the remote display was
# lost): the program ends like a crash, and the next start restores every row it had booked
# from the recovery journal. Exit 77 (skipped) when no X server can be started here.
set -u
program="$1"
tool="$2"
export VELLICOR_DATA_DIR="$3"
command -v Xvfb >/dev/null || { echo "SKIPPED: Xvfb is not installed"; exit 77; }

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; cat "$work/errors.log" 2>/dev/null; exit 1; }

. "$(dirname "$0")/../xwindow/xvfb.sh"
start_xvfb 1600x1200 || { echo "SKIPPED: no X server could be started"; exit 77; }

cd "$work" || exit 1
printf 'date,code,income,expense,text\n2003-12-01,,100,,A\n' >a.csv
"$tool" import a.csv --into home.vcd --sheet cash >/dev/null || fail "import"
cat >typing.txt <<'SCRIPT'
key Ctrl+O
type home
key Enter
key F5
type 05.12.2003
key Tab
key Tab
key Tab
type 7.50
key Tab
type Tea
key Enter
type 01.11.2003
key Tab
key Tab
type 20
key Tab
key Tab
type Gift
key Enter
SCRIPT
# In a window the user takes over when the script ends: the program keeps running.
"$program" --script typing.txt >"$work/out.txt" 2>&1 &
app_pid=$!
for _ in $(seq 100); do
  [ -s .home.vcd.journal ] && break
  sleep 0.1
done
[ -s .home.vcd.journal ] || fail "no journal was written"
# The script's last line is done when the start picture's sheet shows the second row; the
# journal then holds both rows (each synced before the next key).
sleep 1
kill "$xvfb_pid"
xvfb_pid=""
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program kept running without its display"
app_pid=""

printf 'key Alt+R\nkey Ctrl+S\n' >restore.txt
"$program" --headless --script restore.txt || fail "restoring"
rows="$("$tool" export home.vcd --format csv --sheet cash | tail -n +2 | cut -d, -f1,5 | tr -d '\r' | tr '\n' ' ')"
[ "$rows" = "2003-11-01,Gift 2003-12-01,A 2003-12-05,Tea " ] || fail "restored rows: $rows"
[ -e .home.vcd.journal ] && fail "the save left the journal"
echo "lost display: every booked row restored"
