#!/bin/bash
# Measures the CPU the program takes while its window cannot be seen (it is
# unmapped, as a window manager hides a minimised window) next to the CPU it
# takes while shown, for one binary or for two side by side (a build before a
# change and one after), on one private 800x600 X server with Mesa's software
# renderer. Prints, per binary, the frame rate and CPU (percent of one core)
# shown and hidden, and with two binaries the ratio of their hidden CPU.
#
# Usage: bench/hidden_cpu.sh [BUILD_DIR] [OTHER_BINARY]   (default: build-bench
# beside bench/). BUILD_DIR holds the zephyr binary and its data folder; the
# other binary flies on the same data.
# Exit status: 0 measured, 2 the measurement failed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
bench_choose_binaries "${1:-$here/../build-bench}" "${2:-}"

MEASURE_SECONDS=5 # each of shown and hidden
SETTLE_SECONDS=2  # after each change, before measuring: the title counts whole seconds
QUESTION_DELAY=1.3

export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe

TICK_MS=$((1000 / $(getconf CLK_TCK)))
cpu_ms() { awk -v tick="$TICK_MS" '{ print ($14 + $15) * tick }' "/proc/$1/stat"; }

# CPU percent of process PID over MEASURE_SECONDS.
measure() {
    local pid=$1 from to
    from=$(cpu_ms "$pid")
    sleep "$MEASURE_SECONDS"
    to=$(cpu_ms "$pid")
    awk -v a="$from" -v b="$to" -v s="$MEASURE_SECONDS" 'BEGIN { printf "%.0f", (b - a) / (10 * s) }'
}

# Flies BINARY shown, then hidden; prints "SHOWN_FPS SHOWN_CPU HIDDEN_FPS HIDDEN_CPU".
fly_shown_and_hidden() {
    local binary=$1 pid shown_cpu hidden_cpu shown_fps hidden_fps
    bench_start_program "$binary" "$data"
    sleep "$QUESTION_DELAY"
    bench_answer_box Options Escape 20 || return 1
    bench_wait_window 20 || return 1
    bench_wait_title '^Current Frames Per Second: [0-9]+$' 20 || return 1
    pid=$(pgrep -P "$BENCH_PROGRAM_PID")
    [ -n "$pid" ] || { echo "no program under /usr/bin/time" >&2; return 1; }
    sleep "$SETTLE_SECONDS"
    shown_cpu=$(measure "$pid")
    shown_fps=$(bench_title)
    xdotool windowunmap "$BENCH_WINDOW" 2>/dev/null
    sleep "$SETTLE_SECONDS"
    hidden_cpu=$(measure "$pid")
    hidden_fps=$(bench_title)
    xdotool windowmap "$BENCH_WINDOW" 2>/dev/null
    bench_key Escape
    bench_wait_exit 20 >/dev/null
    echo "${shown_fps##* } $shown_cpu ${hidden_fps##* } $hidden_cpu"
}

bench_start_display || exit 2
echo "display $DISPLAY, $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
hidden=()
for binary in "${binaries[@]}"; do
    figures=$(fly_shown_and_hidden "$binary") || { echo "FAILED: $binary did not fly" >&2; exit 2; }
    read -r shown_fps shown_cpu hidden_fps hidden_cpu <<<"$figures"
    echo "$binary: shown $shown_fps frames/s at $shown_cpu % CPU; hidden $hidden_fps frames/s at $hidden_cpu % CPU"
    hidden+=("$hidden_cpu")
done
if [ "${#hidden[@]}" -eq 2 ]; then
    awk -v a="${hidden[0]}" -v b="${hidden[1]}" \
        'BEGIN { if (a > 0) printf "hidden CPU of the other binary: %.1f times this build'"'"'s\n", b / a }'
fi
