#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each on its corpus
# for the given number of seconds (default 60; six targets, so CI's
# `run.sh 60` takes about six minutes). Ends non-zero when any target
# crashes, hangs or runs out of memory; the input that did it is left in
# build-fuzz/findings/<target>/.
# Usage: bash fuzz/run.sh [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}

# clang-14 brings the compiler, libclang-rt-14-dev the libFuzzer and sanitizer runtimes.
# libqt6sql6-sqlite is the driver the history's target reads through, libsqlite3-dev
# the library it sets its lock waits with.
packages=(cmake make pkg-config clang-14 libclang-rt-14-dev qt6-base-dev libgif-dev
          libqt6sql6-sqlite libsqlite3-dev)
. "$here/scripts/need-packages.sh"
need_packages "${packages[@]}"

build=$here/build-fuzz
cmake -S "$here/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:print_stacktrace=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for target in scorefile gif_pipeline helptext tunerendering startsettings history; do
  # New inputs go to the build's own corpus; the seeds in the tree stay as they are.
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  echo "== fuzz_$target for ${seconds} s"
  if ! "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
         -print_final_stats=1 -artifact_prefix="$build/findings/$target/" \
         "$build/corpus/$target" "$here/fuzz/corpus/$target" 2>"$build/$target.log"; then
    tail -n 60 "$build/$target.log"
    echo "fuzz_$target FAILED; input kept in $build/findings/$target/" >&2
    status=1
  else
    grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$build/$target.log" || true
  fi
done
exit "$status"
