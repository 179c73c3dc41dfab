#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, only those missing.
# Usage: scripts/install-deps.sh [build|run|test|package|bench]
set -euo pipefail
purpose=${1:-build}

packages=(cmake ninja-build g++ lld qt6-base-dev libicu-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-ipafont-gothic qt6-translations-l10n librsvg2-bin
          libsystemd-dev libxcb1-dev)
case "$purpose" in
    run) packages+=(xvfb x11-utils imagemagick) ;;
    test) packages+=(clang-14 libclang-rt-14-dev clang-format lintian
                     desktop-file-utils libglib2.0-bin xdg-utils devscripts appstream dpkg-dev file
                     dbus-daemon python3-dbus python3-gi python3-icalendar
                     systemd)  # systemd-analyze verify reads the reminder units
          # the desktop tests: a virtual display, a window manager, the accessibility bus
          packages+=(xvfb openbox xdotool x11-utils imagemagick dbus at-spi2-core python3
                     gir1.2-atspi-2.0)
          # and on Wayland: a headless compositor, its screenshots and keyboard, Qt's plugin
          packages+=(sway grim wtype qt6-wayland) ;;
    package) packages+=(dpkg-dev file lintian) ;;
    bench) packages+=(python3 valgrind fontconfig xvfb libxcb-damage0-dev) ;;
esac

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
