#!/usr/bin/env bash
# The program's real window under a virtual X server shows what the headless screen shows,
# pixel for pixel (scaled by a whole number, centred, black around it): the very first frame
# (nothing but black or the whole start screen may come before it), the cashbook after F5,
# full screen and back by Alt+Enter, and the screen after Restart (Ctrl+R). At scales 1, 2 and
# 3, without a window manager and with one (openbox).
# Usage: first-frame.sh PROGRAM XFRAME DATA_DIR. Exit 77 (skipped) when no X server can be
# started here or a tool is missing.
set -u
program="$(realpath "$1")"; xframe="$(realpath "$2")"; data="$(realpath "$3")"
for t in Xvfb xdotool; do
  if ! command -v "$t" >/dev/null; then
    echo "SKIPPED: $t is not installed (tools/install-deps.sh installs it)"; exit 77
  fi
done
if [ ! -x "$xframe" ]; then echo "SKIPPED: xframe was not built (no X11 development files)"; exit 77; fi
work="$(mktemp -d)"
xvfb_pid=""; wm_pid=""; app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/xvfb.sh"
# Room for a window at scale 3 (1920 x 1440) on the screen.
if ! start_xvfb 2560x1600; then echo "SKIPPED: no X server could be started"; exit 77; fi
export SDL_VIDEODRIVER=x11 VELLICOR_DATA_DIR="$data"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# The screens the headless program shows for the same keys.
mkdir "$work/headless"
cd "$work/headless" || exit 1
printf '%s\n' "screenshot $work/start.png" "key F5" "screenshot $work/cash.png" "key Ctrl+R" \
  "screenshot $work/restart.png" >keys.txt
if ! "$program" --headless --script keys.txt >/dev/null 2>&1 || [ ! -s "$work/restart.png" ]; then
  echo "FAILED: the headless screens could not be made"; exit 1
fi

failures=0
fail() { echo "FAILED ($label): $*"; failures=$((failures + 1)); }
# Waits up to 5 s for the window to show a screen.
expect_screen() {
  local what="$1" screen="$2" out
  if ! out="$(XFRAME_KEEP="$work/$label-$what.png" "$xframe" compare "$wid" "$screen" \
    --timeout 5000)"; then
    fail "$what: $out"; return 1
  fi
}

session() {
  local scale="$1"
  label="${wm:-no window manager}, scale $scale"
  mkdir -p "$work/run-$wm-$scale"
  cd "$work/run-$wm-$scale" || exit 1
  # The tip a first start shows would stand over the start screen the headless run shows.
  printf 'Tips at start = no;\n' >Vellic.cfg
  local out
  local try
  for try in 1 2 3; do
    out="$(XFRAME_KEEP="$work/$label-first.png" "$xframe" launch --expect "$work/start.png" \
      --strict --keep --timeout 15000 -- "$program" --scale "$scale" 2>/dev/null)"
    # A server busy with the other tests of a parallel run may refuse a connection for a
    # moment; that is no finding about the window.
    grep -q "cannot open the X display" <<<"$out" || break
    sleep 1
  done
  wid="$(sed -n 's/^window //p' <<<"$out")"
  app_pid="$(sed -n 's/^pid //p' <<<"$out")"
  if [ -z "$wid" ] || [ -z "$app_pid" ]; then fail "the first frame: $out"; return; fi
  local width
  width="$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^WIDTH=//p')"
  [ "$width" = $((640 * scale)) ] || fail "the window is $width pixels wide, not $((640 * scale))"
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  sleep 0.3
  xdotool key F5
  if expect_screen cashbook "$work/cash.png"; then
    xdotool key alt+Return
    sleep 0.5
    expect_screen "full screen" "$work/cash.png"
    xdotool key alt+Return
    sleep 0.5
    expect_screen "full screen and back" "$work/cash.png"
    width="$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^WIDTH=//p')"
    [ "$width" = $((640 * scale)) ] ||
      fail "back from full screen the window is $width pixels wide, not $((640 * scale))"
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
    xdotool key ctrl+r
    sleep 0.3
    expect_screen restart "$work/restart.png"
  fi
  kill -9 "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; app_pid=""
  echo "checked: $label"
}

wm=""
for scale in 1 2 3; do session "$scale"; done
if ! command -v openbox >/dev/null; then
  echo "SKIPPED (after the checks without one): openbox is not installed (tools/install-deps.sh installs it)"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 1
wm=openbox
for scale in 1 2 3; do session "$scale"; done
if [ "$failures" -ne 0 ]; then echo "FAILED: $failures checks"; exit 1; fi
echo "every frame matched the headless screen"
exit 0
