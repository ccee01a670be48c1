#!/usr/bin/env python3
"""Puts a library's files into unity batches that cannot change what a file means.

usage: unity_groups.py ROOT BATCH_SIZE OUT_FILE CACHE_FILE SOURCE...

A batch is one translation unit: what one file keeps to itself (its anonymous
namespace, its static functions and variables, its macros) and what its
headers declare are seen by the files after it, and a using-directive at
file scope opens its namespace to them. Two files share a batch only when
  - neither keeps to itself a name that the other, or a header of ours it
    includes, so much as mentions (a function a file declares that none of
    its headers does is its own too);
  - neither calls (or names) a function that only the other's headers
    declare, which could join an overload set it never saw (a second type,
    variable or enumerator of a name is refused by the compiler as ambiguous
    or hidden by the file's own nearer one, so only functions count);
  - neither has a using-directive of a namespace with a function of a name
    that the other calls where the directive could reach it (outside that
    namespace, before the other's own directive of it);
so no call, type or macro of a file can come to mean something else in its
batch. A file that includes a .cpp stays alone. Among the batches it may
join, a file goes into the one whose files share the most header text with
it. Writes "group file" lines (group 0 = alone) to OUT_FILE, the files in
the order given, and the project headers it read to OUT_FILE.headers; the
groups depend only on the files' text. CACHE_FILE keeps what was read of
each file between runs.
"""

import os
import pickle
import re
import sys

IDENT = re.compile(r"[A-Za-z_]\w*")
KEYWORDS = set("""alignas alignof asm auto bool break case catch char char16_t char32_t class const
constexpr const_cast continue decltype default delete do double dynamic_cast else enum explicit
export extern false float for friend goto if inline int long mutable namespace new noexcept
nullptr operator private protected public register reinterpret_cast return short signed sizeof
static static_assert static_cast struct switch template this thread_local throw true try typedef
typeid typename union unsigned using virtual void volatile wchar_t while final override
int8_t int16_t int32_t int64_t uint8_t uint16_t uint32_t uint64_t size_t std""".split())


LITERAL = re.compile(r"""//[^\n]*|/\*.*?\*/|\bR"([^(\s"]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|(?<!\w)'(?:\\.|[^'\\\n])*'""",
                     re.S)


def strip(text):
    """The text without comments, string and character literals."""
    return LITERAL.sub(lambda m: " " if m.group(0)[0] == "/" else '""', text)


def declared_name(decl):
    """The name a file-scope declaration introduces (None for none we can tell)."""
    decl = re.sub(r"^\s*template\s*<[^;{]*?>\s*", "", decl)
    decl = re.sub(r"\[\[[^\]]*\]\]", " ", decl)
    m = re.match(r"\s*(?:typedef\s+)?(?:struct|class|union|enum(?:\s+class)?)\s+([A-Za-z_]\w*)\s*(?:[:{;]|$)", decl)
    if m:
        return [m.group(1)]
    m = re.match(r"\s*using\s+([A-Za-z_]\w*)\s*=", decl)
    if m:
        return [m.group(1)]
    if re.match(r"\s*typedef\b", decl):
        names = IDENT.findall(re.sub(r"\([^()]*\)\s*$", "", decl))
        return names[-1:] if names else None
    if "operator" in decl.split("(")[0]:
        return None
    # Up to the first ( = [ { ; at this level: the last name before it.
    m = re.match(r"([^(=\[{;]*)", decl)
    head = m.group(1) if m else decl
    names = [w for w in IDENT.findall(head) if w not in KEYWORDS]
    names = names[-1:]
    # Further declarators of one declaration (int a = 0, b = 1).
    depth, item, declarators = 0, "", []
    for c in decl:
        depth += {"(": 1, "[": 1, "{": 1, ")": -1, "]": -1, "}": -1}.get(c, 0)
        if c == "," and depth == 0:
            declarators.append(item)
            item = ""
        else:
            item += c
    declarators.append(item)
    for item in declarators[1:]:
        m = re.match(r"\s*[*&\s]*([A-Za-z_]\w*)\s*(=|\[|\(|$)", item)
        if m:
            names.append(m.group(1))
    return names or None


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*(<[^>]+>)', re.M)


def included(raw, path, root):
    """The project files a file includes (beside it or from the top folder)."""
    out = []
    for name in INCLUDE.findall(raw):
        for base in (os.path.dirname(path), root):
            full = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(full):
                out.append(full)
                break
    return out


def walk(text):
    """What a file's text declares: (names it keeps to itself, (namespace, name)
    of the functions it declares elsewhere, {namespace: its functions declared
    in it}, [(namespace, offset) of each using-directive at file scope], the
    text without preprocessor lines)."""
    own, public, ns_names, directives = set(), set(), {}, []
    # Drop the preprocessor lines, then walk the braces.
    body = re.sub(r"^\s*#.*?(?<!\\)$", " ", text, flags=re.M | re.S)
    # Scopes: a stack of (kind, namespace name): 'file', 'anon', 'ns', 'other'.
    stack = [("file", "")]
    decl = ""
    i, n = 0, len(body)

    def declare(head, top, names):
        if top[0] == "anon" or re.match(r"(static|template\s*<.*>\s*static)\b", head):
            own.update(names)
            return
        # Only a function can mean something new to a file that sees it
        # beside a declaration of its own: it joins an overload set. A second
        # type, variable or enumerator of the name is refused by the compiler
        # as ambiguous or hidden by the file's own nearer one.
        if re.match(r"[^=\[{]*\(", re.sub(r"^\s*template\s*<[^;{]*?>", "", head)):
            space = top[1] if top[0] == "ns" else ""
            public.update((space, name) for name in names)
            if space:
                ns_names.setdefault(space, set()).update(names)

    while i < n:
        c = body[i]
        top = stack[-1]
        at_scope = top[0] in ("file", "anon", "ns")
        if c == "{":
            head = decl.strip()
            m = re.fullmatch(r"(?:inline\s+)?namespace(?:\s+([\w:]+))?", head)
            if at_scope and m:
                if m.group(1):
                    stack.append(("ns", m.group(1)))
                else:
                    stack.append(("anon", top[1]))
            elif at_scope and re.fullmatch(r'extern\s+""', head):
                stack.append(top)
            else:
                if at_scope and head:
                    names = declared_name(head)
                    if names:
                        declare(head, top, names)
                    if re.match(r"(typedef\s+)?enum\b(?!\s+class)", head):
                        # The enumerators of an enum at namespace scope are names of that scope.
                        depth, j = 1, i + 1
                        while j < n and depth:
                            depth += {"{": 1, "}": -1}.get(body[j], 0)
                            j += 1
                        enum_text = re.sub(r"\([^()]*\)", " ", body[i + 1:j - 1])
                        items = [IDENT.findall(item) for item in enum_text.split(",")]
                        declare(head, top, [w[0] for w in items if w])
                stack.append(("other", ""))
            decl = ""
        elif c == "}":
            if len(stack) > 1:
                stack.pop()
            decl = ""
        elif c == ";":
            head = decl.strip()
            if at_scope and head:
                m = re.match(r"using\s+namespace\s+([\w:]+)", head)
                if m:
                    if top[0] != "ns":
                        directives.append((m.group(1).lstrip(":"), i))
                elif top[0] == "anon" or not re.fullmatch(r"(struct|class|union|enum(\s+class)?)\s+\w+", head):
                    # (A type declared ahead elsewhere is the one type everywhere.)
                    names = declared_name(head)
                    if names:
                        declare(head, top, names)
            decl = ""
        elif at_scope:
            decl += c
        i += 1
    own -= KEYWORDS
    return own, public, ns_names, directives, body


TOKEN = re.compile(r"[A-Za-z_]\w*|[{};=(]|->|::|\.")


def calls(body):
    """The calls of a text: (name, the named namespaces round it, offset) of
    each name called unqualified in a function body or an initializer."""
    out = []
    stack = []  # a named namespace's name, "" for any other block
    decl_has_eq = False
    head = []
    prev = None
    tokens = list(TOKEN.finditer(body))
    for k, m in enumerate(tokens):
        t = m.group(0)
        if t == "{":
            names = [x for x in head if x not in ("inline",)]
            if len(names) >= 1 and names[0] == "namespace" and len(names) <= 2 and all(
                    s_ is not None for s_ in stack):
                stack.append(names[1] if len(names) == 2 else None)
            else:
                stack.append("")
            head, decl_has_eq = [], False
        elif t == "}":
            if stack:
                stack.pop()
            head, decl_has_eq = [], False
        elif t == ";":
            head, decl_has_eq = [], False
        elif t == "=":
            decl_has_eq = True
        else:
            if IDENT.fullmatch(t):
                head.append(t)
                nxt = tokens[k + 1].group(0) if k + 1 < len(tokens) else ""
                in_body = any(x == "" for x in stack)
                if nxt == "(" and prev not in (".", "->", "::") and (in_body or decl_has_eq):
                    out.append((t, tuple(x for x in stack if x), m.start()))
        prev = t
    return out


def exposed(found, space, space_names, end=None):
    """The names called where a using-directive of SPACE could add to what they
    mean: outside that namespace, not hidden by a namespace round them that
    has a function of the name."""
    out = set()
    for name, spaces, pos in found:
        if end is not None and pos >= end:
            continue
        if space in spaces:
            continue
        if any(name in space_names.get(y, ()) for y in spaces):
            continue
        out.add(name)
    return out


_facts = {}


def facts(path, root):
    """What the grouping needs of one file's text (kept between runs in the
    cache, by the file's size and time)."""
    st = os.stat(path)
    stamp = (st.st_size, st.st_mtime_ns, root)
    got = _facts.get(path)
    if got and got[0] == stamp:
        return got[1]
    with open(path, encoding="utf-8", errors="replace") as f:
        raw = f.read()
    text = strip(raw)
    own, public, ns_names, directives, body = walk(text)
    for m in re.finditer(r"^\s*#\s*define\s+([A-Za-z_]\w*)", text, re.M):
        own.add(m.group(1))
    got = {
        "tokens": set(IDENT.findall(text)),
        "own": own,
        "public": public,
        "ns_names": ns_names,
        "directives": directives,
        "calls": calls(body),
        "includes": included(raw, path, root),
        "system": SYSTEM_INCLUDE.findall(raw),
        "alone": bool(re.search(r'^\s*#\s*include\s*[<"][^>"]*\.(cpp|cc|cxx)[>"]', raw, re.M)),
    }
    _facts[path] = (stamp, got)
    return got


class Header:
    def __init__(self, path, root):
        f = facts(path, root)
        self.tokens = f["tokens"]
        self.public = f["public"]
        self.ns_names = f["ns_names"]
        self.includes = f["includes"]
        self.system = f["system"]
        self.calls = f["calls"]
        self.exposed = {}

    def exposed_to(self, space, space_names):
        if space not in self.exposed:
            self.exposed[space] = exposed(self.calls, space, space_names)
        return self.exposed[space]


_headers = {}


def headers_of(includes, root):
    """Every project header a file includes, directly or not."""
    seen, todo = [], list(includes)
    while todo:
        h = todo.pop()
        if h in seen:
            continue
        seen.append(h)
        if h not in _headers:
            _headers[h] = Header(h, root)
        todo.extend(_headers[h].includes)
    return seen


class Source:
    def __init__(self, path, root):
        f = facts(path, root)
        self.headers = set(headers_of(f["includes"], root))
        # Every header the file reads, ours and the system's.
        self.includes = set(self.headers)
        self.includes.update(f["system"])
        for h in self.headers:
            self.includes.update(_headers[h].system)
        self.tokens = set(f["tokens"])
        for h in self.headers:
            self.tokens |= _headers[h].tokens
        # A function the file declares that none of its headers does is its
        # own too, static or not: another file's function of the name would
        # join its overloads.
        declared = set()
        for h in self.headers:
            declared.update(name for _, name in _headers[h].public)
        self.own = f["own"] | {name for _, name in f["public"] if name not in declared}
        self.ns_names = f["ns_names"]
        self.alone = f["alone"]
        self.directives = {}
        for space, pos in f["directives"]:
            self.directives.setdefault(space, pos)
        self.calls = f["calls"]
        self.exposed = {}

    def exposed_to(self, space, space_names):
        """What of this file a directive of SPACE before it could reach: its headers, and
        its own text up to its own directive of SPACE."""
        if space not in self.exposed:
            names = exposed(self.calls, space, space_names, self.directives.get(space))
            for h in self.headers:
                names |= _headers[h].exposed_to(space, space_names)
            self.exposed[space] = names
        return self.exposed[space]


def clash(a, b, space_names):
    """Whether a and b in one batch could change what one of them means."""
    if a.own & b.tokens or b.own & a.tokens:
        return True
    # A function that only the other's headers declare, with a name this
    # file mentions: an overload it never saw. One of a namespace reaches a
    # file that names the namespace (a directive, or its types' calls).
    for x, y in ((a, b), (b, a)):
        for h in y.headers - x.headers:
            for space, name in _headers[h].public:
                if name in x.tokens and (not space or space.split("::")[0] in x.tokens):
                    return True
    for x, y in ((a, b), (b, a)):
        for space in x.directives:
            if y.exposed_to(space, space_names) & space_names.get(space, set()):
                return True
    return False


SYSTEM_DIRS = ["/usr/include", "/usr/local/include", "/usr/include/opencascade"]
_weights = {}


def weight(header):
    """About what a header costs to compile: its size (one byte for a system
    header not found)."""
    if header not in _weights:
        size = 1
        if header.startswith("<"):
            for d in SYSTEM_DIRS:
                full = os.path.join(d, header[1:-1])
                if os.path.isfile(full):
                    size = os.path.getsize(full)
                    break
        elif os.path.isfile(header):
            size = os.path.getsize(header)
        _weights[header] = size
    return _weights[header]


def current_stamp(args, files, headers_file):
    """The arguments and the size and time of every file and header read."""
    paths = list(files)
    try:
        with open(headers_file) as f:
            paths += f.read().splitlines()
    except OSError:
        return ""
    lines = [repr(args)]
    for path in paths:
        try:
            st = os.stat(path)
            lines.append("%s %d %d" % (path, st.st_size, st.st_mtime_ns))
        except OSError:
            lines.append(path + " gone")
    return "\n".join(lines) + "\n"


def main():
    root = sys.argv[1]
    size = int(sys.argv[2])
    out = sys.argv[3]
    cache = sys.argv[4]
    files = sys.argv[5:]
    # Nothing to do when neither the files nor the headers they read last
    # time have changed since.
    stamp_file = out + ".stamp"
    stamp = current_stamp(sys.argv[1:5], files, out + ".headers")
    try:
        with open(stamp_file) as f:
            if f.read() == stamp and os.path.isfile(out):
                return
    except OSError:
        pass
    try:
        with open(cache, "rb") as f:
            _facts.update(pickle.load(f))
    except (OSError, EOFError, pickle.PickleError, ValueError):
        pass
    info = [Source(f, root) for f in files]
    tmp = cache + ".%d" % os.getpid()
    with open(tmp, "wb") as f:
        pickle.dump(_facts, f)
    os.replace(tmp, cache)
    # The functions of each namespace that a using-directive brings to the
    # file scope, where they join the overload sets of the files after it.
    space_names = {}
    for item in list(info) + list(_headers.values()):
        for space, names in item.ns_names.items():
            space_names.setdefault(space, set()).update(names)
    groups = []
    shared_headers = []
    assign = []
    for i, src in enumerate(info):
        if src.alone or size < 2:
            assign.append(0)
            continue
        # Into the batch whose files share the most headers with it: their
        # inline code is then compiled once for all of them.
        best, best_shared = None, -1
        for g, members in enumerate(groups):
            if len(members) < size and not any(clash(src, info[j], space_names) for j in members):
                shared = sum(weight(h) for h in src.includes & shared_headers[g])
                if shared > best_shared:
                    best, best_shared = g, shared
        if best is None:
            groups.append([])
            shared_headers.append(set())
            best = len(groups) - 1
        groups[best].append(i)
        shared_headers[best] |= src.includes
        assign.append(best + 1)
    # A group of one is compiled as itself.
    counts = {}
    for g in assign:
        counts[g] = counts.get(g, 0) + 1
    with open(out, "w") as f:
        for path, g in zip(files, assign):
            f.write("%d %s\n" % (g if counts[g] > 1 else 0, path))
    # The headers read, which CMake watches beside the files.
    with open(out + ".headers", "w") as f:
        for path in sorted(_headers):
            f.write(path + "\n")
    with open(stamp_file, "w") as f:
        f.write(current_stamp(sys.argv[1:5], files, out + ".headers"))


if __name__ == "__main__":
    main()
