#!/usr/bin/env bash
# The two ways Kwolte leaves the build folder, without root:
#   installed: cmake --install into a scratch prefix;
#   portable:  the .tar.gz that cpack makes, unpacked.
# Each is checked for its files, answers --help/--version without a display,
# and is started on a virtual display from a read-only folder elsewhere: its
# main window must come up without an error, with the audio module and a tune
# taken from its own layout.
# Usage: install_layout.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
# A display of this run's own, and one end for all it starts.
# shellcheck source=../support/x11-smoke.sh
. "$(dirname "$0")/../support/x11-smoke.sh"
start_display 1280x1024
# The program's own start: its sound goes to SDL's disk driver where a check
# listens, and the trace is not needed.
unset SDL_AUDIODRIVER QT_LOGGING_RULES QT_MESSAGE_PATTERN

# The design's own size: the icon sizes checked below are the design's.
export KWOLTE_ZOOM=1
scratch=$work
failed=0
check() { local what=$1; shift; if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failed=1; fi; }

# png_size <file>: "WxH" as the PNG header says.
png_size() { file -b "$1" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }

# The program answers on the terminal with no window system at all.
command_line() {
  local exe=$1 out status
  out=$(env -u DISPLAY -u QT_QPA_PLATFORM "$exe" --version)
  check "$exe --version" test "$out" = "kwolte $version"
  out=$(env -u DISPLAY -u QT_QPA_PLATFORM "$exe" --help)
  check "$exe --help lists --version" grep -q -- --version <<<"$out"
  status=0
  env -u DISPLAY -u QT_QPA_PLATFORM "$exe" --zoem >/dev/null 2>"$scratch/err" || status=$?
  check "$exe --zoem: status 2" test "$status" -eq 2
  check "$exe --zoem: the help on stderr" grep -q -- --help "$scratch/err"
}

# start_from_elsewhere <program> <module folder> <data folder>
start_from_elsewhere() {
  local exe=$1 modules=$2 data=$3 here="$scratch/elsewhere" w width main="" found=no
  mkdir -p "$here"
  chmod 555 "$here"
  rm -f "$scratch/audio.raw"
  # SDL's disk driver writes what the program plays to a file: no tune, only silence.
  (cd "$here" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$scratch/audio.raw" \
    exec "$exe") >"$scratch/log" 2>&1 &
  pid=$!
  for _ in $(seq 1 300); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      width=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
      [ "${width:-0}" -ge 800 ] && main=$w
    done
    [ -n "$main" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  check "$exe: the main window comes up" test -n "$main"
  sleep 2  # the snowman is split and the start tune loaded meanwhile
  check "$exe: no error box" bash -c "! xdotool search --all --onlyvisible --pid $pid --name '^OEPS ! EEN FOUT !\$' | grep -q ."
  check "$exe: the audio module comes from $modules" grep -q "$modules/[^/]*kwolte_audio" "/proc/$pid/maps"
  # The game's own code is loaded once, from the same layout, and from no other.
  check "$exe: libkwolte-private.so comes from $modules alone" \
    test "$(grep -o '/[^ ]*libkwolte-private\.so' "/proc/$pid/maps" | sort -u)" = "$modules/libkwolte-private.so"
  # The play history's library, loaded once the first window was up.
  check "$exe: libkwolte-history.so comes from $modules alone" \
    test "$(grep -o '/[^ ]*libkwolte-history\.so' "/proc/$pid/maps" | sort -u)" = "$modules/libkwolte-history.so"
  local bare="" icons
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    # Read whole first: grep -q would cut xprop off, and pipefail counts that.
    icons=$(xprop -id "$w" _NET_WM_ICON 2>/dev/null || true)
    grep -q 'Icon (48 x 48)' <<<"$icons" || bare="$bare $w"
  done
  check "$exe: every window carries the program's icon${bare:+ (not:$bare)}" test -z "$bare"
  # The start tune plays from the start; nothing else sounds before an answer.
  # Loading the soundfont can take a while on a busy machine.
  for _ in $(seq 1 300); do
    [ -n "$(tr -d '\0' <"$scratch/audio.raw" 2>/dev/null | head -c 16)" ] && { found=yes; break; }
    sleep 0.1
  done
  check "$exe: the start tune plays (found in $data/Geluid)" test "$found" = yes
  check "$exe: nothing written where it was started" test -z "$(ls -A "$here")"
  stop_program
  chmod 755 "$here"
  rm -rf "$here"
}

# parents_from_elsewhere <program> <module folder>: kwolte --parents loads the
# parents' window from its own layout and shows it (its history and settings in
# scratch folders).
parents_from_elsewhere() {
  local exe=$1 modules=$2 window=""
  (cd "$scratch" && XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
    exec "$exe" --parents) >"$scratch/log" 2>&1 &
  pid=$!
  for _ in $(seq 1 200); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name '^Kwolte - Voor de ouders$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  check "$exe --parents: the parents' window comes up" test -n "$window"
  check "$exe --parents: the module comes from $modules" grep -q "$modules/[^/]*kwolte_parents" "/proc/$pid/maps"
  stop_program
}

echo "== cmake --install"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
check "bin/kwolte" test -x "$prefix/bin/kwolte"
module=$(ls "$prefix"/lib*/kwolte/*kwolte_audio*.so "$prefix"/lib/*/kwolte/*kwolte_audio*.so 2>/dev/null | head -n 1 || true)
check "the audio module in lib[/<arch>]/kwolte" test -n "$module"
check "the program and the module are stripped" \
  bash -c "! file '$prefix/bin/kwolte' '$module' | grep -q 'not stripped'"
parents=$(ls "$prefix"/lib*/kwolte/*kwolte_parents*.so "$prefix"/lib/*/kwolte/*kwolte_parents*.so 2>/dev/null | head -n 1 || true)
check "the parents' window module beside it" test "$(dirname "$parents")" = "$(dirname "$module")"
for f in Beeld/sneeuwman.gif Beeld/winter0.gif Geluid/goed.wav Geluid/cooleys.mid Data/Help.txt; do
  check "share/kwolte/$f" test -f "$prefix/share/kwolte/$f"
done
check "no top ten shipped" test ! -e "$prefix/share/kwolte/Data/scores1.dat"
check "no lintian overrides in a plain install (they go with the .debs)" test ! -e "$prefix/share/lintian"
check "desktop entry" test -f "$prefix/share/applications/be.zelmot.kwolte.desktop"
check "AppStream metainfo" test -f "$prefix/share/metainfo/be.zelmot.kwolte.metainfo.xml"
check "man page share/man/man6/kwolte.6.gz" gzip -t "$prefix/share/man/man6/kwolte.6.gz"
check "share/doc/kwolte: copyright, changelog.gz" \
  bash -c "head -n 1 '$prefix/share/doc/kwolte/copyright' | grep -q copyright-format && gzip -t '$prefix/share/doc/kwolte/changelog.gz'"
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/kwolte.png
  check "icon ${size}x${size}" test "$(png_size "$icon" 2>/dev/null)" = "${size}x${size}"
done
command_line "$prefix/bin/kwolte"
start_from_elsewhere "$prefix/bin/kwolte" "$(dirname "$module")" "$prefix/share/kwolte"
parents_from_elsewhere "$prefix/bin/kwolte" "$(dirname "$module")"

echo "== the two packages' parts"
# What goes into kwolte (the program, for one architecture) and what into
# kwolte-data (the same on every architecture), installed one at a time.
cmake --install "$build" --prefix "$scratch/system" --component system >/dev/null
cmake --install "$build" --prefix "$scratch/data" --component data >/dev/null
check "system: the program, its modules, menu entry, metainfo and man page" \
  test -x "$scratch/system/bin/kwolte" -a -f "$scratch/system/share/applications/be.zelmot.kwolte.desktop" \
    -a -f "$scratch/system/share/metainfo/be.zelmot.kwolte.metainfo.xml" -a -f "$scratch/system/share/man/man6/kwolte.6.gz"
check "system: no pictures, tunes, help text or icons" test ! -e "$scratch/system/share/kwolte" -a ! -e "$scratch/system/share/icons"
check "data: the pictures, tunes with their renderings, help text and icons" \
  test -f "$scratch/data/share/kwolte/Beeld/sneeuwman.gif" -a -f "$scratch/data/share/kwolte/Geluid/cooleys.ogg" \
    -a -f "$scratch/data/share/kwolte/Data/Help.txt" -a -f "$scratch/data/share/icons/hicolor/48x48/apps/kwolte.png"
check "data: nothing that depends on the architecture" test ! -e "$scratch/data/bin" -a -z "$(ls -d "$scratch"/data/lib* 2>/dev/null)"
check "each part its copyright and changelog" \
  test -f "$scratch/system/share/doc/kwolte/copyright" -a -f "$scratch/system/share/doc/kwolte/changelog.gz" \
    -a -f "$scratch/data/share/doc/kwolte-data/copyright" -a -f "$scratch/data/share/doc/kwolte-data/changelog.gz"

echo "== the portable .tar.gz"
(cd "$build" && cpack -G TGZ -B "$scratch/pack" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
tarball=$(ls "$scratch"/pack/kwolte-*-portable.tar.gz | head -n 1)
check "cpack made $(basename "$tarball")" test -f "$tarball"
mkdir -p "$scratch/unpacked"
tar -xzf "$tarball" -C "$scratch/unpacked"
copy=$(dirname "$(ls "$scratch"/unpacked/*/kwolte 2>/dev/null | head -n 1)")
for f in kwolte Beeld/sneeuwman.gif Geluid/cooleys.mid Data/Help.txt; do
  check "portable: $f" test -e "$copy/$f"
done
check "portable: the module beside the program" bash -c "ls '$copy'/*kwolte_audio*.so >/dev/null"
check "portable: the parents' window module beside the program" bash -c "ls '$copy'/*kwolte_parents*.so >/dev/null"
command_line "$copy/kwolte"
start_from_elsewhere "$copy/kwolte" "$copy" "$copy"
parents_from_elsewhere "$copy/kwolte" "$copy"

exit "$failed"
