#!/bin/bash
# A window destroyed by another X client, as some window managers and tools
# do, ends the program as closing the window does: exit status 0, at once,
# rather than flying on with no window.
# Usage: window_destroyed.sh BINARY DATA_DIR X_WINDOW_TOOL
source "$(dirname "$0")/harness.sh"
binary=$(realpath "$1") data=$2 tool=$3
[ -d "$data" ] || e2e_fail "no data folder $data"

e2e_start_display
e2e_run_program "$binary" "$data"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "no frame rate in the title"
e2e_x_client "$tool" destroy "$(e2e_program_window)" || e2e_fail "the window could not be destroyed"
e2e_wait_exit 5
status=$?
[ "$status" -eq 0 ] || e2e_fail "exit status $status after the window was destroyed"
echo "PASS: the destroyed window ended the program with status 0"
