// Tabulated-cylinder fix for two type-6 dependencies: a circular tcylinder
// filling the corner between two planar neighbours (planes, or tcylinders
// with a straight generator). Its direction is turned along the planes'
// line of intersection and its circle moved, radius kept, to touch both;
// between parallel opposite planes the circle is centred and its radius
// becomes half their distance. The edges shared with each neighbour are
// then laid on the touching ruling.
#ifndef QX_BREP_FIX_SOLVERS_TCYL_2X6_FIX_H
#define QX_BREP_FIX_SOLVERS_TCYL_2X6_FIX_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// `list` holds the row's dependencies as the tcyl solver lists them; its
// first two are the type-6 constraints. 0, or -1 (nothing changed when a
// check before the move fails).
int fix_tcyl_2xtype6(gco_block *store, int row, constraint *table, int surf, const int *list, const face_data *faces,
                     const edge_data *edges, vertex_data *verts);

#endif
