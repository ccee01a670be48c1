// Stand-ins of the solid fixer's pieces that are not built yet (see
// fix_pending.cpp). Each is declared as its real function will be.
#ifndef QX_BREP_FIX_FIX_PENDING_H
#define QX_BREP_FIX_FIX_PENDING_H

#include "brep/fix/psurf_solver.h"  // solve_psurf_constraints, built
#include "brep/fix/tcyl_solver.h"  // solve_tcyl_constraints, built
#include "brep/prep/fixer_tables.h"

struct gco_block;

// The surface-of-revolution solver: row `row` of the constraint table made
// consistent with the faces solved before it. 0, or non-zero on failure.
int solve_srev_constraints(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                           vertex_data *verts, double fix_tol, double heal_tol);


#endif
