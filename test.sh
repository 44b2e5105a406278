#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs the test suite.
# With --asan, builds and runs the suite under the address and undefined-behaviour sanitizers instead.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
preset=release
if [ "${1:-}" = "--asan" ]; then preset=asan; fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export HN_AUDIO="${HN_AUDIO:-off}"
ctest --preset "$preset"
