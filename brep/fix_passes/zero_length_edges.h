// Zero-length edge deletion: an edge whose ends and middle have come
// together is deleted, its two vertices merged into one, and the fixer's
// tables kept in step with the store.
#ifndef QX_BREP_FIX_PASSES_ZERO_LENGTH_EDGES_H
#define QX_BREP_FIX_PASSES_ZERO_LENGTH_EDGES_H

#include "brep/check/solid_check.h"
#include "brep/check/solid_gaps.h"

struct gco_block;

// Deletes every edge row (not closed, one end on exactly two surfaces) whose
// ends lie within 100 tol of each other and of the curve's middle and whose
// faces keep three edges at least; the end on two surfaces (the first when
// both are) is merged into the other. Deletions are marked and the tables
// compacted once at the end: *nedges and *nverts shrink, edge_ids and
// vertex_ids lose the deleted entries, face rows drop the deleted edges and
// name the others at their new rows. 0, or -1 when a vertex row cannot grow
// (the tables then partly updated).
int delete_zero_length_edges(gco_block *store, double tol, int *nedges, int *nverts, int nfaces, vertex_data *verts,
                             edge_data *edges, face_data *faces, int *edge_ids, int *vertex_ids);

#endif
