# Sourced by every script that drives the real program through an X server:
# the smoke tests and tools/make-screenshots.sh. Sourcing it gives
#   $work     a scratch folder, gone at the end;
#   $trace    where start_program sends the program's kwolte.* trace; it is
#             shown when the script fails;
#   an end    that, however the script ends (a failed check, set -e, a
#             signal), ends everything it started: the program ($pid),
#             openbox, a D-Bus session and the accessibility daemons woken on
#             it, and last the X server. TERM first, KILL for what is left
#             after two seconds. What the script started is known by a mark
#             in the environment each of those processes inherits, so daemons
#             the bus starts on its own are found too.
# Two ways to fail: fail_now ends the script at once (what follows depends on
# the step); note_failure counts and goes on, and checks_passed, the script's
# last word, reports the count.

work=$(mktemp -d)
export KWOLTE_SMOKE_RUN=$work
trace=$work/trace.log
pid=
failures=0
smoke_xvfb=

unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy QT_LOGGING_RULES="kwolte.*.debug=true" QT_MESSAGE_PATTERN="%{message}"

fail_now() { echo "FAIL: $*" >&2; exit 1; }
note_failure() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
checks_passed() { echo "$failures failure(s)"; [ "$failures" -eq 0 ]; }

# --- The end -------------------------------------------------------------------

# Whether a process still runs (a zombie has ended).
smoke_running() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# The processes that carry this run's mark, this shell and its subshells left out.
smoke_processes() {
  local p entry entries
  for p in /proc/[0-9]*; do
    p=${p#/proc/}
    if [ "$p" = "$$" ] || [ "$p" = "$BASHPID" ]; then continue; fi
    mapfile -d '' entries 2>/dev/null <"/proc/$p/environ" || continue
    for entry in "${entries[@]}"; do
      [ "$entry" = "KWOLTE_SMOKE_RUN=$work" ] && { echo "$p"; break; }
    done
  done
}

# smoke_stop <pid...>: TERM, then KILL for what still runs two seconds later.
smoke_stop() {
  local p alive
  [ $# -gt 0 ] || return 0
  kill -TERM "$@" 2>/dev/null
  for _ in $(seq 1 20); do
    alive=
    for p in "$@"; do smoke_running "$p" && alive=1; done
    [ -n "$alive" ] || return 0
    sleep 0.1
  done
  kill -KILL "$@" 2>/dev/null
}

smoke_end() {
  local status=$? p others=()
  set +e
  trap - EXIT INT TERM HUP
  if [ "$status" -ne 0 ] && [ -s "$trace" ]; then
    echo "--- trace" >&2
    cat "$trace" >&2
  fi
  if [ "$status" -ne 0 ] && [ -s "$work/xvfb.log" ]; then
    echo "--- Xvfb" >&2
    cat "$work/xvfb.log" >&2
  fi
  # The X server last, so that nothing ends in an X error instead of in order.
  for p in $(smoke_processes); do [ "$p" = "$smoke_xvfb" ] || others+=("$p"); done
  smoke_stop "${others[@]}"
  [ -z "$smoke_xvfb" ] || smoke_stop "$smoke_xvfb"
  mapfile -t others < <(smoke_processes)
  smoke_stop "${others[@]}"
  rm -rf "$work"
  exit "$status"
}
trap smoke_end EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# --- What the script starts ---------------------------------------------------

# smoke_read_fifo <fifo> <what>: the first line a process writes into the fifo
# (a display number, a bus address); fails the script if none comes.
smoke_read_fifo() {
  local line=
  read -r -t 60 line <"$1" || true
  rm -f "$1"
  [ -n "$line" ] || fail_now "$2 did not start"
  echo "$line"
}

# start_display <width>x<height>: an X server of this run's own. It takes the
# first free display number itself and says which (-displayfd), so runs
# beside other displays never race for one. Without -noreset it resets each
# time its last client leaves (an xdotool between two programs), and refuses
# whoever connects meanwhile: "could not connect to display". The server
# reads every cookie of its file, whatever display it names; the clients get
# one for the number.
start_display() {
  local cookie number
  cookie=$(mcookie)
  : >"$work/xvfb.auth"
  : >"$work/Xauthority"
  xauth -q -f "$work/xvfb.auth" add :0 . "$cookie"
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset -auth "$work/xvfb.auth" \
    3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
  smoke_xvfb=$!
  number=$(smoke_read_fifo "$work/displayfd" Xvfb) || { cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=:$number XAUTHORITY=$work/Xauthority
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
  echo "display $DISPLAY"
}

# start_openbox: openbox on the display, returning once it manages the screen.
# The bound only stops a start that will never come; should openbox end
# instead, what it said is shown.
start_openbox() {
  local wm
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 1 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    if ! kill -0 "$wm" 2>/dev/null; then
      cat "$work/openbox.log" >&2
      fail_now "openbox ended before it managed the screen"
    fi
    sleep 0.1
  done
  fail_now "openbox did not manage the screen within 60 s"
}

# start_session_bus: a D-Bus session of this run's own, on which the
# accessibility bus and its registry are woken (after start_display: they
# take the display from it).
start_session_bus() {
  local address
  mkfifo "$work/busfd"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/busfd" 2>"$work/dbus.log" &
  address=$(smoke_read_fifo "$work/busfd" dbus-daemon) || exit 1
  export DBUS_SESSION_BUS_ADDRESS=$address
}

# copy_program <folder>: a copy of the built program to play with, its top ten
# and play history empty; the script goes into it.
copy_program() {
  cp -r "$1"/. "$work"/
  rm -f "$work"/Data/scores1.dat "$work"/Data/kwolte.sqlite*
  cd "$work" || exit 1
}

# start_program <command...>: starts the program under test as $pid, a fresh
# trace in $trace.
start_program() {
  "$@" 2>"$trace" &
  pid=$!
}

# program_ended <seconds>: waits that long at most for the program to end.
# Then $status holds its exit status; returns 1 while it still runs.
program_ended() {
  for _ in $(seq 1 $(( $1 * 10 ))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && return 1
  status=0
  wait "$pid" || status=$?
  pid=
}

# stop_program: ends the program now (TERM, KILL as a last resort).
stop_program() {
  smoke_stop "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

# --- Waiting and finding --------------------------------------------------------

# wait_for <what> <command...>: retries the command for up to 20 s and prints
# the first line of its output once it gives any; fails the script if the
# program ends meanwhile or nothing comes.
wait_for() {
  local what=$1 out; shift
  for _ in $(seq 1 200); do
    if out=$("$@" 2>/dev/null) && [ -n "$out" ]; then echo "$out" | head -n 1; return 0; fi
    kill -0 "$pid" 2>/dev/null || fail_now "the program ended while waiting for $what"
    sleep 0.1
  done
  fail_now "timed out waiting for $what"
}

# A visible window of the program whose name matches exactly (xdotool
# compares names without case).
own_window() { xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$"; }

# Prints "gone" once no window of the program has that name.
gone() { ! own_window "$1" >/dev/null 2>&1 && echo gone; }

# The main window: the big one with the scrolling caption, not the agreement
# window. A window may vanish between the search and the question (the intro
# closing): what can no longer be asked is skipped.
main_window() {
  local w width title
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    width=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    title=$(xdotool getwindowname "$w" 2>/dev/null) || continue
    case "$title" in *ZELMOT*) continue ;; esac
    [ "${width:-0}" -ge 800 ] && { echo "$w"; return 0; }
  done
  return 1
}

# The box with the verdict on an answer, right or wrong.
verdict_box() { own_window 'PRIMA !' || own_window 'OEPS ! FOUT !'; }

# close_box <box> <title>: presses Return in a box and waits until it has closed.
close_box() {
  xdotool windowfocus --sync "$1" key Return
  wait_for "the box '$2' to close" gone "$2" >/dev/null
}

# shot <name>: with KWOLTE_SHOT_DIR set, a screenshot of this step there.
shot() {
  [ -n "${KWOLTE_SHOT_DIR:-}" ] || return 0
  mkdir -p "$KWOLTE_SHOT_DIR"
  sleep 0.5
  import -window root "$KWOLTE_SHOT_DIR/$1.png" 2>/dev/null || echo "no screenshot of $1 (ImageMagick's import missing)"
}

# --- The trace ------------------------------------------------------------------

# How many lines of the trace are this line (a pattern).
trace_count() { grep -c -x -- "$1" "$trace" || true; }
# Prints "yes" once the trace holds the line at least n times (1 by default).
traced() { [ "$(trace_count "$1")" -ge "${2:-1}" ] && echo yes; }
# wait_traced <what> <line> [n]: waits until the trace holds the line n times.
wait_traced() { wait_for "$1" traced "$2" "${3:-1}" >/dev/null; }
# The last line of the trace that is this line (a pattern).
last_traced() { grep -x -- "$1" "$trace" | tail -n 1; }
# Where the keyboard focus went last.
last_focus() { grep '^focus' "$trace" | tail -n 1; }
# focus_settles <object> <seconds>: waits that long at most for the focus to
# be last on that control; returns 1 if it is not.
focus_settles() {
  for _ in $(seq 1 $(( $2 * 10 ))); do
    [ "$(last_focus)" = "focus $1" ] && return 0
    sleep 0.1
  done
  return 1
}

# --- Places on the screen -------------------------------------------------------

# design_point <window> <x> <y> <zoom>: where a point of the design (in the
# design's pixels) is drawn, relative to the window's client area: the zoom
# scales the design and keeps it in the middle of the window, as the program's
# stage does (at zoom 1 it keeps to the top left).
design_point() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  awk -v g="$geometry" -v x="$2" -v y="$3" -v z="$4" 'BEGIN {
    split(g, s, " "); ox = 0; oy = 0
    if (z != 1) {
      w = int(s[1] / z); h = int(s[2] / z)  # Qt rounds the window down to its own pixels
      if (w > 800) ox = int((w - 800) / 2); if (h > 560) oy = int((h - 560) / 2)
    }
    printf "%d %d\n", (ox + x) * z + 0.5, (oy + y) * z + 0.5 }'
}

# click_design <window> <x> <y> <zoom>: clicks that point of the design.
click_design() {
  local at
  at=$(design_point "$@")
  xdotool mousemove --window "$1" ${at% *} ${at#* } click 1
}

# The root window's size, "WIDTHxHEIGHT".
screen_size() { xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

# The outer place of a window, frame included: "X Y WIDTH HEIGHT".
outer_geometry() {
  local info extents
  info=$(xwininfo -id "$1")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
  echo "$info" | awk -v e="${extents:-0 0 0 0}" '
    /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 }
    END { split(e, f, " "); print x - f[1], y - f[3], w + f[1] + f[2], h + f[3] + f[4] }'
}

# The window manager's frame around a window: its ancestor just below the root.
frame_of() {
  local w=$1 parent root
  root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
  while parent=$(xwininfo -children -id "$w" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
    [ -n "$parent" ] && [ "$parent" != "$root" ]; do
    w=$parent
  done
  echo "$w"
}

# frame_settled <window>: prints "yes" once the frame is as big as the window
# with its frame extents. A window manager that animates (openbox grows a frame
# back from its title bar over 150 ms after a minimise) shows the window as
# mapped and maximised before the frame reaches its size, and a click in that
# time lands on the desktop.
frame_settled() {
  local frame outer size
  frame=$(frame_of "$1")
  outer=$(outer_geometry "$1")
  size=$(xwininfo -id "$frame" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  [ "${outer#* * }" = "$size" ] && echo yes
}

# fills_screen <what> <window>: says where the window is, and returns 1 unless
# it, with its frame, covers the whole screen and nothing beyond it.
fills_screen() {
  local outer size
  outer=$(outer_geometry "$2")
  size=$(screen_size)
  echo "$1: $outer on a ${size} screen"
  [ "$outer" = "0 0 ${size%x*} ${size#*x}" ]
}
