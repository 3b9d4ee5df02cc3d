#!/bin/bash
# Started in an empty folder, the program reports each missing file in its
# own "Error" box, one at a time, in start-up order: the height map, the ten
# pictures (whose boxes belong to the window, which is open from the start)
# and the settings file. Then it runs on what it has and quits on Escape.
# Usage: missing_files.sh BINARY
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1")
PICTURES=10
MISSING_FILE_BOXES=$((1 + PICTURES + 1))

empty=$E2E_WORK_DIR/empty
mkdir "$empty"
e2e_start_display
e2e_run_program "$binary" "$empty"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"

# Prints the window that owns the box with id BOX (WM_TRANSIENT_FOR), in
# decimal as xdotool prints ids, or "none".
box_owner() {
    local owner
    owner=$(e2e_x_client xprop -id "$1" WM_TRANSIENT_FOR | awk '/window id #/ { print $NF }')
    if [ -n "$owner" ]; then printf '%d\n' "$owner"; else echo none; fi
}

owners=()
for ((box = 1; box <= MISSING_FILE_BOXES; box++)); do
    id=$(e2e_wait_box Error 10) || e2e_fail "error box $box of $MISSING_FILE_BOXES did not come"
    window=$(e2e_program_window)
    [ -n "$window" ] || e2e_fail "no window while error box $box is up"
    boxes=$(e2e_xwininfo -root -tree | grep -cF '"Error":')
    [ "$boxes" -eq 1 ] || e2e_fail "$boxes error boxes at once at box $box"
    owner=$(box_owner "$id")
    if [ "$owner" = none ]; then owners+=(none); elif [ "$owner" = "$window" ]; then owners+=(window); else owners+=("$owner"); fi
    e2e_press_in_box "$id" Return || e2e_fail "error box $box stayed"
done

expected="none$(printf ' window%.0s' $(seq $PICTURES)) none"
[ "${owners[*]}" = "$expected" ] || e2e_fail "box owners \"${owners[*]}\", not \"$expected\""

e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "no frame rate in the title"
[ "$E2E_ERROR_BOX_COUNT" -eq 0 ] || e2e_fail "$E2E_ERROR_BOX_COUNT more error boxes after the $MISSING_FILE_BOXES missing files"

e2e_quit_by_escape
echo "PASS: $MISSING_FILE_BOXES error boxes one at a time, the pictures' owned by the window; then it ran"
