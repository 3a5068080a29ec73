#!/usr/bin/env bash
# The end that x11-smoke.sh promises every smoke test, tried out: a run that
# starts what the smoke tests start (Xvfb, openbox, a D-Bus session with the
# accessibility bus woken on it, which leaves the bus's process tree) and a
# program that shrugs off SIGTERM, then fails, leaves nothing behind: each of
# those processes has ended, the display is free and the scratch folder gone.
# Three ways to fail: fail_now, a command failing under set -e, and SIGTERM
# from outside (a test runner giving up).
# Usage: x11_smoke_end.sh
#        x11_smoke_end.sh --run <fail_now|set-e|sigterm> <report file>   (one run)
set -euo pipefail

if [ "${1:-}" = --run ]; then
  how=$2 report=$3
  # shellcheck source=x11-smoke.sh
  . "$(dirname "$0")/x11-smoke.sh"
  start_display 640x480
  start_openbox
  start_session_bus
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
  start_program bash -c 'trap "" TERM; while :; do sleep 1; done'
  {
    echo "display ${DISPLAY#:}"
    echo "work $work"
    echo "program $pid"
    for p in $(smoke_processes); do echo "process $p $(cat "/proc/$p/comm")"; done
  } >"$report.part"
  mv "$report.part" "$report"
  case $how in
    fail_now) fail_now "a check fails" ;;
    set-e) false ;;
    sigterm) while :; do sleep 0.1; done ;;
  esac
  exit 0
fi

report=$(mktemp -u)
runner=
failures=0
note_failure() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
running() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}
# Whatever a broken end left running is ended here, by the ids the run wrote
# down, so that one failure does not poison later runs.
clean_up() {
  local p
  [ -z "$runner" ] || kill -KILL "$runner" 2>/dev/null || true
  if [ -f "$report" ]; then
    for p in $(sed -n 's/^process \([0-9]*\) .*/\1/p' "$report"); do
      running "$p" && kill -KILL "$p" 2>/dev/null
    done
  fi
  rm -f "$report" "$report.part"
}
trap clean_up EXIT

for how in fail_now set-e sigterm; do
  rm -f "$report"
  status=0
  if [ "$how" = sigterm ]; then
    bash "$0" --run "$how" "$report" &
    runner=$!
    for _ in $(seq 1 600); do [ -f "$report" ] && break; sleep 0.1; done
    kill -TERM "$runner"
    wait "$runner" || status=$?
    runner=
    expected=143
  else
    bash "$0" --run "$how" "$report" || status=$?
    expected=1
  fi
  echo "$how: status $status"
  [ "$status" -eq "$expected" ] || note_failure "$how: status $status, not $expected"
  [ -f "$report" ] || { note_failure "$how: the run did not get as far as its report"; continue; }
  names=$(sed -n 's/^process [0-9]* //p' "$report" | sort | tr '\n' ' ')
  echo "$how: started $names"
  program=$(sed -n 's/^program //p' "$report")
  grep -q "^process $program bash\$" "$report" || note_failure "$how: the program is not among the processes of the run"
  for name in Xvfb openbox dbus-daemon at-spi-bus-laun; do
    [[ " $names " == *" $name "* ]] || note_failure "$how: no $name among the processes of the run"
  done
  left=
  for _ in $(seq 1 50); do
    left=
    while read -r _ p name; do
      running "$p" && left+="$name ($p) "
    done < <(grep '^process ' "$report")
    [ -z "$left" ] && break
    sleep 0.1
  done
  [ -z "$left" ] || note_failure "$how: still running: $left"
  display=$(sed -n 's/^display //p' "$report")
  # The server holds no lock file (-displayfd): the display is its sockets.
  ! grep -q "/tmp/.X11-unix/X$display\$" /proc/net/unix || note_failure "$how: display :$display is still taken"
  [ ! -e "$(sed -n 's/^work //p' "$report")" ] || note_failure "$how: the scratch folder is left"
  clean_up
done
echo "$failures failure(s)"
[ "$failures" -eq 0 ]
