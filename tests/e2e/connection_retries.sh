#!/bin/bash
# An X server now and then refuses a connection opened just after another
# client closed one. Through a display that refuses the first connection
# the program still flies (it connects again), and through one that refuses
# the first of the full-screen question's box the question is still shown.
# Usage: connection_retries.sh BINARY DATA_DIR X_REFUSING_PROXY
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1") data=$(realpath "$2") proxy=$3
[ -d "$data" ] || e2e_fail "no data folder $data"

proxy_pid=
trap 'kill $proxy_pid 2>/dev/null; e2e_cleanup' EXIT

# Flies through a display refusing connection number REFUSED; WHAT names it.
fly_through_refusal() {
    local refused=$1 what=$2 log=$E2E_WORK_DIR/proxy$1.log number
    exec 7< <(exec "$proxy" "${DISPLAY#:}" "$refused" "$log")
    proxy_pid=$!
    read -r number <&7 || e2e_fail "$what: the refusing display did not start"
    (cd "$data" && DISPLAY=:$number exec "$binary") >"$E2E_STDOUT" 2>"$E2E_STDERR" &
    E2E_PROGRAM_PID=$!
    e2e_answer_box Options Escape 20 || e2e_fail "$what: no full-screen question"
    e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "$what: no frame rate in the title"
    e2e_quit_by_escape "$what"
    kill "$proxy_pid"
    proxy_pid=
    exec 7<&-
    grep -q "^refused" "$log" || e2e_fail "$what: the display refused nothing ($(tr '\n' ' ' <"$log"))"
    ! grep -q "no message box could be shown" "$E2E_STDERR" || e2e_fail "$what: $(cat "$E2E_STDERR")"
}

e2e_start_display
fly_through_refusal 1 "the program's connection refused once"
fly_through_refusal --show-message-box "the question's connection refused once"
echo "PASS: a refused connection tried again, the program's and the box's"
