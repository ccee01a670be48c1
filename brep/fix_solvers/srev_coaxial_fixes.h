// Surface-of-revolution fixes against a solved surface of revolution O on
// the same axis line: the face's surface S takes O's axis, angle range and
// generator (type 1), O's axis and generator with its own range moved to
// abut O's (type 2), its axis put on O's axis line and its generator on
// O's (type 3), or its axis put on O's line and its generator moved out to
// O's distance from the axis, keeping its own side (type 14). Each then
// rebuilds the edges the face shares with O (refit_srev_edge); the echo
// only rebuilds them.
//
// Each takes the store, the face's row in the constraint table, the table,
// the gco id of the face's SREVOLUTION, the index of the constraint in the
// row (its gco_id is O), the face, edge and vertex rows and the fixer's
// fine tolerance. 0, or -1: O no surface of revolution, a generator that
// cannot be taken over (its surface then left as it was), an edge refit
// that failed, or no edge shared with O.
#ifndef QX_BREP_FIX_SOLVERS_SREV_COAXIAL_FIXES_H
#define QX_BREP_FIX_SOLVERS_SREV_COAXIAL_FIXES_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

int fix_srev_type1(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol);
int fix_srev_type2(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol);
int fix_srev_type3(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol);
int fix_srev_type14(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts, double fix_small_tol);
int fix_srev_echo_type3(gco_block *store, int row, constraint *table, int S, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts, double fix_small_tol);

// The angle range [s0, s1] of a type-2 surface moved to abut O's [o0, o1]:
// together a whole turn, S is put on the rest of the turn; an end within
// 1e-4 of O's other end keeps S's span against it; else it stays.
void srev_type2_range(double o0, double o1, double *s0, double *s1);

#endif
