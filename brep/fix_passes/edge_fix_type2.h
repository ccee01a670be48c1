// Edge fix type 2: an edge where its two surfaces cross at an angle gets
// the curve of their intersection. Along a boundary of a surface the
// boundary itself is moved onto the other surface and becomes the curve; a
// plane's section of a cylinder-like surface is computed in closed form;
// any other edge is turned into a pcurve and moved onto the intersection.
// Each takes the store, the work tolerance, a copy of the edge's row and
// the vertex rows; 0 for success (also when the edge is left as it was).
#ifndef QX_BREP_FIX_PASSES_EDGE_FIX_TYPE2_H
#define QX_BREP_FIX_PASSES_EDGE_FIX_TYPE2_H

#include "brep/check/solid_gaps.h"

struct gco_block;

// The boundary fixes first (one or two boundary forms 1..4), then the
// plane sections, then the rebuild by intersection, whose failure is only
// traced. 0, or the one-boundary fix's rebuild's result.
int fix_edge_type2(gco_block *store, double tol, const edge_data *edge, const vertex_data *verts);

// The edge along a boundary of one surface: moved into the other surface
// when that is a plane, else (a psurface boundary) onto it. -1 when the
// edge covers only part of the boundary or no fix applies.
int fix_edge_one_psurf_boundary(gco_block *store, double tol, const edge_data *edge, const vertex_data *verts);

// The edge along boundaries of both surfaces: the psurface whose boundary
// the edge covers more is moved onto the other. -1 when a form is no
// boundary or neither surface is a psurface.
int fix_edge_two_psurf_boundaries(gco_block *store, double tol, const edge_data *edge, const vertex_data *verts);

// Which ends of the boundary of surface s (form 1..4) the edge reaches: 1
// the low end, 2 the high end, 3 both. 0, or -1 when a vertex cannot be
// projected onto s.
int edge_boundary_coverage(gco_block *store, int s, int form, const edge_data *edge, int *code);

// The edge's curve made a pcurve (a conic between a plane and a
// cylinder-like surface is first tried in closed form), cut between its
// vertices and moved onto the intersection of its two surfaces, at most
// twice. 0; -1 when the curve cannot be converted or cut, or is still off
// the intersection after its rounds.
int fix_edge_by_intersection(gco_block *store, double tol, const edge_data *edge, const vertex_data *verts);

#endif
