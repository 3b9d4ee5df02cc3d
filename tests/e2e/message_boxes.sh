#!/bin/bash
# Message boxes: each is shown by a fresh process, the program's own binary
# started with its private box option, not a copy of the running program; a
# box closed by the window manager counts as its Escape button (the question
# as No: windowed, no error); the question answers to Y and N as to Yes and
# No; once a box is answered the keyboard focus is back on the window it
# belongs to; and with DISPLAY naming a second screen, the boxes and the
# window are on that screen.
# Usage: message_boxes.sh BINARY DATA_DIR X_WINDOW_TOOL
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1") data=$2 tool=$3
[ -d "$data" ] || e2e_fail "no data folder $data"

# Waits up to 5 s for the window with ID to be gone from the screen.
wait_gone() {
    local deadline
    deadline=$(e2e_deadline 5)
    while e2e_xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; do
        e2e_before "$deadline" || return 1
        sleep "$E2E_POLL"
    done
}

e2e_start_display
e2e_run_program "$binary" "$data"
box=$(e2e_wait_box Options 20) || e2e_fail "no full-screen question"
children=$(ps -o pid= --ppid "$E2E_PROGRAM_PID" | tr -d ' ')
[ "$(wc -w <<<"$children")" -eq 1 ] || e2e_fail "the program has the child processes \"$children\", not one"
arguments=$(tr '\0' ' ' <"/proc/$children/cmdline")
[[ "$arguments" == *"--show-message-box question Options "* ]] ||
    e2e_fail "the box's process runs \"$arguments\", not the program's own binary with its box option"
[ "$(readlink "/proc/$children/exe")" = "$binary" ] || e2e_fail "the box's process is not $binary"

e2e_x_client "$tool" close "$box" || e2e_fail "the question could not be closed as a window manager closes it"
wait_gone "$box" || e2e_fail "the question stayed after the window manager closed it"
e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "no frame rate in the title"
[ "$E2E_ERROR_BOX_COUNT" -eq 0 ] ||
    e2e_fail "$E2E_ERROR_BOX_COUNT error boxes: the closed question was taken as Yes, not as its Escape button No"
e2e_quit_by_escape "closed question"

# Y and N answer the question as Yes and No do. Yes asks for a mode this
# display does not have: the refusal's error box, and the program ends
# before a frame; No flies in a window.
for key in n y; do
    e2e_run_program "$binary" "$data"
    box=$(e2e_wait_box Options 20) || e2e_fail "$key: no full-screen question"
    e2e_press_in_box "$box" "$key" || e2e_fail "the question stayed after $key"
    if [ "$key" = y ]; then
        e2e_wait_box Error 10 >/dev/null || e2e_fail "Y was not taken as Yes: no refusal of the full-screen mode"
        e2e_dismiss_error_boxes || e2e_fail "y: an error box stayed"
        e2e_wait_exit 10 || e2e_fail "y: the program did not end after the refusal"
    else
        e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "N was not taken as No: no frame rate"
        [ "$E2E_ERROR_BOX_COUNT" -eq 0 ] || e2e_fail "N was not taken as No: $E2E_ERROR_BOX_COUNT error boxes"
        e2e_quit_by_escape "$key"
    fi
done

# In an empty folder the pictures' error boxes come while the window is up.
# A window manager hands the focus to each box; once it is answered the
# focus must be back on the window.
e2e_run_program "$binary" "$E2E_WORK_DIR/no-data"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_answer_box Error Return 10 || e2e_fail "no error box for the missing height map"
box=$(e2e_wait_box Error 10) || e2e_fail "no error box for the first picture"
window=$(e2e_program_window)
[ "$(e2e_xdotool getwindowfocus)" = "$window" ] || e2e_fail "the window did not have the focus before the box"
e2e_xdotool windowfocus "$box" || e2e_fail "the focus could not be given to the box"
e2e_press_in_box "$box" Return || e2e_fail "the first picture's box stayed"
deadline=$(e2e_deadline 5)
until [ "$(e2e_xdotool getwindowfocus)" = "$window" ]; do
    e2e_before "$deadline" || { e2e_xwininfo -root -tree >&2; e2e_fail "the focus stayed off the window $window after the box (on $(e2e_xdotool getwindowfocus))"; }
    sleep "$E2E_POLL"
done
e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "no frame rate in the title"
e2e_quit_by_escape "after the boxes"
# A second screen named in DISPLAY: the question, the window and the error
# boxes that come while it is up are all on that screen, none on the first.
e2e_stop_display
E2E_XVFB_ARGS=(-screen 1 1024x768x24)
e2e_start_display
server=$DISPLAY
DISPLAY=$server.1 e2e_run_program "$binary" "$E2E_WORK_DIR/no-data"
DISPLAY=$server.1 e2e_answer_box Options Escape 20 || e2e_fail "two screens: no full-screen question on screen 1"
DISPLAY=$server.1 e2e_wait_box Error 10 >/dev/null ||
    e2e_fail "two screens: no error box on screen 1 ($(DISPLAY=$server.0 e2e_find_box Error >/dev/null && echo it is on screen 0))"
for screen in 1 0; do
    windows=$(e2e_xdotool search --screen "$screen" --class '^Wrenfield$' | wc -l)
    [ "$windows" -eq $((screen == 1)) ] || e2e_fail "two screens: $windows windows of the program on screen $screen"
done
! DISPLAY=$server.0 e2e_find_box Error >/dev/null || e2e_fail "two screens: an error box on screen 0"

echo "PASS: boxes in a process of their own, a closed question taken as No, Y and N as Yes and No, the focus back after a box, boxes on the window's screen"
