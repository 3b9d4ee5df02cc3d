#!/bin/bash
# The README's recipes flown by the pilot that sees only the drawn picture
# (bench/seeing_pilot/), each at 60 frames a second and uncapped: the first
# landing and the landing after R, the circuit without aids, and the circuit
# with the trainer flown by its approach cue.
#
# Usage: bench/seeing_pilots.sh [BUILD_DIR] [TRIES]   (defaults: build-test, 20)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-test}" 2>/dev/null && pwd) || { echo "no build folder ${1:-}" >&2; exit 2; }
tries=${2:-20}
pilot=$build/bench/zephyr_seeing_pilot
[ -x "$pilot" ] || { echo "no $pilot: build the zephyr_seeing_pilot target" >&2; exit 2; }
# One rasteriser thread a try: the pilot flies six tries at once.
export LP_NUM_THREADS=1
status=0
"$pilot" "$build/data" first-landing "$tries" || status=1
"$pilot" "$build/data" relaunch-holding-1 "$tries" || status=1
"$pilot" "$build/data" circuit "$tries" || status=1
"$pilot" "$build/data" trainer-circuit "$tries" cutoncue=1 || status=1
exit "$status"
