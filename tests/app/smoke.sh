#!/usr/bin/env bash
# Starts the built program on a real (virtual) display as a player would and
# walks it: intro, name question, main window, exit question, goodbye, the end.
# Usage: smoke.sh <folder holding kwolte, Beeld, Geluid and Data>
set -euo pipefail
app_dir=$1
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$app_dir"/. "$work"/
rm -f "$work/Data/scores1.dat"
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
xdotool windowfocus --sync "$question" key alt+n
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
