#!/bin/bash
# What the sound costs: the program flown with sound (SDL's disk driver, which
# runs the audio thread and writes every buffer to a file) and without (a
# driver that does not exist, so no device opens and no audio thread runs),
# in turns on one private 800x600 X server with Mesa's software renderer.
# Prints each run's frame rate and CPU time a frame (all threads), the means
# of both sides, and the frame rate with sound as a share of that without.
#
# Usage: bench/sound_cost.sh [BUILD_DIR] [ROUNDS]   (default: build-bench
# beside bench/, 3 rounds). BUILD_DIR holds the zephyr binary and its data.
# Exit status: 0 sound costs under 3 % of the frame rate, 1 more, 2 the
# measurement failed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
bench_choose_binaries "${1:-$here/../build-bench}" ""
rounds=${2:-3}

MEASURE_SECONDS=6 # titles read a run, one a second
SETTLE_SECONDS=2  # of flight before the titles count
QUESTION_DELAY=1.3
TARGET_COST=3     # percent of the frame rate, at most

export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
export XDG_CONFIG_HOME=$BENCH_WORK/config # no preferences of the user's

TICK_MS=$((1000 / $(getconf CLK_TCK)))
cpu_ms() { awk -v tick="$TICK_MS" '{ print ($14 + $15) * tick }' "/proc/$1/stat"; }

# The pilot: Down (nose up) in bursts, so the model climbs gently and stays in the air.
fly() {
    while :; do
        xdotool keydown Down 2>/dev/null
        sleep 0.2
        xdotool keyup Down 2>/dev/null
        sleep 0.2
    done
}

# One run with the sound driver DRIVER: prints "FRAMES_PER_SECOND CPU_MS_A_FRAME".
fly_once() {
    local driver=$1 pid pilot from to frames=0 title second
    SDL_AUDIODRIVER=$driver SDL_DISKAUDIOFILE=$BENCH_WORK/sound.raw bench_start_program "$binary" "$data"
    sleep "$QUESTION_DELAY"
    bench_answer_box Options Escape 20 || return 1
    bench_wait_window 20 || return 1
    bench_wait_title '^Current Frames Per Second: [0-9]+$' 20 || return 1
    pid=$(pgrep -P "$BENCH_PROGRAM_PID")
    [ -n "$pid" ] || { echo "no program under /usr/bin/time" >&2; return 1; }
    xdotool windowfocus "$BENCH_WINDOW" keydown l 2>/dev/null
    sleep 0.1
    xdotool keyup l 2>/dev/null
    fly &
    pilot=$!
    BENCH_EXTRA_PIDS+=("$pilot")
    sleep "$SETTLE_SECONDS"
    from=$(cpu_ms "$pid")
    for ((second = 0; second < MEASURE_SECONDS; second++)); do
        sleep 1
        title=$(bench_title)
        frames=$((frames + ${title##* }))
    done
    to=$(cpu_ms "$pid")
    bench_end_process "$pilot"
    xdotool keyup Down 2>/dev/null
    bench_key Escape
    bench_wait_exit 20 >/dev/null || return 1
    awk -v f="$frames" -v n="$MEASURE_SECONDS" -v c="$((to - from))" \
        'BEGIN { printf "%.1f %.3f\n", f / n, (f > 0 ? c / f : 0) }'
}

bench_start_display || exit 2
echo "display $DISPLAY, $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
binary=${binaries[0]}
: >"$BENCH_WORK/with.txt"
: >"$BENCH_WORK/without.txt"
for ((round = 1; round <= rounds; round++)); do
    # Each round in the other order, so a drift in the machine's load falls on both alike.
    sides=(with without)
    [ $((round % 2)) -eq 0 ] && sides=(without with)
    for side in "${sides[@]}"; do
        driver=disk
        [ "$side" = without ] && driver=none-such
        figures=$(fly_once "$driver") || { echo "FAILED: the $side run did not fly" >&2; exit 2; }
        echo "$figures" >>"$BENCH_WORK/$side.txt"
        read -r fps cpu <<<"$figures"
        echo "round $round, $side sound: $fps frames/s, $cpu ms CPU a frame"
    done
done
[ -s "$BENCH_WORK/sound.raw" ] || { echo "FAILED: the runs with sound wrote no sound" >&2; exit 2; }
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"

read -r with_fps with_cpu < <(awk '{ f += $1; c += $2 } END { printf "%.1f %.3f\n", f / NR, c / NR }' "$BENCH_WORK/with.txt")
read -r without_fps without_cpu < <(awk '{ f += $1; c += $2 } END { printf "%.1f %.3f\n", f / NR, c / NR }' "$BENCH_WORK/without.txt")
cost=$(awk -v a="$with_fps" -v b="$without_fps" 'BEGIN { printf "%.1f", 100 * (1 - a / b) }')
echo "with sound:    $with_fps frames/s, $with_cpu ms CPU a frame"
echo "without sound: $without_fps frames/s, $without_cpu ms CPU a frame"
awk -v a="$with_cpu" -v b="$without_cpu" 'BEGIN { printf "CPU a frame with sound: %.3f times without\n", a / b }'
if awk -v c="$cost" -v t="$TARGET_COST" 'BEGIN { exit !(c < t) }'; then
    echo "sound costs $cost % of the frame rate (target under $TARGET_COST %): met"
    exit 0
fi
echo "sound costs $cost % of the frame rate (target under $TARGET_COST %): MISSED"
exit 1
