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
app_dir=$1
zoom=${2:-1}
# shellcheck source=../support/x11-smoke.sh
. "$(dirname "$0")/../support/x11-smoke.sh"
start_display 1280x1024
start_openbox
copy_program "$app_dir"
KWOLTE_ZOOM=$zoom start_program ./kwolte

# Functions move+resize (0x6), decorations border+resize handles+title (0xe).
expect_no_buttons() {
  local what=$1 win=$2 hints
  for _ in 1 2 3 4 5; do
    hints=$(xprop -id "$win" _MOTIF_WM_HINTS 2>/dev/null) && break
    sleep 0.2
  done
  echo "$what: $hints"
  [ "$hints" = "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x6, 0xe, 0x0, 0x0" ] || note_failure "$what asks for title-bar buttons"
}
# The box's width against its title in openbox's title font.
expect_whole_title() {
  local what=$1 win=$2 title width text
  title=$(xdotool getwindowname "$win")
  width=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
  text=$(convert -density 96 -font DejaVu-Sans-Bold -pointsize 8 label:"$title" -format %w info: 2>/dev/null || echo 0)
  echo "$what \"$title\": $width px wide, title $text px"
  [ "$width" -ge $((text + 40)) ] || note_failure "$what is narrower than its title"
}

name=$(wait_for "the name question" own_window 'JE NAAM IS \.\.\.')
shot name-question
expect_whole_title "name question" "$name"
read -r nx ny nw nh < <(outer_geometry "$name")
size=$(screen_size)
echo "name question: ${nw}x${nh} at $nx,$ny, frame and all"
# Qt places the box, the window manager puts its frame around it: half a title bar off at most.
[ $(( (2 * nx + nw - ${size%x*}) ** 2 )) -le 4 ] && [ $(( (2 * ny + nh - ${size#*x}) ** 2 )) -le 900 ] ||
  note_failure "the name question is not in the middle of the screen"
xdotool windowfocus --sync "$name" type --delay 20 'Robot'
sleep 0.3
xdotool key Return

main=$(wait_for "the main window" main_window)
sleep 1
echo "main window: $main, $(xdotool getwindowgeometry "$main" | tr '\n' ' ')"
expect_no_buttons "main window" "$main"
fills_screen "main window" "$main" || note_failure "the main window does not fill the screen"
shot main

# The info icon: the agreement window in place of the main window.
xdotool windowactivate --sync "$main"
sleep 0.3
click_design "$main" 44 525 "$zoom"  # the middle of the info icon
agreement=$(wait_for "the agreement window" own_window '   ZELMOT - Uw partner in educatieve software')
expect_no_buttons "agreement window" "$agreement"
sleep 0.5
fills_screen "agreement window" "$agreement" || note_failure "the agreement window does not fill the screen"
shot agreement
xdotool windowfocus --sync "$agreement" key alt+a
main=$(wait_for "the main window again" main_window)
sleep 0.5

# The exit icon, then "Nee" in the question.
xdotool windowactivate --sync "$main"
sleep 0.3
click_design "$main" 285 525 "$zoom"
question=$(wait_for "the exit question" own_window 'EINDE van KWOLTE\.')
shot exit-question
expect_whole_title "exit question" "$question"
xdotool windowfocus --sync "$question" key alt+n

goodbye=$(wait_for "the goodbye window" own_window '  KWOLTE\.')
expect_no_buttons "goodbye window" "$goodbye"
sleep 0.5
fills_screen "goodbye window" "$goodbye" || note_failure "the goodbye window does not fill the screen"
shot goodbye

# Its 3.5 s timer, then the end (a slow machine or a sanitizer build takes longer).
program_ended 60 || note_failure "the program did not end"
checks_passed
