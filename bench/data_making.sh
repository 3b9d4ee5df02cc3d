#!/bin/bash
# The data generator's wall time on one core and on two, alternately in one
# run: it makes each site on a thread of its own, so two cores should take
# little more than half the time of one.
#
# Usage: bench/data_making.sh [BUILD_DIR] [ROUNDS]   (defaults: build-bench, 3)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-bench}" 2>/dev/null && pwd) || { echo "no build folder ${1:-}" >&2; exit 2; }
rounds=${2:-3}
maker=$build/tools/zephyr_make_data
[ -x "$maker" ] || { echo "no $maker: build the zephyr_make_data target" >&2; exit 2; }
command -v taskset > /dev/null || { echo "no taskset (util-linux) to hold the generator to its cores" >&2; exit 2; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# Milliseconds of wall time for one run held to the cores given.
run() {
    local start end
    start=$(date +%s%N)
    taskset -c "$1" "$maker" "$folder" || exit 1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

one=0 two=0
for round in $(seq "$rounds"); do
    a=$(run 0)
    b=$(run 0,1)
    echo "round $round: one core $a ms, two cores $b ms"
    one=$((one + a))
    two=$((two + b))
done
echo "two cores take $((two * 100 / one)) % of one core's time (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
