// A straight fillet surface of revolution rolling between two walls (two
// planes, or a plane and a cylinder): its axis put at its radius from both,
// its generator moved with it and its two tangency edges laid on the
// walls. Beside it the debug report of a dependency no fix handles.
#ifndef QX_BREP_FIX_SOLVERS_SREV_DOUBLE_TYPE5_H
#define QX_BREP_FIX_SOLVERS_SREV_DOUBLE_TYPE5_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Row `row` (surface srev) against the walls of its first two listed
// constraints (positions in the row's constraints). Two parallel planes
// facing each other (a slot's end) put the axis midway between them and
// the radius at half the gap. 0, or -1 (nothing changed for walls of other
// kinds, parallel walls the axis does not lie between, or an axis that
// cannot be placed).
int fix_srev_2xtype5(gco_block *store, int row, constraint *table, int srev, const int *indices, const face_data *faces,
                     const edge_data *edges, vertex_data *verts);

// The same with one wall a cylinder (an arc swept along a line). 0, or -1.
int fix_srev_2xtype5b(gco_block *store, int row, constraint *table, int srev, const int *indices,
                      const face_data *faces, const edge_data *edges, vertex_data *verts);

// Edge row `edge` laid on the line through p along the unit e, its
// vertices with it (bound to its curve). 0, or -1 for a curve that is no
// string or pcurve.
int refit_srev_2xtype5_edge(gco_block *store, int srev, int edge, const double p[3], const double e[3],
                            const edge_data *edges, vertex_data *verts);

// Information lines listing the edges between the row's surface and the
// neighbour of constraint `index`. Always 0.
int report_missing_srev_constraint(gco_block *store, int row, constraint *table, int srev, int index,
                                   const face_data *faces, const edge_data *edges);

#endif
