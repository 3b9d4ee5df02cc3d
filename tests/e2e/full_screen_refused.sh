#!/bin/bash
# Answering Yes on a display that has no 800 by 600 mode (Xvfb has only its
# screen size): "Display Mode Not Compatible", a borderless 800 by 600 window at
# the top left, start-up runs to its end, and the program quits before any
# frame, so the title never shows a frame rate. It runs in an empty folder:
# one box per missing file keeps the window up long enough to be measured.
# Usage: full_screen_refused.sh BINARY
source "$(dirname "$0")/harness.sh"
binary=$1
MISSING_FILE_BOXES=12 # the height map, ten pictures and the settings file

e2e_start_display
e2e_run_program "$binary" "$E2E_WORK_DIR/no-data"
e2e_answer_box Options Return 20 || e2e_fail "the full-screen question was not answered"

# The refusal is the first box after the question, before the window exists.
e2e_wait_box Error 10 >/dev/null || e2e_fail "no error box for the refused mode"
[ -z "$(e2e_program_window)" ] || e2e_fail "the window was made before the refusal was shown"
e2e_dismiss_visible_error_boxes || e2e_fail "the refusal box stayed"

deadline=$(e2e_deadline 20)
geometry=
while e2e_program_running && e2e_before "$deadline"; do
    window=$(e2e_program_window)
    if [ -n "$window" ]; then
        [ -n "$geometry" ] || geometry=$(e2e_window_geometry "$window")
        title=$(e2e_window_title)
        case "$title" in Current*) e2e_fail "a frame ran: title \"$title\"" ;; esac
    fi
    e2e_dismiss_visible_error_boxes || e2e_fail "an error box stayed"
    sleep "$E2E_POLL"
done
e2e_wait_exit 5
status=$?
[ "$status" -eq 0 ] || e2e_fail "exit status $status"
[ "$geometry" = "0 0 800 600" ] || e2e_fail "borderless window geometry \"$geometry\", not 0 0 800 600"
[ "$E2E_ERROR_BOX_COUNT" -eq $((1 + MISSING_FILE_BOXES)) ] ||
    e2e_fail "$E2E_ERROR_BOX_COUNT error boxes, not the refusal and $MISSING_FILE_BOXES missing files"
echo "PASS: quit before the first frame after $E2E_ERROR_BOX_COUNT error boxes"
