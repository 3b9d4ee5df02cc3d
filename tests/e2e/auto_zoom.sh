#!/bin/bash
# Auto-zoom on the real binary: the model flies away hands off from the
# launch; at 10 and 20 s of flight it is paused and its size measured in a
# screenshot with auto-zoom off and then on. In wireframe (the left button)
# the model is its yellow, orange and red edges on black, among the ground's
# green ones, and the view keeps it at the centre, so its size is the box
# round the reddish pixels there.
# Usage: auto_zoom.sh BINARY DATA_DIR
source "$(dirname "$0")/harness.sh"
binary=$(realpath "$1") data=$2
[ -f "$data/Zephyr.ini" ] || e2e_fail "no data folder at $data"

CENTRE_AREA=240x240+280+180 # round the window's centre, where the view keeps the model
GLIDE=1.5                   # s for the field of view to settle after Z
PROMPT_AREA=208x18+298+93   # "Press L to launch or continue" at (300, 90), shown while paused

# Pixels across the model: the larger side of the box round the lit pixels.
# ImageMagick 7.1 (Debian 13) prints a line of its own ("list") on standard
# output for -fx, ahead of the measure, so the measure is the last line.
model_size() {
    local width height
    read -r width height < <(convert "$1" -crop "$CENTRE_AREA" +repage \
        -fx '(r > 0.5 && r > g + 0.04 && b < 0.5) ? 1 : 0' -colorspace gray \
        -bordercolor black -border 1 -trim -format '%w %h\n' info: | tail -n 1)
    echo $((width > height ? width : height))
}

e2e_start_display
e2e_run_program "$binary" "$data"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_wait_flying_pace 30 || e2e_fail "no frame rate of ten or more in the title"
window=$(e2e_program_window)
e2e_click "$window" 400 500 || e2e_fail "no click for the wireframe"

# Keys are held until their effect shows, however slowly the frames come.
# Measures off and on while paused; leaves auto-zoom off and the flight going.
measure() {
    local at=$1 shots=$E2E_WORK_DIR
    e2e_key_down p || e2e_fail "P could not be pressed"
    e2e_wait_text "$shots/paused-$at.ppm" "$PROMPT_AREA" text 10 || e2e_fail "P did not pause at $at s"
    e2e_key_up p
    sleep "$GLIDE"
    e2e_grab "$shots/off-$at.ppm"
    e2e_key_down z || e2e_fail "Z could not be pressed"
    e2e_wait_picture "$shots/off-$at.ppm" "$shots/zooming-$at.ppm" "$CENTRE_AREA" differs 10 ||
        e2e_fail "Z did not zoom at $at s"
    e2e_key_up z
    sleep "$GLIDE"
    e2e_grab "$shots/on-$at.ppm"
    e2e_key_down z
    e2e_wait_picture "$shots/on-$at.ppm" "$shots/widening-$at.ppm" "$CENTRE_AREA" differs 10 ||
        e2e_fail "Z did not switch auto-zoom off at $at s"
    e2e_key_up z
    sleep "$GLIDE"
    e2e_key_down l
    e2e_wait_text "$shots/going-$at.ppm" "$PROMPT_AREA" clear 10 || e2e_fail "L did not continue at $at s"
    e2e_key_up l
    off=$(model_size "$shots/off-$at.ppm") on=$(model_size "$shots/on-$at.ppm")
    echo "at $at s of flight: the model $off pixels across with auto-zoom off, $on on"
}

e2e_key_down l || e2e_fail "L could not be pressed"
e2e_wait_text "$E2E_WORK_DIR/launched.ppm" "$PROMPT_AREA" clear 10 || e2e_fail "L did not launch"
e2e_key_up l
sleep 10
measure 10
off10=$off on10=$on
sleep 10
measure 20
off20=$off on20=$on

# 40 pixels across the span by the law; the model is seen from behind and
# below, and its wingtips' edges, a pixel thin, are not always drawn.
[ "$on10" -ge 25 ] && [ "$on20" -ge 25 ] || e2e_fail "auto-zoom left the model small: $on10 and $on20 pixels"
[ "$off20" -lt "$off10" ] && [ "$on10" -gt "$off10" ] || e2e_fail "the model without auto-zoom: $off10 and $off20 pixels"
[ "$on20" -ge $((off20 * 3)) ] || e2e_fail "at 20 s auto-zoom shows $on20 pixels against $off20"
e2e_key Escape
e2e_wait_exit 10 || e2e_fail "Escape did not end the program"
echo "PASS"
