"""Scene 1's per-camera rendering and lightmaps: adds (or replaces) the root object "SchoolRendering" with
RoomSchoolVisibility and RoomSchoolRenderChunks to assets/scenes/day.json, and gives its static renderers
their baked lightmaps.

Targets are the scene's static renderers (a MeshFilter and MeshRenderer, or a rigid mesh node of a model,
active from the start, nothing on them or above them that moves or animates them); blockers are the static
walls, floors and ceilings among them (boxes); chunks group the other static props of one material (and one
model and one lightmap page) by 12 m squares of each storey. A prop's far mesh is its model's mesh in
models/far/ (simplified by hn-bake --far-meshes) where that one has fewer triangles, with the lightmap uvs of
the prop's own lightmap mesh; boxes are their own far mesh. Models with levels of detail are left out of the
chunks: their LOD group already picks a level by distance. The numbers come from hn-bake
(tools/bake/bake_scenes.sh runs the whole round): the table in assets/visibility/school.hnvis, the chunks'
matrices in assets/visibility/day.chunks.json, and the lightmaps (pages assets/lightmaps/school-N.png; per
static renderer its lightmap mesh, page and scale-offset) in assets/visibility/day.lightmaps.json. The
school's fixed lamps and the dusk are baked lights ("Mixed": in the lightmaps, and real-time light for what
has none, such as doors and people).

Run: python3 tools/bake/school_rendering.py (after the school's generator), or call post_process()."""

import json
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "scenes"))
from bakedata import ASSETS, IDENTITY, baked_component, read_baked  # noqa: E402

OBJECT = "SchoolRendering"
DATA = "visibility/school.hnvis"
CHUNKS_FILE = "day.chunks.json"
LIGHTMAPS_FILE = "day.lightmaps.json"
# Roots whose lights stand still and stay on: they are baked.
BAKED_LIGHT_ROOTS = {"Dusk", "School", "Rooms", "Lights", "Grounds", "Street"}
# Components that move, animate, hide or replace what they sit on (or under): such renderers are not static.
MOVERS = {"Animator", "Animation", "Rigidbody", "LODGroup", "CharacterController", "NavMeshAgent", "Door",
          "autoDoorScript", "objTakeInteractive", "shkafHide", "GetKey", "DoorKey", "falseObjectTime",
          "SkinnedMeshRenderer", "Outline", "Canvas"}
BLOCKER = re.compile(r"^(Wall|Floor|Ceiling|Roof|RoomWall|HallWall|EndWall|StairWall|Corr(West|East)|Divider|"
                     r"UnderRamp|Landing|Slab)", re.I)
CHUNK_SQUARE = 12.0
STOREY = 5.2
MAX_SOURCES = 32


def comps(o):
    return o.get("components", [])


def comp_of(o, t):
    return next((c for c in comps(o) if c.get("type") == t), None)


_glb_cache = {}


def glb_json(model):
    """The glTF JSON of a model asset ("models/x.glb")."""
    if model not in _glb_cache:
        with open(os.path.join(ASSETS, model), "rb") as f:
            data = f.read()
        length = struct.unpack("<I", data[12:16])[0]
        _glb_cache[model] = json.loads(data[20:20 + length])
    return _glb_cache[model]


def has_lods(model):
    """True when the import gives the model an LOD group (top nodes named "<name>_LOD<i>")."""
    g = glb_json(model)
    nodes = g.get("nodes", [])
    tops = g.get("scenes", [{"nodes": list(range(len(nodes)))}])[g.get("scene", 0)].get("nodes", [])
    return any(re.search(r"_LOD\d+$", nodes[i].get("name", "")) for i in tops)


def far_mesh(mesh):
    """The far mesh named for a model mesh ("models/x.glb#mesh<i>" -> "models/far/x.glb#mesh<i>") when that
    file holds it with fewer triangles, else the mesh itself. For a lightmap mesh ("lightmap:<t>:<mesh>") it
    is "lightmap:<t>:<mesh>|<far mesh>": the far mesh with the near one's lightmap uvs, so the prop's lightmap
    rectangle serves both."""
    if str(mesh).startswith("lightmap:"):
        head, source = ":".join(mesh.split(":", 2)[:2]), source_mesh(mesh)
        far = far_mesh(source)
        return mesh if far == source else "%s:%s|%s" % (head, source, far)
    if "#mesh" not in mesh:
        return mesh
    model, part = mesh.split("#")
    far_model = "models/far/" + os.path.basename(model)
    if not os.path.exists(os.path.join(ASSETS, far_model)):
        return mesh
    i = int(part[len("mesh"):])

    def indices(g):
        if i >= len(g.get("meshes", [])):
            return None
        return sum(g["accessors"][p["indices"]]["count"] for p in g["meshes"][i]["primitives"] if "indices" in p)

    near, far = indices(glb_json(model)), indices(glb_json(far_model))
    return "%s#%s" % (far_model, part) if near and far and far < near else mesh


def model_parts(model):
    """(node path, mesh name, material names) of every rigid mesh node of a model, named as the engine names
    the objects it makes of them (a missing name is node<i>, "/" becomes "_", repeated siblings get _2...)."""
    g = glb_json(model)
    nodes = g.get("nodes", [])
    meshes = g.get("meshes", [])
    out = []

    def walk(indices, prefix):
        seen = {}
        for i in indices:
            n = nodes[i]
            name = (n.get("name") or "node%d" % i).replace("/", "_")
            seen[name] = seen.get(name, 0) + 1
            if seen[name] > 1:
                name = "%s_%d" % (name, seen[name])
            path = prefix + name
            if "mesh" in n and "skin" not in n:
                mats = [model + "#material%d" % p["material"] if "material" in p else "mat:#ffffff"
                        for p in meshes[n["mesh"]]["primitives"]]
                out.append((path, model + "#mesh%d" % n["mesh"], mats, n.get("translation", [0, 0, 0])))
            walk(n.get("children", []), path + "/")

    scenes = g.get("scenes", [{"nodes": list(range(len(nodes)))}])
    walk(scenes[g.get("scene", 0)].get("nodes", []), "")
    return out


def source_mesh(name):
    """The mesh a lightmap mesh ("lightmap:<tx>,<ty>,<tz>:<mesh>") was made from; other names as they are."""
    if str(name).startswith("lightmap:"):
        return name.split(":", 2)[2]
    return name


def static_renderers(objects):
    """Every static renderer, depth first in file order: {"ref", "name", "mesh", "materials", "pos",
    "primitive", "obj", "path"}; a model's rigid mesh nodes count too (referenced as "#<model object
    id>/<node path>", "path" the node path, "mesh" its source mesh)."""
    out = []

    def walk(objs, parent_pos, moving, active):
        for o in objs:
            t = o.get("transform", {})
            p = t.get("position", [0, 0, 0])
            # Only translations are followed: positions here only sort props into chunks.
            pos = [parent_pos[i] + p[i] for i in range(3)]
            mov = moving or any(c.get("type") in MOVERS for c in comps(o)) or "instance" in o
            act = active and o.get("active", True)
            mf, mr = comp_of(o, "MeshFilter"), comp_of(o, "MeshRenderer")
            if not mov and act and "id" in o:
                if mf and mr and mr.get("enabled", True) and "mesh" in mf:
                    out.append({"ref": "#" + o["id"], "name": o.get("name"), "mesh": mf["mesh"],
                                "materials": mr.get("materials") or mr.get("sharedMaterials") or [], "pos": pos,
                                "primitive": source_mesh(mf["mesh"]) == "prim:cube", "obj": o, "path": None})
                if "model" in o:
                    lods = has_lods(o["model"])
                    for path, mesh, mats, tr in model_parts(o["model"]):
                        out.append({"ref": "#%s/%s" % (o["id"], path), "name": path.split("/")[-1], "mesh": mesh,
                                    "materials": mats, "pos": [pos[i] + tr[i] for i in range(3)],
                                    "primitive": False, "lod": lods, "obj": o, "path": path})
            walk(o.get("children", []), pos, mov, act)

    walk(objects, [0, 0, 0], False, True)
    return out


def mark_baked_lights(objects):
    """The lights of the still, always-on roots become baked ("Mixed") lights; others stay real-time."""
    def walk(objs, baked):
        for o in objs:
            for c in comps(o):
                if c.get("type") == "Light":
                    if baked and o.get("active", True):
                        c["lightmapBakeType"] = "Mixed"
                    else:
                        c.pop("lightmapBakeType", None)
            still = baked and o.get("active", True) and not any(c.get("type") in MOVERS for c in comps(o))
            walk(o.get("children", []), still)

    for o in objects:
        walk([o], o.get("name") in BAKED_LIGHT_ROOTS)


def apply_lightmaps(objects, statics):
    """Sets each static renderer's lightmap mesh, page and scale-offset from the baked file when it matches
    the renderers by order and name, and clears them otherwise. Returns the pages' texture names."""
    baked = baked_component(read_baked(LIGHTMAPS_FILE), OBJECT)
    fits = baked is not None and [r["name"] for r in baked["renderers"]] == [s["name"] for s in statics]
    for i, s in enumerate(statics):
        entry = baked["renderers"][i] if fits and baked["renderers"][i]["index"] >= 0 else None
        o = s["obj"]
        if s["path"] is None:
            mf, mr = comp_of(o, "MeshFilter"), comp_of(o, "MeshRenderer")
            mf["mesh"] = entry["mesh"] if entry else source_mesh(mf["mesh"])
            if entry:
                mr["lightmapIndex"] = entry["index"]
                mr["lightmapScaleOffset"] = entry["scaleOffset"]
            else:
                mr.pop("lightmapIndex", None)
                mr.pop("lightmapScaleOffset", None)
            s["mesh"] = mf["mesh"]
        else:
            overrides = o.setdefault("set", {})
            overrides.pop(s["path"] + ":MeshFilter", None)
            overrides.pop(s["path"] + ":MeshRenderer", None)
            if entry:
                overrides[s["path"] + ":MeshFilter"] = {"mesh": entry["mesh"]}
                overrides[s["path"] + ":MeshRenderer"] = {"lightmapIndex": entry["index"],
                                                          "lightmapScaleOffset": entry["scaleOffset"]}
                s["mesh"] = entry["mesh"]
            if not overrides:
                del o["set"]
        s["lightmap"] = (entry["index"], entry["scaleOffset"]) if entry else (-1, [1, 1, 0, 0])
    pages = baked["lightmaps"] if fits else []
    for o in objects:
        c = comp_of(o, "RenderSettings")
        if c is not None:
            if pages:
                c["lightmaps"] = pages
            else:
                c.pop("lightmaps", None)
    return pages


def build(objects):
    """The SchoolRendering object for these scene objects (their lightmap fields set on the way)."""
    mark_baked_lights(objects)
    statics = static_renderers(objects)
    apply_lightmaps(objects, statics)
    blockers = [r for r in statics if r["primitive"] and BLOCKER.match(r["name"] or "")]
    walls = {r["ref"] for r in blockers}
    groups = {}
    for r in statics:
        # Walls, floors and ceilings stay single: other props lie flush with them, and which of two faces in
        # one plane shows depends on the order they are drawn in.
        # A level of a model with an LOD group is drawn only when the group picks it: combining it would draw
        # every level at once.
        if r["ref"] in walls or len(r["materials"]) != 1 or r.get("lod"):
            continue
        src = source_mesh(r["mesh"])
        key = (r["materials"][0], src.split("#")[0] if "#" in src else "prim",
               int(r["pos"][0] // CHUNK_SQUARE), int(r["pos"][2] // CHUNK_SQUARE), int(r["pos"][1] // STOREY),
               r["lightmap"][0])
        groups.setdefault(key, []).append(r)
    chunks = []
    for key in sorted(groups, key=lambda k: (k[4], k[2], k[3], k[0], k[1], k[5])):
        props = groups[key]
        for i in range(0, len(props), MAX_SOURCES):
            part = props[i:i + MAX_SOURCES]
            if len(part) >= 2:
                chunks.append((key[0], key[5], part))
    baked = baked_component(read_baked(CHUNKS_FILE), OBJECT)
    out = []
    for ci, (material, lightmap, props) in enumerate(chunks):
        bc = baked["chunks"][ci] if baked and ci < len(baked["chunks"]) else None
        fits = bc is not None and [s["name"] for s in bc["sources"]] == [p["name"] for p in props]
        sources = []
        for i, p in enumerate(props):
            sources.append({"renderer": p["ref"], "nearMesh": p["mesh"], "farMesh": far_mesh(p["mesh"]),
                            "matrix": bc["sources"][i]["matrix"] if fits else IDENTITY,
                            "lightmapST": p["lightmap"][1]})
        out.append({"sources": sources, "material": material, "lightmapIndex": lightmap})
    vis = {"type": "RoomSchoolVisibility", "targets": [t["ref"] for t in statics],
           "blockers": [b["ref"] for b in blockers]}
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
