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
from scenekit import (Scene, audio, best_fit, box, button, call, canvas, clip, comp, controller, group, image, label,  # noqa: E402
                      mat, number, obj, panel, pause_menu, point_light, rect_at, rect_fill, rect_tl, ui)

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
    "modes.keys2.title": ("Key hunt II: the street", "Охота за ключами II: улица"),
    "modes.keys2.goal": ("10 keys are lost along the street among the pies. Find them all, then catch the "
                         "bus at the stop.",
                         "10 ключей потеряны на улице среди пирожков. Найди все и успей на автобус."),
    "modes.keys2.stopOpen": ("All keys found! The bus is waiting at the stop.",
                             "Все ключи найдены! Автобус ждёт на остановке."),
    "modes.keys2.done": ("On the bus!", "Ты в автобусе!"),
    "modes.throw": ("Throw", "Бросить"),
    "modes.pies.title": ("Pie delivery", "Доставка пирожков"),
    "modes.pies.goal": ("Take a pie from the counter, throw it into the glowing hatch (5 pies) and find the 3 "
                        "keys. Mobs chase you: stun them with a pie. Mind the muck from the roof.",
                        "Возьми пирожок на раздаче и брось его в светящееся окно (5 штук), найди 3 ключа. "
                        "Хулиганов оглуши пирожком. Берегись грязи с крыши."),
    "modes.pies.delivered": ("Pies delivered", "Доставлено"),
    "modes.pies.piesDone": ("All pies delivered!", "Все пирожки доставлены!"),
    "modes.pies.keysDone": ("All keys found!", "Все ключи найдены!"),
    "modes.pies.done": ("Delivered!", "Доставлено!"),
    "modes.pies.doneNote": ("Every pie paid 2 into your money.", "Каждый пирожок принёс 2 монеты."),
    "modes.pies.caught": ("Caught!", "Попался!"),
    "modes.collect.title": ("Pie collecting", "Сбор пирожков"),
    "modes.collect.goal": ("15 pies lie around the gym. Walk into each one to collect it, as fast as you can.",
                           "15 пирожков лежат в спортзале. Собери их все, пройдя через каждый, как можно быстрее."),
    "modes.collect.found": ("Pies", "Пирожки"),
    "modes.collect.allFound": ("All pies collected!", "Все пирожки собраны!"),
    "modes.collect.stopClock": ("Stop the clock", "Остановить время"),
    "modes.collect.done": ("All collected", "Всё собрано"),
    "modes.feed.title": ("Feeding", "Кормление"),
    "modes.feed.goal": ("The hungry one waits behind the counter: throw pies into it until its bar is full. "
                        "Shoot the muck truck empty with the gun (hold Fire).",
                        "Голодный ждёт за стойкой: бросай в него пирожки, пока полоска не заполнится. "
                        "Расстреляй грязевоз из пистолета (держи «Огонь»)."),
    "modes.feed.hunger": ("Fed", "Сытость"),
    "modes.feed.truck": ("Muck truck", "Грязевоз"),
    "modes.feed.pies": ("Pies left", "Пирожков"),
    "modes.feed.fire": ("Fire", "Огонь"),
    "modes.feed.truckDone": ("The muck truck is empty!", "Грязевоз пуст!"),
    "modes.feed.done": ("It is full!", "Наелся!"),
    "modes.feed.doneNote": ("Out of pies? Play again for a fresh stock.", "Пирожки кончились? Сыграй ещё раз."),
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
    kids = [label(s, "Title", rect_tl(16, 8, 330, 32), title_key, size=22, bold=True, color=GOLD, align="MiddleLeft",
                  **best_fit(22, 14)),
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
    school = hall(s, "Corridor", -2.2, 2.2, -3, 30, lamps=4, open_sides=("n",))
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


# ------------------------------------------------------------------------------------------ 1: key hunt II

def key_hunt_street(s, root_id):
    """The street: 10 keys along the road ("spawnKeys"), 200 pies lying on the verges ("waypStreet")."""
    p = "m1"
    rig, ids = rig_copy(s, p, [0, 0.02, -2])
    length = 56
    road = [floor(s, "Road", 0, length / 2 - 4, 6, length, "#25252a", tex=False),
            floor(s, "VergeL", -7, length / 2 - 4, 8, length, "#1f261b", tex=False),
            floor(s, "VergeR", 7, length / 2 - 4, 8, length, "#1f261b", tex=False),
            wall(s, "EndS", 0, -4, 22, 0.2, 2.0, "#2a2a2e"),
            wall(s, "FenceL", -11, length / 2 - 4, 0.15, length, 1.6, "#3a3530"),
            wall(s, "FenceR", 11, length / 2 - 4, 0.15, length, 1.6, "#3a3530")]
    for i, z in enumerate(range(4, length - 6, 12)):
        road.append(model(s, "House", "house", [-8.5 if i % 2 else 8.5, 0, z + 2], 90 if i % 2 else -90))
        road.append(point_light(s, "StreetLamp", [2.6 if i % 2 else -2.6, 4.5, z], "#d8b070", intensity=1.1, rng=13))
        road.append(box(s, "Pole", [2.9 if i % 2 else -2.9, 2.25, z], [0.12, 4.5, 0.12], "#2a2a2a"))
    stop = [box(s, "BusStopRoof", [0, 2.6, length - 6], [3.5, 0.1, 1.4], "#3a4a5a"),
            box(s, "BusStopBack", [0, 1.3, length - 5.4], [3.5, 2.6, 0.08], "#2a3a4a", collider=True),
            wall(s, "EndN", 0, length - 4, 22, 0.2, 2.0, "#2a2a2e")]
    points = [key_point(s, "spawnKeys", [0, 0, z]) for z in range(2, length - 8, 3)]
    pie_points = [obj(s, "PiePoint", [], pos=[sx * (4.2 + (i * 7 % 5) * 0.6), 0.05, 1 + (i * 37 % (length - 10))],
                      rot=[0, (i * 53) % 360, 0], tag="waypStreet") for i, sx in
                  ((i, -1 if i % 2 else 1) for i in range(40))]
    key = key_template(s, p + "Key")
    pie = model(s, "LyingPie", "pie", [0, 0, 0], scale=1.4)
    pie["id"] = p + "LyingPie"
    pie["tag"] = "pirog"
    spawner = obj(s, "StreetSpawner", [comp("SpawnKeyStreet", key="#" + key["id"], pirog="#" + pie["id"])])
    win_screen_id = p + "Results"
    finish = group(s, "BusArrives", [
        box(s, "StopGlow", [0, 1.3, length - 6.2], [3.4, 2.4, 0.05], "#7fe08a", flags=("emissive", "transparent")),
        point_light(s, "StopLight", [0, 2, length - 7], "#8fff9a", intensity=1.4, rng=9),
        obj(s, "WinVolume", [comp("BoxCollider", isTrigger=True, size=[3.5, 3, 1.6]),
                             comp("winTrigger", winGame="#" + win_screen_id)], pos=[0, 1.5, length - 7], layer=2),
        canvas(s, "StopHint", 7, [label(s, "Hint", rect_at(0.5, 1, 0, -110, 700, 40), "modes.keys2.stopOpen",
                                        size=24, bold=True, color="#8fff9a")]),
    ], active=False, oid=p + "Finish")
    hud = canvas(s, "ModeHUD", 6, [
        hud_card(s, p + "Card", "modes.keys2.title", "modes.keys2.goal",
                 [row(s, "modes.keys.found", [p + "Curr", p + "Targ"], values=["0", "10"])]),
    ])
    manager = obj(s, "Keys", [
        comp("KeyManager", targKey=10, txtCurr="#" + p + "Curr", txtTarg="#" + p + "Targ", aud="#" + p + "Keys",
             finishObj="#" + finish["id"]),
        audio(PICKUP),
        comp("timerGameKey", minSave="recminKeys1", secSave="recsecKeys1", minutes_txt="#" + p + "Min",
             second_txt="#" + p + "Sec", minutes_record="#" + p + "RecMin", second_record="#" + p + "RecSec"),
    ], oid=p + "Keys")
    screen = results(s, win_screen_id, "modes.keys2.done", [time_row(s, "modes.bestTime", p + "RecMin", p + "RecSec")],
                     note_key="modes.timeAbove")
    return group(s, "KeyHunt2", [*road, *stop, *points, *pie_points, spawner, manager, finish, hud,
                                 clock_card(s, p, "modes.time"), screen, rig], active=False, oid=root_id), [key, pie]


# ------------------------------------------------------------------------------------------ pies in hand

def pie_template(s, oid, carried=True):
    """A pie that flies and lies: a flat solid box (it does not roll), a wide trigger for walking into it,
    the model, and, for pies that are carried, the PirogController."""
    comps = [comp("Rigidbody", mass=0.5, drag=0.5, angularDrag=2.0),
             comp("BoxCollider", center=[0, 0.04, 0], size=[0.3, 0.08, 0.3]),
             comp("SphereCollider", isTrigger=True, radius=0.5, center=[0, 0.1, 0])]
    if carried:
        comps.append(comp("PirogController"))
    pie = model(s, "Pie", "pie", [0, 0, 0], scale=1.6, components=comps, tag="pirog")
    pie["id"] = oid
    return pie


def hand_parts(s, p, ids, head, hud, drop_calls, carried_key="modes.throw", start_visible=False):
    """A throw point and the pie in hand on the rig's head, and the throw button on its HUD (also the left
    mouse button on a desktop)."""
    throw_point = obj(s, "ThrowPoint", [], pos=[0.1, -0.12, 0.5], rot=[-6, 0, 0], oid=p + "ThrowPoint")
    in_hand = model(s, "PieInHand", "pie", [0.3, -0.3, 0.75], scale=0.9)
    in_hand["id"] = p + "PieInHand"
    in_hand["active"] = start_visible
    head.setdefault("children", []).extend([throw_point, in_hand])
    throw = button(s, "Throw", rect_at(1, 0, -370, 330, 170, 64), carried_key, drop_calls, color="#5c3a0d",
                   active=start_visible, oid=p + "Throw")
    throw["components"].append(comp("Mouse1Button", button="#" + p + "Throw"))
    hud["children"].append(throw)
    return throw_point, in_hand, throw


def fixed_key(s, oid_prefix, pos, interact):
    k = key_template(s, oid_prefix, interact)
    k["transform"] = {"position": [pos[0], 0, pos[2]]}
    return k


def mob(s, p, who, pos, volume_id):
    """A school mob: patrols the "wayp" points and chases the player inside the school zone; its touch is the
    title character's death. A thrown pie into its pie volume stuns it for 5 s."""
    mid = p + who + str(int(pos[0]))
    pie_volume = obj(s, "PieVolume", [comp("SphereCollider", isTrigger=True, radius=0.9, center=[0, 1.0, 0]),
                                      comp("kormTrigger1", nav="#" + mid, anim="#" + mid, aud="#" + mid + "Hit")],
                     layer=2)
    hit = obj(s, "Hit", [audio(THUD, spatial=1.0, max_distance=15)], oid=mid + "Hit")
    m = model(s, "Mob", who, pos, 180, components=[
        comp("NavMeshAgent", speed=1.9, angularSpeed=300, acceleration=8, radius=0.35, height=1.7),
        comp("CharacterController", radius=0.3, height=1.6, center=[0, 0.8, 0]),
        comp("BoxCollider", isTrigger=True, center=[0, 0.9, 0], size=[0.9, 1.8, 0.9]),
        comp("Animator", controller=f"anim/modes_{who}.controller.json"),
        comp("TypeMob", kurbo=True),
        comp("AI_UCH", targetDist=7, nav="#" + mid, animator="#" + mid),
    ], tag="mob")
    m["id"] = mid
    m["children"] = [pie_volume, hit]
    return m


def caught_screen(s, oid):
    """The title character's death screen of a mode: what the rig's health hub shows when a mob touches."""
    return results(s, oid, "modes.pies.caught", [], order=50)


# ------------------------------------------------------------------------------------------ 2: pie delivery

def pie_delivery(s, root_id):
    p = "m2"
    rig, ids = rig_copy(s, p, [0, 0.02, -9], 0)
    body, head, hud_rig = rig_parts(rig, ids)
    pie = pie_template(s, p + "Pie")
    hp = next(c for c in body["components"] if c["type"] == "HPDruzhok")
    hp["canvDeath"] = "#" + p + "Caught"
    throw_point, in_hand, throw = hand_parts(s, p, ids, head, hud_rig,
                                             [call({"id": p + "Hand"}, "dropPirog", type_name="PirogDrop1")])
    level = hall(s, "Canteen", -9, 9, -11, 11, lamps=4, light="#d8d0b0")
    tables = [box(s, "Table", [x, 0.4, z], [1.4, 0.8, 2.6], "#6a5a48", collider=True)
              for x, z in ((-5, -2), (5, -2), (-5, 4), (5, 4))]
    # The pies wait on the serving counter just ahead of the start: walk up to it to take one.
    counter = box(s, "Counter", [0, 0.45, -7], [6, 0.9, 1.0], "#7a6a58", collider=True)
    lying = [dict(copy.deepcopy(pie), id=s.uid(p + "LyingPie"), transform={"position": [x, 0.95, -7.3]})
             for x in (-2.4, -1.6, -0.8, 0, 0.8, 1.6, 2.4)]
    # The hatch in the far wall takes the pies.
    hatch = group(s, "Hatch", [
        box(s, "HatchFrame", [0, 1.3, 10.85], [2.4, 1.6, 0.1], "#ffc860", flags=("emissive",)),
        box(s, "HatchHole", [0, 1.3, 10.8], [2.0, 1.2, 0.1], "#100804"),
        point_light(s, "HatchLight", [0, 2.3, 10], "#ffc860", intensity=1.0, rng=6),
        obj(s, "HatchVolume", [comp("BoxCollider", isTrigger=True, size=[2.2, 1.4, 1.2]),
                               comp("TargetTrigger", target=5, txtTargetUI="#" + p + "PiesTarg",
                                    txtCurrUI="#" + p + "PiesCurr", finishPirog="#" + p + "PiesDone",
                                    finish="#" + p + "Results", aud="#" + p + "HatchVolume"),
                               audio(DELIVER)], pos=[0, 1.3, 10.4], layer=2, oid=p + "HatchVolume"),
    ])
    keys = [fixed_key(s, s.uid(p + "Key"), pos, "KeyInteract1") for pos in ((-7.5, 0, 9), (7.5, 0, 0), (-7.5, 0, -6))]
    key_counter = obj(s, "Keys", [comp("KeyManager1", targKey=3, txtCurr="#" + p + "KeysCurr",
                                       txtTarg="#" + p + "KeysTarg", aud="#" + p + "Keys",
                                       finishObj="#" + p + "KeysDone"), audio(PICKUP)], oid=p + "Keys")
    hand = obj(s, "Hand", [comp("PirogDrop1", pirog="#" + pie["id"], spawnPoint="#" + throw_point["id"], SpeedAim=500,
                                pirogMesh="#" + in_hand["id"], dropButton="#" + throw["id"], aud="#" + p + "Hand"),
                           audio(PICKUP), comp("MoneySbor", txtMoney="#" + p + "Money")], oid=p + "Hand")
    wayps = [obj(s, "Wayp", [], pos=pos, tag="wayp") for pos in
             ([-7, 0, 9], [7, 0, 9], [7, 0, 2], [-7, 0, 2], [0, 0, 5])]
    mobs = [mob(s, p, "pupil_a", [-6, 0, 9], None), mob(s, p, "pupil_b", [6, 0, 8], None)]
    zone = obj(s, "SchoolZone", [comp("BoxCollider", isTrigger=True, size=[18, 3, 22]), comp("staySchoolTrigger")],
               pos=[0, 1.5, 0], layer=2)
    muck = obj(s, "MuckBlob", [comp("Rigidbody", mass=1.0, drag=0.2),
                               comp("SphereCollider", radius=0.22),
                               comp("SphereCollider", isTrigger=True, radius=0.35),
                               comp("MeshFilter", mesh="prim:sphere"),
                               comp("MeshRenderer", materials=[mat("#4a5a1c", "emissive")])],
               scale=0.5, tag="kakaxa", oid=p + "Muck")
    dropper = group(s, "RoofLeak", [
        box(s, "Hole", [0, 2.98, 2], [1.0, 0.05, 1.0], "#0a0a06"),
        obj(s, "Drip", [comp("kakaxaSpawn", kaka="#" + muck["id"], point="#" + p + "Drip")], pos=[0, 2.7, 2],
            oid=p + "Drip"),
    ])
    hud = canvas(s, "ModeHUD", 6, [
        hud_card(s, p + "Card", "modes.pies.title", "modes.pies.goal",
                 [row(s, "modes.pies.delivered", [p + "PiesCurr", p + "PiesTarg"], values=["0", "5"]),
                  row(s, "modes.keys.found", [p + "KeysCurr", p + "KeysTarg"], values=["0", "3"]),
                  row(s, "modes.money", [p + "Money"])], goal_lines=4),
        label(s, "PiesDone", rect_at(0.5, 1, 0, -110, 600, 32), "modes.pies.piesDone", size=20, color="#8fff9a",
              active=False, oid=p + "PiesDone"),
        label(s, "KeysDone", rect_at(0.5, 1, 0, -140, 600, 32), "modes.pies.keysDone", size=20, color="#8fff9a",
              active=False, oid=p + "KeysDone"),
    ])
    screen = results(s, p + "Results", "modes.pies.done", [row(s, "modes.money", [p + "ResMoney"])],
                     note_key="modes.pies.doneNote")
    return group(s, "PieDelivery", [level, *tables, counter, *lying, hatch, *keys, key_counter, hand, *wayps, *mobs,
                                    zone, dropper, hud, screen, caught_screen(s, p + "Caught"),
                                    backdrop_camera(s, [0, 2.6, -10.5], [12, 0, 0]), rig],
                 active=False, oid=root_id), [pie, muck]


# ------------------------------------------------------------------------------------------ 3: pie collecting

def pie_collecting(s, root_id):
    p = "m3"
    rig, ids = rig_copy(s, p, [0, 0.02, -10])
    level = hall(s, "Gym", -11, 11, -12, 12, h=5, lamps=4, light="#e0e8f0")
    stuff = [box(s, "Bench", [x, 0.25, z], [0.5, 0.5, 4], "#6a4a30", collider=True) for x, z in ((-6, 0), (6, 0))]
    stuff += [box(s, "Mat", [0, 0.03, z], [3, 0.06, 2], "#2a4a6a") for z in (-4, 4)]
    pies = []
    spots = [(-9, -9), (-3, -8), (4, -9), (9, -7), (-8, -3), (-1, -3), (8, -2), (-9, 3), (-3, 2), (3, 3),
             (9, 4), (-7, 9), (-1, 8), (5, 9), (10, 10)]
    for i, (x, z) in enumerate(spots):
        pie = model(s, "Pie", "pie", [x, 0.6, z], (i * 47) % 360, scale=1.8, components=[
            comp("BoxCollider", isTrigger=True, center=[0, 0.0, 0], size=[0.5, 1.0, 0.5]), comp("pirogTrigger")],
            tag="pirog")
        pie["children"] = [point_light(s, "Glow", [0, 0.3, 0], "#ffb060", intensity=0.5, rng=2)]
        pies.append(pie)
    done_id = p + "AllPies"
    counter = obj(s, "Counter", [comp("SchetPirogob", full=len(spots), txt_count="#" + p + "Count",
                                      txt_full="#" + p + "Full", collectAud="#" + p + "Counter",
                                      finishKT="#" + done_id), audio(PICKUP)], oid=p + "Counter")
    watch = obj(s, "Stopwatch", [comp("timerGame", minutes_txt="#" + p + "Min", second_txt="#" + p + "Sec",
                                      minutes_record="#" + p + "RecMin", second_record="#" + p + "RecSec",
                                      recordObj="#" + p + "Results")], oid=p + "Stopwatch")
    # All pies found: the clock is stopped by the player's press, which also brings the results.
    done = canvas(s, "AllPies", 41, [
        ui(s, "Shade", rect_fill(), [image("#00000060", raycast=True)]),
        label(s, "Title", rect_at(0.5, 0.5, 0, 60, 700, 60), "modes.collect.allFound", size=34, bold=True, color=GOLD),
        button(s, "StopClock", rect_at(0.5, 0.5, 0, -20, 320, 64), "modes.collect.stopClock",
               [call({"id": watch["id"]}, "finishGame", type_name="timerGame"),
                call({"id": p + "StopClock"}, "apply", type_name="ObjectSwitch")], color="#5c0d12",
               extra=[comp("ObjectSwitch", hide=["#" + done_id])], oid=p + "StopClock"),
    ], active=False, oid=done_id)
    hud = canvas(s, "ModeHUD", 6, [
        hud_card(s, p + "Card", "modes.collect.title", "modes.collect.goal",
                 [row(s, "modes.collect.found", [p + "Count", p + "Full"], values=["0", str(len(spots))])]),
    ])
    screen = results(s, p + "Results", "modes.collect.done", [time_row(s, "modes.bestTime", p + "RecMin", p + "RecSec")],
                     note_key="modes.timeAbove", order=42)
    return group(s, "PieCollecting", [level, *stuff, *pies, counter, watch, done, hud, clock_card(s, p, "modes.time"),
                                      screen, rig], active=False, oid=root_id), []


# ------------------------------------------------------------------------------------------ 4: feeding

def feeding(s, root_id):
    p = "m4"
    rig, ids = rig_copy(s, p, [0, 0.02, -6])
    body, head, hud_rig = rig_parts(rig, ids)
    pie = pie_template(s, p + "Pie", carried=False)
    throw_point, in_hand, throw = hand_parts(s, p, ids, head, hud_rig,
                                             [call({"id": p + "Stock"}, "dropPirog", type_name="PirogDrop")],
                                             start_visible=True)
    # The gun for the muck truck: a pistol on the head, fired while the fire button is held.
    bullet = obj(s, "Bullet", [comp("Rigidbody", mass=0.2, useGravity=False),
                               comp("SphereCollider", radius=0.06), comp("Bullet"),
                               comp("MeshFilter", mesh="prim:sphere"),
                               comp("MeshRenderer", materials=[mat("#ffe080", "emissive")]),
                               comp("DestroyAfter", seconds=2.0)], scale=0.12, tag="Bullet", oid=p + "Bullet")
    muzzle = obj(s, "Muzzle", [], pos=[-0.2, -0.18, 0.65], oid=p + "Muzzle")
    flash = point_light(s, "MuzzleLight", [-0.2, -0.18, 0.72], "#ffd080", intensity=2, rng=4, active=False)
    flash["id"] = p + "MuzzleLight"
    gun = box(s, "Gun", [-0.22, -0.22, 0.5], [0.04, 0.07, 0.22], "#202024")
    head["children"] += [muzzle, flash, gun]
    head["components"].append(comp("Shooting", bullet="#" + bullet["id"], point="#" + muzzle["id"],
                                   ligh="#" + flash["id"], pistol=True, SpeedAim=120, scorostrlenost=0.25,
                                   aud="#" + p + "Shot", fire_sound="gen:noise:0.12:80:amp=0.5:r=0.1"))
    head["children"].append(obj(s, "Shot", [audio()], oid=p + "Shot"))
    fire = button(s, "Fire", rect_at(1, 0, -370, 410, 170, 64), "modes.feed.fire", [], color="#3a0c10", oid=p + "Fire")
    fire["components"].append(comp("ControlButton", action="None",
                                   onPress=[call({"id": ids["kitHead"]}, "onPointerDownRaceButton",
                                                 type_name="Shooting")],
                                   onRelease=[call({"id": ids["kitHead"]}, "onPointerUpRaceButton",
                                                   type_name="Shooting")]))
    hud_rig["children"].append(fire)
    level = hall(s, "Kitchen", -8, 8, -8, 10, lamps=3, light="#e0c8a0")
    counter = box(s, "Counter", [0, 0.5, 5.5], [6, 1.0, 0.8], "#6a5a48", collider=True)
    hungry = model(s, "Hungry", "hungry", [0, 0, 7.5], 180, components=[
        comp("Animator", controller="anim/modes_hungry.controller.json")])
    fed_figure = obj(s, "FedBurst", [], [point_light(s, "Burst", [0, 1.5, 0], "#ffd060", intensity=2.5, rng=8),
                                         box(s, "Crumbs", [0, 1.05, 0], [1.2, 0.05, 0.6], "#c88a40")],
                     oid=p + "FedBurst")
    mouth = obj(s, "Mouth", [comp("BoxCollider", isTrigger=True, size=[2.6, 2.4, 1.4]),
                             comp("kormTrigger", img="#" + p + "FeedFill", addDamage=0.125, aud="#" + p + "Mouth",
                                  finishKT="#" + p + "Results", deadPrefab="#" + fed_figure["id"],
                                  deadPoint="#" + p + "Mouth"), audio("gen:noise:0.3:90:amp=0.4:r=0.2")],
                 pos=[0, 1.4, 6.6], layer=2, oid=p + "Mouth")
    truck = group(s, "MuckTruck", [
        box(s, "Tank", [6, 1.2, 2], [1.6, 1.6, 3.2], "#4a5a2a", collider=True),
        box(s, "Cab", [6, 0.9, 4.1], [1.6, 1.2, 1.0], "#5a5a60", collider=True),
        obj(s, "TruckVolume", [comp("BoxCollider", isTrigger=True, size=[2.0, 2.2, 3.6]),
                               comp("GovnoVozHP", img="#" + p + "TruckFill", addDamage=0.1, aud="#" + p + "Truck",
                                    finishKT="#" + p + "TruckDone"), audio(THUD)], pos=[6, 1.2, 2], layer=2,
            oid=p + "Truck"),
    ])
    stock = obj(s, "Stock", [comp("PirogDrop", count_Pirog=12, txtPirog="#" + p + "StockCount", pirog="#" + pie["id"],
                                  spawnPoint="#" + throw_point["id"], SpeedAim=500)], oid=p + "Stock")

    def bar_row(key, fill_id, color, start):
        return ui(s, "Row", rect_tl(0, 0, 330, 28), [], [
            label(s, "Caption", rect_tl(0, 0, 170, 28), key, size=17, color=DIM, align="MiddleLeft"),
            ui(s, "Back", rect_tl(176, 6, 150, 16), [image("#1a1012")]),
            ui(s, "Fill", rect_tl(176, 6, 150, 16), [image(color, imageType="Filled", fillMethod="Horizontal",
                                                            fillAmount=start)], oid=fill_id)])
    hud = canvas(s, "ModeHUD", 6, [
        hud_card(s, p + "Card", "modes.feed.title", "modes.feed.goal",
                 [bar_row("modes.feed.hunger", p + "FeedFill", "#e0a040", 0.0),
                  bar_row("modes.feed.truck", p + "TruckFill", "#7a9a3a", 1.0),
                  row(s, "modes.feed.pies", [p + "StockCount"], values=["12"])], goal_lines=4),
        label(s, "TruckDone", rect_at(0.5, 1, 0, -110, 600, 32), "modes.feed.truckDone", size=20, color="#8fff9a",
              active=False, oid=p + "TruckDone"),
    ])
    screen = results(s, p + "Results", "modes.feed.done", [], note_key="modes.feed.doneNote")
    return group(s, "Feeding", [level, counter, hungry, mouth, truck, stock, hud, screen, rig],
                 active=False, oid=root_id), [pie, bullet, fed_figure]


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
    builders = {0: key_hunt, 1: key_hunt_street, 2: pie_delivery, 3: pie_collecting, 4: feeding, 5: survival}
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
