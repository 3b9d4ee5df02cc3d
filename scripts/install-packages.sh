#!/usr/bin/env bash
# Installs the Debian 12 packages Zephyr needs: to build and fly it (the build
# renders the window icon with rsvg-convert and pngtopam; the X core fonts are
# what its message boxes are drawn with), and with --tests also
# what the tests, the fuzzers and the benchmarks run on (the Xorg dummy driver
# and a window manager for full screen on a display that switches modes; the
# package's checkers), and with --package what making the package needs.
set -euo pipefail

packages=(
  cmake g++ make pkg-config librsvg2-bin netpbm
  libsdl2-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libfreetype-dev libfontconfig-dev fonts-liberation2
  xfonts-base
)
if [ "${1:-}" = "--tests" ]; then
  packages+=(
    libegl-dev libegl-mesa0 libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool x11-utils imagemagick time
    xserver-xorg-video-dummy openbox
    clang libclang-rt-14-dev
    lintian appstream desktop-file-utils man-db
  )
fi
# Making the Debian package: dpkg-shlibdeps computes its dependencies (CPack
# finds the programs for it with file); the tests also check the package.
if [ "${1:-}" = "--package" ] || [ "${1:-}" = "--tests" ]; then
  packages+=(dpkg-dev file)
fi

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
# Installing everything in one call keeps the Mesa packages at matching versions.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${packages[@]}" >/dev/null
