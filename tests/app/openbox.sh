# Sourced by the smoke tests that need a window manager: starts openbox on
# $DISPLAY, sets $wm to its process, and returns once it manages the screen.
# The bound only stops a start that will never come; should openbox end
# instead, what it said is shown.
start_openbox() {
  local said
  said=$(mktemp)
  openbox --sm-disable >"$said" 2>&1 &
  wm=$!
  for _ in $(seq 1 600); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      rm -f "$said"
      return 0
    fi
    if ! kill -0 "$wm" 2>/dev/null; then
      echo "openbox ended before it managed the screen:" >&2
      cat "$said" >&2
      rm -f "$said"
      return 1
    fi
    sleep 0.1
  done
  echo "openbox did not manage the screen within 60 s" >&2
  rm -f "$said"
  return 1
}
