#!/usr/bin/env bash
# The game as a screen reader sees it, through the AT-SPI bus: the built
# program at zoom 1.85 (or the one given) on a 1920 x 1080 virtual display, on a D-Bus session of
# its own. During the first exercise every window is a window named by its
# title, every cell a read-only label named by its place and symbol and said
# to be where it is drawn, the red symbol a button named by the question, and
# the icons are not described by their own names again; after a wrong answer
# the verdict picture says "fout"; the top ten and the goodbye window are
# windows named by their titles. The checks are in atspi_view.py.
# Usage: atspi_smoke.sh <folder holding kwolte, Beeld, Geluid and Data> [zoom]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app_dir=$1
zoom=${2:-1.85}
# shellcheck source=../support/x11-smoke.sh
. "$here/../support/x11-smoke.sh"
view() { /usr/bin/python3 "$here/atspi_view.py" "$@" || note_failure "atspi_view.py $*"; }
start_display 1920x1080
start_session_bus
copy_program "$app_dir"
# The accessibility bus runs before the program asks for it.
/usr/bin/python3 "$here/atspi_view.py" start
KWOLTE_ZOOM=$zoom QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program ./kwolte --speech=off

name=$(wait_for "the name question" own_window 'JE NAAM IS \.\.\.')
xdotool windowfocus --sync "$name" type --delay 20 'Robot'
xdotool key Return
wait_traced "the focus on Starten" 'focus cmdStarten'
main=$(wait_for "the main window" own_window '.*KWOLTE.*')
xdotool windowfocus --sync "$main" key space
wait_traced "the first exercise" 'focus txtAntwoord'
sleep 1
view exercise "$zoom"

xdotool windowfocus --sync "$main" type --delay 30 99  # never right
xdotool key Return
box=$(wait_for "the wrong-answer box" own_window 'OEPS ! FOUT !')
sleep 0.5
view verdict fout
xdotool windowfocus --sync "$box" key Return

click_design "$main" 285 525 "$zoom"  # the exit icon
question=$(wait_for "the exit question" own_window 'EINDE van KWOLTE\.')
xdotool windowfocus --sync "$question" key alt+j
topten=$(wait_for "the top ten" own_window '  KWOLTE  -  DE TOP 10\.')
sleep 0.5
view window 'KWOLTE - DE TOP 10.'
xdotool windowfocus --sync "$topten" key Return
wait_for "the goodbye window" own_window '  KWOLTE\.' >/dev/null
sleep 0.5
view window 'KWOLTE.'

checks_passed
