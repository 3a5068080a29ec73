#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (only what is missing) and builds.
# With --packages-only it stops after installing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
packages=(cmake g++ make ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
          qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libsqlite3-dev libqt6sql6-psql postgresql
          libsdl2-mixer-dev libfluidsynth-dev libvorbis-dev libasound2-dev libespeak-ng-dev espeak-ng-data libgif-dev timgm6mb-soundfont fonts-liberation2 xvfb xauth xdotool x11-utils
          openbox libxcb1-dev libxcb-randr0-dev imagemagick desktop-file-utils appstream man-db dpkg-dev file
          x11-xserver-utils python3-pyatspi at-spi2-core dbus-daemon mmdebstrap
          sway xwayland grim wtype qt6-wayland)
. "$here/scripts/need-packages.sh"
need_packages "${packages[@]}"
[ "${1:-}" = --packages-only ] && exit 0
# Ninja for a new build folder (it starts sooner and keeps both cores busy);
# one made earlier keeps the generator it was made with.
generator=()
[ -f "$here/build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S "$here" -B "$here/build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$(nproc)"
