// Vertex fixes by surface intersection: a vertex put back where three of
// its surfaces meet (Newton steps on their tangent planes), the choice of
// those three surfaces for vertices on four or more surfaces, an averaging
// fallback, and a vertex on a single surface. Each fix takes a copy of the
// vertex's row of the fixer's vertex table (only the VERTEX record's org
// changes) and the edge rows; unused edge slots of the row (-1) are passed
// over.
//
// fix_tol is the fixer's fine tolerance, 2.5e-10 x scale_factor (the
// solvers' callers name it fix_small_tol).
#ifndef QX_BREP_FIX_PASSES_VERTEX_INTERSECTION_FIXES_H
#define QX_BREP_FIX_PASSES_VERTEX_INTERSECTION_FIXES_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Moves point (in/out) onto the common point of surfaces s[0..2]: at most
// 50 steps to the meeting point of the three tangent planes at the feet
// (projections at 1e-9), ending when a step is below 1e-9. dists receives
// the distance of the final point from each last foot. When the tangent
// planes are parallel, or 50 steps do not end, the point is accepted only
// when each distance is at most `accept`. 0 with the point moved; -1 with
// the point unchanged (a projection or normal that fails, a step that is
// not finite, a point not accepted).
int intersect_three_surfaces(gco_block *store, const int s[3], double point[3], double dists[3], double accept);
// With acceptance 1e-9 (whatever the model units); distances dropped.
int intersect_three_surfaces_strict(gco_block *store, int s0, int s1, int s2, double point[3]);

// Vertex on three surfaces moved to their common point (acceptance
// fix_tol). Returns 0.
int fix_vertex_org3(gco_block *store, const vertex_data *row, double fix_tol);
// As fix_vertex_org3, taking the point only when it brings the vertex
// nearer its surfaces by the row's distances (a surface counts when the
// new distance is below fix_tol or the old one above it). Returns 0.
int improve_vertex_org3(gco_block *store, const vertex_data *row, double fix_tol);
// Vertex with four intersection edges: three surfaces chosen (every
// surface but a psurface at a corner, psurfaces on a side as spares, then
// the edges), then as improve_vertex_org3. -1 when three cannot be chosen,
// else 0.
int fix_vertex_org_ninter4(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol);
// Vertex on four surfaces with three intersection edges: the three
// surfaces of those edges, at most 50 steps as intersect_three_surfaces. 0
// with the vertex moved; -1 (unchanged) when no third surface, a failed
// projection, parallel planes off by more than fix_tol, or no convergence.
int fix_vertex_org3a(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol);
// The fallback: the mean of the three-surface points of pairs of
// intersection edges, then five averaging steps towards the feet on every
// surface, kept when they bring the vertex nearer. Returns 0.
int fix_vertex_org5(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol);
// No fix: a trace line. Returns 0.
int fix_vertex_org0(gco_block *store, const vertex_data *row, const edge_data *edges);
// Vertex on one surface: moved onto its edge curves
// (reposition_vertex_on_edges, fix_tol), then onto the first surface of its
// first edge (1e-8). 0; -1 when the row has not one surface, no edge, or
// the projection fails.
int fix_vertex_org_one_surface(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol);

#endif
