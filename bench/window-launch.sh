#!/usr/bin/env bash
# Launch to the first correct frame in a real window, under a virtual X server of its own:
# xframe starts the program, waits for its window to be mapped and for the window's pixels to
# equal the program's headless start screen (scaled), and reports the time since the start and
# the program's peak resident memory at that moment. Then HomeBank, opening a small file,
# measured the same way (its first frame being the last change before its window stays still
# for a second), when it is installed; the script installs it with apt-get when it can.
# Usage: bench/window-launch.sh BUILD_DIR   (RUNS repetitions, default 5; medians printed)
# Environment: NO_PEER=1 skips HomeBank.
set -euo pipefail
build="$(realpath "${1:?usage: window-launch.sh BUILD_DIR}")"
runs="${RUNS:-5}"
xframe="$build/bench/xframe"
program="$build/vellicor"
for need in "$xframe" "$program"; do
  [ -x "$need" ] || { echo "window launch: $need is not built; not measured"; exit 0; }
done
command -v Xvfb >/dev/null || { echo "window launch: Xvfb is missing; not measured"; exit 0; }

work="$(mktemp -d "${TMPDIR:-/tmp}/vcwindow.XXXXXX")"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/../tests/xwindow/xvfb.sh"
start_xvfb 1600x1200 >/dev/null ||
  { echo "window launch: no X server could be started; not measured"; exit 0; }
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export VELLICOR_DATA_DIR="${VELLICOR_DATA_DIR:-$build/data}"

# Medians of the lines "first_frame_ms N" and "peak_rss_kib N" of several xframe runs.
measure() {
  local name="$1"; shift
  local times=() peaks=() out
  for ((i = 0; i < runs; i++)); do
    if ! out="$("$xframe" launch "$@" 2>/dev/null)"; then
      echo "$name: not measured ($(tail -n 1 <<<"$out"))"; return 1
    fi
    times+=("$(sed -n 's/^first_frame_ms //p' <<<"$out")")
    peaks+=("$(sed -n 's/^peak_rss_kib //p' <<<"$out")")
  done
  median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END {
    print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
  local t p
  t="$(median "${times[@]}")"; p="$(median "${peaks[@]}")"
  printf '%s: launch to first correct frame %.1f ms, peak resident memory %.1f MiB\n' \
    "$name" "$t" "$(awk -v k="$p" 'BEGIN { print k / 1024 }')"
  echo "$t" >"$work/$name.ms"
}

mkdir "$work/vellicor"
cd "$work/vellicor"
# The tip a first start shows in the window would stand over the start screen the headless run
# shows; a user who turned tips off sees the start screen at once.
printf 'Tips at start = no;\n' >Vellic.cfg
printf 'screenshot %s\n' "$work/start.png" >start.txt
"$program" --headless --script start.txt >/dev/null 2>&1
rm -f errors.log
measure vellicor --expect "$work/start.png" --timeout 10000 -- "$program" || true

[ "${NO_PEER:-0}" = 1 ] && exit 0
if ! command -v homebank >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo -n)
  echo "installing HomeBank for the comparison (apt-get install homebank)"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    --no-install-recommends homebank >/dev/null 2>&1 || true
fi
if ! command -v homebank >/dev/null; then
  echo "homebank: not installed; the comparison is skipped"
  exit 0
fi
# A small file: one account, three transactions. A fresh home, so that no earlier session's
# windows or first-start dialogs come up.
mkdir -p "$work/homebank/home"
cat >"$work/homebank/small.xhb" <<'XHB'
<?xml version="1.0"?>
<homebank v="1.4" d="050602">
<properties title="bench" curr="1" auto_smode="1" auto_weekday="1"/>
<cur key="1" flags="0" iso="EUR" name="Euro" symb="€" syprf="0" dchar="," gchar="." frac="2" rate="0" mdate="0"/>
<account key="1" pos="1" type="1" curr="1" name="Household" initial="100" minimum="0" cheque1="0" cheque2="0"/>
<pay key="1" name="Grocer"/>
<cat key="1" name="Food"/>
<ope date="737425" amount="-12.5" account="1" paymode="4" st="1" payee="1" category="1" wording="Milk"/>
<ope date="737426" amount="-40" account="1" paymode="4" st="1" payee="1" category="1" wording="Bread"/>
<ope date="737427" amount="250" account="1" paymode="4" st="1" wording="Salary"/>
</homebank>
XHB
cd "$work/homebank"
HOME="$work/homebank/home" XDG_CONFIG_HOME="$work/homebank/home/.config" \
  measure homebank --settle 1000 --timeout 20000 -- homebank "$work/homebank/small.xhb" || true
if [ -s "$work/vellicor.ms" ] && [ -s "$work/homebank.ms" ]; then
  awk -v v="$(cat "$work/vellicor.ms")" -v h="$(cat "$work/homebank.ms")" 'BEGIN {
    printf "ratio homebank / vellicor, launch to first frame: %.1fx\n", h / v }'
fi
