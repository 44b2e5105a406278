#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target hungry-nights
exec build/release/app/hungry-nights "$@"
