#!/usr/bin/env python3
"""What a plug-in library and its host program hold of the NX and kernel
stand-ins (cmake/qx_plugin.cmake).

Usage:
  plugin_symbols.py host-list NM OUT ARCHIVE...
      Writes OUT, the dynamic list of every strong global symbol (function
      or datum) the archives define: what a host program exports. OUT is
      rewritten only when it changes.
  plugin_symbols.py check NM LIBRARY HOST_LIST EXPORT...
      Checks a plug-in library. It must export exactly the EXPORT names
      (shell patterns, matched against the symbol or its C++ name), define
      no NX call (UF_..., ucNNNN, ufNNNN) and no symbol of HOST_LIST (the
      NX and kernel stand-ins are the host's), and call no NX call that
      HOST_LIST does not hold. Exit status 0, or 1 with one line a fault.
NM is run without a shell.
"""
import fnmatch
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lazy_module_stubs import nm_symbols, write_if_changed  # noqa: E402

NX_CALL = re.compile(r"^(UF_|u[cf][0-9]+$)")
STRONG = set("TDBRGS")


def nm_lines(nm, path, *flags):
    """(name, type) of each symbol, in the file's own order."""
    return nm_symbols(nm, path, "-p", *flags)


def host_list(nm, out, archives):
    names = set()
    for archive in archives:
        for name, kind in nm_lines(nm, archive, "--defined-only", "--extern-only"):
            if kind in STRONG:
                names.add(name)
    write_if_changed(out, "{\n" + "".join("  %s;\n" % n for n in sorted(names)) + "};\n")
    return 0


def read_host_list(path):
    names = set()
    with open(path, encoding="utf-8") as fh:
        for line in fh:
            line = line.strip()
            if line.endswith(";") and line != "};":
                names.add(line[:-1])
    return names


def check(nm, library, host_path, exports):
    faults = []
    lib = os.path.basename(library)
    host = read_host_list(host_path)
    raw = nm_lines(nm, library, "-D", "--defined-only")
    # The C++ names, read whole (nm -C keeps the blanks of a C++ name).
    out = subprocess.run([nm, "-p", "-D", "--defined-only", "-C", library], check=True,
                         capture_output=True, text=True).stdout
    demangled = [parts[2] for parts in (line.split(None, 2) for line in out.splitlines())
                 if len(parts) == 3]
    if len(demangled) != len(raw):
        demangled = [name for name, _ in raw]
    exported = [(name, cxx) for (name, _), cxx in zip(raw, demangled)]
    found = set()
    for name, cxx in exported:
        match = [e for e in exports if fnmatch.fnmatchcase(name, e) or fnmatch.fnmatchcase(cxx, e)]
        if match:
            found.update(match)
        else:
            faults.append("%s exports %s, which a plug-in must not" % (lib, cxx))
    for e in exports:
        if e not in found:
            faults.append("%s does not export %s" % (lib, e))
    for name, kind in nm_lines(nm, library, "--defined-only"):
        if kind in "Uuvw":
            continue
        if NX_CALL.match(name):
            faults.append("%s defines the NX call %s, which the host provides" % (lib, name))
        elif name in host:
            faults.append("%s defines %s of the NX or kernel stand-in, which the host provides"
                          % (lib, name))
    undefined = [n for n, _ in nm_lines(nm, library, "-D", "--undefined-only")]
    served = 0
    for name in undefined:
        if name in host:
            served += 1
        elif NX_CALL.match(name):
            faults.append("%s calls %s, which the host does not provide" % (lib, name))
    for f in faults:
        print(f)
    if not faults:
        print("%s: exports %s only; defines no NX or kernel call; the host serves %d of its "
              "calls" % (lib, ", ".join(exports), served))
    return 1 if faults else 0


def main(argv):
    if len(argv) >= 4 and argv[0] == "host-list":
        return host_list(argv[1], argv[2], argv[3:])
    if len(argv) >= 5 and argv[0] == "check":
        return check(argv[1], argv[2], argv[3], argv[4:])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
