// Degenerate end spans of pcurves, and two curves compared at a point.
#include "parasolid/geometry/ps_curve_services.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"

#include <cmath>

namespace {

// The measure of the first span of poles P (four values each) with knots
// K, read forwards (step 1) or from the end (step -1).
double span_measure(const pcurve *p, int n, int at_end)
{
    // A pcurve stores n + d - 1 knots, without the extra one at each end that the kernel wants.
    // The two lambdas mirror the indices, so one formula serves both ends.
    int d = p->degree, m = n + d - 1;
    auto pole = [&](int i) { return p->points + 4 * (at_end ? n - 1 - i : i); };
    auto knot = [&](int i) { return p->knots[at_end ? m - 1 - i : i]; };
    const double *p0 = pole(0), *p1 = pole(1);
    double v[3];
    if (d < 2) {
        for (int j = 0; j < 3; j++)
            v[j] = p1[j] - p0[j];
    } else {
        // For degree 3 with knots 0 0 0 1 2 2 2, the start gives num 1 and den 2, so b is 0.5.
        // Read from the end, both differences are negative, their signs cancel and b is 0.5 again.
        // The third pole exists because the caller stops at degree + 1 poles.
        const double *p2 = pole(2);
        double num = knot(d) - knot(0), den = knot(d + 1) - knot(0), b = num;
        if (std::fabs(den) < 1e-10)
            progress_debug("ERROR: pcurve denom is zero\n");
        else
            b = num / den;
        for (int j = 0; j < 3; j++)
            v[j] = (1 - b) * (1 - b) * (p1[j] - p0[j]) + (d - 1) * b * (p2[j] - p0[j]);
    }
    // This is a squared length, so it has to be compared with a squared tolerance.
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
}

// Removes pole `pole` and knot `knot` by moving the later ones down.
void remove_pole_and_knot(pcurve *p, int n, int pole, int knot)
{
    // Only the contents move: the arrays keep their size and npoints is left alone, so the caller
    // has to count n down. Slots beyond the new counts hold stale values.
    int m = n + p->degree - 1;
    for (int i = pole; i < n - 1; i++)
        for (int j = 0; j < 4; j++)
            p->points[4 * i + j] = p->points[4 * (i + 1) + j];
    for (int i = knot; i < m - 1; i++)
        p->knots[i] = p->knots[i + 1];
}

}  // namespace

int remove_degenerate_pcurve_end_spans(pcurve *p, double tol)
{
    if (p == nullptr || p->ent_type != 6)
        return -1;
    if (p->form != 'n' || p->knots == nullptr || p->points == nullptr)
        return 0;
    int d = p->degree, n = p->npoints, removed = 0;
    // Taking a pole away changes the first or last span, which may then be degenerate in turn,
    // hence further passes.
    for (int pass = 0; pass < d; pass++) {
        int before = removed;
        for (int at_end = 0; at_end < 2; at_end++) {
            // A curve needs at least degree + 1 poles. The test is repeated for each end because
            // the start may just have used up the last spare pole.
            if (n <= d + 1)
                break;
            if (!(tol * tol > span_measure(p, n, at_end)))
                continue;
            int m = n + d - 1;
            // The end poles themselves stay, so the curve keeps its end points. With degree 3, 5
            // poles and 7 knots, the end loses pole 3 and knot 3, and the start would lose pole 1
            // and knot 3.
            if (at_end)
                remove_pole_and_knot(p, n, n - 2, m - 1 - d);
            else
                remove_pole_and_knot(p, n, 1, d);
            n--;
            removed++;
        }
        if (removed == before)
            break;
    }
    if (removed == 0)
        return 0;
    p->npoints = static_cast<int16_t>(n);
    // An untrimmed curve's trim range is its whole knot range, so it is set again from the first
    // and last remaining knots. A trimmed curve keeps its own range.
    if (!p->trim) {
        p->trim_start = p->knots[0];
        p->trim_end = p->knots[n + d - 2];
    }
    return 1;
}

int compare_curves_at_point(gco_data *entries, int curve_a, int curve_b, double t, int sense_a, int sense_b,
                            double point_a[6], double point_b[6], double *cos_out, double *dist_out, double *t_b)
{
    if (eval_gco_curve_deriv(entries, curve_a, 1, &t, 0, point_a) != 0)
        return -1;
    double foot[3], dist = 0;
    // The projection supplies the parameter on curve b, since the two curves need not share a
    // parametrisation. It must run before b is evaluated.
    if (project_point_to_gco_curve(entries, curve_b, point_a, foot, t_b, &dist) != 0)
        return -1;
    if (eval_gco_curve_deriv(entries, curve_b, 1, t_b, 0, point_b) != 0)
        return -1;
    const double *ta = point_a + 3, *tb = point_b + 3;
    double aa = ta[0] * ta[0] + ta[1] * ta[1] + ta[2] * ta[2];
    double bb = tb[0] * tb[0] + tb[1] * tb[1] + tb[2] * tb[2];
    // A tangent of almost no length has no direction, and dividing by it would give a meaningless
    // cosine. cos_out and dist_out are not written in that case, though the points and t_b already
    // are.
    if (aa < 1e-10 || bb < 1e-10)
        return -1;
    double ab = ta[0] * tb[0] + ta[1] * tb[1] + ta[2] * tb[2];
    // Senses come from the store as whole numbers: only their signs count
    // (their product of two damaged values would overflow).
    auto sign = [](int s) { return s > 0 ? 1.0 : s < 0 ? -1.0 : 0.0; };
    *cos_out = sign(sense_a) * sign(sense_b) * ab / std::sqrt(aa * bb);
    double g[3] = {point_b[0] - point_a[0], point_b[1] - point_a[1], point_b[2] - point_a[2]};
    *dist_out = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
    return 0;
}
