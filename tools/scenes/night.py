#!/usr/bin/env python3
"""Writes the night scenes: the campaign night room (scene 2, assets/scenes/room_night.json), the custom
night (scene 5, custom_night.json) and the ending (scene 3, ending.json), with the clips, controllers,
textures and sounds they use.

    python3 tools/scenes/night.py

The scenes are data; this script is only how they are authored. Each area of the room is one function
(`build_room`, `build_house`, `build_screamers`, `build_hud`, ...) that adds its objects to the scene and
records the objects other areas wire to in `Night` (a plain namespace). Add a new area as another function
and call it from `night_scene` before the managers are built (`build_managers` reads what the areas left in
`Night`). Telephone messages are spoken by tools/scenes/night_voices.sh.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

from scenekit import (Scene, audio, ball, box, button, call, camera, canvas, capsule, clip, comp,  # noqa: E402
                      component, controller, cylinder, directional_light, group, image, label, look_rotation,
                      number, obj, panel, point_light, prim, rect_at, rect_fill, rect_tl, ref, seeded, ui,
                      write_png, write_wav, yaw_towards)

# ---------------------------------------------------------------- palette

TEXT = "#e8dcc8"
TEXT_DIM = "#9a8f84"
BLOOD = "#c3161c"
PANEL = "#0d0a0cd0"
BUTTON = "#3a0c10"
BUTTON_DARK = "#1c1416"
FEED_GREEN = "#9fe0a8"

SKIN = "#b8ae9c"
COAT = "#2a221d"
EYE = "#ff2419"

CAMERA_COUNT = 7
HOUSE_X = 100.0     # the house's rooms stand in a row far from the bedroom
HOUSE_STEP = 30.0
SCREAMER_Y = -100.0


class Night:
    """What the areas of a night scene leave for the managers to wire."""

    def __init__(self, custom):
        self.custom = custom


# ---------------------------------------------------------------- generated assets

def write_assets():
    """Textures, sounds, clips and controllers shared by the night scenes."""
    rnd = seeded(6)
    write_png("textures/night_static.png", 320, 180, lambda x, y: (rnd.randint(30, 255), 255))
    write_png("textures/night_scanlines.png", 4, 360, lambda x, y: (0, 70 if y % 2 else 0))

    def vignette(x, y):
        dx, dy = (x - 63.5) / 63.5, (y - 63.5) / 63.5
        d = min(1.0, math.sqrt(dx * dx + dy * dy))
        return 0, int(255 * max(0.0, (d - 0.45) / 0.55) ** 1.6)

    write_png("textures/night_vignette.png", 128, 128, vignette)
    write_sounds()
    write_animation()


def write_sounds():
    rnd = seeded(13)

    def noise():
        return rnd.uniform(-1, 1)

    def ticktock(t):
        local = t % 1.0
        pitch = 2400 if t < 1.0 else 1700
        return 0.5 * math.exp(-local * 90) * math.sin(2 * math.pi * pitch * local) + 0.2 * math.exp(-local * 60) * noise()

    write_wav("sounds/night_ticktock.wav", 2.0, ticktock, rate=11025)

    def scream(base, rough):
        def f(t):
            env = min(1.0, t * 12) * max(0.0, 1 - t / 2.4) ** 0.6
            wob = 1 + 0.08 * math.sin(2 * math.pi * 7 * t)
            s = 0.0
            for k, detune in enumerate((1.0, 1.013, 0.987, 2.01)):
                phase = (base * detune * wob * t) % 1.0
                s += (2 * phase - 1) / (k + 1.5)
            return env * (0.8 * s + rough * noise())
        return f

    write_wav("sounds/scream_hungry.wav", 2.4, scream(420, 0.55))
    write_wav("sounds/scream_shriek.wav", 2.4, scream(880, 0.35))
    write_wav("sounds/scream_growl.wav", 2.4, scream(140, 0.7))

    def footsteps(t):
        local = t % 0.7
        return 0.9 * math.exp(-local * 30) * (0.6 * noise() + 0.4 * math.sin(2 * math.pi * 60 * local))

    write_wav("sounds/night_steps.wav", 2.1, footsteps, rate=11025)

    def chewing(t):
        local = t % 0.32
        burst = math.exp(-local * 22) * (0.5 + 0.5 * math.sin(2 * math.pi * 3 * t))
        return 0.8 * burst * noise()

    write_wav("sounds/night_chewing.wav", 1.6, chewing, rate=11025)

    def creak(t):
        f = 95 + 40 * math.sin(2 * math.pi * 1.3 * t)
        return 0.6 * math.sin(t) * (((f * t) % 1.0) * 2 - 1) * (0.7 + 0.3 * noise())

    write_wav("sounds/door_creak.wav", 0.7, creak, rate=11025)

    def heartbeat(t):
        local = t % 0.9
        beat = math.exp(-((local - 0.05) * 40) ** 2) + 0.7 * math.exp(-((local - 0.3) * 40) ** 2)
        return 0.9 * beat * math.sin(2 * math.pi * 48 * t)

    write_wav("sounds/night_heartbeat.wav", 1.8, heartbeat, rate=11025)


def write_animation():
    # Camera buttons: grey when idle, a pulsing green when chosen (bool "cam").
    clip("anim/cam_button_idle.clip.json", 0.1, [("", "Image.color", [[0, 0.16, 0.2, 0.17, 0.92]])])
    clip("anim/cam_button_chosen.clip.json", 1.2,
         [("", "Image.color", [[0, 0.25, 0.75, 0.35, 1], [0.6, 0.45, 1.0, 0.55, 1], [1.2, 0.25, 0.75, 0.35, 1]])],
         loop=True)
    controller("anim/cam_button.controller.json", [("cam", "bool", False)],
               [("idle", "anim/cam_button_idle.clip.json"), ("chosen", "anim/cam_button_chosen.clip.json")],
               [{"from": "Any State", "to": "chosen", "canTransitionToSelf": False,
                 "conditions": [{"parameter": "cam", "mode": "If"}]},
                {"from": "Any State", "to": "idle", "canTransitionToSelf": False,
                 "conditions": [{"parameter": "cam", "mode": "IfNot"}]}], default="idle")

    # The wardrobe door swings on its hinge (bool "opened").
    clip("anim/door_shut.clip.json", 0.1, [("Hinge", "rotation", [[0, 0, 0, 0]])])
    clip("anim/door_open.clip.json", 0.45, [("Hinge", "rotation", [[0, 0, 0, 0], [0.45, 0, -105, 0]])])
    clip("anim/door_closing.clip.json", 0.45, [("Hinge", "rotation", [[0, 0, -105, 0], [0.45, 0, 0, 0]])])
    controller("anim/door.controller.json", [("opened", "bool", False)],
               [("shut", "anim/door_shut.clip.json"), ("open", "anim/door_open.clip.json"),
                ("closing", "anim/door_closing.clip.json")],
               [{"from": "shut", "to": "open", "conditions": [{"parameter": "opened", "mode": "If"}]},
                {"from": "closing", "to": "open", "conditions": [{"parameter": "opened", "mode": "If"}]},
                {"from": "open", "to": "closing", "conditions": [{"parameter": "opened", "mode": "IfNot"}]}],
               default="shut")

    # Static noise that crawls, blinking warnings, a swaying figure, and the screamers' lunges.
    rnd = seeded(21)
    jitter = [[round(i * 0.05, 2), rnd.uniform(-40, 40), rnd.uniform(-30, 30)] for i in range(9)]
    jitter[-1][1:] = jitter[0][1:]
    clip("anim/noise_jitter.clip.json", 0.4, [("Static", "RectTransform.anchoredPosition", jitter, True)], loop=True)
    clip("anim/blink.clip.json", 1.0, [("", "Text.color.a", [[0, 1], [0.5, 1], [0.55, 0.15], [1.0, 0.15]], True)],
         loop=True)
    clip("anim/sway.clip.json", 4.0, [("Figure", "rotation", [[0, 0, 0, -2.5], [2, 0, 6, 2.5], [4, 0, 0, -2.5]]),
                                      ("Figure", "position", [[0, 0, 0, 0], [2, 0, -0.03, 0.05], [4, 0, 0, 0]])],
         loop=True)

    for name, eye, start, seed in LUNGES:
        r = seeded(seed)
        mid = (0, -eye + 0.08, 0.8)
        keys = [[0, start[0], start[1] - eye, start[2]], [0.12, *mid]]
        t = 0.12
        while t < 2.9:
            t = round(t + 0.06, 2)
            keys.append([t, mid[0] + r.uniform(-0.05, 0.05), mid[1] + r.uniform(-0.04, 0.04),
                         mid[2] + r.uniform(-0.04, 0.03)])
        clip("anim/scream_%s.clip.json" % name, 3.0, [("Figure", "position", keys)])


# Screamer lunges: the figure's eye height (so the face ends at the lens) and where it comes from.
LUNGES = [("front", 2.0, (0, 1.4, 3.0), 1), ("side", 2.0, (-2.0, 0.3, 1.2), 2), ("below", 2.0, (0, -1.3, 0.9), 3),
          ("zoze", 1.62, (0, 0.8, 2.8), 4), ("boo", 1.55, (0, 1.5, 2.5), 5), ("zuva", 2.34, (0.5, 0.5, 2.6), 6),
          ("toilet", 0.8, (0, -0.6, 2.4), 7)]


# ---------------------------------------------------------------- figures

def hungry_one(scene, name, pos=None, rot=None, active=True, scale=1.0, mouth_open=0.08, figure_rot=None):
    """The walking enemy: a tall, stooped figure in a stained coat with a napkin tied round its neck."""
    parts = [
        capsule(scene, "Coat", [0, 1.05, 0], [0.58, 0.62, 0.42], COAT),
        capsule(scene, "LegL", [-0.15, 0.42, 0], [0.17, 0.42, 0.17], "#181412"),
        capsule(scene, "LegR", [0.15, 0.42, 0], [0.17, 0.42, 0.17], "#181412"),
        capsule(scene, "ArmL", [-0.4, 1.12, 0.08], [0.13, 0.55, 0.13], COAT, rot=[-12, 0, -9]),
        capsule(scene, "ArmR", [0.4, 1.12, 0.08], [0.13, 0.55, 0.13], COAT, rot=[-12, 0, 9]),
        ball(scene, "HandL", [-0.47, 0.58, 0.2], [0.15, 0.17, 0.15], SKIN),
        ball(scene, "HandR", [0.47, 0.58, 0.2], [0.15, 0.17, 0.15], SKIN),
        box(scene, "Fork", [0.5, 0.72, 0.24], [0.025, 0.42, 0.025], "#8a8a90"),
        box(scene, "Napkin", [0, 1.5, 0.2], [0.36, 0.34, 0.02], "#cfc6b2", rot=[8, 0, 0]),
        ball(scene, "Head", [0, 1.98, 0.06], [0.5, 0.56, 0.48], SKIN),
        ball(scene, "EyeL", [-0.11, 2.06, 0.28], [0.085, 0.085, 0.05], EYE, flags=("emissive",)),
        ball(scene, "EyeR", [0.11, 2.06, 0.28], [0.085, 0.085, 0.05], EYE, flags=("emissive",)),
        box(scene, "Mouth", [0, 1.86, 0.29], [0.3, mouth_open, 0.03], "#3a0000", flags=("emissive",)),
    ]
    for i in range(5):
        parts.append(box(scene, "Tooth", [-0.12 + i * 0.06, 1.86 + mouth_open * 0.42, 0.305], [0.035, 0.05, 0.02],
                         "#e8e2cc"))
    body = group(scene, "Figure", parts, rot=figure_rot, scale=scale)
    return group(scene, name, [body], pos=pos, rot=rot, active=active)


def zoze_figure(scene, name, figure_rot=None):
    """Zoze: squat, green-grey, a huge round head and a grin."""
    return group(scene, name, [group(scene, "Figure", rot=figure_rot, children=[
        capsule(scene, "Body", [0, 0.7, 0], [0.7, 0.45, 0.55], "#3d4a30"),
        ball(scene, "Head", [0, 1.55, 0.05], [0.95, 0.85, 0.85], "#6d8250"),
        ball(scene, "EyeL", [-0.2, 1.7, 0.4], [0.14, 0.16, 0.06], "#f0f060", flags=("emissive",)),
        ball(scene, "EyeR", [0.2, 1.7, 0.4], [0.14, 0.16, 0.06], "#f0f060", flags=("emissive",)),
        box(scene, "Grin", [0, 1.36, 0.42], [0.55, 0.12, 0.03], "#280606", flags=("emissive",)),
    ])])


def boo_figure(scene, name, figure_rot=None):
    """Boo: a sheet-white ghost with black holes for eyes."""
    return group(scene, name, [group(scene, "Figure", rot=figure_rot, children=[
        capsule(scene, "Sheet", [0, 1.2, 0], [0.8, 0.75, 0.7], "#dcdcd8"),
        ball(scene, "EyeL", [-0.17, 1.6, 0.33], [0.16, 0.22, 0.06], "#000000"),
        ball(scene, "EyeR", [0.17, 1.6, 0.33], [0.16, 0.22, 0.06], "#000000"),
        ball(scene, "Mouth", [0, 1.3, 0.35], [0.22, 0.3, 0.05], "#000000"),
    ])])


def zuva_figure(scene, name, figure_rot=None):
    """Dizevever: thin and too tall, a long neck, red eyes."""
    parts = [capsule(scene, "Body", [0, 1.0, 0], [0.42, 0.7, 0.3], "#1a1a26")]
    for i in range(4):
        parts.append(ball(scene, "Neck", [0, 1.72 + i * 0.12, 0.02], [0.14, 0.16, 0.14], "#8c8478"))
    parts += [ball(scene, "Head", [0, 2.3, 0.06], [0.36, 0.44, 0.36], "#9a9082"),
              ball(scene, "EyeL", [-0.08, 2.36, 0.22], [0.07, 0.05, 0.04], EYE, flags=("emissive",)),
              ball(scene, "EyeR", [0.08, 2.36, 0.22], [0.07, 0.05, 0.04], EYE, flags=("emissive",))]
    return group(scene, name, [group(scene, "Figure", parts, rot=figure_rot)])


def toilet_figure(scene, name, figure_rot=None):
    """The bathroom's dancing monster: a head grinning out of a toilet bowl."""
    return group(scene, name, [group(scene, "Figure", rot=figure_rot, children=[
        cylinder(scene, "Bowl", [0, 0.3, 0], [0.55, 0.15, 0.6], "#e4e4de"),
        box(scene, "Tank", [0, 0.75, -0.3], [0.55, 0.55, 0.2], "#e4e4de"),
        ball(scene, "Head", [0, 0.78, 0.05], [0.42, 0.48, 0.42], SKIN),
        ball(scene, "EyeL", [-0.09, 0.86, 0.24], [0.07, 0.07, 0.04], "#101010"),
        ball(scene, "EyeR", [0.09, 0.86, 0.24], [0.07, 0.07, 0.04], "#101010"),
        box(scene, "Grin", [0, 0.68, 0.25], [0.22, 0.05, 0.02], "#3a0000", flags=("emissive",)),
    ])])


# ---------------------------------------------------------------- the bedroom

def build_room(scene, n):
    """The room from the seat: walls with two open doorways (where the enemy waits), the desk with the
    television, telephone, bottles and lamp, the bed, the window and the clickable wardrobe door."""
    wall, trim, floor = "#26242c", "#16120f", "#1d1510"
    parts = [
        box(scene, "Floor", [0, -0.05, 0], [6.2, 0.1, 6.2], floor),
        box(scene, "Ceiling", [0, 3.05, 0], [6.2, 0.1, 6.2], "#121216"),
        box(scene, "WallFront", [0, 1.5, 3.05], [6.2, 3, 0.1], wall),
        box(scene, "WallBack", [0, 1.5, -3.05], [6.2, 3, 0.1], wall),
        box(scene, "Rug", [0, 0.01, 0.2], [2.4, 0.02, 1.8], "#3b1418"),
    ]
    # Side walls with a doorway each (z 0.3 .. 1.5, 2.2 m high), a dark corridor behind.
    for side, sx in (("Right", 1), ("Left", -1)):
        x = 3.05 * sx
        parts += [
            box(scene, "Wall" + side + "A", [x, 1.5, -1.35], [0.1, 3, 3.5], wall),
            box(scene, "Wall" + side + "B", [x, 1.5, 2.275], [0.1, 3, 1.55], wall),
            box(scene, "Wall" + side + "Lintel", [x, 2.6, 0.9], [0.1, 0.8, 1.2], wall),
            box(scene, "Frame" + side + "A", [x - 0.03 * sx, 1.1, 0.27], [0.14, 2.2, 0.07], trim),
            box(scene, "Frame" + side + "B", [x - 0.03 * sx, 1.1, 1.53], [0.14, 2.2, 0.07], trim),
            box(scene, "Frame" + side + "Top", [x - 0.03 * sx, 2.22, 0.9], [0.14, 0.07, 1.33], trim),
            box(scene, "Corridor" + side, [x + 1.6 * sx, 1.5, 0.9], [0.1, 3, 3], "#060607"),
            box(scene, "Corridor" + side + "Floor", [x + 0.8 * sx, -0.05, 0.9], [1.6, 0.1, 3], "#0b0908"),
            box(scene, "Corridor" + side + "SideA", [x + 0.8 * sx, 1.5, -0.6], [1.6, 3, 0.1], "#08080a"),
            box(scene, "Corridor" + side + "SideB", [x + 0.8 * sx, 1.5, 2.4], [1.6, 3, 0.1], "#08080a"),
        ]
    # The desk at the front wall.
    parts += [
        box(scene, "Desk", [0, 0.72, 2.35], [1.9, 0.06, 0.8], "#3a2718"),
        box(scene, "DeskLegL", [-0.88, 0.36, 2.35], [0.08, 0.72, 0.7], "#2a1c12"),
        box(scene, "DeskLegR", [0.88, 0.36, 2.35], [0.08, 0.72, 0.7], "#2a1c12"),
        box(scene, "Television", [0, 1.05, 2.45], [0.72, 0.58, 0.52], "#1b1b1d"),
        prim(scene, "quad", "TelevisionScreen", [0, 1.06, 2.185], [0.56, 0.42, 1], "#9aa4a0",
             flags=("unlit", "tex=gen:noise:3")),
        box(scene, "TelevisionAntenna", [0.12, 1.5, 2.5], [0.015, 0.4, 0.015], "#777777", rot=[0, 0, -25]),
        cylinder(scene, "LampBase", [0.75, 0.77, 2.45], [0.16, 0.02, 0.16], "#202020"),
        box(scene, "LampArm", [0.75, 0.98, 2.45], [0.025, 0.42, 0.025], "#202020"),
        ball(scene, "LampShade", [0.72, 1.2, 2.38], [0.2, 0.14, 0.2], "#4a3a22"),
        ball(scene, "LampBulb", [0.72, 1.15, 2.37], [0.08, 0.08, 0.08], "#ffcf8a", flags=("emissive",)),
        cylinder(scene, "WallClock", [-1.6, 2.2, 3.0], [0.42, 0.02, 0.42], "#c8bfa8", rot=[90, 0, 0]),
        box(scene, "WallClockHand", [-1.6, 2.26, 2.98], [0.02, 0.14, 0.01], "#101010"),
        box(scene, "Poster", [-3.0, 1.7, -1.6], [0.02, 0.8, 0.56], "#4b2a2a"),
        box(scene, "Shelf", [3.0, 1.6, -1.8], [0.2, 0.04, 1.0], "#3a2718"),
        ball(scene, "ShelfJar", [2.95, 1.72, -1.6], [0.12, 0.2, 0.12], "#556b4a"),
    ]
    # Telephone and bottles: the night's message comes from the telephone; the bottles are drunk one by one.
    n.phone = group(scene, "Telephone", [
        box(scene, "PhoneBase", [0, 0.04, 0], [0.24, 0.08, 0.18], "#5a1010"),
        capsule(scene, "PhoneHandset", [0, 0.11, 0], [0.06, 0.11, 0.06], "#5a1010", rot=[0, 0, 90]),
        cylinder(scene, "PhoneDial", [0, 0.085, 0.05], [0.08, 0.005, 0.08], "#d8d0c0"),
    ], pos=[-0.6, 0.75, 2.2], components=[audio(volume=0.95)])
    n.bottles = []
    for i in range(4):
        b = group(scene, "Bottle%d" % (i + 1), [
            cylinder(scene, "Glass", [0, 0.12, 0], [0.075, 0.12, 0.075], "#5e8cb8b0", flags=("transparent",)),
            cylinder(scene, "Cap", [0, 0.255, 0], [0.035, 0.02, 0.035], "#1f3f7a"),
        ], pos=[0.28 + i * 0.1, 0.75, 2.12])
        n.bottles.append(b)
    # Bed, window, wardrobe at the back.
    parts += [
        box(scene, "Bed", [-1.7, 0.25, -2.0], [1.3, 0.5, 2.0], "#2e2018"),
        box(scene, "Blanket", [-1.7, 0.53, -1.8], [1.32, 0.08, 1.5], "#3c2430"),
        box(scene, "Pillow", [-1.7, 0.6, -2.75], [0.9, 0.14, 0.4], "#a8a094"),
        box(scene, "WindowFrame", [0, 1.7, -2.98], [1.3, 1.1, 0.06], trim),
        prim(scene, "quad", "WindowGlass", [0, 1.7, -2.94], [1.1, 0.9, 1], "#1a2a4a", rot=[0, 180, 0],
             flags=("emissive",)),
        box(scene, "WindowCross", [0, 1.7, -2.93], [0.05, 0.9, 0.02], trim),
        box(scene, "WindowCrossH", [0, 1.7, -2.93], [1.1, 0.05, 0.02], trim),
        box(scene, "Wardrobe", [1.9, 1.1, -2.7], [1.2, 2.2, 0.6], "#3d2a1c"),
        ball(scene, "WardrobeEyeL", [1.56, 1.62, -2.5], [0.05, 0.035, 0.02], "#ffe070", flags=("emissive",)),
        ball(scene, "WardrobeEyeR", [1.66, 1.62, -2.5], [0.05, 0.035, 0.02], "#ffe070", flags=("emissive",)),
    ]
    leaf = box(scene, "Leaf", [0.29, 1.05, 0], [0.58, 2.1, 0.04], "#4a3322", collider=True)
    hinge = group(scene, "Hinge", [leaf, box(scene, "Knob", [0.52, 1.05, 0.04], [0.04, 0.04, 0.04], "#b09050")])
    n.wardrobe_door = obj(scene, "WardrobeDoor", [
        comp("Animator", controller="anim/door.controller.json"),
        audio("sounds/door_creak.wav", volume=0.8),
        comp("DoorGloam"),
    ], [hinge], pos=[1.31, 0.0, -2.38], rot=[0, 180, 0])
    parts.append(n.wardrobe_door)
    # Where the enemy waits: one figure in each doorway, lit red from the corridor.
    n.door_figures = []
    for i, (x, yaw) in enumerate(((3.55, -90), (-3.55, 90))):
        fig = hungry_one(scene, "DoorFigure%d" % i, pos=[x, 0, 0.9], rot=[0, yaw, 0], active=False, scale=1.04,
                         mouth_open=0.14)
        fig["children"].append(point_light(scene, "DoorGlow", [0, 1.6, 0.9], "#a01010", 1.4, 3.0))
        fig["components"].append(comp("Animation", clip="anim/sway.clip.json"))
        n.door_figures.append(fig)
    # Light of the room, and its blackout look.
    n.room_lights = group(scene, "RoomLights", [
        point_light(scene, "DeskLamp", [0.72, 1.3, 2.1], "#ffb469", 2.6, 6.5),
        point_light(scene, "Fill", [0, 2.6, -0.8], "#6070a0", 0.7, 7.0),
        point_light(scene, "TelevisionGlow", [0, 1.1, 1.8], "#8fa0ff", 0.8, 2.6),
        point_light(scene, "WindowGlow", [0, 1.7, -2.4], "#3b4f80", 0.9, 4.5),
        point_light(scene, "WardrobeGlow", [1.2, 2.2, -1.6], "#4a4660", 0.6, 3.0),
    ])
    n.room_dark = group(scene, "RoomBlackout", [
        point_light(scene, "EmergencyLight", [0, 2.6, 0], "#8a0000", 0.7, 6.5),
    ], active=False)
    room = group(scene, "Bedroom", parts + [n.phone, *n.bottles, *n.door_figures, n.room_lights, n.room_dark,
                                             directional_light(scene, "Moonlight", [35, 200, 0], "#3b4f80", 0.12)])
    scene.add(room)
    build_seat(scene, n)


def build_seat(scene, n):
    """The view from the seat: five view points, the gliding view with its camera, listener and hand."""
    eye = [0, 1.25, 0]
    views = [("ViewFront", eye, [10, 0, 0]), ("ViewRight", eye, [4, 90, 0]), ("ViewBack", eye, [6, 180, 0]),
             ("ViewLeft", eye, [4, 270, 0]), ("ViewTelevision", [0, 1.12, 1.25], [3, 0, 0])]
    n.waypoints = [obj(scene, name, [], pos=pos, rot=rot) for name, pos, rot in views]
    scene.add(group(scene, "ViewPoints", n.waypoints))
    hand = group(scene, "Hand", [
        capsule(scene, "Sleeve", [0, 0, 0], [0.12, 0.2, 0.12], "#2c3440", rot=[70, 0, 0]),
        ball(scene, "Palm", [0, 0.06, 0.22], [0.11, 0.06, 0.13], "#c9a58a"),
    ], pos=[0.3, -0.32, 0.5], rot=[0, -10, 15], active=False)
    n.hand = hand
    n.room_camera = obj(scene, "RoomCamera", [camera(depth=0, fov=62, background="#020203"),
                                               comp("AudioListener")], [hand], tag="MainCamera")
    n.seat = obj(scene, "Seat", [comp("lookTimer")], [n.room_camera], pos=eye, rot=[10, 0, 0])
    scene.add(n.seat)


# ---------------------------------------------------------------- the house on the feeds

ROOMS = [
    # key suffix, wall, floor, light colour, where the enemy may stand (x, y, z in the room)
    ("basement", "#2a2622", "#1a1714", "#8fbf7f", [(-0.6, 0, 0.9), (1.0, 0, 0.8), (-1.8, 0, -0.8)]),
    ("storeroom", "#2c2a22", "#1e1a14", "#a0b888", [(-1.6, 0, 0.6), (0.9, 0, 1.6), (0.2, 0, -1.4)]),
    ("kitchen", "#35322c", "#2a2622", "#b0c8a0", [(-1.4, 0, 1.2), (1.6, 0, 1.4), (-0.5, 0, -1.2)]),
    ("dining", "#2e2424", "#1f1816", "#c0a880", [(0, 0, 2.3), (-1.6, 0, -1.2), (1.6, 0, 0.9)]),
    ("hall", "#262830", "#1c1a18", "#98b0c0", [(0, 0, 2.4), (-2.0, 0, 0.5), (1.2, 0, -1.0)]),
    ("stairs", "#2a262a", "#1c1818", "#a8b098", [(-1.2, 0.75, 1.8), (0.8, 0, 1.2), (1.5, 0, -1.2)]),
    ("bathroom", "#5a605c", "#3a403e", "#a8d0c8", [(-0.4, 0, 1.8), (1.6, 0, 1.6), (1.4, 0, -1.6)]),
]


def room_props(scene, kind):
    """The furniture of one room of the house."""
    if kind == "basement":
        return [box(scene, "Furnace", [-1.8, 0.8, 1.8], [1.2, 1.6, 1.0], "#242220"),
                box(scene, "FurnaceGlow", [-1.8, 0.5, 1.29], [0.6, 0.12, 0.02], "#ff6a1a", flags=("emissive",)),
                cylinder(scene, "Pipe", [0, 2.7, 1.5], [0.15, 3.0, 0.15], "#3a3430", rot=[0, 0, 90]),
                box(scene, "Crate", [1.6, 0.35, 1.9], [0.7, 0.7, 0.7], "#3a2a18"),
                box(scene, "Crate2", [1.7, 0.95, 1.8], [0.5, 0.5, 0.5], "#33240f", rot=[0, 20, 0])]
    if kind == "storeroom":
        props = [box(scene, "Shelves", [-2.6, 1.2, 0], [0.5, 2.4, 3.0], "#2e2216")]
        for i in range(6):
            props.append(cylinder(scene, "Jar", [-2.5, 0.5 + 0.6 * (i % 3), -1.0 + 0.9 * (i // 3)],
                                  [0.16, 0.12, 0.16], "#6b7a4a"))
        props += [ball(scene, "Sack", [1.8, 0.3, 2.0], [0.8, 0.6, 0.7], "#5a4a30"),
                  ball(scene, "Sack2", [2.2, 0.28, 1.3], [0.7, 0.55, 0.6], "#54452c")]
        return props
    if kind == "kitchen":
        return [box(scene, "Fridge", [-2.4, 1.0, 2.2], [0.9, 2.0, 0.8], "#c8c8c0"),
                box(scene, "FridgeLight", [-1.95, 1.0, 2.2], [0.02, 1.7, 0.6], "#fff4c0", flags=("emissive",)),
                box(scene, "Table", [0.5, 0.75, 0.5], [1.6, 0.06, 1.0], "#4a3520"),
                box(scene, "Stove", [2.3, 0.45, 2.4], [0.8, 0.9, 0.7], "#303030"),
                cylinder(scene, "Plate", [0.2, 0.8, 0.4], [0.3, 0.01, 0.3], "#d8d8d0"),
                cylinder(scene, "Plate2", [0.9, 0.8, 0.7], [0.3, 0.01, 0.3], "#d8d8d0")]
    if kind == "dining":
        props = [box(scene, "LongTable", [0, 0.75, 0.4], [1.2, 0.06, 3.2], "#3c2414")]
        for z in (-0.7, 0.4, 1.5):
            props += [box(scene, "Chair", [-1.0, 0.45, z], [0.45, 0.9, 0.45], "#2c1a10"),
                      box(scene, "Chair", [1.0, 0.45, z], [0.45, 0.9, 0.45], "#2c1a10")]
        props += [ball(scene, "Candle", [0, 1.0, 0.4], [0.06, 0.1, 0.06], "#ffc070", flags=("emissive",))]
        return props
    if kind == "hall":
        return [box(scene, "FrontDoor", [0, 1.1, 2.95], [1.1, 2.2, 0.08], "#3a2418"),
                box(scene, "Mirror", [-2.95, 1.5, 0.5], [0.04, 1.2, 0.7], "#202830"),
                capsule(scene, "Coat", [2.6, 1.3, 2.4], [0.4, 0.6, 0.3], "#1e1e24"),
                box(scene, "Runner", [0, 0.01, 0.5], [1.2, 0.02, 4.0], "#4a1a1a")]
    if kind == "stairs":
        props = []
        for i in range(8):
            props.append(box(scene, "Step", [-1.2, 0.12 + i * 0.25, 2.6 - i * 0.4], [1.4, 0.25, 0.4], "#3a2818"))
        props.append(box(scene, "Banister", [-0.45, 1.6, 1.2], [0.06, 0.06, 3.4], "#2a1a10", rot=[-32, 0, 0]))
        return props
    # bathroom
    return [box(scene, "Bathtub", [-2.1, 0.35, 1.6], [1.3, 0.7, 2.4], "#d8d8d2"),
            box(scene, "Sink", [2.4, 0.85, 2.5], [0.7, 0.15, 0.5], "#d8d8d2"),
            box(scene, "Mirror", [2.4, 1.6, 2.95], [0.7, 0.8, 0.03], "#30383a"),
            cylinder(scene, "Toilet", [2.3, 0.3, -0.6], [0.55, 0.15, 0.6], "#e4e4de"),
            box(scene, "ToiletTank", [2.65, 0.75, -0.6], [0.2, 0.55, 0.55], "#e4e4de")]


def build_house(scene, n):
    """Seven rooms of the house, each watched by one feed: its camera in a corner (off until shown), a light
    and a listener that come on with it, the enemy figure in three poses, and the room's ambient sounds."""
    ambience_quiet = ["gen:noise:3:11:amp=0.05:a=1:r=1", "gen:tone:52:3:saw:amp=0.05:a=1:r=1",
                      "gen:sweep:240:90:1.2:amp=0.12:a=0.2:r=0.4", "gen:tone:38:2.5:square:amp=0.04:a=0.8:r=0.8"]
    ambience_near = ["sounds/night_steps.wav", "sounds/night_chewing.wav",
                     "gen:sweep:900:160:1.4:amp=0.2:a=0.3:r=0.6"]
    n.views = []
    n.house_rooms = []
    for i, (kind, wall, floor, glow, spots) in enumerate(ROOMS):
        x0 = HOUSE_X + HOUSE_STEP * i
        cam_pos = [2.55, 2.55, -2.55]
        target = [-0.4, 0.8, 0.6]
        poses = [{"position": list(p), "rotation": [0, yaw_towards(p, cam_pos), 0]} for p in spots]
        figure = hungry_one(scene, "Enemy", pos=poses[0]["position"], rot=poses[0]["rotation"], active=False)
        light = point_light(scene, "FeedLight", [0.5, 2.6, -0.5], glow, 2.4, 10.0, active=False)
        cam = obj(scene, "FeedCamera", [camera(depth=1, fov=68, background="#040806", enabled=False),
                                         comp("AudioListener", enabled=False)],
                  pos=cam_pos, rot=look_rotation(cam_pos, target))
        parts = [
            box(scene, "Floor", [0, -0.05, 0], [6.2, 0.1, 6.2], floor),
            box(scene, "Ceiling", [0, 3.05, 0], [6.2, 0.1, 6.2], "#141414"),
            box(scene, "WallN", [0, 1.5, 3.05], [6.2, 3, 0.1], wall),
            box(scene, "WallS", [0, 1.5, -3.05], [6.2, 3, 0.1], wall),
            box(scene, "WallE", [3.05, 1.5, 0], [0.1, 3, 6.2], wall),
            box(scene, "WallW", [-3.05, 1.5, 0], [0.1, 3, 6.2], wall),
            point_light(scene, "Dim", [-1.0, 2.5, 1.0], glow, 0.5, 8.0),
            *room_props(scene, kind), figure, light, cam,
        ]
        clips = ambience_quiet + ambience_near
        room = group(scene, "Room_" + kind, parts, pos=[x0, 0, 0],
                     components=[audio(volume=0.8, spatial=1.0, max_distance=14)])
        n.house_rooms.append(room)
        n.views.append({"room": room, "camera": cam, "figure": figure, "light": light, "poses": poses,
                        "clips": clips, "index": i})
    n.house = group(scene, "House", n.house_rooms)
    scene.add(n.house)


# ---------------------------------------------------------------- screamers

def screamer_rig(scene, name, figure, lunge, sounds, light_color):
    """A screamer: its own camera, listener and sounds, and a figure that lunges at the lens."""
    figure["components"].append(comp("Animation", clip=lunge))
    src = [audio(s, volume=v, play=True) for s, v in sounds]
    return obj(scene, name, [camera(depth=50, fov=70, background="#000000", near=0.05),
                             comp("AudioListener"), *src],
               [figure, point_light(scene, "Harsh", [0, -0.7, 0.25], light_color, 2.2, 3.0),
                point_light(scene, "Face", [0.25, 0.35, 0.2], "#fff0e0", 1.3, 2.5)], active=False)


def build_screamers(scene, n):
    """One screamer per killer; the walking enemy has three and one is picked at each death."""
    rigs = []
    n.hungry_screamers = []
    for i, (lunge, sound, tilt) in enumerate((("front", "sounds/scream_hungry.wav", 0),
                                              ("side", "sounds/scream_shriek.wav", -18),
                                              ("below", "sounds/scream_growl.wav", 10))):
        fig = hungry_one(scene, "Killer", mouth_open=0.15, figure_rot=[0, 180, tilt])
        rig = screamer_rig(scene, "HungryScreamer%d" % (i + 1), fig, "anim/scream_%s.clip.json" % lunge,
                           [(sound, 1.0), ("gen:noise:1.6:4:amp=0.5:r=1.2", 0.7)], "#ff2a1a")
        n.hungry_screamers.append(rig)
        rigs.append(rig)
    others = [("zoze", zoze_figure, "sounds/scream_growl.wav", "#b0ff60"),
              ("boo", boo_figure, "sounds/scream_shriek.wav", "#c0d0ff"),
              ("zuva", zuva_figure, "sounds/scream_shriek.wav", "#ff3030"),
              ("toilet", toilet_figure, "sounds/scream_hungry.wav", "#e0e0ff")]
    n.other_screamers = {}
    for key, make, sound, color in others:
        fig = make(scene, "Killer", figure_rot=[0, 180, 0])
        rig = screamer_rig(scene, key.capitalize() + "Screamer", fig, "anim/scream_%s.clip.json" % key,
                           [(sound, 1.0), ("gen:noise:1.6:8:amp=0.5:r=1.2", 0.7)], color)
        n.other_screamers[key] = rig
        rigs.append(rig)
    for i, rig in enumerate(rigs):
        rig["transform"] = {"position": [i * 12.0, SCREAMER_Y, 0]}
    scene.add(group(scene, "Screamers", rigs))


# ---------------------------------------------------------------- sound of the night

def build_sounds(scene, n):
    n.sounds = obj(scene, "NightSounds", [
        audio("gen:tone:48:4:saw:amp=0.06", volume=0.5, loop=True, play=True),
        audio("gen:noise:4:5:amp=0.05", volume=0.5, loop=True, play=True),
        audio("sounds/night_ticktock.wav", volume=0.35, loop=True, play=True),
    ])
    n.feed_sounds = obj(scene, "FeedSounds", [audio(volume=0.9)])
    n.error_sound = obj(scene, "ErrorSound", [audio("gen:tone:110:0.45:square:amp=0.5:r=0.1", volume=0.8)])
    n.eat_sound = obj(scene, "EatSound", [audio("sounds/night_chewing.wav", volume=0.9)])
    scene.add(n.sounds, n.feed_sounds, n.error_sound, n.eat_sound)


# ---------------------------------------------------------------- interface

def bar(scene, name, x, y, key, color, oid):
    """A labelled bar whose fill the game writes."""
    return ui(scene, name, rect_tl(x, y, 250, 40), [], [
        label(scene, "Caption", rect_tl(0, 0, 250, 18), key, size=14, color=TEXT_DIM, align="MiddleLeft"),
        panel(scene, "Back", rect_tl(0, 20, 250, 16), "#000000a0"),
        ui(scene, "Fill", rect_tl(2, 22, 246, 12), [image(color, "gen:white", imageType="Filled",
                                                          fillMethod="Horizontal", fillAmount=1.0)], oid=oid),
    ])


def build_hud(scene, n):
    """The interface over the room and the feeds: the status corner (night, clock, power, bars and their
    rewarded buttons, the drink button), the room's controls, the wall of feeds and the noise."""
    ads = "RewardDeal"
    status = ui(scene, "Status", rect_fill(), [], [
        panel(scene, "StatusBack", rect_tl(14, 12, 430, 190), PANEL),
        label(scene, "NightCaption", rect_tl(28, 18, 170, 34), "night.customTitle" if n.custom else "night.title",
              size=22, bold=True, align="MiddleLeft"),
        number(scene, "NightNumber", rect_tl(196 if n.custom else 110, 18, 60, 34), "1", oid="txtDay", size=26,
               bold=True, color=BLOOD, align="MiddleLeft"),
        bar(scene, "HungerBar", 28, 58, "night.hunger", "#c8641e", "hungerFill"),
        button(scene, "HungryVideo", rect_tl(288, 74, 148, 30), "night.hungryAd",
               [call(n.reward, "ShowRewardAds", "hungry", ads)], color="#6a3a0c", size=13, active=False,
               oid="hungryVideo"),
        bar(scene, "ThirstBar", 28, 104, "night.thirst", "#2d78c8", "thirstFill"),
        button(scene, "WaterVideo", rect_tl(288, 120, 148, 30), "night.waterAd",
               [call(n.reward, "ShowRewardAds", "water", ads)], color="#0c3a6a", size=13),
        button(scene, "Drink", rect_tl(288, 160, 148, 30), "night.drink", [call(n.manager, "romUpdate")],
               color=BUTTON_DARK, size=14),
        label(scene, "PowerCaption", rect_tl(28, 156, 110, 30), "night.power", size=16, color=TEXT_DIM,
              align="MiddleLeft"),
        number(scene, "PowerNumber", rect_tl(140, 156, 80, 30), "100", oid="txtPower", size=20, bold=True,
               align="MiddleLeft"),
        panel(scene, "ClockBack", rect_at(1, 1, -100, -48, 170, 72), PANEL),
        number(scene, "Clock", rect_at(1, 1, -122, -48, 90, 64), "12", oid="txtClock", size=48, bold=True,
               align="MiddleRight"),
        label(scene, "ClockAm", rect_at(1, 1, -46, -54, 50, 30), "night.am", size=20, color=TEXT_DIM,
              align="MiddleLeft"),
        label(scene, "Starving", rect_at(0.5, 1, 0, -120, 760, 40), "night.starving", size=26, bold=True,
              color=BLOOD, active=False, oid="pred",
              extra=[comp("Animation", clip="anim/blink.clip.json"),
                     audio("sounds/night_heartbeat.wav", volume=0.9, loop=True, play=True)]),
    ])

    seat = n.seat
    front = ui(scene, "FrontButtons", rect_fill(), [], [
        button(scene, "Cameras", rect_at(0.5, 0, 0, 58, 320, 64), "night.cameras", [call(n.tv, "Open")],
               color=BUTTON, size=26),
        button(scene, "Television", rect_at(0.5, 0, 250, 58, 120, 52), "night.tv", [call(seat, "OnOpenTVClick")],
               color=BUTTON_DARK, size=20),
    ], oid="frontButtons")
    side = ui(scene, "SideButtons", rect_fill(), [], [
        button(scene, "Food", rect_at(0.5, 0, 0, 58, 240, 56), "night.food", [], color=BUTTON_DARK, size=22,
               interactable=False),
    ], active=False, oid="sideButtons")
    turns = ui(scene, "Turns", rect_fill(), [], [
        button(scene, "TurnLeft", rect_at(0, 0.5, 52, 0, 76, 170), "night.left", [call(seat, "OnLeftButtonClick")],
               color="#00000070", size=40),
        button(scene, "TurnRight", rect_at(1, 0.5, -52, 0, 76, 170), "night.right",
               [call(seat, "OnRightButtonClick")], color="#00000070", size=40),
    ])
    back = button(scene, "TelevisionBack", rect_at(0.5, 0, 0, 58, 220, 56), "night.back",
                  [call(seat, "OnCloseTVClick")], color=BUTTON_DARK, size=22, active=False)
    # The television view has its own back button; the seat's events switch the two sets.
    n.tv_on = obj(scene, "TelevisionOn", [comp("ObjectSwitch", show=[ref(back)], hide=[ref(front), ref(turns)])])
    n.tv_off = obj(scene, "TelevisionOff", [comp("ObjectSwitch", show=[ref(front), ref(turns)], hide=[ref(back)])])
    n.front_buttons, n.side_buttons = front, side

    n.subtitles = [label(scene, "Phone%d" % k, rect_at(0.5, 0, 0, 150, 980, 80), "night.phone.%d" % k, size=20,
                         color="#d8d0b8", active=False) for k in range(1, 6)]
    n.tutor = panel(scene, "Tutorial", rect_at(0.5, 0.5, 0, 40, 640, 230), PANEL, [
        label(scene, "TutorialText", rect_tl(24, 16, 592, 150), "night.tutor", size=20),
    ], oid="tutorial")
    n.tutor_ok = button(scene, "TutorialOk", rect_at(0.5, 0.5, 0, -48, 200, 48), "night.tutorOk",
                        [{"target": "#tutorOk", "method": "apply", "type": "ObjectSwitch"}], size=20,
                        extra=[comp("ObjectSwitch", hide=["#tutorial", "#tutorOk"])], oid="tutorOk")
    n.door_hint = label(scene, "WardrobeHint", rect_at(0.5, 0, 0, 210, 500, 30), "night.doorHint", size=16,
                        color=TEXT_DIM)
    n.room_panel = ui(scene, "RoomPanel", rect_fill(), [], [front, side, turns, back, *n.subtitles, n.door_hint,
                                                            n.tutor, n.tutor_ok], oid="roomPanel")

    # The wall of feeds: a faint crawling static, the recording mark, each feed's caption (shown while its
    # camera is on), the house plan with one button per camera, and the close button.
    n.captions = [label(scene, "Caption%d" % i, rect_tl(470, 56, 600, 34), "night.cam.%d" % i, size=24, bold=True,
                        color=FEED_GREEN, align="MiddleLeft", active=False) for i in range(CAMERA_COUNT)]
    plan = [(0, 0), (1, 0), (2, 0), (2, 1), (1, 1), (0, 1), (0, 2)]  # basement far left, bathroom by the room
    n.cam_buttons = [button(scene, "CamButton%d" % i, rect_tl(20 + col * 118, 40 + row * 62, 108, 50),
                            "night.camShort.%d" % i, [call(n.tv, "ToggleCamera", i)], color="#2a332d", size=16,
                            extra=[comp("Animator", controller="anim/cam_button.controller.json")])
                     for i, (col, row) in enumerate(plan)]
    plan_panel = panel(scene, "HousePlan", rect_at(1, 0, -210, 150, 390, 250), "#050806c0", [
        label(scene, "PlanTitle", rect_tl(16, 6, 300, 28), "night.plan", size=15, color=TEXT_DIM, align="MiddleLeft"),
        *n.cam_buttons,
        label(scene, "You", rect_tl(138, 164, 108, 50), "night.you", size=15, bold=True, color=BLOOD),
    ])
    n.feeds_panel = ui(scene, "FeedsPanel", rect_fill(), [], [
        ui(scene, "Grain", rect_fill(), [comp("Animation", clip="anim/noise_jitter.clip.json")], [
            ui(scene, "Static", rect_at(0.5, 0.5, 0, 0, 1500, 860), [image("#ffffff12", "textures/night_static.png")]),
        ]),
        ui(scene, "Scanlines", rect_fill(), [image("#ffffffff", "textures/night_scanlines.png")]),
        ui(scene, "Vignette", rect_fill(), [image("#ffffffff", "textures/night_vignette.png")]),
        label(scene, "Rec", rect_tl(470, 16, 200, 40), "night.rec", size=26, bold=True, color="#ff3030",
              align="MiddleLeft", extra=[comp("Animation", clip="anim/blink.clip.json")]),
        *n.captions,
        plan_panel,
        button(scene, "CloseFeeds", rect_at(0.5, 0, 0, 50, 260, 56), "night.close", [call(n.tv, "Close")],
               color=BUTTON, size=22),
    ], active=False, oid="feedsPanel")

    vignette = ui(scene, "RoomVignette", rect_fill(), [image("#ffffffb0", "textures/night_vignette.png")])
    n.hud = canvas(scene, "HUD", 10, [vignette, n.room_panel, n.feeds_panel, status], oid="hud")
    n.noise = canvas(scene, "Noise", 30, [
        ui(scene, "NoiseGrain", rect_fill(), [comp("Animation", clip="anim/noise_jitter.clip.json")], [
            ui(scene, "Static", rect_at(0.5, 0.5, 0, 0, 1500, 860), [image("#ffffffff", "textures/night_static.png")]),
        ]),
    ], active=False, oid="noise")
    scene.add(n.hud, n.noise, n.tv_on, n.tv_off)


def build_end_screens(scene, n):
    n.win_ui = canvas(scene, "WinScreen", 50, [
        panel(scene, "Dawn", rect_fill(), "#140c08f0", sprite=None),
        label(scene, "WinTitle", rect_at(0.5, 0.5, 0, 60, 900, 120), "night.win.title", size=96, bold=True,
              color="#ffd89a"),
        label(scene, "WinText", rect_at(0.5, 0.5, 0, -40, 900, 60), "night.win.text", size=30),
    ], active=False, oid="winUI")
    n.death_ui = canvas(scene, "DeathScreen", 60, [
        panel(scene, "Black", rect_fill(), "#000000f4", sprite=None),
        label(scene, "DeathTitle", rect_at(0.5, 0.5, 0, 50, 1000, 120), "night.death.title", size=84, bold=True,
              color=BLOOD),
        label(scene, "DeathText", rect_at(0.5, 0.5, 0, -40, 900, 60), "night.death.text", size=28, color=TEXT_DIM),
    ], active=False, oid="deathUI")
    scene.add(n.win_ui, n.death_ui)


# ---------------------------------------------------------------- managers

def build_services(scene, n):
    """Language, adverts, the event system and the render settings of a night; the managers' ids, so that
    the areas can bind to them before they are built."""
    scene.add(localization(scene))
    n.reward = obj(scene, "Ads", [comp("InitDeal"), comp("RewardDeal")], oid="ads")
    scene.add(n.reward, obj(scene, "EventSystem", [comp("EventSystem")]),
              obj(scene, "RenderSettings", [comp("RenderSettings", ambientLight="#1a1822", fog=True,
                                                  fogColor="#030305", fogDensity=0.05)]))
    n.manager = {"id": "night"}
    n.tv = {"id": "cctv"}


def localization(scene):
    return obj(scene, "Localization", [comp("Localization", englishTexts="lang/en.json",
                                            russianTexts="lang/ru.json")], oid="localization")


def build_managers(scene, n):
    """The night's managers, wired to everything the areas built."""
    views = []
    for v in n.views:
        i = v["index"]
        views.append(obj(scene, "Feed%d" % i, [comp(
            "CameraView", camera=ref(v["camera"]), light=ref(v["light"]), varrowObject=ref(v["figure"]),
            enemyTransforms=v["poses"], audList=ref(v["camera"]), cameraShadow=ref(n.captions[i]),
            clips=v["clips"], audS=ref(v["room"]))]))
    english = ["sounds/phone_en_%d.ogg" % k for k in range(1, 6)]
    cctv = comp("CCTV", customday=n.custom, golod_bar="#hungerFill", zhazh_bar="#thirstFill",
                cameras=[ref(v) for v in views], buttons=[ref(b) for b in n.cam_buttons],
                varrowAtDoors=[ref(f) for f in n.door_figures], roomCamera=ref(n.room_camera),
                roomCanvas=ref(n.room_panel), gameCanvas=ref(n.feeds_panel), noiseObject=ref(n.noise),
                audListener=ref(n.room_camera), audioSource=ref(n.feed_sounds),
                openClip="gen:sweep:180:900:0.6:amp=0.35:r=0.2", closeClip="gen:sweep:900:160:0.4:amp=0.3:r=0.2",
                toggleClip="gen:noise:0.16:9:amp=0.45", telehp_aud=ref(n.phone), telephoneSound=english,
                eatSound=ref(n.eat_sound), txt_day="#txtDay", tutorButton=ref(n.tutor_ok), canvPods=ref(n.tutor),
                pred="#pred", rewardButtonG="#hungryVideo",
                speedGolod=0.006, varrowTimeGo=20, moveFrequency=[5, 5], idleDoorFrequency=[5, 12])
    telephone = comp("TelephoneCall", tv="#cctv", englishMessages=english,
                     russianMessages=["sounds/phone_ru_%d.ogg" % k for k in range(1, 6)],
                     subtitles=[ref(s) for s in n.subtitles], subtitleSeconds=16)
    energy = comp("EnergyGG", aud_error=ref(n.error_sound), tv_controller="#cctv", text_am="#txtClock",
                  text_power="#txtPower", rom_bottle=[ref(b) for b in n.bottles], win_UI=ref(n.win_ui),
                  game=ref(n.house), totalCanvas=ref(n.hud), telephone=ref(n.phone), room=ref(n.room_lights),
                  room_death=ref(n.room_dark))
    death = comp("deathScream", screamers=[ref(s) for s in n.hungry_screamers],
                 zozeScream=ref(n.other_screamers["zoze"]), booScream=ref(n.other_screamers["boo"]),
                 zuvaScream=ref(n.other_screamers["zuva"]), toiletScream=ref(n.other_screamers["toilet"]),
                 cameras_Room=[ref(n.room_camera), ref(n.hud)], death_UI=ref(n.death_ui), tv_controller="#cctv")
    n.seat["components"].append(comp("RoomControls", speed=0.09, waypoints=[ref(w) for w in n.waypoints],
                                     camButton=ref(n.front_buttons), pirogButton=ref(n.side_buttons),
                                     handObject=ref(n.hand), onTVOpen=[call(n.tv_on, "apply")],
                                     onTVClose=[call(n.tv_off, "apply")]))
    component(n.wardrobe_door, "DoorGloam").update(doorAnim=ref(n.wardrobe_door), pods=ref(n.door_hint))
    scene.add(obj(scene, "Night", [energy, comp("SaveManager"), comp("sound_Stop", souns=ref(n.sounds)), death,
                                   telephone], oid="night"),
              obj(scene, "CCTV", [cctv], views, oid="cctv"))


# ---------------------------------------------------------------- scenes

def night_scene(name, custom):
    scene = Scene(name)
    n = Night(custom)
    build_services(scene, n)
    build_room(scene, n)
    build_house(scene, n)
    build_screamers(scene, n)
    build_sounds(scene, n)
    build_hud(scene, n)
    build_end_screens(scene, n)
    build_managers(scene, n)
    return scene


def ending_text(scene, name, title_key, body_key, color):
    return canvas(scene, name, 5, [
        label(scene, "Title", rect_at(0.5, 1, 0, -70, 1000, 100), title_key, size=68, bold=True, color=color),
        label(scene, "Body", rect_at(0.5, 0, 0, 270, 1000, 90), body_key, size=24),
    ])


def ending_scene():
    """Scene 3: the happy or the bad ending by the deaths (each its own room look and text), and a line for
    the difficulty the campaign was played at."""
    scene = Scene("Ending")
    scene.add(localization(scene), obj(scene, "Ads", [comp("InitDeal")]),
              obj(scene, "EventSystem", [comp("EventSystem")]),
              obj(scene, "RenderSettings", [comp("RenderSettings", ambientLight="#14100e", fog=True,
                                                  fogColor="#0a0608", fogDensity=0.05)]))
    room = group(scene, "Room", [
        box(scene, "Floor", [0, -0.05, 0], [6.2, 0.1, 6.2], "#1d1510"),
        box(scene, "WallFront", [0, 1.5, 3.05], [6.2, 3, 0.1], "#26242c"),
        box(scene, "WallLeft", [-3.05, 1.5, 0], [0.1, 3, 6.2], "#26242c"),
        box(scene, "WallRight", [3.05, 1.5, 0], [0.1, 3, 6.2], "#26242c"),
        box(scene, "Ceiling", [0, 3.05, 0], [6.2, 0.1, 6.2], "#121216"),
        box(scene, "Desk", [0, 0.72, 2.35], [1.9, 0.06, 0.8], "#3a2718"),
        box(scene, "Television", [0, 1.05, 2.45], [0.72, 0.58, 0.52], "#1b1b1d"),
        box(scene, "Chair", [0, 0.45, 1.2], [0.55, 0.9, 0.55], "#2c1a10"),
        point_light(scene, "Fill", [0, 2.6, 0], "#40405a", 0.4, 7),
    ])
    happy = group(scene, "HappyEnd", [
        prim(scene, "quad", "Window", [-2.99, 1.7, 0.8], [1.3, 1.0, 1], "#ffc890", rot=[0, -90, 0],
             flags=("emissive",)),
        directional_light(scene, "Sun", [25, 100, 0], "#ffcf9a", 1.4),
        point_light(scene, "Warm", [-1.8, 1.9, 0.8], "#ffb070", 2.6, 9),
        ending_text(scene, "HappyText", "ending.happy.title", "ending.happy.text", "#ffd89a"),
    ], active=False)
    bad = group(scene, "BadEnd", [
        hungry_one(scene, "Eater", pos=[0, 0, 1.5], rot=[0, 180, 0], mouth_open=0.16),
        point_light(scene, "Red", [0, 2.4, 0.4], "#a00c0c", 1.4, 6),
        obj(scene, "Chewing", [audio("sounds/night_chewing.wav", volume=0.6, loop=True, play=True)]),
        ending_text(scene, "BadText", "ending.bad.title", "ending.bad.text", BLOOD),
    ], active=False)
    variants = [label(scene, "Variant" + k.capitalize(), rect_at(0.5, 0, 0, 200, 1000, 44), "ending.variant." + k,
                      size=22, color=TEXT_DIM, active=False) for k in ("easy", "normal", "hard")]
    back = obj(scene, "Back", [comp("loadScene")])
    scene.add(
        obj(scene, "Endings", [comp("ENDcheker", happyEnd=ref(happy), BADEnd=ref(bad)),
                               comp("koncovkaChek", bad=ref(variants[0]), good=ref(variants[1]),
                                    hard=ref(variants[2]))]),
        back, room, happy, bad,
        canvas(scene, "Canvas", 10, [
            *variants,
            label(scene, "Thanks", rect_at(0.5, 0, 0, 150, 800, 36), "ending.thanks", size=20, color=TEXT_DIM),
            button(scene, "ToMenu", rect_at(0.5, 0, 0, 80, 300, 60), "common.backToMenu", [call(back, "loadsc")]),
        ]),
        obj(scene, "Camera", [camera(fov=58, background="#07050a"), comp("AudioListener")], pos=[0.2, 1.5, -2.2],
            rot=look_rotation([0.2, 1.5, -2.2], [0, 1.0, 1.5]), tag="MainCamera"))
    return scene


def main():
    write_assets()
    night_scene("RoomNight", custom=False).write("room_night.json")
    night_scene("CustomNight", custom=True).write("custom_night.json")
    ending_scene().write("ending.json")


if __name__ == "__main__":
    main()
