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
. "$root/tests/fuzz/fuzz_target.sh"
work=$(fuzz_work bmp ${2+"$2"})

# A 4 KiB input can still declare a picture far larger than itself; the
# memory limit catches a decoder that allocates before checking the file.
status=0
run_fuzz bmp "$seconds" "$work" "-max_len=4096 -rss_limit_mb=2048 -malloc_limit_mb=256" \
    "$root/bmp/bmp_decoder.cpp" "$root"/platform/posix/*.cpp || status=$?
if [ "$status" -eq 0 ]; then
    echo "bmp fuzz: no findings in $seconds s; work folder $work"
fi
exit "$status"
