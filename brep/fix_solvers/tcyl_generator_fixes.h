// Tabulated cylinder fixes against a neighbouring tabulated cylinder of
// the same shape, taken as right: types 1 and 2 (same direction and the
// same generator; type 1 with the same extents too), type 3 (parallel,
// either sense, a generator of the same kind and size). The surface takes
// the neighbour's direction (keeping its own extents along it) and its
// generator is laid onto the neighbour's; then every edge shared with the
// neighbour is rebuilt on the surface.
//
// Each fix takes the store, the face's row in the constraint table, the
// table, the gco id of the face's TCYLINDER, the index of the constraint in
// the row (its gco_id the neighbour), the face, edge and vertex rows and
// the fixer's fine tolerance.
#ifndef QX_BREP_FIX_SOLVERS_TCYL_GENERATOR_FIXES_H
#define QX_BREP_FIX_SOLVERS_TCYL_GENERATOR_FIXES_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// 0; -1 for a neighbour that is no tabulated cylinder, a direction that
// cannot be had, generators of another kind or with other section, point
// or pole counts (nothing changed then), or a face without an edge shared
// with the neighbour.
int fix_tcyl_type1(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol);
int fix_tcyl_type2(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol);
int fix_tcyl_type3(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol);

// Edge row `edge` rebuilt on tabulated cylinder surf: its vertices put on
// the surface (on one ruling or one generator copy when the edge is one),
// then its curve: a line to the vertices, a B-spline the iso curve cut to
// them (or refitted on the surface when it is no iso line), a circle the
// generator copy through them (a closed edge one whole turn). 0, or -1.
int refit_tcyl_type1_2_edge(gco_block *store, int surf, int edge, const edge_data *edges, vertex_data *verts,
                            double fix_small_tol);

#endif
