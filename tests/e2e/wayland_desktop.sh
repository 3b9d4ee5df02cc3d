#!/bin/bash
# On a Wayland desktop (sway, headless, with XWayland, as GNOME and KDE have
# it: both WAYLAND_DISPLAY and DISPLAY set): the program is a Wayland client
# of its own, with the desktop entry's app id; the full-screen question is
# the X box, on XWayland; Yes gives a window over the whole screen with the
# picture at 4:3 in its middle, black bars left and right, the readouts in
# the picture; it flies, hidden it draws about 60 frames a second, and
# Escape ends it with exit status 0 and nothing
# of ours on standard error. sway runs as a user of its own, as a desktop
# does (one is made when the test runs as root); the tests' tools reach its
# XWayland by that user's leave.
# Usage: wayland_desktop.sh BINARY DATA_DIR
source "$(dirname "$0")/harness.sh"
binary=$(realpath "$1") data=$(realpath "$2")
[ -d "$data" ] || e2e_fail "no data folder $data"
for tool in sway swaymsg wtype grim Xwayland xhost jq xdotool setxkbmap; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is not installed"
done
SKIPPED=77                 # ctest's mark for a test that could not run here
DESKTOP_USER=zephyr-desktop # the desktop's user when the test runs as root
SCREEN_WIDTH=1280 SCREEN_HEIGHT=800
APP_ID=org.wrenfield.Zephyr
PICTURE_WIDTH=$((SCREEN_HEIGHT * 4 / 3)) # 1066: the 800 by 600 picture scaled to the screen's height
BAR=$(((SCREEN_WIDTH - PICTURE_WIDTH) / 2))
MOST_HIDDEN_FRAMES=70 FEWEST_HIDDEN_FRAMES=40 # a second, hidden; the pacing aims at about 60
SHARE_OF_VISIBLE=70 # percent of the rate in view, on a machine that draws fewer than about 57

sway_pid= keyboard_pid=
# sway itself, so that the runuser over it sees it end and reaps it; a sway
# stuck in a hung client does not answer SIGTERM.
stop_sway() {
    local sway tries
    [ -n "$sway_pid" ] || return 0
    sway=$sway_pid
    [ -z "$SWAYSOCK" ] || sway=$(basename "$SWAYSOCK" .sock | cut -d. -f3)
    kill "$sway" 2>/dev/null
    for ((tries = 0; tries < 20; tries++)); do
        e2e_alive "$sway_pid" || break
        sleep 0.1
    done
    ! e2e_alive "$sway" || kill -9 "$sway" 2>/dev/null
    wait "$sway_pid" 2>/dev/null
}
SWAYSOCK=
trap '[ -z "$keyboard_pid" ] || kill "$keyboard_pid" 2>/dev/null; stop_sway; e2e_cleanup' EXIT

# As the desktop's user: runs COMMAND with the session's environment.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    id "$DESKTOP_USER" >/dev/null 2>&1 ||
        useradd --system --no-create-home --shell /usr/sbin/nologin "$DESKTOP_USER" 2>/dev/null ||
        { echo "SKIP: running as root, and no user $DESKTOP_USER could be made for the desktop"; exit $SKIPPED; }
    as_user=(runuser -u "$DESKTOP_USER" --)
fi

session=$E2E_WORK_DIR/session # the session's XDG_RUNTIME_DIR, the user's own
mkdir -m 700 "$session"
[ ${#as_user[@]} -eq 0 ] || chown "$DESKTOP_USER" "$session"
cat >"$E2E_WORK_DIR/sway.conf" <<CONFIG
output HEADLESS-1 resolution ${SCREEN_WIDTH}x$SCREEN_HEIGHT
xwayland force
default_border none
CONFIG
chmod 755 "$E2E_WORK_DIR"
chmod 644 "$E2E_WORK_DIR/sway.conf"

unset DISPLAY SDL_VIDEODRIVER
export XDG_RUNTIME_DIR=$session
"${as_user[@]}" env XDG_RUNTIME_DIR="$session" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman sway -c "$E2E_WORK_DIR/sway.conf" >"$E2E_WORK_DIR/sway.log" 2>&1 &
sway_pid=$!
deadline=$(e2e_deadline 20)
until socket=$(cd "$session" && ls wayland-* 2>/dev/null | grep -v lock | head -n1) && [ -n "$socket" ] &&
    SWAYSOCK=$(ls "$session"/sway-ipc.*.sock 2>/dev/null | head -n1) && [ -n "$SWAYSOCK" ] &&
    SWAYSOCK=$SWAYSOCK swaymsg -t get_outputs >/dev/null 2>&1; do
    e2e_before "$deadline" && e2e_alive "$sway_pid" || { cat "$E2E_WORK_DIR/sway.log" >&2; e2e_fail "sway did not start"; }
    sleep "$E2E_POLL"
done
export WAYLAND_DISPLAY=$socket SWAYSOCK

# A keyboard from before the clients start, XWayland among them: a client learns of a keyboard
# added later only after keys typed on it have gone by.
wtype -s 600000 -k F24 &
keyboard_pid=$!

# XWayland, started with sway: the desktop's user lets ours in and says where it is.
# (sway takes ";" and "," between its own commands.)
swaymsg exec "xhost +si:localuser:$(id -un) >/dev/null && echo \$DISPLAY >$session/display" >/dev/null ||
    e2e_fail "sway would not run a command: $(swaymsg exec true 2>&1)"
deadline=$(e2e_deadline 20)
until [ -s "$session/display" ] && DISPLAY=$(cat "$session/display") xwininfo -root >/dev/null 2>&1; do
    e2e_before "$deadline" || e2e_fail "XWayland did not let us in"
    sleep "$E2E_POLL"
done
export DISPLAY=$(cat "$session/display")

# The program's node in sway's tree, as "shell app_id fullscreen_mode name".
window_node() {
    swaymsg -t get_tree | jq -r --argjson pid "$E2E_PROGRAM_PID" \
        'first(.. | objects | select(.pid? == $pid)) | "\(.shell) \(.app_id) \(.fullscreen_mode) \(.name)"'
}

# Waits up to TIMEOUT for the window's title to match PATTERN; the node is left in NODE.
wait_window_title() {
    local pattern=$1 timeout=$2 deadline
    deadline=$(e2e_deadline "$timeout")
    until NODE=$(window_node) && [ -n "$NODE" ] && echo "${NODE#* * * }" | grep -Eq -- "$pattern"; do
        e2e_before "$deadline" || e2e_fail "$what: no window titled $pattern (last: \"$NODE\")"
        e2e_program_running || e2e_fail "$what: the program exited before its window was titled $pattern"
        sleep "$E2E_POLL"
    done
}

# The frame rate in the title now.
title_frames() {
    local frames
    NODE=$(window_node)
    frames=${NODE##* }
    [[ $frames =~ ^[0-9]+$ ]] || e2e_fail "$what: no frame rate in the title \"$NODE\""
    echo "$frames"
}

# Keys typed into a Wayland client: through a keyboard of wtype's. Into an
# X client: through XTEST, after the X server has been given a whole
# keymap. In headless sway the only keyboard is a virtual one of wtype's,
# whose keymap holds just the keys that wtype process types, from keycode 9
# on, each process its own; SDL's X11 driver reads which keycode is which
# key once, when it starts, so a key wtype types later reaches the program
# as whatever key its keycode was then (L as F24), or none.
press_l_by_wtype() { wtype -P l -s 300 -p l; }
quit_by_wtype() { wtype -k Escape; }
press_l_by_xdotool() { xdotool keydown l && sleep 0.3 && xdotool keyup l; }
quit_by_xdotool() { xdotool key Escape; }
whole_keymap_for_xdotool() { setxkbmap -layout us 2>/dev/null; }
whole_keymap_for_wtype() { :; }

# what | SDL_VIDEODRIVER | the window's shell | its app id | typed by
cases=(
    "natively||xdg_shell|$APP_ID|wtype"
    "through XWayland, as the user asked|x11|xwayland|null|xdotool"
)
prompt_area="$((PICTURE_WIDTH / 2))x$((SCREEN_HEIGHT / 4))+$((BAR + PICTURE_WIDTH / 4))+$((SCREEN_HEIGHT / 16))"
for entry in "${cases[@]}"; do
    IFS='|' read -r what driver want_shell want_app typist <<<"$entry"
    "whole_keymap_for_$typist" || e2e_fail "$what: the X server took no keymap"
    if [ -n "$driver" ]; then
        SDL_VIDEODRIVER=$driver e2e_run_program "$binary" "$data"
    else
        e2e_run_program "$binary" "$data"
    fi
    e2e_answer_box Options Return 30 || e2e_fail "$what: no full-screen question on XWayland"
    wait_window_title '^Current Frames Per Second: [1-9][0-9]+$' 30
    read -r shell app mode _ <<<"$NODE"
    [ "$shell" = "$want_shell" ] && [ "$app" = "$want_app" ] ||
        e2e_fail "$what: the window is an $shell one with app id $app, not $want_shell with $want_app"
    [ "$mode" = 1 ] || e2e_fail "$what: the window is not full screen (mode $mode)"

    # The launch prompt is drawn in the picture's middle, scaled with it.
    deadline=$(e2e_deadline 10)
    until grim "$E2E_WORK_DIR/still.png" && [ "$(e2e_text_pixels "$E2E_WORK_DIR/still.png" "$prompt_area")" -gt 0 ]; do
        e2e_before "$deadline" || e2e_fail "$what: no launch prompt in the picture"
        sleep "$E2E_POLL"
    done
    # The shape: bars black from edge to picture, the picture not.
    size=$(identify -format '%w %h' "$E2E_WORK_DIR/still.png")
    [ "$size" = "$SCREEN_WIDTH $SCREEN_HEIGHT" ] || e2e_fail "the screen is $size"
    for bar in "$((BAR - 1))x$SCREEN_HEIGHT+0+0" "$((BAR - 1))x$SCREEN_HEIGHT+$((SCREEN_WIDTH - BAR + 1))+0"; do
        [ "$(e2e_brightest "$E2E_WORK_DIR/still.png" "$bar")" = 0 ] || e2e_fail "$what: the bar $bar is not black"
    done
    for edge in "2x$SCREEN_HEIGHT+$((BAR + 1))+0" "2x$SCREEN_HEIGHT+$((SCREEN_WIDTH - BAR - 3))+0"; do
        [ "$(e2e_brightest "$E2E_WORK_DIR/still.png" "$edge")" != 0 ] || e2e_fail "$what: the picture does not reach $edge"
    done

    "press_l_by_$typist" || e2e_fail "$what: L could not be typed"
    sleep 2
    grim "$E2E_WORK_DIR/flying.png" || e2e_fail "$what: grim could not take the screen"
    [ "$(e2e_text_pixels "$E2E_WORK_DIR/flying.png" "$prompt_area")" -eq 0 ] || e2e_fail "$what: L did not launch"
    changed=$(e2e_changed_pixels "$E2E_WORK_DIR/still.png" "$E2E_WORK_DIR/flying.png" "${PICTURE_WIDTH}x$SCREEN_HEIGHT+$BAR+0")
    [ "$changed" -gt 0 ] || e2e_fail "$what: the picture did not change in flight"

    # Hidden (sway's scratchpad) the frames go on at about 60 a second, on
    # a machine that draws fewer in view at a share of those: natively the
    # compositor sends a hidden window no frame callbacks to wait for, and
    # through XWayland its swap waits for nothing.
    visible=$(title_frames) || exit 1
    fewest=$((visible * SHARE_OF_VISIBLE / 100))
    [ "$fewest" -le "$FEWEST_HIDDEN_FRAMES" ] || fewest=$FEWEST_HIDDEN_FRAMES
    swaymsg "[pid=$E2E_PROGRAM_PID] move scratchpad" >/dev/null || e2e_fail "$what: the window could not be hidden"
    sleep 2.5 # one whole second counted while hidden, and its title
    frames=$(title_frames) || exit 1
    [ "$frames" -ge "$fewest" ] && [ "$frames" -le "$MOST_HIDDEN_FRAMES" ] ||
        e2e_fail "$what: $frames frames a second while hidden, not $fewest to $MOST_HIDDEN_FRAMES ($visible in view)"
    swaymsg "[pid=$E2E_PROGRAM_PID] scratchpad show" >/dev/null || e2e_fail "$what: the window could not be shown again"

    "quit_by_$typist" || e2e_fail "$what: Escape could not be typed"
    e2e_wait_exit 10
    status=$?
    [ "$status" -eq 0 ] || e2e_fail "$what: exit status $status after Escape"
    ! grep -q '^zephyr:' "$E2E_STDERR" || e2e_fail "$what: lines of ours on standard error: $(grep '^zephyr:' "$E2E_STDERR")"
    echo "$what: a $shell window, app id $app, full screen at 4:3 between black bars, flown (keys by $typist);" \
         "$frames frames a second hidden ($visible in view); exit 0 after Escape"
done
echo "PASS: natively and through XWayland, flown, full screen at 4:3, paced while hidden, exit 0 on Escape"
