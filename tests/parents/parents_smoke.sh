#!/usr/bin/env bash
# The play history end to end, through the X server: a parent has chosen
# "zonder tijd" in kwolte.conf; the real program plays a whole series as a
# child would (name, "Starten", ten answers typed), ends, and then
# kwolte --parents opens, zoomed and with the program's icon, and shows that
# series: ten exercises and the points the verdicts gave. Escape closes it.
# What the windows show is read from the trace (QT_LOGGING_RULES kwolte.*);
# the program is always ended, whatever happens to the script.
# Usage: parents_smoke.sh <folder holding kwolte, its modules, Beeld, Geluid and Data>
set -euo pipefail
app_dir=$1
# shellcheck source=../support/x11-smoke.sh
. "$(dirname "$0")/../support/x11-smoke.sh"
start_display 1280x1024
copy_program "$app_dir"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$XDG_CONFIG_HOME/kwolte"
printf '[start]\ntimed=false\n' > "$XDG_CONFIG_HOME/kwolte/kwolte.conf"

# --- The game, at the design's own size so the exit icon is where the design has it.
KWOLTE_ZOOM=1 start_program ./kwolte --speech=off
name=$(wait_for "the name question" own_window 'JE NAAM IS \.\.\.')
xdotool windowfocus --sync "$name" type --delay 20 'Robot'
sleep 0.3
xdotool key Return
main=$(wait_for "the main window" main_window)
xdotool windowfocus --sync "$main"
wait_traced "the focus on Starten" 'focus cmdStarten'
xdotool key space
for k in $(seq 1 10); do
  wait_traced "exercise $k" 'focus txtAntwoord'
  xdotool windowfocus --sync "$main" type --delay 30 "$((k % 9 + 1))"
  xdotool key Return
  box=$(wait_for "the verdict of exercise $k" verdict_box)
  title=$(xdotool getwindowname "$box")
  close_box "$box" "$title"
  if [ "$k" -lt 10 ]; then
    focus_settles txtAntwoord 5 || true
    xdotool windowfocus --sync "$main"
  fi
done
end=$(wait_for "the end of the series" own_window 'EINDE VAN DE OEFENING !')
close_box "$end" 'EINDE VAN DE OEFENING !'
right=$(grep -c '^box PRIMA ! |' "$trace" || true)
! grep -q '^box OEPS ! FOUT ! | Je tijd is om !' "$trace" || fail_now "a series 'zonder tijd' spoke of the time"
echo "series played 'zonder tijd': $right of 10 right"

xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 285 525 click 1
question=$(wait_for "the exit question" own_window 'EINDE van KWOLTE\.')
xdotool windowfocus --sync "$question" key alt+n
program_ended 10 || fail_now "the game did not end"
[ "$status" -eq 0 ] || fail_now "the game ended with status $status"
[ "$(stat -c %a Data/kwolte.sqlite)" = 600 ] || fail_now "kwolte.sqlite is not private: $(stat -c %a Data/kwolte.sqlite)"
echo "the game ended; Data/kwolte.sqlite holds the history, mode 600"

# --- The parents' window, zoomed to fill Xvfb's 1280 x 1024 screen (1.6).
start_program ./kwolte --parents
parents=$(wait_for "the parents' window" own_window 'Kwolte - Voor de ouders')
shown=$(wait_for "the series in the window" grep -x "child Robot: .*" "$trace")
expected="child Robot: 1 series, 10 exercises; last series 10 exercises, $right points"
[ "$shown" = "$expected" ] || fail_now "the window shows '$shown', not '$expected'"
width=$(xdotool getwindowgeometry "$parents" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
[ "$width" -ge 1200 ] || fail_now "the window is $width wide: not zoomed"
# Read whole: head or grep -q would cut xprop off, and pipefail counts that.
icon=$(xprop -id "$parents" _NET_WM_ICON)
case "$icon" in *'Icon ('*) ;; *) fail_now "the window has not the program's icon" ;; esac
echo "the parents' window ($width wide, with the icon) shows: $shown"
xdotool windowfocus --sync "$parents" key Escape
program_ended 5 || fail_now "Escape did not close the parents' window"
[ "$status" -eq 0 ] || fail_now "kwolte --parents ended with status $status"
echo "closed with Escape, status 0"

# --- Ended by the desktop (a log-out, a kill): in order, status 0.
start_program ./kwolte --parents
wait_for "the parents' window again" own_window 'Kwolte - Voor de ouders' >/dev/null
kill -TERM "$pid"
program_ended 60 || fail_now "SIGTERM did not end kwolte --parents"
[ "$status" -eq 0 ] || fail_now "kwolte --parents ended with status $status on SIGTERM"
echo "ended by SIGTERM, status 0"
