#!/usr/bin/env python3
"""Draws generated models into a PNG with a small software rasteriser (no engine needed): poses a skinned
model at a clip's time, lights it dimly from the front, and lines several models up.

    preview.py OUT.png MODEL.glb[:clip[:seconds]] ... [--size 960x540] [--yaw 20]"""

import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gltfkit import (accessor_values, mat_identity, mat_mul, mat_point, mat_dir, mat_trs, normalize, quat_slerp,
                     read_glb, cross, sub, dot)  # noqa: E402


def sample(doc, binary, anim, t):
    """Node index -> {path: value} of the animation at time t (clamped)."""
    out = {}
    for ch in anim["channels"]:
        s = anim["samplers"][ch["sampler"]]
        times = accessor_values(doc, binary, s["input"])
        vals = accessor_values(doc, binary, s["output"])
        if t <= times[0]:
            v = vals[0]
        elif t >= times[-1]:
            v = vals[-1]
        else:
            k = max(i for i in range(len(times)) if times[i] <= t)
            u = (t - times[k]) / (times[k + 1] - times[k])
            a, b = vals[k], vals[k + 1]
            v = quat_slerp(a, b, u) if ch["target"]["path"] == "rotation" else tuple(x + (y - x) * u
                                                                                   for x, y in zip(a, b))
        out.setdefault(ch["target"]["node"], {})[ch["target"]["path"]] = v
    return out


def world_matrices(doc, overrides):
    nodes = doc["nodes"]
    world = [None] * len(nodes)

    def visit(i, parent):
        n = nodes[i]
        o = overrides.get(i, {})
        if "matrix" in n:
            local = list(n["matrix"])
        else:
            local = mat_trs(o.get("translation", n.get("translation", (0, 0, 0))),
                            o.get("rotation", n.get("rotation", (0, 0, 0, 1))), o.get("scale", n.get("scale", (1, 1, 1))))
        world[i] = mat_mul(parent, local)
        for c in n.get("children", []):
            visit(c, world[i])

    for r in doc["scenes"][doc.get("scene", 0)]["nodes"]:
        visit(r, mat_identity())
    return world


def posed_triangles(path, clip=None, t=0.0, only=None, lod=None):
    """World triangles [(p0, p1, p2, colour, emissive)] of a model posed at a clip's time."""
    doc, binary = read_glb(open(path, "rb").read())
    over = {}
    if clip:
        anims = {a["name"]: a for a in doc.get("animations", [])}
        if clip not in anims:
            raise SystemExit("%s has no clip %s" % (path, clip))
        over = sample(doc, binary, anims[clip], t)
    world = world_matrices(doc, over)
    tris = []
    for ni, n in enumerate(doc["nodes"]):
        if "mesh" not in n or (only and n.get("name") not in only):
            continue
        if "_LOD" in n.get("name", "") and not n["name"].endswith(lod or "LOD0"):
            continue
        joint_mats = None
        if "skin" in n:
            sk = doc["skins"][n["skin"]]
            ibm = accessor_values(doc, binary, sk["inverseBindMatrices"])
            joint_mats = [mat_mul(world[j], list(ibm[k])) for k, j in enumerate(sk["joints"])]
        for prim in doc["meshes"][n["mesh"]]["primitives"]:
            a = prim["attributes"]
            pos = accessor_values(doc, binary, a["POSITION"])
            cols = accessor_values(doc, binary, a["COLOR_0"]) if "COLOR_0" in a else [(1, 1, 1, 1)] * len(pos)
            mat = doc["materials"][prim["material"]] if "material" in prim else {}
            base = mat.get("pbrMetallicRoughness", {}).get("baseColorFactor", [1, 1, 1, 1])
            emis = mat.get("emissiveFactor", [0, 0, 0])
            if joint_mats:
                js = accessor_values(doc, binary, a["JOINTS_0"])
                ws = accessor_values(doc, binary, a["WEIGHTS_0"])
                out = []
                for p, j, w in zip(pos, js, ws):
                    acc = [0.0, 0.0, 0.0]
                    for jj, ww in zip(j, w):
                        if ww:
                            q = mat_point(joint_mats[jj], p)
                            acc = [acc[0] + q[0] * ww, acc[1] + q[1] * ww, acc[2] + q[2] * ww]
                    out.append(tuple(acc))
                pos = out
            else:
                pos = [mat_point(world[ni], p) for p in pos]
            idx = accessor_values(doc, binary, prim["indices"])
            for k in range(0, len(idx), 3):
                i0, i1, i2 = idx[k], idx[k + 1], idx[k + 2]
                c = tuple(cols[i0][m] * base[m] for m in range(3))
                tris.append((pos[i0], pos[i1], pos[i2], c, tuple(emis)))
    return tris


def render(tris, width, height, eye, target, fov=40.0, bg=(10, 10, 14)):
    f = normalize(sub(target, eye))
    r = normalize(cross(f, (0, 1, 0)))
    u = cross(r, f)
    focal = 0.5 * height / math.tan(math.radians(fov) * 0.5)
    zbuf = [1e30] * (width * height)
    img = bytearray(bytes(bg) * (width * height))
    light = normalize((0.4, 0.8, 0.6))
    fill = normalize((-0.6, 0.2, -0.3))
    for p0, p1, p2, c, e in tris:
        n = cross(sub(p1, p0), sub(p2, p0))
        ln = math.sqrt(dot(n, n))
        if ln < 1e-12:
            continue
        n = (n[0] / ln, n[1] / ln, n[2] / ln)
        centre = tuple((p0[i] + p1[i] + p2[i]) / 3 for i in range(3))
        if dot(n, sub(centre, eye)) > 0:
            continue  # back face (counter-clockwise is the front)
        k = 0.18 + 0.75 * max(0.0, dot(n, light)) + 0.2 * max(0.0, dot(n, fill))
        col = tuple(min(255, int(255 * (c[i] * k + e[i]))) for i in range(3))
        sp = []
        for p in (p0, p1, p2):
            d = sub(p, eye)
            z = dot(d, f)
            if z < 0.05:
                break
            sp.append((width * 0.5 + focal * dot(d, r) / z, height * 0.5 - focal * dot(d, u) / z, z))
        if len(sp) < 3:
            continue
        xs = [s[0] for s in sp]
        ys = [s[1] for s in sp]
        x0, x1 = max(0, int(min(xs))), min(width - 1, int(max(xs)) + 1)
        y0, y1 = max(0, int(min(ys))), min(height - 1, int(max(ys)) + 1)
        (ax, ay, az), (bx, by, bz), (cx, cy, cz) = sp
        area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay)
        if abs(area) < 1e-9:
            continue
        inv = 1.0 / area
        for y in range(y0, y1 + 1):
            py = y + 0.5
            for x in range(x0, x1 + 1):
                px = x + 0.5
                w0 = ((bx - px) * (cy - py) - (cx - px) * (by - py)) * inv
                w1 = ((cx - px) * (ay - py) - (ax - px) * (cy - py)) * inv
                w2 = 1 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * az + w1 * bz + w2 * cz
                o = y * width + x
                if z < zbuf[o]:
                    zbuf[o] = z
                    img[o * 3:o * 3 + 3] = bytes(col)
    return img


def write_png(path, width, height, rgb):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        rows += rgb[y * width * 3:(y + 1) * width * 3]

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as fh:
        fh.write(png)


def main(argv):
    size, yaw, pitch, dist, focus, spacing = (960, 540), 20.0, 8.0, None, None, 1.3
    items = []
    out = argv[0]
    i = 1
    while i < len(argv):
        a = argv[i]
        if a == "--size":
            size = tuple(int(v) for v in argv[i + 1].split("x"))
            i += 2
        elif a == "--yaw":
            yaw = float(argv[i + 1])
            i += 2
        elif a == "--pitch":
            pitch = float(argv[i + 1])
            i += 2
        elif a == "--spacing":
            spacing = float(argv[i + 1])
            i += 2
        elif a == "--focus":
            focus = float(argv[i + 1])
            i += 2
        elif a == "--dist":
            dist = float(argv[i + 1])
            i += 2
        else:
            items.append(a)
            i += 1
    tris = []
    for k, item in enumerate(items):
        parts = item.split(":")
        clip = parts[1] if len(parts) > 1 and parts[1] else None
        lod = clip if clip and clip.startswith("LOD") else None
        clip = None if lod else clip
        t = float(parts[2]) if len(parts) > 2 else 0.0
        dx = (k - (len(items) - 1) / 2) * spacing
        for p0, p1, p2, c, e in posed_triangles(parts[0], clip, t, lod=lod):
            tris.append(((p0[0] + dx, p0[1], p0[2]), (p1[0] + dx, p1[1], p1[2]), (p2[0] + dx, p2[1], p2[2]), c, e))
    pts = [p for tri in tris for p in tri[:3]]
    lo = [min(p[i] for p in pts) for i in range(3)]
    hi = [max(p[i] for p in pts) for i in range(3)]
    target = tuple((lo[i] + hi[i]) * 0.5 for i in range(3))
    if focus is not None:
        target = (target[0], focus, target[2])
    half_h = math.tan(math.radians(20))
    need = max((hi[1] - lo[1]) * 0.5 / half_h, (hi[0] - lo[0]) * 0.5 / (half_h * size[0] / size[1]))
    d = dist or need * 1.1 + (hi[2] - lo[2]) * 0.5
    eye = (target[0] + d * math.sin(math.radians(yaw)) * math.cos(math.radians(pitch)),
           target[1] + d * math.sin(math.radians(pitch)),
           target[2] + d * math.cos(math.radians(yaw)) * math.cos(math.radians(pitch)))
    write_png(out, size[0], size[1], render(tris, size[0], size[1], eye, target))


if __name__ == "__main__":
    main(sys.argv[1:])
