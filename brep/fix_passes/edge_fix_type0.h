// Edge fix type 0: an edge along which its two surfaces are tangent (or
// nearly) cannot be found by intersecting them, so it is repaired only where
// one surface has it on an iso line: a psurface boundary is fitted to the
// other surface or made to coincide with the other psurface's matching
// boundary, and its iso curve becomes the edge's curve. A tabulated
// cylinder or surface of revolution with the edge on a boundary is first
// made a psurface; a surface with the edge on an inner iso line near its
// boundary has its range cut back to that line.
#ifndef QX_BREP_FIX_PASSES_EDGE_FIX_TYPE0_H
#define QX_BREP_FIX_PASSES_EDGE_FIX_TYPE0_H

#include "brep/check/solid_gaps.h"

struct gco_block;
struct psurface;

// 0 (also when no fix applies, with a trace line), or the sub-fix's result.
int fix_edge_type0(gco_block *store, double tol, const edge_data *edge, const vertex_data *verts);

// Psurface S with the edge on its boundary form f; O the other surface
// with form fo. 0 or non-zero.
int fix_psurf_type0_edge(gco_block *store, double tol, int S, int f, int O, int fo, const edge_data *edge,
                         const vertex_data *verts);

// The tabulated cylinder or surface of revolution with the edge on a
// boundary made an exact psurface (a tabulated cylinder's straight
// direction raised to degree 3), the u,v curves of every face on it made
// again, then fix_edge_type0. -1 when no surface can be converted or a
// face's curves cannot be made.
int fix_edge_type0_sur(gco_block *store, double tol, const edge_data *edge, const vertex_data *verts);

// The surface with the edge on an inner iso line within 1% of its face's
// range end has that range end moved to the line; then fix_edge_type0 on
// the edge as a boundary edge. -1 when no range end is moved.
int fix_edge_type0_tsur(gco_block *store, double tol, const edge_data *edge, const vertex_data *verts);

// The boundary of psurface B (form b) made pole for pole and knot for knot
// (in proportion) the boundary of A (form a), in the same or the opposite
// direction. 0; -1 when the boundaries' ends do not meet (within 0.01) or
// their pole counts or degrees differ.
int match_psurf_boundaries(gco_block *store, int A, int a, int B, int b);

// A new psurface equal to S with each direction of degree 1 raised to
// degree d (every span given d - 1 inner poles, every knot repeated d
// times). 0, or -1 when neither direction is linear.
int raise_linear_psurface_degree(const psurface *S, int d, psurface **out);

// The u (direction 1) or v (2) range of the surface set to [a, b], the end
// being set (1 low: a, 2 high: b) snapped onto a psurface knot within
// 0.001 of its span when that knot lies inside [a, b]. The range setter's
// result; 0 for another direction.
int move_surface_range_end(gco_block *store, int surface, int direction, int end, double a, double b);

// x moved onto a knot of the direction (1 u, 2 v) lying within t of the
// neighbouring span. 1 when moved, else 0.
int snap_to_psurface_knot(const psurface *S, double *x, int direction, double t);

// The debug description of the edge's two surfaces: lead (formatted with
// the edge's curve id), the first surface by kind, "with ", the second;
// a newline after the second only when `newline`.
void trace_edge_surfaces(gco_block *store, const edge_data *edge, const char *lead, bool newline);

#endif
