#!/usr/bin/env bash
# Makes data/Geluid again: goed.wav, fout.wav and the eight tunes with our own
# generator (tools/soundgen), then the tunes' renderings (tools/tunerender,
# with FluidSynth and the soundfont the build names). BUILD_DIR picks the
# build folder, JOBS the jobs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" >/dev/null
cmake --build "$build" --target soundgen tunerender -j"${JOBS:-1}"
mkdir -p "$here/data/Geluid"
"$build/tools/soundgen/soundgen" "$here/data/Geluid"
"$build/tools/tunerender/tunerender" "$here/data/Geluid"
