// The sweep frame of a vase; see sweep_frame.h.
#include "brep/primitives/sweep_frame.h"

#include "gco/records/rec_psol.h"
#include "gco/records/record_vectors.h"

// Builds e1 from the contour plane's vectors at plane[3] and plane[6], then e2 from the axis
// direction and e1, so the order of the two products is fixed.
int set_sweep_frame(const prswp *vase, double e2[3], double e1[3])
{
    for (int i = 0; i < 3; i++)
        e1[i] = e2[i] = 0;
    if (vase == nullptr || vase->contour == nullptr)
        return -1;
    const double *plane = vase->contour->plane;
    if (util_unit_cross_product(plane + 3, plane + 6, e1, 1e-11) != 0)
        return -1;
    if (util_unit_cross_product(vase->axis_dir, e1, e2, 1e-11) != 0) {
        // e1 was already filled, so it is zeroed again.
        for (int i = 0; i < 3; i++)
            e1[i] = 0;
        return -1;
    }
    return 0;
}
