"""The night room's fixed-camera visibility: what the seat's camera (at the seat and at the television) and
each house feed's camera cannot see behind the walls is not drawn for that camera."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bakedata import fixed_camera_visibility, has_renderer, walk  # noqa: E402

# Solid parts of the bedroom and of every house room: what the baker casts against.
BLOCKER_NAMES = {"Floor", "Ceiling", "WallFront", "WallBack", "WallN", "WallS", "WallE", "WallW",
                 "WallRightA", "WallRightB", "WallRightLintel", "WallLeftA", "WallLeftB", "WallLeftLintel",
                 "CorridorRight", "CorridorLeft", "CorridorRightSideA", "CorridorRightSideB",
                 "CorridorLeftSideA", "CorridorLeftSideB"}
SEAT_EYE = [0, 1.25, 0]
TELEVISION_EYE = [0, 1.12, 1.25]


def add_night_visibility(scene, n, baked_file):
    roots = [o for o in scene.objects if o.get("name") in ("Bedroom", "House")]
    parts = [o for o in walk(roots) if has_renderer(o)]
    blockers = [o for o in parts if o["name"] in BLOCKER_NAMES]
    visuals = [o for o in parts if o["name"] not in BLOCKER_NAMES]
    views = [(n.room_camera, SEAT_EYE), (n.room_camera, TELEVISION_EYE)]
    for v in n.views:
        room_pos = v["room"].get("transform", {}).get("position", [0, 0, 0])
        cam_pos = v["camera"].get("transform", {}).get("position", [0, 0, 0])
        views.append((v["camera"], [room_pos[i] + cam_pos[i] for i in range(3)]))
    scene.add(fixed_camera_visibility(scene, "CameraVisibility", views, visuals, blockers, baked_file))
