#!/usr/bin/env bash
# Proves the packages' Depends lines on a clean Debian 12: mmdebstrap builds a
# minimal root from Debian's archive (essential packages and apt, no
# recommends), kwolte and kwolte-data are installed there with apt-get, and
# inside it kwolte --version answers and one start on Qt's offscreen platform
# reaches the name question with the start tune playing. Then, with a virtual
# display and xdotool installed as test tools (after the dependencies were
# checked), a child's name is typed and an exercise started: the question is
# spoken (espeak-ng's Dutch voice), one answer is given, and the parents'
# window opens on that history (Qt Charts, Qt's SQLite driver). Missing
# libraries or data (soundfont, espeak-ng's Dutch voice, fonts, Qt's Dutch
# texts, the SQLite driver) show up here.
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
  version=$2
  shift 2
  export DEBIAN_FRONTEND=noninteractive
  failures=0
  check() { local what=$1; shift; if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi; }

  echo "== apt-get install $*"
  if apt-get install -y -q "$@" >/tmp/apt.log 2>&1; then
    echo "PASS: apt-get installed them with $(grep -c '^Setting up ' /tmp/apt.log) packages set up"
  else
    tail -n 30 /tmp/apt.log
    echo "FAIL: apt-get install $*"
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

  echo "== On a display: a name, the question spoken, an answer, the parents' window"
  # Test tools, installed only now that the package's own needs are proven.
  apt-get install -y -q --no-install-recommends xvfb xdotool >/tmp/apt-tools.log 2>&1 \
    || { tail -n 20 /tmp/apt-tools.log; echo "FAIL: cannot install xvfb and xdotool"; echo "RESULT: FAIL"; exit 0; }
  xvfb=""
  trap 'kill -KILL $pid $xvfb 2>/dev/null' EXIT
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>/tmp/display 2>/tmp/xvfb.log &
  xvfb=$!
  for _ in $(seq 1 100); do [ -s /tmp/display ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n 1 /tmp/display)
  # Music off, sounds and the voice on: what sounds after Starten is the voice.
  mkdir -p /tmp/home2/.config/kwolte
  printf '[start]\nmusic=false\nsounds=true\nvoice=true\ntimed=false\n' >/tmp/home2/.config/kwolte/kwolte.conf
  export HOME=/tmp/home2 QT_LOGGING_RULES='kwolte.*.debug=true' QT_MESSAGE_PATTERN='%{message}'
  trace=/tmp/play.log
  # seen <pattern> <seconds>: waits until the program's trace has such a line.
  seen() {
    for _ in $(seq 1 $(($2 * 10))); do
      grep -q -E -x "$1" "$trace" && return 0
      kill -0 "$pid" 2>/dev/null || return 1
      sleep 0.1
    done
    return 1
  }
  heard() { [ -n "$({ tr -d '\0' </tmp/voice.raw | head -c 16; } 2>/dev/null)" ]; }
  window() { xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n 1; }
  main_window() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')" -ge 800 ] && { echo "$w"; return 0; }
    done
  }
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/voice.raw /usr/bin/kwolte --zoom=1 >/dev/null 2>"$trace" &
  pid=$!
  played=no
  if seen 'input JE NAAM IS.*' 60; then
    sleep 0.5
    xdotool windowfocus --sync "$(window '^JE NAAM IS \.\.\.$')" type --delay 30 Ouder
    xdotool key Return
    if seen 'focus cmdStarten' 30; then
      check "nothing heard before Starten (the music is off)" bash -c '! { tr -d "\0" </tmp/voice.raw | head -c 16 | grep -q .; } 2>/dev/null'
      xdotool windowfocus --sync "$(main_window)" key Return
      check "Starten begins an exercise" seen 'focus txtAntwoord' 30
      for _ in $(seq 1 300); do heard && break; sleep 0.1; done
      check "the question is spoken (espeak-ng's Dutch voice through SDL)" heard
      xdotool type --delay 30 3
      xdotool key Return
      if seen 'box (PRIMA !|OEPS ! FOUT !) \|.*' 30; then
        played=yes
        xdotool windowfocus --sync "$(window '^(PRIMA !|OEPS ! FOUT !)$')" key Return
        sleep 1
      fi
    fi
  fi
  check "a name, Starten and one answer judged" test "$played" = yes
  kill "$pid" 2>/dev/null
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  check "the game ends with status 0 on SIGTERM" test $? -eq 0
  check "the play history was written" test -s /tmp/home2/.local/share/kwolte/kwolte.sqlite
  [ "$played" = yes ] || { echo "   the program said:"; sed 's/^/     /' "$trace"; }

  /usr/bin/kwolte --parents >/dev/null 2>"$trace" &
  pid=$!
  check "the parents' window shows the child's series" seen 'child Ouder: 1 series, 1 exercises;.*' 60
  check "the parents' window runs on Qt Charts" grep -q 'libQt6Charts\.so' "/proc/$pid/maps"
  check "the play history is read through Qt's SQLite driver" grep -q 'sqldrivers/libqsqlite\.so' "/proc/$pid/maps"
  kill "$pid" 2>/dev/null
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  check "the parents' window ends with status 0 on SIGTERM" test $? -eq 0
  kill "$xvfb" 2>/dev/null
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

echo "== Building the packages in $build"
cmake -S "$here" -B "$build" >/dev/null || fatal "cmake cannot configure $build"
cmake --build "$build" -j"$(nproc)" --target kwolte kwolte_audio kwolte_parents >/dev/null || fatal "the build failed"
(cd "$build" && cpack -G DEB -B "$scratch/debs" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fatal "cpack failed"; }
deb=$(ls "$scratch"/debs/kwolte_*.deb 2>/dev/null | head -n 1)
data_deb=$(ls "$scratch"/debs/kwolte-data_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] && [ -n "$data_deb" ] || fatal "cpack made no kwolte_*.deb and kwolte-data_*.deb"
echo "   $(basename "$deb"), Depends: $(dpkg-deb -f "$deb" Depends)"
echo "   $(basename "$data_deb"), Depends: $(dpkg-deb -f "$data_deb" Depends)"

echo "== A clean Debian 12 root from $mirror (mmdebstrap --variant=apt)"
start=$(date +%s)
mmdebstrap --variant=apt --format=null bookworm /dev/null \
  "deb $mirror bookworm main" "deb $mirror bookworm-updates main" \
  "deb ${mirror%/debian}/debian-security bookworm-security main" \
  --customize-hook="upload '$deb' /tmp/$(basename "$deb")" \
  --customize-hook="upload '$data_deb' /tmp/$(basename "$data_deb")" \
  --customize-hook="upload '$script' /tmp/clean_root.sh" \
  --customize-hook="chroot \"\$1\" bash /tmp/clean_root.sh --inside $(dpkg-deb -f "$deb" Version) /tmp/$(basename "$deb") /tmp/$(basename "$data_deb") >'$scratch/inside.log' 2>&1" \
  >"$scratch/mmdebstrap.log" 2>&1
status=$?
[ -s "$scratch/inside.log" ] && cat "$scratch/inside.log"
if [ "$status" -ne 0 ]; then
  tail -n 30 "$scratch/mmdebstrap.log"
  fatal "mmdebstrap ended with status $status"
fi
echo "   took $(($(date +%s) - start)) s"
grep -q '^RESULT: PASS$' "$scratch/inside.log"
