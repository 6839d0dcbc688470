#!/usr/bin/env bash
# Starts a virtual X server, runs the probe in it, types and clicks with xdotool and checks that
# exactly the expected key codes and button events arrive. Exit 77 (skipped) when no X server
# can be started here.
set -u
probe="$1"
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
done

work="$(mktemp -d)"
xvfb_pid=""
probe_pid=""
cleanup() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/xvfb.sh"
if ! start_xvfb 1600x1200; then echo "SKIPPED: no X server could be started"; exit 77; fi
export SDL_VIDEODRIVER=x11
# Under the leak checker the X, D-Bus and GL libraries that SDL loads report their own
# allocations kept until exit; the program's code is leak-checked by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

"$probe" >"$work/out" 2>"$work/err" &
probe_pid=$!
for _ in $(seq 100); do
  grep -q '^ready$' "$work/out" && break
  kill -0 "$probe_pid" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q '^ready$' "$work/out"; then
  echo "FAILED: the probe did not open its window"; cat "$work/out" "$work/err"
  exit 1
fi

wid="$(timeout 10 xdotool search --sync --onlyvisible --name '^Vellicor$' | head -n 1)"
if [ -z "$wid" ]; then
  echo "FAILED: no window named Vellicor"; exit 1
fi
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 0.3
xdotool key --delay 80 a Return shift+Tab alt+o F1 Up
# Window pixel (201, 101) at scale 2 is screen pixel (100, 50).
xdotool mousemove --window "$wid" 201 101
sleep 0.2
xdotool click 1
sleep 0.2
xdotool mousemove --window "$wid" 601 401
sleep 0.2
xdotool click 3
sleep 0.2
xdotool key Escape

for _ in $(seq 100); do
  kill -0 "$probe_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$probe_pid" 2>/dev/null; then
  echo "FAILED: the probe did not end on Esc"; cat "$work/out"; exit 1
fi
wait "$probe_pid"; rc=$?; probe_pid=""

expected="$work/expected"
cat >"$expected" <<'END'
ready
key 0x0061
key 0x000A
key 0x0F00
key 0x1800
key 0x3B00
key 0x4800
mouse 2 1 100 50
mouse 4 0 100 50
mouse 8 2 300 200
mouse 16 0 300 200
key 0x001B
END
if [ $rc -ne 0 ] || ! diff -u "$expected" "$work/out"; then
  echo "FAILED: the probe (exit $rc) received other events than expected"
  cat "$work/err"
  exit 1
fi
echo "the window received: $(grep -c '' "$work/out") expected lines"
exit 0
