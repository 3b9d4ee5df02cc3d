#!/bin/sh
# Renders the program's SVG icon at SIDE by SIDE pixels and writes it as a C++
# source of RGBA bytes, top row first, for the window icon: the program reads
# nothing outside its working directory, so the icon is compiled in.
#   make_window_icon.sh SVG SIDE OUTPUT.cpp   (needs rsvg-convert and pngtopam)
set -eu
svg=$1 side=$2 out=$3
pam=$out.pam
# What came out is checked rather than the renderer's status: a renderer that
# gave another size or no colour would otherwise compile into a short array.
rsvg-convert -w "$side" -h "$side" "$svg" | pngtopam -alphapam >"$pam" || true
refuse() {
    echo "make_window_icon.sh: $*" >&2
    rm -f "$pam"
    exit 1
}
header=$(sed -n '1,/^ENDHDR$/p' "$pam" | tr '\n' ' ')
field() { echo " $header" | sed -n "s/.* $1 \([0-9]*\) .*/\1/p"; }
width=$(field WIDTH) height=$(field HEIGHT) depth=$(field DEPTH) maxval=$(field MAXVAL)
if [ -z "$width" ] || [ -z "$height" ] || [ -z "$depth" ]; then
    refuse "rsvg-convert gave no picture for $svg"
fi
if [ "$width" != "$side" ] || [ "$height" != "$side" ] || [ "$depth" != 4 ] || [ "$maxval" != 255 ]; then
    refuse "the icon rendered from $svg is $width by $height with $depth channels of $maxval levels," \
        "not $side by $side with 4 channels of 255 levels"
fi
# The pixels are the last bytes of the PAM file, after its text header.
bytes=$((side * side * 4))
{
    echo "// Made by make_window_icon.sh from $(basename "$svg"); not to be edited."
    echo '#include "platform/sdl/sdl_shared.h"'
    echo "const int WINDOW_ICON_SIDE = $side;"
    echo "const unsigned char WINDOW_ICON_RGBA[] = {"
    tail -c "$bytes" "$pam" | od -An -v -tx1 | sed 's/ \([0-9a-f][0-9a-f]\)/0x\1,/g'
    echo "};"
} >"$out.part"
rm -f "$pam"
mv "$out.part" "$out"
