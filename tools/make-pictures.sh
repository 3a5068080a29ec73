#!/usr/bin/env bash
# Draws every picture of the game again with our own generator (tools/picturegen):
# assets/ (logo, icons, marks, hand pointer, assets.qrc) and data/Beeld (winter
# pictures and snowmen). BUILD_DIR picks the build folder, JOBS the jobs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" >/dev/null
cmake --build "$build" --target picturegen -j"${JOBS:-1}"
"$build/tools/picturegen/picturegen" "$here"
echo "Pictures written under $here/assets and $here/data/Beeld"
