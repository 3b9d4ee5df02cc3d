#!/bin/bash
# Measures the real program against a floor program on one private 800x600 X
# server with Mesa's software renderer: the frame rate while flying with the
# readouts on, the time from the answer to the full-screen question to the first
# frame, the CPU time a frame takes and the peak memory of each. Prints the
# figures and whether each target is met. Other work on the machine slows the
# renderer's threads, and the floor with them: the load average is printed with
# the figures, and only a quiet machine gives figures worth comparing.
#
# Usage: bench/frame_rate.sh [BUILD_DIR]   (default: build-bench beside bench/)
# BUILD_DIR holds the zephyr binary and its data folder. Set BENCH_SCREENSHOT to
# a PNG path to keep a picture of the last measured second, BENCH_DATA to fly
# in another data folder (a site's, say) than BUILD_DIR/data.
# Exit status: 0 all targets met, 1 a target missed, 2 the measurement failed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-bench}" 2>/dev/null && pwd) || { echo "no build folder ${1:-}" >&2; exit 2; }
binary=$build/zephyr data=${BENCH_DATA:-$build/data}
if ! [ -x "$binary" ] || ! [ -d "$data" ]; then
    echo "$build lacks zephyr or data/" >&2
    exit 2
fi
source "$here/xvfb_session.sh"

MEASURE_SECONDS=10      # one title or floor report per second (an even number)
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

# The pilot: Down (nose up) in bursts, to the focused program window.
fly() {
    while :; do
        xdotool keydown Down 2>/dev/null
        sleep "$PITCH_HOLD"
        xdotool keyup Down 2>/dev/null
        sleep "$PITCH_GAP"
    done
}

# CPU time used so far by process PID in ms: all its threads, or its main thread.
TICK_MS=$((1000 / $(getconf CLK_TCK)))
cpu_ms() { awk -v tick="$TICK_MS" '{ print ($14 + $15) * tick }' "/proc/$1/stat"; }
main_thread_cpu_ms() { awk -v tick="$TICK_MS" '{ print ($14 + $15) * tick }' "/proc/$1/task/$1/stat"; }

# Average, minimum and maximum of the numbers on standard input, one a line.
summarise() { awk '{ s += $1; n++; if (n == 1 || $1 < lo) lo = $1; if ($1 > hi) hi = $1 }
                   END { if (n) printf "%.1f %d %d %d\n", s / n, lo, hi, n }'; }

bench_start_display || fail "no X server"
echo "display $DISPLAY ($BENCH_SCREEN), $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"

read -ra floor_flags < <(pkg-config --cflags --libs sdl2 gl)
g++ -std=c++17 -O2 -Wall -Wextra -o "$BENCH_WORK/floor" "$here/floor.cpp" "${floor_flags[@]}" ||
    fail "the floor program did not build"

# The floor runs before and after the program, half the measured seconds each,
# so that a change in the machine's load while they run falls on both alike.
# Its reports go to floor-fps.txt, one number a line, the first of each run
# (start-up) dropped; the CPU time between its first and last counted report
# adds to floor_cpu and floor_main_cpu (ms); its peak memory is the larger of
# the two runs.
floor_memory=0 floor_cpu=0 floor_main_cpu=0
run_floor() {
    local reports=$((MEASURE_SECONDS / 2)) pid floor deadline memory seen=0 first_cpu first_main
    /usr/bin/time -v -o "$BENCH_WORK/floor-time.txt" "$BENCH_WORK/floor" $((reports + 2)) \
        >"$BENCH_WORK/floor-out.txt" 2>"$BENCH_WORK/floor-stderr.txt" &
    pid=$!
    BENCH_EXTRA_PIDS+=("$pid")
    deadline=$(bench_deadline $((reports + 20)))
    while bench_alive "$pid"; do
        bench_before "$deadline" || fail "the floor program did not end"
        # The CPU readings are taken as the reports come, once a second.
        if [ "$seen" -le "$reports" ] && [ "$(wc -l <"$BENCH_WORK/floor-out.txt")" -gt "$seen" ]; then
            seen=$((seen + 1))
            floor=$(pgrep -P "$pid")
            if [ "$seen" -eq 1 ]; then
                first_cpu=$(cpu_ms "$floor") first_main=$(main_thread_cpu_ms "$floor")
            elif [ "$seen" -eq $((reports + 1)) ]; then
                floor_cpu=$((floor_cpu + $(cpu_ms "$floor") - first_cpu))
                floor_main_cpu=$((floor_main_cpu + $(main_thread_cpu_ms "$floor") - first_main))
            fi
        fi
        sleep 0.02
    done
    wait "$pid" || { cat "$BENCH_WORK/floor-stderr.txt" >&2; fail "the floor program failed"; }
    [ "$seen" -gt "$reports" ] || fail "the floor program made only $seen reports"
    awk -v n="$reports" '$1 == "fps" && ++counted > 1 && counted <= n + 1 { print $2 }' \
        "$BENCH_WORK/floor-out.txt" >>"$BENCH_WORK/floor-fps.txt"
    memory=$(bench_peak_memory "$BENCH_WORK/floor-time.txt")
    [ "$memory" -gt "$floor_memory" ] && floor_memory=$memory
    renderer=$(sed -n 's/^renderer: //p' "$BENCH_WORK/floor-stderr.txt")
}

# ---- The floor, first half: clear, one full-screen textured quad, swap --------
run_floor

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

# The first frame came at most one title read before the title was seen.
poll_start=$(bench_now)
bench_title >/dev/null
poll_period=$(bench_elapsed "$poll_start")

hold_key l # launch
hold_key h # readouts on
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
program=$(pgrep -P "$BENCH_PROGRAM_PID")
: >"$BENCH_WORK/titles.txt"
for ((second = 0; second < MEASURE_SECONDS; second++)); do
    sleep_until "$(awk -v t="$changed" -v k="$second" 'BEGIN { printf "%.6f", t + 0.5 + k }')"
    title=$(bench_title)
    [[ $title =~ ^Current\ Frames\ Per\ Second:\ ([0-9]+)$ ]] || fail "unexpected title \"$title\""
    echo "${BASH_REMATCH[1]}" >>"$BENCH_WORK/titles.txt"
    # CPU readings from the first title to the last, in the middle of seconds.
    [ "$second" -eq 0 ] && program_cpu=$(cpu_ms "$program") program_main_cpu=$(main_thread_cpu_ms "$program")
done
program_cpu=$(($(cpu_ms "$program") - program_cpu))
program_main_cpu=$(($(main_thread_cpu_ms "$program") - program_main_cpu))
# Those readings span the second halves of the first title's second, the
# seconds in between and the first half of the last title's second.
program_cpu_frames=$(awk -v n="$MEASURE_SECONDS" 'NR == 1 || NR == n { s += $1 / 2; next } { s += $1 } END { print s }' \
    "$BENCH_WORK/titles.txt")
[ -n "${BENCH_SCREENSHOT:-}" ] && import -window root "PNG:$BENCH_SCREENSHOT"
read -r program_fps program_low program_high program_count < <(summarise <"$BENCH_WORK/titles.txt")

bench_end_process "$pilot_pid"
xdotool keyup Down 2>/dev/null
bench_key Escape
bench_wait_exit 10
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status after Escape"
program_memory=$(bench_peak_memory "$BENCH_PROGRAM_TIME")

# ---- The floor, second half ---------------------------------------------------
run_floor
read -r floor_fps floor_low floor_high floor_count < <(summarise <"$BENCH_WORK/floor-fps.txt")
[ -n "${floor_fps:-}" ] || fail "the floor program reported no frame rate"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"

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
echo "first frame: $first_frame s after the answer, less up to $poll_period s of polling" \
     "(target at most $TARGET_FIRST_FRAME s): $(verdict "$first_ok")"
floor_frames=$(awk '{ s += $1 } END { print s }' "$BENCH_WORK/floor-fps.txt")
awk -v pc="$program_cpu" -v pm="$program_main_cpu" -v pf="$program_cpu_frames" \
    -v fc="$floor_cpu" -v fm="$floor_main_cpu" -v ff="$floor_frames" \
    'BEGIN { printf "cpu a frame: zephyr %.2f ms (main thread %.2f ms), floor %.2f ms (main thread %.2f ms), all threads counted\n",
             pc / pf, pm / pf, fc / ff, fm / ff }'
echo "memory:      $memory_margin MB over the floor's peak (target at most $TARGET_MEMORY_MARGIN MB): $(verdict "$memory_ok")"
exit "$missed"
