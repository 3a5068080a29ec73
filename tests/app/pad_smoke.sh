#!/usr/bin/env bash
# The number pad on a real (virtual) display, its keys pressed by clicks
# through the X server, at the design's own size on 1280 x 1024:
#   on:  KWOLTE_PAD=on: the pad comes with the first exercise; 4 7 1 wis 2
#        types "42" (two characters at most), ✓ judges it, the pad is gone
#        while the verdict's box is open, the play history keeps "42", and the
#        pad is back with the next exercise;
#   off: KWOLTE_PAD=on but --pad=off on the command line: no pad at all.
# Where the keys are is read from the program's trace (kwolte.pad). The
# program is found by its process id and always ended.
# Usage: pad_smoke.sh <folder holding kwolte, Beeld, Geluid and Data> <on|off>
set -euo pipefail
app_dir=$1
scenario=${2:-on}
# shellcheck source=../support/x11-smoke.sh
. "$(dirname "$0")/../support/x11-smoke.sh"
start_display 1280x1024
copy_program "$app_dir"
options=(--speech=off)
[ "$scenario" = off ] && options+=(--pad=off)
KWOLTE_ZOOM=1 KWOLTE_PAD=on start_program ./kwolte "${options[@]}"

name=$(wait_for "the name question" own_window 'JE NAAM IS \.\.\.')
xdotool windowfocus --sync "$name" type --delay 20 'Robot'
xdotool key Return
main=$(wait_for "the main window" main_window)
wait_traced "the focus on Starten" 'focus cmdStarten'
[ "$(trace_count 'pad shown.*')" -eq 0 ] || fail_now "the pad stands on the start screen"
click_design "$main" 380 32 1  # "Starten"
wait_traced "the first exercise" 'focus txtAntwoord'

if [ "$scenario" = off ]; then
  sleep 1
  grep -q '^pad shown' "$trace" && fail_now "--pad=off showed the pad"
  echo "--pad=off: no pad with the first exercise"
  exit 0
fi

read -r _ _ left top side gap < <(wait_for "the pad" last_traced 'pad shown .*')
echo "pad at $left,$top: keys of $side pixels"
# key <row> <column>: clicks the middle of that key.
key() {
  click_design "$main" $(( left + gap + $2 * (side + gap) + side / 2 )) $(( top + gap + $1 * (side + gap) + side / 2 )) 1
  sleep 0.2
}
key 1 0  # 4
key 2 0  # 7
key 0 0  # 1: no room left
key 3 0  # wis
key 0 1  # 2
verdict_box >/dev/null 2>&1 && fail_now "a box opened before ✓"
key 3 2  # ✓
box=$(wait_for "the verdict" verdict_box)
title=$(xdotool getwindowname "$box")
echo "verdict: $title"
[ "$(grep -E '^pad (shown|hidden)' "$trace" | tail -n 1)" = 'pad hidden' ] || fail_now "the pad stands beside the verdict"
answer() { sqlite3 "file:Data/kwolte.sqlite?mode=ro" 'SELECT answer FROM exercise WHERE exercise_no = 1' 2>/dev/null; }
kept=$(wait_for "the play history" answer)
[ "$kept" = 42 ] || fail_now "the answer kept is '$kept', not 42"
echo "the play history keeps the answer 42"
xdotool windowfocus --sync "$box" key Return
wait_traced "the pad with the second exercise" 'pad shown.*' 2
echo "the pad is back with the second exercise"
