"""Writes the night key hunt (assets/scenes/night_keys.json): the school at night on the first-person rig,
in the dark with the flashlight. `KeySpawnNight` scatters 24 keys over five areas, each with its own point
tag: the school ("spawnPoint", 10 keys), the canteen ("keyspawn1", 4), the street toilet ("keyspawn2", 1),
Dizevever's yard ("keyspawn3", 4) and the street ("keyspawn4", 5). Once all 24 are found the gate at the
end of the street opens; its volume stops the stopwatch, whose best time is kept under
"recminKeysnight"/"recsecKeysnight".

Each area is one function returning its objects, so other generators may add to the scene (a camera tablet,
more areas) by extending `AREAS` or `extra_objects`. Run: python3 tools/scenes/night_keys.py (what ships is
the JSON).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

from modes import (clock_card, floor, hall, hud_card, key_point, key_template, merge_texts,  # noqa: E402
                   model, results, row, time_row, wall, write)
from scenekit import Scene, box, canvas, comp, group, label, obj, pause_menu, point_light, rect_at  # noqa: E402

STARTER = "scenes/templates/starter_rig.json"
P = "nk"

TEXTS = {
    "nightKeys.title": ("Night key hunt", "Ночная охота за ключами"),
    "nightKeys.goal": ("24 keys are hidden in the school, the canteen, by the street toilet, in the dark yard "
                       "and along the street. Use the flashlight. Find them all, then run to the gate.",
                       "24 ключа спрятаны в школе, в столовой, у уличного туалета, в тёмном дворе и на улице. "
                       "Включи фонарик. Найди все и беги к воротам."),
    "nightKeys.found": ("Keys", "Ключи"),
    "nightKeys.gateOpen": ("All 24 keys! The gate at the end of the street is open.",
                           "Все 24 ключа! Ворота в конце улицы открыты."),
    "nightKeys.done": ("You escaped the night", "Ты пережил ночь"),
}


def points(s, tag, spots):
    return [key_point(s, tag, [x, 0, z]) for x, z in spots]


def school(s):
    """The school hall: a long corridor with classrooms on both sides (x -10..10, z 0..24)."""
    parts = [hall(s, "Corridor", -2, 2, 0, 24, lamps=3, light="#6a7a8a", open_sides=("n",)),
             hall(s, "ClassLeft", -10, -2, 4, 12, lamps=1, light="#4a5a6a", open_sides=("e",)),
             hall(s, "ClassRight", 2, 10, 12, 20, lamps=1, light="#4a5a6a", open_sides=("w",))]
    # Walls between corridor and classrooms, with doorways.
    parts += [wall(s, "SideL1", -2, 2, 0.2, 4), wall(s, "SideL2", -2, 9.5, 0.2, 5), wall(s, "SideL3", -2, 18, 0.2, 12),
              wall(s, "SideR1", 2, 6, 0.2, 12), wall(s, "SideR2", 2, 17.5, 0.2, 5), wall(s, "SideR3", 2, 22, 0.2, 4)]
    for x, z in ((-8, 6), (-6, 6), (-8, 9), (-6, 9), (8, 14), (6, 14), (8, 17), (6, 17)):
        parts.append(model(s, "Desk", "desk", [x, 0, z], 180))
    pts = points(s, "spawnPoint", [(0, 3), (0, 8), (0, 13), (0, 18), (0, 22), (-5, 5.5), (-7, 10.5), (-4, 8),
                                   (5, 13), (7, 18.5), (4, 16), (-4, 11)])
    return [group(s, "School", parts), *pts]


def canteen(s):
    """The canteen behind the school's far end (x -10..-2, z 24..32)."""
    parts = [hall(s, "Canteen", -10, -2, 24, 32, lamps=2, light="#8a6a4a", open_sides=("e",)),
             wall(s, "CanteenDoorWall", -2, 29.5, 0.2, 5)]
    for x in (-8, -5):
        parts.append(box(s, "Table", [x, 0.75, 28], [1.6, 0.06, 3.0], "#6a5a48", collider=True))
    pts = points(s, "keyspawn1", [(-9, 25.5), (-6.5, 26), (-3.5, 30.5), (-8.5, 31)])
    return [group(s, "CanteenArea", parts), *pts]


def street(s):
    """Out of the school's end into the street (z 32..60), with the toilet shed and the dark yard beside it."""
    lamps = [point_light(s, "StreetLamp", [x, 4.5, z], "#d8b070", intensity=1.0, rng=12) for x, z in
             ((2.5, 36), (-2.5, 46), (2.5, 56))]
    poles = [box(s, "Pole", [x * 1.1, 2.25, z], [0.12, 4.5, 0.12], "#2a2a2a") for x, z in ((2.5, 36), (-2.5, 46),
                                                                                           (2.5, 56))]
    parts = [floor(s, "Road", 0, 46, 8, 28, "#26262a", tex=False),
             floor(s, "Verge", -14, 44, 20, 32, "#1e2418", tex=False),
             floor(s, "VergeR", 12, 46, 16, 28, "#1e2418", tex=False),
             floor(s, "Porch", 0, 28, 4, 8),
             wall(s, "PorchL", -2, 28, 0.2, 8), wall(s, "PorchR", 2, 28, 0.2, 8),
             model(s, "HouseA", "house", [12, 0, 40], -90), model(s, "HouseB", "house", [12, 0, 52], -90),
             *lamps, *poles]
    toilet = group(s, "StreetToilet", [box(s, "Shed", [-6, 1.2, 38], [1.6, 2.4, 1.6], "#4a3a2a", collider=True),
                                       point_light(s, "ShedLamp", [-6, 2.8, 36.6], "#c0a060", intensity=0.5, rng=4)])
    yard = group(s, "DizeveverYard", [
        model(s, "Bare", "tree_bare", [-14, 0, 48], 30), model(s, "Bare", "tree_bare", [-18, 0, 54], 120),
        model(s, "Pine", "tree_pine", [-20, 0, 44], 70), model(s, "Figure", "dizevever", [-19, 0, 57], 150),
        point_light(s, "RedGlow", [-18, 1.5, 56], "#a01010", intensity=0.6, rng=6),
    ])
    pts = (points(s, "keyspawn2", [(-6, 36.3), (-4.3, 38.5)]) +
           points(s, "keyspawn3", [(-12, 46), (-15, 50), (-17, 55), (-11, 53)]) +
           points(s, "keyspawn4", [(0, 35), (0, 40), (0, 45), (0, 50), (0, 55), (1.5, 42), (-1.5, 52)]))
    return [group(s, "Street", parts), toilet, yard, *pts]


def gate(s):
    """The gate at the street's end: closed until every key is found."""
    closed = box(s, "GateClosed", [0, 1.0, 60], [8, 2.0, 0.15], "#24242a", collider=True)
    fence = [wall(s, "FenceL", -12, 60, 16, 0.15, 2.0, "#24242a"), wall(s, "FenceR", 12, 60, 16, 0.15, 2.0, "#24242a")]
    opened = group(s, "GateOpen", [
        box(s, "GateGlow", [0, 1.3, 60.2], [8, 2.6, 0.05], "#7fe08a", flags=("emissive", "transparent")),
        point_light(s, "GateLight", [0, 2, 58.5], "#8fff9a", intensity=1.4, rng=10),
        obj(s, "WinVolume", [comp("BoxCollider", isTrigger=True, size=[8, 3, 1.5]),
                             comp("winTrigger", winGame="#" + P + "Results")], pos=[0, 1.5, 58.8], layer=2),
        canvas(s, "GateHint", 7, [label(s, "Hint", rect_at(0.5, 1, 0, -110, 760, 40), "nightKeys.gateOpen",
                                        size=24, bold=True, color="#8fff9a")]),
    ], active=False, oid=P + "GateOpen")
    return [closed, *fence, opened]


AREAS = [school, canteen, street, gate]


def night_keys_scene(extra_objects=()):
    s = Scene("NightKeys")
    s.includes.append(STARTER)
    key = key_template(s, P + "Key")
    world = []
    for area in AREAS:
        world += area(s)
    spawner = obj(s, "KeySpawner", [comp("KeySpawnNight", key="#" + key["id"])])
    manager = obj(s, "Keys", [
        comp("KeyManager", targKey=24, txtCurr="#" + P + "Curr", txtTarg="#" + P + "Targ", aud="#" + P + "Keys",
             finishObj="#" + P + "GateOpen"),
        comp("AudioSource", clip="gen:tone:880:0.12:sine:amp=0.35:r=0.08", playOnAwake=False, spatialBlend=0.0),
        comp("timerGameKey", minSave="recminKeysnight", secSave="recsecKeysnight", minutes_txt="#" + P + "Min",
             second_txt="#" + P + "Sec", minutes_record="#" + P + "RecMin", second_record="#" + P + "RecSec"),
    ], oid=P + "Keys")
    hud = canvas(s, "ModeHUD", 6, [
        hud_card(s, P + "Card", "nightKeys.title", "nightKeys.goal",
                 [row(s, "nightKeys.found", [P + "Curr", P + "Targ"], values=["0", "24"])], goal_lines=5),
    ])
    screen = results(s, P + "Results", "nightKeys.done", [time_row(s, "modes.bestTime", P + "RecMin", P + "RecSec")],
                     note_key="modes.timeAbove")
    rig = {"id": "player", "instance": "starterRig", "transform": {"position": [0, 0.02, 1.2], "rotation": [0, 0, 0]}}
    s.objects = [
        obj(s, "Localization", [comp("Localization", englishTexts="lang/en.json", russianTexts="lang/ru.json")],
            oid="localization"),
        obj(s, "Ads", [comp("InitDeal"), comp("InitStart")], oid="ads"),
        obj(s, "EventSystem", [comp("EventSystem")], oid="eventSystem"),
        obj(s, "RenderSettings", [comp("RenderSettings", ambientLight=[0.035, 0.035, 0.05, 1], fog=True,
                                       fogColor=[0.01, 0.01, 0.02, 1], fogDensity=0.06)]),
        group(s, "World", world), spawner, manager, hud, clock_card(s, P, "modes.time"), screen, rig,
        *extra_objects, pause_menu(s, True, button=(1, 1, -212, -20)),
    ]
    s.templates = [key]
    return s


def main():
    merge_texts(TEXTS)
    write(night_keys_scene(), "night_keys.json")


if __name__ == "__main__":
    main()
