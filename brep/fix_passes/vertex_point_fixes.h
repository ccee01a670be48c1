// Point and edge-vertex fixes the analytic solvers share: a vertex tied by
// a point constraint to a curve and a surface put where they cross, the
// Newton iteration that finds that crossing, both ends of an edge put on
// the surface being fixed (on one iso value when the edge runs along an
// iso line) with the ends other fixes placed reconciled, and the
// comparison of two conics.
#ifndef QX_BREP_FIX_PASSES_VERTEX_POINT_FIXES_H
#define QX_BREP_FIX_PASSES_VERTEX_POINT_FIXES_H

#include "brep/prep/fixer_tables.h"

struct gco_block;
struct conic;

// The vertex of row c->face_id moved onto the crossing of curve
// (int) c->value1 with surface (int) c->value2 (tolerance 1e-9); its row
// gets ctype 2, ccurve1 the curve, ccurve2 the surface. 0; -1 with nothing
// changed when the crossing is not found.
int fix_point_constraint_type1(gco_block *store, const constraint_entry *c, vertex_data *verts);

// Newton steps on the curve's parameter from its foot of point (in/out):
// the point where the curve's tangent line meets the surface's tangent
// plane, at most 50 times, until a step moves it less than tol (model
// units; the surface's feet converge to ten times it). 0; -1
// when a projection, normal or evaluation fails, the tangent runs parallel
// to the plane, a step is not finite or 50 steps do not settle (point then
// holds the last iterate).
int intersect_curve_and_surface(gco_block *store, int curve, int surface, double point[3], double tol);

// Both ends of edge row `edge_row` put on `surface` (the surface being fixed):
// iso 0 the edge is no iso line of it, 1 it runs along u = *iso_value, 2
// along v = *iso_value; *iso_value receives the value settled from the two
// ends. An end placed by one crossing curve (ctype 1) goes where that curve
// meets the iso line or the edge's curve, an end fixed along the edge
// (ctype 1 along it, ctype 2) stays, a free end goes onto the surface.
// `label` starts the trace lines. 0; -1 when a projection or evaluation
// fails (the first failure stays the result; ends done keep their change).
int fix_iso_edge_vertices(gco_block *store, int surface, int edge_row, int iso, double *iso_value, const char *label,
                          const edge_data *edges, vertex_data *verts);

// 1 when the two conics are of one kind with the same radii, centre, frame
// (the normals the same way) and angles within tol; else 0.
int conics_equal(const conic *a, const conic *b, double tol);

#endif
