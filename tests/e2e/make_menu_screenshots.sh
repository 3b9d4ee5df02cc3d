#!/bin/bash
# Remakes the pictures of the menu's pages, doc/menu.png and
# doc/menu-PAGE.png, from the whole-program test of the menu.
# Usage: make_menu_screenshots.sh [BUILD_DIR], BUILD_DIR configured with
# cmake (default: build in the project folder).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-$root/build}")
cmake --build "$build" --target zephyr zephyr_data
export ZEPHYR_SCREENSHOT_DIR=$root/doc
bash "$here/menu.sh" "$build/zephyr" "$build/data"
echo "pictures in $ZEPHYR_SCREENSHOT_DIR: menu.png and menu-PAGE.png of aids view mode flights site controls keys"
