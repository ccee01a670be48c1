// Surface-of-revolution fixes against a solved plane or cylinder: a
// cylinder or cone moved to rest on a plane (or a planar tabulated
// cylinder) along a generator line (type 5), a ring put on the plane with
// its axis normal to it and its generator circle touching it (type 5 with
// a conic generator), and a surface coaxial with a circular tabulated
// cylinder made to meet it on its circle (type 6). The shared edges are
// then laid on the contact line or made the surface's circle there; the
// echoes only rebuild the edges.
//
// The fixes take the store, the face's row in the constraint table, the
// table, the gco id of the face's SREVOLUTION, the constraint's index in
// the row (its gco_id is the other surface O) and the face, edge and
// vertex rows. 0, or -1. A fix that refuses (O of another kind, a
// generator it cannot move, a frame that cannot be made, no shared edge)
// leaves the surface and the edges as they were.
#ifndef QX_BREP_FIX_SOLVERS_SREV_PLANE_FIXES_H
#define QX_BREP_FIX_SOLVERS_SREV_PLANE_FIXES_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

int fix_srev_type5(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts);
int fix_srev_type5cp(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                     const edge_data *edges, vertex_data *verts);
int fix_srev_type6(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts);
int fix_srev_echo_type5(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts);
int fix_srev_echo_type5cp(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                          const edge_data *edges, vertex_data *verts);
int fix_srev_echo_type6(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts);

// Edge row `edge` laid on the line through P along unit D: both vertices
// moved to their feet and bound to the edge's curve (ctype 1), a line's
// points or a B-spline's poles put on the line. 0, or -1 for another curve
// kind (nothing moved).
int refit_srev_type5_edge(gco_block *store, int edge, const double P[3], const double D[3], const edge_data *edges,
                          vertex_data *verts);
// Edge row `edge` made S's circle at generator parameter phi (a B-spline
// within 0.001 of an arc counts as one), turned the old way, its vertices
// moved onto it and bound; a closed edge a whole turn from angle 0 when its
// vertex lies within 1e-4 of it. 0, or -1.
int refit_srev_type5cp_edge(gco_block *store, int S, int edge, double phi, const edge_data *edges, vertex_data *verts);
// The same for type 6 at generator parameter w; any old curve kind. 0, or -1.
int refit_srev_type6_edge(gco_block *store, int S, int edge, double w, const edge_data *edges, vertex_data *verts);

#endif
