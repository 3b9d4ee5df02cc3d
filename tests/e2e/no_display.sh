#!/bin/bash
# Without a display the program must not run invisibly: it exits non-zero
# within a few seconds and says why on standard error.
# Usage: no_display.sh BINARY
source "$(dirname "$0")/harness.sh"
binary=$1

# SDL_VIDEODRIVER too: it could name a driver that needs no display.
start=$(e2e_now)
(cd "$E2E_WORK_DIR" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$binary") \
    >"$E2E_STDOUT" 2>"$E2E_STDERR"
status=$?
seconds=$(awk -v start="$start" -v now="$(e2e_now)" 'BEGIN { printf "%.1f", now - start }')

[ "$status" -ne 124 ] || e2e_fail "still running after 10 s without a display"
[ "$status" -ne 0 ] || e2e_fail "exit status 0 without a display"
grep -q 'no display' "$E2E_STDERR" || e2e_fail "standard error does not say there is no display"
awk -v s="$seconds" 'BEGIN { exit !(s < 5) }' || e2e_fail "took $seconds s to give up"
echo "PASS: exit status $status after $seconds s: $(cat "$E2E_STDERR")"
