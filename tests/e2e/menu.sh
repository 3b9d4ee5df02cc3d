#!/bin/bash
# The menu on the real binary: Tab opens it over the waiting model, a
# pilot's name typed on its row is kept in zephyr.conf, Enter opens its aids page, Down twice and Enter switch the shadow on, which
# zephyr.conf then remembers; Tab closes it, and S, the shadow's own key,
# switches the same setting back off. With ZEPHYR_SCREENSHOT_DIR set it also
# keeps a picture of each page there (menu-NAME.png) for the README.
# Usage: menu.sh BINARY DATA_DIR
source "$(dirname "$0")/harness.sh"
binary=$(realpath "$1") data=$2
[ -f "$data/Zephyr.ini" ] || e2e_fail "no data folder at $data"

# From each text's baseline (16 + y pixels from the top for text position y)
# up by its capitals and down by a descender; the entries' states at x 480.
TITLE_AREA=40x18+79+38        # "Menu" at (80, 35): the first letters of every page's title
LONG_TITLE_AREA=50x18+140+38  # where "Aids and sound" goes on past "Menu"
CLOSE_UP_STATE=40x18+479+145  # the second entry's state, at y 142
SHADOW_STATE=40x18+479+165    # the third's, at y 162
CONF=$XDG_CONFIG_HOME/zephyr/zephyr.conf
shots=$E2E_WORK_DIR

# Holds KEY until the rectangle AREA of the screen shows WANT (text or clear).
press_until() {
    local key=$1 area=$2 want=$3 name=$4
    e2e_key_down "$key" || e2e_fail "$key could not be pressed"
    e2e_wait_text "$shots/$name.ppm" "$area" "$want" 10 || e2e_fail "$key: $name did not show"
    e2e_key_up "$key"
}

# Waits up to 10 s for zephyr.conf to hold LINE.
wait_conf() {
    local deadline
    deadline=$(e2e_deadline 10)
    until grep -qx "$1" "$CONF" 2>/dev/null; do
        e2e_before "$deadline" || e2e_fail "zephyr.conf never said \"$1\": $(cat "$CONF" 2>/dev/null)"
        sleep "$E2E_POLL"
    done
}

# For the pictures, a few of the regression flights stand in the flights
# folder as recordings of the pilot's own, a minute apart.
if [ -n "$ZEPHYR_SCREENSHOT_DIR" ]; then
    flights=$XDG_STATE_HOME/zephyr/flights minute=10
    mkdir -p "$flights"
    for flight in landing-after-a-circuit:nice-landing crash-nose-too-low:crash-nose-too-low \
        race-crash-hit-a-pylon:crash-hit-a-pylon crash-caught-a-wingtip:crash-caught-a-wingtip; do
        name=2027-01-02_14-${minute}-00_${flight#*:}.zflight
        cp "$(dirname "$0")/../flights/${flight%%:*}.zflight" "$flights/$name"
        touch -d "2027-01-02 14:$minute:00" "$flights/$name"
        minute=$((minute + 1))
    done
fi

e2e_start_display
e2e_run_program "$binary" "$data"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_wait_flying_pace 30 || e2e_fail "no frame rate of ten or more in the title"

press_until Tab "$TITLE_AREA" text opened
e2e_keep_picture "$shots/opened.ppm" menu
# The pilot's row, two up from the first entry: a name typed there (M and S
# in it, the sound's and the shadow's keys, which stay letters) and kept
# with Return is in zephyr.conf; then down twice, round to the first entry.
e2e_hold_key Up 0.3
e2e_hold_key Up 0.3
e2e_hold_key Return 0.3
e2e_xdotool windowfocus "$(e2e_program_window)" type --delay 40 "Mas" || e2e_fail "the name could not be typed"
e2e_key_down Return || e2e_fail "Return could not be pressed"
wait_conf "pilot = Mas"
e2e_key_up Return
grep -qx "shadow = off" "$CONF" && grep -qx "sound = on" "$CONF" ||
    e2e_fail "a letter of the name switched something: $(cat "$CONF")"
e2e_hold_key Down 0.3
e2e_hold_key Down 0.3
press_until Return "$LONG_TITLE_AREA" text aids
press_until Down "$CLOSE_UP_STATE" clear on-close-up   # the chosen entry is yellow, not white
press_until Down "$SHADOW_STATE" clear on-shadow
e2e_key_down Return || e2e_fail "Return could not be pressed"
wait_conf "shadow = on"
e2e_key_up Return
e2e_grab "$shots/shadow-on.ppm"
e2e_keep_picture "$shots/shadow-on.ppm" menu-aids

if [ -n "$ZEPHYR_SCREENSHOT_DIR" ]; then
    # Back to the first page, then each page in turn.
    press_until Left "$LONG_TITLE_AREA" clear back
    for page in view mode flights site controls keys; do
        e2e_hold_key Down 0.3
        e2e_hold_key Return 0.3
        sleep 0.5
        e2e_grab "$shots/$page.ppm"
        e2e_keep_picture "$shots/$page.ppm" "menu-$page"
        e2e_hold_key Left 0.3
        sleep 0.3
    done
fi

press_until Tab "$TITLE_AREA" clear closed
e2e_key_down s || e2e_fail "S could not be pressed"
wait_conf "shadow = off"
e2e_key_up s
e2e_key Escape
e2e_wait_exit 10 || e2e_fail "Escape did not end the program with 0"
echo "PASS"
