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
