"""The one humanoid skeleton every character shares, and its animation clips.

Frame: glTF's, metres, +Y up, the character faces +Z, its left hand on +X. Joints hang straight in the
bind pose (arms down at the sides) and every rest rotation there is the identity, so a clip's angles read
directly: for a joint pointing down (limbs) a negative X rotation swings it forwards; for a joint pointing up
(spine, neck, head) a positive X rotation bends it forwards; the jaw opens with a positive X rotation;
the left arm moves away from the body with a positive Z rotation, the right with a negative one; a positive
Y rotation turns towards the character's left.

A character's proportions change bone lengths, never names or parents, so every clip plays on every
character. Each file carries its own copy of the clips, sampled for its proportions (the hips' height)."""

import math

JOINTS = [
    ("Hips", None), ("Spine", "Hips"), ("Chest", "Spine"), ("Neck", "Chest"), ("Head", "Neck"), ("Jaw", "Head"),
    ("ShoulderL", "Chest"), ("UpperArmL", "ShoulderL"), ("ForearmL", "UpperArmL"), ("HandL", "ForearmL"),
    ("ShoulderR", "Chest"), ("UpperArmR", "ShoulderR"), ("ForearmR", "UpperArmR"), ("HandR", "ForearmR"),
    ("ThighL", "Hips"), ("ShinL", "ThighL"), ("FootL", "ShinL"),
    ("ThighR", "Hips"), ("ShinR", "ThighR"), ("FootR", "ShinR"),
]
JOINT_NAMES = [j for j, _ in JOINTS]
PARENT = dict(JOINTS)

# Proportions of an ordinary adult; characters override what makes them themselves.
DEFAULT_BUILD = dict(
    hip_h=0.95, hip_w=0.10, spine=0.22, chest=0.28, neck=0.10, head=0.24, jaw=(0.0, 0.02, 0.06),
    shoulder_w=0.21, shoulder_drop=0.04, upper=0.30, fore=0.27, hand=0.17, ankle=0.08, foot=0.22,
    neck_fwd=0.0, head_fwd=0.02,
)


def build(**over):
    b = dict(DEFAULT_BUILD)
    b.update(over)
    return b


def joint_heads(b):
    """World positions of every joint's head in the bind pose."""
    h = {}
    h["Hips"] = (0.0, b["hip_h"], 0.0)
    h["Spine"] = (0.0, b["hip_h"] + 0.08, 0.0)
    h["Chest"] = (0.0, h["Spine"][1] + b["spine"], 0.0)
    h["Neck"] = (0.0, h["Chest"][1] + b["chest"], b["neck_fwd"])
    h["Head"] = (0.0, h["Neck"][1] + b["neck"], b["neck_fwd"] + b["head_fwd"])
    jx, jy, jz = b["jaw"]
    h["Jaw"] = (jx, h["Head"][1] + jy, h["Head"][2] + jz)
    arm_y = h["Neck"][1] - b["shoulder_drop"]
    for side, s in (("L", 1), ("R", -1)):
        h["Shoulder" + side] = (s * 0.05, arm_y, 0.0)
        h["UpperArm" + side] = (s * b["shoulder_w"], arm_y, 0.0)
        h["Forearm" + side] = (s * b["shoulder_w"], arm_y - b["upper"], 0.0)
        h["Hand" + side] = (s * b["shoulder_w"], arm_y - b["upper"] - b["fore"], 0.0)
        knee = b["ankle"] + (b["hip_h"] - 0.05 - b["ankle"]) * 0.5
        h["Thigh" + side] = (s * b["hip_w"], b["hip_h"] - 0.05, 0.0)
        h["Shin" + side] = (s * b["hip_w"], knee, 0.0)
        h["Foot" + side] = (s * b["hip_w"], b["ankle"], 0.0)
    return h


# ---------------------------------------------------------------- clips
#
# A pose maps joint names to euler degrees (x, y, z) added to the character's posture, and "root" to the
# hips' offset in metres. Clips are functions of time; keyed clips ease between poses.


def ease(t):
    return t * t * (3 - 2 * t)


def blend(a, b, t):
    out = {}
    for k in set(a) | set(b):
        va, vb = a.get(k, (0, 0, 0)), b.get(k, (0, 0, 0))
        out[k] = tuple(x + (y - x) * t for x, y in zip(va, vb))
    return out


def keyed(keys):
    """keys: [(time, pose)], times ascending; holds the last pose after the end."""

    def f(t, b):
        ks = [(kt, kp(b) if callable(kp) else kp) for kt, kp in keys]
        if t <= ks[0][0]:
            return ks[0][1]
        for (t0, p0), (t1, p1) in zip(ks, ks[1:]):
            if t <= t1:
                return blend(p0, p1, ease((t - t0) / (t1 - t0)))
        return ks[-1][1]

    return f


def both(pose, joint, x=0, y=0, z=0):
    """Sets a left/right pair mirrored (the Y and Z angles change sign on the right)."""
    pose[joint + "L"] = (x, y, z)
    pose[joint + "R"] = (x, -y, -z)
    return pose


def sin(t, period, phase=0.0):
    return math.sin(2 * math.pi * (t / period + phase))


def gait(t, period, stride, knee, arm, bob, lean=0.0, arm_out=6.0, elbow=10.0, stiff=0.0, limp=0.0, sway=0.0):
    """One walking or running cycle; `stiff` keeps the arms from swinging, `limp` drags the right leg."""
    s = sin(t, period)
    c = sin(t, period, 0.25)
    p = {}
    # Legs: the left swings forward (negative X) while the right swings back.
    p["ThighL"] = (-stride * s, 0, 0)
    p["ThighR"] = (stride * s * (1 - limp), 0, 0)
    p["ShinL"] = (knee * max(0.0, c), 0, 0)
    p["ShinR"] = (knee * max(0.0, -c) * (1 - limp), 0, 0)
    p["FootL"] = (-8 * s, 0, 0)
    p["FootR"] = (8 * s * (1 - limp) + limp * 15, 0, 0)
    a = arm * (1 - stiff)
    p["UpperArmL"] = (a * s - stiff * 70, 0, arm_out)
    p["UpperArmR"] = (-a * s - stiff * 70, 0, -arm_out)
    p["ForearmL"] = (-elbow - max(0.0, a * s) * 0.5, 0, 0)
    p["ForearmR"] = (-elbow - max(0.0, -a * s) * 0.5, 0, 0)
    p["Spine"] = (lean * 0.5, 6 * s, sway * s)
    p["Chest"] = (lean * 0.5, -4 * s, 0)
    p["Head"] = (0, -3 * s, -sway * s * 0.5)
    p["root"] = (sway * 0.002 * s, -bob * abs(c) + limp * 0.03 * max(0.0, -s), 0)
    return p


def idle(t, b):
    br = sin(t, 3.0)
    p = {"Chest": (2 * br, 0, 0), "Neck": (-1 * br, 0, 0), "Spine": (1 * br, 0, 0), "root": (0, -0.005 * br, 0)}
    both(p, "UpperArm", -3, 0, 4 + 1.5 * br)
    both(p, "Forearm", -8)
    # A sudden twitch of the head, once a cycle: the still figure is not quite still.
    tw = max(0.0, 1 - abs(t - 2.1) / 0.12)
    p["Head"] = (2 * br, 4 * sin(t, 3.0, 0.1) + 10 * tw, 12 * tw)
    p["Jaw"] = (2 + 2 * br, 0, 0)
    return p


def death_back(b):
    lie = -(b["hip_h"] - 0.14)
    return [(0.0, {}),
            (0.15, {"Hips": (8, 0, 0), "Chest": (-12, 0, 0), "Head": (-20, 0, 0), "Jaw": (25, 0, 0),
                    "UpperArmL": (-40, 0, 30), "UpperArmR": (-40, 0, -30), "root": (0, -0.02, 0.05)}),
            (0.55, {"Hips": (-30, 0, 0), "ThighL": (-30, 0, 0), "ThighR": (-20, 0, 0), "ShinL": (50, 0, 0),
                    "ShinR": (40, 0, 0), "Chest": (-10, 0, 0), "UpperArmL": (-120, 0, 40),
                    "UpperArmR": (-110, 0, -40), "Jaw": (20, 0, 0), "root": (0, lie * 0.55, -0.25)}),
            (0.95, {"Hips": (-88, 0, 0), "ThighL": (-8, 0, 3), "ThighR": (-4, 0, -6), "ShinL": (10, 0, 0),
                    "ShinR": (20, 0, 0), "Head": (-10, 25, 0), "UpperArmL": (-150, 0, 50),
                    "UpperArmR": (-140, 0, -60), "ForearmL": (-20, 0, 0), "Jaw": (30, 0, 0),
                    "root": (0, lie, -0.55)}),
            (1.1, {"Hips": (-90, 0, 0), "ThighL": (-6, 0, 3), "ThighR": (-2, 0, -6), "ShinL": (8, 0, 0),
                   "ShinR": (16, 0, 0), "Head": (-6, 35, 0), "UpperArmL": (-160, 0, 55),
                   "UpperArmR": (-150, 0, -62), "ForearmL": (-15, 0, 0), "Jaw": (35, 0, 0),
                   "root": (0, lie, -0.58)})]


def death_front(b):
    lie = -(b["hip_h"] - 0.16)
    return [(0.0, {}),
            (0.2, {"Spine": (25, 0, 0), "Chest": (20, 0, 0), "Head": (25, 0, 0), "UpperArmL": (-20, 0, 10),
                   "UpperArmR": (-20, 0, -10), "ThighL": (-20, 0, 0), "ShinL": (40, 0, 0), "root": (0, -0.1, 0.05)}),
            (0.55, {"Hips": (20, 0, 0), "Spine": (15, 0, 0), "ThighL": (-70, 0, 0), "ShinL": (100, 0, 0),
                    "ThighR": (-50, 0, 0), "ShinR": (90, 0, 0), "UpperArmL": (-80, 0, 20),
                    "UpperArmR": (-70, 0, -20), "root": (0, -(b["hip_h"] * 0.45), 0.15)}),
            (1.0, {"Hips": (86, 0, 0), "Head": (-25, -40, 0), "UpperArmL": (-160, 0, 40),
                   "UpperArmR": (-30, 0, -20), "ForearmL": (-20, 0, 0), "ThighL": (6, 0, 4), "ShinL": (30, 0, 0),
                   "FootR": (30, 0, 0), "root": (0, lie, 0.62)}),
            (1.15, {"Hips": (90, 0, 0), "Head": (-30, -45, 0), "UpperArmL": (-165, 0, 42),
                    "UpperArmR": (-25, 0, -18), "ForearmL": (-22, 0, 0), "ThighL": (6, 0, 4), "ShinL": (25, 0, 0),
                    "FootR": (35, 0, 0), "Jaw": (15, 0, 0), "root": (0, lie, 0.65)})]


def death_knees(b):
    knee_h = -(b["hip_h"] - 0.5 * (b["hip_h"] - 0.05 - b["ankle"]) - b["ankle"] * 0.5 - 0.05)
    lie = -(b["hip_h"] - 0.18)
    return [(0.0, {}),
            (0.25, {"Head": (-35, 0, 0), "Jaw": (40, 0, 0), "UpperArmL": (-30, 0, 35), "UpperArmR": (-30, 0, -35),
                    "Chest": (-15, 0, 0), "root": (0, -0.05, 0)}),
            (0.7, {"ThighL": (-80, 0, 0), "ThighR": (-80, 0, 0), "ShinL": (165, 0, 0), "ShinR": (165, 0, 0),
                   "FootL": (-40, 0, 0), "FootR": (-40, 0, 0), "Hips": (70, 0, 0), "Spine": (10, 0, 0),
                   "Chest": (5, 0, 0), "Head": (-50, 0, 0), "Jaw": (45, 0, 0), "UpperArmL": (0, 0, 8),
                   "UpperArmR": (0, 0, -8), "root": (0, knee_h, -0.1)}),
            (1.0, {"ThighL": (-80, 0, 0), "ThighR": (-80, 0, 0), "ShinL": (165, 0, 0), "ShinR": (165, 0, 0),
                   "FootL": (-40, 0, 0), "FootR": (-40, 0, 0), "Hips": (80, 0, 0), "Spine": (20, 0, 0),
                   "Head": (20, 0, 0), "Jaw": (10, 0, 0), "root": (0, knee_h, -0.1)}),
            (1.45, {"Hips": (0, 0, 88), "ThighL": (-60, 0, 0), "ThighR": (-40, 0, 0), "ShinL": (90, 0, 0),
                    "ShinR": (70, 0, 0), "Spine": (10, 0, 0), "Head": (-10, 0, 20), "UpperArmL": (-60, 0, 20),
                    "UpperArmR": (-50, 0, -40), "root": (-0.3, lie, 0)}),
            (1.6, {"Hips": (0, 0, 90), "ThighL": (-62, 0, 0), "ThighR": (-42, 0, 0), "ShinL": (95, 0, 0),
                   "ShinR": (75, 0, 0), "Spine": (12, 0, 0), "Head": (-12, 0, 24), "UpperArmL": (-62, 0, 18),
                   "UpperArmR": (-52, 0, -42), "Jaw": (20, 0, 0), "root": (-0.32, lie, 0)})]


def death_spin(b):
    lie = -(b["hip_h"] - 0.14)
    return [(0.0, {}),
            (0.3, {"Hips": (0, 70, 0), "Chest": (-10, 30, 0), "Head": (-25, 20, 0), "UpperArmL": (-20, 0, 80),
                   "UpperArmR": (-20, 0, -80), "Jaw": (35, 0, 0), "root": (0, -0.03, 0)}),
            (0.7, {"Hips": (0, 150, -40), "Chest": (0, 20, 0), "UpperArmL": (-10, 0, 110),
                   "UpperArmR": (0, 0, -100), "ThighR": (-40, 0, 0), "ShinR": (60, 0, 0),
                   "root": (0.15, lie * 0.6, 0.1)}),
            (1.05, {"Hips": (0, 180, -88), "Head": (0, 0, -30), "UpperArmL": (0, 0, 150), "UpperArmR": (-20, 0, -30),
                    "ThighR": (-35, 0, 0), "ShinR": (55, 0, 0), "FootL": (30, 0, 0), "root": (0.35, lie, 0.15)}),
            (1.2, {"Hips": (0, 180, -90), "Head": (0, 0, -35), "UpperArmL": (0, 0, 155), "UpperArmR": (-22, 0, -28),
                   "ThighR": (-36, 0, 0), "ShinR": (58, 0, 0), "FootL": (32, 0, 0), "Jaw": (25, 0, 0),
                   "root": (0.37, lie, 0.15)})]


def death_slump(b):
    """The caught wanderer: folds where it stands and sags forward."""
    sit = -(b["hip_h"] - 0.2)
    return [(0.0, {}),
            (0.2, {"Head": (-20, 0, 15), "Jaw": (30, 0, 0), "UpperArmL": (-20, 0, 25), "UpperArmR": (-20, 0, -25),
                   "root": (0, 0.03, 0)}),
            (0.8, {"ThighL": (-95, 15, 10), "ThighR": (-95, -15, -10), "ShinL": (60, 0, 0), "ShinR": (60, 0, 0),
                   "Spine": (30, 0, 0), "Chest": (25, 0, 0), "Head": (35, 0, 20), "UpperArmL": (0, 0, 15),
                   "UpperArmR": (0, 0, -15), "Jaw": (25, 0, 0), "root": (0, sit, -0.1)}),
            (1.2, {"ThighL": (-95, 15, 10), "ThighR": (-95, -15, -10), "ShinL": (60, 0, 0), "ShinR": (60, 0, 0),
                   "Spine": (38, 0, 0), "Chest": (30, 0, 0), "Neck": (20, 0, 0), "Head": (40, 0, 28),
                   "UpperArmL": (5, 0, 10), "UpperArmR": (5, 0, -10), "Jaw": (30, 0, 0), "root": (0, sit, -0.1)})]


def attack(b):
    wind = {"Spine": (-10, 15, 0), "Chest": (-12, 10, 0), "Head": (-15, 0, 0), "Jaw": (30, 0, 0),
            "UpperArmL": (-150, 0, 40), "UpperArmR": (-150, 0, -40), "ForearmL": (-40, 0, 0), "ForearmR": (-40, 0, 0),
            "ThighR": (15, 0, 0), "root": (0, -0.03, -0.05)}
    strike = {"Spine": (25, -5, 0), "Chest": (20, -5, 0), "Head": (10, 0, 0), "Jaw": (55, 0, 0),
              "UpperArmL": (-70, 0, 8), "UpperArmR": (-75, 0, -8), "ForearmL": (-10, 0, 0), "ForearmR": (-10, 0, 0),
              "HandL": (30, 0, 0), "HandR": (30, 0, 0), "ThighL": (-35, 0, 0), "ShinL": (35, 0, 0),
              "ThighR": (20, 0, 0), "root": (0, -0.1, 0.18)}
    return [(0.0, {}), (0.3, wind), (0.45, strike), (0.7, strike), (1.0, {})]


def hit(b):
    jolt = {"Spine": (-15, 8, 5), "Chest": (-18, 10, 0), "Head": (-30, -15, 10), "Jaw": (35, 0, 0),
            "UpperArmL": (-30, 0, 40), "UpperArmR": (-25, 0, -35), "ForearmL": (-50, 0, 0), "ForearmR": (-50, 0, 0),
            "ThighR": (12, 0, 0), "root": (0, -0.02, -0.08)}
    return [(0.0, {}), (0.08, jolt), (0.25, blend(jolt, {}, 0.4)), (0.5, {})]


def kick(b):
    """Struck by a thrown pie: knocked back, then swaying on sagging knees, dazed."""
    crouch = -0.12 * b["hip_h"] / 0.95
    knocked = {"Spine": (-25, 0, 0), "Chest": (-20, 0, 0), "Head": (-40, 0, 0), "Jaw": (40, 0, 0),
               "UpperArmL": (-40, 0, 60), "UpperArmR": (-40, 0, -60), "ThighL": (20, 0, 0), "root": (0, 0, -0.15)}

    def dazed(sway):
        p = {"ThighL": (-30, 0, 0), "ThighR": (-30, 0, 0), "ShinL": (55, 0, 0), "ShinR": (55, 0, 0),
             "FootL": (-25, 0, 0), "FootR": (-25, 0, 0), "Spine": (20, 0, 6 * sway), "Chest": (10, 0, 6 * sway),
             "Neck": (10, 0, 0), "Head": (25, 12 * sway, 18 * sway), "Jaw": (30, 0, 0), "root": (0, crouch, -0.2)}
        both(p, "UpperArm", 0, 0, 6)
        both(p, "Forearm", -5)
        return p

    return [(0.0, {}), (0.12, knocked), (0.5, dazed(0)), (1.0, dazed(1)), (1.6, dazed(-1)), (2.2, dazed(1)),
            (2.8, dazed(-1)), (3.4, dazed(0))]


def scream(b):
    p = {"Spine": (-10, 0, 0), "Chest": (-15, 0, 0), "Neck": (-15, 0, 0), "Head": (-25, 0, 0), "Jaw": (70, 0, 0),
         "root": (0, -0.02, 0)}
    both(p, "UpperArm", -40, 0, 70)
    both(p, "Forearm", -35)
    both(p, "Hand", -20)
    q = dict(p)
    q["Head"] = (-28, 4, 3)
    q["Jaw"] = (75, 0, 0)
    q["Chest"] = (-18, 0, 0)
    return [(0.0, {}), (0.3, p), (0.6, q), (0.9, p), (1.2, q), (1.5, p), (1.8, {})]


def sit(t, b):
    drop = -(b["hip_h"] - 0.5 * (b["hip_h"] - 0.05 - b["ankle"]) - b["ankle"] - 0.02)
    br = sin(t, 3.0)
    p = {"ThighL": (-88, 0, 3), "ThighR": (-88, 0, -3), "ShinL": (88, 0, 0), "ShinR": (88, 0, 0),
         "Spine": (8 + br, 0, 0), "Chest": (4 + br, 0, 0), "Head": (-4, 6 * sin(t, 3.0, 0.3), 0),
         "root": (0, drop, 0)}
    both(p, "UpperArm", -35, 0, 8)
    both(p, "Forearm", -45)
    return p


def clap(t, b):
    period = 0.5
    close = 0.5 + 0.5 * sin(t, period)  # 1: hands together
    p = {"Chest": (-2 * close, 0, 0), "Head": (-8 + 6 * close, 0, 4 * sin(t, 2.0)), "Jaw": (10 + 10 * close, 0, 0)}
    both(p, "UpperArm", -65, 0, 28 - 34 * close)
    both(p, "Forearm", -55, 0, 0)
    both(p, "Hand", 0, 0, -20)
    p["root"] = (0, -0.01 * close, 0)
    return p


def dance(t, b):
    period = 1.0
    s = sin(t, period)
    c = sin(t, period, 0.25)
    p = {"Hips": (0, 15 * s, 0), "Spine": (0, -10 * s, 8 * c), "Chest": (0, -10 * s, 6 * c),
         "Head": (10 * abs(c), 20 * s, -12 * c), "Jaw": (25 + 20 * abs(s), 0, 0),
         "ThighL": (-20 * max(0, c), 0, 5), "ThighR": (-20 * max(0, -c), 0, -5),
         "ShinL": (40 * max(0, c), 0, 0), "ShinR": (40 * max(0, -c), 0, 0),
         "root": (0.04 * s, -0.04 * abs(c), 0)}
    p["UpperArmL"] = (-30, 0, 110 + 30 * s)
    p["UpperArmR"] = (-30, 0, -110 + 30 * s)
    p["ForearmL"] = (-60 - 30 * c, 0, 0)
    p["ForearmR"] = (-60 + 30 * c, 0, 0)
    return p


def dance2(t, b):
    """A jerky second dance: knees pumping, arms flapping from the elbows, the head lolling."""
    period = 0.8125
    s = sin(t, period)
    c = sin(t, period, 0.25)
    k = abs(s)
    p = {"ThighL": (-35 * k, 0, 12), "ThighR": (-35 * k, 0, -12), "ShinL": (70 * k, 0, 0), "ShinR": (70 * k, 0, 0),
         "FootL": (-35 * k, 0, 0), "FootR": (-35 * k, 0, 0), "Spine": (15 * k, 0, 0), "Chest": (0, 20 * c, 0),
         "Head": (-20 + 30 * k, 0, 25 * c), "Jaw": (50 * k, 0, 0), "root": (0, -0.18 * k * b["hip_h"] / 0.95, 0)}
    both(p, "UpperArm", -20, 0, 60 + 40 * k)
    both(p, "Forearm", -90 + 40 * c)
    return p


def eat(b):
    mouth = {"Spine": (12, 0, 0), "Chest": (10, 0, 0), "Head": (15, 0, 0), "Jaw": (60, 0, 0),
             "UpperArmL": (-70, 0, 25), "UpperArmR": (-70, 0, -25), "ForearmL": (-100, 0, 0),
             "ForearmR": (-100, 0, 0)}
    chomp = dict(mouth, Jaw=(0, 0, 0), Head=(22, 0, 0))
    return [(0.0, {}), (0.2, mouth), (0.35, chomp), (0.5, mouth), (0.65, chomp), (0.8, mouth), (0.95, chomp),
            (1.3, {})]


def flushed(b):
    """Swallowed by the bowl: spinning faster as it sinks out of sight."""
    keys = [(0.0, {})]
    for i in range(1, 9):
        t = i * 0.2
        sink = -(b["hip_h"] + 1.0) * (i / 8) ** 2
        p = {"Hips": (0, 90 * i, 0), "Head": (-30, 0, 10 * (-1) ** i), "Jaw": (60, 0, 0), "root": (0, sink, 0)}
        both(p, "UpperArm", -150, 0, 30)
        keys.append((t, p))
    return keys


def walk_style(n):
    def f(t, b):
        if n == 1:  # a slow shuffle, head hung low
            p = gait(t, 1.375, 14, 20, 8, 0.02, lean=10)
            p["Head"] = add3(p["Head"], (22, 0, 8))
            return p
        if n == 2:  # dragging the right leg
            p = gait(t, 1.3125, 22, 35, 14, 0.03, limp=0.6, sway=8)
            p["Head"] = add3(p["Head"], (5, 0, -12 + 6 * sin(t, 1.3125)))
            return p
        if n == 3:  # arms held out in front, sleepwalking
            return gait(t, 1.125, 20, 30, 0, 0.025, stiff=1.0, elbow=0)
        p = gait(t, 0.875, 30, 50, 35, 0.05, lean=25)  # a crouched, eager creep
        p["Neck"] = (-20, 0, 0)
        return p

    return f


def add3(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


# name, seconds (whole sixteenths, so loop periods match the keys), loops, and the pose: a function of
# (time, build) for loops, a function of the build giving eased keys otherwise.
CLIPS = [
    ("idle", 3.0, True, idle),
    ("walk", 1.125, True, lambda t, b: gait(t, 1.125, 24, 38, 20, 0.03)),
    ("run", 0.6875, True, lambda t, b: gait(t, 0.6875, 42, 80, 45, 0.06, lean=22, elbow=60, arm_out=10)),
    ("attack", 1.0, False, attack),
    ("hit", 0.5, False, hit),
    ("death", 1.2, False, death_slump),
    ("death1", 1.1, False, death_back),
    ("death2", 1.15, False, death_front),
    ("death3", 1.6, False, death_knees),
    ("death4", 1.2, False, death_spin),
    ("kick", 3.4, False, kick),
    ("dance", 2.0, True, dance),
    ("dance2", 1.625, True, dance2),
    ("walk1", 1.375, True, walk_style(1)),
    ("walk2", 1.3125, True, walk_style(2)),
    ("walk3", 1.125, True, walk_style(3)),
    ("walk4", 0.875, True, walk_style(4)),
    ("sit", 3.0, True, sit),
    ("scream", 1.8, False, scream),
    ("clap", 1.0, True, clap),
    ("eat", 1.3, False, eat),
    ("smyv", 1.6, False, flushed),
]
CLIP_NAMES = [c[0] for c in CLIPS]

