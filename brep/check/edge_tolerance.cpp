// Edge tolerance: the edge curve sampled by its knot structure, the samples
// projected onto each face's surface, and the gaps, the meeting type and
// the form on each surface read off the feet.
#include "brep/check/edge_tolerance.h"

#include "brep/split/uv_unwrap.h"
#include "brep/split/point_list_normals.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/distinct_knots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/record_vectors.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_trims.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

int et_entry_type(gco_data *entries, int id)
{
    return entries[id].header ? entries[id].header->entity_type : -1;
}

// The sample parameters of the curve: degree + 1 a knot span of a pcurve
// (about half that for a long curve without repeated knots), ten over any
// other curve, just inside both ends, cut to range when it is given.
int et_sample_params(gco_data *entries, int curve, const double range[2], std::vector<double> &params)
{
    std::vector<double> knots;
    int f = 10;
    if (et_entry_type(entries, curve) == PCURVE) {
        const pcurve *pc = static_cast<const pcurve *>(entries[curve].entity);
        if (!pc || !pc->knots || pc->degree < 1)
            return -1;
        int count = 0;
        double *distinct = nullptr;
        if (get_distinct_knots(pc->knots, pc->npoints + pc->degree - 1, pc->degree, &count, &distinct) != 0)
            return -1;
        knots.assign(distinct, distinct + count);
        std::free(distinct);
        f = pc->degree + 1;
        if (count > 5 && count + pc->degree == pc->npoints + 1)
            f = (pc->degree + 2) / 2;
    } else {
        double t0, t1;
        if (get_gco_curve_extents(entries, curve, &t0, &t1) != 0)
            return -1;
        knots = {t0, t1};
    }
    if (knots.size() < 2 || f < 1)
        return -1;
    const int n = static_cast<int>(knots.size()) - 1;
    params.clear();
    const double s0 = 0.9999 * knots[0] + 0.0001 * knots[1];
    params.push_back(s0);
    params.push_back(s0 + (knots[1] - s0) / (3.0 * f));
    double o = 0.0;
    for (int i = 1; i <= n; i++) {
        o = (knots[i] - (i == 1 ? s0 : knots[i - 1])) / f;
        for (int j = 1; j < f; j++)
            params.push_back(params.back() + o);
        params.push_back(knots[i]);
    }
    params.back() = params[params.size() - 2] + 0.666 * o;
    params.push_back(0.9999 * knots[n] + 0.0001 * knots[n - 1]);
    if (range && range[1] > range[0]) {
        if (range[0] > params.front()) {
            std::vector<double> cut{range[0]};
            for (double t : params)
                if (t > range[0])
                    cut.push_back(t);
            params.swap(cut);
        }
        if (range[1] < params.back()) {
            while (!params.empty() && params.back() >= range[1])
                params.pop_back();
            params.push_back(range[1]);
        }
    }
    return params.size() < 2 ? -1 : 0;
}

// A normal at sample i from the nearest neighbour whose partials give one:
// the surface's own normal on the way there, else the neighbour's.
int et_fallback_normal(gco_data *entries, int s, const double *S9, const double *uv, int i, int m, double normal[3])
{
    double nj[3];
    int j = -1;
    if (i == 0) {
        for (int k = 1; k < m && j < 0; k++)
            if (util_unit_cross_product(S9 + 9 * k + 3, S9 + 9 * k + 6, nj, 1e-8) == 0)
                j = k;
    } else {
        for (int k = i - 1; k >= 0 && j < 0; k--)
            if (util_unit_cross_product(S9 + 9 * k + 3, S9 + 9 * k + 6, nj, 1e-8) == 0)
                j = k;
    }
    if (j < 0)
        return -1;
    for (int step = 1; step <= 9; step++) {
        const double w = 0.1 * step;
        const double at[2] = {uv[2 * i] + w * (uv[2 * j] - uv[2 * i]),
                              uv[2 * i + 1] + w * (uv[2 * j + 1] - uv[2 * i + 1])};
        if (eval_gco_surface_unit_normal(entries, s, at, normal) == 0)
            return 0;
    }
    for (int k = 0; k < 3; k++)
        normal[k] = nj[k];
    return 0;
}

int et_normal(gco_data *entries, int s, const double *S9, const double *uv, int i, int m, double normal[3])
{
    if (util_unit_cross_product(S9 + 9 * i + 3, S9 + 9 * i + 6, normal, 1e-8) == 0)
        return 0;
    if (eval_gco_surface_unit_normal(entries, s, uv + 2 * i, normal) == 0)
        return 0;
    return et_fallback_normal(entries, s, S9, uv, i, m, normal);
}

// Which box sides and iso lines every sample follows within x in u and y
// in v: holds[0..5] for u min, u max, v min, v max, u iso, v iso. A sample
// whose u (free[2 i]) or v (free[2 i + 1]) may be anything, because the
// surface collapses there, is not judged in that parameter.
void et_iso_position(const double *uv, const unsigned char *free, int n, const double box[4], double x, double y,
                     int holds[6], double values[6])
{
    const double side[4] = {box[0], box[2], box[1], box[3]};
    const double tol[4] = {x, x, y, y};
    int any = 0;
    for (int k = 0; k < 4; k++) {
        const int c = k < 2 ? 0 : 1;
        holds[k] = 1;
        for (int i = 0; i < n && holds[k]; i++)
            if (!free[2 * i + c] && std::fabs(uv[2 * i + c] - side[k]) > tol[k])
                holds[k] = 0;
        values[k] = side[k];
        any |= holds[k];
    }
    holds[4] = holds[5] = 0;
    values[4] = values[5] = 0.0;
    if (any)
        return;
    for (int c = 0; c < 2; c++) {
        const double t = c == 0 ? x : y;
        int first = -1, on = 1, judged = 0;
        double mean = 0.0;
        for (int i = 0; i < n && on; i++) {
            if (free[2 * i + c])
                continue;
            if (first < 0)
                first = i;
            if (std::fabs(uv[2 * i + c] - uv[2 * first + c]) > 2 * t)
                on = 0;
            mean += uv[2 * i + c];
            judged++;
        }
        if (judged == 0)
            on = 0;
        else
            mean /= judged;
        for (int i = 0; i < n && on; i++)
            if (!free[2 * i + c] && std::fabs(uv[2 * i + c] - mean) > t)
                on = 0;
        holds[4 + c] = on;
        values[4 + c] = mean;
    }
}

// The pairs the collapse test below asks (six a sample: the box's u side,
// middle and other side at the sample's v, then its v sides and middle at
// the sample's u) and their points, kept for the form's confirmation.
struct et_collapse_points {
    std::vector<double> at, P;
    bool evaluated = false;
};

// Marks the samples at which the surface collapses along u (free[2 i]) or
// v (free[2 i + 1]): the points at both ends and the middle of the box in
// that parameter lie within tol of each other, as at a sphere's pole. The
// foot's parameter there is any; its side says nothing of the edge. Where
// the surface cannot be evaluated no sample is marked.
void et_collapsed_samples(gco_data *entries, int s, const double *uv, int n, const double box[4], double tol,
                          unsigned char *free, et_collapse_points &cp)
{
    std::fill(free, free + 2 * static_cast<size_t>(n), static_cast<unsigned char>(0));
    std::vector<double> &at = cp.at, &P = cp.P;
    at.resize(12 * static_cast<size_t>(n));
    P.resize(18 * static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        const double u = uv[2 * i], v = uv[2 * i + 1];
        const double us[3] = {box[0], 0.5 * (box[0] + box[2]), box[2]};
        const double vs[3] = {box[1], 0.5 * (box[1] + box[3]), box[3]};
        for (int j = 0; j < 3; j++) {
            at[12 * i + 2 * j] = us[j], at[12 * i + 2 * j + 1] = v;
            at[12 * i + 6 + 2 * j] = u, at[12 * i + 6 + 2 * j + 1] = vs[j];
        }
    }
    if (eval_gco_surface(entries, s, 6 * n, at.data(), P.data()) != 0)
        return;
    cp.evaluated = true;
    for (int i = 0; i < n; i++)
        for (int c = 0; c < 2; c++) {
            const double *Q = P.data() + 18 * i + 9 * c;
            double far = 0.0;
            for (int a = 0; a < 3; a++)
                for (int b = a + 1; b < 3; b++) {
                    double d2 = 0.0;
                    for (int k = 0; k < 3; k++)
                        d2 += (Q[3 * a + k] - Q[3 * b + k]) * (Q[3 * a + k] - Q[3 * b + k]);
                    far = std::max(far, d2);
                }
            free[2 * i + c] = far <= tol * tol ? 1 : 0;
        }
}

// The points of the pairs at of a box side's form (1 to 4) when the
// collapse test asked each of them, as the same pair of its sample, at the
// same bases on a psurface: those points are the ones an evaluation of at
// would give. False when any pair's bases differ, or on another surface.
bool et_side_points_kept(gco_data *entries, int s, const double *at, int n, int form, const et_collapse_points &cp,
                         double *P)
{
    if (!cp.evaluated || form < 1 || form > 4 || cp.at.size() != 12 * static_cast<size_t>(n))
        return false;
    // The twin of sample i is pair 6 i + j of the test's list.
    const int j = form == 1 ? 0 : form == 2 ? 2 : form == 3 ? 3 : 5;
    std::vector<double> mine(2 * static_cast<size_t>(n)), theirs(12 * static_cast<size_t>(n));
    if (gco_psurface_point_bases(entries, s, n, at, mine.data()) != 0 ||
        gco_psurface_point_bases(entries, s, 6 * n, cp.at.data(), theirs.data()) != 0)
        return false;
    for (int i = 0; i < n; i++) {
        const size_t t = 6 * static_cast<size_t>(i) + j;
        if (std::memcmp(&at[2 * i], &cp.at[2 * t], 2 * sizeof(double)) != 0 ||
            std::memcmp(&mine[2 * i], &theirs[2 * t], 2 * sizeof(double)) != 0)
            return false;
    }
    for (int i = 0; i < n; i++)
        std::copy(&cp.P[3 * (6 * static_cast<size_t>(i) + j)], &cp.P[3 * (6 * static_cast<size_t>(i) + j)] + 3,
                  P + 3 * i);
    return true;
}

// Whether the surface at the (u, v) the form implies stays within tol of
// every curve point.
int et_form_confirmed(gco_data *entries, int s, const double *C, const double *uv, int n, int form, double value,
                      const double box[4], double tol, const et_collapse_points &cp)
{
    std::vector<double> at(2 * static_cast<size_t>(n)), P(3 * static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        double u = uv[2 * i], v = uv[2 * i + 1];
        switch (form) {
        case 1:
            u = box[0];
            break;
        case 2:
            u = box[2];
            break;
        case 3:
            v = box[1];
            break;
        case 4:
            v = box[3];
            break;
        case 5:
            u = value;
            break;
        case 6:
            v = value;
            break;
        default:
            break;
        }
        at[2 * i] = u;
        at[2 * i + 1] = v;
    }
    if (!et_side_points_kept(entries, s, at.data(), n, form, cp, P.data()) &&
        eval_gco_surface(entries, s, n, at.data(), P.data()) != 0)
        return 0;
    for (int i = 0; i < n; i++) {
        const double dx = P[3 * i] - C[3 * i], dy = P[3 * i + 1] - C[3 * i + 1], dz = P[3 * i + 2] - C[3 * i + 2];
        if (dx * dx + dy * dy + dz * dz > tol * tol)
            return 0;
    }
    return 1;
}

int et_single(const int holds[6], int *form)
{
    int count = 0;
    for (int k = 0; k < 6; k++)
        if (holds[k]) {
            count++;
            *form = k + 1;
        }
    return count;
}

}  // namespace

int classify_edge_form(gco_data *entries, int s, const double *C, const double *uv, int n, const double box[4],
                       double tol, int *form, double *value)
{
    *form = 0;
    *value = 0.0;
    if (et_entry_type(entries, s) == PLANE || n < 1)
        return 0;
    const double du = box[2] - box[0], dv = box[3] - box[1];
    double x, y;
    if (et_entry_type(entries, s) == PSURFACE) {
        x = 0.001 * du;
        y = 0.001 * dv;
    } else {
        x = std::min(1e-4 * std::fabs(du), 0.001);
        y = std::min(1e-4 * std::fabs(dv), 0.001);
    }
    int holds[6];
    double values[6];
    std::vector<unsigned char> free(2 * static_cast<size_t>(n));
    et_collapse_points cp;
    et_collapsed_samples(entries, s, uv, n, box, tol, free.data(), cp);
    et_iso_position(uv, free.data(), n, box, x, y, holds, values);
    int found = 0;
    int count = et_single(holds, &found);
    if (count == 0) {
        et_iso_position(uv, free.data(), n, box, 20 * x, 20 * y, holds, values);
        count = et_single(holds, &found);
        if (count != 1)
            return 0;
    } else if (count > 1) {
        return 0;
    }
    const double found_value = values[found - 1];
    if (found == 6) {
        // A v iso line near a v side of the box may be that side.
        const int side = std::fabs(found_value - box[1]) <= std::fabs(box[3] - found_value) ? 3 : 4;
        if (et_form_confirmed(entries, s, C, uv, n, side, 0.0, box, tol, cp)) {
            *form = side;
            *value = side == 3 ? box[1] : box[3];
            return 0;
        }
    }
    if (et_form_confirmed(entries, s, C, uv, n, found, found_value, box, tol, cp)) {
        *form = found;
        *value = found_value;
    }
    return 0;
}

int calc_edge_tolerance(gco_data *entries, int curve, int a, int b, const double range[2], edge_tolerance_result *out)
{
    const int nsurf = b >= 0 ? 2 : 1;
    const int surf[2] = {a, b};
    int closed[2][2] = {{0, 0}, {0, 0}};
    double box[2][4] = {{0, 0, 1, 1}, {0, 0, 1, 1}};
    for (int k = 0; k < nsurf; k++)
        if (check_gco_surface_closed(entries, surf[k], &closed[k][0], &closed[k][1], box[k]) != 0) {
            get_gco_surface_extents(entries, surf[k], box[k]);
            closed[k][0] = closed[k][1] = 0;
        }
    std::vector<double> params;
    if (et_sample_params(entries, curve, range, params) != 0)
        return -1;
    const int m = static_cast<int>(params.size());
    std::vector<double> CD, C, S9[2], uv[2];
    try {
        CD.resize(6 * static_cast<size_t>(m));
        C.resize(3 * static_cast<size_t>(m));
        for (int k = 0; k < nsurf; k++) {
            S9[k].resize(9 * static_cast<size_t>(m));
            uv[k].resize(2 * static_cast<size_t>(m));
        }
    } catch (const std::bad_alloc &) {
        return 10;
    }
    if (eval_gco_curve_deriv(entries, curve, m, params.data(), 0, CD.data()) != 0)
        return -1;
    for (int i = 0; i < m; i++)
        for (int c = 0; c < 3; c++)
            C[3 * i + c] = CD[6 * i + c];
    for (int k = 0; k < nsurf; k++) {
        if (define_point_list_normals_mid(C.data(), m, entries, surf[k], 1e-8, S9[k].data(), uv[k].data()) != 0)
            return -1;
        if (closed[k][0] || closed[k][1])
            unwrap_uv_points_periodic(uv[k].data(), m, closed[k][0], closed[k][1], box[k]);
    }

    edge_tolerance_result r{};
    r.type = EDGE_ONE_FACE;
    if (nsurf == 2) {
        for (int i = 0; i < m; i++) {
            double nA[3], nB[3];
            if (et_normal(entries, a, S9[0].data(), uv[0].data(), i, m, nA) != 0 ||
                et_normal(entries, b, S9[1].data(), uv[1].data(), i, m, nB) != 0)
                return i == 0 ? 1 : 2;
            const double E = std::fabs(std::fabs(nA[0] * nB[0] + nA[1] * nB[1] + nA[2] * nB[2]) - 1.0);
            const int last = i == m - 1;
            if (i == 0) {
                r.type = E < 1e-5 ? EDGE_TANGENT : E < 1e-4 ? EDGE_NEAR_TANGENT : EDGE_SHARP;
            } else if (E < 1e-5) {
                if (r.type == EDGE_SHARP && !last)
                    r.type = EDGE_MIXED;
            } else if (E < 1e-4) {
                if (!last && r.type == EDGE_SHARP)
                    r.type = EDGE_MIXED;
                else if (!last && r.type == EDGE_TANGENT)
                    r.type = EDGE_NEAR_TANGENT;
            } else if (i == 1) {
                r.type = EDGE_SHARP;
            } else if (r.type == EDGE_TANGENT || r.type == EDGE_NEAR_TANGENT) {
                r.type = EDGE_MIXED;
            }
        }
    }

    double dA = 0.0, dB = 0.0, dAB = 0.0;
    for (int i = 0; i < m; i++) {
        const double *P = C.data() + 3 * i;
        const double *FA = S9[0].data() + 9 * i;
        double s = 0.0;
        for (int c = 0; c < 3; c++)
            s += (P[c] - FA[c]) * (P[c] - FA[c]);
        dA = std::max(dA, s);
        if (nsurf == 2) {
            const double *FB = S9[1].data() + 9 * i;
            double t = 0.0, u = 0.0;
            for (int c = 0; c < 3; c++) {
                t += (P[c] - FB[c]) * (P[c] - FB[c]);
                u += (FA[c] - FB[c]) * (FA[c] - FB[c]);
            }
            dB = std::max(dB, t);
            dAB = std::max(dAB, u);
        }
    }

    const double uf = translator_options.units_factor;
    for (int k = 0; k < nsurf; k++) {
        int status =
            classify_edge_form(entries, surf[k], C.data(), uv[k].data(), m, box[k], 0.02 / uf, &r.form[k], &r.iso[k]);
        if (status != 0)
            return status;
        double *bx = r.box + 4 * k;
        bx[0] = bx[2] = uv[k][0];
        bx[1] = bx[3] = uv[k][1];
        for (int i = 1; i < m; i++) {
            bx[0] = std::min(bx[0], uv[k][2 * i]);
            bx[2] = std::max(bx[2], uv[k][2 * i]);
            bx[1] = std::min(bx[1], uv[k][2 * i + 1]);
            bx[3] = std::max(bx[3], uv[k][2 * i + 1]);
        }
        if (closed[k][0]) {
            bx[0] = box[k][0];
            bx[2] = box[k][2];
        }
        if (closed[k][1]) {
            bx[1] = box[k][1];
            bx[3] = box[k][3];
        }
    }

    // Distances are compared with the length as lengths, and the measured
    // value is kept: a large gap is flagged, never hidden as 0.
    const double limit = 0.01 / uf;
    r.tol = std::sqrt(nsurf == 2 ? dAB : dA);
    r.gap[0] = std::sqrt(dA);
    r.gap[1] = nsurf == 2 ? std::sqrt(dB) : 0.0;
    if (r.tol >= limit) {
        r.large |= EDGE_LARGE_TOL;
        progress_debug("Found large edge tolerance (%f) for edge %d\n", r.tol, curve);
    }
    if (r.gap[0] >= limit)
        r.large |= EDGE_LARGE_GAP_A;
    if (r.gap[1] >= limit)
        r.large |= EDGE_LARGE_GAP_B;
    *out = r;
    return 0;
}
