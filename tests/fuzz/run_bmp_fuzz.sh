#!/bin/sh
# Builds the BMP decoder fuzz target with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer and runs it for SECONDS on a copy of the seeds.
# Exits non-zero on a finding; the crashing input is left in the work folder.
#   tests/fuzz/run_bmp_fuzz.sh SECONDS [WORK_FOLDER]
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 SECONDS [WORK_FOLDER]" >&2
    exit 2
fi
seconds=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=${2:-$(mktemp -d "${TMPDIR:-/tmp}/bmp_fuzz.XXXXXX")}
mkdir -p "$work/corpus" "$work/findings"
cp "$root"/tests/fuzz/bmp_corpus/* "$work/corpus/"

clang++ -std=c++17 -g -O1 -Wall -Wextra -ffp-contract=off \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer \
    -I "$root" "$root/tests/fuzz/bmp_fuzz.cpp" "$root/bmp/bmp_decoder.cpp" "$root/platform/posix/data_file.cpp" -o "$work/bmp_fuzz"

# A 4 KiB input can still declare a picture far larger than itself; the
# memory limit catches a decoder that allocates before checking the file.
status=0
"$work/bmp_fuzz" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 -malloc_limit_mb=256 \
    -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" >"$work/fuzz.log" 2>&1 || status=$?
grep -E '^stat::(number_of_executed_units|new_units_added)' "$work/fuzz.log" || true
if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/fuzz.log" >&2
    echo "bmp fuzz: finding, exit $status; inputs in $work/findings" >&2
else
    echo "bmp fuzz: no findings in $seconds s; work folder $work"
fi
exit "$status"
