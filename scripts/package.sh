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
# Every time stamp in the package is the last commit's, so two builds of one
# commit give the same file.
# Outside a git clone, the newest changelog entry's date stands for it.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
        SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' data-src/changelog.in | head -n1)" +%s)
fi
export SOURCE_DATE_EPOCH

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DZEPHYR_TESTS=OFF -DZEPHYR_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"$jobs"
# CPack names the package it made: "CPack: - package: PATH generated."
package=$(cd "$build" && cpack -G DEB | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
[ -f "$package" ] || { echo "package.sh: cpack made no package" >&2; exit 1; }

# CPack counts each of the race folder's links as a copy of the file it
# points to; the Installed-Size written is dpkg's count instead: each file
# rounded up to a KiB, each link and folder one KiB.
tree=$build/package-tree
rm -rf "$tree"
dpkg-deb --raw-extract "$package" "$tree"
installed_size=$(cd "$tree" && find . -mindepth 1 -path ./DEBIAN -prune -o \( -type f -printf '%s\n' -o -printf '1024\n' \) |
    awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
sed -i "s/^Installed-Size: .*/Installed-Size: $installed_size/" "$tree/DEBIAN/control"
dpkg-deb --root-owner-group -Zxz --build "$tree" "$(basename "$package")" >/dev/null
rm -rf "$tree"
echo "$PWD/$(basename "$package")"
