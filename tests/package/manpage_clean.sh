#!/usr/bin/env bash
# The man page as lintian reads it: any warning from man or groff fails.
# Usage: manpage_clean.sh <page>
set -uo pipefail
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null)
status=$?
if [ "$status" -ne 0 ] || [ -n "$warnings" ]; then
  echo "FAIL: $1 (man status $status)"
  echo "$warnings"
  exit 1
fi
echo "PASS: $1 formats without a warning"
