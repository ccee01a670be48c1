// Edges rebuilt after a type-7 fix has reshaped a surface of revolution
// against a neighbour it shares a circle with: both vertices put on the
// surface at one iso parameter and the curve made the line or circle
// through them; the curve made the circle at a given generator parameter
// with the vertices snapped onto it (a vertex bound to another curve goes
// where that curve crosses the circle); and, between two surfaces of
// revolution, that parameter chosen from how the vertices are bound. Each
// binds the vertices to the edge's curve in the vertex rows.
#ifndef QX_BREP_FIX_SOLVERS_SREV_TYPE7_REFITS_H
#define QX_BREP_FIX_SOLVERS_SREV_TYPE7_REFITS_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Edge row `edge` on surface of revolution srev: a line edge (straight
// generator) keeps both ends at one angle, a circle edge both at one
// generator parameter. 0; -1 for a pcurve, a conic that is no circle about
// the axis, or a vertex that cannot be put on the surface (nothing else
// changed in the first two cases).
int refit_srev_type7_edge(gco_block *store, int srev, int edge, const edge_data *edges, vertex_data *verts);

// The conic of edge row `edge` replaced by srev's circle at generator
// parameter u, turned the old way; free vertices moved onto it, vertices
// bound to one curve moved to where it crosses the circle, others kept. A
// closed edge runs a whole turn. 0, or -1 with nothing changed.
int refit_srev_type7_circle(gco_block *store, int srev, int edge, double u, const edge_data *edges, vertex_data *verts);

// The same on the one of the two surfaces whose generator is straight, at
// the generator parameter its vertices settle. 0, or -1.
int refit_srev_echo_type7_circle(gco_block *store, int first, int second, int edge, const edge_data *edges,
                                 vertex_data *verts);

#endif
