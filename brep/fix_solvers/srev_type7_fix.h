// Surface-of-revolution fixes for a neighbour that shares a circle with
// the face's surface S (constraint type 7): a line generator against a
// circular tabulated cylinder becomes that cylinder (7t); an arc generator
// against a surface of revolution of a line gets its axis across the
// neighbour's and its arc centred and sized to meet it (7c); a line
// generator against a surface of revolution of an arc gets its axis
// through the arc's centre, across the neighbour's axis, at the arc's
// radius (7s). The shared edges are then rebuilt (srev_type7_refits.h);
// the echo only rebuilds them. The neighbour is never changed.
//
// Each takes the store, the face's row in the constraint table, the
// table, the gco id of S, the constraint's index in the row and the face,
// edge and vertex rows. 0, or -1; a fix that refuses leaves S and its
// edges as they were.
#ifndef QX_BREP_FIX_SOLVERS_SREV_TYPE7_FIX_H
#define QX_BREP_FIX_SOLVERS_SREV_TYPE7_FIX_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

int fix_srev_type7(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts);
int fix_srev_type7t(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts);
int fix_srev_type7c(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts);
int fix_srev_type7s(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts);
int fix_srev_echo_type7(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts);

// Fb the foot of A on the line (B, unit b), Fa the foot of Fb on the line
// (A, unit a): the ends of the common perpendicular when a and b are
// perpendicular.
void line_pair_feet(const double A[3], const double a[3], const double B[3], const double b[3], double Fa[3],
                    double Fb[3]);

#endif
