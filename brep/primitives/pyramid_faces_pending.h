// The open-contour rotational sweeps and the project and offset
// conversions, not built yet. Each says so at the error level and
// fails, so that the primitive is not handed on and its caller counts the
// failure. Delete a stand-in when the real function lands.
#ifndef QX_BREP_PRIMITIVES_PYRAMID_FACES_PENDING_H
#define QX_BREP_PRIMITIVES_PYRAMID_FACES_PENDING_H

#include "brep/primitives/brep_table.h"

// The open-contour cases of the rotational sweep (contour ends on the
// axis): a full turn, more than half a turn, half a turn or less. Not built
// yet: each says so, naming the primitive, and gives -1 with the table
// empty.
int rotational_sweep_open_full(prim_brep_context context, gco_data *entries, gco_block *table);
int rotational_sweep_open_wide(prim_brep_context context, gco_data *entries, gco_block *table);
int rotational_sweep_open_narrow(prim_brep_context context, gco_data *entries, gco_block *table);

// A project primitive (PRIMSOL entry psol_id) as a B-rep solid in the
// fresh store `out` (its first entry the solid). Not built yet: says so,
// naming the primitive, and gives -1 with `out` empty.
int project_primitive_to_brep(gco_data *entries, int psol_id, gco_block *out);

// An offset primitive (PRIMSOL entry psol_id) as a B-rep solid at creation
// tolerance tol in the fresh store `out` (its first entry the solid). Not
// built yet: says so, naming the primitive, and gives -1 with `out` empty.
int offset_primitive_to_brep(gco_data *entries, int psol_id, double tol, gco_block *out);

#endif
