// Vertices along edges that bound one face only (edge fix type 5): a
// vertex on two surfaces with three edges, two of them such edges, is put
// where its surfaces meet (or where its third edge meets a neighbour
// already placed), the two edges' curves are rebuilt to it, and the walk
// goes on to the vertices at their far ends, around a whole loop of such
// edges if need be.
#ifndef QX_BREP_FIX_PASSES_VERTEX_CHAINS_H
#define QX_BREP_FIX_PASSES_VERTEX_CHAINS_H

#include "brep/check/solid_gaps.h"

struct gco_block;

// Places vertex row `row` and walks its chain; every vertex placed gets
// ctype 4 in the table and is never placed again, which ends a walk that
// comes round. The walk keeps its own list of vertices still to finish,
// so a chain of any length runs. 0 when placed or already done; -1 the row
// is not on two surfaces with three edges, or has no third edge; -2 not
// exactly two type-5 edges; -3 both lead by an edge along an iso line to
// vertices already placed; -6 the third edge's curve does not meet the
// placed neighbour's; -7, -8 a projection onto a surface (this vertex, the
// far vertex) or the making of an iso curve failed; -9 a new curve's range
// cannot be set; -10 a B-spline edge curve cannot be trimmed. The first
// failure anywhere on the walk is returned at once; what was changed
// before it stays.
int vertex_org_s2(gco_block *store, vertex_data *verts, const edge_data *edges, int row, double fix_tol);

#endif
