"""Writes the winter gift hunt (scene 7, assets/scenes/winter.json) and its terrain
(assets/terrains/winter.json).

A snowed-in village at night on a terrain with pines and bare trees: three streets running east-west
(z = -25, 5, 35) joined by lanes (x = 0 and x = +-55), log houses along them, two of them open with warm
interiors, and the school's grounds to the north behind a fence. Twelve gifts are scattered along the
streets (the "waypStreet" points lie on the streets, so a gift moved along x stays on its street). Four
hungry characters wait in the village, each with a feeding volume and a hunger bar on the HUD; pie baskets
stand beside them and at the start, and the item inventory's pie slot throws. Collecting every gift opens
the school gate, where the win trigger stops the stopwatch ("recminwinter"/"recsecwinter").

The map is grouped by area for region-based hiding: `Outdoors` (terrain, streets, houses seen from the
street, lamps, trees), `Interiors` (the rooms of the open houses) and `SchoolArea` (fence, school, gate).

Run: python3 tools/scenes/winter.py (what ships is the JSON).
"""

import json
import math
import os

from chores import inventory_kit
from scenekit import (ASSETS, Scene, audio, box, button, call, canvas, comp, cylinder, directional_light, group,
                      image, label, mat, number, obj, pause_menu, point_light, rect_at, rect_fill, rect_tl, ref,
                      seeded, ui)

STREETS_Z = (-25, 5, 35)
POINT_XS = range(-40, 41, 10)
HOUSE_XS = (-42, -27, -12, 12, 27, 42)
OPEN_HOUSES = {(12, -16), (-27, 26)}  # house centres with interiors
START = [0, 0.05, 5]
SNOW = "#dfe6ef"
ROAD = "#b9c3cf"
LOG = "#5a4030"
WIND = "gen:noise:6:77:amp=0.09:a=1.5:r=1.5"
GIFT_SOUND = "gen:sweep:660:1320:0.25:amp=0.35:r=0.15"
FEED_SOUND = "gen:tone:392:0.18:amp=0.3:r=0.12"
WIN_SOUND = "gen:sweep:440:880:0.8:amp=0.4:r=0.4"

CHARACTERS = [  # name, model, position, yaw, flag, caption key, bar colour
    ("Kurbo", "hungry", [6, 0, 20], -90, "kurbo", "winter.kurbo", "#b04030"),
    ("Zoze", "zoze", [50, 0, -19], 180, "zoze", "winter.zoze", "#6d8250"),
    ("Teacher", "teacher", [6, 0, 59.6], 180, "uchilka", "winter.teacher", "#8a5aa0"),
    ("Dizevever", "dizevever", [-58, 0, 41], 90, "zuva", "winter.dizevever", "#7a7a9a"),
]
START_FILL = {"Kurbo": 0.8, "Zoze": 0.9, "Teacher": 1.0, "Dizevever": 0.85}
# The stopwatch and its triggers come with the modes' clocks; without them the map runs untimed.
HAVE_CLOCKS = os.path.exists(os.path.join(ASSETS, "..", "game", "modes", "timers.h"))
HUNGER_X = 0.001


def clocked(c):
    """A component of the modes' clocks, or nothing when they are not built."""
    return c if HAVE_CLOCKS else None  # per 0.2 s: a full bar lasts 200 s, a pie buys 10 s


class WinterScene(Scene):
    def __init__(self):
        super().__init__("Winter")
        self.templates = []

    def write(self, file):
        path = os.path.join(ASSETS, "scenes", file)
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"name": self.name, "include": self.includes, "templates": self.templates,
                       "objects": self.objects}, f, ensure_ascii=False, indent=1)
            f.write("\n")


def model(s, name, file, pos=None, rot=None, scale=None, components=(), children=(), active=True, tag=None,
          oid=None):
    o = obj(s, name, list(components), list(children), pos=pos, rot=rot, scale=scale, active=active, tag=tag,
            oid=oid)
    o["model"] = f"models/{file}.glb"
    return o


def solid(s, name, pos, size, colour, rot=None):
    """A box that the player cannot walk through."""
    return box(s, name, pos, size, colour, rot=rot, collider=True)


def wall(s, name, pos, size):
    """An invisible wall (the edge of the map)."""
    return obj(s, name, [comp("BoxCollider")], pos=pos, scale=size)


# ------------------------------------------------------------------------------------------ terrain

def write_terrain():
    """A 320 m square: flat snow where the village stands, rising into hills beyond it, with trees
    outside the streets and in the yards."""
    size, res = 320.0, 81
    half = size / 2
    heights = []
    for j in range(res):
        for i in range(res):
            x = -half + size * i / (res - 1)
            z = -half + 20 + size * j / (res - 1)
            dx = max(0.0, abs(x) - 70) / 60
            dz = max(0.0, max(z - 100, -60 - z)) / 60
            d = min(1.0, math.hypot(dx, dz))
            wobble = 0.5 + 0.5 * math.sin(x * 0.07) * math.cos(z * 0.05)
            heights.append(round(min(1.0, d * d * (0.6 + 0.4 * wobble)), 4))
    rng = seeded(7)
    trees = []

    def add(x, z, proto, scale):
        trees.append({"position": [round((x + half) / size, 5), 0, round((z + half - 20) / size, 5)],
                      "widthScale": round(scale, 3), "heightScale": round(scale * rng.uniform(0.9, 1.2), 3),
                      "rotation": round(rng.uniform(0, 6.28), 3), "prototypeIndex": proto})

    # A ring of forest round the village, thicker farther out.
    while len(trees) < 900:
        x, z = rng.uniform(-150, 150), rng.uniform(-120, 170)
        inside = -62 < x < 62 and -52 < z < 96
        if inside:
            continue
        add(x, z, 0 if rng.random() < 0.75 else 1, rng.uniform(0.8, 1.6))
    # Trees in the yards behind the houses (between the rows, away from streets and lanes).
    for zc in (-40, -10, 20, 48):
        for x in range(-50, 51, 7):
            if abs(x) < 5 or abs(abs(x) - 55) < 4:
                continue
            if rng.random() < 0.55:
                add(x + rng.uniform(-1.5, 1.5), zc + rng.uniform(-1.5, 1.5), 1 if rng.random() < 0.6 else 0,
                    rng.uniform(0.6, 1.0))
    data = {"size": [size, 24, size], "heightmapResolution": res, "heights": heights,
            "colors": {"low": SNOW, "high": "#f2f6fb", "steep": "#6d7884"},
            "treePrototypes": [{"prefab": "#winterPine"}, {"prefab": "#winterBare"}],
            "treeInstances": trees}
    path = os.path.join(ASSETS, "terrains", "winter.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, separators=(",", ":"))
        f.write("\n")
    return -half, -half + 20


# ------------------------------------------------------------------------------------------ outdoors

def street_lamp(s, x, z):
    return group(s, "Lamp", [
        cylinder(s, "Post", [0, 2, 0], [0.12, 2, 0.12], "#2a2c30"),
        box(s, "Head", [0, 4.1, 0], [0.35, 0.2, 0.35], "#cfe0ff", flags=("emissive",)),
        point_light(s, "Light", [0, 3.9, 0], "#b8cfff", intensity=1.1, rng=13),
    ], pos=[x, 0, z])


def closed_house(s, x, z, yaw):
    return model(s, "House", "house", pos=[x, 0, z], rot=[0, yaw, 0], components=[
        comp("BoxCollider", center=[0, 1.6, 0], size=[6.4, 3.2, 5.4])],
        children=[box(s, "RoofSnow", [0, 4.55, 0], [6.8, 0.12, 0.9], "#eef3f8")])


def open_house_shell(s, x, z, yaw):
    """A log house with a doorway on its street side (local +z), walls solid, and a snowy roof."""
    w, d, h = 7.0, 6.0, 3.0
    t = 0.25
    parts = [
        solid(s, "WallBack", [0, h / 2, -d / 2], [w, h, t], LOG),
        solid(s, "WallL", [-w / 2, h / 2, 0], [t, h, d], LOG),
        solid(s, "WallR", [w / 2, h / 2, 0], [t, h, d], LOG),
        solid(s, "FrontL", [-(w / 4 + 0.45), h / 2, d / 2], [w / 2 - 0.9, h, t], LOG),
        solid(s, "FrontR", [w / 4 + 0.45, h / 2, d / 2], [w / 2 - 0.9, h, t], LOG),
        box(s, "Lintel", [0, h - 0.3, d / 2], [1.8, 0.6, t], LOG),
        box(s, "Ceiling", [0, h + 0.05, 0], [w, 0.1, d], "#3a2a20"),
        box(s, "RoofN", [0, h + 0.9, -d / 4 - 0.1], [w + 0.6, 0.15, d / 2 + 0.9], "#e8eef5", rot=[-30, 0, 0]),
        box(s, "RoofS", [0, h + 0.9, d / 4 + 0.1], [w + 0.6, 0.15, d / 2 + 0.9], "#e8eef5", rot=[30, 0, 0]),
        box(s, "Window", [-2.2, 1.6, d / 2 + 0.13], [1.0, 0.8, 0.02], "#ffc860", flags=("emissive",)),
        box(s, "Step", [0, 0.08, d / 2 + 0.5], [1.6, 0.16, 0.8], "#4a3a2a"),
    ]
    return group(s, "HouseShell", parts, pos=[x, 0, z], rot=[0, yaw, 0])


def open_house_interior(s, x, z, yaw, n):
    """The warm room of an open house: floor, stove, table, bed, a lamp, and the stopwatch pause."""
    parts = [
        box(s, "Floor", [0, 0.02, 0], [6.5, 0.04, 5.5], "#6a4a32"),
        model(s, "Stove", "stove", pos=[-2.4, 0, -1.9], rot=[0, 90, 0], scale=0.8,
              components=[comp("BoxCollider", center=[0, 0.8, 0], size=[1.5, 1.6, 1.8])]),
        model(s, "Table", "desk", pos=[1.6, 0, -1.6], components=[comp("BoxCollider", center=[0, 0.4, 0],
                                                                         size=[1.2, 0.8, 0.6])]),
        model(s, "Chair", "chair", pos=[1.6, 0, -0.8], rot=[0, 180, 0]),
        solid(s, "Bed", [2.4, 0.3, 1.2], [1.2, 0.6, 2.2], "#7a2a24"),
        box(s, "Pillow", [2.4, 0.68, 2.0], [0.9, 0.16, 0.4], "#e0d8c8"),
        point_light(s, "Warmth", [-1.5, 2.4, -1.2], "#ffb060", intensity=1.4, rng=7),
        # In here the stopwatch rests; the step outside sets it going again.
        obj(s, "PauseClock", [comp("BoxCollider", isTrigger=True), clocked(comp("stopTimerTriggerKeyWinter", stop=True))],
            pos=[0, 1, -0.5], scale=[4, 2, 2.5]),
        obj(s, "ResumeClock", [comp("BoxCollider", isTrigger=True), clocked(comp("stopTimerTriggerKeyWinter", stop=False))],
            pos=[0, 1, 4.4], scale=[3, 2, 1.2]),
    ]
    return group(s, f"Room{n}", parts, pos=[x, 0, z], rot=[0, yaw, 0])


def build_outdoors(s):
    parts = [
        obj(s, "Terrain", [comp("Terrain", terrainData="terrains/winter.json", treeDistance=120)],
            pos=[-160, 0, -140]),
        obj(s, "Ground", [comp("BoxCollider", center=[0, -0.5, 0], size=[320, 1, 320])], pos=[0, 0, 20]),
        wall(s, "EdgeW", [-62, 3, 22], [1, 6, 150]),
        wall(s, "EdgeE", [62, 3, 22], [1, 6, 150]),
        wall(s, "EdgeS", [0, 3, -52], [126, 6, 1]),
        wall(s, "EdgeN", [0, 3, 98], [126, 6, 1]),
    ]
    for z in STREETS_Z:
        parts.append(box(s, "Street", [0, 0.01, z], [116, 0.02, 8], ROAD))
    for x in (-55, 0, 55):
        parts.append(box(s, "Lane", [x, 0.012, 5], [6, 0.02, 66], ROAD))
    parts.append(box(s, "Lane", [0, 0.012, 47], [6, 0.02, 16], ROAD))
    points = []
    for z in STREETS_Z:
        for x in POINT_XS:
            points.append(obj(s, "Point", [], pos=[x, 0.02, z], tag="waypStreet"))
    parts.append(group(s, "StreetPoints", points))
    houses = []
    for street in STREETS_Z:
        for side, yaw in ((-9, 0), (9, 180)):
            zc = street + side
            for x in HOUSE_XS:
                if (x, zc) in OPEN_HOUSES:
                    houses.append(open_house_shell(s, x, zc, yaw))
                else:
                    houses.append(closed_house(s, x, zc, yaw))
    parts.append(group(s, "Houses", houses))
    lamps = [street_lamp(s, x, z + 4.5) for z in STREETS_Z for x in (-34, 19, 48)]
    parts.append(group(s, "Lamps", lamps))
    # Fences of the yards, half-buried in snow.
    fences = []
    for z in (-47, 57):
        fences.append(solid(s, "Fence", [-30 if z < 0 else -33, 0.5, z], [50 if z < 0 else 52, 1.0, 0.1], "#3a2e26"))
        fences.append(solid(s, "Fence", [30 if z < 0 else 33, 0.5, z], [50 if z < 0 else 52, 1.0, 0.1], "#3a2e26"))
    parts.append(group(s, "Fences", fences))
    drifts = []
    rng = seeded(11)
    for _ in range(40):
        x, z = rng.uniform(-58, 58), rng.uniform(-48, 55)
        if any(abs(z - sz) < 5 for sz in STREETS_Z) or abs(x) < 4 or abs(abs(x) - 55) < 4:
            continue
        drifts.append(box(s, "Drift", [x, 0.0, z], [rng.uniform(1.5, 3.5), 0.5, rng.uniform(1, 2.5)], "#f0f4f9",
                          rot=[0, rng.uniform(0, 180), 0]))
    parts.append(group(s, "Drifts", drifts))
    return group(s, "Outdoors", parts, oid="outdoors")


def build_interiors(s):
    rooms = []
    for n, (x, z) in enumerate(sorted(OPEN_HOUSES)):
        yaw = 180 if any(z == st + 9 for st in STREETS_Z) else 0
        rooms.append(open_house_interior(s, x, z, yaw, n + 1))
    return group(s, "Interiors", rooms, oid="interiors")


def build_school(s, finish_id, win_id):
    """The school beyond the north fence: the yard behind an open gateway and the building, whose hall can
    be walked into (desks, lockers, a blackboard, cold lamps); the last gift lights the gateway."""
    wall_c, t = "#6a5a52", 0.25
    outside = [
        box(s, "Roof", [0, 8.2, 80], [41, 0.4, 15], "#e8eef5"),
        solid(s, "WallBack", [0, 4, 87], [40, 8, t], wall_c),
        solid(s, "WallW", [-20, 4, 80], [t, 8, 14], wall_c),
        solid(s, "WallE", [20, 4, 80], [t, 8, 14], wall_c),
        solid(s, "FrontW", [-10.7, 4, 73], [18.6, 8, t], wall_c),
        solid(s, "FrontE", [10.7, 4, 73], [18.6, 8, t], wall_c),
        solid(s, "FrontTop", [0, 5.6, 73], [2.8, 4.8, t], wall_c),
        box(s, "Porch", [0, 0.15, 71.5], [8, 0.3, 3], "#4a4440"),
        solid(s, "YardFenceW", [-33, 0.9, 62], [52, 1.8, 0.15], "#2a2a2e"),
        solid(s, "YardFenceE", [33, 0.9, 62], [52, 1.8, 0.15], "#2a2a2e"),
        box(s, "GatePostW", [-7, 1.2, 62], [0.3, 2.4, 0.3], "#3a3a40"),
        box(s, "GatePostE", [7, 1.2, 62], [0.3, 2.4, 0.3], "#3a3a40"),
        point_light(s, "PorchLight", [0, 3.2, 71], "#c8d8ff", intensity=0.8, rng=10),
    ]
    for i in range(8):
        for row in (0, 1):
            lit = (i * 3 + row) % 5 == 0
            x = -17 + i * 4.8
            if abs(x) < 2:
                continue
            outside.append(box(s, "Window", [x, 2.2 + row * 3.2, 72.84], [1.6, 1.4, 0.04],
                               "#ffd070" if lit else "#1a2230", flags=("emissive",) if lit else ()))
    inside = [
        box(s, "Floor", [0, 0.02, 80], [39.5, 0.04, 13.5], "#4a4238"),
        box(s, "Ceiling", [0, 3.6, 80], [39.5, 0.1, 13.5], "#2a2a2e"),
        box(s, "Blackboard", [0, 1.8, 86.8], [6, 1.6, 0.06], "#1a3a2a"),
        box(s, "Writing", [-1, 2.1, 86.76], [3, 0.06, 0.02], "#d8d8c8", flags=("emissive",)),
    ]
    for i, x in enumerate((-12, -6, 6, 12)):
        for zz in (79, 82.5):
            inside.append(model(s, "Desk", "desk", pos=[x, 0, zz], rot=[0, 180, 0], components=[
                comp("BoxCollider", center=[0, 0.4, 0], size=[1.2, 0.8, 0.6])]))
            inside.append(model(s, "Chair", "chair", pos=[x, 0, zz - 0.8]))
    for x in (-18.5, 18.5):
        for k in range(4):
            inside.append(model(s, "Locker", "locker", pos=[x, 0, 76 + k * 1.0], rot=[0, 90 if x < 0 else -90, 0],
                                components=[comp("BoxCollider", center=[0, 1, 0], size=[0.9, 2, 0.6])]))
    for x in (-12, 0, 12):
        inside.append(point_light(s, "HallLamp", [x, 3.3, 80], "#b8c8e8", intensity=1.1, rng=11))
        inside.append(box(s, "Tube", [x, 3.53, 80], [1.6, 0.05, 0.15], "#dce8ff", flags=("emissive",)))
    parts = [group(s, "Building", outside), group(s, "Inside", inside, oid="schoolInside")]
    # Switched on by the last gift: the gate lights up, the win trigger in front of it wakes, a hint says so.
    finish = group(s, "Finish", [
        obj(s, "Win", [comp("BoxCollider", isTrigger=True), clocked(comp("winTriggerWinter", winGame="#" + win_id))],
            pos=[0, 1, 59.6], scale=[8, 2, 3]),
        obj(s, "GateOpen", [comp("AudioSource", clip=WIN_SOUND, playOnAwake=True, volume=0.7)]),
        box(s, "Beacon", [0, 2.2, 62], [1.4, 0.25, 0.25], "#fff2c0", flags=("emissive",)),
        point_light(s, "Welcome", [0, 2.5, 59], "#ffd890", intensity=1.6, rng=14),
        canvas(s, "FinishHint", 12, [label(s, "Done", rect_at(0.5, 1, 110, -200, 720, 40), "winter.finish", size=22,
                                           bold=True, color="#ffe8a0")]),
    ], active=False, oid=finish_id)
    return group(s, "SchoolArea", parts + [finish], oid="schoolArea")


# ------------------------------------------------------------------------------------------ rendering

def renderer_refs(o, skip=()):
    """References to every renderer at or under a scene object: "#id" for an object with a MeshRenderer,
    "#id/<node path>" for the rigid mesh nodes of a model. Objects named in `skip` are left out."""
    import sys
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bake"))
    from school_rendering import model_parts
    out = []

    def walk(x):
        if x.get("name") in skip:
            return
        if any(c.get("type") == "MeshRenderer" for c in x.get("components", [])):
            out.append("#" + x["id"])
        if "model" in x:
            out.extend("#%s/%s" % (x["id"], part[0]) for part in model_parts(x["model"]))
        for ch in x.get("children", []):
            walk(ch)

    walk(o)
    return out


def render_optimisation(s, outdoors, interiors, school, characters):
    """Per-camera hiding by area on a root of its own (the school building is area 0, then the open houses'
    rooms), the terrain's trees drawn instanced by quality-level distance, and the static scenery batched."""
    # The hall is seen through the open doorway from the porch and the yard, so it is never hidden; from
    # inside it the outdoors and the terrain are.
    areas = [{"name": "School", "bounds": [0, 4, 80, 20.2, 4.6, 7.2], "interiors": []}]
    for room in interiors["children"]:
        x, _, z = room["transform"]["position"]
        areas.append({"name": room["name"], "bounds": [x, 1.8, z, 3.6, 1.9, 3.1], "interiors": renderer_refs(room)})
    terrain = next(c for c in outdoors["children"] if c["name"] == "Terrain")
    # Static scenery batched at start, one group per piece that areas hide as a whole: the streets and lanes,
    # each row of houses, the lamps, fences and drifts, the school's outside, its hall, each open room.
    flat = [c for c in outdoors["children"] if c["name"] in ("Street", "Lane")]
    houses = next(c for c in outdoors["children"] if c["name"] == "Houses")["children"]
    rows = [[h for h in houses if abs(h["transform"]["position"][2] - z) < 12] for z in STREETS_Z]
    named = [next(c for c in outdoors["children"] if c["name"] == n) for n in ("Lamps", "Fences", "Drifts")]
    building = next(c for c in school["children"] if c["name"] == "Building")
    inside = next(c for c in school["children"] if c["name"] == "Inside")
    pieces = [(outdoors, flat)] + [(outdoors, row) for row in rows] + [(outdoors, [g]) for g in named] + \
        [(school, [building]), (school, [inside])] + [(room, [room]) for room in interiors["children"]]
    groups = [{"root": "#" + root["id"], "renderers": [r for o in objs for r in renderer_refs(o)]}
              for root, objs in pieces]
    return obj(s, "WinterRendering", [
        comp("RoomDeferredStaticBatching", groups=groups),
        comp("RoomWinterRegions", areas=areas, outdoors=renderer_refs(outdoors, skip=("Terrain",)),
             terrains=["#" + terrain["id"]], movingVisualRoot="#" + characters["id"], schoolArea=0),
        comp("RoomTreeDistanceLOD", terrain="#" + terrain["id"]),
    ], oid="winterRendering")


# ------------------------------------------------------------------------------------------ characters

def character(s, name, file, pos, yaw, flag):
    feed = obj(s, "FeedVolume", [comp("BoxCollider", isTrigger=True, center=[0, 1.2, 0], size=[2.6, 2.6, 2.6]),
                                 comp("kormTriggerW", **{flag: True}, aud="#" + name.lower() + "Feed"),
                                 comp("AudioSource", clip=FEED_SOUND, playOnAwake=False, spatialBlend=1.0,
                                      maxDistance=25)], oid=name.lower() + "Feed")
    fig = model(s, "Figure", file, components=[comp("Animation", clip=f"models/{file}.glb#idle",
                                                    clips=[f"models/{file}.glb#idle"])])
    body = obj(s, "Body", [comp("CapsuleCollider", radius=0.4, height=2.0, center=[0, 1, 0])])
    glow = point_light(s, "Breath", [0, 2.4, 0.8], "#7090c0", intensity=0.5, rng=4)
    basket = model(s, "PieBasket", "pie", pos=[2.2, 0.6, 0.3], scale=2.5, tag="Interactive", components=[
        comp("BoxCollider", center=[0, 0.2, 0], size=[0.6, 0.6, 0.6]),
        comp("itemPickup", index=3, add=5, keep=True)],
        children=[solid(s, "Stand", [0, -0.13, 0], [0.3, 0.22, 0.3], "#4a3426")])
    return group(s, name, [fig, body, feed, glow, basket], pos=pos, rot=[0, yaw, 0])


# ------------------------------------------------------------------------------------------ deaths

def death_object(s, name, file, key, oid, screen=True):
    """Shown by a death entry of the health hub: the character close up in the cold, and (unless the
    death screen is separate) the screen with its buttons."""
    fig = model(s, "Figure", file, rot=[0, 180, 0], components=[
        comp("Animation", clip=f"models/{file}.glb#scream", clips=[f"models/{file}.glb#scream"])])
    view = obj(s, "View", [comp("Camera", depth=5, fieldOfView=55, nearClipPlane=0.05, farClipPlane=30,
                                clearFlags="SolidColor", backgroundColor="#05070c")],
               pos=[0, 1.7, -2.2], rot=[4, 0, 0])
    light = point_light(s, "Light", [0.6, 2.4, -1.2], "#8aa8e0", intensity=1.6, rng=6)
    kids = [fig, view, light, obj(s, "Scream", [audio("gen:sweep:900:120:1.6:amp=0.4:r=0.6", play=True)])]
    if screen:
        kids.append(death_screen(s, key, oid))
    return obj(s, name, [comp("ButtonsGOver"), comp("loadScene")], kids, pos=[0, -200, 0], active=False, oid=oid)


def death_screen(s, key, target):
    return canvas(s, "DeathScreen", 50, [
        ui(s, "Shade", rect_fill(), [image("#0a1020a0", raycast=True)]),
        label(s, "Title", rect_at(0.5, 0.5, 0, 120, 900, 90), "player.dead", size=60, bold=True, color="#d8e4f4"),
        label(s, "Why", rect_at(0.5, 0.5, 0, 50, 900, 50), key, size=26, color="#a8b8cc"),
        button(s, "Restart", rect_at(0.5, 0.5, 0, -40, 300, 60), "player.restart",
               [call({"id": target}, "restartLevel", type_name="ButtonsGOver")], color="#1a2a44"),
        button(s, "BackToMenu", rect_at(0.5, 0.5, 0, -120, 300, 60), "common.backToMenu",
               [call({"id": target}, "loadsc", type_name="loadScene")], color="#14182a"),
    ])


# ------------------------------------------------------------------------------------------ HUD

def hunger_bar(s, name, key, colour, y):
    fill = ui(s, "Fill", rect_fill(2), [image(colour, imageType="Filled", fillMethod="Horizontal",
                                              fillAmount=START_FILL[name])], oid=name.lower() + "Bar")
    return ui(s, name + "Hunger", rect_tl(24, y, 250, 28), [], [
        label(s, "Name", rect_tl(0, 0, 110, 28), key, size=16, bold=True, color="#d8e4f4", align="MiddleLeft"),
        ui(s, "Bar", rect_tl(112, 6, 138, 16), [image("#0c1420d0", "gen:rounded", imageType="Sliced")], [fill]),
    ])


def build_hud(s, panel, throw):
    bars = [hunger_bar(s, n, key, colour, 160 + i * 32) for i, (n, _, _, _, _, key, colour) in enumerate(CHARACTERS)]
    gifts = ui(s, "Gifts", rect_tl(24, 76, 260, 32), [], [
        label(s, "Caption", rect_tl(0, 0, 120, 32), "winter.gifts", size=20, bold=True, color="#f0e0b0",
              align="MiddleLeft"),
        number(s, "Count", rect_tl(120, 0, 44, 32), "0", size=22, bold=True, color="#fff2c0", oid="giftCount"),
        number(s, "Of", rect_tl(164, 0, 20, 32), "/", size=22, color="#c8b890"),
        number(s, "Target", rect_tl(184, 0, 44, 32), "12", size=22, bold=True, color="#fff2c0", oid="giftTarget"),
    ])
    clock = ui(s, "Clock", rect_tl(24, 112, 200, 36), [], [
        number(s, "Minutes", rect_tl(0, 0, 44, 36), "00", size=26, bold=True, color="#cfe0ff", oid="clockMin"),
        number(s, "Colon", rect_tl(44, 0, 14, 36), ":", size=26, bold=True, color="#cfe0ff"),
        number(s, "Seconds", rect_tl(58, 0, 44, 36), "00", size=26, bold=True, color="#cfe0ff", oid="clockSec"),
    ])
    hint = label(s, "Hint", rect_at(0.5, 1, 110, -200, 720, 64), "winter.hint", size=19, color="#c8d8ec",
                 extra=[comp("DestroyAfter", seconds=12)])
    return canvas(s, "WinterHUD", 11, [gifts, clock, *bars, panel, throw, hint], oid="winterHud")


def build_win(s):
    return canvas(s, "WinScreen", 40, [
        ui(s, "Shade", rect_fill(), [image("#0a1428c8", raycast=True)]),
        label(s, "Title", rect_at(0.5, 0.5, 0, 150, 900, 80), "winter.win", size=50, bold=True, color="#fff2c0"),
        label(s, "RecordCaption", rect_at(0.5, 0.5, -60, 60, 300, 44), "winter.record", size=26, color="#cfe0ff",
              align="MiddleRight"),
        number(s, "RecMin", rect_at(0.5, 0.5, 120, 60, 50, 44), "00", size=30, bold=True, color="#fff2c0",
               oid="recMin"),
        number(s, "RecColon", rect_at(0.5, 0.5, 150, 60, 14, 44), ":", size=30, bold=True, color="#fff2c0"),
        number(s, "RecSec", rect_at(0.5, 0.5, 180, 60, 50, 44), "00", size=30, bold=True, color="#fff2c0",
               oid="recSec"),
        button(s, "Again", rect_at(0.5, 0.5, 0, -40, 300, 60), "player.restart",
               [call({"id": "winScreen"}, "restartLevel", type_name="ButtonsGOver")], color="#1a2a44"),
        button(s, "BackToMenu", rect_at(0.5, 0.5, 0, -120, 300, 60), "common.backToMenu",
               [call({"id": "winScreen"}, "loadsc", type_name="loadScene")], color="#14182a"),
    ], active=False, oid="winScreen")


# ------------------------------------------------------------------------------------------ snow

def build_snow(s):
    # The flakes are drawn by the component as one instanced call, not as objects.
    return obj(s, "Snow", [comp("SnowFall", radius=14, height=12, fallSpeed=1.1, wind=[0.8, 0, 0.25], count=260,
                                flakeSize=0.05, mesh="prim:cube", material="mat:#f4f8ff:unlit"),
                           audio(WIND, volume=0.55, loop=True, play=True)], oid="snow")


# ------------------------------------------------------------------------------------------ scene

def main():
    write_terrain()
    s = WinterScene()
    s.includes.append("scenes/templates/starter_rig.json")
    s.templates = [
        model(s, "Pine", "tree_pine", oid="winterPine"),
        model(s, "BareTree", "tree_bare", oid="winterBare"),
        model(s, "Gift", "gift", scale=1.6, oid="giftTemplate", components=[
            comp("BoxCollider", isTrigger=True, center=[0, 0.5, 0], size=[1.2, 1.4, 1.2]),
            comp("giftTrigger")], children=[
            box(s, "Glow", [0, 0.75, 0], [0.08, 0.08, 0.08], "#ffe8a0", flags=("emissive",)),
            point_light(s, "Shine", [0, 0.8, 0], "#ffcf80", intensity=0.7, rng=3)]),
        model(s, "Pie", "pie", scale=1.6, tag="pirog", oid="thrownPie", components=[
            comp("SphereCollider", radius=0.08), comp("Rigidbody", mass=0.3), comp("DestroyAfter", seconds=5)]),
    ]
    finish_id, win_id = "finish", "winScreen"
    inv, hand, panel, throw = inventory_kit(s, "w", [0, 0, 0, 3, 0, 0, 0],
                                            [None, None, None, "#thrownPie", None, None, "#thrownPie"], shown=[3])
    deaths = [death_object(s, "KurboDeath", "hungry", "winter.death.kurbo", "kurboDeath", screen=False),
              death_object(s, "ZozeDeath", "zoze", "winter.death.zoze", "zozeDeath"),
              death_object(s, "TeacherDeath", "teacher", "winter.death.teacher", "teacherDeath"),
              death_object(s, "DizeveverDeath", "dizevever", "winter.death.dizevever", "dizeveverDeath")]
    for i, d in enumerate(deaths):
        d["transform"]["position"] = [i * 20, -200, 0]
    kurbo_screen = obj(s, "KurboDeathScreen", [comp("ButtonsGOver"), comp("loadScene")],
                       [death_screen(s, "winter.death.kurbo", "kurboScreen")], active=False, oid="kurboScreen")
    rig = {"id": "player", "instance": "starterRig", "transform": {"position": START, "rotation": [0, 0, 0]},
           "set": {"Player1:HPDruzhok": {"kurboDeathPref": ["#kurboDeath"], "canvDeath": "#kurboScreen",
                                          "zozeDeath": "#zozeDeath", "uchDeathPref": "#teacherDeath",
                                          "pertDeathPref": "#dizeveverDeath"}}}
    managers = obj(s, "Hunt", [
        comp("SpawnerGift", key="#giftTemplate"),
        comp("schetGift", targ=12, txtCount="#giftCount", txtTarg="#giftTarget", aud="#hunt",
             finishGame="#" + finish_id),
        comp("AudioSource", clip=GIFT_SOUND, playOnAwake=False, volume=0.8),
        comp("golodManager", kurbobar="#kurboBar", genabar="#zozeBar", uchbar="#teacherBar", petrbar="#dizeveverBar",
             x=HUNGER_X),
        clocked(comp("timerGameKey", minSave="recminwinter", secSave="recsecwinter", minutes_txt="#clockMin",
                     second_txt="#clockSec", minutes_record="#recMin", second_record="#recSec")),
    ], oid="hunt")
    win = build_win(s)
    outdoors, interiors, school = build_outdoors(s), build_interiors(s), build_school(s, finish_id, win_id)
    characters = group(s, "Characters", [character(s, n, f, p, y, flag) for n, f, p, y, flag, _, _ in CHARACTERS])
    win["components"] += [comp("ButtonsGOver"), comp("loadScene")]
    s.objects = [
        obj(s, "Localization", [comp("Localization", englishTexts="lang/en.json", russianTexts="lang/ru.json")],
            oid="localization"),
        obj(s, "Ads", [comp("InitDeal"), comp("InitStart")], oid="ads"),
        obj(s, "EventSystem", [comp("EventSystem")], oid="eventSystem"),
        obj(s, "RenderSettings", [comp("RenderSettings", ambientLight=[0.11, 0.13, 0.18, 1], fog=True,
                                       fogColor=[0.035, 0.045, 0.07, 1], fogDensity=0.038)]),
        directional_light(s, "Moon", [38, 150, 0], "#9fb6dc", intensity=0.55),
        outdoors, interiors, school, characters, render_optimisation(s, outdoors, interiors, school, characters),
        managers, inv, hand, build_hud(s, panel, throw), win, *deaths, kurbo_screen, build_snow(s),
        rig, pause_menu(s, True),
    ]
    s.write("winter.json")


if __name__ == "__main__":
    main()
