#!/usr/bin/env python3
"""Checks that every library includes only from the libraries below it, and
that inside a library every room (subfolder) includes only from itself and
the rooms below it.

Each source file outside tests/, bench/, fuzz/ and tools/ belongs to one
static library, by its folder (LIBRARIES below, bottom to top). An
`#include "top/sub/file.h"` may reach only a file of the same library or of
a library lower in the list. The libraries' DEPS in the build
(`qx_library(name DIRS ... DEPS ...)`) must name exactly the libraries that
its files include directly.

Each library lists its rooms bottom to top in ROOMS below; a room of a
library that the list does not place is a fault, so a new subfolder is given
its place when it is made. Only the rooms ROOM_ALLOW names may include each
other both ways (one room in all but name, until it is split).

Usage: check_layers.py [--graph] [ROOT]
  --graph   print the include graph between libraries, one edge a line
Exit status 0 when the layers hold, 1 with one line per offending include
("file:line: lib includes lib2 (file2), which is not below it", or
"file:line: room includes room2 (file2), which is not below it").
"""
import os
import re
import sys

# Bottom to top. A library may include from any library before it.
# Each entry: (library, folders it is made of).
LIBRARIES = [
    ("platform", ["platform/os", "platform/kernel_ki", "platform/kernel_store", "platform/kernel_build",
                  "platform/nx_ugopen", "platform/nx_core", "platform/nx_geometry", "platform/nx_bodies",
                  "platform/nx_features", "platform/nx_drafting", "platform/nx_assemblies"]),
    ("frame_base", ["frame/util", "frame/log"]),
    ("gco", ["gco/store", "gco/records", "gco/dump"]),
    ("geometry", ["geometry/kernels", "geometry/entity_ops"]),
    ("gco_ops", ["gco/transforms", "gco/services"]),
    ("brep", ["brep"]),
    ("parasolid", ["parasolid"]),
    ("reports", ["gco/reports"]),
    ("catia4_read", ["catia4_read"]),
    ("nx_read", ["nx_read"]),
    ("catia4_write", ["catia4_write"]),
    ("nx_write", ["nx_write"]),
    ("frame_drivers", ["frame/run", "frame/v4write"]),
    ("apps", ["apps"]),
    ("plugin", ["plugin"]),
]

# Folders whose files may include anything.
FREE = ("tests/", "bench/", "fuzz/", "tools/")

# The rooms of each library, bottom to top. A library of one room (all its
# files in one folder) needs no line.
ROOMS = {
    "platform": ["platform/os", "platform/kernel_ki", "platform/kernel_store", "platform/kernel_build",
                 "platform/nx_ugopen", "platform/nx_core", "platform/nx_geometry", "platform/nx_bodies",
                  "platform/nx_features", "platform/nx_drafting", "platform/nx_assemblies"],
    "frame_base": ["frame/util", "frame/log"],
    "gco": ["gco/store", "gco/records", "gco/dump"],
    "geometry": ["geometry/kernels", "geometry/entity_ops"],
    "gco_ops": ["gco/transforms", "gco/services"],
    "brep": ["brep/split", "brep/check", "brep/primitives", "brep/facets", "brep/prep",
             "brep/fix_passes",
             "brep/fix_solvers", "brep/fix"],
    "parasolid": ["parasolid/errors", "parasolid/geometry", "parasolid/attributes",
                  "parasolid/read", "parasolid/write", "parasolid/sweeps", "parasolid/csg",
                  "parasolid/convert"],
    "catia4_read": ["catia4_read/file", "catia4_read/wire", "catia4_read/solids",
                    "catia4_read/draft_decode", "catia4_read/csg", "catia4_read/drafting",
                    "catia4_read/driver"],
    "nx_read": ["nx_read/core", "nx_read/features", "nx_read/stroking", "nx_read/views", "nx_read/driver"],
    "catia4_write": ["catia4_write/file", "catia4_write/elements", "catia4_write/approx",
                     "catia4_write/solids", "catia4_write/entities"],
    "nx_write": ["nx_write/core", "nx_write/dimensions", "nx_write/drawings", "nx_write/features", "nx_write/driver"],
    "frame_drivers": ["frame/run", "frame/v4write"],
    "plugin": ["plugin/options", "plugin/pmi", "plugin/launch"],
}

# Rooms that may include each other both ways: the geometry kernels and the
# entity operations are one room until they are split.
ROOM_ALLOW = {frozenset(["geometry/kernels", "geometry/entity_ops"])}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_ENDINGS = (".cpp", ".cc", ".c", ".h", ".hpp")
# Libraries that are not static libraries of the build (programs).
NOT_BUILT_AS_LIBRARY = {"apps", "plugin"}


def library_of(path):
    """The library a root-relative path belongs to, or None."""
    for name, folders in LIBRARIES:
        for folder in folders:
            if path == folder or path.startswith(folder + "/"):
                return name
    return None


def rank(name):
    for i, (lib, _) in enumerate(LIBRARIES):
        if lib == name:
            return i
    return -1


def room_of(path):
    """The room (top/sub folder) of a root-relative path, or None for a file
    in a library's top folder."""
    parts = path.split("/")
    return parts[0] + "/" + parts[1] if len(parts) >= 3 else None


def room_fault(lib, path, target):
    """The fault text when path's room may not include target's room, else None."""
    a, b = room_of(path), room_of(target)
    if a is None or b is None or a == b:
        return None
    if frozenset([a, b]) in ROOM_ALLOW:
        return None
    order = ROOMS.get(lib, [])
    if a not in order or b not in order:
        return None  # reported once per room by unplaced_rooms
    if order.index(b) > order.index(a):
        return "%s includes %s (%s), which is not below it" % (a, b, target)
    return None


def unplaced_rooms(root):
    """Rooms of a library that its ROOMS line does not place."""
    faults = []
    for lib, folders in LIBRARIES:
        if lib not in ROOMS:
            continue
        for folder in folders:
            top = os.path.join(root, folder)
            subs = [folder] if folder.count("/") == 1 else \
                [folder + "/" + d for d in sorted(os.listdir(top))
                 if os.path.isdir(os.path.join(top, d))] if os.path.isdir(top) else []
            for room in subs:
                full = os.path.join(root, room)
                has_source = any(f.endswith(SOURCE_ENDINGS)
                                 for _, _, fs in os.walk(full) for f in fs)
                if has_source and room not in ROOMS[lib]:
                    faults.append("%s: a room of %s that its order does not place" % (room, lib))
    return faults


def source_files(root):
    for top, _, files in os.walk(root):
        rel_top = os.path.relpath(top, root)
        if rel_top == ".":
            continue
        rel_top = rel_top.replace(os.sep, "/")
        if rel_top.startswith(".") or rel_top.startswith("build") or \
                (rel_top + "/").startswith(FREE):
            continue
        for f in sorted(files):
            if f.endswith(SOURCE_ENDINGS):
                yield rel_top + "/" + f


def declared_deps(root):
    """Library -> DEPS as the build declares them (qx_library calls)."""
    deps = {}
    call = re.compile(r"qx_library\s*\(([^)]*)\)", re.S)
    for top, _, files in os.walk(root):
        rel_top = os.path.relpath(top, root).replace(os.sep, "/")
        if rel_top.startswith(".") or rel_top.startswith("build") or \
                (rel_top + "/").startswith(FREE):
            continue
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(top, "CMakeLists.txt"), encoding="utf-8") as fh:
            text = re.sub(r"#[^\n]*", "", fh.read())
        for m in call.finditer(text):
            words = m.group(1).split()
            if not words:
                continue
            name, mode, listed = words[0], None, set()
            for w in words[1:]:
                if w in ("DEPS", "DIRS", "EXCLUDE"):
                    mode = w
                elif mode == "DEPS":
                    listed.add(w)
            deps[name] = listed
    return deps


def main(argv):
    graph = "--graph" in argv
    args = [a for a in argv if not a.startswith("--")]
    root = os.path.abspath(args[0] if args else
                           os.path.join(os.path.dirname(__file__), ".."))
    faults = []
    edges = {}
    for path in source_files(root):
        lib = library_of(path)
        if lib is None:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as fh:
            for lineno, line in enumerate(fh, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if "/" not in target:
                    # Beside the including file.
                    target = os.path.dirname(path) + "/" + target
                other = library_of(target)
                if other is None:
                    continue
                if other == lib:
                    fault = room_fault(lib, path, target)
                    if fault:
                        faults.append("%s:%d: %s" % (path, lineno, fault))
                    continue
                edges.setdefault(lib, set()).add(other)
                if rank(other) > rank(lib):
                    faults.append("%s:%d: %s includes %s (%s), which is not below it"
                                  % (path, lineno, lib, other, target))

    faults.extend(unplaced_rooms(root))
    declared = declared_deps(root)
    for lib, _ in LIBRARIES:
        if lib in NOT_BUILT_AS_LIBRARY or lib not in declared:
            if lib in edges and lib not in NOT_BUILT_AS_LIBRARY:
                faults.append("%s: includes from %s but is not a library of the build"
                              % (lib, ", ".join(sorted(edges[lib]))))
            continue
        used = edges.get(lib, set())
        listed = declared[lib]
        for missing in sorted(used - listed):
            faults.append("%s: includes from %s, which its DEPS do not list" % (lib, missing))
        for extra in sorted(listed - used):
            faults.append("%s: DEPS list %s, which none of its files includes" % (lib, extra))

    if graph:
        for lib, _ in LIBRARIES:
            for other in sorted(edges.get(lib, ()), key=rank):
                print("%s -> %s" % (lib, other))
    for f in faults:
        print(f)
    if not faults and not graph:
        print("layers hold: %d libraries, %d include edges, no include reaches up"
              % (len(declared), sum(len(v) for v in edges.values())))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
