#!/bin/bash
# On the desktop: the window carries the program's icon (the installed SVG
# icon, pixel for pixel as the build renders it), and data files named in
# other letter case, as picture sets made on other systems are, are found.
# Usage: desktop_icon_and_names.sh BINARY DATA_DIR SVG_ICON
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/checks.sh"
binary=$(realpath "$1")
data=$2
svg=$3
[ -d "$data" ] || e2e_fail "no data folder $data"
for tool in rsvg-convert pngtopam; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is not installed"
done
SIDE=64

renamed=$E2E_WORK_DIR/renamed
cp -r "$data" "$renamed"
mv "$renamed/acfront.bmp" "$renamed/ACFRONT.BMP"
mv "$renamed/Terrain.raw" "$renamed/TERRAIN.RAW"
mv "$renamed/Zephyr.ini" "$renamed/zephyr.INI"

e2e_start_display
e2e_run_program "$binary" "$renamed"
e2e_answer_box Options Escape 20 || e2e_fail "the full-screen question was not answered No"
e2e_wait_title '^Current Frames Per Second: [0-9]+$' 20 || e2e_fail "no frame rate in the title"
[ "$E2E_ERROR_BOX_COUNT" -eq 0 ] || e2e_fail "$E2E_ERROR_BOX_COUNT error boxes for files named in other letter case"

# _NET_WM_ICON: width, height, then one ARGB number a pixel, top row first.
e2e_x_client xprop -id "$(e2e_program_window)" -notype -f _NET_WM_ICON 32c _NET_WM_ICON |
    sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' >"$E2E_WORK_DIR/icon.txt"
[ "$(sed -n 1,2p "$E2E_WORK_DIR/icon.txt" | tr '\n' ' ')" = "$SIDE $SIDE " ] ||
    e2e_fail "no $SIDE by $SIDE window icon: $(head -c 200 "$E2E_WORK_DIR/icon.txt")"
rsvg-convert -w "$SIDE" -h "$SIDE" "$svg" | pngtopam -alphapam | tail -c $((SIDE * SIDE * 4)) | od -An -v -tu1 |
    tr -s ' ' '\n' | grep . | paste - - - - |
    awk '{ printf "%.0f\n", (($4 * 256 + $1) * 256 + $2) * 256 + $3 }' >"$E2E_WORK_DIR/expected.txt"
tail -n +3 "$E2E_WORK_DIR/icon.txt" | cmp -s - "$E2E_WORK_DIR/expected.txt" ||
    e2e_fail "the window icon is not the program's icon"

e2e_quit_by_escape
echo "PASS: the window shows the program's icon; files in other letter case were found"
