#!/usr/bin/env bash
# One commit packs to the same bytes: cpack -G DEB twice from one build, the
# installed files touched in between, gives the same two .debs byte for byte,
# and every time inside them (the archive's members, the control and data
# tars' entries) is SOURCE_DATE_EPOCH: the last commit's time, or the one the
# environment gives.
# Usage: same_bytes.sh <build folder> <source folder>
set -uo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
check() { local what=$1; shift; if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failed=1; fi; }
export TZ=UTC LC_ALL=C

# pack <folder> [VAR=value...]: the .debs of this build into that folder.
pack() {
  local into=$1; shift
  (cd "$build" && env "$@" cpack -G DEB -B "$into" >"$into.log" 2>&1) || { cat "$into.log"; echo "FAIL: cpack"; exit 1; }
}

# times <deb>: each distinct time inside the package, one a line, as seconds.
times() {
  local deb=$1 tar
  # The ar archive's members: "rw-r--r-- 0/0 4 Dec 18 04:02 2026 debian-binary".
  ar tv "$deb" | awk '{ print $4, $5, $6, $7 }' | while read -r when; do date -d "$when" +%s; done
  for tar in --ctrl-tarfile --fsys-tarfile; do
    dpkg-deb "$tar" "$deb" | tar -tv --full-time | awk '{ print $4, $5 }' | while read -r when; do date -d "$when" +%s; done
  done | sort -u
}

# all_at <deb> <seconds>: every time inside is that one (to the minute for the
# archive's members, which ar shows without seconds).
all_at() {
  local deb=$1 epoch=$2 t
  for t in $(times "$deb"); do
    [ $((t / 60)) -eq $((epoch / 60)) ] || { echo "   $(basename "$deb"): a time $(date -d "@$t") is not $(date -d "@$epoch")"; return 1; }
  done
}

# The program and its configured files as a later build leaves them.
touch_installed() {
  touch "$build"/kwolte/kwolte "$build"/kwolte/*.so "$build"/packaging/*
}

if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  epoch=$SOURCE_DATE_EPOCH
  echo "SOURCE_DATE_EPOCH from the environment: $epoch"
elif epoch=$(git -C "$source" log -1 --format=%ct 2>/dev/null) && [ -n "$epoch" ]; then
  echo "SOURCE_DATE_EPOCH from the last commit: $epoch ($(date -d "@$epoch"))"
else
  echo "SKIP: no commit to take the time from"
  exit 0
fi

pack "$scratch/one"
sleep 1
touch_installed
pack "$scratch/two"
debs=$(cd "$scratch/one" && ls *.deb)
check "two packages made: $(echo $debs)" test "$(echo "$debs" | wc -l)" -eq 2
for deb in $debs; do
  if cmp -s "$scratch/one/$deb" "$scratch/two/$deb"; then
    check "$deb: the same bytes twice ($(stat -c %s "$scratch/one/$deb") bytes)" true
  else
    check "$deb: the same bytes twice" false
    diff <(dpkg-deb -c "$scratch/one/$deb") <(dpkg-deb -c "$scratch/two/$deb") | head -n 20
  fi
  check "$deb: every time inside is $epoch" all_at "$scratch/one/$deb" "$epoch"
done

# A time the environment gives wins over the commit's.
given=1700000000
pack "$scratch/given" SOURCE_DATE_EPOCH=$given
for deb in $debs; do
  check "$deb with SOURCE_DATE_EPOCH=$given: every time inside is that" all_at "$scratch/given/$deb" "$given"
done
exit "$failed"
