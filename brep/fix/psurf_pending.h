// Stand-ins of the psurface solver's pieces that are not built yet (see
// psurf_pending.cpp). Each is declared as its real function will be.
#ifndef QX_BREP_FIX_PSURF_PENDING_H
#define QX_BREP_FIX_PSURF_PENDING_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Two faces on one closed psurface split into two surfaces along their
// seam and split edges: the face of row `row` with its twin's row. 0, or
// -1 when the rows are no such pair or a face's box cannot be had.
int solve_psurf_type10(gco_block *store, int row, constraint *table, face_data *faces, edge_data *edges,
                       vertex_data *verts, double fix_tol);

#endif
