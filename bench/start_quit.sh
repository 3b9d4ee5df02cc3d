#!/bin/bash
# Starts and quits the real program COUNT times on one private X server: answer
# No to the full-screen question, wait for the frame rate in the title, press
# Escape, expect exit status 0. Reports how many runs got that far and the time
# from the answer to the first frame over the runs.
#
# Usage: bench/start_quit.sh [BUILD_DIR] [COUNT]   (defaults: build-bench beside
# bench/, 20). Exit status 0 only when every run started and quit cleanly.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-bench}" 2>/dev/null && pwd) || { echo "no build folder ${1:-}" >&2; exit 2; }
count=${2:-20}
binary=$build/zephyr data=$build/data
if ! [ -x "$binary" ] || ! [ -d "$data" ]; then
    echo "$build lacks zephyr or data/" >&2
    exit 2
fi
[[ $count =~ ^[1-9][0-9]*$ ]] || { echo "COUNT must be a positive number" >&2; exit 2; }
source "$here/xvfb_session.sh"

QUESTION_DELAY=1.3 # s before answering: the title reads "1" at the first frame only
                   # once the program has run a second, since its clock starts at 0
STEP_TIMEOUT=20    # s for each wait of a run

export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe

# One start and quit; prints the seconds from the answer to the first frame, or
# the reason it failed on standard error. The program is gone when it returns.
start_and_quit() {
    local answered status
    bench_start_program "$binary" "$data"
    sleep "$QUESTION_DELAY"
    bench_answer_box Options Escape "$STEP_TIMEOUT" || return 1
    answered=$(bench_now)
    bench_wait_window "$STEP_TIMEOUT" || return 1
    bench_wait_title '^Current Frames Per Second: [0-9]+$' "$STEP_TIMEOUT" || return 1
    bench_elapsed "$answered"
    echo
    bench_key Escape
    bench_wait_exit "$STEP_TIMEOUT"
    status=$?
    [ "$status" -eq 0 ] || { echo "exit status $status after Escape" >&2; return 1; }
}

bench_start_display || exit 2
echo "display $DISPLAY, $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
started=0
times=$BENCH_WORK/first-frames.txt
: >"$times"
for ((run = 1; run <= count; run++)); do
    # Runs in this shell, not a subshell: the program's pid must stay known here.
    if start_and_quit >>"$times" 2>"$BENCH_WORK/run-errors.txt"; then
        started=$((started + 1))
    else
        echo "run $run failed: $(tr '\n' ' ' <"$BENCH_WORK/run-errors.txt")"
        [ -s "$BENCH_PROGRAM_STDERR" ] && sed 's/^/  program: /' "$BENCH_PROGRAM_STDERR"
        bench_end_process "$BENCH_PROGRAM_PID"
        BENCH_PROGRAM_PID=
    fi
done
echo "started and quit cleanly: $started of $count"
sort -n "$times" | awk '{ t[NR] = $1 } END { if (NR) printf "first frame after the answer: median %.3f s, %.3f to %.3f s over %d runs\n", t[int((NR + 1) / 2)], t[1], t[NR], NR }'
[ "$started" -eq "$count" ]
