// Small operations of the extrude readers on store curves and planes: a
// sketch profile put into end-to-end order, the profile point a limit
// distance reaches, and a limit plane moved from the profile plane. A
// plane is nine doubles: origin, u axis, v axis.
#ifndef QX_NX_READ_FEATURES_PROFILE_UTILITIES_H
#define QX_NX_READ_FEATURES_PROFILE_UTILITIES_H

struct gco_data;

// Chains the curves (gco ids, reordered in place) end to end, joining ends
// within 0.1 mm in model units; curves that form no chain come back in
// their order on entry. 0, or -1 for an empty list, crossing curves or a
// chain that cannot be completed (the list then as reordered so far).
int order_profile_curves(gco_data *entries, int *ids, int n);

// The middle of the curve moved by distance x direction, and the vector
// from that middle to the curve's end.
void profile_point_at_limit(gco_data *entries, int id, const double direction[3], double distance, double point[3],
                            double vector[3]);

// The plane with its origin moved by distance x direction (the direction
// not normalised). 0.
int move_plane_origin(const double plane[9], double distance, const double direction[3], double moved[9]);

#endif
