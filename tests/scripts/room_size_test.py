#!/usr/bin/env python3
"""Every room of the tree stays within 20,000 lines of .cpp and .h files:
the rooms of the product (the ROOMS table of scripts/check_layers.py, and
the folder of a library that has no ROOMS line) and the rooms of the shared
test fixtures (each subfolder of tests/support; files at its top count as
one room of their own). A room over the bound is named with its count.

First the check is run on small trees made here, so that a check that
counts nothing cannot pass: a room one line over the bound is named, one at
the bound is not, and a fixture left at the top of tests/support counts.

Usage: room_size_test.py ROOT
Exit status 0 when every room is within the bound, 1 with one line per
room over it ("room: N lines of .cpp and .h, over the bound of 20000").
"""
import os
import runpy
import sys
import tempfile

BOUND = 20000
SOURCE_ENDINGS = (".cpp", ".h")
SUPPORT = "tests/support"


def product_rooms(check_layers):
    """The product's rooms, from the layer check's own tables."""
    tables = runpy.run_path(check_layers)
    rooms = []
    for lib, folders in tables["LIBRARIES"]:
        rooms.extend(tables["ROOMS"].get(lib, folders))
    return rooms


def support_rooms(root):
    """(room, files only at its top) of the test fixtures."""
    top = os.path.join(root, SUPPORT)
    if not os.path.isdir(top):
        return []
    rooms = [(SUPPORT, True)]
    for d in sorted(os.listdir(top)):
        if os.path.isdir(os.path.join(top, d)):
            rooms.append((SUPPORT + "/" + d, False))
    return rooms


def count_lines(folder, top_only):
    """Lines of the .cpp and .h files below folder (at its top alone when
    top_only)."""
    n = 0
    for here, dirs, files in os.walk(folder):
        if top_only:
            dirs[:] = []
        for f in files:
            if f.endswith(SOURCE_ENDINGS):
                with open(os.path.join(here, f), "rb") as fh:
                    n += fh.read().count(b"\n")
    return n


def faults(root, rooms):
    out = []
    for room, top_only in rooms:
        n = count_lines(os.path.join(root, room), top_only)
        if n > BOUND:
            out.append("%s: %d lines of .cpp and .h, over the bound of %d" % (room, n, BOUND))
    return out


def tree_faults(root, check_layers):
    rooms = [(r, False) for r in product_rooms(check_layers)] + support_rooms(root)
    return faults(root, rooms)


def write_lines(root, path, n):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as fh:
        fh.write("int x;\n" * n)


def self_test():
    """The check on made trees: (name, files, expected fault rooms)."""
    cases = [
        ("a product room one line over", [("gco/store/a.cpp", BOUND - 10), ("gco/store/a.h", 11)],
         ["gco/store"]),
        ("a product room at the bound", [("gco/store/a.cpp", BOUND)], []),
        ("a support room over, its neighbour within",
         [("tests/support/cat/w.cpp", BOUND + 1), ("tests/support/nx/b.cpp", 5)], ["tests/support/cat"]),
        ("a fixture at the top of tests/support", [("tests/support/loose.h", BOUND + 1)], ["tests/support"]),
        ("other files do not count", [("gco/store/a.txt", BOUND + 1), ("gco/store/a.cpp", 3)], []),
    ]
    failed = 0
    for name, files, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for path, n in files:
                write_lines(root, path, n)
            rooms = [("gco/store", False)] + support_rooms(root)
            got = [f.split(":")[0] for f in faults(root, rooms)]
            if got != expected:
                print("self test '%s': expected %s, got %s" % (name, expected, got))
                failed += 1
    return failed


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    root = argv[0]
    if self_test():
        return 1
    found = tree_faults(root, os.path.join(root, "scripts", "check_layers.py"))
    for f in found:
        print(f)
    if found:
        return 1
    print("every room within %d lines of .cpp and .h" % BOUND)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
