// Stage fix of tools/brep_probe (the usage is in brep_probe_fix.cpp).
#ifndef QX_TOOLS_BREP_PROBE_FIX_H
#define QX_TOOLS_BREP_PROBE_FIX_H

struct gco_block;

// brep_probe FIXTURE fix [damage ...] [--before FILE] [--after FILE]:
// argv as main received it. The exit code: 0 when every pass ran and every
// measure was taken, 1 when something failed, 2 for bad arguments, a
// fixture that is not there or holds no solid, or a damage that cannot be
// made.
int brep_probe_fix(int argc, char **argv);

// The probe's run settings (millimetres, the progress file's lines to
// standard error) and the named fixture made in `store` (initialised
// here). 0; -1 after "brep_probe: no fixture" with the store freed.
int brep_probe_make_fixture(const char *name, gco_block *store);

#endif
