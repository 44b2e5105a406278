#!/bin/sh
# Bakes the per-camera visibility data and the school's lightmaps of the shipped scenes: generates them,
# bakes with hn-bake (build it first), and generates them again so they carry the baked numbers.
set -e
cd "$(dirname "$0")/../.."
BAKE=${HN_BAKE:-build/release/tools/hn-bake}
mkdir -p assets/visibility
python3 tools/scenes/night.py
"$BAKE" --scene 2 --fixed assets/visibility/RoomNight.fixed.json
"$BAKE" --scene 5 --fixed assets/visibility/CustomNight.fixed.json
python3 tools/scenes/night.py
# Scene 1: the rendering object, the lightmaps of its static renderers (their meshes change, so they come
# first), the school table, the chunks' matrices and the props' far meshes, then the object again with them.
python3 tools/bake/school_rendering.py
mkdir -p assets/lightmaps
"$BAKE" --scene 1 --lightmaps assets/visibility/day.lightmaps.json --lightmap-prefix lightmaps/school
python3 tools/bake/school_rendering.py
"$BAKE" --scene 1 --school visibility/school.hnvis --chunks assets/visibility/day.chunks.json \
  --far-meshes models/far --layers 0.5,2.5,4.5,6.5,8.5 --height 2
python3 tools/bake/school_rendering.py
