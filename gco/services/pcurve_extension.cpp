// Extension of a pcurve entry to a point beyond one of its ends.
#include "gco/services/pcurve_extension.h"

#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/shared_types.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/pcurve_trims.h"

#include "geometry/kernels/knot_insertion.h"
#include "gco/records/pcurve_cache.h"
#include "platform/os/vec3.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Continues the end span (dir +1) or the start span (dir -1) of a clamped
// form 'n' curve to the parameter t beyond it: the span's boundary knot is
// raised to full multiplicity, so that the span's poles are its Bezier
// form, and the Bezier piece is carried on to t by de Casteljau's scheme
// (in homogeneous form for a rational curve). The curve keeps its shape
// and parametrisation; its knot range reaches t. 0, or -1 unchanged.
int extrapolate_pcurve_span(pcurve *pc, double t, int dir)
{
    const int p = pc->degree, n0 = pc->npoints;
    const int nk0 = gco_knot_count(n0, p);
    if (pc->form != 'n' || !pc->knots || p < 1 || n0 < p + 1)
        return -1;
    const double *K = pc->knots;
    const double R = K[nk0 - 1] - K[0];
    const double end = dir > 0 ? K[nk0 - 1] : K[0];
    // The end must be clamped: its last p stored knots equal.
    for (int i = 0; i < p; i++) {
        const double k = dir > 0 ? K[nk0 - 1 - i] : K[i];
        if (std::fabs(k - end) > 1e-12 * (R > 0 ? R : 1.0))
            return -1;
    }
    const double inner = dir > 0 ? K[nk0 - 1 - p] : K[p];
    if (!(std::fabs(end - inner) > 0) || (dir > 0 ? t <= end : t >= end))
        return -1;
    int mult = 0;
    for (int i = 0; i < nk0; i++)
        if (std::fabs(K[i] - inner) <= 1e-7 * R)
            mult++;
    const int extra = mult < p ? p - mult : 0;
    std::vector<double> poles(3 * size_t(n0 + extra)), w(size_t(n0 + extra)), knots(size_t(nk0 + extra));
    for (int i = 0; i < n0; i++) {
        for (int k = 0; k < 3; k++)
            poles[3 * i + k] = pc->points[4 * i + k];
        w[i] = pc->rational > 0 ? pc->points[4 * i + 3] : 1.0;
    }
    std::copy(K, K + nk0, knots.begin());
    int n = n0;
    if (extra > 0)
        insert_knot(poles.data(), &n, p, knots.data(), 1, w.data(), 3, inner, extra);
    const int nk = gco_knot_count(n, p);
    // The span's Bezier poles, homogeneous, from the inner knot outwards.
    std::vector<double> Q(4 * size_t(p + 1));
    for (int j = 0; j <= p; j++) {
        const int i = dir > 0 ? n - 1 - p + j : p - j;
        for (int k = 0; k < 3; k++)
            Q[4 * j + k] = poles[3 * i + k] * w[i];
        Q[4 * j + 3] = w[i];
    }
    const double s = (t - inner) / (end - inner);
    std::vector<double> L(4 * size_t(p + 1));
    for (int k = 0; k < 4; k++)
        L[k] = Q[k];
    for (int r = 1; r <= p; r++) {
        for (int j = 0; j + r <= p; j++)
            for (int k = 0; k < 4; k++)
                Q[4 * j + k] = (1 - s) * Q[4 * j + k] + s * Q[4 * (j + 1) + k];
        for (int k = 0; k < 4; k++)
            L[4 * r + k] = Q[k];
    }
    for (int j = 0; j <= p; j++)
        if (!(L[4 * j + 3] > 0))
            return -1;
    double *pts = static_cast<double *>(malloc(sizeof(double) * 4 * size_t(n)));
    double *kn = static_cast<double *>(malloc(sizeof(double) * size_t(nk)));
    if (!pts || !kn || n > INT16_MAX) {
        free(pts);
        free(kn);
        return -1;
    }
    for (int i = 0; i < n; i++) {
        for (int k = 0; k < 3; k++)
            pts[4 * i + k] = poles[3 * i + k];
        pts[4 * i + 3] = w[i];
    }
    for (int j = 0; j <= p; j++) {
        const int i = dir > 0 ? n - 1 - p + j : p - j;
        for (int k = 0; k < 3; k++)
            pts[4 * i + k] = L[4 * j + k] / L[4 * j + 3];
        pts[4 * i + 3] = pc->rational > 0 ? L[4 * j + 3] : 1.0;
    }
    for (int i = 0; i < nk; i++)
        kn[i] = knots[i];
    for (int i = 0; i < p; i++)
        kn[dir > 0 ? nk - 1 - i : i] = t;
    drop_pcurve_points(pc);
    drop_pcurve_knots(pc);
    pc->points = pts;
    pc->knots = kn;
    pc->npoints = static_cast<int16_t>(n);
    free_pcurve_cache(&pc->cache);
    return 0;
}

// Up to three tries on copies: the end moved out by half a step, then by
// growing steps (dir +1 the end, -1 the start).
int extend_by_tries(gco_data &entry, const double P[3], double s, double e, double o, int dir, double *param,
                    double *dist)
{
    pcurve *pc = static_cast<pcurve *>(entry.entity);
    for (int attempt = 0; attempt < 3; attempt++) {
        pcurve *copy = copy_pcurve(&pc);
        if (!copy)
            return -1;
        // Past the knot range the end span is continued first; the trim
        // then cuts within it.
        const double target = dir > 0 ? e + 0.5 * o : s - 0.5 * o;
        const int nk = gco_knot_count(copy->npoints, copy->degree);
        const bool beyond = copy->knots && (dir > 0 ? target > copy->knots[nk - 1] : target < copy->knots[0]);
        copy->trim = 1;
        copy->trim_start = dir > 0 ? s : target;
        copy->trim_end = dir > 0 ? target : e;
        if ((beyond && extrapolate_pcurve_span(copy, target, dir) != 0) || apply_pcurve_trim(&copy) != 0) {
            free_pcurve(&copy);
            return -1;
        }
        double foot[3], t = 0, d = 0;
        if (project_point_to_pcurve(copy, P, foot, &t, &d) == 0) {
            free_pcurve(&pc);
            entry.entity = copy;
            *param = t;
            *dist = d;
            return 0;
        }
        free_pcurve(&copy);
        if (dir > 0)
            e += 0.5 * o;
        else
            s -= 0.5 * o;
        o *= 1.5;
    }
    return -1;
}

}  // namespace

int extend_pcurve_to_point(gco_data *entries, int index, const double point[3], double *param, double *dist)
{
    if (!entries || index < 0 || !entries[index].header || !entries[index].entity ||
        entries[index].header->entity_type != PCURVE)
        return -1;
    pcurve *pc = static_cast<pcurve *>(entries[index].entity);
    const int n = pc->npoints, p = pc->degree;
    if (!pc->knots || p < 1 || n < 2 || gco_knot_count(n, p) < 2)
        return -1;
    const double ends[2] = {0.0, 1.0};
    double D[12];
    if (eval_pcurve_deriv(pc, 2, ends, 1, D) != 0)
        return -1;
    double s = 0, e = 0;
    get_pcurve_extents(pc, &s, &e);
    const double *S = D, *T0 = D + 3, *E = D + 6, *T1 = D + 9;
    const double PS[3] = {point[0] - S[0], point[1] - S[1], point[2] - S[2]};
    const double PE[3] = {point[0] - E[0], point[1] - E[1], point[2] - E[2]};
    const double m = dot(PS, T0), a = dot(PE, T1);
    const double t0 = dot(T0, T0), t1 = dot(T1, T1);
    if (m > 0 && a > 0 && t1 > 1e-5) {
        const double o = pc->knots[n - 1] - pc->knots[n - 2];
        if (!(o > 0) || a / t1 > 3 * o)
            return -1;
        return extend_by_tries(entries[index], point, s, e, o, 1, param, dist);
    }
    if (m < 0 && a < 0 && t0 > 1e-5) {
        const double o = pc->knots[p] - pc->knots[p - 1];
        if (!(o > 0) || std::fabs(m / t0) > 3 * o)
            return -1;
        return extend_by_tries(entries[index], point, s, e, o, -1, param, dist);
    }
    return -1;
}
