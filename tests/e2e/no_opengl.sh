#!/bin/bash
# Where no OpenGL window can be had (an X server without GLX, an 8-bit
# screen, Mesa's drivers missing), the program still asks its question, then
# exits 1 with one line on standard error that says what it could not get,
# why, and what to check. A machine without Mesa's drivers is stood for by
# NO_DRIVERS, a preload under which the OpenGL vendor libraries and drivers
# cannot be loaded (an empty LIBGL_DRIVERS_PATH no longer hides them on
# Mesa 24 and later); AddressSanitizer is told that it may come second.
# Usage: no_opengl.sh BINARY NO_DRIVERS
source "$(dirname "$0")/harness.sh"
binary=$(realpath "$1")
no_drivers=$(realpath "$2")
[ -f "$no_drivers" ] || e2e_fail "no preload at $2"
asan_options=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

# name | screen | more server arguments | environment of the program
cases=(
    "no GLX|1024x768x24|-extension GLX|"
    "8-bit screen|1024x768x8||"
    "no Mesa drivers|1024x768x24||LD_PRELOAD=$no_drivers ASAN_OPTIONS=$asan_options"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name screen server_args program_env <<<"$entry"
    E2E_SCREEN=$screen
    read -ra E2E_XVFB_ARGS <<<"$server_args"
    e2e_start_display
    (cd "$E2E_WORK_DIR" && exec env $program_env "$binary") >"$E2E_STDOUT" 2>"$E2E_STDERR" &
    E2E_PROGRAM_PID=$!
    e2e_answer_box Options Escape 20 || e2e_fail "$name: the full-screen question was not answered"
    e2e_wait_exit 10
    status=$?
    [ "$status" -eq 1 ] || e2e_fail "$name: exit status $status, not 1"
    ours=$(grep -c '^zephyr:' "$E2E_STDERR")
    [ "$ours" -eq 1 ] || e2e_fail "$name: $ours lines of ours on standard error, not one"
    line=$(grep '^zephyr:' "$E2E_STDERR")
    echo "$line" | grep -Eq '^zephyr: no OpenGL (window could be opened|context could be made) \(.+\); ' ||
        e2e_fail "$name: the line does not say what could not be had and why: $line"
    echo "$line" | grep -q 'X server with OpenGL' || e2e_fail "$name: the line does not say what to check: $line"
    echo "$line" | grep -q 'libgl1-mesa-dri' || e2e_fail "$name: the line does not name Mesa's package: $line"
    e2e_stop_display
    echo "$name: $line"
done
echo "PASS: no OpenGL, exit status 1 and one line of reasons, in ${#cases[@]} settings"
