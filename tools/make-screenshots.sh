#!/usr/bin/env bash
# Plays the first exercise of a series on a 1920 x 1080 screen (openbox draws
# the title bars) and takes the README's screenshots, so that they show the
# program as it is:
#   game.png    the game filling the screen, the first exercise on it
#   marked.png  after a wrong answer: the box open, the cells to count marked
#   pad.png     the number pad over the big picture (--pad=on), a few cells
#               dotted by clicks and an answer typed on the pad
#   parents.png kwolte --parents on the test history (three children over four
#               weeks, tests/support/HistoryFixture.h), Chloe's right answers
#               per series
#   parents-rates.png  the same child, right per count group
#   klas.png    kwolte --parents on a teacher's computer: the class overview from
#               a class server of its own (tests/support/class_fixture_server)
#
#   bash tools/make-screenshots.sh [build folder] [output folder] [kwolte options...]
#
# Defaults: build, docs/screenshots. Options go to the program, e.g. --zoom=1
# for the design's own size. Needs a build (bash scripts/setup.sh makes one).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
out=${2:-$here/docs/screenshots}
shift $(( $# > 2 ? 2 : $# ))
mkdir -p "$out"
out=$(cd "$out" && pwd)

# shellcheck source=../tests/support/x11-smoke.sh
. "$here/tests/support/x11-smoke.sh"
start_display 1920x1080
start_openbox
# A copy of the program, so the top ten of the build is left alone.
copy_program "$build/kwolte"
start_program ./kwolte --speech=off "$@"

name=$(wait_for "the name question" own_window 'JE NAAM IS \.\.\.')
xdotool windowfocus --sync "$name" type --delay 20 'Noor'
xdotool key Return
wait_traced "the focus on Starten" 'focus cmdStarten'
sleep 0.5
xdotool key space
wait_traced "the first exercise" 'focus txtAntwoord'
sleep 0.8  # the snowman and the caption have moved on once
import -window root "$out/game.png"

xdotool type --delay 30 '99'  # never right: a grid holds at most 50 of one symbol
xdotool key Return
box=$(wait_for "the wrong-answer box" own_window 'OEPS ! FOUT !')
sleep 0.8
import -window root "$out/marked.png"
xdotool windowfocus --sync "$box" key Return
stop_program

# The number pad, zoomed as the game fills this screen unless told otherwise;
# where its keys are is read from the trace.
zoom=1.85
for option in "$@"; do case $option in --zoom=*) zoom=${option#--zoom=} ;; esac; done
start_program ./kwolte --speech=off --pad=on --zoom="$zoom" "$@"
name=$(wait_for "the name question" own_window 'JE NAAM IS \.\.\.')
xdotool windowfocus --sync "$name" type --delay 20 'Noor'
xdotool key Return
wait_traced "the focus on Starten" 'focus cmdStarten'
main=$(wait_for "the main window" main_window)
sleep 0.5
xdotool key space
read -r _ _ left top side gap < <(wait_for "the pad" last_traced 'pad shown .*')
sleep 0.5
for cell in "36 275" "84 275" "132 323" "36 371"; do  # the middles of four cells
  click_design "$main" $cell "$zoom"
  sleep 0.2
done
click_design "$main" $(( left + gap + 2 * (side + gap) + side / 2 )) $(( top + gap + side / 2 )) "$zoom"  # 3
sleep 0.8
import -window root "$out/pad.png"
stop_program

# The parents' window on the test history alone, in Belgian time as the tests
# read it.
rm -f Data/kwolte.sqlite*
"$build/tests/support/make_history_fixture" Data/kwolte.sqlite
TZ=Europe/Brussels start_program ./kwolte --parents "$@"
parents=$(wait_for "the parents' window" own_window 'Kwolte - Voor de ouders')
# Chloe, who played last, is chosen: both kinds and a series left half-way.
wait_for "Chloe's history" last_traced 'child Chlo.*: .*' >/dev/null
sleep 0.8
import -frame -window "$parents" "$out/parents.png"
xdotool windowfocus --sync "$parents" key alt+j
sleep 0.8
import -frame -window "$parents" "$out/parents-rates.png"
stop_program

# A teacher's computer in a class: the class server, its service and password
# in files of their own, the class in the settings.
libpq=$(mktemp -d)
coproc fixture { "$build/tests/support/class_fixture_server" "$libpq"; }
read -r ready <&"${fixture[0]}"
[ "$ready" = ready ] || fail_now "the class server did not start"
mkdir -p config/kwolte
printf '[klas]\nclass="Groep 2"\nservice=klas\n' > config/kwolte/kwolte.conf
XDG_CONFIG_HOME=$PWD/config PGSERVICEFILE=$libpq/pg_service.conf PGPASSFILE=$libpq/pgpass \
  start_program ./kwolte --parents "$@"
parents=$(wait_for "the parents' window" own_window 'Kwolte - Voor de ouders')
sleep 3  # the overview and the first child's charts come from the server
import -frame -window "$parents" "$out/klas.png"
stop_program
exec {fixture[1]}>&-
wait "$fixture_PID"
rm -rf "$libpq" config
echo "Screenshots written: $out/game.png $out/marked.png $out/pad.png $out/parents.png $out/parents-rates.png $out/klas.png"
