#!/bin/bash
# The program at rest through a real sound server, as on a parent's desktop:
# each case gets a PulseAudio of its own (a null sink, in a private runtime
# folder), and the server's CPU is counted with the program's, from
# /proc/<pid>/stat over the same stretch. The cases:
#   - music off in the start settings;
#   - the start tune played once and ended (a one-second tune with its
#     rendering stands in for the 75 s start tune);
#   - the start tune playing (the shipped one, from its rendering);
#   - the same tune played by a minimal SDL2_mixer player (minimal_player),
#     the least playing it can cost.
# Needs pulseaudio (not part of the build's packages) and a display.
#   xvfb-run -a bash bench/sound/rest_pulse.sh [build folder] [seconds]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
seconds=${2:-30}
probe=$build/bench/app/rest_probe_kwolte
player=$build/bench/sound/minimal_player
app=$build/kwolte
command -v pulseaudio >/dev/null || { echo "rest_pulse: pulseaudio is not installed" >&2; exit 1; }
[ -x "$probe" ] && [ -x "$player" ] || { echo "rest_pulse: build rest_probe_kwolte and minimal_player first" >&2; exit 1; }

work=$(mktemp -d /tmp/kwolte-rest-pulse-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The time on a CPU of all a process's threads, in nanoseconds (the
# scheduler's own count): utime and stime come in clock ticks of 10 ms, a
# thirtieth of a hundredth of a core over 30 s, as coarse as the differences
# measured here. The processes keep their threads through the stretch (the
# device of a tune that ended closed during the settling).
ticks=1000000000
cpu() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}

# A data folder like the program's whose start tune is the one-second tune.
data=$work/data
mkdir -p "$data/Geluid"
ln -s "$app/Beeld" "$data/Beeld"
ln -s "$app/Data" "$data/Data"
for f in "$app"/Geluid/*; do ln -s "$f" "$data/Geluid/$(basename "$f")"; done
rm -f "$data/Geluid/cooleys.mid" "$data/Geluid/cooleys.ogg"
cp tests/sound/fixtures/tiny.mid "$data/Geluid/cooleys.mid"
cp tests/sound/fixtures/tiny.ogg "$data/Geluid/cooleys.ogg"

measure() {  # label, music (true/false), data folder or "", or "player" for the minimal player
  local label=$1 music=$2 folder=$3
  local dir=$work/$label
  mkdir -p "$dir/run" "$dir/home/.config/kwolte"
  chmod 700 "$dir/run"
  printf '[start]\nmusic=%s\n' "$music" > "$dir/home/.config/kwolte/kwolte.conf"
  XDG_RUNTIME_DIR=$dir/run HOME=$dir/home pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --load=module-null-sink --load=module-native-protocol-unix --load=module-suspend-on-idle \
    --log-target=stderr --log-level=error 2>"$dir/pulse.log" &
  local pulse=$!
  pids+=("$pulse")
  for _ in $(seq 100); do [ -S "$dir/run/pulse/native" ] && break; sleep 0.1; done
  [ -S "$dir/run/pulse/native" ] || { echo "rest_pulse: the sound server did not start" >&2; cat "$dir/pulse.log" >&2; exit 1; }

  : > "$dir/probe.out"
  if [ "$folder" = player ]; then
    env XDG_RUNTIME_DIR="$dir/run" HOME="$dir/home" SDL_AUDIODRIVER=pulseaudio \
      "$player" "$app/Geluid/cooleys.ogg" $((seconds + 30)) >"$dir/probe.out" 2>/dev/null &
  else
    env XDG_RUNTIME_DIR="$dir/run" HOME="$dir/home" XDG_CONFIG_HOME= XDG_CACHE_HOME= XDG_DATA_HOME= \
      SDL_AUDIODRIVER=pulseaudio KWOLTE_ZOOM=1 ${folder:+KWOLTE_PROBE_DATA=$folder} \
      "$probe" >"$dir/probe.out" 2>/dev/null &
  fi
  local game=$!
  pids+=("$game")
  for _ in $(seq 600); do grep -q at-rest "$dir/probe.out" && break; sleep 0.1; done
  grep -q at-rest "$dir/probe.out" || { echo "rest_pulse: $label did not come to rest" >&2; exit 1; }
  # The start tune (one second here) and the start-up settle first.
  sleep 8
  local g0 s0 g1 s1 t0 t1
  g0=$(cpu "$game"); s0=$(cpu "$pulse"); t0=$(date +%s.%N)
  sleep "$seconds"
  g1=$(cpu "$game"); s1=$(cpu "$pulse"); t1=$(date +%s.%N)
  local sink
  sink=$(XDG_RUNTIME_DIR=$dir/run HOME=$dir/home pactl list short sinks 2>/dev/null | awk '{ print $NF }' | head -1)
  kill "$game" "$pulse" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  wait "$pulse" 2>/dev/null || true
  awk -v l="$label" -v g=$((g1 - g0)) -v s=$((s1 - s0)) -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v sink="$sink" \
    -v who="$([ "$folder" = player ] && echo player || echo kwolte)" \
    'BEGIN { w = t1 - t0; printf "%s: %s %.2f %%, sound server %.2f %%, together %.2f %% of one core over %.0f s; the sink %s at the end\n", l, who, 100 * g / hz / w, 100 * s / hz / w, 100 * (g + s) / hz / w, w, sink }'
}

echo "at rest through PulseAudio (a null sink, a server of its own for each), zoom 1:"
measure "music off" false ""
measure "start tune ended" true "$data"
measure "start tune playing" true ""
measure "minimal player" true player
