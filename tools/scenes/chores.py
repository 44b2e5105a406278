"""The chores (mode 6 of the modes scene) and the item inventory that the chores and the winter hunt share.

- `inventory_kit(s, counts, shown_slots, ...)`: the seven-slot inventory (icons, red/white frames, counts,
  slot buttons), the throw button, the hand that follows the main camera (the items in hand and the throw
  point) and the `InventoryScript` + `RockDrop` object. Returns the pieces for the caller to place.
- `chores_root(scene, parent)`: fills the mode root `parent` (a dict made by tools/scenes/modes.py) with the
  chores yard: woodpile, chopping block with its firewood rack, stove, moulding table with its flour sack,
  well, the player's kit rig, the inventory, the money display and the hints. Returns `parent`.

The module writes no file of its own: modes.py writes the modes scene that holds the chores, winter.py the
winter map. Everything visible is labelled with keys of assets/lang/*.json ("chores.*").
"""

import json
import os
import sys

from scenekit import (ASSETS, best_fit, box, button, call, canvas, comp, cylinder, group, image, label, number, obj, rect_at,
                      rect_fill, rect_tl, ref, ui)

SLOT_KEYS = ["chores.slot.log", "chores.slot.firewood", "chores.slot.flour", "chores.slot.pies",
             "chores.slot.stone", "chores.slot.kettle", "chores.slot.tea"]
SLOT_COLOURS = ["#6a4a30", "#a0764a", "#e8e2d0", "#c9873a", "#8a8a90", "#9aa4ae", "#7a3a14"]
SELECT_SOUND = "gen:tone:660:0.06:amp=0.25:r=0.04"
USE_SOUND = "gen:noise:0.12:51:amp=0.3:r=0.08"
PICK_SOUND = "gen:tone:520:0.08:amp=0.3:r=0.05"


def hand_item(s, slot, name):
    """What the hand shows for a slot: a small model in front of the view, bottom right."""
    at = [0.28, -0.26, 0.55]
    if slot == 3:
        model = obj(s, "Pie", [], pos=[0, 0, 0], scale=0.9)
        model["model"] = "models/pie.glb"
        parts = [model]
    elif slot == 5:
        k = obj(s, "Kettle", [], scale=0.6)
        k["model"] = "models/kettle.glb"
        parts = [k]
    elif slot in (0, 1):
        lg = obj(s, "Log", [], rot=[0, 70, 0], scale=0.5 if slot == 1 else 0.7)
        lg["model"] = "models/log.glb"
        parts = [lg]
    else:
        parts = [box(s, "Item", [0, 0, 0], [0.12, 0.12, 0.12], SLOT_COLOURS[slot])]
    return group(s, name, parts, pos=at, active=False)


def inventory_kit(s, prefix, counts, throw_templates, speed=180.0, slot_y=86, no_water=False, shown=None):
    """The inventory: returns (inventory object, hand object, slot panel, throw button) for the caller
    to place (the panel and the button go on a canvas). `throw_templates` gives, per slot, the "#id" of
    the template a throw of that slot makes (or None); `shown` limits the slots on screen (all by default)."""
    inv_id = prefix + "Inventory"
    drop_id = prefix + "Thrower"
    point = obj(s, "ThrowPoint", [], pos=[0.12, -0.12, 0.7], rot=[-8, 0, 0], oid=prefix + "ThrowPoint")
    hands = [hand_item(s, i, "InHand" + str(i)) for i in range(7)]
    hand = obj(s, "Hand", [comp("HandFollow")], [point, *hands], oid=prefix + "Hand")
    slots, icons, frames, texts = [], [], [], []
    width = 74
    x0 = 640 - 7 * width / 2
    for i in range(7):
        icon = ui(s, "Icon", rect_fill(8), [image(SLOT_COLOURS[i], "gen:rounded", raycast=True, imageType="Sliced"),
                                             comp("Button", onClick=[call({"id": inv_id}, "selectObjectHand", i,
                                                                          "InventoryScript")])],
                  [label(s, "Name", rect_tl(0, 2, 58, 20), SLOT_KEYS[i], size=11, bold=True, color="#1a1210",
                         **best_fit(11, 8)),
                   number(s, "Count", rect_tl(0, 30, 58, 26), str(counts[i]), size=18, bold=True, color="#1a1210",
                          oid=f"{prefix}Count{i}")],
                  active=counts[i] > 0, oid=f"{prefix}Icon{i}")
        well = ui(s, "Well", rect_fill(3), [image("#14100cd0", "gen:rounded", imageType="Sliced")])
        frame = ui(s, "Slot" + str(i), rect_tl(x0 + i * width, slot_y, width - 4, width - 4),
                   [image("#ffffff", "gen:rounded", imageType="Sliced")], [well, icon], oid=f"{prefix}Slot{i}",
                   active=shown is None or i in shown)
        slots.append(frame)
        icons.append("#" + icon["id"])
        frames.append("#" + frame["id"])
        texts.append(f"#{prefix}Count{i}")
    panel = ui(s, "Inventory", rect_fill(), [], slots, oid=prefix + "InventoryPanel")
    throw = ui(s, "Throw", rect_tl(1280 - 160, 250, 130, 130), [
        image("#5a1a14c0", "gen:circle", raycast=True),
        comp("Button", onClick=[call({"id": drop_id}, "drop", type_name="RockDrop")])],
        [label(s, "Label", rect_fill(8), "chores.throw", size=22, bold=True, color="#f2e6cf")],
        active=False, oid=prefix + "ThrowButton")
    thrower = obj(s, "Thrower", [comp("RockDrop", point="#" + point["id"], SpeedAim=speed)], oid=drop_id)
    inv = obj(s, "Inventory", [
        comp("AudioSource", clip=PICK_SOUND, playOnAwake=False, volume=0.8),
        comp("InventoryScript", counts=list(counts), imgs=icons, imgsColors=frames, txts=texts,
             handObj=["#" + h["id"] for h in hands],
             hitPrefabs=list(throw_templates),
             hit="#" + drop_id, hitButton="#" + throw["id"], audInvSelect="#" + prefix + "SelectSound",
             audUse="#" + prefix + "UseSound", iconNoWater="#" + prefix + "NoWater" if no_water else None),
    ], [thrower, obj(s, "SelectSound", [comp("AudioSource", clip=SELECT_SOUND, playOnAwake=False)],
                     oid=prefix + "SelectSound"),
        obj(s, "UseSound", [comp("AudioSource", clip=USE_SOUND, playOnAwake=False)], oid=prefix + "UseSound")],
        oid=inv_id)
    return inv, hand, panel, throw


def preview(out_dir):
    """Writes a scene with the chores root alone (as mode 6 would show it) into a copy of the assets
    folder made of links, for trying the yard before the modes scene holds it: the runner's --assets."""
    from scenekit import Scene
    import shutil
    if os.path.exists(out_dir):
        shutil.rmtree(out_dir)
    os.makedirs(os.path.join(out_dir, "scenes"))
    for name in os.listdir(ASSETS):
        if name != "scenes":
            os.symlink(os.path.join(ASSETS, name), os.path.join(out_dir, name))
    for name in os.listdir(os.path.join(ASSETS, "scenes")):
        if name != "modes.json":
            os.symlink(os.path.join(ASSETS, "scenes", name), os.path.join(out_dir, "scenes", name))
    s = Scene("Modes")
    root = group(s, "Chores", pos=[0, 0, 0])
    chores_root(s, root)
    s.objects = [obj(s, "Localization", [comp("Localization", englishTexts="lang/en.json",
                                                russianTexts="lang/ru.json")]),
                 obj(s, "EventSystem", [comp("EventSystem")]), root]
    with open(os.path.join(out_dir, "scenes", "modes.json"), "w", encoding="utf-8") as f:
        json.dump({"name": s.name, "include": s.includes, "objects": s.objects}, f, ensure_ascii=False, indent=1)


def no_water_icon(s, prefix, x, y, active=True):
    """The mark over the kettle slot while the kettle is empty."""
    return label(s, "NoWater", rect_tl(x, y, 70, 18), "chores.noWater", size=12, bold=True, color="#9ad0ff",
                 active=active, oid=prefix + "NoWater")


# ------------------------------------------------------------------------------------------ the chores yard

AXE = "anim/chores_axe.controller.json"
TRAY = "anim/chores_tray.controller.json"
CHOP_SOUND = "gen:noise:0.18:61:amp=0.5:a=0.002:r=0.12"
WELL_SOUND = "gen:noise:0.8:62:amp=0.25:a=0.1:r=0.4"
FIRE_SOUND = "gen:noise:3:63:amp=0.12:a=0.5:r=0.5"
STATION_Z = 2.2  # the stations stand in a row in front of the path the player walks along x


def write_chores_animation():
    """The axe's chop and the table tray's moulding bounce (each back to rest), with their controllers."""
    from scenekit import clip, controller
    clip("anim/chores_axe_idle.clip.json", 0.1, [("", "rotation", [[0, 0, 0, 25]])])
    clip("anim/chores_axe_rubka.clip.json", 0.9, [("", "rotation", [[0, 0, 0, 25], [0.3, 0, 0, 110],
                                                                   [0.45, 0, 0, -10], [0.9, 0, 0, 25]])])
    controller(AXE, [], [("idle", "anim/chores_axe_idle.clip.json"), ("rubka", "anim/chores_axe_rubka.clip.json")],
               [{"from": "rubka", "to": "idle", "hasExitTime": True, "exitTime": 1.0}], default="idle")
    clip("anim/chores_tray_idle.clip.json", 0.1, [("", "scale", [[0, 1, 1, 1]])])
    clip("anim/chores_tray_lepka.clip.json", 0.8, [("", "scale", [[0, 1, 1, 1], [0.25, 1.08, 0.85, 1.08],
                                                                [0.55, 0.96, 1.05, 0.96], [0.8, 1, 1, 1]])])
    controller(TRAY, [], [("idle", "anim/chores_tray_idle.clip.json"), ("lepka", "anim/chores_tray_lepka.clip.json")],
               [{"from": "lepka", "to": "idle", "hasExitTime": True, "exitTime": 1.0}], default="idle")


def model(s, name, file, pos=None, rot=None, scale=None, components=(), children=(), active=True, tag=None,
          oid=None):
    o = obj(s, name, list(components), list(children), pos=pos, rot=rot, scale=scale, active=active, tag=tag,
            oid=oid)
    o["model"] = f"models/{file}.glb"
    return o


def reach(height=2.0, width=1.2, depth=1.0):
    """The box the interaction ray selects a station through: from the ground to above the eyes."""
    return comp("BoxCollider", center=[0, height / 2, 0], size=[width, height, depth])


def pies(s, name, n, at_y, spacing=0.13, scale=0.8, prefix=""):
    """`n` pies in rows of five, all hidden (the tray shows as many as it holds)."""
    out = []
    for i in range(n):
        x = (i % 5 - 2) * spacing
        z = (i // 5 - 1) * spacing
        out.append(model(s, name, "pie", pos=[x, at_y, z], scale=scale, active=False, oid=f"{prefix}{name}{i}"))
    return out


def hint_label(s, name, key, oid):
    return label(s, name, rect_at(0.5, 1, 0, -250, 900, 40), key, size=22, bold=True, color="#ffd8a0",
                 active=False, oid=oid)


def status_bar(s, name, y, caption_key, colour, oid, fill=0.0, active=True, extra_children=(), box_oid=None):
    bar_fill = ui(s, "Fill", rect_fill(2), [image(colour, imageType="Filled", fillMethod="Horizontal",
                                                  fillAmount=fill)], oid=oid)
    return ui(s, name, rect_tl(24, y, 300, 30), [], [
        label(s, "Caption", rect_tl(0, 0, 120, 30), caption_key, size=15, bold=True, color="#f0e4d0",
              align="MiddleLeft"),
        ui(s, "Bar", rect_tl(122, 8, 150, 14), [image("#1a1008d0", "gen:rounded", imageType="Sliced")], [bar_fill]),
        *extra_children], active=active, oid=box_oid)


def chores_root(scene, parent, rig=True, prefix="ch"):
    """Fills `parent`, the chores' mode root, with the yard. Local frame: the player starts at the origin
    facing +z; the stations stand in a row at z = 1.7 from x = -6 (woodpile) to 7.5 (well). With `rig` the
    root holds its own kit rig (each mode of the modes scene brings its player)."""
    write_chores_animation()
    s, p = scene, prefix
    z = STATION_Z

    def rid(name):
        return "#" + p + name

    # --- the ground and the fence round the yard
    yard = group(s, "Yard", [
        box(s, "Ground", [0, -0.05, 2], [26, 0.1, 14], "#5a4e3e", collider=True),
        box(s, "Snow", [0, 0.005, 6], [26, 0.01, 6], "#d8dee6"),
        box(s, "FenceBack", [0, 0.7, 8.5], [26, 1.4, 0.12], "#4a3a2c", collider=True),
        box(s, "FenceL", [-12.5, 0.7, 2], [0.12, 1.4, 13], "#4a3a2c", collider=True),
        box(s, "FenceR", [12.5, 0.7, 2], [0.12, 1.4, 13], "#4a3a2c", collider=True),
        box(s, "FenceFront", [0, 0.7, -4.5], [26, 1.4, 0.12], "#4a3a2c", collider=True),
        model(s, "House", "house", pos=[0, 0, 14], rot=[0, 180, 0]),
        point_light_c(s, "YardLamp", [0, 3.5, 0.5], "#ffd8a0", 1.3, 14),
        point_light_c(s, "LampWood", [-5, 3, 0.8], "#ffc890", 0.9, 9),
        point_light_c(s, "LampWell", [6, 3, 0.8], "#ffc890", 0.9, 9),
        obj(s, "Sun", [comp("Light", lightType="Directional", color="#c8c0b0", intensity=0.6)], rot=[50, 30, 0]),
    ])

    # --- woodpile, chopping block and the rack where split logs land
    woodpile = model(s, "Woodpile", "log", pos=[-6, 0, z], scale=[1.6, 1.6, 1.6], tag="Interactive",
                     components=[reach(2.0, 1.4, 1.0), comp("itemPickup", index=0, add=1, keep=True)],
                     children=[model(s, "Log", "log", pos=[0, 0.18, 0.05]), model(s, "Log", "log", pos=[0.1, 0.36, 0])])
    axe = model(s, "Axe", "log", pos=[0, 0.7, 0], scale=[0.2, 0.2, 1.2], rot=[0, 0, 25],
                components=[comp("Animator", controller=AXE)], oid=p + "Axe")
    spawn_points = [obj(s, "LogPoint", [], pos=[-2, 1.2, 1.0 + 0.25 * i], oid=f"{p}LogPoint{i}") for i in range(4)]
    block = model(s, "ChoppingBlock", "chopping_block", pos=[-4, 0, z], tag="Interactive", components=[
        reach(2.0, 1.0, 1.0),
        comp("RubkaDrov", anim=rid("Axe"), poleno="#" + p + "Poleno", spawnPoints=[ref(o) for o in spawn_points],
             podskazkaText=rid("HintNoLog")),
        comp("AudioSource", clip=CHOP_SOUND, playOnAwake=False)], children=[axe])
    rack = group(s, "Rack", [box(s, "Shelf", [-2, 1.15, 1.4], [0.8, 0.06, 1.3], "#5a4030", collider=False),
                             box(s, "LegL", [-2.35, 0.57, 1.4], [0.06, 1.15, 1.2], "#4a3020"),
                             box(s, "LegR", [-1.65, 0.57, 1.4], [0.06, 1.15, 1.2], "#4a3020"),
                             *spawn_points])

    # --- the stove: 28 logs in its fire, the tray of 13 pies, the kettle and its steam
    fire_logs = [model(s, "FireLog", "log", pos=[-0.22 + (i % 7) * 0.07, 0.5 + (i // 7) * 0.05, 0.6],
                       scale=[0.25, 0.25, 0.25], rot=[0, 90, 0], active=False, oid=f"{p}FireLog{i}") for i in range(28)]
    stove_tray = group(s, "Tray", [box(s, "Board", [0, 0, 0], [0.7, 0.03, 0.45], "#7a5a3a"),
                                   *pies(s, "StovePie", 13, 0.03, prefix=p)], pos=[0, 1.28, 0.75],
                       active=False, oid=p + "StoveTray")
    stove = model(s, "Stove", "stove", pos=[0.5, 0, z + 0.3], tag="Interactive", oid=p + "Stove", components=[
        reach(2.2, 1.6, 1.8),
        comp("Pechka", drova=[ref(o) for o in fire_logs], koster=rid("Fire"), txt_Drov=rid("LogsCount"),
             barDrov=rid("FuelFill"), podnos=rid("StoveTray"),
             pirozhki=[f"#{p}StovePie{i}" for i in range(13)], barPechka=rid("BakeFill"),
             barPechObj=rid("BakeBox"), drovTxt=rid("Baking"), drovTxtComplete=rid("Baked"),
             giveTrigger=rid("GivePies"), chainikMesh=rid("StoveKettle"), parMesh=rid("Steam"),
             waterBar=rid("BoilFill"), barWaterObj=rid("BoilBox"), waterTxt=rid("Boiling"),
             waterTxtComplete=rid("Boiled"), giveTriggerWater=rid("GiveTea"), podskazka=rid("HintWrongItem"),
             podskazka1=rid("HintRawLog"), podskazka2=rid("HintNoWater"))],
        children=[*fire_logs, stove_tray,
                  group(s, "Fire", [box(s, "Flames", [0, 0.62, 0.88], [0.45, 0.25, 0.05], "#ff8a30",
                                        flags=("emissive",)),
                                    point_light_c(s, "Glow", [0, 0.8, 1.3], "#ff9040", 1.6, 5),
                                    obj(s, "Crackle", [comp("AudioSource", clip=FIRE_SOUND, loop=True,
                                                            playOnAwake=True, volume=0.6)])],
                        active=False, oid=p + "Fire"),
                  model(s, "Kettle", "kettle", pos=[0.4, 1.78, 0.3], active=False, oid=p + "StoveKettle"),
                  group(s, "Steam", [box(s, "Puff", [0.4, 2.15 + 0.12 * k, 0.3], [0.12 + 0.05 * k] * 3, "#e8ecf0c0",
                                         flags=("transparent",)) for k in range(3)], active=False, oid=p + "Steam")])

    # --- the moulding table, its tray of 13 pies, the flour in the bowl and the sack
    table_tray = group(s, "TableTray", [box(s, "Board", [0, 0, 0], [0.7, 0.03, 0.45], "#7a5a3a"),
                                        *pies(s, "TablePie", 13, 0.03, prefix=p)],
                       pos=[0.15, 0.8, 0], components=[comp("Animator", controller=TRAY)], oid=p + "TableTray")
    table = model(s, "Table", "desk", pos=[3, 0, z], tag="Interactive", oid=p + "Table", components=[
        reach(2.0, 1.4, 0.9),
        comp("Lepka", pirozhki=[f"#{p}TablePie{i}" for i in range(13)], animPodnos=rid("TableTray"),
             mukaHPbar=rid("FlourFill"), muka=rid("Muka"), uiMuka=rid("FlourBox"), trayHand=rid("TrayHand"),
             inventoryUI=rid("InventoryPanel"), buttonStop=rid("StopButton"), stopTrigger=rid("StopArea"),
             podskazka=rid("HintNoFlour"))],
        children=[table_tray, cylinder(s, "Bowl", [-0.4, 0.85, 0], [0.3, 0.06, 0.3], "#8a6a4a"),
                  group(s, "Muka", [cylinder(s, "Flour", [-0.4, 0.9, 0], [0.26, 0.03, 0.26], "#f4efe4")],
                        active=False, oid=p + "Muka")])
    stop_area = obj(s, "StopArea", [comp("BoxCollider", isTrigger=True), comp("lepkaTriggerButton", butt=rid("StopButton"))],
                    pos=[3, 1, 0.2], scale=[2.4, 2, 2.2], active=False, oid=p + "StopArea")
    sack = obj(s, "FlourSack", [reach(2.0, 1.0, 0.8), comp("itemPickup", index=2, add=1, keep=True)],
               [box(s, "Sack", [0, 0.45, 0], [0.6, 0.9, 0.45], "#e6dcc6"),
                box(s, "Tie", [0, 0.93, 0], [0.2, 0.08, 0.2], "#8a6a4a")], pos=[5, 0, z], tag="Interactive")

    # --- the well and the kettle that waits on it
    well = model(s, "Well", "well", pos=[7.5, 0, z + 0.3], tag="Interactive", components=[
        reach(2.2, 1.6, 1.6),
        comp("KolodecInteract", chainikAnim=rid("Filling"), chainikObj=rid("WellKettle"), textPods=rid("HintNoKettle")),
        comp("AudioSource", clip=WELL_SOUND, playOnAwake=False)], children=[
        model(s, "Kettle", "kettle", pos=[0.6, 0.95, -0.6], scale=0.8, oid=p + "WellKettle"),
        group(s, "Filling", [model(s, "Kettle", "kettle", pos=[0, 0.9, 0], scale=0.8),
                             box(s, "Water", [0, 1.3, 0], [0.05, 0.6, 0.05], "#8ab8e8c0", flags=("transparent",))],
              active=False, oid=p + "Filling")])

    # --- the inventory, the hand (items, the carried tray) and the HUD
    inv, hand, panel, throw = inventory_kit(s, p, [0, 0, 0, 0, 0, 1, 0],
                                            [None, None, None, "#" + p + "ThrownPie", "#" + p + "ThrownBall", None,
                                             "#" + p + "ThrownTea"], no_water=True)
    tray_hand = group(s, "TrayHand", [box(s, "Board", [0, 0, 0], [0.55, 0.03, 0.35], "#7a5a3a"),
                                      *pies(s, "HandPie", 13, 0.03, spacing=0.1, scale=0.6, prefix=p)],
                      pos=[0, -0.45, 0.7], rot=[10, 0, 0], active=False, oid=p + "TrayHand")
    hand["children"].append(tray_hand)
    hand["components"].append(comp("trayConnect", pirozhki=[f"#{p}HandPie{i}" for i in range(13)]))
    panel["children"].append(no_water_icon(s, p, 640 - 7 * 74 / 2 + 5 * 74, 86 + 72))
    hud = canvas(s, "ChoresHUD", 11, [
        ui(s, "Money", rect_tl(24, 76, 260, 32), [], [
            label(s, "Caption", rect_tl(0, 0, 110, 32), "chores.money", size=20, bold=True, color="#f0e0b0",
                  align="MiddleLeft"),
            number(s, "Amount", rect_tl(112, 0, 120, 32), "0", size=22, bold=True, color="#fff2c0",
                   align="MiddleLeft", oid=p + "MoneyText")]),
        status_bar(s, "Fuel", 116, "chores.fire", "#ff8a30", p + "FuelFill",
                   extra_children=[number(s, "Logs", rect_tl(276, 0, 30, 30), "0", size=16, bold=True,
                                          color="#ffd8a0", oid=p + "LogsCount")]),
        status_bar(s, "Bake", 150, "chores.bake", "#d89040", p + "BakeFill", active=False, box_oid=p + "BakeBox",
                   extra_children=[label(s, "Baking", rect_tl(122, 22, 200, 20), "chores.baking", size=13,
                                         color="#f0d8b0", align="MiddleLeft", active=False, oid=p + "Baking"),
                                   label(s, "Baked", rect_tl(122, 22, 200, 20), "chores.baked", size=13, bold=True,
                                         color="#ffe080", align="MiddleLeft", active=False, oid=p + "Baked")]),
        status_bar(s, "Boil", 196, "chores.boil", "#8ab8e8", p + "BoilFill", active=False, box_oid=p + "BoilBox",
                   extra_children=[label(s, "Boiling", rect_tl(122, 22, 200, 20), "chores.boiling", size=13,
                                         color="#d0e0f0", align="MiddleLeft", active=False, oid=p + "Boiling"),
                                   label(s, "Boiled", rect_tl(122, 22, 200, 20), "chores.boiled", size=13, bold=True,
                                         color="#c0e8ff", align="MiddleLeft", active=False, oid=p + "Boiled")]),
        status_bar(s, "Flour", 242, "chores.flour", "#f4efe4", p + "FlourFill", active=False, box_oid=p + "FlourBox"),
        panel, throw,
        button(s, "TakeTray", rect_at(0.5, 0.5, -230, -110, 260, 56), "chores.takeTray",
               [call({"id": p + "Table"}, "stopLepka", type_name="Lepka")], active=False, oid=p + "StopButton"),
        button(s, "GivePies", rect_at(0.5, 0.5, 230, -110, 260, 56), "chores.givePies",
               [call({"id": p + "Stove"}, "givePirog", type_name="Pechka")], color="#5a3a0c", active=False,
               oid=p + "GivePies"),
        button(s, "GiveTea", rect_at(0.5, 0.5, 230, -40, 260, 56), "chores.giveTea",
               [call({"id": p + "Stove"}, "giveTea", type_name="Pechka")], color="#0c3a5a", active=False,
               oid=p + "GiveTea"),
        hint_label(s, "HintNoLog", "chores.hint.noLog", p + "HintNoLog"),
        hint_label(s, "HintWrongItem", "chores.hint.wrongItem", p + "HintWrongItem"),
        hint_label(s, "HintRawLog", "chores.hint.rawLog", p + "HintRawLog"),
        hint_label(s, "HintNoWater", "chores.hint.noWater", p + "HintNoWater"),
        hint_label(s, "HintNoFlour", "chores.hint.noFlour", p + "HintNoFlour"),
        hint_label(s, "HintNoKettle", "chores.hint.noKettle", p + "HintNoKettle"),
        label(s, "Intro", rect_at(0.5, 1, 0, -205, 1000, 40), "chores.intro", size=20, color="#f0e4d0",
              extra=[comp("DestroyAfter", seconds=15)]),
    ], oid=p + "HUD")
    money = obj(s, "Money", [comp("MoneyController", txtMoney=rid("MoneyText"))], oid=p + "Money")
    templates = [thrown(s, p + "ThrownPie", "pie"), thrown(s, p + "ThrownBall", None, "#eef2f6"),
                 thrown(s, p + "ThrownTea", "kettle"), poleno(s, p + "Poleno")]
    holder = group(s, "Templates", templates, active=False)
    kids = [yard, woodpile, block, rack, stove, table, stop_area, sack, well, inv, hand, hud, money, holder]
    if rig:
        if "scenes/templates/kit_rig.json" not in s.includes:
            s.includes.append("scenes/templates/kit_rig.json")
        kids.append({"id": p + "Player", "instance": "kitRig",
                     "transform": {"position": [0, 0.02, 0], "rotation": [0, 0, 0]}})
    parent.setdefault("children", []).extend(kids)
    return parent


def point_light_c(s, name, pos, colour, intensity, rng):
    return obj(s, name, [comp("Light", lightType="Point", color=colour, intensity=intensity, range=rng)], pos=pos)


def thrown(s, oid, file, colour=None):
    """What a throw makes: tagged "pirog", a small rigid body that goes after a few seconds."""
    comps = [comp("SphereCollider", radius=0.08), comp("Rigidbody", mass=0.3), comp("DestroyAfter", seconds=5)]
    if file:
        o = model(s, "Thrown", file, scale=0.8 if file == "kettle" else 1.4, components=comps, tag="pirog", oid=oid)
    else:
        o = obj(s, "Thrown", comps + [comp("MeshFilter", mesh="prim:sphere"),
                                      comp("MeshRenderer", materials=["mat:" + colour])], scale=0.16, tag="pirog",
                oid=oid)
    return o


def poleno(s, oid):
    """A split log that the chopping block drops on the rack: using it puts one firewood in the inventory."""
    return model(s, "SplitLog", "log", scale=0.6, tag="Interactive", oid=oid, components=[
        comp("BoxCollider", center=[0, 0.6, 0], size=[1.0, 1.4, 0.5]),
        comp("itemPickup", index=1, add=1)])


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(sys.argv[2])
