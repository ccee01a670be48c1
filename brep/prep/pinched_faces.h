// Pinched faces fixed: where a face's boundary crosses itself or two of its
// edges pass closer than the tolerance (FACE_SELF_INTERSECT and
// FACE_MIN_WIDTH), a vertex is put on each edge there and the two joined;
// the loops are then split or joined at the merged vertex, or the short or
// doubled edge between the two removed. Every fix is followed by a fresh
// check of the face, and faces split off are fixed the same way.
#ifndef QX_BREP_PREP_PINCHED_FACES_H
#define QX_BREP_PREP_PINCHED_FACES_H

struct gco_block;
struct gco_data;

// Fixes every pinch the face's check attributes name (checked first when
// it carries none), at most (edge count)^2 times per kind. 0, or -1 when
// the face is not in its solid or its u,v edge curves cannot be made.
int fix_pinched_face(gco_block *store, int face_id, double tol);

// The face's FACE_SELF_INTERSECT and FACE_MIN_WIDTH measured again. 0, or
// -1 when an edge curve cannot be prepared for the search.
int recheck_face_pinches(gco_data *entries, int num_ents, int face_id, double tol);

// The pinch point moved onto the crossing of the two curves (curve or edge
// ids) near it, when one is found inside both curves' ranges.
void refine_pinch_point(gco_block *store, int curve_a, int curve_b, double point[3]);

// The fix of one pinch at the point between the edges (or curves) named.
// 0, or -1 when the pinch vertices cannot be made or the loop surgery
// refuses.
int fix_pinch_at_point(gco_block *store, int face_id, int ref_a, int ref_b, const double point[3], double tol);

// 1 when the edge at the position and the next edge of its loop run along
// each other within tol over more than half the edge; 0 when not; -1 when
// the position holds no edge or its range is unknown.
int edges_run_together(gco_data *entries, int num_ents, int face_id, int position, double tol);

#endif
