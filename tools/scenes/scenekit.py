"""A small kit for writing scene files: objects, components, primitives, lights, UI rects and widgets,
animation clips and controllers, and tiny generated assets (PNG textures, WAV sounds).

No dependencies beyond the standard library. A scene script builds plain dicts with these helpers and calls
Scene.write(); what ships is the JSON. Conventions:

- 3D: metres, Y up, +Z forward; rotations are euler degrees [x, y, z] (yaw is y). A camera looks along +Z.
- UI: canvas units of the 1280x720 reference resolution. `rect_tl` places a rect by its top-left corner
  measured from the parent's top-left with y going down; `rect_at` places it around an anchor point.
- Every visible UI label carries a text key of assets/lang/*.json (`key=`), so it is localised.
"""

import json
import math
import os
import random
import struct
import wave
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


# ---------------------------------------------------------------- scenes and objects

class Scene:
    """Objects of one scene file, with unique ids."""

    def __init__(self, name):
        self.name = name
        self.objects = []
        self.includes = []
        self._ids = set()

    def uid(self, base):
        base = base.replace(" ", "_")
        n, i = base, 2
        while n in self._ids:
            n, i = f"{base}{i}", i + 1
        self._ids.add(n)
        return n

    def add(self, *objs):
        self.objects.extend(o for o in objs if o)
        return objs[0] if len(objs) == 1 else objs

    def write(self, file, compact=False):
        path = os.path.join(ASSETS, "scenes", file)
        with open(path, "w", encoding="utf-8") as f:
            data = {"name": self.name}
            if self.includes:
                data["include"] = self.includes
            data["objects"] = self.objects
            dump_scene(data, f, compact)
        return path


def dump_scene(data, f, compact=False):
    """Writes scene data; `compact` leaves out the indentation (half of a large scene file, read on every
    load of it)."""
    if compact:
        json.dump(data, f, ensure_ascii=False, separators=(",", ":"))
    else:
        json.dump(data, f, ensure_ascii=False, indent=1)
    f.write("\n")


def obj(scene, name, components=(), children=(), pos=None, rot=None, scale=None, active=True, tag=None,
        layer=None, oid=None):
    """One object; `components` and `children` are lists (None entries are dropped)."""
    o = {"id": oid or scene.uid(name), "name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    t = {}
    if pos is not None:
        t["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        t["rotation"] = [round(v, 3) for v in rot]
    if scale is not None:
        t["scale"] = [round(v, 4) for v in (scale if isinstance(scale, (list, tuple)) else (scale,) * 3)]
    if t:
        o["transform"] = t
    o["components"] = [c for c in components if c]
    kids = [c for c in children if c]
    if kids:
        o["children"] = kids
    return o


def ref(o):
    """The "#id" reference to an object (or to the component of the field's type on it)."""
    return "#" + o["id"]


def comp(type_name, enabled=True, **fields):
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    c.update(fields)
    return c


def call(target, method, arg=None, type_name=None):
    """One UI event binding."""
    b = {"target": ref(target), "method": method}
    if arg is not None:
        b["arg"] = arg
    if type_name:
        b["type"] = type_name
    return b


def component(o, type_name):
    for c in o["components"]:
        if c["type"] == type_name:
            return c
    raise KeyError(type_name)


# ---------------------------------------------------------------- shared templates

PAUSE_TEMPLATES = "scenes/templates/pause.json"


def pause_menu(scene, first_person=False, button=None):
    """The pause menu (Escape or back) of a playable scene: includes the template file written by
    tools/scenes/pause.py and returns one instance of it for the scene's objects. The first-person rig's
    variant carries the look-speed panel; the other one a row of quality labels. `button` = (anchor x,
    anchor y, x, y) moves the pause button off the scene's own HUD (default: the top centre)."""
    if PAUSE_TEMPLATES not in scene.includes:
        scene.includes.append(PAUSE_TEMPLATES)
    o = {"id": scene.uid("pauseInstance"), "name": "PauseMenu",
         "instance": "pauseMenuFP" if first_person else "pauseMenu"}
    if button:
        ax, ay, x, y = button
        o["set"] = {"PauseButton:RectTransform": {"anchorMin": [ax, ay], "anchorMax": [ax, ay], "pivot": [ax, ay],
                                                  "anchoredPosition": [x, y]}}
    return o


# The skin shop's categories: who each dresses, and the applier that puts the chosen skin on them.
SKIN_APPLIERS = {"hungry": "SkinsChek", "zoze": "SkinsChekG", "toilet": "SkinsChekT", "boo": "SkinsChekP"}
SKINS_PER_CATEGORY = 4


def skin_names(category):
    """The textures of a category's skins: 0 is the character's own look, 1.. the patterns that
    tools/scenes/menu.py writes to assets/textures/skins/."""
    return ["gen:white"] + [f"textures/skins/{category}{i}.png" for i in range(1, SKINS_PER_CATEGORY)]


def dress(figure, category):
    """Adds the category's applier to a character object; it dresses the model (the first child) and all
    its parts, not what else the character carries (triggers, wish panels)."""
    model = figure["children"][0]
    figure["components"].append({"type": SKIN_APPLIERS[category], "skins": skin_names(category),
                                 "objKurbo": "#" + model["id"]})
    return figure


# ---------------------------------------------------------------- 3D

def mat(color, *flags):
    """A generated material name: "mat:#rrggbb[aa]" with ":unlit", ":emissive", ":transparent"..."""
    return ":".join(["mat:" + color, *flags])


def mesh_parts(shape, material):
    return [comp("MeshFilter", mesh="prim:" + shape), comp("MeshRenderer", materials=[material])]


def prim(scene, shape, name, pos, size, color, rot=None, flags=(), collider=False, active=True, children=()):
    """A primitive of `shape` (cube, sphere, capsule, cylinder, quad, plane) scaled to `size`."""
    comps = mesh_parts(shape, mat(color, *flags))
    if collider:
        comps.append(comp("BoxCollider"))
    return obj(scene, name, comps, children, pos=pos, rot=rot, scale=size, active=active)


def box(scene, name, pos, size, color, **kw):
    return prim(scene, "cube", name, pos, size, color, **kw)


def room_shell(scene, wall, floor, ceiling):
    """Floor, ceiling and the four walls (N, S, E, W) of a 6 m square room, 3 m high, centred on the origin."""
    return [
        box(scene, "Floor", [0, -0.05, 0], [6.2, 0.1, 6.2], floor),
        box(scene, "Ceiling", [0, 3.05, 0], [6.2, 0.1, 6.2], ceiling),
        box(scene, "WallN", [0, 1.5, 3.05], [6.2, 3, 0.1], wall),
        box(scene, "WallS", [0, 1.5, -3.05], [6.2, 3, 0.1], wall),
        box(scene, "WallE", [3.05, 1.5, 0], [0.1, 3, 6.2], wall),
        box(scene, "WallW", [-3.05, 1.5, 0], [0.1, 3, 6.2], wall),
    ]


def ball(scene, name, pos, size, color, **kw):
    return prim(scene, "sphere", name, pos, size, color, **kw)


def capsule(scene, name, pos, size, color, **kw):
    return prim(scene, "capsule", name, pos, size, color, **kw)


def cylinder(scene, name, pos, size, color, **kw):
    return prim(scene, "cylinder", name, pos, size, color, **kw)


def group(scene, name, children=(), pos=None, rot=None, scale=None, active=True, components=(), oid=None):
    return obj(scene, name, components, children, pos=pos, rot=rot, scale=scale, active=active, oid=oid)


def point_light(scene, name, pos, color, intensity=1.0, rng=6.0, active=True):
    return obj(scene, name, [comp("Light", lightType="Point", color=color, intensity=intensity, range=rng)],
               pos=pos, active=active)


def spot_light(scene, name, pos, rot, color, intensity=1.0, rng=8.0, angle=50, active=True):
    return obj(scene, name, [comp("Light", lightType="Spot", color=color, intensity=intensity, range=rng,
                                  spotAngle=angle)], pos=pos, rot=rot, active=active)


def directional_light(scene, name, rot, color, intensity=1.0):
    return obj(scene, name, [comp("Light", lightType="Directional", color=color, intensity=intensity)], rot=rot)


def camera(depth=0, fov=60, background="#000000", enabled=True, near=0.05, far=60):
    return comp("Camera", enabled=enabled, depth=depth, fieldOfView=fov, nearClipPlane=near, farClipPlane=far,
                clearFlags="SolidColor", backgroundColor=background)


def look_rotation(frm, to):
    """Euler degrees [pitch, yaw, 0] of a view at `frm` looking at `to` (the engine looks along +Z)."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def yaw_towards(frm, to):
    return round(math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2])), 2)


def audio(clip=None, volume=1.0, loop=False, play=False, spatial=0.0, max_distance=30.0, enabled=True):
    c = comp("AudioSource", enabled=enabled, volume=volume, loop=loop, playOnAwake=play, spatialBlend=spatial,
             minDistance=1.0, maxDistance=max_distance)
    if clip:
        c["clip"] = clip
    return c


# ---------------------------------------------------------------- UI

def rect_tl(x, y, w, h, pivot=(0.5, 0.5)):
    """A w x h rect whose top-left corner is (x, y) from the parent's top-left, y down."""
    px, py = pivot
    return comp("RectTransform", anchorMin=[0, 1], anchorMax=[0, 1], pivot=[px, py],
                anchoredPosition=[x + px * w, -y - (1 - py) * h], sizeDelta=[w, h])


def rect_at(ax, ay, x, y, w, h):
    """A w x h rect centred (x, y) units from the anchor point (ax, ay) of the parent (fractions, y up)."""
    return comp("RectTransform", anchorMin=[ax, ay], anchorMax=[ax, ay], pivot=[0.5, 0.5],
                anchoredPosition=[x, y], sizeDelta=[w, h])


def rect_fill(inset=0):
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
                sizeDelta=[-2 * inset, -2 * inset])


def image(color, sprite=None, raycast=False, **extra):
    c = comp("Image", color=color, raycastTarget=raycast)
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text_parts(key, size=24, color="#e8dcc8", align="MiddleCenter", bold=False, content="", **extra):
    """A label's components: the Text and, with a key, its localisation."""
    parts = [comp("Text", text=content, fontSize=size, color=color, alignment=align,
                  fontStyle="Bold" if bold else "Normal", raycastTarget=False, **extra)]
    if key:
        parts.append(comp("TextLocalization", key=key))
    return parts


def best_fit(size, min_size):
    """Text fields for a label in a tight box: drawn at `size`, shrunk down to `min_size` when the text (a
    longer translation) would not fit."""
    return {"resizeTextForBestFit": True, "resizeTextMinSize": min_size, "resizeTextMaxSize": size}


def ui(scene, name, rect, components=(), children=(), active=True, oid=None):
    return obj(scene, name, [rect, *components], children, active=active, oid=oid)


def label(scene, name, rect, key, active=True, oid=None, extra=(), **kw):
    return ui(scene, name, rect, [*text_parts(key, **kw), *extra], active=active, oid=oid)


def number(scene, name, rect, content, oid=None, **kw):
    """A label whose text the game writes (numbers): no key."""
    return ui(scene, name, rect, text_parts(None, content=content, **kw), oid=oid)


def panel(scene, name, rect, color, children=(), sprite="gen:rounded", active=True, raycast=False, oid=None,
          **extra):
    return ui(scene, name, rect, [image(color, sprite, raycast=raycast, imageType="Sliced" if sprite else "Simple",
                                        **extra)], children, active=active, oid=oid)


def button(scene, name, rect, key, clicks, color="#3a0c10", size=22, text_color="#efe3cc", active=True,
           interactable=True, extra=(), children=(), oid=None, fit=None):
    """A rounded button with a localised caption; `clicks` is a list of call(...) bindings. With `fit`, the
    caption shrinks down to that size where it would not fit."""
    comps = [image(color, "gen:rounded", raycast=True, imageType="Sliced"),
             comp("Button", onClick=list(clicks), interactable=interactable,
                  highlightedColor=[1, 0.85, 0.8, 1], pressedColor=[0.65, 0.5, 0.45, 1],
                  disabledColor=[0.45, 0.4, 0.4, 0.6]), *extra]
    caption = ui(scene, "Label", rect_fill(4), text_parts(key, size=size, color=text_color, bold=True,
                                                           **(best_fit(size, fit) if fit else {})))
    return ui(scene, name, rect, comps, [caption, *children], active=active, oid=oid)


def canvas(scene, name, order, children=(), active=True, oid=None, group=None):
    comps = [comp("RectTransform"), comp("Canvas", sortingOrder=order),
             # Expand: the whole 1280 x 720 layout stays on any screen shape (wide phones, 4:3 tablets).
             comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=[1280, 720],
                  screenMatchMode="Expand")]
    if group:
        comps.append(comp("CanvasGroup", **group))
    return obj(scene, name, comps, children, active=active, oid=oid)


# ---------------------------------------------------------------- animation assets

def write_json_asset(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")
    return rel


def clip(rel, length, tracks, loop=False, name=None):
    """Writes an animation clip; `tracks` are (path, property, [[t, v...], ...]) or with a 4th `step`."""
    data = {"name": name or os.path.basename(rel).split(".")[0], "length": length, "loop": loop, "tracks": []}
    for t in tracks:
        tr = {"path": t[0], "property": t[1], "keys": t[2]}
        if len(t) > 3 and t[3]:
            tr["step"] = True
        data["tracks"].append(tr)
    return write_json_asset(rel, data)


def controller(rel, parameters, states, transitions, default=None):
    """Writes an animator controller. parameters: (name, type, default); states: (name, clip);
    transitions: dicts in the controller format."""
    data = {"parameters": [{"name": n, "type": t, "default": d} for n, t, d in parameters],
            "states": [{"name": n, "clip": c} if c else {"name": n} for n, c in states],
            "transitions": transitions}
    if default:
        data["defaultState"] = default
    return write_json_asset(rel, data)


# ---------------------------------------------------------------- generated textures and sounds

def write_png(rel, width, height, pixel, rgba=False):
    """A grey + alpha PNG, `pixel(x, y)` giving (grey, alpha); with rgba, (r, g, b, a). Channels 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes(pixel(x, y))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if rgba else 4, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)
    return rel


def write_wav(rel, seconds, sample, rate=16000):
    """A mono 8-bit WAV; `sample(t)` gives -1..1 at t seconds."""
    n = int(seconds * rate)
    data = bytes(max(0, min(255, int(128 + 127 * max(-1.0, min(1.0, sample(i / rate)))))) for i in range(n))
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(rate)
        w.writeframes(data)
    return rel


def seeded(seed):
    return random.Random(seed)
