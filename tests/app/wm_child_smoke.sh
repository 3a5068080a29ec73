#!/usr/bin/env bash
# What a child can do to the windows under a real window manager (openbox on a
# virtual display), none of which may lose the game:
#  - Enter on the focused "Starten" starts the series;
#  - the help window closes on Escape, Alt+F4 and its title bar's X, and the
#    keys go back to the answer box;
#  - the exit question closed with Escape, Alt+F4 or its title bar's X goes
#    back to the game; "Nee" still leads to the goodbye window;
#  - the main, agreement and goodbye windows, minimised with openbox's own
#    request, come back maximised at once.
# The program's windows are found by its process id; what it does is read from
# its trace (QT_LOGGING_RULES kwolte.*). The program is always ended.
# With KWOLTE_SHOT_DIR set, screenshots of each step are left there.
# Usage: wm_child_smoke.sh <folder holding kwolte, Beeld, Geluid and Data>
set -euo pipefail
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
app_dir=$1
if [ -z "${KWOLTE_WM_CHILD_SMOKE_INNER:-}" ]; then
  export KWOLTE_WM_CHILD_SMOKE_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

. "$(dirname "$0")/ended_on_exit.sh"
failures=0
show_trace() {
  if [ "$failures" -ne 0 ] && [ -f "$work/trace.log" ]; then
    echo "--- trace" >&2
    cat "$work/trace.log" >&2
  fi
}
on_end=show_trace

. "$(dirname "$0")/openbox.sh"
start_openbox || exit 1

cp -r "$app_dir"/. "$work"/
rm -f "$work/Data/scores1.dat"
cd "$work"
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy
export KWOLTE_ZOOM=1  # the design's own size: the places clicked below are the design's
export QT_LOGGING_RULES="kwolte.*.debug=true"
export QT_MESSAGE_PATTERN="%{message}"
trace=$work/trace.log
./kwolte 2>"$trace" &
pid=$!

shot() {
  [ -n "${KWOLTE_SHOT_DIR:-}" ] || return 0
  mkdir -p "$KWOLTE_SHOT_DIR"
  sleep 0.5
  import -window root "$KWOLTE_SHOT_DIR/$1.png" 2>/dev/null || echo "no screenshot of $1 (ImageMagick's import missing)"
}
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
. "$scripts/x11-wait.sh"
gone() { ! own_window "$1" >/dev/null 2>&1 && echo gone; }
last_focus() { grep '^focus' "$trace" | tail -n 1; }
# The n-th line of the trace that matches, once it is there.
traced() { [ "$(grep -c -x -- "$1" "$trace")" -ge "${2:-1}" ] && echo yes; }

main_window() {
  local w width title
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    width=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    title=$(xdotool getwindowname "$w" 2>/dev/null) || continue
    case "$title" in *ZELMOT*) continue ;; esac
    [ "${width:-0}" -ge 800 ] && { echo "$w"; return 0; }
  done
  return 1
}

# Minimises the window as openbox's title-bar button does, then expects it
# back: mapped, maximised and as big as before.
minimise_and_expect_back() {
  local what=$1 win=$2 object=$3 n state before after
  before=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
  n=$(( $(grep -c -x "back from minimised $object" "$trace" || true) + 1 ))
  xdotool windowminimize "$win"
  wait_for "$what to come back" traced "back from minimised $object" "$n" >/dev/null
  for _ in $(seq 1 50); do
    state=$(xprop -id "$win" _NET_WM_STATE 2>/dev/null || true)
    xwininfo -id "$win" 2>/dev/null | grep -q 'IsViewable' && [[ $state != *HIDDEN* ]] &&
      [[ $state == *MAXIMIZED_HORZ* && $state == *MAXIMIZED_VERT* ]] && break
    sleep 0.1
  done
  echo "$what after minimise: $state"
  xwininfo -id "$win" | grep -q 'IsViewable' || fail "$what stays out of sight"
  [[ $state != *HIDDEN* ]] || fail "$what stays minimised"
  [[ $state == *MAXIMIZED_HORZ* && $state == *MAXIMIZED_VERT* ]] || fail "$what is not maximised"
  after=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
  [ "$after" = "$before" ] || fail "$what came back at $after, not $before"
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
wait_for "the focus on Starten" traced 'focus cmdStarten' >/dev/null
xdotool windowactivate --sync "$main"
sleep 0.3
xdotool mousemove --window "$main" 237 525 click 1  # the settings icon
sleep 0.3
xdotool mousemove --window "$main" 216 373 click 1  # "neen"
sleep 0.3
xdotool mousemove --window "$main" 220 464 click 1  # "Sluiten"
wait_for "a new series" traced 'focus cmdStarten' 2 >/dev/null
shot settings-closed

# Enter presses "Starten", which has the focus.
xdotool key Return
wait_for "the first exercise" traced 'focus txtAntwoord' >/dev/null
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
  for _ in $(seq 1 30); do [ "$(last_focus)" = 'focus txtAntwoord' ] && break; sleep 0.1; done
  echo "help window closed on $how; then $(last_focus)"
  [ "$(last_focus)" = 'focus txtAntwoord' ] || fail "the keys did not go back to the answer box after $how"
  [ "$(xdotool getactivewindow)" = "$main" ] || fail "the main window is not active after $how on the help window"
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
  own_window '  KWOLTE\.' >/dev/null 2>&1 && fail "$how on the exit question left the game"
  xwininfo -id "$main" | grep -q 'IsViewable' || fail "the main window is gone after $how on the exit question"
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

for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
echo "$failures failure(s)"
[ "$failures" -eq 0 ]
