// Dimension and profile geometry of the NX-facing stages: a linear
// dimension between a face and an edge end recognised as point to point,
// and the nesting of a planar profile's loops by winding angles.
#ifndef QX_GEOMETRY_PROFILE_DIMENSIONS_H
#define QX_GEOMETRY_PROFILE_DIMENSIONS_H

#include <cstdint>

struct gco_data;
struct plane;

// A linear DIMENSION2 at index between a face and an end of an edge
// (dim_point 1 the start of the edge's curve, above 1 its end) becomes
// point to point (sub_type 3) when the end lies within 0.001 of the
// dimension's value from the face; its datums are then ordered face
// first. Ids at or beyond count are not followed. Returns 0.
int classify_face_edge_dimension2(gco_data *entries, int count, int index);

// result[j] = i when loop j of the profile lies inside loop i (the loop's
// polygon winds round j's first point by more than pi in the plane), else
// -1; a later enclosing loop wins. ncurves[j] curves per loop, their ids
// in loop order in `ids`; conics sampled, strings and pcurves by their
// points. Ids at or beyond count add nothing. debug > 0 writes every step
// at the debug level. Returns 0.
int calc_profile_winding_angle(int n, int *result, const int32_t *ncurves, const int32_t *ids, const plane *pl,
                               gco_data *entries, int count, int debug);

#endif
