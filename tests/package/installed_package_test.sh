#!/bin/bash
# Builds the Debian package with scripts/package.sh twice from clean and
# requires the two files to be identical (or takes the one given), checks it
# as a Debian packager would (lintian, the file list, the control fields, the
# hardening, the licence, the manual page, the metainfo, the desktop entry and
# its icons), unpacks it
# into a throw-away root and flies the installed launcher there under Xvfb:
# free flight with every data file found and Escape ending it with 0, then
# --race starting the race.
# Usage: installed_package_test.sh [PACKAGE.deb]
source "$(dirname "$0")/../e2e/harness.sh"
source "$(dirname "$0")/../e2e/checks.sh"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$source_dir/build-package

if [ $# -ge 1 ]; then
    package=$(realpath "$1")
else
    rm -rf "$build"
    first=$("$source_dir/scripts/package.sh" --no-install | tail -n1) || e2e_fail "the package was not built"
    mv "$first" "$E2E_WORK_DIR/first.deb"
    rm -rf "$build"
    package=$("$source_dir/scripts/package.sh" --no-install | tail -n1) || e2e_fail "the package was not built again"
    cmp -s "$E2E_WORK_DIR/first.deb" "$package" ||
        e2e_fail "two clean builds of one source gave different packages: $(cmp "$E2E_WORK_DIR/first.deb" "$package")"
fi
[ -f "$package" ] || e2e_fail "no package at $package"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || e2e_fail "no project version in $build/CMakeCache.txt"

# ---- The package as a file --------------------------------------------------

[ "$(basename "$package")" = "zephyr_${version}_amd64.deb" ] || e2e_fail "the package is named $(basename "$package")"
lintian --fail-on error,warning "$package" >"$E2E_WORK_DIR/lintian.txt" 2>&1 ||
    e2e_fail "lintian: $(grep -E '^[EW]:' "$E2E_WORK_DIR/lintian.txt")"

field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Package)" = zephyr ] || e2e_fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || e2e_fail "package version $(field Version), not $version"
[ "$(field Section)" = games ] || e2e_fail "section $(field Section)"
[ -n "$(field Maintainer)" ] || e2e_fail "no maintainer"
# The libraries the program links against come from the binary; the font and
# the GL driver are named by hand.
for needed in libsdl2-2.0-0 libglu1-mesa libfreetype6 libfontconfig1 libc6 fonts-liberation2 libgl1-mesa-dri; do
    field Depends | tr ',|' '\n\n' | sed 's/ *(.*//; s/^ *//; s/ *$//' | grep -qx "$needed" ||
        e2e_fail "Depends lacks $needed: $(field Depends)"
done
# Without the X core fonts the boxes become lines on standard error.
[ "$(field Recommends)" = xfonts-base ] || e2e_fail "Recommends is \"$(field Recommends)\", not xfonts-base"

# Every path lies under /usr, none under /usr/local, no link points into the
# build tree, and no file belongs to another installed package.
dpkg-deb --contents "$package" >"$E2E_WORK_DIR/contents.txt"
paths=$(awk '{ print $6 }' "$E2E_WORK_DIR/contents.txt" | sed 's|^\.||; s|/$||')
outside=$(echo "$paths" | grep -v '^/usr\(/\|$\)')
[ -z "$outside" ] || e2e_fail "paths outside /usr: $outside"
local_paths=$(echo "$paths" | grep '^/usr/local')
[ -z "$local_paths" ] || e2e_fail "paths under /usr/local: $local_paths"
build_tree=$(grep -F -e "$source_dir" -e build-package "$E2E_WORK_DIR/contents.txt")
[ -z "$build_tree" ] || e2e_fail "from the build tree: $build_tree"
files=$(awk '$1 !~ /^d/ { print $6 }' "$E2E_WORK_DIR/contents.txt" | sed 's|^\.||')
# shellcheck disable=SC2086 # one path a word
owned=$(dpkg -S $files 2>/dev/null | grep -v '^zephyr: ')
[ -z "$owned" ] || e2e_fail "files of other packages: $owned"

# ---- Installed into a throw-away root ---------------------------------------

root=$E2E_WORK_DIR/root
dpkg-deb --extract "$package" "$root" || e2e_fail "the package could not be unpacked"
launcher=$root/usr/games/zephyr
data=$root/usr/share/zephyr
[ -x "$launcher" ] || e2e_fail "no launcher at /usr/games/zephyr"

# Installed-Size as dpkg counts it: each file rounded up to a KiB, each link
# and folder one KiB.
counted=$(cd "$root" && find . -mindepth 1 \( -type f -printf '%s\n' -o -printf '1024\n' \) |
    awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
[ "$(field Installed-Size)" = "$counted" ] || e2e_fail "Installed-Size $(field Installed-Size) KiB, but the files take $counted"

# The hardening this release's dpkg-buildflags gives, all of it in the program.
# Debian 12 gives no control-flow protection. Debian 13 does, but its C
# library's start files carry no CET mark, so no program linked there shows
# one (Debian's own bash shows none either): the protection shows instead as
# the endbr64 that starts each of its functions (over 300; without the flag,
# the start files' two).
# Branch protection is for ARM processors only. Stack-clash protection shows
# only in functions with a large frame; hardening-check counts its absence as
# unknown, not as a failure.
program=$root/usr/libexec/zephyr/zephyr
given=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
skipped=(--nocfprotection)
if [ "$(dpkg --print-architecture)" != arm64 ] && hardening-check --help | grep -q -- --nobranchprotection; then
    skipped+=(--nobranchprotection)
fi
hardening-check --quiet "${skipped[@]}" "$program" >"$E2E_WORK_DIR/hardening.txt" 2>&1 ||
    e2e_fail "hardening-check: $(cat "$E2E_WORK_DIR/hardening.txt")"
if [[ "$given" == *-fcf-protection* ]]; then
    marks=$(objdump -d "$program" | grep -c 'endbr64')
    [ "$marks" -ge 100 ] || e2e_fail "built without -fcf-protection: $marks endbr64 in the program"
fi

# The licence: MIT, in the machine-readable copyright file and the metainfo.
copyright=$root/usr/share/doc/zephyr/copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
    e2e_fail "the copyright file is not machine-readable"
grep -qx 'License: Expat' "$copyright" || e2e_fail "the copyright file does not give the MIT (Expat) licence"
for file in Zephyr.ini Zephyr-race.ini Terrain.raw Terrain.bmp Back.bmp Front.bmp Bottom.bmp Top.bmp \
    Left.bmp Right.bmp acfront.bmp acback.bmp acbottom.bmp; do
    [ -s "$data/$file" ] || e2e_fail "no $file in /usr/share/zephyr"
    [ -s "$data/race/$file" ] || [ "$file" = Zephyr-race.ini ] || e2e_fail "the race folder shows no $file"
done
cmp -s "$data/race/Zephyr.ini" "$data/Zephyr-race.ini" || e2e_fail "the race folder's Zephyr.ini is not the race settings"
# Every other site: its own ground and sky, the delivered aircraft and
# settings, and a race folder of its own; --sites lists each with the field.
for site in airfield slope woods; do
    for file in Zephyr.ini Zephyr-race.ini Terrain.raw Terrain.bmp Back.bmp Front.bmp Bottom.bmp Top.bmp \
        Left.bmp Right.bmp acfront.bmp acback.bmp acbottom.bmp Site.txt; do
        [ -s "$data/sites/$site/$file" ] || e2e_fail "no $file in /usr/share/zephyr/sites/$site"
        [ -s "$data/sites/$site/race/$file" ] || [ "$file" = Zephyr-race.ini ] ||
            e2e_fail "the race folder of $site shows no $file"
    done
    cmp -s "$data/sites/$site/race/Zephyr.ini" "$data/Zephyr-race.ini" || e2e_fail "the race folder of $site races no race"
    ! cmp -s "$data/sites/$site/Terrain.raw" "$data/Terrain.raw" || e2e_fail "$site has the field's ground"
done
[ "$("$root/usr/games/zephyr" --sites | awk '{ print $1 }' | tr '\n' ' ')" = "field airfield slope woods " ] ||
    e2e_fail "--sites lists $("$root/usr/games/zephyr" --sites)"

# The manual page: found by man, clean, with every option and section.
manual=$root/usr/share/man/man6/zephyr.6.gz
[ "$(MANPATH=$root/usr/share/man man -w zephyr)" = "$manual" ] || e2e_fail "man does not find zephyr.6.gz"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || e2e_fail "the manual page has warnings: $warnings"
page=$(MANWIDTH=200 man -l "$manual" 2>/dev/null | col -b)
for word in --race --help --version --joysticks --calibrate 'EXIT STATUS' FILES KEYS 'SEE ALSO' Zephyr.ini \
    Terrain.raw acbottom.bmp joystick.ini /usr/share/zephyr; do
    echo "$page" | grep -qF -- "$word" || e2e_fail "the manual page does not mention $word"
done
exit_status=$(echo "$page" | sed -n '/^EXIT STATUS/,/^SEE ALSO/p')
for option in --joysticks --calibrate; do
    echo "$exit_status" | grep -qF -- "$option" || e2e_fail "the manual page's EXIT STATUS does not cover $option"
done

# The release histories and the version the program carries agree.
zcat "$root/usr/share/doc/zephyr/changelog.gz" >"$E2E_WORK_DIR/changelog"
changelog_version=$(dpkg-parsechangelog -l "$E2E_WORK_DIR/changelog" -S Version)
[ "$changelog_version" = "$version" ] || e2e_fail "the changelog's newest entry is $changelog_version, not $version"
distribution=$(dpkg-parsechangelog -l "$E2E_WORK_DIR/changelog" -S Distribution)
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
[ "$distribution" = "$codename" ] || e2e_fail "the changelog's newest entry is for $distribution, not $codename"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" >"$E2E_WORK_DIR/appstream.txt" 2>&1 ||
    e2e_fail "metainfo: $(cat "$E2E_WORK_DIR/appstream.txt")"
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2)
[ "$release" = "$version" ] || e2e_fail "the metainfo's newest release is $release, not $version"
grep -q '<screenshot' "$metainfo" || e2e_fail "the metainfo names no screenshot"
grep -q '<project_license>MIT</project_license>' "$metainfo" || e2e_fail "the metainfo's project licence is not MIT"

# The desktop entry the metainfo names: valid, starting the installed
# launcher by name, with an icon that is installed.
app_id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
desktop=$root/usr/share/applications/$app_id.desktop
[ -f "$desktop" ] || e2e_fail "no desktop entry $app_id.desktop beside the metainfo"
desktop-file-validate "$desktop" || e2e_fail "the desktop entry is not valid"
grep -qx 'Exec=zephyr' "$desktop" || e2e_fail "the desktop entry does not start zephyr"
grep -qx 'Exec=zephyr --race' "$desktop" || e2e_fail "the desktop entry has no race action"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || e2e_fail "no icon $icon.svg"
for side in 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${side}x$side/apps/$icon.png
    [ -f "$png" ] || e2e_fail "no $side-pixel icon $icon.png"
    [ "$(identify -format '%m %wx%h' "$png")" = "PNG ${side}x$side" ] ||
        e2e_fail "the $side-pixel icon is $(identify -format '%m %wx%h' "$png")"
done
window_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")

# ---- Flying the installed launcher ------------------------------------------

# Starts the installed launcher with ARGUMENTS from an unrelated folder.
run_launcher() {
    (cd / && exec "$launcher" "$@") >"$E2E_STDOUT" 2>"$E2E_STDERR" &
    E2E_PROGRAM_PID=$!
}

# The installed program's own options, through the launcher, need no display.
e2e_check_options e2e_fail "$version" "$launcher"

# "Time (sec):" and "Laps:" at y 480 are drawn only in the race.
RACE_TEXT_AREA=352x18+49+483
export XDG_CONFIG_HOME=$E2E_WORK_DIR/config
e2e_start_display

run_launcher
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "no frame rate in the title"
frames=${E2E_TITLE##*: }
[ "$frames" -gt 0 ] || e2e_fail "title \"$E2E_TITLE\" counts no frames"
[ -n "$(e2e_xdotool search --class "^$window_class\$")" ] || e2e_fail "no window of the desktop entry's class $window_class"
free=$E2E_WORK_DIR/free.ppm
[ "$E2E_ERROR_BOX_COUNT" -eq 0 ] || e2e_fail "$E2E_ERROR_BOX_COUNT error boxes: data files were not found"
e2e_wait_text "$free" 208x18+298+93 text 10 || e2e_fail "no launch prompt in free flight"
[ "$(e2e_text_pixels "$free" "$RACE_TEXT_AREA")" -eq 0 ] || e2e_fail "race texts in free flight"
e2e_quit_by_escape "free flight"

run_launcher --race
e2e_answer_box Options Escape 20 || e2e_fail "race: the full-screen question was not answered No"
e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "race: no frame rate in the title"
race=$E2E_WORK_DIR/race.ppm
e2e_wait_text "$race" "$RACE_TEXT_AREA" text 10 || e2e_fail "--race shows no race texts"
[ "$E2E_ERROR_BOX_COUNT" -eq 0 ] || e2e_fail "race: $E2E_ERROR_BOX_COUNT error boxes: data files were not found"
e2e_quit_by_escape race

run_launcher --site woods --race
e2e_answer_box Options Escape 20 || e2e_fail "woods race: the full-screen question was not answered No"
e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "woods race: no frame rate in the title"
e2e_wait_text "$race" "$RACE_TEXT_AREA" text 10 || e2e_fail "--site woods --race shows no race texts"
[ "$E2E_ERROR_BOX_COUNT" -eq 0 ] || e2e_fail "woods race: $E2E_ERROR_BOX_COUNT error boxes: data files were not found"
e2e_quit_by_escape "woods race"

echo "PASS: zephyr $version packaged, lintian-clean, unpacked and flown: $frames frames a second, the race with --race, and at the woods"
