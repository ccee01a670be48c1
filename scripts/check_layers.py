#!/usr/bin/env python3
"""Checks that every library includes only from the libraries below it.

Each source file outside tests/, bench/, fuzz/ and tools/ belongs to one
static library, by its folder (LIBRARIES below, bottom to top). An
`#include "top/sub/file.h"` may reach only a file of the same library or of
a library lower in the list. The libraries' DEPS in the build
(`qx_library(name DIRS ... DEPS ...)`) must name exactly the libraries that
its files include directly.

Usage: check_layers.py [--graph] [ROOT]
  --graph   print the include graph between libraries, one edge a line
Exit status 0 when the layers hold, 1 with one line per offending include
("file:line: lib includes lib2 (file2), which is not below it").
"""
import os
import re
import sys

# Bottom to top. A library may include from any library before it.
# Each entry: (library, folders it is made of).
LIBRARIES = [
    ("platform", ["platform/os", "platform/kernel", "platform/nx"]),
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

# Inside platform the stand-ins are layered too: os < kernel < nx.
PLATFORM_ORDER = ["platform/os", "platform/kernel", "platform/nx"]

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


def platform_rank(path):
    for i, folder in enumerate(PLATFORM_ORDER):
        if path.startswith(folder + "/"):
            return i
    return -1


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
                    if lib == "platform" and platform_rank(target) > platform_rank(path):
                        faults.append("%s:%d: %s includes %s (%s), which is not below it"
                                      % (path, lineno, path.rsplit("/", 1)[0],
                                         target.rsplit("/", 1)[0], target))
                    continue
                edges.setdefault(lib, set()).add(other)
                if rank(other) > rank(lib):
                    faults.append("%s:%d: %s includes %s (%s), which is not below it"
                                  % (path, lineno, lib, other, target))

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
