#!/usr/bin/env python3
"""Writes the game's characters and props as binary glTF into assets/models/ (or --out DIR).

    tools/models/generate.py [--out DIR] [NAME ...]

Deterministic: the same source gives the same bytes, which tools/models/check_models.py verifies."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from characters import CHARACTERS  # noqa: E402
from props import PROPS  # noqa: E402

DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "models"))


def main(argv):
    out = DEFAULT_OUT
    names = []
    i = 0
    while i < len(argv):
        if argv[i] == "--out":
            out = argv[i + 1]
            i += 2
        else:
            names.append(argv[i])
            i += 1
    os.makedirs(out, exist_ok=True)
    every = dict(CHARACTERS)
    every.update(PROPS)
    unknown = [n for n in names if n not in every]
    if unknown:
        sys.exit("unknown model: %s (known: %s)" % (", ".join(unknown), ", ".join(sorted(every))))
    for name in names or sorted(every):
        data = every[name]()
        if isinstance(data, tuple):
            data = data[0]
        with open(os.path.join(out, name + ".glb"), "wb") as f:
            f.write(data)
        print("%-16s %7d bytes" % (name + ".glb", len(data)))


if __name__ == "__main__":
    main(sys.argv[1:])
