// Stand-ins of the surface-of-revolution fixes the fillet-block fixes and
// the srev solver call but that are not built yet (see srev_pending.cpp).
// Each is declared as its real function will be.
#ifndef QX_BREP_FIX_SREV_PENDING_H
#define QX_BREP_FIX_SREV_PENDING_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Coaxial fixes (equal, abutting, coaxial, turned generators) and the echo
// of the first three: 0, or -1.
int fix_srev_type1(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol);
int fix_srev_type2(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol);
int fix_srev_type3(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts, double fix_small_tol);
int fix_srev_type14(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
                    const edge_data *edges, vertex_data *verts, double fix_small_tol);
int fix_srev_echo_type3(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts, double fix_small_tol);

// Parallel axes, planes and cylinders, the type 7 cases, and their echoes;
// the echo of a fillet-block constraint. 0, or -1.
int fix_srev_type4(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts);
int fix_srev_echo_type4(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts);
int fix_srev_type5(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts);
int fix_srev_echo_type5(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts);
int fix_srev_type6(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts);
int fix_srev_echo_type6(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts);
int fix_srev_type7(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
                   const edge_data *edges, vertex_data *verts);
int fix_srev_echo_type7(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
                        const edge_data *edges, vertex_data *verts);
int fix_srev_echo_type10(gco_block *store, int row, constraint *table, int srev, int index, const face_data *faces,
                         const edge_data *edges, vertex_data *verts);

#endif
