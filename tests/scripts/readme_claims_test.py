#!/usr/bin/env python3
"""The README cannot go stale without a test failing. Every claim it makes
(each paragraph and each bullet outside its code blocks, tables and
headings) has a row in the ledger tests/readme_claims.md, which names the
tests that show it; every test the ledger names exists (a gtest case
"Suite.Name" as a TEST of the tests folder, a ctest entry by its name, a
file of the repository by its path); and the README's own facts are held
against the tree:
- every text it quotes in double quotes is printed or taken by the
  product's code or checked by a test of it (a string literal of their
  sources, with a single capital letter, nn or COMMAND standing for a value
  and "..." for a part left out);
- every repository path it names in backticks is there (build/tools/NAME
  as tools/NAME.cpp);
- every option of make_example_model and make_example_part it names is
  taken by that tool;
- every word it gives in backticks is an option word of docs/options.md or
  a name of the system (a program, a script, an action, a variable, a
  function the code defines);
- the Debian packages it lists are those scripts/install-deps.sh installs.

The check first runs on a README and ledger made here, so that a check
that finds nothing cannot pass.

Usage: readme_claims_test.py ROOT
Exit status 0 when the README holds, 1 with one line per fault.
"""
import os
import re
import sys

LEDGER = "tests/readme_claims.md"
PRODUCT = ("apps", "brep", "catia4_read", "catia4_write", "frame", "gco", "geometry", "nx_read", "nx_write",
           "parasolid", "platform", "plugin", "tools", "scripts", "cmake")
PLACEHOLDERS = ("COMMAND",) + tuple(chr(c) for c in range(ord("A"), ord("Z") + 1))
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
JOINED = re.compile(r'"\s*\n?\s*"')


def claims(readme):
    """The README's paragraphs and bullets, each as one line of text."""
    out, cur, fence = [], [], False

    def flush():
        if cur:
            out.append(" ".join(s.strip() for s in cur))
            cur.clear()

    for line in readme.splitlines():
        if line.startswith("```"):
            fence = not fence
            flush()
            continue
        if fence:
            continue
        if not line.strip() or line.startswith(("#", "|", "    ")):
            flush()
            continue
        if line.startswith("- "):
            flush()
            cur.append(line[2:])
            continue
        cur.append(line)
    flush()
    return out


def ledger_rows(text):
    """(claim start, [tests]) per row of the ledger's table."""
    rows = []
    for line in text.splitlines():
        if not line.startswith("|") or line.startswith("|---"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 2 or cells[0] == "claim (its first words)":
            continue
        tests = [t.strip().strip("`") for t in cells[1].split(",") if t.strip()]
        rows.append((cells[0], tests))
    return rows


def plain(s):
    return re.sub(r"\s+", " ", s.replace("`", "")).strip()


def literals_of(root, tops=PRODUCT):
    found = []
    for top in tops:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for f in files:
                if f.endswith((".cpp", ".h", ".sh", ".py", ".txt", ".cmake")) or f == "runleg":
                    with open(os.path.join(folder, f), encoding="utf-8", errors="replace") as src:
                        text = JOINED.sub("", src.read())
                    found.extend(m.group(1).replace('\\"', '"').replace("\\n", "") for m in LITERAL.finditer(text))
    return found


def quoted(readme):
    """The texts the README's prose quotes in double quotes."""
    texts = []
    for claim in claims(readme):
        texts.extend(m.group(1) for m in re.finditer(r'"([^"]+)"', claim))
    return texts


def message_pattern(text):
    text = plain(text).strip(".")
    number = r"\d+(?:\.\d+)?(?:e[-+]?\d+)?"
    pieces = re.split(r"(\.\.\.|nn|%s|\b(?:%s)\b)" % (number, "|".join(PLACEHOLDERS)), text)
    out = ""
    for p in pieces:
        if p == "...":
            out += ".*?"
        elif p in PLACEHOLDERS or p == "nn" or re.fullmatch(number, p):
            out += r"(?:%[-+ #0-9.*lhz]*[a-zA-Z]|\S+?)"
        else:
            out += re.escape(p).replace(r"\ ", r"\s+")
    return re.compile(out)


def gtest_names(root):
    names = set()
    pat = re.compile(r"\b(?:TEST|TEST_F|TEST_P)\(\s*(\w+)\s*,\s*(\w+)\s*\)")
    for folder, _, files in os.walk(os.path.join(root, "tests")):
        for f in files:
            if f.endswith(".cpp"):
                with open(os.path.join(folder, f), encoding="utf-8", errors="replace") as src:
                    names.update("%s.%s" % m for m in pat.findall(src.read()))
    return names


def ctest_names(root):
    names = set()
    for folder, _, files in os.walk(os.path.join(root, "tests")):
        for f in files:
            if f == "CMakeLists.txt":
                with open(os.path.join(folder, f), encoding="utf-8") as src:
                    names.update(re.findall(r"add_test\(\s*NAME\s+(\S+)", src.read()))
    return names


def option_words(root):
    with open(os.path.join(root, "docs/options.md"), encoding="utf-8") as f:
        return set(re.findall(r"^\|\s*`([^`]+)`", f.read(), re.M))


def tool_options(root):
    opts = set()
    for f in os.listdir(os.path.join(root, "tools")):
        if f.startswith(("make_example_model", "make_example_part", "make_example")) and f.endswith((".cpp", ".h")):
            with open(os.path.join(root, "tools", f), encoding="utf-8", errors="replace") as src:
                opts.update(re.findall(r'"(--[a-z][a-z0-9-]*)"', src.read()))
    return opts


# Commands of the machine the README tells a user to run.
EXTERNAL = {"cmake", "ctest", "python3", "taskset", "bash", "g++", "make"}


def defined_names(literals, root):
    """Names the code defines or takes: literals, function names, the build's
    targets, labels and benchmarks, and the machine's commands."""
    names = set(literals) | set(literals_of(root, ("bench",))) | EXTERNAL
    for folder, _, files in os.walk(root):
        if "/." in folder or "/build" in folder:
            continue
        for f in files:
            if f == "CMakeLists.txt" or f.endswith(".cmake"):
                with open(os.path.join(folder, f), encoding="utf-8", errors="replace") as src:
                    names.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", src.read()))
    for top in PRODUCT + ("bench",):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for f in files:
                names.add(f)
                names.add(os.path.splitext(f)[0])
                if f.endswith((".cpp", ".h")):
                    with open(os.path.join(folder, f), encoding="utf-8", errors="replace") as src:
                        names.update(re.findall(r"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(", src.read()))
    return names


def path_exists(root, p):
    p = p.rstrip("/")
    if p.startswith("build/tools/"):
        return os.path.exists(os.path.join(root, "tools", p[len("build/tools/"):] + ".cpp"))
    # Folders of the user's (build, DIR, out) and placeholders (top/room, ...).
    if p.startswith(("build", "DIR", "$", "out/", "/", "top/")) or "<" in p or "..." in p:
        return True
    return any(os.path.exists(os.path.join(root, p + ext)) for ext in ("", ".cpp", ".sh", ".py"))


def package_faults(readme, script):
    """The packages of the README's install-deps paragraph against the script's list."""
    said = set()
    for claim in claims(readme):
        if plain(claim).startswith("scripts/install-deps.sh installs"):
            said = {t for t in re.findall(r"`([^`]+)`", claim) if re.match(r"^[a-z0-9+.-]+$", t)}
    listed = re.search(r"pkgs=\(([^)]*)\)", script)
    listed = set(listed.group(1).split()) if listed else set()
    faults = ["README.md: the package %s is not installed by scripts/install-deps.sh" % p
              for p in sorted(said - listed)]
    faults += ["README.md: the package %s of scripts/install-deps.sh is not named" % p for p in sorted(listed - said)]
    return faults


def check(readme, ledger, literals, tests, ctests, words, tool_opts, names, root):
    faults = []
    rows = ledger_rows(ledger)
    starts = [plain(r[0]).rstrip(".").rstrip("…").strip() for r in rows]
    for claim in claims(readme):
        text = plain(claim)
        if not any(s and text.startswith(s) for s in starts):
            faults.append("README.md: no ledger row for the claim \"%s ...\"" % text[:70])
    for start, named in rows:
        if not named:
            faults.append("%s: the claim \"%s\" names no test" % (LEDGER, start))
        for t in named:
            if t in tests or t in ctests:
                continue
            if "/" in t and os.path.exists(os.path.join(root, t)):
                continue
            faults.append("%s: the claim \"%s\" names %s, which is no test" % (LEDGER, start, t))
    blob = "\n".join(literals)
    for text in quoted(readme):
        if not message_pattern(text).search(blob):
            faults.append("README.md: \"%s\" is printed by no code" % text)
    for claim in claims(readme):
        for tick in re.findall(r"`([^`]+)`", claim):
            for tool, opt in re.findall(r"(make_example_model|make_example_part)((?:\s+--[a-z-]+)+)", tick):
                for o in opt.split():
                    if o not in tool_opts:
                        faults.append("README.md: %s takes no option %s" % (tool, o))
            if "/" in tick and " " not in tick and not tick.startswith("--"):
                if not path_exists(root, tick):
                    faults.append("README.md: the path %s is not in the repository" % tick)
                continue
            word = tick.split()[0] if re.match(r"^[a-z_0-9]+( [A-Z]+)?$", tick) else None
            if word and word not in words and tick not in words and word not in names:
                faults.append("README.md: the word %s is no option word and no name of the code" % tick)
    return faults


def self_test(root):
    readme = ("Intro with `draft` and `bogus_word`, prints \"INFO : N done\".\n\n"
              "- A bullet quoting \"never printed\".\n\n    code block \"ignored\"\n\n"
              "Claim three, with `tests/none/missing.md`.\n")
    ledger = ("| claim (its first words) | tests |\n|---|---|\n| Intro with draft | `Suite.Name` |\n"
              "| A bullet quoting | `Suite.Gone` |\n")
    faults = check(readme, ledger, ["INFO : %d done"], {"Suite.Name"}, set(), {"draft"}, set(), set(), root)
    want = [
        "README.md: no ledger row for the claim \"Claim three, with tests/none/missing.md. ...\"",
        LEDGER + ": the claim \"A bullet quoting\" names Suite.Gone, which is no test",
        "README.md: \"never printed\" is printed by no code",
        "README.md: the word bogus_word is no option word and no name of the code",
        "README.md: the path tests/none/missing.md is not in the repository",
    ]
    faults += package_faults("`scripts/install-deps.sh` installs these Debian packages: `g++`, `cmake`.\n",
                             "pkgs=(g++ make)\n")
    want += ["README.md: the package cmake is not installed by scripts/install-deps.sh",
             "README.md: the package make of scripts/install-deps.sh is not named"]
    if faults != want:
        print("readme_claims_test: the check itself is wrong:")
        for f in faults:
            print("  " + f)
        return False
    return True


def main():
    root = sys.argv[1]
    if not self_test(root):
        return 1
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    with open(os.path.join(root, LEDGER), encoding="utf-8") as f:
        ledger = f.read()
    # A message put together from pieces is quoted as a program test
    # checks it, whole.
    literals = literals_of(root) + literals_of(root, ("tests",))
    faults = check(readme, ledger, literals, gtest_names(root), ctest_names(root), option_words(root),
                   tool_options(root), defined_names(literals, root), root)
    with open(os.path.join(root, "scripts/install-deps.sh"), encoding="utf-8") as f:
        faults += package_faults(readme, f.read())
    for line in faults:
        print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
