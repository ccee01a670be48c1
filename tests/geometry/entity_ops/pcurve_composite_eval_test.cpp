// Pcurves of the three forms and composite curves, evaluated on their own
// and through the store, against hand-worked values and exact circles.
#include "geometry/entity_ops/curve_eval.h"

#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "platform/os/vec3.h"
#include "tests/geometry/curve_entries.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Owns one pcurve record made by its constructor.
struct owned_pcurve {
    pcurve *pc;
    explicit owned_pcurve(pcurve *p) : pc(p) {}
    ~owned_pcurve() { free_pcurve(&pc); }
};

// The five poles of the hand-worked cubic, 4 doubles each (weight 1).
const double kCubicPoles[20] = {0, 0, 0, 1, 1, 2, 0, 1, 3, 3, 1, 1, 5, 1, 0, 1, 6, 0, 2, 1};

// A NURBS quarter circle of radius 1 about the origin offset `origin`: poles
// (1, 0), (1, 1), (0, 1) with weights 1, sqrt(1/2), 1 over knots lo .. hi.
pcurve *quarter_circle(const double origin[3], double lo, double hi, int trim, double t0, double t1)
{
    const double w = std::sqrt(0.5);
    const double pts[12] = {1, 0, 0, 1, 1, 1, 0, w, 0, 1, 0, 1};
    const double knots[4] = {lo, lo, hi, hi};
    const double range[2] = {t0, t1};
    return create_pcurve(702, 2, 3, pts, knots, origin, trim, range, 0, 1, 0, 0, 1);
}

}  // namespace

TEST(PcurveEval, UniformCubicGivesTheHandWorkedValues)
{
    // Stored knots {0, 0, 0, 1, 2, 2, 2}. At t = 1/2 the basis is
    // (1/8, 19/32, 1/4, 1/32, 0) with derivatives (-3/4, -3/16, 3/4, 3/16, 0);
    // at t = 1 it is (0, 1/4, 1/2, 1/4, 0) with (0, -3/4, 0, 3/4, 0).
    owned_pcurve c(create_pcurve(700, 3, 5, kCubicPoles));
    ASSERT_NE(c.pc, nullptr);
    test_entries e(1);
    e.set(0, PCURVE, c.pc);
    struct Case {
        double param;
        int mode;
        double p[3], d[3];
    } cases[] = {
        {0.5, 0, {1.5, 63.0 / 32, 0.25}, {3, 33.0 / 16, 0.75}},
        {0.25, 1, {1.5, 63.0 / 32, 0.25}, {3, 33.0 / 16, 0.75}},  // range 0 .. 2
        {1.0, 0, {3, 2.25, 0.5}, {3, -0.75, 0}},
        {0.0, 1, {0, 0, 0}, {3, 6, 0}},   // the first pole, 3 (P1 - P0)
        {1.0, 1, {6, 0, 2}, {3, -3, 6}},  // the last pole, 3 (P4 - P3)
    };
    for (const Case &k : cases) {
        double p[3], pd[6], gp[3], gd[6];
        ASSERT_EQ(eval_pcurve(c.pc, 1, &k.param, k.mode, p), 0);
        ASSERT_EQ(eval_pcurve_deriv(c.pc, 1, &k.param, k.mode, pd), 0);
        ASSERT_EQ(eval_gco_curve(e.entries(), 0, 1, &k.param, k.mode, gp), 0);
        // Through the store the derivative goes by the stored knots.
        ASSERT_EQ(eval_gco_curve_deriv(e.entries(), 0, 1, &k.param, k.mode, gd), 0);
        for (int j = 0; j < 3; j++) {
            EXPECT_NEAR(p[j], k.p[j], 1e-14) << k.param << " mode " << k.mode;
            EXPECT_NEAR(pd[j], k.p[j], 1e-14);
            EXPECT_NEAR(gp[j], k.p[j], 1e-14);
            EXPECT_NEAR(gd[j], k.p[j], 1e-14);
            EXPECT_NEAR(pd[3 + j], k.d[j], 1e-14) << k.param << " mode " << k.mode;
            EXPECT_NEAR(gd[3 + j], k.d[j], 1e-14);
        }
    }

    // Trimmed to 0.5 .. 1.5, normalised values run over the trim range.
    c.pc->trim = 1;
    c.pc->trim_start = 0.5;
    c.pc->trim_end = 1.5;
    const double u[2] = {0.0, 0.5};
    double out[12];
    ASSERT_EQ(eval_bspline_pcurve_deriv(c.pc, 2, u, 1, out), 0);
    EXPECT_NEAR(out[0], 1.5, 1e-14);
    EXPECT_NEAR(out[6], 3.0, 1e-14);
    EXPECT_NEAR(out[7], 2.25, 1e-14);
}

TEST(PcurveEval, UniformCurveOfSixPolesRunsFromFirstToLastPole)
{
    double pts[24];
    for (int i = 0; i < 6; i++) {
        pts[4 * i] = i;
        pts[4 * i + 1] = i * i;
        pts[4 * i + 2] = -i;
        pts[4 * i + 3] = 1;
    }
    owned_pcurve c(create_pcurve(700, 3, 6, pts));
    ASSERT_NE(c.pc, nullptr);
    const double u[2] = {0, 1}, t = 3;
    double out[6], nat[3];
    ASSERT_EQ(eval_bspline_pcurve(c.pc, 2, u, 1, out), 0);
    ASSERT_EQ(eval_bspline_pcurve(c.pc, 1, &t, 0, nat), 0);
    for (int j = 0; j < 3; j++) {
        EXPECT_NEAR(out[j], pts[j], 1e-14);
        EXPECT_NEAR(out[3 + j], pts[20 + j], 1e-14);
        EXPECT_NEAR(nat[j], pts[20 + j], 1e-14);
    }
}

TEST(PcurveEval, RationalQuarterCircleStaysAtDistanceOne)
{
    const double origin[3] = {5, -3, 2};
    // Natural knots 2 .. 6 and a trimmed copy.
    owned_pcurve full(quarter_circle(origin, 2, 6, 0, 0, 0));
    owned_pcurve part(quarter_circle(origin, 0, 1, 1, 0.25, 0.75));
    ASSERT_NE(full.pc, nullptr);
    ASSERT_NE(part.pc, nullptr);
    test_entries e(2);
    e.set(0, PCURVE, full.pc);
    e.set(1, PCURVE, part.pc);
    const int n = 1001;
    std::vector<double> u(n), pts(3 * n), der(6 * n);
    for (int i = 0; i < n; i++)
        u[i] = i / (n - 1.0);
    for (int id = 0; id < 2; id++) {
        ASSERT_EQ(eval_gco_curve(e.entries(), id, n, u.data(), 1, pts.data()), 0);
        ASSERT_EQ(eval_gco_curve_deriv(e.entries(), id, n, u.data(), 1, der.data()), 0);
        for (int i = 0; i < n; i++) {
            const double *P = &pts[3 * i], *D = &der[6 * i];
            EXPECT_NEAR(dist(P, origin), 1.0, 1e-12) << "id " << id << " u " << u[i];
            EXPECT_NEAR(dist(D, origin), 1.0, 1e-12);
            EXPECT_EQ(P[2], origin[2]);
            // The tangent (no origin added) is perpendicular to the radius.
            double radial = (P[0] - origin[0]) * D[3] + (P[1] - origin[1]) * D[4];
            EXPECT_NEAR(radial, 0.0, 1e-12);
            EXPECT_GT(std::hypot(D[3], D[4]), 0.1);
        }
    }
    // Ends of the untrimmed arc by closed form: (1, 0) and (0, 1) from the
    // origin, end tangents 2 w (P1 - P0) / (hi - lo) and 2 w (P2 - P1) / (hi - lo).
    const double ends[2] = {2, 6};
    double d[12];
    ASSERT_EQ(eval_nurbs_pcurve_deriv(full.pc, 2, ends, 0, d), 0);
    const double w = std::sqrt(0.5);
    EXPECT_NEAR(d[0], 6, 1e-15);
    EXPECT_NEAR(d[1], -3, 1e-15);
    EXPECT_NEAR(d[4], 2 * w / 4, 1e-15);
    EXPECT_NEAR(d[6], 5, 1e-15);
    EXPECT_NEAR(d[7], -2, 1e-15);
    EXPECT_NEAR(d[9], -2 * w / 4, 1e-15);
    // The trimmed copy at its normalised middle is the arc's middle, 45 degrees.
    double mid = 0.5, m[3];
    ASSERT_EQ(eval_pcurve_at_params(part.pc, 1, &mid, 1, m), 0);
    EXPECT_NEAR(m[0] - origin[0], w, 1e-15);
    EXPECT_NEAR(m[1] - origin[1], w, 1e-15);
}

// Equal weights evaluate as the polynomial curve, and the record keeps its
// flag: a copy, a dump or a writer that reads it after an evaluation must
// see what the reader stored.
TEST(PcurveEval, EqualWeightsEvaluateAsPolynomialAndLeaveTheRecordRational)
{
    double pts[20];
    for (int i = 0; i < 20; i++)
        pts[i] = (i % 4 == 3) ? 2.0 : kCubicPoles[i];
    const double knots[7] = {0, 0, 0, 1, 2, 2, 2}, origin[3] = {0, 0, 0}, range[2] = {0, 2};
    owned_pcurve c(create_pcurve(702, 3, 5, pts, knots, origin, 0, range, 0, 1, 0, 0, 0));
    ASSERT_NE(c.pc, nullptr);
    const double t = 0.5;
    double before[3], after[6];
    ASSERT_EQ(eval_pcurve_at_params(c.pc, 1, &t, 0, before), 0);
    EXPECT_EQ(c.pc->rational, 1);
    ASSERT_EQ(eval_nurbs_pcurve_deriv(c.pc, 1, &t, 0, after), 0);
    EXPECT_EQ(c.pc->rational, 1);
    for (int j = 0; j < 3; j++)
        EXPECT_NEAR(after[j], before[j], 1e-14);
    EXPECT_NEAR(after[1], 63.0 / 32, 1e-14);
    EXPECT_NEAR(after[4], 33.0 / 16, 1e-14);

    // Weights that differ keep the curve rational.
    pts[7] = 1.5;
    owned_pcurve r(create_pcurve(702, 3, 5, pts, knots, origin, 0, range, 0, 1, 0, 0, 0));
    ASSERT_EQ(eval_nurbs_pcurve_deriv(r.pc, 1, &t, 0, after), 0);
    EXPECT_EQ(r.pc->rational, 1);
}

TEST(PcurveEval, BezierFormAgreesWithItsKnotForm)
{
    const double w = std::sqrt(0.5);
    const double pts[12] = {1, 0, 0, 1, 1, 1, 0, w, 0, 1, 0, 1};
    owned_pcurve c(create_pcurve(701, 2, 3, pts));
    ASSERT_NE(c.pc, nullptr);
    c.pc->rational = 2;  // any non-zero value makes the weights count
    test_entries e(1);
    e.set(0, PCURVE, c.pc);
    for (int i = 0; i <= 20; i++) {
        double u = i / 20.0, p[3], bd[6], nd[6];
        ASSERT_EQ(eval_gco_curve(e.entries(), 0, 1, &u, 1, p), 0);
        ASSERT_EQ(eval_bezier_pcurve_deriv(c.pc, 1, &u, 1, bd), 0);
        ASSERT_EQ(eval_gco_curve_deriv(e.entries(), 0, 1, &u, 1, nd), 0);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-12) << u;
        for (int j = 0; j < 6; j++)
            EXPECT_NEAR(bd[j], nd[j], 1e-12) << u << " " << j;
    }

    // A Bezier record that is not one segment of degree + 1 poles, as the
    // default record of four poles at degree 2 without knots, is refused.
    owned_pcurve odd(create_pcurve(-1));
    ASSERT_NE(odd.pc, nullptr);
    e.set(0, PCURVE, odd.pc);
    double u = 0.5, out[6];
    EXPECT_EQ(eval_pcurve(odd.pc, 1, &u, 1, out), -1);
    EXPECT_EQ(eval_pcurve_deriv(odd.pc, 1, &u, 1, out), -1);
    EXPECT_EQ(eval_gco_curve_deriv(e.entries(), 0, 1, &u, 1, out), -1);
}

TEST(PcurveEval, DegenerateRecordsAndParametersFail)
{
    owned_pcurve c(create_pcurve(700, 3, 5, kCubicPoles));
    ASSERT_NE(c.pc, nullptr);
    // Up to twice the knot range beyond the ends continues the end spans;
    // further out the loop stops with the earlier outputs written.
    const double params[3] = {-3.9, 1.0, 6.5};
    double out[9] = {0};
    EXPECT_EQ(eval_pcurve(c.pc, 3, params, 0, out), -1);
    EXPECT_NEAR(out[3], 3.0, 1e-14);
    EXPECT_NEAR(out[4], 2.25, 1e-14);

    double u = 0.5;
    c.pc->form = 'q';
    EXPECT_EQ(eval_pcurve(c.pc, 1, &u, 1, out), -1);
    EXPECT_EQ(eval_pcurve_deriv(c.pc, 1, &u, 1, out), -1);
    c.pc->form = 'n';
    c.pc->npoints = 3;  // fewer poles than degree + 1
    EXPECT_EQ(eval_pcurve(c.pc, 1, &u, 1, out), -1);
    EXPECT_EQ(eval_nurbs_pcurve_deriv(c.pc, 1, &u, 1, out), -1);
    c.pc->npoints = 5;
    c.pc->degree = 0;
    EXPECT_EQ(eval_pcurve_at_params(c.pc, 1, &u, 1, out), -1);
    c.pc->degree = 3;
    EXPECT_EQ(eval_pcurve_at_params(c.pc, 1, &u, 1, out), 0);

    test_entries e(2);
    e.set(0, PCURVE, nullptr);  // an entry without its record
    EXPECT_EQ(eval_gco_curve(e.entries(), 0, 1, &u, 1, out), -1);
    e.set(1, POINT, c.pc);  // not a curve type
    EXPECT_EQ(eval_gco_curve(e.entries(), 1, 1, &u, 1, out), -1);
    EXPECT_EQ(eval_gco_curve_deriv(e.entries(), 1, 1, &u, 1, out), -1);
}

namespace {

// Entries: 0 a line (0,0,0)-(2,0,0), 1 a half circle of radius 1 about
// (2, 1, 0) from (2, 0, 0) to (2, 2, 0), 2 the composite of 0 then 1 used
// reversed, 3 a composite holding 2 and then itself.
struct composite_fixture {
    double line_pts[6] = {0, 0, 0, 2, 0, 0};
    section line_sec{2, line_pts};
    string line{};
    conic arc{};
    int32_t ids[2] = {0, 1}, dirs[2] = {1, -1}, cont[2] = {0, 0};
    int32_t loop_ids[2] = {2, 3}, loop_dirs[2] = {1, 1};
    comp_crv cc{};
    comp_crv loop{};
    test_entries e{4};
    composite_fixture()
    {
        line.ent_type = STRING;
        line.nsections = 1;
        line.sections = &line_sec;
        arc.ent_type = CONIC;
        arc.type = 'a';
        arc.vertex = gco_xyz{2, 1, 0};
        arc.hmajor = 1;
        arc.start_angle = -kPi / 2;
        arc.end_angle = kPi / 2;
        for (int i = 0; i < 3; i++)
            arc.orient[i][i] = 1;
        cc.ent_type = COMP_CRV;
        cc.ncurves = 2;
        cc.curve_ids = ids;
        cc.directions = dirs;
        cc.continuity = cont;
        loop = cc;
        loop.curve_ids = loop_ids;
        loop.directions = loop_dirs;
        e.set(0, STRING, &line);
        e.set(1, CONIC, &arc);
        e.set(2, COMP_CRV, &cc);
        e.set(3, COMP_CRV, &loop);
    }
};

}  // namespace

TEST(CompositeEval, MembersByIndexWithReversedMembersRunBackwards)
{
    composite_fixture f;
    // The arc's own point and tangent at its normalised parameter s.
    auto arc_at = [](double s, double want[6]) {
        double a = -kPi / 2 + s * kPi;
        want[0] = 2 + std::cos(a), want[1] = 1 + std::sin(a), want[2] = 0;
        want[3] = -std::sin(a), want[4] = std::cos(a), want[5] = 0;
    };
    struct Case {
        double param;
        int mode;
        int member;
        double local;  // the member's own normalised parameter
    } cases[] = {
        {0.25, 1, 0, 0.5},   {0.75, 1, 1, 0.5},  // reversed: 1 - 0.5
        {1.0, 1, 1, 0.0},                        // the end of the composite is the arc's start
        {0.9, 1, 1, 0.2},    {1.6, 0, 1, 0.4},   // natural: member index plus fraction
        {-0.25, 1, 0, -0.5},                     // below 0: member 0 goes on backwards
        {-2.5, 0, 0, -2.5},  {3.5, 0, 1, 0.0},   // beyond the end: the last member's end
    };
    for (const Case &c : cases) {
        double p[3], pd[6], want[6];
        ASSERT_EQ(eval_gco_curve(f.e.entries(), 2, 1, &c.param, c.mode, p), 0) << c.param;
        ASSERT_EQ(eval_comp_crv_deriv(f.e.entries(), 2, 1, &c.param, c.mode, pd), 0);
        if (c.member == 0) {
            want[0] = 2 * c.local, want[1] = 0, want[2] = 0;
            want[3] = 2, want[4] = 0, want[5] = 0;
        } else {
            arc_at(c.local, want);
        }
        for (int j = 0; j < 3; j++) {
            EXPECT_NEAR(p[j], want[j], 1e-14) << "param " << c.param;
            EXPECT_NEAR(pd[j], want[j], 1e-14) << "param " << c.param;
            // The member's own derivative, not turned for a reversed member.
            EXPECT_NEAR(pd[3 + j], want[3 + j], 1e-14) << "param " << c.param;
        }
    }
    // A list that changes member several times gives the same as one by one.
    const double list[6] = {0.1, 0.7, 0.2, 0.95, 0.5, 0.45};
    double all[36], one[6];
    ASSERT_EQ(eval_gco_curve_deriv(f.e.entries(), 2, 6, list, 1, all), 0);
    for (int i = 0; i < 6; i++) {
        ASSERT_EQ(eval_gco_curve_deriv(f.e.entries(), 2, 1, &list[i], 1, one), 0);
        for (int j = 0; j < 6; j++)
            EXPECT_EQ(all[6 * i + j], one[j]);
    }
}

TEST(CompositeEval, BadCompositesFail)
{
    composite_fixture f;
    double u = 1.0, out[6];
    // A composite that holds itself as its last member would never end.
    EXPECT_EQ(eval_gco_curve(f.e.entries(), 3, 1, &u, 1, out), -1);
    EXPECT_EQ(eval_comp_crv(f.e.entries(), 3, 1, &u, 1, out), -1);
    // ... but its first member, reached below 0.5, is fine.
    u = 0.25;
    EXPECT_EQ(eval_comp_crv(f.e.entries(), 3, 1, &u, 1, out), 0);
    EXPECT_NEAR(out[0], 2.0, 1e-14);  // member 2 at 0.5: the reversed arc's end
    EXPECT_NEAR(out[1], 2.0, 1e-14);

    // A member that cannot be evaluated fails the call.
    f.arc.type = 'x';
    u = 0.75;
    EXPECT_EQ(eval_gco_curve(f.e.entries(), 2, 1, &u, 1, out), -1);
    EXPECT_EQ(eval_gco_curve_deriv(f.e.entries(), 2, 1, &u, 1, out), -1);
    f.cc.ncurves = 0;
    u = 0.25;
    EXPECT_EQ(eval_comp_crv(f.e.entries(), 2, 1, &u, 1, out), -1);
}

TEST(PcurveEval, ParametersInOrderGiveWhatEachGivesAlone)
{
    // A rational cubic of 9 poles with uneven spans and a triple interior
    // knot, where the tangent turns: a parameter on it belongs to the span
    // on its left. Stored knots (npoles + degree - 1 values).
    const int np = 9, degree = 3;
    std::vector<double> pts;
    for (int i = 0; i < np; i++) {
        double a = 0.7 * i;
        const double pole[4] = {3 * std::cos(a), 2 * std::sin(a), 0.5 * i, 0.8 + 0.05 * (i % 3)};
        pts.insert(pts.end(), pole, pole + 4);
    }
    const double knots[11] = {1, 1, 1, 2.75, 2.75, 2.75, 3.1, 4.8, 6, 6, 6};
    const double origin[3] = {1, 2, 3}, range[2] = {0, 0};
    owned_pcurve c(create_pcurve(702, degree, np, pts.data(), knots, origin, 0, range, 0, 1, 0, 0, 1));
    ASSERT_NE(c.pc, nullptr);
    // Dense parameters in order, the knots themselves among them, and a
    // little beyond both ends; then the same list backwards and shuffled.
    std::vector<double> u;
    for (int i = 0; i <= 2000; i++)
        u.push_back(0.99 + (6.01 - 0.99) * i / 2000.0);
    for (double k : knots)
        u.push_back(k);
    std::sort(u.begin(), u.end());
    std::vector<double> backwards(u.rbegin(), u.rend());
    std::vector<double> shuffled = u;
    for (size_t i = 0; i < shuffled.size(); i += 7)
        std::swap(shuffled[i], shuffled[shuffled.size() - 1 - i]);
    for (const std::vector<double> *list : {&u, &backwards, &shuffled}) {
        const int n = (int)list->size();
        std::vector<double> many(6 * (size_t)n), points(3 * (size_t)n);
        ASSERT_EQ(eval_nurbs_pcurve_deriv(c.pc, n, list->data(), 0, many.data()), 0);
        ASSERT_EQ(eval_pcurve_at_params(c.pc, n, list->data(), 0, points.data()), 0);
        for (int i = 0; i < n; i++) {
            double one[6], alone[3];
            ASSERT_EQ(eval_nurbs_pcurve_deriv(c.pc, 1, &(*list)[i], 0, one), 0);
            ASSERT_EQ(eval_pcurve_at_params(c.pc, 1, &(*list)[i], 0, alone), 0);
            for (int j = 0; j < 6; j++)
                ASSERT_NEAR(many[6 * i + j], one[j], 1e-12 * (1 + std::fabs(one[j])))
                    << "t " << (*list)[i] << " value " << j;
            for (int j = 0; j < 3; j++)
                ASSERT_NEAR(points[3 * i + j], alone[j], 1e-12 * (1 + std::fabs(alone[j])));
        }
    }
}
