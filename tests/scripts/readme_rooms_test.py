#!/usr/bin/env python3
"""The README's table of layers and rooms ("## Source layout") is true: every
room of the layer check's tables (ROOMS of scripts/check_layers.py, and the
folder of a library that has no ROOMS line) is named in it, every
`top/room` it names in backticks is such a room and a folder of the tree,
and a room named in a library's row is a room of that library.

First the check is run on small tables made here, so that a check that
finds nothing cannot pass: a room left out, a room that is not there, a room
in another library's row, and a sound table.

Usage: readme_rooms_test.py ROOT
Exit status 0 when the table holds, 1 with one line per fault
("README.md: the table of rooms leaves out nx_read/pmi (library nx_read)",
"README.md: the table of rooms names nx_read/bogus, which is not a room",
"README.md: the table of rooms names gco/dump in the row of frame_base, a room of gco").
"""
import os
import re
import runpy
import sys
import tempfile

README = "README.md"
SECTION = "## Source layout"
HEADER = re.compile(r"^\|\s*layer\s*\|\s*library\s*\|")
TICKED = re.compile(r"`([^`]+)`")
ROOM_WORD = re.compile(r"^[a-z0-9_]+/[a-z0-9_]+$")
TOP_WORD = re.compile(r"^([a-z0-9_]+)/?$")


def table_rows(text):
    """(library cell, rooms cell) of each row of the table of rooms."""
    at = text.find(SECTION)
    if at < 0:
        return None
    rows, inside = [], False
    for line in text[at:].splitlines():
        if not inside:
            inside = bool(HEADER.match(line))
            continue
        if not line.startswith("|"):
            break
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 3 or set(cells[0]) <= set("-: "):
            continue
        rows.append((cells[1], cells[2]))
    return rows if inside else None


def known_rooms(libraries, rooms):
    """room -> library, for every room the layer check knows."""
    out = {}
    for lib, folders in libraries:
        for room in rooms.get(lib, folders):
            out[room] = lib
    return out


def table_faults(text, root, libraries, rooms):
    rows = table_rows(text)
    if rows is None:
        return ["%s: no table of rooms (a '| layer | library | ...' table under '%s')" % (README, SECTION)]
    known = known_rooms(libraries, rooms)
    libs = {lib for lib, _ in libraries}
    faults, named = [], set()
    for lib_cell, rooms_cell in rows:
        row_libs = [w for w in TICKED.findall(lib_cell) if w in libs]
        for word in TICKED.findall(rooms_cell):
            if ROOM_WORD.match(word):
                room = word
            else:
                m = TOP_WORD.match(word)
                # A library of one top folder (`apps/`) is named by it.
                if not m or m.group(1) not in known:
                    continue
                room = m.group(1)
            named.add(room)
            if room not in known:
                faults.append("%s: the table of rooms names %s, which is not a room" % (README, room))
            elif not os.path.isdir(os.path.join(root, room)):
                faults.append("%s: the table of rooms names %s, which is not a folder of the tree" % (README, room))
            elif row_libs and known[room] not in row_libs:
                faults.append("%s: the table of rooms names %s in the row of %s, a room of %s"
                              % (README, room, "/".join(row_libs), known[room]))
    for room, lib in known.items():
        if room not in named:
            faults.append("%s: the table of rooms leaves out %s (library %s)" % (README, room, lib))
    return faults


def self_test():
    libraries = [("gco", ["gco/store", "gco/records"]), ("reports", ["gco/reports"]), ("apps", ["apps"])]
    rooms = {"gco": ["gco/store", "gco/records"]}
    head = "# X\n\n%s\n\n| layer | library | rooms |\n|---|---|---|\n" % SECTION
    tail = "\nOutside the layers: `tests/support/cat`.\n"
    cases = [
        ("a sound table",
         "| 1 | `gco` | `gco/store` store; `gco/records` records |\n| 2 | `reports` | `gco/reports` |\n"
         "| 3 | programs | `apps/` the mains |\n", []),
        ("a room left out", "| 1 | `gco` | `gco/store` store |\n| 2 | `reports` | `gco/reports` |\n"
         "| 3 | programs | `apps/` |\n", ["leaves out gco/records (library gco)"]),
        ("a room that is not there",
         "| 1 | `gco` | `gco/store`, `gco/records`, `gco/bogus` |\n| 2 | `reports` | `gco/reports` |\n"
         "| 3 | programs | `apps/` |\n", ["names gco/bogus, which is not a room"]),
        ("a room in another library's row",
         "| 1 | `gco` | `gco/store`, `gco/records`, `gco/reports` |\n| 3 | programs | `apps/` |\n",
         ["names gco/reports in the row of gco, a room of reports"]),
        ("a library's top folder left out", "| 1 | `gco` | `gco/store`, `gco/records` |\n"
         "| 2 | `reports` | `gco/reports` |\n", ["leaves out apps (library apps)"]),
    ]
    failed = 0
    with tempfile.TemporaryDirectory() as root:
        for room in ("gco/store", "gco/records", "gco/reports", "apps"):
            os.makedirs(os.path.join(root, room))
        for name, table, expected in cases:
            got = table_faults(head + table + tail, root, libraries, rooms)
            got = [g.split("the table of rooms ", 1)[-1] for g in got]
            if got != expected:
                print("self test '%s': expected %s, got %s" % (name, expected, got))
                failed += 1
        missing = table_faults("# X\n", root, libraries, rooms)
        if len(missing) != 1 or "no table of rooms" not in missing[0]:
            print("self test 'no table': got %s" % missing)
            failed += 1
    return failed


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    root = argv[0]
    if self_test():
        return 1
    tables = runpy.run_path(os.path.join(root, "scripts", "check_layers.py"))
    with open(os.path.join(root, README), encoding="utf-8") as fh:
        text = fh.read()
    faults = table_faults(text, root, tables["LIBRARIES"], tables["ROOMS"])
    for f in faults:
        print(f)
    if faults:
        return 1
    print("%s names every room: %d rooms" % (README, len(known_rooms(tables["LIBRARIES"], tables["ROOMS"]))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
