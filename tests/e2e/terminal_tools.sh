#!/bin/bash
# The joystick tools of the real binary, with a virtual joystick preloaded
# into it and no display: Ctrl-C (SIGINT) and SIGTERM end --joysticks and
# --calibrate at once with exit status 130, saving nothing; under nohup
# SIGHUP leaves --calibrate running; --calibrate fed a
# stream without line ends ends as if its input had, and with no place for
# joystick.ini it says so before the pilot does any work.
# Usage: terminal_tools.sh BINARY VIRTUAL_JOYSTICK_LIBRARY
set -u
binary=$1
joystick_library=$(realpath "$2")
work=$(mktemp -d /tmp/zephyr-tools.XXXXXX)
sleeper=
trap '[ -z "$sleeper" ] || kill "$sleeper" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
GRACE=2 # s a stop signal may take to end a tool

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# As from a terminal: the signals at their defaults (whatever the tests were
# started with), each tool its own job.
set -m
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
tool_env=(env --default-signal=HUP,INT,TERM -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$work/config"
    ZEPHYR_TEST_JOYSTICK="Bench Radio" LD_PRELOAD="$joystick_library")

# Waits up to 5 s for FILE to hold TEXT.
wait_for_text() {
    local file=$1 text=$2 tries
    for ((tries = 0; tries < 50; tries++)); do
        grep -qF -- "$text" "$file" && return 0
        sleep 0.1
    done
    return 1
}

for signal in INT TERM; do
    for case in "--joysticks@Axes of joystick 0" "--calibrate@1. Move both sticks"; do
        option=${case%%@*} prompt=${case#*@}
        # Input that stays open with nothing typed, as a terminal's does.
        mkfifo "$work/keyboard"
        sleep 60 >"$work/keyboard" &
        sleeper=$!
        "${tool_env[@]}" "$binary" "$option" <"$work/keyboard" >"$work/out" 2>"$work/err" &
        pid=$!
        if wait_for_text "$work/out" "$prompt"; then
            kill -s "$signal" "$pid"
            for ((tries = 0; tries < GRACE * 10; tries++)); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            if kill -0 "$pid" 2>/dev/null; then
                fail "$option still runs $GRACE s after SIG$signal"
                kill -9 "$pid"
            fi
            wait "$pid"
            status=$?
            [ "$status" -eq 130 ] || fail "$option, SIG$signal: exit status $status, not 130"
        else
            fail "$option showed no \"$prompt\": $(cat "$work/out" "$work/err")"
            kill -9 "$pid"
            wait "$pid"
        fi
        kill "$sleeper" 2>/dev/null
        wait "$sleeper" 2>/dev/null
        sleeper=
        rm -f "$work/keyboard"
    done
    grep -q "Stopped; nothing saved." "$work/out" || fail "--calibrate, SIG$signal: did not say nothing was saved"
    [ ! -e "$work/config/zephyr/joystick.ini" ] || fail "--calibrate, SIG$signal: a setup was saved"
done

# Under nohup SIGHUP was ignored when the tool started: it stays ignored,
# and the tool goes on until SIGTERM.
mkfifo "$work/keyboard"
sleep 60 >"$work/keyboard" &
sleeper=$!
: >"$work/out" # the prompt there is the earlier runs'
"${tool_env[@]}" nohup "$binary" --calibrate <"$work/keyboard" >"$work/out" 2>"$work/err" &
pid=$!
if wait_for_text "$work/out" "1. Move both sticks"; then
    kill -s HUP "$pid"
    sleep "$GRACE"
    if kill -0 "$pid" 2>/dev/null; then
        kill -s TERM "$pid"
        wait "$pid"
        status=$?
        [ "$status" -eq 130 ] || fail "--calibrate under nohup, SIGTERM after SIGHUP: exit status $status, not 130"
    else
        wait "$pid"
        fail "--calibrate under nohup ended on SIGHUP (exit status $?)"
    fi
else
    fail "--calibrate under nohup showed no prompt: $(cat "$work/out" "$work/err")"
    kill -9 "$pid"
    wait "$pid"
fi
kill "$sleeper" 2>/dev/null
wait "$sleeper" 2>/dev/null
sleeper=
rm -f "$work/keyboard"

"${tool_env[@]}" timeout -k 2 10 "$binary" --calibrate </dev/zero >"$work/out" 2>"$work/err"
status=$?
[ "$status" -ne 124 ] || fail "--calibrate </dev/zero still ran after 10 s"
[ "$status" -eq 1 ] || fail "--calibrate </dev/zero: exit status $status, not 1"
grep -q "Stopped; nothing saved." "$work/out" || fail "--calibrate </dev/zero did not say nothing was saved"

"${tool_env[@]}" env -u HOME -u XDG_CONFIG_HOME timeout -k 2 10 "$binary" --calibrate </dev/null >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "--calibrate with no HOME: exit status $status, not 1"
grep -q "no place for joystick.ini" "$work/out" || fail "--calibrate with no HOME did not say so: $(cat "$work/out")"
grep -q "^Neither XDG_CONFIG_HOME nor HOME is set, so there is no place for joystick.ini:" "$work/out" ||
    fail "--calibrate with no HOME did not say why: $(cat "$work/out")"

# A relative HOME counts as unset: nothing is looked up or saved in the
# folder the program started from, and the line says what is true.
mkdir -p "$work/started"
(cd "$work/started" && "${tool_env[@]}" env -u XDG_CONFIG_HOME HOME=pilot timeout -k 2 10 "$binary" --calibrate \
    </dev/null >"$work/out" 2>"$work/err")
status=$?
[ "$status" -eq 1 ] || fail "--calibrate with a relative HOME: exit status $status, not 1"
grep -q "^XDG_CONFIG_HOME is not set and HOME is not an absolute path, so there is no place for joystick.ini:" \
    "$work/out" || fail "--calibrate with a relative HOME did not say why: $(cat "$work/out")"
[ -z "$(ls -A "$work/started")" ] || fail "--calibrate with a relative HOME wrote $(ls -A "$work/started")"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: terminal tools"
