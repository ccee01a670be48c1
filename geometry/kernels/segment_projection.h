// The nearest point of a segment.
#ifndef QX_GEOMETRY_SEGMENT_PROJECTION_H
#define QX_GEOMETRY_SEGMENT_PROJECTION_H

// The foot of p on the segment a b (n coordinates, at most 3), its fraction
// t (0 at a, 1 at b; clamped to the segment) and the distance. A segment
// shorter than sqrt(1e-13) gives its nearer end.
void project_point_to_segment(const double *a, const double *b, const double *p, int n, double foot[3], double *t,
                              double *dist);

#endif
