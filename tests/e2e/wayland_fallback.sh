#!/bin/bash
# Where SDL's Wayland video cannot start (it crashes on weston 10 as it
# starts, a compositor hangs, WAYLAND_DISPLAY names no compositor) the
# program says so in one line and runs on X11 as if there were no Wayland;
# without an X display either it ends with its message that there is no
# display. A driver the user chose in SDL_VIDEODRIVER is taken untried.
# Usage: wayland_fallback.sh BINARY DATA_DIR
source "$(dirname "$0")/harness.sh"
binary=$1 data=$2
command -v weston >/dev/null || e2e_fail "weston is not installed"

weston_pid=
trap '[ -z "$weston_pid" ] || { kill -CONT "$weston_pid"; kill "$weston_pid"; wait "$weston_pid"; } 2>/dev/null; e2e_cleanup' EXIT

e2e_start_display
session=$E2E_WORK_DIR/session # weston's XDG_RUNTIME_DIR
mkdir -m 700 "$session"
export XDG_RUNTIME_DIR=$session
weston --no-config --backend=headless-backend.so --socket=weston-e2e >"$E2E_WORK_DIR/weston.log" 2>&1 &
weston_pid=$!
deadline=$(e2e_deadline 10)
until [ -S "$session/weston-e2e" ] && grep -q 'launching.*weston-desktop-shell' "$E2E_WORK_DIR/weston.log"; do
    e2e_before "$deadline" && e2e_alive "$weston_pid" ||
        { cat "$E2E_WORK_DIR/weston.log" >&2; e2e_fail "weston did not start"; }
    sleep "$E2E_POLL"
done

FALLBACK='^zephyr: not on Wayland \(WAYLAND_DISPLAY='

# The crash is SDL 2.26's on weston 10; where this SDL starts on this weston
# (later releases may), there is no crash to fall back from. The program's
# own trial, run by hand (it answers only its parent), tells which.
crash_case="SDL's Wayland video crashes on weston|weston-e2e|||x11|(crashed as it started|ended as it started)"
if WAYLAND_DISPLAY=weston-e2e "$binary" --try-wayland-video "$$" >/dev/null 2>&1 3>&-; then
    echo "SDL's Wayland video starts on this weston: no crash to fall back from, that case is left out"
    crash_case=
fi

# what | WAYLAND_DISPLAY | SDL_VIDEODRIVER | weston stopped | DISPLAY | the line's reason
cases=(
    ${crash_case:+"$crash_case"}
    "weston hangs|weston-e2e||stopped|x11|did not start within 2 s"
    "no compositor at WAYLAND_DISPLAY|nowhere-e2e|||x11|failed: "
    "the user chose X11|weston-e2e|x11||x11|"
    "no compositor and no X display|nowhere-e2e|||none|"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r what wayland driver stopped x11 reason <<<"$entry"
    [ -z "$stopped" ] || kill -STOP "$weston_pid"
    settings=(WAYLAND_DISPLAY="$wayland")
    [ -z "$driver" ] || settings+=(SDL_VIDEODRIVER="$driver")
    if [ "$x11" = none ]; then
        start=$(e2e_now)
        (cd "$E2E_WORK_DIR" && exec env -u DISPLAY "${settings[@]}" timeout 10 "$binary") >"$E2E_STDOUT" 2>"$E2E_STDERR"
        status=$?
        seconds=$(awk -v start="$start" -v now="$(e2e_now)" 'BEGIN { printf "%.1f", now - start }')
        [ "$status" -ne 124 ] && [ "$status" -ne 0 ] || e2e_fail "$what: exit status $status"
        grep -q 'no display' "$E2E_STDERR" || e2e_fail "$what: standard error does not say there is no display"
        ! grep -Eq "$FALLBACK" "$E2E_STDERR" || e2e_fail "$what: a line on X11 without an X display"
        echo "$what: exit status $status after $seconds s, \"$(grep 'no display' "$E2E_STDERR")\""
        continue
    fi
    export "${settings[@]}"
    e2e_run_program "$binary" "$data"
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
    e2e_answer_box Options Escape 20 || e2e_fail "$what: no full-screen question on the X server"
    e2e_wait_title 'Frames Per Second' 20 || e2e_fail "$what: no window on the X server"
    [ -z "$stopped" ] || kill -CONT "$weston_pid"
    e2e_key Escape || e2e_fail "$what: Escape could not be typed"
    e2e_wait_exit 10
    status=$?
    [ "$status" -eq 0 ] || e2e_fail "$what: exit status $status after Escape"
    lines=$(grep -Ec "$FALLBACK" "$E2E_STDERR")
    if [ -n "$reason" ]; then
        [ "$lines" -eq 1 ] || e2e_fail "$what: $lines lines saying the program is not on Wayland, not 1"
        grep -E "$FALLBACK$wayland\): SDL's Wayland video $reason.*; on X11 \(DISPLAY=$DISPLAY\) instead$" \
            "$E2E_STDERR" >/dev/null || e2e_fail "$what: the line does not say \"$reason\" and X11 on $DISPLAY"
        echo "$what: $(grep -E "$FALLBACK" "$E2E_STDERR"); its window on X11, exit 0"
    else
        [ "$lines" -eq 0 ] || e2e_fail "$what: Wayland was tried: $(grep -E "$FALLBACK" "$E2E_STDERR")"
        echo "$what: on X11 untried, exit 0"
    fi
done
echo "PASS: a crashing, hung or missing Wayland gives X11 with one line, or no display without X"
