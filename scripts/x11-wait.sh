# Sourced by the scripts that drive the running program through the X server
# (the screenshot tool and the tests on a real display). They set $pid to the
# program's process and define fail(), which reports; a wait that fails ends
# the script.

# wait_for <what> <command...>: retries the command for up to 20 s and prints
# the first line of its output once it gives any.
wait_for() {
  local what=$1 out; shift
  for _ in $(seq 1 200); do
    if out=$("$@" 2>/dev/null) && [ -n "$out" ]; then echo "$out" | head -n 1; return 0; fi
    kill -0 "$pid" 2>/dev/null || { fail "the program ended while waiting for $what"; exit 1; }
    sleep 0.1
  done
  fail "timed out waiting for $what"
  exit 1
}

# A visible window of this program whose name matches exactly (xdotool
# compares names without case).
own_window() { xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$"; }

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

# expect_fills_screen <what> <window>: the window, with its frame, covers the
# whole screen and nothing beyond it.
expect_fills_screen() {
  local outer size
  outer=$(outer_geometry "$2")
  size=$(screen_size)
  echo "$1: $outer on a ${size} screen"
  [ "$outer" = "0 0 ${size%x*} ${size#*x}" ] || fail "$1 does not fill the screen: $outer"
}
