#!/bin/bash
# Starts the program windowed, waits for frames to be counted in the title,
# checks the window's place and size, that it draws, takes a click and sees
# a held key, and quits with Escape.
# Usage: start_and_quit.sh BINARY DATA_DIR
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$1 data=$2

e2e_start_display
e2e_run_program "$binary" "$data"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered"

e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "no frame rate in the title"
frames=${E2E_TITLE##*: }
[ "$frames" -gt 0 ] || e2e_fail "title \"$E2E_TITLE\" counts no frames"

window=$(e2e_program_window)
read -r x y width height < <(e2e_window_geometry "$window")
[ "$x $y" = "0 0" ] || e2e_fail "window at ($x, $y), not at the top left"
[ "$width x $height" = "800 x 600" ] || e2e_fail "client area $width x $height, not 800 x 600"

# A painted frame is not the black of an unpainted window; a left click turns
# the polygons into outlines, which changes the picture.
# On a loaded machine the first painted frame can come just after the first title.
filled=$E2E_WORK_DIR/filled.png outlined=$E2E_WORK_DIR/outlined.png
deadline=$(e2e_deadline 10)
while e2e_screenshot "$filled" && [ "$(e2e_brightest "$filled" 800x600+0+0)" = 0 ]; do
    e2e_before "$deadline" || e2e_fail "the window shows nothing but black"
    sleep "$E2E_POLL"
done
e2e_click "$window" 400 300 || e2e_fail "the click could not be sent"
sleep 0.5
e2e_screenshot "$outlined"
changed=$(e2e_changed_pixels "$filled" "$outlined" 800x600+0+0)
[ "$changed" -gt 1000 ] || e2e_fail "the click changed only $changed pixels"

# Held keys are polled: before L the scene stands still; holding L launches,
# which takes the launch prompt (drawn at 300, 90) off the screen.
PROMPT_AREA=240x40+290+80
waiting=$E2E_WORK_DIR/waiting.png launched=$E2E_WORK_DIR/launched.png
e2e_screenshot "$waiting"
changed=$(e2e_changed_pixels "$outlined" "$waiting" "$PROMPT_AREA")
[ "$changed" -eq 0 ] || e2e_fail "the prompt area changed by $changed pixels before launch"
e2e_hold_key l 0.3 || e2e_fail "L could not be held"
sleep 0.3
e2e_screenshot "$launched"
changed=$(e2e_changed_pixels "$waiting" "$launched" "$PROMPT_AREA")
[ "$changed" -gt 100 ] || e2e_fail "holding L changed only $changed pixels of the prompt"
[ -n "$E2E_KEEP_SCREENSHOTS" ] && cp "$filled" "$outlined" "$waiting" "$launched" "$E2E_KEEP_SCREENSHOTS"

e2e_quit_by_escape
echo "PASS: $frames frames a second, $E2E_ERROR_BOX_COUNT error boxes dismissed"
