#include "geometry/kernels/pcurve_inversion.h"
#include "geometry/kernels/pcurve_sample_search.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "gco/records/pcurve_cache.h"

#include "gco/records/rec_pcurve.h"

#include "platform/os/vec3.h"
#include "tests/geometry/occt_reference.h"
#include "tests/geometry/random_curves.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <GeomAPI_ProjectPointOnCurve.hxx>
#endif

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// A gently winding curve: poles along a helix, knots spread unevenly.
random_curve winding_curve(int degree, int npoles, unsigned seed)
{
    random_curve c = make_random_curve(seed, degree, npoles, 0.0, 5.0, 0);
    for (int i = 0; i < npoles; i++) {
        const double a = 0.45 * i;
        c.poles[3 * i] = 6.0 * std::cos(a) + 0.2 * c.poles[3 * i];
        c.poles[3 * i + 1] = 6.0 * std::sin(a) + 0.2 * c.poles[3 * i + 1];
        c.poles[3 * i + 2] = 0.8 * i;
        c.weights[i] = 0.7 + 0.3 * c.weights[i] / 2.0;
    }
    return c;
}

// The nearest distance by dense sampling, refined by golden sections
// around the best sample: an oracle independent of the inversion.
double oracle_distance(pcurve *pc, const double P[3], double t0, double t1, double *t_best)
{
    const int n = 20000;
    std::vector<double> ts(n + 1), pts(3 * (n + 1));
    for (int i = 0; i <= n; i++)
        ts[i] = t0 + (t1 - t0) * i / n;
    eval_pcurve(pc, n + 1, ts.data(), 0, pts.data());
    int best = 0;
    double bd = 1e300;
    for (int i = 0; i <= n; i++) {
        const double d[3] = {pts[3 * i] - P[0], pts[3 * i + 1] - P[1], pts[3 * i + 2] - P[2]};
        if (dot(d, d) < bd) {
            bd = dot(d, d);
            best = i;
        }
    }
    auto dist_at = [&](double t) {
        double C[3];
        eval_pcurve(pc, 1, &t, 0, C);
        const double d[3] = {C[0] - P[0], C[1] - P[1], C[2] - P[2]};
        return std::sqrt(dot(d, d));
    };
    double a = ts[best > 0 ? best - 1 : 0], b = ts[best < n ? best + 1 : n];
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    for (int it = 0; it < 200 && b - a > 1e-15; it++) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (dist_at(c) < dist_at(d))
            b = d;
        else
            a = c;
    }
    *t_best = 0.5 * (a + b);
    return dist_at(*t_best);
}

}  // namespace

TEST(PcurveInversion, RoundTripsOfOffsetPointsOnRandomNurbs)
{
    struct row {
        int degree, npoles, rational;
    };
    for (row r : {row{2, 12, 0}, row{3, 20, 0}, row{3, 20, 1}, row{5, 16, 1}}) {
        random_curve c = winding_curve(r.degree, r.npoles, 7 * r.degree + r.rational);
        const double origin[3] = {100.0, -50.0, 3.0};
        pcurve *pc = random_pcurve_record(c, r.rational, origin);
        std::mt19937 gen(r.degree + 13 * r.rational);
        std::uniform_real_distribution<double> ut(0.02, 4.98), uo(-0.05, 0.05);
        for (int k = 0; k < 60; k++) {
            const double t = ut(gen);
            double C[6];
            ASSERT_EQ(eval_nurbs_pcurve_deriv(pc, 1, &t, 0, C), 0);
            // An offset perpendicular to the tangent.
            double n1[3] = {C[4], -C[3], 0.0};
            const double len = std::sqrt(dot(n1, n1));
            const double off = uo(gen);
            const double P[3] = {C[0] + off * n1[0] / len, C[1] + off * n1[1] / len, C[2] + off * n1[2] / len};
            double foot[3], param, dist;
            ASSERT_EQ(invert_point_on_pcurve(pc, P, 1e-9, foot, &param, &dist), 0)
                << "degree " << r.degree << " t " << t;
            EXPECT_NEAR(param, t, 1e-9 * 5.0) << "degree " << r.degree;
            EXPECT_NEAR(dist, std::fabs(off), 1e-9);
            double D[6];
            eval_nurbs_pcurve_deriv(pc, 1, &param, 0, D);
            const double d[3] = {P[0] - D[0], P[1] - D[1], P[2] - D[2]};
            EXPECT_NEAR(dot(d, D + 3) / std::sqrt(dot(D + 3, D + 3)), 0.0, 1e-9);
        }
        free_pcurve(&pc);
    }
}

TEST(PcurveInversion, FarPointsAgreeWithADenseOracle)
{
    // Points far from a winding curve, many beyond its centres of curvature,
    // where Newton steps on f overshoot from side to side of the foot.
    struct row {
        unsigned seed;
        int rational;
    };
    for (row r : {row{5, 1}, row{11, 0}, row{12, 1}}) {
        random_curve c = winding_curve(3, 20, r.seed);
        pcurve *pc = random_pcurve_record(c, r.rational);
        std::mt19937 gen(r.seed);
        std::uniform_real_distribution<double> u(-12.0, 12.0), z(-3.0, 18.0);
        int inside = 30;
        for (int k = 0; k < 30; k++) {
            const double P[3] = {u(gen), u(gen), z(gen)};
            double foot[3], param, dist, t_or;
            ASSERT_EQ(invert_point_on_pcurve(pc, P, 1e-9, foot, &param, &dist), 0)
                << P[0] << " " << P[1] << " " << P[2];
            const double oracle = oracle_distance(pc, P, 0.0, 5.0, &t_or);
            // A foot inside the range is the nearest point of the curve; a
            // point whose nearest point is an end may find its foot on the
            // end span extended, nearer than the end.
            if (param >= 0.0 && param <= 5.0) {
                EXPECT_NEAR(dist, oracle, 1e-9) << P[0] << " " << P[1] << " " << P[2];
            } else {
                EXPECT_LE(dist, oracle + 1e-12);
                EXPECT_TRUE(t_or < 1e-6 || t_or > 5.0 - 1e-6) << t_or;
                inside--;
            }
        }
        EXPECT_GT(inside, 15);
        free_pcurve(&pc);
    }
}

TEST(PcurveInversion, FromParamStartedAtTheFootStaysLocal)
{
    random_curve c = winding_curve(3, 20, 9);
    pcurve *pc = random_pcurve_record(c, 0);
    for (double t : {0.4, 1.7, 3.3}) {
        double C[6];
        eval_nurbs_pcurve_deriv(pc, 1, &t, 0, C);
        const double P[3] = {C[0] + 0.01 * C[4], C[1] - 0.01 * C[3], C[2]};
        double foot[3], param = t, dist;
        ASSERT_EQ(invert_point_on_pcurve_from_param(pc, P, 1, 1e-9, foot, &param, &dist), 0);
        EXPECT_NEAR(param, t, 1e-9);
        // Newton on the poles answered: the sample cache was never needed.
        EXPECT_EQ(pc->cache, nullptr);
        // Mode 0 is the full inversion exactly.
        double f2[3], p2 = t, d2, f3[3], p3, d3;
        ASSERT_EQ(invert_point_on_pcurve_from_param(pc, P, 0, 1e-9, f2, &p2, &d2), 0);
        ASSERT_EQ(invert_point_on_pcurve(pc, P, 1e-9, f3, &p3, &d3), 0);
        EXPECT_EQ(p2, p3);
        EXPECT_EQ(d2, d3);
        free_pcurve_cache(&pc->cache);
    }
    free_pcurve(&pc);
}

TEST(PcurveInversion, CuspAndSeam)
{
    // (s^2, s^3) for s = 2u - 1 as a cubic Bezier: a cusp at u = 0.5.
    random_curve cusp;
    cusp.degree = 3;
    cusp.npoles = 4;
    cusp.knots = {0, 0, 0, 1, 1, 1};
    cusp.poles = {1, -1, 0, -1.0 / 3, 1, 0, -1.0 / 3, -1, 0, 1, 1, 0};
    pcurve *pc = random_pcurve_record(cusp, 0);
    const double left[3] = {-0.5, 0.0, 0.0};
    double foot[3], param, dist;
    ASSERT_EQ(invert_point_on_pcurve(pc, left, 1e-9, foot, &param, &dist), 0);
    EXPECT_NEAR(dist, 0.5, 1e-6);
    EXPECT_NEAR(param, 0.5, 1e-3);
    const double others[2][3] = {{0.3, 0.1, 0}, {0.8, -0.5, 0}};
    for (const double *P : {others[0], others[1]}) {
        double t_or;
        const double oracle = oracle_distance(pc, P, 0.0, 1.0, &t_or);
        ASSERT_EQ(invert_point_on_pcurve(pc, P, 1e-9, foot, &param, &dist), 0);
        EXPECT_NEAR(dist, oracle, 1e-9);
    }
    free_pcurve(&pc);

    // The NURBS unit circle on [0, 1], trimmed to [0.5, 1]: a parameter
    // below the knot range moves up one period into the trim, one that would
    // land beyond it stays.
    random_curve circle = make_unit_circle_curve();
    pcurve *ring = random_pcurve_record(circle, 1);
    ring->trim = 1;
    ring->trim_start = 0.5;
    ring->trim_end = 1.0;
    double t = -0.1;
    wrap_param_on_closed_pcurve(ring, &t);
    EXPECT_NEAR(t, 0.9, 1e-15);
    t = 0.3;
    wrap_param_on_closed_pcurve(ring, &t);
    EXPECT_EQ(t, 0.3);
    EXPECT_EQ(ring->trim, 1);
    EXPECT_EQ(ring->trim_start, 0.5);
    free_pcurve(&ring);
}

TEST(PcurveSampleSearch, CodesAtSamplesEndsAndIntervals)
{
    random_curve c = winding_curve(3, 12, 3);
    pcurve *pc = random_pcurve_record(c, 0);
    ASSERT_EQ(build_pcurve_cache(pc), 0);
    const pcurve_cache *cache = pc->cache;
    const int N = cache->nsamples;
    double point[3], param, dist;
    int code;
    // On an interior sample: final, code N.
    const double *S5 = cache->samples + 6 * 5;
    ASSERT_EQ(locate_point_on_pcurve_samples(pc, S5, 1e-6, point, &param, &dist, &code), 0);
    EXPECT_EQ(code, N);
    EXPECT_NEAR(param, cache->sample_params[5], 1e-12);
    // On the first sample: code 0.
    ASSERT_EQ(locate_point_on_pcurve_samples(pc, cache->samples, 1e-6, point, &param, &dist, &code), 0);
    EXPECT_EQ(code, 0);
    // Between samples 4 and 5 (off the curve a little): interval code 5.
    double mid = 0.5 * (cache->sample_params[4] + cache->sample_params[5]), C[6];
    eval_nurbs_pcurve_deriv(pc, 1, &mid, 0, C);
    const double P[3] = {C[0] + 0.01 * C[4], C[1] - 0.01 * C[3], C[2]};
    ASSERT_EQ(locate_point_on_pcurve_samples(pc, P, 1e-6, point, &param, &dist, &code), 0);
    EXPECT_EQ(code, 5);
    // Intervals outside the cache are refused.
    double d = 1.0;
    EXPECT_EQ(refine_pcurve_foot_in_span(pc, P, 0, point, &param, &d), -1);
    EXPECT_EQ(refine_pcurve_foot_in_span(pc, P, N, point, &param, &d), -1);
    EXPECT_EQ(refine_pcurve_foot_in_span(pc, P, 5, point, &param, &d), 0);
    // A few steps only: near the foot, not on it.
    EXPECT_NEAR(d, 0.01 * std::hypot(C[3], C[4]), 0.05 * d);
    EXPECT_NEAR(param, mid, 0.01);
    free_pcurve(&pc);
}

#ifdef QX_HAVE_OCCT
TEST(PcurveInversion, AgreesWithOpenCascade)
{
    for (int rational : {0, 1}) {
        random_curve c = winding_curve(3, 20, 11 + rational);
        pcurve *pc = random_pcurve_record(c, rational);
        Handle(Geom_BSplineCurve) ref =
            occt_curve_of(c.poles.data(), rational ? c.weights.data() : nullptr, c.knots.data(), c.npoles, 3);
        std::mt19937 gen(rational);
        std::uniform_real_distribution<double> u(-10.0, 10.0), z(-2.0, 17.0);
        for (int k = 0; k < 50; k++) {
            const double P[3] = {u(gen), u(gen), z(gen)};
            double foot[3], param, dist;
            EXPECT_EQ(invert_point_on_pcurve(pc, P, 1e-9, foot, &param, &dist), 0)
                << P[0] << " " << P[1] << " " << P[2];
            GeomAPI_ProjectPointOnCurve proj(gp_Pnt(P[0], P[1], P[2]), ref);
            if (proj.NbPoints() == 0 || param < 0.0 || param > 5.0)
                continue;  // Open CASCADE does not extend the end spans
            EXPECT_NEAR(dist, proj.LowerDistance(), 1e-9) << P[0] << " " << P[1] << " " << P[2];
        }
        free_pcurve(&pc);
    }
}
#endif

namespace {

// The full inversion of Q on `full` (which builds its cache); where the
// quick search answered on `fast`, its foot, parameter and distance are the
// inversion's bit for bit, and it built no cache.
void invert_and_compare(const pcurve *fast, pcurve *full, const double Q[3], int answered, const double fp[3],
                        double ft, double fd)
{
    double p[3], t, d;
    ASSERT_EQ(invert_point_on_pcurve(full, Q, 1e-6, p, &t, &d), 0);
    if (answered != 1)
        return;
    EXPECT_EQ(fast->cache, nullptr);
    for (int x = 0; x < 3; x++)
        EXPECT_EQ(std::memcmp(&fp[x], &p[x], sizeof(double)), 0) << x;
    EXPECT_EQ(std::memcmp(&ft, &t, sizeof(double)), 0) << ft << " " << t;
    EXPECT_EQ(std::memcmp(&fd, &d, sizeof(double)), 0) << fd << " " << d;
}

struct start_case {
    const char *name;
    int kind;       // 0 degree-9 Bezier, 1 cubic with repeated knots, 2 closed cubic, 3 rational
    double normal;  // offset off the curve, square to its start tangent
    double along;   // the foot value (Q - C) . C' at the start (negative: before it)
    bool answered;  // whether the start answers without the cache
};

random_curve start_case_curve(int kind)
{
    switch (kind) {
    case 0: {
        random_curve c = make_random_curve(11, 9, 10, 0.0, 1.0, 0);
        return c;
    }
    case 2: {
        // The last pole back on the first: a closed curve.
        random_curve c = make_random_curve(12, 3, 8, 0.0, 2.0, 0);
        for (int x = 0; x < 3; x++)
            c.poles[3 * 7 + x] = c.poles[x];
        return c;
    }
    default:
        return make_random_curve(13, 3, 11, 0.0, 3.0, 1);
    }
}

}  // namespace

// A point within the tolerance of a pcurve's start is answered from the
// cache's first sample, to the bit as the full inversion answers it, and
// the cache is not built; anything else is left to the full inversion.
TEST(PcurveSampleSearch, StartAnsweredWithoutTheCache)
{
    const start_case cases[] = {
        {"Bezier, on the start", 0, 0.0, 0.0, true},
        {"Bezier, a little off", 0, 3e-7, 0.0, true},
        {"Bezier, a little before", 0, 1e-7, -4e-7, true},
        {"Bezier, a little after", 0, 0.0, 5e-7, true},
        {"Bezier, after by more than the tolerance", 0, 0.0, 3e-6, false},
        {"Bezier, off beyond the tolerance", 0, 2e-6, 0.0, false},
        {"repeated knots, on the start", 1, 0.0, 0.0, true},
        {"repeated knots, a little before", 1, 2e-7, -3e-7, true},
        {"closed, a little after", 2, 1e-7, 3e-7, true},
        {"closed, a little before", 2, 1e-7, -3e-7, false},
        {"rational, on the start", 3, 0.0, 0.0, false},
    };
    for (const start_case &c : cases) {
        SCOPED_TRACE(c.name);
        const random_curve rc = start_case_curve(c.kind);
        const double origin[3] = {0.25, -1.5, 2.0};
        pcurve *fast = random_pcurve_record(rc, c.kind == 3 ? 1 : 0, origin);
        pcurve *full = random_pcurve_record(rc, c.kind == 3 ? 1 : 0, origin);
        double t0 = rc.knots.front(), S[6];
        ASSERT_EQ(eval_nurbs_pcurve_deriv(full, 1, &t0, 0, S), 0);
        const double len2 = dot(S + 3, S + 3);
        // A direction square to the tangent.
        double n[3] = {-S[4], S[3], 0.0};
        const double nl = std::sqrt(dot(n, n));
        double Q[3];
        for (int x = 0; x < 3; x++)
            Q[x] = S[x] + c.normal * n[x] / nl + c.along * S[3 + x] / len2;
        double fp[3], ft = 0, fd = 0;
        const int answered = project_point_at_pcurve_start(fast, Q, 1e-6, fp, &ft, &fd);
        EXPECT_EQ(answered, c.answered ? 1 : 0);
        invert_and_compare(fast, full, Q, answered, fp, ft, fd);
        // A curve whose cache is built is searched as before.
        EXPECT_EQ(project_point_at_pcurve_start(full, Q, 1e-6, fp, &ft, &fd), 0);
        free_pcurve(&fast);
        free_pcurve(&full);
    }
}

namespace {

struct end_case {
    const char *name;
    int kind;       // a curve of end_case_curve
    double normal;  // offset off the curve, square to its end tangent
    double along;   // the foot value (Q - C) . C' at the end (positive: beyond it)
    bool answered;  // whether the end answers without the cache
};

// A gently bending curve along x: poles two apart, bent a little in y and z,
// knots spread unevenly.
random_curve bending_curve(int degree, int npoles, unsigned seed)
{
    random_curve c = make_random_curve(seed, degree, npoles, 0.0, 5.0, 0);
    for (int i = 0; i < npoles; i++) {
        c.poles[3 * i] = 2.0 * i + 0.1 * c.poles[3 * i];
        c.poles[3 * i + 1] = std::sin(0.7 * i) + 0.1 * c.poles[3 * i + 1];
        c.poles[3 * i + 2] = 0.3 * std::cos(1.1 * i);
    }
    return c;
}

// 0 a degree-9 quarter arc (a V4 cylinder's edge), 1 a gently bending
// cubic of many spans, 2 a closed cubic, 3 rational, 4 a cubic that turns
// back past its end, 5 an arc whose end derivative vanishes (its last two
// poles one), 6 random poles (the hodograph cannot vouch).
random_curve end_case_curve(int kind)
{
    switch (kind) {
    case 0:
    case 5: {
        random_curve c = make_random_curve(21, 9, 10, 0.0, 1.0, 0);
        for (int i = 0; i < 10; i++) {
            const double a = 0.5 * 3.141592653589793 * i / 9.0;
            c.poles[3 * i] = 10.0 * std::cos(a);
            c.poles[3 * i + 1] = 10.0 * std::sin(a);
            c.poles[3 * i + 2] = 0.0;
        }
        if (kind == 5)
            for (int x = 0; x < 3; x++)
                c.poles[3 * 8 + x] = c.poles[3 * 9 + x];
        return c;
    }
    case 1:
        return bending_curve(3, 12, 22);
    case 2: {
        random_curve c = make_random_curve(12, 3, 8, 0.0, 2.0, 0);
        for (int x = 0; x < 3; x++)
            c.poles[3 * 7 + x] = c.poles[x];
        return c;
    }
    case 3:
        return winding_curve(3, 12, 23);
    case 4: {
        random_curve c = make_random_curve(24, 3, 6, 0.0, 1.0, 0);
        const double P[6][3] = {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {4, 6, 0}, {4, -2, 0}, {6, 0.001, 0}};
        for (int i = 0; i < 6; i++)
            for (int x = 0; x < 3; x++)
                c.poles[3 * i + x] = P[i][x];
        return c;
    }
    case 7: {
        random_curve c = make_random_curve(12, 3, 8, 0.0, 2.0, 0);
        double u[3] = {c.poles[3] - c.poles[0], c.poles[4] - c.poles[1], c.poles[5] - c.poles[2]};
        const double l = std::sqrt(dot(u, u));
        for (int x = 0; x < 3; x++)
            c.poles[3 * 7 + x] = c.poles[x] - 5e-4 * u[x] / l;
        return c;
    }
    default:
        return winding_curve(3, 12, 25);
    }
}

}  // namespace

// A point within the tolerance of a pcurve's end is answered from the
// cache's last sample, to the bit as the full inversion answers it, and the
// cache is not built, where the curve's hodograph keeps every other sample
// away from the point; anything else is left to the full inversion.
TEST(PcurveSampleSearch, EndAnsweredWithoutTheCacheWhereTheCurveKeepsClear)
{
    const end_case cases[] = {
        {"arc, on the end", 0, 0.0, 0.0, true},
        {"arc, a little off", 0, 3e-7, 0.0, true},
        {"arc, a little before", 0, 1e-7, -4e-7, true},
        {"arc, a little beyond", 0, 0.0, 5e-7, true},
        {"arc, before by more than the tolerance", 0, 0.0, -3e-6, false},
        {"arc, off beyond the tolerance", 0, 2e-6, 0.0, false},
        {"bending cubic, on the end", 1, 0.0, 0.0, true},
        {"bending cubic, a little before", 1, 2e-7, -3e-7, true},
        {"winding far round, on the end", 6, 0.0, 0.0, false},
        {"ending just short of the start, on the end", 7, 0.0, 0.0, false},
        {"closed, on the end", 2, 0.0, 0.0, false},
        {"rational, on the end", 3, 0.0, 0.0, false},
        {"turning back past the end, on it", 4, 0.0, 0.0, false},
        {"end derivative vanishing", 5, 0.0, 0.0, false},
    };
    for (const end_case &c : cases) {
        SCOPED_TRACE(c.name);
        const random_curve rc = end_case_curve(c.kind);
        const double origin[3] = {0.25, -1.5, 2.0};
        const int rational = c.kind == 3 ? 1 : 0;
        pcurve *fast = random_pcurve_record(rc, rational, origin);
        pcurve *full = random_pcurve_record(rc, rational, origin);
        double t1 = rc.knots.back(), S[6];
        ASSERT_EQ(eval_nurbs_pcurve_deriv(full, 1, &t1, 0, S), 0);
        const double len2 = dot(S + 3, S + 3);
        double n[3] = {-S[4], S[3], 0.0};
        const double nl = std::sqrt(dot(n, n));
        double Q[3];
        for (int x = 0; x < 3; x++)
            Q[x] = S[x] + (nl > 0.0 ? c.normal * n[x] / nl : 0.0) + (len2 > 0.0 ? c.along * S[3 + x] / len2 : 0.0);
        double fp[3], ft = 0, fd = 0;
        const int answered = project_point_at_pcurve_end(fast, Q, 1e-6, fp, &ft, &fd);
        EXPECT_EQ(answered, c.answered ? 1 : 0);
        invert_and_compare(fast, full, Q, answered, fp, ft, fd);
        EXPECT_EQ(project_point_at_pcurve_end(full, Q, 1e-6, fp, &ft, &fd), 0);
        free_pcurve(&fast);
        free_pcurve(&full);
    }
}

// Over many bending and winding curves of several degrees and points
// scattered about their ends, every end answer is the full inversion's, bit
// for bit.
TEST(PcurveSampleSearch, EndAnswersAreTheInversionsOnBendingCurves)
{
    int answers = 0;
    for (int degree : {2, 3, 5, 9})
        for (unsigned seed = 1; seed <= 8; seed++) {
            const int npoles = degree + 1 + int(seed % 4);
            const random_curve rc =
                seed % 2 ? bending_curve(degree, npoles, 100 + seed) : winding_curve(degree, npoles, 100 + seed);
            pcurve *probe = random_pcurve_record(rc, 0);
            double t1 = rc.knots.back(), S[6];
            ASSERT_EQ(eval_nurbs_pcurve_deriv(probe, 1, &t1, 0, S), 0);
            std::mt19937 gen(seed * 7 + unsigned(degree));
            std::uniform_real_distribution<double> off(-6e-7, 6e-7);
            for (int k = 0; k < 8; k++) {
                const double Q[3] = {S[0] + off(gen), S[1] + off(gen), S[2] + off(gen)};
                pcurve *fast = random_pcurve_record(rc, 0);
                double fp[3], ft = 0, fd = 0, p[3], t, d;
                const int answered = project_point_at_pcurve_end(fast, Q, 1e-6, fp, &ft, &fd);
                ASSERT_EQ(invert_point_on_pcurve(probe, Q, 1e-6, p, &t, &d), 0);
                free_pcurve_cache(&probe->cache);
                if (answered == 1) {
                    answers++;
                    EXPECT_EQ(fast->cache, nullptr);
                    EXPECT_EQ(std::memcmp(fp, p, sizeof fp), 0) << degree << " " << seed << " " << k;
                    EXPECT_EQ(std::memcmp(&ft, &t, sizeof(double)), 0) << degree << " " << seed << " " << k;
                    EXPECT_EQ(std::memcmp(&fd, &d, sizeof(double)), 0) << degree << " " << seed << " " << k;
                }
                free_pcurve(&fast);
            }
            free_pcurve(&probe);
        }
    EXPECT_GT(answers, 80) << answers;
}
