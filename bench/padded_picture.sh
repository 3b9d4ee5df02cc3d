#!/bin/bash
# Measures what a picture followed by about a gigabyte of zeros costs: the peak
# memory of a start, first frame and quit, and the time from the answer to
# the full-screen question to the first frame, with the plain data and with
# "Terrain.bmp" padded, for one binary or for two side by side (a build before
# a change and one after), on one private 800x600 X server.
#
# Usage: bench/padded_picture.sh [BUILD_DIR] [OTHER_BINARY]   (default:
# build-bench beside bench/). BUILD_DIR holds the zephyr binary and its data
# folder; the padded copy of the data is made in a temporary folder (the
# zeros are written out, not left as a hole, so reading them costs what it
# costs on a real file).
# Exit status: 0 measured, 2 the measurement failed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
bench_choose_binaries "${1:-$here/../build-bench}" "${2:-}"

PADDING_MB=1000 # of zeros after the picture
QUESTION_DELAY=1.3

export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe

padded=$BENCH_WORK/padded
cp -r "$data" "$padded"
head -c $((PADDING_MB << 20)) /dev/zero >>"$padded/Terrain.bmp"

# Starts BINARY in DATA, answers No, waits for the first frame, quits; prints
# "SECONDS_TO_FIRST_FRAME PEAK_MB".
start_and_quit() {
    local binary=$1 folder=$2 answered first
    bench_start_program "$binary" "$folder"
    sleep "$QUESTION_DELAY"
    bench_answer_box Options Escape 20 || return 1
    answered=$(bench_now)
    bench_wait_window 30 || return 1
    bench_wait_title '^Current Frames Per Second: [0-9]+$' 30 || return 1
    first=$(bench_elapsed "$answered")
    bench_key Escape
    bench_wait_exit 20 || return 1
    echo "$first $(($(bench_peak_memory "$BENCH_PROGRAM_TIME") / 1024))"
}

bench_start_display || exit 2
echo "display $DISPLAY, $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
for binary in "${binaries[@]}"; do
    for folder in "$data" "$padded"; do
        figures=$(start_and_quit "$binary" "$folder") || { echo "FAILED: $binary in $folder" >&2; exit 2; }
        read -r seconds megabytes <<<"$figures"
        label=plain
        [ "$folder" = "$padded" ] && label="Terrain.bmp + $PADDING_MB MB"
        echo "$binary, $label: first frame $seconds s after the answer, peak memory $megabytes MB"
    done
done
