#!/usr/bin/env bash
# Installs what is missing, builds the game with its default data and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
game="$root/build/game/rodster"
if [ -x "$game" ]; then
  exec "$game"
fi
echo "Everything is built (libraries, tools, tests, benchmarks); the game program itself is not part of this build yet."
