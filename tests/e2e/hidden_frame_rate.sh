#!/bin/bash
# While nobody can see the window (here: unmapped, as a window manager hides
# a minimised one) the program draws about 60 frames a second rather than as
# many as it can, and not fewer than about 40 unless the machine cannot draw
# that many at all; the frame rate in the title shows it.
# Usage: hidden_frame_rate.sh BINARY DATA_DIR
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1")
data=$2
[ -d "$data" ] || e2e_fail "no data folder $data"
MOST_HIDDEN_FRAMES=70  # a second; the pacing aims at about 60
FEWEST_HIDDEN_FRAMES=40
# On a machine that draws fewer than about 57 frames a second in view, the
# hidden rate is held to this share of the rate in view instead: the pace
# must not slow the frames down any further.
SHARE_OF_VISIBLE=70 # percent
SETTLE=2.5            # s: one whole second counted while hidden, and its title

e2e_start_display
e2e_run_program "$binary" "$data"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "no frame rate in the title"
sleep 1.5 # a whole second counted in view
title=$(e2e_window_title)
visible=${title##* }
[[ $visible =~ ^[0-9]+$ ]] || e2e_fail "no frame rate in the title \"$title\" in view"
fewest=$((visible * SHARE_OF_VISIBLE / 100))
[ "$fewest" -le "$FEWEST_HIDDEN_FRAMES" ] || fewest=$FEWEST_HIDDEN_FRAMES
window=$(e2e_program_window)
e2e_xdotool windowunmap "$window" || e2e_fail "the window could not be hidden"
sleep "$SETTLE"
title=$(e2e_window_title)
frames=${title##* }
[[ $frames =~ ^[0-9]+$ ]] || e2e_fail "no frame rate in the title \"$title\" while hidden"
[ "$frames" -le "$MOST_HIDDEN_FRAMES" ] || e2e_fail "$frames frames a second while hidden"
[ "$frames" -ge "$fewest" ] ||
    e2e_fail "only $frames frames a second while hidden, fewer than $fewest ($visible in view)"
e2e_xdotool windowmap "$window" || e2e_fail "the window could not be shown again"
e2e_quit_by_escape
echo "PASS: $frames frames a second while hidden, $visible in view"
