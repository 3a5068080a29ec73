#!/bin/bash
# Runs every benchmark in one go and prints one table (Markdown).
#   bash bench/run-all.sh [build folder]
# Needs a build; without a display it runs itself under xvfb-run. Figures are
# side by side from this one run: CPU as each process's own run time, so other
# work on the machine does not inflate them; start-up times are medians of
# interleaved runs of the program and the floor, so they are the noisiest.
# The resting program is measured at the design's own size (KWOLTE_ZOOM=1),
# as the aims were set, and once more as it zooms on the display it gets
# (Xvfb's 1280 x 1024 screen: 1.6); other rows use that zoom unless they name one.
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
# The idle run comes first, on a display no other benchmark has used yet:
# after the many start-ups below, the same Xvfb kept the resting program's X
# event thread busier (the cause is not known).
run idle env KWOLTE_ZOOM=1 "$b/app/idle_bench" 60
run idlezoom "$b/app/idle_bench" 60
run startup "$b/app/startup_bench" 21
run zoom "$b/app/zoom_bench" 15
run load env QT_QPA_PLATFORM=offscreen "$b/mainwindow/bench_mainwindow" 5
run grid "$b/exercise/bench_grid"
run help "$b/help/bench_help_tick"
run snowman env QT_QPA_PLATFORM=offscreen "$b/animgif/bench_animgif"
run series env QT_QPA_PLATFORM=offscreen "$b/mainwindow/bench_series_memory" 200
run sound env QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$b/sound/sound_bench"
run speech env QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$b/sound/speech_bench"
# At rest through a real sound server, when PulseAudio is installed (it is not
# one of the build's packages: apt-get install pulseaudio for this row).
if command -v pulseaudio >/dev/null; then
  run restpulse bash bench/sound/rest_pulse.sh "$build" 30
else
  echo "not measured: pulseaudio is not installed" > "$log/restpulse"
fi
run snowmanrest "$b/animgif/bench_snowman_rest" 20
run snowmanideal "$b/animgif/bench_snowman_rest" 20 --ideal
run snowmanrestzoom env QT_SCALE_FACTOR=1.6 "$b/animgif/bench_snowman_rest" 20
run snowmanidealzoom env QT_SCALE_FACTOR=1.6 "$b/animgif/bench_snowman_rest" 20 --ideal
run parents "$b/parents/bench_parents" 11
# The package as a parent gets it: the .deb made afresh in a folder of its own.
package() {
  (cd "$build" && cpack -G DEB -B "$log/deb" >/dev/null) || return 1
  local deb sizes=()
  for deb in "$log"/deb/*.deb; do
    sizes+=("$(dpkg-deb -f "$deb" Package) $(du -k "$deb" | cut -f1) KiB, installed $(dpkg-deb -f "$deb" Installed-Size) KiB")
  done
  echo "package: $(printf '%s; ' "${sizes[@]}" | sed 's/; $//')"
}
run package package

line() { grep -m1 "$2" "$log/$1"; }
num() { line "$1" "$2" | sed -E "s/.*$3.*/\1/"; }
# "met" or "not met": verdict value op limit
verdict() { awk -v v="$1" -v l="$3" -v op="$2" 'BEGIN { ok = op == "<=" ? v <= l : v >= l; print ok ? "met" : "**not met**" }'; }

ratio=$(num startup 'start-up to first window' 'ratio ([0-9.]+)')
startup=$(line startup 'start-up to first window' | sed 's/start-up to first window: //')
cpuRatio=$(num startup 'CPU time to first window' 'ratio ([0-9.]+)')
startupCpu=$(line startup 'CPU time to first window' | sed 's/CPU time to first window: //')
startmem=$(line startup 'peak memory' | sed 's/peak memory: //')
idle=$(line idle '^idle for')
withMusic=$(num idle '^idle for' 'with music ([0-9.]+) %.*')
laterRun=$(num idle '^idle for' '\(its first run\), ([0-9.]+) %.*')
withoutMusic=$(num idle '^idle for' 'without music ([0-9.]+) %.*')
threads=$(line idle 'threads of kwolte with music' | sed 's/^ *threads of kwolte with music: //')
parentThreads=$(line idle "threads of kwolte with a parent's" | sed "s/^ *threads of kwolte with a parent's own tune: //")
peak=$(line idle '^peak memory' | sed 's/peak memory: //')
extra=$(num idle '^peak memory' 'with music [0-9.]+ MiB \(floor \+ ([0-9.]+) MiB\) on its first run.*')
laterExtra=$(num idle '^peak memory' 'first run, [0-9.]+ MiB \(floor \+ ([0-9.]+) MiB\) on a later run.*')
written=$(line idle '^written to the home' | sed 's/written to the home: //')
firstWritten=$(num idle '^written to the home' 'with music (.*) on its first run.*')
laterWritten=$(num idle '^written to the home' 'the later run ([0-9-]+) files more.*')
packageSize=$(line package '^package' | sed 's/package: //')
zoomIdle=$(line idlezoom '^idle for')
zoomPeak=$(line idlezoom '^peak memory' | sed 's/peak memory: //')
ready=$(line idle "intro's timer")
readyMs=$(num idle "intro's timer" 'name box on screen ([0-9]+) ms')
zoomStart=$(line zoom 'start-up to the first window' | sed -E 's/^start-up to the first window \(medians of [0-9]+ interleaved runs\): //')
zoomLoad=$(line zoom 'one whole Load' | sed -E 's/^one whole Load \(medians of 30\): //')
zoomStartRatio=$(num zoom 'start-up to the first window' 'zoom 2.4 . zoom 1 = ([0-9.]+).*')
zoomLoadRatio=$(num zoom 'one whole Load' 'zoom 2.4 [0-9.]+ ms, ratio ([0-9.]+);.*')
load=$(num load 'one Load' 'median ([0-9.]+ ms).*')
grid25=$(num grid 'digits, 25 cells' 'median +([0-9.]+ us).*')
grid50=$(num grid 'letters, 50 cells' 'median +([0-9.]+ us).*')
help=$(num help 'shipped text, window tick' 'median ([0-9.]+ ms).*')
split=$(num snowman 'laadAnimGif' 'median ([0-9.]+ ms).*')
series=$(line series 'memory after')
music=$(num sound 'starting the music' 'music: ([-0-9.]+ MiB).*')
choose=$(num sound 'KiesMuziek holds' 'thread: (median [0-9.]+ ms).*')
tunes=$(num sound 'choosing a tune 100' 'times: ([-0-9.]+ MiB).*')
voice=$(line speech 'Dutch voice loaded' | sed 's/^espeak-ng //')
sentence=$(num speech 'synthesising one sentence' 'median\): (median [0-9.]+ ms).*')
spoken=$(num speech 'first spoken sample' 'mixer: (median [0-9.]+ ms).*')
restOff=$(line restpulse '^music off\|^not measured' | sed 's/^music off: //')
restEnded=$(line restpulse '^start tune ended\|^not measured' | sed 's/^start tune ended: //')
restPlaying=$(line restpulse '^start tune playing\|^not measured' | sed 's/^start tune playing: //')
restPlayer=$(line restpulse '^minimal player\|^not measured' | sed 's/^minimal player: //')
together() { echo "$1" | sed -nE 's/.*together ([0-9.]+) %.*/\1/p'; }
playerRatio=$(awk -v a="$(together "$restPlaying")" -v b="$(together "$restPlayer")" 'BEGIN { if (a != "" && b > 0) printf "%.2f", a / b }')
restVerdict() {  # the game and the server's share from a line
  local g s
  g=$(echo "$1" | sed -nE 's/^kwolte ([0-9.]+) %.*/\1/p'); s=$(echo "$1" | sed -nE 's/.*sound server ([0-9.]+) %.*/\1/p')
  [ -n "$g" ] && echo "$(verdict "$g" "<=" 0.25) (kwolte), $(verdict "$s" "<=" 0.00) (server)" || echo "not measured"
}
snowCpu() { num "$1" 'at rest for' 'CPU ([0-9.]+) %.*'; }
snowLine() { line "$1" 'at rest for' | sed -E 's/^the (main|ideal) window at rest for [0-9]+ s, zoom [0-9.]+: //'; }
snowRatio=$(awk -v a="$(snowCpu snowmanrest)" -v b="$(snowCpu snowmanideal)" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
snowRatioZoom=$(awk -v a="$(snowCpu snowmanrestzoom)" -v b="$(snowCpu snowmanidealzoom)" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
parentsOpen=$(line parents 'opening the parents' | sed -E 's/^[^:]*: //')
parentsMs=$(num parents 'opening the parents' 'median ([0-9.]+) ms, max [0-9.]+ ms from main.*')
storing=$(line parents 'storing one exercise' | sed -E 's/^[^:]*: //')
storingMs=$(num parents 'storing one exercise' 'interface thread median [0-9.]+ ms, 99th percentile ([0-9.]+) ms.*')

cat <<TABLE
| Measure | $(date -u +%Y-%m-%d), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg) | Aim |
|---|---|---|
| Start-up to the first window (medians of 21 interleaved runs) | $startup; the process's CPU time by then: $startupCpu | ratio ≤ 1.10: $(verdict "$ratio" "<=" 1.10); CPU: $(verdict "$cpuRatio" "<=" 1.10) |
| Peak memory at the first window | $startmem | |
| Start-up at zoom 1 and 2.4 (medians of 15 interleaved runs) | $zoomStart | 2.4 / 1 ≤ 1.10: $(verdict "$zoomStartRatio" "<=" 1.10) |
| Main window at rest at the design's size, snowman and caption running, 60 s | ${idle#idle for * s: } | with music ≤ 0.5 %, the first run as later ones: $(verdict "$withMusic" "<=" 0.5) (first run), $(verdict "$laterRun" "<=" 0.5) (a later run); without music ≤ 0.5 %: $(verdict "$withoutMusic" "<=" 0.5) |
| ... its threads with music (a shipped tune, from its rendering) | $threads | |
| ... its threads with a parent's own tune (synthesised) | $parentThreads | |
| Peak memory at rest at the design's size | $peak | with music ≤ floor + 20 MiB on the first run: $(verdict "$extra" "<=" 20) (a later run: $(verdict "$laterExtra" "<=" 20)) |
| Written to the home (a home of its own for each run) | $written | nothing by music: $( [ "$firstWritten" = nothing ] && [ "$laterWritten" = 0 ] && echo met || echo '**not met**') |
| The packages (.debs made by cpack; what apt installs) | $packageSize | |
| The same zoomed to fill the screen (1.6), 60 s | ${zoomIdle#idle for * s: }; peak memory $zoomPeak | |
| Intro's timer to the main window and the name box | ${ready#intro\'s timer to } | name box ≤ 1000 ms: $(verdict "$readyMs" "<=" 1000) |
| One whole Load (pictures, snowman split, reset) | median $load | |
| One whole Load at zoom 1 and 2.4 (offscreen) | $zoomLoad | 2.4 / 1 ≤ 1.10: $(verdict "$zoomLoadRatio" "<=" 1.10) |
| One grid | median $grid25 (25 digits), $grid50 (50 letters) | |
| One help scroll tick, shipped text | median $help | |
| One snowman split (10 frames) | median $split | |
| Memory after 200 series played through | ${series#memory after 200 series: } | |
| Music: memory starting it adds (from its rendering); choosing a tune 100 times; what "O.K." holds the interface thread | $music; $tunes more; $choose | |
| Speech: the Dutch voice; one sentence; say() to the first sample out | $voice; $sentence; $spoken | |
| At rest through PulseAudio (a null sink, a server of its own for each, 30 s): music off | $restOff | kwolte ≤ 0.25 %, server 0.00 %: $(restVerdict "$restOff") |
| ... the start tune played and ended | $restEnded | kwolte ≤ 0.25 %, server 0.00 %: $(restVerdict "$restEnded") |
| ... the start tune playing (from its rendering) | $restPlaying | |
| ... the same tune by a minimal SDL2_mixer player | $restPlayer | kwolte and server ≤ 1.05 × the player and server: $( [ -n "$playerRatio" ] && echo "$(verdict "$playerRatio" "<=" 1.05) ($playerRatio)" || echo "not measured") |
| The main window at rest on Xvfb, per snowman frame, 20 s (zoom 1) | $(snowLine snowmanrest) | |
| ... the ideal picture (one label, frames composed and scaled once) | $(snowLine snowmanideal) | window / ideal ≤ 1.2: $(verdict "$snowRatio" "<=" 1.2) ($snowRatio) |
| The same at zoom 1.6 | $(snowLine snowmanrestzoom) | |
| ... the ideal picture at zoom 1.6 | $(snowLine snowmanidealzoom) | window / ideal ≤ 1.2: $(verdict "$snowRatioZoom" "<=" 1.2) ($snowRatioZoom) |
| The parents' window on 100,000 exercises, to the first full paint (zoom 1.6) | $parentsOpen | from main() < 300 ms: $(verdict "$parentsMs" "<=" 300) |
| Storing one judged exercise in the play history | $storing | < 1 ms on the interface thread: $(verdict "$storingMs" "<=" 1) |
TABLE
