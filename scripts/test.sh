#!/usr/bin/env bash
# Installs what the tests need, builds Zephyr twice (plain, and with
# AddressSanitizer + UndefinedBehaviorSanitizer), runs every test in both,
# the whole-program tests under Xvfb included, and fuzzes the BMP decoder
# for 60 s, the settings reader for 30 s, the flight recording reader for
# 20 s and the flying of what it accepts for 30 s. Its build folders are its
# own (build-test, build-sanitize), so what scripts/fly.sh left in build/
# cannot switch the tests off, and every option it relies on is set here.
#   scripts/test.sh [unit|e2e|sanitize|fuzz|package]
# A part runs alone: unit (the plain build's unit tests), e2e (its
# whole-program tests), package, fuzz, or sanitize (the sanitizer build's
# tests of both kinds). With none, all five run, in that order.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# A whole-program test times what it sees on the screen, and each program
# needs about a core to itself to keep its pace: on a machine with fewer than
# four cores, no more run at once than there are cores.
e2e_jobs=$((jobs < 4 ? jobs : 4))

part=${1:-all}
case $part in
    all | unit | e2e | sanitize | fuzz | package) ;;
    *)
        echo "usage: scripts/test.sh [unit|e2e|sanitize|fuzz|package]" >&2
        exit 2
        ;;
esac
wants() { [ "$part" = all ] || [ "$part" = "$1" ]; }
# Each step's time in the log, so that a slow one shows where it is.
step_started=$SECONDS
step_done() {
    echo "== $1: $((SECONDS - step_started)) s"
    step_started=$SECONDS
}

scripts/install-packages.sh --tests
step_done "packages installed"

if wants unit || wants e2e; then
    echo "== plain build"
    cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPHYR_TESTS=ON -DZEPHYR_BENCH=ON \
        -DZEPHYR_SANITIZE=OFF >/dev/null
    cmake --build build-test -j"$jobs"
    step_done "plain build"
fi
if wants unit; then
    (cd build-test && ctest -j"$jobs" -LE e2e --no-tests=error --output-on-failure)
    step_done "unit tests"
fi
if wants e2e; then
    (cd build-test && ctest -j"$e2e_jobs" -L e2e --no-tests=error --output-on-failure)
    step_done "whole-program tests"
fi

if wants package; then
    echo "== Debian package, built, checked, unpacked and flown"
    tests/package/installed_package_test.sh
    step_done "package"
fi

if wants fuzz; then
    echo "== fuzzing"
    tests/fuzz/run_fuzzers.sh 60 30 20 30
    step_done "fuzzing"
fi

if wants sanitize; then
    echo "== sanitizer build"
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPHYR_TESTS=ON -DZEPHYR_BENCH=OFF \
        -DZEPHYR_SANITIZE=ON >/dev/null
    cmake --build build-sanitize -j"$jobs"
    step_done "sanitizer build"
    # GCC 12's AddressSanitizer watches __tls_get_addr to learn where each
    # library's thread-local block lies, and takes a block that starts 16 bytes
    # into a page for one of glibc 2.19's, reading its start and size from the 16
    # bytes in front. Our glibc takes those blocks from malloc, so those bytes are
    # the allocator's own chunk header: when LLVM's block (Mesa's llvmpipe) lands
    # there, the leak check at exit scans a range from near address 0 and its
    # tracer dies ("Tracer caught signal 11"). Where it lands follows from every
    # allocation before it, so the tests it hits change with the core count.
    # Without the watch the blocks are still scanned as the heap chunks they are;
    # it only takes roots away, so it can add leak reports but never hide one.
    export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0"
    export LSAN_OPTIONS="suppressions=$PWD/tests/leak_suppressions.txt:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    (cd build-sanitize && ctest -j"$jobs" -LE e2e --no-tests=error --output-on-failure)
    step_done "sanitizer build's unit tests"
    (cd build-sanitize && ctest -j"$e2e_jobs" -L e2e --no-tests=error --output-on-failure)
    step_done "sanitizer build's whole-program tests"
fi
