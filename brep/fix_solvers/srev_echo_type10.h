// The echo of a fillet-block constraint (type 10) between a surface of
// revolution with an arc generator and its partner (a surface of
// revolution with a line generator, or a circular tabulated cylinder):
// both surfaces stay, and the edges they share become the partner's iso
// curve through the arc's centre (turned into the half-plane of the edge's
// start vertex), with the vertices put on that iso line.
#ifndef QX_BREP_FIX_SOLVERS_SREV_ECHO_TYPE10_H
#define QX_BREP_FIX_SOLVERS_SREV_ECHO_TYPE10_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// The store, the face's row in the constraint table, the table, the gco id
// of the face's SREVOLUTION, the constraint's index in the row (its gco_id
// the other surface) and the face, edge and vertex rows. 0; -1 for another
// pairing, no shared edge, an iso curve that cannot be had (nothing
// changed then) or a vertex that cannot be put on it.
int fix_srev_echo_type10(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                         const edge_data *edges, vertex_data *verts);

#endif
