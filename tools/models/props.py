"""Props: rigid models, one node per moving part (doors hinge at their node's origin), trees with a near and
a far level of detail (top nodes "<Name>_LOD0" and "<Name>_LOD1")."""

import math
import random

from gltfkit import Gltf, quat_euler
from meshkit import MeshBuilder, add_material, colour, shade

PROPS = {}


def prop(name):
    def reg(fn):
        PROPS[name] = lambda: fn().glb()
        return fn

    return reg


class PropWriter:
    """A root node with child nodes, each holding one mesh; `glow` is the emissive material's colour."""

    def __init__(self, name, glow="#ffd890"):
        self.g = Gltf()
        glow_c = colour(glow)
        self.mats = {"Body": add_material(self.g, "Body", (1, 1, 1, 1)),
                     "Glow": add_material(self.g, "Glow", glow_c, emissive=glow_c)}
        self.root = self.g.node(name)
        self.g.doc["scenes"][0]["nodes"].append(self.root)
        self.name = name

    def part(self, node_name, build, translation=None, rotation=None, parent=None):
        mb = MeshBuilder()
        build(mb)
        mesh = mb.write(self.g, node_name, self.mats, skinned=False)
        n = self.g.node(node_name, translation=translation, rotation=rotation, mesh=mesh)
        self.g.child(parent if parent is not None else self.root, n)
        return n

    def glb(self):
        return self.g.glb()


W = None  # props are not skinned


def wood(k=1.0):
    return shade(colour("#6a4a2e"), k)


@prop("desk")
def desk():
    p = PropWriter("Desk")

    def b(mb):
        top = wood(1.1)
        mb.box((0, 0.74, 0), (1.2, 0.04, 0.6), top, W)
        mb.box((0, 0.6, -0.27), (1.14, 0.24, 0.02), wood(0.8), W)
        mb.box((0, 0.66, 0.02), (1.1, 0.02, 0.5), wood(0.7), W)  # the shelf under the lid
        for x in (-0.56, 0.56):
            for z in (-0.26, 0.26):
                mb.box((x, 0.36, z), (0.04, 0.72, 0.04), colour("#3a3a40"), W)
        mb.box((0.3, 0.765, 0.1), (0.2, 0.01, 0.14), colour("#c8c0a8"), W)  # a forgotten exercise book
        mb.box((-0.2, 0.761, 0.05), (0.3, 0.002, 0.01), colour("#6a0a0a"), W)  # a scratched line
    p.part("Desk", b)
    return p


@prop("chair")
def chair():
    p = PropWriter("Chair")

    def b(mb):
        mb.box((0, 0.45, 0), (0.42, 0.03, 0.4), wood(1.0), W)
        mb.box((0, 0.72, -0.19), (0.4, 0.22, 0.025), wood(0.95), W, rot=quat_euler(-6, 0, 0))
        for x in (-0.19, 0.19):
            for z in (-0.18, 0.18):
                h = 0.45 if z > 0 else 0.85
                mb.box((x, h / 2, z), (0.025, h, 0.025), colour("#3a3a40"), W)
    p.part("Chair", b)
    return p


@prop("locker")
def locker():
    p = PropWriter("Locker")
    green = colour("#4a5a52")

    def body(mb):
        mb.box((0, 0.9, 0), (0.5, 1.8, 0.02), shade(green, 0.8), W)  # back
        mb.box((-0.24, 0.9, 0.22), (0.02, 1.8, 0.44), green, W)
        mb.box((0.24, 0.9, 0.22), (0.02, 1.8, 0.44), green, W)
        mb.box((0, 1.79, 0.22), (0.5, 0.02, 0.44), green, W)
        mb.box((0, 0.05, 0.22), (0.5, 0.1, 0.44), shade(green, 0.6), W)
        mb.box((0, 1.5, 0.22), (0.46, 0.015, 0.4), shade(green, 0.7), W)
        mb.box((0, 1.2, 0.05), (0.22, 0.4, 0.14), colour("#2a2420"), W)  # something left inside

    def door(mb):
        mb.box((0.235, 0.95, 0), (0.47, 1.68, 0.02), shade(green, 1.1), W)
        for k in range(4):
            mb.box((0.235, 1.6 + k * 0.035, 0.012), (0.3, 0.012, 0.004), shade(green, 0.6), W)
        mb.box((0.42, 0.95, 0.02), (0.02, 0.1, 0.02), colour("#b0b0b0"), W)

    p.part("Body", body, translation=(0, 0, 0))
    p.part("Door", door, translation=(-0.235, 0, 0.445))
    return p


@prop("wardrobe")
def wardrobe():
    p = PropWriter("Wardrobe")

    def body(mb):
        dark = wood(0.7)
        mb.box((0, 1.0, -0.28), (1.2, 2.0, 0.04), shade(dark, 0.6), W)
        for x in (-0.58, 0.58):
            mb.box((x, 1.0, 0), (0.04, 2.0, 0.6), dark, W)
        mb.box((0, 1.98, 0), (1.2, 0.04, 0.6), dark, W)
        mb.box((0, 2.05, 0.02), (1.3, 0.1, 0.66), wood(0.8), W)  # the cornice
        mb.box((0, 0.06, 0), (1.2, 0.12, 0.6), shade(dark, 0.8), W)
        mb.box((0, 1.75, 0), (1.1, 0.02, 0.02), colour("#808080"), W)  # the rail
        for x in (-0.3, 0.1):
            mb.box((x, 1.35, 0), (0.3, 0.75, 0.08), colour("#2c2630"), W)  # coats hanging in the dark

    def door(sign):
        def b(mb):
            mb.box((sign * 0.29, 1.0, 0), (0.58, 1.84, 0.03), wood(0.9), W)
            mb.box((sign * 0.29, 1.3, 0.016), (0.44, 0.8, 0.006), wood(0.75), W)
            mb.box((sign * 0.29, 0.5, 0.016), (0.44, 0.5, 0.006), wood(0.75), W)
            mb.box((sign * 0.53, 1.0, 0.03), (0.02, 0.08, 0.03), colour("#c0a060"), W)
            # A gap between the doors shows dark: the slit the player looks through from inside.
        return b

    p.part("Body", body)
    p.part("DoorL", door(-1), translation=(0.58, 0.0, 0.31))
    p.part("DoorR", door(1), translation=(-0.58, 0.0, 0.31))
    return p


@prop("door")
def door():
    p = PropWriter("Door")

    def frame(mb):
        f = wood(0.6)
        mb.box((-0.5, 1.05, 0), (0.08, 2.1, 0.14), f, W)
        mb.box((0.5, 1.05, 0), (0.08, 2.1, 0.14), f, W)
        mb.box((0, 2.12, 0), (1.08, 0.08, 0.14), f, W)

    def leaf(mb):
        mb.box((0.45, 1.02, 0), (0.9, 2.02, 0.05), wood(0.95), W)
        for y in (0.5, 1.45):
            mb.box((0.45, y, 0.028), (0.66, 0.7, 0.008), wood(0.8), W)
            mb.box((0.45, y, -0.028), (0.66, 0.7, 0.008), wood(0.8), W)
        mb.box((0.8, 1.0, 0.05), (0.1, 0.025, 0.04), colour("#a08850"), W)
        mb.box((0.8, 1.0, -0.05), (0.1, 0.025, 0.04), colour("#a08850"), W)
        for k in range(3):  # claw marks at a child's height
            mb.box((0.3 + k * 0.05, 0.85, 0.033), (0.008, 0.3, 0.003), colour("#2a1a10"), W,
                   rot=quat_euler(0, 0, 8))

    p.part("Frame", frame)
    p.part("Leaf", leaf, translation=(-0.45, 0, 0))
    return p


@prop("pie")
def pie():
    p = PropWriter("Pie")

    def b(mb):
        crust = colour("#c88a40")
        mb.loft([((0, 0.0, 0), None, 0.1, 0.1), ((0, 0.03, 0), None, 0.13, 0.13), ((0, 0.05, 0), None, 0.12, 0.12),
                 ((0, 0.06, 0), None, 0.0, 0.0)], [shade(crust, 0.7), crust, shade(crust, 1.15), shade(crust, 1.2)],
                W, seg=10)
        for k in range(3):
            a = k * 2.1
            mb.box((0.05 * math.cos(a), 0.058, 0.05 * math.sin(a)), (0.04, 0.01, 0.008), colour("#6a3010"), W,
                   rot=quat_euler(0, math.degrees(a), 0))
    p.part("Pie", b)
    return p


@prop("key")
def key():
    p = PropWriter("Key", glow="#ffd060")

    def b(mb):
        gold = colour("#d8a830")
        mb.loft([((0, 0.0, -0.035), None, 0.028, 0.006), ((0, 0.0, -0.03), None, 0.03, 0.006)], gold, W,
                seg=10, material="Glow")
        mb.box((0, 0, 0.03), (0.008, 0.008, 0.09), gold, W, material="Glow")
        mb.box((0, -0.01, 0.06), (0.006, 0.02, 0.01), gold, W, material="Glow")
        mb.box((0, -0.01, 0.075), (0.006, 0.015, 0.008), gold, W, material="Glow")
    p.part("Key", b)
    return p


@prop("gift")
def gift():
    p = PropWriter("Gift")

    def b(mb):
        mb.box((0, 0.15, 0), (0.3, 0.3, 0.3), colour("#8a1a24"), W)
        mb.box((0, 0.31, 0), (0.32, 0.04, 0.32), colour("#9a2028"), W)
        gold = colour("#e0c060")
        mb.box((0, 0.166, 0), (0.05, 0.34, 0.305), gold, W)
        mb.box((0, 0.166, 0), (0.305, 0.34, 0.05), gold, W)
        for a in (45, -45):
            mb.box((0, 0.36, 0), (0.14, 0.06, 0.03), gold, W, rot=quat_euler(0, a, 20))
    p.part("Gift", b)
    return p


def pine(mb, height, seg, layers, seed):
    r = random.Random(seed)
    mb.tube((0, 0, 0), (0, height * 0.3, 0), 0.12, 0.09, colour("#3a2a1e"), W, seg=max(4, seg - 2))
    for k in range(layers):
        t = k / layers
        y0 = height * (0.22 + 0.7 * t)
        rad = height * 0.32 * (1 - t * 0.8) * (0.9 + 0.2 * r.random())
        g = shade(colour("#1e3424"), 0.85 + 0.3 * r.random())
        top = y0 + height * (0.7 / layers + 0.14)  # fewer layers, taller cones: no gaps in the far level
        mb.loft([((0, y0, 0), None, rad, rad), ((0, top, 0), None, 0.0, 0.0)], [shade(g, 0.8), g],
                W, seg=seg, phase=r.random())
    return mb


def bare(mb, height, seg, depth, seed):
    r = random.Random(seed)

    def branch(base, direction, length, radius, level):
        tip = tuple(b + d * length for b, d in zip(base, direction))
        mb.tube(base, tip, radius, radius * 0.6, colour("#2e2620") if level else colour("#3a3028"), W, seg=seg)
        if level >= depth:
            return
        for _ in range(2 if level else 3):
            a = r.uniform(0, 2 * math.pi)
            tilt = r.uniform(0.5, 0.9)
            d = (math.cos(a) * tilt + direction[0] * 0.5, 0.6 + direction[1] * 0.4, math.sin(a) * tilt +
                 direction[2] * 0.5)
            n = math.sqrt(sum(c * c for c in d))
            branch(tip, tuple(c / n for c in d), length * r.uniform(0.55, 0.7), radius * 0.6, level + 1)

    branch((0, 0, 0), (0, 1, 0), height * 0.45, height * 0.03, 0)
    return mb


class LodWriter(PropWriter):
    """Levels of detail as the file's top nodes, "<name>_LOD0" (near) and "<name>_LOD1" (far), so the
    model's object draws one of them at a time."""

    def __init__(self, name):
        super().__init__(name)
        self.g.doc["scenes"][0]["nodes"] = []
        self.g.doc["nodes"] = []

    def level(self, index, build):
        mb = MeshBuilder()
        build(mb)
        node_name = "%s_LOD%d" % (self.name, index)
        mesh = mb.write(self.g, node_name, self.mats, skinned=False)
        self.g.doc["scenes"][0]["nodes"].append(self.g.node(node_name, mesh=mesh))


def tree(name, near, far):
    p = LodWriter(name)
    p.level(0, near)
    p.level(1, far)
    return p


@prop("tree_pine")
def tree_pine():
    return tree("TreePine", lambda mb: pine(mb, 6.0, 8, 5, 11), lambda mb: pine(mb, 6.0, 4, 2, 11))


@prop("tree_bare")
def tree_bare():
    return tree("TreeBare", lambda mb: bare(mb, 5.0, 5, 3, 5), lambda mb: bare(mb, 5.0, 3, 1, 5))


@prop("house")
def house():
    p = PropWriter("House", glow="#ffc860")

    def b(mb):
        logs = colour("#5a4030")
        for k in range(10):  # a log house: one round log a course
            y = 0.15 + k * 0.28
            c = shade(logs, 0.9 + 0.15 * (k % 2))
            for z in (-2.5, 2.5):
                mb.tube((-3.2, y, z), (3.2, y, z), 0.15, 0.15, c, W, seg=6)
            for x in (-3.0, 3.0):
                mb.tube((x, y + 0.14, -2.7), (x, y + 0.14, 2.7), 0.15, 0.15, shade(c, 0.95), W, seg=6)
        mb.box((0, 1.4, 0), (5.9, 2.8, 4.9), shade(logs, 0.7), W)
        roof = colour("#3a3a3e")
        for sgn in (1, -1):
            mb.box((0, 3.85, sgn * 1.45), (7.0, 0.12, 3.4), roof, W, rot=quat_euler(sgn * 34, 0, 0))
        for x in (-3.05, 3.05):  # gables
            mb.box((x, 3.55, 0), (0.1, 1.5, 4.8), shade(logs, 0.8), W, taper=0.05)
        mb.box((1.8, 5.0, 0.8), (0.5, 1.2, 0.5), colour("#4a3a38"), W)  # chimney
        for x in (-1.4, 1.4):  # lit windows, one with a figure's shape against the light
            mb.box((x, 1.6, 2.66), (1.1, 1.0, 0.04), colour("#8a7a60"), W)
            mb.box((x, 1.6, 2.69), (0.9, 0.8, 0.02), colour("#ffc860"), W, material="Glow")
            mb.box((x, 1.6, 2.71), (0.06, 0.86, 0.02), colour("#2a1e14"), W)
            mb.box((x, 1.6, 2.71), (0.96, 0.06, 0.02), colour("#2a1e14"), W)
        mb.box((-1.15, 1.5, 2.705), (0.2, 0.55, 0.01), colour("#100806"), W)
        mb.box((0, 1.0, 2.7), (0.9, 2.0, 0.06), colour("#3a2418"), W)  # the door
        mb.box((0, 0.1, 3.0), (1.4, 0.2, 0.6), colour("#4a3a2a"), W)
    p.part("House", b)
    return p


@prop("stove")
def stove():
    p = PropWriter("Stove", glow="#ff7a20")

    def b(mb):
        white = colour("#d8d2c4")
        mb.box((0, 0.8, 0), (1.5, 1.6, 1.8), white, W)
        mb.box((0, 1.75, 0.3), (1.6, 0.3, 1.3), shade(white, 0.95), W)
        mb.box((0.35, 2.4, -0.5), (0.5, 1.4, 0.6), shade(white, 0.9), W)  # the flue
        mb.box((0, 0.75, 0.91), (0.6, 0.5, 0.04), colour("#1a1410"), W)  # the oven mouth
        mb.box((0, 0.62, 0.9), (0.5, 0.2, 0.04), colour("#ff7a20"), W, material="Glow")  # embers
        mb.box((0, 0.22, 0.91), (0.3, 0.2, 0.04), colour("#1a1410"), W)
        mb.box((0, 1.22, 0.92), (1.5, 0.06, 0.06), colour("#8a5a3a"), W)  # the ledge
        for k in range(6):  # soot
            mb.box((-0.2 + k * 0.08, 1.05 + 0.03 * (k % 3), 0.905), (0.06, 0.12, 0.01), colour("#4a443c"), W)
    p.part("Stove", b)
    return p


@prop("well")
def well():
    p = PropWriter("Well")

    def b(mb):
        stone = colour("#6a6a66")
        mb.loft([((0, 0, 0), None, 0.75, 0.75), ((0, 0.8, 0), None, 0.75, 0.75)], stone, W, seg=10,
                caps=(False, False))
        mb.loft([((0, 0, 0), None, 0.6, 0.6), ((0, 0.8, 0), None, 0.6, 0.6)], shade(stone, 0.5), W, seg=10,
                caps=(False, False))
        mb.loft([((0, 0.78, 0), None, 0.78, 0.78), ((0, 0.86, 0), None, 0.78, 0.78)], shade(stone, 1.1), W, seg=10,
                caps=(False, True))
        mb.loft([((0, 0.2, 0), None, 0.6, 0.6), ((0, 0.21, 0), None, 0.6, 0.6)], colour("#050608"), W, seg=10)
        for x in (-0.7, 0.7):
            mb.box((x, 1.4, 0), (0.1, 1.2, 0.1), wood(0.8), W)
        mb.tube((-0.75, 1.7, 0), (0.75, 1.7, 0), 0.06, 0.06, wood(0.9), W, seg=6)  # the windlass
        mb.box((0, 1.5, 0), (0.01, 0.4, 0.01), colour("#8a7a5a"), W)
        mb.loft([((0, 1.2, 0), None, 0.1, 0.1), ((0, 1.32, 0), None, 0.12, 0.12)], colour("#5a5048"), W, seg=7)
        for sgn in (1, -1):
            mb.box((0, 2.2, sgn * 0.35), (1.7, 0.06, 0.85), colour("#4a3828"), W, rot=quat_euler(sgn * 35, 0, 0))
    p.part("Well", b)
    return p


@prop("chopping_block")
def chopping_block():
    p = PropWriter("ChoppingBlock")

    def b(mb):
        mb.loft([((0, 0, 0), None, 0.32, 0.3), ((0, 0.5, 0), None, 0.3, 0.29)], wood(0.8), W, seg=9)
        mb.loft([((0, 0.5, 0), None, 0.27, 0.26), ((0, 0.505, 0), None, 0.27, 0.26)], colour("#b8946a"), W, seg=9)
        mb.box((0.05, 0.7, 0.0), (0.04, 0.5, 0.04), wood(1.2), W, rot=quat_euler(0, 0, 25))  # the axe's handle
        mb.box((-0.02, 0.52, 0.0), (0.2, 0.1, 0.02), colour("#8a8a90"), W, rot=quat_euler(0, 0, 25))
        mb.box((-0.03, 0.515, 0.0), (0.16, 0.03, 0.021), colour("#5a1010"), W, rot=quat_euler(0, 0, 25))
    p.part("ChoppingBlock", b)
    return p


@prop("log")
def log():
    p = PropWriter("Log")

    def b(mb):
        mb.tube((-0.5, 0.12, 0), (0.5, 0.12, 0), 0.12, 0.11, wood(0.7), W, seg=7)
        for x in (-0.501, 0.501):
            mb.loft([((x, 0.12, 0), None, 0.1, 0.1), ((x * 1.002, 0.12, 0), None, 0.1, 0.1)], colour("#b89468"), W,
                    seg=7)
    p.part("Log", b)
    return p


@prop("kettle")
def kettle():
    p = PropWriter("Kettle")

    def b(mb):
        metal = colour("#8a8c90")
        mb.loft([((0, 0, 0), None, 0.1, 0.1), ((0, 0.04, 0), None, 0.12, 0.12), ((0, 0.14, 0), None, 0.11, 0.11),
                 ((0, 0.2, 0), None, 0.06, 0.06), ((0, 0.23, 0), None, 0.0, 0.0)],
                [shade(metal, 0.6), metal, shade(metal, 1.1), metal, shade(metal, 1.2)], W, seg=10)
        mb.tube((0, 0.08, 0.1), (0, 0.17, 0.2), 0.025, 0.012, metal, W, seg=5)  # the spout
        mb.loft([((0, 0.19, -0.06), None, 0.012, 0.012), ((0, 0.29, -0.03), None, 0.012, 0.012),
                 ((0, 0.29, 0.03), None, 0.012, 0.012), ((0, 0.19, 0.06), None, 0.012, 0.012)],
                colour("#2a2420"), W, seg=4)
    p.part("Kettle", b)
    return p
