"""Small vector maths, a binary glTF 2.0 (.glb) writer and reader, standard library only.

The writer is deterministic: the same calls give the same bytes (floats are rounded to float32 before
their bounds are taken, the JSON keeps insertion order and fixed separators)."""

import json
import math
import struct

# ---------------------------------------------------------------- vectors, quaternions, matrices


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalize(a):
    n = length(a)
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def quat_axis(axis, degrees):
    h = math.radians(degrees) * 0.5
    s = math.sin(h)
    a = normalize(axis)
    return (a[0] * s, a[1] * s, a[2] * s, math.cos(h))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def quat_euler(x, y, z):
    """Rotation by degrees about Z (roll) first, then X (pitch), then Y (yaw), in the parent's frame."""
    return quat_mul(quat_axis((0, 1, 0), y), quat_mul(quat_axis((1, 0, 0), x), quat_axis((0, 0, 1), z)))


def quat_rotate(q, v):
    x, y, z, w = q
    u = (x, y, z)
    t = mul(cross(u, v), 2.0)
    return add(add(v, mul(t, w)), cross(u, t))


def quat_normalize(q):
    n = math.sqrt(sum(c * c for c in q))
    q = tuple(c / n for c in q)
    # One sign for every key, so neighbouring keys never take the long way round.
    return q if q[3] >= 0 else tuple(-c for c in q)


def quat_slerp(a, b, t):
    d = sum(x * y for x, y in zip(a, b))
    if d < 0:
        b = tuple(-c for c in b)
        d = -d
    if d > 0.9995:
        return quat_normalize(lerp(a, b, t))
    th = math.acos(d)
    s = math.sin(th)
    wa, wb = math.sin((1 - t) * th) / s, math.sin(t * th) / s
    return tuple(x * wa + y * wb for x, y in zip(a, b))


def quat_angle(a, b):
    d = abs(sum(x * y for x, y in zip(a, b)))
    return math.degrees(2 * math.acos(min(1.0, d)))


def mat_identity():
    return [1.0 if i % 5 == 0 else 0.0 for i in range(16)]


def mat_trs(t=(0, 0, 0), r=(0, 0, 0, 1), s=(1, 1, 1)):
    """Column-major 4x4 as glTF stores it."""
    x, y, z, w = r
    m = [1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
         2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
         2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,
         t[0], t[1], t[2], 1]
    for c in range(3):
        for k in range(3):
            m[c * 4 + k] *= s[c]
    return [float(v) for v in m]


def mat_mul(a, b):
    out = [0.0] * 16
    for c in range(4):
        for r in range(4):
            out[c * 4 + r] = sum(a[k * 4 + r] * b[c * 4 + k] for k in range(4))
    return out


def mat_point(m, p):
    return (m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12],
            m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14])


def mat_dir(m, p):
    return (m[0] * p[0] + m[4] * p[1] + m[8] * p[2],
            m[1] * p[0] + m[5] * p[1] + m[9] * p[2],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2])


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


# ---------------------------------------------------------------- writer

FLOAT, UBYTE, USHORT, UINT = 5126, 5121, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963
COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
FORMATS = {FLOAT: "f", UBYTE: "B", USHORT: "H", UINT: "I"}
SIZES = {FLOAT: 4, UBYTE: 1, USHORT: 2, UINT: 4, 5120: 1, 5122: 2}


class Gltf:
    def __init__(self, generator="hungry-nights tools/models"):
        self.doc = {"asset": {"version": "2.0", "generator": generator}, "scene": 0,
                    "scenes": [{"nodes": []}], "nodes": [], "meshes": [], "materials": [],
                    "accessors": [], "bufferViews": [], "buffers": []}
        self.bin = bytearray()
        self._cache = {}
        self._pools = {}

    def _view(self, data, target):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, values, kind, comp=FLOAT, normalized=False, target=None, bounds=False, pool=None):
        """Adds an accessor over `values` (scalars or tuples). Identical data is stored once. Accessors of one
        `pool` share a single buffer view (animation keys: many small arrays, one view)."""
        n = COMPONENTS[kind]
        flat = []
        for v in values:
            flat.extend(v if n > 1 else (v,))
        if comp == FLOAT:
            flat = [f32(v) for v in flat]
        data = struct.pack("<%d%s" % (len(flat), FORMATS[comp]), *flat)
        # Vertex attributes of 1- and 2-byte components keep each element 4-byte aligned.
        key = (data, kind, comp, normalized, target, bounds)
        if key in self._cache:
            return self._cache[key]
        if pool:
            buf, members = self._pools.setdefault(pool, (bytearray(), []))
            while len(buf) % 4:
                buf.append(0)
            acc = {"bufferView": None, "byteOffset": len(buf), "componentType": comp, "count": len(values),
                   "type": kind}
            buf += data
            members.append(len(self.doc["accessors"]))
        else:
            acc = {"bufferView": self._view(data, target), "componentType": comp, "count": len(values),
                   "type": kind}
        if normalized:
            acc["normalized"] = True
        if bounds:
            acc["min"] = [min(flat[i::n]) for i in range(n)]
            acc["max"] = [max(flat[i::n]) for i in range(n)]
        self.doc["accessors"].append(acc)
        self._cache[key] = len(self.doc["accessors"]) - 1
        return self._cache[key]

    def add(self, section, item):
        self.doc.setdefault(section, []).append(item)
        return len(self.doc[section]) - 1

    def node(self, name, translation=None, rotation=None, scale=None, **extra):
        n = {"name": name}
        if translation and any(abs(c) > 1e-9 for c in translation):
            n["translation"] = [f32(c) for c in translation]
        if rotation and quat_angle(rotation, (0, 0, 0, 1)) > 1e-6:
            n["rotation"] = [f32(c) for c in rotation]
        if scale and any(abs(c - 1) > 1e-9 for c in scale):
            n["scale"] = [f32(c) for c in scale]
        n.update(extra)
        return self.add("nodes", n)

    def child(self, parent, child):
        self.doc["nodes"][parent].setdefault("children", []).append(child)

    def glb(self):
        for buf, members in self._pools.values():
            view = self._view(bytes(buf), None)
            for a in members:
                self.doc["accessors"][a]["bufferView"] = view
                if not self.doc["accessors"][a]["byteOffset"]:
                    del self.doc["accessors"][a]["byteOffset"]
        self._pools = {}
        doc = {k: v for k, v in self.doc.items() if v != [] or k in ("scenes",)}
        while len(self.bin) % 4:
            self.bin.append(0)
        doc["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(doc, separators=(",", ":"), ensure_ascii=True).encode()
        text += b" " * (-len(text) % 4)
        total = 12 + 8 + len(text) + 8 + len(self.bin)
        return (struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(text), 0x4E4F534A) + text +
                struct.pack("<II", len(self.bin), 0x004E4942) + bytes(self.bin))


# ---------------------------------------------------------------- reader

class GlbError(Exception):
    pass


def read_glb(data):
    """Returns (json document, binary chunk) of a .glb; raises GlbError on a malformed container."""
    if len(data) < 20:
        raise GlbError("shorter than a glb header")
    magic, version, total = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67:
        raise GlbError("not a glb (bad magic)")
    if version != 2:
        raise GlbError("glb version %d, not 2" % version)
    if total != len(data):
        raise GlbError("header length %d, file has %d bytes" % (total, len(data)))
    jlen, jtype = struct.unpack_from("<II", data, 12)
    if jtype != 0x4E4F534A or 20 + jlen > len(data):
        raise GlbError("first chunk is not a JSON chunk inside the file")
    try:
        doc = json.loads(data[20:20 + jlen].decode("utf-8"))
    except (UnicodeDecodeError, ValueError) as e:
        raise GlbError("JSON chunk does not parse: %s" % e)
    binary = b""
    off = 20 + jlen
    if off < len(data):
        if off + 8 > len(data):
            raise GlbError("truncated BIN chunk header")
        blen, btype = struct.unpack_from("<II", data, off)
        if btype != 0x004E4942 or off + 8 + blen > len(data):
            raise GlbError("second chunk is not a BIN chunk inside the file")
        binary = data[off + 8:off + 8 + blen]
    return doc, binary


def accessor_values(doc, binary, index):
    """The accessor's elements as tuples (scalars for SCALAR), normalised integers as floats."""
    acc = doc["accessors"][index]
    view = doc["bufferViews"][acc["bufferView"]]
    n = COMPONENTS[acc["type"]]
    comp = acc["componentType"]
    size = SIZES[comp]
    stride = view.get("byteStride", n * size)
    base = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    fmt = "<%d%s" % (n, {5120: "b", 5121: "B", 5122: "h", 5123: "H", 5125: "I", 5126: "f"}[comp])
    out = []
    scale = {5121: 255.0, 5123: 65535.0}.get(comp) if acc.get("normalized") else None
    for i in range(acc["count"]):
        v = struct.unpack_from(fmt, binary, base + i * stride)
        if scale:
            v = tuple(c / scale for c in v)
        out.append(v if n > 1 else v[0])
    return out
