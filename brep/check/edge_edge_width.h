// How narrow a face is between one edge and the edge that meets it at
// either of its vertices: the width of a spike or notch.
#ifndef QX_BREP_CHECK_EDGE_EDGE_WIDTH_H
#define QX_BREP_CHECK_EDGE_EDGE_WIDTH_H

struct gco_data;

// The width of the strip between the edge of loop entry `slot` of the face
// and its neighbour in the loop at each of its two vertices (the smaller
// of the two): the largest distance from samples of the edge to the
// neighbour's curve, when every sample lies within b of it and some foot
// falls strictly inside the neighbour; 2b when there is no strip narrower
// than b at either end or another edge of the face runs between the two.
// num_ents bounds the ids followed. 0 with the width (0 for a negative
// slot); -1 when the slot holds no real edge, or the edge's range or
// curve cannot be had.
int calc_face_edge_edge_width(gco_data *entries, int num_ents, int face_id, int slot, double b, double *width);

#endif
