#!/usr/bin/env bash
# A computer of a class, played as a child plays it, with the real program on a
# virtual display and a class server of its own (class_fixture_server):
#   here:  the exercise judged reaches the class server, once, marked sent at home;
#   gone:  the class server cannot be reached: the game plays on as ever, says
#          once on standard error that the exercises wait, and the exercise
#          waits at home, unsent.
# Usage: class_smoke.sh <folder holding kwolte, Beeld, Geluid and Data> <class_fixture_server> <here|gone>
set -euo pipefail
app_dir=$1
fixture_program=$2
scenario=$3
# shellcheck source=../support/x11-smoke.sh
. "$(dirname "$0")/../support/x11-smoke.sh"

libpq=$(mktemp -d)
coproc fixture { "$fixture_program" "$libpq"; }
fixture_in=${fixture[1]}
fixture_out=${fixture[0]}
end_fixture() { exec {fixture_in}>&-; wait "$fixture_PID" 2>/dev/null || true; rm -rf "$libpq"; }
read -r ready <&"$fixture_out"
[ "$ready" = ready ] || { end_fixture; fail_now "the class server did not start"; }
# One statement to the server as its administrator; its answer on stdout.
ask_server() {
  echo "$1" >&"$fixture_in"
  local line answer=
  while read -r line <&"$fixture_out" && [ "$line" != . ]; do answer+=$line; done
  echo "$answer"
}

start_display 1280x1024
copy_program "$app_dir"
mkdir -p config/kwolte
service=pc
[ "$scenario" = gone ] && service=weg
printf '[start]\nmusic=false\nvoice=false\n[klas]\nclass="Groep 2"\nservice=%s\n' "$service" > config/kwolte/kwolte.conf
XDG_CONFIG_HOME=$PWD/config PGSERVICEFILE=$libpq/pg_service.conf PGPASSFILE=$libpq/pgpass KWOLTE_ZOOM=1 \
  start_program ./kwolte
name=$(wait_for "the name question" own_window 'JE NAAM IS \.\.\.')
xdotool windowfocus --sync "$name" type --delay 20 'Klasrobot'
xdotool key Return
main=$(wait_for "the main window" main_window)
xdotool windowfocus --sync "$main"
wait_traced "the focus on Starten" 'focus cmdStarten'
xdotool key space
wait_traced "the first exercise" 'focus txtAntwoord'
xdotool windowfocus --sync "$main" type --delay 30 '4'
xdotool key Return
box=$(wait_for "the verdict" verdict_box)
echo "verdict: $(xdotool getwindowname "$box")"

history=Data/kwolte.sqlite
sent_at_home() { python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("SELECT count(*) FROM exercise WHERE sent = " + sys.argv[2]).fetchone()[0])' "$history" "$1" 2>/dev/null; }
if [ "$scenario" = here ]; then
  on_server() { [ "$(ask_server "SELECT count(*) FROM kwolte.exercise WHERE child = 'Klasrobot' AND computer = 'pc_groep2'")" = 1 ] && echo there; }
  wait_for "the exercise on the class server" on_server >/dev/null
  home_sent() { [ "$(sent_at_home 1)" = 1 ] && echo sent; }
  wait_for "the exercise marked sent at home" home_sent >/dev/null
  echo "the exercise is on the class server once and marked sent at home"
else
  said() { grep -q 'de oefeningen wachten op de klasserver: De klasserver is niet te bereiken.' "$trace" && echo said; }
  wait_for "the word that the exercises wait" said >/dev/null
  [ "$(sent_at_home 0)" = 1 ] || { end_fixture; fail_now "the exercise does not wait at home"; }
  [ "$(ask_server "SELECT count(*) FROM kwolte.exercise WHERE child = 'Klasrobot'")" = 0 ] ||
    { end_fixture; fail_now "an exercise reached a server that was not there"; }
  echo "the game played on; the exercise waits at home, unsent"
fi
close_box "$box" "$(xdotool getwindowname "$box")"
stop_program
end_fixture
