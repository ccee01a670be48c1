// Stage fix of tools/brep_probe (the usage is in brep_probe_fix.cpp).
#ifndef QX_TOOLS_BREP_PROBE_FIX_H
#define QX_TOOLS_BREP_PROBE_FIX_H

// brep_probe FIXTURE fix [damage ...] [--before FILE] [--after FILE]:
// argv as main received it. The exit code: 0 when every pass ran and every
// measure was taken, 1 when something failed, 2 for bad arguments or when a
// pass is not built yet.
int brep_probe_fix(int argc, char **argv);

#endif
