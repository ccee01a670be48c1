// The planar face body of one single-loop sweep profile made by scribing
// its curves onto a minimum body, the way the swept solid writers try
// first: the prism face (linear sweeps) and the vase face (rotational
// sweeps, an open profile closed through the axis or left open for a full
// turn).
#ifndef QX_PARASOLID_SWEEPS_PS_SCRIBED_FACES_H
#define QX_PARASOLID_SWEEPS_PS_SCRIBED_FACES_H

struct cont_sol;
struct gco_data;

// Linear profile on the contour plane (origin, first axis, second axis;
// store units). 0 and the body's tag, or -1 (a profile of more than one
// loop at once, without a message).
int create_prism_face_body(const cont_sol *profile, gco_data *entries, const double plane[9], int *body);
// Rotational profile, sweep_angle in radians. 0 and the body's tag, or -1.
int create_vase_face_body(double sweep_angle, const double axis_point[3], const double axis_direction[3],
                          gco_data *entries, const double plane[9], const cont_sol *profile, int *body);
// A minimum body with the curves scribed on it; its tag is also the entity
// scribed on (`face`). 0, or -1 after "Error in creation of contour face".
int create_scribed_contour_body(int count, const int *curve_ids, gco_data *entries, int *body, int *face);
// Scribes the curves in order, each from the end of the one before. 0, -1,
// or the kernel's code of a failed SCRIBE (942 and 943 give -1 with
// "Error - contour self intersects").
int scribe_contour_loop(int face, int count, const int *curve_ids, gco_data *entries);
// Closes an open profile through the axis with straight lines scribed from
// its end to the axis, along the axis, and back to its start. 0, -1, or a
// kernel code.
int close_profile_through_axis(int count, const int *curve_ids, const double axis_point[3],
                               const double axis_direction[3], gco_data *entries, int face);

#endif
