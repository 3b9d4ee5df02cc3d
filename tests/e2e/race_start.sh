#!/bin/bash
# The pylon race as a pilot starts it: with the race settings the program
# opens in view 2 on the start line with the race texts and a clock standing
# at 0; L starts the clock, the view turns towards a pylon, and the clock
# stops when the model is dived into the ground (engine off, Up held). With
# ZEPHYR_SCREENSHOT_DIR set it saves a moment of the race there as race.png.
# Usage: race_start.sh BINARY DATA_DIR
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1") data=$2
[ -f "$data/Zephyr-race.ini" ] || e2e_fail "no race settings in $data"

# Text rectangles, from each text's baseline (16 + y pixels from the top of
# the window for text position y) up by its capitals and down by a descender.
PROMPT_AREA=208x18+298+93     # "Press L to launch or continue" at (300, 90)
RACE_TEXT_AREA=352x18+49+483  # "Time (sec):", the time, "Laps:", the laps at y 480
TIME_AREA=82x18+159+483       # the time at (160, 480)
VERDICT_AREA=260x19+305+53    # the crash message at (310, 50)
SCENE_AREA=800x360+0+120      # between the prompt and the race texts
WINDOW_AREA=800x600+0+0
# Colours drawn without a picture, which no picture of the scene has: the
# start line's dark squares, grey 0.05, and a pylon's top, dark red
# (0.7, 0, 0), yellow (0.8, 0.8, 0) while armed or green (0, 0.8, 0) while
# being rounded.
START_LINE_DARK='rgb(13,13,13)'
PYLON_TOPS='rgb(178,0,0) rgb(204,204,0) rgb(0,204,0)'
PICTURE_AFTER=1.1             # s from launch to the README picture: model, pylon and start line

# Pixels of a pylon's top in the window area of a screenshot.
pylon_pixels() {
    local colour total=0
    for colour in $PYLON_TOPS; do
        total=$((total + $(e2e_colour_pixels "$1" "$WINDOW_AREA" "$colour")))
    done
    echo "$total"
}

# The build's race folder, where the README starts the race before
# installing: the data folder's files with the race settings as Zephyr.ini.
race=$data/race
[ -d "$race" ] || e2e_fail "no race folder in $data"

shots=$E2E_WORK_DIR
e2e_start_display
e2e_run_program "$binary" "$race"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_wait_flying_pace 30 || e2e_fail "no frame rate of ten or more in the title"

# On a loaded machine the first painted frame can come after the first title.
start=$shots/start.ppm
e2e_wait_text "$start" "$PROMPT_AREA" text 10 || e2e_fail "no launch prompt before the launch"
[ "$(e2e_text_pixels "$start" "$RACE_TEXT_AREA")" -gt 0 ] || e2e_fail "no race texts"
dark=$(e2e_colour_pixels "$start" "$WINDOW_AREA" "$START_LINE_DARK")
[ "$dark" -gt 1000 ] || e2e_fail "no start line in view: $dark dark grey pixels"
pylon=$(pylon_pixels "$start")
[ "$pylon" -eq 0 ] || e2e_fail "a pylon is in view before the launch: $pylon pixels"

# The race opens in view 2: F1 changes the picture, F2 brings back the very
# same one. Before the launch nothing moves and the clock stands at 0. Keys
# are polled once a frame, so each is held until its effect shows.
e2e_key_down F1 || e2e_fail "F1 could not be pressed"
e2e_wait_picture "$start" "$shots/view1.ppm" "$SCENE_AREA" differs 5 || e2e_fail "F1 left the view as it was"
e2e_key_up F1
e2e_key_down F2 || e2e_fail "F2 could not be pressed"
e2e_wait_picture "$shots/view1.ppm" "$shots/view2.ppm" "$SCENE_AREA" differs 5 || e2e_fail "F2 left view 1 as it was"
e2e_key_up F2
changed=$(e2e_changed_pixels "$start" "$shots/view2.ppm" "$WINDOW_AREA")
[ "$changed" -eq 0 ] || e2e_fail "back in view 2 the picture differs from the start by $changed pixels"

# Down held from the launch: the model climbs away along the course.
e2e_key_down Down && e2e_key_down l || e2e_fail "L and Down could not be pressed"
picture_time=$(e2e_deadline "$PICTURE_AFTER")
flying=$shots/flying.ppm
e2e_wait_text "$flying" "$PROMPT_AREA" clear 5 || e2e_fail "the launch prompt stayed after L"
e2e_key_up l
e2e_wait_picture "$flying" "$shots/later.ppm" "$TIME_AREA" differs 5 || e2e_fail "the race time stood still in flight"
[ "$(e2e_text_pixels "$shots/later.ppm" "$TIME_AREA")" -gt 0 ] || e2e_fail "no race time in flight"

e2e_sleep_until "$picture_time"
e2e_grab "$shots/picture.ppm" || e2e_fail "no screenshot"
e2e_keep_picture "$shots/picture.ppm" race || e2e_fail "the picture could not be saved"
e2e_key_up Down
# The view has turned with the model towards pylon 0.
pylon=$(pylon_pixels "$shots/picture.ppm")
[ "$pylon" -gt 0 ] || e2e_fail "no pylon in view $PICTURE_AFTER s after the launch"

# Hands off the delivered model flies on; engine off and nose down end it.
e2e_key_down 1 && e2e_key_down Up || e2e_fail "1 and Up could not be pressed"
over=$shots/over.ppm
e2e_wait_text "$over" "$VERDICT_AREA" text 20 || e2e_fail "no verdict after the flight"
e2e_key_up Up
e2e_key_up 1
# The frame that judged the contact stopped the clock: later frames show
# the same time.
sleep 0.5
e2e_grab "$shots/stopped.ppm" || e2e_fail "no screenshot"
changed=$(e2e_changed_pixels "$over" "$shots/stopped.ppm" "$TIME_AREA")
[ "$changed" -eq 0 ] || e2e_fail "the race time ran on after the flight ended"

e2e_quit_by_escape
echo "PASS: race opened in view 2 on the start line, the clock ran in flight and stopped with it"
