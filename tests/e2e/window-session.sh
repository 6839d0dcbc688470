#!/usr/bin/env bash
# The program in a real SDL window under a virtual X server: xdotool opens the cashbook by its
# menu key, types an entry, saves it under a name and exits. The file must hold the entry.
# Then the window's close button, as the window manager sends it (a WM_DELETE_WINDOW message;
# there is no window manager here, so a small helper sends it the way one would): with a booked
# entry the program asks first; Cancel keeps it running, No ends it without a file, Yes saves
# under the name asked for; with nothing changed it ends at once; with a dialog open the
# question comes in front of it.
# Exit 77 (skipped) when no X server can be started here, or when python3 is missing for the
# close requests (after the first part has run).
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
. "$(dirname "$0")/../xwindow/xvfb.sh"
if ! start_xvfb 1600x1200; then echo "SKIPPED: no X server could be started"; exit 77; fi
export SDL_VIDEODRIVER=x11 VELLICOR_DATA_DIR="$data"
# The X and GL libraries keep allocations until exit; the program's own leaks are caught by
# the headless sessions.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cd "$work"
# A user's first start shows a tip; this session types into the sheet at once.
printf 'Tips at start = no;\n' >Vellic.cfg
"$program" >"$work/out" 2>"$work/err" </dev/null &
app_pid=$!
wid="$(timeout 15 xdotool search --sync --onlyvisible --name '^Vellicor - ' | head -n 1)"
if [ -z "$wid" ]; then echo "FAILED: no Vellicor window"; cat "$work/err"; exit 1; fi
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
# The title says where the user is: the file (none yet), the mark of a change, the sheet.
title_is() {
  local seen=""
  for _ in $(seq 50); do seen="$(xdotool getwindowname "$wid")"; [ "$seen" = "$1" ] && return 0; sleep 0.1; done
  echo "FAILED: the window's title is '$seen', not '$1'"; exit 1
}
title_is "Vellicor - unnamed* - Cashbook"
xdotool key --delay 60 F12
sleep 0.3
xdotool type --delay 40 "window"
xdotool key --delay 60 Return
sleep 0.5
title_is "Vellicor - window.vcd - Cashbook"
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

if ! command -v python3 >/dev/null; then
  echo "SKIPPED: the close requests need python3"; exit 77
fi
# x11.py close WINDOW: the close button's message; x11.py pixel WINDOW X Y: RRGGBB of a pixel.
cat >"$work/x11.py" <<'PYTHON'
import ctypes, ctypes.util, sys
x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetImage.restype = ctypes.c_void_p
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
class Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint8))]
d = x.XOpenDisplay(None)
if not d:
    sys.exit("cannot open the display")
what, window = sys.argv[1], int(sys.argv[2])
if what == "close":
    e = Event()
    e.xclient.type = 33  # ClientMessage
    e.xclient.window = window
    e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
    e.xclient.format = 32
    e.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
    if not x.XSendEvent(d, window, 0, 0, ctypes.byref(e)):
        sys.exit("the close request could not be sent")
    x.XFlush(d)
elif what == "pixel":
    image = x.XGetImage(d, window, int(sys.argv[3]), int(sys.argv[4]), 1, 1, 0xFFFFFFFF, 2)
    if not image:
        sys.exit("cannot read the window")
    p = ctypes.cast(image, ctypes.POINTER(Image)).contents.data  # 32-bit BGRX
    print("%02X%02X%02X" % (p[2], p[1], p[0]))
x.XCloseDisplay(d)
PYTHON

# Starts the program in a fresh folder of its own and waits for its window ($wid).
start() {
  mkdir "$work/$1"; cd "$work/$1" || exit 1
  printf 'Tips at start = no;\n' >Vellic.cfg
  "$program" >out 2>err </dev/null &
  app_pid=$!
  wid="$(timeout 15 xdotool search --sync --onlyvisible --name '^Vellicor - ' | head -n 1)"
  if [ -z "$wid" ]; then echo "FAILED ($1): no Vellicor window"; cat err; exit 1; fi
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
  sleep 0.5
  # The screen is scaled by a whole number into the window.
  scale=$(( $(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^WIDTH=//p') / 640 ))
}
# The cashbook and one entry (date, expense, text), booked by leaving its row with Tab.
book_entry() {
  xdotool key --delay 60 F5
  sleep 0.3
  xdotool type --delay 40 "06.12.2003"
  xdotool key --delay 60 Tab Tab Tab
  xdotool type --delay 40 "12.5"
  xdotool key --delay 60 Tab
  xdotool type --delay 40 "Milk"
  xdotool key --delay 60 Tab
  sleep 0.3
}
close_window() {
  python3 "$work/x11.py" close "$wid" || { echo "FAILED ($1): no close request"; exit 1; }
}
# The colour at screen pixel (300, 190): the grey of the question box, or the white of the
# cashbook's empty rows.
spot() { python3 "$work/x11.py" pixel "$wid" $((300 * scale)) $((190 * scale)); }
box=AAAAAA; sheet=FFFFFF
# Waits up to 5 s for the spot to show a colour.
expect_spot() {
  local seen=""
  for _ in $(seq 50); do seen="$(spot)"; [ "$seen" = "$2" ] && return 0; sleep 0.1; done
  echo "FAILED ($1): the window shows $seen at the question's place, not $2"; exit 1
}
expect_running() {
  sleep 0.5
  if ! kill -0 "$app_pid" 2>/dev/null; then echo "FAILED ($1): the program ended"; exit 1; fi
}
expect_end() {
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then echo "FAILED ($1): the program did not end"; exit 1; fi
  wait "$app_pid"; local rc=$?; app_pid=""
  if [ "$rc" -ne 0 ]; then echo "FAILED ($1): exit status $rc"; cat err; exit 1; fi
}
no_files() {
  local files; files="$(ls ./*.vcd* 2>/dev/null)"
  if [ -n "$files" ]; then echo "FAILED ($1): files written: $files"; exit 1; fi
}

# Nothing changed: the close button ends the program at once.
start unchanged
xdotool key --delay 60 F5
sleep 0.3
close_window unchanged
expect_end unchanged
no_files unchanged

# A booked entry: the question. Cancel goes back to the sheet; asked again, No ends the
# program and writes nothing.
start no
book_entry
expect_spot "no, before closing" "$sheet"
close_window no
expect_spot "no, the question" "$box"
expect_running "no, the question"
xdotool key --delay 60 alt+c
expect_spot "no, cancelled" "$sheet"
expect_running "no, cancelled"
close_window no
expect_spot "no, asked again" "$box"
xdotool key --delay 60 alt+n
expect_end no
no_files no

# The close button while a dialog is open: the question comes in front of the dialog and
# takes the keys; Cancel gives the dialog back, No ends the program, and nothing typed into the
# dialog is saved.
start dialog
book_entry
xdotool key --delay 60 F12
sleep 0.3
xdotool type --delay 40 "zz"
close_window dialog
expect_spot "dialog, the question" "$box"
expect_running "dialog, the question"
# Cancel gives the dialog back (its list's teal at the spot); asked again, No ends it.
xdotool key --delay 60 alt+c
expect_spot "dialog, cancelled" "00AAAA"
expect_running "dialog, cancelled"
close_window dialog
expect_spot "dialog, asked again" "$box"
xdotool key --delay 60 alt+n
expect_end dialog
no_files dialog

# Yes: the name is asked for, and the file holds the entry.
start yes
book_entry
close_window yes
expect_spot "yes, the question" "$box"
expect_running "yes, the question"
xdotool key --delay 60 alt+y
sleep 0.3
xdotool type --delay 40 "closed"
xdotool key --delay 60 Return
expect_end yes
rows="$("$tool" export closed.vcd --format csv --sheet cash | tr -d '\r' | tail -n +2)"
if [ "$rows" != "2003-12-06,0,,12.5,Milk" ]; then
  echo "FAILED: closed.vcd holds: $rows"; exit 1
fi
echo "the close button asked first; Yes saved: $rows"
exit 0
