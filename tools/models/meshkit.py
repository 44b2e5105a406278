"""Low-poly mesh building: lofts, ellipsoids, boxes and wedges with colours and skin weights, written
into a glTF document as one mesh with a primitive per material."""

import math

from gltfkit import (ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER, FLOAT, UBYTE, USHORT, UINT, add, cross, dot, length,
                     mul, normalize, quat_rotate, sub)


def colour(hexstr, alpha=1.0):
    if isinstance(hexstr, tuple):
        return hexstr
    h = hexstr.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, alpha)


def shade(c, k):
    """A colour darkened (k < 1) or lightened (k > 1)."""
    return tuple(min(1.0, ch * k) for ch in c[:3]) + (c[3],)


class Part:
    """Vertices and triangles of one shape before they join the mesh; triangles are turned to face away
    from the shape's inside point(s), so every primitive can be written in whatever order is handy."""

    def __init__(self, material, flat):
        self.material = material
        self.flat = flat
        self.pos, self.col, self.skin, self.tris = [], [], [], []

    def vertex(self, p, c, w):
        self.pos.append(p)
        self.col.append(c)
        self.skin.append(w)
        return len(self.pos) - 1

    def tri(self, a, b, c, inside):
        pa, pb, pc = self.pos[a], self.pos[b], self.pos[c]
        n = cross(sub(pb, pa), sub(pc, pa))
        centre = mul(add(add(pa, pb), pc), 1 / 3)
        if dot(n, sub(centre, inside)) < 0:
            b, c = c, b
        self.tris.append((a, b, c))


class MeshBuilder:
    def __init__(self, joints=None):
        self.joints = {name: i for i, name in enumerate(joints or [])}
        self.parts = []

    def _weights(self, w):
        if w is None:
            return None
        if isinstance(w, str):
            w = [(w, 1.0)]
        w = [(self.joints[j], float(x)) for j, x in w if x > 0]
        w.sort(key=lambda jw: (-jw[1], jw[0]))
        w = w[:4]
        s = sum(x for _, x in w)
        return [(j, x / s) for j, x in w]

    def part(self, material="Body", flat=False):
        p = Part(material, flat)
        self.parts.append(p)
        return p

    # ------------------------------------------------------------ shapes

    def loft(self, rings, colours, weights, seg=8, caps=(True, True), material="Body", flat=False, phase=0.0):
        """A tube through `rings` [(centre, axis-hint, rx, rz)], one colour and one weight set per ring.
        The ring's frame follows the direction between neighbouring centres."""
        part = self.part(material, flat)
        n = len(rings)
        grid = []
        centres = [r[0] for r in rings]
        for i, (c, _, rx, rz) in enumerate(rings):
            d = normalize(sub(centres[min(i + 1, n - 1)], centres[max(i - 1, 0)]))
            ref = (1.0, 0.0, 0.0) if abs(d[0]) < 0.9 else (0.0, 0.0, 1.0)
            u = normalize(sub(ref, mul(d, dot(ref, d))))
            v = normalize(cross(d, u))
            col = colours[i] if isinstance(colours, list) else colours
            w = self._weights(weights[i] if isinstance(weights, list) else weights)
            ring = []
            for k in range(seg):
                a = 2 * math.pi * (k + phase) / seg
                ring.append(part.vertex(add(c, add(mul(u, math.cos(a) * rx), mul(v, math.sin(a) * rz))), col, w))
            grid.append(ring)
        for i in range(n - 1):
            inside = mul(add(centres[i], centres[i + 1]), 0.5)
            for k in range(seg):
                a, b = grid[i][k], grid[i][(k + 1) % seg]
                c, d = grid[i + 1][k], grid[i + 1][(k + 1) % seg]
                if rings[i][2] > 1e-6 or rings[i][3] > 1e-6:
                    part.tri(a, b, c, inside)
                if rings[i + 1][2] > 1e-6 or rings[i + 1][3] > 1e-6:
                    part.tri(b, d, c, inside)
        for end, i, j in ((0, 0, 1), (1, n - 1, n - 2)):
            if not caps[end] or (rings[i][2] < 1e-6 and rings[i][3] < 1e-6):
                continue
            col = colours[i] if isinstance(colours, list) else colours
            w = self._weights(weights[i] if isinstance(weights, list) else weights)
            mid = part.vertex(centres[i], col, w)
            inside = add(centres[i], mul(normalize(sub(centres[j], centres[i])), 0.01))
            for k in range(seg):
                part.tri(mid, grid[i][k], grid[i][(k + 1) % seg], inside)
        return part

    def tube(self, p0, p1, r0, r1, colour_, weights, seg=6, **kw):
        return self.loft([(p0, None, r0, r0), (p1, None, r1, r1)], colour_, weights, seg=seg, **kw)

    def ellipsoid(self, centre, radii, colour_, weights, seg=8, rings=6, rot=None, material="Body", flat=False,
                  squash=None, bend=0.0, lower_weights=None):
        """An ellipsoid; `squash(y)` (y from -1 to 1) may scale a ring's radius for lumpy shapes, `bend` curves
        it back along x (z -= bend x², to lie on a face) and its lower half may follow other joints."""
        part = self.part(material, flat)
        w = self._weights(weights)
        wl = self._weights(lower_weights) if lower_weights else w
        pts = []

        def place(x, y, z):
            p = (x * radii[0], y * radii[1], z * radii[2])
            p = (p[0], p[1], p[2] - bend * p[0] * p[0])
            if rot:
                p = quat_rotate(rot, p)
            return add(centre, p)

        def vert(x, y, z):
            return part.vertex(place(x, y, z), colour_, w if y >= -1e-9 else wl)

        top = vert(0, 1, 0)
        for r in range(1, rings):
            th = math.pi * r / rings
            y, s = math.cos(th), math.sin(th)
            if squash:
                s *= squash(y)
            ring = []
            for k in range(seg):
                a = 2 * math.pi * k / seg
                ring.append(vert(s * math.cos(a), y, s * math.sin(a)))
            pts.append(ring)
        bottom = vert(0, -1, 0)
        for k in range(seg):
            part.tri(top, pts[0][k], pts[0][(k + 1) % seg], centre)
            part.tri(bottom, pts[-1][k], pts[-1][(k + 1) % seg], centre)
        for i in range(len(pts) - 1):
            for k in range(seg):
                a, b = pts[i][k], pts[i][(k + 1) % seg]
                c, d = pts[i + 1][k], pts[i + 1][(k + 1) % seg]
                part.tri(a, b, c, centre)
                part.tri(b, d, c, centre)
        return part

    def box(self, centre, size, colour_, weights, rot=None, material="Body", taper=1.0, flat=True,
            bottom_weights=None):
        """A box (flat shaded); `taper` scales the top face (y+) for wedges and trapezoids; the bottom face
        may follow other joints (a maw's lower lip follows the jaw)."""
        part = self.part(material, flat)
        w = self._weights(weights)
        wb = self._weights(bottom_weights) if bottom_weights else w
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        corners = []
        for sy in (-1, 1):
            t = taper if sy > 0 else 1.0
            for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = (sx * hx * t, sy * hy, sz * hz * t)
                if rot:
                    p = quat_rotate(rot, p)
                corners.append(part.vertex(add(centre, p), colour_, w if sy > 0 else wb))
        faces = [(0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
        for a, b, c, d in faces:
            part.tri(corners[a], corners[b], corners[c], centre)
            part.tri(corners[a], corners[c], corners[d], centre)
        return part

    def cone(self, base, tip, r, colour_, weights, seg=5, material="Body"):
        return self.loft([(base, None, r, r), (tip, None, 0.0, 0.0)], colour_, weights, seg=seg, material=material,
                         caps=(True, False))

    # ------------------------------------------------------------ output

    def bounds(self):
        pts = [p for part in self.parts for p in part.pos]
        return (tuple(min(p[i] for p in pts) for i in range(3)), tuple(max(p[i] for p in pts) for i in range(3)))

    def write(self, g, name, materials, skinned=True):
        """Adds the mesh to `g`; `materials` maps a material name to its index. Returns the mesh index."""
        prims = []
        for mat in sorted({p.material for p in self.parts}, key=lambda m: materials[m]):
            pos, nor, col, jnt, wgt, idx = [], [], [], [], [], []
            for part in self.parts:
                if part.material != mat:
                    continue
                base = len(pos)
                if part.flat:
                    # One vertex per corner and face direction: a box's quad shares its four corners.
                    seen = {}
                    for a, b, c in part.tris:
                        n = normalize(cross(sub(part.pos[b], part.pos[a]), sub(part.pos[c], part.pos[a])))
                        for v in (a, b, c):
                            key = (v, round(n[0], 4), round(n[1], 4), round(n[2], 4))
                            if key not in seen:
                                seen[key] = len(pos)
                                pos.append(part.pos[v])
                                nor.append(n)
                                col.append(part.col[v])
                                jnt.append(part.skin[v])
                            idx.append(seen[key])
                    continue
                acc = [(0.0, 0.0, 0.0)] * len(part.pos)
                for a, b, c in part.tris:
                    n = cross(sub(part.pos[b], part.pos[a]), sub(part.pos[c], part.pos[a]))
                    for v in (a, b, c):
                        acc[v] = add(acc[v], n)
                    idx.extend((base + a, base + b, base + c))
                pos.extend(part.pos)
                nor.extend(normalize(n) if length(n) > 1e-12 else (0.0, 1.0, 0.0) for n in acc)
                col.extend(part.col)
                jnt.extend(part.skin)
            attrs = {"POSITION": g.accessor(pos, "VEC3", target=ARRAY_BUFFER, bounds=True),
                     "NORMAL": g.accessor(nor, "VEC3", target=ARRAY_BUFFER),
                     "COLOR_0": g.accessor([tuple(int(round(ch * 255)) for ch in c) for c in col], "VEC4", comp=UBYTE,
                                           normalized=True, target=ARRAY_BUFFER)}
            if skinned:
                # Wrapped round the body (u) and by height (v, metres): a pattern texture, such as a skin from
                # the shop, dresses the whole figure.
                uv = [(math.atan2(p[0], p[2]) / (2 * math.pi) + 0.5, -p[1]) for p in pos]
                attrs["TEXCOORD_0"] = g.accessor(uv, "VEC2", target=ARRAY_BUFFER)
                js = [tuple(j for j, _ in w) + (0,) * (4 - len(w)) for w in jnt]
                ws = [quantised(tuple(x for _, x in w) + (0.0,) * (4 - len(w))) for w in jnt]
                attrs["JOINTS_0"] = g.accessor(js, "VEC4", comp=UBYTE, target=ARRAY_BUFFER)
                attrs["WEIGHTS_0"] = g.accessor(ws, "VEC4", comp=UBYTE, normalized=True, target=ARRAY_BUFFER)
            comp = USHORT if len(pos) < 65536 else UINT
            prims.append({"attributes": attrs, "indices": g.accessor(idx, "SCALAR", comp=comp,
                                                                     target=ELEMENT_ARRAY_BUFFER),
                          "material": materials[mat], "mode": 4})
        return g.add("meshes", {"name": name, "primitives": prims})


def quantised(weights):
    """Weights as bytes that sum to exactly 255 (largest remainders round up)."""
    raw = [w * 255 for w in weights]
    q = [int(math.floor(r)) for r in raw]
    order = sorted(range(len(raw)), key=lambda i: (-(raw[i] - q[i]), i))
    for i in order[:255 - sum(q)]:
        q[i] += 1
    return tuple(q)


def add_material(g, name, base, emissive=None, double_sided=False, alpha=None):
    m = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": [round(c, 4) for c in base],
                                                "metallicFactor": 0.0, "roughnessFactor": 0.9}}
    if emissive:
        m["emissiveFactor"] = [round(c, 4) for c in emissive[:3]]
    if double_sided:
        m["doubleSided"] = True
    if alpha:
        m["alphaMode"] = "BLEND"
    return g.add("materials", m)
