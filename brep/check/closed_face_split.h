// Faces on closed surfaces made ready for the seam split that cuts them
// into faces whose loops lie in one period box: orientation, u,v curves,
// outer loop first, pole vertex loops, degenerate sides and one-edge loops.
#ifndef QX_BREP_CHECK_CLOSED_FACE_SPLIT_H
#define QX_BREP_CHECK_CLOSED_FACE_SPLIT_H

struct gco_block;
struct face;

// One face prepared and, when its loops leave one period box, split along
// the seam (min_id, the solid's lowest id, goes to the split assembly).
// The new faces' ids go to new_ids (room for `room`), their number to
// *new_count. 0, or the face's failure code (-1, or the orientation
// measure's result). The store may grow: entry pointers are read again.
int process_closed_face_split(gco_block *store, int face_id, int min_id, int *new_count, int *new_ids, int room);

// *need 1 when the face must be split: its outer loop wraps or is a
// vertex loop, or its loops reach past a collapsed side or across the
// seam. The outer loop is moved to the front (on a surface closed both
// ways an empty first domain is made when no loop is outer). 0, or -1
// when memory runs out.
int check_closed_face_split_needed(face *f, int cu, int cv, int du, int dv, const double box[4], int *need);

// The outer loop of a face of several domains moved to the front: a
// vertex loop, a loop that wraps, else the loop of the most negative
// trapezoid sum. 0.
int put_outer_loop_first(face *f, int cu, int cv, const double box[4]);

// Vertex loops at a collapsed side that another loop's edge already
// reaches removed. 0.
int remove_redundant_pole_vertex_loops(face **address, const double box[4], int du, int dv);

// 0 when a position of the face has no u,v curve; else the sum of the
// degenerate-side passes in u (du non-zero) and v (dv non-zero).
int process_face_degenerate_sides(gco_block *store, int face_id, int du, int dv);

// The one-edge loops split (split_single_edge_faces) and, when that made
// entries, every u,v curve moved by whole periods into the box in the
// closed directions (cu, cv 1). 0, or -1.
int split_single_edge_loops_closed(gco_block *store, int face_id, int cu, int cv, const double box[4]);

// Curves a whole period from the end of the curve before them joined on,
// and a loop moved by one period into the box when its middle lies
// outside. 0, or -1 with "Error - disconnected face edges" when a loop's
// first and last curves lie a period apart.
int shift_loops_into_period(face *f, int cu, int cv, const double box[4]);

// The sum of a loop's trapezoid sums with the terms that close the gaps
// between its curves: negative for a loop running anticlockwise.
double face_loop_sum(const face *f, int d);

#endif
