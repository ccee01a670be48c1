// Edge curves on their surface from u,v curves; see curve_on_surface.h.
#include "brep/prep/curve_on_surface.h"

#include "frame/log/run_log.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/services/edge_curve_fit.h"
#include "gco/services/edge_curve_pcurves.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/surface_eval.h"
#include "platform/os/vec3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Refinement passes of the general method.
const int kCosPasses = 3;
// More samples than this mean a knot vector no edge curve has.
const size_t kCosMostSamples = 4000000;

// The distinct knots of the u,v curve, cut to its trim range.
int cos_breaks(const pcurve *uvc, std::vector<double> *breaks)
{
    std::vector<double> uniform;
    const double *knots = uvc->knots;
    // A curve without stored knots gets uniform ones. The local vector has to outlive the
    // get_uv_curve_breaks call, because knots points into it.
    if (!knots) {
        uniform.resize((size_t)gco_knot_count(uvc->npoints, uvc->degree));
        make_uniform_knots(uvc->degree, (int)uniform.size(), uniform.data());
        knots = uniform.data();
    }
    return get_uv_curve_breaks(uvc, knots, breaks);
}

// Samples per knot span: 4 for low degrees, more for high degrees of the
// curve and, on a psurface, of the surface.
int cos_samples_per_span(const pcurve *uvc, const gco_data *surface)
{
    if (uvc->degree < 4)
        return 4;
    int bracket = (uvc->degree - 2) / 2;
    if (surface->header->entity_type == PSURFACE) {
        const psurface *s = static_cast<const psurface *>(surface->entity);
        bracket += (s->degree_u + s->degree_v) / 6;
    }
    // The result is a multiple of 4, which cos_pass relies on to fit every fourth sample and still
    // land on each break. A degree 7 curve on a 3 by 3 psurface has bracket (7 - 2) / 2 = 2, plus
    // 6 / 6 = 1, so 12 samples per span.
    return 4 * std::max(1, bracket);
}

// One pass of the general method over the break points: the fitted cubic
// in *fit (replacing the last pass's), the spans to refine marked. 0, 1
// degenerate, -1 failure (reported).
int cos_pass(pcurve *uvc, gco_data *surface, double tol, int c, const std::vector<double> &breaks,
             std::vector<char> *marked, pcurve **fit)
{
    const int m = (int)breaks.size() - 1;
    const size_t n = (size_t)m * c + 1;
    // Checked before the buffers are sized, since they take 18 doubles per sample between them.
    if (n > kCosMostSamples) {
        progress_error("Error in calculation of edge curve u,v data\n");
        return -1;
    }
    std::vector<double> t(n), uvd(6 * n), uv(2 * n), S(9 * n);
    for (int s = 0; s < m; s++)
        for (int j = 0; j < c; j++)
            t[(size_t)s * c + j] = breaks[s] + (breaks[s + 1] - breaks[s]) * j / c;
    // The loop leaves out the end of the last span; it is set directly so that it equals the last
    // break without rounding.
    t[n - 1] = breaks.back();
    // Six doubles come back per sample: the u,v point in the first three and its derivative in the
    // next three, of which x and y are du and dv.
    if (eval_nurbs_pcurve_deriv(uvc, (int)n, t.data(), 0, uvd.data()) != 0) {
        progress_error("Error in calculation of edge curve u,v data\n");
        return -1;
    }
    for (size_t i = 0; i < n; i++) {
        uv[2 * i] = uvd[6 * i];
        uv[2 * i + 1] = uvd[6 * i + 1];
    }
    if (eval_gco_surface_deriv(surface, 0, (int)n, uv.data(), S.data()) != 0) {
        progress_error("Error in calculation of edge curve point data\n");
        return -1;
    }
    // Each coordinate is compared with the first sample's. The negated test makes a NaN count as
    // not collapsed, so bad values don't pass for a degenerate edge.
    bool collapsed = true;
    for (size_t i = 1; i < n && collapsed; i++)
        for (int k = 0; k < 3; k++)
            if (!(std::fabs(S[9 * i + k] - S[k]) <= tol))
                collapsed = false;
    if (collapsed)
        return 1;
    // Every fourth sample: the point and its tangent along the u,v curve.
    std::vector<double> P, T, tp;
    // S holds the point, the u derivative and the v derivative, three doubles each, so the chain
    // rule gives the tangent as Su * du + Sv * dv. Because n - 1 is a multiple of 4, the last
    // sample is among the fitted points.
    for (size_t i = 0; i < n; i += 4) {
        const double *s = &S[9 * i];
        const double du = uvd[6 * i + 3], dv = uvd[6 * i + 4];
        P.insert(P.end(), {s[0], s[1], s[2]});
        T.insert(T.end(), {s[3] * du + s[6] * dv, s[4] * du + s[7] * dv, s[5] * du + s[8] * dv});
        tp.push_back(t[i]);
    }
    // The previous pass's curve is given up only once the new samples are in hand. If the fit then
    // fails, *fit is null, so cos_general has nothing left to free.
    if (*fit)
        free_pcurve(fit);
    if (fit_cubic_through_points_tangents(P.data(), T.data(), tp.data(), (int)tp.size(), fit) != 0) {
        progress_error("Error in memory allocation\n");
        return -1;
    }
    // The samples between the fitted points, projected on the fit.
    marked->assign((size_t)m, 0);
    // A failed projection counts as an infinite distance and marks its span. With c = 4, samples 1
    // to 3 test span 0 and samples 5 to 7 test span 1.
    for (size_t i = 0; i < n; i++) {
        if (i % 4 == 0)
            continue;
        double foot[3], param = 0, dist = 0;
        if (project_point_to_pcurve(*fit, &S[9 * i], foot, &param, &dist) != 0)
            dist = HUGE_VAL;
        if (dist > tol)
            (*marked)[std::min((size_t)m - 1, i / (size_t)c)] = 1;
    }
    return 0;
}

// The general method: sampled, fitted and refined up to three passes.
int cos_general(pcurve *uvc, gco_data *surface, double tol, pcurve **out)
{
    std::vector<double> breaks;
    if (cos_breaks(uvc, &breaks) != 0) {
        progress_error("Error in calculation of edge curve u,v data\n");
        return -1;
    }
    const int c = cos_samples_per_span(uvc, surface);
    pcurve *fit = nullptr;
    std::vector<char> marked;
    // A pass that returns 1 or -1 ends the whole method and drops the fit of an earlier pass. When
    // the passes run out, the last fit made is the one handed over.
    for (int pass = 0; pass < kCosPasses; pass++) {
        const int rc = cos_pass(uvc, surface, tol, c, breaks, &marked, &fit);
        if (rc != 0) {
            if (fit)
                free_pcurve(&fit);
            return rc;
        }
        if (std::find(marked.begin(), marked.end(), 1) == marked.end())
            break;
        // Marked spans are cut into four equal parts and the others kept, so breaks stay in rising
        // order. A single marked span 0 to 1 becomes 0, 0.25, 0.5, 0.75, 1, which at c = 4 raises
        // the samples from 5 to 17.
        std::vector<double> refined{breaks[0]};
        for (size_t s = 0; s + 1 < breaks.size(); s++) {
            if (marked[s])
                for (int q = 1; q < 4; q++)
                    refined.push_back(breaks[s] + (breaks[s + 1] - breaks[s]) * q / 4);
            refined.push_back(breaks[s + 1]);
        }
        breaks.swap(refined);
    }
    *out = fit;
    return 0;
}

double cos_len2(const double *a)
{
    return a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
}

}  // namespace

// Tries the exact forms first, a plane and then an iso line, and samples the surface only when
// neither applies. The caller owns the curve returned.
int make_curve_on_surface(pcurve *uv_curve, gco_data *surface_entry, double tol, pcurve **out_curve)
{
    *out_curve = nullptr;
    if (!uv_curve || uv_curve->degree < 1 || uv_curve->npoints < uv_curve->degree + 1 || !uv_curve->points ||
        !surface_entry || !surface_entry->header || !surface_entry->entity) {
        progress_error("Error in calculation of edge curve u,v data\n");
        return -1;
    }
    if (surface_entry->header->entity_type == PLANE)
        return uv_plane_curve_to_pcurve(uv_curve, static_cast<const plane *>(surface_entry->entity), out_curve) == 0
                   ? 0
                   : -1;
    if (iso_edge_curve_to_pcurve(uv_curve, surface_entry, out_curve) == 0)
        return 0;
    // The general method writes *out_curve only on success, so a curve left by the failed iso
    // attempt has to go first.
    if (*out_curve)
        free_pcurve(out_curve);
    return cos_general(uv_curve, surface_entry, tol, out_curve);
}

// Works out one pole per point plus one next to each end, so that the interior knots can stay
// single. With two points the middle loop doesn't run and the result is one Bezier segment. The
// parameters must not decrease, as they become the knots.
int fit_cubic_through_points_tangents(const double *points, const double *tangents, const double *params, int count,
                                      pcurve **out_pcurve)
{
    *out_pcurve = nullptr;
    if (count < 2 || !points || !tangents || !params)
        return -1;
    const int n = count, np = n + 2;
    const double *Q0 = points;
    std::vector<double> poles, knots;
    try {
        // Filling with 1.0 sets the weights; set_pole writes only the first three of the four
        // doubles. The reserve covers all n + 4 knots, so the later insertions don't allocate
        // outside the try block.
        poles.assign(4 * (size_t)np, 1.0);
        knots.reserve((size_t)n + 4);
    } catch (const std::bad_alloc &) {
        return -1;
    }
    auto Q = [&](int i) { return points + 3 * i; };
    auto T = [&](int i) { return tangents + 3 * i; };
    auto set_pole = [&](int i, const double *p) {
        for (int k = 0; k < 3; k++)
            poles[4 * (size_t)i + k] = p[k] - Q0[k];
    };
    double p[3];
    set_pole(0, Q(0));
    for (int k = 0; k < 3; k++)
        p[k] = Q(0)[k] + T(0)[k] * (params[1] - params[0]) / 3;
    set_pole(1, p);
    for (int j = 1; j <= n - 2; j++) {
        const double h1 = params[j] - params[j - 1], h2 = params[j + 1] - params[j];
        double A[3], B[3], C[3], D[3];
        // A and B are the inner Bezier points of the segment arriving at Q(j), C and D those of
        // the segment leaving it.
        for (int k = 0; k < 3; k++) {
            A[k] = Q(j - 1)[k] + T(j - 1)[k] * h1 / 3;
            B[k] = Q(j)[k] - T(j)[k] * h1 / 3;
            C[k] = Q(j)[k] + T(j)[k] * h2 / 3;
            D[k] = Q(j + 1)[k] - T(j + 1)[k] * h2 / 3;
        }
        double qb[3], ba[3], qc[3], dc[3];
        sub(Q(j), B, qb);
        sub(B, A, ba);
        sub(Q(j), C, qc);
        sub(D, C, dc);
        // Leg A-B is prolonged past B and leg D-C past C, and the pole is the middle of the two
        // ends. The factor 3 replaces the ratio when a leg is too short to divide by. For points
        // 0, 1, 2 on a line with unit tangents and steps, A = 1/3 and B = 2/3 give s1 = 1, and
        // both ends meet at 1.
        const double s1 = cos_len2(ba) > 0.1 * cos_len2(qb) ? std::sqrt(cos_len2(qb) / cos_len2(ba)) : 3.0;
        const double s2 = cos_len2(dc) > 0.1 * cos_len2(qc) ? std::sqrt(cos_len2(qc) / cos_len2(dc)) : 3.0;
        for (int k = 0; k < 3; k++)
            p[k] = ((B[k] + s1 * (B[k] - A[k])) + (C[k] + s2 * (C[k] - D[k]))) / 2;
        set_pole(j + 1, p);
    }
    for (int k = 0; k < 3; k++)
        p[k] = Q(n - 1)[k] - T(n - 1)[k] * (params[n - 1] - params[n - 2]) / 3;
    set_pole(n, p);
    set_pole(n + 1, Q(n - 1));
    knots.insert(knots.end(), {0.0, 0.0, 0.0});
    for (int i = 1; i < n; i++)
        knots.push_back(params[i] - params[0]);
    knots.push_back(knots.back());
    knots.push_back(knots.back());
    const double range[2] = {0.0, params[n - 1] - params[0]};
    *out_pcurve = create_pcurve(702, 3, np, poles.data(), knots.data(), Q0, 0, range, 0, 0, 0, 0, 0);
    return *out_pcurve ? 0 : -1;
}
