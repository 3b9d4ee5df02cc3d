#!/bin/bash
# Full screen on a display that can switch to 800 by 600 (Xorg's dummy
# driver), under a window manager that hands the focus to each new window.
# Started in an empty folder, the program shows its twelve error boxes; the
# full-screen window must stay full screen through them (not minimised, the
# display still at 800 by 600), fly, and give the display its old size back
# when the program ends in flight (SIGTERM, Escape, or the window closed),
# or by SIGTERM with an error box up.
# Usage: full_screen_restored.sh BINARY X_WINDOW_TOOL
source "$(dirname "$0")/harness.sh"
binary=$(realpath "$1") window_tool=$2
MISSING_FILE_BOXES=12 # the height map, ten pictures and the settings file
for tool in Xorg openbox; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is not installed"
done

# "W H" of the root window: the display's mode.
root_size() { e2e_xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }'; }

E2E_SERVER=dummy
e2e_write_dummy_config
e2e_start_display
openbox --config-file /dev/null >"$E2E_WORK_DIR/openbox.log" 2>&1 &
window_manager=$!
trap 'kill $window_manager 2>/dev/null; e2e_cleanup' EXIT
before=$(root_size)
[ "$before" = "1024 768" ] || e2e_fail "the dummy display starts at \"$before\", not 1024 768"

# Flies full screen through the error boxes, then ends it by HOW: SIGTERM,
# Escape, or closing the window as the window manager's close button does.
fly_and_end() {
    local how=$1 during state status after
    E2E_ERROR_BOX_COUNT=0
    e2e_run_program "$binary" "$E2E_WORK_DIR/no-data"
    e2e_answer_box Options Return 20 || e2e_fail "$how: the full-screen question was not answered Yes"
    e2e_dismiss_error_boxes 3 || e2e_fail "$how: an error box stayed"
    [ "$E2E_ERROR_BOX_COUNT" -eq "$MISSING_FILE_BOXES" ] ||
        e2e_fail "$how: $E2E_ERROR_BOX_COUNT error boxes, not $MISSING_FILE_BOXES"
    e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "$how: no frame rate in the title"
    sleep 1
    during=$(root_size)
    [ "$during" = "800 600" ] || e2e_fail "$how: the display is at \"$during\" in flight, not 800 600"
    state=$(e2e_x_client xprop -id "$(e2e_program_window)" WM_STATE | awk '/window state:/ { print $NF }')
    [ "$state" = Normal ] || e2e_fail "$how: the full-screen window is \"$state\" after the boxes"
    case $how in
    SIGTERM) kill -s TERM "$E2E_PROGRAM_PID" ;;
    Escape) e2e_key Escape || e2e_fail "Escape could not be sent" ;;
    close) e2e_x_client "$window_tool" close "$(e2e_program_window)" || e2e_fail "the window could not be closed" ;;
    esac
    e2e_wait_exit 5
    status=$?
    [ "$status" -eq 0 ] || e2e_fail "exit status $status after $how"
    after=$(root_size)
    [ "$after" = "$before" ] || e2e_fail "the display stays at \"$after\" after $how, not \"$before\""
}

for how in SIGTERM Escape close; do
    fly_and_end "$how"
done

# Ended while an error box is up, with the display switched.
e2e_run_program "$binary" "$E2E_WORK_DIR/no-data"
e2e_answer_box Options Return 20 || e2e_fail "the full-screen question was not answered Yes the second time"
e2e_wait_box Error 10 >/dev/null || e2e_fail "no error box for the missing height map"
switched=$(root_size)
[ "$switched" = "800 600" ] || e2e_fail "the display is at \"$switched\" with the first error box, not 800 600"
kill -s TERM "$E2E_PROGRAM_PID"
e2e_wait_exit 5
status=$?
[ "$status" -eq 0 ] || e2e_fail "exit status $status after SIGTERM with an error box up"
after_box=$(root_size)
[ "$after_box" = "$before" ] || e2e_fail "the display stays at \"$after_box\" after SIGTERM with a box up"
echo "PASS: full screen through $MISSING_FILE_BOXES boxes, 800 600 in flight, $before again after SIGTERM," \
    "Escape and closing in flight, and after SIGTERM with a box up"
