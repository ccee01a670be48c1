// Ruled surface u ranges.
#include "geometry/kernels/rsurface_ranges.h"

#include "geometry/kernels/generator_trims.h"

#include "gco/records/rec_swept.h"

namespace {

void drop(generator **g)
{
    if (*g)
        free_generator(g);
}

}  // namespace

int set_rsurface_u_range(rsurface *r, double a, double b)
{
    if (!r || !r->curves || !r->curves[0] || !r->curves[1])
        return -1;
    // Both generators are cut on copies and take them only when both cuts
    // succeed, so that a failure leaves the surface as it was.
    generator *copies[2] = {nullptr, nullptr};
    int sum = 0;
    for (int g = 1; g >= 0; g--) {
        double s, e;
        if (get_generator_extents(r->curves[g], &s, &e) != 0) {
            drop(&copies[0]);
            drop(&copies[1]);
            return -1;
        }
        copies[g] = copy_generator(&r->curves[g]);
        sum += copies[g] ? trim_generator(copies[g], s + (e - s) * a, s + (e - s) * b) : -1;
    }
    if (sum == 0)
        for (int g = 0; g < 2; g++) {
            free_generator(&r->curves[g]);
            r->curves[g] = copies[g];
            copies[g] = nullptr;
        }
    drop(&copies[0]);
    drop(&copies[1]);
    return sum;
}
