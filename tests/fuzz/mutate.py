#!/usr/bin/env python3
"""Writes mutated copies of a seed corpus, for a replay executable where libFuzzer is not at hand:

    tests/fuzz/mutate.py tests/fuzz/corpus/scene /tmp/mut-scene 2000
    build/asan/tests/fuzz/fuzz_scene_replay /tmp/mut-scene

Mutations: byte flips, inserted and deleted runs, repeated slices, and for text inputs numbers swapped for
edge values and JSON tokens swapped for one another. Seeded, so a run can be repeated."""
import os
import random
import sys

EDGE = [b"0", b"-1", b"4294967297", b"-2147483648", b"2147483647", b"1e308", b"-1e39", b"nan", b"inf",
        b"1e19", b"\"\"", b"null", b"[]", b"{}", b"true", b"\"#x\"", b"\"../x\"", b"\"/etc/hostname\"",
        b"\"\\u0000\"", b"\"\xff\xfe\"", b"[[[[[[[[", b"\"" + b"A" * 5000 + b"\""]


def mutate(data, rng):
    b = bytearray(data)
    for _ in range(rng.randint(1, 4)):
        op = rng.randrange(7)
        if not b:
            b += rng.choice(EDGE)
            continue
        i = rng.randrange(len(b))
        if op == 0:
            b[i] ^= 1 << rng.randrange(8)
        elif op == 1:
            b[i] = rng.randrange(256)
        elif op == 2:
            del b[i:i + rng.randint(1, 64)]
        elif op == 3:
            j = rng.randrange(len(b))
            b[i:i] = b[j:j + rng.randint(1, 256)] * rng.randint(1, 8)
        elif op == 4:
            b[i:i] = rng.choice(EDGE)
        elif op == 5:
            # Replace a number or a JSON value start with an edge value.
            j = i
            while j < len(b) and chr(b[j]) in "0123456789.-+eE":
                j += 1
            b[i:max(j, i + 1)] = rng.choice(EDGE)
        else:
            cut = rng.randrange(len(b) + 1)
            b = b[:cut]
    return bytes(b)


def main():
    src, dst, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    rng = random.Random(seed)
    seeds = [open(os.path.join(src, f), "rb").read() for f in sorted(os.listdir(src))]
    os.makedirs(dst, exist_ok=True)
    for n in range(count):
        with open(os.path.join(dst, "m%05d" % n), "wb") as out:
            out.write(mutate(rng.choice(seeds), rng))


if __name__ == "__main__":
    main()
