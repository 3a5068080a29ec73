# Sourced by the smoke tests. Gives a scratch folder $work, and ends what runs
# as $pid (the program under test) and $wm (a window manager, where one is
# started) when the script ends, however it ends: TERM first, KILL for what is
# left after two seconds; then the folder goes. A script may name a function
# in $on_end to run before that (to show a trace, say).
work=$(mktemp -d)
pid=
wm=
on_end=
end_program() {
  local p alive
  [ -z "$on_end" ] || "$on_end" || true
  for p in $pid $wm; do kill -TERM "$p" 2>/dev/null || true; done
  for _ in $(seq 1 20); do
    alive=
    for p in $pid $wm; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ -n "$alive" ] || break
    sleep 0.1
  done
  for p in $pid $wm; do kill -KILL "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap end_program EXIT
