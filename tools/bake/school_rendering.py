"""Scene 1's per-camera rendering: adds (or replaces) the root object "SchoolRendering" with
RoomSchoolVisibility and RoomSchoolRenderChunks to assets/scenes/day.json.

Targets are the scene's static renderers (a MeshFilter and MeshRenderer of their own, active from the start,
nothing on them or above them that moves or animates them); blockers are the static walls, floors and
ceilings among them; chunks group the other static primitives of one material by 8 m squares of each
storey. The
numbers come from hn-bake (tools/bake/bake_scenes.sh runs the whole round): the table in
assets/visibility/school.hnvis, the chunks' matrices in assets/visibility/day.chunks.json.

Run: python3 tools/bake/school_rendering.py (after the school's generator), or call post_process()."""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
from bakedata import ASSETS, IDENTITY, baked_component, read_baked  # noqa: E402

OBJECT = "SchoolRendering"
DATA = "visibility/school.hnvis"
CHUNKS_FILE = "day.chunks.json"
# Components that move, animate, hide or replace what they sit on (or under): such renderers are not static.
MOVERS = {"Animator", "Animation", "Rigidbody", "LODGroup", "CharacterController", "NavMeshAgent", "Door",
          "autoDoorScript", "objTakeInteractive", "shkafHide", "GetKey", "DoorKey", "falseObjectTime",
          "SkinnedMeshRenderer", "Outline", "Canvas"}
BLOCKER = re.compile(r"^(Wall|Floor|Ceiling|Roof|RoomWall|HallWall|EndWall|StairWall|Corr(West|East)|Divider|"
                     r"UnderRamp|Landing|Slab)", re.I)
CHUNK_SQUARE = 8.0
STOREY = 5.2
MAX_SOURCES = 32


def comps(o):
    return o.get("components", [])


def comp_of(o, t):
    return next((c for c in comps(o) if c.get("type") == t), None)


def static_renderers(objects):
    """(object, world position) of every static renderer, depth first in file order."""
    out = []

    def walk(objs, parent_pos, moving, active):
        for o in objs:
            t = o.get("transform", {})
            p = t.get("position", [0, 0, 0])
            r = t.get("rotation")
            # Only translations are followed for placing chunks; rotation and scale only matter to the baker.
            pos = [parent_pos[i] + p[i] for i in range(3)]
            mov = moving or any(c.get("type") in MOVERS for c in comps(o)) or "instance" in o
            act = active and o.get("active", True)
            mf, mr = comp_of(o, "MeshFilter"), comp_of(o, "MeshRenderer")
            if mf and mr and not mov and act and "id" in o and mr.get("enabled", True) and "mesh" in mf:
                out.append((o, pos))
            walk(o.get("children", []), pos, mov, act)
            del r

    walk(objects, [0, 0, 0], False, True)
    return out


def build(objects, scene_uid=None):
    """The SchoolRendering object for these scene objects."""
    statics = static_renderers(objects)
    targets = [o for o, _ in statics]
    blockers = [o for o, _ in statics if BLOCKER.match(o.get("name", ""))
                and comp_of(o, "MeshFilter").get("mesh") == "prim:cube"]
    groups = {}
    walls = {id(b) for b in blockers}
    for o, pos in statics:
        # Walls, floors and ceilings stay single: other props lie flush with them, and which of two faces in
        # one plane shows depends on the order they are drawn in.
        if id(o) in walls:
            continue
        mr = comp_of(o, "MeshRenderer")
        mats = mr.get("materials") or mr.get("sharedMaterials") or []
        if len(mats) != 1 or not str(comp_of(o, "MeshFilter").get("mesh", "")).startswith("prim:"):
            continue
        key = (mats[0], int(pos[0] // CHUNK_SQUARE), int(pos[2] // CHUNK_SQUARE), int(pos[1] // STOREY))
        groups.setdefault(key, []).append(o)
    chunks = []
    for key in sorted(groups, key=lambda k: (k[3], k[1], k[2], k[0])):
        props = groups[key]
        for i in range(0, len(props), MAX_SOURCES):
            part = props[i:i + MAX_SOURCES]
            if len(part) >= 2:
                chunks.append((key[0], part))
    baked = baked_component(read_baked(CHUNKS_FILE), OBJECT)
    out = []
    for ci, (material, props) in enumerate(chunks):
        bc = baked["chunks"][ci] if baked and ci < len(baked["chunks"]) else None
        fits = bc is not None and [s["name"] for s in bc["sources"]] == [p["name"] for p in props]
        sources = []
        for i, p in enumerate(props):
            mesh = comp_of(p, "MeshFilter")["mesh"]
            sources.append({"renderer": "#" + p["id"], "nearMesh": mesh, "farMesh": mesh,
                            "matrix": bc["sources"][i]["matrix"] if fits else IDENTITY,
                            "lightmapST": bc["sources"][i]["lightmapST"] if fits else [1, 1, 0, 0]})
        out.append({"sources": sources, "material": material, "lightmapIndex": -1})
    vis = {"type": "RoomSchoolVisibility", "targets": ["#" + t["id"] for t in targets],
           "blockers": ["#" + b["id"] for b in blockers]}
    if os.path.exists(os.path.join(ASSETS, DATA)):
        vis["data"] = DATA
    oid = "schoolRendering"
    return {"id": oid, "name": OBJECT,
            "components": [vis, {"type": "RoomSchoolRenderChunks", "visibility": "#" + oid, "chunks": out}]}


def post_process(path=os.path.join(ASSETS, "scenes", "day.json")):
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    objects = [o for o in scene["objects"] if o.get("name") != OBJECT]
    objects.append(build(objects))
    scene["objects"] = objects
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")
    rendering = objects[-1]["components"]
    print("%s: %d targets, %d blockers, %d chunks" % (os.path.basename(path), len(rendering[0]["targets"]),
                                                      len(rendering[0]["blockers"]), len(rendering[1]["chunks"])))


if __name__ == "__main__":
    post_process()
