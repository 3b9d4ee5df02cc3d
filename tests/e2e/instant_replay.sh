#!/bin/bash
# The instant replay as a pilot uses it, windowed: a flight dived into the
# ground, W once it is over shows "REPLAY" and the flight again from its
# launch (the verdict gone), the flight's own verdict at its end, and R ends
# the replay and re-launches. Then the flight's file is checked with
# --replay FILE --check.
# Usage: instant_replay.sh BINARY DATA_DIR
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1") data=$2
[ -f "$data/Zephyr.ini" ] || e2e_fail "no data folder at $data"

VERDICT_AREA=260x19+305+53   # the crash or landing message at (310, 50) or (330, 50)
BANNER_AREA=330x19+15+13     # "REPLAY - normal speed" at (20, 10)
shots=$E2E_WORK_DIR

e2e_start_display
e2e_run_program "$binary" "$data"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_wait_flying_pace 30 || e2e_fail "no frame rate of ten or more in the title"

# L, two seconds of climbing, then Up held: nose down into the ground. The
# climb gives the replay seconds before its verdict, so a slow machine's
# screenshot after W still finds it short of the end.
e2e_key_down l || e2e_fail "L could not be pressed"
e2e_wait_text "$shots/flying.ppm" "$BANNER_AREA" clear 5 || e2e_fail "a banner over the live flight"
sleep 2
e2e_key_down Up || e2e_fail "Up could not be pressed"
e2e_key_up l
e2e_wait_text "$shots/over.ppm" "$VERDICT_AREA" text 20 || e2e_fail "no verdict after the dive"
e2e_key_up Up

# W: the replay from the launch, the verdict not yet reached.
e2e_key_down w || e2e_fail "W could not be pressed"
e2e_wait_text "$shots/replay.ppm" "$BANNER_AREA" text 5 || e2e_fail "no REPLAY banner after W"
e2e_key_up w
[ "$(e2e_text_pixels "$shots/replay.ppm" "$VERDICT_AREA")" -eq 0 ] || e2e_fail "the replay did not start from the launch"
# Its end: the flight's verdict again, the same pixels, under the banner.
e2e_wait_text "$shots/end.ppm" "$VERDICT_AREA" text 20 || e2e_fail "no verdict at the replay's end"
[ "$(e2e_text_pixels "$shots/end.ppm" "$BANNER_AREA")" -gt 0 ] || e2e_fail "the banner went before R"
[ "$(e2e_text_pixels "$shots/end.ppm" "$VERDICT_AREA")" = "$(e2e_text_pixels "$shots/over.ppm" "$VERDICT_AREA")" ] ||
    e2e_fail "the replay's verdict is not the flight's"

# R ends the replay and re-launches.
e2e_key_down r || e2e_fail "R could not be pressed"
e2e_wait_text "$shots/again.ppm" "$BANNER_AREA" clear 5 || e2e_fail "the banner stayed after R"
e2e_key_up r
[ "$(e2e_text_pixels "$shots/again.ppm" "$VERDICT_AREA")" -eq 0 ] || e2e_fail "R did not re-launch after the replay"
e2e_quit_by_escape

# The dive was recorded, and flies again without a window to the same end.
flights=$XDG_STATE_HOME/zephyr/flights
dive=$(ls "$flights"/*_crash-*.zflight 2>/dev/null | head -n1)
[ -n "$dive" ] || e2e_fail "no crash recorded in $flights: $(ls "$flights" 2>&1)"
(cd "$data" && "$binary" --replay "$dive" --check) >"$shots/check.txt" 2>&1 ||
    e2e_fail "--replay --check of the dive: $(cat "$shots/check.txt")"
grep -q '^verdict  CRASH! -- ' "$shots/check.txt" || e2e_fail "--check printed no crash: $(cat "$shots/check.txt")"
echo "PASS: dived, replayed with W to the same verdict, re-launched with R, and checked $(basename "$dive")"
