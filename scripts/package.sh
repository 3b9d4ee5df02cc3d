#!/usr/bin/env bash
# Builds the Debian package zephyr_VERSION_amd64.deb into the project folder
# from a Release build of just the program and its data (in build-package),
# with Debian's hardening flags. First installs what that needs, unless
# given --no-install.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${1:-}" = "--no-install" ] || scripts/install-packages.sh --package
build=${ZEPHYR_PACKAGE_BUILD:-build-package}
jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6
# Debian's hardening flags, all of them, as a Debian build of the package gets.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DZEPHYR_TESTS=OFF -DZEPHYR_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"$jobs"
# CPack names the package it made: "CPack: - package: PATH generated."
package=$(cd "$build" && cpack -G DEB | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
[ -f "$package" ] || { echo "package.sh: cpack made no package" >&2; exit 1; }
cp "$package" .
echo "$PWD/$(basename "$package")"
