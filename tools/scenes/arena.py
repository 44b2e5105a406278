"""Writes the arena shooter (scene 6): assets/scenes/shooter.json, its enemy controllers and death clip.

A closed, lit hall 40 x 40 m with a ceiling (projectiles have no lifetime, so nothing may fly off for good),
cover along the sides and a clear lane down the middle. Enemies come from the "point" objects at the far end
(+z); weapon pickups are scattered along two lines across the hall ("weapSpawn" at x = 0, moved along x by
the spawner), bonuses round the spawn points. The player is a copy of the starter rig with four guns on a
child of the head (the recoil), the arena HUD beside the rig's own, and the game-over object that the
health hub makes at the player's death.

Guns by weapon index (the ammunition table of the weapon manager): 0 pie gun (the bonus gun: 0.3 s, big
pies with the size bonus), 1 volley gun (six pies a shot), 2 pie thrower (quick small pies), 3 rocket
launcher (a blast that hurts everything round it).

Run: python3 tools/scenes/arena.py (what ships is the JSON).
"""

import copy
import json
import os

import player_rigs
from scenekit import (ASSETS, Scene, audio, box, button, call, canvas, clip, comp, controller, cylinder, image,
                      label, mat, number, obj, pause_menu, point_light, rect_at, rect_fill, rect_tl, seeded, ui, write_png,
                      write_wav)

ENEMY_CLIPS = ["run", "attack", "hit", "death1", "death2", "death3", "death4"]

SOUNDS = {
    "pie": "gen:noise:0.12:71:amp=0.45:a=0.002:r=0.1",
    "volley": "gen:noise:0.3:72:amp=0.8:a=0.002:r=0.25",
    "thrower": "gen:noise:0.06:73:amp=0.35:a=0.001:r=0.05",
    "rocket": "gen:sweep:180:50:0.55:amp=0.7:a=0.005:r=0.35",
    "splat": "gen:noise:0.14:74:amp=0.3:a=0.002:r=0.12",
    "blast": "gen:noise:1.1:75:amp=1.0:a=0.003:r=0.9",
    "pickup": "gen:sweep:420:900:0.18:amp=0.4:r=0.08",
    "empty": "gen:tone:140:0.25:square:amp=0.3:r=0.15",
    "bonus": "gen:sweep:600:1400:0.35:amp=0.45:r=0.2",
    "death": "gen:sweep:260:40:1.6:amp=0.6:a=0.02:r=1.0",
}

HALF = 20.0    # half the hall's width and length
HEIGHT = 6.0   # ceiling
WALL_C = "#5a4642"
FLOOR_C = "#3e3430"


# --------------------------------------------------------------------------------------------- animation

def enemy_controller(model):
    """Run, bite, flinch and the four deaths of an arena enemy; "death" 1..4 picks the fall."""
    states = [(c, "models/%s.glb#%s" % (model, c)) for c in ENEMY_CLIPS]
    back = [{"from": s, "to": "run", "hasExitTime": True, "exitTime": 1.0, "duration": 0.1}
            for s in ("attack", "hit")]
    deaths = [{"from": "Any State", "to": "death%d" % n, "duration": 0.1, "canTransitionToSelf": False,
               "conditions": [{"parameter": "death", "mode": "Equals", "threshold": n}]} for n in range(1, 5)]
    return controller("anim/arena_%s.controller.json" % model, [("death", "int", 0)], states, deaths + back,
                      default="run")


def gun_controller():
    """A gun model's kick: "shooting" jerks it back and up, then it settles."""
    clip("anim/arena_gun_idle.clip.json", 0.1, [("Model", "position", [[0, 0, 0, 0]])])
    clip("anim/arena_gun_shoot.clip.json", 0.16, [("Model", "position", [[0, 0, 0, 0], [0.03, 0, 0.02, -0.07],
                                                                         [0.16, 0, 0, 0]]),
                                                  ("Model", "rotation", [[0, 0, 0, 0], [0.03, -9, 0, 0],
                                                                         [0.16, 0, 0, 0]])])
    return controller("anim/arena_gun.controller.json", [],
                      [("idle", "anim/arena_gun_idle.clip.json"), ("shooting", "anim/arena_gun_shoot.clip.json")],
                      [{"from": "shooting", "to": "idle", "hasExitTime": True, "exitTime": 1.0}], default="idle")


def death_clip():
    """The game-over object's timeline: a death cutscene at once, the game-over screen at 2.6 s."""
    data = {"name": "arena_death", "length": 3.0, "loop": False,
            "tracks": [{"path": "DeathScreen", "property": "active", "step": True, "keys": [[0, 0], [2.6, 1]]}],
            "events": [{"time": 0.05, "method": "deathStart"}]}
    path = os.path.join(ASSETS, "anim", "arena_death.clip.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")
    return "anim/arena_death.clip.json"


# ------------------------------------------------------------------------------------------- the hall

def hall(s):
    parts = [
        box(s, "Floor", [0, -0.05, 0], [2 * HALF + 0.4, 0.1, 2 * HALF + 0.4], FLOOR_C, collider=True),
        box(s, "Ceiling", [0, HEIGHT + 0.05, 0], [2 * HALF + 0.4, 0.1, 2 * HALF + 0.4], "#151012", collider=True),
        box(s, "WallN", [0, HEIGHT / 2, HALF + 0.1], [2 * HALF + 0.4, HEIGHT, 0.2], WALL_C, collider=True),
        box(s, "WallS", [0, HEIGHT / 2, -HALF - 0.1], [2 * HALF + 0.4, HEIGHT, 0.2], WALL_C, collider=True),
        box(s, "WallE", [HALF + 0.1, HEIGHT / 2, 0], [0.2, HEIGHT, 2 * HALF + 0.4], WALL_C, collider=True),
        box(s, "WallW", [-HALF - 0.1, HEIGHT / 2, 0], [0.2, HEIGHT, 2 * HALF + 0.4], WALL_C, collider=True),
    ]
    # Blood-red stripes low on the walls and floor tiles that break up the floor.
    for z in (-HALF + 0.02, HALF - 0.02):
        parts.append(box(s, "Stripe", [0, 0.6, z], [2 * HALF, 0.25, 0.02], "#5a0d10"))
    for x in (-HALF + 0.02, HALF - 0.02):
        parts.append(box(s, "Stripe", [x, 0.6, 0], [0.02, 0.25, 2 * HALF], "#5a0d10"))
    for i in range(-3, 4):
        parts.append(box(s, "Seam", [i * 6.0, 0.002, 0], [0.06, 0.004, 2 * HALF], "#1a1414"))
        parts.append(box(s, "Seam", [0, 0.002, i * 6.0], [2 * HALF, 0.004, 0.06], "#1a1414"))
    # Cover: crates, pillars and low walls off the middle lane (x = -2.5 .. 2.5 stays clear).
    cover = [("Crate", [-7, 0.6, -4], [1.2, 1.2, 1.2]), ("Crate", [-8.2, 0.6, -4.3], [1.2, 1.2, 1.2]),
             ("Crate", [-7.6, 1.8, -4.1], [1.1, 1.1, 1.1]), ("Crate", [8, 0.6, 2], [1.2, 1.2, 1.2]),
             ("Crate", [9.1, 0.5, 3.2], [1.0, 1.0, 1.0]), ("Crate", [-12, 0.6, 9], [1.2, 1.2, 1.2]),
             ("Crate", [13, 0.6, -11], [1.2, 1.2, 1.2]), ("Crate", [13.2, 1.8, -11], [1.1, 1.1, 1.1]),
             ("LowWall", [-6, 0.55, 12], [5, 1.1, 0.5]), ("LowWall", [6.5, 0.55, 11], [5, 1.1, 0.5]),
             ("LowWall", [-14, 0.55, -14.5], [0.5, 1.1, 5]), ("LowWall", [16, 0.55, 1], [0.5, 1.1, 4]),
             ("Pillar", [-5, HEIGHT / 2, 4], [1.0, HEIGHT, 1.0]), ("Pillar", [7, HEIGHT / 2, -3], [1.0, HEIGHT, 1.0]),
             ("Pillar", [-11, HEIGHT / 2, -1], [1.0, HEIGHT, 1.0]), ("Pillar", [11, HEIGHT / 2, 13], [1.0, HEIGHT, 1.0])]
    colours = {"Crate": "#6b4a2a", "LowWall": "#4a3c38", "Pillar": "#3c3230"}
    for name, pos, size in cover:
        parts.append(box(s, name, pos, size, colours[name], collider=True))
    # Lights: a dim red wash, hot lamps over the spawn end and the middle, a cold one behind the player.
    lights = [point_light(s, "LampSpawn", [0, HEIGHT - 0.6, 15], "#ff6a3a", intensity=4.0, rng=30),
              point_light(s, "LampMid", [0, HEIGHT - 0.6, 0], "#ffb070", intensity=3.0, rng=28),
              point_light(s, "LampBack", [0, HEIGHT - 0.6, -14], "#9ab8ff", intensity=2.2, rng=22),
              obj(s, "Moon", [comp("Light", lightType="Directional", color="#b08070", intensity=0.35)],
                  rot=[60, 30, 0])]
    # The spawn end's lamp throbs like an alarm.
    clip("anim/arena_alarm.clip.json", 1.2, [("", "Light.intensity", [[0, 4.5], [0.6, 1.2], [1.2, 4.5]])], loop=True)
    lights[0]["components"].append(comp("Animation", clip="anim/arena_alarm.clip.json"))
    for x, z in [(0, 15), (0, 0), (0, -14)]:
        parts.append(box(s, "LampShade", [x, HEIGHT - 0.15, z], [1.2, 0.1, 0.5], "#ffd7a0", flags=("emissive",)))
    # The spawn doors: three dark gates in the far wall with glowing frames.
    for x in (-5, 0, 5):
        parts.append(box(s, "Gate", [x, 1.4, HALF - 0.05], [2.2, 2.8, 0.05], "#050303"))
        parts.append(box(s, "GateGlow", [x, 2.9, HALF - 0.08], [2.4, 0.12, 0.04], "#ff3a1a", flags=("emissive",)))
    settings = obj(s, "RenderSettings", [comp("RenderSettings", ambientLight=[0.34, 0.25, 0.23, 1], fog=True,
                                              fogColor=[0.12, 0.05, 0.04, 1], fogDensity=0.018)])
    return [settings, obj(s, "Hall", [], parts + lights)]


def markers(s):
    """Spawn points ("point", also the bonus anchors) and the two weapon lines ("weapSpawn")."""
    pts = [obj(s, "Point", [], pos=[x, 0, 17], rot=[0, 180, 0], tag="point") for x in (-4, 0, 4)]
    weap = [obj(s, "WeaponLine", [], pos=[0, 0.1, z], tag="weapSpawn") for z in (-9, 7)]
    return obj(s, "Markers", [], pts + weap)


# ------------------------------------------------------------------------------------------ templates

def projectile(s, name, size, colour, splash, mass=1.0, gravity=True):
    """A pie or rocket: tagged "Bullet", a rigid body, its damage and its explosion once it has flown."""
    return obj(s, name, [
        comp("MeshFilter", mesh="models/pie.glb#mesh0"), comp("MeshRenderer", materials=[mat(colour)]),
        comp("Rigidbody", mass=mass, useGravity=gravity, angularDrag=0.5),
        comp("SphereCollider", radius=0.11, center=[0, 0.03, 0]),
        comp("Bullet"), comp("BulletRocket", vzruv="#" + splash),
    ], scale=size, tag="Bullet", oid=name[0].lower() + name[1:])


def splash(s, oid, colour, sound, size):
    """Where a pie lands: a burst of filling that fades out with a splat."""
    bits = [box(s, "Bit", [dx * size, 0.05, dz * size], [0.12 * size, 0.05, 0.12 * size], colour)
            for dx, dz in [(0.2, 0), (-0.15, 0.12), (0, -0.2), (0.1, 0.18), (-0.2, -0.1)]]
    return obj(s, "Splash", [comp("DestroyAfter", seconds=0.7), audio(sound, volume=0.6, play=True, spatial=1.0)],
               bits + [point_light(s, "Flash", [0, 0.3, 0], "#ffcf80", intensity=1.2, rng=2.5 * size)], oid=oid)


def blast(s):
    """The rocket's explosion: a fireball that hurts every enemy inside it (a "Bullet" trigger)."""
    ball = obj(s, "Fireball", [comp("MeshFilter", mesh="prim:sphere"),
                               comp("MeshRenderer", materials=[mat("#ff8a2a", "emissive")])], scale=3.2)
    core = obj(s, "Core", [comp("MeshFilter", mesh="prim:sphere"),
                           comp("MeshRenderer", materials=[mat("#fff0a0", "emissive")])], scale=1.6)
    return obj(s, "Blast", [
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("SphereCollider", isTrigger=True, radius=2.6),
        comp("Bullet", damage=90),
        comp("DestroyAfter", seconds=0.45),
        audio(SOUNDS["blast"], volume=1.0, play=True, spatial=0.6, max_distance=60),
    ], [ball, core, point_light(s, "Light", [0, 0.5, 0], "#ff9a40", intensity=4, rng=12)], tag="Bullet",
        oid="blast")


def enemy(s, oid, model, kind, hp, speed, voices, voice_every):
    """An arena enemy: the animated model, its agent, the trigger it bites and is hit through, its voice."""
    fields = dict(anim="#" + oid)
    if kind == "newAI":
        fields.update(hp=hp, animHit="#" + oid)
    o = obj(s, model.capitalize(), [
        comp("Animator", controller=enemy_controller(model)),
        comp("NavMeshAgent", speed=speed, acceleration=30, angularSpeed=540, stoppingDistance=0.9, radius=0.45,
             height=2.0),
        comp("SphereCollider", isTrigger=True, radius=1.05, center=[0, 1.0, 0]),
        comp(kind, **fields),
        audio(volume=0.8, spatial=1.0, max_distance=25),
        comp("randomVoiceLizard", aud="#" + oid, voices=voices, timer=voice_every),
    ], oid=oid)
    o["model"] = "models/%s.glb" % model
    return o


def pickup(s, oid, index, colour, label_shape):
    """A weapon pickup: a glowing crate of the gun's colour over a light (tag "pushka")."""
    return obj(s, "GunPickup", [comp("BoxCollider", isTrigger=True, size=[1.6, 2.0, 2.4], center=[0, 0.9, 0]),
                                comp("WeaponTrigger", index=index)], [
        box(s, "Crate", [0, 0.35, 0], [0.7, 0.5, 0.5], "#2a2020"),
        box(s, "Band", [0, 0.62, 0], [0.72, 0.06, 0.52], colour, flags=("emissive",)),
        box(s, "Mark", [0, 0.75, 0], label_shape, colour, flags=("emissive",)),
        box(s, "Beacon", [0, 1.6, 0], [0.06, 1.6, 0.06], colour + "90", flags=("emissive", "transparent")),
    ], tag="pushka", oid=oid)


def bonus(s, oid, flag, colour):
    """A bonus pickup (tag "bonus"): a floating orb of the bonus's colour."""
    return obj(s, "Bonus", [comp("SphereCollider", isTrigger=True, radius=1.0, center=[0, 1.0, 0]),
                            comp("BonusScript", **{flag: True})], [
        obj(s, "Orb", [comp("MeshFilter", mesh="prim:sphere"),
                       comp("MeshRenderer", materials=[mat(colour, "emissive")])], pos=[0, 1.0, 0], scale=0.55),
        obj(s, "Halo", [comp("MeshFilter", mesh="prim:sphere"),
                        comp("MeshRenderer", materials=[mat(colour + "50", "emissive", "transparent")])],
            pos=[0, 1.0, 0], scale=0.9),
    ], tag="bonus", oid=oid)


def death_object(s):
    """Made by the health hub when the player dies: a death cutscene, then the game-over screen with the
    kills of this game, the best kill count and the ways to play again and back to the menu."""
    cuts = []
    for i, (model, state, colour) in enumerate([("brute", "attack", "#ff2a1a"), ("runner", "attack", "#ff5a2a"),
                                                ("brute", "hit", "#c01010")]):
        figure = obj(s, "Killer", [comp("Animation", clip="models/%s.glb#%s:loop" % (model, state))],
                     pos=[0, -1.1, 1.15], rot=[0, 180, 0], oid="deathKiller%d" % i)
        figure["model"] = "models/%s.glb" % model
        cuts.append(obj(s, "Cutscene%d" % i, [
            comp("Camera", depth=6, fieldOfView=64, nearClipPlane=0.05, farClipPlane=20, clearFlags="SolidColor",
                 backgroundColor="#0a0000"),
        ], [figure, point_light(s, "Light", [0.3, 0.6, 0.6], colour, intensity=3, rng=4)],
            pos=[0, 0, 0], rot=[8, 0, 0], active=False, oid="deathCut%d" % i))
    screen = canvas(s, "DeathScreen", 50, [
        ui(s, "Shade", rect_fill(), [image("#2a0000d8", raycast=True)]),
        label(s, "Title", rect_at(0.5, 0.5, 0, 170, 900, 110), "arena.gameOver", size=72, bold=True,
              color="#ff5a4a"),
        label(s, "KillsCaption", rect_at(0.5, 0.5, -110, 70, 300, 50), "arena.thisGame", size=30, color="#e8c8b8",
              align="MiddleRight"),
        number(s, "Kills", rect_at(0.5, 0.5, 120, 70, 140, 60), "0", size=44, bold=True, color="#ffe0c0",
               align="MiddleLeft", oid="goKills"),
        label(s, "BestCaption", rect_at(0.5, 0.5, -110, 10, 300, 50), "arena.best", size=30, color="#e8c8b8",
              align="MiddleRight"),
        number(s, "Best", rect_at(0.5, 0.5, 120, 10, 140, 60), "0", size=44, bold=True, color="#ffd040",
               align="MiddleLeft", oid="goBest"),
        button(s, "Restart", rect_at(0.5, 0.5, 0, -90, 320, 64), "player.restart",
               [call({"id": "arenaDeath"}, "restartLevel", type_name="ButtonsGOver")], color="#6a1014", size=26),
        button(s, "BackToMenu", rect_at(0.5, 0.5, 0, -170, 320, 60), "common.backToMenu",
               [call({"id": "arenaDeath"}, "loadsc", type_name="loadScene")], color="#2a0a0c"),
    ], active=False, oid="deathScreen")
    screen["components"].append(comp("gameOver", txt_curr="#goKills", txt_rec="#goBest"))
    view = obj(s, "FallenView", [comp("Camera", depth=5, fieldOfView=70, nearClipPlane=0.05, farClipPlane=40,
                                      clearFlags="SolidColor", backgroundColor="#050000")],
               pos=[0, -1.3, 0], rot=[-25, 0, 28])
    return obj(s, "GameOver", [
        comp("ButtonsGOver"), comp("loadScene"), audio(SOUNDS["death"], play=True),
        comp("randomDeath", death=["#deathCut%d" % i for i in range(len(cuts))]),
        comp("Animation", clip=death_clip()),
    ], [view, screen] + cuts, oid="arenaDeath")


# ---------------------------------------------------------------------------------------------- the rig

GUNS = [
    # name, index colour, fire sound, drob, damage, interval, kick, force, template
    ("PieGun", "#ffb347", "pie", False, 34, 0.3, 2.5, 1500, "pie"),
    ("VolleyGun", "#ff5a5a", "volley", True, 22, 0.6, 6.0, 1300, "volleyPie"),
    ("PieThrower", "#7fe07f", "thrower", False, 14, 0.1, 1.0, 1600, "smallPie"),
    ("RocketLauncher", "#6ab0ff", "rocket", False, 120, 0.8, 7.0, 1200, "rocket"),
]


def gun_model(s, name, colour):
    """A chunky toy-like gun in the lower right of the view, its muzzle and muzzle light."""
    if name == "PieGun":
        body = [cylinder(s, "Barrel", [0, 0, 0.22], [0.09, 0.22, 0.09], "#6a5040", rot=[90, 0, 0]),
                box(s, "Grip", [0, -0.1, 0.02], [0.07, 0.16, 0.09], "#3a2a22"),
                box(s, "Tank", [0, 0.07, 0.08], [0.12, 0.09, 0.2], colour)]
        muzzle_z = 0.5
    elif name == "VolleyGun":
        body = [box(s, "Body", [0, 0, 0.15], [0.2, 0.14, 0.34], "#4a3a34")] + \
               [cylinder(s, "Barrel", [dx, dy, 0.36], [0.06, 0.12, 0.06], colour, rot=[90, 0, 0])
                for dx, dy in [(-0.05, 0.03), (0.05, 0.03), (-0.05, -0.04), (0.05, -0.04)]]
        muzzle_z = 0.55
    elif name == "PieThrower":
        body = [box(s, "Body", [0, 0, 0.12], [0.1, 0.12, 0.36], "#30363a"),
                box(s, "Hopper", [0, 0.11, 0.05], [0.14, 0.1, 0.14], colour),
                cylinder(s, "Barrel", [0, 0.01, 0.35], [0.05, 0.14, 0.05], "#8a8a8a", rot=[90, 0, 0])]
        muzzle_z = 0.55
    else:
        body = [cylinder(s, "Tube", [0, 0.04, 0.15], [0.14, 0.34, 0.14], "#2c3a4a", rot=[90, 0, 0]),
                box(s, "Sight", [0, 0.14, 0.05], [0.03, 0.06, 0.08], colour, flags=("emissive",)),
                box(s, "Grip", [0, -0.1, 0.02], [0.07, 0.14, 0.08], "#222a30")]
        muzzle_z = 0.62
    model = obj(s, "Model", [], body)
    muzzle = obj(s, "Muzzle", [], pos=[0, 0.02, muzzle_z], oid="muzzle" + name)
    flash = point_light(s, "MuzzleLight", [0, 0.02, muzzle_z + 0.1], "#ffd080", intensity=3.5, rng=7, active=False)
    flash["id"] = "light" + name
    flash["children"] = [obj(s, "Flare", [comp("MeshFilter", mesh="prim:sphere"),
                                          comp("MeshRenderer", materials=[mat("#fff0b0", "emissive")])],
                             scale=0.12)]
    return model, muzzle, flash


def guns(s):
    """The four guns under the recoil object; all put away until a pickup."""
    out = []
    for name, colour, sound, drob, damage, interval, kick, force, tpl in GUNS:
        model, muzzle, flash = gun_model(s, name, colour)
        out.append(obj(s, name, [
            comp("Animator", controller="anim/arena_gun.controller.json"),
            audio(volume=0.9),
            comp("ShootScriptMod", bullet="#" + tpl, point="#muzzle" + name, ligh="#light" + name, pistol=True,
                 drob=drob, SpeedAim=force, shoot_damage=damage, scorostrlenost=interval, force_shoot=kick,
                 anim_player="#gun" + name, aud="#gun" + name, fire_sound=SOUNDS[sound]),
        ], [model, muzzle, flash], pos=[0.22, -0.19, 0.38], scale=0.42, active=False, oid="gun" + name))
    return obj(s, "Recoil", [comp("Otdacha")], out, oid="recoil")


def rig(s):
    """The starter rig with the guns on the head and the arena's own death."""
    root, death = player_rigs.starter_rig()
    root = copy.deepcopy(root)

    def walk(o):
        yield o
        for c in o.get("children", []):
            yield from walk(c)

    for o in walk(root):
        if o["id"] == "stHead":
            o["children"] = o.get("children", []) + [guns(s)]
        if o["id"] == "stPlayer1":
            hub = next(c for c in o["components"] if c["type"] == "HPDruzhok")
            hub.update(drugPref="#arenaDeath", damage=0.08)
    root["transform"] = {"position": [0, 0.02, -14]}
    return root


# ----------------------------------------------------------------------------------------------- HUD

def timer_bar(s, oid, key, colour, y):
    """The countdown of one timed bonus, hidden until the bonus starts."""
    fill = ui(s, "Fill", rect_fill(3), [image(colour, imageType="Filled", fillMethod="Horizontal", fillAmount=1.0)],
              oid=oid + "Fill")
    bar = ui(s, "Bar", rect_tl(120, 4, 150, 16), [image("#140a0ad0", "gen:rounded", imageType="Sliced")], [fill])
    return ui(s, oid, rect_tl(24, y, 290, 26), [comp("CanvasGroup", alpha=0),
                                                comp("TimerBonus", timer="#" + oid + "Fill", speedTime=0.01)],
              [label(s, "Name", rect_tl(0, 0, 112, 26), key, size=16, bold=True, color=colour, align="MiddleLeft"),
               bar], oid=oid)


def arena_hud(s):
    counters = [
        label(s, "KillsCaption", rect_tl(24, 80, 110, 34), "arena.kills", size=20, color="#e8c8b8",
              align="MiddleLeft"),
        number(s, "Kills", rect_tl(130, 78, 120, 38), "0", size=30, bold=True, color="#ffe0c0", align="MiddleLeft",
               oid="txtKills"),
        label(s, "MoneyCaption", rect_tl(24, 116, 110, 34), "arena.money", size=20, color="#e8c8b8",
              align="MiddleLeft"),
        number(s, "Money", rect_tl(130, 114, 120, 38), "0", size=30, bold=True, color="#ffd040", align="MiddleLeft",
               oid="txtMoney"),
        # The rounds left sit beside the gun's icon and go away with it while the player is unarmed.
        ui(s, "WeaponIcon", rect_tl(24, 160, 56, 56), [image("#ffffff", "textures/arena/gun0.png")], [
            number(s, "Ammo", rect_tl(66, 2, 140, 52), "0", size=38, bold=True, color="#fff2d8", align="MiddleLeft",
                   oid="txtAmmo")], oid="weaponIcon"),
    ]
    timers = [timer_bar(s, "TimerSpeed", "arena.bonusSpeed", "#7fe0ff", 226),
              timer_bar(s, "TimerSize", "arena.bonusBig", "#ffb347", 256),
              timer_bar(s, "TimerShield", "arena.bonusShield", "#b07fff", 286)]
    fire = ui(s, "Fire", rect_tl(1280 - 290, 720 - 480, 140, 140), [
        image("#8a1410c0", "gen:circle", raycast=True),
        comp("ControlButton", onPress=[call({"id": "arena"}, "onPointerDownRaceButton", type_name="ShootinMobile2")],
             onRelease=[call({"id": "arena"}, "onPointerUpRaceButton", type_name="ShootinMobile2")]),
    ], [label(s, "Label", rect_fill(8), "arena.fire", size=24, bold=True, color="#ffe8d0")], active=False,
        oid="fireButton")
    hurt = ui(s, "Hurt", rect_fill(), [image("#c0000060")], active=False, oid="hurtFlash")
    heal = ui(s, "Heal", rect_fill(), [image("#20c04050")], active=False, oid="healFlash")
    shield = ui(s, "Shield", rect_fill(), [image("#6a50ff30")], [
        ui(s, "Ring", rect_at(0.5, 0.5, 0, 0, 640, 640), [image("#a080ff50", "gen:circle")])],
        active=False, oid="shieldObject")
    return canvas(s, "ArenaHUD", 11, [hurt, heal, shield] + counters + timers + [fire], oid="arenaHud")


def kill_lines():
    """The kill lines: a deep voice laughing or gloating, syllable by syllable (a buzzing throat, a rough
    edge of breath and a vowel that rises or falls), written as small WAV files."""
    import math
    lines = [  # syllables of (start s, length s, pitch Hz, glide)
        [(0.0, 0.16, 120, 1.1), (0.22, 0.16, 115, 1.1), (0.44, 0.2, 108, 0.9), (0.7, 0.3, 96, 0.7)],
        [(0.0, 0.35, 90, 1.5), (0.45, 0.45, 130, 0.6)],
        [(0.0, 0.12, 150, 1.0), (0.15, 0.12, 140, 1.0), (0.3, 0.12, 130, 1.0), (0.45, 0.4, 160, 0.5)],
        [(0.0, 0.6, 70, 1.8), (0.65, 0.25, 110, 0.8)],
    ]
    rng = seeded(17)
    noise = [rng.uniform(-1, 1) for _ in range(4096)]
    out = []
    for n, sylls in enumerate(lines, 1):
        end = max(start + length for start, length, _hz, _glide in sylls) + 0.15

        def sample(t, sylls=sylls):
            v = 0.0
            for start, length, hz, glide in sylls:
                u = (t - start) / length
                if 0 <= u <= 1:
                    env = math.sin(math.pi * u) ** 0.6
                    f = hz * (1 + (glide - 1) * u)
                    phase = (t * f) % 1.0
                    buzz = 2 * phase - 1
                    vowel = math.sin(2 * math.pi * 700 * t) * 0.25 + math.sin(2 * math.pi * 1150 * t) * 0.12
                    v += env * (0.7 * buzz * (1 + vowel) + 0.18 * noise[int(t * 16000) % 4096])
            return max(-1, min(1, v * 0.8))

        out.append(write_wav("sounds/arena_kill_%d.wav" % n, end, sample))
    return out


def growls(name, pitches, rough, seconds):
    """Ambient voice lines of an enemy: a throaty buzz gliding between two pitches, shaken by noise."""
    import math
    rng = seeded(len(name) * 31)
    noise = [rng.uniform(-1, 1) for _ in range(4096)]
    out = []
    for n, (a, b) in enumerate(pitches, 1):
        def sample(t, a=a, b=b):
            u = t / seconds
            f = a + (b - a) * u + 6 * math.sin(2 * math.pi * 7 * t)
            buzz = 2 * ((t * f) % 1.0) - 1
            env = math.sin(math.pi * min(1.0, u)) ** 0.5
            return env * (0.55 * buzz + rough * noise[int(t * 16000) % 4096]) * 0.7

        out.append(write_wav("sounds/arena_%s_%d.wav" % (name, n), seconds, sample))
    return out


def gun_icons():
    """One small picture per gun, in its colour: a pie, four pies, a stream of small ones, a rocket."""
    def rgb(c):
        return [int(c[i:i + 2], 16) for i in (1, 3, 5)]

    shapes = [
        lambda x, y: (x - 32) ** 2 + (y - 32) ** 2 < 24 ** 2,
        lambda x, y: any((x - cx) ** 2 + (y - cy) ** 2 < 11 ** 2 for cx in (20, 44) for cy in (20, 44)),
        lambda x, y: any((x - cx) ** 2 + (y - 32) ** 2 < r ** 2 for cx, r in ((12, 6), (28, 8), (48, 11))),
        lambda x, y: (14 <= x <= 46 and 26 <= y <= 38) or (46 <= x <= 58 and abs(y - 32) <= (58 - x) * 0.6)
        or (8 <= x <= 16 and 20 <= y <= 44),
    ]
    out = []
    for i, (name, colour, *_rest) in enumerate(GUNS):
        r, g, b = rgb(colour)
        shape = shapes[i]
        out.append(write_png("textures/arena/gun%d.png" % i, 64, 64,
                             lambda x, y, sh=shape: (r, g, b, 255) if sh(x, y) else (0, 0, 0, 0), rgba=True))
    return out


# ----------------------------------------------------------------------------------------------- scene

def main():
    s = Scene("Shooter")
    gun_controller()
    templates = [
        projectile(s, "Pie", 1.0, "#e0a050", "splash"),
        projectile(s, "BigPie", 2.2, "#f0b060", "bigSplash"),
        projectile(s, "VolleyPie", 0.8, "#ff8a6a", "splash"),
        projectile(s, "SmallPie", 0.6, "#b0f080", "smallSplash"),
        projectile(s, "Rocket", 1.0, "#6ab0ff", "blast", gravity=False),
        splash(s, "splash", "#f0d8a0", SOUNDS["splat"], 1.0),
        splash(s, "bigSplash", "#f0d8a0", SOUNDS["splat"], 2.0),
        splash(s, "smallSplash", "#c8f0a0", SOUNDS["splat"], 0.7),
        blast(s),
        enemy(s, "brute", "brute", "newAI", 60, 3.2, growls("growl", [(95, 70), (80, 120)], 0.3, 0.9), 6),
        enemy(s, "runner", "runner", "shooterAI_MOB", 0, 4.6, growls("shriek", [(420, 300), (350, 520)], 0.45, 0.5),
              4),
        pickup(s, "pickupPie", 0, GUNS[0][1], [0.2, 0.2, 0.2]),
        pickup(s, "pickupVolley", 1, GUNS[1][1], [0.36, 0.12, 0.12]),
        pickup(s, "pickupThrower", 2, GUNS[2][1], [0.12, 0.3, 0.12]),
        pickup(s, "pickupRocket", 3, GUNS[3][1], [0.14, 0.14, 0.4]),
        bonus(s, "bonusHealth", "health", "#40ff70"),
        bonus(s, "bonusSpeed", "scor", "#7fe0ff"),
        bonus(s, "bonusBig", "bigpir", "#ffb347"),
        bonus(s, "bonusShield", "shit", "#b07fff"),
        death_object(s),
    ]
    names = [g[0] for g in GUNS]
    game = obj(s, "Arena", [
        comp("SpawnerKurbos", mobPrefab=["#brute", "#brute", "#runner"],
             bonysy=["#bonusHealth", "#bonusSpeed", "#bonusBig", "#bonusShield"],
             pushki=["#pickupPie", "#pickupVolley", "#pickupThrower", "#pickupRocket"], spawnTimer=2.5, maxCount=1),
        comp("WeaponManager", weapons=["#gun" + n for n in names], shtscripts=["#gun" + n for n in names],
             shotingScript="#arena", weaponImg="#weaponIcon", weaponsSprite=gun_icons(),
             hitButton="#fireButton", txt_ammo="#txtAmmo", txt_kill="#txtKills", txt_money="#txtMoney",
             aud="#pickupSound", aud_out="#emptySound"),
        comp("ShootinMobile2"),
        comp("HpBar", barhp="#stHealthFill", uronPlane="#hurtFlash", addHPPlane="#healFlash",
             timebSize="#TimerSize", timebSpeed="#TimerSpeed", timebShet="#TimerShield",
             shootScript="#gunPieGun", smollPirog="#pie", biglPirog="#bigPie", animGun="#gunPieGun",
             shitObject="#shieldObject", aud="#bonusSound", controller="#stPlayer1", deathDruzhok="#arenaDeath",
             deathPoint="#stDeathPoint"),
        comp("LevelManager"),
        comp("TovanVoice", aud="#killVoice", clips=kill_lines()),
    ], [obj(s, "PickupSound", [audio(SOUNDS["pickup"])], oid="pickupSound"),
        obj(s, "EmptySound", [audio(SOUNDS["empty"])], oid="emptySound"),
        obj(s, "BonusSound", [audio(SOUNDS["bonus"])], oid="bonusSound"),
        obj(s, "KillVoice", [audio(volume=1.0)], oid="killVoice")], oid="arena")
    objects = [
        obj(s, "Localization", [comp("Localization", englishTexts="lang/en.json", russianTexts="lang/ru.json")],
            oid="localization"),
        obj(s, "EventSystem", [comp("EventSystem")], oid="eventSystem"),
        obj(s, "Ads", [comp("InitDeal"), comp("InitStart")], oid="ads"),
        *hall(s), markers(s), game, rig(s), arena_hud(s),
    ]
    objects.append(pause_menu(s, first_person=True))
    data = {"name": "Shooter", "include": s.includes, "templates": templates, "objects": objects}
    path = os.path.join(ASSETS, "scenes", "shooter.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
