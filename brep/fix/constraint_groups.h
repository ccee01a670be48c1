// The solid fixer's constraint pass: faces that meet tangentially are
// gathered into groups over their tangent edges and shared vertices, each
// face's constraints on its neighbours recorded, and a group whose edges or
// vertices lie farther apart than the accuracy aimed at is ordered and its
// surfaces solved again one after the other, so that tangent faces stay
// tangent while they move.
#ifndef QX_BREP_PREP_CONSTRAINT_GROUPS_H
#define QX_BREP_PREP_CONSTRAINT_GROUPS_H

#include "brep/prep/fixer_tables.h"

struct gco_block;
struct gco_data;

// What the constraint pass did with the groups of one solid.
struct constraint_group_counts {
    int needing_fix;  // groups of two or more faces found out of fix_tol
    int failed;       // of them, groups that could not be ordered or whose solvers failed
};

// Every group of the solid's face rows detected (heal_tol the matching
// tolerance), tested against fix_tol and, when it needs fixing, ordered and
// solved. A group of one face is left alone; a group that cannot be
// ordered or whose solvers fail is left as the solvers left it, reported
// with its first surface and counted as failed, and the next group is
// handled. solid_id is not used. Always 0; counts (may be null) says how
// many groups needed fixing and how many failed.
int solve_solid_constraint_groups(gco_block *store, int solid_id, double heal_tol, double fix_tol, edge_data *edges,
                                  vertex_data *verts, face_data *faces, int nfaces,
                                  constraint_group_counts *counts = nullptr);

// Fills the constraint record of the face (GCO id) by the detection of its
// surface kind (psurf, tcyl, srev, plane), the tolerance raised to at least
// 1e-4 / units_factor; its tangent neighbours join the group. A face on a
// surface of any other kind gets no constraints. Returns 0.
int detect_face_constraints(gco_data *entries, int face_gco_id, double tol, constraint *record, edge_data *edges,
                            vertex_data *verts, face_data *faces, int nfaces, face_data *face_entry, int *group,
                            int *ngroup);

// 1 when a member's vertex constraint names a vertex farther than fix_tol
// from one of its surfaces, or the first edge a member shares with a
// constrained neighbour lies farther than fix_tol from its surfaces (or
// either end vertex from the two surfaces); else 0.
int group_needs_fix(const constraint *rows, const face_data *faces, const edge_data *edges, const vertex_data *verts,
                    int ngroup, const int *group, double fix_tol);

// The surfaces of the ordered rows solved by the solver of their kind: a
// plane, srev or tcyl only when some face is solved before it, a psurf
// always. The sum of the solvers' results (0 when all succeeded).
int solve_group_constraints(gco_block *store, constraint *rows, face_data *faces, edge_data *edges, vertex_data *verts,
                            int norder, const int *order, double fix_tol, double heal_tol);

#endif
