#!/bin/bash
# zephyr --ladder --html in a real browser: the page the ladder writes over
# real race recordings, whose file names hold markup, quotes, bytes that are
# no UTF-8 and a control character, renders in headless Chromium; its rows
# come in the ladder's order; and no name became markup: the only elements
# are the page's own. Chromium is not among the test packages (it is large):
# without one on PATH (or in ZEPHYR_CHROMIUM) the test is skipped.
# Usage: ladder_page.sh BINARY DATA_FOLDER SOURCE_FOLDER
set -u
binary=$1
data=$2
source=$3
SKIPPED=77 # ctest's mark for a test that could not run here
chromium=${ZEPHYR_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$chromium" ] || { echo "SKIP: no chromium on PATH"; exit $SKIPPED; }
work=$(mktemp -d /tmp/zephyr-ladder.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

mkdir "$work/cards" "$work/race"
cp "$data/race/Terrain.raw" "$data/race/Zephyr.ini" "$work/race/"
flights=$source/tests/flights
lap_name='2026-05-17_14-03-09_<em>lap & "quotes" '"'"'x'"'"'.zflight'
pylon_name=$'2026-05-18_09-00-00_\xff\xfe bytes \x01 ctrl.zflight'
refused_name='<img src=x onerror="document.title=1">.zflight'
cp "$flights/race-lap.zflight" "$work/cards/$lap_name" &&
    cp "$flights/race-crash-hit-a-pylon.zflight" "$work/cards/$pylon_name" &&
    echo "not a card" >"$work/cards/$refused_name" || exit 1

(cd "$work/race" && "$binary" --ladder ../cards --html "$work/ladder.html" >"$work/out" 2>"$work/err")
status=$?
[ "$status" -eq 1 ] || fail "--ladder with a refused card: exit status $status, not 1: $(cat "$work/err")"
[ -s "$work/ladder.html" ] || { echo "FAIL: no page written" >&2; exit 1; }
grep -q "<script" "$work/ladder.html" && fail "the page holds a script"

browse() {
    local root=()
    [ "$(id -u)" -eq 0 ] && root=(--no-sandbox) # Chromium will not start as root without it
    timeout 60 "$chromium" --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$work/profile" "${root[@]}" "$@" \
        "file://$work/ladder.html" 2>>"$work/chromium.log"
}
browse --dump-dom >"$work/dom.html" || fail "chromium could not load the page: $(tail -3 "$work/chromium.log")"
browse --window-size=800,600 --screenshot="$work/page.png" >/dev/null
[ -s "$work/page.png" ] || fail "chromium rendered no picture of the page"
if [ -s "$work/page.png" ]; then
    # Rendered: more than the blank page's one colour.
    colours=$(convert "$work/page.png" -format %k info:)
    [ "${colours:-0}" -gt 2 ] || fail "the page renders blank ($colours colours)"
fi

# The elements Chromium parsed: only the page's own, none from a name.
tags=$(grep -o '<[a-z][a-z0-9]*' "$work/dom.html" | sort -u | tr '\n' ' ')
[ "$tags" = "<b <body <h1 <h2 <head <html <li <meta <p <style <table <tbody <td <th <thead <title <tr <ul " ] ||
    fail "the page's elements are not its own: $tags"
grep -q '<title>Zephyr race ladder</title>' "$work/dom.html" || fail "a name changed the page's title"
# The names, as text, in the ladder's order: the lap first, then the race without a lap.
rows=$(grep -o '<tr><td class="number">[0-9]*</td>.*</tr>' "$work/dom.html")
[ "$(echo "$rows" | wc -l)" -eq 2 ] || fail "not two ranked rows: $rows"
echo "$rows" | sed -n 1p | grep -qF '&lt;em&gt;lap &amp; "quotes" '"'"'x'"'" ||
    fail "the first row is not the lap's, escaped: $(echo "$rows" | sed -n 1p)"
echo "$rows" | sed -n 1p | grep -q '>1 lap<' || fail "the first row has not its one lap"
echo "$rows" | sed -n 2p | grep -qF $'\xef\xbf\xbd\xef\xbf\xbd bytes \xef\xbf\xbd ctrl' ||
    fail "the second row's bytes are not replaced: $(echo "$rows" | sed -n 2p)"
grep -qF '<li><b>&lt;img src=x onerror="document.title=1"&gt;.zflight</b>: damaged' "$work/dom.html" ||
    fail "the refused card is not named as text: $(grep '<li>' "$work/dom.html")"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: ladder_page"
