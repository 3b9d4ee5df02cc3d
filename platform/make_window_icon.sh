#!/bin/sh
# Renders the program's SVG icon at SIDE by SIDE pixels and writes it as a C++
# source of RGBA bytes, top row first, for the window icon: the program reads
# nothing outside its working directory, so the icon is compiled in.
#   make_window_icon.sh SVG SIDE OUTPUT.cpp   (needs rsvg-convert and pngtopam)
set -eu
svg=$1 side=$2 out=$3
pam=$out.pam
rsvg-convert -w "$side" -h "$side" "$svg" | pngtopam -alphapam >"$pam"
# The pixels are the last bytes of the PAM file, after its text header.
bytes=$((side * side * 4))
{
    echo "// Made by make_window_icon.sh from $(basename "$svg"); not to be edited."
    echo '#include "platform/sdl_shared.h"'
    echo "const int WINDOW_ICON_SIDE = $side;"
    echo "const unsigned char WINDOW_ICON_RGBA[] = {"
    tail -c "$bytes" "$pam" | od -An -v -tx1 | sed 's/ \([0-9a-f][0-9a-f]\)/0x\1,/g'
    echo "};"
} >"$out.part"
rm -f "$pam"
mv "$out.part" "$out"
