#!/usr/bin/env python3
"""Makes the stubs through which a program calls a shared module of ours
that it loads on the first call (platform/os/os_modules.h).

Usage: lazy_module_stubs.py NM MODULE HOST_ARCHIVES OUT_DIR PREFIX WHAT [MORE_MODULES]
       lazy_module_stubs.py NM --objects OBJECTS HOST_ARCHIVES OUT_DIR PREFIX WHAT MODULE_FILE

HOST_ARCHIVES are the program's archives the module may call back into,
separated by ':' (the NX stand-in and the operating-system layer).

From the module's dynamic symbols (read with NM, run without a shell):
  PREFIX_stubs.cpp     one x86-64 stub per function the module defines: it
                       jumps through PREFIX_table, whose entries first point
                       at a resolver that keeps the argument registers, has
                       os_load_lazy_module fill the table and jumps on
  PREFIX_exports.list  the dynamic list of what the module calls back in the
                       program (functions and data of HOST_ARCHIVES), so that
                       only those are exported
  PREFIX_link.rsp      the compiler's link options (a response file): that
                       list, and each of its symbols required to be defined,
                       so that the program holds them even where nothing
                       else of it calls them, and a link without one fails
  PREFIX.stamp         touched on every run; the files above are rewritten
                       only when they change, so a module rebuilt with the
                       same functions relinks nothing
WHAT is the text that names the module in the message of a failed load.
MORE_MODULES (separated by ':') are modules the first one loads on first
use in turn: what they call back in the program is exported too.

With --objects, only PREFIX_stubs.cpp is made, from the strong global text
symbols of OBJECTS (separated by ':'), the object files of the module
MODULE_FILE: the stubs through which another module of ours calls it.
The module's own functions are its strong global text symbols; inline and
template code (weak) stays on both sides and is never stubbed.
"""
import os
import subprocess
import sys


def nm_symbols(nm, path, *flags):
    """(name, type) of each symbol nm lists in POSIX form."""
    out = subprocess.run([nm, "-P", *flags, path], check=True,
                         capture_output=True, text=True).stdout
    symbols = []
    for line in out.splitlines():
        fields = line.split()
        # Archive members are announced as "archive[member]:".
        if len(fields) < 2 or fields[0].endswith(":"):
            continue
        symbols.append((fields[0], fields[1]))
    return symbols


def write_if_changed(path, text):
    """Keeps a file that already holds the text, so nothing relinks for nothing."""
    try:
        with open(path, encoding="utf-8") as fh:
            if fh.read() == text:
                return
    except OSError:
        pass
    with open(path + ".new", "w", encoding="utf-8") as fh:
        fh.write(text)
    os.replace(path + ".new", path)


def stubs_source(prefix, what, module_file, functions):
    table = prefix + "_table"
    lines = [
        "// Made by cmake/lazy_module_stubs.py from %s; do not edit." % module_file,
        '#include "platform/os/os_modules.h"',
        "",
        'extern "C" {',
        "__attribute__((visibility(\"hidden\"))) void %s_lazy(void);" % prefix,
        "__attribute__((visibility(\"hidden\"))) void %s_resolve(void);" % prefix,
        "__attribute__((visibility(\"hidden\"))) void *%s[%d] = {" % (table, len(functions)),
    ]
    lines += ["    reinterpret_cast<void *>(%s_lazy)," % prefix for _ in functions]
    lines += ["};", "}", "", "namespace {",
              "const char *const names[] = {"]
    lines += ['    "%s",' % f for f in functions]
    lines += ["};",
              "const os_lazy_module module = {\"%s\", \"%s\", names, %s, %d};"
              % (module_file, what, table, len(functions)),
              "}  // namespace", "",
              'extern "C" void %s_resolve(void) { os_load_lazy_module(&module); }' % prefix,
              "",
              "// Each stub puts its index in r11 (free at a call: it carries no",
              "// argument) and jumps through its table entry.",
              "asm(R\"(",
              "\t.text"]
    for i, f in enumerate(functions):
        lines += ["\t.p2align 4",
                  "\t.globl %s" % f,
                  "\t.type %s, @function" % f,
                  "%s:" % f,
                  "\tmovl $%d, %%r11d" % i,
                  "\tjmp *%s+%d(%%rip)" % (table, 8 * i),
                  "\t.size %s, .-%s" % (f, f)]
    # The resolver keeps every register that may carry an argument (al
    # counts the vector registers of a variadic call) and the stub's index;
    # the stack stays 16-byte aligned at the call.
    lines += ["\t.p2align 4",
              "\t.globl %s_lazy" % prefix,
              "\t.hidden %s_lazy" % prefix,
              "\t.type %s_lazy, @function" % prefix,
              "%s_lazy:" % prefix,
              "\tpushq %rbp",
              "\tmovq %rsp, %rbp"]
    saved = ["r11", "rdi", "rsi", "rdx", "rcx", "r8", "r9", "rax"]
    lines += ["\tpushq %%%s" % r for r in saved]
    lines += ["\tsubq $128, %rsp"]
    lines += ["\tmovdqu %%xmm%d, %d(%%rsp)" % (i, 16 * i) for i in range(8)]
    lines += ["\tcall %s_resolve" % prefix]
    lines += ["\tmovdqu %d(%%rsp), %%xmm%d" % (16 * i, i) for i in range(8)]
    lines += ["\taddq $128, %rsp"]
    lines += ["\tpopq %%%s" % r for r in reversed(saved)]
    lines += ["\tpopq %rbp",
              "\tleaq %s(%%rip), %%r10" % table,
              "\tjmp *(%r10,%r11,8)",
              "\t.size %s_lazy, .-%s_lazy" % (prefix, prefix),
              ")\");", ""]
    return "\n".join(lines)


def object_stubs(nm, objects, host, out_dir, prefix, what, module_file):
    """The stubs of a module's functions, read from its object files."""
    host_defined = {name for archive in host.split(":") for name, kind in
                    nm_symbols(nm, archive, "--defined-only", "--extern-only")}
    functions = sorted({name for obj in objects.split(":") for name, kind in
                        nm_symbols(nm, obj, "--defined-only", "--extern-only")
                        if kind == "T" and name not in host_defined})
    if not functions:
        sys.stderr.write("%s defines no function\n" % objects)
        return 1
    write_if_changed(os.path.join(out_dir, prefix + "_stubs.cpp"),
                     stubs_source(prefix, what, module_file, functions))
    with open(os.path.join(out_dir, prefix + ".stamp"), "w", encoding="utf-8"):
        pass
    return 0


def main(argv):
    if len(argv) == 8 and argv[1] == "--objects":
        return object_stubs(argv[0], *argv[2:])
    if len(argv) not in (6, 7):
        sys.stderr.write(__doc__)
        return 2
    nm, module, host, out_dir, prefix, what = argv[:6]
    more = argv[6].split(":") if len(argv) == 7 and argv[6] else []
    defined = nm_symbols(nm, module, "-D", "--defined-only")
    undefined = {name for m in [module] + more for name, _ in nm_symbols(nm, m, "-D", "--undefined-only")}
    host_defined = {name for archive in host.split(":") for name, kind in
                    nm_symbols(nm, archive, "--defined-only", "--extern-only")}
    functions = sorted(name for name, kind in defined
                       if kind == "T" and name not in ("_init", "_fini")
                       and name not in host_defined)
    calls_back = sorted(undefined & host_defined)
    if not functions:
        sys.stderr.write("%s defines no function\n" % module)
        return 1
    module_file = os.path.basename(module)
    write_if_changed(os.path.join(out_dir, prefix + "_stubs.cpp"),
                     stubs_source(prefix, what, module_file, functions))
    write_if_changed(os.path.join(out_dir, prefix + "_exports.list"),
                     "{\n" + "".join("  %s;\n" % s for s in calls_back) + "};\n")
    exports = os.path.abspath(os.path.join(out_dir, prefix + "_exports.list"))
    write_if_changed(os.path.join(out_dir, prefix + "_link.rsp"),
                     "-Wl,--dynamic-list=%s\n" % exports +
                     "".join("-Wl,--require-defined=%s\n" % s for s in calls_back))
    # The build's record that the files are up to date with the module.
    with open(os.path.join(out_dir, prefix + ".stamp"), "w", encoding="utf-8"):
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
