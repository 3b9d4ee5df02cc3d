#!/bin/bash
# Lessons 1, 2, 4, 5 and 7 of the course flown by the pilot that sees only the
# drawn picture (bench/seeing_pilot/), without and with the trainer, each at
# 60 frames a second and uncapped, as the README's course section words them;
# then the random-key pilot at every lesson, which must pass none.
#
# Usage: bench/seeing_lessons.sh [BUILD_DIR] [TRIES] [RANDOM_TRIES]   (defaults: build-test, 20, 50)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-test}" 2>/dev/null && pwd) || { echo "no build folder ${1:-}" >&2; exit 2; }
tries=${2:-20}
random_tries=${3:-50}
pilot=$build/bench/zephyr_seeing_pilot
[ -x "$pilot" ] || { echo "no $pilot: build the zephyr_seeing_pilot target" >&2; exit 2; }
# One rasteriser thread a try: the pilot flies six tries at once.
export LP_NUM_THREADS=1
status=0
for lesson in 1 2 4 5 7; do
    for trainer in 0 1; do
        "$pilot" "$build/data" "lesson-$lesson" "$tries" "trainer=$trainer" || status=1
    done
done
for lesson in 1 2 3 4 5 6 7; do
    echo "random keys, lesson $lesson:"
    "$pilot" "$build/data" random-keys "$random_tries" rate=0 "lesson=$lesson" || status=1
done
exit "$status"
