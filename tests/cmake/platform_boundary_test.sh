#!/usr/bin/env bash
# Only platform/ may include SDL, X11, FreeType, fontconfig or EGL: the core
# builds against platform/platform.h alone. Tests, benchmarks and the data
# tools may reach the libraries themselves.
set -euo pipefail
cd "$1"
leaks=$(find . -path './build*' -prune -o -path './.git' -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print |
  sed 's|^\./||' | grep -vE '^(platform|tests|bench|tools)/' |
  xargs grep -HnE '#[[:space:]]*include[[:space:]]*[<"](SDL|X11/|ft2build|freetype|fontconfig|EGL/)' || true)
if [ -n "$leaks" ]; then
  echo "FAIL: included outside platform/:"
  echo "$leaks"
  exit 1
fi
echo "PASS: the libraries are included only in platform/"
