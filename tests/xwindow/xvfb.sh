# Sourced by the scripts that need a virtual X server: start_xvfb WIDTHxHEIGHT starts one on a
# display number the server picks itself (-displayfd), so that test runs started at the same
# moment, here or in another checkout, never share a server; it sets DISPLAY and xvfb_pid.
# Answers 1 (with the server's log on the terminal) when none could be started. The caller
# kills $xvfb_pid when done.
start_xvfb() {
  local size="$1" dir
  dir="$(mktemp -d)"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$dir/display" ]; then
    cat "$dir/log" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null; xvfb_pid=""
    rm -rf "$dir"
    return 1
  fi
  export DISPLAY=":$(tr -d '\n' <"$dir/display")"
  rm -rf "$dir"
  return 0
}
