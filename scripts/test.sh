#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
cd "$here/build"
# No second tries: a test passes the first time, or it is broken.
ctest --output-on-failure -j"$(nproc)"
