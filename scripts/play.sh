#!/usr/bin/env bash
# Installs what is missing, builds the game with its default data and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
# The game runs from its folder, beside its data.
cd "$root/build/game"
exec ./rodster
