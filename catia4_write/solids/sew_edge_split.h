// Free edges split where a vertex of another face body lies on them, so
// that the two sides of a seam cut at different places get the same edge
// ends before edges are merged in pairs.
#ifndef QX_CATIA4_WRITE_SOLIDS_SEW_EDGE_SPLIT_H
#define QX_CATIA4_WRITE_SOLIDS_SEW_EDGE_SPLIT_H

#include <vector>

struct gco_block;
struct gco_data;

// Widens the box (minimum x, y, z, then maximum x, y, z) by the conic,
// string or pcurve of the entry; any other kind makes it the empty box
// (1, 1, 1, -1, -1, -1).
void calc_curve_box(const gco_data *entry, double box[6]);

// Every edge of E, the new ones included, against the vertices V[0 ..
// nv - 1] lying within t of its curve, strictly inside it and not within t
// of its ends: the edge is split there (curve, loop entry and u,v curve),
// the vertex becomes the joint and the new edge is appended to E. New
// entries come from *cursor on. Only the vertices near an edge's curve box
// are tried, through a grid over the vertices. 0; 1003 the store cannot
// grow; 1005 a curve range or split failed; 1006 the edge is missing from
// its face's loops; 1007 the face's u,v curve cannot be located or split.
int split_edges_at_vertices(gco_block *store, std::vector<int> *E, const int *V, int nv, int *cursor, double t,
                            bool debug);

#endif
