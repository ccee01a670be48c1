// Pcurve evaluation on caller-chosen knot spans.
#include "geometry/kernels/pcurve_span_eval.h"

#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/kernels/bspline_basis.h"
#include "geometry/kernels/pcurve_sample_search.h"

#include "gco/records/rec_pcurve.h"
#include <cstdlib>

// Turns each parameter into a point and first derivative by settling on one knot span, filling the
// basis table for it and combining the poles that span selects. The table is reused from one
// parameter to the next, and the loop ends at the first failure, so later outputs stay unwritten.
int eval_nurbs_pcurve_at_spans(pcurve *pc, int n, const double *params, int mode, const int *spans, int use_spans,
                               double *out)
{
    if (!pc)
        return -1;
    int p, np, nk, rational;
    double *poles, *weights, *T;
    if (unpack_pcurve_poles(pc, 1, &p, &np, &nk, &rational, &poles, &weights, &T) != 0)
        return -1;
    if (pcurve_weights_all_equal(pc))
        rational = 0;
    double t0 = 0.0, t1 = 1.0;
    if (mode == 1)
        get_pcurve_extents(pc, &t0, &t1);
    int status = 0, span = -1;
    for (int i = 0; i < n && status == 0; i++) {
        const double t = (mode == 1) ? t0 + params[i] * (t1 - t0) : params[i];
        if (use_spans) {
            span = spans[i];
            // A span is named by its first pole and uses p + 1 poles, so the last one is np - 1 -
            // p: degree 3 with 6 poles allows 0 to 2.
            if (span < 0 || span > np - 1 - p) {
                status = -1;
                break;
            }
        } else if (find_knot_span(nk, p, pc->knots, t, &span) != 0) {
            status = -1;
            break;
        }
        eval_bspline_basis_derivs(p, pc->knots, t, 1, span, T);
        status = eval_rational_derivatives(poles, weights, p, rational, 3, 1, T, span, pc->origin, out + 6 * (size_t)i);
    }
    std::free(poles);
    return status;
}
