#!/usr/bin/env python3
"""The options page (docs/options.md) and the code agree: every variable of
its "Variables a user sets" table is read by the product's code (its name
appears as a quoted text in a source file of the product's folders), its
completion codes are those of the programs' COMPLETION_ codes (and each
code the programs name is on the page), the programs' usage texts point at
the page, and the README names the page. The option words themselves are
held against the programs by ProgramStart.EveryWordOfTheOptionsPageIsKnown.

The check first runs on pages made here, so that a check that finds
nothing cannot pass: a variable no code reads, a code the programs do not
have, and a sound page.

Usage: options_page_test.py ROOT
Exit status 0 when the page holds, 1 with one line per fault.
"""
import os
import re
import sys

PAGE = "docs/options.md"
PRODUCT = ("apps", "brep", "catia4_read", "catia4_write", "frame", "gco", "geometry", "nx_read", "nx_write",
           "parasolid", "platform", "plugin", "tools")
ROW = re.compile(r"^\|\s*`?([^`|]+?)`?\s*\|")


def section_rows(text, title):
    rows, inside = [], False
    for line in text.splitlines():
        if line.startswith("## "):
            inside = line.strip() == "## " + title
            continue
        if inside and line.startswith("|") and not line.startswith("|---"):
            m = ROW.match(line)
            if m:
                rows.append(m.group(1).strip())
    return rows[1:]  # the header row


def quoted_names(root):
    names = set()
    for top in PRODUCT:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for f in files:
                if f.endswith((".cpp", ".h")):
                    with open(os.path.join(folder, f), encoding="utf-8", errors="replace") as src:
                        names.update(re.findall(r'"([A-Z][A-Z0-9_]+)"', src.read()))
    return names


def completion_codes(root):
    with open(os.path.join(root, "frame/run/translator_main.h"), encoding="utf-8") as f:
        return {int(v) for v in re.findall(r"COMPLETION_[A-Z_]+\s*=\s*(\d+)", f.read())}


def check(page_text, names, codes, usages, readme):
    faults = []
    for var in section_rows(page_text, "Variables a user sets"):
        if var not in names:
            faults.append("%s: the variable %s is read by no code" % (PAGE, var))
    page_codes = set()
    for code in section_rows(page_text, "Completion codes"):
        page_codes.add(int(code))
        if int(code) not in codes:
            faults.append("%s: the completion code %s is no program's" % (PAGE, code))
    for code in sorted(codes - page_codes):
        faults.append("%s: the completion code %d is left out" % (PAGE, code))
    if not section_rows(page_text, "Option words"):
        faults.append("%s: no option word" % PAGE)
    for name, text in usages:
        if PAGE not in text:
            faults.append("%s: its usage text does not name %s" % (name, PAGE))
    if PAGE not in readme:
        faults.append("README.md does not name %s" % PAGE)
    return faults


def self_test():
    page = ("## Option words\n| word | program | what |\n|---|---|---|\n| `draft` | both | drafts |\n"
            "## Completion codes\n| code | meaning |\n|---|---|\n| 0 | clean |\n| 7 | odd |\n"
            "## Variables a user sets\n| variable | what |\n|---|---|\n| `QXC_TEMP_DIR` | t |\n| `QX_NOPE` | n |\n")
    faults = check(page, {"QXC_TEMP_DIR"}, {0, 1}, [("a.h", PAGE)], PAGE)
    want = [PAGE + ": the variable QX_NOPE is read by no code", PAGE + ": the completion code 7 is no program's",
            PAGE + ": the completion code 1 is left out"]
    if faults != want:
        print("options_page_test: the check itself is wrong:", faults)
        return False
    sound = page.replace("| `QX_NOPE` | n |\n", "").replace("| 7 | odd |", "| 1 | errors |")
    if check(sound, {"QXC_TEMP_DIR"}, {0, 1}, [("a.h", PAGE)], PAGE):
        print("options_page_test: the check refuses a sound page")
        return False
    return True


def main():
    root = sys.argv[1]
    if not self_test():
        return 1
    with open(os.path.join(root, PAGE), encoding="utf-8") as f:
        page = f.read()
    usages = []
    for header in ("frame/run/translator_main.h", "frame/v4write/v4write_main.h"):
        with open(os.path.join(root, header), encoding="utf-8") as f:
            usages.append((header, f.read()))
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    faults = check(page, quoted_names(root), completion_codes(root), usages, readme)
    for line in faults:
        print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
