"""The characters: each a function that shapes a body on the shared skeleton."""

import math

from gltfkit import Gltf, add, quat_euler, quat_normalize, quat_slerp, quat_angle, f32
from meshkit import MeshBuilder, add_material, colour, shade
from skeleton import CLIPS, JOINT_NAMES, PARENT, build, joint_heads, keyed

SAMPLE_RATE = 16  # keys a second before redundant keys are dropped (sixteenths are exact in binary)
KEY_TOLERANCE = 1.0  # degrees a dropped key may miss by

BONE = colour("#e6dcc0")
MAW = colour("#3c0606")


# ---------------------------------------------------------------- body parts


def up(p, dy):
    return (p[0], p[1] + dy, p[2])


def at(p, dx=0.0, dy=0.0, dz=0.0):
    return (p[0] + dx, p[1] + dy, p[2] + dz)


def legs(mb, h, b, thigh=0.07, knee=0.05, ankle=0.04, col="#222222", shoe="#111111", seg=6, foot_w=0.09,
         foot_h=None):
    for s in "LR":
        hip, kn, an = h["Thigh" + s], h["Shin" + s], h["Foot" + s]
        c = colour(col) if isinstance(col, str) else col
        mb.loft([(up(hip, 0.06), None, thigh, thigh), (hip, None, thigh, thigh),
                 (add(hip, tuple((k - x) * 0.5 for x, k in zip(hip, kn))), None, thigh * 0.85, thigh * 0.85),
                 (kn, None, knee, knee), (add(kn, tuple((a - x) * 0.5 for x, a in zip(kn, an))), None,
                                          (knee + ankle) * 0.55, (knee + ankle) * 0.55),
                 (up(an, 0.02), None, ankle, ankle)],
                c, [[("Hips", 0.6), ("Thigh" + s, 0.4)], [("Hips", 0.3), ("Thigh" + s, 0.7)], "Thigh" + s,
                    [("Thigh" + s, 0.5), ("Shin" + s, 0.5)], "Shin" + s, [("Shin" + s, 0.7), ("Foot" + s, 0.3)]],
                seg=seg)
        fh = foot_h or b["ankle"] * 1.2
        mb.box((an[0], fh * 0.5, b["foot"] * 0.3), (foot_w, fh, b["foot"]), colour(shoe), "Foot" + s, taper=0.8)


def arms(mb, h, b, top=0.05, elbow=0.04, wrist=0.03, col="#333333", seg=6, hand_col=None, hand=(0.05, 0.09, 0.03),
         claws=0, claw_len=0.12, claw_col=None, fingers=0):
    for s, sign in (("L", 1), ("R", -1)):
        sh, el, wr = h["UpperArm" + s], h["Forearm" + s], h["Hand" + s]
        c = colour(col) if isinstance(col, str) else col
        mb.loft([(at(sh, -sign * 0.03, 0.05), None, top * 0.9, top * 0.9), (sh, None, top, top),
                 (add(sh, tuple((e - x) * 0.5 for x, e in zip(sh, el))), None, top * 0.9, top * 0.9),
                 (el, None, elbow, elbow), (add(el, tuple((w - x) * 0.5 for x, w in zip(el, wr))), None,
                                            (elbow + wrist) * 0.5, (elbow + wrist) * 0.5),
                 (up(wr, 0.01), None, wrist, wrist)],
                c, [[("Chest", 0.6), ("UpperArm" + s, 0.4)], [("Chest", 0.2), ("UpperArm" + s, 0.8)], "UpperArm" + s,
                    [("UpperArm" + s, 0.5), ("Forearm" + s, 0.5)], "Forearm" + s,
                    [("Forearm" + s, 0.7), ("Hand" + s, 0.3)]], seg=seg)
        hc = colour(hand_col) if hand_col else c
        palm = at(wr, 0, -hand[1] * 0.9, 0.005)
        mb.ellipsoid(palm, hand, hc, "Hand" + s, seg=6, rings=4)
        cc = colour(claw_col) if claw_col else BONE
        n = claws or fingers
        for k in range(n):
            off = (k - (n - 1) / 2) * (hand[2] * 1.6 if n > 1 else 0)
            base = at(palm, sign * 0.004, -hand[1] * 0.8, off * 0.9 + 0.01)
            tip = at(base, sign * 0.01 * (k - (n - 1) / 2), -claw_len, 0.03 + 0.01 * abs(k - (n - 1) / 2))
            if claws:
                mb.cone(base, tip, 0.012, cc, "Hand" + s, seg=4)
            else:
                mb.tube(base, tip, 0.014, 0.01, hc, "Hand" + s, seg=4)


def torso(mb, h, b, rings, seg=8):
    """rings: (joint, dy, rx, rz, dz, colour) from the bottom up; weights blend with the next joint down."""
    weights = {"Hips": "Hips", "Spine": [("Hips", 0.35), ("Spine", 0.65)], "Chest": [("Spine", 0.4), ("Chest", 0.6)],
               "Neck": [("Chest", 0.7), ("Neck", 0.3)], "Spine+": "Spine", "Chest+": "Chest"}
    pts, cols, ws = [], [], []
    for joint, dy, rx, rz, dz, col in rings:
        base = h[joint.rstrip("+")]
        pts.append(((0.0, base[1] + dy, base[2] + dz), None, rx, rz))
        cols.append(colour(col) if isinstance(col, str) else col)
        ws.append(weights[joint])
    mb.loft(pts, cols, ws, seg=seg)


def neck(mb, h, r0, r1, col, seg=6, extra=0.0):
    mb.loft([(up(h["Neck"], -0.03), None, r0, r0), (h["Neck"], None, r0, r0),
             (up(h["Head"], 0.03 + extra), None, r1, r1)], colour(col),
            [[("Chest", 0.5), ("Neck", 0.5)], "Neck", [("Neck", 0.4), ("Head", 0.6)]], seg=seg)


def eyes(mb, centre, dx, r, socket=None, socket_col="#0a0606", pupil=True, tilt=0.0, depth=None):
    """Two glowing eyes in dark sockets, weighted to the head."""
    for sgn in (1, -1):
        c = at(centre, sgn * dx, sgn * tilt)
        if socket:
            mb.ellipsoid(at(c, 0, 0, -0.005), socket, colour(socket_col), "Head", seg=7, rings=5)
        er = r if isinstance(r, tuple) else (r, r, depth or r * 0.6)
        mb.ellipsoid(at(c, 0, 0, (socket[2] * 0.5 if socket else 0)), er, colour("#ffffff"), "Head", seg=6,
                     rings=4, material="Eyes")
        if pupil:
            mb.ellipsoid(at(c, 0, 0, (socket[2] * 0.5 if socket else 0) + er[2] * 0.85),
                         (er[0] * 0.35, er[1] * 0.6, er[2] * 0.3), colour("#050000"), "Head", seg=5, rings=3)


def mouth(mb, centre, width, height, face, teeth=8, tooth=0.025, lips=None):
    """A maw lying on the face (`face`: the face's radius across, so the grin curves round it); its lower half
    follows the jaw, with teeth along both lips."""
    bend = 0.5 / face
    mb.ellipsoid(centre, (width * 0.5, height * 0.5, 0.012), MAW, "Head", seg=12, rings=4, material="Maw",
                 bend=bend, lower_weights="Jaw")
    for k in range(teeth):
        x = ((k + 0.5) / teeth - 0.5) * width * 0.9
        back = -bend * x * x
        for edge, joint in ((1, "Head"), (-1, "Jaw")):
            half = height * 0.5 * (1 - (2 * x / width) ** 2) ** 0.5
            base = at(centre, x, edge * half * 1.05, 0.006 + back)
            mb.cone(base, at(base, 0, -edge * tooth, 0.002), tooth * 0.4, BONE, joint, seg=3)
    if lips:
        for edge, joint in ((1, "Head"), (-1, "Jaw")):
            mb.ellipsoid(at(centre, 0, edge * height * 0.5, 0.004), (width * 0.52, 0.012, 0.012), colour(lips),
                         joint, seg=12, rings=3, bend=bend)


# ---------------------------------------------------------------- writing a character


def write_character(name, b, shape, palette, posture=None, clips=None, rigid=()):
    """Builds the character's glb bytes. `shape(mb, heads, b)` adds its parts; `palette` gives the eye and
    maw glow colours; `rigid` lists (node name, build(mb)) meshes that stand still beside the skeleton."""
    posture = posture or {}
    heads = joint_heads(b)
    mb = MeshBuilder(JOINT_NAMES)
    shape(mb, heads, b)

    g = Gltf()
    eye = colour(palette.get("eyes", "#ffe8a0"))
    mats = {"Body": add_material(g, "Body", (1, 1, 1, 1)),
            "Eyes": add_material(g, "Eyes", eye, emissive=eye),
            "Maw": add_material(g, "Maw", colour(palette.get("maw", "#3c0606")),
                                emissive=shade(colour(palette.get("maw", "#3c0606")), 0.6))}
    root = g.node(name)
    g.doc["scenes"][0]["nodes"].append(root)

    rest = {j: quat_normalize(quat_euler(*posture.get(j, (0, 0, 0)))) for j in JOINT_NAMES}
    nodes = {}
    for j in JOINT_NAMES:
        parent = PARENT[j]
        off = heads[j] if parent is None else tuple(a - p for a, p in zip(heads[j], heads[parent]))
        nodes[j] = g.node(j, translation=off, rotation=rest[j])
        g.child(nodes[parent] if parent else root, nodes[j])

    ibm = []
    for j in JOINT_NAMES:
        x, y, z = heads[j]
        ibm.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1))
    skin = g.add("skins", {"name": name + "Skin", "inverseBindMatrices": g.accessor(ibm, "MAT4", pool="anim"),
                           "joints": [nodes[j] for j in JOINT_NAMES], "skeleton": nodes["Hips"]})
    mesh = mb.write(g, name, mats)
    body = g.node("Body", mesh=mesh, skin=skin)
    g.child(root, body)
    for node_name, build_rigid in rigid:
        rb = MeshBuilder()
        build_rigid(rb)
        g.child(root, g.node(node_name, mesh=rb.write(g, node_name, mats, skinned=False)))

    for clip_name, seconds, loop, fn in CLIPS:
        if clips is not None and clip_name not in clips:
            continue
        pose_at = fn if loop else keyed(fn(b))
        add_clip(g, clip_name, seconds, loop, lambda t: pose_at(t, b), posture, heads, nodes)
    return g.glb(), mb


def add_clip(g, name, seconds, loop, pose, posture, heads, nodes):
    n = max(2, int(round(seconds * SAMPLE_RATE)))
    seconds = n / SAMPLE_RATE
    times = [i / SAMPLE_RATE for i in range(n + 1)]
    poses = [pose(t) for t in times]
    if loop:
        poses[-1] = poses[0]  # the seam is exact
    samplers, channels = [], []

    def track(node, path, values, kind, keep):
        samplers.append({"input": g.accessor([times[i] for i in keep], "SCALAR", bounds=True, pool="anim"),
                         "output": g.accessor([values[i] for i in keep], kind, pool="anim")})
        channels.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})

    for j in JOINT_NAMES:
        base = posture.get(j, (0, 0, 0))
        qs = [quat_normalize(quat_euler(*(a + d for a, d in zip(base, p.get(j, (0, 0, 0)))))) for p in poses]
        rest = quat_normalize(quat_euler(*base))
        if all(quat_angle(q, rest) < 0.05 for q in qs):
            continue
        track(nodes[j], "rotation", qs, "VEC4",
              reduce_keys(times, qs, quat_slerp, quat_angle, KEY_TOLERANCE))
    hips = heads["Hips"]
    ts = [add(hips, p.get("root", (0, 0, 0))) for p in poses]
    if any(max(abs(a - b) for a, b in zip(t, hips)) > 1e-4 for t in ts):
        track(nodes["Hips"], "translation", ts, "VEC3",
              reduce_keys(times, ts, lambda a, b, t: tuple(x + (y - x) * t for x, y in zip(a, b)),
                          lambda a, b: max(abs(x - y) for x, y in zip(a, b)) * 1000.0, 2.0))  # millimetres
    # Importers loop a clip unless told otherwise, so one-shots say so too.
    anim = {"name": name, "samplers": samplers, "channels": channels, "extras": {"loop": loop}}
    g.add("animations", anim)


def reduce_keys(times, values, interp, error, tol):
    """Indices of the keys to keep so that linear interpolation misses no dropped key by more than tol."""
    keep = [0]
    i = 0
    while i < len(values) - 1:
        j = i + 2
        while j < len(values):
            ok = True
            for k in range(i + 1, j):
                t = (times[k] - times[i]) / (times[j] - times[i])
                if error(interp(values[i], values[j], t), values[k]) > tol:
                    ok = False
                    break
            if not ok:
                break
            j += 1
        i = j - 1
        keep.append(i)
    return keep
