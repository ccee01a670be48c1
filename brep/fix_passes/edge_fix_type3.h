// Edge fix type 3: an edge along which its two surfaces are tangent at some
// points and cross at others. Along a psurface boundary the boundary is
// brought onto the other surface and its iso curve becomes the edge's
// curve; on an inner iso line of a psurface the type-0 fix takes it; any
// other edge is rebuilt on the intersection of its surfaces.
#ifndef QX_BREP_FIX_PASSES_EDGE_FIX_TYPE3_H
#define QX_BREP_FIX_PASSES_EDGE_FIX_TYPE3_H

#include "brep/check/solid_gaps.h"

struct gco_block;

// 0, or the failing sub-fix's result.
int fix_edge_type3(gco_block *store, double tol, const edge_data *edge, const vertex_data *verts);

// Psurface S with the edge on its boundary form f, O the other surface
// (form fo): pushed onto a plane; only the curve replaced when the surfaces
// meet along the edge; else the boundary iso curve moved onto O between
// the vertices (or, when the vertices cannot be matched with the
// boundary's corners, the boundary fitted onto O) and written into S, and
// the curve replaced. 0 or non-zero; a failed refit leaves the curve.
int fix_psurf_type3_edge(gco_block *store, double tol, int S, int f, int O, int fo, const edge_data *edge,
                         const vertex_data *verts);

#endif
