#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
# BUILD_DIR picks the build folder; extra arguments go to CMake.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
BUILD_DIR="$dir" "$root/scripts/build.sh" -DRB_WERROR=ON "$@"
# The window test needs an X server; xvfb-run gives it one.
cd "$dir"
xvfb-run -a -s "-screen 0 1024x768x24" ctest --output-on-failure -j"$(nproc)"
