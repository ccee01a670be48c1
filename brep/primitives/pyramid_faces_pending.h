// The open-contour rotational sweeps, not built yet. Each says so at the error level and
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


#endif
