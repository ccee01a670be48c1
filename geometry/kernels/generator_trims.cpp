// Generator curve ranges.
#include "geometry/kernels/generator_trims.h"

#include "geometry/entity_ops/pcurve_trims.h"

#include "frame/run/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_swept.h"

int get_generator_extents(const generator *g, double *start, double *end)
{
    const int type = g ? g->type : 0;
    if (g && g->curve) {
        switch (type) {
        case 2: {
            const conic *c = static_cast<const conic *>(g->curve);
            *start = c->start_angle;
            *end = c->end_angle;
            return 0;
        }
        case 3:
            *start = 0.0;
            *end = 1.0;
            return 0;
        case 6:
            get_pcurve_extents(static_cast<const pcurve *>(g->curve), start, end);
            return 0;
        default:
            break;
        }
    }
    progress_error("Error in definition of generator extents");
    progress_error("- unsupported generator curve type %d\n", type);
    return -1;
}
