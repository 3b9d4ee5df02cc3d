#!/bin/sh
# Runs the fuzz targets: the BMP decoder for BMP_SECONDS, the settings reader
# for SETTINGS_SECONDS and the flight recording reader for FLIGHT_SECONDS
# (20 when not given). Exits non-zero on a finding.
#   tests/fuzz/run_fuzzers.sh BMP_SECONDS SETTINGS_SECONDS [FLIGHT_SECONDS]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/tests/fuzz/run_bmp_fuzz.sh" "$1"

work=$(mktemp -d "${TMPDIR:-/tmp}/settings_fuzz.XXXXXX")
mkdir -p "$work/corpus" "$work/findings"
cp "$root"/tests/fuzz/settings_corpus/* "$work/corpus/"
clang++ -std=c++17 -g -O1 -Wall -Wextra -ffp-contract=off \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer \
    -I "$root" "$root/tests/fuzz/settings_fuzz.cpp" "$root"/flight/*.cpp "$root/platform/posix/data_file.cpp" -o "$work/settings_fuzz"
status=0
"$work/settings_fuzz" -max_total_time="$2" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" "$work/corpus" >"$work/fuzz.log" 2>&1 || status=$?
grep -E '^stat::(number_of_executed_units|new_units_added)' "$work/fuzz.log" || true
if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/fuzz.log" >&2
    echo "settings fuzz: finding, exit $status; inputs in $work/findings" >&2
    exit 1
fi
echo "settings fuzz: no findings in $2 s"
rm -rf "$work"

# The flight reader's seeds: a small sample and the regression flights.
work=$(mktemp -d "${TMPDIR:-/tmp}/flight_fuzz.XXXXXX")
mkdir -p "$work/corpus" "$work/findings"
cp "$root"/tests/fuzz/flight_corpus/* "$work/corpus/"
cp "$root"/tests/flights/*.zflight "$work/corpus/" 2>/dev/null || true
clang++ -std=c++17 -g -O1 -Wall -Wextra \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer \
    -I "$root" "$root/tests/fuzz/flight_fuzz.cpp" "$root/replay/flight_file.cpp" -o "$work/flight_fuzz"
status=0
"$work/flight_fuzz" -max_total_time="${3:-20}" -max_len=65536 -rss_limit_mb=2048 -malloc_limit_mb=256 \
    -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" >"$work/fuzz.log" 2>&1 || status=$?
grep -E '^stat::(number_of_executed_units|new_units_added)' "$work/fuzz.log" || true
if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/fuzz.log" >&2
    echo "flight fuzz: finding, exit $status; inputs in $work/findings" >&2
    exit 1
fi
echo "flight fuzz: no findings in ${3:-20} s"
rm -rf "$work"
