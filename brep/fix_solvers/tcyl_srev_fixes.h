// Tabulated cylinder fixes types 5 and 7: a tabulated cylinder whose
// generator is a circle made coaxial with a neighbouring surface of
// revolution (taken as right). Type 5: the two meet along a circle of the
// surface of revolution (at its generator parameter value2); the circle
// takes the axis, its plane and its radius from it and every shared edge
// becomes that circle. Type 7: the surface of revolution is a cylinder (a
// straight generator) and the two coincide; the circle takes the axis and
// the distance of the straight generator from it, and every shared edge is
// refitted onto the surface of revolution.
#ifndef QX_BREP_FIX_SOLVERS_TCYL_SREV_FIXES_H
#define QX_BREP_FIX_SOLVERS_TCYL_SREV_FIXES_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// The store, the face's row in the constraint table, the table, the gco id
// of the face's TCYLINDER, the index of the constraint in the row (its
// gco_id the surface of revolution), the face, edge and vertex rows. 0;
// -1 for another neighbour or generator, an axis that cannot be read, no
// shared edge, or (the first) failed edge refit.
int fix_tcyl_type5(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                   const edge_data *edges, vertex_data *verts);
int fix_tcyl_type7(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                   const edge_data *edges, vertex_data *verts);

// Edge row `edge` made the circle of surface of revolution srev at
// generator parameter w through its vertices (moved onto it); a closed
// edge one whole turn. 0, or -1.
int refit_tcyl_type5_edge(gco_block *store, int srev, int edge, double w, const edge_data *edges, vertex_data *verts);
// Edge row `edge` put on surface of revolution srev: its vertices
// projected onto it (a straight edge keeping the first vertex's angle, a
// circle its generator parameter), a line through them, a circle the
// parallel circle through them. 0, or -1.
int refit_tcyl_type7_edge(gco_block *store, int srev, int edge, const edge_data *edges, vertex_data *verts);

#endif
