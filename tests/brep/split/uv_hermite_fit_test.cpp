// The Hermite uv fit on sample sets made from known uv curves on a bilinear
// patch: knots and poles of one and two segments and of a corner, the
// straight shortcut, the forced pass, the pole-end test, and the
// refinement's new samples (quartered, halved at a surface knot line).
#include "brep/split/surface_knot_lines.h"
#include "brep/split/uv_hermite_fit.h"
#include "brep/split/uv_tangents.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"

#include "tests/brep/brep_test_store.h"
#include "tests/support/store/brep_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A sample set on surface entry s along uv(t) with derivative duv(t):
// C is the surface point and C' = Su u' + Sv v', so the set is exact.
struct hermite_set {
    // Per sample uv and duv hold 2 values, S holds 9 (point, Su, Sv), C holds 6 (point, then
    // derivative by t) and t holds 1.
    std::vector<double> uv, duv, S, C, t;
    // The view borrows the vectors' storage, so the set must outlive it and must not be resized
    // while it is in use. The closing 4 is the number of sample intervals per segment, which is
    // why sample counts here are 4 * segments + 1.
    uv_fit_samples view()
    {
        return uv_fit_samples{uv.data(), duv.data(), S.data(), C.data(), t.data(), (int)t.size(), 4};
    }
};

hermite_set hermite_set_on(gco_data *e, int s, const std::vector<double> &ts,
                           const std::function<void(double, double *, double *)> &f)
{
    hermite_set h;
    const int n = (int)ts.size();
    h.t = ts;
    h.uv.resize(2 * n);
    h.duv.resize(2 * n);
    h.S.resize(9 * n);
    h.C.resize(6 * n);
    for (int i = 0; i < n; i++)
        f(ts[i], &h.uv[2 * i], &h.duv[2 * i]);
    // S must be filled before the loop below, which builds both the points and the derivatives in
    // C from it.
    EXPECT_EQ(eval_gco_surface_deriv(e, s, n, h.uv.data(), h.S.data()), 0);
    for (int i = 0; i < n; i++)
        for (int c = 0; c < 3; c++) {
            h.C[6 * i + c] = h.S[9 * i + c];
            // Chain rule at offset 3: Su times u' plus Sv times v', component by component.
            h.C[6 * i + 3 + c] = h.S[9 * i + 3 + c] * h.duv[2 * i] + h.S[9 * i + 6 + c] * h.duv[2 * i + 1];
        }
    return h;
}

// Both ends are included, and n must be at least 2 because the step divides by n - 1. For example,
// 0 to 2 with n = 9 gives steps of 0.25, so sample 4 falls exactly on 1.
std::vector<double> even_params(double t0, double t1, int n)
{
    std::vector<double> t(n);
    for (int i = 0; i < n; i++)
        t[i] = t0 + (t1 - t0) * i / (n - 1.0);
    return t;
}

// The knot array holds npoints + degree - 1 values, without an extra knot at either end: 4 poles
// of degree 3 give 6 knots.
std::vector<double> stored_knots(const pcurve *pc)
{
    return std::vector<double>(pc->knots, pc->knots + pc->npoints + pc->degree - 1);
}

// p is the uv point and d its exact derivative. From t = 0 to 1 the curve runs from (0.1, 0.2) to
// (0.7, 0.55), inside the unit square that the tests pass as the box.
void cubic_uv(double t, double *p, double *d)
{
    p[0] = 0.1 + 0.5 * t + 0.2 * t * t - 0.1 * t * t * t;
    p[1] = 0.2 + 0.3 * t - 0.1 * t * t + 0.15 * t * t * t;
    d[0] = 0.5 + 0.4 * t - 0.3 * t * t;
    d[1] = 0.3 - 0.2 * t + 0.45 * t * t;
}

// The fixture's surface is expected at entry 0, hence s = 0.
struct patch_store {
    brep_test_store st;
    int s = 0;
    patch_store() { EXPECT_EQ(make_brep_fixture("psurf_face", &st.block), 0); }
    gco_data *e() { return st.block.gco_data; }
};

TEST(UvHermiteFit, KnotsOfOneAndTwoSegmentsAndOfACorner)
{
    set_default_translator_options();
    patch_store ps;
    gco_data *e = ps.e();
    struct knot_case {
        const char *name;
        int nseg;
        bool corner;
        std::vector<double> knots;
    };
    // The knot count fixes the pole count below as knots - 2, so 6, 8 and 9 knots give 4, 6 and 7
    // poles. A smooth joint appears as a double knot and a corner as a triple one.
    const knot_case cases[] = {
        {"one segment", 1, false, {0, 0, 0, 1, 1, 1}},
        {"two segments", 2, false, {0, 0, 0, 1, 1, 2, 2, 2}},
        {"a corner at t1", 2, true, {0, 0, 0, 1, 1, 1, 2, 2, 2}},
    };
    for (const knot_case &c : cases) {
        SCOPED_TRACE(c.name);
        std::function<void(double, double *, double *)> f;
        if (!c.corner)
            f = [&](double t, double *p, double *d) {
                // The one cubic is stretched over 0 to nseg, so its derivative must be divided by
                // nseg too. With two segments, t = 1 evaluates the cubic at 0.5.
                cubic_uv(t / c.nseg, p, d);
                d[0] /= c.nseg;
                d[1] /= c.nseg;
            };
        else
            // Along u, then turning into v: the joint sample keeps the
            // tangent of the first leg.
            f = [](double t, double *p, double *d) {
                // The joint belongs to the first leg, so the stored tangent at t = 1 is (0.4, 0)
                // although the second leg leaves with (0, 0.4). The fit still has to reproduce
                // both legs to 1e-12.
                if (t <= 1.0) {
                    p[0] = 0.1 + 0.4 * t, p[1] = 0.2, d[0] = 0.4, d[1] = 0.0;
                } else {
                    const double s = t - 1.0;
                    p[0] = 0.5, p[1] = 0.2 + 0.4 * s + 0.04 * s * s, d[0] = 0.0, d[1] = 0.4 + 0.08 * s;
                }
            };
        hermite_set h = hermite_set_on(e, ps.s, even_params(0, c.nseg, 4 * c.nseg + 1), f);
        if (!c.corner) {
            // The tangents from the 3D derivative are the uv curve's own.
            std::vector<double> duv(h.duv.size());
            const double box[4] = {0, 0, 1, 1};
            ASSERT_EQ(calc_uv_tangents(h.C.data(), h.S.data(), h.uv.data(), h.t.data(), (int)h.t.size(), 0, 0, box,
                                       duv.data()),
                      0);
            for (size_t i = 0; i < duv.size(); i++)
                EXPECT_NEAR(duv[i], h.duv[i], 1e-9);
        }
        uv_fit_samples w = h.view();
        // Filled with 7, which is neither success nor failure, so a segment whose status is never
        // written fails the check.
        std::vector<int> status(c.nseg, 7);
        pcurve *pc = nullptr;
        ASSERT_EQ(fit_uv_hermite_segments(&w, 1e-7, 0, 0, &pc, status.data()), 0);
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->degree, 3);
        EXPECT_EQ(pc->npoints, (int)c.knots.size() - 2);
        EXPECT_EQ(stored_knots(pc), c.knots);
        for (int g = 0; g < c.nseg; g++)
            EXPECT_EQ(status[g], 0);
        // The fitted curve is the uv curve itself.
        for (double t : even_params(0, c.nseg, 23)) {
            double F[3], p[2], d[2];
            ASSERT_EQ(eval_pcurve(pc, 1, &t, 0, F), 0);
            f(t, p, d);
            EXPECT_NEAR(F[0], p[0], 1e-12) << t;
            EXPECT_NEAR(F[1], p[1], 1e-12) << t;
        }
        free_pcurve(&pc);
    }
}

TEST(UvHermiteFit, StraightSamplesGiveTheDegreeOneLine)
{
    set_default_translator_options();
    const double line[10] = {0, 0, 0.25, 0.5, 0.5, 1.0, 0.75, 1.5, 1, 2};
    // Same as line except for the middle sample, whose v is 1.1 instead of 1.0. That is about
    // 0.045 off the chord.
    const double bent[10] = {0, 0, 0.25, 0.5, 0.5, 1.1, 0.75, 1.5, 1, 2};
    pcurve *pc = nullptr;
    ASSERT_EQ(make_straight_uv_pcurve(line, 5, &pc), 0);
    EXPECT_EQ(pc->degree, 1);
    EXPECT_EQ(pc->npoints, 2);
    EXPECT_EQ(stored_knots(pc), (std::vector<double>{0, 1}));
    // Poles take four values each, so indices 4 and 5 are u and v of the second pole.
    EXPECT_EQ(pc->points[4], 1.0);
    EXPECT_EQ(pc->points[5], 2.0);
    free_pcurve(&pc);
    EXPECT_EQ(make_straight_uv_pcurve(bent, 5, &pc), -1);
    EXPECT_EQ(pc, nullptr);
    // Two samples always form a line, so the same data passes when only its first two samples are
    // used.
    ASSERT_EQ(make_straight_uv_pcurve(bent, 2, &pc), 0);
    free_pcurve(&pc);

    double first[3], dir[3], par[3];
    int index = -1;
    // The chord is 2 long and the middle point lies 0.5 off it at distance 1 along it. Tolerance
    // 0.1 therefore reports 0 (not straight) and 0.6 reports 1, while 2.5 exceeds the chord length
    // itself and gives -1.
    const double P[9] = {0, 0, 0, 1, 0.5, 0, 2, 0, 0};
    EXPECT_EQ(util_max_chord_deviation(P, 3, 0.1, first, dir, par, &index), 0);
    EXPECT_EQ(index, 1);
    EXPECT_DOUBLE_EQ(par[2], 2.0);
    EXPECT_DOUBLE_EQ(par[1], 1.0);
    EXPECT_EQ(util_max_chord_deviation(P, 3, 0.6, first, dir, par, &index), 1);
    EXPECT_EQ(util_max_chord_deviation(P, 3, 2.5, first, dir, par, &index), -1);
}

TEST(UvHermiteFit, AFailingSegmentIsMarkedAndOnlyTheForcedPassAcceptsIt)
{
    set_default_translator_options();
    patch_store ps;
    // Two segments; an inner sample of the second is pushed off the curve.
    hermite_set h = hermite_set_on(ps.e(), ps.s, even_params(0, 2, 9), [](double t, double *p, double *d) {
        cubic_uv(t / 2, p, d);
        d[0] /= 2, d[1] /= 2;
    });
    // Sample 6 lies inside the second segment, which spans samples 4 to 8. Only its u is moved;
    // the joint at sample 4 is untouched, so the first segment must still fit.
    h.uv[2 * 6] += 0.05;
    uv_fit_samples w = h.view();
    int status[2] = {7, 7};
    pcurve *pc = nullptr;
    EXPECT_EQ(fit_uv_hermite_segments(&w, 1e-4, 0, 0, &pc, status), -1);
    EXPECT_EQ(pc, nullptr);
    EXPECT_EQ(status[0], 0);
    EXPECT_EQ(status[1], -1);
    // The forcing fields one at a time change nothing; both accept the fit.
    for (int f = 0; f < 4; f++) {
        // Counts through the two flags as bits: 1 sets the first, 2 the second and 3 both.
        translator_options.make_face_force = f & 1;
        translator_options.make_face_force_pass = (f >> 1) & 1;
        EXPECT_EQ(fit_uv_hermite_segments(&w, 1e-4, 0, 0, &pc, status), f == 3 ? 0 : -1) << f;
        if (pc)
            free_pcurve(&pc);
    }
    // The options are global, so the forcing flags would leak into later tests without this reset.
    set_default_translator_options();
}

TEST(UvHermiteFit, FailuresOnlyAtCollapsedEnds)
{
    // Three segments; the first sample at u = umin, the last at v = vmax.
    const double uv[26] = {0,   0.5, 0.1, 0.5, 0.2, 0.5, 0.3,  0.5, 0.4, 0.5, 0.5,  0.5, 0.6,
                           0.6, 0.6, 0.7, 0.6, 0.8, 0.6, 0.85, 0.6, 0.9, 0.6, 0.95, 0.6, 1.0};
    // Thirteen samples make three segments of four intervals. The first sample (0, 0.5) lies on
    // umin and the last (0.6, 1.0) on vmax, so just the outer segments can be excused by a
    // collapsed side.
    const double box[4] = {0, 0, 1, 1};
    struct pole_end_case {
        const char *name;
        int status[3];
        int ucode, vcode;
        int want;
    };
    // In the codes, 1 stands for a collapsed min side and 2 for a collapsed max side. A failure is
    // excused only if its segment touches such a side; one inner failure spoils the result even
    // when the end failure beside it would be accepted.
    const pole_end_case cases[] = {
        {"first segment at a collapsed umin", {-1, 0, 0}, 1, 0, 0},
        {"first segment, umin not collapsed", {-1, 0, 0}, 2, 0, -1},
        {"last segment at a collapsed vmax", {0, 0, -1}, 0, 2, 0},
        {"both ends collapsed", {-1, 0, -1}, 1, 2, 0},
        {"an inner failure", {0, -1, 0}, 3, 3, -1},
        {"an end and an inner failure", {-1, -1, 0}, 3, 3, -1},
        {"three failures", {-1, -1, -1}, 3, 3, -1},
    };
    for (const pole_end_case &c : cases) {
        int nfail = 0;
        for (int g : c.status)
            nfail += g != 0;
        EXPECT_EQ(check_failures_at_pole_ends(uv, 13, nfail, c.status, 4, 0.001, c.ucode, c.vcode, box), c.want)
            << c.name;
    }
}

// A folded degree-one patch: u = 0.3 is a knot line of full multiplicity.
psurface *make_folded_patch()
{
    // Two rows of three poles, each x, y, z and weight. The x values 0, 3 and 10 match the knots
    // 0, 0.3 and 1, so x = 10u, y = 10v, and the fold is a ridge of height 0.1 at x = 3.
    const double poles[24] = {0, 0, 0, 1, 3, 0, 0.1, 1, 10, 0, 0, 1, 0, 10, 0, 1, 3, 10, 0.1, 1, 10, 10, 0, 1};
    const double U[3] = {0, 0.3, 1}, V[2] = {0, 1}, o[3] = {0, 0, 0};
    return create_psurface(802, 1, 1, 3, 2, poles, 0.0, U, V, o, 0, 0, 0, 0, 0, 0, 0);
}

pcurve *make_line_pcurve(const double a[3], const double b[3])
{
    // Unit weights and knots 0 and 1 make the point at t equal to a + t(b - a).
    const double P[8] = {a[0], a[1], a[2], 1, b[0], b[1], b[2], 1};
    const double K[2] = {0, 1}, o[3] = {0, 0, 0}, r[2] = {0, 1};
    return create_pcurve(702, 1, 2, P, K, o, 0, r, 0, 0, 0, 0, 0);
}

TEST(UvFitRefinement, FailingSegmentsGetNewSamplesOnTheEdge)
{
    set_default_translator_options();
    brep_test_store st;
    const int s = st.add(PSURFACE, make_folded_patch());
    // Along this edge x = 10t, so the foot on the patch has u close to t and the edge crosses the
    // fold near t = 0.3, inside the failing first segment.
    const double a[3] = {0, 2, 0}, b[3] = {10, 8, 0};
    const int k = st.add(PCURVE, make_line_pcurve(a, b));
    gco_data *e = st.block.gco_data;

    surface_knot_lines kl;
    ASSERT_EQ(build_surface_knot_lines(e, s, &kl), 0);
    ASSERT_EQ(kl.nu, 2);
    EXPECT_EQ(kl.nv, 0);
    EXPECT_DOUBLE_EQ(kl.u_lines[1], 0.3);
    EXPECT_NEAR(kl.u_tol, 2e-7, 1e-20);

    struct refine_case {
        const char *name;
        int pass, factor, capacity;
        int want, nbreak, n;
    };
    // Two segments use 3 breaks and 9 samples. Quartering the failing one gives 5 segments, hence
    // 6 breaks and 21 samples; halving gives 3 segments, 4 breaks and 13 samples. A capacity of 20
    // is one short of 21, so that case must return -1 with the counts unchanged.
    const refine_case cases[] = {
        {"quartered before pass 3", 0, 4, 100, 0, 6, 21},
        {"halved from pass 3", 3, 4, 100, 0, 4, 13},
        {"halved with factor 1", 0, 1, 100, 0, 4, 13},
        {"more than the arrays hold", 0, 4, 20, -1, 3, 9},
    };
    for (const refine_case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two segments of samples projected onto the patch; the first fails.
        std::vector<double> t = even_params(0, 1, 9), C(6 * 100), S(9 * 100), uv(2 * 100), duv(2 * 100, 0.0), tt(100);
        ASSERT_EQ(eval_gco_curve_deriv(e, k, 9, t.data(), 0, C.data()), 0);
        for (int i = 0; i < 9; i++) {
            tt[i] = t[i];
            uv[2 * i] = 0.5;
            uv[2 * i + 1] = 0.5;
            ASSERT_EQ(project_point_to_gco_surface(&C[6 * i], e, s, 1e-9, 0, 1, &S[9 * i], &uv[2 * i]), 0);
        }
        std::vector<double> C2(6 * 100), S2(9 * 100), uv2(2 * 100), duv2(2 * 100), t2(100);
        uv_fit_samples w{uv.data(), duv.data(), S.data(), C.data(), tt.data(), 9, 4};
        uv_fit_samples scratch{uv2.data(), duv2.data(), S2.data(), C2.data(), t2.data(), 0, 4};
        // The breaks are the t values of samples 0, 4 and 8, and status has one entry per segment,
        // so -1 marks the half from 0 to 0.5.
        double breaks[30] = {0, 0.5, 1}, sb[30];
        int status[30] = {-1, 0}, nb = 3;
        const std::vector<double> before(uv.begin(), uv.begin() + 18);
        // The checks below read the vectors behind w, so the refined set has to end up in those
        // arrays and not just in scratch.
        EXPECT_EQ(refine_fit_samples(e, s, k, c.pass, c.factor, &nb, status, breaks, &w, &kl, &scratch, sb, c.capacity),
                  c.want);
        EXPECT_EQ(nb, c.nbreak);
        EXPECT_EQ(w.n, c.n);
        if (c.want != 0) {
            EXPECT_EQ(std::vector<double>(uv.begin(), uv.begin() + 18), before);
            continue;
        }
        // The second segment is kept; every sample is the edge's point at
        // its t and its foot on the surface; breaks fall on every fourth
        // sample.
        for (int i = 0; i <= 4; i++)
            EXPECT_EQ(tt[w.n - 1 - i], t[8 - i]);
        for (int i = 0; i < w.n; i++) {
            double P[6], X[3];
            ASSERT_EQ(eval_gco_curve_deriv(e, k, 1, &tt[i], 0, P), 0);
            for (int q = 0; q < 3; q++)
                EXPECT_NEAR(C[6 * i + q], P[q], 1e-12);
            ASSERT_EQ(eval_gco_surface(e, s, 1, &uv[2 * i], X), 0);
            for (int q = 0; q < 3; q++)
                EXPECT_NEAR(S[9 * i + q], X[q], 1e-9);
            if (i > 0) {
                EXPECT_GT(tt[i], tt[i - 1]);
            }
        }
        for (int g = 0; g < nb; g++)
            EXPECT_EQ(breaks[g], tt[4 * g]);
        // New segments start with status 0, and the old -1 must not survive.
        for (int g = 0; g + 1 < nb; g++)
            EXPECT_EQ(status[g], 0);
        if (c.pass == 3 || c.factor == 1) {
            // One new sample of the halved segment sits on the knot line.
            int on_line = 0;
            // Halving at the middle would space the samples 0.0625 apart in t, the nearest being
            // 0.3125. A hit within 1e-6 of 0.3 therefore shows that the split was moved to the
            // knot line.
            for (int i = 0; i < w.n; i++)
                on_line += std::fabs(uv[2 * i] - 0.3) < 1e-6;
            EXPECT_EQ(on_line, 1);
        }
    }
    free_surface_knot_lines(&kl);
    EXPECT_EQ(kl.u_lines, nullptr);
}

}  // namespace
