# shellcheck shell=bash
# A private X server and the real program run on it, for the measuring scripts
# of this folder (sourced, not run). Every wait has a timeout in seconds and
# returns 1 with a message on standard error when it runs out. Whatever these
# functions start is ended when the sourcing script exits.
#
# Each X client here (xdotool, xwininfo) takes 10 to 50 ms to start on this
# machine, depending on its load: that is the resolution of every time taken
# by polling.

for bench_tool in Xvfb xdotool xwininfo /usr/bin/time; do
    command -v "$bench_tool" >/dev/null || { echo "$bench_tool is not installed" >&2; exit 2; }
done

BENCH_SCREEN=800x600x24 # the program's client size: its window fills the screen
BENCH_FIRST_DISPLAY=70  # display numbers tried from here on
BENCH_WORK=$(mktemp -d /tmp/zephyr-bench.XXXXXX)
BENCH_XVFB_PID=
BENCH_PROGRAM_PID=  # the /usr/bin/time wrapping the program
BENCH_PROGRAM_TIME=$BENCH_WORK/program-time.txt # its report (peak memory, exit status)
BENCH_PROGRAM_STDERR=$BENCH_WORK/program-stderr.txt
BENCH_WINDOW=       # X id of the program's window
BENCH_TITLE=        # the title bench_wait_title saw

# For the scripts that measure a build next to another binary: sets `build`
# (the folder BUILD, which holds the zephyr binary and its data folder),
# `data` and `binaries` (BUILD's zephyr, then OTHER when given), or exits 2.
bench_choose_binaries() {
    local binary
    build=$(cd "$1" 2>/dev/null && pwd) || { echo "no build folder $1" >&2; exit 2; }
    binaries=("$build/zephyr")
    [ -n "$2" ] && binaries+=("$(realpath "$2")")
    data=$build/data
    for binary in "${binaries[@]}"; do
        [ -x "$binary" ] || { echo "no program $binary" >&2; exit 2; }
    done
    [ -d "$data" ] || { echo "$build lacks data/" >&2; exit 2; }
}

# Ends process PID and the children it has (the program under /usr/bin/time):
# SIGTERM first, SIGKILL for whatever is left a second later.
bench_end_process() {
    local pid=$1 processes
    [ -n "$pid" ] || return 0
    mapfile -t processes < <(pgrep -P "$pid")
    processes+=("$pid")
    kill "${processes[@]}" 2>/dev/null
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 "${processes[@]}" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "${processes[@]}" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# Processes the sourcing script starts itself go into BENCH_EXTRA_PIDS.
BENCH_EXTRA_PIDS=()
bench_cleanup() {
    local pid
    for pid in "${BENCH_EXTRA_PIDS[@]}"; do bench_end_process "$pid"; done
    bench_end_process "$BENCH_PROGRAM_PID"
    bench_end_process "$BENCH_XVFB_PID"
    rm -rf "$BENCH_WORK"
}
trap bench_cleanup EXIT
trap 'exit 130' INT TERM

# Seconds since the epoch with microseconds, without starting a process.
bench_now() { echo "$EPOCHREALTIME"; }
bench_elapsed() { awk -v from="$1" -v to="$(bench_now)" 'BEGIN { printf "%.3f", to - from }'; }
bench_before() { awk -v now="$(bench_now)" -v deadline="$1" 'BEGIN { exit !(now < deadline) }'; }
bench_deadline() { awk -v now="$(bench_now)" -v wait="$1" 'BEGIN { printf "%.6f", now + wait }'; }

bench_alive() { [ -n "$1" ] && ps -o stat= -p "$1" 2>/dev/null | grep -qv '^Z'; }

# One try at a server on display NUMBER. The number is ours only if the lock
# file Xvfb writes holds our server's pid: another server that answers on it
# would otherwise pass for ours.
bench_try_display() {
    local number=$1 deadline owner
    Xvfb ":$number" -screen 0 "$BENCH_SCREEN" -nolisten tcp 2>"$BENCH_WORK/xvfb.log" &
    BENCH_XVFB_PID=$!
    deadline=$(bench_deadline 10)
    while bench_alive "$BENCH_XVFB_PID" && bench_before "$deadline"; do
        if xwininfo -root -display ":$number" >/dev/null 2>&1; then
            owner=$(tr -d ' ' <"/tmp/.X$number-lock" 2>/dev/null)
            if [ "$owner" = "$BENCH_XVFB_PID" ]; then
                export DISPLAY=":$number"
                return 0
            fi
            break
        fi
        sleep 0.1
    done
    bench_end_process "$BENCH_XVFB_PID"
    BENCH_XVFB_PID=
    return 1
}

# Starts Xvfb at 800x600 on the first free display number and exports DISPLAY.
bench_start_display() {
    local number
    for ((number = BENCH_FIRST_DISPLAY; number < BENCH_FIRST_DISPLAY + 50; number++)); do
        [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
        bench_try_display "$number" && return 0
    done
    echo "no X server could be started" >&2
    cat "$BENCH_WORK/xvfb.log" >&2
    return 1
}

# Runs BINARY under /usr/bin/time -v with DATA_DIR as its working directory,
# where it finds its files.
bench_start_program() {
    local binary=$1 data=$2
    rm -f "$BENCH_PROGRAM_TIME"
    (cd "$data" && exec /usr/bin/time -v -o "$BENCH_PROGRAM_TIME" "$binary") \
        >"$BENCH_WORK/program-stdout.txt" 2>"$BENCH_PROGRAM_STDERR" &
    BENCH_PROGRAM_PID=$!
    BENCH_WINDOW=
}

bench_program_running() { bench_alive "$BENCH_PROGRAM_PID"; }

# Prints the id of the viewable top-level window named CAPTION, if there is one.
# Message boxes keep their name only as UTF8_STRING, which xdotool cannot
# search, so the window tree is read instead.
bench_find_box() {
    local id
    for id in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\":" | awk '{ print $1 }'); do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# Waits up to TIMEOUT for the box named CAPTION and presses KEY in it (the box
# never takes the focus, so the key goes to its window). Escape is No.
bench_answer_box() {
    local caption=$1 key=$2 timeout=$3 deadline id
    deadline=$(bench_deadline "$timeout")
    while bench_before "$deadline"; do
        if id=$(bench_find_box "$caption"); then
            xdotool key --window "$id" "$key" 2>/dev/null
            return
        fi
        bench_program_running || { echo "no \"$caption\" box: the program has exited" >&2; return 1; }
        sleep 0.05
    done
    echo "no \"$caption\" box within $timeout s" >&2
    return 1
}

# Waits up to TIMEOUT for the program's window (found by its class) and sets
# BENCH_WINDOW.
bench_wait_window() {
    local timeout=$1 deadline
    deadline=$(bench_deadline "$timeout")
    while bench_before "$deadline"; do
        BENCH_WINDOW=$(xdotool search --class '^Wrenfield$' 2>/dev/null | head -n1)
        [ -n "$BENCH_WINDOW" ] && return 0
        bench_program_running || { echo "the program exited before its window showed" >&2; return 1; }
    done
    echo "no program window within $timeout s" >&2
    return 1
}

bench_title() { xdotool getwindowname "$BENCH_WINDOW" 2>/dev/null; }

# Polls the title as fast as the X clients allow until it matches the extended
# regular expression PATTERN; the title goes to BENCH_TITLE. The poll reads
# nothing else, so that it stays fine enough to time the first frame.
bench_wait_title() {
    local pattern=$1 timeout=$2 deadline
    deadline=$(bench_deadline "$timeout")
    while bench_before "$deadline"; do
        BENCH_TITLE=$(bench_title)
        [[ $BENCH_TITLE =~ $pattern ]] && return 0
        bench_program_running || { echo "the program exited before a title matched $pattern" >&2; return 1; }
    done
    echo "no title matched $pattern within $timeout s (last: \"$BENCH_TITLE\")" >&2
    # Nobody answers the boxes about missing files here; they hold up the start.
    bench_find_box Error >/dev/null && echo "an \"Error\" box is up (a missing data file?)" >&2
    return 1
}

# Gives the program window the focus and taps KEY, an X key name such as l or Escape.
bench_key() { xdotool windowfocus "$BENCH_WINDOW" key "$1" 2>/dev/null; }

# Waits up to TIMEOUT for the program to end; returns its exit status, 124 when
# it did not end in time.
bench_wait_exit() {
    local timeout=$1 deadline status
    deadline=$(bench_deadline "$timeout")
    while bench_program_running; do
        bench_before "$deadline" || { echo "the program still runs after $timeout s" >&2; return 124; }
        sleep 0.05
    done
    wait "$BENCH_PROGRAM_PID"
    status=$?
    BENCH_PROGRAM_PID=
    return $status
}

# Peak resident memory in kB from a /usr/bin/time -v report.
bench_peak_memory() { awk -F': ' '/Maximum resident set size/ { print $2 }' "$1"; }
