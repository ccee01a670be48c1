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

Each room's NOTES.md lists the headers other rooms may include, below a
line "Headers other rooms may include:" and one "- `header.h`" line per
header (text may follow the name; "- none" when there is none). An include
of a room's header from a file of another room must name a listed header;
a room without the list, and a listed header that is not there, are faults.

docs/layout.md's layer table ("| layer | library | rooms, bottom to top |")
gives each library's rooms as `top/room` < `top/room2` < ...: they must be
ROOMS's, in the same order.

Files named *pending* hold stand-ins and nothing else: every function
defined in one must write a "not built yet" line, itself or through a
reporter of its file that does, and a *pending*.h declares only functions
defined in the *pending* sources beside it.

Includes point down; calls may still run up, to a function a room's
header declares and a higher room defines. The check counts them: every
function declared at file scope in a header of a room (in namespaces and
extern "C" blocks too; static ones, and inline and template bodies, which
are definitions, aside) against every function a room's source defines
(static and anonymous-namespace ones aside), the rooms ranked across the
whole tree (LIBRARIES, then each library's ROOMS). Functions are matched by
name alone, a member or qualified definition by its last name. A
declaration counts when its name is defined in a room's source and every
such definition sits in a room above the header's; a name that the
header's room or one below it also defines (an overload, or another
function of the same name) is left out, as it may be defined where it is
declared, and counted only in the "at most" figure, which takes every
declaration that some higher room defines. Each declaration counts, so
two overloads declared low and defined high count two. The rooms that
declare the NX and kernel interfaces (INTERFACE_ROOMS) are left out: the
rooms above them define what they declare by design. The count is printed
("functions declared in a lower room and defined in a higher one: N (at
most M)") and is a fault when N exceeds DECLARED_HIGH_CEILING.

Usage: check_layers.py [--graph] [--declared-high] [ROOT]
  --graph           print the include graph between libraries, one edge a line
  --declared-high   list the functions declared low and defined high,
                    "header:line: NAME declared in room, defined in room2 (file)"
Exit status 0 when the layers hold, 1 with one line per fault
("file:line: lib includes lib2 (file2), which is not below it",
"file:line: room includes room2 (file2), which is not below it",
"file:line: room includes room2's header x.h, which its NOTES.md does not list",
"file:line: function NAME in a pending file is no stand-in",
"functions declared in a lower room and defined in a higher one: N, above
the ceiling of C ...").
"""
import os
import re
import sys

# Bottom to top. A library may include from any library before it.
# Each entry: (library, folders it is made of).
LIBRARIES = [
    ("platform", ["platform/os", "platform/kernel_ki", "platform/kernel_store", "platform/kernel_build",
                  "platform/nx_ugopen", "platform/nx_core", "platform/nx_geometry", "platform/nx_bodies",
                  "platform/nx_features", "platform/nx_drafting", "platform/nx_pmi", "platform/nx_assemblies"]),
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

# The rooms that declare the NX and kernel interfaces: rooms above them
# define what they declare, by design.
INTERFACE_ROOMS = ("platform/nx_ugopen", "platform/kernel_ki")

# The most functions a room's header may declare that only a higher room
# defines (outside INTERFACE_ROOMS). It only comes down: a function goes
# into a header of the room that defines it, unless a lower room calls it.
DECLARED_HIGH_CEILING = 179

# The rooms of each library, bottom to top. A library of one room (all its
# files in one folder) needs no line.
ROOMS = {
    "platform": ["platform/os", "platform/kernel_ki", "platform/kernel_store", "platform/kernel_build",
                 "platform/nx_ugopen", "platform/nx_core", "platform/nx_geometry", "platform/nx_bodies",
                  "platform/nx_features", "platform/nx_drafting", "platform/nx_pmi", "platform/nx_assemblies"],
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
    "nx_read": ["nx_read/core", "nx_read/features", "nx_read/stroking", "nx_read/views", "nx_read/pmi", "nx_read/driver"],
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


# --- Header lists ------------------------------------------------------------

HEADER_LIST_HEADING = "Headers other rooms may include:"
LIST_ITEM = re.compile(r"^- `([^`]+)`")

def read_header_list(root, room):
    """(headers, faults) of a room's NOTES.md: headers maps each listed
    header to its line, None when there is no list."""
    rel = room + "/NOTES.md"
    path = os.path.join(root, rel)
    if not os.path.isfile(path):
        return None, ["%s: no NOTES.md, so no list of the headers other rooms may include"
                      % room]
    with open(path, encoding="utf-8", errors="replace") as fh:
        lines = fh.read().split("\n")
    at = [i for i, line in enumerate(lines) if line.strip().startswith(HEADER_LIST_HEADING)]
    if not at:
        return None, ['%s: no "%s" list' % (rel, HEADER_LIST_HEADING)]
    faults = []
    if len(at) > 1:
        faults.append('%s:%d: a second "%s" list (the first is at line %d)'
                      % (rel, at[1] + 1, HEADER_LIST_HEADING, at[0] + 1))
    if lines[at[0]].strip() != HEADER_LIST_HEADING:
        faults.append('%s:%d: the headers go below "%s", one "- `x.h`" line each'
                      % (rel, at[0] + 1, HEADER_LIST_HEADING))
    headers, none, i = {}, False, at[0] + 1
    while i < len(lines) and not lines[i].strip():
        i += 1
    for i in range(i, len(lines)):
        line = lines[i]
        if not line.strip() or not (line.startswith("- ") or line.startswith(" ")):
            break
        if line.startswith(" "):
            continue  # the text of the item above, carried on
        m = LIST_ITEM.match(line)
        if m:
            headers[m.group(1)] = i + 1
        elif line.strip() == "- none":
            none = True
        else:
            faults.append('%s:%d: a list line that names no header (write "- `x.h`")'
                          % (rel, i + 1))
    if not headers and not none:
        faults.append('%s:%d: an empty list (write "- none")' % (rel, at[0] + 1))
    for name, lineno in sorted(headers.items()):
        if not os.path.isfile(os.path.join(root, room, name)):
            faults.append("%s:%d: lists %s, which is not a file of %s" % (rel, lineno, name, room))
    return headers, faults


def rooms_with_sources(root):
    """Every room of a library (top/sub folder) that holds sources."""
    rooms = []
    for lib, folders in LIBRARIES:
        for folder in folders:
            top = os.path.join(root, folder)
            if not os.path.isdir(top):
                continue
            subs = [folder] if folder.count("/") == 1 else \
                [folder + "/" + d for d in sorted(os.listdir(top))
                 if os.path.isdir(os.path.join(top, d))]
            for room in subs:
                if any(f.endswith(SOURCE_ENDINGS)
                       for _, _, fs in os.walk(os.path.join(root, room)) for f in fs):
                    rooms.append(room)
    return rooms


def header_list_faults(root, crossings):
    """Faults of the rooms' header lists against the includes between rooms.
    crossings: (path, lineno, from_room, room, header) per include of a
    room's header from a file of another room."""
    lists, faults = {}, []
    for room in sorted(set(rooms_with_sources(root)) | set(c[3] for c in crossings)):
        headers, found = read_header_list(root, room)
        lists[room] = headers
        faults.extend(found)
    for path, lineno, a, b, header in crossings:
        if lists.get(b) is None or header in lists[b]:
            continue
        faults.append("%s:%d: %s includes %s's header %s, which its NOTES.md does not list"
                      % (path, lineno, a, b, header))
    return faults


# --- The layer table of docs/layout.md ---------------------------------------

LAYOUT = "docs/layout.md"
LAYOUT_HEAD = "| layer | library | rooms, bottom to top |"
ROOM_NAME = re.compile(r"^[a-z0-9_]+/[a-z0-9_]+$")


def without_asides(text):
    """The text with every (bracketed aside) taken out, nested ones too."""
    out, depth = [], 0
    for ch in text:
        if ch == "(":
            depth += 1
        elif ch == ")" and depth > 0:
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return "".join(out)


def room_chains(text):
    """The chains `a/b` < `a/c` < ... of a table cell, asides left out. A
    name without its top folder after a "<" takes the chain's (`a/b` <
    `c`); a room alone is a chain of one."""
    chains, chain, joined = [], None, False
    for m in re.finditer(r"`([^`]*)`|<|[^`<]+", without_asides(text)):
        word = m.group(0)
        if word == "<":
            joined = chain is not None
            continue
        if m.group(1) is None:
            if word.strip():
                chain, joined = None, False
            continue
        name = m.group(1)
        if joined and "/" not in name and re.match(r"^[a-z0-9_]+$", name):
            name = chain[0].split("/")[0] + "/" + name
        if joined and ROOM_NAME.match(name):
            chain.append(name)
        elif ROOM_NAME.match(name):
            chain = [name]
            chains.append(chain)
        else:
            chain = None
        joined = False
    return chains


def layout_faults(root):
    """docs/layout.md's rooms of each library against ROOMS."""
    path = os.path.join(root, LAYOUT)
    if not os.path.isfile(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as fh:
        lines = fh.read().split("\n")
    squeeze = lambda s: re.sub(r"\s+", " ", s.strip())
    start = [i for i, line in enumerate(lines) if squeeze(line) == LAYOUT_HEAD]
    if not start:
        return ['%s: no layer table (a table headed "%s")' % (LAYOUT, LAYOUT_HEAD)]
    faults, given = [], {}
    i = start[0] + 2  # past the head and its |---| line
    while i < len(lines) and lines[i].strip().startswith("|"):
        cells = lines[i].strip().strip("|").split("|")
        for chain in room_chains("|".join(cells[2:])):
            libs = sorted(set(library_of(r) or "no library" for r in chain))
            if len(libs) > 1 or libs == ["no library"]:
                faults.append("%s:%d: %s joins rooms of %s" % (LAYOUT, i + 1, " < ".join(chain),
                                                                " and ".join(libs)))
                continue
            if libs[0] in given:
                faults.append("%s:%d: %s's rooms are given twice (line %d too)"
                              % (LAYOUT, i + 1, libs[0], given[libs[0]][0]))
                continue
            given[libs[0]] = (i + 1, chain)
        i += 1
    for lib, folders in LIBRARIES:
        order = ROOMS.get(lib) or [f for f in folders if f.count("/") == 1]
        if lib not in given:
            if lib in ROOMS:
                faults.append("%s: the layer table gives no rooms of %s" % (LAYOUT, lib))
            continue
        lineno, chain = given[lib]
        if chain != order:
            faults.append("%s:%d: the layer table gives %s's rooms as %s, ROOMS as %s"
                          % (LAYOUT, lineno, lib, " < ".join(chain), " < ".join(order)))
    return faults


# --- Pending files -----------------------------------------------------------

NOT_BUILT = "not built yet"
CONTROL_WORDS = {"if", "for", "while", "switch", "return", "sizeof", "catch", "defined",
                 "__attribute__", "alignas", "decltype", "static_assert", "operator"}
TYPE_WORDS = {"void", "int", "char", "bool", "double", "float", "long", "short", "unsigned",
              "const", "auto"}


LEXEME = re.compile(r"//[^\n]*|/\*.*?(?:\*/|\Z)"
                    r"|\"(?:\\.|\\\Z|[^\"\\\n])*(?:\"|\n|\Z)"
                    r"|'(?:\\.|\\\Z|[^'\\\n])*(?:'|\n|\Z)", re.S)
NOT_NEWLINE = re.compile(r"[^\n]")
PREPROCESSOR = re.compile(r"(?m)^[ \t]*#.*$")
STOPS = re.compile(r"[;{}]")
BRACES = re.compile(r"[{}]")


def blank(s):
    """s with every character but the newlines made a space."""
    return NOT_NEWLINE.sub(" ", s) if "\n" in s else " " * len(s)


def code_and_strings(text):
    """(code, bare): the text with comments blanked, and with comments,
    string and character literals blanked too; newlines stay, so offsets
    and lines are those of the file. A literal ends at its closing quote
    or at the end of its line. Preprocessor lines are blanked in the
    second."""
    def keep(m):
        s = m.group(0)
        return blank(s) if s[0] == "/" else s

    def bare(m):
        s = m.group(0)
        if s[0] == "/":
            return blank(s)
        return s[0] + blank(s[1:-1]) + s[-1] if len(s) > 1 else s
    code = LEXEME.sub(keep, text)
    return code, PREPROCESSOR.sub(lambda m: blank(m.group(0)), LEXEME.sub(bare, text))


def closing_brace(bare, i):
    """The offset of the brace that closes the one at bare[i], or the end."""
    depth = 0
    for m in BRACES.finditer(bare, i):
        depth += 1 if m.group(0) == "{" else -1
        if depth == 0:
            return m.start()
    return len(bare)


def top_level_items(bare):
    """The declarations and definitions outside any function: (kind,
    name, start, body_start, end, is_local) with kind "function" (a
    definition, body bare[body_start:end]) or "declaration" (a function
    declared, not defined). Namespaces and extern "C" blocks are looked
    into; is_local says the item is in an anonymous namespace or static."""
    items, i, start = [], 0, 0
    anonymous = []  # per open namespace: is it anonymous
    while True:
        stop = STOPS.search(bare, i)
        if not stop:
            break
        i = stop.start()
        ch = bare[i]
        if ch == ";":
            head = bare[start:i]
            name = function_name(head)
            if name:
                items.append(("declaration", name, start, i, i,
                              any(anonymous) or bool(re.match(r"\s*static\b", head))))
            start = i + 1
        elif ch == "{":
            head = bare[start:i]
            if re.search(r"\bnamespace\b[\w\s:]*$", head) or re.search(r'\bextern\s*"[^"]*"\s*$', head):
                anonymous.append(bool(re.search(r"\bnamespace\s*$", head)))
                start = i + 1
            else:
                j = closing_brace(bare, i)
                name = function_name(head)
                if name and not re.search(r"=\s*$", head):
                    items.append(("function", name, start, i, j,
                                  any(anonymous) or bool(re.match(r"\s*(static|inline\s+static)\b", head))))
                    start = j + 1
                    i = j
                else:
                    start = i  # a struct or an initialiser: its ';' ends it
                    i = j
        elif ch == "}":
            if anonymous:
                anonymous.pop()
            start = i + 1
        i += 1
    return items


def function_name(head):
    """The name a declaration or definition head gives a function, or None
    (variables, types, statements)."""
    head = head.strip()
    if not head.endswith(")") and not re.search(r"\)\s*(const|noexcept|override)\s*$", head):
        return None
    if re.match(r"(struct|class|enum|union|typedef|using|namespace)\b", head) or \
            "=" in head.split("(")[0]:
        return None
    # The name stands before the last bracketed group: the parameters, past
    # a trailing attribute macro (QX_PRINTF(1, 2)) and a return type
    # written with brackets (Handle(Geom_Curve)).
    end = re.sub(r"\s*(const|noexcept|override)\s*$", "", head)
    while end.endswith(")"):
        depth, k = 0, len(end) - 1
        while k >= 0:
            depth += {")": 1, "(": -1}.get(end[k], 0)
            if depth == 0:
                break
            k -= 1
        m = re.search(r"([A-Za-z_]\w*)\s*$", end[:max(k, 0)])
        if not m or m.group(1) in CONTROL_WORDS or m.group(1) in TYPE_WORDS:
            return None
        before = end[:m.start()].rstrip()
        if not (re.match(r"^[A-Z][A-Z0-9_]*$", m.group(1)) and before.endswith(")")):
            return m.group(1)
        end = before
    return None


PARSED = {}


def parsed_source(root, path):
    """(code, bare, items) of a source file (code_and_strings, then
    top_level_items of the bare text), read once a run."""
    key = (root, path)
    if key not in PARSED:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as fh:
            code, bare = code_and_strings(fh.read())
        PARSED[key] = (code, bare, top_level_items(bare))
    return PARSED[key]


def line_of(text, start):
    """The line where the item that starts at offset start begins."""
    at = re.compile(r"\S").search(text, start)
    return text.count("\n", 0, at.start() if at else start) + 1


def pending_faults(root, paths):
    """Functions in files named *pending* that are no stand-ins, and
    functions a *pending*.h declares that no pending source beside it
    defines."""
    pending = [p for p in paths if "pending" in os.path.basename(p)]
    defined_in = {}  # folder -> names defined in its pending sources
    parsed = {}
    for path in pending:
        parsed[path] = parsed_source(root, path)
        items = parsed[path][2]
        if not path.endswith((".h", ".hpp")):
            folder = os.path.dirname(path)
            defined_in.setdefault(folder, set()).update(
                it[1] for it in items if it[0] == "function")
    faults = []
    for path in pending:
        code, bare, items = parsed[path]
        functions = [it for it in items if it[0] == "function"]
        body = {it[1]: code[it[3]:it[4]] for it in functions}
        calls = lambda f, names: any(re.search(r"\b%s\s*\(" % re.escape(g), body[f])
                                     for g in names)
        # Stand-ins: what writes the line, and what calls one that does.
        stand_ins = {f for f in body if NOT_BUILT in body[f]}
        grown = True
        while grown:
            more = {f for f in body if f not in stand_ins and calls(f, stand_ins)}
            stand_ins |= more
            grown = bool(more)
        # A file's own helper that only stand-ins call is theirs.
        for kind, name, start, _, _, local in functions:
            if name in stand_ins:
                continue
            callers = [f for f in body if f != name and calls(f, [name])]
            if local and callers and all(f in stand_ins for f in callers):
                continue
            faults.append("%s:%d: function %s in a pending file is no stand-in"
                          % (path, line_of(bare, start), name))
        if path.endswith((".h", ".hpp")):
            beside = defined_in.get(os.path.dirname(path), set())
            for kind, name, start, _, _, _ in items:
                if kind == "declaration" and name not in beside:
                    faults.append("%s:%d: function %s declared in a pending header is not "
                                  "defined in a pending file beside it"
                                  % (path, line_of(bare, start), name))
    return faults


# --- Functions declared low and defined high --------------------------------

DECLARED_HIGH = "functions declared in a lower room and defined in a higher one"


def room_order():
    """Every room of the tree, bottom to top: the libraries in their order,
    each library's rooms in the order of its ROOMS line (a library without
    one is one room)."""
    order = []
    for lib, folders in LIBRARIES:
        order.extend(ROOMS.get(lib, folders))
    return order


def declared_high(root, paths):
    """(rows, at_most): rows (header, line, name, room, room2, file2), one
    per function a room's header declares at file scope that only a
    higher room's source defines; at_most counts the declarations that at
    least one higher room defines."""
    ranks = {room: i for i, room in enumerate(room_order())}
    declarations, defined = [], {}
    for path in paths:
        room = room_of(path) or path.split("/")[0]
        if room not in ranks:
            continue
        _, bare, items = parsed_source(root, path)
        header = path.endswith((".h", ".hpp"))
        for kind, name, start, _, _, local in items:
            if local:
                continue
            if header and kind == "declaration" and room not in INTERFACE_ROOMS:
                declarations.append((path, line_of(bare, start), name, room))
            elif not header and kind == "function":
                defined.setdefault(name, []).append((ranks[room], room, path))
    rows, at_most = [], 0
    for path, lineno, name, room in declarations:
        homes = sorted(defined.get(name, []))
        higher = [h for h in homes if h[0] > ranks[room]]
        at_most += bool(higher)
        if higher and len(higher) == len(homes):
            rows.append((path, lineno, name, room, higher[0][1], higher[0][2]))
    return rows, at_most


def main(argv):
    graph = "--graph" in argv
    list_high = "--declared-high" in argv
    args = [a for a in argv if not a.startswith("--")]
    root = os.path.abspath(args[0] if args else
                           os.path.join(os.path.dirname(__file__), ".."))
    faults = []
    edges = {}
    crossings = []  # includes of a room's header from a file of another room
    paths = list(source_files(root))
    for path in paths:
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
                home, room = room_of(path) or path.split("/")[0], room_of(target)
                if room is not None and room != home:
                    crossings.append((path, lineno, home, room, target[len(room) + 1:]))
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
    faults.extend(header_list_faults(root, crossings))
    faults.extend(layout_faults(root))
    faults.extend(pending_faults(root, paths))
    high, at_most = declared_high(root, paths)
    if len(high) > DECLARED_HIGH_CEILING:
        faults.append("%s: %d, above the ceiling of %d: declare a new function in a header "
                      "of the room that defines it (--declared-high lists them)"
                      % (DECLARED_HIGH, len(high), DECLARED_HIGH_CEILING))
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
    if list_high:
        for row in high:
            print("%s:%d: %s declared in %s, defined in %s (%s)" % row)
    for f in faults:
        print(f)
    print("%s: %d (at most %d)" % (DECLARED_HIGH, len(high), at_most))
    if not faults and not graph:
        print("layers hold: %d libraries, %d include edges, no include reaches up"
              % (len(declared), sum(len(v) for v in edges.values())))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
