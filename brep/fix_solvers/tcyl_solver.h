// The tabulated-cylinder constraint solver: one face of a solid whose
// surface is a TCYLINDER made consistent with the faces solved before it,
// by the fix its dependencies call for.
#ifndef QX_BREP_FIX_SOLVERS_TCYL_SOLVER_H
#define QX_BREP_FIX_SOLVERS_TCYL_SOLVER_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Row `row` of the constraint table (its face row has the same index). One
// face before it: the fix of that face's constraint (types 1 to 6 and 12;
// any other type "Tcyl solver type %d required" and -1). More: the
// constraints of those faces, each listed once with a type 1, 2, 3 or 7
// put first, and the row's point constraints (vertices placed on their
// curve and surface first); then the direction fix of the first entry and
// the echo fixes of the others, the point fix of a single point
// constraint, or the fix for two type-6 or two type-4 dependencies. 0
// with nothing to do or every fix done; otherwise the first failure met,
// or -1 for dependencies that cannot be identified or a combination no fix
// handles. fix_tol is the fixer's fine tolerance, heal_tol the healing
// tolerance.
int solve_tcyl_constraints(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                           vertex_data *verts, double fix_tol, double heal_tol);

// The tcylinder moved by the offset of the vertex of point constraint col
// from its foot on the surface, when that is at most 0.01. 0, or -1.
int fix_tcyl_type8(gco_block *store, int row, constraint *table, int surf, int col);

#endif
