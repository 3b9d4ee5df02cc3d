#!/bin/bash
# What the weather costs: two copies of the program fly at the same time, side
# by side on one private 1600x600 X server with Mesa's software renderer, one
# in calm air and one in the heaviest weather (a 25 mph wind, gusts at 100,
# thermals, the windsock drawn), each with a zephyr.conf of its own and no
# sound. Both meet the same load of the machine in the same seconds; the
# rounds swap their places. Prints each round's frame rates and CPU time a
# frame (all threads) of both, the means, and what the weather costs as a
# share of the frame rate.
#
# In flight the two copies fly different paths (the windy one drifts, so its
# view shows other ground); with WAIT=1 neither is launched, so both draw the
# same scene but the windsock and work out the air at the waiting model.
#
# Usage: [WAIT=1] bench/weather_cost.sh [BUILD_DIR] [ROUNDS]   (default:
# build-bench beside bench/, 3 rounds). BUILD_DIR holds the zephyr binary and
# its data.
# Exit status: 0 the weather costs under 3 % of the frame rate, 1 more, 2 the
# measurement failed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
bench_choose_binaries "${1:-$here/../build-bench}" ""
binary=${binaries[0]}
rounds=${2:-3}

BENCH_SCREEN=1600x600x24 # two 800x600 windows side by side
MEASURE_SECONDS=8        # titles read a round, one a second
SETTLE_SECONDS=2         # of flight before the titles count
QUESTION_DELAY=1.3       # s before answering, as the other benchmarks wait
TARGET_COST=3            # percent of the frame rate, at most

export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
# Each copy's own preferences, none of the user's: calm, and the heaviest weather.
mkdir -p "$BENCH_WORK/calm/zephyr" "$BENCH_WORK/weather/zephyr"
printf 'wind-speed = 25\nwind-from = 270\ngusts = 100\nthermals = on\n' >"$BENCH_WORK/weather/zephyr/zephyr.conf"

TICK_MS=$((1000 / $(getconf CLK_TCK)))
cpu_ms() { awk -v tick="$TICK_MS" '{ print ($14 + $15) * tick }' "/proc/$1/stat"; }

# Starts the program with the preferences of WEATHER (calm or weather),
# answers its question and puts its window at X; sets `pid` and `window`.
start_copy() {
    local weather=$1 x=$2 deadline
    (cd "$data" && XDG_CONFIG_HOME=$BENCH_WORK/$weather exec "$binary" --no-sound) \
        >/dev/null 2>>"$BENCH_WORK/stderr.txt" &
    pid=$!
    BENCH_EXTRA_PIDS+=("$pid")
    BENCH_PROGRAM_PID=$pid # for the waits of xvfb_session.sh
    sleep "$QUESTION_DELAY"
    bench_answer_box Options Escape 20 || return 1
    deadline=$(bench_deadline 20)
    window=
    while [ -z "$window" ]; do
        bench_before "$deadline" || { echo "no window of process $pid" >&2; return 1; }
        window=$(xdotool search --all --pid "$pid" --name 'Zephyr|Current' 2>/dev/null | head -n1)
    done
    xdotool windowmove "$window" "$x" 0 2>/dev/null
    BENCH_WINDOW=$window
    bench_wait_title '^Current Frames Per Second: [0-9]+$' 20 || return 1
    [ "${WAIT:-0}" = 1 ] && return 0
    xdotool windowfocus "$window" keydown l 2>/dev/null
    sleep 0.1
    xdotool keyup l 2>/dev/null
}

frames_now() { local title; title=$(xdotool getwindowname "$1" 2>/dev/null); echo "${title##* }"; }

bench_start_display || exit 2
echo "display $DISPLAY ($BENCH_SCREEN), $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
: >"$BENCH_WORK/figures.txt"
for ((round = 1; round <= rounds; round++)); do
    left=weather right=calm
    [ $((round % 2)) -eq 0 ] && left=calm right=weather
    start_copy "$left" 0 || { echo "FAILED: the left copy did not fly" >&2; exit 2; }
    left_pid=$pid left_window=$window
    start_copy "$right" 800 || { echo "FAILED: the right copy did not fly" >&2; exit 2; }
    right_pid=$pid right_window=$window
    sleep "$SETTLE_SECONDS"
    left_cpu=$(cpu_ms "$left_pid") right_cpu=$(cpu_ms "$right_pid") left_frames=0 right_frames=0
    for ((second = 0; second < MEASURE_SECONDS; second++)); do
        sleep 1
        left_frames=$((left_frames + $(frames_now "$left_window")))
        right_frames=$((right_frames + $(frames_now "$right_window")))
    done
    left_cpu=$(($(cpu_ms "$left_pid") - left_cpu)) right_cpu=$(($(cpu_ms "$right_pid") - right_cpu))
    for copy in "$left $left_frames $left_cpu" "$right $right_frames $right_cpu"; do
        read -r side frames cpu <<<"$copy"
        awk -v s="$side" -v f="$frames" -v n="$MEASURE_SECONDS" -v c="$cpu" -v r="$round" \
            'BEGIN { printf "%s %.1f %.3f\n", s, f / n, (f > 0 ? c / f : 0) > "/dev/stderr";
                     printf "round %d, %s: %.1f frames/s, %.3f ms CPU a frame\n", r, s, f / n, (f > 0 ? c / f : 0) }' \
            2>>"$BENCH_WORK/figures.txt"
    done
    bench_end_process "$left_pid"
    bench_end_process "$right_pid"
    BENCH_EXTRA_PIDS=()
    BENCH_PROGRAM_PID=
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"

mean() { awk -v s="$1" '$1 == s { f += $2; c += $3; n++ } END { printf "%.1f %.3f\n", f / n, c / n }' "$BENCH_WORK/figures.txt"; }
read -r with_fps with_cpu < <(mean weather)
read -r without_fps without_cpu < <(mean calm)
cost=$(awk -v a="$with_fps" -v b="$without_fps" 'BEGIN { printf "%.1f", 100 * (1 - a / b) }')
echo "in the weather: $with_fps frames/s, $with_cpu ms CPU a frame"
echo "in calm air:    $without_fps frames/s, $without_cpu ms CPU a frame"
awk -v a="$with_cpu" -v b="$without_cpu" 'BEGIN { printf "CPU a frame in the weather: %.3f times in calm air\n", a / b }'
if awk -v c="$cost" -v t="$TARGET_COST" 'BEGIN { exit !(c < t) }'; then
    echo "the weather costs $cost % of the frame rate (target under $TARGET_COST %): met"
    exit 0
fi
echo "the weather costs $cost % of the frame rate (target under $TARGET_COST %): MISSED"
exit 1
