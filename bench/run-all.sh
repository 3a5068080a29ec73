#!/bin/bash
# Runs every benchmark in one go and prints one table (Markdown).
#   bash bench/run-all.sh [build folder]
# Needs a build; without a display it runs itself under xvfb-run. Figures are
# side by side from this one run: CPU as each process's own run time, so other
# work on the machine does not inflate them; start-up times are medians of
# interleaved runs of the program and the floor, so they are the noisiest.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a bash "$0" "$build"
fi
b=$build/bench
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

run() {  # name, command...: output kept for the table, noise dropped
  local name=$1; shift
  echo "running $name ..." >&2
  "$@" 2>&1 | grep -v -e CRITICAL -e XDG_RUNTIME_DIR > "$log/$name" || { cat "$log/$name" >&2; exit 1; }
}
run startup "$b/app/startup_bench" 21
run idle "$b/app/idle_bench" 60
run load env QT_QPA_PLATFORM=offscreen "$b/mainwindow/bench_mainwindow" 5
run grid "$b/exercise/bench_grid"
run help "$b/help/bench_help_tick"
run snowman env QT_QPA_PLATFORM=offscreen "$b/animgif/bench_animgif"
run series env QT_QPA_PLATFORM=offscreen "$b/mainwindow/bench_series_memory" 200

line() { grep -m1 "$2" "$log/$1"; }
num() { line "$1" "$2" | sed -E "s/.*$3.*/\1/"; }

startup=$(line startup 'start-up to first window' | sed 's/start-up to first window: //')
startmem=$(line startup 'peak memory' | sed 's/peak memory: //')
idle=$(line idle '^idle for')
threads=$(line idle 'threads of kwolte' | sed 's/^ *threads of kwolte with music: //')
peak=$(line idle '^peak memory' | sed 's/peak memory: //')
ready=$(line idle "intro's timer")
load=$(num load 'one Load' 'median ([0-9.]+ ms).*')
grid25=$(num grid 'digits, 25 cells' 'median +([0-9.]+ us).*')
grid50=$(num grid 'letters, 50 cells' 'median +([0-9.]+ us).*')
help=$(num help 'shipped text, window tick' 'median ([0-9.]+ ms).*')
split=$(num snowman 'laadAnimGif' 'median ([0-9.]+ ms).*')
series=$(line series 'memory after')

cat <<TABLE
| Measure | $(date -u +%Y-%m-%d), $(nproc) cores |
|---|---|
| Start-up to the first window (medians of 21 interleaved runs) | $startup |
| Peak memory at the first window | $startmem |
| Main window at rest, snowman and caption running | ${idle#idle for } |
| ... its threads with a tune playing | $threads |
| Peak memory at rest | $peak |
| Intro's timer to the main window and the name box | ${ready#intro\'s timer to } |
| One whole Load (pictures, snowman split, reset) | median $load |
| One grid | median $grid25 (25 digits), $grid50 (50 letters) |
| One help scroll tick, shipped text | median $help |
| One snowman split (10 frames) | median $split |
| Memory after 200 series played through | ${series#memory after 200 series: } |
TABLE
