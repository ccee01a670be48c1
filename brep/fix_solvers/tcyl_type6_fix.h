// Tabulated-cylinder fixes of type 6: the tcylinder shares a straight
// ruling with its neighbour (a plane, a planar or circular tcylinder, or a
// surface of revolution with a straight generator), which is taken as
// right. The tcylinder's direction is turned and its generator moved so
// that its ruling at the constraint's value1 lies on the neighbour, then
// the shared edges are laid on that ruling. The echo fix, run after a
// direction fix of the same face, only lays the edges shared with a plane
// on the line where the plane touches.
//
// Each fix takes the store, the face's row in the constraint table, the
// table, the gco id of the face's TCYLINDER, the index of one constraint in
// the row (its gco_id the neighbour), and the face, edge and vertex rows.
#ifndef QX_BREP_FIX_SOLVERS_TCYL_TYPE6_FIX_H
#define QX_BREP_FIX_SOLVERS_TCYL_TYPE6_FIX_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// By the neighbour's type, then the shared edges laid on the ruling. 0, or
// -1 (the neighbour's fix failed, or no edge is shared).
int fix_tcyl_type6(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                   const edge_data *edges, vertex_data *verts);

// The tcylinder changed for one kind of neighbour; P and D receive the
// ruling (a point and a unit direction). 0, or -1.
int fix_tcyl_type6_plane(gco_block *store, int row, constraint *table, int surf, int col, double P[3], double D[3]);
int fix_tcyl_type6_tcyl(gco_block *store, int row, constraint *table, int surf, int col, double P[3], double D[3]);
int fix_tcyl_type6_srev(gco_block *store, int row, constraint *table, int surf, int col, double P[3], double D[3]);

// Against a plane only (any other neighbour: 0, nothing done): the edges
// shared with it laid on the line of the tcylinder's direction through the
// foot on the plane of the generator's centre, first point or point at
// value2. 0, or -1.
int fix_tcyl_echo_type6(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                        const edge_data *edges, vertex_data *verts);

#endif
