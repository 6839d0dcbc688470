#!/usr/bin/env bash
# Builds the benchmark programs and runs them, then measures on a data file whose four sheets
# are full (32,767 entries each):
#   - vellicor-tool balance against ledger's balance report of the same cash entries (the
#     tool's ledger export), each the median of several runs, and their ratio;
#   - the peak resident memory with the four full sheets open in the program's sheets, of the
#     real program opening the file through its open dialog (headless, scripted), and of the
#     tool reading the file;
#   - the idle CPU of the program (bench/idle-cpu.sh when present);
#   - launch to the first correct frame in a real window, against HomeBank opening a small file
#     (bench/window-launch.sh; it installs HomeBank with apt-get when it is missing).
# Usage: bench/run-benchmarks.sh [BUILD_DIR]   (default: build-bench beside this folder)
# Environment: RUNS (repetitions, default 5), BENCH_FILTER (a --benchmark_filter regex),
#              BENCH_MIN_TIME (seconds per benchmark, default 0.5), JOBS (parallel build jobs,
#              default: as many as the machine has CPUs).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-bench}"
runs="${RUNS:-5}"
min_time="${BENCH_MIN_TIME:-0.5}"
filter="${BENCH_FILTER:-.}"

echo "== build ($build)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLICOR_BENCH=ON \
  -DVELLICOR_TESTS=OFF >/dev/null
# The generated data files too: without language.dat the program ends at start.
targets=(vellicor-tool vcbench-data language_dat pictures manual_en xframe)
[ -f "$root/src/app/main.cpp" ] && targets+=(vellicor)
for src in "$here"/*.cpp; do targets+=("bench_$(basename "$src" .cpp)"); done
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}" >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/vcbench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export VELLICOR_DATA_DIR="$build/data"
results="$build/bench-results"
mkdir -p "$results"

echo "== machine"
echo "cpus: $(nproc)"
echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "memory: $(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "== benchmarks (median of $runs repetitions)"
for src in "$here"/*.cpp; do
  name="bench_$(basename "$src" .cpp)"
  (cd "$work" && "$build/bench/$name" --benchmark_filter="$filter" \
    --benchmark_min_time="$min_time" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_out="$results/$name.json" \
    --benchmark_out_format=json 2>/dev/null) | grep -E '_median|^Benchmark|^-' || true
done

# Median wall time in milliseconds of a command run $runs times (output discarded).
median_ms() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END {
    m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'
}

echo "== full data file"
file="$work/FULL.vcd"
"$build/bench/vcbench-data" make "$file"
echo "file: 4 sheets x 32767 entries, $(stat -c %s "$file") bytes"
tool="$build/vellicor-tool"
"$tool" check "$file" >/dev/null

echo "== balance report: vellicor-tool against ledger (median of $runs runs, wall time)"
"$tool" export "$file" --format ledger --sheet cash -o "$work/cash.ledger"
if command -v ledger >/dev/null; then
  ledger_ms=$(median_ms ledger -f "$work/cash.ledger" balance)
  tool_ms=$(median_ms "$tool" balance "$file")
  tool_day_ms=$(median_ms "$tool" balance "$file" --period day)
  echo "ledger -f cash.ledger balance:                ${ledger_ms} ms"
  echo "vellicor-tool balance FILE (by month):        ${tool_ms} ms"
  echo "vellicor-tool balance FILE --period day:      ${tool_day_ms} ms"
  awk -v l="$ledger_ms" -v t="$tool_ms" -v d="$tool_day_ms" 'BEGIN {
    printf "ratio ledger / vellicor-tool: %.1fx (by month), %.1fx (by day)\n", l / t, l / d }'
else
  echo "ledger is not installed (tools/install-deps.sh installs it); comparison skipped"
fi
echo "vellicor-tool export FILE --format ledger:    $(median_ms "$tool" export "$file" --format ledger) ms"
echo "vellicor-tool export FILE (json):             $(median_ms "$tool" export "$file") ms"

echo "== peak resident memory"
"$build/bench/vcbench-data" open "$file" |
  awk '/peak_rss_before_kib/ { b = $2 } /peak_rss_kib/ { p = $2 } /^entries/ { n = $2 } END {
    printf "program sheets, %d entries open: %.1f MiB peak (%.1f MiB before opening)\n",
      n, p / 1024, b / 1024 }'
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f '%M' -o "$work/rss" "$tool" balance "$file" >/dev/null
  awk '{ printf "vellicor-tool balance FILE: %.1f MiB peak\n", $1 / 1024 }' "$work/rss"
fi
# The program itself, headless: the open dialog (Ctrl+O, the name, Enter) reads the full file,
# then each sheet is shown (cashbook, due dates, credit card, the bank account window) before
# it ends. Its peak resident memory is the kernel's high-water mark (VmHWM), as time(1)
# reports it; the scripted run must end normally and its error log must show the open worked.
if [ -x "$build/vellicor" ]; then
  mkdir -p "$work/program"
  cp "$file" "$work/program/FULL.vcd"
  printf '%s\n' "key Ctrl+O" "type FULL" "key Enter" "key F5" "wait 200" "key F7" "wait 200" \
    "key F8" "wait 200" "key F6" "wait 200" "screenshot bank.png" "key Ctrl+Q" \
    >"$work/program/open.script"
  if [ -x /usr/bin/time ]; then
    status=0
    (cd "$work/program" && /usr/bin/time -f '%M' -o "$work/program/rss" "$build/vellicor" \
      --headless --script open.script >/dev/null 2>&1) || status=$?
    if [ "$status" -eq 0 ] && [ -s "$work/program/bank.png" ] &&
      ! grep -q "Unable to open input file\|not a Vellicor Accounting file\|Exiting program" \
        "$work/program/errors.log" 2>/dev/null; then
      awk '{ printf "vellicor --headless, four full sheets opened and shown: %.1f MiB peak\n",
        $1 / 1024 }' "$work/program/rss"
    else
      echo "the scripted run of vellicor did not open the file (status $status); not measured"
    fi
  else
    echo "/usr/bin/time is missing; the program's peak memory is not measured"
  fi
else
  echo "build/vellicor is not built; the program's peak memory is not measured"
fi

echo "== idle CPU"
if [ -x "$here/idle-cpu.sh" ] && [ -x "$build/vellicor" ]; then
  idle="$(VELLICOR_DATA_DIR="$build/data" "$here/idle-cpu.sh" "$build/vellicor" || true)"
  echo "$idle"
  ms="$(echo "$idle" | sed -n 's/.*over 5 s: \([0-9]*\) ms.*/\1/p')"
  [ -n "$ms" ] && awk -v ms="$ms" 'BEGIN { printf "idle program: %.2f %% of one CPU\n", ms / 50 }'
elif [ -x "$build/vellicor" ]; then
  # The program in its window with nothing to do, on the display when there is one, else on
  # a virtual X display (SDL's dummy driver cannot wait for events and polls instead). CPU
  # time (user + system) over a few seconds of wall time, after start-up.
  seconds=5
  mkdir -p "$work/idle"
  xvfb_pid=""
  if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    display=":$((100 + $$ % 100))"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    export DISPLAY="$display"
  fi
  driver=""
  [ -z "${DISPLAY:-}" ] && driver=dummy
  (cd "$work/idle" && exec env ${driver:+SDL_VIDEODRIVER=$driver} "$build/vellicor" \
    </dev/null >/dev/null 2>&1) &
  pid=$!
  sleep 2
  ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo -1; }
  first=$(ticks)
  sleep "$seconds"
  last=$(ticks)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  if [ "$first" -ge 0 ] && [ "$last" -ge 0 ]; then
    awk -v a="$first" -v b="$last" -v s="$seconds" -v hz="$(getconf CLK_TCK)" 'BEGIN {
      printf "idle program: %.2f %% of one CPU over %d s\n", (b - a) / hz / s * 100, s }'
    echo "(display: ${driver:-${DISPLAY}})"
  else
    echo "the program ended before it could be measured"
  fi
else
  echo "build/vellicor is not built; idle CPU not measured"
fi
echo "== real window: launch to the first correct frame (median of $runs runs)"
RUNS="$runs" "$here/window-launch.sh" "$build" || echo "the window launch was not measured"
echo "== results kept in $results"
