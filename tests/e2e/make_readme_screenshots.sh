#!/bin/bash
# Remakes the README pictures doc/free-flight.png and doc/race.png from a
# flight and a race of the whole-program tests, and doc/site-NAME.png of
# every other flying site.
# Usage: make_readme_screenshots.sh [BUILD_DIR], BUILD_DIR configured with
# cmake (default: build in the project folder).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-$root/build}")
cmake --build "$build" --target zephyr zephyr_data
export ZEPHYR_SCREENSHOT_DIR=$root/doc
bash "$here/windowed_flight.sh" "$build/zephyr" "$build/data"
bash "$here/race_start.sh" "$build/zephyr" "$build/data"
for site in airfield slope woods; do
    bash "$here/site_picture.sh" "$build/zephyr" "$build/data/sites/$site" "$site"
done
echo "pictures in $ZEPHYR_SCREENSHOT_DIR: free-flight.png race.png site-airfield.png site-slope.png site-woods.png"
