#!/bin/sh
# Runs the data generator again into a folder of its own and compares every
# file it writes with the build's data folder: the same bytes on every run.
# Usage: check_same_every_run.sh ZEPHYR_MAKE_DATA DATA_DIR
set -eu
generator=$1 data=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$generator" "$folder"
cd "$folder"
count=0
for file in $(find . -type f | sort); do
    cmp "$file" "$data/$file"
    count=$((count + 1))
done
# The delivered field's eleven files and Site.txt, and each other site's nine.
[ "$count" -ge 12 ] || { echo "only $count files written" >&2; exit 1; }
echo "$count files the same"
