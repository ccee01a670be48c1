// The Hermite uv fit, its shortcut, the pole-end test and the refinement;
// see uv_hermite_fit.h.
#include "brep/split/uv_hermite_fit.h"

#include "brep/split/surface_knot_lines.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/kernels/bezier_forms.h"
#include "geometry/kernels/curve_line_intersection.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Fits a cubic B-spline in (u, v) to samples of an edge, and adds samples where the fit misses.
// Both public fits run hermite_fit, which tries a straight line first, then builds one Bezier per
// segment from its end samples and tangents, checks the inner samples and joins the cubics if no
// segment failed. Failures are passed on through status, which refine_fit_samples reads before it
// rewrites samples, breakpoints and status together. The samples it makes carry zero uv tangents,
// so duv must be filled in before the next fit.
const double kForcedTol = 100000.0;

double hf_dist2(const double *a, const double *b)
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return dot(d, d);
}

// Squared first-order 3D length of the uv step d at a sample's partials.
double first_order_e2(const double *S9, const double d[2])
{
    double e[3];
    for (int c = 0; c < 3; c++)
        e[c] = d[0] * S9[3 + c] + d[1] * S9[6 + c];
    return dot(e, e);
}

// A vector of no length counts as parallel to the other, so a zero tangent never makes a corner.
double cos2(const double a[2], const double b[2])
{
    const double la = std::hypot(a[0], a[1]), lb = std::hypot(b[0], b[1]);
    if (!(la > 0.0) || !(lb > 0.0))
        return 1.0;
    return (a[0] * b[0] + a[1] * b[1]) / (la * lb);
}

double abs_sum(const double *d)
{
    return std::fabs(d[0]) + std::fabs(d[1]);
}

// The parameter shift that brings the Bezier's point nearest the sample:
// along B' when a tangent was replaced, else along the sample's tangent.
double shift_of(const double delta[2], const double B[4], const double *d, double span, bool replaced, double allowed2,
                bool guard)
{
    if (replaced) {
        const double bb = B[2] * B[2] + B[3] * B[3];
        // With guard set, a shift that cannot be computed comes back as 0.02, above the caller's
        // limit of 0.01, and so fails the segment. Without guard it is 0 and the position stays.
        if (!(bb > 0.0))
            return guard ? 0.02 : 0.0;
        // B' is taken per unit of s in 0..1, so the ratio is scaled by span to give a shift in t.
        // The sample tangent used below is already per unit of t.
        return (delta[0] * B[2] + delta[1] * B[3]) / bb * span;
    }
    const double dd = d[0] * d[0] + d[1] * d[1];
    const double dot = delta[0] * d[0] + delta[1] * d[1];
    if (!guard)
        return dd > 0.0 ? dot / dd : 0.0;
    // A very short sample tangent is used only while the shift it gives stays under one span.
    if (dd >= 0.001 * allowed2 || (std::fabs(dot) < span * dd && dd > 0.0))
        return dot / dd;
    return 0.02;
}

// Returns -1 for a refused sample set as well as for failing segments. entries, s and k are read
// only when exact is true. The straight shortcut returns before status is written, so status then
// keeps the caller's values.
int hermite_fit(gco_data *entries, int s, int k, bool exact, const uv_fit_samples *w, double tol, int widen, int pass,
                pcurve **out, int *status)
{
    *out = nullptr;
    const int n = w->n, m = w->m;
    if (m < 1 || n < 2 || (n - 1) % m != 0)
        return -1;
    // Taken before the forced tolerance replaces tol, so projections stay fine in a forced run:
    // tol 0.01 gives 0.0001.
    const double ptol = tol / 100.0;
    if (translator_options.make_face_force == 1 && translator_options.make_face_force_pass == 1)
        tol = kForcedTol;
    if (make_straight_uv_pcurve(w->uv, n, out) == 0)
        return 0;
    const int nseg = (n - 1) / m;
    const double *uv = w->uv, *duv = w->duv, *S = w->S, *C = w->C, *t = w->t;
    for (int i = 0; i < nseg; i++)
        status[i] = 0;
    std::vector<char> corner(nseg + 1, 0);
    std::vector<double> poles, knots;
    poles.reserve(4 * (size_t)(3 * nseg + 1));
    knots.reserve(3 * (size_t)nseg + 3);
    auto put = [&](double u, double v) { poles.insert(poles.end(), {u, v, 0.0, 1.0}); };
    // End knots are stored three times and inner breakpoints twice, which makes poles + 2 knots.
    // Two segments over 0, 0.5, 1 give 0 0 0 0.5 0.5 1 1 1 with six poles.
    knots.insert(knots.end(), {t[0], t[0], t[0]});
    put(uv[0], uv[1]);
    bool failed = false;
    for (int seg = 0; seg < nseg; seg++) {
        const int a = seg * m, b = a + m;
        const double span = t[b] - t[a];
        // A segment whose parameter does not advance cannot be scaled, so it fails here, before
        // anything divides by span.
        if (!(span > 0.0)) {
            status[seg] = -1;
            failed = true;
            continue;
        }
        double ts[2], te[2];
        bool replaced = false;
        for (int c = 0; c < 2; c++) {
            ts[c] = duv[2 * a + c];
            te[c] = duv[2 * b + c];
            if (m < 2)
                continue;
            // A first tangent that disagrees with the trend of the next two
            // is taken from them.
            const double s0 = duv[2 * a + c], s1 = duv[2 * (a + 1) + c], s2 = duv[2 * (a + 2) + c];
            // Slopes 5, 1, 1.2 jump by 4 and then by 0.2, so the first is replaced by 2 * 1 - 1.2
            // = 0.8. The second condition leaves jumps of up to a tenth of the first slope alone.
            if (std::fabs(s1 - s0) > 2.0 * std::fabs(s2 - s1) && std::fabs(s1 - s0) > 0.1 * std::fabs(s0)) {
                ts[c] = 2.0 * s1 - s2;
                replaced = true;
                const double ra = abs_sum(duv + 2 * a), rb = abs_sum(duv + 2 * (a + 2));
                // In passes 0 and 1, a tangent size that also changes more than twofold over two
                // samples asks for refinement, and the neighbour sharing this end sample is
                // refined with it.
                if (pass < 2 && (rb > 2.0 * ra || ra > 2.0 * rb)) {
                    status[seg] = -1;
                    if (seg > 0)
                        status[seg - 1] = -1;
                }
            }
            // The same test mirrored at the segment's end. The next segment's status may be set
            // here before its turn comes; its inner samples are then not measured.
            const double e0 = duv[2 * b + c], e1 = duv[2 * (b - 1) + c], e2 = duv[2 * (b - 2) + c];
            if (std::fabs(e1 - e0) > 2.0 * std::fabs(e2 - e1) && std::fabs(e1 - e0) > 0.1 * std::fabs(e0)) {
                te[c] = 2.0 * e1 - e2;
                replaced = true;
                const double ra = abs_sum(duv + 2 * b), rb = abs_sum(duv + 2 * (b - 2));
                if (pass < 2 && (rb > 2.0 * ra || ra > 2.0 * rb)) {
                    status[seg] = -1;
                    if (seg + 1 < nseg)
                        status[seg + 1] = -1;
                }
            }
        }
        if (replaced) {
            // A replaced tangent turned by more than about 3 degrees from the sampled one (cosine
            // below 0.9985) no longer matches the neighbour's, so the joint is marked to keep its
            // own pole.
            if (cos2(ts, duv + 2 * a) < 0.9985)
                corner[seg] = 1;
            if (cos2(te, duv + 2 * b) < 0.9985)
                corner[seg + 1] = 1;
        }
        // Homogeneous poles (u, v, 1) of the segment's cubic.
        double bz[12] = {uv[2 * a],
                         uv[2 * a + 1],
                         1.0,
                         uv[2 * a] + span / 3.0 * ts[0],
                         uv[2 * a + 1] + span / 3.0 * ts[1],
                         1.0,
                         uv[2 * b] - span / 3.0 * te[0],
                         uv[2 * b + 1] - span / 3.0 * te[1],
                         1.0,
                         uv[2 * b],
                         uv[2 * b + 1],
                         1.0};
        double allowed = tol;
        // The samples' own distance between surface and edge sets the scale: with tol 0.01, a
        // worst distance of 0.5 allows 0.05, while one of 0.05 still leaves 0.01.
        if (widen) {
            double inv = 0.0;
            for (int j = a; j <= b; j++)
                inv = std::fmax(inv, std::sqrt(hf_dist2(S + 9 * (size_t)j, C + 6 * (size_t)j)));
            allowed = std::fmax(tol, 0.1 * inv);
        }
        const double allowed2 = allowed * allowed;
        // Only inner samples are measured, since the cubic passes through both end samples. With m
        // = 1 there are none.
        for (int j = 1; j < m && status[seg] == 0; j++) {
            const int i = a + j;
            const double *Si = S + 9 * (size_t)i, *p = uv + 2 * i, *d = duv + 2 * i;
            const double sj = (t[i] - t[a]) / span;
            double B[4];
            if (eval_2d_bezier(bz, 3, sj, B) != 0)
                return -1;
            double delta[2] = {B[0] - p[0], B[1] - p[1]};
            double e2 = first_order_e2(Si, delta);
            if (!(e2 > allowed2))
                continue;
            // The exact distance can only lower the first-order one. If an evaluation or
            // projection fails, e2 keeps its value and the sample goes on to the shift test.
            if (exact) {
                // The true 3D distance of the surface at B from the edge,
                // measured back on the surface.
                double X[3], foot[3], tp = 0.0, dist = 0.0, Y[9], yuv[2] = {B[0], B[1]};
                const double buv[2] = {B[0], B[1]};
                if (eval_gco_surface(entries, s, 1, buv, X) == 0 &&
                    project_point_to_gco_curve_tol(entries, k, X, ptol, foot, &tp, &dist) == 0 &&
                    project_point_to_gco_surface(foot, entries, s, ptol, 1, 1, Y, yuv) == 0 && hf_dist2(X, Y) < e2)
                    e2 = hf_dist2(X, Y);
                if (!(e2 > allowed2))
                    continue;
            }
            double tau = shift_of(delta, B, d, span, replaced, allowed2, true);
            // Written as a negated comparison so that a shift that is not a number fails too. The
            // limit of 0.01 is in units of t, not a fraction of the segment.
            if (!(std::fabs(tau) < 0.01)) {
                status[seg] = -1;
                continue;
            }
            // The sample may sit on the cubic a little earlier or later.
            double sp = sj - tau / span;
            // The first round measures at the shifted position and corrects it, the second
            // measures again. The deviation judged below is the one from the second round.
            for (int it = 0; it < 2; it++) {
                if (eval_2d_bezier(bz, 3, sp, B) != 0)
                    return -1;
                delta[0] = B[0] - p[0];
                delta[1] = B[1] - p[1];
                tau = shift_of(delta, B, d, span, replaced, allowed2, false);
                sp -= tau / span;
            }
            if (first_order_e2(Si, delta) > allowed2)
                status[seg] = -1;
        }
        if (status[seg] != 0)
            failed = true;
        // After a failure no more poles are added, but the remaining segments are still measured,
        // so one call reports every segment that needs refining.
        if (failed)
            continue;
        // At a smooth joint the pole is left out: with one tangent on both sides it lies on the
        // line between its neighbours, and the double knot implies it. A corner stores the pole
        // and a third knot, which lets the direction break there. Both segments meeting at the
        // joint have had their say on corner[seg] by now.
        if (seg > 0 && corner[seg]) {
            put(uv[2 * a], uv[2 * a + 1]);
            knots.push_back(t[a]);
        }
        put(bz[3], bz[4]);
        put(bz[6], bz[7]);
        knots.insert(knots.end(), {t[b], t[b]});
    }
    for (int i = 0; i < nseg; i++)
        failed = failed || status[i] != 0;
    if (failed)
        return -1;
    // The third copy of the end knot, and the end pole, which the loop leaves out for each
    // segment.
    knots.push_back(t[n - 1]);
    put(uv[2 * (n - 1)], uv[2 * (n - 1) + 1]);
    const double origin[3] = {0.0, 0.0, 0.0}, range[2] = {t[0], t[n - 1]};
    *out = create_pcurve(702, 3, (int)(poles.size() / 4), poles.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
    return *out ? 0 : -1;
}

// Appends sample i of w at position j of d.
void copy_sample(const uv_fit_samples *w, int i, uv_fit_samples *d, int j)
{
    // The two sample sets must have separate arrays, since memcpy does not allow overlap.
    std::memcpy(d->uv + 2 * (size_t)j, w->uv + 2 * (size_t)i, 2 * sizeof(double));
    std::memcpy(d->duv + 2 * (size_t)j, w->duv + 2 * (size_t)i, 2 * sizeof(double));
    std::memcpy(d->S + 9 * (size_t)j, w->S + 9 * (size_t)i, 9 * sizeof(double));
    std::memcpy(d->C + 6 * (size_t)j, w->C + 6 * (size_t)i, 6 * sizeof(double));
    d->t[j] = w->t[i];
}

// A new sample at t, inverted from the start uv0.
int make_sample(gco_data *entries, int s, int k, double t, const double uv0[2], double ptol, uv_fit_samples *d, int j)
{
    double *C = d->C + 6 * (size_t)j, *uv = d->uv + 2 * (size_t)j;
    d->t[j] = t;
    uv[0] = uv0[0];
    uv[1] = uv0[1];
    // The tangent is only cleared here, while hermite_fit builds its end poles from duv.
    d->duv[2 * (size_t)j] = d->duv[2 * (size_t)j + 1] = 0.0;
    if (eval_gco_curve_deriv(entries, k, 1, &t, 0, C) != 0)
        return -1;
    return project_point_to_gco_surface(C, entries, s, ptol, 1, 1, d->S + 9 * (size_t)j, uv) == 0 ? 0 : -1;
}

}  // namespace

// The distance is taken to the endless line through the chord, so a point beyond either end but on
// that line counts as no deviation. For (0,0,0), (1,0.5,0), (2,0,0) the parameters are 0, 1, 2 and
// the farthest point is index 1 at 0.5. On -1 params is not written.
int util_max_chord_deviation(const double *points, int n, double tol, double first[3], double dir[3], double *params,
                             int *index)
{
    *index = 0;
    if (n < 1)
        return -1;
    const double *P0 = points, *P1 = points + 3 * (size_t)(n - 1);
    double len2 = 0.0;
    for (int c = 0; c < 3; c++) {
        first[c] = P0[c];
        dir[c] = P1[c] - P0[c];
        len2 += dir[c] * dir[c];
    }
    const double len = std::sqrt(len2);
    // A chord of no length has no direction, whatever the tolerance.
    if (len < tol || !(len > 0))
        return -1;
    for (int c = 0; c < 3; c++)
        dir[c] /= len;
    double worst = 0.0;
    for (int i = 0; i < n; i++) {
        const double *P = points + 3 * (size_t)i;
        const double r[3] = {P[0] - P0[0], P[1] - P0[1], P[2] - P0[2]};
        const double a = dot(r, dir);
        params[i] = a;
        if (i == 0 || i == n - 1)
            continue;
        const double q[3] = {r[0] - a * dir[0], r[1] - a * dir[1], r[2] - a * dir[2]};
        const double d = std::sqrt(dot(q, q));
        if (d > worst) {
            worst = d;
            *index = i;
        }
    }
    // Set to the chord length itself, free of the rounding in the projection.
    params[n - 1] = len;
    return worst > tol ? 0 : 1;
}

int make_straight_uv_pcurve(const double *uv, int n, pcurve **out)
{
    *out = nullptr;
    if (n < 2)
        return -1;
    const double *last = uv + 2 * (size_t)(n - 1);
    bool line = n == 2;
    // When the ends coincide there is no usable chord, so every sample must lie at the first one.
    // A closed loop fails this and goes on to the chord test.
    if (!line && std::fabs(uv[0] - last[0]) < 1e-5 && std::fabs(uv[1] - last[1]) < 1e-5) {
        line = true;
        for (int i = 1; i < n - 1 && line; i++)
            line = std::fabs(uv[2 * i] - uv[0]) < 1e-5 && std::fabs(uv[2 * i + 1] - uv[1]) < 1e-5;
    }
    if (!line) {
        std::vector<double> P(3 * (size_t)n), par(n);
        for (int i = 0; i < n; i++) {
            P[3 * i] = uv[2 * i];
            P[3 * i + 1] = uv[2 * i + 1];
            P[3 * i + 2] = 0.0;
        }
        double first[3], dir[3];
        int index = 0;
        // Only the answer 1 counts as straight; -1, for a chord that is too short, does not.
        line = util_max_chord_deviation(P.data(), n, 1e-5, first, dir, par.data(), &index) == 1;
    }
    if (!line)
        return -1;
    create_uv_line_pcurve(uv[0], uv[1], last[0], last[1], out);
    return *out ? 0 : -1;
}

int fit_uv_hermite_segments(const uv_fit_samples *w, double tol, int widen, int pass, pcurve **out, int *status)
{
    return hermite_fit(nullptr, -1, -1, false, w, tol, widen, pass, out, status);
}

int fit_uv_hermite_segments_exact(gco_data *entries, int s, int k, const uv_fit_samples *w, double tol, int widen,
                                  int pass, pcurve **out, int *status)
{
    return hermite_fit(entries, s, k, true, w, tol, widen, pass, out, status);
}

// The codes name the collapsed sides of a direction: 1 the low one, 2 the high one, 3 both. With
// two failures, the first and last segments must both fail at a pole; if one is an inner segment,
// count is 1 and the answer is -1.
int check_failures_at_pole_ends(const double *uv, int n, int nfail, const int *status, int nbreak, double tol,
                                int ucode, int vcode, const double box[4])
{
    const int nseg = nbreak - 1;
    if (nfail > 2 || nfail < 1 || nseg < 1 || n < 1)
        return -1;
    auto on_pole = [&](const double *p) {
        return ((ucode == 1 || ucode == 3) && std::fabs(p[0] - box[0]) < tol) ||
               ((ucode == 2 || ucode == 3) && std::fabs(p[0] - box[2]) < tol) ||
               ((vcode == 1 || vcode == 3) && std::fabs(p[1] - box[1]) < tol) ||
               ((vcode == 2 || vcode == 3) && std::fabs(p[1] - box[3]) < tol);
    };
    // One count per end at most, so that an inner failure is never
    // covered by an end sample that sits on two collapsed sides.
    int count = 0;
    if (status[0] != 0 && on_pole(uv))
        count++;
    // With a single segment the first and last status are the same entry, so it is not counted
    // twice.
    if (nseg > 1 && status[nseg - 1] != 0 && on_pole(uv + 2 * (size_t)(n - 1)))
        count++;
    return count >= nfail ? 0 : -1;
}

int refine_fit_samples(gco_data *entries, int s, int k, int pass, int factor, int *nbreak, int *status, double *breaks,
                       uv_fit_samples *w, const surface_knot_lines *kl, uv_fit_samples *scratch, double *scratch_breaks,
                       int capacity)
{
    const int m = w->m, nseg = *nbreak - 1;
    if (m < 1 || nseg < 1 || w->n != nseg * m + 1)
        return -1;
    // The finer split divides each interval into m parts, which is four only when m is 4.
    const bool quarter = pass < 3 && factor == 4;
    long need = 1;
    // The size is worked out before anything is written. For m = 4 with one good and one failing
    // segment, the finer split needs 1 + 4 + 16 = 21 samples, halving 1 + 4 + 8 = 13.
    for (int g = 0; g < nseg; g++)
        need += status[g] == 0 ? m : (quarter ? (long)m * m : 2L * m);
    if (need > capacity)
        return -1;
    const double uf = translator_options.units_factor;
    const double ptol = uf > 0.0 ? 5e-6 / uf : 5e-6;
    uv_fit_samples *d = scratch;
    int j = 0, nb = 0;
    copy_sample(w, 0, d, j++);
    scratch_breaks[nb++] = breaks[0];
    for (int g = 0; g < nseg; g++) {
        const int a = g * m;
        int cnt = 0;
        // A breakpoint follows every m samples appended. Each old segment yields a multiple of m,
        // so its own end is again a breakpoint and good segments keep their bounds.
        auto added = [&]() {
            if (++cnt % m == 0)
                scratch_breaks[nb++] = d->t[j - 1];
        };
        if (status[g] == 0) {
            for (int q = 1; q <= m; q++) {
                copy_sample(w, a + q, d, j++);
                added();
            }
            continue;
        }
        for (int q = 0; q < m; q++) {
            const double t0 = w->t[a + q], t1 = w->t[a + q + 1];
            const double *u0 = w->uv + 2 * (size_t)(a + q), *u1 = u0 + 2;
            if (quarter) {
                for (int i = 1; i < m; i++) {
                    const double g_ = i / (double)m;
                    const double st[2] = {u0[0] + g_ * (u1[0] - u0[0]), u0[1] + g_ * (u1[1] - u0[1])};
                    if (make_sample(entries, s, k, t0 + g_ * (t1 - t0), st, ptol, d, j++) != 0)
                        return -1;
                    added();
                }
            } else {
                double tn = 0.5 * (t0 + t1);
                double st[2] = {0.5 * (u0[0] + u1[0]), 0.5 * (u0[1] + u1[1])};
                double tc = 0.0, uc[2];
                // A crossing within 1 percent of either end would leave a sliver interval, so the
                // midpoint is used instead. For an interval 0..1, a crossing at 0.3 is taken and
                // one at 0.005 is not.
                if (kl && find_knot_crossing_on_edge(entries, s, k, u0, u1, t0, t1, kl, &tc, uc) == 1 &&
                    tc > t0 + 0.01 * (t1 - t0) && tc < t1 - 0.01 * (t1 - t0)) {
                    tn = tc;
                    st[0] = uc[0];
                    st[1] = uc[1];
                }
                if (make_sample(entries, s, k, tn, st, ptol, d, j++) != 0)
                    return -1;
                added();
            }
            copy_sample(w, a + q + 1, d, j++);
            added();
        }
    }
    // Copied back only after every new sample succeeded, so the failure returns above leave w,
    // breaks and status as they were.
    for (int i = 0; i < j; i++)
        copy_sample(d, i, w, i);
    std::memcpy(breaks, scratch_breaks, sizeof(double) * nb);
    // All segments start again as fitting, so status needs room for the new, larger number of
    // segments.
    for (int g = 0; g + 1 < nb; g++)
        status[g] = 0;
    w->n = j;
    *nbreak = nb;
    return 0;
}
