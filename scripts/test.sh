#!/usr/bin/env bash
# Installs what the tests need, builds Zephyr twice (plain, and with
# AddressSanitizer + UndefinedBehaviorSanitizer), runs every test in both,
# the whole-program tests under Xvfb included, and fuzzes the BMP decoder
# for 60 s, the settings reader for 30 s and the flight recording reader for
# 20 s. Its build folders are its own (build-test, build-sanitize), so what
# scripts/fly.sh left in build/ cannot switch the tests off, and every option
# it relies on is set here.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-packages.sh --tests

echo "== plain build"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPHYR_TESTS=ON -DZEPHYR_BENCH=ON \
    -DZEPHYR_SANITIZE=OFF >/dev/null
cmake --build build-test -j"$jobs"
(cd build-test && ctest -j"$jobs" -LE e2e --no-tests=error --output-on-failure)
(cd build-test && ctest -j4 -L e2e --no-tests=error --output-on-failure)

echo "== Debian package, built, checked, unpacked and flown"
tests/package/installed_package_test.sh

echo "== fuzzing"
tests/fuzz/run_fuzzers.sh 60 30 20

echo "== sanitizer build"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPHYR_TESTS=ON -DZEPHYR_BENCH=OFF \
    -DZEPHYR_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/leak_suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# LeakSanitizer's tracer crashes in Mesa's threads at the end of these two on
# 2 cores; they run under the address and undefined-behaviour checks without it.
tracer_crashes='^SceneryAids\.(TheShadowLiesOnSlopingGround|TheCloseUpFillsTheTopLeftCornerWhileTheModelLooksSmall)$'
(cd build-sanitize && ctest -j"$jobs" -LE e2e -E "$tracer_crashes" --no-tests=error --output-on-failure)
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest -R "$tracer_crashes" --no-tests=error --output-on-failure)
(cd build-sanitize && ctest -j4 -L e2e --no-tests=error --output-on-failure)

