#!/usr/bin/env bash
# Kwolte as parents get it: builds the two .debs (kwolte and kwolte-data),
# checks them as Debian (lintian) and the software centres (appstreamcli
# compose) would, installs them with apt-get,
# plays one exercise as an ordinary user from a read-only folder that has
# nothing to do with the game, started as the menu starts it (with a startup
# notification), leaves through the top ten, and removes the packages again.
#
# Run as root on Debian 12 (CI does, after the normal tests). It changes the
# machine: it installs and removes the packages kwolte and kwolte-data, and
# creates the user kwolte-ouder for the run (removed again at the end). Prints one PASS or FAIL line per check; the exit status is 0
# only when every check passed.
#
# Usage: parent_install.sh [build folder]   (default: build/ in the repository)
set -uo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
# The snowman's place in the main window (window coordinates), and the exit icon.
snow_crop=88x112+672+440
exit_icon=(285 525)
starten_button=(380 32)

# --- The part that runs on the virtual display (started below on a display of its own) ---
if [ "${1:-}" = --drive ]; then
  user=$2 home=$3 work=$4 out=$5 wm_class=$6
  # The display's cookie, for the user's program too.
  cp "$XAUTHORITY" "$out/Xauthority"
  chown "$user" "$out/Xauthority"
  pid="" xev_pid=""
  # The program always ends: politely first, SIGKILL as the last resort.
  end_program() {
    [ -n "$xev_pid" ] && kill "$xev_pid" 2>/dev/null
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null && sleep 1
    kill -KILL "$pid" 2>/dev/null || true
  }
  trap end_program EXIT
  fail() { echo "FAIL: $*"; exit 1; }

  # What the root window hears: the windows mapped, and the startup
  # notification's messages (sent to the root window).
  xev -root -event property -event substructure >"$out/xev.log" 2>&1 &
  xev_pid=$!
  sleep 0.5
  uid=$(id -u "$user") gid=$(id -g "$user")
  cd "$work" || fail "cannot enter the working folder $work"
  # Started as a menu starts it, with a startup notification of its own.
  # setpriv and env replace themselves, so $! is the program's own process id.
  setpriv --reuid="$uid" --regid="$gid" --init-groups \
    env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    DISPLAY="$DISPLAY" XAUTHORITY="$out/Xauthority" SDL_AUDIODRIVER=dummy DESKTOP_STARTUP_ID="kwolte-ouder-$$_TIME0" \
    /usr/bin/kwolte --zoom=1 >"$out/kwolte.log" 2>&1 &
  pid=$!
  echo "started /usr/bin/kwolte as $user from $work (process $pid)"

  # wait_for <what> <seconds> <command...>: retries until the command prints something.
  wait_for() {
    local what=$1 tries=$(($2 * 10)); shift 2
    local found
    for _ in $(seq 1 "$tries"); do
      if found=$("$@" 2>/dev/null) && [ -n "$found" ]; then echo "$found" | head -n 1; return 0; fi
      kill -0 "$pid" 2>/dev/null || { echo "FAIL: the program ended while waiting for $what" >&2; return 1; }
      sleep 0.1
    done
    echo "FAIL: timed out waiting for $what" >&2
    return 1
  }
  # --all: a window of this program with this title (xdotool's default is either).
  by_name() { xdotool search --all --onlyvisible --pid "$pid" --name "$1"; }
  main_window() {
    local w width
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      width=$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
      [ "${width:-0}" -ge 800 ] && { echo "$w"; return 0; }
    done
    return 1
  }
  # A box the program shows by its title; the answer goes to that box alone.
  answer() {
    local box
    box=$(wait_for "$1" 30 by_name "$2") || exit 1
    echo "  $1: window $box"
    sleep 0.3
    xdotool windowfocus --sync "$box"
    shift 2
    xdotool "$@"
  }

  wait_for "the intro window" 30 by_name '^Kwolte$' >/dev/null || exit 1
  echo "  intro window is up"
  main=$(wait_for "the main window" 30 main_window) || exit 1
  echo "  main window: $main ($(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: //p'))"
  if by_name '^OEPS ! EEN FOUT !$' >/dev/null 2>&1; then
    fail "the program says \"Bestand niet gevonden.\": it did not find the snowman"
  fi
  bare=""
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    icons=$(xprop -id "$w" _NET_WM_ICON 2>/dev/null || true)
    grep -q 'Icon (48 x 48)' <<<"$icons" || bare="$bare $w"
  done
  if [ -z "$bare" ]; then echo "PASS: every window carries the program's icon"; else echo "FAIL: windows without the icon:$bare"; fi
  # The windows belong to the menu entry: their class is its StartupWMClass.
  strangers=""
  for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    class=$(xprop -id "$w" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
    [ -n "$wm_class" ] && [ "$class" = "$wm_class" ] || strangers="$strangers $w:${class:-none}"
  done
  if [ -z "$strangers" ]; then echo "PASS: every window's WM_CLASS is the entry's StartupWMClass ($wm_class)"
  else echo "FAIL: windows whose class is not StartupWMClass=${wm_class:-(none)}:$strangers"; fi
  # The startup notification ends (the launcher's busy cursor goes) once the
  # first window is on screen: its message comes after the first window mapped.
  mapped=$(grep -n -m 1 '^MapNotify' "$out/xev.log" | cut -d: -f1)
  ended=$(grep -n -m 1 '_NET_STARTUP_INFO_BEGIN' "$out/xev.log" | cut -d: -f1)
  if [ -n "$mapped" ] && [ -n "$ended" ] && [ "$ended" -gt "$mapped" ]; then
    echo "PASS: the startup notification was completed after the first window showed"
  else
    echo "FAIL: no startup notification message after the first window showed (map at line ${mapped:-none}, message at line ${ended:-none} of xev's log)"
  fi
  answer "the name question" '^JE NAAM IS \.\.\.$' type --delay 30 'Ouder'
  xdotool key Return
  sleep 1

  # The snowman moves: its place on screen changes within a second.
  moved=no
  for _ in 1 2 3; do
    import -window "$main" -crop "$snow_crop" +repage "rgb:$out/snow1.rgb" 2>/dev/null
    sleep 1
    import -window "$main" -crop "$snow_crop" +repage "rgb:$out/snow2.rgb" 2>/dev/null
    if [ -s "$out/snow1.rgb" ] && [ -s "$out/snow2.rgb" ] && ! cmp -s "$out/snow1.rgb" "$out/snow2.rgb"; then
      moved=yes
      break
    fi
  done
  if [ "$moved" = yes ]; then echo "PASS: the snowman moves"; else echo "FAIL: the snowman stands still"; fi

  # One exercise: Starten, an answer, Enter, and Enter on the verdict box.
  xdotool mousemove --window "$main" "${starten_button[@]}" click 1
  sleep 1
  xdotool windowfocus --sync "$main"
  xdotool type --delay 30 '3'
  xdotool key Return
  answer "the verdict box" '^(PRIMA !|OEPS ! FOUT !)$' key Return
  sleep 1

  # Leaving: the exit icon, "Ja" to the top ten, Enter on it, then the goodbye window.
  xdotool mousemove --window "$main" "${exit_icon[@]}" click 1
  answer "the exit question" '^EINDE van KWOLTE\.$' key alt+j
  answer "the top ten" '^  KWOLTE  -  DE TOP 10\.$' key Return
  wait_for "the goodbye window" 30 by_name '^  KWOLTE\.$' >/dev/null || exit 1
  echo "  goodbye window is up"
  for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then fail "the program did not end after the goodbye window"; fi
  wait "$pid"
  status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  echo "PASS: played one exercise and left through the top ten (status 0)"
  [ "$moved" = yes ]
  exit
fi

# --- The part that runs as root ---------------------------------------------------
build=${1:-$here/build}
user=kwolte-ouder
failures=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
fatal() { echo "FAIL: $*"; echo "RESULT: FAIL"; exit 1; }
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }

[ "$(id -u)" -eq 0 ] || fatal "run me as root: I install and remove the package kwolte"
export DEBIAN_FRONTEND=noninteractive

scratch=$(mktemp -d /tmp/kwolte-parent.XXXXXX)
chmod 755 "$scratch"
made_user=no
# drop_user: the user this run made goes again, with its home.
drop_user() {
  [ "$made_user" = yes ] || return 0
  userdel --remove "$user" 2>/dev/null
  # Qt's stand-in for the missing XDG_RUNTIME_DIR.
  rm -rf "/tmp/runtime-$user"
  made_user=no
}
# installed <package>: whether dpkg has it installed.
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
cleanup() {
  rm -rf "$scratch"
  # Never leave the packages or the user behind when something went wrong on the way.
  local p
  for p in kwolte kwolte-data; do
    installed "$p" && { apt-get remove -y -qq "$p" >/dev/null 2>&1 || true; }
  done
  drop_user
}
trap cleanup EXIT

tools=()
command -v Xvfb >/dev/null || tools+=(xvfb)
command -v xauth >/dev/null || tools+=(xauth)
command -v mcookie >/dev/null || tools+=(util-linux)
command -v xdotool >/dev/null || tools+=(xdotool)
command -v xprop >/dev/null || tools+=(x11-utils)
[ -x /usr/bin/import ] || tools+=(imagemagick)
command -v dpkg-shlibdeps >/dev/null || tools+=(dpkg-dev)
command -v file >/dev/null || tools+=(file)  # CPack finds the programs to scan with it
command -v lintian >/dev/null || tools+=(lintian)
command -v xev >/dev/null || tools+=(x11-utils)
command -v appstreamcli >/dev/null || tools+=(appstream)
[ -x /usr/libexec/appstreamcli-compose ] || tools+=(appstream-compose)
if [ ${#tools[@]} -gt 0 ]; then
  apt-get update -qq && apt-get install -y -qq --no-install-recommends "${tools[@]}" >/dev/null \
    || fatal "cannot install the test tools: ${tools[*]}"
fi

echo "== Building the packages in $build"
cmake -S "$here" -B "$build" >/dev/null || fatal "cmake cannot configure $build"
cmake --build "$build" -j"$(nproc)" --target kwolte kwolte_audio kwolte_parents >/dev/null || fatal "the build failed"
(cd "$build" && cpack -G DEB -B "$scratch/debs" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fatal "cpack failed"; }
deb=$(ls "$scratch"/debs/kwolte_*.deb 2>/dev/null | head -n 1)
data_deb=$(ls "$scratch"/debs/kwolte-data_*_all.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fatal "cpack made no kwolte_*.deb"
[ -n "$data_deb" ] || fatal "cpack made no kwolte-data_*_all.deb"
version=$(dpkg-deb -f "$deb" Version)
for d in "$deb" "$data_deb"; do
  pass "package built: $(basename "$d"), $(du -k "$d" | cut -f1) KiB, $(dpkg-deb -f "$d" Installed-Size) KiB installed"
done
echo "   Depends: $(dpkg-deb -f "$deb" Depends)"
check "kwolte depends on kwolte-data of its own version ($version)" \
  bash -c "dpkg-deb -f '$deb' Depends | tr ',' '\n' | grep -q -x ' *kwolte-data (= $version)'"
check "kwolte-data is for every architecture and depends on nothing" \
  bash -c "[ \"\$(dpkg-deb -f '$data_deb' Architecture)\" = all ] && [ -z \"\$(dpkg-deb -f '$data_deb' Depends)\" ]"
check "kwolte holds no pictures, tunes or icons; kwolte-data no program" \
  bash -c "! dpkg-deb -c '$deb' | grep -q -e ' ./usr/share/kwolte/' -e ' ./usr/share/icons/.*png' && ! dpkg-deb -c '$data_deb' | grep -q -e ' ./usr/bin/' -e ' ./usr/lib/'"

echo "== Checking it as Debian and the software centres do"
# lintian with its pedantic tags: nothing, and nothing at the informational
# level either (overrides, each with its reason, in packaging/lintian). The
# whole output is shown.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" "$data_deb" 2>&1 \
  | grep -v 'root privileges is not recommended' >"$scratch/lintian.log"
lintian_status=${PIPESTATUS[0]}
echo "   lintian --pedantic --display-info $(basename "$deb") $(basename "$data_deb"):"
sed 's/^/     /' "$scratch/lintian.log"
check "lintian --pedantic --display-info finds nothing on either package" \
  test "$lintian_status" -eq 0 -a ! -s "$scratch/lintian.log"
for d in "$deb" "$data_deb"; do
  check "$(basename "$d"): no maintainer scripts (nothing for apt-get remove to leave behind)" \
    bash -c "! dpkg-deb --ctrl-tarfile '$d' | tar -t | grep -q -E '(pre|post)(inst|rm)\$'"
done
# appstreamcli compose reads the unpacked package as a software centre's
# catalogue is made: the component with its icons, and not one hint.
dpkg-deb -x "$deb" "$scratch/unpacked"
dpkg-deb -x "$data_deb" "$scratch/unpacked"
appstreamcli compose --no-net --origin=kwolte --result-root="$scratch/catalogue" \
  --hints-dir="$scratch/catalogue/hints" "$scratch/unpacked" >"$scratch/compose.log" 2>&1
compose_status=$?
catalogue=$scratch/catalogue/usr/share/swcatalog
check "appstreamcli compose succeeds" test "$compose_status" -eq 0
check "the catalogue holds the component be.zelmot.kwolte" \
  bash -c "zcat '$catalogue'/xml/kwolte.xml.gz | grep -q '<id>be.zelmot.kwolte</id>'"
check "the catalogue has the icon at 64x64 and 128x128" \
  test -s "$catalogue/icons/kwolte/64x64/be.zelmot.kwolte.png" -a -s "$catalogue/icons/kwolte/128x128/be.zelmot.kwolte.png"
check "appstreamcli compose gives no hints" \
  bash -c "sed -n '/^- Unit:/,\$p' '$scratch/catalogue/hints/kwolte.hints.yaml' | grep -q '^  Hints: \[\]\$'"
[ "$compose_status" -eq 0 ] || sed 's/^/   /' "$scratch/compose.log"

echo "== Installing them as a parent would"
for p in kwolte kwolte-data; do
  installed "$p" && apt-get remove -y -qq "$p" >/dev/null 2>&1
done
start=$(date +%s%N)
(cd "$scratch/debs" && apt-get install -y -qq "./$(basename "$deb")" "./$(basename "$data_deb")") >"$scratch/apt.log" 2>&1 \
  || { tail -n 30 "$scratch/apt.log"; fatal "apt-get install of both packages failed"; }
ms=$((($(date +%s%N) - start) / 1000000))
pass "installed with apt-get in $((ms / 1000)).$(printf '%03d' $((ms % 1000))) s"
check "/usr/bin/kwolte is there" test -x /usr/bin/kwolte
check "the audio module is installed" bash -c 'ls /usr/lib/kwolte/*kwolte_audio*.so >/dev/null 2>&1 || ls /usr/lib/*/kwolte/*kwolte_audio*.so >/dev/null 2>&1'
check "Beeld, Geluid and Data/Help.txt lie in /usr/share/kwolte" \
  test -f /usr/share/kwolte/Beeld/sneeuwman.gif -a -f /usr/share/kwolte/Geluid/cooleys.mid -a -f /usr/share/kwolte/Data/Help.txt
check "the desktop entry is installed" test -f /usr/share/applications/be.zelmot.kwolte.desktop
check "the icon is in the hicolor theme" test -f /usr/share/icons/hicolor/48x48/apps/kwolte.png
check "a General MIDI soundfont came with it" test -e /usr/share/sounds/sf2/default-GM.sf2 -o -e /usr/share/sounds/sf2/TimGM6mb.sf2
check "kwolte --version answers without a display" bash -c 'env -u DISPLAY /usr/bin/kwolte --version | grep -q "^kwolte "'
check "man kwolte finds the manual page" bash -c 'man -w kwolte | grep -q "/usr/share/man/man6/kwolte.6.gz"'
wm_class=$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/be.zelmot.kwolte.desktop)

echo "== Playing as an ordinary user"
if ! id "$user" >/dev/null 2>&1; then
  useradd --create-home --shell /bin/bash "$user" || fatal "cannot create the user $user"
  made_user=yes
fi
home=$(getent passwd "$user" | cut -d: -f6)
[ -d "$home" ] || fatal "the user $user has no home folder"
# A fresh start: no top ten from an earlier run.
rm -rf "$home/.local/share/kwolte"
work=$scratch/werkmap
mkdir -p "$work"
echo "nothing to do with the game" >"$work/boodschappen.txt"
# A picture of the parent's own that happens to be called tmp.gif, as a home
# may hold one: the game leaves it exactly as it was.
{ printf 'GIF89a'; head -c 2345 /dev/zero | tr '\0' 'p'; } >"$work/tmp.gif"
chown "$user" "$work/tmp.gif"
cp -p "$work/tmp.gif" "$scratch/tmp.gif.before"
chmod 555 "$work"
listing() { find "$1" -printf '%p %s %T@\n' 2>/dev/null | sort; }
listing /usr/share/kwolte >"$scratch/share.before"
listing "$work" >"$scratch/work.before"
out=$scratch/out
mkdir -p "$out"
chmod 777 "$out"

# A display of its own (the smoke tests' helpers end it and all it started).
play_args=("$user" "$home" "$work" "$out" "$wm_class")
(
  # shellcheck source=../support/x11-smoke.sh
  . "$here/tests/support/x11-smoke.sh"
  start_display 1280x1024
  bash "$script" --drive "${play_args[@]}"
) >"$scratch/drive.log" 2>&1
drive_status=$?
sed -n '/^\(PASS\|FAIL\)/!s/^/   /;p' "$scratch/drive.log"
grep -q '^FAIL' "$scratch/drive.log" && failures=$((failures + 1))
[ "$drive_status" -eq 0 ] || { grep -q '^FAIL' "$scratch/drive.log" || fail "the play-through stopped (status $drive_status)"; }
if [ -s "$out/kwolte.log" ]; then echo "   the program said:"; sed 's/^/     /' "$out/kwolte.log"; fi

new_file=$home/.local/share/kwolte/scores1.dat
old_file=$home/.local/share/kwolte/kwolte/scores1.dat
if [ -f "$new_file" ]; then
  pass "the top ten was written to $new_file"
elif [ -f "$old_file" ]; then
  pass "the top ten was written to $old_file (the older place of the user's data folder)"
else
  fail "no top ten in $home/.local/share/kwolte"
fi
for f in "$new_file" "$old_file"; do
  [ -f "$f" ] && { echo "   $f:"; sed 's/^/     /' "$f" | head -n 3; }
done
listing /usr/share/kwolte >"$scratch/share.after"
listing "$work" >"$scratch/work.after"
check "nothing was written under /usr/share/kwolte" cmp -s "$scratch/share.before" "$scratch/share.after"
check "nothing was written in the working folder" cmp -s "$scratch/work.before" "$scratch/work.after"
check "nothing of the game lies in the working folder" \
  bash -c "! ls '$work' | grep -q -e scores1.dat -e Beeld -e Geluid -e Data"
check "the parent's own tmp.gif in the working folder is unchanged (2351 bytes)" \
  bash -c "cmp -s '$scratch/tmp.gif.before' '$work/tmp.gif' && [ \$(stat -c %s '$work/tmp.gif') -eq 2351 ]"

echo "== Removing the packages"
apt-get remove -y -qq kwolte kwolte-data >"$scratch/remove.log" 2>&1 \
  || { tail -n 20 "$scratch/remove.log"; fail "apt-get remove -y kwolte kwolte-data failed"; }
check "/usr/bin/kwolte is gone" test ! -e /usr/bin/kwolte
check "/usr/share/kwolte is gone" test ! -e /usr/share/kwolte
check "the desktop entry is gone" test ! -e /usr/share/applications/be.zelmot.kwolte.desktop
check "the icons are gone" test ! -e /usr/share/icons/hicolor/48x48/apps/kwolte.png
check "the manual page is gone" test ! -e /usr/share/man/man6/kwolte.6.gz
# Nothing for a purge to do: no "rc" record stays behind.
check "dpkg keeps no record of either package after apt-get remove" \
  bash -c '! dpkg-query -W kwolte >/dev/null 2>&1 && ! dpkg-query -W kwolte-data >/dev/null 2>&1'
# What the README says of a purge after the remove: apt knows the packages no
# more (they came from files, not from an archive), so it cannot find them.
purge_status=0
apt-get purge -y kwolte >"$scratch/purge.log" 2>&1 || purge_status=$?
echo "   apt-get purge -y kwolte after the remove (status $purge_status):"
sed 's/^/     /' "$scratch/purge.log"
check "apt-get purge kwolte after the remove: 'Unable to locate package kwolte', status 100" \
  bash -c "[ $purge_status -eq 100 ] && grep -q 'Unable to locate package kwolte' '$scratch/purge.log'"
# What the README says: each user's top ten stays until it is removed by hand.
check "the user's top ten stays in $home/.local/share/kwolte" test -d "$home/.local/share/kwolte"

if [ "$made_user" = yes ]; then
  drop_user
  check "the user $user this run made is gone, with its home" \
    bash -c "! id '$user' >/dev/null 2>&1 && [ ! -e '$home' ] && [ ! -e '/tmp/runtime-$user' ]"
fi

if [ "$failures" -eq 0 ]; then
  echo "RESULT: PASS"
  exit 0
fi
echo "RESULT: FAIL ($failures failed)"
exit 1
