// How many straight segments represent each part of a pcurve within the
// facet tolerance, and the arc length of a curve piece from its end points
// and tangents.
#ifndef QX_GEOMETRY_SEGMENT_DISTRIBUTION_H
#define QX_GEOMETRY_SEGMENT_DISTRIBUTION_H

#include <cstdint>

struct pcurve;

// Samples every knot span of the pcurve (its trim range when trimmed) at
// quarter points and turns sag against surf_facet_tol and the turning of
// the tangent into a cumulative count of segments: seg_counts (from 0),
// seg_params (ascending) and seg_flags (1 inside a continuous stretch, 0 at
// the first sample and where the count was made whole at a break). The
// arrays need 4 (npoints + degree) entries; *m receives the number of
// intervals (the arrays hold m + 1 entries). Returns 0, or -1 when an
// evaluation fails, the record is unusable, or the facet tolerance is not
// positive.
int calc_bspline_segment_distribution(const pcurve *pc, double *seg_counts, double *seg_params, int32_t *seg_flags,
                                      int *m);

// Length of the curve piece between a and b (point then first derivative,
// six doubles each): the arc of a circle with that chord and end tangents;
// the chord when neither tangent is usable; 0 when the points are closer
// than 1e-6.
void estimate_segment_length(const double a[6], const double b[6], double *length);

#endif
