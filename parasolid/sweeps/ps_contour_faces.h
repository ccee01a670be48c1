// The planar face body of one sweep profile, laid down as a whole topology
// (the body, its shell, the contour face and an auxiliary face sharing its
// edges) and then pierced, so that the inner loops become holes. The swept
// solid writers use it when scribing the profile fails or the profile has
// holes.
#ifndef QX_PARASOLID_SWEEPS_PS_CONTOUR_FACES_H
#define QX_PARASOLID_SWEEPS_PS_CONTOUR_FACES_H

struct cont_sol;
struct gco_data;

// The face body of a profile of a linear sweep on the contour plane
// (origin, first axis, second axis; store units). 0 and the body's tag, or
// -1 after the error lines.
int create_contour_face_body(const cont_sol *profile, gco_data *entries, const double plane[9], int *body);
// The same for a rotational sweep: an open profile (closure kind 0) of one
// loop is first closed through the axis with straight lines (the closing
// lines join that loop); an open profile of more loops is refused (-1).
int create_revolution_contour_face_body(const double axis_point[3], const double axis_direction[3], gco_data *entries,
                                        const double plane[9], const cont_sol *profile, int *body);
// Per curve id: its kernel curve (sense +1) and a kernel point at its start.
// 0, or -1 after an error line naming the curve.
int create_contour_curves_and_vertices(int count, const int *curve_ids, gco_data *entries, int *curves, int *points);
// The face body of loops of kernel curves (running head to tail) and the
// points at their starts: loop i holds loop_counts[i] of them, in order.
// 0 and the body's tag, or -1 with the tag 0.
int create_contour_face_topology(const int *curves, const int *points, const double plane[9], int nloops,
                                 const int *loop_counts, int *body);

#endif
