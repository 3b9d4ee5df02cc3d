#!/bin/bash
# A game pad plugged in (a virtual one SDL maps as a pad, preloaded into the
# real binary): --joysticks says it is a pad and which sticks fly which
# controls; in the window, J shows the pad's throttle and how its stick works
# while the model waits, and L takes the note away.
# Usage: game_pad.sh BINARY DATA_DIR VIRTUAL_JOYSTICK_LIBRARY
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1") data=$2 joystick_library=$(realpath "$3")
[ -f "$data/Zephyr.ini" ] || e2e_fail "no data folder at $data"

# From each text's baseline (16 + y pixels from the top for text position y).
THROTTLE_AREA=120x18+353+153 # "Throttle 100 %" at (355, 150)
NOTE_AREA=480x18+168+123     # "Left stick up or down moves the throttle; ..." at (170, 120)
PROMPT_AREA=208x18+298+93    # "Press L to launch or continue" at (300, 90)

export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
export XDG_CONFIG_HOME=$E2E_WORK_DIR/config
pad_env=(env ZEPHYR_TEST_PAD="Bench Pad" LD_PRELOAD="$joystick_library")

printf '\n' | "${pad_env[@]}" timeout 10 "$binary" --joysticks >"$E2E_STDOUT" 2>"$E2E_STDERR" ||
    e2e_fail "--joysticks with a pad failed: $(cat "$E2E_STDERR")"
grep -qxF "joystick 0: Bench Pad, 6 axes (Zephyr flies with this one)" "$E2E_STDOUT" ||
    e2e_fail "--joysticks did not list the pad: $(cat "$E2E_STDOUT")"
grep -qxF "  game pad, mode 2: right stick aileron and elevator, left stick throttle" "$E2E_STDOUT" ||
    e2e_fail "--joysticks did not say how the pad flies: $(cat "$E2E_STDOUT")"

e2e_start_display
ZEPHYR_TEST_PAD="Bench Pad" LD_PRELOAD="$joystick_library" e2e_run_program "$binary" "$data"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "no frame rate in the title"
shots=$E2E_WORK_DIR
e2e_wait_text "$shots/start.ppm" "$PROMPT_AREA" text 10 || e2e_fail "no launch prompt"
[ "$(e2e_text_pixels "$shots/start.ppm" "$NOTE_AREA")" -eq 0 ] || e2e_fail "the pad's note showed before J"

e2e_key_down j || e2e_fail "J could not be pressed"
e2e_wait_text "$shots/pad.ppm" "$NOTE_AREA" text 5 || e2e_fail "J showed no note on the pad's throttle stick"
e2e_key_up j
[ "$(e2e_text_pixels "$shots/pad.ppm" "$THROTTLE_AREA")" -gt 0 ] || e2e_fail "J showed the note but not the throttle"

e2e_key_down l || e2e_fail "L could not be pressed"
e2e_wait_text "$shots/flying.ppm" "$NOTE_AREA" clear 5 || e2e_fail "the pad's note stayed in flight"
e2e_key_up l
e2e_quit_by_escape
echo "PASS: a game pad is listed as one, and its throttle note shows while the model waits"
