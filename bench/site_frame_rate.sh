#!/bin/bash
# The frame rate at every flying site against the delivered field's, side by
# side in one run: bench/frame_rate.sh at each site in turn, ROUNDS times
# round, each figure as a share of the floor program measured beside it (so
# that the machine's load, which moves both, cancels), then each site's mean
# share against the field's; and the CPU time a frame takes, which other work
# on the machine moves less, against the field's as a frame rate would be.
#
# Usage: bench/site_frame_rate.sh [BUILD_DIR] [ROUNDS]   (defaults: build-bench, 2)
# Exit status: 0 every site within 10 % of the field, 1 one is not, 2 the
# measurement failed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-bench}" 2>/dev/null && pwd) || { echo "no build folder ${1:-}" >&2; exit 2; }
rounds=${2:-2}
TOLERANCE=10 # percent

sites=(field)
for folder in "$build"/data/sites/*/; do
    [ -f "$folder/Terrain.raw" ] && sites+=("$(basename "$folder")")
done
folder_of() { if [ "$1" = field ]; then echo "$build/data"; else echo "$build/data/sites/$1"; fi; }

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for ((round = 1; round <= rounds; round++)); do
    for site in "${sites[@]}"; do
        output=$(BENCH_DATA=$(folder_of "$site") bash "$here/frame_rate.sh" "$build" 2>&1)
        share=$(echo "$output" | sed -n 's/^ratio: *\([0-9.]*\)%.*/\1/p')
        fps=$(echo "$output" | sed -n 's/^zephyr: *\([0-9.]*\) frames.*/\1/p')
        cpu=$(echo "$output" | sed -n 's/^cpu a frame: zephyr \([0-9.]*\) ms.*/\1/p')
        if [ -z "$share" ]; then
            echo "$output" >&2
            echo "FAILED: no figures at $site" >&2
            exit 2
        fi
        echo "round $round  $site: $fps frames/s, $share% of the floor's, $cpu ms of CPU a frame ($(cut -d' ' -f1 /proc/loadavg) load)"
        echo "$site $share $cpu" >>"$results"
    done
done

missed=0
field_share=$(awk '$1 == "field" { s += $2; n++ } END { printf "%.2f", s / n }' "$results")
field_cpu=$(awk '$1 == "field" { s += $3; n++ } END { printf "%.3f", s / n }' "$results")
for site in "${sites[@]}"; do
    share=$(awk -v site="$site" '$1 == site { s += $2; n++ } END { printf "%.2f", s / n }' "$results")
    ratio=$(awk -v s="$share" -v f="$field_share" 'BEGIN { printf "%.1f", 100 * s / f }')
    ok=$(awk -v r="$ratio" -v t="$TOLERANCE" 'BEGIN { print (r >= 100 - t) }')
    [ "$ok" -eq 1 ] || missed=1
    cpu=$(awk -v site="$site" '$1 == site { s += $3; n++ } END { printf "%.3f", s / n }' "$results")
    cpu_ratio=$(awk -v c="$cpu" -v f="$field_cpu" 'BEGIN { printf "%.1f", 100 * f / c }')
    echo "$site: $share% of the floor's frame rate, $ratio% of the field's (at least $((100 - TOLERANCE))%): $([ "$ok" -eq 1 ] && echo met || echo MISSED);" \
        "$cpu ms of CPU a frame, a rate $cpu_ratio% of the field's"
done
exit "$missed"
