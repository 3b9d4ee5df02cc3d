#!/bin/bash
# The command-line options, without a display: --help names every option and
# every flying key of the README's table, --version the project's version, an
# unknown option is one line on standard error and exit code 2, output that
# cannot be written is exit code 1, the joystick tools end well with no
# joystick attached, --bests says what is kept (a lesson's too), and --replay refuses what is
# no flight recording, a FIFO at once.
# Usage: options.sh BINARY VERSION README
set -u
source "$(dirname "$0")/checks.sh"
binary=$1
version=$2
readme=$3
work=$(mktemp -d /tmp/zephyr-options.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Runs the binary with no display and no joystick setup of the user's.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$work/config" \
        XDG_STATE_HOME="$work/state" timeout 20 "$binary" "$@" </dev/null >"$work/out" 2>"$work/err"
}

# The same, writing its standard output.
program() {
    run "$@"
    local status=$?
    cat "$work/out"
    return "$status"
}

e2e_check_options fail "$version" program

run --help
[ ! -s "$work/err" ] || fail "--help wrote to standard error: $(cat "$work/err")"
# The first column of the README's key table, e.g. "Up / Down arrows".
keys=$(awk '/^\| Key \| Does \|/ { table = 1; next } table && /^\|---/ { next } table && /^\|/ {
    split($0, cells, "|"); gsub(/^ +| +$/, "", cells[2]); print cells[2]; next } table { exit }' "$readme")
[ -n "$keys" ] || fail "no key table found in $readme"
while IFS= read -r key; do
    grep -qF -- "$key" "$work/out" || fail "--help does not show the key \"$key\""
done <<<"$keys"

for wrong in --fly -x race "--help --version" "--no-sound --race"; do
    # shellcheck disable=SC2086 # the last case is two words on purpose
    run $wrong
    status=$?
    [ "$status" -eq 2 ] || fail "\"$wrong\": exit status $status, not 2"
    [ ! -s "$work/out" ] || fail "\"$wrong\": wrote to standard output"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "\"$wrong\": not one line on standard error: $(cat "$work/err")"
    last=${wrong##* }
    grep -qF -- "\"$last\"" "$work/err" || fail "\"$wrong\": the error does not name $last: $(cat "$work/err")"
done

# --lesson takes one lesson's number, 1 to 7; anything else is one line and 2.
for wrong in "--lesson" "--lesson 0" "--lesson 8" "--lesson 1x" "--lesson 1 2"; do
    # shellcheck disable=SC2086 # the cases are words on purpose
    run $wrong
    status=$?
    [ "$status" -eq 2 ] || fail "\"$wrong\": exit status $status, not 2"
    [ ! -s "$work/out" ] || fail "\"$wrong\": wrote to standard output"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "\"$wrong\": not one line on standard error: $(cat "$work/err")"
done
# --lessons lists the seven and the solo line, from no progress at all.
run --lessons || fail "--lessons: exit status $?"
[ "$(grep -c '^[1-7]\. .*: not flown$' "$work/out")" -eq 7 ] || fail "--lessons: not seven lessons not flown: $(cat "$work/out")"
grep -qx 'Solo: 0 of 7 lessons passed without the trainer.' "$work/out" || fail "--lessons: no solo line: $(cat "$work/out")"

# --replay needs a flight file; one that is no recording is refused with its
# reason before any window, with or without --check.
run --replay
[ $? -eq 2 ] || fail "--replay without a file: exit status not 2"
grep -q "needs a flight file" "$work/err" || fail "--replay without a file says \"$(cat "$work/err")\""
echo "not a flight" >"$work/notes.zflight"
for check in --check ""; do
    # shellcheck disable=SC2086 # no second word when there is no --check
    run --replay "$work/notes.zflight" $check
    status=$?
    [ "$status" -eq 2 ] || fail "--replay of a text file $check: exit status $status, not 2"
    grep -q "notes.zflight: not a Zephyr flight recording" "$work/err" ||
        fail "--replay of a text file $check says \"$(cat "$work/err")\""
done
# A FIFO (or a device) is refused at once, not waited on for a writer; the
# timeout's 124 would say it waited.
mkfifo "$work/pipe.zflight"
for check in --check ""; do
    # shellcheck disable=SC2086 # no second word when there is no --check
    run --replay "$work/pipe.zflight" $check
    status=$?
    [ "$status" -eq 2 ] || fail "--replay of a FIFO $check: exit status $status, not 2"
    [ "$(cat "$work/err")" = "zephyr: $work/pipe.zflight: not a regular file" ] ||
        fail "--replay of a FIFO $check says \"$(cat "$work/err")\""
done
run --replay "$work/notes.zflight" --check --twice
[ $? -eq 2 ] || fail "--replay FILE --check --twice: exit status not 2"
grep -qF '"--twice"' "$work/err" || fail "--replay FILE --check --twice says \"$(cat "$work/err")\""

# --bests with none kept says so and succeeds; a damaged bests file is exit 1.
run --bests || fail "--bests with none kept: exit status not 0"
grep -q "^race *none yet" "$work/out" || fail "--bests with none kept says \"$(cat "$work/out")\""
grep -q "^lesson 3 Circuit: none yet$" "$work/out" || fail "--bests with no lesson kept says \"$(cat "$work/out")\""
# A lesson's kept best is listed with its result and where its recording is.
mkdir -p "$work/state/zephyr/bests"
cp "$(dirname "$readme")/tests/flights/lesson-7-pass.zflight" "$work/state/zephyr/bests/lesson.zflight"
printf 'lesson 7 = passed\nlesson 7 lap = 38.25\nlesson 7 recording = lesson.zflight\n' \
    >"$work/state/zephyr/bests/bests.txt"
run --bests || fail "--bests with a lesson kept: exit status not 0: $(cat "$work/err")"
grep -q "^lesson 7 Race lap: passed in 38.25 s, flown " "$work/out" &&
    grep -qx " *$work/state/zephyr/bests/lesson.zflight" "$work/out" &&
    grep -q "^lesson 1 Straight and level: none yet$" "$work/out" ||
    fail "--bests with a lesson kept says \"$(cat "$work/out")\""
echo "race = fast" >"$work/state/zephyr/bests/bests.txt"
run --bests
[ $? -eq 1 ] || fail "--bests of a damaged file: exit status not 1"
grep -q "zephyr: personal bests: .*line 1" "$work/err" || fail "--bests of a damaged file says \"$(cat "$work/err")\""

# Output that cannot be written is a failure, said on standard error.
for option in --help --version --joysticks --bests; do
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state2" \
        timeout 20 "$binary" "$option" </dev/null >/dev/full 2>"$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "$option into a full device: exit status $status, not 1"
    grep -q "cannot write" "$work/err" || fail "$option into a full device: standard error says \"$(cat "$work/err")\""
done

if ls /dev/input/js* >/dev/null 2>&1; then
    echo "SKIP: a joystick is attached; the no-joystick cases need none"
else
    run --joysticks || fail "--joysticks with none attached: exit status not 0"
    grep -q "No joystick is attached" "$work/out" || fail "--joysticks does not say none is attached"
    run --calibrate
    status=$?
    [ "$status" -eq 1 ] || fail "--calibrate with none attached: exit status not 1"
    grep -q "No joystick is attached" "$work/out" || fail "--calibrate does not say none is attached"
    [ ! -e "$work/config/zephyr/joystick.ini" ] || fail "--calibrate with none attached wrote a file"
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS: options"
