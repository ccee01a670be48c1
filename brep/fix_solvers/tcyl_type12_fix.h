// Tabulated-cylinder fix of type 12: two tcylinders meet along a straight
// ruling and one of them is planar (its generator a line). A planar
// tcylinder is turned to hold the neighbour's direction and moved through
// the neighbour's ruling at value2; a curved one has its direction turned
// into the planar neighbour and its ruling at value1 moved into that
// plane. The shared edges then become that ruling, their vertices moved
// onto it as their fix states allow.
#ifndef QX_BREP_FIX_SOLVERS_TCYL_TYPE12_FIX_H
#define QX_BREP_FIX_SOLVERS_TCYL_TYPE12_FIX_H

#include "brep/prep/fixer_tables.h"

struct gco_block;

// Arguments as the other single tcyl fixes. A constraint that names no
// ruling (iso_type, value1 and value2 all 0, as the fillet block's parallel
// line faces leave it) is refused. 0, or -1.
int fix_tcyl_type12(gco_block *store, int row, constraint *table, int surf, int col, const face_data *faces,
                    const edge_data *edges, vertex_data *verts);

// Edge row `edge` made the ruling of tcylinder T at generator parameter x,
// between its vertices as fix_tcyl_iso_vertices leaves them. 0, or -1.
int refit_tcyl_type12_edge(gco_block *store, int T, double x, int edge, const edge_data *edges, vertex_data *verts);

// The two vertices of edge row `edge` moved onto the iso line of surface S
// where parameter k (1 u, 2 v) is x: a free vertex onto the line (snapped
// to a bound within 1e-5), one placed on a curve crossing the line slid
// along that curve, one fixed left where it is (named on the error output
// when it is off the line by more than 1e-7). `label` heads the trace
// lines. 0, or -1 when a projection or evaluation fails.
int fix_tcyl_iso_vertices(gco_block *store, int S, int edge, int k, double x, const char *label, const edge_data *edges,
                          vertex_data *verts);

#endif
