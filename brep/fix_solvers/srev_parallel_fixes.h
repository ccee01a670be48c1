// Surface-of-revolution fixes against a solved surface of revolution O
// whose axis runs parallel: along a shared circle (iso type 1) S's axis is
// put on O's axis line and its generator moved through the circle as O
// gives it; along a shared meridian (iso type 2) S's axis is only turned
// parallel to O's and its line generator re-laid on O. The edges are then
// rebuilt as S's circle or meridian with their vertices moved onto it; the
// echo only rebuilds them.
//
// The fixes take the store, the face's row in the constraint table, the
// table, the gco id of the face's SREVOLUTION, the constraint's index in
// the row (its gco_id is O), and the face, edge and vertex rows. 0, or -1;
// a fix that refuses leaves S as it was.
#ifndef QX_BREP_FIX_SOLVERS_SREV_PARALLEL_FIXES_H
#define QX_BREP_FIX_SOLVERS_SREV_PARALLEL_FIXES_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Iso type 2 goes to fix_srev_type4v.
int fix_srev_type4(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts);
int fix_srev_type4v(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts);
int fix_srev_echo_type4(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts);

// Edge row `edge` made S's circle about its axis at a generator parameter
// chosen from the vertices' settlement (w, the edge's iso parameter on S,
// when neither has a say); its vertices moved onto it. A pcurve within
// 0.001 of an arc counts as an arc. 0, or -1.
int refit_srev_type4_edge(gco_block *store, int S, int edge, double w, const edge_data *edges, vertex_data *verts);
// Edge row `edge` made S's meridian at angle w, turned the old way, cut to
// its vertices. 0, or -1.
int refit_srev_type4v_edge(gco_block *store, int S, int edge, double w, const edge_data *edges, vertex_data *verts);

// The radius about S's axis of a point of O's generator at radius q about
// O's axis, the axes s apart, by the side case of fix_srev_type4v: 0 the
// shared edge between the axes (s - q), 1 beyond O's axis (q - s), 2
// beyond S's axis (s + q).
double srev_type4v_radius(int side_case, double s, double q);

#endif
