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
app_dir=$1
scenario=${2:-sigterm}
saver=$(realpath "$3")
# shellcheck source=../support/x11-smoke.sh
. "$(dirname "$0")/../support/x11-smoke.sh"
start_display 1280x1024
copy_program "$app_dir"
holder=
end_holder() { [ -z "$holder" ] || kill "$holder" 2>/dev/null || true; }
trap 'kept=$?; end_holder; (exit $kept); smoke_end' EXIT
db=$work/Data/kwolte.sqlite
"$saver" "$db" earlier 1 1 >/dev/null  # a history as an earlier game left it
export KWOLTE_ZOOM=1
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
  fail_now "the lock was not taken"
}

played=3 lock=60
[ "$scenario" = thirty ] && played=5 lock=30
start_program ./kwolte --speech=off
name=$(wait_for "the name question" own_window 'JE NAAM IS \.\.\.')
xdotool windowfocus --sync "$name" type --delay 20 'Robot'
xdotool key Return
main=$(wait_for "the main window" main_window)
wait_traced "the focus on Starten" 'focus cmdStarten'
hold "$lock"
locked_at=$(date +%s.%N)
click_design "$main" 380 32 1  # "Starten"
for i in $(seq 1 "$played"); do
  wait_traced "exercise $i" 'focus txtAntwoord' "$i"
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
start_program ./kwolte --speech=off
for _ in $(seq 1 100); do [ "$(rows)" -ge "$played" ] && break; sleep 0.1; done
kill -TERM "$pid"; wait "$pid" || true; pid=
echo "  the next start: stored $(rows), pending $(pending), rows of Robot per number:" \
  "$(sqlite3 "file:$db?mode=ro" "SELECT group_concat(n, ' ') FROM (SELECT count(*) AS n FROM exercise WHERE child = 'Robot' GROUP BY exercise_no)")"
