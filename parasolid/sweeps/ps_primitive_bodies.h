// CSG primitives handed over as kernel bodies where they have no feature of
// their own: the pipe (along one line or arc made with kernel solids,
// otherwise through its B-rep solid), the close and the project primitive
// (through their B-rep solids).
#ifndef QX_PARASOLID_SWEEPS_PS_PRIMITIVE_BODIES_H
#define QX_PARASOLID_SWEEPS_PS_PRIMITIVE_BODIES_H

struct gco_data;

// The pipe at PRIMSOL entry psol_id as one body: 0 and its tag, or -1 or
// the kernel's code.
int pipe_primitive_to_ps(int psol_id, gco_data *entries, int *body);
// Whether the pipe at PRIMSOL entry psol_id bends along an arc of its
// centre curves tighter than its tube's outer radius (model units), so
// that no solid can follow it: then 1 comes back, after the line that
// refuses it (naming the pipe, its radius, the arc and its radius) when
// `say` is set.
int pipe_bend_too_tight(int psol_id, const gco_data *entries, int say);
// A pipe along one line (a solid cylinder) or one arc (a disc on the
// arc's start spun along it). 0 and the tag; -1 for any other centre line,
// or the kernel's code.
int pipe_primitive_kernel_body(int psol_id, gco_data *entries, int *body);

// The close primitive at PRIMSOL entry psol_id: a psurface it closes goes
// through its B-rep solid in a temporary block (its degenerate edges fixed
// first), a B-rep solid it names is written as it is. 0 and the tag, or -1
// or the body writer's result.
int close_primitive_to_ps(int psol_id, gco_data *entries, int *body);
// The project primitive through its B-rep solid, prepared for the kernel.
int project_primitive_to_ps(int psol_id, gco_data *entries, int *body);

#endif
