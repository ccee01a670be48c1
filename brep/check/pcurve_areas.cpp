// Signed areas of pcurves in their first two coordinates.
#include "brep/check/pcurve_areas.h"

#include "geometry/entity_ops/curve_eval.h"

#include "gco/records/rec_pcurve.h"

#include <vector>

// Samples the curve at even parameter steps and adds up the trapezoids between neighbouring
// points, so the result is twice the signed area of the sampled polyline, not of the exact curve.
int calc_pcurve_2d_area(const pcurve *pc, int mode, double *area)
{
    if (!pc || !pc->points || !pc->knots || pc->npoints < 2 || pc->degree < 1)
        return -1;
    double t0 = pc->knots[0], t1 = pc->knots[pc->npoints + pc->degree - 2];
    if (pc->trim == 1) {
        t0 = pc->trim_start;
        t1 = pc->trim_end;
    }
    // 166 poles give 3 * 166 + 2 = 500, so the cap joins on without a jump; two poles give 8
    // samples, so n - 1 is never zero.
    const int n = pc->npoints < 167 ? 3 * pc->npoints + 2 : 500;
    std::vector<double> params(n), points(3 * n);
    for (int i = 0; i < n; i++)
        params[i] = t0 + (t1 - t0) * i / (n - 1);
    // Rounding in the steps could leave the last sample a hair off the range end.
    params[n - 1] = t1;
    if (eval_pcurve_at_params(pc, n, params.data(), 0, points.data()) != 0)
        return -1;
    double sum = 0.0;
    for (int i = 1; i < n; i++) {
        const double *p = &points[3 * (i - 1)], *q = &points[3 * i];
        if (mode == 2)
            sum += (q[1] - p[1]) * (p[0] + q[0]);
        else
            sum += (q[0] - p[0]) * (p[1] + q[1]);
    }
    *area = sum;
    return 0;
}

int calc_pcurve_uv_area(const pcurve *pc, double *area)
{
    return calc_pcurve_2d_area(pc, 1, area);
}
