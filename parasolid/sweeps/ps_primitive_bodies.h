// CSG primitives handed over as kernel bodies where they have no feature of
// their own; here the pipe: along one line or arc it is made with kernel
// solids, otherwise through its B-rep solid.
#ifndef QX_PARASOLID_SWEEPS_PS_PRIMITIVE_BODIES_H
#define QX_PARASOLID_SWEEPS_PS_PRIMITIVE_BODIES_H

struct gco_data;

// The pipe at PRIMSOL entry psol_id as one body: 0 and its tag, or -1 or
// the kernel's code.
int pipe_primitive_to_ps(int psol_id, gco_data *entries, int *body);
// A pipe along one line (a solid cylinder) or one arc (a disc on the
// arc's start spun along it). 0 and the tag; -1 for any other centre line,
// or the kernel's code.
int pipe_primitive_kernel_body(int psol_id, gco_data *entries, int *body);

#endif
