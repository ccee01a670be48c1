// Boxes of edges and faces of B-rep solids: an edge by the part of its
// curve between its vertices, a face by the whole curves of its edges.
// Each widens a box of six doubles (minimum x, y, z, then maximum x, y, z)
// that the caller starts; ids at or beyond `count`, and entries without a
// record, add nothing.
#ifndef QX_GEOMETRY_EDGE_FACE_BOXES_H
#define QX_GEOMETRY_EDGE_FACE_BOXES_H

struct gco_data;

// The edge at index: a line (two-point string) by its vertices, a longer
// string by all its points; a conic or pcurve over the edge's parameter
// range when it can be found, else whole.
void calc_edge_extents(gco_data *entries, int count, int index, double box[6]);

// The face at index: every edge of every loop by its whole curve (conic,
// string or pcurve); edges without geometry add nothing.
void calc_face_extents(gco_data *entries, int count, int index, double box[6]);

#endif
