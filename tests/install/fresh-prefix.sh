#!/usr/bin/env bash
# cmake --install into a fresh prefix, then the installed program run from a folder outside
# the checkout and the build, headless: it finds its data in PREFIX/share/vellicor (also after
# the prefix is moved), shows the same start screen as the built program, and the desktop
# launcher starts it in the user's data folder. The desktop entry, icon and man pages are
# where desktops and man look for them.
# Usage: fresh-prefix.sh BUILD_DIR
set -u
build="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
# Nothing may point the installed program at the build's data.
unset VELLICOR_DATA_DIR VELLICOR_HOME

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
for f in bin/vellicor bin/vellicor-tool share/vellicor/language.dat share/vellicor/manual.en \
  share/vellicor/image5.bmp share/applications/vellicor.desktop \
  share/icons/hicolor/scalable/apps/vellicor.svg share/man/man1/vellicor.1 \
  share/man/man1/vellicor-tool.1 libexec/vellicor/vellicor-desktop; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
grep -q '^\.TH VELLICOR 1' "$prefix/share/man/man1/vellicor.1" || fail "vellicor.1 is no man page"
grep -q '^\.TH VELLICOR-TOOL 1' "$prefix/share/man/man1/vellicor-tool.1" ||
  fail "vellicor-tool.1 is no man page"
launcher="$(sed -n 's/^Exec=//p' "$prefix/share/applications/vellicor.desktop")"
[ "$launcher" = "$prefix/libexec/vellicor/vellicor-desktop" ] ||
  fail "the desktop entry starts '$launcher'"
grep -q '^Icon=vellicor$' "$prefix/share/applications/vellicor.desktop" ||
  fail "the desktop entry names no icon"

# The start screen of the built program, for comparison.
printf 'screenshot start.png\n' >"$work/start.txt"
mkdir "$work/built"
(cd "$work/built" && VELLICOR_DATA_DIR="$build/data" "$build/vellicor" --headless \
  --script "$work/start.txt") >/dev/null 2>&1
[ -s "$work/built/start.png" ] || fail "the built program made no screenshot"

# Runs PROGRAM headless in a fresh folder of its own with the script $script (the start
# screen's by default); "$here" is that folder.
run_in() {
  here="$work/$1"; shift
  mkdir -p "$here"
  (cd "$here" && "$@" --headless --script "${script:-$work/start.txt}") >"$work/out" 2>&1
}

run_in installed "$prefix/bin/vellicor" || { cat "$work/out"; fail "the installed program"; }
cmp -s "$here/start.png" "$work/built/start.png" ||
  fail "the installed program's start screen differs from the built one's"
if grep -qi "unable to open\|cannot open\|not found" "$here/errors.log"; then
  cat "$here/errors.log"; fail "the installed program missed a file"
fi

# In Czech: the language, the Czech manual down to its last line and the tips are the built
# program's, in a headless run and in a real window under a virtual X server.
printf '%s\n' 'key F1' 'screenshot help.png' 'key PgDn 100' 'key Down 100' 'screenshot end.png' \
  'key Esc' 'key Alt+E' 'screenshot menu.png' 'key Esc' 'key Ctrl+T' 'screenshot tip.png' 'key Esc' \
  'key Ctrl+Q' \
  >"$work/czech.txt"
czech_shots="help end menu tip"
czech_in() {
  mkdir -p "$work/$1"
  printf 'Cesky\nTips at start = no;\n' >"$work/$1/Vellic.cfg"
}
czech_in czech-built
script="$work/czech.txt" run_in czech-built env VELLICOR_DATA_DIR="$build/data" "$build/vellicor" ||
  { cat "$work/out"; fail "the built program in Czech"; }
czech_in czech
script="$work/czech.txt" run_in czech "$prefix/bin/vellicor" ||
  { cat "$work/out"; fail "the installed program in Czech"; }
for shot in $czech_shots; do
  cmp -s "$work/czech/$shot.png" "$work/czech-built/$shot.png" ||
    fail "the installed program's Czech $shot.png differs from the built one's"
done
if command -v Xvfb >/dev/null; then
  . "$(dirname "$0")/../xwindow/xvfb.sh"
  if start_xvfb 1280x1024; then
    czech_in window
    # The X and GL libraries keep allocations until exit; the program's own leaks are caught by
    # the headless runs.
    (cd "$work/window" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      SDL_VIDEODRIVER=x11 timeout 30 "$prefix/bin/vellicor" --script \
      "$work/czech.txt") >"$work/out" 2>&1
    status=$?
    kill "$xvfb_pid" 2>/dev/null
    [ "$status" -eq 0 ] || { cat "$work/out"; fail "the installed program in a window: $status"; }
    for shot in $czech_shots; do
      cmp -s "$work/window/$shot.png" "$work/czech-built/$shot.png" ||
        fail "the installed program's window shows another $shot.png"
    done
  else
    echo "no X server here: the window is not tried"
  fi
fi

# Moved elsewhere, it still finds its data beside itself, and it is that data it shows: with
# the start picture taken away there, the screen has none (the build's picture is not used).
mv "$prefix" "$work/moved"
prefix="$work/moved"
run_in moved "$prefix/bin/vellicor" || { cat "$work/out"; fail "the moved program"; }
cmp -s "$here/start.png" "$work/built/start.png" || fail "the moved program shows another screen"
mv "$prefix/share/vellicor/image5.bmp" "$work/image5.bmp"
run_in nopicture "$prefix/bin/vellicor" || { cat "$work/out"; fail "without the picture"; }
if cmp -s "$here/start.png" "$work/built/start.png"; then
  fail "without its installed picture the program still shows it: the data came from elsewhere"
fi
mv "$work/image5.bmp" "$prefix/share/vellicor/image5.bmp"
# Likewise the manual: without the prefix's Czech one the help shows the English manual.
mv "$prefix/share/vellicor/manual.cs" "$work/manual.cs"
czech_in nomanual
script="$work/czech.txt" run_in nomanual "$prefix/bin/vellicor" ||
  { cat "$work/out"; fail "without the Czech manual"; }
if cmp -s "$here/help.png" "$work/czech-built/help.png"; then
  fail "without its installed Czech manual the program still shows it: it came from elsewhere"
fi
mv "$work/manual.cs" "$prefix/share/vellicor/manual.cs"

# The tool from the prefix.
(cd "$work" && "$prefix/bin/vellicor-tool" new fresh.vcd && "$prefix/bin/vellicor-tool" check \
  fresh.vcd) >"$work/out" 2>&1 || { cat "$work/out"; fail "the installed vellicor-tool"; }

# The desktop launcher: the user's data folder is made and the program runs in it.
mkdir "$work/home"
(cd / && HOME="$work/home" "$prefix/libexec/vellicor/vellicor-desktop" --headless --script \
  "$work/start.txt") >"$work/out" 2>&1 || { cat "$work/out"; fail "the desktop launcher"; }
[ -s "$work/home/Vellicor/start.png" ] && [ -e "$work/home/Vellicor/errors.log" ] ||
  fail "the desktop launcher did not run the program in ~/Vellicor"
(cd / && HOME="$work/home" VELLICOR_HOME="$work/money" \
  "$prefix/libexec/vellicor/vellicor-desktop" --headless --script "$work/start.txt") \
  >"$work/out" 2>&1 || { cat "$work/out"; fail "the desktop launcher with VELLICOR_HOME"; }
[ -s "$work/money/start.png" ] || fail "the desktop launcher did not use VELLICOR_HOME"
echo "installed, run from outside the checkout (in Czech too, headless and in a window), moved," \
  "and started by the desktop launcher"
