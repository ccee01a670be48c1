// The solid fixer's constraint ordering: for a constraint group that needs
// fixing, which of two constrained neighbours is solved first, recorded as
// order relations in the group's constraint records, and one solving order
// in which every face follows its beforelist, psurf faces last. The fillet
// block check and the vertex constraint check run on the way.
//
// The constraint table has one record per face row; its row count (nrows,
// or nfaces beside the face rows) bounds every face row an entry names.
// Messages are written while the fixer's debug switch is on.
#ifndef QX_BREP_PREP_CONSTRAINT_ORDERING_H
#define QX_BREP_PREP_CONSTRAINT_ORDERING_H

#include "brep/prep/fixer_tables.h"

struct gco_data;

// Orders the group (face rows in group order): 0 with all ngroup members
// written to order, -1 when no complete order is found. A group given up
// is listed with its open members and must be left unsolved.
int order_constraint_group(gco_data *entries, face_data *faces, int nfaces, edge_data *edges, vertex_data *verts,
                           constraint *rows, int *group, int ngroup, double heal_tol, int *order);

// A psurf face made the later of each of its neighbours (by the boundary
// codes between two psurfs).
int order_psurf_neighbours(gco_data *entries, constraint *rows, int nrows, int row);

// A fillet rolling between two walls (a surface of revolution with two
// type 5 contacts, a circular tabulated cylinder with two shared rulings,
// the walls not one surface) is fitted to both at once, so both are solved
// before it whatever the group order. Left to the evaluation passes, a
// wall met first whose only open constraint is the fillet would be put
// after it, and the fillet then fitted to the other wall alone. Parallel
// plane walls under a surface of revolution, which its two-wall fit cannot
// place, are left to the passes. Returns the number of fillets given
// relations.
int order_fillet_walls(gco_data *entries, constraint *rows, int nrows, const int *group, int ngroup, double heal_tol);

// The relations one open face can decide from its own face constraints;
// kind is the entity type of the face's surface.
int resolve_face_order(gco_data *entries, constraint *rows, int nrows, int row, int kind, double heal_tol);

// Every face constraint of the group's members that is neither a vertex
// constraint nor ordered is removed. Returns the number of members that
// lost entries.
int delete_unordered_constraints(constraint *rows, int nrows, const int *group, int ngroup);

// 0 when every member of the row's beforelist stands among the first
// nplaced entries of order, else -1.
int can_place_face(const constraint *rows, int nrows, int row, const int *order, int nplaced);

// After placing row (a tcyl, srev or plane face): its neighbours through
// entries of type 1 to 3 that are group members, unplaced and placeable,
// placed at once.
int place_chained_neighbours(gco_data *entries, constraint *rows, int nrows, int row, const int *group, char *placed,
                             int ngroup, int *order, int *nplaced);

// Pair kinds of two pending face constraints (positions a and b) of one
// face: 2 or 1 or 0 as the ordering reads them.
int tcyl_pair_order_kind(gco_data *entries, const constraint *rows, int row, int a, int b);
int srev_pair_order_kind(gco_data *entries, const constraint *rows, int nrows, int row, int a, int b);

// 1 when the two neighbour surfaces of the entries at positions a and b
// are of one kind and coincide (same tcyl, srev or plane); else 0.
int match_neighbour_pair(gco_data *entries, const constraint *rows, int row, int a, int b, double heal_tol);

#endif
