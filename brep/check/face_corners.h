// Corner angles of a face's loops and the width of a sliver face: two
// edges running side by side from a sharp corner.
#ifndef QX_BREP_CHECK_FACE_CORNERS_H
#define QX_BREP_CHECK_FACE_CORNERS_H

struct gco_data;

// The angle (0 .. pi) at the start of the edge of loop slot `slot`, between
// it and the previous real edge of its loop: pi where the loop goes on
// smoothly, 0 at a cusp. With a above 0 and a corner below pi/2, *wedge
// becomes 1 when the two edges part like straight edges (1.5 a apart at
// 1.5 a / sin angle from the corner). 0, or -1 when the slot holds no real
// edge, the loop has no previous edge or a projection or evaluation fails.
// num_ents bounds the ids followed.
int calc_face_edge_angle(gco_data *entries, int num_ents, int face_id, int slot, double a, double *angle, int *wedge);

// The width of the face measured from the edge at `start` (below 0: from
// the sharpest corner of the first loop) across to the edges opposite, at
// most a: 2a when it is wider somewhere or nothing could be measured. 0
// with the width, -1 on failure.
int calc_face_sliver_width(gco_data *entries, int num_ents, int face_id, int start, double a, double *width);

// What the sliver measure learns of one face while the store stays as it
// is (short-edge flags, corner angles, edge ranges, samples and their
// feet), so that measures from several slots of the face do each piece of
// work once. A memo follows one face, one a and one store at a time: a call
// for another empties it. Measures through it give exactly the numbers of
// the calls without it; it must not outlive a change of the face's
// geometry or topology. create_face_sliver_memo gives null when memory
// runs out; free_face_sliver_memo takes null.
struct face_sliver_memo;
face_sliver_memo *create_face_sliver_memo();
void free_face_sliver_memo(face_sliver_memo *memo);

// calc_face_edge_angle and calc_face_sliver_width through the memo (null:
// without one).
int calc_face_edge_angle_memo(gco_data *entries, int num_ents, int face_id, int slot, double a, face_sliver_memo *memo,
                              double *angle, int *wedge);
int calc_face_sliver_width_memo(gco_data *entries, int num_ents, int face_id, int start, double a,
                                face_sliver_memo *memo, double *width);

// project_point_to_gco_curve; on an arc whose foot falls outside the arc
// the half turn on the other side is taken when it lies on the arc.
int project_point_to_curve_arc_side(gco_data *entries, int curve, const double point[3], double foot[3], double *param,
                                    double *dist);

// Walks back through domain `domain` from slot `start` for an edge
// (unflagged, not on the curve of the edge at `walking`) onto which the
// point projects strictly inside its range closer than *best; 1 with *best
// and *slot updated (stopping below a), else 0. flags holds one entry per
// slot of the face.
int find_nearer_loop_edge(gco_data *entries, int num_ents, int face_id, int walking, int domain, int start,
                          const double point[3], const int *flags, double a, double *best, int *slot);

#endif
