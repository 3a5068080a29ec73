#!/usr/bin/env bash
# The package lasts across Qt updates only if nothing of ours uses Qt's private
# API: no binary built here (program, modules, tools, tests) may import a
# symbol of version Qt_6_PRIVATE_API, and the Depends that dpkg-shlibdeps
# computes for the package's binaries (what cpack's .deb gets) names no
# qt6-base-abi, which pins one Qt release.
# Usage: public_qt_only.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

package=("$build/kwolte/kwolte" "$build"/kwolte/libkwolte_*.so "$build"/kwolte/libkwolte-*.so)
for f in "${package[@]}"; do
  [ -f "$f" ] || { echo "FAIL: $f is not built"; exit 1; }
done

checked=0
while IFS= read -r -d '' f; do
  head -c 4 "$f" | grep -q $'^\x7fELF' || continue
  checked=$((checked + 1))
  private=$(readelf --dyn-syms -W "$f" | grep -F '@Qt_6_PRIVATE_API' || true)
  if [ -n "$private" ]; then
    echo "FAIL: ${f#"$build"/} imports Qt's private API:"
    sed 's/^/    /' <<<"$private" | head -10
    failed=1
  fi
done < <(find "$build" -path "$build/CMakeFiles" -prune -o -path '*/CMakeFiles/*' -prune -o -type f \
           \( -perm -u+x -o -name '*.so*' \) -print0)
echo "binaries checked for private Qt symbols: $checked"
[ "$checked" -ge "${#package[@]}" ] || { echo "FAIL: fewer binaries than the package holds"; exit 1; }

# dpkg-shlibdeps wants a source package around it; an empty one will do.
mkdir -p "$scratch/debian"
printf 'Source: kwolte\n\nPackage: kwolte\nArchitecture: any\n' >"$scratch/debian/control"
depends=$(cd "$scratch" && dpkg-shlibdeps -O "${package[@]}" 2>"$scratch/warnings")
echo "$depends"
case $depends in
  shlibs:Depends=*libqt6core6*) ;;
  *) echo "FAIL: dpkg-shlibdeps gave no Qt dependency:"; cat "$scratch/warnings"; failed=1 ;;
esac
if grep -q 'qt6-base-abi' <<<"$depends"; then
  echo "FAIL: the package would depend on one Qt release (qt6-base-abi)"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "PASS: public Qt only"
exit "$failed"
