// The convert stages of brep_probe for swept primitives: a prism, a
// cylinder made a prism, and a vase, each built from a described contour,
// turned into a B-rep table, summarised and, with --xmt, filed as kernel
// bodies (tools/brep_probe_sweep.cpp).
#ifndef QX_TOOLS_BREP_PROBE_SWEEP_H
#define QX_TOOLS_BREP_PROBE_SWEEP_H

// 1 when argv[1] is prism, cylinder or vase and argv[2] convert.
int is_sweep_probe_stage(int argc, char **argv);

// Runs the stage: 0 when the conversion, its linkage check and the filing
// succeeded, 1 when one failed, 2 for bad arguments (the usage on stderr).
int run_sweep_probe_stage(int argc, char **argv);

#endif
