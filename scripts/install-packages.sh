#!/usr/bin/env bash
# Installs the Debian packages Zephyr needs (Debian 12 or 13): to build and
# fly it (the build renders the icons with rsvg-convert and pngtopam; the X
# core fonts are what its message boxes are drawn with), and with --tests also
# what the tests, the fuzzers and the benchmarks run on (the Xorg dummy driver
# and a window manager for full screen on a display that switches modes; a
# Wayland desktop, sway with XWayland, typed into with wtype and seen with
# grim; weston, on which SDL's Wayland video crashes; chromium, which renders
# the ladder's web page; the package's checkers), and with --package what
# making the package needs.
# Only what is missing is installed: when nothing is, it needs neither root
# nor the network.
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
    sway xwayland wtype grim x11-xserver-utils jq weston
    chromium
    clang
    lintian appstream desktop-file-utils man-db devscripts
  )
fi
# Making the Debian package: dpkg-shlibdeps computes its dependencies (CPack
# finds the programs for it with file); the tests also check the package.
if [ "${1:-}" = "--package" ] || [ "${1:-}" = "--tests" ]; then
  packages+=(dpkg-dev file)
fi

# Prints the PACKAGES that are not installed.
missing() {
  local package
  for package in "$@"; do
    [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null)" = "ii " ] || echo "$package"
  done
}

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
lists_updated=
install() {
  [ $# -gt 0 ] || return 0
  if [ -z "$lists_updated" ]; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    lists_updated=yes
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" >/dev/null
}

# Installing everything in one call keeps the Mesa packages at matching versions.
mapfile -t needed < <(missing "${packages[@]}")
install "${needed[@]}"

# The fuzzers' runtime is packaged per clang version: the one the release's
# clang is (libclang-rt-14-dev on Debian 12, libclang-rt-19-dev on Debian 13).
if [ "${1:-}" = "--tests" ]; then
  clang_version=$(dpkg-query -W -f='${Depends}' clang | grep -o '^clang-[0-9]\+' | cut -d- -f2)
  [ -n "$clang_version" ] || { echo "install-packages.sh: cannot tell which clang this release has" >&2; exit 1; }
  mapfile -t needed < <(missing "libclang-rt-$clang_version-dev")
  install "${needed[@]}"
fi
