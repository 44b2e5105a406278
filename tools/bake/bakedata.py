"""Scene generators' side of the visibility baker (hn-bake): components whose baked numbers come from files
hn-bake writes next to the scenes. A generator declares what is to be baked (cameras and their places,
visuals, blockers, chunks); the numbers (matrices, hidden sets) are read back from the baked file when it
matches the declared lists by order and object names, and left empty otherwise (nothing is hidden, nothing
combined), so a scene changed since its last bake stays correct, only slower."""

import json
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]


def walk(objects):
    """Every object dict of a tree, depth first in file order."""
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def has_renderer(o):
    return any(c.get("type") == "MeshRenderer" for c in o.get("components", []))


def read_baked(name):
    path = os.path.join(ASSETS, "visibility", name)
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def baked_component(baked, object_name):
    for c in (baked or {}).get("components", []):
        if c.get("object") == object_name:
            return c
    return None


def fixed_camera_visibility(scene, object_name, views, visuals, blockers, baked_file):
    """A root object carrying RoomFixedCameraVisibility. views: [(camera object, world position)];
    visuals, blockers: objects with a MeshRenderer."""
    from scenekit import comp, obj, ref
    baked = baked_component(read_baked(baked_file), object_name)
    names = lambda entries: [e.get("name") for e in entries]  # noqa: E731
    fits = (baked is not None and names(baked["visuals"]) == [v["name"] for v in visuals]
            and names(baked["blockers"]) == [b["name"] for b in blockers]
            and [v.get("camera") for v in baked["views"]] == [c["name"] for c, _ in views])
    vis = [{"renderer": ref(v), "bakedTransform": baked["visuals"][i]["matrix"] if fits else IDENTITY}
           for i, v in enumerate(visuals)]
    blk = [{"renderer": ref(b), "bakedTransform": baked["blockers"][i]["matrix"] if fits else IDENTITY}
           for i, b in enumerate(blockers)]
    vws = [{"camera": ref(c), "bakedPosition": list(p), "hiddenIndices": baked["views"][i]["hidden"] if fits else []}
           for i, (c, p) in enumerate(views)]
    return obj(scene, object_name, [comp("RoomFixedCameraVisibility", views=vws, visuals=vis, blockers=blk)])


def school_rendering(scene, object_name, data_asset, targets, blockers, chunks, baked_file):
    """A root object carrying RoomSchoolVisibility (its table in `data_asset`, made by hn-bake --school) and
    RoomSchoolRenderChunks. chunks: [(material name, [prop objects with a MeshFilter and MeshRenderer],
    far mesh name or None)]; matrices and lightmap scale-offsets come from `baked_file` (hn-bake --chunks)."""
    from scenekit import comp, obj, ref
    oid = scene.uid(object_name)
    baked = baked_component(read_baked(baked_file), object_name)
    out = []
    for ci, (material, props, far) in enumerate(chunks):
        bc = baked["chunks"][ci] if baked and ci < len(baked["chunks"]) else None
        fits = bc is not None and [s["name"] for s in bc["sources"]] == [p["name"] for p in props]
        sources = []
        for i, p in enumerate(props):
            mesh = next(c["mesh"] for c in p["components"] if c.get("type") == "MeshFilter")
            sources.append({"renderer": ref(p), "nearMesh": mesh, "farMesh": far or mesh,
                            "matrix": bc["sources"][i]["matrix"] if fits else IDENTITY,
                            "lightmapST": bc["sources"][i]["lightmapST"] if fits else [1, 1, 0, 0]})
        out.append({"sources": sources, "material": material, "lightmapIndex": -1})
    has_data = os.path.exists(os.path.join(ASSETS, data_asset))
    vis = comp("RoomSchoolVisibility", targets=[ref(t) for t in targets], blockers=[ref(b) for b in blockers],
               **({"data": data_asset} if has_data else {}))
    return obj(scene, object_name, [vis, comp("RoomSchoolRenderChunks", visibility="#" + oid, chunks=out)],
               oid=oid)
