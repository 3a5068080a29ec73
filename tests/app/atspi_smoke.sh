#!/usr/bin/env bash
# The game as a screen reader sees it, through the AT-SPI bus: the built
# program at zoom 1.85 on a 1920 x 1080 virtual display, on a D-Bus session of
# its own. During the first exercise every window is a window named by its
# title, every cell a read-only label named by its place and symbol and said
# to be where it is drawn, the red symbol a button named by the question, and
# the icons are not described by their own names again; after a wrong answer
# the verdict picture says "fout"; the top ten and the goodbye window are
# windows named by their titles. The checks are in atspi_view.py.
# Usage: atspi_smoke.sh <folder holding kwolte, Beeld, Geluid and Data>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)
app_dir=$1
zoom=1.85
if [ -z "${KWOLTE_ATSPI_INNER:-}" ]; then
  export KWOLTE_ATSPI_INNER=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- bash "$0" "$@"
fi

. "$(dirname "$0")/ended_on_exit.sh"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
view() { /usr/bin/python3 "$here/atspi_view.py" "$@" || fail "atspi_view.py $*"; }

cp -r "$app_dir"/. "$work"/
rm -f "$work/Data/scores1.dat"
cd "$work"
unset QT_QPA_PLATFORM
# The accessibility bus runs before the program asks for it.
/usr/bin/python3 "$here/atspi_view.py" start
export SDL_AUDIODRIVER=dummy KWOLTE_ZOOM=$zoom QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_LOGGING_RULES="kwolte.*.debug=true" QT_MESSAGE_PATTERN="%{message}"
trace=$work/trace.log
./kwolte --speech=off 2>"$trace" &
pid=$!
. "$scripts/x11-wait.sh"

name=$(wait_for "the name question" own_window 'JE NAAM IS \.\.\.')
xdotool windowfocus --sync "$name" type --delay 20 'Robot'
xdotool key Return
wait_for "the focus on Starten" grep -x 'focus cmdStarten' "$trace" >/dev/null
main=$(wait_for "the main window" own_window '.*KWOLTE.*')
xdotool windowfocus --sync "$main" key space
wait_for "the first exercise" grep -x 'focus txtAntwoord' "$trace" >/dev/null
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

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
