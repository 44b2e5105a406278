#!/bin/sh
# Bakes the per-camera visibility data of the shipped scenes: generates them, bakes with hn-bake (build it
# first), and generates them again so they carry the baked numbers.
set -e
cd "$(dirname "$0")/../.."
BAKE=${HN_BAKE:-build/release/tools/hn-bake}
mkdir -p assets/visibility
python3 tools/scenes/night.py
"$BAKE" --scene 2 --fixed assets/visibility/RoomNight.fixed.json
"$BAKE" --scene 5 --fixed assets/visibility/CustomNight.fixed.json
python3 tools/scenes/night.py
