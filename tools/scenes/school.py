"""Writes the school day (assets/scenes/day.json, scene 1): a two-floor school at dusk on the kit rig.

Floor 1: the entrance hall with its cloakroom wardrobes and the front doors, a corridor with lockers, two
classrooms (one behind a key door), the canteen with its trays and a storeroom. A switchback stair with a
landing leads to floor 2: a corridor, classroom 2A, the library and classroom 2C. Outside: the school yard on
a terrain with trees, street lamps, a fence and the gate.

The day is two quest stages (`GameManager.lvlQst`): stage 0 starts in the hall (the canteen, then classroom
2C upstairs, then out), stage 1 at the checkpoint at the top of the stairs. Each stage holds its own player
rig, its objective markers and the zones that move the objectives on. The checkpoints (indexSave 1 at the
top of the stairs, 2 at the front steps) and the gate's LoadLevelTrig to scene 2 serve both (a custom day's gate leads back to the menu).

The teacher, the hungry one and Dizevever patrol every "wayp" of both floors; the school zone
(`staySchoolTrigger`) covers the building. A teacher's catch opens the test panel (`kontroxa`). Ghosts,
wandering pupils, a dancer, random screamers, scare sounds, music and swinging lamps fill the rest.

Run: python3 tools/scenes/school.py (it also rewrites the corridor test ground and the rigs).
"""

import json
import math
import os
import random

import corridor
import player_rigs
from scenekit import (ASSETS, Scene, audio, box, button, call, canvas, clip, comp, controller, directional_light,
                      group, image, label, look_rotation, mat, number, obj, panel, pause_menu, point_light, rect_at,
                      rect_fill, rect_tl, spot_light, ui, write_json_asset)

F2 = 5.2          # floor 2 level, m: an old school's high ceilings; a mob upstairs does not hear the floor below
WALL_H = 5.2      # storey height
ROOF = 10.4
SLAB = 0.2
X0, X1 = -12.0, 12.0   # building
Z0, Z1 = -10.0, 44.0
CW = 2.0          # half width of the corridors
STAIR_Z0, LANDING_Z, STAIR_Z1 = 36.0, 41.5, 44.0
LANDING_Y = 2.6
FS_X0, FS_Z1, FS_LANDING = 8.0, -1.5, -7.0   # the front stairs: west edge, top end, landing edge
DOOR_Z = 7.5      # the middle of the double doors of classrooms 1A and 2A
DOOR_H = 2.4      # their doorways' height: 2.1 m leaves under a transom
STAIR_DOOR_Z = 35.8   # the back stairwell's double doors on both floors, where the corridors end

WALL = "#5d665c"
WALL_LOW = "#34403a"
WALL_F2 = "#6a6258"
FLOOR = "#4c4842"
FLOOR_F2 = "#544a40"
CEIL = "#77786f"
OUTER = "#6b5446"
WINDOW = "#7a4a5a"


class SchoolScene(Scene):
    """A scene with templates of its own (the terrain's trees)."""

    def __init__(self, name):
        super().__init__(name)
        self.templates = []

    def write(self, file):
        path = os.path.join(ASSETS, "scenes", file)
        with open(path, "w", encoding="utf-8") as f:
            data = {"name": self.name, "include": self.includes, "templates": self.templates,
                    "objects": self.objects}
            json.dump(data, f, ensure_ascii=False, indent=1)
            f.write("\n")
        return path


# ------------------------------------------------------------------------------------------ building

def slab(s, name, x0, x1, z0, z1, top, color, thick=SLAB, collider=True, flags=()):
    return box(s, name, [(x0 + x1) / 2, top - thick / 2, (z0 + z1) / 2], [x1 - x0, thick, z1 - z0], color,
               collider=collider, flags=flags)


def wall_x(s, name, x, z0, z1, y0, y1, gaps=(), color=WALL, thick=0.2):
    """A wall along z at x, from y0 to y1, with door gaps (g0, g1, height above y0)."""
    parts, z = [], z0
    for g0, g1, h in sorted(gaps) + [(z1, z1, 0)]:
        if g0 > z + 1e-6:
            parts.append(box(s, name, [x, (y0 + y1) / 2, (z + g0) / 2], [thick, y1 - y0, g0 - z], color,
                             collider=True))
        if g1 > g0 and y0 + h < y1:
            parts.append(box(s, name + "Lintel", [x, (y0 + h + y1) / 2, (g0 + g1) / 2], [thick, y1 - y0 - h, g1 - g0],
                             color, collider=True))
        z = max(z, g1)
    return parts


def wall_z(s, name, z, x0, x1, y0, y1, gaps=(), color=WALL, thick=0.2):
    """A wall along x at z, with gaps (g0, g1, height)."""
    parts, x = [], x0
    for g0, g1, h in sorted(gaps) + [(x1, x1, 0)]:
        if g0 > x + 1e-6:
            parts.append(box(s, name, [(x + g0) / 2, (y0 + y1) / 2, z], [g0 - x, y1 - y0, thick], color,
                             collider=True))
        if g1 > g0 and y0 + h < y1:
            parts.append(box(s, name + "Lintel", [(g0 + g1) / 2, (y0 + h + y1) / 2, z], [g1 - g0, y1 - y0 - h, thick],
                             color, collider=True))
        x = max(x, g1)
    return parts


def ramp(s, name, x0, x1, z_lo, y_lo, z_hi, y_hi, color="#5a5048"):
    """A walkable slope whose top surface runs from (z_lo, y_lo) to (z_hi, y_hi)."""
    dz, dy = z_hi - z_lo, y_hi - y_lo
    length = math.hypot(dz, dy)
    pitch = -math.degrees(math.atan2(dy, dz))  # positive x rotation dips the forward axis
    t = 0.2
    # The box's top surface passes through both ends: its centre sits half a thickness under the midpoint.
    nx, ny = -dy / length, dz / length  # the top surface's normal in (z, y), pointing up
    cz, cy = (z_lo + z_hi) / 2 - nx * t / 2, (y_lo + y_hi) / 2 - ny * t / 2
    return box(s, name, [(x0 + x1) / 2, cy, cz], [x1 - x0, t, length], color, rot=[pitch, 0, 0], collider=True)


def ceiling_lamp(s, pos, color="#c8dcc8", intensity=0.7, rng=8.0, dead=False):
    intensity, rng = intensity * 1.5, rng * 1.25  # the storeys are high: the tubes light the floor 5 m down
    tube = box(s, "Tube", [pos[0], pos[1] - 0.04, pos[2]], [0.22, 0.04, 1.2], "#303430" if dead else color,
               flags=() if dead else ("emissive",))
    if dead:
        return [tube]
    return [tube, point_light(s, "Lamp", [pos[0], pos[1] - 0.4, pos[2]], color, intensity=intensity, rng=rng)]


def window_row(s, x_or_z, along, fixed, y, facing):
    """Dusk-lit panes on an outer wall: `along` (start, end, step) on the other axis."""
    out = []
    a0, a1, step = along
    a = a0
    while a <= a1 + 1e-6:
        if facing in ("x-", "x+"):
            off = 0.12 if facing == "x+" else -0.12
            out.append(box(s, "Window", [fixed + off, y, a], [0.03, 1.3, 1.6], WINDOW, flags=("emissive",)))
            out.append(box(s, "Frame", [fixed + off * 1.3, y, a], [0.04, 1.4, 0.06], "#2a2420"))
        else:
            off = 0.12 if facing == "z+" else -0.12
            out.append(box(s, "Window", [a, y, fixed + off], [1.6, 1.3, 0.03], WINDOW, flags=("emissive",)))
            out.append(box(s, "Frame", [a, y, fixed + off * 1.3], [0.06, 1.4, 0.04], "#2a2420"))
        a += step
    return out


def building_shell(s):
    parts = [
        # Floors, the slab between the storeys (floor 2 and the ceiling of floor 1), the roof.
        slab(s, "FloorF1", X0, X1, Z0, STAIR_Z0, 0.0, FLOOR, flags=("tex=gen:checker",)),
        slab(s, "FloorStairs", -CW, CW, STAIR_Z0, STAIR_Z1, 0.0, FLOOR),
        # Floor 2 leaves a hole over the front stairs (x FS_X0..X1, z Z0..FS_Z1).
        slab(s, "FloorF2", X0, X1, FS_Z1, STAIR_Z0, F2, FLOOR_F2),
        slab(s, "FloorF2", X0, FS_X0, Z0, FS_Z1, F2, FLOOR_F2),
        box(s, "CeilingF1", [0, F2 - SLAB - 0.01, (FS_Z1 + STAIR_Z0) / 2], [X1 - X0, 0.02, STAIR_Z0 - FS_Z1], CEIL),
        box(s, "CeilingF1", [(X0 + FS_X0) / 2, F2 - SLAB - 0.01, (Z0 + FS_Z1) / 2], [FS_X0 - X0, 0.02, FS_Z1 - Z0],
            CEIL),
        slab(s, "Roof", X0, X1, Z0, STAIR_Z1, ROOF + SLAB, "#4a4440"),
        box(s, "CeilingF2", [0, ROOF - 0.01, (Z0 + STAIR_Z1) / 2], [X1 - X0, 0.02, STAIR_Z1 - Z0], CEIL),
    ]
    # Outer walls, both storeys; the front doors (z = Z0, x -1.5..1.5) are a gap on floor 1.
    for y0, y1, col in ((0, F2, OUTER), (F2, ROOF + SLAB, OUTER)):
        front_gaps = [(-1.5, 1.5, 2.6)] if y0 == 0 else []
        parts += wall_z(s, "WallFront", Z0, X0, X1, y0, y1, front_gaps, col, thick=0.3)
        parts += wall_x(s, "WallWest", X0, Z0, STAIR_Z0, y0, y1, (), col, thick=0.3)
        parts += wall_x(s, "WallEast", X1, Z0, STAIR_Z0, y0, y1, (), col, thick=0.3)
        parts += wall_z(s, "WallBack", STAIR_Z0, X0, -CW, y0, y1, (), col, thick=0.3)
        parts += wall_z(s, "WallBack", STAIR_Z0, CW, X1, y0, y1, (), col, thick=0.3)
    # The stair tower: side and back walls to the roof.
    parts += wall_x(s, "StairWall", -CW - 0.1, STAIR_Z0, STAIR_Z1, 0, ROOF + SLAB, (), OUTER, thick=0.2)
    parts += wall_x(s, "StairWall", CW + 0.1, STAIR_Z0, STAIR_Z1, 0, ROOF + SLAB, (), OUTER, thick=0.2)
    parts += wall_z(s, "StairWall", STAIR_Z1 + 0.1, -CW - 0.2, CW + 0.2, 0, ROOF + SLAB, (), OUTER, thick=0.2)
    # Dusk through the windows.
    for y in (1.8, F2 + 1.8):
        parts += window_row(s, "x", (Z0 + 3, STAIR_Z0 - 3, 4.5), X0 - 0.15, y, "x-")
        parts += window_row(s, "x", (Z0 + 3, STAIR_Z0 - 3, 4.5), X1 + 0.15, y, "x+")
        parts += window_row(s, "z", (X0 + 2.5, -3.5, 3.0), Z0 - 0.15, y, "z-")
        parts += window_row(s, "z", (3.5, X1 - 2.5, 3.0), Z0 - 0.15, y, "z-")
    parts += window_row(s, "z", (0, 0, 1), STAIR_Z1 + 0.2, 4.6, "z+")
    return parts


def front_stairs(s):
    """The second stair, in the hall's east corner: ramp C (east half) up towards the front wall, a landing,
    ramp D back up to floor 2 by the east room. With two stairs the mobs' walks spread over both."""
    mid = (FS_X0 + X1) / 2
    return [
        ramp(s, "RampC", mid + 0.1, X1, FS_LANDING, LANDING_Y, FS_Z1, 0.0),
        slab(s, "LandingFront", FS_X0, X1, Z0, FS_LANDING, LANDING_Y, "#5a5048"),
        ramp(s, "RampD", FS_X0, mid - 0.1, FS_LANDING, LANDING_Y, FS_Z1, F2),
        box(s, "UnderRampD", [(FS_X0 + mid - 0.1) / 2, (LANDING_Y - 0.25) / 2, (FS_Z1 + FS_LANDING) / 2],
            [mid - 0.1 - FS_X0, LANDING_Y - 0.25, FS_Z1 - FS_LANDING], "#3a3632", collider=True),
        box(s, "UnderLanding", [(FS_X0 + X1) / 2, (LANDING_Y - 0.25) / 2, (Z0 + FS_LANDING) / 2],
            [X1 - FS_X0, LANDING_Y - 0.25, FS_LANDING - Z0], "#3a3632", collider=True),
        box(s, "Divider", [mid, (F2 + 1) / 2, (FS_Z1 + FS_LANDING) / 2], [0.16, F2 + 1, FS_Z1 - FS_LANDING], WALL_LOW,
            collider=True),
        *wall_x(s, "StairWallFront", FS_X0 - 0.1, Z0, FS_Z1, 0, ROOF, (), WALL),
        box(s, "Rail", [(mid + 0.1 + X1) / 2, F2 + 0.55, FS_Z1 + 0.05], [X1 - mid - 0.1, 1.1, 0.1], "#2a2a2a",
            collider=True),
        point_light(s, "FrontStairLight", [mid, F2 + 1.5, Z0 + 1.5], "#c05040", intensity=0.5, rng=8),
    ]


def stairs(s):
    """A switchback: ramp A (east half) up to the landing, ramp B (west half) on up to floor 2. The corridors
    end in the stairwell's walls, with a double doorway before each flight."""
    parts = [
        *wall_z(s, "WallStairDoor", STAIR_DOOR_Z, -CW + 0.1, CW - 0.1, 0, F2 - SLAB, [(-0.1, CW - 0.1, DOOR_H)]),
        *wall_z(s, "WallStairDoor", STAIR_DOOR_Z, -CW + 0.1, CW - 0.1, F2, ROOF, [(-CW + 0.1, 0.1, DOOR_H)],
                WALL_F2),
        ramp(s, "RampA", 0.1, CW, STAIR_Z0, 0.0, LANDING_Z, LANDING_Y),
        slab(s, "Landing", -CW, CW, LANDING_Z, STAIR_Z1, LANDING_Y, "#5a5048"),
        ramp(s, "RampB", -CW, -0.1, STAIR_Z0, F2, LANDING_Z, LANDING_Y),
        # Solid under ramp B (nobody walks under it) and the wall between the two flights.
        box(s, "UnderRampB", [-(CW + 0.1) / 2, (LANDING_Y - 0.25) / 2, (STAIR_Z0 + LANDING_Z) / 2],
            [CW - 0.1, LANDING_Y - 0.25, LANDING_Z - STAIR_Z0], "#3a3632", collider=True),
        box(s, "Divider", [0, (F2 + 1) / 2, (STAIR_Z0 + LANDING_Z) / 2], [0.16, F2 + 1, LANDING_Z - STAIR_Z0], WALL_LOW,
            collider=True),
        # A rail on floor 2 over the shaft of ramp A.
        box(s, "Rail", [(0.1 + CW) / 2, F2 + 0.55, STAIR_Z0 - 0.05], [CW - 0.1, 1.1, 0.1], "#2a2a2a", collider=True),
        box(s, "Handrail", [CW - 0.08, 1.1, (STAIR_Z0 + LANDING_Z) / 2], [0.05, 0.05, LANDING_Z - STAIR_Z0],
            "#8a8070"),
        point_light(s, "StairLight", [0, F2 + 2.0, 42.5], "#d04030", intensity=0.55, rng=9),
    ]
    return parts


def corridor_walls(s):
    """The walls of both corridors with their door gaps (z0, z1, height)."""
    parts = []
    # Classrooms 1A and 2A have double doors the mobs open, with a transom over them: the navmesh needs 2 m
    # of width and more than 2 m of height to keep a lane through a doorway.
    west1 = [(DOOR_Z - 1, DOOR_Z + 1, DOOR_H), (21.0, 22.0, 2.1)]
    east1 = [(9.0, 12.0, 2.6), (25.0, 26.0, 2.1)]  # the canteen, the storeroom
    west2 = [(DOOR_Z - 1, DOOR_Z + 1, DOOR_H), (21.0, 23.0, 2.6)]
    east2 = [(4.0, 6.0, 2.6), (19.0, 22.0, 2.6)]  # the east room, classroom 2C
    parts += wall_x(s, "CorrWestF1", -CW, 0, STAIR_Z0, 0, F2 - SLAB, west1)
    parts += wall_x(s, "CorrEastF1", CW, 0, STAIR_Z0, 0, F2 - SLAB, east1)
    parts += wall_x(s, "CorrWestF2", -CW, 0, STAIR_Z0, F2, ROOF, west2, WALL_F2)
    parts += wall_x(s, "CorrEastF2", CW, 0, STAIR_Z0, F2, ROOF, east2, WALL_F2)
    # The hall meets the corridor through a wide arch on floor 1; upstairs the corridor ends in a wall.
    parts += wall_z(s, "HallWall", 0, X0, X1, 0, F2 - SLAB, [(-CW, CW, 2.8)])
    parts += wall_z(s, "EndWallF2", 0, X0, X1, F2, ROOF, [(FS_X0, X1, 2.6)])
    # The rooms' cross walls.
    for y0, y1, col in ((0, F2 - SLAB, WALL), (F2, ROOF, WALL_F2)):
        parts += wall_z(s, "RoomWall", 15.0, X0, -CW, y0, y1, (), col)
        parts += wall_z(s, "RoomWall", 29.0, X0, -CW, y0, y1, (), col)
    parts += wall_z(s, "RoomWall", 21.0, CW, X1, 0, F2 - SLAB, ())
    parts += wall_z(s, "RoomWall", 29.0, CW, X1, 0, F2 - SLAB, ())
    parts += wall_z(s, "RoomWall", 13.0, CW, X1, F2, ROOF, (), WALL_F2)
    parts += wall_z(s, "RoomWall", 29.0, CW, X1, F2, ROOF, (), WALL_F2)
    # Paint bands low on the corridor walls.
    for x in (-CW + 0.11, CW - 0.11):
        parts.append(box(s, "Band", [x, 0.6, STAIR_Z0 / 2], [0.02, 1.2, STAIR_Z0], WALL_LOW))
        parts.append(box(s, "Band", [x, F2 + 0.6, STAIR_Z0 / 2], [0.02, 1.2, STAIR_Z0], "#4a3c34"))
    return parts


# ------------------------------------------------------------------------------------------ furniture

def model(s, name, file, pos, yaw=0, collider=None, scale=None, tag=None, oid=None, components=(), children=()):
    o = obj(s, name, [*components], children, pos=pos, rot=[0, yaw, 0], scale=scale, tag=tag, oid=oid)
    o["model"] = "models/" + file
    if collider:
        size, center = collider
        o["components"].append(comp("BoxCollider", size=size, center=center))
    return o


def classroom(s, name, x0, x1, z0, z1, y, lamp_color="#c8d8c0", dead_lamp=False, board_x=None):
    out = []
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    far_x = x0 + 0.15 if x0 < 0 else x1 - 0.15
    out.append(box(s, "Blackboard", [far_x, y + 1.6, cz], [0.04, 1.1, 3.2], "#1b2a20"))
    out.append(box(s, "Chalk", [far_x + (0.03 if x0 < 0 else -0.03), y + 1.7, cz - 0.4], [0.01, 0.3, 1.4],
                   "#c8c8b8", flags=("emissive",)))
    face = -90 if x0 < 0 else 90  # pupils face the board
    rows = [x0 + 3.2, x0 + 4.9, x0 + 6.6] if x0 < 0 else [x1 - 3.2, x1 - 4.9, x1 - 6.6]
    for i, rx in enumerate(rows):
        # Rows leave a clear lane in front of the doorway (the room's middle).
        for j, dz in enumerate((-4.0, 3.0, 5.5)):
            out.append(model(s, "Desk", "desk.glb", [rx, y, cz + dz], face,
                             collider=([1.2, 0.78, 0.6], [0, 0.39, 0])))
            cx_off = 0.55 if x0 < 0 else -0.55
            out.append(model(s, "Chair", "chair.glb", [rx + cx_off, y, cz + dz], face))
    tx = x0 + 1.6 if x0 < 0 else x1 - 1.6
    out.append(box(s, "TeacherDesk", [tx, y + 0.4, cz], [0.7, 0.8, 1.6], "#5a3a28", collider=True))
    out += ceiling_lamp(s, [cx, y + WALL_H - SLAB - 0.02, cz], lamp_color, 0.55, 8.5, dead=dead_lamp)
    return out


def canteen(s):
    out = []
    for i, z in enumerate((4.0, 7.5, 13.5, 17.0)):
        for x in (5.0, 9.0):
            out.append(box(s, "Table", [x, 0.74, z], [2.4, 0.06, 1.0], "#8a7a60", collider=True))
            out.append(box(s, "TableLegs", [x, 0.36, z], [2.2, 0.7, 0.8], "#3a3430"))
            for side in (-0.8, 0.8):
                out.append(box(s, "Bench", [x, 0.42, z + side], [2.2, 0.06, 0.3], "#6a5a48", collider=True))
    # The serving counter along the east wall, with the trays.
    out.append(box(s, "Counter", [11.2, 0.5, 10.5], [1.2, 1.0, 12.0], "#7a7a80", collider=True))
    out.append(box(s, "CounterTop", [11.2, 1.02, 10.5], [1.3, 0.04, 12.2], "#b0b0b4"))
    out += ceiling_lamp(s, [7, F2 - SLAB - 0.02, 6], "#e8c890", 0.6, 9)
    out += ceiling_lamp(s, [7, F2 - SLAB - 0.02, 15], "#e8c890", 0.5, 9, dead=True)
    return out


def tray(s):
    """Pies on a tray: the first `pirozhkiCount` are shown, and walking up to the counter refreshes them."""
    pies = []
    for i in range(6):
        pies.append(model(s, "Pie", "pie.glb", [10.9, 1.05, 8.4 + i * 0.35], i * 40, oid=f"trayPie{i}"))
        pies[-1]["active"] = False
    tray_obj = obj(s, "Tray", [comp("podnosInstance", pirozhkiCount=3, pirogi=["#" + p["id"] for p in pies])],
                   [box(s, "TrayPlate", [10.9, 1.04, 9.3], [0.5, 0.02, 2.3], "#9a9aa0")] + pies, oid="tray")
    trig = obj(s, "TrayZone", [comp("BoxCollider", isTrigger=True, size=[2.0, 2.0, 4.0], center=[0, 1.0, 0]),
                               comp("PodnosInstanceTrig")], pos=[9.6, 0, 9.3], layer=2)
    return [tray_obj, trig]


def lockers(s, x, z0, z1, y, yaw):
    out = []
    z = z0
    while z <= z1:
        out.append(model(s, "Locker", "locker.glb", [x, y, z], yaw, collider=([0.5, 1.8, 0.45], [0, 0.9, 0.22])))
        z += 0.55
    return out


def wardrobe(s, oid, pos, yaw):
    """A wardrobe to hide in: its doors swing open, a view from inside between them and a way out."""
    outline, child = corridor.outline_parts(s, oid, "meshes/wardrobe.obj")
    slit = canvas(s, "ExitUI", 20, [
        ui(s, "DoorLeft", rect_tl(0, 0, 560, 720), [image("#050302f4")]),
        ui(s, "DoorRight", rect_tl(720, 0, 560, 720), [image("#050302f4")]),
        button(s, "Leave", rect_at(0.5, 0.0, 0, 70, 220, 64), "player.exit",
               [call({"id": oid}, "exitShkaf", type_name="shkafHide")], color="#3a0c10"),
    ])
    inside = obj(s, "InsideView", [
        comp("Camera", depth=2, fieldOfView=60, nearClipPlane=0.05, farClipPlane=40, clearFlags="SolidColor",
             backgroundColor="#040406"),
        comp("AudioListener"),
        comp("AudioSource", clip="sounds/night_heartbeat.wav", loop=True, playOnAwake=True, volume=0.6),
    ], [slit], pos=[0, 1.55, 0.05], active=False)
    o = obj(s, "Wardrobe", [
        comp("Animator", controller="anim/school_wardrobe.controller.json"),
        comp("AudioSource", clip="sounds/door_creak.wav", playOnAwake=False, spatialBlend=1.0, maxDistance=14),
        comp("BoxCollider", center=[0, 1.02, 0], size=[1.2, 2.05, 0.6]),
        comp("shkafHide", animator="#" + oid, aud="#" + oid), outline,
    ], [child, inside], pos=pos, rot=[0, yaw, 0], tag="Interactive", oid=oid)
    o["model"] = "models/wardrobe.glb"
    return o


def wardrobe_assets():
    swing = 105
    tracks_open = [("Wardrobe/DoorL", "rotation", [[0, 0, 0, 0], [0.4, 0, -swing, 0]]),
                   ("Wardrobe/DoorR", "rotation", [[0, 0, 0, 0], [0.4, 0, swing, 0]]),
                   ("InsideView", "active", [[0, 1]], True)]
    tracks_shut = [("Wardrobe/DoorL", "rotation", [[0, 0, 0, 0]]), ("Wardrobe/DoorR", "rotation", [[0, 0, 0, 0]]),
                   ("InsideView", "active", [[0, 0]], True)]
    tracks_closing = [("Wardrobe/DoorL", "rotation", [[0, 0, -swing, 0], [0.4, 0, 0, 0]]),
                      ("Wardrobe/DoorR", "rotation", [[0, 0, swing, 0], [0.4, 0, 0, 0]]),
                      ("InsideView", "active", [[0, 0]], True)]
    # Hidden inside, the doors stay ajar: the view looks out through a slit.
    clip("anim/school_wardrobe_shut.clip.json", 0.1, tracks_shut)
    clip("anim/school_wardrobe_open.clip.json", 0.4, tracks_open)
    clip("anim/school_wardrobe_closing.clip.json", 0.4, tracks_closing)
    corridor.door_states(["school_wardrobe_shut", "school_wardrobe_open", "school_wardrobe_closing"],
                         "anim/school_wardrobe.controller.json")


# ------------------------------------------------------------------------------------------ characters

MOBS = [  # id, model, kind flag, speed, chase radius, start
    ("teacher", "teacher", "uchilka", 2.5, 5.0, [0.0, F2, 10.0]),
    ("hungry", "hungry", "kurbo", 2.2, 5.0, [0.0, F2, 26.0]),
    ("dizevever", "dizevever", "dizevever", 2.0, 5.0, [7.0, F2, 26.0]),
]


def character_assets():
    for _, m, _, _, _, _ in MOBS:
        f = f"models/{m}.glb"
        controller(f"anim/school_{m}.controller.json", [], [("idle", f"{f}#idle"), ("run", f"{f}#run")], [],
                   default="idle")
        controller(f"anim/school_{m}_death.controller.json", [], [("scream", f"{f}#scream")], [], default="scream")
    # Wandering pupils: one of four walks, drawn at the start.
    for m in ("pupil_a", "pupil_b"):
        f = f"models/{m}.glb"
        params = [(f"walk{i}", "bool", False) for i in range(1, 5)]
        states = [("walk", f"{f}#walk")] + [(f"walk{i}", f"{f}#walk{i}") for i in range(1, 5)]
        trans = [{"from": "walk", "to": f"walk{i}", "conditions": [{"parameter": f"walk{i}", "mode": "If"}],
                  "duration": 0.2} for i in range(1, 5)]
        controller(f"anim/school_{m}.controller.json", params, states, trans, default="walk")
    # The dancer: a pause whose event asks for a dance, then one of the two dances.
    write_json_asset("anim/school_dance_wait.clip.json", {
        "name": "school_dance_wait", "length": 2.0, "loop": False, "tracks": [],
        "events": [{"time": 1.5, "method": "startDance"}]})
    f = "models/pupil_c.glb"
    controller("anim/school_dancer.controller.json", [("rand", "int", 0)],
               [("wait", "anim/school_dance_wait.clip.json"), ("dance", f"{f}#dance"), ("dance2", f"{f}#dance2")],
               [{"from": "wait", "to": "dance", "conditions": [{"parameter": "rand", "mode": "Equals", "threshold": 1}]},
                {"from": "wait", "to": "dance2",
                 "conditions": [{"parameter": "rand", "mode": "Equals", "threshold": 2}]}],
               default="wait")
    write_json_asset("anim/school_death_start.clip.json", {
        "name": "school_death_start", "length": 0.5, "loop": False, "tracks": [],
        "events": [{"time": 0.02, "method": "apply"}]})
    controller("anim/school_death.controller.json", [], [("start", "anim/school_death_start.clip.json")], [],
               default="start")
    controller("anim/school_ghost.controller.json", [], [("idle", "models/ghost.glb#idle")], [], default="idle")
    controller("anim/school_figure_idle.controller.json", [], [("idle", "models/pupil_c.glb#idle")], [],
               default="idle")
    # A lamp that swings on its cable and creaks at the end of each swing.
    write_json_asset("anim/school_lamp_swing.clip.json", {
        "name": "school_lamp_swing", "length": 4.0, "loop": True,
        "tracks": [{"path": "", "property": "rotation",
                    "keys": [[0, 0, 0, 14], [1, 0, 0, 0], [2, 0, 0, -14], [3, 0, 0, 0], [4, 0, 0, 14]]}],
        "events": [{"time": 0.05, "method": "audPlay"}, {"time": 2.05, "method": "audPlay"}]})
    controller("anim/school_lamp.controller.json", [], [("swing", "anim/school_lamp_swing.clip.json")], [],
               default="swing")


def mob(s, oid, m, kind, speed, radius, pos):
    return model(s, oid.capitalize(), m + ".glb", pos, 0, tag="mob", oid=oid, components=[
        comp("Animator", controller=f"anim/school_{m}.controller.json"),
        comp("NavMeshAgent", speed=speed, angularSpeed=400, acceleration=14, radius=0.4, height=2.0),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("CapsuleCollider", isTrigger=True, radius=0.45, height=1.9, center=[0, 0.95, 0]),
        comp("TypeMob", **{kind: True}),
        comp("AI_UCH", targetDist=radius, animator="#" + oid),
        audio("sounds/night_steps.wav", volume=0.7, loop=True, play=True, spatial=1.0, max_distance=16),
    ])


def waypoints(s):
    pts = [(0, F2, 4), (10, F2, 6), (0, 0, 4), (0, 0, 18), (0, 0, 32), (7, 0, 15), (-6, 0, -5), (6, 0, -5),
           (0, F2, 18), (0, F2, 32), (7, F2, 24), (0, LANDING_Y, 42.8),
           # Deep in classrooms 1A and 2A, behind their doors (a point counts as reached 5 m away).
           (-9, 0, DOOR_Z), (-9, F2, DOOR_Z)]
    return group(s, "Waypoints", [obj(s, "Wayp", [], pos=p, tag="wayp") for p in pts])


def wanderers(s):
    out = []
    for m, pts in (("pupil_a", [(4, 0, 5.8), (10, 0, 5.8), (7, 0, 19), (3.5, 0, 15.5)]),
                   ("pupil_b", [(-9, 0, -8), (6, 0, -8), (6, 0, -2), (-8, 0, -2)])):
        ids = []
        marks = []
        for p in pts:
            mk = obj(s, "WalkPoint", [], pos=p)
            marks.append(mk)
            ids.append("#" + mk["id"])
        oid = s.uid(m)
        out.append(model(s, m.replace("_", "").capitalize(), m + ".glb", list(pts[0]), 0, oid=oid, components=[
            comp("Animator", controller=f"anim/school_{m}.controller.json"),
            comp("NavMeshAgent", speed=0.9, angularSpeed=200, radius=0.35, height=1.6),
            comp("AI_Pechka", nav="#" + oid, waypoints=ids),
            comp("randomAnimation", animatorVarrow="#" + oid),
        ]))
        out += marks
    dancer = s.uid("dancer")
    out.append(model(s, "Dancer", "pupil_c.glb", [-9.5, F2, 25], 90, oid=dancer, components=[
        comp("Animator", controller="anim/school_dancer.controller.json"),
        comp("randomDance", danceAnim="#" + dancer),
    ]))
    out.append(point_light(s, "DancerLight", [-8.5, F2 + 2.6, 25], "#6040c0", intensity=0.6, rng=5))
    return out


def ghosts(s):
    out = []
    for pos, radius in (([-7, 1.6, 8], 4), ([-7, F2 + 1.7, 22], 5), ([18, 2.5, -22], 7)):
        fig = s.uid("ghostFigure")
        figure = model(s, "GhostFigure", "ghost.glb", [0, 0, 0], 0, oid=fig, scale=0.8,
                       components=[comp("Animator", controller="anim/school_ghost.controller.json")])
        home = obj(s, "Ghost", [comp("Ghost", ghostSpeed=1.4, rotationSpeed=1.5, flyingRadius=radius,
                                     attackRadius=6, nextPointTime=[2, 5], ghost="#" + fig)],
                   [figure, point_light(s, "GhostGlow", [0, 1.2, 0], "#6080ff", intensity=0.4, rng=3.5)], pos=pos)
        out.append(home)
    return out


def screamers(s):
    """Scares off in the scene; one of them is switched on at the start."""
    a = group(s, "ScareWindowFigure", [
        model(s, "Figure", "teacher.glb", [0, F2, 35.2], 180,
              components=[comp("Animator", controller="anim/school_teacher.controller.json")]),
        spot_light(s, "Backlight", [0, F2 + 2.8, 35.6], [70, 180, 0], "#ff3020", intensity=1.4, rng=6, angle=40),
    ], active=False)
    b = group(s, "ScareLibrarySheet", [
        model(s, "Sheet", "boo.glb", [-11, F2, 18], 90),
        point_light(s, "SheetLight", [-10.5, F2 + 1.5, 18], "#b0c0ff", intensity=0.5, rng=4),
    ], active=False)
    c = group(s, "ScareHoodedChild", [
        model(s, "Child", "pupil_c.glb", [-11, 0, 25], 90,
              components=[comp("Animator", controller="anim/school_figure_idle.controller.json")]),
        point_light(s, "ChildEyes", [-10.6, 1.5, 25], "#40ff60", intensity=0.3, rng=2.5),
    ], active=False)
    picker = obj(s, "Screamers", [comp("randScreamer", screamers=["#" + a["id"], "#" + b["id"], "#" + c["id"]])])
    return [a, b, c, picker]


# ------------------------------------------------------------------------------------------ grounds

def terrain_assets():
    n = 65
    size = 200.0
    heights = []
    for j in range(n):
        for i in range(n):
            x = -100 + size * i / (n - 1)
            z = -110 + size * j / (n - 1)
            dx = max(0.0, abs(x) - 48)
            dz = max(0.0, -52 - z, z - 68)
            d = math.hypot(dx, dz)
            h = 0.0 if d <= 0 else min(0.45, d / 60) * (0.75 + 0.25 * math.sin(x * 0.13) * math.cos(z * 0.11))
            heights.append(round(max(0.0, h), 4))
    rnd = random.Random(7)
    trees = []
    while len(trees) < 170:
        x, z = rnd.uniform(-95, 95), rnd.uniform(-105, 85)
        inside_yard = abs(x) < 40 and -45 < z < 60
        near_school = X0 - 6 < x < X1 + 6 and Z0 - 8 < z < STAIR_Z1 + 6
        on_path = abs(x) < 5 and -45 < z < Z0
        if near_school or on_path or (inside_yard and rnd.random() < 0.75):
            continue
        trees.append({"position": [round((x + 100) / size, 4), 0, round((z + 110) / size, 4)],
                      "widthScale": round(rnd.uniform(0.8, 1.4), 2), "heightScale": round(rnd.uniform(0.9, 1.6), 2),
                      "rotation": round(rnd.uniform(0, 6.28), 2), "prototypeIndex": 0 if rnd.random() < 0.6 else 1})
    write_json_asset("terrains/school.json", {
        "size": [size, 20, size], "heightmapResolution": n, "heights": heights,
        "colors": {"low": "#26301f", "high": "#3c4030", "steep": "#3a3228"},
        "treePrototypes": [{"prefab": "#schoolPine"}, {"prefab": "#schoolBareTree"}],
        "treeInstances": trees})


def grounds(s):
    out = [
        obj(s, "Terrain", [comp("Terrain", terrainData="terrains/school.json", treeDistance=150)],
            pos=[-100, -0.03, -110], oid="schoolTerrain"),
        obj(s, "YardGround", [comp("BoxCollider", size=[90, 1, 115], center=[0, -0.5, 7.5])]),
        box(s, "Path", [0, 0.005, -27.5], [3.2, 0.01, 35], "#3a3632"),
        box(s, "Steps", [0, 0.08, Z0 - 1.0], [4.0, 0.16, 2.0], "#5a5650"),
    ]
    # The fence round the yard: invisible walls with posts and rails to see, the gate in the south side.
    fence = []
    for x0, x1, z0, z1 in ((-40, -2, -45, -45), (2, 40, -45, -45), (-40, 40, 60, 60), (-40, -40, -45, 60),
                           (40, 40, -45, 60)):
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        sx, sz = max(0.2, x1 - x0), max(0.2, z1 - z0)
        fence.append(obj(s, "FenceWall", [comp("BoxCollider", size=[sx, 3, sz], center=[0, 1.5, 0])], pos=[cx, 0, cz]))
        fence.append(box(s, "Rail", [cx, 1.5, cz], [sx if sz < 1 else 0.06, 0.06, sz if sx < 1 else 0.06],
                         "#2a2a2c"))
        fence.append(box(s, "Rail", [cx, 0.4, cz], [sx if sz < 1 else 0.06, 0.06, sz if sx < 1 else 0.06],
                         "#2a2a2c"))
        length = max(sx, sz)
        for k in range(int(length // 5) + 1):
            t = k * 5 / length if length > 0 else 0
            px, pz = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
            fence.append(box(s, "Post", [px, 0.9, pz], [0.08, 1.8, 0.08], "#2a2a2c"))
    out.append(group(s, "Fence", fence))
    gate = [box(s, "GatePost", [-2.2, 1.3, -45], [0.3, 2.6, 0.3], "#3a3a3c"),
            box(s, "GatePost", [2.2, 1.3, -45], [0.3, 2.6, 0.3], "#3a3a3c"),
            box(s, "GateLeaf", [-3.1, 1.0, -45.9], [0.05, 2.0, 1.8], "#2a2a2c"),
            point_light(s, "GateLamp", [0, 3.0, -44.5], "#ffb060", intensity=0.8, rng=9)]
    out.append(group(s, "Gate", gate))
    return out


def street(s):
    """What only the outside shows: street lamps and benches (hidden while the player is inside)."""
    parts = []
    for z in (-18, -32):
        for x in (-4, 4):
            parts.append(box(s, "LampPost", [x, 1.8, z], [0.12, 3.6, 0.12], "#2a2a2c"))
            parts.append(box(s, "LampHead", [x, 3.65, z], [0.4, 0.12, 0.4], "#ffcf80", flags=("emissive",)))
            parts.append(point_light(s, "StreetLight", [x, 3.4, z], "#ffb860", intensity=0.8, rng=10))
    parts.append(box(s, "Bench", [-6, 0.45, -25], [0.5, 0.08, 2.0], "#4a3a2a", collider=True))
    parts.append(model(s, "Tree", "tree_bare.glb", [-9, 0, -14], 30))
    return group(s, "Street", parts, oid="street")


# ------------------------------------------------------------------------------------------ UI

def death_screen(s, oid, key, figure_model, color):
    """A death: the killer lunging at a camera under the school, and the screen to try again or leave."""
    view = obj(s, "View", [comp("Camera", depth=20, fieldOfView=55, nearClipPlane=0.05, farClipPlane=20,
                                clearFlags="SolidColor", backgroundColor="#050000"), comp("AudioListener")],
               pos=[0, 1.55, -1.6])
    fig = s.uid(oid + "Figure")
    killer = model(s, "Killer", figure_model + ".glb", [0, 0, 0], 180, oid=fig, components=[
        comp("Animator", controller=f"anim/school_{figure_model}_death.controller.json")])
    screen = death_canvas(s, key, oid + "Canvas", holder=oid)
    # At the start of its clip the death hides both players' HUDs and objectives (the body is gone).
    hide = ["#stage0Rig/HUD", "#stage1Rig/HUD", "#stage0Objectives", "#stage1Objectives"]
    return obj(s, "Death_" + oid, [comp("ButtonsGOver"), comp("loadScene"),
                                   audio("sounds/scream_shriek.wav", volume=1.0, play=True),
                                   comp("Animator", controller="anim/school_death.controller.json"),
                                   comp("ObjectSwitch", hide=hide)],
               [view, killer, point_light(s, "Red", [0, 2.2, -0.8], color, intensity=1.6, rng=5), screen],
               pos=[0, -100, 0], active=False, oid=oid)


def death_canvas(s, key, oid, holder=None, active=True):
    holder = holder or oid
    return canvas(s, "DeathScreen", 60, [
        ui(s, "Shade", rect_fill(), [image("#2a0000a0", raycast=True)]),
        label(s, "Title", rect_at(0.5, 0.5, 0, 110, 1000, 120), key, size=44, bold=True, color="#f0d0c0"),
        button(s, "Restart", rect_at(0.5, 0.5, 0, -40, 320, 62), "player.restart",
               [call({"id": holder}, "restartLevel", type_name="ButtonsGOver")], color="#5a0e12"),
        button(s, "BackToMenu", rect_at(0.5, 0.5, 0, -120, 320, 62), "common.backToMenu",
               [call({"id": holder}, "loadsc", type_name="loadScene")], color="#2a0a0c"),
    ], active=active, oid=oid)


def test_panel(s):
    """The arithmetic test: three sums against one bar, three answer buttons and a way out by video."""
    root = "kontroxa"
    sums = []
    xs = [-240, -120, 0, 120, 240]
    names = ["Count1", "Znak1", "Count2", "Znak2", "Count3"]
    for x, n in zip(xs, names):
        sums.append(number(s, n, rect_at(0.5, 0.5, x, 60, 110, 90), "0", size=60, bold=True, color="#f4ecd8",
                           oid="test" + n))
    sums.append(number(s, "Equals", rect_at(0.5, 0.5, 350, 60, 110, 90), "= ?", size=52, color="#c8b890"))
    answers = []
    for i in range(3):
        answers.append(button(s, f"Answer{i}", rect_at(0.5, 0.5, -230 + i * 230, -90, 200, 80), None,
                              [call({"id": root}, "otvet", i, type_name="Kontrolnaya")], color="#24343a", size=36,
                              children=[]))
        # The answer labels are numbers the test writes: no text key.
        cap = answers[-1]["children"][0]
        cap["id"] = f"testAnswer{i}"
        cap["components"] = [c for c in cap["components"] if c["type"] != "TextLocalization"]
        cap["components"][1]["text"] = "0"
    bar = ui(s, "TimerFill", rect_fill(4), [image("#c83030", imageType="Filled", fillMethod="Horizontal",
                                                  fillAmount=1.0)], oid="testTimer")
    card = panel(s, "Card", rect_at(0.5, 0.5, 0, 0, 860, 480), "#101418", [
        label(s, "Title", rect_at(0.5, 1.0, 0, -40, 820, 52), "day.test.title", size=22, bold=True,
              color="#f0c8a0"),
        label(s, "SumCaption", rect_at(0.5, 1.0, -40, -94, 200, 36), "day.test.sum", size=20, color="#b8b0a0"),
        number(s, "Number", rect_at(0.5, 1.0, 60, -94, 60, 36), "1", size=24, bold=True, color="#f0e0c0",
               oid="testNumber"),
        ui(s, "TimerBar", rect_at(0.5, 1.0, 0, -134, 700, 22), [image("#30100ee0", "gen:rounded",
                                                                       imageType="Sliced")], [bar]),
        *sums, *answers,
        label(s, "Galka", rect_at(0.5, 0.5, 390, -90, 70, 70), "day.test.right", size=54, bold=True,
              color="#60e070", active=False, oid="testGalka"),
        button(s, "Video", rect_at(0.5, 0.0, 0, 40, 420, 52), "day.test.video",
               [call({"id": "ads"}, "ShowRewardAds", "primer", type_name="RewardDeal")], color="#3a2a10", size=20),
    ])
    pass_sound = obj(s, "PassSound", [audio("gen:sweep:440:880:0.5:amp=0.3:r=0.2")], oid="testPass")
    c = canvas(s, "TestPanel", 40, [ui(s, "Shade", rect_fill(), [image("#000000a8", raycast=True)]), card,
                                    pass_sound], active=False, oid=root, group={"alpha": 0})
    c["components"].append(comp(
        "Kontrolnaya", count1="#testCount1", znak1="#testZnak1", count2="#testCount2", znak2="#testZnak2",
        count3="#testCount3", timerImage="#testTimer", result_text=[f"#testAnswer{i}" for i in range(3)],
        number_text="#testNumber", galka="#testGalka", canvgr="#" + root, aud="#testPass"))
    return c


def level_ui(s):
    return canvas(s, "LevelUI", 5, [
        ui(s, "KeyIcon", rect_tl(24, 76, 48, 28), [image("#d8b24a", "gen:rounded", imageType="Sliced")],
           active=False, oid="keyIcon"),
        label(s, "LockedHint", rect_at(0.5, 0.5, 0, 90, 600, 60), "player.locked", size=28, bold=True,
              color="#e8c0a0", active=False, oid="lockedHint"),
    ])


# ------------------------------------------------------------------------------------------ stages

OBJECTIVES = [  # key, target position, arrival distance
    ("day.obj1", [7.0, 1.0, 11.0], 3.0),
    ("day.obj2", [7.0, F2 + 1.0, 20.5], 3.0),
    ("day.obj3", [0.0, 1.0, Z0 - 1.0], 2.5),
    ("day.obj4", [0.0, 1.0, -45.0], 3.0),
]


def objective(s, st, index, rig):
    key, target, near = OBJECTIVES[index]
    tgt = obj(s, "Target", [], pos=target, oid=f"{st}Target{index}")
    marker_id = f"{st}Marker{index}"
    marker = ui(s, "Marker", rect_at(0.5, 0.5, 0, 0, 34, 34), [
        image("#ffd040e0", "gen:circle"),
        comp("Waypoint", player=f"#{rig}/Player1", target="#" + tgt["id"], cam=f"#{rig}/Player1/Head",
             closeEnoughDist=near, destr=True),
    ], [number(s, "Distance", rect_at(0.5, 0.5, 0, -32, 140, 28), "", size=18, bold=True, color="#ffe6a0")],
        oid=marker_id)
    hint = label(s, "Objective", rect_tl(340, 18, 600, 44), key, size=22, bold=True, color="#f0dca8")
    return group(s, f"Objective{index + 1}", [marker, hint, tgt], active=False, oid=f"{st}Obj{index}")


def zone(s, name, center, size, comps, layer=2):
    return obj(s, name, [comp("BoxCollider", isTrigger=True, size=size), *comps], pos=center, layer=layer)


def stage(s, st, first, rig_pos, rig_yaw):
    rig = f"{st}Rig"
    objs = [objective(s, st, i, rig) for i in range(len(OBJECTIVES))]
    objs[first]["active"] = True
    hp = {"kontroxa": "#kontroxa", "auich": "#teacher", "uchDeathPref": "#deathTeacher",
          "pertDeathPref": "#deathDizevever", "kurboDeathPref": ["#deathHungry"], "canvDeath": "#deathHungryScreen"}
    player = {"id": rig, "instance": "kitRig", "transform": {"position": rig_pos, "rotation": [0, rig_yaw, 0]},
              "set": {"Player1:HPDruzhok": hp}}
    ref = lambda i: "#" + objs[i]["id"]
    steps = []
    # Each zone moves the objectives on: the reached one off, the next one on.
    if first == 0:
        steps.append(zone(s, "CanteenReached", [7, 1.2, 11], [6, 2.4, 6],
                          [comp("otcr", obj=[ref(1)]), comp("podbor", obj=[ref(0)])]))
    steps.append(zone(s, "ClassReached", [7, F2 + 1.2, 20.5], [6, 2.4, 10],
                      [comp("otcr", obj=[ref(2)]), comp("podbor", obj=[ref(0), ref(1)])]))
    steps.append(zone(s, "OutOfTheSchool", [0, 1.2, Z0 - 2.5], [6, 2.4, 3],
                      [comp("otcr", obj=[ref(3)]), comp("podbor", obj=[ref(0), ref(1), ref(2)])]))
    intro = None
    if first == 0:
        intro = label(s, "Intro", rect_at(0.5, 0.5, 0, 150, 900, 90), "day.hint.start", size=24, color="#e8d8c0",
                      extra=[comp("destroyTimer", destTime=8.0)])
    ui_canvas = canvas(s, "Objectives", 8, [o for o in objs] + ([intro] if intro else []), oid=st + "Objectives")
    return group(s, "Stage0" if first == 0 else "Stage1", [player, ui_canvas, *steps], active=False, oid=st)


# ------------------------------------------------------------------------------------------ the scene

def lang_keys():
    en = {
        "day.hint.start": "You fell asleep after class. The school is dark now, and something walks its corridors. "
                          "Hide in a wardrobe if it sees you.",
        "day.obj1": "Find the canteen",
        "day.obj2": "Go upstairs to classroom 2C for your bag",
        "day.obj3": "Get out through the front doors",
        "day.obj4": "Run to the school gate",
        "day.test.title": "The teacher caught you! Three sums before time runs out",
        "day.test.sum": "Sum",
        "day.test.right": "✓",
        "day.test.video": "Watch a video to pass the test",
        "day.death.teacher": "The teacher kept you after school. For ever.",
        "day.death.hungry": "The hungry one found you",
        "day.death.dizevever": "Dizevever caught you",
        "day.sign.canteen": "CANTEEN",
        "day.sign.stairs": "STAIRS",
        "day.sign.exit": "EXIT",
    }
    ru = {
        "day.hint.start": "Вы уснули после уроков. В школе уже темно, и по коридорам кто-то ходит. "
                          "Если вас заметят — прячьтесь в шкаф.",
        "day.obj1": "Найдите столовую",
        "day.obj2": "Поднимитесь в кабинет 2В за портфелем",
        "day.obj3": "Выйдите через главный вход",
        "day.obj4": "Бегите к школьным воротам",
        "day.test.title": "Учительница поймала вас! Три примера, пока не кончилось время",
        "day.test.sum": "Пример",
        "day.test.right": "✓",
        "day.test.video": "Посмотреть видео и сдать",
        "day.death.teacher": "Учительница оставила вас после уроков. Навсегда.",
        "day.death.hungry": "Голодный нашёл вас",
        "day.death.dizevever": "Дизевевер поймал вас",
        "day.sign.canteen": "СТОЛОВАЯ",
        "day.sign.stairs": "ЛЕСТНИЦА",
        "day.sign.exit": "ВЫХОД",
    }
    for lang, table in (("en", en), ("ru", ru)):
        merge_texts(os.path.join(ASSETS, "lang", lang + ".json"), table)


def merge_texts(path, table):
    """Puts the keys into a text table by editing its lines: a key it has keeps its place, new keys go at
    the end as one group (the tables are grouped by blank lines and edited by hand too)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().rstrip().split("\n")
    assert lines[-1] == "}"
    body = lines[:-1]
    new = []
    for key, text in table.items():
        entry = "  " + json.dumps(key, ensure_ascii=False) + ": " + json.dumps(text, ensure_ascii=False)
        at = [i for i, l in enumerate(body) if l.lstrip().startswith(json.dumps(key) + ":")]
        if at:
            comma = "," if body[at[0]].rstrip().endswith(",") else ""
            body[at[0]] = entry + comma
        else:
            new.append(entry)
    if new:
        last = max(i for i, l in enumerate(body) if l.strip())
        if not body[last].rstrip().endswith(","):
            body[last] = body[last].rstrip() + ","
        body += [""] + [e + "," for e in new[:-1]] + [new[-1]]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(body + ["}"]) + "\n")


def door_assets():
    """The second leaf of a double door hangs on the other jamb: it swings the other way to open to the same
    side as the first."""
    swing = 100
    clip("anim/school_door_mirror_shut.clip.json", 0.1, [("", "rotation", [[0, 0, 0, 0]])])
    clip("anim/school_door_mirror_open.clip.json", 0.5, [("", "rotation", [[0, 0, 0, 0], [0.5, 0, swing, 0]])])
    clip("anim/school_door_mirror_closing.clip.json", 0.5, [("", "rotation", [[0, 0, swing, 0], [0.5, 0, 0, 0]])])
    corridor.door_states(["school_door_mirror_shut", "school_door_mirror_open", "school_door_mirror_closing"],
                         "anim/school_door_mirror.controller.json")


def mob_doors(s, room, oid, centre, yaw, opener="triggerMobDoor"):
    """A double door the mobs open: two leaves meeting in the middle of a 2 m doorway (local x from -1 to 1),
    both swinging to local +z, and a zone on either side that opens both when a mob walks in. The player
    uses each leaf on its own. Each leaf is a kinematic body: it moves, and the navmesh is baked from the
    static colliders only, so a closed leaf leaves the way through the doorway on the mesh."""
    leaves = []
    for side, (x, leaf_yaw) in (("L", (-1.0, 0)), ("R", (1.0, 180))):
        frame = corridor.door(s, "Door" + room + side, oid + side, [x, 0, 0], leaf_yaw, "Door")
        leaf = frame["children"][0]
        leaf["components"].append(comp("Rigidbody", isKinematic=True, useGravity=False))
        if side == "R":
            next(c for c in leaf["components"] if c["type"] == "Animator")["controller"] = \
                "anim/school_door_mirror.controller.json"
        leaves.append(frame)
    # The transom is only seen: a collider there would lower the doorway for the navmesh again.
    transom = box(s, "Transom", [0, (2.1 + DOOR_H) / 2, 0], [2.0, DOOR_H - 2.1, 0.04], "#3a4650")
    field = "doorScript" if opener == "triggerMobDoor" else "doorscript"
    openers = [comp(opener, **{field: f"#{oid}{side}"}) for side in "LR"]
    zones = [zone(s, "MobDoorZoneIn", [0, 1.2, 1.0], [2.4, 2.4, 1.6], openers),
             zone(s, "MobDoorZoneOut", [0, 1.2, -0.5], [2.4, 2.4, 0.8], [dict(c) for c in openers])]
    return group(s, "Doors" + room, leaves + [transom] + zones, pos=centre, rot=[0, yaw, 0])


def sign(s, key, pos, yaw, color="#c8d0c0"):
    return obj(s, "Sign", [comp("TextMesh", text="", fontSize=48, characterSize=0.06, anchor="MiddleCenter",
                                alignment="Center", color=color), comp("MeshTextLocalization", key=key)],
               pos=pos, rot=[0, yaw, 0])


def school_scene():
    s = SchoolScene("Day")
    s.includes.append("scenes/templates/kit_rig.json")
    corridor.write_assets()
    wardrobe_assets()
    door_assets()
    character_assets()
    terrain_assets()
    s.templates = [
        {"id": "schoolPine", "name": "Pine", "model": "models/tree_pine.glb", "components": []},
        {"id": "schoolBareTree", "name": "BareTree", "model": "models/tree_bare.glb", "components": []},
    ]

    # Doors: double doors the mobs open to classrooms 1A and 2A and to the back stairs on both floors, an
    # ordinary one to the storeroom, a key door to classroom 1B.
    doors = [
        mob_doors(s, "1A", "door1A", [-CW + 0.04, 0, DOOR_Z], -90),
        corridor.door(s, "Door1B", "door1B", [-CW + 0.04, 0, 21.0], -90, "DoorKey",
                      {"podskazka": "#lockedHint", "iconKey": "#keyIcon"}),
        mob_doors(s, "2A", "door2A", [-CW + 0.04, F2, DOOR_Z], -90),
        # The stairwell's doors swing out into the corridors (the flights start right behind them).
        mob_doors(s, "Stairs1", "doorStairs1", [0.9, 0, STAIR_DOOR_Z], 180, "autoDoorScript"),
        mob_doors(s, "Stairs2", "doorStairs2", [-0.9, F2, STAIR_DOOR_Z], 180, "autoDoorScript"),
        corridor.door(s, "DoorStore", "doorStore", [CW - 0.04, 0, 26.0], 90, "Door"),
    ]
    key_giver = obj(s, "KeyFound", [comp("GetKey", doorkey="#door1B")], active=False, oid="keyFound")
    outline, child = corridor.outline_parts(s, "classKey", "prim:cube")
    key = obj(s, "Key", [
        comp("MeshFilter", mesh="prim:cube"), comp("MeshRenderer", materials=[mat("#d8b24a", "emissive")]),
        comp("BoxCollider"),
        comp("objTakeInteractive", otcr=["#keyFound", "#keyIcon"], podbor=["#classKey"]), outline,
    ], [child], pos=[9.0, 0.8, 17.0], rot=[0, 30, 0], scale=[0.16, 0.04, 0.07], tag="Interactive", oid="classKey")

    rooms = (classroom(s, "Class1A", X0, -CW, 0, 15, 0) +
             classroom(s, "Class1B", X0, -CW, 15, 29, 0, dead_lamp=True) +
             classroom(s, "Class2A", X0, -CW, 0, 15, F2, "#b8c8d8") +
             classroom(s, "Class2C", CW, X1, 13, 29, F2, "#d8c8a8") + canteen(s) + tray(s))
    library = [box(s, "Shelf", [-11.3, F2 + 1.1, z], [0.6, 2.2, 2.6], "#3a2a20", collider=True)
               for z in (17.5, 21.0, 25.0)]
    library += [box(s, "Shelf", [x, F2 + 1.1, 26.8], [2.2, 2.2, 0.5], "#3a2a20", collider=True) for x in (-8, -5)]
    library += ceiling_lamp(s, [-7, ROOF - 0.02, 22], "#b0a0ff", 0.35, 7)
    # Floor 2's east room by the front stairs: old furniture stored out of the way of the doors.
    east_room = [model(s, "Desk", "desk.glb", [x, F2, 11.0], 180, collider=([1.2, 0.78, 0.6], [0, 0.39, 0]))
                 for x in (4.0, 5.4, 6.8)]
    east_room += [model(s, "Desk", "desk.glb", [x, F2 + 0.78, 11.0], 0) for x in (4.7, 6.1)]
    east_room += [model(s, "Chair", "chair.glb", [3.2 + 0.5 * i, F2, 2.0], 40 * i) for i in range(5)]
    east_room += [box(s, "Piano", [11.2, F2 + 0.65, 10.0], [0.6, 1.3, 1.6], "#1a1410", collider=True)]
    east_room += ceiling_lamp(s, [7, ROOF - 0.02, 7], "#c0b0a0", 0.35, 8)
    store = [box(s, "Boxes", [10.5, 0.4, 23.5], [1.2, 0.8, 1.2], "#6a5a40", collider=True),
             box(s, "Mop", [9.0, 0.7, 27.8], [0.06, 1.4, 0.06], "#8a8a60")]
    store_light = point_light(s, "StoreLight", [10, 2.8, 25], "#e0c890", intensity=0.5, rng=5, active=False)
    store_zone = zone(s, "StoreLightZone", [7, 1.2, 25], [9.6, 2.4, 7.6], [comp("otcr11", obj="#" + store_light["id"])])

    corridor_lights = []
    for z, dead in ((3, False), (11, True), (19, False), (27, False), (34, True)):
        corridor_lights += ceiling_lamp(s, [0, F2 - SLAB - 0.02, z], "#c0d8c4", 0.6, 8, dead=dead)
    for z, dead in ((4, False), (13, False), (22, True), (31, False)):
        corridor_lights += ceiling_lamp(s, [0, ROOF - 0.02, z], "#b0c8d8", 0.5, 8, dead=dead)
    hall_lights = ceiling_lamp(s, [-6, F2 - SLAB - 0.02, -5], "#d8d0b0", 0.55, 9) + \
        ceiling_lamp(s, [3, F2 - SLAB - 0.02, -5], "#d8d0b0", 0.45, 9, dead=True) + \
        [point_light(s, "DoorGlow", [0, 2.4, Z0 + 0.8], "#ff9a60", intensity=0.7, rng=7)]
    # A lamp swinging over the landing, creaking as it goes.
    swing_id = s.uid("swingLamp")
    swing = obj(s, "SwingLamp", [
        comp("Animator", controller="anim/school_lamp.controller.json"),
        comp("randSoundPlay", aud="#" + swing_id, clips=["sounds/door_creak.wav", "gen:sweep:300:240:0.5:amp=0.12"]),
        audio(volume=0.35, spatial=1.0, max_distance=14),
    ], [box(s, "Cable", [0, -0.6, 0], [0.02, 1.2, 0.02], "#202020"),
        box(s, "Shade", [0, -1.25, 0], [0.4, 0.12, 0.4], "#d8d0a0", flags=("emissive",)),
        point_light(s, "SwingLight", [0, -1.5, 0], "#e0d0a0", intensity=0.6, rng=6)],
        pos=[0, ROOF, 39.0], oid=swing_id)
    rotating_cam = obj(s, "SecurityCamera", [comp("rotatecamera")], [
        box(s, "Body", [0, 0, 0.15], [0.18, 0.14, 0.35], "#d0d0d0"),
        box(s, "Led", [0, 0.05, 0.33], [0.03, 0.03, 0.02], "#ff2020", flags=("emissive",))],
        pos=[0, F2 - 0.45, -1.0])
    # The hall's monitor shows the stair camera while someone is in the hall.
    # The hall's feed watches the gate (the way out) while someone is in the hall.
    cctv = obj(s, "GateCamera", [comp("Camera", enabled=False, depth=-5, fieldOfView=60, farClipPlane=60,
                                      clearFlags="SolidColor", backgroundColor="#000000",
                                      targetTexture="rt:256x144:schoolcctv")],
               pos=[-5.0, 4.0, -46.0], rot=look_rotation([-5.0, 4.0, -46.0], [0, 0.5, -30]), oid="stairCam")
    # The feed shows in the corner of the screen (there are no world-space canvases) while in the hall.
    monitor = canvas(s, "HallMonitor", 6, [
        ui(s, "Frame", rect_tl(24, 86, 264, 152), [image("#0a0a0ae0", "gen:rounded", imageType="Sliced")], [
            ui(s, "Feed", rect_fill(4), [comp("RawImage", texture="rt:256x144:schoolcctv", color="#d8e8d0",
                                              raycastTarget=False)]),
            number(s, "Rec", rect_tl(8, 6, 80, 20), "● CAM 1", size=14, bold=True, color="#ff5050",
                   align="UpperLeft")])], active=False, oid="hallMonitor")
    cam_on = zone(s, "HallCamZone", [0, 1.2, -5], [23, 2.4, 9.5], [comp("otrcPodbCam", otcrCam=["#stairCam"]),
                                                                  comp("otcr11", obj="#hallMonitor")])
    cam_off = zone(s, "CorridorCamZone", [0, 1.2, 4], [3.8, 2.4, 6], [comp("otrcPodbCam", podbrCam=["#stairCam"])])

    # Cloakroom wardrobes in the hall, more upstairs and in the canteen.
    wardrobes = [wardrobe(s, "wardrobeHall1", [-11.4, 0, -8.0], 90), wardrobe(s, "wardrobeHall2", [-11.4, 0, -6.0], 90),
                 wardrobe(s, "wardrobeHall3", [-11.4, 0, -4.0], 90), wardrobe(s, "wardrobe2A", [-3.0, F2, 2.0], 0),
                 wardrobe(s, "wardrobeCorr2", [-1.6, F2, 16.0], 90), wardrobe(s, "wardrobeCanteen", [11.4, 0, 18.5], -90)]
    # A locker's back is its origin: they stand against the wall's face.
    locker_rows = (lockers(s, CW - 0.1, 27.0, 34.5, 0, -90) + lockers(s, -CW + 0.1, 30.0, 34.8, 0, 90) +
                   lockers(s, CW - 0.1, 6.5, 12.0, F2, -90) + lockers(s, CW - 0.1, 23.0, 34.8, F2, -90))
    # A text mesh reads from the side its object faces away from: each sign turns its back to the wall.
    signs = [sign(s, "day.sign.canteen", [CW - 0.12, 2.9, 10.5], 90), sign(s, "day.sign.stairs", [0.9, 3.0, STAIR_DOOR_Z - 0.12], 0),
             sign(s, "day.sign.exit", [0, 2.85, Z0 + 0.2], 180, "#60ff70"),
             box(s, "ExitLight", [0, 2.72, Z0 + 0.2], [0.9, 0.22, 0.05], "#103010", flags=("emissive",))]
    hall = [box(s, "Bench", [-7, 0.45, -9.3], [2.4, 0.08, 0.4], "#5a4634", collider=True)]
    hall += [box(s, "NoticeBoard", [-7, 1.7, -0.13], [2.4, 1.2, 0.05], "#6a5030")]

    # The school: mobs patrol and chase inside it; the optimisation zone hides the street while inside.
    inside = [X0, 0, Z0, X1, ROOF, STAIR_Z1 + 0.2]
    bcenter = [(inside[0] + inside[3]) / 2, 0, (inside[2] + inside[5]) / 2]
    bsize = [inside[3] - inside[0], ROOF, inside[5] - inside[2]]
    school_zone = obj(s, "SchoolZone", [comp("BoxCollider", isTrigger=True, size=bsize, center=[0, ROOF / 2, 0]),
                                        comp("staySchoolTrigger")], pos=bcenter, layer=2)
    optimise = obj(s, "InsideZone", [
        comp("BoxCollider", isTrigger=True, size=[bsize[0] - 0.6, ROOF, bsize[2] - 0.6], center=[0, ROOF / 2, 0]),
        comp("ObjectOptimize", objFalse=["#street"], objTrue=["#schoolLights"], bterr=True),
        comp("OptimezeTriggChek")],
        pos=bcenter, layer=2)
    first_upstairs = zone(s, "FirstTimeUpstairs", [10, F2 + 1.2, -0.3], [3.8, 2.4, 2.2],
                          [comp("otcrPlayer", otcr=["#runningChild"], podbor=[])], layer=0)
    running_child = group(s, "RunningChild", [
        model(s, "Child", "pupil_c.glb", [0, F2, 2.5], 0,
              components=[comp("Animator", controller="anim/school_figure_idle.controller.json")]),
        point_light(s, "Glow", [0, F2 + 1.4, 3.0], "#50ff70", intensity=0.35, rng=3)], active=False,
        oid="runningChild")
    checkpoints = [
        zone(s, "Checkpoint1", [10, F2 + 1.2, -0.3], [3.8, 2.4, 2.2], [comp("saveTrigger", indexSave=1)]),
        zone(s, "Checkpoint2", [0, 1.2, Z0 - 2.5], [6, 2.4, 3], [comp("saveTrigger", indexSave=2)]),
        zone(s, "Exit", [0, 1.2, -45.5], [4.2, 2.4, 2], [comp("LoadLevelTrig", sceneIndex=2, customDaySceneIndex=0)]),
    ]
    sounds = [
        obj(s, "Music", [audio(volume=0.3, loop=True), comp("randomMusic", aud="#music", clips=[
            "gen:tone:55:24:sine:amp=0.22:a=4:r=4", "gen:sweep:70:46:24:amp=0.18:a=4:r=4",
            "gen:tone:41:24:saw:amp=0.08:a=5:r=5"])], oid="music"),
        obj(s, "ScareSounds", [audio(volume=0.9), comp("scrimerSound", krand=60, time1=20, time2=45, clips=[
            "sounds/scream_shriek.wav", "sounds/night_steps.wav", "sounds/door_creak.wav", "sounds/scream_growl.wav"])]),
        obj(s, "Whisper", [audio("gen:noise:3:5:amp=0.05:a=1:r=1.5", volume=0.5, loop=True, play=True, spatial=1,
                                 max_distance=10),
                           comp("soundRand", clips="sounds/night_heartbeat.wav")], pos=[-7, F2 + 1.5, 22]),
    ]
    settings = obj(s, "RenderSettings", [comp("RenderSettings", ambientLight=[0.1, 0.085, 0.12, 1], fog=True,
                                              fogColor=[0.11, 0.06, 0.08, 1], fogDensity=0.028)])
    dusk = directional_light(s, "Dusk", [12, 65, 0], "#ff8a50", intensity=0.6)
    terr_start = obj(s, "TreeStart", [comp("terrTreeTrigger", _terr="#schoolTerrain", streetobj="#street")])

    mobs = [mob(s, *m) for m in MOBS]
    deaths = [death_screen(s, "deathTeacher", "day.death.teacher", "teacher", "#ff3030"),
              death_screen(s, "deathHungry", "day.death.hungry", "hungry", "#ff6020"),
              death_screen(s, "deathDizevever", "day.death.dizevever", "dizevever", "#ff2040")]
    # The hungry one's death shows its scene and, separately, its death screen.
    hungry = deaths[1]
    hungry["children"] = [c for c in hungry["children"] if c.get("name") != "DeathScreen"]
    hungry_screen = obj(s, "DeathHungryScreen", [comp("ButtonsGOver"), comp("loadScene")],
                        [death_canvas(s, "day.death.hungry", s.uid("hungryCanvas"), holder="deathHungryScreen")],
                        active=False, oid="deathHungryScreen")

    s.objects = [
        obj(s, "Localization", [comp("Localization", englishTexts="lang/en.json", russianTexts="lang/ru.json")],
            oid="localization"),
        # First, so the live stage (and its player) is on before the mobs and wardrobes look for the player.
        obj(s, "GameManager", [comp("GameManager", lvlQst=["#stage0", "#stage1"])]),
        obj(s, "Ads", [comp("InitDeal"), comp("InitStart"), comp("RewardDeal")], oid="ads"),
        obj(s, "EventSystem", [comp("EventSystem")], oid="eventSystem"),
        settings, dusk, terr_start,
        group(s, "School", building_shell(s) + stairs(s) + front_stairs(s) + corridor_walls(s)),
        group(s, "Rooms", rooms + library + east_room + store + [store_light, store_zone] + hall + signs),
        group(s, "Lights", corridor_lights + hall_lights, oid="schoolLights"),
        group(s, "Grounds", grounds(s)), street(s),
        *doors, key_giver, key, *wardrobes, group(s, "Lockers", locker_rows),
        swing, rotating_cam, cctv, monitor, cam_on, cam_off,
        waypoints(s), *mobs, *wanderers(s), *ghosts(s), *screamers(s), running_child, first_upstairs,
        school_zone, optimise, *checkpoints, *sounds,
        stage(s, "stage0", 0, [0, 0.02, -6.0], 0),
        stage(s, "stage1", 1, [9.0, F2 + 0.02, 0.0], 0),
        level_ui(s), test_panel(s), *deaths, hungry_screen,
        pause_menu(s, False, button=(1, 1, -212, -20)),
    ]
    return s


def hall_crowd(s):
    """Pupils waiting in the hall by the notice board, drawn as one merged skinned mesh while none of them
    changes (their bodies in the one-material form the merge takes). Copies of a template of their own, so
    the body's mesh and material can be set over the model's."""
    write_json_asset("scenes/templates/crowd_pupil.json", {"templates": [{
        "id": "crowdPupil", "name": "Pupil", "model": "models/pupil_c.glb",
        "components": [{"type": "Animator", "controller": "anim/school_figure_idle.controller.json"}]}]})
    s.includes.append("scenes/templates/crowd_pupil.json")
    pupils = []
    for i, x in enumerate((-9.6, -8.6, -7.6, -6.6, -5.6, -4.6)):
        pupils.append({"id": s.uid("Pupil"), "instance": "crowdPupil",
                       "transform": {"position": [x, 0, -1.0 - 0.35 * (i % 2)],
                                     "rotation": [0, 180 + (i * 17) % 40 - 20, 0]},
                       "set": {"PupilC/Body:SkinnedMeshRenderer": {
                           "mesh": "models/pupil_c.glb#mesh0.skin0.single", "materials": ["mat:#ffffff"]}}})
    return group(s, "HallCrowd", pupils + [obj(s, "CrowdBlock", [comp("BoxCollider")], pos=[-7.1, 0.9, -1.2],
                                               scale=[5.8, 1.8, 1.0])],
                 components=[comp("RoomCrowdSkinBatch", sources=["#%s/PupilC/Body" % p["id"] for p in pupils])],
                 oid="hallCrowd")


def main():
    lang_keys()
    scene = school_scene()
    scene.objects.append(hall_crowd(scene))  # made last, so no other object's id moves
    scene.write("day.json")
    # Per-camera visibility and render chunks, from the baker's data (tools/bake/school_rendering.py).
    import sys
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bake"))
    import school_rendering
    school_rendering.post_process()


if __name__ == "__main__":
    player_rigs.main()
    corridor.main()
    main()
