#!/usr/bin/env bash
# What a child can do to the windows under a real window manager (openbox on a
# virtual display), none of which may lose the game:
#  - Enter on the focused "Starten" starts the series;
#  - the help window closes on Escape, Alt+F4 and its title bar's X, and the
#    keys go back to the answer box;
#  - the exit question closed with Escape, Alt+F4 or its title bar's X goes
#    back to the game; "Nee" still leads to the goodbye window;
#  - the main, agreement and goodbye windows, minimised with openbox's own
#    request, come back maximised at once (openbox animates the way back: the
#    next click waits until the frame has its size again).
# The program's windows are found by its process id; what it does is read from
# its trace (QT_LOGGING_RULES kwolte.*). The program is always ended.
# With KWOLTE_SHOT_DIR set, screenshots of each step are left there.
# Usage: wm_child_smoke.sh <folder holding kwolte, Beeld, Geluid and Data>
set -euo pipefail
app_dir=$1
# shellcheck source=../support/x11-smoke.sh
. "$(dirname "$0")/../support/x11-smoke.sh"
start_display 1280x1024
start_openbox
copy_program "$app_dir"
KWOLTE_ZOOM=1 start_program ./kwolte  # the design's own size: the places clicked below are the design's

# Minimises the window as openbox's title-bar button does, then expects it
# back: mapped, maximised and as big as before.
minimise_and_expect_back() {
  local what=$1 win=$2 object=$3 n state before after
  before=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
  n=$(( $(trace_count "back from minimised $object") + 1 ))
  xdotool windowminimize "$win"
  wait_traced "$what to come back" "back from minimised $object" "$n"
  for _ in $(seq 1 50); do
    state=$(xprop -id "$win" _NET_WM_STATE 2>/dev/null || true)
    xwininfo -id "$win" 2>/dev/null | grep -q 'IsViewable' && [[ $state != *HIDDEN* ]] &&
      [[ $state == *MAXIMIZED_HORZ* && $state == *MAXIMIZED_VERT* ]] && break
    sleep 0.1
  done
  wait_for "the frame of the $what to reach its size" frame_settled "$win" >/dev/null
  echo "$what after minimise: $state"
  xwininfo -id "$win" | grep -q 'IsViewable' || note_failure "$what stays out of sight"
  [[ $state != *HIDDEN* ]] || note_failure "$what stays minimised"
  [[ $state == *MAXIMIZED_HORZ* && $state == *MAXIMIZED_VERT* ]] || note_failure "$what is not maximised"
  after=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
  [ "$after" = "$before" ] || note_failure "$what came back at $after, not $before"
}

# Presses a key in the window, or clicks the close button ("X") at the right
# end of openbox's title bar: a square as high as the bar, found from the
# frame's extents (left, right, top, bottom) around the window's own place.
close_by() {
  local how=$1 win=$2 x y w right top
  if [ "$how" != X ]; then
    xdotool key "$how"
    return
  fi
  x=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$win" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(xwininfo -id "$win" | sed -n 's/.*Width: *//p')
  read -r _ right top _ < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  xdotool mousemove $((x + w + right - top / 2 - 1)) $((y - top / 2)) click 1
}

name=$(wait_for "the name question" own_window 'JE NAAM IS \.\.\.')
xdotool windowfocus --sync "$name" type --delay 20 'Robot'
sleep 0.3
xdotool key Return
main=$(wait_for "the main window" main_window)
echo "main window: $main"

# No time limit ("tegen de tijd ?" "neen"), so no verdict box comes between
# the steps below; closing the settings starts a new series.
wait_traced "the focus on Starten" 'focus cmdStarten'
xdotool windowactivate --sync "$main"
sleep 0.3
xdotool mousemove --window "$main" 237 525 click 1  # the settings icon
sleep 0.3
xdotool mousemove --window "$main" 216 373 click 1  # "neen"
sleep 0.3
xdotool mousemove --window "$main" 220 464 click 1  # "Sluiten"
wait_traced "a new series" 'focus cmdStarten' 2
shot settings-closed

# Enter presses "Starten", which has the focus.
xdotool key Return
wait_traced "the first exercise" 'focus txtAntwoord'
echo "Enter on Starten: the exercise is on screen"

minimise_and_expect_back "main window" "$main" frmKwolte
shot main-back

# The help window, closed from the keyboard and by the window manager.
for how in Escape alt+F4 X; do
  xdotool mousemove --window "$main" 189 525 click 1  # the help icon
  help=$(wait_for "the help window" own_window '  UITLEG  bij  KWOLTE\.')
  xdotool windowactivate --sync "$help"
  shot "help-before-$how"
  close_by "$how" "$help"
  wait_for "the help window to close on $how" gone '  UITLEG  bij  KWOLTE\.' >/dev/null
  focus_settles txtAntwoord 3 || note_failure "the keys did not go back to the answer box after $how"
  echo "help window closed on $how; then $(last_focus)"
  [ "$(xdotool getactivewindow)" = "$main" ] || note_failure "the main window is not active after $how on the help window"
done

# The exit question closed without an answer: back to the game.
for how in Escape alt+F4 X; do
  xdotool windowactivate --sync "$main"
  xdotool mousemove --window "$main" 285 525 click 1  # the exit icon
  question=$(wait_for "the exit question" own_window 'EINDE van KWOLTE\.')
  shot "exit-question-$how"
  xdotool windowactivate --sync "$question"
  close_by "$how" "$question"
  wait_for "the exit question to close on $how" gone 'EINDE van KWOLTE\.' >/dev/null
  sleep 0.5
  own_window '  KWOLTE\.' >/dev/null 2>&1 && note_failure "$how on the exit question left the game"
  xwininfo -id "$main" | grep -q 'IsViewable' || note_failure "the main window is gone after $how on the exit question"
  echo "exit question closed on $how: the game goes on"
done

# The agreement window, minimised.
xdotool windowactivate --sync "$main"
xdotool mousemove --window "$main" 44 525 click 1  # the info icon
agreement=$(wait_for "the agreement window" own_window '   ZELMOT - Uw partner in educatieve software')
sleep 0.5
minimise_and_expect_back "agreement window" "$agreement" frmGebruik
xdotool windowactivate --sync "$agreement" key alt+a
main=$(wait_for "the main window again" main_window)

# "Nee" keeps its meaning; the goodbye window, minimised, comes back before the end.
xdotool windowactivate --sync "$main"
xdotool mousemove --window "$main" 285 525 click 1
question=$(wait_for "the exit question" own_window 'EINDE van KWOLTE\.')
xdotool windowactivate --sync "$question" key alt+n
goodbye=$(wait_for "the goodbye window" own_window '  KWOLTE\.')
minimise_and_expect_back "goodbye window" "$goodbye" frmEinde
shot goodbye-back

program_ended 10 || note_failure "the program did not end"
checks_passed
