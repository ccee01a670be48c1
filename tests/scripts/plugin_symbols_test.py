#!/usr/bin/env python3
"""The plug-in symbol check on two libraries: one that breaks every rule
(it defines NX calls and a kernel call and exports more than ufusr), which
must be refused with each fault named, and one built by the plug-in rule,
which must pass.

Usage: plugin_symbols_test.py CHECK NM BAD_LIBRARY GOOD_LIBRARY HOST_LIST
Prints 'N passed, N failed' and exits non-zero on a failure.
"""
import os
import subprocess
import sys

CHECK, NM, BAD, GOOD, HOST = sys.argv[1:6]


def run(library):
    r = subprocess.run([sys.executable, CHECK, "check", NM, library, HOST, "ufusr"],
                       capture_output=True, text=True)
    return r.returncode, r.stdout.splitlines()


def main():
    passed = failed = 0

    def expect(cond, what):
        nonlocal passed, failed
        if cond:
            passed += 1
        else:
            failed += 1
            print("FAILED: " + what)

    code, lines = run(BAD)
    bad = os.path.basename(BAD)
    expect(code == 1, "the bad library is refused (exit %d)" % code)
    for want in ["%s exports helper_export, which a plug-in must not" % bad,
                 "%s exports UF_fake_call, which a plug-in must not" % bad,
                 "%s defines the NX call UF_fake_call, which the host provides" % bad,
                 "%s defines the NX call uc6448, which the host provides" % bad,
                 "%s defines PK_POINT_create of the NX or kernel stand-in, which the host "
                 "provides" % bad]:
        expect(want in lines, "names the fault: " + want + "\n  got: " + "\n  ".join(lines))
    expect(not any("ufusr" in l for l in lines), "ufusr itself is no fault")

    code, lines = run(GOOD)
    expect(code == 0, "the rule's library passes: " + "\n".join(lines))
    expect(len(lines) == 1 and "exports ufusr only" in lines[0], "one summary line")

    code, lines = subprocess.run([sys.executable, CHECK, "check", NM, GOOD, HOST, "ufusr",
                                  "tessellate_*"], capture_output=True, text=True).returncode, None
    expect(code == 1, "an export the library lacks is a fault")

    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
