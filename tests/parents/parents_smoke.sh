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
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
app_dir=$1
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

. "$(dirname "$0")/../app/ended_on_exit.sh"
cp -r "$app_dir"/. "$work"/
rm -f "$work"/Data/scores1.dat "$work"/Data/kwolte.sqlite*
cd "$work"
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$XDG_CONFIG_HOME/kwolte"
printf '[start]\ntimed=false\n' > "$XDG_CONFIG_HOME/kwolte/kwolte.conf"
export QT_LOGGING_RULES="kwolte.*.debug=true"
export QT_MESSAGE_PATTERN="%{message}"
trace=$work/trace.log

fail() { echo "FAIL: $*" >&2; echo "--- trace" >&2; cat "$trace" >&2 || true; exit 1; }
. "$scripts/x11-wait.sh"
close_box() {
  local box=$1 title=$2
  xdotool windowfocus --sync "$box" key Return
  gone() { ! own_window "$title" >/dev/null 2>&1 && echo gone; }
  wait_for "the box '$title' to close" gone >/dev/null
}

# --- The game, at the design's own size so the exit icon is where the design has it.
KWOLTE_ZOOM=1 ./kwolte --speech=off 2>"$trace" &
pid=$!
name=$(wait_for "the name question" own_window 'JE NAAM IS \.\.\.')
xdotool windowfocus --sync "$name" type --delay 20 'Robot'
sleep 0.3
xdotool key Return
main_window() {
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    width=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    [ "${width:-0}" -ge 800 ] && { echo "$w"; return 0; }
  done
  return 1
}
main=$(wait_for "the main window" main_window)
xdotool windowfocus --sync "$main"
wait_for "the focus on Starten" grep -x 'focus cmdStarten' "$trace" >/dev/null
xdotool key space
verdict_box() { own_window 'PRIMA !' || own_window 'OEPS ! FOUT !'; }
for k in $(seq 1 10); do
  wait_for "exercise $k" grep -c -x 'focus txtAntwoord' "$trace" >/dev/null
  xdotool windowfocus --sync "$main" type --delay 30 "$((k % 9 + 1))"
  xdotool key Return
  box=$(wait_for "the verdict of exercise $k" verdict_box)
  title=$(xdotool getwindowname "$box")
  close_box "$box" "$title"
  if [ "$k" -lt 10 ]; then
    for _ in $(seq 1 50); do
      [ "$(grep '^focus' "$trace" | tail -n 1)" = 'focus txtAntwoord' ] && break
      sleep 0.1
    done
    xdotool windowfocus --sync "$main"
  fi
done
end=$(wait_for "the end of the series" own_window 'EINDE VAN DE OEFENING !')
close_box "$end" 'EINDE VAN DE OEFENING !'
right=$(grep -c '^box PRIMA ! |' "$trace" || true)
! grep -q '^box OEPS ! FOUT ! | Je tijd is om !' "$trace" || fail "a series 'zonder tijd' spoke of the time"
echo "series played 'zonder tijd': $right of 10 right"

xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 285 525 click 1
question=$(wait_for "the exit question" own_window 'EINDE van KWOLTE\.')
xdotool windowfocus --sync "$question" key alt+n
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the game did not end"
wait "$pid" || fail "the game ended with status $?"
pid=
[ "$(stat -c %a Data/kwolte.sqlite)" = 600 ] || fail "kwolte.sqlite is not private: $(stat -c %a Data/kwolte.sqlite)"
echo "the game ended; Data/kwolte.sqlite holds the history, mode 600"

# --- The parents' window, zoomed to fill Xvfb's 1280 x 1024 screen (1.6).
: > "$trace"
./kwolte --parents 2>"$trace" &
pid=$!
parents=$(wait_for "the parents' window" own_window 'Kwolte - Voor de ouders')
shown=$(wait_for "the series in the window" grep -x "child Robot: .*" "$trace")
expected="child Robot: 1 series, 10 exercises; last series 10 exercises, $right points"
[ "$shown" = "$expected" ] || fail "the window shows '$shown', not '$expected'"
width=$(xdotool getwindowgeometry "$parents" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
[ "$width" -ge 1200 ] || fail "the window is $width wide: not zoomed"
# Read whole: head or grep -q would cut xprop off, and pipefail counts that.
icon=$(xprop -id "$parents" _NET_WM_ICON)
case "$icon" in *'Icon ('*) ;; *) fail "the window has not the program's icon" ;; esac
echo "the parents' window ($width wide, with the icon) shows: $shown"
xdotool windowfocus --sync "$parents" key Escape
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Escape did not close the parents' window"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "kwolte --parents ended with status $status"
echo "closed with Escape, status 0"

# --- Ended by the desktop (a log-out, a kill): in order, status 0.
: > "$trace"
./kwolte --parents 2>"$trace" &
pid=$!
wait_for "the parents' window again" own_window 'Kwolte - Voor de ouders' >/dev/null
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "kwolte --parents ended with status $status on SIGTERM"
echo "ended by SIGTERM, status 0"
