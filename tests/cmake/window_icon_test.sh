#!/bin/bash
# The build step that compiles the window icon in: the SVG icon rendered at
# 64 by 64 gives 64 * 64 RGBA bytes; a renderer that gives another size, or
# grey instead of colour, or nothing, fails the step with a message naming what
# came out, and leaves no source behind to compile.
# Usage: window_icon_test.sh MAKE_WINDOW_ICON_SCRIPT SVG
set -u
script=$1
svg=$2
work=$(mktemp -d /tmp/zephyr-icon.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
real_renderer=$(command -v rsvg-convert) || { echo "FAIL: rsvg-convert is not installed" >&2; exit 1; }

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A renderer on the PATH ahead of the real one, doing what RENDER says.
use_renderer() {
    mkdir -p "$work/bin"
    printf '#!/bin/sh\n%s\n' "$1" >"$work/bin/rsvg-convert"
    chmod +x "$work/bin/rsvg-convert"
}

# The step's exit status; its messages are left in $work/err.
make_icon() { PATH="$work/bin:$PATH" sh "$script" "$svg" 64 "$work/icon.cpp" 2>"$work/err"; }

use_renderer "exec '$real_renderer' \"\$@\""
make_icon || fail "the real renderer: exit status not 0: $(cat "$work/err")"
bytes=$(grep -o '0x[0-9a-f][0-9a-f]' "$work/icon.cpp" | wc -l)
[ "$bytes" -eq $((64 * 64 * 4)) ] || fail "the real renderer: $bytes bytes, not $((64 * 64 * 4))"

# name @ renderer (the SVG is its fifth argument) @ what the message must say
while IFS='@' read -r name renderer said; do
    rm -f "$work/icon.cpp"
    use_renderer "$renderer"
    if make_icon; then
        fail "$name: the step succeeded"
    fi
    [ ! -e "$work/icon.cpp" ] || fail "$name: a source was left behind"
    grep -qF -- "$said" "$work/err" || fail "$name: the message does not say \"$said\": $(cat "$work/err")"
done <<CASES
too small@exec '$real_renderer' -w 48 -h 48 "\$5"@48 by 48
not square@exec '$real_renderer' -w 64 -h 32 "\$5"@64 by 32
grey@'$real_renderer' -w 64 -h 64 "\$5" | pngtopam -alphapam | pamchannel 0 3 -tupletype GRAYSCALE_ALPHA | pamtopng@2 channels
nothing@exit 1@no picture
CASES

[ "$failures" -eq 0 ] || exit 1
echo "PASS: the icon step checks the size and channels of what it renders"
