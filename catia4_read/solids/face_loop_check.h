// Loops of a face read from CATIA V4 made closed chains in the surface's
// parameter space: every edge's sense decided, u,v curves running along
// their loop, gaps joined or bridged, the outer loop counter-clockwise and
// inner loops clockwise.
#ifndef QX_CATIA4_READ_SOLIDS_FACE_LOOP_CHECK_H
#define QX_CATIA4_READ_SOLIDS_FACE_LOOP_CHECK_H

struct face;
struct face_loop_lists;
struct gco_data;

// Every loop of the face (built but without edge records yet; its u,v
// curves carry their links); capacity is the room of the face's entry
// lists. 0, or -1 after the error lines.
int check_face_loops(face *f, gco_data *entries, int capacity);

// One loop of two or more edges. flag in: 0 outer loop, 1 inner loop; out:
// -1 when the loop's senses were turned round (the caller then reverses
// the order of its entries), else 1. 0, or -1 after the error lines.
int order_loop_edges(face_loop_lists *loop, int *flag, gco_data *entries);

#endif
