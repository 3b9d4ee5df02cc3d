#!/bin/bash
# The README's scripted recipes at every flying site, the delivered field
# first, one site after another in one run: the first landing, the hands-off
# launch and a race, each as zephyr_readme_pilot flies and reports it.
#
# Usage: bench/site_pilots.sh [BUILD_DIR] [TRIES]   (defaults: build-bench, 20)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-bench}" 2>/dev/null && pwd) || { echo "no build folder ${1:-}" >&2; exit 2; }
tries=${2:-20}
pilot=$build/bench/zephyr_readme_pilot
[ -x "$pilot" ] || { echo "no $pilot: build the zephyr_readme_pilot target" >&2; exit 2; }

folders=("$build/data")
for folder in "$build"/data/sites/*/; do
    [ -f "$folder/Terrain.raw" ] && folders+=("${folder%/}")
done
status=0
for folder in "${folders[@]}"; do
    name=$(sed -n 's/^name //p' "$folder/Site.txt")
    echo "== ${name:-$folder}"
    "$pilot" "$folder" first-landing "$tries" || status=1
    "$pilot" "$folder" hands-off 2 || status=1
    "$pilot" "$folder" race 1 rate=0 || status=1
done
exit "$status"
