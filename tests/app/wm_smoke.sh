#!/usr/bin/env bash
# The built program under a real window manager (openbox on a virtual display):
#  - the main, agreement and goodbye windows ask for a title bar without
#    buttons (_MOTIF_WM_HINTS: functions move+resize, decorations border,
#    resize handles and title, nothing else);
#  - the name question and the exit question are at least as wide as their
#    titles as openbox draws them (bold sans 8 pt, plus the frame's margins);
#  - the main, agreement and goodbye windows, frame and all, fill the screen;
#    the name question stands in the middle of it.
# With KWOLTE_SHOT_DIR set, screenshots of each step are left there.
# Usage: wm_smoke.sh <folder holding kwolte, Beeld, Geluid and Data> [zoom, 1 by default]
set -euo pipefail
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
app_dir=$1
zoom=${2:-1}
if [ -z "${KWOLTE_WM_SMOKE_INNER:-}" ]; then
  export KWOLTE_WM_SMOKE_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

. "$(dirname "$0")/ended_on_exit.sh"

. "$(dirname "$0")/openbox.sh"
start_openbox || exit 1

cp -r "$app_dir"/. "$work"/
rm -f "$work/Data/scores1.dat"
cd "$work"
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy
export KWOLTE_ZOOM=$zoom
./kwolte &
pid=$!

shot() {
  [ -n "${KWOLTE_SHOT_DIR:-}" ] || return 0
  mkdir -p "$KWOLTE_SHOT_DIR"
  sleep 0.5
  import -window root "$KWOLTE_SHOT_DIR/$1.png" 2>/dev/null || echo "no screenshot of $1 (ImageMagick's import missing)"
}
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
. "$scripts/x11-wait.sh"

# Functions move+resize (0x6), decorations border+resize handles+title (0xe).
expect_no_buttons() {
  local what=$1 win=$2 hints
  for _ in 1 2 3 4 5; do
    hints=$(xprop -id "$win" _MOTIF_WM_HINTS 2>/dev/null) && break
    sleep 0.2
  done
  echo "$what: $hints"
  [ "$hints" = "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x6, 0xe, 0x0, 0x0" ] || fail "$what asks for title-bar buttons"
}
# The box's width against its title in openbox's title font.
expect_whole_title() {
  local what=$1 win=$2 title width text
  title=$(xdotool getwindowname "$win")
  width=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
  text=$(convert -density 96 -font DejaVu-Sans-Bold -pointsize 8 label:"$title" -format %w info: 2>/dev/null || echo 0)
  echo "$what \"$title\": $width px wide, title $text px"
  [ "$width" -ge $((text + 40)) ] || fail "$what is narrower than its title"
}
# The main window: the big one with the scrolling caption.
main_window() {
  # A window may vanish between the search and the question (the intro closing):
  # skip what can no longer be asked.
  local w width title
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    width=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    title=$(xdotool getwindowname "$w" 2>/dev/null) || continue
    case "$title" in *ZELMOT*) continue ;; esac
    [ "${width:-0}" -ge 800 ] && { echo "$w"; return 0; }
  done
  return 1
}
window_of_pid() {  # window_of_pid <name pattern>
  xdotool search --all --onlyvisible --pid "$pid" --name "$1"
}

name=$(wait_for "the name question" window_of_pid '^JE NAAM IS \.\.\.$')
shot name-question
expect_whole_title "name question" "$name"
read -r nx ny nw nh < <(outer_geometry "$name")
size=$(screen_size)
echo "name question: ${nw}x${nh} at $nx,$ny, frame and all"
# Qt places the box, the window manager puts its frame around it: half a title bar off at most.
[ $(( (2 * nx + nw - ${size%x*}) ** 2 )) -le 4 ] && [ $(( (2 * ny + nh - ${size#*x}) ** 2 )) -le 900 ] ||
  fail "the name question is not in the middle of the screen"
xdotool windowfocus --sync "$name" type --delay 20 'Robot'
sleep 0.3
xdotool key Return

main=$(wait_for "the main window" main_window)
sleep 1
echo "main window: $main, $(xdotool getwindowgeometry "$main" | tr '\n' ' ')"
expect_no_buttons "main window" "$main"
expect_fills_screen "main window" "$main"
shot main

# The info icon: the agreement window in place of the main window.
xdotool windowactivate --sync "$main"
sleep 0.3
click_design "$main" 44 525 "$zoom"  # the middle of the info icon
agreement=$(wait_for "the agreement window" window_of_pid 'ZELMOT')
expect_no_buttons "agreement window" "$agreement"
sleep 0.5
expect_fills_screen "agreement window" "$agreement"
shot agreement
xdotool windowfocus --sync "$agreement" key alt+a
main=$(wait_for "the main window again" main_window)
sleep 0.5

# The exit icon, then "Nee" in the question.
xdotool windowactivate --sync "$main"
sleep 0.3
click_design "$main" 285 525 "$zoom"
question=$(wait_for "the exit question" window_of_pid '^EINDE van KWOLTE\.$')
shot exit-question
expect_whole_title "exit question" "$question"
xdotool windowfocus --sync "$question" key alt+n

goodbye=$(wait_for "the goodbye window" window_of_pid '^  KWOLTE\.$')
expect_no_buttons "goodbye window" "$goodbye"
sleep 0.5
expect_fills_screen "goodbye window" "$goodbye"
shot goodbye

# Its 3.5 s timer, then the end (a slow machine or a sanitizer build takes longer).
for _ in $(seq 1 600); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
echo "$failures failure(s)"
[ "$failures" -eq 0 ]
