#!/usr/bin/env bash
# The folders of the program stand in layers, and a file includes only from
# the layers below its own (doc/HACKING.md draws the map). A folder's rank is
# its layer; within layer 2 the formats also stand in a row, each free to use
# the ones before it. The boundary's own headers (platform/*.h) hold no code
# of ours and may be included from anywhere; the backends beside them
# (platform/sdl, scripted, tape, freetype) stand in layer 3.
set -euo pipefail
cd "$1"

rank() {
  case "$1" in
    platform/posix) echo 10 ;;
    platform) echo 0 ;;
    flight) echo 20 ;;
    bmp) echo 21 ;;
    joystick_setup) echo 22 ;;
    terrain) echo 23 ;;
    platform/*) echo 30 ;;
    render | sound) echo 40 ;;
    aids | prefs | weather | radio | course) echo 50 ;;
    game) echo 60 ;;
    replay) echo 70 ;;
    menu) echo 80 ;;
    app) echo 90 ;;
    *) echo "" ;;
  esac
}

# The folder a path belongs to, as rank() names it.
folder_of() {
  case "$1" in
    platform/*/*) echo "${1%/*}" | cut -d/ -f1-2 ;;
    platform/*) echo platform ;;
    *) echo "${1%%/*}" ;;
  esac
}

failures=0
while IFS= read -r file; do
  from=$(folder_of "$file")
  from_rank=$(rank "$from")
  [ -n "$from_rank" ] || continue
  while IFS= read -r included; do
    to=$(folder_of "$included")
    [ "$to" = "$from" ] && continue
    to_rank=$(rank "$to")
    [ -n "$to_rank" ] || continue
    if [ "$to_rank" -ge "$from_rank" ]; then
      echo "FAIL: $file includes $included ($from may not include $to)"
      failures=$((failures + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -path './build*' -prune -o -path './.git' -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print |
  sed 's|^\./||' | grep -vE '^(tests|bench|tools)/' | sort)

if [ "$failures" -gt 0 ]; then
  echo "$failures includes run against the layers"
  exit 1
fi
echo "PASS: every include runs down the layers"
