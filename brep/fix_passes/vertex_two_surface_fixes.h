// Vertex fixes that put a vertex on the line where two surfaces meet: a
// vertex on exactly two surfaces stepped onto the meeting line of their
// tangent planes, and a vertex on three or four surfaces slid along one of
// its edges until it lies on the second surface of an intersection edge.
// Each fix takes a copy of the vertex's row (only the VERTEX record's org
// changes) and the edge rows; unused edge slots of the row (-1) are passed
// over.
//
// fix_tol is the fixer's fine tolerance, 2.5e-10 x scale_factor (the
// solvers' callers name it fix_small_tol).
#ifndef QX_BREP_FIX_PASSES_VERTEX_TWO_SURFACE_FIXES_H
#define QX_BREP_FIX_PASSES_VERTEX_TWO_SURFACE_FIXES_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Vertex on surfaces surfids[0] and [1]: at most 10 steps to the meeting
// line of the tangent planes at its feet (1e-9, fresh searches); nearly
// parallel planes (sine squared below 0.01) send it to the foot on the
// surface that is no psurface, else to the middle of the feet. *already is
// 1 (and nothing moves) when the vertex starts within fix_tol / 2 of both.
// 0 with org at the last point, converged or not; -1 (org unchanged) when a
// projection or normal fails or a step is not finite.
int fix_vertex_org_type4(gco_block *store, const vertex_data *row, double fix_tol, int *already);

// The vertex moved to the common point of its first three surfaces
// (intersect_three_surfaces_strict), else by check_fix_vertex_org2.
// Returns 0.
int fix_vertex_org2a(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol);

// fix_vertex_org2, its move taken back when it raises the sum or the
// largest of the vertex's distances from its surfaces. 0; -1 when a
// distance cannot be measured (before the fix: nothing moved; after it:
// the move stays).
int check_fix_vertex_org2(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol);

// The vertex slid along the curve C of one of its edges that is not an
// intersection edge until it lies on S, the other surface of an
// intersection edge sharing a surface T with it (the pair whose S normal
// runs most along C): at most 50 steps, each the meeting point of the line
// along C's tangent through the foot on T with S's tangent plane. 0 with
// org moved; -1 when no pair is found or the first step fails; else the
// result of fix_vertex_org2_retry when the steps do not settle.
int fix_vertex_org2(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol);
// The same steps on the first pair found, damped by 0.2 when the gap
// between the feet grows. 0 with org moved, else -1 (unchanged).
int fix_vertex_org2_retry(gco_block *store, const vertex_data *row, const edge_data *edges, double fix_tol);

#endif
