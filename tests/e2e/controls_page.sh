#!/bin/bash
# The controls page on the real binary with a virtual transmitter preloaded
# into it and its sticks moved by the test: Tab, Controls and Set up, then
# the sticks round their ends, let go, the aileron held right, the elevator
# held back, the throttle at idle and at full, each step taken with Enter,
# and Save. The joystick.ini it writes is byte for byte the one --calibrate
# writes for the same moves; the page then says where it saved it.
# Usage: controls_page.sh BINARY DATA_DIR VIRTUAL_JOYSTICK_LIBRARY
source "$(dirname "$0")/harness.sh"
binary=$(realpath "$1") data=$2 joystick_library=$(realpath "$3")
[ -f "$data/Zephyr.ini" ] || e2e_fail "no data folder at $data"

# Screen rectangles, from each text's baseline (16 + y pixels from the top
# for text position y) up by its capitals and down by a descender.
MENU_TITLE=40x18+79+38        # "Menu" at (80, 35)
SET_UP_TITLE=60x14+120+45     # "Set up Bench Radio" at (40, 40) goes on past "Controls"
PAGE_FIRST_LINE=600x18+39+75  # the devices, a step's instruction or "Found:" at (40, 72)
BARS=512x80+129+106           # a step's four axes, a bar each, from (130, 102)
entry_area() { echo "60x18+79+$((125 + 20 * $1))"; } # the menu's entry N, from (80, 122)
CONTROLS_ENTRY=5 # after Aids and sound, View, Flying mode, Recorded flights and Site

export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
sticks=$E2E_WORK_DIR/sticks
export ZEPHYR_TEST_JOYSTICK="Bench Radio" ZEPHYR_TEST_STICKS=$sticks LD_PRELOAD=$joystick_library

# The sticks as the file says: "axis reading" pairs, written whole.
move() {
    local text="" pair
    for pair in "$@"; do text+="${pair/:/ }"$'\n'; done
    printf '%s' "$text" >"$sticks.new" && mv "$sticks.new" "$sticks"
}
AT_REST=(0:0 1:-400 2:1000 3:-32768)
# Aileron on axis 2, reversed, resting at 1000; elevator on axis 1, resting
# at -400; axis 0 twitches; axis 3 a throttle.
SWEEP=("0:300 1:-400 2:1000 3:-32768" "0:0 1:-400 2:-21000 3:-32768" "0:0 1:-400 2:23000 3:-32768"
    "0:0 1:-30000 2:1000 3:-32768" "0:0 1:29000 2:1000 3:-32768")
# What --calibrate shows once it has read each: an axis is shown once it has
# moved 4096, from the lowest to the highest it saw. The first, 1000 below
# that, shows nothing, so the next is waited for by its low end alone: a
# loaded machine's --calibrate may read the sticks only after it.
SWEEP_SHOWN=("" "2:-21000.." "2:-21000..23000" "1:-30000.." "1:-30000..29000")
STEPS=("${AT_REST[*]}" "0:0 1:-400 2:-21000 3:-32768" "0:0 1:29000 2:1000 3:-32768" "${AT_REST[*]}"
    "0:0 1:-400 2:1000 3:32767")
STEP_PROMPTS=("2. Let go" "3. Hold the aileron stick" "4. Hold the elevator stick" "5. Move the throttle stick to idle"
    "6. Move the throttle stick to full")

# ---- --calibrate in the terminal, typed into as the sticks move.
terminal=$E2E_WORK_DIR/terminal
mkdir -p "$terminal"
move 0:0 1:0 2:0 3:-32768
wait_for_output() {
    local deadline
    deadline=$(e2e_deadline 10)
    until grep -qF -- "$1" "$terminal/out"; do
        e2e_before "$deadline" || e2e_fail "--calibrate never showed \"$1\": $(cat "$terminal/out")"
        sleep "$E2E_POLL"
    done
}
mkfifo "$terminal/keyboard"
XDG_CONFIG_HOME=$terminal/config timeout 60 "$binary" --calibrate <"$terminal/keyboard" >"$terminal/out" 2>&1 &
calibrate=$!
exec 3>"$terminal/keyboard"
wait_for_output "1. Move both sticks"
for index in "${!SWEEP[@]}"; do
    move ${SWEEP[$index]}
    [ -z "${SWEEP_SHOWN[$index]}" ] || wait_for_output "${SWEEP_SHOWN[$index]}"
done
move "${AT_REST[@]}"
echo >&3
for index in "${!STEPS[@]}"; do
    wait_for_output "${STEP_PROMPTS[$index]}"
    move ${STEPS[$index]}
    echo >&3
done
wait_for_output "[y/N]"
echo y >&3
exec 3>&-
wait "$calibrate" || e2e_fail "--calibrate failed: $(cat "$terminal/out")"
[ -s "$terminal/config/zephyr/joystick.ini" ] || e2e_fail "--calibrate saved nothing: $(cat "$terminal/out")"

# ---- The same in the window.
move 0:0 1:0 2:0 3:-32768
e2e_start_display
e2e_run_program "$binary" "$data"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_wait_flying_pace 30 || e2e_fail "no frame rate of ten or more in the title"
shots=$E2E_WORK_DIR

# Holds KEY until the rectangle AREA shows WANT (text, clear, or differs from now).
press_until() {
    local key=$1 area=$2 want=$3 name=$4
    [ "$want" != differs ] || e2e_grab "$shots/before-$name.ppm"
    e2e_key_down "$key" || e2e_fail "$key could not be pressed"
    if [ "$want" = differs ]; then
        e2e_wait_picture "$shots/before-$name.ppm" "$shots/$name.ppm" "$area" differs 10 ||
            e2e_fail "$key: $name did not show"
    else
        e2e_wait_text "$shots/$name.ppm" "$area" "$want" 10 || e2e_fail "$key: $name did not show"
    fi
    e2e_key_up "$key"
}
# Moves the sticks and waits until the page's bars show it has read them.
move_seen() {
    e2e_grab "$shots/before-move.ppm"
    move "$@"
    e2e_wait_picture "$shots/before-move.ppm" "$shots/moved.ppm" "$BARS" differs 10 ||
        e2e_fail "the bars never showed the sticks at $*"
}

press_until Tab "$MENU_TITLE" text menu
for ((entry = 1; entry <= CONTROLS_ENTRY; entry++)); do
    press_until Down "$(entry_area $entry)" clear "down-$entry" # the chosen entry is yellow, not white
done
press_until Return "$PAGE_FIRST_LINE" text controls
e2e_keep_picture "$shots/controls.ppm" controls
press_until Return "$SET_UP_TITLE" text set-up
for index in "${!SWEEP[@]}"; do
    move_seen ${SWEEP[$index]}
done
e2e_keep_picture "$shots/moved.ppm" controls-set-up
move_seen "${AT_REST[@]}"
press_until Return "$PAGE_FIRST_LINE" differs step-2
for index in "${!STEPS[@]}"; do
    [ "$index" -eq 0 ] || move_seen ${STEPS[$index]}
    press_until Return "$PAGE_FIRST_LINE" differs "step-$((index + 3))"
done
e2e_keep_picture "$shots/step-7.ppm" controls-found
saved=$XDG_CONFIG_HOME/zephyr/joystick.ini
e2e_key_down Return || e2e_fail "Return could not be pressed"
deadline=$(e2e_deadline 10)
until [ -s "$saved" ]; do
    e2e_before "$deadline" || e2e_fail "Save wrote no joystick.ini"
    sleep "$E2E_POLL"
done
e2e_key_up Return
cmp "$saved" "$terminal/config/zephyr/joystick.ini" ||
    e2e_fail "the window's joystick.ini differs from --calibrate's: $(diff "$saved" "$terminal/config/zephyr/joystick.ini")"
e2e_key Escape
e2e_wait_exit 10 || e2e_fail "Escape did not end the program with 0"
echo "PASS: the set-up in the window wrote what --calibrate writes for the same moves"
