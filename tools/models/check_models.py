#!/usr/bin/env python3
"""Checks binary glTF files against the rules the game's models keep, and that the generator is
deterministic.

    check_models.py [--regen] [--max-bytes N] [FILE.glb ...]   (default: every file in assets/models)

Each file must be a well-formed glTF 2.0 container whose buffer views lie inside the buffer and whose
accessors lie inside their views, with position bounds that match the data, indices inside the vertex
range, at most four weights a vertex (JOINTS_0/WEIGHTS_0 only) summing to 1 on joints the skin has,
inverse bind matrices for every joint, an acyclic node tree, animation keys that rise in time, and
looping clips (extras.loop) that end on the pose they start from.
--regen also regenerates every model into a temporary folder and compares the bytes."""

import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from gltfkit import COMPONENTS, SIZES, GlbError, accessor_values, read_glb  # noqa: E402

MODELS = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "models"))
ATTRIBUTE_TYPES = {"POSITION": {"VEC3"}, "NORMAL": {"VEC3"}, "COLOR_0": {"VEC3", "VEC4"}, "JOINTS_0": {"VEC4"},
                   "WEIGHTS_0": {"VEC4"}, "TEXCOORD_0": {"VEC2"}}


def check_document(doc, binary):
    """Returns a list of problems (empty when the document is sound)."""
    errs = []
    if doc.get("asset", {}).get("version") != "2.0":
        errs.append("asset.version is not 2.0")
    buffers = doc.get("buffers", [])
    if len(buffers) != 1 or "uri" in buffers[0]:
        errs.append("expected exactly one buffer, the glb's own")
        return errs
    if buffers[0]["byteLength"] > len(binary):
        errs.append("buffer 0 says %d bytes, BIN chunk has %d" % (buffers[0]["byteLength"], len(binary)))
        return errs
    blen = buffers[0]["byteLength"]
    views = doc.get("bufferViews", [])
    for i, v in enumerate(views):
        if v.get("buffer") != 0:
            errs.append("bufferView %d names buffer %s" % (i, v.get("buffer")))
        elif v.get("byteOffset", 0) + v["byteLength"] > blen:
            errs.append("bufferView %d ends at %d, past the buffer's %d bytes" % (i, v.get("byteOffset", 0) +
                                                                                  v["byteLength"], blen))
    accessors = doc.get("accessors", [])
    for i, a in enumerate(accessors):
        vi = a.get("bufferView")
        if not isinstance(vi, int) or not 0 <= vi < len(views):
            errs.append("accessor %d names bufferView %r" % (i, vi))
            continue
        if a.get("type") not in COMPONENTS or a.get("componentType") not in SIZES:
            errs.append("accessor %d has type %r/%r" % (i, a.get("type"), a.get("componentType")))
            continue
        size = SIZES[a["componentType"]]
        elem = COMPONENTS[a["type"]] * size
        stride = views[vi].get("byteStride", elem)
        off = a.get("byteOffset", 0)
        if off % size or (views[vi].get("byteOffset", 0) + off) % size:
            errs.append("accessor %d is not aligned to its component size" % i)
        if a["count"] < 1 or off + stride * (a["count"] - 1) + elem > views[vi]["byteLength"]:
            errs.append("accessor %d (%d x %d bytes at %d) overruns bufferView %d" % (i, a["count"], elem, off, vi))
            continue
        if "min" in a or "max" in a:
            vals = accessor_values(doc, binary, i)
            n = COMPONENTS[a["type"]]
            flat = [v if n > 1 else (v,) for v in vals]
            lo = [min(v[k] for v in flat) for k in range(n)]
            hi = [max(v[k] for v in flat) for k in range(n)]
            if a.get("min") != lo or a.get("max") != hi:
                errs.append("accessor %d: min/max %s/%s, data %s/%s" % (i, a.get("min"), a.get("max"), lo, hi))
    if errs:
        return errs

    nodes = doc.get("nodes", [])
    parent = {}
    for i, n in enumerate(nodes):
        for c in n.get("children", []):
            if not 0 <= c < len(nodes) or c in parent or c == i:
                errs.append("node %d has a bad or shared child %r" % (i, c))
            parent[c] = i
    for i in range(len(nodes)):
        seen, k = set(), i
        while k in parent:
            if k in seen:
                errs.append("node %d is in a cycle" % i)
                break
            seen.add(k)
            k = parent[k]
    for s in doc.get("scenes", []):
        for r in s.get("nodes", []):
            if r in parent:
                errs.append("scene root %d is someone's child" % r)

    skins = doc.get("skins", [])
    for i, s in enumerate(skins):
        if any(not 0 <= j < len(nodes) for j in s["joints"]):
            errs.append("skin %d names a missing joint node" % i)
        if len(set(s["joints"])) != len(s["joints"]):
            errs.append("skin %d lists a joint twice" % i)
        ibm = s.get("inverseBindMatrices")
        if ibm is None or accessors[ibm]["type"] != "MAT4" or accessors[ibm]["count"] != len(s["joints"]):
            errs.append("skin %d needs one inverse bind matrix per joint" % i)

    for i, n in enumerate(nodes):
        if "mesh" not in n:
            if "skin" in n:
                errs.append("node %d has a skin but no mesh" % i)
            continue
        mesh = doc["meshes"][n["mesh"]]
        joint_count = len(skins[n["skin"]]["joints"]) if "skin" in n else 0
        for pi, p in enumerate(mesh["primitives"]):
            where = "mesh %d primitive %d" % (n["mesh"], pi)
            attrs = p["attributes"]
            if "POSITION" not in attrs:
                errs.append(where + ": no POSITION")
                continue
            count = accessors[attrs["POSITION"]]["count"]
            pa = accessors[attrs["POSITION"]]
            if "min" not in pa or "max" not in pa:
                errs.append(where + ": POSITION without min/max")
            for name, ai in attrs.items():
                if name in ("JOINTS_1", "WEIGHTS_1"):
                    errs.append(where + ": more than four weights a vertex (%s)" % name)
                if name in ATTRIBUTE_TYPES and accessors[ai]["type"] not in ATTRIBUTE_TYPES[name]:
                    errs.append(where + ": %s is %s" % (name, accessors[ai]["type"]))
                if accessors[ai]["count"] != count:
                    errs.append(where + ": %s has %d elements, POSITION %d" % (name, accessors[ai]["count"], count))
            if "indices" in p:
                idx = accessor_values(doc, binary, p["indices"])
                if len(idx) % 3 or (idx and max(idx) >= count):
                    errs.append(where + ": indices out of range or not whole triangles")
            if ("JOINTS_0" in attrs) != ("WEIGHTS_0" in attrs):
                errs.append(where + ": JOINTS_0 and WEIGHTS_0 come together")
            if "JOINTS_0" in attrs:
                if "skin" not in n:
                    errs.append(where + ": weights but the node has no skin")
                    continue
                js = accessor_values(doc, binary, attrs["JOINTS_0"])
                ws = accessor_values(doc, binary, attrs["WEIGHTS_0"])
                for vi, (j, w) in enumerate(zip(js, ws)):
                    if any(x < 0 for x in w) or abs(sum(w) - 1.0) > 2e-3:
                        errs.append(where + ": vertex %d weights %s do not sum to 1" % (vi, w))
                        break
                    if any(jj >= joint_count for jj, ww in zip(j, w) if ww > 0):
                        errs.append(where + ": vertex %d uses joint %s of %d" % (vi, j, joint_count))
                        break

    for ai, anim in enumerate(doc.get("animations", [])):
        targets = set()
        for ch in anim["channels"]:
            s = anim["samplers"][ch["sampler"]]
            t = ch["target"]
            key = (t.get("node"), t["path"])
            if key in targets:
                errs.append("animation %r animates node %s %s twice" % (anim.get("name"), *key))
            targets.add(key)
            if not 0 <= t.get("node", -1) < len(nodes):
                errs.append("animation %r targets a missing node" % anim.get("name"))
            times = accessor_values(doc, binary, s["input"])
            if "min" not in accessors[s["input"]] or any(b <= a for a, b in zip(times, times[1:])) or times[0] < 0:
                errs.append("animation %r: key times must rise from 0 or later, with bounds" % anim.get("name"))
            want = {"rotation": "VEC4", "translation": "VEC3", "scale": "VEC3"}.get(t["path"])
            out = accessors[s["output"]]
            if out["type"] != want or out["count"] != len(times):
                errs.append("animation %r: %s output is %d x %s for %d keys" % (anim.get("name"), t["path"],
                                                                              out["count"], out["type"], len(times)))
                continue
            if anim.get("extras", {}).get("loop"):
                vals = accessor_values(doc, binary, s["output"])
                if max(abs(a - b) for a, b in zip(vals[0], vals[-1])) > 1e-4:
                    errs.append("looping animation %r: node %s %s ends where it did not start" %
                                (anim.get("name"), t.get("node"), t["path"]))
    return errs


def check_file(path, max_bytes):
    data = open(path, "rb").read()
    try:
        doc, binary = read_glb(data)
    except GlbError as e:
        return ["%s: %s" % (path, e)]
    errs = ["%s: %s" % (path, e) for e in check_document(doc, binary)]
    if len(data) > max_bytes:
        errs.append("%s: %d bytes, more than %d" % (path, len(data), max_bytes))
    return errs


def regenerate_matches():
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), "--out", tmp], check=True,
                       stdout=subprocess.DEVNULL)
        made = sorted(os.listdir(tmp))
        shipped = sorted(f for f in os.listdir(MODELS) if f.endswith(".glb"))
        errs = []
        if made != shipped:
            errs.append("generated files %s differ from assets/models %s" % (made, shipped))
        for f in made:
            if f in shipped and not filecmp.cmp(os.path.join(tmp, f), os.path.join(MODELS, f), shallow=False):
                errs.append("%s: regenerating gives different bytes (run tools/models/generate.py)" % f)
        return errs


def main(argv):
    regen = "--regen" in argv
    max_bytes = 200000
    files = []
    i = 0
    while i < len(argv):
        if argv[i] == "--max-bytes":
            max_bytes = int(argv[i + 1])
            i += 1
        elif argv[i] != "--regen":
            files.append(argv[i])
        i += 1
    files = files or sorted(os.path.join(MODELS, f) for f in os.listdir(MODELS) if f.endswith(".glb"))
    errs = []
    for f in files:
        errs += check_file(f, max_bytes)
    if regen:
        errs += regenerate_matches()
    for e in errs:
        print(e)
    print("%d files checked, %d problems" % (len(files), len(errs)))
    return 1 if errs else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
