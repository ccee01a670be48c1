// The solid fixer's tables as its constraint analysis and its solvers read
// them: one face row per face of the solid, the edge and vertex rows that
// the solid's gap check builds, and one constraint record per face row
// holding the face's constraints and the order relations of its group.
//
// The face, edge and vertex rows are the check's own records; the fixer's
// field names map onto them as follows.
//
//   fixer name                 record field
//   face_data.face_id          face_data.id
//   face_data.nedges           face_data.nedges
//   face_data.edges            face_data.edge_rows
//   edge_data.edge_id          edge_data.id
//   edge_data.vertex[2]        edge_data.vrow[2]
//   edge_data.surf[2]          edge_data.surf1, edge_data.surf2
//   edge_data.par_type         edge_data.form
//   edge_data.iso[2]           edge_data.bnd1, edge_data.bnd2
//   edge_data.iso_value[2]     edge_data.iso1, edge_data.iso2
//   edge_data.dist[2]          edge_data.gap1, edge_data.gap2
//   edge_data.tol              edge_data.tol
//   vertex_data.vertex_id      vertex_data.id
//   vertex_data.nsurf          vertex_data.nsurf
//   vertex_data.surfs          vertex_data.surfids
//   vertex_data.dists          vertex_data.dists
//   vertex_data.corner         vertex_data.codes
//   vertex_data.edges          vertex_data.edges
//   vertex working fields      vertex_data.ctype, ccurve1, ccurve2, csurf3,
//                              cparam1, cparam2
//
// A gap that reached the large limit keeps its measured value; the row's
// `large` bits say so (solid_gap_large). A reader that wants to know
// whether a gap is usable tests those bits, never the value against 0.
#ifndef QX_BREP_PREP_FIXER_TABLES_H
#define QX_BREP_PREP_FIXER_TABLES_H

#include "brep/check/solid_check.h"
#include "brep/check/solid_gaps.h"

// One constraint of a face on a neighbour surface or on a vertex.
struct constraint_entry {
    int type;       // constraint type; 9 a vertex constraint
    int gco_id;     // neighbour surface's GCO id (vertex constraint: the vertex's)
    int face_id;    // neighbour's face row (vertex constraint: its vertex row)
    int iso_type;   // iso information of the shared edge
    double value1;  // as a rule this surface's iso parameter on the edge
    double value2;  // as a rule the neighbour's iso parameter on the edge
    double value3;  // psurf against psurf: the neighbour's iso code; else 0
    double org[3];  // a point
    double vec[3];  // a direction
};

// The constraints and order relations of one face row (same index as the
// face row). The three lists grow as entries are added; their capacities
// are kept beside them.
struct constraint {
    int gco_id;                     // GCO id of the face's surface
    int nconstraint;                // entries in constraints
    int fconstraint;                // the first fconstraint entries are face constraints
    int pconstraint;                // vertex constraints after them (nconstraint - fconstraint)
    constraint_entry *constraints;  // owned
    int constraint_room;
    int nbefore, nafter;
    int *beforelist;  // owned; face rows solved before this one
    int *afterlist;   // owned; face rows solved after this one
    int before_room, after_room;
};

// nrows zeroed records with lists of the given starting room each (at least
// 1); null when memory runs out. free_constraint_table releases them.
constraint *create_constraint_table(int nrows, int room);
void free_constraint_table(constraint *rows, int nrows);

// Appends a constraint entry, growing the list. 0, or -1 when memory runs
// out (the record unchanged).
int add_constraint_entry(constraint *row, const constraint_entry *entry);

// Records that face row `then` is solved after face row `first`: first is
// appended to then's beforelist and then to first's afterlist. Every writer
// of order relations goes through here. 0 when recorded; -1 when refused:
// a row out of range, first already in then's beforelist, the relation
// would close a cycle (then is ordered before first), or memory runs out.
// A refused relation leaves both records unchanged.
int add_constraint_order(constraint *rows, int nrows, int first, int then);

// 1 when a equals b, or a is reached from b through beforelists (each row
// visited once, so relations that form a cycle end too); else 0. 0 for a
// row out of range.
int is_ordered_before(const constraint *rows, int nrows, int a, int b);

#endif
