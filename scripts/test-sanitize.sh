#!/usr/bin/env bash
# Builds everything once more in build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer (the audio module too) and runs every test there,
# the smoke tests with the real program included. Any report from our code
# fails the run; tests/sanitizers/ names the few system-library leaks let pass.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh" --packages-only
build=$here/build-asan
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKWOLTE_SANITIZE=ON \
      -DKWOLTE_BUILD_TOOLS=OFF -DKWOLTE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

# A report ends the process with status 86 (UBSan at the first one), told
# apart from the program's own 1, so the test that ran it fails. ASan and LSan
# reports also go to files, so one from a process whose status nobody checks
# still fails the run; they are shown at the end.
supp=$here/tests/sanitizers
logs=$build/sanitizer-logs
rm -rf "$logs"
mkdir -p "$logs"
# intercept_tls_get_addr=0: this GCC's leak checker misreads the headers of
# glibc 2.36's dynamic TLS blocks of libraries loaded at run time (the audio
# module's) and its tracer dies at exit ("Tracer caught signal 11").
# Static TLS and every thread's stack are still scanned.
common="detect_leaks=1:halt_on_error=1:print_stacktrace=1:exitcode=86:intercept_tls_get_addr=0"
export ASAN_OPTIONS="$common:log_path=$logs/asan:suppressions=$supp/asan.supp"
export LSAN_OPTIONS="$common:suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="$common:suppressions=$supp/ubsan.supp"

status=0
# No second tries: a test passes the first time, or it is broken.
(cd "$build" && ctest --output-on-failure -j"$(nproc)") || status=1
for f in "$logs"/*; do
  [ -e "$f" ] || continue
  echo "=== $f"
  cat "$f"
  # A report names its finding; anything else is the checker itself failing.
  if grep -q -E 'ERROR: AddressSanitizer|runtime error' "$f"; then
    status=1
  elif grep -q 'LeakSanitizer: detected' "$f"; then
    # A leak counts when one of its direct leaks was allocated with a frame of
    # ours on the stack. One allocated inside Qt alone (seen once in 2026-12: 152
    # bytes from libQt6Core, the stack cut off there, never again in dozens of
    # runs) is a system library's, like those in lsan.supp, and is only shown.
    if awk -v here="$here" '
         /^(Direct|Indirect) leak of/ { direct = ($1 == "Direct") }
         direct && /^ +#[0-9]+ / && (index($0, here "/") || /kwolte::/) { ours = 1 }
         END { exit ours ? 0 : 1 }' "$f"; then
      status=1
    else
      echo "(a leak inside the system libraries alone, no frame of ours; not counted)" >&2
    fi
  else
    # Its tracer crashed once while audio threads still ran at exit; they are
    # ended in order now, so this fails the run like a finding.
    echo "(the leak checker could not run in this process)" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] || echo "sanitizer reports above" >&2
exit "$status"
