#!/usr/bin/env python3
"""The layer check on small trees made here: an include that reaches up is
named with its file and line, DEPS that differ from the includes are named,
and a tree whose layers hold passes with --graph printing its edges.

Usage: check_layers_test.py PATH_TO_check_layers.py
Prints 'N passed, N failed' and exits non-zero on a failure.
"""
import os
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as fh:
        fh.write(text)


def sound_tree(root):
    """A tree of three libraries that respects its layers."""
    write(root, "gco/CMakeLists.txt",
          "qx_library(gco DIRS store records dump DEPS frame_base)\n")
    write(root, "frame/CMakeLists.txt", "qx_library(frame_base DIRS util log)\n")
    write(root, "geometry/CMakeLists.txt", "qx_library(geometry DEPS gco)\n")
    write(root, "frame/log/run_log.h", "int progress_info(const char *);\n")
    write(root, "gco/store/store.h", '#include "frame/log/run_log.h"\n')
    write(root, "geometry/kernels/eval.cpp", '#include "gco/store/store.h"\n'
          '#include "geometry/kernels/eval.h"\n')
    write(root, "geometry/kernels/eval.h", "int eval(void);\n")
    write(root, "catia4_read/wire/read_pass.h", "int read_pass(void);\n")
    # Tests may include anything.
    write(root, "tests/geometry/eval_test.cpp", '#include "catia4_read/wire/read_pass.h"\n')


def run(root, *words):
    p = subprocess.run([sys.executable, CHECK, *words, root], capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


cases = []


def case(fn):
    cases.append(fn)
    return fn


@case
def sound_tree_passes_and_prints_its_graph():
    with tempfile.TemporaryDirectory() as root:
        sound_tree(root)
        code, out = run(root)
        assert code == 0, out
        code, out = run(root, "--graph")
        assert code == 0, out
        assert out.split("\n")[:2] == ["gco -> frame_base", "geometry -> gco"], out


@case
def include_reaching_up_names_file_line_and_libraries():
    with tempfile.TemporaryDirectory() as root:
        sound_tree(root)
        write(root, "geometry/kernels/eval.cpp", '#include "gco/store/store.h"\n'
              '// the reader is above the kernels\n#include "catia4_read/wire/read_pass.h"\n')
        code, out = run(root)
        assert code == 1, out
        assert ("geometry/kernels/eval.cpp:3: geometry includes catia4_read "
                "(catia4_read/wire/read_pass.h), which is not below it") in out, out


@case
def deps_must_match_what_is_included():
    with tempfile.TemporaryDirectory() as root:
        sound_tree(root)
        write(root, "geometry/CMakeLists.txt", "qx_library(geometry DEPS gco brep)\n")
        write(root, "geometry/kernels/eval.h", '#include "frame/log/run_log.h"\n')
        code, out = run(root)
        assert code == 1, out
        assert "geometry: includes from frame_base, which its DEPS do not list" in out, out
        assert "geometry: DEPS list brep, which none of its files includes" in out, out


@case
def platform_stand_ins_are_layered_too():
    with tempfile.TemporaryDirectory() as root:
        sound_tree(root)
        write(root, "platform/CMakeLists.txt", "qx_library(platform)\n")
        write(root, "platform/nx_ugopen/uf.h", "int uf(void);\n")
        write(root, "platform/os/os_files.h", '#include "platform/nx_ugopen/uf.h"\n')
        code, out = run(root)
        assert code == 1, out
        assert "platform/os/os_files.h:1: platform/os includes platform/nx" in out, out


@case
def rooms_of_a_library_include_only_downwards():
    # Inside one library each room includes only from itself and the rooms
    # below it: the B-rep splits sit below the checks, the fixer on top.
    table = [
        # (including file, included header, fault expected)
        ("brep/check/short_edges.cpp", "brep/split/edge_fitters.h", None),
        ("brep/fix/solid_fixer.cpp", "brep/prep/fixer_tables.h", None),
        ("brep/check/short_edges.cpp", "brep/check/topology_log.h", None),
        ("brep/split/edge_fitters.cpp", "brep/check/short_edges.h",
         "brep/split/edge_fitters.cpp:1: brep/split includes brep/check "
         "(brep/check/short_edges.h), which is not below it"),
        ("brep/prep/corner_snap.cpp", "brep/fix_solvers/plane_solver.h",
         "brep/prep/corner_snap.cpp:1: brep/prep includes brep/fix"),
        ("gco/store/store.cpp", "gco/records/rec_point.h",
         "gco/store/store.cpp:1: gco/store includes gco/records"),
        ("catia4_read/file/model_open.cpp", "catia4_read/wire/read_pass.h",
         "catia4_read/file/model_open.cpp:1: catia4_read/file includes catia4_read/wire"),
        # The geometry kernels and entity operations are still one room.
        ("geometry/kernels/eval.cpp", "geometry/entity_ops/curve_ends.h", None),
        ("geometry/entity_ops/curve_ends.cpp", "geometry/kernels/eval.h", None),
    ]
    for path, header, expected in table:
        with tempfile.TemporaryDirectory() as root:
            sound_tree(root)
            write(root, "brep/CMakeLists.txt", "qx_library(brep DEPS gco)\n")
            write(root, "catia4_read/CMakeLists.txt", "qx_library(catia4_read DEPS gco)\n")
            write(root, "brep/split/anchor.h", '#include "gco/store/store.h"\n')
            write(root, "catia4_read/file/anchor.h", '#include "gco/store/store.h"\n')
            write(root, header, "int f(void);\n")
            write(root, path, '#include "%s"\n#include "gco/store/store.h"\n' % header)
            code, out = run(root)
            if expected is None:
                assert code == 0, (path, header, out)
            else:
                assert code == 1, (path, header, out)
                assert expected in out, (path, header, out)


@case
def a_room_without_a_place_in_its_order_is_named():
    with tempfile.TemporaryDirectory() as root:
        sound_tree(root)
        write(root, "brep/CMakeLists.txt", "qx_library(brep DEPS gco)\n")
        write(root, "brep/check/short_edges.cpp", '#include "gco/store/store.h"\n')
        write(root, "brep/healing/heal.cpp", '#include "gco/store/store.h"\n')
        code, out = run(root)
        assert code == 1, out
        assert "brep/healing: a room of brep that its order does not place" in out, out
        # A folder without sources (test data, notes) is no room.
        os.remove(os.path.join(root, "brep/healing/heal.cpp"))
        write(root, "brep/healing/NOTES.md", "notes\n")
        code, out = run(root)
        assert code == 0, out


passed = failed = 0
for fn in cases:
    try:
        fn()
        passed += 1
    except AssertionError as e:
        failed += 1
        print("FAILED %s: %s" % (fn.__name__, e))
print("%d passed, %d failed" % (passed, failed))
sys.exit(1 if failed else 0)
