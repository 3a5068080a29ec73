#!/usr/bin/env bash
# The real game while another program holds the top ten's lock
# (`flock Data/scores1.dat.lock sleep`): three right answers (read from the
# grid through the AT-SPI tree), which thread waited how long for the lock
# (strace of every flock call; a check is saved after its verdict box
# closes), the end, then the lock released and the game started again: where
# the three answers went. Run by hand; prints what it measured.
# Usage: lock_game_probe.sh <folder holding kwolte, Beeld, Geluid and Data>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app_dir=$(cd "$1" && pwd)
# shellcheck source=../../tests/support/x11-smoke.sh
. "$here/../../tests/support/x11-smoke.sh"
start_display 1280x1024
start_session_bus
copy_program "$app_dir"
holder=
release() { [ -z "$holder" ] || kill -KILL -- "-$holder" 2>/dev/null || true; holder=; }
trap 'kept=$?; release; (exit $kept); smoke_end' EXIT
export KWOLTE_ZOOM=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_MESSAGE_PATTERN="|%{message}"

# The right answer of the exercise on screen: the cells that hold the red symbol.
right_answer() {
  /usr/bin/python3 - <<'PY'
import re, pyatspi
def showing(n):
    return n.getState().contains(pyatspi.STATE_SHOWING)
def walk(n):
    yield n
    for i in range(n.childCount):
        c = n.getChildAtIndex(i)
        if c is not None and showing(c):
            yield from walk(c)
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.name == "kwolte":
        names = [n.name or "" for n in walk(app)]
        q = [re.match(r"Hoeveel keer zie je (het cijfer|de letter) (\S+) ", s) for s in names]
        what = [m.group(2) for m in q if m][0]
        words = {"één": 1, "een": 1, "twee": 2, "drie": 3, "vier": 4, "vijf": 5, "zes": 6, "zeven": 7, "acht": 8,
                 "negen": 9}
        symbol = str(words[what]) if what in words else what
        print(sum(1 for s in names if re.fullmatch(r"vakje [1-5], rij ([1-9]|10): " + re.escape(symbol), s, re.I)))
PY
}

setsid flock Data/scores1.dat.lock sleep 600 &
holder=$!
for _ in $(seq 1 100); do flock -n -E 9 Data/scores1.dat.lock true && sleep 0.05 || break; done
echo "another program holds Data/scores1.dat.lock"

# The accessibility bus runs before the program asks for it.
/usr/bin/python3 "$here/../../tests/app/atspi_view.py" start
start_program ./kwolte --speech=off
name=$(wait_for "the name question" own_window 'JE NAAM IS \.\.\.')
xdotool windowfocus --sync "$name" type --delay 20 'Robot'
xdotool key Return
wait_traced "the focus on Starten" '|focus cmdStarten'
main=$(wait_for "the main window" own_window '.*KWOLTE.*')
# Every flock call of every thread, to see which thread waits for the lock.
strace -f -tt -e trace=flock -p "$pid" -o "$work/flock.log" 2>/dev/null &
sleep 1
xdotool windowfocus --sync "$main" key space
for k in 1 2 3; do
  wait_traced "exercise $k" '|focus txtAntwoord' "$k"
  sleep 0.5
  answer=$(right_answer)
  [ -n "$answer" ] || fail_now "no grid on the accessibility bus"
  xdotool windowfocus --sync "$main" type --delay 30 "$answer"
  xdotool key Return
  box=$(wait_for "the verdict of exercise $k" own_window 'PRIMA !')
  echo "answer $k ($answer): right"
  xdotool windowfocus --sync "$box" key Return
  wait_for "the box to close" bash -c "[ \$(grep -c '|closed PRIMA !\$' '$trace') -ge $k ] && echo closed" >/dev/null
done
click_design "$main" 285 525 1
question=$(wait_for "the exit question" own_window 'EINDE van KWOLTE\.')
xdotool windowfocus --sync "$question" key alt+n
wait_for "the goodbye window" own_window '  KWOLTE\.' >/dev/null
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
status=0; wait "$pid" || status=$?
# Calls less than 50 ms apart are one wait; per thread, how long each lasted.
awk -v main="$pid" '
  /flock\(/ { split($2, t, ":"); ms = (t[1] * 3600 + t[2] * 60 + t[3]) * 1000
    if ($1 in last && ms - last[$1] < 50) { span[$1, n[$1]] = ms - first[$1] }
    else { n[$1]++; first[$1] = ms; span[$1, n[$1]] = 0 }
    last[$1] = ms; calls[$1]++ }
  END {
    for (tid in n) { line = ""
      for (i = 1; i <= n[tid]; i++) line = line sprintf(" %.0f", span[tid, i])
      printf "%s: %d flock calls in %d waits, lasting (ms):%s\n", tid == main ? "interface thread" : "thread " tid, calls[tid], n[tid], line }
    if (!(main in n)) print "interface thread: no flock call at all" }' "$work/flock.log"
pid=
echo "the game ended with status $status; it said:"
grep -v '|' "$trace" | grep '^kwolte:' || grep 'kwolte:' "$trace" || true
echo "top ten now: $(cat Data/scores1.dat 2>/dev/null | head -n 1 || echo '(none)')"
echo "kept for later: $(ls Data | grep pending || echo '(nothing)')"

release
echo "lock released; the game starts again"
start_program ./kwolte --speech=off
wait_for "the name question" own_window 'JE NAAM IS \.\.\.' >/dev/null
sleep 0.5
echo "top ten now: $(head -n 2 Data/scores1.dat | tr '\r\n' '  ')"
echo "entries of Robot: $(grep -c '"Robot"' Data/scores1.dat); kept files left: $(ls Data | grep -c pending || true)"
