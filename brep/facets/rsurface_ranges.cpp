// Ruled surface u ranges.
#include "brep/facets/rsurface_ranges.h"

#include "geometry/kernels/generator_trims.h"

#include "gco/records/rec_swept.h"

// Trims both generator curves of a ruled surface to the fractions a to b of their own extents, so
// 0.25 and 0.75 keep the middle half.
int set_rsurface_u_range(rsurface *r, double a, double b)
{
    if (!r || !r->curves)
        return -1;
    int sum = 0;
    for (int g = 1; g >= 0; g--) {
        double s, e;
        if (get_generator_extents(r->curves[g], &s, &e) != 0)
            return -1;
        sum += trim_generator(r->curves[g], s + (e - s) * a, s + (e - s) * b);
    }
    return sum;
}
