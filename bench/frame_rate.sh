#!/bin/bash
# Measures the real program against a floor program on one private 800x600 X
# server with Mesa's software renderer: the frame rate while flying with the
# readouts on, the time from the answer to the full-screen question to the first
# frame, and the peak memory of each. Prints the figures and whether each target
# is met.
#
# Usage: bench/frame_rate.sh [BUILD_DIR]   (default: build-bench beside bench/)
# BUILD_DIR holds the zephyr binary and its data folder. Set BENCH_SCREENSHOT to
# a PNG path to keep a picture of the last measured second.
# Exit status: 0 all targets met, 1 a target missed, 2 the measurement failed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-bench}" 2>/dev/null && pwd) || { echo "no build folder ${1:-}" >&2; exit 2; }
binary=$build/zephyr data=$build/data
[ -x "$binary" ] && [ -d "$data" ] || { echo "$build lacks zephyr or data/" >&2; exit 2; }
source "$here/xvfb_session.sh"

MEASURE_SECONDS=10      # one title or floor report per second
FLOOR_SECONDS=12        # its first report (start-up) is dropped, the last may fall short
QUESTION_DELAY=1.3      # s before answering: the title reads "1" at the first frame only
                        # once the program has run a second, since its clock starts at 0
SETTLE_SECONDS=2        # s of flight before the titles count
PITCH_HOLD=0.2          # s the nose-up key is held ...
PITCH_GAP=0.2           # ... and released, in turn: hands off, the model dives in
                        # about two seconds; this keeps it climbing gently
TARGET_SHARE=60         # percent of the floor's frame rate, at least
TARGET_FIRST_FRAME=0.3  # s from the answer to the first frame, at most
TARGET_MEMORY_MARGIN=30 # MB of peak memory over the floor's, at most

# Mesa's software rasteriser is what this machine has; ask for it by name so a
# GPU elsewhere does not change what is measured.
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe

fail() { echo "FAILED: $*" >&2; exit 2; }

# Sleeps until the epoch time MOMENT (no-op when it has passed).
sleep_until() { sleep "$(awk -v now="$(bench_now)" -v at="$1" 'BEGIN { d = at - now; printf "%.3f", (d > 0 ? d : 0) }')"; }

# Holds KEY down over a few frames: the program polls held keys once a frame.
hold_key() { xdotool windowfocus "$BENCH_WINDOW" keydown "$1" 2>/dev/null; sleep 0.1; xdotool keyup "$1" 2>/dev/null; }

# Average, minimum and maximum of the numbers on standard input, one a line.
summarise() { awk '{ s += $1; n++; if (n == 1 || $1 < lo) lo = $1; if ($1 > hi) hi = $1 }
                   END { if (n) printf "%.1f %d %d %d\n", s / n, lo, hi, n }'; }

bench_start_display || fail "no X server"
echo "display $DISPLAY ($BENCH_SCREEN), $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"

# ---- The floor: clear, one full-screen textured quad, swap ---------------------
g++ -std=c++17 -O2 -Wall -Wextra -o "$BENCH_WORK/floor" "$here/floor.cpp" \
    $(pkg-config --cflags --libs sdl2 gl) || fail "the floor program did not build"
/usr/bin/time -v -o "$BENCH_WORK/floor-time.txt" "$BENCH_WORK/floor" "$FLOOR_SECONDS" \
    >"$BENCH_WORK/floor-fps.txt" 2>"$BENCH_WORK/floor-stderr.txt" &
floor_pid=$!
BENCH_EXTRA_PIDS+=("$floor_pid")
floor_deadline=$(bench_deadline $((FLOOR_SECONDS + 20)))
while bench_alive "$floor_pid"; do
    bench_before "$floor_deadline" || fail "the floor program did not end"
    sleep 0.2
done
wait "$floor_pid" || { cat "$BENCH_WORK/floor-stderr.txt" >&2; fail "the floor program failed"; }
renderer=$(sed -n 's/^renderer: //p' "$BENCH_WORK/floor-stderr.txt")
read -r floor_fps floor_low floor_high floor_count < <(awk -v n="$MEASURE_SECONDS" \
    '$1 == "fps" && NR > 1 && NR <= n + 1 { print $2 }' "$BENCH_WORK/floor-fps.txt" | summarise)
[ -n "${floor_fps:-}" ] || fail "the floor program reported no frame rate"
floor_memory=$(bench_peak_memory "$BENCH_WORK/floor-time.txt")

# ---- The program: answer No, time the first frame, fly, read the titles -------
bench_start_program "$binary" "$data"
started=$(bench_now)
sleep_until "$(awk -v t="$started" -v d="$QUESTION_DELAY" 'BEGIN { printf "%.6f", t + d }')"
bench_answer_box Options Escape 20 || fail "the full-screen question was not answered"
answered=$(bench_now) # the key has gone out when xdotool returns
bench_wait_window 10 || fail "no window"
bench_wait_title '^Current Frames Per Second: [0-9]+$' 20 || fail "no frame rate in the title"
first_frame=$(bench_elapsed "$answered")
[ "$BENCH_TITLE" = "Current Frames Per Second: 1" ] ||
    fail "the first title was \"$BENCH_TITLE\", so it does not mark the first frame"

hold_key l # launch
hold_key h # readouts on
fly() {
    while :; do
        xdotool keydown Down 2>/dev/null
        sleep "$PITCH_HOLD"
        xdotool keyup Down 2>/dev/null
        sleep "$PITCH_GAP"
    done
}
fly &
pilot_pid=$!
BENCH_EXTRA_PIDS+=("$pilot_pid")
sleep "$SETTLE_SECONDS"

# A title stands for the frames of the second before it changed; reading each
# one half a second after the change keeps clear of the changes themselves.
previous=$(bench_title)
change_deadline=$(bench_deadline 3)
while [ "$(bench_title)" = "$previous" ]; do
    bench_before "$change_deadline" || fail "the title stopped changing"
done
changed=$(bench_now)
: >"$BENCH_WORK/titles.txt"
for ((second = 0; second < MEASURE_SECONDS; second++)); do
    sleep_until "$(awk -v t="$changed" -v k="$second" 'BEGIN { printf "%.6f", t + 0.5 + k }')"
    title=$(bench_title)
    [[ $title =~ ^Current\ Frames\ Per\ Second:\ ([0-9]+)$ ]] || fail "unexpected title \"$title\""
    echo "${BASH_REMATCH[1]}" >>"$BENCH_WORK/titles.txt"
done
[ -n "${BENCH_SCREENSHOT:-}" ] && import -window root "PNG:$BENCH_SCREENSHOT"
read -r program_fps program_low program_high program_count < <(summarise <"$BENCH_WORK/titles.txt")

bench_end_process "$pilot_pid"
xdotool keyup Down 2>/dev/null
bench_key Escape
bench_wait_exit 10
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status after Escape"
program_memory=$(bench_peak_memory "$BENCH_PROGRAM_TIME")

# ---- Figures and targets ------------------------------------------------------
verdict() { if [ "$1" -eq 1 ]; then echo "met"; else echo "MISSED"; fi; }
share=$(awk -v p="$program_fps" -v f="$floor_fps" 'BEGIN { printf "%.1f", 100 * p / f }')
memory_margin=$(awk -v p="$program_memory" -v f="$floor_memory" 'BEGIN { printf "%.1f", (p - f) / 1024 }')
share_ok=$(awk -v s="$share" -v t="$TARGET_SHARE" 'BEGIN { print (s >= t) }')
first_ok=$(awk -v s="$first_frame" -v t="$TARGET_FIRST_FRAME" 'BEGIN { print (s <= t) }')
memory_ok=$(awk -v m="$memory_margin" -v t="$TARGET_MEMORY_MARGIN" 'BEGIN { print (m <= t) }')
missed=$((!(share_ok && first_ok && memory_ok)))

echo "renderer: $renderer"
printf 'floor:       %6.1f frames/s (%d reports, %d to %d), peak memory %d kB\n' \
    "$floor_fps" "$floor_count" "$floor_low" "$floor_high" "$floor_memory"
printf 'zephyr:      %6.1f frames/s (%d titles, %d to %d), peak memory %d kB\n' \
    "$program_fps" "$program_count" "$program_low" "$program_high" "$program_memory"
echo "ratio:       $share% of the floor's frame rate (target at least $TARGET_SHARE%): $(verdict "$share_ok")"
echo "first frame: $first_frame s after the answer (target at most $TARGET_FIRST_FRAME s," \
     "polled every 0.05 s or so): $(verdict "$first_ok")"
echo "memory:      $memory_margin MB over the floor's peak (target at most $TARGET_MEMORY_MARGIN MB): $(verdict "$memory_ok")"
exit "$missed"
