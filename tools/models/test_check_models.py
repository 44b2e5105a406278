#!/usr/bin/env python3
"""The model checker refuses each kind of broken file it is meant to catch, and passes a sound one."""

import json
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_models import check_document  # noqa: E402
from gltfkit import Gltf, GlbError, read_glb  # noqa: E402
from meshkit import MeshBuilder, add_material, colour  # noqa: E402


def strip():
    """A two-bone strip with one clip: the smallest file that uses every rule."""
    g = Gltf()
    root = g.node("Strip")
    g.doc["scenes"][0]["nodes"].append(root)
    a = g.node("A")
    b = g.node("B", translation=(0, 1, 0))
    g.child(root, a)
    g.child(a, b)
    mb = MeshBuilder(["A", "B"])
    mb.loft([((0, 0, 0), None, 0.1, 0.1), ((0, 1, 0), None, 0.1, 0.1), ((0, 2, 0), None, 0.1, 0.1)],
            colour("#808080"), ["A", [("A", 0.5), ("B", 0.5)], "B"], seg=4)
    mesh = mb.write(g, "Strip", {"Body": add_material(g, "Body", (1, 1, 1, 1))})
    ibm = [(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1)]
    skin = g.add("skins", {"joints": [a, b], "inverseBindMatrices": g.accessor(ibm, "MAT4")})
    g.child(root, g.node("Body", mesh=mesh, skin=skin))
    t = g.accessor([0.0, 0.5, 1.0], "SCALAR", bounds=True)
    q = g.accessor([(0, 0, 0, 1), (0.3827, 0, 0, 0.9239), (0, 0, 0, 1)], "VEC4")
    g.add("animations", {"name": "bend", "samplers": [{"input": t, "output": q}],
                         "channels": [{"sampler": 0, "target": {"node": b, "path": "rotation"}}]})
    return read_glb(g.glb())


def attr(doc, name):
    return doc["accessors"][doc["meshes"][0]["primitives"][0]["attributes"][name]]


def put_floats(doc, binary, accessor, element, values):
    acc = doc["accessors"][accessor]
    view = doc["bufferViews"][acc["bufferView"]]
    off = view.get("byteOffset", 0) + acc.get("byteOffset", 0) + element * 16
    binary[off:off + 16] = struct.pack("<4f", *values)


class CheckerTest(unittest.TestCase):
    def test_sound_file_passes(self):
        doc, binary = strip()
        self.assertEqual(check_document(doc, binary), [])

    def test_each_fault_is_reported(self):
        def view_past_end(d, b):
            d["bufferViews"][0]["byteLength"] += 4096

        def accessor_overrun(d, b):
            attr(d, "NORMAL")["count"] += 1000

        def wrong_bounds(d, b):
            attr(d, "POSITION")["max"][1] = 5.0

        def no_bounds(d, b):
            del attr(d, "POSITION")["min"]

        def joint_out_of_range(d, b):
            acc = attr(d, "JOINTS_0")
            view = d["bufferViews"][acc["bufferView"]]
            b[view.get("byteOffset", 0)] = 7

        def weights_not_one(d, b):
            acc = attr(d, "WEIGHTS_0")
            view = d["bufferViews"][acc["bufferView"]]
            b[view.get("byteOffset", 0):view.get("byteOffset", 0) + 4] = bytes((120, 50, 0, 0))

        def more_than_four(d, b):
            p = d["meshes"][0]["primitives"][0]["attributes"]
            p["JOINTS_1"], p["WEIGHTS_1"] = p["JOINTS_0"], p["WEIGHTS_0"]

        def missing_bind_matrix(d, b):
            d["skins"][0]["joints"].append(0)

        def index_out_of_range(d, b):
            acc = d["accessors"][d["meshes"][0]["primitives"][0]["indices"]]
            view = d["bufferViews"][acc["bufferView"]]
            struct.pack_into("<H", b, view.get("byteOffset", 0), 60000)

        def times_fall(d, b):
            s = d["animations"][0]["samplers"][0]
            acc = d["accessors"][s["input"]]
            view = d["bufferViews"][acc["bufferView"]]
            struct.pack_into("<f", b, view.get("byteOffset", 0) + 4, -1.0)
            acc["min"] = [-1.0]

        def node_cycle(d, b):
            d["nodes"][2]["children"] = [1]

        def output_count(d, b):
            d["animations"][0]["samplers"][0]["output"] = d["meshes"][0]["primitives"][0]["attributes"]["NORMAL"]

        def loop_seam(d, b):
            d["animations"][0]["extras"] = {"loop": True}
            put_floats(d, b, d["animations"][0]["samplers"][0]["output"], 2, (0.3827, 0, 0, 0.9239))

        cases = [loop_seam, view_past_end, accessor_overrun, wrong_bounds, no_bounds, joint_out_of_range, weights_not_one,
                 more_than_four, missing_bind_matrix, index_out_of_range, times_fall, node_cycle, output_count]
        for case in cases:
            with self.subTest(case.__name__):
                doc, binary = strip()
                doc = json.loads(json.dumps(doc))
                binary = bytearray(binary)
                case(doc, binary)
                self.assertNotEqual(check_document(doc, bytes(binary)), [], case.__name__)

    def test_broken_containers_are_refused(self):
        g = Gltf()
        good = g.glb()
        for name, data in [("truncated", good[:-3]), ("short", good[:10]), ("magic", b"glTX" + good[4:]),
                           ("version", good[:4] + struct.pack("<I", 1) + good[8:]),
                           ("json", good[:20] + b"}" + good[21:])]:
            with self.subTest(name):
                with self.assertRaises(GlbError):
                    read_glb(data)


if __name__ == "__main__":
    unittest.main()
