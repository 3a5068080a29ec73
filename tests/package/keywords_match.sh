#!/usr/bin/env bash
# The software centre and the menu find the game by the same words: the
# metainfo's keywords, English and Dutch, are the desktop entry's.
# Usage: keywords_match.sh <desktop entry> <metainfo>
set -euo pipefail
desktop=$1 metainfo=$2
failed=0

# desktop_words <key>: the words of that key, one a line, sorted.
desktop_words() { sed -n "s/^$1=//p" "$desktop" | tr ';' '\n' | sed '/^$/d' | sort; }
# metainfo_words <lang>: the keywords with that xml:lang (none: no attribute), sorted.
metainfo_words() {
  if [ -z "$1" ]; then
    sed -n 's|^ *<keyword>\(.*\)</keyword>|\1|p' "$metainfo"
  else
    sed -n "s|^ *<keyword xml:lang=\"$1\">\(.*\)</keyword>|\1|p" "$metainfo"
  fi | sort
}

for pair in "Keywords:" "Keywords\\[nl\\]:nl"; do
  key=${pair%%:*} lang=${pair#*:}
  want=$(desktop_words "$key")
  got=$(metainfo_words "$lang")
  if [ -n "$want" ] && [ "$want" = "$got" ]; then
    echo "PASS: ${lang:-en}: $(echo $want)"
  else
    echo "FAIL: ${lang:-en}: the desktop entry says '$(echo $want)', the metainfo '$(echo $got)'"
    failed=1
  fi
done
exit "$failed"
