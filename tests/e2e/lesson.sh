#!/bin/bash
# A lesson of the course on the real binary: zephyr --lesson 1 waits at the
# lesson's start with its goal on the bottom line; 3 and L fly it level at
# 60 percent until the judge passes it; the attempt is counted in the state
# folder's progress file, its recording is named for its result and flies
# again to it with --check, and zephyr --lessons shows the pass.
# Usage: lesson.sh BINARY DATA_DIR
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1") data=$2
[ -f "$data/Zephyr.ini" ] || e2e_fail "no data folder at $data"

# Text rectangles, from each text's baseline (16 + y pixels from the top of
# the window for text position y) up by its capitals and down by a descender.
GOAL_AREA=500x19+15+583      # the lesson's goal at (20, 580)
RESULT_AREA=200x19+195+33    # "PASSED" at (200, 30)
PROGRESS=$XDG_STATE_HOME/zephyr/lessons
FLIGHTS=$XDG_STATE_HOME/zephyr/flights
JUDGED_WITHIN=30             # s: 8 s held level, at any frame rate the test machine gives

shots=$E2E_WORK_DIR
e2e_start_display
e2e_run_program "$binary" "$data" --lesson 1
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_wait_flying_pace 30 || e2e_fail "no frame rate of ten or more in the title"
e2e_wait_text "$shots/goal.ppm" "$GOAL_AREA" text 10 || e2e_fail "no goal on the bottom line"
[ "$(e2e_text_pixels "$shots/goal.ppm" "$RESULT_AREA")" -eq 0 ] || e2e_fail "a result before the launch"

e2e_key_down 3 && e2e_key_down l || e2e_fail "3 and L could not be pressed"
e2e_wait_text "$shots/flying.ppm" "$RESULT_AREA" clear 5 || e2e_fail "the launch showed a result"
e2e_key_up l
e2e_key_up 3
deadline=$(e2e_deadline "$JUDGED_WITHIN")
until grep -qx '1 = passed 1' "$PROGRESS" 2>/dev/null; do
    e2e_before "$deadline" || e2e_fail "the lesson was not counted as passed: $(cat "$PROGRESS" 2>&1)"
    sleep "$E2E_POLL"
done
e2e_wait_text "$shots/passed.ppm" "$RESULT_AREA" text 5 || e2e_fail "no result on screen after the pass"
e2e_quit_by_escape

recording=$(ls "$FLIGHTS"/*passed.zflight 2>/dev/null | head -n1)
[ -n "$recording" ] || e2e_fail "no recording named for the pass in $FLIGHTS: $(ls "$FLIGHTS")"
checked=$(cd "$data" && "$binary" --replay "$recording" --check) || e2e_fail "the pass does not fly again: $checked"
grep -qx 'verdict  PASSED' <<<"$checked" || e2e_fail "the recording flies again to another result: $checked"
lessons=$("$binary" --lessons) || e2e_fail "--lessons failed"
grep -qx '1. Straight and level: passed, 1 attempt' <<<"$lessons" || e2e_fail "--lessons did not show the pass: $lessons"
echo "PASS: lesson 1 flown, passed, counted, recorded and checked"
