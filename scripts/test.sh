#!/usr/bin/env bash
# Installs what the tests need, builds Zephyr twice (plain, and with
# AddressSanitizer + UndefinedBehaviorSanitizer), runs every test in both,
# the whole-program tests under Xvfb included, and fuzzes the BMP decoder
# for 60 s, the settings reader for 30 s and the flight recording reader for 20 s.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-packages.sh --tests

echo "== plain build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest -j"$jobs" -LE e2e --output-on-failure)
(cd build && ctest -j4 -L e2e --output-on-failure)

echo "== Debian package, built, checked, unpacked and flown"
tests/package/installed_package_test.sh

echo "== fuzzing"
tests/fuzz/run_fuzzers.sh 60 30 20

echo "== sanitizer build"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPHYR_SANITIZE=ON -DZEPHYR_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/leak_suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-sanitize && ctest -j"$jobs" -LE e2e --output-on-failure)
(cd build-sanitize && ctest -j4 -L e2e --output-on-failure)

