// Edge refits of a blend surface of revolution (an arc swept about an
// axis: a sphere- or torus-like corner) after its arc and axis moved to
// touch its fillet block: an edge towards a cylinder-like block surface
// becomes that surface's circle at a given axial position, the two free
// edges of a three-sided corner become great circles of the blend, and an
// edge between the blend and a plane becomes the blend's parallel circle
// through its fixed vertices. Beside them the small steps the fillet-block
// fixes share: a sweep's axis, a conic's frame, a block surface's axis
// line.
#ifndef QX_BREP_FIX_SOLVERS_SREV_FILLET_EDGES_H
#define QX_BREP_FIX_SOLVERS_SREV_FILLET_EDGES_H

#include "brep/prep/fixer_tables.h"

struct gco_block;
struct gco_data;
struct conic;
struct srevolution;

// Edge row `edge` becomes the circle of `surface` (an srev of a straight
// generator, or a tcyl of a conic generator) at the axial position of P,
// running the old curve's way; its vertices are put on it and bound unless
// already bound twice. A closed edge spans a whole turn. 0, or -1.
int refit_srev_type10_11_edge(gco_block *store, int surface, int edge, const double P[3], const edge_data *edges,
                              vertex_data *verts);

// The two edge rows become arcs of the blend sphere about `centre` through
// their vertices (a pcurve that is no arc is trimmed and bent onto them);
// `vertex` (a vertex row bound by the three-surface fix, or -1) learns its
// parameters on them and ends fixed. 0, or -1.
int refit_srev_type10s_edges(gco_block *store, const int edge_rows[2], int vertex, const double centre[3],
                             const edge_data *edges, vertex_data *verts);

// An edge between a blend (srev of a conic) and a plane becomes the
// blend's parallel circle through its fixed vertices; other edges are left
// alone (0). 0, or -1.
int refit_srev_type11v6_edge(gco_block *store, int edge, const edge_data *edges, vertex_data *verts, double fix_tol);

// ---- shared steps of the fillet-block fixes ----

// The SREVOLUTION record of entry id, or null.
srevolution *sfil_srev(gco_data *entries, int id);

// The conic generator of an srev entry, or null; 1 when the entry is an
// srev of a string generator.
conic *sfil_arc_generator(gco_data *entries, int id);
bool sfil_straight_srev(gco_data *entries, int id);

// The two axis points and the unit axis direction. 0, or -1.
int sfil_axis(const srevolution *s, double A1[3], double A2[3], double a[3]);

// Both axis points written.
int sfil_set_axis(srevolution *s, const double A1[3], const double A2[3]);

// The conic's world centre and its frame's columns.
void sfil_conic_frame(const conic *c, double C[3], double x[3], double y[3], double z[3]);

// The conic placed at world centre C with the frame x, y (z = x x y).
void sfil_set_conic(conic *c, const double C[3], const double x[3], const double y[3]);

// The axis line of a fillet-block surface: a tcyl of a conic generator
// (its centre, directrix direction, radius) or an srev of a straight
// generator (its first axis point and direction, the radius of its
// generator's first point; *cone 1 when the two generator ends lie at
// radii more than tol apart). 0; 1 when the surface gives no line; -1
// when a direction cannot be had.
int sfil_block_line(gco_data *entries, int surface, double tol, double P[3], double d[3], double *radius, int *cone);

// Foot of X on the line (P, unit d) and its parameter.
void sfil_foot(const double P[3], const double d[3], const double X[3], double F[3], double *t);

#endif
