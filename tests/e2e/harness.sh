# Whole-program test harness: sourced by the tests of this folder. It starts a
# private X server, runs the real binary in a data folder, answers its message
# boxes, waits for window titles, sends keys and takes screenshots. Every
# function that waits takes a timeout in seconds and fails (status 1) with a
# message on standard error when it runs out.
#
# Message boxes are found by their caption in the window tree: they store their
# name only as UTF8_STRING and have no class, so `xdotool search` misses them,
# and they never take the focus, so keys are sent to them directly.

for e2e_tool in Xvfb xdotool xwininfo xprop import convert compare; do
    command -v "$e2e_tool" >/dev/null || { echo "FAIL: $e2e_tool is not installed" >&2; exit 1; }
done

# The program's sound goes to SDL's dummy driver, which plays nothing but
# runs the audio thread as a device would: the tests make no noise on a
# desktop and meet the same device everywhere, a machine without a sound card
# too. A test that listens sets SDL_AUDIODRIVER itself.
export SDL_AUDIODRIVER=dummy
# The program goes to the private X server, not to the Wayland session the
# tests may run in.
unset WAYLAND_DISPLAY

E2E_POLL=0.1             # s between looks at the window tree
E2E_ERROR_BOX_COUNT=0    # "Error" boxes dismissed so far
E2E_TITLE=               # the title e2e_wait_title saw
E2E_PROGRAM_PID=
E2E_XVFB_PID=
E2E_WORK_DIR=$(mktemp -d /tmp/zephyr-e2e.XXXXXX)
# The flights the program records go to the test's folder, not the pilot's.
export XDG_STATE_HOME=$E2E_WORK_DIR/state
E2E_STDOUT=$E2E_WORK_DIR/stdout.txt
E2E_STDERR=$E2E_WORK_DIR/stderr.txt
# The program's remembered choices (and the joystick setup) stay with the test.
export XDG_CONFIG_HOME=$E2E_WORK_DIR/config

e2e_fail() {
    echo "FAIL: $* (display $DISPLAY)" >&2
    e2e_say_how_it_ended
    if [ -s "$E2E_STDERR" ]; then
        echo "--- program stderr:" >&2
        cat "$E2E_STDERR" >&2
    fi
    if [ -s "$E2E_WORK_DIR/xvfb.log" ]; then
        echo "--- Xvfb log:" >&2
        cat "$E2E_WORK_DIR/xvfb.log" >&2
    fi
    exit 1
}

e2e_cleanup() {
    if e2e_program_running; then
        # SIGTERM ends the program in an orderly way, a box up or not.
        kill "$E2E_PROGRAM_PID" 2>/dev/null
        sleep 1
        kill -9 "$E2E_PROGRAM_PID" 2>/dev/null
    fi
    if [ -n "$E2E_XVFB_PID" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null
        wait "$E2E_XVFB_PID" 2>/dev/null
    fi
    rm -rf "$E2E_WORK_DIR"
}
trap e2e_cleanup EXIT

# True while process PID runs; a child that has exited but is not yet waited
# for still answers kill -0, so its state is read instead.
e2e_alive() { ps -o stat= -p "$1" 2>/dev/null | grep -qv '^Z'; }

# Seconds since the epoch with a fraction, for deadlines.
e2e_now() { date +%s.%N; }
e2e_before() { awk -v now="$(e2e_now)" -v deadline="$1" 'BEGIN { exit !(now < deadline) }'; }
e2e_deadline() { awk -v now="$(e2e_now)" -v wait="$1" 'BEGIN { printf "%.3f", now + wait }'; }

# One try at a server on display NUMBER: false when it died (the number is
# taken) or did not answer within 10 s. Xvfb's lock file makes the claim on a
# number atomic. (-displayfd is no help: with it Xvfb writes no lock file, and
# two servers started together were seen sharing a number.)
E2E_SCREEN=1024x768x24 # width x height x depth of the next server
E2E_XVFB_ARGS=()       # more arguments for it, such as -extension GLX
E2E_SERVER=Xvfb        # or "dummy": Xorg on its dummy driver, see e2e_write_dummy_config
e2e_try_display() {
    local number=$1 deadline
    if [ "$E2E_SERVER" = dummy ]; then
        mkdir -p "$E2E_WORK_DIR/xorg.conf.d" # empty: the system's snippets stay out
        Xorg ":$number" -noreset -nolisten tcp -config "$E2E_WORK_DIR/xorg.conf" -configdir "$E2E_WORK_DIR/xorg.conf.d" \
            -logfile "$E2E_WORK_DIR/xorg.log" 9>&- 2>"$E2E_WORK_DIR/xvfb.log" &
    else
        Xvfb ":$number" -screen 0 "$E2E_SCREEN" "${E2E_XVFB_ARGS[@]}" -nolisten tcp 9>&- 2>"$E2E_WORK_DIR/xvfb.log" &
    fi
    E2E_XVFB_PID=$!
    deadline=$(e2e_deadline 10)
    while e2e_alive "$E2E_XVFB_PID" && e2e_before "$deadline"; do
        if xwininfo -root -display ":$number" >/dev/null 2>&1; then
            export DISPLAY=":$number"
            return 0
        fi
        sleep "$E2E_POLL"
    done
    kill "$E2E_XVFB_PID" 2>/dev/null
    wait "$E2E_XVFB_PID" 2>/dev/null
    E2E_XVFB_PID=
    return 1
}

# X clients that try again when they could not connect: the X server refuses
# a connection now and then when another client has just closed one.
e2e_x_client() {
    local attempt errors=$E2E_WORK_DIR/x-client-errors
    for attempt in 1 2 3 4 5; do
        "$@" 2>"$errors" && return 0
        grep -Eqi "can't open display|unable to open (display|X server)" "$errors" || return 1
        sleep 0.05
    done
    return 1
}
e2e_xdotool() { e2e_x_client xdotool "$@"; }
e2e_xwininfo() { e2e_x_client xwininfo "$@"; }

# Starts Xvfb, 1024x768 at 24 bits, on the first free display number from
# E2E_FIRST_DISPLAY on, and exports DISPLAY. Tests running side by side start
# their servers one at a time, so none answers for another's display.
E2E_FIRST_DISPLAY=20
e2e_start_display() {
    local number
    exec 9>/tmp/zephyr-e2e-xvfb.lock
    flock 9
    for ((number = E2E_FIRST_DISPLAY; number < E2E_FIRST_DISPLAY + 50; number++)); do
        [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
        e2e_try_display "$number" && break
    done
    flock -u 9
    exec 9>&-
    [ -n "$E2E_XVFB_PID" ] || e2e_fail "Xvfb did not start"
}

# Xvfb offers only its one screen size. Xorg's dummy driver, with no
# hardware, switches between the modes of this file: 1024x768 to start with
# and the 800x600 of full screen.
e2e_write_dummy_config() {
    cat >"$E2E_WORK_DIR/xorg.conf" <<'CONFIG'
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 16384
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 28.0-80.0
    VertRefresh 48.0-75.0
    Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
    Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1024x768" "800x600"
    EndSubSection
EndSection
CONFIG
}

# Ends the server e2e_start_display started, so that a test can start
# another one with other settings.
e2e_stop_display() {
    [ -n "$E2E_XVFB_PID" ] || return 0
    kill "$E2E_XVFB_PID" 2>/dev/null
    wait "$E2E_XVFB_PID" 2>/dev/null
    E2E_XVFB_PID=
}

# Runs BINARY in DATA_DIR with the arguments after them, if any (the program reads its files from the working
# directory); a missing folder is replaced by an empty one. The stop signals
# start at their defaults, as from a terminal, whatever the tests were started
# with: the program keeps a signal ignored that it was started with ignored.
e2e_run_program() {
    local binary=$1 data=$2
    shift 2
    if ! [ -d "$data" ]; then
        data=$E2E_WORK_DIR/empty-data
        mkdir -p "$data"
    fi
    (cd "$data" && exec env --default-signal=HUP,INT,TERM "$binary" "$@") >"$E2E_STDOUT" 2>"$E2E_STDERR" &
    E2E_PROGRAM_PID=$!
}

e2e_program_running() { [ -n "$E2E_PROGRAM_PID" ] && e2e_alive "$E2E_PROGRAM_PID"; }

# Prints the id of a viewable top-level window named CAPTION, if there is one.
e2e_find_box() {
    local caption=$1 id
    for id in $(e2e_xwininfo -root -tree | grep -F "\"$caption\":" | awk '{ print $1 }'); do
        if e2e_xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# Waits up to TIMEOUT for the box named CAPTION and prints its id.
e2e_wait_box() {
    local caption=$1 timeout=$2 deadline id
    deadline=$(e2e_deadline "$timeout")
    while e2e_before "$deadline"; do
        id=$(e2e_find_box "$caption") && { echo "$id"; return 0; }
        e2e_program_running || { echo "no \"$caption\" box: the program has exited" >&2; return 1; }
        sleep "$E2E_POLL"
    done
    echo "no \"$caption\" box within $timeout s" >&2
    return 1
}

# Sends KEY (Return or Escape) to the box with window ID and waits until it is
# gone. The next box often gets the same id, on a loaded machine before a
# look at the id can see a gap, so the box is marked with a property of our
# own first: it is gone once no window with its id bears the mark.
E2E_BOX_MARK=ZEPHYR_E2E_ANSWERED
e2e_press_in_box() {
    local id=$1 key=$2 deadline
    e2e_x_client xprop -id "$id" -f "$E2E_BOX_MARK" 8s -set "$E2E_BOX_MARK" "$key" || return 1
    e2e_xdotool key --window "$id" "$key" || return 1
    deadline=$(e2e_deadline 5)
    while e2e_x_client xprop -id "$id" "$E2E_BOX_MARK" | grep -q ' = '; do
        e2e_before "$deadline" || { echo "box $id stayed after $key" >&2; return 1; }
        sleep 0.05
    done
}

# Waits for the box named CAPTION and answers it with KEY.
e2e_answer_box() {
    local caption=$1 key=$2 timeout=${3:-10} id
    id=$(e2e_wait_box "$caption" "$timeout") || return 1
    e2e_press_in_box "$id" "$key"
}

# When the program has already ended, says with what status or signal: an end
# without a word on standard error is otherwise a mystery in a CI log.
e2e_say_how_it_ended() {
    local status
    [ -n "$E2E_PROGRAM_PID" ] && ! e2e_program_running || return 0
    wait "$E2E_PROGRAM_PID"
    status=$?
    E2E_PROGRAM_PID=
    if [ "$status" -gt 128 ]; then
        echo "the program was ended by signal $((status - 128)) ($(kill -l "$status" 2>/dev/null))" >&2
    else
        echo "the program exited with status $status" >&2
    fi
}

# Dismisses every "Error" box on screen now; counts them in E2E_ERROR_BOX_COUNT.
e2e_dismiss_visible_error_boxes() {
    local id
    while id=$(e2e_find_box Error); do
        e2e_press_in_box "$id" Return || return 1
        E2E_ERROR_BOX_COUNT=$((E2E_ERROR_BOX_COUNT + 1))
    done
}

# Dismisses "Error" boxes as they come until none has shown for QUIET seconds
# (default 2) or the program has exited.
e2e_dismiss_error_boxes() {
    local quiet=${1:-2} deadline
    deadline=$(e2e_deadline "$quiet")
    while e2e_before "$deadline" && e2e_program_running; do
        if e2e_find_box Error >/dev/null; then
            e2e_dismiss_visible_error_boxes || return 1
            deadline=$(e2e_deadline "$quiet")
        fi
        sleep "$E2E_POLL"
    done
}

# Prints the id of the program's window, found by its class.
e2e_program_window() { e2e_xdotool search --class '^Wrenfield$' | head -n1; }

e2e_window_title() {
    local id
    id=$(e2e_program_window) && [ -n "$id" ] && e2e_xdotool getwindowname "$id"
}

# Waits until the program window's title matches the extended regular
# expression PATTERN, dismissing "Error" boxes meanwhile; the title is left in
# E2E_TITLE. Not to be called in a subshell, which would lose the box count.
e2e_wait_title() {
    local pattern=$1 timeout=$2 deadline title=
    deadline=$(e2e_deadline "$timeout")
    while e2e_before "$deadline"; do
        e2e_dismiss_visible_error_boxes || return 1
        title=$(e2e_window_title)
        if [ -n "$title" ] && echo "$title" | grep -Eq -- "$pattern"; then
            E2E_TITLE=$title
            return 0
        fi
        e2e_program_running || { echo "the program exited before a title matched $pattern" >&2; return 1; }
        sleep "$E2E_POLL"
    done
    echo "no title matched $pattern within $timeout s (last: \"$title\")" >&2
    return 1
}

# The physics step is the reciprocal of the last second's frame count, so a
# flight launched after a first second of only a few frames (a busy machine,
# the sanitizers) takes steps too coarse to fly and crashes at once. Waits
# until the title shows at least ten frames a second.
e2e_wait_flying_pace() {
    e2e_wait_title '^Current Frames Per Second: [1-9][0-9]+$' "$1"
}

# Focuses the program window and taps KEY (an X keysym name such as Escape, Up, l).
e2e_key() {
    local id
    id=$(e2e_program_window)
    [ -n "$id" ] || { echo "no program window for key $1" >&2; return 1; }
    e2e_xdotool windowfocus "$id" key "$1"
}

# Holds KEY down for SECONDS: polled keys need it held over at least two frames.
e2e_hold_key() {
    local key=$1 seconds=$2 id
    id=$(e2e_program_window)
    [ -n "$id" ] || { echo "no program window for key $key" >&2; return 1; }
    e2e_xdotool windowfocus "$id" keydown "$key" || return 1
    sleep "$seconds"
    e2e_xdotool keyup "$key"
}

# Saves the whole screen as a PNG.
e2e_screenshot() { e2e_x_client import -window root "PNG:$1"; }

# Brightest channel value (0 to 1) in the rectangle WxH+X+Y of a screenshot.
e2e_brightest() { convert "$1" -crop "$2" +repage -format '%[fx:maxima]' info:; }

# Number of pixels that differ between two screenshots in the rectangle WxH+X+Y.
e2e_changed_pixels() {
    compare -metric AE "$1[$3]" "$2[$3]" null: 2>&1
}

# Clicks the left button at (X, Y) of the window with ID.
e2e_click() { e2e_xdotool mousemove --window "$1" "$2" "$3" click 1; }

# Waits up to TIMEOUT for the program to exit; its exit status becomes ours.
e2e_wait_exit() {
    local timeout=$1 deadline status
    deadline=$(e2e_deadline "$timeout")
    while e2e_program_running; do
        e2e_before "$deadline" || { echo "the program still runs after $timeout s" >&2; return 124; }
        sleep "$E2E_POLL"
    done
    wait "$E2E_PROGRAM_PID"
    status=$?
    E2E_PROGRAM_PID=
    return $status
}

# The window geometry as "X Y WIDTH HEIGHT" (client area, absolute position).
e2e_window_geometry() {
    e2e_xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                             /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}

# ---- Reading the picture: text, colours, changes ---------------------------

# Saves the whole screen as PPM, which is written in a twentieth of the time
# a PNG takes: quick enough to catch a moment of a flight.
e2e_grab() { e2e_x_client import -window root "PPM:$1"; }

# Text is drawn in pure white. The generated pictures have no pixel above 248
# in all three channels, and texturing only blends them, so a pixel at 250 or
# more in every channel is text.
E2E_TEXT_LEVEL=98%

# Number of text pixels in the rectangle WxH+X+Y of a screenshot.
e2e_text_pixels() {
    convert "$1" -crop "$2" +repage -channel RGB -threshold "$E2E_TEXT_LEVEL" +channel \
        -separate -evaluate-sequence min -format '%[fx:round(mean*w*h)]' info:
}

# Grabs the screen into FILE until the rectangle WxH+X+Y shows text (WANT
# "text") or none ("clear"), for up to TIMEOUT seconds. FILE keeps the
# screenshot that matched.
e2e_wait_text() {
    local file=$1 area=$2 want=$3 timeout=$4 deadline pixels=
    deadline=$(e2e_deadline "$timeout")
    while e2e_before "$deadline"; do
        e2e_grab "$file" || return 1
        pixels=$(e2e_text_pixels "$file" "$area")
        case $want in
            text) [ "$pixels" -gt 0 ] && return 0 ;;
            clear) [ "$pixels" -eq 0 ] && return 0 ;;
        esac
        e2e_program_running || { echo "the program exited while waiting for $want in $area" >&2; return 1; }
        sleep "$E2E_POLL"
    done
    echo "no $want in $area within $timeout s (last: $pixels text pixels)" >&2
    return 1
}

# Grabs the screen into FILE until its rectangle WxH+X+Y differs from the
# same rectangle of the screenshot REFERENCE (WANT "differs") or matches it
# pixel for pixel ("matches"), for up to TIMEOUT seconds. FILE keeps the
# screenshot that matched; the number of differing pixels is left in
# E2E_CHANGED.
E2E_CHANGED=
e2e_wait_picture() {
    local reference=$1 file=$2 area=$3 want=$4 timeout=$5 deadline
    deadline=$(e2e_deadline "$timeout")
    while e2e_before "$deadline"; do
        e2e_grab "$file" || return 1
        E2E_CHANGED=$(e2e_changed_pixels "$reference" "$file" "$area")
        case $want in
            differs) [ "$E2E_CHANGED" -gt 0 ] && return 0 ;;
            matches) [ "$E2E_CHANGED" -eq 0 ] && return 0 ;;
        esac
        e2e_program_running || { echo "the program exited while waiting until $area $want" >&2; return 1; }
        sleep "$E2E_POLL"
    done
    echo "$area never $want within $timeout s (last: $E2E_CHANGED pixels differ)" >&2
    return 1
}

# Mean red, green and blue (0 to 255) of the rectangle WxH+X+Y, as "R G B".
e2e_mean_colour() {
    convert "$1" -crop "$2" +repage -scale '1x1!' -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]' info:
}

# Number of pixels of the colour COLOUR (such as "rgb(178,0,0)", not black)
# in the rectangle WxH+X+Y of a screenshot: for what is drawn in a plain
# colour without a picture. Every other pixel is blackened first, then the
# matching ones whitened.
e2e_colour_pixels() {
    convert "$1" -crop "$2" +repage -alpha off -fuzz 1% -fill black +opaque "$3" -fill white -opaque "$3" \
        -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

# Presses KEY down in the program window, or lets it go, to hold it across
# several screenshots; e2e_hold_key does both around a fixed time.
e2e_key_down() {
    local id
    id=$(e2e_program_window)
    [ -n "$id" ] || { echo "no program window for key $1" >&2; return 1; }
    e2e_xdotool windowfocus "$id" keydown "$1"
}
e2e_key_up() { e2e_xdotool keyup "$1"; }

# With ZEPHYR_SCREENSHOT_DIR set, saves the window area (800 by 600 at the top
# left of the screen) of a screenshot there as NAME.png, for the README.
e2e_keep_picture() {
    [ -n "$ZEPHYR_SCREENSHOT_DIR" ] || return 0
    mkdir -p "$ZEPHYR_SCREENSHOT_DIR" &&
        convert "$1" -crop 800x600+0+0 +repage -strip "PNG:$ZEPHYR_SCREENSHOT_DIR/$2.png"
}

# Sleeps until TIME (seconds since the epoch, as e2e_deadline gives), if it
# is still to come: for moments counted from an event, such as a launch.
e2e_sleep_until() { sleep "$(awk -v now="$(e2e_now)" -v until="$1" 'BEGIN { w = until - now; print (w > 0 ? w : 0) }')"; }
