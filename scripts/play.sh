#!/usr/bin/env bash
# Builds the game and starts it from its own folder, where it finds its tunes
# and its animated picture.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
cd "$here/build/kwolte"
exec ./kwolte
