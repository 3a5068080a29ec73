#!/usr/bin/env bash
# Builds the game and starts it. The program finds its folders from its own
# place, so the working folder does not matter.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
exec "$here/build/kwolte/kwolte"
