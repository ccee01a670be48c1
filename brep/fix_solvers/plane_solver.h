// The plane constraint solver: one planar face of a solid made consistent
// with the faces and vertices solved before it, by the fix its
// dependencies call for.
#ifndef QX_BREP_FIX_SOLVERS_PLANE_SOLVER_H
#define QX_BREP_FIX_SOLVERS_PLANE_SOLVER_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Row `row` of the constraint table (its face row has the same index):
// with one face solved before it, the fix of that face's constraint (types
// 1, 2, 5, 6; any other type "Plane solver type %d required" and -1); with
// more, the constraints of those faces (each listed once, a type 1 or 2
// put first) and the row's point constraints (the vertices placed first
// where their state asks), then the fix of the first entry and the echo
// fixes of the others, or the fix for the vertices alone. 0 with nothing
// to do or every fix done; otherwise the first non-zero result met: a
// point fix's, a fix's, or -1 for dependencies that cannot be identified
// or a combination no fix handles.
int solve_plane_constraints(gco_block *store, int row, constraint *table, const face_data *faces,
                            const edge_data *edges, vertex_data *verts);

#endif
