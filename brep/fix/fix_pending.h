// Stand-ins of the solid fixer's pieces that are not built yet (see
// fix_pending.cpp). Each is declared as its real function will be.
#ifndef QX_BREP_FIX_FIX_PENDING_H
#define QX_BREP_FIX_FIX_PENDING_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// A vertex on two surfaces with three edges, two of them running between
// faces of one surface (type 5), and the chain of such vertices along
// them. 0, or a negative code.
int vertex_org_s2(gco_block *store, vertex_data *verts, const edge_data *edges, int row, double fix_tol);

// The curve of an edge with one face (type 5) rebuilt on its surface.
// 0, or a negative code.
int fix_edge_type5(gco_block *store, double tol, const edge_data *edge, const vertex_data *verts);

#endif
