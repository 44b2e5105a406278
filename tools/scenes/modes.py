"""Writes the modes scene (assets/scenes/modes.json): `ModesController` switches on one root per "mode" index
as the menu stores it, and each root is a short level of its own on a copy of the kit rig, with its goal on
screen, its clock or count, a results screen and the ways to play again and to the menu:

  0 key hunt        keys scattered in the school (SpawnerKey), a stopwatch, the gate opens when all are found
  1 key hunt II     keys along the street and 200 pies lying about (SpawnKeyStreet), its own best time
  2 pie delivery    carry pies to the canteen hatch and find the keys while school mobs chase (stun them
                    with a thrown pie) and the roof drops muck
  3 pie collecting  walk into every pie in the gym against the stopwatch
  4 feeding         throw pies from a stock into the hungry one's bar, and shoot the muck truck empty
  5 survival        catch the wanderers in the yard against a countdown that every catch lengthens
  6 chores          built by tools/scenes/chores.py when it exists (an empty root until then)

All roots stand at the origin; only one is ever on. Run: python3 tools/scenes/modes.py (what ships is the
JSON). Other generators may extend a root through the functions here.
"""

import copy
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import player_rigs  # noqa: E402
from scenekit import (Scene, audio, box, button, call, canvas, clip, comp, controller, cylinder, group, image,  # noqa: E402
                      label, mat, number, obj, panel, pause_menu, point_light, rect_at, rect_fill, rect_tl, ref,
                      ui)

KIT = "scenes/templates/kit_rig.json"
MODE_NAMES = ["KeyHunt", "KeyHunt2", "PieDelivery", "PieCollecting", "Feeding", "Survival", "Chores"]

WALL = "#5d645a"
WALL_LOW = "#354039"
FLOOR = "#4c4944"
CEILING = "#7a7d76"
TEXT = "#efe3cc"
DIM = "#b7aa98"
GOLD = "#e0b84a"
BLOOD = "#c3161c"

PICKUP = "gen:tone:880:0.12:sine:amp=0.35:r=0.08"
DELIVER = "gen:sweep:500:900:0.2:amp=0.35:r=0.1"
THUD = "gen:noise:0.2:61:amp=0.4:r=0.15"
CATCH = "gen:sweep:300:700:0.25:amp=0.4:r=0.12"


# Texts of the modes scene and the night key hunt: key -> (English, Russian); merged into assets/lang.
TEXTS = {
    "modes.playAgain": ("Play again", "Ещё раз"),
    "modes.time": ("TIME", "ВРЕМЯ"),
    "modes.timeLeft": ("TIME LEFT", "ОСТАЛОСЬ"),
    "modes.bestTime": ("Best time", "Лучшее время"),
    "modes.timeAbove": ("Your time stands on the clock above.", "Твоё время — на часах вверху."),
    "modes.money": ("Money earned", "Заработано"),
    "modes.keys.title": ("Key hunt", "Охота за ключами"),
    "modes.keys.goal": ("Find all 10 keys in the school and the yard (look at a key and press Use or E), then "
                        "run out through the gate.",
                        "Найди все 10 ключей в школе и во дворе (посмотри на ключ и нажми «Взять» или E), потом "
                        "беги к воротам."),
    "modes.keys.found": ("Keys", "Ключи"),
    "modes.keys.gateOpen": ("All keys found! The gate is open: run!", "Все ключи найдены! Ворота открыты — беги!"),
    "modes.keys.done": ("You got out!", "Ты выбрался!"),
    "modes.surv.title": ("Survival", "Выживание"),
    "modes.surv.goal": ("Catch the wanderers in the yard by running into them. Every catch adds 3 seconds.",
                        "Лови бродяг во дворе — просто врежься в них. Каждая поимка даёт 3 секунды."),
    "modes.surv.caught": ("Caught", "Поймано"),
    "modes.surv.caughtOne": ("Caught! +3 s", "Попался! +3 с"),
    "modes.surv.done": ("Time is up", "Время вышло"),
    "modes.surv.best": ("Best", "Рекорд"),
}


def merge_texts(texts):
    """Writes `texts` into both text tables line by line: a key already there has its line replaced, a new one
    is added at the end; every other line (and the tables' blank-line grouping) stays as it is."""
    import json
    for lang, col in (("en", 0), ("ru", 1)):
        path = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "lang", lang + ".json")
        with open(path, encoding="utf-8") as f:
            lines = f.read().rstrip("\n").split("\n")
        assert lines[-1] == "}"
        body = lines[:-1]
        index = {}
        for i, line in enumerate(body):
            t = line.strip()
            if t.startswith('"'):
                index[json.loads("{" + t.rstrip(",") + "}").popitem()[0]] = i
        for k, v in texts.items():
            entry = "  " + json.dumps(k, ensure_ascii=False) + ": " + json.dumps(v[col], ensure_ascii=False)
            if k in index:
                i = index[k]
                body[i] = entry + ("," if body[i].rstrip().endswith(",") else "")
            else:
                last = max(i for i, line in enumerate(body) if line.strip().startswith('"'))
                if not body[last].rstrip().endswith(","):
                    body[last] += ","
                body.append(entry)
                index[k] = len(body) - 1
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(body + ["}"]) + "\n")


# ------------------------------------------------------------------------------------------ the rig

def rig_copy(s, prefix, pos, yaw=0):
    """A copy of the kit rig whose ids all carry `prefix`, so every root has its own player and other code can
    hang children on its head or HUD. Returns (rig, ids) where ids maps the rig's own id to the copy's."""
    rig, _death = player_rigs.kit_rig()
    rig = copy.deepcopy(rig)
    ids = {}

    def collect(o):
        ids[o["id"]] = prefix + o["id"]
        for c in o.get("children", []):
            collect(c)

    collect(rig)

    def fix(v):
        if isinstance(v, str) and v.startswith("#"):
            head, sep, tail = v[1:].partition("/")
            if head in ids:
                return "#" + ids[head] + sep + tail
            return v
        if isinstance(v, list):
            return [fix(x) for x in v]
        if isinstance(v, dict):
            return {k: (fix(x) if k != "id" else x) for k, x in v.items()}
        return v

    def rename(o):
        o["id"] = ids[o["id"]]
        s._ids.add(o["id"])
        o["components"] = [fix(c) for c in o["components"]]
        for c in o.get("children", []):
            rename(c)

    rename(rig)
    rig["transform"] = {"position": list(pos), "rotation": [0, yaw, 0]}
    return rig, ids


def find(o, oid):
    if o.get("id") == oid:
        return o
    for c in o.get("children", []):
        r = find(c, oid)
        if r:
            return r
    return None


def rig_parts(rig, ids):
    body = find(rig, ids["kitPlayer1"])
    head = find(rig, ids["kitHead"])
    hud = find(rig, ids["kitHUD"])
    return body, head, hud


# ------------------------------------------------------------------------------------------ pieces

def floor(s, name, cx, cz, sx, sz, color=FLOOR, tex=True):
    flags = ("tex=gen:checker",) if tex else ()
    return box(s, name, [cx, -0.05, cz], [sx, 0.1, sz], color, collider=True, flags=flags)


def wall(s, name, cx, cz, sx, sz, h=3.0, color=WALL):
    return box(s, name, [cx, h / 2, cz], [sx, h, sz], color, collider=True)


def hall(s, name, x0, x1, z0, z1, h=3.0, lamps=3, light="#c8e0cc", open_sides=(), ceiling=True):
    """A room with a floor, walls (unless a side is open: "n", "s", "e", "w") and ceiling lamps."""
    cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    parts = [floor(s, "Floor", cx, cz, sx, sz)]
    if ceiling:
        parts.append(box(s, "Ceiling", [cx, h + 0.05, cz], [sx, 0.1, sz], CEILING))
    if "n" not in open_sides:
        parts.append(wall(s, "WallN", cx, z1, sx, 0.2, h))
    if "s" not in open_sides:
        parts.append(wall(s, "WallS", cx, z0, sx, 0.2, h))
    if "e" not in open_sides:
        parts.append(wall(s, "WallE", x1, cz, 0.2, sz, h))
    if "w" not in open_sides:
        parts.append(wall(s, "WallW", x0, cz, 0.2, sz, h))
    for i in range(lamps):
        z = z0 + (i + 0.5) * sz / lamps
        parts.append(box(s, "Tube", [cx, h - 0.04, z], [0.25, 0.04, 1.2], light, flags=("emissive",)))
        parts.append(point_light(s, "Lamp", [cx, h - 0.4, z], light, intensity=0.8, rng=max(7.0, sx * 0.9)))
    return group(s, name, parts)


def model(s, name, file, pos, yaw=0, scale=None, components=(), tag=None):
    o = obj(s, name, list(components), pos=pos, rot=[0, yaw, 0], scale=scale, tag=tag)
    o["model"] = f"models/{file}.glb"
    return o


def lockers(s, x, z0, z1, yaw):
    out, z = [], z0
    while z < z1:
        out.append(model(s, "Locker", "locker", [x, 0, z], yaw))
        z += 0.6
    return out


def key_template(s, oid, interact="KeyInteract"):
    """A glowing key hovering at eye level: the interaction ray (horizontal at 1.62 m) meets its box, which
    is a trigger so the player walks through it."""
    k = model(s, "Key", "key", [0, 0, 0], scale=3.2, components=[
        comp("BoxCollider", isTrigger=True, center=[0, 0, 0.01], size=[0.18, 0.14, 0.2]),
        comp(interact)], tag="Interactive")
    k["id"] = oid
    k["children"] = [point_light(s, "Glow", [0, 0, 0], "#ffd060", intensity=0.7, rng=2.5)]
    # Spins and bobs at 1.45 to 1.55 m over its point (points stand on the floor, y = 0).
    k["components"].append(comp("Animation", clip="anim/modes_key_spin.clip.json", playAutomatically=True))
    return k


def key_point(s, tag, pos):
    return obj(s, "KeyPoint", [], pos=pos, tag=tag)


def hud_card(s, oid, title_key, goal_key, rows=(), height=None, active=True, goal_lines=3):
    """The mode's goal card at the top left, under the health and stamina bars."""
    goal_h = 18 * goal_lines
    kids = [label(s, "Title", rect_tl(16, 8, 330, 32), title_key, size=22, bold=True, color=GOLD, align="MiddleLeft"),
            label(s, "Goal", rect_tl(16, 40, 330, goal_h), goal_key, size=15, color=TEXT, align="UpperLeft")]
    y = 40 + goal_h + 6
    for r in rows:
        r_rect = r["components"][0]
        r_rect["anchoredPosition"] = [16 + r_rect["sizeDelta"][0] / 2, -y - r_rect["sizeDelta"][1] / 2]
        kids.append(r)
        y += r_rect["sizeDelta"][1] + 4
    return panel(s, "GoalCard", rect_tl(24, 76, 362, height or y + 10), "#0c0a0ccc", kids, active=active, oid=oid)


def row(s, key, value_ids, width=330, sep="/", values=None):
    """A line "Caption  3 / 10": the caption's key and one number label per id (the game writes them)."""
    kids = [label(s, "Caption", rect_tl(0, 0, 170, 28), key, size=17, color=DIM, align="MiddleLeft")]
    x = 176
    for i, vid in enumerate(value_ids):
        kids.append(number(s, "Value", rect_tl(x, 0, 52, 28), (values or ["0"] * len(value_ids))[i], oid=vid,
                           size=20, bold=True, color=TEXT))
        x += 52
        if i < len(value_ids) - 1:
            kids.append(number(s, "Sep", rect_tl(x, 0, 16, 28), sep, size=20, bold=True, color=DIM))
            x += 16
    return ui(s, "Row", rect_tl(0, 0, width, 28), [], kids)


def clock_card(s, prefix, caption_key):
    """A clock at the top centre, on its own canvas above the results screen, so a finished run's time stays
    readable there."""
    return canvas(s, "ClockCanvas", 45, [clock_panel(s, prefix, caption_key)])


def clock_panel(s, prefix, caption_key):
    return panel(s, "Clock", rect_at(0.5, 1, -150, -44, 200, 64), "#0c0a0ccc", [
        label(s, "Caption", rect_tl(0, 2, 200, 20), caption_key, size=13, color=DIM),
        number(s, "Min", rect_tl(34, 20, 60, 40), "00", oid=prefix + "Min", size=32, bold=True, color=TEXT),
        number(s, "Colon", rect_tl(94, 20, 12, 40), ":", size=32, bold=True, color=DIM),
        number(s, "Sec", rect_tl(106, 20, 60, 40), "00", oid=prefix + "Sec", size=32, bold=True, color=TEXT),
    ])


def results(s, oid, title_key, rows, restart=None, leave=None, order=40, note_key=None):
    """A results screen (off until the mode ends) with "Play again" (the scene again, same mode) and
    "Back to menu"; `restart`/`leave` are bindings, by default the screen's own ButtonsGOver and loadScene."""
    restart = restart or [call({"id": oid}, "restartLevel", type_name="ButtonsGOver")]
    leave = leave or [call({"id": oid}, "loadsc", type_name="loadScene")]
    kids = [label(s, "Title", rect_tl(30, 24, 540, 56), title_key, size=40, bold=True, color=GOLD)]
    y = 96
    for r in rows:
        rr = r["components"][0]
        rr["anchoredPosition"] = [120 + rr["sizeDelta"][0] / 2, -y - rr["sizeDelta"][1] / 2]
        kids.append(r)
        y += 40
    if note_key:
        kids.append(label(s, "Note", rect_tl(30, y, 540, 30), note_key, size=15, color=DIM))
        y += 34
    kids.append(button(s, "PlayAgain", rect_tl(40, y + 10, 250, 56), "modes.playAgain", restart, color="#5c0d12"))
    kids.append(button(s, "BackToMenu", rect_tl(310, y + 10, 250, 56), "common.backToMenu", leave, color="#2a1416"))
    card = panel(s, "Card", rect_at(0.5, 0.5, 0, 0, 600, y + 90), "#120d10f0", kids)
    screen = canvas(s, "Results", order, [ui(s, "Shade", rect_fill(), [image("#000000a0", raycast=True)]), card],
                    active=False, oid=oid)
    screen["components"] += [comp("ButtonsGOver"), comp("loadScene")]
    return screen


def time_row(s, key, min_id, sec_id):
    return row(s, key, [min_id, sec_id], width=360, sep=":", values=["00", "00"])


def popup(s, oid, key, color=GOLD):
    """A line in the middle of the screen, off until the game shows it."""
    return label(s, "Popup", rect_at(0.5, 0.5, 0, 120, 700, 60), key, size=30, bold=True, color=color,
                 active=False, oid=oid)


def backdrop_camera(s, pos, rot):
    """A camera under the player's (depth -1): what the results show once the player's view is gone."""
    return obj(s, "BackdropCamera", [comp("Camera", depth=-1, fieldOfView=60, nearClipPlane=0.1, farClipPlane=80,
                                          clearFlags="SolidColor", backgroundColor="#05060a")], pos=pos, rot=rot)


def write_assets():
    clip("anim/modes_key_spin.clip.json", 3.0,
         [("", "rotation", [[0, 0, 0, 0], [1.5, 0, 180, 0], [3.0, 0, 360, 0]]),
          ("", "position.y", [[0, 1.45], [1.5, 1.55], [3.0, 1.45]])], loop=True)
    clip("anim/modes_gate_glow.clip.json", 1.2, [("", "scale.y", [[0, 1.0], [0.6, 1.15], [1.2, 1.0]])], loop=True)
    for who in ("wanderer_bear", "wanderer_rabbit"):
        controller(f"anim/modes_{who}.controller.json", [],
                   [("walk", f"models/{who}.glb#walk"), ("death", f"models/{who}.glb#death")], [], default="walk")
    for who in ("pupil_a", "pupil_b"):
        controller(f"anim/modes_{who}.controller.json", [],
                   [("run", f"models/{who}.glb#run"), ("idle", f"models/{who}.glb#idle"),
                    ("kick", f"models/{who}.glb#kick")], [], default="idle")
    controller("anim/modes_hungry.controller.json", [],
               [("idle", "models/hungry.glb#idle"), ("eat", "models/hungry.glb#eat")], [], default="idle")


# ------------------------------------------------------------------------------------------ 0: key hunt

def key_hunt(s, root_id):
    p = "m0"
    rig, ids = rig_copy(s, p, [0, 0.02, -1.5])
    # The school: a corridor from z = -3 to 30 with lockers and classroom doors, then the yard to the gate.
    school = hall(s, "Corridor", -2.2, 2.2, -3, 30, lamps=5, open_sides=("n",))
    doors = []
    for z in (4, 11, 18, 25):
        for x, yaw in ((-2.08, 90), (2.08, -90)):
            doors.append(box(s, "ClassDoor", [x, 1.05, z], [0.06, 2.1, 1.0], "#5b3a24", rot=[0, 0, 0]))
            doors.append(box(s, "DoorSign", [x * 0.98, 2.3, z], [0.04, 0.2, 0.5], "#c8c0a8", flags=("emissive",)))
    lk = lockers(s, -1.95, 6, 9.6, 90) + lockers(s, 1.95, 13, 16.6, -90) + lockers(s, -1.95, 20, 23.6, 90)
    front = [wall(s, "FrontL", -5.2, 30, 6, 0.2), wall(s, "FrontR", 5.2, 30, 6, 0.2),
             wall(s, "Lintel", 0, 30, 4.4, 0.2, 3.0)]
    front[2]["transform"]["position"][1] = 2.8
    front[2]["transform"]["scale"][1] = 0.4
    yard = group(s, "Yard", [
        floor(s, "Ground", 0, 39, 22, 18, "#2d342a", tex=False),
        wall(s, "FenceW", -11, 39, 0.15, 18, 1.8, "#3a3530"), wall(s, "FenceE", 11, 39, 0.15, 18, 1.8, "#3a3530"),
        wall(s, "FenceN1", -6.5, 48, 9, 0.15, 1.8, "#3a3530"), wall(s, "FenceN2", 6.5, 48, 9, 0.15, 1.8, "#3a3530"),
        model(s, "Pine", "tree_pine", [-7, 0, 36], 20), model(s, "Pine", "tree_pine", [7.5, 0, 41], 80),
        model(s, "Bare", "tree_bare", [-6, 0, 44], 140), model(s, "Bare", "tree_bare", [6.5, 0, 34], 10),
        point_light(s, "YardLamp", [0, 4, 38], "#d8c890", intensity=0.9, rng=14),
    ])
    gate_closed = box(s, "GateClosed", [0, 0.9, 48], [4, 1.8, 0.12], "#2a2a30", collider=True)
    # The keys hover over the corridor's middle line and the path across the yard.
    points = [key_point(s, "spawnPoint", [0, 0, z]) for z in (2, 4.5, 7, 9.5, 12, 14.5, 17, 19.5, 22, 24.5, 27,
                                                              32, 35.5, 39, 42.5)]
    key = key_template(s, p + "Key")
    spawner = obj(s, "KeySpawner", [comp("SpawnerKey", key="#" + key["id"])])
    # The finish: the gate opens and its volume ends the hunt.
    win_screen_id = p + "Results"
    finish = group(s, "ExitOpen", [
        box(s, "GateGlow", [0, 1.3, 48.2], [4, 2.6, 0.05], "#7fe08a", flags=("emissive", "transparent")),
        point_light(s, "GateLight", [0, 2, 47], "#8fff9a", intensity=1.4, rng=9),
        obj(s, "WinVolume", [comp("BoxCollider", isTrigger=True, size=[4, 3, 1.5]),
                             comp("winTrigger", winGame="#" + win_screen_id)], pos=[0, 1.5, 47], layer=2),
        canvas(s, "ExitHint", 7, [label(s, "Hint", rect_at(0.5, 1, 0, -110, 700, 40), "modes.keys.gateOpen", size=24,
                                        bold=True, color="#8fff9a")]),
    ], active=False, oid=p + "ExitOpen")
    hud = canvas(s, "ModeHUD", 6, [
        hud_card(s, p + "Card", "modes.keys.title", "modes.keys.goal",
                 [row(s, "modes.keys.found", [p + "Curr", p + "Targ"], values=["0", "10"])]),
    ])
    manager = obj(s, "Keys", [
        comp("KeyManager", targKey=10, txtCurr="#" + p + "Curr", txtTarg="#" + p + "Targ", aud="#" + p + "Keys",
             finishObj="#" + finish["id"]),
        audio(PICKUP),
        comp("timerGameKey", minutes_txt="#" + p + "Min", second_txt="#" + p + "Sec",
             minutes_record="#" + p + "RecMin", second_record="#" + p + "RecSec"),
    ], oid=p + "Keys")
    screen = results(s, win_screen_id, "modes.keys.done", [time_row(s, "modes.bestTime", p + "RecMin", p + "RecSec")],
                     note_key="modes.timeAbove")
    return group(s, "KeyHunt", [school, *doors, *lk, *front, yard, gate_closed, *points, spawner, manager, finish,
                                hud, clock_card(s, p, "modes.time"), screen, rig], active=False, oid=root_id), key


# ------------------------------------------------------------------------------------------ 5: survival

def survival(s, root_id):
    p = "m5"
    rig, ids = rig_copy(s, p, [-4, 0.02, -6])
    body, head, hud_rig = rig_parts(rig, ids)
    size = 30
    arena = group(s, "Yard", [
        floor(s, "Ground", 0, 0, size, size, "#343b30", tex=False),
        wall(s, "FenceN", 0, size / 2, size, 0.2, 2.2, "#3d3631"), wall(s, "FenceS", 0, -size / 2, size, 0.2, 2.2, "#3d3631"),
        wall(s, "FenceE", size / 2, 0, 0.2, size, 2.2, "#3d3631"), wall(s, "FenceW", -size / 2, 0, 0.2, size, 2.2, "#3d3631"),
        wall(s, "ShedA", -8, 6, 3, 3, 2.4, "#4a3e34"), wall(s, "ShedB", 8, -4, 3, 4, 2.4, "#4a3e34"),
        model(s, "Pine", "tree_pine", [-11, 0, -11], 30), model(s, "Pine", "tree_pine", [11, 0, 11], 60),
        model(s, "Bare", "tree_bare", [12, 0, -12], 0), model(s, "Bare", "tree_bare", [-12, 0, 12], 90),
        point_light(s, "LampA", [-6, 5, -6], "#d8c890", intensity=1.0, rng=16),
        point_light(s, "LampB", [6, 5, 6], "#d8c890", intensity=1.0, rng=16),
        point_light(s, "LampC", [6, 5, -8], "#c8d8ff", intensity=0.8, rng=14),
        point_light(s, "LampD", [-6, 5, 8], "#c8d8ff", intensity=0.8, rng=14),
    ])
    wayps = [obj(s, "Wayp", [], pos=pos, tag="wayp") for pos in
             ([-10, 0, -10], [0, 0, -11], [10, 0, -10], [11, 0, 0], [10, 0, 11], [0, 0, 11], [-10, 0, 10],
              [-11, 0, 0], [-3, 0, 2], [3, 0, -2])]
    templates = []
    for who in ("wanderer_bear", "wanderer_rabbit"):
        tid = p + who
        caught = point_light(s, "Caught", [0, 1.2, 0], "#ffd060", intensity=1.5, rng=4, active=False)
        caught["id"] = tid + "Caught"
        w = model(s, "Wanderer", who, [0, 0, 0], components=[
            comp("NavMeshAgent", speed=1.6, angularSpeed=240, acceleration=6, radius=0.4, height=1.6),
            comp("BoxCollider", isTrigger=True, center=[0, 0.8, 0], size=[1.3, 1.6, 1.3]),
            comp("CharacterController", radius=0.3, height=1.5, center=[0, 0.75, 0]),
            audio("gen:noise:0.4:70:amp=0.15:r=0.3", spatial=1.0, max_distance=12),
            comp("Animator", controller=f"anim/modes_{who}.controller.json"),
            comp("AI_Druzhok", deathObj="#" + caught["id"], anim="#" + tid, nav="#" + tid),
        ])
        w["id"] = tid
        w["children"] = [caught]
        templates.append(w)
    countdown_id = p + "Countdown"
    death_volume = obj(s, "DeathVolume", [comp("BoxCollider", isTrigger=True, size=[size, 6, size]),
                                          comp("deathTrigger")], pos=[0, 2, 0], layer=2, active=False,
                       oid=p + "DeathVolume")
    manager = obj(s, "Survival", [
        comp("spawnDruzhok", druzhok=["#" + t["id"] for t in templates], timer="#" + countdown_id, maxCount=6,
             txt="#" + p + "Caught", pirozhok="#" + p + "CaughtPopup"),
        comp("SurvKurboManager", txt_curr="#" + p + "ResCurr", txt_record="#" + p + "ResRecord",
             deathUI="#" + p + "Results", controller="#" + rig["id"]),
        comp("MoneySbor", txtMoney="#" + p + "Money"),
    ], oid=p + "Manager")
    countdown = obj(s, "Countdown", [comp("TimerMiss", minutes=0, second=45, minutes_txt="#" + p + "Min",
                                          second_txt="#" + p + "Sec", finishKT="#" + death_volume["id"])],
                    oid=countdown_id)
    hud = canvas(s, "ModeHUD", 6, [
        hud_card(s, p + "Card", "modes.surv.title", "modes.surv.goal",
                 [row(s, "modes.surv.caught", [p + "Caught"]), row(s, "modes.money", [p + "Money"])]),
        clock_panel(s, p, "modes.timeLeft"),
        popup(s, p + "CaughtPopup", "modes.surv.caughtOne"),
    ])
    screen = results(s, p + "Results", "modes.surv.done",
                     [row(s, "modes.surv.caught", [p + "ResCurr"]), row(s, "modes.surv.best", [p + "ResRecord"])],
                     restart=[call({"id": manager["id"]}, "restart", type_name="SurvKurboManager")],
                     leave=[call({"id": manager["id"]}, "exit", type_name="SurvKurboManager")])
    return group(s, "Survival", [arena, *wayps, death_volume, manager, countdown, hud, screen,
                                 backdrop_camera(s, [0, 14, -18], [35, 0, 0]), rig],
                 active=False, oid=root_id), templates


# ------------------------------------------------------------------------------------------ 6: chores

def chores_root(s, root_id):
    """Mode 6 belongs to the chores generator; without it the root stays empty."""
    root = group(s, "Chores", [], active=False, oid=root_id)
    try:
        chores = importlib.import_module("chores")
    except ImportError:
        return root
    if hasattr(chores, "chores_root"):
        chores.chores_root(s, root)
    return root


# ------------------------------------------------------------------------------------------ the scene

def modes_scene():
    s = Scene("Modes")
    s.includes.append(KIT)
    write_assets()
    roots, templates = [], []
    builders = {0: key_hunt, 5: survival}
    for i, name in enumerate(MODE_NAMES):
        rid = "mode" + name
        if i == 6:
            roots.append(chores_root(s, rid))
        elif i in builders:
            root, extra = builders[i](s, rid)
            roots.append(root)
            templates += extra if isinstance(extra, list) else [extra]
        else:
            roots.append(group(s, name, [], active=False, oid=rid))
    selector = obj(s, "ModesController", [comp("ModesController", modes=["#" + r["id"] for r in roots])],
                   oid="modesController")
    s.objects = [
        obj(s, "Localization", [comp("Localization", englishTexts="lang/en.json", russianTexts="lang/ru.json")],
            oid="localization"),
        obj(s, "Ads", [comp("InitDeal"), comp("InitStart")], oid="ads"),
        obj(s, "EventSystem", [comp("EventSystem")], oid="eventSystem"),
        obj(s, "RenderSettings", [comp("RenderSettings", ambientLight=[0.09, 0.09, 0.1, 1], fog=True,
                                       fogColor=[0.03, 0.03, 0.035, 1], fogDensity=0.045)]),
        selector, *roots, pause_menu(s, False, button=(1, 1, -212, -20)),
    ]
    s.templates = templates
    return s


def write(scene, file):
    path = scene.write(file)
    if getattr(scene, "templates", None):
        import json
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        data["templates"] = scene.templates
        order = ["name", "include", "templates", "objects"]
        data = {k: data[k] for k in order if k in data}
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, ensure_ascii=False, indent=1)
            f.write("\n")
    return path


def main():
    merge_texts(TEXTS)
    write(modes_scene(), "modes.json")


if __name__ == "__main__":
    main()
