// Projection of a point onto a segment, clamped to its ends.
#include "geometry/kernels/segment_projection.h"

#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>

void project_point_to_segment(const double *a, const double *b, const double *p, int n, double foot[3], double *t,
                              double *dist)
{
    util_project_point_to_line(a, b, p, n, foot, t, dist);
    const double *end = nullptr;
    if (*t < 0.0) {
        *t = 0.0;
        end = a;
    } else if (*t > 1.0) {
        *t = 1.0;
        end = b;
    }
    // Within the segment the line's foot and distance already hold. Past an end both are redone
    // from that end: on one axis with a = 0, b = 2, p = 3, t drops from 1.5 to 1 and dist rises
    // from 0 to 1.
    if (!end)
        return;
    double s = 0.0;
    for (int x = 0; x < n; x++) {
        foot[x] = end[x];
        s += (p[x] - end[x]) * (p[x] - end[x]);
    }
    *dist = std::sqrt(s);
}
