#!/usr/bin/env bash
# Proves the .deb's Depends line on a clean Debian 12: mmdebstrap builds a
# minimal root from Debian's archive (essential packages and apt, no
# recommends), the .deb is installed there with apt-get, and inside it
# kwolte --version answers and one start on Qt's offscreen platform reaches
# the name question with the start tune playing. Missing libraries or data
# (soundfont, espeak-ng's Dutch voice, fonts, Qt's Dutch texts) show up here.
#
# Too slow for CI (it downloads about 150 MB): run it by hand, as root, with
# Debian's archive reachable, after a change to the dependencies. It changes
# nothing on this machine; the root is made in the temporary folder and
# deleted. Prints one PASS or FAIL line per check; the exit status is 0 only
# when every check passed.
#
# Usage: clean_root.sh [build folder] [mirror]
#        (defaults: build/ in the repository, http://deb.debian.org/debian)
set -uo pipefail

# --- The part that runs inside the clean root ------------------------------------
if [ "${1:-}" = --inside ]; then
  deb=$2 version=$3
  export DEBIAN_FRONTEND=noninteractive
  failures=0
  check() { local what=$1; shift; if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi; }

  echo "== apt-get install $deb"
  if apt-get install -y -q "$deb" >/tmp/apt.log 2>&1; then
    echo "PASS: apt-get installed it with $(grep -c '^Setting up ' /tmp/apt.log) packages set up"
  else
    tail -n 30 /tmp/apt.log
    echo "FAIL: apt-get install $deb"
    exit 1
  fi
  unresolved=$(ldd /usr/bin/kwolte /usr/lib/*/kwolte/*.so 2>&1 | grep 'not found' | sort -u)
  check "every library the program and the module link is there${unresolved:+ (missing: $unresolved)}" test -z "$unresolved"
  answer=$(/usr/bin/kwolte --version 2>&1)
  check "kwolte --version: $answer" test "$answer" = "kwolte $version"
  check "Qt's Dutch texts (qtbase_nl.qm)" bash -c 'ls /usr/share/qt6/translations/qtbase_nl.qm >/dev/null 2>&1'
  check "the fonts standing in for Arial and Courier New" \
    test -f /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf -a -f /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf
  check "a General MIDI soundfont" test -e /usr/share/sounds/sf2/default-GM.sf2 -o -e /usr/share/sounds/sf2/TimGM6mb.sf2
  check "espeak-ng's Dutch voice" bash -c 'ls /usr/lib/*/espeak-ng-data/nl_dict >/dev/null 2>&1'

  echo "== One start on the offscreen platform"
  mkdir -p /tmp/home /tmp/work
  cd /tmp/work || exit 1
  # SDL's disk driver writes what is played to a file: the start tune must sound.
  HOME=/tmp/home QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='kwolte.*.debug=true' \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/audio.raw \
    /usr/bin/kwolte >/tmp/kwolte.log 2>&1 &
  pid=$!
  # The program always ends: SIGKILL as the last resort.
  trap 'kill -KILL "$pid" 2>/dev/null' EXIT
  asked=no sounded=no
  for _ in $(seq 1 600); do
    grep -q 'input JE NAAM IS' /tmp/kwolte.log && asked=yes
    [ -n "$({ tr -d '\0' </tmp/audio.raw | head -c 16; } 2>/dev/null)" ] && sounded=yes
    [ "$asked" = yes ] && [ "$sounded" = yes ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  check "the main window came up and asked the player's name" test "$asked" = yes
  check "the start tune plays" test "$sounded" = yes
  check "no error box" bash -c '! grep -q "kwolte.boxes: box " /tmp/kwolte.log'
  kill "$pid" 2>/dev/null
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  status=$?
  check "it ends with status 0 on SIGTERM (got $status)" test "$status" -eq 0
  echo "   the program said:"
  sed 's/^/     /' /tmp/kwolte.log
  [ "$failures" -eq 0 ] && echo "RESULT: PASS" || echo "RESULT: FAIL ($failures failed)"
  exit 0
fi

# --- The part that runs as root on this machine ------------------------------------
here=$(cd "$(dirname "$0")/../.." && pwd)
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
build=${1:-$here/build}
mirror=${2:-http://deb.debian.org/debian}
fatal() { echo "FAIL: $*"; echo "RESULT: FAIL"; exit 1; }

[ "$(id -u)" -eq 0 ] || fatal "run me as root: mmdebstrap makes the root in its root mode"
scratch=$(mktemp -d /tmp/kwolte-clean-root.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

if ! command -v mmdebstrap >/dev/null; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null \
    || fatal "cannot install mmdebstrap"
fi

echo "== Building the package in $build"
cmake -S "$here" -B "$build" >/dev/null || fatal "cmake cannot configure $build"
cmake --build "$build" -j"$(nproc)" --target kwolte kwolte_audio >/dev/null || fatal "the build failed"
rm -f "$build"/kwolte_*.deb
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fatal "cpack failed"; }
deb=$(ls "$build"/kwolte_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fatal "cpack made no kwolte_*.deb"
echo "   $(basename "$deb"), Depends: $(dpkg-deb -f "$deb" Depends)"

echo "== A clean Debian 12 root from $mirror (mmdebstrap --variant=apt)"
start=$(date +%s)
mmdebstrap --variant=apt --format=null bookworm /dev/null \
  "deb $mirror bookworm main" "deb $mirror bookworm-updates main" \
  "deb ${mirror%/debian}/debian-security bookworm-security main" \
  --customize-hook="upload '$deb' /tmp/$(basename "$deb")" \
  --customize-hook="upload '$script' /tmp/clean_root.sh" \
  --customize-hook="chroot \"\$1\" bash /tmp/clean_root.sh --inside /tmp/$(basename "$deb") $(dpkg-deb -f "$deb" Version) >'$scratch/inside.log' 2>&1" \
  >"$scratch/mmdebstrap.log" 2>&1
status=$?
[ -s "$scratch/inside.log" ] && cat "$scratch/inside.log"
if [ "$status" -ne 0 ]; then
  tail -n 30 "$scratch/mmdebstrap.log"
  fatal "mmdebstrap ended with status $status"
fi
echo "   took $(($(date +%s) - start)) s"
grep -q '^RESULT: PASS$' "$scratch/inside.log"
