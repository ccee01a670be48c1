// Edges of a tabulated cylinder laid on one of its ruling lines (the line
// through P along the unit direction D) after a tcyl fix has placed that
// line: the edge's two vertices and its curve (a line's two points, a
// B-spline's poles) moved onto it. The type 4 and type 6 refits move every
// vertex and bind it to the edge's curve (ctype 1); the refit of the
// fixes between two neighbours keeps a vertex that an earlier fix placed
// on its curve (ctype 1 slides along that curve to the line and becomes
// ctype 3; ctype 2 and 3 stay).
#ifndef QX_BREP_FIX_SOLVERS_TCYL_RULING_REFIT_H
#define QX_BREP_FIX_SOLVERS_TCYL_RULING_REFIT_H

struct gco_block;
struct edge_data;
struct vertex_data;

// 0; -1 for an edge curve that is neither a string nor a pcurve (the
// vertices stay moved).
int refit_tcyl_type4_edge(gco_block *store, int edge, const double P[3], const double D[3], const edge_data *edges,
                          vertex_data *verts);
int refit_tcyl_type6_edge(gco_block *store, int edge, const double P[3], const double D[3], const edge_data *edges,
                          vertex_data *verts);
// label "type4" or "type6" goes into the trace lines.
int refit_tcyl_2x_edge(gco_block *store, int edge, const double P[3], const double D[3], const edge_data *edges,
                       vertex_data *verts, const char *label);
int refit_tcyl_2xtype6_edge(gco_block *store, int edge, const double P[3], const double D[3], const edge_data *edges,
                            vertex_data *verts);

#endif
