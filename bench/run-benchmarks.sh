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
#     (bench/window-launch.sh; it installs HomeBank with apt-get when it is missing);
#   - vellicor-tool's JSON export against hledger's JSON of the same entries (installed with
#     apt-get when missing and Debian has it);
# and ends with the table of distances: for each figure, the floor or the peer measured in the
# same run and their ratio. The floors are benchmarks of bench/file_load_save.cpp: the file's
# bytes read and every record walked without making objects, and a file of the same size
# written, synced and renamed with plain system calls.
# Usage: bench/run-benchmarks.sh [BUILD_DIR]   (default: build-bench beside this folder)
# Environment: RUNS (repetitions, default 5), BENCH_FILTER (a --benchmark_filter regex; the
#              distances need the default), FRESH_CLONE=1 (also times ./test on a fresh clone
#              of this checkout's HEAD, which takes minutes),
#              BENCH_MIN_TIME (seconds per benchmark, default 0.5), JOBS (parallel build jobs,
#              default: as many as the machine has CPUs).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-bench}"
# The benchmark programs run from a work folder of their own: a build folder given relative to
# where the script was started is made absolute first.
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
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
: >"$results/medians.txt"
# The table of distances: what | figure | floor or peer | ratio (figure over floor, or peer
# over figure: how far ahead) | goal.
distances="$work/distances"
: >"$distances"
distance() { printf '%s|%s|%s|%s|%s\n' "$1" "$2" "$3" "$4" "${5:-}" >>"$distances"; }
# The median of a benchmark in milliseconds (empty when it did not run).
bench_ms() {
  awk -v n="$1_median" '$1 == n {
    v = $2; u = $3
    if (u == "ns") v /= 1e6; else if (u == "us") v /= 1e3; else if (u == "s") v *= 1e3
    printf "%.2f", v; exit }' "$results/medians.txt"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0 && b > 0) printf "%.1fx", a / b }'; }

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
    --benchmark_out_format=json 2>/dev/null) | grep -E '_median|^Benchmark|^-' |
    tee -a "$results/medians.txt" || true
done

# Median wall time in milliseconds of a command run $runs times (output discarded). The clock
# is read by the shell itself (bash's EPOCHREALTIME) where it can: a date(1) process for each
# reading would add its own start (about 2 ms here) to every figure, which weighs on a command
# of a few milliseconds and hardly on one of hundreds.
median_ms() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end
    if [ -n "${EPOCHREALTIME:-}" ]; then
      start=${EPOCHREALTIME/[.,]/}
      "$@" >/dev/null 2>&1
      end=${EPOCHREALTIME/[.,]/}
      times+=($((10#$end - 10#$start)))
    else
      start=$(date +%s%N)
      "$@" >/dev/null 2>&1
      end=$(date +%s%N)
      times+=($(((end - start) / 1000)))
    fi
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

open_ms=$(bench_ms BM_ProgramOpen)
open_floor_ms=$(bench_ms BM_FloorReadAndWalk)
if [ -n "$open_ms" ] && [ -n "$open_floor_ms" ]; then
  distance "open the full file into the four sheets (in the process)" "$open_ms ms" \
    "read and walk the records: $open_floor_ms ms" "$(ratio "$open_ms" "$open_floor_ms") the floor" \
    "at most 2x the floor"
fi
save_ms=$(bench_ms BM_ProgramSaveToDisk/0/real_time)
save_floor_ms=$(bench_ms BM_FloorWriteSyncRename/real_time)
if [ -n "$save_ms" ] && [ -n "$save_floor_ms" ]; then
  distance "save the full file (records, write, syncs, rename)" "$save_ms ms" \
    "write, sync, rename, folder sync: $save_floor_ms ms" \
    "$(ratio "$save_ms" "$save_floor_ms") the floor" "at most 2x the floor"
fi

summary_ms=$(bench_ms BM_SummaryFullCashbook/0)
if [ -n "$summary_ms" ]; then
  distance "summary per code and month of a full cashbook" "$summary_ms ms" "target: 5 ms" \
    "$(ratio 5 "$summary_ms") under it"
fi
chart_ms=$(bench_ms BM_ChartFullCashbook/1)
if [ -n "$chart_ms" ]; then
  distance "chart of a full cashbook by day (figures and layout)" "$chart_ms ms" \
    "target: 20 ms" "$(ratio 20 "$chart_ms") under it"
fi
png_ms=$(bench_ms BM_ChartPngFullCashbook)
if [ -n "$png_ms" ]; then
  distance "chart of a full cashbook by month as a PNG (tool)" "$png_ms ms" "target: 20 ms" \
    "$(ratio 20 "$png_ms") under it"
fi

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
  distance "vellicor-tool balance FILE (cash, whole run)" "$tool_ms ms" \
    "ledger balance, cash journal: $ledger_ms ms" "$(ratio "$ledger_ms" "$tool_ms") ahead" \
    "at least 30x ahead"
else
  echo "ledger is not installed (tools/install-deps.sh installs it); comparison skipped"
fi
echo "vellicor-tool export FILE --format ledger:    $(median_ms "$tool" export "$file" --format ledger) ms"
json_ms=$(median_ms "$tool" export "$file")
echo "vellicor-tool export FILE (json):             ${json_ms} ms"

echo "== JSON export: vellicor-tool against hledger"
if ! command -v hledger >/dev/null && apt-cache show hledger >/dev/null 2>&1; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo -n)
  echo "installing hledger for the comparison (apt-get install hledger)"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    --no-install-recommends hledger >/dev/null 2>&1 || true
fi
if command -v hledger >/dev/null; then
  "$tool" export "$file" --format ledger -o "$work/all.ledger"
  # hledger takes seconds for this file: three runs are enough for its median.
  if hledger -f "$work/all.ledger" print -O json >/dev/null 2>"$work/hledger.err"; then
    hledger_ms=$(runs=$((runs < 3 ? runs : 3)) median_ms hledger -f "$work/all.ledger" print -O json)
    echo "hledger -f all.ledger print -O json:          ${hledger_ms} ms"
    awk -v h="$hledger_ms" -v t="$json_ms" 'BEGIN {
      printf "ratio hledger / vellicor-tool, JSON of every entry: %.1fx\n", h / t }'
    distance "vellicor-tool export FILE (JSON, every sheet)" "$json_ms ms" \
      "hledger print -O json: $hledger_ms ms" "$(ratio "$hledger_ms" "$json_ms") ahead" \
      "under 60 ms"
  else
    echo "hledger did not read the ledger export ($(head -n 1 "$work/hledger.err")); skipped"
  fi
else
  echo "hledger is not installed and apt-get could not install it; comparison skipped"
fi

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
RUNS="$runs" "$here/window-launch.sh" "$build" | tee "$work/window.txt" ||
  echo "the window launch was not measured"
window_ms=$(sed -n 's/^vellicor: launch to first correct frame \([0-9.]*\) ms.*/\1/p' "$work/window.txt")
homebank_ms=$(sed -n 's/^homebank: launch to first correct frame \([0-9.]*\) ms.*/\1/p' "$work/window.txt")
window_mib=$(sed -n 's/^vellicor: .*peak resident memory \([0-9.]*\) MiB.*/\1/p' "$work/window.txt")
homebank_mib=$(sed -n 's/^homebank: .*peak resident memory \([0-9.]*\) MiB.*/\1/p' "$work/window.txt")
if [ -n "$window_ms" ]; then
  distance "real window, launch to first correct frame (Xvfb; peak memory then)" \
    "$window_ms ms (${window_mib:-?} MiB)" \
    "$([ -n "$homebank_ms" ] && echo "HomeBank: $homebank_ms ms (${homebank_mib:-?} MiB)" ||
      echo "HomeBank not measured")" \
    "${homebank_ms:+$(ratio "$homebank_ms" "$window_ms") ahead}" \
    "under 50 ms, at least 5x ahead, under 40 MiB"
fi

echo "== ./test on a fresh clone"
if [ "${FRESH_CLONE:-0}" = 1 ]; then
  clone="$work/clone"
  git clone -q "$root" "$clone"
  start=$(date +%s%N)
  status=0
  (cd "$clone" && VELLICOR_JOBS="${JOBS:-4}" ./test >"$work/clone-test.log" 2>&1) || status=$?
  end=$(date +%s%N)
  test_s=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", (b - a) / 1e9 }')
  echo "./test on a fresh clone: ${test_s} s (status $status, load average now" \
    "$(cut -d' ' -f1-3 /proc/loadavg)): $(tail -n 1 "$work/clone-test.log")"
  distance "./test on a fresh clone (VELLICOR_JOBS=${JOBS:-4})" "$test_s s" "" ""
else
  echo "not measured (FRESH_CLONE=1 measures it)"
fi

echo "== distances: each figure against the floor or the peer of the same run"
printf '| what | figure | floor or peer | ratio | goal |\n|---|---|---|---|---|\n'
awk -F'|' '{ printf "| %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5 }' "$distances"
echo "== results kept in $results"
