#!/bin/bash
# Started with standard input, output and error closed, as some launchers and
# cron start programs: the simulator still shows its frames and a stop signal
# still ends it, although it has a damaged joystick.ini to complain about;
# --calibrate with no standard input sees input that ended instead of waiting
# for ever; --help and --version with no standard output to write to fail
# (exit status 1, standard error says why) instead of losing their text.
# Usage: closed_streams.sh BINARY DATA_DIR VIRTUAL_JOYSTICK_LIBRARY
source "$(dirname "$0")/harness.sh"
binary=$(realpath "$1")
data=$2
joystick_library=$3
[ -d "$data" ] || e2e_fail "no data folder $data"

# Its one warning line went into whatever descriptor 2 had become.
export XDG_CONFIG_HOME=$E2E_WORK_DIR/config
mkdir -p "$XDG_CONFIG_HOME/zephyr"
echo "this is no joystick setup" >"$XDG_CONFIG_HOME/zephyr/joystick.ini"

e2e_start_display
(cd "$data" && exec "$binary" <&- >&- 2>&-) &
E2E_PROGRAM_PID=$!
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered"
e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "no frames with the standard streams closed"
kill -s TERM "$E2E_PROGRAM_PID"
e2e_wait_exit 3
status=$?
[ "$status" -eq 0 ] || e2e_fail "SIGTERM with the standard streams closed: exit status $status"

# The preloaded library gives the program a joystick to set up.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
ZEPHYR_TEST_JOYSTICK="Bench Radio" LD_PRELOAD=$(realpath "$joystick_library") \
    timeout 10 "$binary" --calibrate <&- >"$E2E_STDOUT" 2>"$E2E_STDERR"
status=$?
[ "$status" -ne 124 ] || e2e_fail "--calibrate with standard input closed still waited after 10 s"
[ "$status" -eq 1 ] || e2e_fail "--calibrate with standard input closed: exit status $status, not 1"
grep -q "Setting up joystick 0: Bench Radio" "$E2E_STDOUT" || e2e_fail "--calibrate did not find the joystick"
grep -q "nothing saved" "$E2E_STDOUT" || e2e_fail "--calibrate did not say that nothing was saved"

for option in --help --version; do
    "$binary" "$option" >&- 2>"$E2E_STDERR"
    status=$?
    [ "$status" -eq 1 ] || e2e_fail "$option with standard output closed: exit status $status, not 1"
    grep -q "^zephyr: cannot write to standard output" "$E2E_STDERR" ||
        e2e_fail "$option with standard output closed did not say it could not write"
done
echo "PASS: with its standard streams closed the program flies, stops on SIGTERM, --calibrate ends," \
    "and --help and --version fail"
