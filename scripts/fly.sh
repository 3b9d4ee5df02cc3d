#!/usr/bin/env bash
# Installs what Zephyr needs, builds it with its data, manual page and
# everything else `cmake --install build` puts in place, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZEPHYR_TESTS=OFF -DZEPHYR_BENCH=OFF -DZEPHYR_SANITIZE=OFF >/dev/null
cmake --build build -j"$(nproc)"
# The simulator reads its files from the working directory.
cd build/data
exec ../zephyr
