// The surface-of-revolution constraint solver: one srev face of a solid
// made consistent with the faces solved before it, by the fix its
// dependencies call for, then the shared edges of its other dependencies
// rebuilt on it.
#ifndef QX_BREP_FIX_SOLVERS_SREV_SOLVER_H
#define QX_BREP_FIX_SOLVERS_SREV_SOLVER_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Row `row` of the constraint table (its face row has the same index):
// with one face solved before it, the fix of that face's constraint; with
// more, the constraints of those faces (each listed once; a coaxial type
// first, else the last type 7 or 14) and the row's point constraints,
// then the fix of the first entry and the echo fixes of the others, or the
// point fixes alone, the two-wall fix or the fillet-block fix. fix_tol the
// fixer's fine tolerance, heal_tol the healing tolerance. 0 with nothing
// to do or every fix done; otherwise the first non-zero result met, or -1
// for dependencies that cannot be identified or a combination no fix
// handles.
int solve_srev_constraints(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                           vertex_data *verts, double fix_tol, double heal_tol);

#endif
