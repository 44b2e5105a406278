"""The cast, one function per character: proportions, shape, glow colours and posture."""

from cast import arms, at, eyes, legs, mouth, neck, torso, up, write_character
from gltfkit import quat_euler
from meshkit import colour, shade
from skeleton import build

CHARACTERS = {}


def character(name):
    def reg(fn):
        CHARACTERS[name] = fn
        return fn

    return reg


# ---------------------------------------------------------------- the hungry one and its clones


def hungry_body(mb, h, b, skin, coat, clothed=True):
    sk = colour(skin)
    legs(mb, h, b, thigh=0.06, knee=0.045, ankle=0.035, col="#1c1816" if clothed else skin,
         shoe="#0e0c0a" if clothed else shade(sk, 0.7), foot_w=0.08)
    if clothed:
        c = colour(coat)
        dark = shade(c, 0.6)
        # A long stained coat, flared below the hips and hanging open at the front.
        torso(mb, h, b, [("Hips", -0.42, 0.25, 0.21, 0.0, dark), ("Hips", -0.2, 0.21, 0.18, 0.0, c),
                         ("Hips", 0.0, 0.17, 0.14, 0.0, c), ("Spine", 0.0, 0.15, 0.12, 0.0, c),
                         ("Chest", 0.0, 0.17, 0.13, 0.02, shade(c, 1.1)), ("Chest+", 0.16, 0.21, 0.15, 0.0, c),
                         ("Neck", -0.03, 0.13, 0.11, -0.02, dark)])
        # The napkin tied under the chin, with the stains of old meals.
        mb.box(at(h["Chest"], 0, 0.17, 0.135), (0.1, 0.18, 0.02), colour("#d8d0bc"), "Chest", taper=1.6,
               rot=quat_euler(-8, 0, 0))
        for dx, dy, s in ((-0.03, 0.12, 0.04), (0.04, 0.2, 0.03), (0.0, 0.1, 0.025)):
            mb.box(at(h["Chest"], dx, dy, 0.149), (s, s * 0.8, 0.01), colour("#6a0e0a"), "Chest")
        arms(mb, h, b, top=0.055, elbow=0.04, wrist=0.032, col=coat, hand_col=skin, hand=(0.035, 0.08, 0.03),
             claws=4, claw_len=0.14)
    else:
        # Bare and starved: ribs, a sunken belly, and nothing to hide the joints.
        torso(mb, h, b, [("Hips", -0.08, 0.13, 0.1, 0.0, shade(sk, 0.7)), ("Hips", 0.02, 0.14, 0.1, 0.0, sk),
                         ("Spine", 0.0, 0.1, 0.07, -0.01, shade(sk, 0.85)), ("Chest", 0.0, 0.15, 0.12, 0.0, sk),
                         ("Chest+", 0.16, 0.18, 0.12, 0.0, sk), ("Neck", -0.03, 0.1, 0.08, -0.02, shade(sk, 0.8))])
        for k in range(4):
            mb.box(at(h["Chest"], 0, 0.02 + k * 0.05, 0.105 - k * 0.003), (0.22 - k * 0.01, 0.012, 0.03),
                   shade(sk, 0.75), "Chest")
        arms(mb, h, b, top=0.04, elbow=0.032, wrist=0.026, col=skin, hand=(0.035, 0.08, 0.028), claws=4,
             claw_len=0.16)
    neck(mb, h, 0.04, 0.045, skin)
    head = at(h["Head"], 0, 0.13, 0.02)
    # A long, narrow skull that bulges at the back.
    mb.ellipsoid(head, (0.12, 0.17, 0.14), sk, "Head", seg=9, rings=7,
                 squash=lambda y: 1.0 + 0.08 * y)
    mb.ellipsoid(at(head, 0, 0.04, -0.05), (0.11, 0.12, 0.11), shade(sk, 0.92), "Head", seg=8, rings=5)
    # Cheekbones and a jaw that hangs lower than it should.
    mb.ellipsoid(at(h["Jaw"], 0, -0.04, 0.04), (0.095, 0.05, 0.08), shade(sk, 0.9), "Jaw", seg=8, rings=5)
    for s in (1, -1):
        mb.ellipsoid(at(head, s * 0.085, -0.02, 0.085), (0.035, 0.025, 0.03), shade(sk, 1.05), "Head", seg=5,
                     rings=3)
        # Small ears set too low.
        mb.ellipsoid(at(head, s * 0.12, -0.04, 0.0), (0.015, 0.04, 0.03), shade(sk, 0.85), "Head", seg=5, rings=3)
    eyes(mb, at(head, 0, 0.025, 0.11), 0.048, (0.014, 0.012, 0.01), socket=(0.04, 0.034, 0.032), pupil=False)
    # The mouth runs from ear to ear.
    mouth(mb, at(h["Jaw"], 0, 0.0, 0.105), 0.2, 0.03, 0.1, teeth=14, tooth=0.022)


@character("hungry")
def hungry():
    b = build(hip_h=1.08, hip_w=0.09, spine=0.24, chest=0.3, neck=0.14, upper=0.42, fore=0.42, hand=0.2,
              shoulder_w=0.22, jaw=(0.0, 0.02, 0.03), foot=0.26)
    posture = {"Spine": (12, 0, 0), "Chest": (16, 0, 0), "Neck": (10, 0, 0), "Head": (-22, 0, 8),
               "UpperArmL": (-8, 0, 6), "UpperArmR": (-8, 0, -6), "ForearmL": (-12, 0, 0), "ForearmR": (-12, 0, 0),
               "Jaw": (6, 0, 0), "ShinL": (6, 0, 0), "ShinR": (6, 0, 0), "ThighL": (-4, 0, 0), "ThighR": (-4, 0, 0)}
    return write_character("Hungry", b, lambda mb, h, b: hungry_body(mb, h, b, "#a9a58c", "#3b3128"),
                           {"eyes": "#fff2b0", "maw": "#5a0808"}, posture)


@character("hungry_clone")
def hungry_clone():
    b = build(hip_h=0.98, hip_w=0.085, spine=0.22, chest=0.27, neck=0.13, upper=0.38, fore=0.38, hand=0.19,
              shoulder_w=0.2, jaw=(0.0, 0.02, 0.03), foot=0.24)
    posture = {"Spine": (18, 0, 0), "Chest": (18, 0, 0), "Neck": (8, 0, 0), "Head": (-26, 0, -10),
               "UpperArmL": (-12, 0, 10), "UpperArmR": (-12, 0, -10), "ForearmL": (-20, 0, 0),
               "ForearmR": (-20, 0, 0), "Jaw": (14, 0, 0), "ShinL": (10, 0, 0), "ShinR": (10, 0, 0),
               "ThighL": (-8, 0, 0), "ThighR": (-8, 0, 0)}
    return write_character("HungryClone", b, lambda mb, h, b: hungry_body(mb, h, b, "#8f958a", None, False),
                           {"eyes": "#b8ffd0", "maw": "#4a0a10"}, posture)


# ---------------------------------------------------------------- the night visitors


@character("zoze")
def zoze():
    """Squat and green-grey, a huge round head split by a grin, yellow eyes."""
    b = build(hip_h=0.52, hip_w=0.12, spine=0.16, chest=0.2, neck=0.05, head=0.5, upper=0.22, fore=0.2, hand=0.12,
              shoulder_w=0.27, ankle=0.07, foot=0.2, jaw=(0.0, 0.12, 0.1))

    def shape(mb, h, b):
        sk, dark = colour("#6d8250"), colour("#3d4a30")
        legs(mb, h, b, thigh=0.085, knee=0.07, ankle=0.06, col=dark, shoe="#262c1c", foot_w=0.13)
        torso(mb, h, b, [("Hips", -0.1, 0.2, 0.17, 0.0, dark), ("Hips", 0.05, 0.27, 0.23, 0.02, dark),
                         ("Spine", 0.0, 0.29, 0.25, 0.04, shade(sk, 0.8)), ("Chest", 0.0, 0.27, 0.22, 0.02, dark),
                         ("Chest+", 0.12, 0.24, 0.18, 0.0, dark), ("Neck", 0.0, 0.14, 0.12, 0.0, dark)])
        arms(mb, h, b, top=0.075, elbow=0.06, wrist=0.05, col=dark, hand_col=sk, hand=(0.05, 0.06, 0.045),
             claws=3, claw_len=0.07)
        head = at(h["Head"], 0, 0.3, 0.04)
        mb.ellipsoid(head, (0.36, 0.32, 0.32), sk, "Head", seg=12, rings=8)
        # Lumps on the crown and a brow that overhangs the eyes.
        for dx, dy, r in ((-0.14, 0.22, 0.09), (0.1, 0.26, 0.08), (0.0, 0.3, 0.07)):
            mb.ellipsoid(at(head, dx, dy, -0.04), (r, r * 0.8, r), shade(sk, 0.9), "Head", seg=6, rings=4)
        mb.box(at(head, 0, 0.1, 0.26), (0.42, 0.06, 0.1), shade(sk, 0.75), "Head", rot=quat_euler(-15, 0, 0))
        eyes(mb, at(head, 0, 0.03, 0.27), 0.12, (0.05, 0.055, 0.03), socket=(0.075, 0.075, 0.05), pupil=False)
        mb.ellipsoid(at(h["Jaw"], 0, -0.05, 0.12), (0.25, 0.1, 0.17), shade(sk, 0.85), "Jaw", seg=10, rings=5)
        mouth(mb, at(h["Jaw"], 0, 0.0, 0.25), 0.5, 0.06, 0.3, teeth=16, tooth=0.04)

    posture = {"Spine": (6, 0, 0), "Head": (-6, 0, -6), "UpperArmL": (-10, 0, 18), "UpperArmR": (-10, 0, -18),
               "ForearmL": (-25, 0, 0), "ForearmR": (-25, 0, 0), "Jaw": (8, 0, 0)}
    return write_character("Zoze", b, shape, {"eyes": "#f0f060", "maw": "#4a0808"}, posture)


@character("dizevever")
def dizevever():
    """Thin and too tall, a neck as long as an arm, small red eyes."""
    b = build(hip_h=1.2, hip_w=0.08, spine=0.26, chest=0.3, neck=0.5, head=0.2, upper=0.44, fore=0.44, hand=0.24,
              shoulder_w=0.17, foot=0.26, jaw=(0.0, 0.02, 0.05), neck_fwd=0.06, head_fwd=0.08)

    def shape(mb, h, b):
        cloth, sk = colour("#1a1a26"), colour("#9a9082")
        legs(mb, h, b, thigh=0.05, knee=0.035, ankle=0.03, col=cloth, shoe="#0a0a10", foot_w=0.07)
        torso(mb, h, b, [("Hips", -0.1, 0.1, 0.08, 0.0, cloth), ("Hips", 0.0, 0.11, 0.08, 0.0, cloth),
                         ("Spine", 0.0, 0.09, 0.07, 0.0, cloth), ("Chest", 0.0, 0.12, 0.09, 0.0, cloth),
                         ("Chest+", 0.18, 0.14, 0.09, 0.0, shade(cloth, 1.3)), ("Neck", -0.03, 0.06, 0.05, 0.0, cloth)])
        arms(mb, h, b, top=0.038, elbow=0.028, wrist=0.022, col=cloth, hand_col=sk, hand=(0.03, 0.09, 0.025),
             fingers=4, claw_len=0.16)
        # The neck: a column of vertebrae under grey skin.
        n0, n1 = h["Neck"], h["Head"]
        for k in range(6):
            t = (k + 0.5) / 6
            c = tuple(a + (bb - a) * t for a, bb in zip(n0, n1))
            w = [("Neck", 1 - t * 0.5), ("Head", t * 0.5)] if t > 0.5 else [("Chest", 0.3 * (1 - 2 * t)), ("Neck", 1)]
            mb.ellipsoid(c, (0.045, 0.05, 0.045), shade(sk, 0.9 + 0.05 * (k % 2)), w, seg=6, rings=4)
        head = at(h["Head"], 0, 0.1, 0.03)
        mb.ellipsoid(head, (0.09, 0.14, 0.1), sk, "Head", seg=8, rings=6, squash=lambda y: 1.0 - 0.25 * y)
        eyes(mb, at(head, 0, 0.03, 0.08), 0.035, (0.02, 0.01, 0.01), socket=(0.03, 0.022, 0.02), pupil=False)
        mb.ellipsoid(at(h["Jaw"], 0, -0.04, 0.02), (0.06, 0.05, 0.07), shade(sk, 0.85), "Jaw", seg=7, rings=4)
        mouth(mb, at(h["Jaw"], 0, -0.01, 0.085), 0.08, 0.02, 0.07, teeth=6, tooth=0.016)

    posture = {"Neck": (25, 0, 0), "Head": (-30, 0, 18), "Chest": (6, 0, 0), "UpperArmL": (-4, 0, 4),
               "UpperArmR": (-4, 0, -4), "ForearmL": (-6, 0, 0), "ForearmR": (-6, 0, 0)}
    return write_character("Dizevever", b, shape, {"eyes": "#ff2a1a", "maw": "#300408"}, posture)


def sheet(mb, h, b, col, hem_y=0.03, width=0.34, ragged=0.06, seed=7):
    """A sheet draped over a head and falling to a ragged hem."""
    c = colour(col)
    head = at(h["Head"], 0, 0.12, 0.02)
    rings = [(at(head, 0, 0.12, 0), None, 0.0, 0.0), (at(head, 0, 0.1, 0), None, 0.09, 0.085),
             (at(head, 0, 0.03, 0), None, 0.15, 0.14), (at(head, 0, -0.08, 0), None, 0.15, 0.14),
             (at(h["Neck"], 0, 0, 0), None, 0.13, 0.12), (at(h["Chest"], 0, 0.2, 0), None, width * 0.85, 0.2),
             (at(h["Chest"], 0, 0.0, 0), None, width * 0.9, 0.21), (at(h["Spine"], 0, 0.0, 0), None, width, 0.23),
             (at(h["Hips"], 0, -0.2, 0), None, width * 1.1, 0.26), ((0, hem_y + 0.25, 0), None, width * 1.25, 0.3),
             ((0, hem_y, 0), None, width * 1.35, 0.33)]
    cols = [c] * 9 + [shade(c, 0.85), shade(c, 0.7)]
    ws = ["Head", "Head", "Head", [("Head", 0.6), ("Neck", 0.4)], [("Neck", 0.6), ("Chest", 0.4)], "Chest",
          [("Chest", 0.6), ("Spine", 0.4)], [("Spine", 0.7), ("Hips", 0.3)], "Hips", "Hips", "Hips"]
    part = mb.loft(rings, cols, ws, seg=12, caps=(False, False))
    # Tatter the hem: every other vertex of the last ring drops lower.
    last = len(part.pos) - 12
    for k in range(12):
        if k % 2:
            x, y, z = part.pos[last + k]
            part.pos[last + k] = (x, max(0.0, y - ragged * (0.6 + 0.4 * ((k * seed) % 3) / 2)), z)
    return head


@character("boo")
def boo():
    """A sheet over something: black holes for eyes with a pale light deep inside them."""
    b = build(hip_h=0.82, upper=0.28, fore=0.26, shoulder_w=0.2)

    def shape(mb, h, b):
        head = sheet(mb, h, b, "#dcdcd8")
        white = colour("#d4d4d0")
        # Arms raised under the cloth make it a figure rather than a bell.
        for s, sign in (("L", 1), ("R", -1)):
            sh, el, wr = h["UpperArm" + s], h["Forearm" + s], h["Hand" + s]
            mb.loft([(at(sh, -sign * 0.05, 0.03), None, 0.07, 0.07), (el, None, 0.065, 0.06),
                     (wr, None, 0.06, 0.05), (at(wr, 0, -0.12, 0.0), None, 0.09, 0.02)],
                    white, [[("Chest", 0.5), ("UpperArm" + s, 0.5)], [("UpperArm" + s, 0.5), ("Forearm" + s, 0.5)],
                            [("Forearm" + s, 0.6), ("Hand" + s, 0.4)], "Hand" + s], seg=6)
        for sgn in (1, -1):
            hole = at(head, sgn * 0.06, 0.02, 0.125)
            mb.ellipsoid(hole, (0.04, 0.055, 0.025), colour("#020202"), "Head", seg=7, rings=5)
            mb.ellipsoid(at(hole, 0, -0.01, 0.012), (0.009, 0.009, 0.012), colour("#ffffff"), "Head", seg=5,
                         rings=3, material="Eyes")
        mb.ellipsoid(at(head, 0, -0.08, 0.125), (0.045, 0.065, 0.025), colour("#020202"), "Jaw", seg=7, rings=5)

    posture = {"UpperArmL": (-55, 0, 25), "UpperArmR": (-55, 0, -25), "ForearmL": (-20, 0, 0), "ForearmR": (-20, 0, 0),
               "Head": (-5, 0, 12)}
    return write_character("Boo", b, shape, {"eyes": "#d8e4ff", "maw": "#000000"}, posture)


@character("ghost")
def ghost():
    """A tattered wraith that trails off where its legs should be: a skull face, blue lights for eyes."""
    b = build(hip_h=1.0, upper=0.36, fore=0.36, hand=0.2, shoulder_w=0.2, jaw=(0.0, 0.02, 0.04))

    def shape(mb, h, b):
        robe = colour("#3a3d48")
        c = [shade(robe, k) for k in (1.0, 1.0, 0.95, 0.9, 0.8, 0.65, 0.5)]
        part = mb.loft([(at(h["Neck"], 0, 0.02, -0.01), None, 0.09, 0.08), (at(h["Chest"], 0, 0.2, 0), None, 0.2, 0.13),
                        (h["Chest"], None, 0.19, 0.13), (h["Spine"], None, 0.17, 0.12),
                        (at(h["Hips"], 0, -0.2, 0), None, 0.2, 0.15), (at(h["Hips"], 0, -0.55, -0.1), None, 0.14, 0.1),
                        (at(h["Hips"], 0, -0.9, -0.3), None, 0.02, 0.02)],
                       c, [[("Neck", 0.5), ("Chest", 0.5)], "Chest", [("Chest", 0.6), ("Spine", 0.4)], "Spine", "Hips",
                           [("Hips", 0.6), ("ThighL", 0.2), ("ThighR", 0.2)], [("ShinL", 0.5), ("ShinR", 0.5)]],
                       seg=10, caps=(True, False))
        # Rags: every other vertex of the lower rings pulled out and down.
        for ring in (4, 5):
            for k in range(0, 10, 2):
                i = ring * 10 + k
                x, y, z = part.pos[i]
                c = part.pos[ring * 10 + (k + 5) % 10]
                mid = ((x + c[0]) / 2, y, (z + c[2]) / 2)
                part.pos[i] = (mid[0] + (x - mid[0]) * 1.3, y - 0.12, mid[2] + (z - mid[2]) * 1.3)
        # A hood round the skull.
        head = at(h["Head"], 0, 0.12, 0.0)
        mb.ellipsoid(at(head, 0, 0.03, -0.03), (0.15, 0.17, 0.15), shade(robe, 0.8), "Head", seg=9, rings=6)
        skull = colour("#c8c8bc")
        mb.ellipsoid(at(head, 0, 0.0, 0.05), (0.09, 0.11, 0.09), skull, "Head", seg=8, rings=6)
        eyes(mb, at(head, 0, 0.02, 0.12), 0.035, (0.018, 0.02, 0.012), socket=(0.03, 0.035, 0.02), pupil=False)
        mb.ellipsoid(at(h["Jaw"], 0, -0.05, 0.06), (0.06, 0.035, 0.05), shade(skull, 0.9), "Jaw", seg=7, rings=4)
        mouth(mb, at(h["Jaw"], 0, -0.02, 0.11), 0.08, 0.02, 0.07, teeth=8, tooth=0.016)
        arms(mb, h, b, top=0.045, elbow=0.03, wrist=0.02, col=shade(robe, 0.9), hand_col="#b0b0a8",
             hand=(0.03, 0.07, 0.025), claws=4, claw_len=0.15)

    posture = {"Spine": (10, 0, 0), "Head": (-12, 0, 0), "UpperArmL": (-40, 0, 20), "UpperArmR": (-40, 0, -20),
               "ForearmL": (-30, 0, 0), "ForearmR": (-30, 0, 0), "ThighL": (-10, 0, 0), "ThighR": (-10, 0, 0),
               "Jaw": (18, 0, 0)}
    return write_character("Ghost", b, shape, {"eyes": "#7fd8ff", "maw": "#10202a"}, posture)


# ---------------------------------------------------------------- the school


@character("teacher")
def teacher():
    """Tall in a long black dress, grey hair in a bun, lenses that catch the light, a smile too wide."""
    b = build(hip_h=1.02, hip_w=0.09, spine=0.24, chest=0.28, neck=0.2, upper=0.33, fore=0.3, hand=0.17,
              shoulder_w=0.19, jaw=(0.0, 0.02, 0.05))

    def shape(mb, h, b):
        dress, sk, hair = colour("#16121a"), colour("#c4bcb0"), colour("#8c8a88")
        legs(mb, h, b, thigh=0.05, knee=0.04, ankle=0.03, col=sk, shoe="#080808", foot_w=0.07)
        # The skirt hangs from the hips to the shins.
        mb.loft([(at(h["Hips"], 0, 0.05, 0), None, 0.15, 0.12), (at(h["Hips"], 0, -0.25, 0), None, 0.22, 0.17),
                 (at(h["Hips"], 0, -0.6, 0), None, 0.29, 0.23), (at(h["Hips"], 0, -0.66, 0), None, 0.3, 0.24)],
                [dress, dress, shade(dress, 0.8), shade(dress, 0.6)], "Hips", seg=10, caps=(False, False))
        torso(mb, h, b, [("Hips", 0.0, 0.15, 0.12, 0.0, dress), ("Spine", 0.0, 0.12, 0.1, 0.0, dress),
                         ("Chest", 0.0, 0.15, 0.12, 0.01, dress), ("Chest+", 0.18, 0.17, 0.11, 0.0, dress),
                         ("Neck", -0.03, 0.07, 0.06, 0.0, shade(dress, 1.4))])
        mb.box(at(h["Neck"], 0, -0.02, 0.05), (0.1, 0.05, 0.03), colour("#d8d4cc"), "Chest")  # the collar
        arms(mb, h, b, top=0.042, elbow=0.034, wrist=0.028, col=dress, hand_col=sk, hand=(0.028, 0.06, 0.022),
             fingers=4, claw_len=0.06)
        # A wooden pointer held in the right hand.
        mb.box(at(h["HandR"], 0, -0.1, 0.2), (0.015, 0.015, 0.55), colour("#6a4a2a"), "HandR")
        neck(mb, h, 0.035, 0.04, sk)
        head = at(h["Head"], 0, 0.12, 0.02)
        mb.ellipsoid(head, (0.1, 0.13, 0.11), sk, "Head", seg=9, rings=7)
        mb.ellipsoid(at(head, 0, 0.05, -0.03), (0.11, 0.1, 0.11), hair, "Head", seg=9, rings=6)
        mb.ellipsoid(at(head, 0, 0.1, -0.11), (0.06, 0.06, 0.06), hair, "Head", seg=7, rings=5)  # the bun
        # Round glasses: bright lenses, dark rims and a bridge.
        for sgn in (1, -1):
            lens = at(head, sgn * 0.043, 0.02, 0.1)
            mb.ellipsoid(at(lens, 0, 0, -0.004), (0.034, 0.028, 0.01), colour("#101010"), "Head", seg=8, rings=4)
            mb.ellipsoid(lens, (0.027, 0.022, 0.008), colour("#ffffff"), "Head", seg=8, rings=4, material="Eyes")
        mb.box(at(head, 0, 0.025, 0.105), (0.03, 0.006, 0.006), colour("#101010"), "Head")
        mb.ellipsoid(at(h["Jaw"], 0, -0.035, 0.0), (0.075, 0.045, 0.075), shade(sk, 0.92), "Jaw", seg=8, rings=4)
        mouth(mb, at(h["Jaw"], 0, -0.012, 0.075), 0.13, 0.018, 0.09, teeth=12, tooth=0.013, lips="#7a1418")

    posture = {"Head": (-8, 0, -14), "Neck": (6, 0, 0), "UpperArmR": (-30, 0, -6), "ForearmR": (-50, 0, 0),
               "UpperArmL": (-4, 0, 4), "ForearmL": (-10, 0, 0)}
    return write_character("Teacher", b, shape, {"eyes": "#e8f0ff", "maw": "#3a0606"}, posture)


def pupil_body(mb, h, b, top, bottom, skin, head_r=0.16):
    sk = colour(skin)
    legs(mb, h, b, thigh=0.05, knee=0.04, ankle=0.035, col=bottom, shoe="#101010", foot_w=0.08)
    t = colour(top)
    torso(mb, h, b, [("Hips", -0.06, 0.13, 0.1, 0.0, colour(bottom)), ("Hips", 0.03, 0.13, 0.1, 0.0, t),
                     ("Spine", 0.0, 0.12, 0.09, 0.0, t), ("Chest", 0.0, 0.13, 0.1, 0.0, t),
                     ("Chest+", 0.13, 0.14, 0.09, 0.0, t), ("Neck", -0.02, 0.06, 0.05, 0.0, shade(t, 0.8))])
    arms(mb, h, b, top=0.04, elbow=0.034, wrist=0.028, col=top, hand_col=skin, hand=(0.03, 0.05, 0.025))
    neck(mb, h, 0.03, 0.035, skin)
    head = at(h["Head"], 0, head_r * 0.85, 0.01)
    mb.ellipsoid(head, (head_r, head_r * 1.05, head_r), sk, "Head", seg=10, rings=7)
    mb.ellipsoid(at(h["Jaw"], 0, -0.03, 0.04), (head_r * 0.55, head_r * 0.3, head_r * 0.55), shade(sk, 0.95), "Jaw",
                 seg=8, rings=4)
    return head


@character("pupil_a")
def pupil_a():
    """A boy in a blazer: hollow black eyes with a point of light in each, and a grin full of teeth."""
    b = build(hip_h=0.62, hip_w=0.08, spine=0.15, chest=0.2, neck=0.06, upper=0.2, fore=0.19, hand=0.1,
              shoulder_w=0.16, ankle=0.06, foot=0.17, jaw=(0.0, 0.03, 0.06))

    def shape(mb, h, b):
        head = pupil_body(mb, h, b, "#1c2440", "#3a3a40", "#d0c0a8")
        mb.ellipsoid(at(head, 0, 0.07, -0.01), (0.17, 0.12, 0.17), colour("#2a1a10"), "Head", seg=10, rings=5)
        mb.box(at(h["Chest"], 0, 0.1, 0.095), (0.03, 0.16, 0.01), colour("#8a1010"), "Chest")  # the tie
        eyes(mb, at(head, 0, 0.0, 0.14), 0.055, (0.012, 0.012, 0.01), socket=(0.04, 0.045, 0.03), pupil=False)
        mouth(mb, at(h["Jaw"], 0, 0.0, 0.135), 0.16, 0.025, 0.14, teeth=12, tooth=0.016)

    posture = {"Head": (4, 0, 16), "UpperArmL": (-4, 0, 4), "UpperArmR": (-4, 0, -4)}
    return write_character("PupilA", b, shape, {"eyes": "#ffffff"}, posture)


@character("pupil_b")
def pupil_b():
    """A girl in a red pinafore with plaits, wide white eyes and a mouth sewn shut."""
    b = build(hip_h=0.6, hip_w=0.08, spine=0.15, chest=0.19, neck=0.06, upper=0.2, fore=0.18, hand=0.1,
              shoulder_w=0.15, ankle=0.06, foot=0.16, jaw=(0.0, 0.03, 0.06))

    def shape(mb, h, b):
        head = pupil_body(mb, h, b, "#e0dcd0", "#d8d0c4", "#d8ccb8")
        red = colour("#7a1216")
        mb.loft([(at(h["Spine"], 0, 0.15, 0), None, 0.135, 0.105), (at(h["Hips"], 0, 0.0, 0), None, 0.15, 0.12),
                 (at(h["Hips"], 0, -0.22, 0), None, 0.22, 0.18)], [red, red, shade(red, 0.8)],
                [[("Spine", 0.6), ("Hips", 0.4)], "Hips", "Hips"], seg=10, caps=(False, False))
        hair = colour("#3a2414")
        mb.ellipsoid(at(head, 0, 0.05, -0.02), (0.17, 0.14, 0.17), hair, "Head", seg=10, rings=6)
        for sgn in (1, -1):
            mb.loft([(at(head, sgn * 0.15, -0.02, -0.04), None, 0.04, 0.04),
                     (at(head, sgn * 0.17, -0.15, -0.03), None, 0.03, 0.03),
                     (at(head, sgn * 0.17, -0.28, -0.02), None, 0.015, 0.015)], hair, "Head", seg=5)
        eyes(mb, at(head, 0, 0.0, 0.14), 0.055, (0.03, 0.034, 0.015), socket=(0.04, 0.045, 0.025), pupil=True)
        mb.box(at(h["Jaw"], 0, -0.01, 0.11), (0.1, 0.01, 0.01), colour("#200808"), "Jaw")
        for k in range(5):
            mb.box(at(h["Jaw"], -0.04 + k * 0.02, -0.01, 0.115), (0.004, 0.03, 0.006), colour("#101010"), "Jaw")

    posture = {"Head": (10, 0, -10), "UpperArmL": (-20, 0, 4), "UpperArmR": (-20, 0, -4), "ForearmL": (-40, 0, 0),
               "ForearmR": (-40, 0, 0)}
    return write_character("PupilB", b, shape, {"eyes": "#f4f4ff"}, posture)


@character("pupil_c")
def pupil_c():
    """A hood pulled over a face nobody sees but its green eyes; a satchel on its back."""
    b = build(hip_h=0.64, hip_w=0.085, spine=0.16, chest=0.2, neck=0.06, upper=0.21, fore=0.2, hand=0.1,
              shoulder_w=0.17, ankle=0.06, foot=0.18, jaw=(0.0, 0.03, 0.06))

    def shape(mb, h, b):
        hood = colour("#3c4430")
        head = pupil_body(mb, h, b, "#3c4430", "#22262a", "#a8a898")
        mb.ellipsoid(at(head, 0, 0.01, -0.01), (0.19, 0.2, 0.19), hood, "Head", seg=10, rings=7,
                     squash=lambda y: 1.0 + 0.1 * y)
        mb.ellipsoid(at(head, 0, -0.01, 0.12), (0.13, 0.14, 0.07), colour("#040404"), "Head", seg=9, rings=6)
        eyes(mb, at(head, 0, 0.01, 0.19), 0.045, (0.026, 0.014, 0.01), pupil=False)
        mb.box(at(h["Chest"], 0, 0.05, -0.15), (0.24, 0.26, 0.1), colour("#5a3a1c"), "Chest")
        mb.box(at(h["Chest"], 0, 0.15, -0.2), (0.24, 0.07, 0.02), colour("#4a2e14"), "Chest")

    posture = {"Head": (14, 0, 0), "Spine": (8, 0, 0), "UpperArmL": (-4, 0, 2), "UpperArmR": (-4, 0, -2)}
    return write_character("PupilC", b, shape, {"eyes": "#7dff6a"}, posture)


# ---------------------------------------------------------------- the arena and the survival mode


@character("brute")
def brute():
    """The arena's heavy enemy: a hunched wall of stitched grey flesh with a small sunken head and tusks."""
    b = build(hip_h=0.9, hip_w=0.14, spine=0.22, chest=0.32, neck=0.06, upper=0.38, fore=0.38, hand=0.18,
              shoulder_w=0.36, foot=0.26, jaw=(0.0, 0.01, 0.05))

    def shape(mb, h, b):
        fl, dark = colour("#77707e"), colour("#4a4450")
        legs(mb, h, b, thigh=0.11, knee=0.085, ankle=0.07, col="#3a3030", shoe="#201818", foot_w=0.13)
        torso(mb, h, b, [("Hips", -0.08, 0.24, 0.18, 0.0, colour("#3a3030")), ("Hips", 0.05, 0.27, 0.21, 0.02, dark),
                         ("Spine", 0.0, 0.3, 0.24, 0.05, fl), ("Chest", 0.0, 0.36, 0.27, 0.04, fl),
                         ("Chest+", 0.2, 0.4, 0.26, 0.0, fl), ("Neck", 0.0, 0.24, 0.18, -0.02, dark)])
        for k in range(4):  # stitches across the belly and chest
            mb.box(at(h["Spine"], -0.12 + 0.08 * k, 0.1 + 0.03 * (k % 2), 0.3), (0.012, 0.07, 0.01),
                   colour("#1a1010"), "Spine")
        mb.box(at(h["Spine"], 0, 0.11, 0.295), (0.3, 0.01, 0.01), colour("#5a1010"), "Spine")
        arms(mb, h, b, top=0.11, elbow=0.09, wrist=0.08, col=fl, hand=(0.08, 0.09, 0.07), claws=3, claw_len=0.12)
        head = at(h["Head"], 0, 0.09, 0.08)
        mb.ellipsoid(head, (0.12, 0.12, 0.12), fl, "Head", seg=8, rings=6)
        mb.box(at(head, 0, 0.05, 0.09), (0.2, 0.04, 0.06), dark, "Head")  # heavy brow
        eyes(mb, at(head, 0, 0.01, 0.1), 0.045, (0.018, 0.014, 0.01), socket=(0.03, 0.025, 0.02), pupil=False)
        jaw = at(h["Jaw"], 0, -0.06, 0.1)
        mb.ellipsoid(jaw, (0.12, 0.06, 0.09), dark, "Jaw", seg=8, rings=4)
        for sgn in (1, -1):
            mb.cone(at(jaw, sgn * 0.08, 0.02, 0.06), at(jaw, sgn * 0.1, 0.12, 0.08), 0.02, colour("#d8ceb0"), "Jaw")
        mouth(mb, at(h["Jaw"], 0, -0.02, 0.19), 0.16, 0.025, 0.12, teeth=8, tooth=0.022)

    posture = {"Spine": (16, 0, 0), "Chest": (14, 0, 0), "Neck": (-10, 0, 0), "Head": (-20, 0, 0),
               "UpperArmL": (-14, 0, 12), "UpperArmR": (-14, 0, -12), "ForearmL": (-20, 0, 0), "ForearmR": (-20, 0, 0),
               "ThighL": (-10, 0, 4), "ThighR": (-10, 0, -4), "ShinL": (16, 0, 0), "ShinR": (16, 0, 0)}
    return write_character("Brute", b, shape, {"eyes": "#ff9a20", "maw": "#4a0a06"}, posture)


@character("runner")
def runner():
    """The arena's quick enemy: raw red skin over bones, three eyes, a jaw that never closes."""
    b = build(hip_h=0.95, hip_w=0.08, spine=0.22, chest=0.25, neck=0.12, upper=0.34, fore=0.34, hand=0.2,
              shoulder_w=0.17, jaw=(0.0, 0.02, 0.04))

    def shape(mb, h, b):
        sk = colour("#8a3a30")
        legs(mb, h, b, thigh=0.05, knee=0.035, ankle=0.03, col=sk, shoe=shade(sk, 0.6), foot_w=0.07)
        torso(mb, h, b, [("Hips", -0.06, 0.1, 0.08, 0.0, shade(sk, 0.7)), ("Hips", 0.02, 0.1, 0.08, 0.0, sk),
                         ("Spine", 0.0, 0.08, 0.06, -0.01, shade(sk, 0.8)), ("Chest", 0.0, 0.13, 0.1, 0.0, sk),
                         ("Chest+", 0.14, 0.15, 0.1, 0.0, sk), ("Neck", -0.02, 0.06, 0.05, 0.0, shade(sk, 0.8))])
        for k in range(6):  # the spine shows through the back
            mb.ellipsoid(at(h["Spine"], 0, 0.04 * k, -0.07), (0.02, 0.018, 0.02), colour("#d8c8b0"), "Spine" if k < 3
                         else "Chest", seg=5, rings=3)
        arms(mb, h, b, top=0.035, elbow=0.028, wrist=0.022, col=sk, hand=(0.03, 0.07, 0.025), claws=3, claw_len=0.16)
        neck(mb, h, 0.03, 0.035, sk)
        head = at(h["Head"], 0, 0.09, 0.03)
        mb.ellipsoid(head, (0.08, 0.1, 0.11), sk, "Head", seg=8, rings=6)
        eyes(mb, at(head, 0, 0.03, 0.09), 0.035, (0.014, 0.014, 0.01), pupil=False)
        mb.ellipsoid(at(head, 0, 0.075, 0.075), (0.016, 0.014, 0.01), colour("#ffffff"), "Head", seg=6, rings=4,
                     material="Eyes")
        mb.ellipsoid(at(h["Jaw"], 0, -0.05, 0.04), (0.06, 0.03, 0.07), shade(sk, 0.85), "Jaw", seg=7, rings=4)
        mouth(mb, at(h["Jaw"], 0, -0.02, 0.11), 0.1, 0.035, 0.07, teeth=10, tooth=0.02)

    posture = {"Spine": (20, 0, 0), "Chest": (16, 0, 0), "Head": (-30, 0, 0), "Jaw": (30, 0, 0),
               "UpperArmL": (-20, 0, 16), "UpperArmR": (-20, 0, -16), "ForearmL": (-30, 0, 0),
               "ForearmR": (-30, 0, 0), "ThighL": (-16, 0, 0), "ThighR": (-16, 0, 0), "ShinL": (22, 0, 0),
               "ShinR": (22, 0, 0)}
    return write_character("Runner", b, shape, {"eyes": "#fff060", "maw": "#5a0606"}, posture)


@character("wanderer_bear")
def wanderer_bear():
    """A worn plush bear the size of a child: button eyes that glow, a stitched smile, a torn seam."""
    b = build(hip_h=0.45, hip_w=0.1, spine=0.14, chest=0.2, neck=0.04, upper=0.2, fore=0.17, hand=0.1,
              shoulder_w=0.2, ankle=0.06, foot=0.18, jaw=(0.0, 0.06, 0.1))

    def shape(mb, h, b):
        fur, pale = colour("#6a4a30"), colour("#b89a78")
        legs(mb, h, b, thigh=0.08, knee=0.075, ankle=0.07, col=fur, shoe=pale, foot_w=0.12)
        torso(mb, h, b, [("Hips", -0.08, 0.16, 0.14, 0.0, fur), ("Hips", 0.05, 0.22, 0.19, 0.0, fur),
                         ("Spine", 0.05, 0.23, 0.2, 0.01, fur), ("Chest", 0.05, 0.19, 0.16, 0.0, fur),
                         ("Neck", -0.02, 0.1, 0.09, 0.0, fur)])
        mb.ellipsoid(at(h["Spine"], 0, 0.05, 0.13), (0.14, 0.16, 0.08), pale, "Spine", seg=8, rings=5)
        mb.box(at(h["Spine"], 0.06, 0.1, 0.205), (0.012, 0.14, 0.01), colour("#240808"), "Spine")  # the torn seam
        arms(mb, h, b, top=0.065, elbow=0.06, wrist=0.055, col=fur, hand_col=pale, hand=(0.055, 0.05, 0.05))
        head = at(h["Head"], 0, 0.19, 0.02)
        mb.ellipsoid(head, (0.2, 0.18, 0.18), fur, "Head", seg=10, rings=7)
        for sgn in (1, -1):
            mb.ellipsoid(at(head, sgn * 0.15, 0.15, -0.02), (0.07, 0.07, 0.03), fur, "Head", seg=7, rings=4)
            mb.ellipsoid(at(head, sgn * 0.15, 0.15, 0.005), (0.045, 0.045, 0.01), pale, "Head", seg=7, rings=4)
        mb.ellipsoid(at(head, 0, -0.06, 0.13), (0.1, 0.07, 0.07), pale, "Head", seg=8, rings=5)
        mb.ellipsoid(at(head, 0, -0.03, 0.2), (0.03, 0.02, 0.015), colour("#101010"), "Head", seg=6, rings=3)
        # Mismatched buttons for eyes, one hanging by its thread.
        mb.ellipsoid(at(head, 0.07, 0.04, 0.165), (0.035, 0.035, 0.012), colour("#ffffff"), "Head", seg=8, rings=3,
                     material="Eyes")
        mb.ellipsoid(at(head, -0.08, 0.0, 0.17), (0.025, 0.025, 0.01), colour("#ffffff"), "Head", seg=8, rings=3,
                     material="Eyes")
        mb.box(at(head, -0.075, 0.025, 0.17), (0.004, 0.04, 0.004), colour("#101010"), "Head")
        mouth(mb, at(h["Jaw"], 0, -0.08, 0.145), 0.12, 0.012, 0.1, teeth=0)
        for k in range(7):
            mb.box(at(h["Jaw"], -0.054 + k * 0.018, -0.08, 0.147), (0.004, 0.035, 0.005), colour("#101010"), "Jaw")

    posture = {"Head": (6, 0, 18), "UpperArmL": (-10, 0, 16), "UpperArmR": (-10, 0, -16)}
    return write_character("WandererBear", b, shape, {"eyes": "#ff3a2a", "maw": "#1a0404"}, posture)


@character("wanderer_rabbit")
def wanderer_rabbit():
    """A tall pale rabbit costume, one ear bent, a fixed open grin, eyes that shine like a cat's."""
    b = build(hip_h=0.9, hip_w=0.1, spine=0.22, chest=0.26, neck=0.08, upper=0.3, fore=0.28, hand=0.14,
              shoulder_w=0.2, foot=0.3, jaw=(0.0, 0.075, 0.06))

    def shape(mb, h, b):
        fur, pink = colour("#bab2a6"), colour("#b07a80")
        legs(mb, h, b, thigh=0.08, knee=0.06, ankle=0.05, col=fur, shoe=shade(fur, 0.85), foot_w=0.11)
        torso(mb, h, b, [("Hips", -0.08, 0.15, 0.13, 0.0, shade(fur, 0.8)), ("Hips", 0.05, 0.19, 0.17, 0.0, fur),
                         ("Spine", 0.0, 0.19, 0.17, 0.02, fur), ("Chest", 0.0, 0.18, 0.14, 0.0, fur),
                         ("Chest+", 0.16, 0.17, 0.12, 0.0, fur), ("Neck", -0.02, 0.09, 0.08, 0.0, fur)])
        mb.ellipsoid(at(h["Spine"], 0, 0.08, 0.13), (0.12, 0.18, 0.06), colour("#d8d0c4"), "Spine", seg=8, rings=5)
        arms(mb, h, b, top=0.055, elbow=0.045, wrist=0.04, col=fur, hand=(0.045, 0.06, 0.04))
        head = at(h["Head"], 0, 0.14, 0.02)
        mb.ellipsoid(head, (0.15, 0.15, 0.15), fur, "Head", seg=10, rings=7)
        mb.loft([(at(head, 0.06, 0.12, -0.02), None, 0.04, 0.025), (at(head, 0.08, 0.35, -0.03), None, 0.05, 0.02),
                 (at(head, 0.09, 0.48, -0.03), None, 0.0, 0.0)], fur, "Head", seg=6)
        # The other ear is broken halfway and hangs.
        mb.loft([(at(head, -0.06, 0.12, -0.02), None, 0.04, 0.025), (at(head, -0.09, 0.27, -0.03), None, 0.045, 0.02)],
                 fur, "Head", seg=6)
        mb.ellipsoid(at(head, -0.16, 0.23, -0.03), (0.045, 0.11, 0.018), shade(fur, 0.9), "Head", seg=6, rings=4,
                     rot=quat_euler(0, 0, 115))
        mb.ellipsoid(at(head, 0, -0.01, 0.14), (0.02, 0.015, 0.012), pink, "Head", seg=6, rings=3)
        eyes(mb, at(head, 0, 0.04, 0.12), 0.06, (0.028, 0.028, 0.012), socket=(0.035, 0.035, 0.02), pupil=True)
        mb.ellipsoid(at(h["Jaw"], 0, -0.03, 0.05), (0.08, 0.04, 0.07), shade(fur, 0.95), "Jaw", seg=8, rings=4)
        mouth(mb, at(h["Jaw"], 0, -0.015, 0.115), 0.13, 0.035, 0.1, teeth=4, tooth=0.03)

    posture = {"Head": (-6, 0, -12), "UpperArmL": (-6, 0, 6), "UpperArmR": (-6, 0, -6), "Jaw": (16, 0, 0)}
    return write_character("WandererRabbit", b, shape, {"eyes": "#c8ff60", "maw": "#3a0606"}, posture)


@character("cat")
def cat():
    """The clapping cat on the television: a round black cat sitting up, huge shining eyes, a wide smile."""
    b = build(hip_h=0.26, hip_w=0.07, spine=0.1, chest=0.12, neck=0.03, upper=0.12, fore=0.11, hand=0.06,
              shoulder_w=0.1, ankle=0.04, foot=0.12, jaw=(0.0, 0.04, 0.06))

    def shape(mb, h, b):
        fur, pale = colour("#1c1a1e"), colour("#3a3640")
        legs(mb, h, b, thigh=0.05, knee=0.045, ankle=0.04, col=fur, shoe=pale, foot_w=0.07)
        torso(mb, h, b, [("Hips", -0.06, 0.1, 0.09, 0.0, fur), ("Hips", 0.04, 0.13, 0.12, 0.0, fur),
                         ("Spine", 0.02, 0.12, 0.11, 0.0, fur), ("Chest", 0.02, 0.1, 0.09, 0.0, fur),
                         ("Neck", -0.01, 0.06, 0.06, 0.0, fur)])
        mb.ellipsoid(at(h["Spine"], 0, 0.03, 0.08), (0.07, 0.09, 0.04), pale, "Spine", seg=7, rings=4)
        arms(mb, h, b, top=0.03, elbow=0.026, wrist=0.024, col=fur, hand_col=pale, hand=(0.028, 0.026, 0.026))
        # The tail curls up behind.
        mb.loft([(at(h["Hips"], 0, -0.02, -0.1), None, 0.025, 0.025), (at(h["Hips"], 0.05, 0.05, -0.2), None, 0.022,
                                                                             0.022),
                 (at(h["Hips"], 0.06, 0.2, -0.22), None, 0.018, 0.018), (at(h["Hips"], 0.02, 0.28, -0.17), None, 0.0,
                                                                            0.0)], fur, "Hips", seg=5)
        head = at(h["Head"], 0, 0.1, 0.02)
        mb.ellipsoid(head, (0.13, 0.11, 0.11), fur, "Head", seg=10, rings=7)
        for sgn in (1, -1):
            mb.cone(at(head, sgn * 0.08, 0.06, -0.01), at(head, sgn * 0.11, 0.17, -0.01), 0.04, fur, "Head", seg=4)
        eyes(mb, at(head, 0, 0.015, 0.09), 0.05, (0.038, 0.042, 0.018), pupil=True)
        mb.ellipsoid(at(h["Jaw"], 0, -0.02, 0.05), (0.06, 0.025, 0.05), fur, "Jaw", seg=7, rings=4)
        mouth(mb, at(h["Jaw"], 0, -0.005, 0.1), 0.11, 0.015, 0.1, teeth=8, tooth=0.012)

    posture = {"Head": (-4, 0, 10)}
    return write_character("Cat", b, shape, {"eyes": "#d8ff40", "maw": "#4a0a10"}, posture)


@character("toilet")
def toilet():
    """The dancing monster of the bathroom camera: a grinning bald head and arms rising out of a toilet bowl."""
    b = build(hip_h=0.3, hip_w=0.08, spine=0.16, chest=0.22, neck=0.08, upper=0.26, fore=0.24, hand=0.13,
              shoulder_w=0.18, ankle=0.05, jaw=(0.0, 0.03, 0.05))

    def shape(mb, h, b):
        sk = colour("#c8b8a0")
        torso(mb, h, b, [("Hips", 0.0, 0.12, 0.1, 0.0, shade(sk, 0.7)), ("Spine", 0.0, 0.13, 0.1, 0.0, sk),
                         ("Chest", 0.0, 0.15, 0.11, 0.0, sk), ("Chest+", 0.17, 0.16, 0.11, 0.0, sk),
                         ("Neck", -0.02, 0.07, 0.06, 0.0, shade(sk, 0.9))])
        arms(mb, h, b, top=0.04, elbow=0.032, wrist=0.028, col=sk, hand=(0.032, 0.06, 0.028), fingers=4,
             claw_len=0.06)
        neck(mb, h, 0.045, 0.05, sk)
        head = at(h["Head"], 0, 0.12, 0.02)
        mb.ellipsoid(head, (0.13, 0.15, 0.13), sk, "Head", seg=10, rings=7)
        mb.box(at(head, 0, 0.045, 0.11), (0.17, 0.025, 0.04), shade(sk, 0.7), "Head", rot=quat_euler(-20, 0, 0))
        eyes(mb, at(head, 0, 0.02, 0.115), 0.045, (0.026, 0.02, 0.012), socket=(0.034, 0.028, 0.02), pupil=True)
        mb.ellipsoid(at(h["Jaw"], 0, -0.04, 0.03), (0.09, 0.045, 0.08), shade(sk, 0.92), "Jaw", seg=8, rings=4)
        mouth(mb, at(h["Jaw"], 0, -0.01, 0.1), 0.16, 0.025, 0.11, teeth=12, tooth=0.018)

    def bowl(mb):
        china = colour("#e4e4de")
        mb.loft([((0, 0.0, 0.05), None, 0.13, 0.17), ((0, 0.2, 0.07), None, 0.17, 0.23),
                 ((0, 0.38, 0.1), None, 0.26, 0.33), ((0, 0.44, 0.1), None, 0.29, 0.36),
                 ((0, 0.47, 0.1), None, 0.27, 0.34)],
                [shade(china, 0.75), china, china, shade(china, 1.05), china], None, seg=12, caps=(True, False))
        mb.loft([((0, 0.3, 0.1), None, 0.18, 0.24), ((0, 0.301, 0.1), None, 0.18, 0.24)], colour("#0a1410"), None,
                seg=12)  # the dark water
        mb.box((0, 0.75, -0.25), (0.5, 0.5, 0.2), china, None)
        mb.box((0, 1.02, -0.25), (0.54, 0.05, 0.24), shade(china, 0.95), None)
        mb.box((0.2, 0.95, -0.14), (0.08, 0.025, 0.02), colour("#a0a0a0"), None)  # the flush handle
        for k in range(5):  # grime round the rim
            mb.box((-0.16 + 0.08 * k, 0.44, 0.36 - 0.02 * (k % 2)), (0.05, 0.02, 0.01), colour("#6a6040"), None)

    posture = {"Head": (-6, 0, 12), "UpperArmL": (-20, 0, 35), "UpperArmR": (-20, 0, -35), "ForearmL": (-40, 0, 0),
               "ForearmR": (-40, 0, 0)}
    return write_character("Toilet", b, shape, {"eyes": "#ffffff", "maw": "#4a0808"}, posture,
                           rigid=[("Bowl", bowl)])
