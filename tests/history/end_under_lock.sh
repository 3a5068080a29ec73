#!/usr/bin/env bash
# The game's end while another program holds the play history, measured on
# the real program on a virtual display (run on demand, not by ctest):
#   sigterm: the other program holds BEGIN EXCLUSIVE for 60 s; the child plays
#            3 exercises, then SIGTERM: how long the end took, the exit status,
#            the rows stored and pending; then the lock goes, the game starts
#            again and the rows are counted once it has stored what waited;
#   thirty:  the lock is held for 30 s from the first exercise; the child plays
#            5 and the game is ended at once; the same figures.
# Usage: end_under_lock.sh <folder holding kwolte, Beeld, Geluid and Data> <sigterm|thirty> <historysaver>
set -euo pipefail
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
app_dir=$1
scenario=${2:-sigterm}
saver=$(realpath "$3")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
. "$(dirname "$(realpath "$0")")/../app/ended_on_exit.sh"
holder=
on_end=end_holder
end_holder() { [ -z "$holder" ] || kill "$holder" 2>/dev/null || true; }
cp -r "$app_dir"/. "$work"/
rm -f "$work"/Data/scores1.dat "$work"/Data/kwolte.sqlite*
cd "$work"
db=$work/Data/kwolte.sqlite
"$saver" "$db" earlier 1 1 >/dev/null  # a history as an earlier game left it
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy KWOLTE_ZOOM=1 QT_LOGGING_RULES="kwolte.*.debug=true" QT_MESSAGE_PATTERN="%{message}"
trace=$work/trace.log
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$scripts/x11-wait.sh"
count() { grep -c -x "$1" "$trace" || true; }
rows() { sqlite3 "file:$db?mode=ro" "SELECT count(*) FROM exercise WHERE child = 'Robot'"; }
pending() {
  python3 -c 'import json, sys; print(sum(len(json.load(open(f))["exercises"]) for f in sys.argv[1:]))' \
    $(ls "$db".pending-* 2>/dev/null | grep -v unreadable || true)
}
hold() {  # hold <seconds>: another program takes the history's write lock
  python3 -c 'import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=10)
c.execute("BEGIN EXCLUSIVE"); print("held", flush=True); time.sleep(float(sys.argv[2]))' "$db" "$1" > "$work/held" &
  holder=$!
  for _ in $(seq 1 100); do grep -q held "$work/held" 2>/dev/null && return 0; sleep 0.1; done
  fail "the lock was not taken"
}

played=3 lock=60
[ "$scenario" = thirty ] && played=5 lock=30
./kwolte --speech=off 2>"$trace" &
pid=$!
name=$(wait_for "the name question" own_window 'JE NAAM IS \.\.\.')
xdotool windowfocus --sync "$name" type --delay 20 'Robot'
xdotool key Return
main_window() {
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    width=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    [ "${width:-0}" -ge 800 ] && { echo "$w"; return 0; }
  done
  return 1
}
main=$(wait_for "the main window" main_window)
wait_for "the focus on Starten" grep -x 'focus cmdStarten' "$trace" >/dev/null
hold "$lock"
locked_at=$(date +%s.%N)
click_design "$main" 380 32 1  # "Starten"
verdict_box() { own_window 'PRIMA !' || own_window 'OEPS ! FOUT !'; }
for i in $(seq 1 "$played"); do
  asked() { [ "$(count 'focus txtAntwoord')" -ge "$i" ] && echo yes; }
  wait_for "exercise $i" asked >/dev/null
  xdotool type --delay 20 '3'
  xdotool key Return
  box=$(wait_for "verdict $i" verdict_box)
  xdotool windowfocus --sync "$box" key Return
  sleep 0.3
done
sleep 0.5
start=$(date +%s.%N)
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
took=$(echo "$(date +%s.%N) - $start" | bc)
pid=
echo "$scenario: $played exercises under the lock; the end after SIGTERM took ${took} s, exit status $status"
echo "  stored $(rows), pending $(pending)  (lock held for $(echo "$(date +%s.%N) - $locked_at" | bc | cut -c1-5) s so far)"
grep -E 'speelgeschiedenis|wachtbestand|afgebroken' "$trace" | sed 's/^/  said: /'
end_holder
wait "$holder" 2>/dev/null || true
holder=
./kwolte --speech=off 2>"$work/trace2.log" &
pid=$!
for _ in $(seq 1 100); do [ "$(rows)" -ge "$played" ] && break; sleep 0.1; done
kill -TERM "$pid"; wait "$pid" || true; pid=
echo "  the next start: stored $(rows), pending $(pending), rows of Robot per number:" \
  "$(sqlite3 "file:$db?mode=ro" "SELECT group_concat(n, ' ') FROM (SELECT count(*) AS n FROM exercise WHERE child = 'Robot' GROUP BY exercise_no)")"
