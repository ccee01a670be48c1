#!/usr/bin/env python3
"""The layer check on small trees made here: an include that reaches up is
named with its file and line, DEPS that differ from the includes are named,
and a tree whose layers hold passes with --graph printing its edges; the
rooms' header lists are held against the includes between rooms, the
layer table of docs/layout.md against ROOMS, and files named *pending*
hold stand-ins only; functions a room's header declares and only a
higher room defines are counted, listed, and held under the ceiling.

Usage: check_layers_test.py PATH_TO_check_layers.py
Prints 'N passed, N failed' and exits non-zero on a failure.
"""
import os
import re
import runpy
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]
# The check's own ROOMS table, which a sound layer table repeats, and its
# ceiling on the functions declared low and defined high.
CHECK_TABLES = runpy.run_path(CHECK)
ROOMS = CHECK_TABLES["ROOMS"]
CEILING = CHECK_TABLES["DECLARED_HIGH_CEILING"]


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


def list_every_header(root):
    """A NOTES.md for every room of the tree that has none, listing all its
    headers, so that a case about something else meets no header-list
    fault."""
    for top in sorted(os.listdir(root)):
        if top in ("tests", "docs") or not os.path.isdir(os.path.join(root, top)):
            continue
        for sub in sorted(os.listdir(os.path.join(root, top))):
            room = os.path.join(root, top, sub)
            if not os.path.isdir(room) or os.path.exists(os.path.join(room, "NOTES.md")):
                continue
            headers = sorted(f for f in os.listdir(room) if f.endswith(".h"))
            write(root, "%s/%s/NOTES.md" % (top, sub), "# %s/%s\n\nHeaders other rooms may include:\n\n%s\n"
                  % (top, sub, "\n".join("- `%s`" % h for h in headers) or "- none"))


def run(root, *words, notes=True):
    """The check's status and output; notes=False leaves rooms without a
    NOTES.md as they are."""
    if notes:
        list_every_header(root)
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


@case
def includes_between_rooms_name_listed_headers():
    # NOTES.md of gco/store lists store.h alone; the kernels include from it.
    listed = ("# gco/store\n\nThe store.\n\nHeaders other rooms may include:\n\n"
              "- `store.h` (the store every room reads)\n\n## Decisions\n")
    table = [
        # (gco/store/NOTES.md, included header, expected fault)
        (listed, "gco/store/store.h", None),
        (listed, "gco/store/entries.h",
         "geometry/kernels/eval.cpp:2: geometry/kernels includes gco/store's header entries.h, "
         "which its NOTES.md does not list"),
        ("# gco/store\n\nThe store.\n", "gco/store/store.h",
         'gco/store/NOTES.md: no "Headers other rooms may include:" list'),
        (None, "gco/store/store.h", "gco/store: no NOTES.md"),
        (listed.replace("- `store.h`", "- `store.h`\n- `gone.h`"), "gco/store/store.h",
         "gco/store/NOTES.md:8: lists gone.h, which is not a file of gco/store"),
        ("Headers other rooms may include: `store.h`.\n", "gco/store/store.h",
         'gco/store/NOTES.md:1: the headers go below "Headers other rooms may include:"'),
        (listed.replace("- `store.h`", "- store.h"), "gco/store/store.h",
         "gco/store/NOTES.md:7: a list line that names no header"),
    ]
    for notes, header, expected in table:
        with tempfile.TemporaryDirectory() as root:
            sound_tree(root)
            write(root, "gco/store/entries.h", "int entries(void);\n")
            if notes is not None:
                write(root, "gco/store/NOTES.md", notes)
            write(root, "geometry/kernels/eval.cpp", '#include "geometry/kernels/eval.h"\n'
                  '#include "%s"\n' % header)
            list_every_header(root)
            if notes is None:
                os.remove(os.path.join(root, "gco/store/NOTES.md"))
            code, out = run(root, notes=False)
            if expected is None:
                assert code == 0, (header, out)
            else:
                assert code == 1, (header, out)
                assert expected in out, (expected, out)


@case
def includes_inside_a_room_and_from_tests_need_no_list():
    with tempfile.TemporaryDirectory() as root:
        sound_tree(root)
        write(root, "gco/store/NOTES.md", "# gco/store\n\nHeaders other rooms may include:\n\n- none\n")
        write(root, "gco/store/entries.h", '#include "gco/store/store.h"\n#include "store.h"\n')
        write(root, "tests/gco/store_test.cpp", '#include "gco/store/entries.h"\n')
        write(root, "geometry/kernels/eval.cpp", '#include "geometry/kernels/eval.h"\n')
        write(root, "geometry/kernels/eval.h", '#include "frame/log/run_log.h"\n')
        write(root, "geometry/CMakeLists.txt", "qx_library(geometry DEPS frame_base)\n")
        write(root, "gco/store/store.h", '#include "frame/log/run_log.h"\n')
        code, out = run(root)
        assert code == 0, out


STAND_IN = ('#include "a/b/c_pending.h"\n\nint read_x(int id)\n{\n'
            '    progress_error("Error: The X reader is not built yet - id %d\\n", id);\n'
            '    return -1;\n}\n')


@case
def pending_files_hold_stand_ins_only():
    table = [
        # (file, text, expected fault)
        ("gco/store/store_pending.cpp", STAND_IN, None),
        # Through a reporter of the file that writes the line.
        ("gco/store/store_pending.cpp",
         'namespace {\nvoid not_built(const char *what)\n{\n    progress_error("%s not built yet\\n", what);\n}\n'
         '}  // namespace\n\nint read_y(int)\n{\n    not_built("The Y reader");\n    return -1;\n}\n', None),
        # A helper of the file's own that only stand-ins call.
        ("gco/store/store_pending.cpp",
         'namespace {\nint failure(void)\n{\n    return -1;\n}\n}  // namespace\n\nint read_z(void)\n{\n'
         '    progress_error("The Z reader is not built yet\\n");\n    return failure();\n}\n', None),
        # ... but not one other files may call.
        ("gco/store/store_pending.cpp",
         'int failure(void)\n{\n    return -1;\n}\n\nint read_z(void)\n{\n'
         '    progress_error("The Z reader is not built yet\\n");\n    return failure();\n}\n',
         "gco/store/store_pending.cpp:1: function failure in a pending file is no stand-in"),
        ("gco/store/store_pending.cpp", STAND_IN + '\nint count_reads(int n)\n{\n    return n + 1;\n}\n',
         "gco/store/store_pending.cpp:9: function count_reads in a pending file is no stand-in"),
        # The words in a comment are no line written.
        ("gco/store/store_pending.cpp", "int read_w(void)\n{\n    // not built yet\n    return -1;\n}\n",
         "gco/store/store_pending.cpp:1: function read_w in a pending file is no stand-in"),
        ("gco/store/store_pending.h", "struct gco_data;\n\n// Read.\nint read_x(int id);\nint read_v(gco_data *e);\n",
         "gco/store/store_pending.h:5: function read_v declared in a pending header is not defined in a "
         "pending file beside it"),
        ("gco/store/store_pending.h", "inline int half(int n)\n{\n    return n / 2;\n}\n",
         "gco/store/store_pending.h:1: function half in a pending file is no stand-in"),
    ]
    for path, text, expected in table:
        with tempfile.TemporaryDirectory() as root:
            sound_tree(root)
            write(root, "gco/store/store_pending.cpp", STAND_IN)
            write(root, path, text)
            code, out = run(root)
            if expected is None:
                assert code == 0, (path, text, out)
            else:
                assert code == 1, (path, text, out)
                assert expected in out, (expected, out)
    # Tests may hold pending fixtures of their own.
    with tempfile.TemporaryDirectory() as root:
        sound_tree(root)
        write(root, "tests/gco/fixture_pending.cpp", "int built(void)\n{\n    return 1;\n}\n")
        code, out = run(root)
        assert code == 0, out


def declared_high_line(count, at_most):
    return "functions declared in a lower room and defined in a higher one: %d (at most %d)" % (
        count, at_most)


def body(head):
    return "%s\n{\n    return 0;\n}\n" % head


@case
def functions_declared_low_and_defined_high_are_counted_and_listed():
    # The sound tree's catia4_read/wire/read_pass.h declares read_pass and
    # frame/log/run_log.h progress_info; nothing defines them.
    table = [
        # (files written, count, at most, line --declared-high lists)
        ({"catia4_read/driver/pass.cpp": body("int read_pass(void)")}, 1, 1,
         "catia4_read/wire/read_pass.h:1: read_pass declared in catia4_read/wire, defined in "
         "catia4_read/driver (catia4_read/driver/pass.cpp)"),
        # Across libraries too.
        ({"gco/records/log.cpp": body("int progress_info(const char *)")}, 1, 1,
         "frame/log/run_log.h:1: progress_info declared in frame/log, defined in gco/records "
         "(gco/records/log.cpp)"),
        # Defined where it is declared, or below.
        ({"catia4_read/wire/pass.cpp": body("int read_pass(void)")}, 0, 0, None),
        ({"catia4_read/file/pass.cpp": body("int read_pass(void)")}, 0, 0, None),
        # A name defined both in the header's room and above (an overload):
        # only in the "at most" figure.
        ({"catia4_read/wire/pass.cpp": body("int read_pass(int)"),
          "catia4_read/driver/pass.cpp": body("int read_pass(void)")}, 0, 1, None),
        # A static function above is another function.
        ({"catia4_read/driver/pass.cpp": body("static int read_pass(void)")}, 0, 0, None),
        ({"catia4_read/driver/pass.cpp": "namespace {\n" + body("int read_pass(void)") + "}\n"},
         0, 0, None),
        # Declarations in extern "C" blocks and namespaces, each overload apart;
        # a definition by its qualified name.
        ({"catia4_read/wire/hooks.h": 'extern "C" {\nint hook_a(void);\n}\n\nnamespace cat {\n'
          "int hook_b(int);\nint hook_b(double);\n}  // namespace cat\n",
          "catia4_read/driver/hooks.cpp": body('extern "C" int hook_a(void)') +
          body("int cat::hook_b(int)") + body("int cat::hook_b(double)")}, 3, 3,
         "catia4_read/wire/hooks.h:7: hook_b declared in catia4_read/wire, defined in "
         "catia4_read/driver (catia4_read/driver/hooks.cpp)"),
        # An inline or template body in a header is a definition, a static
        # declaration is the file's own.
        ({"catia4_read/wire/hooks.h": body("inline int hook_c(void)") +
          "template <typename T>\n" + body("T hook_d(T)") + "static int hook_e(void);\n",
          "catia4_read/driver/hooks.cpp": body("int hook_c(void)") + body("int hook_d(int)") +
          body("int hook_e(void)")}, 0, 0, None),
        # The NX and kernel interfaces are defined above them by design.
        ({"platform/nx_ugopen/uf.h": "int UF_ask(void);\n",
          "platform/nx_core/uf.cpp": body("int UF_ask(void)"),
          "platform/kernel_ki/ki.h": "int KI_ask(void);\n",
          "platform/kernel_store/ki.cpp": body("int KI_ask(void)")}, 0, 0, None),
        # Tests, benchmarks and tools define what they like.
        ({"tests/catia4_read/pass_test.cpp": body("int read_pass(void)"),
          "tools/pass_tool.cpp": body("int read_pass(void)")}, 0, 0, None),
    ]
    for files, count, at_most, listed in table:
        with tempfile.TemporaryDirectory() as root:
            sound_tree(root)
            for path, text in files.items():
                write(root, path, text)
            code, out = run(root)
            assert code == 0, (files, out)
            assert declared_high_line(count, at_most) in out.split("\n"), (files, out)
            code, out = run(root, "--declared-high")
            assert code == 0, (files, out)
            lines = [line for line in out.split("\n") if re.match(r"\S+:\d+: \w+ declared in ", line)]
            assert len(lines) == count, (files, out)
            assert listed is None or listed in lines, (listed, out)


@case
def a_rise_above_the_ceiling_is_caught():
    for count, fails in ((CEILING, False), (CEILING + 1, True)):
        with tempfile.TemporaryDirectory() as root:
            sound_tree(root)
            write(root, "catia4_read/wire/hooks.h",
                  "".join("int hook_%d(void);\n" % i for i in range(count)))
            write(root, "catia4_read/driver/hooks.cpp",
                  "".join(body("int hook_%d(void)" % i) for i in range(count)))
            code, out = run(root)
            assert declared_high_line(count, count) in out.split("\n"), out
            rise = ("functions declared in a lower room and defined in a higher one: %d, "
                    "above the ceiling of %d" % (count, CEILING))
            if fails:
                assert code == 1 and rise in out, out
            else:
                assert code == 0 and rise not in out, out


def layer_table(rows):
    """docs/layout.md with a layer table of the rows (library, rooms cell)."""
    return ("# Layers\n\n| layer | library | rooms, bottom to top |\n|---|---|---|\n" +
            "".join("| %d | `%s` | %s |\n" % (i + 1, lib, cell) for i, (lib, cell) in enumerate(rows)) +
            "\nText after the table.\n")


def rows_of_rooms():
    return [(lib, " < ".join("`%s`" % r for r in rooms)) for lib, rooms in ROOMS.items()]


@case
def layer_table_gives_the_rooms_in_their_order():
    nx_write = ROOMS["nx_write"]
    swapped = nx_write[:1] + nx_write[2:3] + nx_write[1:2] + nx_write[3:]
    table = [
        # (rows, expected fault)
        (rows_of_rooms(), None),
        # The top folder may be left out after a "<", asides are skipped,
        # libraries share a row apart by ";".
        ([(lib, cell.replace("< `%s/" % lib, "< `") + " (the %s rooms, `%s/x` aside)" % (lib, lib))
          for lib, cell in rows_of_rooms()], None),
        ([("nx_read", "; ".join(cell for _, cell in rows_of_rooms()))], None),
        ([(lib, " < ".join("`%s`" % r for r in (swapped if lib == "nx_write" else ROOMS[lib])))
          for lib in ROOMS],
         "docs/layout.md:%d: the layer table gives nx_write's rooms as %s, ROOMS as %s"
         % (4 + list(ROOMS).index("nx_write") + 1, " < ".join(swapped), " < ".join(nx_write))),
        ([row for row in rows_of_rooms() if row[0] != "plugin"],
         "docs/layout.md: the layer table gives no rooms of plugin"),
        (rows_of_rooms() + [("plugin", "`plugin/options`")], "plugin's rooms are given twice"),
        ([("x", "`gco/store` < `brep/split`")] + rows_of_rooms(),
         "docs/layout.md:5: gco/store < brep/split joins rooms of brep and gco"),
    ]
    for rows, expected in table:
        with tempfile.TemporaryDirectory() as root:
            sound_tree(root)
            write(root, "docs/layout.md", layer_table(rows))
            code, out = run(root)
            if expected is None:
                assert code == 0, (rows, out)
            else:
                assert code == 1, (rows, out)
                assert expected in out, (expected, out)
    with tempfile.TemporaryDirectory() as root:
        sound_tree(root)
        write(root, "docs/layout.md", "# Layers\n\nNo table.\n")
        code, out = run(root)
        assert code == 1 and "docs/layout.md: no layer table" in out, out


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
