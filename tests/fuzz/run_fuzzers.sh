#!/bin/sh
# Runs the fuzz targets: the BMP decoder for BMP_SECONDS, the settings reader
# for SETTINGS_SECONDS and the flight recording reader for FLIGHT_SECONDS
# (20 when not given). Exits non-zero on a finding.
#   tests/fuzz/run_fuzzers.sh BMP_SECONDS SETTINGS_SECONDS [FLIGHT_SECONDS]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/tests/fuzz/fuzz_target.sh"
"$root/tests/fuzz/run_bmp_fuzz.sh" "$1"

work=$(fuzz_work settings)
run_fuzz settings "$2" "$work" "-max_len=4096" "$root"/flight/*.cpp "$root/platform/posix/data_file.cpp" || exit 1
echo "settings fuzz: no findings in $2 s"
rm -rf "$work"

# The flight reader's seeds: a small sample and the regression flights.
work=$(fuzz_work flight)
cp "$root"/tests/flights/*.zflight "$work/corpus/" 2>/dev/null || true
run_fuzz flight "${3:-20}" "$work" "-max_len=65536 -rss_limit_mb=2048 -malloc_limit_mb=256" \
    "$root/replay/flight_file.cpp" || exit 1
echo "flight fuzz: no findings in ${3:-20} s"
rm -rf "$work"
