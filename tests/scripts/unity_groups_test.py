#!/usr/bin/env python3
"""The unity batches of cmake/unity_groups.py on small trees made here: files
that cannot change each other's meaning share a batch; a file-scope helper,
an enumerator or further declarator, a function no header declares, a
macro, a function only the other's header declares and a using-directive
keep two files apart, and a file that
includes a .cpp stays alone. The batch size bounds a batch, and the cache
gives the same batches.

Usage: unity_groups_test.py PATH_TO_unity_groups.py
Prints 'N passed, N failed' and exits non-zero on a failure.
"""
import os
import runpy
import sys
import tempfile

GROUPS = sys.argv[1]

HEADER = """#pragma once
int count_faces(int body);
int find_part(int key);
namespace nx {
int find_part(const char *name);
}
"""

# (what the case shows, the files' texts, the batch size, whether the first
# two files share a batch).
CASES = [
    ("distinct helpers share a batch",
     ["namespace {\nint twice(int v)\n{\n    return 2 * v;\n}\n}  // namespace\n",
      "static int thrice(int v)\n{\n    return 3 * v;\n}\n"], 8, True),
    ("one helper name in both",
     ["namespace {\nint scale(int v)\n{\n    return 2 * v;\n}\n}  // namespace\n",
      "static double scale(double v)\n{\n    return 3 * v;\n}\n"], 8, False),
    ("a helper that would join the other's overloads",
     ["namespace {\nint count_faces(double v)\n{\n    return (int)v;\n}\n}  // namespace\n",
      '#include "lib/faces.h"\nint run(void)\n{\n    return count_faces(2);\n}\n'], 8, False),
    ("a function only the other's header declares",
     ['#include "lib/mine.h"\nint run1(void)\n{\n    return count_faces(2);\n}\n',
      '#include "lib/faces.h"\nint run2(void)\n{\n    return 1;\n}\n'], 8, False),
    ("a function of no header in both",
     ["int helper(int v)\n{\n    return v;\n}\nint a(void)\n{\n    return helper(2);\n}\n",
      "double helper(double v)\n{\n    return v;\n}\n"], 8, False),
    ("a macro the other names",
     ["#define LIMIT 4\nint one(void)\n{\n    return LIMIT;\n}\n",
      "int two(int LIMIT)\n{\n    return LIMIT;\n}\n"], 8, False),
    ("the second declarator of a constant",
     ["namespace {\nconst int SOLID = 70, FACE = 2;\n}  // namespace\nint k(void)\n{\n    return SOLID;\n}\n",
      "int f(int FACE)\n{\n    return FACE;\n}\n"], 8, False),
    ("an enumerator",
     ["namespace {\nenum Kind { KIND_LINE, KIND_ARC };\n}  // namespace\nint k(void)\n{\n    return KIND_ARC;\n}\n",
      "int g(int KIND_LINE)\n{\n    return KIND_LINE;\n}\n"], 8, False),
    ("a directive whose functions the other calls",
     ['#include "lib/faces.h"\nusing namespace nx;\nint a(void)\n{\n    return find_part("a");\n}\n',
      '#include "lib/faces.h"\nint b(void)\n{\n    return find_part(1);\n}\n'], 8, False),
    ("a directive the other cannot feel",
     ['#include "lib/faces.h"\nusing namespace nx;\nint a(void)\n{\n    return find_part("a");\n}\n',
      '#include "lib/faces.h"\nint b(void)\n{\n    return count_faces(1);\n}\n'], 8, True),
    ("a file that includes a .cpp",
     ['#include "lib/c.cpp"\n', "int lone(void)\n{\n    return 1;\n}\n"], 8, False),
    ("the batch size",
     ["int p1(void)\n{\n    return 1;\n}\n", "int p2(void)\n{\n    return 2;\n}\n",
      "int p3(void)\n{\n    return 3;\n}\n"], 1, False),
]


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as fh:
        fh.write(text)
    return full


def groups(root, size, files, cache):
    """The batches of one run of the script (in this process, with nothing
    kept from the run before but the cache file)."""
    out = os.path.join(root, "groups.txt")
    script = runpy.run_path(GROUPS, run_name="unity_groups")
    argv = sys.argv
    sys.argv = [GROUPS, root, str(size), out, cache] + files
    try:
        script["main"]()
    finally:
        sys.argv = argv
    os.remove(out + ".stamp")
    with open(out) as fh:
        rows = [line.split(" ", 1) for line in fh.read().splitlines()]
    return [int(g) for g, _ in rows]


def main():
    passed = failed = 0
    for name, texts, size, together in CASES:
        with tempfile.TemporaryDirectory() as root:
            write(root, "lib/faces.h", HEADER)
            # The other overload of count_faces: a call of it with an int would
            # take faces.h's beside it.
            write(root, "lib/mine.h", "#pragma once\nint count_faces(double area);\n")
            write(root, "lib/c.cpp", "int from_c(void)\n{\n    return 0;\n}\n")
            files = [write(root, "lib/f%d.cpp" % i, t) for i, t in enumerate(texts)]
            cache = os.path.join(root, "cache")
            got = groups(root, size, files, cache)
            again = groups(root, size, files, cache)
            shared = got[0] != 0 and got[0] == got[1]
            if shared == together and got == again:
                passed += 1
            else:
                failed += 1
                print("FAIL %s: groups %s (then %s), expected %s" %
                      (name, got, again, "together" if together else "apart"))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
