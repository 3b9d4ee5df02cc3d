#!/bin/bash
# Ctrl-C (SIGINT), SIGTERM and SIGHUP end the program in an orderly way with
# exit status 0 wherever it is: with the full-screen question up, with an
# error box up, in flight, and while its X server has accepted the
# connection but does not answer. Started with SIGHUP ignored (nohup), the
# program leaves it ignored.
# Usage: stop_signals.sh BINARY DATA_DIR
source "$(dirname "$0")/harness.sh"
binary=$(realpath "$1")
data=$2
[ -d "$data" ] || e2e_fail "no data folder $data"
GRACE=10 # s a signal may take to end the program: a sanitizer build at load 59 once took over 3; none ended it before

# Sends SIGNAL to the program and expects exit status 0 within GRACE.
stop_with() {
    local signal=$1 where=$2 status sent
    sent=$(e2e_now)
    kill -s "$signal" "$E2E_PROGRAM_PID"
    e2e_wait_exit "$GRACE"
    status=$?
    [ "$status" -eq 0 ] || e2e_fail "$where, SIG$signal: exit status $status"
    echo "$where, SIG$signal: ended with status 0 after $(awk -v a="$sent" -v b="$(e2e_now)" 'BEGIN { printf "%.1f", b - a }') s"
}

e2e_start_display
for signal in INT TERM HUP; do
    e2e_run_program "$binary" "$data"
    e2e_wait_box Options 20 >/dev/null || e2e_fail "no full-screen question"
    stop_with "$signal" "the question up"
    deadline=$(e2e_deadline "$GRACE")
    while e2e_find_box Options >/dev/null; do
        e2e_before "$deadline" || e2e_fail "the question stayed on the screen after SIG$signal"
        sleep "$E2E_POLL"
    done
done

e2e_run_program "$binary" "$E2E_WORK_DIR/no-data"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered"
e2e_wait_box Error 10 >/dev/null || e2e_fail "no error box for the missing height map"
stop_with HUP "an error box up"

e2e_run_program "$binary" "$data"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered"
e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "no frame rate in the title"
stop_with HUP "in flight"

# Started under nohup, SIGHUP stays ignored: the program flies on, the
# question's box too, and Escape still ends it.
(cd "$data" && exec nohup "$binary") >"$E2E_STDOUT" 2>"$E2E_STDERR" &
E2E_PROGRAM_PID=$!
box=$(e2e_wait_box Options 20) || e2e_fail "nohup: no full-screen question"
kill -s HUP "$E2E_PROGRAM_PID" "$(ps -o pid= --ppid "$E2E_PROGRAM_PID")"
sleep "$GRACE"
e2e_program_running || e2e_fail "nohup: SIGHUP ended the program with the question up"
e2e_press_in_box "$box" Escape || e2e_fail "nohup: the question's box was gone after SIGHUP"
e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "nohup: no frame rate in the title"
kill -s HUP "$E2E_PROGRAM_PID"
sleep "$GRACE"
e2e_program_running || e2e_fail "nohup: SIGHUP ended the program in flight"
e2e_quit_by_escape "nohup, after SIGHUP"
echo "nohup: SIGHUP ignored with the question up and in flight; Escape ended it with status 0"

# A stopped server still has the kernel accept connections, and never answers.
kill -s STOP "$E2E_XVFB_PID"
e2e_run_program "$binary" "$data"
sleep 0.5
e2e_program_running || e2e_fail "the program did not wait for the stopped server"
stop_with TERM "connecting to a server that does not answer"
kill -s CONT "$E2E_XVFB_PID"
echo "PASS: every stop signal ended the program with status 0"
