// Stand-ins of the solid fixer's pieces that are not built yet (see
// fix_pending.cpp). Each is declared as its real function will be.
#ifndef QX_BREP_FIX_FIX_PENDING_H
#define QX_BREP_FIX_FIX_PENDING_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// The tabulated-cylinder solver, with the same arguments and results.
int solve_tcyl_constraints(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                           vertex_data *verts, double fix_tol, double heal_tol);

// The psurface solver: every psurface row, with the fixer's fine tolerance.
int solve_psurf_constraints(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                            vertex_data *verts, double fix_tol);

#endif
