#!/bin/bash
# On an X server without the core fonts message boxes are drawn with, no box
# can be shown: each one's caption and text go to standard error instead, the
# full-screen question counts as No, and the program flies in its window.
# Usage: boxes_without_fonts.sh BINARY DATA_DIR
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1")
data=$2
[ -d "$data" ] || e2e_fail "no data folder $data"

# The data less one picture, for one error box.
pictures=$E2E_WORK_DIR/pictures
cp -r "$data" "$pictures"
rm "$pictures/Top.bmp"

E2E_XVFB_ARGS=(-fp "$E2E_WORK_DIR/no-fonts")
e2e_start_display
e2e_run_program "$binary" "$pictures"
e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "no frame rate in the title"
window=$(e2e_program_window)
geometry=$(e2e_window_geometry "$window")
[ "${geometry##* }" = 600 ] && [ "$(echo "$geometry" | cut -d' ' -f3)" = 800 ] ||
    e2e_fail "window geometry \"$geometry\", not an 800 by 600 client area"
e2e_quit_by_escape

grep -q '^zephyr: Options: Click Yes to go to full screen (Recommended) .*taken as No' "$E2E_STDERR" ||
    e2e_fail "the question is not on standard error as answered No"
errors=$(grep -c '^zephyr: Error: Unable to load BMP File! .*taken as OK' "$E2E_STDERR")
[ "$errors" -eq 1 ] || e2e_fail "$errors lines for the missing picture, not one"
[ "$(grep -c '^zephyr:' "$E2E_STDERR")" -eq 2 ] || e2e_fail "more lines of ours than the two boxes"
echo "PASS: both boxes on standard error, the question as No, then it flew in a window"
