#!/usr/bin/env bash
# Two copies of the game starting together on a folder without a history,
# again and again: each run starts two historysaver processes at once on a new
# file, each storing a few exercises, and counts the runs in which one failed
# (it exits 1 when an exercise could not be stored) and the lines Qt or the
# history wrote to standard error. Run on demand, not by ctest:
#   tests/history/two_savers_loop.sh build/tests/history/historysaver 500
set -uo pipefail
saver=$(realpath "$1")
runs=${2:-500}
each=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
locked=0
in_use=0
for ((i = 1; i <= runs; i++)); do
  dir=$work/$i
  mkdir -p "$dir/gate"
  "$saver" "$dir/Data/kwolte.sqlite" a 1 "$each" "$dir/gate" 2 >/dev/null 2>"$dir/a.err" &
  a=$!
  "$saver" "$dir/Data/kwolte.sqlite" b 1 "$each" "$dir/gate" 2 >/dev/null 2>"$dir/b.err" &
  b=$!
  wait "$a"; ra=$?
  wait "$b"; rb=$?
  if [ "$ra" -ne 0 ] || [ "$rb" -ne 0 ]; then
    failed=$((failed + 1))
    echo "run $i: exit $ra/$rb" >&2
    head -n 3 "$dir"/a.err "$dir"/b.err >&2
  fi
  grep -qs 'database is locked' "$dir"/a.err "$dir"/b.err && locked=$((locked + 1))
  grep -qs 'still in use' "$dir"/a.err "$dir"/b.err && in_use=$((in_use + 1))
  rm -rf "$dir"
done
echo "$runs runs of two savers together: $failed failed, $locked with 'database is locked', $in_use with 'still in use'"
[ "$failed" -eq 0 ]
