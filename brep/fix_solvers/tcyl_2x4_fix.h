// Tabulated-cylinder fix for two type-4 dependencies: a circular
// tcylinder touching two parallel tcylinders (each with a circular or a
// straight generator) along rulings, as a blend between two faces of an
// extruded profile. The direction is aligned with the first neighbour's;
// a circle that does not touch both is moved, radius kept, to where it
// does, when that is nearer than the healing tolerance. The edges shared
// with each neighbour are then laid on the touching rulings.
#ifndef QX_BREP_FIX_SOLVERS_TCYL_2X4_FIX_H
#define QX_BREP_FIX_SOLVERS_TCYL_2X4_FIX_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// `list` holds the row's dependencies as the tcyl solver lists them; its
// first two are the type-4 constraints. fix_tol is the fixer's fine
// tolerance (touching), heal_tol the healing tolerance (the largest centre
// move). 0, or -1.
int fix_tcyl_2xtype4(gco_block *store, int row, constraint *table, int surf, const int *list, const face_data *faces,
                     const edge_data *edges, vertex_data *verts, double fix_tol, double heal_tol);

#endif
