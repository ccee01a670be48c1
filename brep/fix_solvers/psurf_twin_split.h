// Two faces on identical psurfaces (twins: a closed surface cut into two
// faces along its seam and one interior parameter line) made two open
// surfaces: each twin cut to the part its face uses, meeting at a knot, and
// the seam and the split edge made exact iso curves of the surface with
// their vertices on them. A face with one such edge gets that edge made an
// iso curve, or refitted as a cubic B-spline on the surface when it lies on
// no parameter line.
#ifndef QX_BREP_FIX_SOLVERS_PSURF_TWIN_SPLIT_H
#define QX_BREP_FIX_SOLVERS_PSURF_TWIN_SPLIT_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Row `row` must have one before-row, one constraint, of type 10 (an
// identical psurface), whose face row (the twin) has no before-row and
// the same single constraint. 0 (also when the edges fit no split, nothing
// then changed); -1 when the rows are no such pair, the face has more than
// two edges on itself or its twin, or a face's u,v box cannot be had.
int solve_psurf_type10(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                       vertex_data *verts, double fix_tol);

// The curve of edge row `edge` replaced by the iso curve of psurface entry
// surf at constant u (dir 1) or v (dir 2) = value, turned to run from the
// edge's first vertex to its second, its entry keeping its gco id. Free
// vertices go onto the iso line and are bound to the curve; a vertex bound
// to one curve along the line goes where both meet; a vertex fixed
// otherwise stays and is bound a second time. 0, or -1 with the edge's
// curve unchanged (vertices may already have moved).
int fix_psurf_type10_edge(gco_block *store, int surf, int edge, int dir, double value, edge_data *edges,
                          vertex_data *verts);

#endif
