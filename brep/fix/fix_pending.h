// Stand-ins of the solid fixer's pieces that are not built yet (see
// fix_pending.cpp). Each is declared as its real function will be.
#ifndef QX_BREP_FIX_FIX_PENDING_H
#define QX_BREP_FIX_FIX_PENDING_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// The surface-of-revolution solver: row `row` of the constraint table made
// consistent with the faces solved before it. 0, or non-zero on failure.
int solve_srev_constraints(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                           vertex_data *verts, double fix_tol, double heal_tol);

// The tabulated-cylinder solver, with the same arguments and results.
int solve_tcyl_constraints(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                           vertex_data *verts, double fix_tol, double heal_tol);

#endif
