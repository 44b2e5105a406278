#!/usr/bin/env python3
"""Writes assets/scenes/lineup.json: every character of assets/models in a row on a dim stage, each with
every clip of its file, and the props in a second row; one camera for each group of figures and one for the
props (all off but the first). A viewer switches cameras and plays a clip by name on every figure (the
`Animation` method "play"); tests/scenes/cast_test.cpp renders it that way."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "models"))

from scenekit import Scene, box, camera, comp, directional_light, obj, point_light  # noqa: E402
from skeleton import CLIPS  # noqa: E402

# The row, left to right as the camera sees it, and how many figures each camera frames.
CAST = ["hungry", "hungry_clone", "zoze", "dizevever", "boo", "toilet", "ghost", "cat",
        "teacher", "pupil_a", "pupil_b", "pupil_c", "brute", "runner", "wanderer_bear", "wanderer_rabbit"]
PER_CAMERA = 4
PROPS_Z = -12.0
SPACING = 1.5
PROPS = ["desk", "chair", "locker", "wardrobe", "door", "pie", "key", "gift", "stove", "kettle", "chopping_block",
         "log", "well", "tree_pine", "tree_bare", "house"]
PROP_WIDTH = {"desk": 1.5, "chair": 0.8, "locker": 0.8, "wardrobe": 1.6, "door": 1.4, "pie": 0.5, "key": 0.4,
              "gift": 0.6, "stove": 2.0, "kettle": 0.6, "chopping_block": 0.9, "log": 1.3, "well": 2.0,
              "tree_pine": 4.0, "tree_bare": 3.5, "house": 8.0}


def figure(scene, name, x):
    clips = ["models/%s.glb#%s" % (name, c[0]) for c in CLIPS]
    o = obj(scene, name, [comp("Animation", clip="models/%s.glb#idle" % name, clips=clips)], pos=[x, 0, 0],
            rot=[0, 180, 0], oid="fig_" + name)
    o["model"] = "models/%s.glb" % name
    return o


def main():
    s = Scene("Lineup")
    xs = [(i - (len(CAST) - 1) / 2) * SPACING for i in range(len(CAST))]
    s.add(*[figure(s, n, x) for n, x in zip(CAST, xs)])
    # Props in two groups in front of the figures' cameras: the small ones, then the well, the trees and the
    # house.
    x = -12.0
    spans = []
    for group in (PROPS[:12], PROPS[12:]):
        x0 = x
        for p in group:
            w = PROP_WIDTH[p]
            o = obj(s, p, [], pos=[x + w / 2, 0, PROPS_Z], rot=[0, 180, 0], oid="prop_" + p)
            o["model"] = "models/%s.glb" % p
            s.add(o)
            x += w + 0.3
        spans.append((x0, x - 0.3))
        x += 1.0
    s.add(box(s, "Floor", [0, -0.05, -8], [60, 0.1, 50], "#2a2826"),
          box(s, "Backdrop", [0, 4, 17], [48, 8, 0.2], "#141418"))
    # Dim, cold light from above the camera with a warm lamp low at the side: a night scene, not a studio.
    s.add(directional_light(s, "Moon", [50, 200, 0], "#8898c0", 0.35),
          obj(s, "RenderSettings", [comp("RenderSettings", ambientLight="#16161c", fog=True, fogColor="#050508",
                                         fogDensity=0.02)]))
    groups = [xs[i:i + PER_CAMERA] for i in range(0, len(xs), PER_CAMERA)]
    for k, g in enumerate(groups):
        cx = (g[0] + g[-1]) / 2
        s.add(obj(s, "Camera%d" % k, [camera(depth=0, fov=40, background="#050508", enabled=(k == 0), far=80)],
                  pos=[cx, 1.45, -6.4], rot=[5, 0, 0], oid="cam%d" % k))
        s.add(point_light(s, "Lamp%d" % k, [cx - 2.2, 0.9, -1.8], "#ffb870", 1.2, 7.0),
              point_light(s, "Fill%d" % k, [cx + 2.5, 2.6, -2.5], "#7080b0", 0.6, 8.0))
    for k, (x0, x1) in enumerate(spans):
        cx, w = (x0 + x1) / 2, x1 - x0
        s.add(obj(s, "CameraProps%d" % k, [camera(depth=0, fov=40, background="#050508", enabled=False, far=80)],
                  pos=[cx, 1.0 + w * 0.1, PROPS_Z - w * 1.05], rot=[10, 0, 0], oid="camProps%d" % k),
              point_light(s, "PropLamp%d" % k, [cx - w * 0.25, 2.5, PROPS_Z - 2.5], "#ffb870", 1.6, w * 0.8),
              point_light(s, "PropFill%d" % k, [cx + w * 0.25, 3.5, PROPS_Z - 3.0], "#8090c0", 1.0, w * 0.8))
    s.write("lineup.json")


if __name__ == "__main__":
    main()
