#!/usr/bin/env bash
# The game on a Wayland desktop: sway, headless but with a seat, and its
# XWayland. The built program starts as from the desktop (QT_QPA_PLATFORM
# unset, a Wayland session, X11 through XWayland beside it) or on the platform
# given; it must take a name typed on the seat's keyboard, fill the screen (a
# screenshot shows no desktop left around it), and play an exercise to its
# verdict. Everything it starts ends with it (the end of x11-smoke.sh).
# Usage: wayland_smoke.sh <folder holding kwolte, Beeld, Geluid and Data> [platform]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app_dir=$1
platform=${2:-}
# shellcheck source=../support/x11-smoke.sh
. "$here/../support/x11-smoke.sh"
for tool in sway grim wtype swaymsg convert; do
  command -v "$tool" >/dev/null || fail_now "$tool is not installed"
done
size=1280x1024

# sway refuses to run as root: as root it runs as nobody, in a runtime folder
# nobody owns; root's clients reach its sockets all the same.
chmod 711 "$work"
runtime=$work/runtime
mkdir -m 700 "$runtime"
as_desktop=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody:nogroup "$runtime"
  as_desktop=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
cat >"$work/sway.conf" <<CONF
output HEADLESS-1 resolution $size background #204080 solid_color
xwayland enable
default_border none
CONF
chmod 644 "$work/sway.conf"
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" HOME="$runtime" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  "${as_desktop[@]}" sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
sway_pid=$!
socket() { kill -0 "$sway_pid" 2>/dev/null && ls "$runtime" | grep -E '^wayland-[0-9]+$'; }
ipc() { ls "$runtime" | grep -E '^sway-ipc\..*\.sock$'; }
for _ in $(seq 1 200); do [ -n "$(socket)" ] && [ -n "$(ipc)" ] && break; sleep 0.1; done
[ -n "$(socket)" ] || { cat "$work/sway.log" >&2; fail_now "sway did not start"; }
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$(socket) SWAYSOCK=$runtime/$(ipc) XDG_SESSION_TYPE=wayland
# The X11 display XWayland serves, as sway hands it to what it starts.
swaymsg -q exec "printenv DISPLAY >$runtime/display"
for _ in $(seq 1 100); do [ -s "$runtime/display" ] && break; sleep 0.1; done
DISPLAY=$(cat "$runtime/display") || fail_now "sway gave no X11 display"
export DISPLAY
unset XAUTHORITY
echo "sway: $WAYLAND_DISPLAY, XWayland on $DISPLAY"
grim "$work/empty.png"
desktop_colour=$(convert "$work/empty.png" -format '%[pixel:p{0,0}]' info:)

# focused <pattern>: prints the title of the window sway gives the keyboard,
# if the title matches.
focused() {
  swaymsg -t get_tree | python3 -c '
import json, re, sys
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
for node in walk(json.load(sys.stdin)):
    if node.get("focused") and re.fullmatch(sys.argv[1], (node.get("name") or "").strip()):
        print(node["name"])' "$1"
}

# keys <wtype arguments>: types on the seat's keyboard. wtype makes a keyboard
# of its own each time, with its own keymap; XWayland reads that keymap only
# after a while, and keys sent before it has (or a keyboard gone before it
# has) are lost: the keyboard waits on either side of them.
keys() { wtype -s 300 "$@" -s 300; }

copy_program "$app_dir"
# The program runs as the desktop's user: XWayland lets no one else in.
[ ${#as_desktop[@]} -eq 0 ] || chown -R nobody:nogroup "$work"
if [ -n "$platform" ]; then export QT_QPA_PLATFORM=$platform; fi
# Under the sanitizers the program, run as the desktop's user, must reach its
# suppression files and write its reports: the run's own folders may lie behind
# a folder only root enters. Both go to the runtime folder; the reports are
# handed on to the run's log folder when the program has ended.
sanitizer_logs=
if [ ${#as_desktop[@]} -gt 0 ]; then
  for var in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    value=${!var:-}
    [ -n "$value" ] || continue
    IFS=: read -ra parts <<<"$value"
    value=
    for part in "${parts[@]}"; do
      case $part in
        suppressions=*)
          copy=$runtime/$var.supp
          cp "${part#suppressions=}" "$copy" && chmod 644 "$copy"
          part=suppressions=$copy ;;
        log_path=*)
          sanitizer_logs=${part#log_path=}
          part=log_path=$runtime/asan ;;
      esac
      value+=${value:+:}$part
    done
    export "$var=$value"
  done
fi
hand_on_reports() {
  [ -n "$sanitizer_logs" ] || return 0
  for report in "$runtime"/asan.*; do [ -e "$report" ] && cp "$report" "$(dirname "$sanitizer_logs")/"; done
  return 0
}
KWOLTE_ZOOM=auto HOME=$runtime start_program "${as_desktop[@]}" ./kwolte --speech=off

wait_traced "the name question" 'input JE NAAM IS ...'
started=$(grep -m 1 '^platform ' "$trace")
echo "started with: $started"
# From the desktop the game goes through XWayland; on any platform the play
# area is zoomed to fill the screen (1.6 on 1280 x 1024).
[ -n "$platform" ] || [ "${started% zoom *}" = "platform xcb" ] || note_failure "not on XWayland"
[ "${started#* zoom }" = 1.6 ] || note_failure "the play area is not zoomed to fill the screen"
wait_for "the name question to have the keyboard" focused 'JE NAAM IS \.\.\.' >/dev/null
keys Robot -k Return
wait_traced "the focus on Starten" 'focus cmdStarten'
grep -q -x 'closed JE NAAM IS ...' "$trace" || fail_now "the name question did not close"

# The main window fills the screen: sway says so, and nothing of the desktop
# shows at the screen's corners or edges (the screenshot in KWOLTE_SHOT_DIR
# if set).
# main_fills: prints where the main window is once sway has it cover the output.
main_fills() {
  swaymsg -t get_tree | python3 -c '
import json, sys
pid = int(sys.argv[1])
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
tree = json.load(sys.stdin)
screen = next(n for n in walk(tree) if n.get("type") == "output")["rect"]
for n in walk(tree):
    if n.get("pid") == pid and "KWOLTE" in (n.get("name") or "") and n["rect"] == screen:
        print("%s window at %s" % (n.get("shell"), n["rect"]))' "$pid"
}
echo "main window: $(wait_for "the main window to fill the screen" main_fills)"
grim "$work/main.png"
shot_size=$(convert "$work/main.png" -format '%w %h' info:)
w=${shot_size% *} h=${shot_size#* }
for at in "0,0" "$((w - 1)),0" "0,$((h - 1))" "$((w - 1)),$((h - 1))" "$((w / 2)),$((h - 1))" "$((w - 1)),$((h / 2))"; do
  colour=$(convert "$work/main.png" -format "%[pixel:p{$at}]" info:)
  [ "$colour" != "$desktop_colour" ] || note_failure "the desktop shows at $at"
done
[ -z "${KWOLTE_SHOT_DIR:-}" ] || { mkdir -p "$KWOLTE_SHOT_DIR"; cp "$work/main.png" "$KWOLTE_SHOT_DIR/wayland-${platform:-desktop}.png"; }

# One exercise, answered wrongly.
wait_for "the main window to have the keyboard" focused '.*KWOLTE.*' >/dev/null
keys -k space
wait_traced "the first exercise" 'focus txtAntwoord'
keys 99 -k Return
wait_for "the verdict" grep -E -m 1 '^box (PRIMA !|OEPS ! FOUT !) \|' "$trace" >/dev/null
grep -E -m 1 '^box (PRIMA !|OEPS ! FOUT !) \|' "$trace"
wait_for "the verdict to have the keyboard" focused 'PRIMA !|OEPS ! FOUT !' >/dev/null
keys -k Return
wait_for "the verdict to close" grep -E -m 1 '^closed (PRIMA !|OEPS ! FOUT !)$' "$trace" >/dev/null
wait_traced "the second exercise" 'focus txtAntwoord' 2

stop_program
hand_on_reports
# sway ends by its own command (a TERM makes sway 1.7 crash on its way out).
swaymsg -q exit 2>/dev/null || true
for _ in $(seq 1 50); do smoke_running "$sway_pid" || break; sleep 0.1; done
checks_passed
