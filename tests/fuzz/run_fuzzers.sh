#!/bin/sh
# Runs the fuzz targets: the BMP decoder for BMP_SECONDS, the settings reader
# for SETTINGS_SECONDS, the flight recording reader for FLIGHT_SECONDS (20
# when not given) and the flying of what that reader accepts for
# FLYING_SECONDS (60 when not given). Exits non-zero on a finding.
#   tests/fuzz/run_fuzzers.sh BMP_SECONDS SETTINGS_SECONDS [FLIGHT_SECONDS [FLYING_SECONDS]]
# On two cores or more the flying target, whose build is the program's whole
# core in one compiler run, is built and run beside the three readers: each
# keeps its own seconds of fuzzing and a core, and the whole takes about half
# the time.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/fuzz/fuzz_target.sh"

fuzz_readers() {
    "$root/tests/fuzz/run_bmp_fuzz.sh" "$1"

    work=$(fuzz_work settings)
    run_fuzz settings "$2" "$work" "-max_len=4096" "$root"/flight/*.cpp "$root"/platform/posix/*.cpp || exit 1
    echo "settings fuzz: no findings in $2 s"
    rm -rf "$work"

    # The flight reader's seeds: a small sample and the regression flights.
    work=$(fuzz_work flight)
    cp "$root"/tests/flights/*.zflight "$work/corpus/" 2>/dev/null || true
    run_fuzz flight "$3" "$work" "-max_len=65536 -rss_limit_mb=2048 -malloc_limit_mb=256" \
        "$root/replay/flight_file.cpp" || exit 1
    echo "flight fuzz: no findings in $3 s"
    rm -rf "$work"
}

# What the reader accepts, its checksum put right, flown through the whole
# frame code without drawing (the program's core, the scripted backend):
# float-cast-overflow catches a number flown out of range into an integer.
fuzz_flying() {
    work=$(fuzz_work flight)
    cp "$root"/tests/flights/*.zflight "$work/corpus/" 2>/dev/null || true
    # Every folder of the program, a new one too, but the real platform's, the
    # data tools, the benches, the tests and build folders.
    core=$(cd "$root" && ls ./*/*.cpp platform/posix/*.cpp platform/scripted/*.cpp platform/tape/*.cpp \
        platform/freetype/*.cpp | sed 's|^\./||' | grep -vE '^(tools|bench|tests|build[^/]*)/' |
        grep -vE '^app/(main|options|joystick_list|calibration|pad_mode|stick_steps|throttle_step|typed_lines)\.cpp$' |
        sed "s|^|$root/|")
    # shellcheck disable=SC2046,SC2086 # the sources and the libraries' flags are words of their own
    run_fuzz flight_flying "$1" "$work" "-max_len=65536 -rss_limit_mb=2048 -malloc_limit_mb=256" \
        '-DZEPHYR_VERSION="fuzz"' $core $(pkg-config --cflags --libs gl glu egl freetype2 fontconfig) || exit 1
    echo "flight flying fuzz: no findings in $1 s"
    rm -rf "$work"
}

flight_seconds=${3:-20} flying_seconds=${4:-60}
if [ "$(nproc)" -lt 2 ]; then
    fuzz_readers "$1" "$2" "$flight_seconds"
    fuzz_flying "$flying_seconds"
    exit 0
fi
# Each lane's lines are printed whole once both have ended, so that the log
# reads as if they had run one after the other.
lanes=$(mktemp -d "${TMPDIR:-/tmp}/fuzz_lanes.XXXXXX")
(fuzz_readers "$1" "$2" "$flight_seconds") >"$lanes/readers" 2>&1 &
readers=$!
(fuzz_flying "$flying_seconds") >"$lanes/flying" 2>&1 &
flying=$!
status=0
wait "$readers" || status=1
wait "$flying" || status=1
cat "$lanes/readers" "$lanes/flying"
rm -rf "$lanes"
exit "$status"
