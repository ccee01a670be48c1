// The curve of an edge that bounds one face only (edge fix type 5) rebuilt
// on that face's surface: the surface's exact iso curve through the edge
// where its u,v line runs along one parameter, its ends moved onto that
// iso line where they lie off it; otherwise the curve as a B-spline pinned
// to its vertices and pulled onto the surface.
#ifndef QX_BREP_FIX_PASSES_EDGE_FIX_TYPE5_H
#define QX_BREP_FIX_PASSES_EDGE_FIX_TYPE5_H

#include "brep/check/solid_gaps.h"

struct gco_block;

// The iso route. The edge's u,v curve on surf1 must be a straight line of
// two poles along u or v (one range ten times the other); an end vertex
// off the iso line by more than fix_tol must have two edges and is moved
// along the iso line onto the curve of its other edge. The edge curve's
// entry then holds the iso curve, ranged and turned to run from the
// edge's first vertex to its second. 0, or non-zero (-1, or the failure
// of the range setting); moved vertices stay moved.
int fix_edge_type5_iso(gco_block *store, double fix_tol, const edge_data *edge, const vertex_data *verts);

// The iso route, else the B-spline route: the curve made a pcurve (a conic
// or string converted), trimmed, its first and last poles put on the
// vertices and massaged onto surf1 within fix_tol. 0, or -1, or the
// massage's failure.
int fix_edge_type5(gco_block *store, double fix_tol, const edge_data *edge, const vertex_data *verts);

#endif
