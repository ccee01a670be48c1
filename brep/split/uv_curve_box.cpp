// u,v curve boxes and period moves.
#include "brep/split/uv_curve_box.h"

#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"

#include <algorithm>
#include <cmath>

// Bounds a uv curve by its control poles and moves the curve by whole periods of a closed surface.
// The shift takes its box from the first function and changes only the curve's origin, so the
// poles keep their values.
int get_uv_curve_box(const pcurve *c, double box[4])
{
    if (!c || !c->points || c->npoints < 1 || !box)
        return -1;
    for (int k = 0; k < 2; k++)
        box[k] = box[k + 2] = c->points[k] + c->origin[k];
    for (int i = 1; i < c->npoints; i++)
        for (int k = 0; k < 2; k++) {
            const double w = c->points[GCO_POLE_SIZE * i + k] + c->origin[k];
            box[k] = std::min(box[k], w);
            box[k + 2] = std::max(box[k + 2], w);
        }
    return 0;
}

int shift_uv_curve_into_domain(pcurve *c, double a, double b, double tol, int direction)
{
    double box[4];
    const double P = b - a;
    if (!(P > 0.0) || (direction != 1 && direction != 2) || get_uv_curve_box(c, box) != 0)
        return -1;
    const int k = direction - 1;
    const double f = box[k], e = box[k + 2], h = 0.5 * (f + e);
    double by = 0.0;
    // With a = 0, b = 10 and a box from 23 to 25, h is 24, floor(2.4) is 2 and the move is -20,
    // giving 3 to 5.
    if (a - tol > e || f > b + tol)
        by = -std::floor((h - a) / P) * P;  // periods counted from the domain's start
    else if (a + tol > e && h < a)
        by = P;
    else if (f > b - tol && h > b)
        by = -P;
    if (by != 0.0) {
        // The origin carries the move: the points stay relative to it.
        c->origin[k] += by;
        // Dropped only after a real move.
        free_pcurve_cache(&c->cache);
    }
    return 0;
}
