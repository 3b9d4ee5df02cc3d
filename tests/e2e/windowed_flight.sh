#!/bin/bash
# One free flight as a pilot flies it, windowed: the scene and the launch
# prompt at the start, the readouts on H, a launch on L that the view follows,
# a hands-off dive into the ground that ends in a verdict, a re-launch on R
# and Escape. With ZEPHYR_SCREENSHOT_DIR set it saves a moment of the flight
# there as free-flight.png.
# Usage: windowed_flight.sh BINARY DATA_DIR
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1") data=$2
[ -f "$data/Zephyr.ini" ] || e2e_fail "no data folder at $data"

# Text rectangles, from each text's baseline (16 + y pixels from the top of
# the window for text position y) up by its capitals and down by a descender.
PROMPT_AREA=208x18+298+93    # "Press L to launch or continue" at (300, 90)
READOUT_AREA=720x19+45+503   # the four readouts at y 500, from x 50
VERDICT_AREA=260x19+305+53   # the crash or landing message at (310, 50) or (330, 50)
RELAUNCH_AREA=190x19+315+73  # "Press R to re-launch" at (320, 70)
SCENE_AREA=800x360+0+120     # between the upper texts and the readouts
SKY_AREA=800x80+0+0
GROUND_AREA=800x180+0+420
PICTURE_AFTER=2.6            # s from launch to the README picture: low over the field, landing

# Keys are polled once a frame, so each is held until its effect shows.
shots=$E2E_WORK_DIR
e2e_start_display
e2e_run_program "$binary" "$data"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
# A frame rate in the title comes with a time step: from then on the model
# can move, and at ten frames a second or more it flies.
e2e_wait_flying_pace 30 || e2e_fail "no frame rate of ten or more in the title"

# On a loaded machine the first painted frame can come after the first title.
start=$shots/start.ppm
e2e_wait_text "$start" "$PROMPT_AREA" text 10 || e2e_fail "no launch prompt before the launch"
read -r red green blue < <(e2e_mean_colour "$start" "$SKY_AREA")
[ "$blue" -gt "$red" ] && [ "$blue" -gt "$green" ] || e2e_fail "the upper part is not sky blue: $red $green $blue"
read -r red green blue < <(e2e_mean_colour "$start" "$GROUND_AREA")
[ "$green" -gt "$red" ] && [ "$green" -gt "$blue" ] || e2e_fail "the lower part is not green ground: $red $green $blue"
[ "$(e2e_text_pixels "$start" "$READOUT_AREA")" -eq 0 ] || e2e_fail "readouts shown before H"

e2e_key_down h || e2e_fail "H could not be pressed"
e2e_wait_text "$shots/readouts.ppm" "$READOUT_AREA" text 5 || e2e_fail "H showed no readouts"
e2e_key_up h

# View 2, from the field, sees the model climb past and dive over the hills.
e2e_key_down F2 || e2e_fail "F2 could not be pressed"
e2e_wait_picture "$shots/readouts.ppm" "$shots/view2.ppm" "$SCENE_AREA" differs 5 || e2e_fail "F2 left the view as it was"
e2e_key_up F2

# The first flight of the README: L, then at once 1 (engine off) and Down
# held until the model is down.
e2e_key_down Down && e2e_key_down l || e2e_fail "L and Down could not be pressed"
picture_time=$(e2e_deadline "$PICTURE_AFTER")
flying=$shots/flying.ppm
e2e_wait_text "$flying" "$PROMPT_AREA" clear 5 || e2e_fail "the launch prompt stayed after L"
e2e_key_up l
e2e_key_down 1 || e2e_fail "1 could not be pressed"
e2e_wait_picture "$flying" "$shots/later.ppm" "$SCENE_AREA" differs 5 || e2e_fail "the view did not follow the flight"
moved=$E2E_CHANGED

e2e_sleep_until "$picture_time"
e2e_grab "$shots/picture.ppm" || e2e_fail "no screenshot"
e2e_keep_picture "$shots/picture.ppm" free-flight || e2e_fail "the picture could not be saved"

over=$shots/over.ppm
e2e_wait_text "$over" "$VERDICT_AREA" text 20 || e2e_fail "no verdict after the flight"
e2e_key_up 1
e2e_key_up Down
[ "$(e2e_text_pixels "$over" "$RELAUNCH_AREA")" -gt 0 ] || e2e_fail "no \"Press R to re-launch\" with the verdict"
[ "$(e2e_text_pixels "$over" "$PROMPT_AREA")" -eq 0 ] || e2e_fail "the launch prompt came back with the verdict"
[ "$(e2e_text_pixels "$over" "$READOUT_AREA")" -gt 0 ] || e2e_fail "the readouts went with the verdict"

# Held, R starts again in every frame, so the new flight waits at the launch
# point until R is let go.
e2e_key_down r || e2e_fail "R could not be pressed"
again=$shots/again.ppm
e2e_wait_text "$again" "$VERDICT_AREA" clear 5 || e2e_fail "the verdict stayed after R"
e2e_key_up r
[ "$(e2e_text_pixels "$again" "$RELAUNCH_AREA")" -eq 0 ] || e2e_fail "\"Press R to re-launch\" stayed after R"
[ "$(e2e_text_pixels "$again" "$PROMPT_AREA")" -eq 0 ] || e2e_fail "the launch prompt showed in the re-launched flight"

e2e_quit_by_escape
echo "PASS: launched, followed ($moved pixels changed between two looks), judged and re-launched"
