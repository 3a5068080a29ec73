#!/usr/bin/env bash
# Starts the built program on a real (virtual) display as a player would and
# walks it: intro, name question, main window, exit question, then
#   no:  straight to the goodbye window and the end, status 0;
#   yes: the top ten, "Sluiten" by Enter, the goodbye window and the end, status 0;
#   missing-picture: without Beeld/winter0.gif the main window cannot load: a
#        message box names the file and the program ends with status 1.
# Usage: smoke.sh <folder holding kwolte, Beeld, Geluid and Data> <no|yes|missing-picture>
set -euo pipefail
app_dir=$1
scenario=${2:-no}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$app_dir"/. "$work"/
rm -f "$work/Data/scores1.dat"
[ "$scenario" = missing-picture ] && rm "$work/Beeld/winter0.gif"
cd "$work"
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy
./kwolte &
pid=$!

# wait_for <what> <command...>: retries the command for up to 20 s.
wait_for() {
  local what=$1; shift
  for _ in $(seq 1 200); do
    if out=$("$@" 2>/dev/null) && [ -n "$out" ]; then echo "$out" | head -n 1; return 0; fi
    kill -0 "$pid" 2>/dev/null || { echo "program ended while waiting for $what" >&2; exit 1; }
    sleep 0.1
  done
  echo "timed out waiting for $what" >&2
  exit 1
}

intro=$(wait_for "the intro window" xdotool search --onlyvisible --pid "$pid" --name '^Kwolte$')
echo "intro window: $intro"

# The main window's Load needs the picture; without it the start-up ends here.
if [ "$scenario" = missing-picture ]; then
  # xdotool matches names without case, so the intro ("Kwolte") is left out by its id.
  error_box() { xdotool search --onlyvisible --name '^KWOLTE$' | grep -v -x "$intro"; }
  box=$(wait_for "the error message" error_box)
  echo "error message: $box"
  xdotool windowfocus --sync "$box" key Return
  status=0
  wait "$pid" || status=$?
  echo "ended with status $status"
  [ "$status" -eq 1 ]
  exit
fi
name=$(wait_for "the name question" xdotool search --onlyvisible --name '^JE NAAM IS \.\.\.$')
echo "name question: $name"
xdotool windowfocus --sync "$name" type --delay 20 'Robot'
sleep 0.3
xdotool key Return


# The main window: the big one with the scrolling caption.
main_window() {
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    width=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    [ "${width:-0}" -ge 800 ] && { echo "$w"; return 0; }
  done
  return 1
}
main=$(wait_for "the main window" main_window)
echo "main window: $main ($(xdotool getwindowname "$main"))"
# The intro closes once the name is given.
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name '^Kwolte$' >/dev/null 2>&1 || break
  sleep 0.1
done
if xdotool search --onlyvisible --name '^Kwolte$' >/dev/null 2>&1; then echo "intro still open" >&2; exit 1; fi
sleep 1

# The exit icon, then "Nee" in the question.
xdotool mousemove --window "$main" 285 525 click 1
question=$(wait_for "the exit question" xdotool search --onlyvisible --name '^EINDE van KWOLTE\.$')
echo "exit question: $question"
if [ "$scenario" = yes ]; then
  xdotool windowfocus --sync "$question" key alt+j
  topten=$(wait_for "the top ten" xdotool search --onlyvisible --name '^  KWOLTE  -  DE TOP 10\.$')
  echo "top ten: $topten"
  sleep 0.5
  xdotool windowfocus --sync "$topten" key Return
else
  xdotool windowfocus --sync "$question" key alt+n
fi
goodbye=$(wait_for "the goodbye window" xdotool search --onlyvisible --name '^  KWOLTE\.$')
echo "goodbye window: $goodbye"

for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "the program did not end" >&2; exit 1; fi
wait "$pid"
status=$?
echo "ended with status $status"
exit "$status"
