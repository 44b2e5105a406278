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
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "bake"))
import night_visibility  # noqa: E402

from scenekit import (Scene, dump_scene, audio, best_fit, dress, pause_menu, ball, box, button, call, camera, canvas,  # noqa: E402
                      capsule, clip, comp, component, controller, cylinder, directional_light, group, image, label,
                      look_rotation, number, obj, panel, point_light, prim, rect_at, rect_fill, rect_tl, ref, room_shell, seeded,
                      text_parts, ui, write_png, write_wav, yaw_towards)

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
EYE_HAZE = "#ff301c30"
CLAW = "#d9d2bc"

CAMERA_COUNT = 7
BACK_VIEWS = [2, -2]    # RoomControls.camPos values that look at the window and the wardrobe
FRONT_VIEWS = [0, 4]    # the desk: the front view and the television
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
    write_food_animation()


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
    controller("anim/sway.controller.json", [], [("sway", "anim/sway.clip.json")], [], default="sway")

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
        # A hunch over the shoulders and a faint haze round each eye: on a grainy feed the outline and the
        # eyes are what the player reads first.
        ball(scene, "Hump", [0, 1.6, -0.1], [0.52, 0.4, 0.4], COAT),
        ball(scene, "EyeHazeL", [-0.11, 2.06, 0.3], [0.16, 0.16, 0.07], EYE_HAZE, flags=("transparent", "emissive")),
        ball(scene, "EyeHazeR", [0.11, 2.06, 0.3], [0.16, 0.16, 0.07], EYE_HAZE, flags=("transparent", "emissive")),
    ]
    for i in range(5):
        parts.append(box(scene, "Tooth", [-0.12 + i * 0.06, 1.86 + mouth_open * 0.42, 0.305], [0.035, 0.05, 0.02],
                         "#e8e2cc"))
    # Long pale claws hanging from both hands.
    for side in (-1, 1):
        for k in (-1, 0, 1):
            parts.append(box(scene, "Claw", [side * (0.47 + 0.035 * k), 0.42, 0.22 + 0.03 * k],
                             [0.022, 0.2, 0.022], CLAW, rot=[-10, 0, side * -6 * k]))
    body = group(scene, "Figure", parts, rot=figure_rot, scale=scale)
    return dress(group(scene, name, [body], pos=pos, rot=rot, active=active), "hungry")


def zoze_figure(scene, name, figure_rot=None):
    """Zoze: squat, green-grey, a huge round head and a grin."""
    return dress(group(scene, name, [group(scene, "Figure", rot=figure_rot, children=[
        capsule(scene, "Body", [0, 0.7, 0], [0.7, 0.45, 0.55], "#3d4a30"),
        ball(scene, "Head", [0, 1.55, 0.05], [0.95, 0.85, 0.85], "#6d8250"),
        ball(scene, "EyeL", [-0.2, 1.7, 0.4], [0.14, 0.16, 0.06], "#f0f060", flags=("emissive",)),
        ball(scene, "EyeR", [0.2, 1.7, 0.4], [0.14, 0.16, 0.06], "#f0f060", flags=("emissive",)),
        box(scene, "Grin", [0, 1.36, 0.42], [0.55, 0.12, 0.03], "#280606", flags=("emissive",)),
    ])]), "zoze")


def boo_figure(scene, name, figure_rot=None):
    """Boo: a sheet-white ghost with black holes for eyes."""
    return dress(group(scene, name, [group(scene, "Figure", rot=figure_rot, children=[
        capsule(scene, "Sheet", [0, 1.2, 0], [0.8, 0.75, 0.7], "#dcdcd8"),
        ball(scene, "EyeL", [-0.17, 1.6, 0.33], [0.16, 0.22, 0.06], "#000000"),
        ball(scene, "EyeR", [0.17, 1.6, 0.33], [0.16, 0.22, 0.06], "#000000"),
        ball(scene, "Mouth", [0, 1.3, 0.35], [0.22, 0.3, 0.05], "#000000"),
    ])]), "boo")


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
    return dress(group(scene, name, [group(scene, "Figure", rot=figure_rot, children=[
        cylinder(scene, "Bowl", [0, 0.3, 0], [0.55, 0.15, 0.6], "#e4e4de"),
        box(scene, "Tank", [0, 0.75, -0.3], [0.55, 0.55, 0.2], "#e4e4de"),
        ball(scene, "Head", [0, 0.78, 0.05], [0.42, 0.48, 0.42], SKIN),
        ball(scene, "EyeL", [-0.09, 0.86, 0.24], [0.07, 0.07, 0.04], "#101010"),
        ball(scene, "EyeR", [0.09, 0.86, 0.24], [0.07, 0.07, 0.04], "#101010"),
        box(scene, "Grin", [0, 0.68, 0.25], [0.22, 0.05, 0.02], "#3a0000", flags=("emissive",)),
    ])]), "toilet")


# ---------------------------------------------------------------- the bedroom

def speed_anim(o):
    """Speeds the animator on `o` up from the fourth night on."""
    return comp("speedAnim", anim2=ref(o))


def build_room(scene, n):
    """The room from the seat: walls with two open doorways (where the enemy waits), the desk with the
    television, telephone, bottles and lamp, the bed, the window and the clickable wardrobe door."""
    wall, trim, floor = "#26242c", "#16120f", "#1d1510"
    parts = [
        box(scene, "Floor", [0, -0.05, 0], [6.2, 0.1, 6.2], floor),
        box(scene, "Ceiling", [0, 3.05, 0], [6.2, 0.1, 6.2], "#121216"),
        box(scene, "WallFront", [0, 1.5, 3.05], [6.2, 3, 0.1], wall),
        # The back wall has a real window (1.1 x 0.9 m round x 0, y 1.7): the yard is dark behind it, and
        # whoever comes to the glass from outside is seen through it.
        box(scene, "WallBack", [-1.825, 1.5, -3.05], [2.55, 3, 0.1], wall),
        box(scene, "WallBack", [1.825, 1.5, -3.05], [2.55, 3, 0.1], wall),
        box(scene, "WallBack", [0, 0.625, -3.05], [1.1, 1.25, 0.1], wall),
        box(scene, "WallBack", [0, 2.575, -3.05], [1.1, 0.85, 0.1], wall),
        box(scene, "YardBackdrop", [0, 2, -11.5], [16, 5, 0.1], "#05070c"),
        box(scene, "YardGround", [0, -0.1, -7.3], [16, 0.1, 8.4], "#1e2618"),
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
        television_screen(scene, n),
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
        prim(scene, "quad", "WindowGlass", [0, 1.7, -2.94], [1.1, 0.9, 1], "#1a2a4a38", rot=[0, 180, 0],
             flags=("transparent", "emissive")),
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
        fig["components"] += [comp("Animator", controller="anim/sway.controller.json"), speed_anim(fig)]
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
    # key suffix, wall, floor, light colour, where the enemy may stand (x, y, z in the room). Walls and floors
    # are mid greys: the feed's own lamp tints them, and the enemy's dark coat has to stand out against them.
    ("basement", "#6e6a60", "#403c36", "#8fbf7f", [(-0.6, 0, 0.9), (1.0, 0, 0.8), (-1.8, 0, -0.8)]),
    ("storeroom", "#706c5e", "#463f33", "#a0b888", [(-1.6, 0, 0.6), (0.9, 0, 1.6), (0.2, 0, -1.4)]),
    ("kitchen", "#7c7a70", "#56524a", "#b0c8a0", [(-1.4, 0, 1.2), (1.6, 0, 1.4), (-0.5, 0, -1.2)]),
    ("dining", "#74625c", "#4a3c38", "#c0a880", [(0, 0, 2.3), (-1.6, 0, -1.2), (1.6, 0, 0.9)]),
    ("hall", "#646876", "#48433c", "#98b0c0", [(0, 0, 2.4), (-2.0, 0, 0.5), (1.2, 0, -1.0)]),
    ("stairs", "#6e666e", "#463e3e", "#a8b098", [(-1.2, 0.75, 1.8), (0.8, 0, 1.2), (1.5, 0, -1.2)]),
    ("bathroom", "#9aa09c", "#6a706e", "#a8d0c8", [(-0.4, 0, 1.8), (1.6, 0, 1.6), (1.4, 0, -1.6)]),
]
TRIM = "#1c1a18"        # skirting and corner posts: they draw the room's edges on the feed


def room_props(scene, kind):
    """The furniture of one room of the house."""
    if kind == "basement":
        return [box(scene, "Furnace", [-1.8, 0.8, 1.8], [1.2, 1.6, 1.0], "#57534c"),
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
        # A faint red glow on the face, only while the enemy stands in this room.
        figure["children"].append(point_light(scene, "EyeGlow", [0, 2.05, 0.5], "#ff3020", 0.45, 1.3))
        # The feed's lamp hangs just under the lens, like a night-vision camera's own lamp: what the camera
        # sees is lit, and the far corners fall off into the dark.
        light = point_light(scene, "FeedLight", [2.2, 2.35, -2.2], glow, 1.6, 24.0, active=False)
        cam = obj(scene, "FeedCamera", [camera(depth=1, fov=68, background="#040806", enabled=False),
                                         comp("AudioListener", enabled=False)],
                  pos=cam_pos, rot=look_rotation(cam_pos, target))
        parts = [
            *room_shell(scene, wall, floor, "#3a3a36"),
            box(scene, "SkirtingN", [0, 0.09, 2.98], [6.0, 0.18, 0.06], TRIM),
            box(scene, "SkirtingS", [0, 0.09, -2.98], [6.0, 0.18, 0.06], TRIM),
            box(scene, "SkirtingE", [2.98, 0.09, 0], [0.06, 0.18, 6.0], TRIM),
            box(scene, "SkirtingW", [-2.98, 0.09, 0], [0.06, 0.18, 6.0], TRIM),
            box(scene, "CornerNW", [-2.96, 1.5, 2.96], [0.1, 3, 0.1], TRIM),
            box(scene, "CornerNE", [2.96, 1.5, 2.96], [0.1, 3, 0.1], TRIM),
            box(scene, "CornerSW", [-2.96, 1.5, -2.96], [0.1, 3, 0.1], TRIM),
            # A weak bulb in the far half keeps the back of the room from going black.
            point_light(scene, "Dim", [-1.4, 2.6, 1.4], glow, 1.1, 7.0),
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
              size=22, bold=True, align="MiddleLeft", **best_fit(22, 14)),
        number(scene, "NightNumber", rect_tl(208 if n.custom else 124, 18, 60, 34), "1", oid="txtDay", size=26,
               bold=True, color=BLOOD, align="MiddleLeft"),
        bar(scene, "HungerBar", 28, 58, "night.hunger", "#c8641e", "hungerFill"),
        button(scene, "HungryVideo", rect_tl(288, 74, 148, 30), "night.hungryAd",
               [call(n.reward, "ShowRewardAds", "hungry", ads)], color="#6a3a0c", size=13, fit=10, active=False,
               oid="hungryVideo"),
        bar(scene, "ThirstBar", 28, 104, "night.thirst", "#2d78c8", "thirstFill"),
        button(scene, "WaterVideo", rect_tl(288, 120, 148, 30), "night.waterAd",
               [call(n.reward, "ShowRewardAds", "water", ads)], color="#0c3a6a", size=13, fit=10),
        button(scene, "Drink", rect_tl(288, 160, 148, 30), "night.drink", [call(n.manager, "romUpdate")],
               color=BUTTON_DARK, size=14),
        label(scene, "PowerCaption", rect_tl(28, 156, 110, 30), "night.power", size=16, color=TEXT_DIM,
              align="MiddleLeft"),
        number(scene, "PowerNumber", rect_tl(140, 156, 80, 30), "100", oid="txtPower", size=20, bold=True,
               align="MiddleLeft"),
        button(scene, "PowerBonus", rect_tl(214, 160, 66, 30), "night.powerBonus",
               [call(n.manager, "onRewardedVideoFinished", type_name="rewardAm")], color="#4a4410", size=14,
               oid="powerBonus"),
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
        button(scene, "Television", rect_at(0.5, 0, 250, 58, 120, 52), "night.tv",
               [call(seat, "OnOpenTVClick"), {"target": "#inventory", "method": "onCanv"}], color=BUTTON_DARK,
               size=20),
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
    wardrobe_view = ui(scene, "WardrobeHintView", rect_fill(), [], [n.door_hint], active=False)
    n.view_switches = [obj(scene, "WardrobeHintSwitch", [comp("ShowInView", views=BACK_VIEWS,
                                                              target=ref(wardrobe_view))])]
    n.room_panel = ui(scene, "RoomPanel", rect_fill(), [], [front, side, turns, back, *n.subtitles, wardrobe_view,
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
    scene.add(n.hud, n.noise, n.tv_on, n.tv_off, *n.view_switches)


def build_end_screens(scene, n):
    n.win_ui = canvas(scene, "WinScreen", 50, [
        panel(scene, "Dawn", rect_fill(), "#140c08ff", sprite=None, raycast=True),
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
                eattrig=ref(n.door_feed),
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
                 cameras_Room=[ref(n.room_camera), ref(n.hud), *[ref(o) for o in n.death_hides]], death_UI=ref(n.death_ui), tv_controller="#cctv")
    n.seat["components"].append(comp("RoomControls", speed=0.09, waypoints=[ref(w) for w in n.waypoints],
                                     camButton=ref(n.front_buttons), pirogButton=ref(n.side_buttons),
                                     handObject=ref(n.hand), onTVOpen=[call(n.tv_on, "apply")],
                                     onTVClose=[call(n.tv_off, "apply")]))
    component(n.wardrobe_door, "DoorGloam").update(doorAnim=ref(n.wardrobe_door), pods=ref(n.door_hint))
    scene.add(obj(scene, "Night", [energy, comp("SaveManager"), comp("sound_Stop", souns=ref(n.sounds)), death,
                                   telephone, comp("rewardAm", button="#powerBonus")], oid="night"),
              obj(scene, "CCTV", [cctv], views, oid="cctv"))


# ---------------------------------------------------------------- food: visitors, stock, kitchen

FOOD_KINDS = ["pie", "dumplings", "sandwich", "tea", "gingerbread"]
KITCHEN_X = -60.0        # the kitchen stands apart from the bedroom, behind the fog
THROW_FORCE = 100.0      # N over one physics step: 0.3 kg food leaves at about 6.7 m/s
FOOD_MASS = 0.3
# Seen from the back view (+X is on the screen's left there): Zoze or Dizevever at the window, Boo nearer
# and to the right. A throw from the back view flies down the middle between them, through both feeding
# triggers, so whoever stands there is reached.
VISITOR_SPOT = [0.4, 0, -2.55]
BOO_SPOT = [-0.6, 0, -1.95]
BOO_HOME = [-2.55, 0, -2.55]
# Each trigger box, in its visitor's space: it reaches over the throw line (world x -0.1 in the back view).
VISITOR_FEED = ([-0.15, 1.0, 0.05], [1.3, 2.0, 0.9])
BOO_FEED = ([0.2, 1.0, 0.0], [1.3, 2.0, 0.8])
# The throw from the seat: from a little right of and below the eye, slightly upwards.
THROW_POINT = ([0.1, -0.2, 0.5], [-8, 0, 0])


def food_child(o, name):
    """The direct child of `o` called `name`."""
    for c in o.get("children", []):
        if c["name"] == name:
            return c
    raise KeyError(name)


def food_icon_shapes():
    """Pictures of the five foods, drawn as soft silhouettes in their own colours (64 x 64)."""
    def disc(x, y, cx, cy, rx, ry):
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0

    def pie(x, y):
        if disc(x, y, 32, 38, 27, 17) and y <= 46:
            crust = y > 34 and (x // 5) % 2 == 0 and not disc(x, y, 32, 36, 22, 11)
            return (150, 86, 30) if crust else (214, 142, 62)
        return None

    def dumplings(x, y):
        for cx, cy in ((20, 40), (44, 40), (32, 24)):
            if disc(x, y, cx, cy, 13, 10):
                return (238, 232, 214) if (x + y) % 9 else (200, 192, 170)
        return None

    def sandwich(x, y):
        if 14 <= y <= 22 and 8 <= x <= 56:
            return (206, 160, 96)
        if 23 <= y <= 30 and 6 <= x <= 58:
            return (196, 60, 60)
        if 31 <= y <= 35 and 8 <= x <= 56:
            return (120, 180, 70)
        if 36 <= y <= 46 and 8 <= x <= 56:
            return (206, 160, 96)
        return None

    def tea(x, y):
        if 18 <= y <= 50 and 12 <= x <= 44 and not (y < 22 and 16 <= x <= 40):
            return (235, 230, 220)
        if 18 <= y <= 22 and 16 <= x <= 40:
            return (150, 80, 40)
        if disc(x, y, 48, 33, 8, 9) and not disc(x, y, 48, 33, 4, 5) and x > 44:
            return (235, 230, 220)
        if 51 <= y <= 55 and 6 <= x <= 52:
            return (200, 196, 188)
        if (x in (24, 32)) and 4 <= y <= 14 and (y + x) % 4 < 2:
            return (200, 200, 200)
        return None

    def gingerbread(x, y):
        body = (disc(x, y, 32, 14, 9, 9) or disc(x, y, 32, 36, 11, 14) or disc(x, y, 18, 30, 9, 5)
                or disc(x, y, 46, 30, 9, 5) or disc(x, y, 24, 52, 5, 9) or disc(x, y, 40, 52, 5, 9))
        if not body:
            return None
        if disc(x, y, 29, 12, 1.6, 1.6) or disc(x, y, 35, 12, 1.6, 1.6) or disc(x, y, 32, 32, 2, 2) \
                or disc(x, y, 32, 40, 2, 2):
            return (250, 250, 250)
        return (150, 82, 34)

    shapes = [pie, dumplings, sandwich, tea, gingerbread]
    icons = []
    for kind, shape in zip(FOOD_KINDS, shapes):
        def px(x, y, shape=shape):
            c = shape(x, y)
            return (0, 0, 0, 0) if c is None else (*c, 255)
        icons.append(write_png("textures/food_%s.png" % kind, 64, 64, px, rgba=True))
    return icons


def write_food_animation():
    """The hand, the visitors eating, and the kitchen's six stations."""
    # Hand: a small lift when a food is picked, a thrust forward when it is thrown.
    clip("anim/hand_idle.clip.json", 0.1, [("", "position", [[0, 0.3, -0.32, 0.5]])])
    clip("anim/hand_change.clip.json", 0.35, [("", "position", [[0, 0.3, -0.42, 0.45], [0.2, 0.3, -0.28, 0.5],
                                                                 [0.35, 0.3, -0.32, 0.5]])])
    clip("anim/hand_drop.clip.json", 0.4, [("", "position", [[0, 0.3, -0.32, 0.5], [0.12, 0.26, -0.2, 0.78],
                                                               [0.4, 0.3, -0.32, 0.5]]),
                                            ("", "rotation", [[0, 0, -10, 15], [0.12, -30, -10, 15],
                                                              [0.4, 0, -10, 15]])])
    back_to_idle = lambda s: {"from": s, "to": "idle", "hasExitTime": True, "exitTime": 1.0}  # noqa: E731
    controller("anim/hand.controller.json", [],
               [("idle", "anim/hand_idle.clip.json"), ("change", "anim/hand_change.clip.json"),
                ("drop", "anim/hand_drop.clip.json")],
               [back_to_idle("change"), back_to_idle("drop")], default="idle")
    # A visitor eating: the figure dips towards the food and comes back up.
    clip("anim/visitor_idle.clip.json", 0.1, [("Figure", "rotation", [[0, 0, 0, 0]])])
    clip("anim/visitor_eat.clip.json", 0.6, [("Figure", "rotation", [[0, 0, 0, 0], [0.2, 14, 0, 0], [0.35, 6, 0, 0],
                                                                     [0.45, 14, 0, 0], [0.6, 0, 0, 0]]),
                                             ("Figure", "scale", [[0, 1, 1, 1], [0.2, 1.06, 0.94, 1.06],
                                                                  [0.6, 1, 1, 1]])])
    controller("anim/visitor.controller.json", [],
               [("idle", "anim/visitor_idle.clip.json"), ("eat", "anim/visitor_eat.clip.json")],
               [back_to_idle("eat")], default="idle")
    # Stations: one controller each, every action state going back to idle when its clip ends.
    stations = {
        "testo": [("zames", 0.8, [("Dough", "scale", [[0, 1, 1, 1], [0.2, 1.25, 0.7, 1.25], [0.4, 0.9, 1.15, 0.9],
                                                      [0.6, 1.2, 0.75, 1.2], [0.8, 1, 1, 1]])])],
        "zharka": [("zharka", 0.8, [("Pie", "position", [[0, 0, 0.05, 0], [0.3, 0, 0.35, 0], [0.8, 0, 0.05, 0]]),
                                    ("Pie", "rotation", [[0, 0, 0, 0], [0.4, 180, 0, 0], [0.8, 360, 0, 0]])])],
        "pelmen": [("varka", 0.5, [("Lid", "position", [[0, 0, 0.2, 0], [0.1, 0, 0.23, 0], [0.25, 0, 0.2, 0],
                                                        [0.35, 0, 0.225, 0], [0.5, 0, 0.2, 0]])], True),
                   ("vzyat", 0.8, [("Lid", "position", [[0, 0, 0.2, 0], [0.3, 0.25, 0.55, 0], [0.8, 0, 0.2, 0]])])],
        "rezka": [("rezka", 1.5, [("Knife", "position", [[0, 0.2, 0.25, 0]] +
                                   [[0.15 * (i + 1), 0.2 - 0.04 * i, 0.25 if i % 2 else 0.08, 0] for i in range(9)] +
                                   [[1.5, 0.2, 0.25, 0]])])],
        "buter": [("buter", 0.5, [("Sandwich", "scale", [[0, 0.6, 0.6, 0.6], [0.25, 1.2, 1.2, 1.2],
                                                         [0.5, 1, 1, 1]])])],
        "chai": [("tea", 1.2, [("Kettle", "rotation", [[0, 0, 0, 0], [0.4, 0, 0, -40], [0.8, 0, 0, -40],
                                                      [1.2, 0, 0, 0]]),
                               ("Stream", "active", [[0, 0], [0.35, 1], [0.85, 0]])])],
    }
    for station, states in stations.items():
        clip("anim/kitchen_%s_idle.clip.json" % station, 0.1, [])
        entries = [("idle", "anim/kitchen_%s_idle.clip.json" % station)]
        transitions = []
        for st in states:
            name, length, tracks = st[0], st[1], st[2]
            looping = len(st) > 3 and st[3]
            path = "anim/kitchen_%s_%s.clip.json" % (station, name)
            clip(path, length, tracks, loop=looping)
            entries.append((name, path))
            if not looping:
                transitions.append(back_to_idle(name))
        controller("anim/kitchen_%s.controller.json" % station, [], entries, transitions, default="idle")
    # The swinging door leaf and the curtain of the harder nights.
    clip("anim/door_leaf_swing.clip.json", 5.0, [("Leaf", "rotation", [[0, 0, -20, 0], [2.5, 0, -38, 0],
                                                                        [5.0, 0, -20, 0]])], loop=True)
    clip("anim/curtain_sway.clip.json", 3.0, [("Cloth", "rotation", [[0, 6, 0, 0], [1.5, -8, 0, 0],
                                                                      [3.0, 6, 0, 0]])], loop=True)


def food_model(scene, kind, name="Model", pos=None, scale=1.0):
    """A small primitive model of a food kind, about 20 cm across at scale 1."""
    s = scale
    if kind == 0:
        parts = [ball(scene, "Pie", [0, 0, 0], [0.2 * s, 0.08 * s, 0.13 * s], "#c9873a"),
                 box(scene, "Crimp", [0, 0.03 * s, 0], [0.17 * s, 0.02 * s, 0.02 * s], "#8e5520")]
    elif kind == 1:
        parts = [ball(scene, "Dumpling", [dx * s, 0, dz * s], [0.09 * s, 0.06 * s, 0.07 * s], "#eee6d2")
                 for dx, dz in ((-0.05, 0), (0.05, 0.01), (0, 0.06))]
    elif kind == 2:
        parts = [box(scene, "Bread", [0, -0.02 * s, 0], [0.18 * s, 0.03 * s, 0.12 * s], "#c8a060"),
                 box(scene, "Sausage", [0, 0.01 * s, 0], [0.16 * s, 0.025 * s, 0.1 * s], "#b03c3c"),
                 box(scene, "Top", [0, 0.035 * s, 0], [0.18 * s, 0.03 * s, 0.12 * s], "#d0aa6a")]
    elif kind == 3:
        parts = [cylinder(scene, "Cup", [0, 0, 0], [0.09 * s, 0.05 * s, 0.09 * s], "#e8e2d8"),
                 cylinder(scene, "Tea", [0, 0.048 * s, 0], [0.075 * s, 0.004 * s, 0.075 * s], "#7a3a14"),
                 box(scene, "Handle", [0.06 * s, 0, 0], [0.02 * s, 0.05 * s, 0.015 * s], "#e8e2d8")]
    else:
        parts = [cylinder(scene, "Cake", [0, 0, 0], [0.18 * s, 0.015 * s, 0.18 * s], "#8a4a1c"),
                 ball(scene, "Icing", [0, 0.018 * s, 0], [0.06 * s, 0.01 * s, 0.06 * s], "#f4f0e8",
                      flags=("emissive",))]
    return group(scene, name, parts, pos=pos)


def food_templates(scene, n):
    """Thrown food: per kind, one template thrown from the seat (removed after 3 s) and one thrown through a
    camera (it drifts to the enemy on that camera and lives 2 s). Both are tagged "pirog" and carry their
    kind, a rigid body and a collider."""
    n.room_templates, n.cam_templates = [], []
    for kind in range(len(FOOD_KINDS)):
        for cam in (False, True):
            extra = [comp("feedMoveToMob")] if cam else [comp("DestroyAfter", seconds=3.0)]
            t = obj(scene, ("CamFood_" if cam else "RoomFood_") + FOOD_KINDS[kind], [
                comp("indexPirog", index=kind), comp("SphereCollider", radius=0.08),
                comp("Rigidbody", mass=FOOD_MASS, angularDrag=0.5), *extra],
                [food_model(scene, kind)], tag="pirog")
            (n.cam_templates if cam else n.room_templates).append(t)
    scene.food_templates = n.room_templates + n.cam_templates


def wish_canvas(scene, name, title_key, hint_key, y, icons, color):
    """The wish of one hungry character, drawn while its object is shown: who, what it wants, how full."""
    wish = ui(scene, "Wish", rect_tl(14, 34, 56, 56), [image("#ffffff", icons[0], preserveAspect=True)])
    fill = ui(scene, "Fullness", rect_tl(82, 62, 176, 14),
              [image(color, "gen:white", imageType="Filled", fillMethod="Horizontal", fillAmount=0.0)])
    # Right of the screen, but left of the turn arrow (which spans 14 to 90 units from the right edge).
    c = canvas(scene, name, 15, [
        panel(scene, "WishPanel", rect_at(1, 1, -236, y, 280, 100), PANEL, [
            label(scene, "Who", rect_tl(14, 6, 252, 26), title_key, size=17, bold=True, color=color,
                  align="MiddleLeft"),
            wish,
            label(scene, "Hint", rect_tl(82, 36, 190, 22), hint_key, size=13, color=TEXT_DIM, align="MiddleLeft",
                  **best_fit(13, 10)),
            panel(scene, "FullnessBack", rect_tl(80, 60, 180, 18), "#000000a0"),
            fill,
        ]),
    ])
    return c, wish, fill


def feeding_trigger(scene, name, flags, center, size, icons, wish, fill, anim=None, boo=False, colliders=None):
    """A feeding trigger object: its volume(s), sounds and the eatTrigger wired to its wish and bar."""
    sounds = [audio("sounds/night_chewing.wav", volume=0.9, spatial=0.5, max_distance=12),
              audio("gen:tone:130:0.35:square:amp=0.4:r=0.1", volume=0.8),
              audio("gen:sweep:300:1200:0.7:amp=0.35:a=0.02:r=0.3", volume=0.9)]
    # Each source sits on its own child so the trigger can name them apart.
    kids = [obj(scene, "Sound" + k, [s]) for k, s in zip(("Eat", "Error", "Kick"), sounds)]
    boxes = [(center, size)] if colliders is None else colliders
    fields = dict(imgSprite=icons, imgFeed=ref(wish), barHungry=ref(fill), audEat=ref(kids[0]),
                  audError=ref(kids[1]), audKick=ref(kids[2]), **flags)
    if anim is not None:
        if boo:
            fields["eatFinishanimboo"] = ref(anim)
        else:
            fields["eatanim"] = ref(anim)
            fields["eatFinishanim"] = ref(anim)
    comps = [comp("BoxCollider", isTrigger=True, center=c, size=s) for c, s in boxes]
    return obj(scene, name, [*comps, comp("eatTrigger", **fields)], kids)


def build_visitors(scene, n, icons):
    """Zoze and Dizevever come to the spot by the window, Boo beside them (from its corner), each with its
    feeding trigger and wish as children so a visitor who is not there cannot be fed; the walking enemy's
    trigger covers both doorways."""
    def visitor(make, name, pos, flags, title_key, y, color, feed_box, boo=False, scale=1.0):
        v = make(scene, name)
        v["transform"] = {"position": pos, "rotation": [0, 0, 0], "scale": [scale] * 3}
        v["active"] = False
        v["components"] += [comp("Animator", controller="anim/visitor.controller.json"), speed_anim(v)]
        can, wish, fill = wish_canvas(scene, "WishCanvas", title_key, "food.wish.behind", y, icons, color)
        centre, size = feed_box
        if scale != 1.0:  # the box keeps its size in the room whatever the figure's scale
            centre, size = [c / scale for c in centre], [d / scale for d in size]
        trig = feeding_trigger(scene, "Feed", flags, centre, size, icons, wish, fill, anim=v, boo=boo)
        v["children"] += [trig, can,
                          point_light(scene, "Glow", [0, 2.2, 0.9], "#b0a0ff" if boo else "#90c060", 0.9, 3.5)]
        n.death_hides.append(can)
        return v, trig

    n.zoze, n.zoze_feed = visitor(zoze_figure, "Zoze", VISITOR_SPOT, {"zoze": True}, "food.wish.zoze", -150,
                                  "#b0d070", VISITOR_FEED)
    n.zuva, n.zuva_feed = visitor(zuva_figure, "Dizevever", VISITOR_SPOT, {"zuva": True}, "food.wish.zuva", -150,
                                  "#ff6a5a", VISITOR_FEED, scale=0.88)
    n.boo, n.boo_feed = visitor(boo_figure, "Boo", BOO_SPOT, {"by": True}, "food.wish.boo", -258, "#c8d4ff",
                                BOO_FEED, boo=True)
    n.boo_home = boo_figure(scene, "BooHome")
    n.boo_home["transform"] = {"position": BOO_HOME, "rotation": [0, 45, 0], "scale": [0.55, 0.55, 0.55]}

    # The walking enemy at the doors: one feeding trigger whose volumes stand in the doorways, one a child of
    # each door figure (reaching a little into the room so a throw from that side's view gets there), so
    # only the doorway where the enemy stands takes food. The trigger's wish shows while either figure does.
    can, wish, fill = wish_canvas(scene, "DoorWishCanvas", "food.wish.door", "food.wish.doorHint", -366, icons,
                                  "#ff5030")
    n.door_feed = feeding_trigger(scene, "DoorFeed", {"kurbo": True}, None, None, icons, wish, fill, colliders=[])
    n.door_feed["active"] = False
    n.door_feed["children"].append(can)
    for fig in n.door_figures:
        # In the figure's space (it faces into the room): across the doorway and 1.5 m deep, from the
        # corridor to 0.8 m inside the room.
        side = 1 if fig["transform"]["rotation"][1] > 0 else -1
        fig["children"].append(obj(scene, "DoorFeedVolume", [
            comp("BoxCollider", isTrigger=True, center=[0.45 * side, 1.1, 0.55], size=[2.1, 2.2, 1.5]),
            comp("FeedVolume", trigger=ref(n.door_feed))]))
    n.door_feed_switch = obj(scene, "DoorFeedSwitch", [
        comp("ShowWithAny", sources=[ref(f) for f in n.door_figures], target=ref(n.door_feed))])

    # Difficulty dressing: a door leaf swinging in the right doorway or standing still, a curtain that moves,
    # and the gingerbread hint.
    leaf = lambda: group(scene, "Leaf", [box(scene, "Board", [0, 1.05, -0.3], [0.05, 2.1, 0.6], "#3a2819")])  # noqa
    n.door_dynamic = obj(scene, "DoorDynamic", [comp("Animation", clip="anim/door_leaf_swing.clip.json")],
                         [leaf()], pos=[3.05, 0, 1.52])
    n.door_static = obj(scene, "DoorStatic", [], [leaf()], pos=[3.05, 0, 1.52], rot=[0, -25, 0], active=False)
    n.window_dynamic = obj(scene, "WindowCurtain", [comp("Animation", clip="anim/curtain_sway.clip.json")], [
        group(scene, "Cloth", [box(scene, "Curtain", [0, -0.55, 0], [0.55, 1.1, 0.02], "#4a1c24")])],
        pos=[0.55, 2.3, -2.9])
    scene.add(group(scene, "Visitors", [n.zoze, n.zuva, n.boo, n.boo_home, n.door_feed, n.door_feed_switch,
                                        n.door_dynamic, n.door_static, n.window_dynamic]))


def build_room_food(scene, n, icons):
    """What the seat throws with: the throw point and the mouth on the view, the food in the hand, the
    floor and walls thrown food lands on, the gingerbread on the desk, one throw point per feed camera, and
    the drift target of every feed (the enemy figure shown on it)."""
    n.throw_point = obj(scene, "ThrowPoint", [], pos=THROW_POINT[0], rot=THROW_POINT[1])
    # The mouth: while the player watches television the throw button says EAT, and what it throws starts
    # inside the mouth and is eaten. Out of that view the mouth is not there, so throws fly on.
    n.mouth = obj(scene, "Mouth", [comp("SphereCollider", isTrigger=True, radius=0.3,
                                        center=[THROW_POINT[0][0], THROW_POINT[0][1], THROW_POINT[0][2] + 0.15]),
                                   comp("foodTrigger")], active=False)
    n.room_camera["children"] = n.room_camera.get("children", []) + [n.throw_point, n.mouth]
    n.hand_food = [food_model(scene, k, "Holding" + FOOD_KINDS[k].capitalize(), pos=[0, 0.09, 0.2], scale=0.8)
                   for k in range(len(FOOD_KINDS))]
    for h in n.hand_food:
        h["active"] = False
    n.hand["children"] += n.hand_food
    n.hand["components"].append(comp("Animator", controller="anim/hand.controller.json"))

    # Invisible surfaces thrown food bounces on (the bedroom's walls keep their doorways open).
    surfaces = [([0, -0.05, 0], [6.2, 0.1, 6.2]), ([0, 1.5, 3.05], [6.2, 3, 0.1]), ([0, 1.5, -3.05], [6.2, 3, 0.1]),
                ([0, 3.05, 0], [6.2, 0.1, 6.2])]
    for sx in (1, -1):
        surfaces += [([3.1 * sx, 1.5, -1.35], [0.1, 3, 3.5]), ([3.1 * sx, 1.5, 2.275], [0.1, 3, 1.55]),
                     ([3.1 * sx, 2.6, 0.9], [0.1, 0.8, 1.2]), ([4.4 * sx, 1.5, 0.9], [0.1, 3, 3]),
                     ([3.85 * sx, -0.05, 0.9], [1.6, 0.1, 3])]
    walls = group(scene, "FoodSurfaces", [obj(scene, "Surface", [comp("BoxCollider", center=c, size=s)])
                                          for c, s in surfaces])

    # The gingerbread shows up on the desk now and then; a tap takes it. Its hint shows with it (and never on
    # the easy difficulty, which hides the hint for good).
    hint = label(scene, "GingerbreadHint", rect_at(0.5, 0, 0, 250, 560, 26), "food.handHint", size=15,
                 color="#e0b080", active=False)
    desk_view = ui(scene, "GingerbreadHintView", rect_fill(), [], [hint])
    n.room_panel["children"].append(desk_view)
    n.pryanik = obj(scene, "Gingerbread", [comp("BoxCollider", size=[0.5, 0.3, 0.5], center=[0, 0.05, 0]),
                                            comp("Pryanik")],
                    [food_model(scene, 4, pos=[0, 0.02, 0], scale=1.1),
                     point_light(scene, "Glint", [0, 0.3, -0.2], "#ffc080", 0.6, 1.2)],
                    pos=[-0.35, 0.76, 2.05], rot=[0, 20, 0])
    n.pryan_controller = obj(scene, "Gingerbreads", [comp("PryanController", pryanik=ref(n.pryanik))])
    n.hand_hint = obj(scene, "GingerbreadHintSwitch", [comp("ShowWithAny", sources=[ref(n.pryanik)],
                                                            target=ref(hint))])
    desk_switch = obj(scene, "GingerbreadHintViewSwitch", [comp("ShowInView", views=FRONT_VIEWS,
                                                                target=ref(desk_view))])

    # Feeds: a throw point by each camera, aimed along its view; the enemy figures are the drift targets.
    n.cam_points = []
    for v in n.views:
        cam = v["camera"]
        pos, rot = cam["transform"]["position"], cam["transform"]["rotation"]
        yaw, pitch = math.radians(rot[1]), math.radians(rot[0])
        fwd = [math.sin(yaw) * math.cos(pitch), -math.sin(pitch), math.cos(yaw) * math.cos(pitch)]
        p = obj(scene, "FeedThrowPoint", [], pos=[pos[i] + 0.5 * fwd[i] for i in range(3)], rot=rot)
        v["room"]["children"].append(p)
        v["figure"]["tag"] = "kurboCam"
        n.cam_points.append(p)
    scene.add(walls, n.pryanik, n.pryan_controller, n.hand_hint, desk_switch)


def build_inventory(scene, n, icons):
    """The food bag: five slots (picture, count, frame), the throw buttons of the seat and of the feeds."""
    n.slot_buttons, n.slot_groups, n.slot_frames, n.slot_counts = [], [], [], []
    slots = []
    for k in range(len(FOOD_KINDS)):
        count = number(scene, "Count", rect_tl(4, 58, 68, 22), "0", size=18, bold=True, align="MiddleRight")
        s = ui(scene, "Slot" + FOOD_KINDS[k].capitalize(), rect_tl(12 + k * 84, 30, 76, 84), [
            image("#3b3b3b", "gen:rounded", raycast=True, imageType="Sliced"),
            comp("Button", onClick=[], highlightedColor=[1, 0.9, 0.85, 1], pressedColor=[0.7, 0.55, 0.5, 1],
                 disabledColor=[1, 1, 1, 1]),
            comp("CanvasGroup")], [
            ui(scene, "Inner", rect_fill(5), [image("#141012", "gen:rounded", imageType="Sliced")]),
            ui(scene, "Picture", rect_tl(12, 6, 52, 52), [image("#ffffff", icons[k], preserveAspect=True)]),
            count,
            label(scene, "Name", rect_tl(2, 60, 56, 20), "food.short.%d" % k, size=11, color=TEXT_DIM,
                  align="MiddleLeft"),
        ])
        component(s, "Button")["onClick"] = [{"target": "#inventory", "method": "selectFeed", "arg": k}]
        slots.append(s)
        n.slot_buttons.append(s)
        n.slot_counts.append(count)
    n.bag = canvas(scene, "FoodBag", 12, [
        ui(scene, "Bag", rect_tl(16, 590, 444, 122), [comp("CanvasGroup", alpha=0.3, interactable=False)], [
            panel(scene, "BagBack", rect_fill(), PANEL),
            label(scene, "BagTitle", rect_tl(12, 4, 420, 24), "food.bag", size=13, bold=True, color=TEXT_DIM,
                  align="MiddleLeft"),
            *slots,
        ], oid="bagPanel"),
    ], oid="foodBag")
    n.throw_button = button(scene, "Throw", rect_at(0.5, 0, 0, 132, 260, 60), "food.throw",
                            [{"target": "#inventory", "method": "dropObj"}], color="#6a1410", size=24,
                            active=False)
    n.throw_cam_button = button(scene, "ThrowCam", rect_at(0.5, 0, 0, 122, 440, 56), "food.throwCam",
                                [{"target": "#inventory", "method": "dropObjCam"}], color="#6a1410", size=20,
                                active=False)
    caption = food_child(n.throw_button, "Label")
    eat_caption = ui(scene, "EatLabel", rect_fill(4), text_parts("food.eat", size=24, color="#efe3cc", bold=True),
                     active=False)
    n.throw_button["children"].append(eat_caption)
    component(n.tv_on, "ObjectSwitch")["show"] += [ref(n.mouth), ref(eat_caption)]
    component(n.tv_on, "ObjectSwitch")["hide"].append(ref(caption))
    component(n.tv_off, "ObjectSwitch")["show"].append(ref(caption))
    component(n.tv_off, "ObjectSwitch")["hide"] += [ref(n.mouth), ref(eat_caption)]
    n.room_panel["children"].append(n.throw_button)
    n.feeds_panel["children"].append(n.throw_cam_button)
    # The side views' food button opens the bag; so does opening the feeds (camera throws).
    food = food_child(n.side_buttons, "Food")
    component(food, "Button").update(interactable=True, onClick=[{"target": "#inventory", "method": "onCanv"}])
    cams = food_child(n.front_buttons, "Cameras")
    component(cams, "Button")["onClick"].append({"target": "#inventory", "method": "onCanv"})
    n.inventory = obj(scene, "Inventory", [
        # A little food to start the night with; the rest is cooked in the kitchen.
        comp("Inventory", counts=[3, 0, 1, 1, 0], txtCount=[ref(c) for c in n.slot_counts],
             buttons=[ref(s) for s in slots], canvGroup=[ref(s) for s in slots], imgsColors=[ref(s) for s in slots],
             handObj=[ref(h) for h in n.hand_food], allCanv="#bagPanel", buttonPirog=ref(n.throw_button),
             buttonPirogCam=ref(n.throw_cam_button), prefabs=[ref(t) for t in n.room_templates],
             prefabsCam=[ref(t) for t in n.cam_templates], pointKick=ref(n.throw_point),
             pointKickCam=[ref(p) for p in n.cam_points], animchange=ref(n.hand), SpeedAim=THROW_FORCE,
             brosPredm="#throwSound", dostAud="#takeSound"),
        ], [obj(scene, "ThrowSound", [audio("gen:sweep:700:200:0.25:amp=0.4:r=0.1", volume=0.9)],
                oid="throwSound"),
            obj(scene, "TakeSound", [audio("gen:noise:0.12:3:amp=0.3:r=0.05", volume=0.7)], oid="takeSound")],
        oid="inventory")
    scene.add(n.bag, n.inventory)
    n.death_hides += [n.bag, n.door_feed, n.door_feed_switch]


# Kitchen stations: name, the seat's view method, where its view button lives (stove or table), colour.
STATIONS = [
    ("testo", "OnTestoButtonClick", "table", "#e8d8b0"),
    ("zharka", "OnSkovorodaButtonClick", "stove", "#ffb060"),
    ("pelmen", "OnPelmeniButtonClick", "stove", "#d8e8ff"),
    ("rezka", "OnRezkaButtonClick", "table", "#ff8080"),
    ("buter", "OnButterButtonClick", "table", "#ffd890"),
    ("chai", "OnChaiButtonClick", "stove", "#c0e8c0"),
]


def kitchen_props(scene):
    """The kitchen itself and the six stations' things, each station with its animator."""
    wall, floor = "#3a3630", "#2a2420"
    room = [
        *room_shell(scene, wall, floor, "#18181a"),
        box(scene, "Tiles", [0, 1.35, 3.0], [6.0, 0.9, 0.02], "#5a6a62"),
        box(scene, "Counter", [0, 0.45, 2.6], [5.6, 0.9, 0.8], "#4a3a2a"),
        box(scene, "CounterTop", [0, 0.92, 2.6], [5.7, 0.05, 0.85], "#807060"),
        box(scene, "Stove", [1.2, 0.46, 2.6], [1.6, 0.92, 0.82], "#2a2a2c"),
        box(scene, "StoveTop", [1.2, 0.94, 2.6], [1.6, 0.02, 0.8], "#101012"),
        box(scene, "Hood", [1.2, 2.45, 2.75], [1.6, 0.5, 0.6], "#3a3a3c"),
        box(scene, "Window", [-1.6, 1.9, 3.0], [1.2, 0.9, 0.03], "#102030", flags=("emissive",)),
        box(scene, "Table", [0, 0.78, -0.6], [2.2, 0.06, 1.2], "#5a3a22"),
        box(scene, "TableLegs", [0, 0.38, -0.6], [2.0, 0.76, 1.0], "#3a2616"),
        box(scene, "Fridge", [-2.6, 1.0, 1.4], [0.8, 2.0, 0.8], "#c8c8c0"),
        box(scene, "Clock", [2.2, 2.3, 3.0], [0.4, 0.4, 0.02], "#c8bfa8"),
    ]
    # Burners glow under the pan, the pot and the kettle.
    for x in (0.75, 1.25, 1.75):
        room.append(cylinder(scene, "Burner", [x, 0.955, 2.55], [0.24, 0.005, 0.24], "#ff3a10", flags=("emissive",)))
    props = {}
    props["testo"] = obj(scene, "DoughBowl", [comp("Animator", controller="anim/kitchen_testo.controller.json")], [
        cylinder(scene, "Bowl", [0, 0.06, 0], [0.42, 0.09, 0.42], "#8a9aa8"),
        ball(scene, "Dough", [0, 0.14, 0], [0.3, 0.14, 0.3], "#f0e0b8"),
    ], pos=[-0.7, 0.81, -0.6])
    props["testoMesh"] = ball(scene, "DoughMountain", [-0.7, 1.05, -0.6], [0.5, 0.3, 0.5], "#f4e4bc", active=False)
    props["zharka"] = obj(scene, "Pan", [comp("Animator", controller="anim/kitchen_zharka.controller.json")], [
        cylinder(scene, "PanBody", [0, 0.02, 0], [0.36, 0.03, 0.36], "#202022"),
        box(scene, "PanHandle", [-0.32, 0.03, 0], [0.3, 0.03, 0.05], "#151515"),
        food_model(scene, 0, "Pie", pos=[0, 0.05, 0], scale=0.9),
    ], pos=[0.75, 0.97, 2.55])
    props["pelmen"] = obj(scene, "Pot", [comp("Animator", controller="anim/kitchen_pelmen.controller.json")], [
        cylinder(scene, "PotBody", [0, 0.12, 0], [0.36, 0.12, 0.36], "#707880"),
        group(scene, "Lid", [cylinder(scene, "LidPlate", [0, 0, 0], [0.37, 0.01, 0.37], "#8a9096"),
                             ball(scene, "LidKnob", [0, 0.03, 0], [0.06, 0.04, 0.06], "#202020")], pos=[0, 0.2, 0]),
    ], pos=[1.25, 0.97, 2.55])
    props["chai"] = obj(scene, "KettleStand", [comp("Animator", controller="anim/kitchen_chai.controller.json")], [
        group(scene, "Kettle", [
            ball(scene, "KettleBody", [0, 0.12, 0], [0.26, 0.22, 0.26], "#c03a2a"),
            box(scene, "Spout", [0.17, 0.14, 0], [0.14, 0.03, 0.03], "#c03a2a", rot=[0, 0, 30]),
            box(scene, "KettleHandle", [0, 0.26, 0], [0.16, 0.03, 0.03], "#202020"),
        ]),
        box(scene, "Stream", [0.3, -0.05, 0], [0.015, 0.2, 0.015], "#8a4a20", active=False),
        cylinder(scene, "Cup", [0.32, -0.12, 0], [0.08, 0.05, 0.08], "#e8e2d8"),
    ], pos=[1.75, 0.97, 2.55])
    props["rezka"] = obj(scene, "Board", [comp("Animator", controller="anim/kitchen_rezka.controller.json")], [
        box(scene, "Plank", [0, 0.015, 0], [0.6, 0.03, 0.3], "#b08050"),
        group(scene, "Knife", [box(scene, "Blade", [0, 0, 0], [0.02, 0.1, 0.22], "#c8ccd0"),
                               box(scene, "Grip", [0, 0.08, -0.1], [0.03, 0.05, 0.1], "#202020")],
              pos=[0.2, 0.25, 0]),
    ], pos=[0.1, 0.81, -0.6])
    props["neNarez"] = cylinder(scene, "WholeSausage", [0.05, 0.87, -0.6], [0.07, 0.22, 0.07], "#a83232",
                                rot=[0, 0, 90])
    props["narez"] = group(scene, "SlicedSausage", [
        cylinder(scene, "Slice", [-0.15 + i * 0.045, 0, 0], [0.07, 0.01, 0.07], "#b83c3c", rot=[0, 0, 90])
        for i in range(8)], pos=[0.05, 0.87, -0.6], active=False)
    props["buter"] = obj(scene, "Plate", [comp("Animator", controller="anim/kitchen_buter.controller.json")], [
        cylinder(scene, "PlateDisc", [0, 0.01, 0], [0.34, 0.01, 0.34], "#e0e0d8"),
        food_model(scene, 2, "Sandwich", pos=[0, 0.05, 0], scale=1.2),
    ], pos=[0.75, 0.81, -0.6])
    lights = [point_light(scene, "Fluorescent", [0, 2.8, 0.5], "#e8f0d8", 1.1, 8.0),
              point_light(scene, "StoveGlow", [1.2, 1.3, 2.2], "#ff8040", 0.6, 2.5),
              point_light(scene, "TableLamp", [0, 2.0, -0.6], "#ffd8a0", 0.7, 3.5)]
    return room, props, lights


def kitchen_seat(scene):
    """The kitchen's eight view poses and the gliding seat with its camera (off until the player comes)."""
    eye = [0, 1.55, 0.6]
    looks = [("Overview", eye, [1.0, 0.95, 2.6]), ("Table", [0, 1.55, 0.6], [0, 0.8, -0.6]),
             ("Dough", [-0.7, 1.6, 0.35], [-0.7, 0.85, -0.6]), ("Frying", [0.75, 1.65, 1.5], [0.75, 0.97, 2.55]),
             ("Dumplings", [1.25, 1.7, 1.5], [1.25, 1.0, 2.55]), ("Slicing", [0.1, 1.6, 0.35], [0.1, 0.85, -0.6]),
             ("Sandwich", [0.75, 1.6, 0.35], [0.75, 0.85, -0.6]), ("Kettle", [1.8, 1.65, 1.5], [1.8, 1.05, 2.55])]
    points = [obj(scene, "View" + name, [], pos=pos, rot=look_rotation(pos, at)) for name, pos, at in looks]
    cam = obj(scene, "KitchenCamera", [camera(depth=0, fov=60, background="#050505", enabled=False)])
    seat = obj(scene, "KitchenSeat", [], [cam], pos=eye, rot=look_rotation(eye, looks[0][2]))
    return points, seat, cam


def kitchen_screen(scene, n):
    """The kitchen's interface: the view buttons of the stove and the table, each station's panel (action
    button, progress bar, counts and back button), the stock strip, the money earned, the warnings, and the
    way back to the room."""
    k = {}
    seat = "#kitchenSeat"
    kit = "#kitchen"

    def view_button(name, rect, key, method, extra_calls=()):
        return button(scene, name, rect, key, [{"target": seat, "method": method}, *extra_calls], color=BUTTON_DARK,
                      size=18)

    stove = [s for s in STATIONS if s[2] == "stove"]
    table = [s for s in STATIONS if s[2] == "table"]
    k["buttonsKitchen"] = ui(scene, "StoveButtons", rect_fill(), [], [
        label(scene, "StoveTitle", rect_at(0.5, 1, 0, -120, 600, 40), "food.k.stove", size=30, bold=True),
        *[view_button("To" + s[0].capitalize(), rect_at(0.5, 0, -250 + 250 * i, 150, 220, 60),
                      "food.k.%s" % s[0], s[1],
                      [{"target": kit, "method": "startZharka"}] if s[0] == "zharka" else [])
          for i, s in enumerate(stove)],
    ], oid="stoveButtons")
    k["buttonsTable"] = ui(scene, "TableButtons", rect_fill(), [], [
        label(scene, "TableTitle", rect_at(0.5, 1, 0, -120, 600, 40), "food.k.table", size=30, bold=True),
        *[view_button("To" + s[0].capitalize(), rect_at(0.5, 0, -250 + 250 * i, 150, 220, 60),
                      "food.k.%s" % s[0], s[1]) for i, s in enumerate(table)],
    ], active=False, oid="tableButtons")
    k["leftButton"] = button(scene, "ToTable", rect_at(0, 0.5, 90, 0, 150, 120), "food.k.toTable",
                             [{"target": seat, "method": "OnLeftButtonClick"}], color="#00000080", size=18)
    k["rightButton"] = button(scene, "ToStove", rect_at(1, 0.5, -90, 0, 150, 120), "food.k.toStove",
                              [{"target": seat, "method": "OnRightButtonClick"}], color="#00000080", size=18,
                              active=False)

    n.kitchen_timers = []
    groups = {}
    for name, _method, side, color in STATIONS:
        back_method = "OnRightButtonClick" if side == "stove" else "OnLeftButtonClick"
        back_calls = [{"target": seat, "method": back_method}]
        if name == "zharka":
            back_calls.append({"target": kit, "method": "backZhar"})
        fill = ui(scene, "Fill", rect_tl(4, 4, 392, 22), [image(color, "gen:white", imageType="Filled",
                                                                  fillMethod="Horizontal", fillAmount=0.0)])
        bar_canvas = ui(scene, "Progress", rect_at(0.5, 0, 0, 240, 400, 30), [image("#000000b0", "gen:rounded",
                                                                                     imageType="Sliced")],
                        [fill], active=False)
        timer = obj(scene, "Timer" + name.capitalize(), [comp("TimerKitchen", imgFill=ref(fill),
                                                              speed=KITCHEN_BAR_SPEED[name],
                                                              barSbros=name in ("testo", "zharka", "buter"),
                                                              canvasObj=ref(bar_canvas))])
        n.kitchen_timers.append(timer)
        k["timer" + name.capitalize()] = timer
        action = button(scene, "Do" + name.capitalize(), rect_at(0.5, 0, 0, 150, 360, 70), "food.k.do." + name,
                        [{"target": kit, "method": KITCHEN_ACTION[name]}], color="#5a2a10", size=22)
        k["button" + KITCHEN_BUTTON[name]] = action
        children = [
            label(scene, "Title", rect_at(0.5, 1, 0, -120, 700, 44), "food.k." + name, size=32, bold=True,
                  color=color),
            label(scene, "Hint", rect_at(0.5, 1, 0, -165, 680, 30), "food.k.hint." + name, size=16,
                  color=TEXT_DIM),
            bar_canvas, action,
            button(scene, "Back", rect_at(0, 0, 110, 150, 180, 56), "food.k.back", back_calls,
                   color=BUTTON_DARK, size=18),
        ]
        groups[name] = children
    # Station read-outs.
    k["textTesto"] = number(scene, "Batches", rect_at(0.5, 0, 90, 300, 80, 34), "0", size=26, bold=True,
                            align="MiddleLeft")
    groups["testo"] += [label(scene, "BatchesCaption", rect_at(0.5, 0, -80, 300, 260, 34), "food.k.batches",
                              size=20, align="MiddleRight"), k["textTesto"]]
    k["textCanZhar"] = number(scene, "Pies", rect_at(0.5, 0, 90, 300, 80, 34), "0", size=26, bold=True,
                              align="MiddleLeft")
    groups["zharka"] += [label(scene, "PiesCaption", rect_at(0.5, 0, -80, 300, 260, 34), "food.k.pies",
                               size=20, align="MiddleRight"), k["textCanZhar"]]
    k["text1"] = label(scene, "ReadyToBoil", rect_at(0.5, 0, 0, 300, 600, 34), "food.k.pelmen.ready", size=22)
    k["text2"] = label(scene, "Boiled", rect_at(0.5, 0, 0, 300, 600, 34), "food.k.pelmen.done", size=22,
                       color="#c0ffc0", active=False)
    groups["pelmen"] += [k["text1"], k["text2"]]
    k["textr1"] = label(scene, "Whole", rect_at(0.5, 0, 0, 340, 600, 30), "food.k.sausage.whole", size=18,
                        color=TEXT_DIM)
    k["textr2"] = label(scene, "Sliced", rect_at(0.5, 0, 0, 340, 600, 30), "food.k.sausage.sliced", size=18,
                        color="#ffc0c0", active=False)
    groups["rezka"] += [k["textr1"], k["textr2"]]
    # The slices left show where they are used up: at the sandwich station.
    k["txtcanButer"] = number(scene, "Slices", rect_at(0.5, 0, 90, 300, 80, 34), "0", size=26, bold=True,
                              align="MiddleLeft")
    groups["buter"] += [label(scene, "SlicesCaption", rect_at(0.5, 0, -80, 300, 260, 34), "food.k.slices",
                              size=20, align="MiddleRight"), k["txtcanButer"]]
    k["canTeatxt"] = number(scene, "Cups", rect_at(0.5, 0, 90, 300, 80, 34), "0", size=26, bold=True,
                            align="MiddleLeft")
    k["textkip1"] = label(scene, "KettleOff", rect_at(0.5, 0, 0, 340, 600, 30), "food.k.kettle.off", size=18,
                          color=TEXT_DIM)
    k["textkip2"] = label(scene, "KettleHot", rect_at(0.5, 0, 0, 340, 600, 30), "food.k.kettle.hot", size=18,
                          color="#c0ffc0", active=False)
    groups["chai"] += [label(scene, "CupsCaption", rect_at(0.5, 0, -80, 300, 260, 34), "food.k.cups", size=20,
                             align="MiddleRight"), k["canTeatxt"], k["textkip1"], k["textkip2"]]
    for name, *_ in STATIONS:
        k[KITCHEN_GROUP[name]] = ui(scene, name.capitalize() + "Station", rect_fill(), [], groups[name],
                                    active=False)

    # Warnings, outside the station panels so they always finish hiding themselves.
    warnings = {}
    for field, key in (("txtPredTesto", "testo"), ("txtPredZharka", "zharka"), ("txtPredRezka", "rezka"),
                       ("txtPodButer", "buter")):
        warnings[field] = label(scene, "Warning" + key.capitalize(), rect_at(0.5, 0.5, 0, 90, 900, 44),
                                "food.k.warn." + key, size=26, bold=True, color=BLOOD, active=False,
                                extra=[comp("falseObjectTime", time=2.5)])
    k.update(warnings)

    # Stock strip and money.
    k["txtCounts"] = []
    stock = []
    for i in range(len(FOOD_KINDS)):
        num = number(scene, "Count", rect_tl(44, 6, 40, 32), "0", size=20, bold=True, align="MiddleLeft")
        k["txtCounts"].append(num)
        stock.append(ui(scene, "Stock" + FOOD_KINDS[i].capitalize(), rect_tl(10 + i * 92, 28, 88, 44), [], [
            ui(scene, "Picture", rect_tl(0, 2, 40, 40), [image("#ffffff", n.food_icons[i], preserveAspect=True)]),
            num]))
    k["money_txt"] = number(scene, "Money", rect_tl(590, 34, 90, 32), "0", size=22, bold=True, color="#ffd060",
                            align="MiddleLeft")
    strip = panel(scene, "Stock", rect_at(0.5, 0, 0, 44, 700, 78), PANEL, [
        label(scene, "StockTitle", rect_tl(10, 2, 300, 24), "food.k.stock", size=14, color=TEXT_DIM,
              align="MiddleLeft"),
        *stock,
        label(scene, "MoneyCaption", rect_tl(480, 34, 106, 32), "food.k.earned", size=16, color=TEXT_DIM,
              align="MiddleRight"),
        k["money_txt"],
    ])
    back = button(scene, "BackToRoom", rect_at(1, 0, -150, 44, 250, 60), "food.backToRoom",
                  [{"target": "#changeRoom", "method": "changeRoom2"}], color=BUTTON, size=20)
    screen = canvas(scene, "KitchenScreen", 11, [
        k["buttonsKitchen"], k["buttonsTable"], k["leftButton"], k["rightButton"],
        *[k[KITCHEN_GROUP[s[0]]] for s in STATIONS], strip, back, *warnings.values(),
    ], oid="kitchenScreen", group={"alpha": 0, "interactable": False, "blocksRaycasts": False})
    return screen, k


KITCHEN_ACTION = {"testo": "createTesto", "zharka": "zharkaPirog", "pelmen": "varkaPelmen", "rezka": "rezkaKolbasy",
                  "buter": "sobiranieButera", "chai": "teapotStart"}
KITCHEN_BUTTON = {"testo": "Testo", "zharka": "Zharka", "pelmen": "Pelmen", "rezka": "Rezka", "buter": "Buter",
                  "chai": "Tea"}
KITCHEN_GROUP = {"testo": "testoButtons", "zharka": "zharkaButtons", "pelmen": "pelmenButtons",
                 "rezka": "rezkaButtons", "buter": "butterButtons", "chai": "chaiButtons"}
# Fill per 0.2 s tick: dough 1 s, frying 0.8 s, dumplings 4 s, slicing 1.4 s, sandwich 0.6 s, kettle 5 s (the
# time its cups take to be counted).
KITCHEN_BAR_SPEED = {"testo": 0.2, "zharka": 0.25, "pelmen": 0.05, "rezka": 0.15, "buter": 0.34, "chai": 0.04}


def build_kitchen(scene, n):
    """The kitchen next to the room: its room and stations, the seat with eight views, the screen, the
    stations' manager and the room change that walks there and back with the stock."""
    room, props, lights = kitchen_props(scene)
    points, seat, cam = kitchen_seat(scene)
    seat["id"] = "kitchenSeat"
    n.kitchen_camera = cam
    screen, k = kitchen_screen(scene, n)
    rc2 = comp("RoomControls2", camPos=0, speed=0.09, waypoints=[ref(p) for p in points],
               **{f: ref(k[f]) for f in ("leftButton", "rightButton", "buttonsKitchen", "buttonsTable",
                                         "testoButtons", "zharkaButtons", "pelmenButtons", "rezkaButtons",
                                         "butterButtons", "chaiButtons")})
    seat["components"].append(rc2)
    anims = {"testoAnim": props["testo"], "zharkaAnim": props["zharka"], "pelmenAnim": props["pelmen"],
             "rezkaAnim": props["rezka"], "buterAnim": props["buter"], "teaAnim": props["chai"]}
    fields = {f: ref(o) for f, o in anims.items()}
    fields.update(timerTesto=ref(k["timerTesto"]), timerZharka=ref(k["timerZharka"]),
                  timerVarka=ref(k["timerPelmen"]), timerRezka=ref(k["timerRezka"]),
                  timerButer=ref(k["timerButer"]), timerTea=ref(k["timerChai"]))
    for f in ("buttonTesto", "buttonZharka", "buttonPelmen", "buttonRezka", "buttonButer", "buttonTea",
              "txtPredTesto", "txtPredZharka", "txtPredRezka", "txtPodButer", "text1", "text2", "textr1", "textr2",
              "textkip1", "textkip2", "textTesto", "textCanZhar", "txtcanButer", "canTeatxt", "money_txt"):
        fields[f] = ref(k[f])
    fields.update(testoMesh=ref(props["testoMesh"]), neNarez=ref(props["neNarez"]), narez=ref(props["narez"]),
                  txtCounts=[ref(c) for c in k["txtCounts"]], counts=[0, 0, 0, 0, 0], varka=True, rezkabool=True,
                  canButer=0, kip=False, canTea=0, testoCount=0, canZhar=0, money=0)
    manager = obj(scene, "Kitchen", [comp("Pirozhok", **fields)], oid="kitchen")
    picture = canvas(scene, "Transition", 40, [
        panel(scene, "Dark", rect_fill(), "#000000f8", sprite=None),
        label(scene, "Steps", rect_at(0.5, 0.5, 0, 0, 600, 60), "food.walking", size=28, color=TEXT_DIM),
    ], active=False)
    change = obj(scene, "ChangeRoom", [
        comp("ChangeRoom", canvasRoom1=ref(n.room_panel), inventory1=ref(n.bag), camera1=ref(n.room_camera),
             camera2=ref(cam), cameraCanv=ref(screen), changeImage1=ref(picture)),
        audio("sounds/night_steps.wav", volume=0.8)], oid="changeRoom")
    kitchen = group(scene, "KitchenRoom", room + list(props.values()) + lights + points + [seat],
                    pos=[KITCHEN_X, 0, 0])
    # The way there: a button of the front view.
    front = n.front_buttons
    front["children"].append(button(scene, "ToKitchen", rect_at(1, 0, -120, 58, 190, 56), "food.kitchen",
                                    [{"target": "#changeRoom", "method": "changeRoom1"}], color=BUTTON_DARK,
                                    size=20))
    scene.add(kitchen, group(scene, "KitchenTimers", n.kitchen_timers), manager, screen, picture, change)
    n.death_hides += [screen, cam]


def build_food(scene, n):
    """Visitors, feeding, the food stock, the gingerbread and the kitchen. What the death sequence must hide
    with the room's camera and HUD (so the screamer shows alone) is left in `n.death_hides`."""
    n.death_hides = []
    n.food_icons = food_icon_shapes()
    food_templates(scene, n)
    build_visitors(scene, n, n.food_icons)
    build_room_food(scene, n, n.food_icons)
    build_inventory(scene, n, n.food_icons)
    build_kitchen(scene, n)
    scene.add(obj(scene, "VisitorSchedule", [comp(
        "OboronaKurboZoze", zoze=ref(n.zoze), zuva=ref(n.zuva), by=ref(n.boo), byOrig=ref(n.boo_home),
        eatrg=ref(n.zoze_feed), eatrp=ref(n.zuva_feed), eatrb=ref(n.boo_feed),
        # Nights past the table (and none at all) take these, scaled by the difficulty.
        timeZozeGeneration=[30, 85], timeZoze=[15, 30], timebooGeneration=[40, 100], timeboo=[15, 30], koef=1.0,
        doorDynamic=ref(n.door_dynamic), doorStatic=ref(n.door_static), windowDynamic=ref(n.window_dynamic),
        handHint=ref(n.hand_hint))]))


def write_scene(scene, file):
    """Writes the scene, compact (the night room is the largest file the game loads), with the food templates
    the night's inventory throws."""
    path = scene.write(file, compact=True)
    templates = getattr(scene, "food_templates", None)
    if templates:
        import json
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        data = {"name": data["name"], **({"include": data["include"]} if "include" in data else {}),
                "templates": templates, "objects": data["objects"]}
        with open(path, "w", encoding="utf-8") as f:
            dump_scene(data, f, compact=True)
    return path


# ---------------------------------------------------------------- the rest of the night: window, music box,
# dancing monster, the shooting interlude, the television's clapping cat

WINDOW_ZOZE = [0, 0.3, -3.45]   # outside the window, his face at the glass
BATHROOM = 6                    # the dancing monster's feed
FIGHT_X = -160.0                # the house's ground floor the interlude is fought in, far from everything
WAND = 0.05                     # music box: fill gained per step held (about 6 s from empty to full)
UNWIND = 0.005                  # fill lost per 0.3 s step: a full box lasts about 63 s


def television_screen(scene, n):
    """The television's picture: its usual static, or the clapping cat. The screen's Animator plays one
    clip that switches the two; the clapping-cat option swaps that clip (NightTVClappingCat)."""
    static = prim(scene, "quad", "Static", [0, 0, 0], [0.56, 0.42, 1], "#9aa4a0", flags=("unlit", "tex=gen:noise:3"))
    cat = {"id": scene.uid("TelevisionCat"), "name": "Cat", "model": "models/cat.glb",
           "transform": {"position": [0, -0.19, -0.08], "rotation": [0, 180, 0], "scale": [0.42, 0.42, 0.42]},
           "components": [comp("Animator", controller="anim/tv_cat_clap.controller.json")], "active": False}
    backing = prim(scene, "quad", "CatStage", [0, 0, 0.005], [0.56, 0.42, 1], "#3a5a8a", flags=("unlit",),
                   active=False)
    light = point_light(scene, "CatLight", [0, 0.1, -0.3], "#c0d8ff", 0.9, 1.2, active=False)
    n.tv_screen = obj(scene, "TelevisionScreen", [
        comp("Animator", controller="anim/tv_screen.controller.json"),
        audio("gen:noise:0.5:17:amp=0.25:a=0.05:r=0.3", volume=0.6, play=False),
        comp("NightTVClappingCat", originalAnimation="anim/tv_static.clip.json",
             clappingAnimation="anim/tv_cat.clip.json", clappingAppearanceSound="sounds/tv_cat_clap.wav"),
    ], [static, backing, cat, light], pos=[0, 1.06, 2.185])
    return n.tv_screen


def write_threat_assets():
    """Sounds, clips and controllers of the window, the music box, the dancer, the interlude and the cat."""
    def music_box(t):
        # A music box: plucked high notes with a long ring, a tune of eight notes round and round.
        notes = [1318.5, 1568.0, 1760.0, 1568.0, 1318.5, 1174.7, 1046.5, 1174.7]
        step = 0.32
        k = int(t / step) % len(notes)
        local = t % step
        f = notes[k]
        return 0.55 * math.exp(-local * 7) * (math.sin(2 * math.pi * f * local) +
                                               0.3 * math.sin(2 * math.pi * 2 * f * local))

    write_wav("sounds/music_box.wav", 2.56, music_box, rate=11025)

    def knock(t):
        local = t % 0.28
        return (0.9 * math.exp(-local * 60) * math.sin(2 * math.pi * 180 * local)) if t < 0.84 else 0.0

    write_wav("sounds/window_knock.wav", 1.0, knock, rate=11025)

    def clap(t):
        local = t % 0.5
        r = seeded(int(t * 1000))
        return 0.8 * math.exp(-local * 45) * r.uniform(-1, 1) + 0.3 * math.sin(2 * math.pi * 520 * t) * \
            math.exp(-t * 2)

    write_wav("sounds/tv_cat_clap.wav", 1.5, clap, rate=11025)

    def dance_tune(t):
        beat = t % 0.25
        bass = math.sin(2 * math.pi * (110 if int(t / 0.5) % 2 else 82.4) * t)
        return 0.5 * bass * math.exp(-beat * 6) + 0.25 * (((440 * t) % 1.0) * 2 - 1) * (int(t * 8) % 2)

    write_wav("sounds/dancer_tune.wav", 2.0, dance_tune, rate=11025)

    # The television: its usual static, or the clapping cat on a blue stage (each clip shows its own).
    clip("anim/tv_static.clip.json", 0.6, [("Static", "active", [[0, 1]], True), ("CatStage", "active", [[0, 0]], True),
                                           ("Cat", "active", [[0, 0]], True), ("CatLight", "active", [[0, 0]], True),
                                           ("Static", "position.y", [[0, 0], [0.3, 0.004], [0.6, 0]])], loop=True)
    clip("anim/tv_cat.clip.json", 0.6, [("Static", "active", [[0, 0]], True), ("CatStage", "active", [[0, 1]], True),
                                        ("Cat", "active", [[0, 1]], True), ("CatLight", "active", [[0, 1]], True),
                                        ("Cat", "position.y", [[0, -0.19], [0.3, -0.175], [0.6, -0.19]])], loop=True)
    controller("anim/tv_screen.controller.json", [], [("show", "anim/tv_static.clip.json")], [], default="show")
    controller("anim/tv_cat_clap.controller.json", [], [("clap", "models/cat.glb#clap")], [], default="clap")
    # The dancing monster: "dance" until flushed, "smyv" once.
    controller("anim/toilet_dancer.controller.json", [],
               [("dance", "models/toilet.glb#dance"), ("smyv", "models/toilet.glb#smyv")], [], default="dance")
    # A clone runs after the player; shot, it falls by the int "death" (1 to 4).
    controller("anim/clone.controller.json", [("death", "int", 0)],
               [("run", "models/hungry_clone.glb#run")] +
               [("death%d" % k, "models/hungry_clone.glb#death%d" % k) for k in range(1, 5)],
               [{"from": "Any State", "to": "death%d" % k, "canTransitionToSelf": False, "duration": 0.1,
                 "conditions": [{"parameter": "death", "mode": "Equals", "threshold": k}]} for k in range(1, 5)],
               default="run")
    # Zoze at the glass: he leans in and out.
    clip("anim/zoze_window.clip.json", 2.4, [("Figure", "position", [[0, 0, 0, 0], [1.2, 0, -0.12, 0.12],
                                                                     [2.4, 0, 0, 0]]),
                                             ("Figure", "rotation", [[0, 0, 0, -4], [1.2, 6, 0, 4], [2.4, 0, 0, -4]])],
         loop=True)
    controller("anim/zoze_window.controller.json", [], [("lean", "anim/zoze_window.clip.json")], [], default="lean")


def build_window_enemy(scene, n):
    """Zoze outside the window: a knock on the glass as he comes, a tap target over the window in the back
    view (shown while he is there), the hint of the first window night, and a warning in every view."""
    zoze = zoze_figure(scene, "WindowZoze")
    zoze["transform"] = {"position": WINDOW_ZOZE, "rotation": [0, 0, 0]}
    zoze["active"] = False
    zoze["components"] += [comp("Animator", controller="anim/zoze_window.controller.json"),
                           audio("sounds/window_knock.wav", volume=0.9, play=True)]
    zoze["children"].append(point_light(scene, "Face", [0, 1.7, 0.9], "#a0d070", 1.2, 2.2))
    n.window_zoze = zoze
    tap = ui(scene, "WindowTap", rect_at(0.5, 0.5, 0, 157, 250, 200), [
        image("#b0d07018", "gen:rounded", raycast=True, imageType="Sliced"),
        comp("Button", onClick=[{"target": "#windowEnemy", "method": "hpMinusZoze", "type": "ZozeEnemy"}],
             highlightedColor=[1, 1, 1, 1], pressedColor=[0.8, 1, 0.7, 1])], [
        label(scene, "Label", rect_at(0.5, 0, 0, 14, 250, 26), "night.zoze.tap", size=16, bold=True,
              color="#c8e890"),
    ], active=False)
    hint = label(scene, "WindowHint", rect_at(0.5, 0.5, 0, 20, 620, 34), "night.zoze.hint", size=20, bold=True,
                 color="#c8e890", active=False, **best_fit(20, 14))
    back_view = ui(scene, "WindowTapView", rect_fill(), [], [tap, hint], active=False)
    # The warning shows in the other views (the back view sees him).
    warn = label(scene, "WindowWarning", rect_at(0.5, 1, 0, -165, 760, 32), "night.zoze.warn", size=20, bold=True,
                 color="#c8e890", active=False, extra=[comp("Animation", clip="anim/blink.clip.json")])
    other_views = ui(scene, "WindowWarningView", rect_fill(), [], [warn])
    n.room_panel["children"] += [back_view, other_views]
    scene.add(zoze, obj(scene, "WindowTapViewSwitch", [comp("ShowInView", views=BACK_VIEWS, target=ref(back_view))]),
              obj(scene, "WindowTapSwitch", [comp("ShowWithAny", sources=[ref(zoze)], target=ref(tap))]),
              obj(scene, "WindowWarningSwitch", [comp("ShowWithAny", sources=[ref(zoze)], target=ref(warn))]),
              obj(scene, "WindowWarningViewSwitch", [comp("ShowInView", views=[0, 1, -1, 4],
                                                          target=ref(other_views))]),
              obj(scene, "WindowEnemy", [comp("ZozeEnemy", zoze=ref(zoze), podskazka=ref(hint))], oid="windowEnemy"))


def build_music_box(scene, n):
    """The music box: its own small canvas under the status corner (seen in the room and on the feeds), the
    bar, the winding button (hold it), the melody and the hint while the bar is low."""
    fill = ui(scene, "Fill", rect_tl(2, 2, 106, 14), [image("#e0c060", "gen:white", imageType="Filled",
                                                              fillMethod="Horizontal", fillAmount=1.0)])
    hint = label(scene, "WindHint", rect_tl(0, 0, 300, 26), "night.musicBox.hint", size=15, bold=True, color=BLOOD,
                 active=False, **best_fit(15, 10), extra=[comp("Animation", clip="anim/blink.clip.json")])
    wind = ui(scene, "Wind", rect_tl(212, 8, 80, 48), [
        image(BUTTON, "gen:rounded", raycast=True, imageType="Sliced"),
        comp("TimerShkatulka", timerImage=ref(fill), speed_Stamina=UNWIND, reload_speed_Stamina=WAND,
             aud="#musicBoxMelody", clips=["sounds/music_box.wav"], canv="#musicBox", pods=ref(hint))], [
        # One line high: a longer word shrinks instead of breaking over two lines.
        label(scene, "Label", rect_at(0.5, 0.5, 0, 0, 74, 24), "night.musicBox.wind", size=16, bold=True,
              **best_fit(16, 10)),
    ])
    n.music_box = canvas(scene, "MusicBox", 11, [
        panel(scene, "Box", rect_tl(14, 210, 300, 64), PANEL, [
            label(scene, "Caption", rect_tl(12, 4, 84, 56), "night.musicBox", size=15, color=TEXT_DIM,
                  align="MiddleLeft"),
            panel(scene, "Back", rect_tl(96, 22, 110, 18), "#000000a0", [fill]),
            wind,
        ]),
        ui(scene, "HintArea", rect_tl(14, 278, 300, 26), [], [hint]),
        obj(scene, "Melody", [audio("sounds/music_box.wav", volume=0.45, loop=True, play=True)], oid="musicBoxMelody"),
    ], oid="musicBox", group={})
    scene.add(n.music_box)
    n.death_hides.append(n.music_box)


def build_dancer(scene, n):
    """The dancing monster in the bathroom (feed 6): out of sight until it dances, its tune heard on that
    feed, a warning in every view and the flush button on the feeds while the bathroom is shown."""
    room = n.views[BATHROOM]["room"]
    dancer = {"id": scene.uid("Dancer"), "name": "Dancer", "model": "models/toilet.glb",
              "transform": {"position": [0.3, 0, 0.2], "rotation": [0, yaw_towards([0.3, 0, 0.2], [2.55, 0, -2.55]), 0],
                            "scale": [1.5, 1.5, 1.5]},
              "components": [comp("Animator", controller="anim/toilet_dancer.controller.json"),
                             audio("sounds/dancer_tune.wav", volume=0.8, loop=True, play=True, spatial=1.0,
                                   max_distance=14)]}
    dancer_wrapper = dress(group(scene, "DancerSkin", [dancer], active=False), "toilet")
    room["children"].append(dancer_wrapper)
    warn = label(scene, "DancerWarning", rect_at(0.5, 1, 0, -84, 760, 32), "night.dancer.warn", size=20, bold=True,
                 color="#a8d0ff", active=False, extra=[comp("Animation", clip="anim/blink.clip.json")])
    flush = button(scene, "Flush", rect_tl(470, 96, 240, 56), "night.dancer.flush",
                   [{"target": "#dancerTimer", "method": "kickSkibidi", "type": "skibidiDopTimer"}],
                   color="#1a3a6a", size=22, active=False)
    n.feeds_panel["children"].append(flush)
    hud_status = [c for c in n.hud["children"] if c["name"] == "Status"][0]
    hud_status["children"].append(warn)
    scene.add(obj(scene, "DancerTimer", [comp(
        "skibidiDopTimer", timerGeneration=[40, 70], timerWait=[15, 25], skibidi=ref(dancer_wrapper),
        anim=ref(dancer), predText=ref(warn), skibidiButton=ref(flush))], oid="dancerTimer"))


def fight_house(scene):
    """The ground floor the interlude is fought on: three rooms in a row joined by wide doorways, furniture to
    dodge round, dim lamps; every floor and wall is a solid static collider, so the navmesh covers it."""
    wall, floor = "#4a443c", "#2c2620"

    def solid(name, pos, size, color):
        return box(scene, name, pos, size, color, collider=True)

    parts = [solid("Floor", [0, -0.05, 0], [30, 0.1, 12], floor),
             box(scene, "Ceiling", [0, 3.05, 0], [30, 0.1, 12], "#121212"),
             solid("WallN", [0, 1.5, 6.05], [30, 3, 0.1], wall), solid("WallS", [0, 1.5, -6.05], [30, 3, 0.1], wall),
             solid("WallE", [15.05, 1.5, 0], [0.1, 3, 12], wall), solid("WallW", [-15.05, 1.5, 0], [0.1, 3, 12], wall)]
    for x in (-5, 5):  # inner walls with a 3 m doorway in the middle
        parts += [solid("Inner", [x, 1.5, 3.75], [0.2, 3, 4.5], wall), solid("Inner", [x, 1.5, -3.75], [0.2, 3, 4.5], wall)]
    for i, (pos, size) in enumerate([([-10, 0.45, 3], [2.2, 0.9, 1.2]), ([-11, 0.5, -3.5], [1.2, 1.0, 1.2]),
                                     ([0, 0.4, 2.5], [3.0, 0.8, 1.4]), ([1.5, 0.6, -3.2], [1.0, 1.2, 2.0]),
                                     ([10, 0.45, -2.5], [2.0, 0.9, 2.0]), ([11.5, 1.0, 4.5], [1.4, 2.0, 0.8])]):
        parts.append(solid("Furniture", pos, size, "#3a2a1c"))
    for x in (-10, 0, 10):
        parts.append(point_light(scene, "Lamp", [x, 2.6, 0], "#d0a070", 2.2, 12))
    return group(scene, "FightHouse", parts, pos=[FIGHT_X, 0, 0])


def interlude_rig(scene):
    """The starter rig (tools/scenes/player_rigs.py) with a pistol in hand and a FIRE button on its HUD, off
    until an attack. Returns the rig, its death template and the projectile template."""
    import player_rigs
    rig, death = player_rigs.starter_rig()
    rig["name"] = "InterludeRig"
    rig["active"] = False
    rig["transform"] = {"position": [FIGHT_X - 13, 0, 0], "rotation": [0, 90, 0]}

    def by_id(o, oid):
        if o.get("id") == oid:
            return o
        for c in o.get("children", []):
            found = by_id(c, oid)
            if found:
                return found
        return None

    bullet = ball(scene, "Shot", [0, 0, 0], [0.1, 0.1, 0.1], "#ffe080", flags=("emissive",))
    bullet["id"] = "interludeShot"
    bullet["tag"] = "Bullet"
    bullet["components"] += [comp("SphereCollider", radius=0.5), comp("Rigidbody", mass=0.05, useGravity=False),
                             comp("Bullet"), comp("DestroyAfter", seconds=2)]
    muzzle = obj(scene, "Muzzle", [], pos=[0, 0.04, 0.34])
    flash = point_light(scene, "MuzzleFlash", [0, 0.04, 0.4], "#ffd080", 2.5, 4.0, active=False)
    gun = obj(scene, "Pistol", [
        comp("Otdacha"),
        comp("Shooting", bullet=ref(bullet), point=ref(muzzle), ligh=ref(flash), pistol=True, SpeedAim=40,
             shoot_damage=1, scorostrlenost=0.22, force_shoot=6, aud="#interludePistol",
             fire_sound="gen:noise:0.12:77:amp=0.7:a=0.002:r=0.1"),
        audio(volume=0.8),
    ], [box(scene, "Slide", [0, 0.04, 0.14], [0.05, 0.05, 0.3], "#2a2a2e"),
        box(scene, "Grip", [0, -0.05, 0.02], [0.045, 0.14, 0.07], "#1a1412", rot=[15, 0, 0]),
        box(scene, "Sight", [0, 0.075, 0.27], [0.01, 0.015, 0.01], "#d0d0a0", flags=("emissive",)),
        muzzle, flash], pos=[0.2, -0.22, 0.42], oid="interludePistol")
    by_id(rig, "stHead")["children"].append(gun)
    fire = ui(scene, "Fire", rect_tl(1280 - 170, 720 - 470, 140, 140), [
        image(BLOOD + "c0", "gen:circle", raycast=True),
        comp("ShootMobile", sht="#interludePistol"),
        comp("ControlButton", action="None",
             onPress=[{"target": "#interludeFire", "method": "onPointerDownRaceButton", "type": "ShootMobile"}],
             onRelease=[{"target": "#interludeFire", "method": "onPointerUpRaceButton", "type": "ShootMobile"}]),
    ], [label(scene, "Label", rect_fill(6), "night.attack.fire", size=24, bold=True)], oid="interludeFire")
    hud = by_id(rig, "stHUD")
    # The rig's own way back to the menu would leave the night from the middle of a fight; the night's pause
    # menu is the way out.
    hud["children"] = [c for c in hud["children"] if c.get("name") != "Menu"] + [fire]
    return rig, death, bullet


def build_interlude(scene, n):
    """The shooting interlude: the warning and its start button, the exit button, the first-person rig (off
    until an attack), its start points, the spawner and the clones on the house's navmesh."""
    house = fight_house(scene)
    # Every start point faces down the house towards the spawner: the clones come straight at the gun.
    starts = [obj(scene, "StartPoint", [], pos=[FIGHT_X + x, 0, z], rot=[0, 90, 0])
              for x, z in ((-13, 0), (-13, -1), (-13, 1))]
    spawn_point = obj(scene, "SpawnerPoint", [], pos=[FIGHT_X + 13.5, 0, 0])
    rig, rig_death, bullet = interlude_rig(scene)
    n.interlude_rig = rig
    # The clone: runs after "Player1" on the navmesh; its trigger kills on touch and dies to a projectile.
    clone = obj(scene, "Clone", [
        comp("NavMeshAgent", speed=2.4, acceleration=10, angularSpeed=400, radius=0.35, height=1.9),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("CapsuleCollider", isTrigger=True, radius=0.4, height=1.9, center=[0, 0.95, 0]),
        comp("AI"),
    ], [{"id": scene.uid("CloneModel"), "name": "Model", "model": "models/hungry_clone.glb",
         "components": [comp("Animator", controller="anim/clone.controller.json")]},
        point_light(scene, "Eyes", [0, 1.85, 0.4], "#a0ffb0", 0.5, 1.5)], oid="cloneTemplate")
    component(clone, "AI")["anim"] = "#" + clone["children"][0]["id"]
    spawner = obj(scene, "CloneSpawner", [comp("KurboKTSpawn2", kurbo=ref(clone), timer=2.0)], oid="spawnerTemplate")
    scene.food_templates = getattr(scene, "food_templates", []) + [clone, spawner, rig_death, bullet]

    warning = panel(scene, "Warning", rect_at(0.5, 0.5, 0, 90, 760, 120), "#3a0000e0", [
        label(scene, "Title", rect_tl(20, 10, 720, 56), "night.attack.title", size=40, bold=True, color="#ffd0c0"),
        label(scene, "Text", rect_tl(20, 66, 720, 44), "night.attack.text", size=20),
    ], active=False)
    start = button(scene, "StartFight", rect_at(0.5, 0.5, 0, -20, 360, 80), "night.attack.start",
                   [{"target": "#interlude", "method": "startShoot", "type": "DefenseKurboManag"}], color=BLOOD,
                   size=30, active=False)
    leave = button(scene, "ExitFight", rect_at(0.5, 0, 0, 120, 420, 72), "night.attack.exit",
                   [{"target": "#interlude", "method": "exitShoot", "type": "DefenseKurboManag"}], color="#1c4a22",
                   size=26, active=False)
    n.interlude_canvas = canvas(scene, "Interlude", 40, [warning, start, leave])
    groups = [n.hud, n.bag, n.music_box]
    for c in groups:
        if not any(x["type"] == "CanvasGroup" for x in c["components"]):
            c["components"].append(comp("CanvasGroup"))
    scene.add(house, *starts, spawn_point, rig, n.interlude_canvas, obj(scene, "Interlude", [comp(
        "DefenseKurboManag", napad_time=[25, 35], timerWaiting=12, targetKills=5, predupr=ref(warning),
        buttonStart=ref(start), buttonExit=ref(leave), playerController=ref(rig), GameCanvas=ref(n.feeds_panel),
        roomCamera=ref(n.room_camera), roomCanvas=ref(n.room_panel), noCanvasUi=[ref(c) for c in groups],
        spawner=ref(spawner), spawnerPoint=ref(spawn_point), startPosition=[ref(p) for p in starts])],
        pos=[FIGHT_X + 13.5, 0, 0], rot=[0, -90, 0], oid="interlude"))


def build_yard_tablet(scene, n):
    """The camera tablet of the back view: three cameras in the yard behind the room (one sees the window
    from outside), switched whole by `CamManager`, with a static noise as it opens, a porch-light button
    (`DoorManager`, which only locks itself for 3 s) and the tablet's data holder (`ClapChek`)."""
    yard = group(scene, "Yard", [
        box(scene, "Fence", [0, 0.6, -10.5], [14, 1.2, 0.1], "#5a4a34"),
        box(scene, "FenceL", [-7, 0.6, -6.8], [0.1, 1.2, 7.4], "#5a4a34"),
        box(scene, "FenceR", [7, 0.6, -6.8], [0.1, 1.2, 7.4], "#5a4a34"),
        cylinder(scene, "LampPost", [-3.5, 1.4, -8.5], [0.08, 1.4, 0.08], "#202020"),
        ball(scene, "LampBulb", [-3.5, 2.85, -8.5], [0.2, 0.2, 0.2], "#ffd890", flags=("emissive",)),
        point_light(scene, "YardLamp", [-3.5, 2.7, -8.3], "#ffc880", 1.6, 9),
        cylinder(scene, "Trunk", [-5.2, 1.2, -9.6], [0.25, 1.2, 0.25], "#3a2a1a"),
        ball(scene, "Crown", [-5.2, 3.0, -9.6], [2.2, 1.8, 2.2], "#23361f"),
        box(scene, "Swing", [1.5, 0.5, -8.0], [1.2, 0.06, 0.4], "#3a2a1a"),
        box(scene, "Bin", [-5.6, 0.45, -4.2], [0.6, 0.9, 0.6], "#1e2a22"),
    ])
    specs = [("YardCam1", [5.5, 2.6, -9.6], [0, 1.5, -3.1]), ("YardCam2", [-6.2, 2.4, -3.8], [2, 0.5, -9]),
             ("YardCam3", [0, 3.2, -10.2], [0, 0.8, -5])]
    cams = [obj(scene, name, [camera(depth=3, fov=64, background="#020403")], pos=pos,
                rot=look_rotation(pos, target), active=False) for name, pos, target in specs]
    # The cameras see in the dark: a green lamp over the yard comes on with them.
    tab_cams = group(scene, "TabletCameras", [point_light(scene, "NightVision", [0, 4, -6.5], "#9fe0a8", 2.6, 16),
                                              *cams], active=False)
    buttons = [button(scene, "TabCam%d" % (i + 1), rect_tl(24 + i * 120, 0, 108, 50), "night.tablet.cam.%d" % (i + 1),
                      [{"target": "#tablet", "method": "ToggleCamera", "arg": i, "type": "CamManager"}],
                      color="#2a332d", size=16, extra=[comp("Animator", controller="anim/cam_button.controller.json")])
               for i in range(len(cams))]
    light = button(scene, "PorchLight", rect_tl(24, 0, 200, 50), "night.tablet.light", [], color=BUTTON_DARK, size=16,
                   extra=[comp("DoorManager")])
    screen = canvas(scene, "Tablet", 20, [
        ui(scene, "Blocker", rect_fill(), [image("#00000001", raycast=True)]),
        ui(scene, "Scanlines", rect_fill(), [image("#ffffffff", "textures/night_scanlines.png")]),
        ui(scene, "Frame", rect_fill(), [image("#ffffffff", "textures/night_vignette.png")]),
        label(scene, "Title", rect_tl(40, 24, 500, 40), "night.tablet.title", size=24, bold=True, color=FEED_GREEN,
              align="MiddleLeft"),
        ui(scene, "CamRow", rect_at(0.5, 0, -130, 150, 400, 50), [], buttons),
        ui(scene, "LightRow", rect_at(0.5, 0, 270, 150, 250, 50), [], [light]),
        button(scene, "CloseTablet", rect_at(0.5, 0, 0, 60, 260, 56), "night.close",
               [{"target": "#tablet", "method": "Close", "type": "CamManager"}], color=BUTTON, size=22),
    ], active=False)
    noise = canvas(scene, "TabletNoise", 31, [
        ui(scene, "NoiseGrain", rect_fill(), [comp("Animation", clip="anim/noise_jitter.clip.json")], [
            ui(scene, "Static", rect_at(0.5, 0.5, 0, 0, 1500, 860), [image("#ffffffff", "textures/night_static.png")]),
        ]),
    ], active=False)
    opener = button(scene, "OpenTablet", rect_at(1, 0, -150, 60, 240, 56), "night.tablet.open",
                    [{"target": "#tablet", "method": "Open", "type": "CamManager"}], color=BUTTON_DARK, size=20)
    closed = ui(scene, "TabletClosed", rect_fill(), [], [opener])
    back_view = ui(scene, "TabletView", rect_fill(), [], [closed], active=False)
    n.room_panel["children"].append(back_view)
    manager = obj(scene, "CameraTablet", [
        # Open, the tablet takes the place of the room's controls (the status corner and the music box stay).
        comp("CamManager", cameras=[ref(c) for c in cams], caman=[ref(b) for b in buttons], ui_1=ref(n.room_panel),
             ui_tab=ref(screen), cam_tab=ref(tab_cams), noise=ref(noise), aud="#tablet",
             clips=["gen:sweep:180:900:0.6:amp=0.3:r=0.2", "gen:sweep:900:160:0.4:amp=0.3:r=0.2",
                    "gen:noise:0.16:9:amp=0.4"]),
        audio(volume=0.8), comp("ClapChek")], oid="tablet")
    scene.add(yard, tab_cams, screen, noise, manager,
              obj(scene, "TabletViewSwitch", [comp("ShowInView", views=BACK_VIEWS, target=ref(back_view))]))
    n.death_hides += [screen, tab_cams]


def build_threats(scene, n):
    build_window_enemy(scene, n)
    build_music_box(scene, n)
    build_dancer(scene, n)
    build_interlude(scene, n)
    build_yard_tablet(scene, n)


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
    build_food(scene, n)
    build_threats(scene, n)
    build_managers(scene, n)
    scene.add(pause_menu(scene))
    # Per-camera visibility of the seat and feed cameras, from the baker's data (tools/bake).
    night_visibility.add_night_visibility(scene, n, "%s.fixed.json" % name)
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
    write_threat_assets()
    write_scene(night_scene("RoomNight", custom=False), "room_night.json")
    write_scene(night_scene("CustomNight", custom=True), "custom_night.json")
    ending_scene().write("ending.json")


if __name__ == "__main__":
    main()
