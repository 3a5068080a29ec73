#!/usr/bin/env bash
# Starts the built program on a real (virtual) display as a player would and
# walks it through the X server: intro, name question, main window, then
#   no:     the exit icon, "Nee", the goodbye window and the end, status 0;
#   yes:    a whole timed series from "Starten" (nine answers typed in time and
#           one left to the clock), the top-ten file after it, the exit icon,
#           "Ja", the top ten, the goodbye window and the end, status 0;
#   sigterm: SIGTERM while the start tune plays ends the program in order,
#           status 0 (the watchdog's forced end would be 128 + 15);
#   missing-picture: without Beeld/winter0.gif the main window cannot load: a
#           message box names the file and the program ends with status 1;
#   zoomed: at zoom 1.85 on a 1920 x 1080 screen, a whole series answered
#           wrongly, then "Nog eens": the start picture shows no trace of the
#           exercise (compared with the screen the X server has every window
#           draw again), then the agreement window, the exit icon and "Nee";
#   zoomed-small: at zoom 1.6 on 1280 x 1024, the windows alone.
# There is no window manager: every maximised window (main, agreement,
# goodbye) must fill the screen by itself, and the name box stand in the middle.
# The program's own windows are found by its process id, and the program is
# always ended, whatever happens to the script. What the program shows in its
# boxes and where the keyboard focus goes is read from its trace
# (QT_LOGGING_RULES kwolte.*).
# Usage: smoke.sh <folder holding kwolte, Beeld, Geluid and Data> <no|yes|sigterm|missing-picture|zoomed|zoomed-small>
set -euo pipefail
app_dir=$1
scenario=${2:-no}
case "$scenario" in
  zoomed) screen=1920x1080 zoom=1.85 ;;
  zoomed-small) screen=1280x1024 zoom=1.6 ;;
  *) screen=1280x1024 zoom=1 ;;  # the design's own size: the places clicked are the design's
esac
# shellcheck source=../support/x11-smoke.sh
. "$(dirname "$0")/../support/x11-smoke.sh"
start_display "$screen"
copy_program "$app_dir"
[ "$scenario" = missing-picture ] && rm "$work/Beeld/winter0.gif"
KWOLTE_ZOOM=$zoom start_program ./kwolte

intro=$(wait_for "the intro window" own_window 'Kwolte')
echo "intro window: $intro"

if [ "$scenario" = missing-picture ]; then
  # The intro ("Kwolte") is left out by its id.
  error_box() { own_window 'KWOLTE' | grep -v -x "$intro"; }
  box=$(wait_for "the error message" error_box)
  echo "error message: $box"
  xdotool windowfocus --sync "$box" key Return
  program_ended 60 || fail_now "the program did not end after the error message"
  echo "ended with status $status"
  [ "$status" -eq 1 ] || fail_now "status $status, not 1"
  exit 0
fi

name=$(wait_for "the name question" own_window 'JE NAAM IS \.\.\.')
echo "name question: $name"
sleep 0.3
read -r nx ny nw nh < <(outer_geometry "$name")
size=$(screen_size)
echo "name question: ${nw}x${nh} at $nx,$ny"
[ $(( 2 * nx + nw - ${size%x*} )) -le 2 ] && [ $(( ${size%x*} - 2 * nx - nw )) -le 2 ] &&
  [ $(( 2 * ny + nh - ${size#*x} )) -le 2 ] && [ $(( ${size#*x} - 2 * ny - nh )) -le 2 ] ||
  fail_now "the name question is not in the middle of the screen"
xdotool windowfocus --sync "$name" type --delay 20 'Robot'
sleep 0.3
xdotool key Return

main=$(wait_for "the main window" main_window)
echo "main window: $main"
intro_gone() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -q -x "$intro" || echo gone; }
wait_for "the intro to close" intro_gone >/dev/null
sleep 0.5
fills_screen "main window" "$main" || fail_now "the main window does not fill the screen"

if [ "$scenario" = sigterm ]; then
  music_loaded() { grep -q 'libSDL2_mixer' "/proc/$pid/maps" 2>/dev/null && echo loaded; }
  wait_for "the music to start" music_loaded >/dev/null
  sleep 1
  kill -TERM "$pid"
  start=$(date +%s%N)
  # How long it takes is a benchmark's business; the status says whether the
  # end came in order or was forced.
  program_ended 60 || fail_now "SIGTERM did not end the program"
  echo "ended $(( ($(date +%s%N) - start) / 1000000 )) ms after SIGTERM with status $status"
  [ "$status" -eq 0 ] || fail_now "status $status after SIGTERM"
  [ ! -e tmp.gif ] || fail_now "the frame file was left behind"
  exit 0
fi

if [ "$scenario" = yes ]; then
  xdotool windowfocus --sync "$main"
  wait_traced "the focus on Starten" 'focus cmdStarten'
  xdotool key space
  for k in $(seq 1 10); do
    wait_traced "exercise $k" 'focus txtAntwoord'
    if [ "$k" -eq 3 ]; then
      echo "exercise $k: left to the clock"
    else
      xdotool windowfocus --sync "$main" type --delay 30 "$((k % 9 + 1))"
      xdotool key Return
    fi
    box=$(wait_for "the verdict of exercise $k" verdict_box)
    title=$(xdotool getwindowname "$box")
    echo "exercise $k: $title"
    close_box "$box" "$title"
    if [ "$k" -lt 10 ]; then
      # The next exercise waits with the focus in the answer box.
      focus_settles txtAntwoord 5 || true
      xdotool windowfocus --sync "$main"
    fi
  done
  end=$(wait_for "the end of the series" own_window 'EINDE VAN DE OEFENING !')
  close_box "$end" 'EINDE VAN DE OEFENING !'
  xdotool windowfocus --sync "$main"
  wait_traced "the focus on 'Nog eens'" 'focus cmdOpnieuw'

  # What the trace says of the series.
  ! grep -q '^focus txtTeken' "$trace" || fail_now "the focus went into the grid"
  verdicts=$(grep -c -E '^box (PRIMA !|OEPS ! FOUT !) \|' "$trace")
  [ "$verdicts" -eq 10 ] || fail_now "$verdicts verdicts, not 10"
  timeups=$(grep -c '^box OEPS ! FOUT ! | Je tijd is om !' "$trace" || true)
  [ "$timeups" -eq 1 ] || fail_now "'Je tijd is om !' shown $timeups times for one time-up"
  # After every verdict but the last, the focus came back to the answer box.
  awk '/^closed (PRIMA !|OEPS ! FOUT !)$/ { if (++n < 10) pending = 1; next }
       /^focus/ && pending { pending = 0; if ($0 != "focus txtAntwoord") bad++ }
       END { exit (bad || n != 10) ? 1 : 0 }' "$trace" || fail_now "the focus was not in the answer box after a verdict"
  lines=$(tr -cd '\n' < Data/scores1.dat | wc -c)
  [ "$lines" -eq 10 ] || fail_now "the top-ten file has $lines lines"
  echo "series: 10 verdicts, one time-up, focus never in the grid, top-ten file written"
fi

if [ "$scenario" = zoomed ] || [ "$scenario" = zoomed-small ]; then
  if [ "$scenario" = zoomed ]; then
    # A whole series answered wrongly (no grid holds 99 of a symbol), each box closed.
    click_design "$main" 380 32 "$zoom"  # "Starten"
    for k in $(seq 1 10); do
      wait_traced "exercise $k" 'focus txtAntwoord'
      for _ in $(seq 1 50); do traced 'focus txtAntwoord' "$k" >/dev/null && break; sleep 0.1; done
      xdotool windowfocus --sync "$main" type --delay 30 99
      xdotool key Return
      box=$(wait_for "the verdict of exercise $k" own_window 'OEPS ! FOUT !')
      close_box "$box" 'OEPS ! FOUT !'
    done
    end=$(wait_for "the end of the series" own_window 'EINDE VAN DE OEFENING !')
    close_box "$end" 'EINDE VAN DE OEFENING !'
    xdotool windowfocus --sync "$main"
    wait_traced "the focus on 'Nog eens'" 'focus cmdOpnieuw'
    # The pointer still stands where "Starten" was clicked, and "Starten" comes
    # back under it: lit as the pointer's (hover) in one picture and not in the
    # other, as the redraw's leave and enter events fall (12,064 pixels of the
    # button seen in CI). The pointer goes to the grey margin, over no control.
    xdotool mousemove --sync 1 1
    xdotool key space
    wait_traced "the start screen again" 'focus cmdStarten' 2
    # The screen as the program left it, against the screen after every window
    # has drawn itself again; the snowman, which moves, is left out of both.
    read -r sx sy < <(design_point "$main" 650 420 "$zoom")
    read -r ex ey < <(design_point "$main" 800 560 "$zoom")
    still() {  # a screenshot with the snowman blacked out
      import -window root "$work/$1.png"
      convert "$work/$1.png" -fill black -draw "rectangle $sx,$sy $ex,$ey" "$work/$1-still.png"
    }
    # The start screen may still be coming (its pictures are read while the
    # buttons already answer): the screen as left is the one that no longer
    # changes, two looks half a second apart the same.
    still left
    for _ in $(seq 1 40); do
      sleep 0.5
      still again
      [ "$(compare -metric AE "$work/left-still.png" "$work/again-still.png" null: 2>&1 || true)" = 0 ] && break
      mv "$work/again-still.png" "$work/left-still.png"
    done
    xrefresh
    sleep 1
    still drawn
    # A partly repainted anti-aliased edge may round one shade apart from a whole
    # redraw (seen: blue 184 against 185); what the exercise leaves is far more.
    differ=$(compare -metric AE -fuzz 2% "$work/left-still.png" "$work/drawn-still.png" null: 2>&1 || true)
    echo "after 'Nog eens': $differ pixels differ from a fresh drawing"
    if [ "$differ" != 0 ]; then
      # Where they lie, and both pictures kept where a later look can find them.
      compare -fuzz 2% "$work/left-still.png" "$work/drawn-still.png" -compose src -highlight-color white \
        -lowlight-color black "$work/differ.png" 2>/dev/null || true
      echo "the pixels that differ lie within $(convert "$work/differ.png" -trim -format '%wx%h%O' info: 2>/dev/null)"
      kept=${KWOLTE_SHOT_DIR:-${TMPDIR:-/tmp}}/smoke-nog-eens-$$
      mkdir -p "$kept" && cp "$work/left-still.png" "$work/drawn-still.png" "$work/differ.png" "$kept/" &&
        echo "kept in $kept"
      fail_now "the start picture keeps $differ pixels of the exercise"
    fi
  fi
  # The info icon: the agreement window, then back with Alt+A.
  click_design "$main" 45 525 "$zoom"
  agreement=$(wait_for "the agreement window" own_window '   ZELMOT - Uw partner in educatieve software')
  sleep 0.5
  fills_screen "agreement window" "$agreement" || fail_now "the agreement window does not fill the screen"
  xdotool windowfocus --sync "$agreement" key alt+a
  wait_for "the main window again" main_window >/dev/null
  sleep 0.5
fi

# The exit icon at its place in the icon bar, then the answer to the question.
click_design "$main" 285 525 "$zoom"
question=$(wait_for "the exit question" own_window 'EINDE van KWOLTE\.')
echo "exit question: $question"
if [ "$scenario" = yes ]; then
  xdotool windowfocus --sync "$question" key alt+j
  topten=$(wait_for "the top ten" own_window '  KWOLTE  -  DE TOP 10\.')
  echo "top ten: $topten"
  sleep 0.5
  xdotool windowfocus --sync "$topten" key Return
else
  xdotool windowfocus --sync "$question" key alt+n
fi
goodbye=$(wait_for "the goodbye window" own_window '  KWOLTE\.')
echo "goodbye window: $goodbye"
fills_screen "goodbye window" "$goodbye" || fail_now "the goodbye window does not fill the screen"

# Its 3.5 s timer, then the end (a slow machine or a sanitizer build takes longer).
program_ended 60 || fail_now "the program did not end"
echo "ended with status $status"
exit "$status"
