// Closure of conics and pcurves.
#include "geometry/entity_ops/curve_closure.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/shared_types.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {

// 1 when a and b differ by more than tau in some coordinate.
int apart(const double *a, const double *b, double tau)
{
    // The test is per coordinate, not by distance, so two points that count as together can still
    // be up to tau times the square root of 3 apart. A difference of exactly tau is together.
    for (int x = 0; x < 3; x++)
        if (std::fabs(a[x] - b[x]) > tau)
            return 1;
    return 0;
}

}  // namespace

void check_conic_closed(const conic *c, int *closed, double range[2])
{
    // The range is given for every type, also for those that can never be closed.
    range[0] = c->start_angle;
    range[1] = c->end_angle;
    *closed =
        (c->type == 'a' || c->type == 'e') && std::fabs(std::fabs(c->end_angle - c->start_angle) - QX_TWO_PI) < 1e-5;
}

int check_pcurve_closed(pcurve *pc, int *closed, double range[2])
{
    *closed = 0;
    // Filled before any early return, so the caller has the range even when the curve is reported
    // open.
    get_pcurve_extents(pc, &range[0], &range[1]);
    if (!pc->points || pc->npoints <= 2)
        return 0;
    if (pc->trim == 1) {
        const double params[3] = {0.0, 0.5, 1.0};
        double P[9];
        // A failed evaluation also returns 0 and leaves the curve open, so the caller cannot tell
        // the two cases apart.
        if (eval_pcurve(pc, 3, params, 1, P) != 0)
            return 0;
        double tau = 0.001;
        // The ends are tested before the middle at each tolerance. With ends 0.00005 apart and the
        // middle 0.0004 from the start, 0.001 decides nothing and 0.0001 gives closed.
        for (int attempt = 0; attempt < 4; attempt++, tau /= 10.0) {
            if (apart(P, P + 6, tau))
                return 0;
            if (apart(P, P + 3, tau)) {
                *closed = 1;
                return 0;
            }
        }
        // Start, middle and end still agree at the last tolerance, 1e-6, so the curve stays open.
        return 0;
    }
    const int n = pc->npoints;
    const double *first = pc->points, *last = pc->points + GCO_POLE_SIZE * (n - 1);
    double tau = 0.001;
    for (int attempt = 0; attempt < 4; attempt++, tau /= 10.0) {
        if (apart(first, last, tau))
            return 0;
        for (int i = 1; i <= n - 2; i++)
            if (apart(pc->points + GCO_POLE_SIZE * i, last, tau)) {
                *closed = 1;
                return 0;
            }
    }
    return 0;
}
