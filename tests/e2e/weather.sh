#!/bin/bash
# The weather as a pilot chooses it: with a wind, gusts and thermals in
# zephyr.conf the program names them under the readouts and stands the
# windsock in the view of the launch; a flight dived into the ground in that
# air is recorded with it and flies again to the same end with
# --replay FILE --check.
# Usage: weather.sh BINARY DATA_DIR
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1") data=$2
[ -f "$data/Zephyr.ini" ] || e2e_fail "no data folder at $data"

WEATHER_AREA=300x18+438+523  # "Wind 10 mph from W, gusts 40, thermals" at (440, 520)
VERDICT_AREA=260x19+305+53   # the crash or landing message at (310, 50) or (330, 50)
WINDOW_AREA=800x600+0+0
SOCK_ORANGE='rgb(255,107,0)' # the windsock's stripes, drawn without a picture
shots=$E2E_WORK_DIR

mkdir -p "$XDG_CONFIG_HOME/zephyr"
printf 'wind-speed = 10\nwind-from = 270\ngusts = 40\nthermals = on\n' >"$XDG_CONFIG_HOME/zephyr/zephyr.conf"

e2e_start_display
e2e_run_program "$binary" "$data"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_wait_flying_pace 30 || e2e_fail "no frame rate of ten or more in the title"

e2e_key_down h || e2e_fail "H could not be pressed"
e2e_wait_text "$shots/readouts.ppm" "$WEATHER_AREA" text 10 || e2e_fail "no weather line under the readouts"
e2e_key_up h
sock=$(e2e_colour_pixels "$shots/readouts.ppm" "$WINDOW_AREA" "$SOCK_ORANGE")
[ "$sock" -gt 5 ] || e2e_fail "no windsock in view at the launch: $sock orange pixels"

# L, a second of flight, then Up held: nose down into the ground.
e2e_key_down l || e2e_fail "L could not be pressed"
sleep 1
e2e_key_down Up || e2e_fail "Up could not be pressed"
e2e_key_up l
e2e_wait_text "$shots/over.ppm" "$VERDICT_AREA" text 20 || e2e_fail "no verdict after the dive"
e2e_key_up Up
e2e_quit_by_escape

flights=$XDG_STATE_HOME/zephyr/flights
dive=$(ls "$flights"/*.zflight 2>/dev/null | head -n1)
[ -n "$dive" ] || e2e_fail "no flight recorded in $flights: $(ls "$flights" 2>&1)"
# Checked in calm preferences: the recording's own weather flies it.
rm "$XDG_CONFIG_HOME/zephyr/zephyr.conf"
(cd "$data" && "$binary" --replay "$dive" --check) >"$shots/check.txt" 2>&1 ||
    e2e_fail "--replay --check of the windy dive: $(cat "$shots/check.txt")"
grep -q '^matches the recording' "$shots/check.txt" || e2e_fail "--check did not match: $(cat "$shots/check.txt")"
echo "PASS: the weather named and its windsock seen; a dive in it recorded and checked as $(basename "$dive")"
