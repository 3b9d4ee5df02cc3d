#!/bin/bash
# A picture of one flying site for the README: the real program in the
# site's folder, the readouts off, the model waiting at its launch point seen
# from the view a key picks (F1 by the runway, F2 from the field), the site's
# field, ground and sky behind it. Saved as site-NAME.png in ZEPHYR_SCREENSHOT_DIR.
# Usage: site_picture.sh BINARY SITE_FOLDER NAME [VIEW_KEY]
source "$(dirname "$0")/harness.sh"
binary=$(realpath "$1") data=$2 name=$3 view=${4:-F1}
[ -f "$data/Terrain.raw" ] || e2e_fail "no site at $data"
PROMPT_AREA=208x18+298+93 # "Press L to launch or continue" at (300, 90)
SCENE_AREA=800x360+0+120
SKY_AREA=800x80+0+0
GROUND_AREA=800x120+0+480

shots=$E2E_WORK_DIR
e2e_start_display
e2e_run_program "$binary" "$data"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_wait_flying_pace 30 || e2e_fail "no frame rate of ten or more in the title"
e2e_wait_text "$shots/start.ppm" "$PROMPT_AREA" text 10 || e2e_fail "no launch prompt"
[ "$E2E_ERROR_BOX_COUNT" -eq 0 ] || e2e_fail "$E2E_ERROR_BOX_COUNT error boxes: the site lacks files"
# Its own sky above (blue, or the grey-blue of an overcast), its grass below.
read -r red green blue < <(e2e_mean_colour "$shots/start.ppm" "$SKY_AREA")
[ "$blue" -gt "$red" ] || e2e_fail "the upper part is not sky: $red $green $blue"
read -r red green blue < <(e2e_mean_colour "$shots/start.ppm" "$GROUND_AREA")
[ "$green" -gt "$red" ] && [ "$green" -gt "$blue" ] || e2e_fail "the lower part is not grass: $red $green $blue"
e2e_key_down "$view" || e2e_fail "$view could not be pressed"
if [ "$view" != F1 ]; then
    e2e_wait_picture "$shots/start.ppm" "$shots/picture.ppm" "$SCENE_AREA" differs 5 || e2e_fail "$view left the view as it was"
fi
e2e_key_up "$view"
sleep 0.5
e2e_grab "$shots/picture.ppm" || e2e_fail "no screenshot"
e2e_keep_picture "$shots/picture.ppm" "site-$name" || e2e_fail "the picture could not be saved"
e2e_key Escape
e2e_wait_exit 10 || e2e_fail "Escape did not end the program"
echo "PASS: a picture of $name"
