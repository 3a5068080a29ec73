#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
cd "$here/build"
# A failing test gets one more try: the smoke tests drive a real X server, whose
# timing a loaded machine can upset.
ctest --output-on-failure -j"$(nproc)" --repeat until-pass:2
