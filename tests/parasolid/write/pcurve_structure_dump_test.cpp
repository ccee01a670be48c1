// The pcurve structure dump and the continuity checks: curvature and span
// derivatives against Open CASCADE, straight and starred lines, the knot
// check, and the tangency, spike and psurface C1 tests on legs that are
// collinear or bent.
#include "parasolid/write/continuity_checks.h"
#include "parasolid/write/pcurve_structure_dump.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "tests/geometry/occt_reference.h"
#include "tests/parasolid/ps_test_store.h"

#ifdef QX_HAVE_OCCT
#include <GeomLProp_CLProps.hxx>
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A NURBS pcurve from poles (x, y, z, w), stored knots and an origin.
pcurve *nurbs_curve(int degree, const std::vector<double> &poles, const std::vector<double> &knots, int rational,
                    const double origin[3] = nullptr)
{
    const double zero[3] = {0, 0, 0};
    const int n = int(poles.size() / 4);
    const double range[2] = {knots.front(), knots.back()};
    return create_pcurve(702, degree, n, poles.data(), knots.data(), origin ? origin : zero, 0, range, 0, rational, 0,
                         0, 0);
}

std::string pcurve_dump_text(const pcurve *pc, double tol = 0.001)
{
    PsLogCapture log;
    dump_pcurve_structure(nullptr, -1, pc, tol);
    return log.text();
}

std::string pcurve_spike_text(const pcurve *pc)
{
    PsLogCapture log;
    check_pcurve_spikes(nullptr, -1, pc);
    return log.text();
}

bool pcurve_dump_has(const std::string &text, const std::string &what)
{
    return text.find(what) != std::string::npos;
}

// A rational cubic on non-uniform simple knots, off the origin.
std::vector<double> wavy_poles()
{
    return {0, 0, 0, 1, 3, 4, 1, 0.5, 7, -1, 2, 2, 11, 3, -1, 0.8, 15, 0, 0, 1.7, 18, 5, 3, 1};
}
const std::vector<double> kWavyKnots = {0, 0, 0, 0.4, 1.7, 2.1, 2.1, 2.1};

TEST(PcurveSpanEval, CurvatureAndDerivativesAgreeWithOpenCascade)
{
#ifdef QX_HAVE_OCCT
    const double origin[3] = {100, -50, 25};
    pcurve *pc = nurbs_curve(3, wavy_poles(), kWavyKnots, 1, origin);
    ASSERT_NE(nullptr, pc);
    std::vector<double> xyz, w;
    for (size_t i = 0; i < 6; i++) {
        for (int k = 0; k < 3; k++)
            xyz.push_back(pc->points[4 * i + k] + origin[k]);
        w.push_back(pc->points[4 * i + 3]);
    }
    Handle(Geom_BSplineCurve) ref = occt_curve_of(xyz.data(), w.data(), kWavyKnots.data(), 6, 3);
    // Spans start at poles 0, 1, 2 (distinct knots 0, 0.4, 1.7, 2.1).
    const double ends[4] = {0, 0.4, 1.7, 2.1};
    for (int s = 0; s < 3; s++)
        for (double t : {ends[s], 0.5 * (ends[s] + ends[s + 1]), ends[s + 1]}) {
            SCOPED_TRACE(testing::Message() << "span " << s << " t " << t);
            double out[9];
            ASSERT_EQ(0, eval_pcurve_span(pc, t, s, 2, 1, out));
            gp_Pnt P;
            gp_Vec V1, V2;
            ref->LocalD2(t, s + 1, s + 2, P, V1, V2);
            const gp_XYZ want[3] = {P.XYZ(), V1.XYZ(), V2.XYZ()};
            for (int k = 0; k < 3; k++)
                for (int c = 0; c < 3; c++)
                    EXPECT_NEAR(want[k].Coord(c + 1), out[3 * k + c],
                                1e-9 * std::fmax(1.0, std::fabs(want[k].Coord(c + 1))));
            double cur = 0.0;
            calc_curvature(out + 3, out + 6, &cur);
            GeomLProp_CLProps props(ref, t, 2, 1e-12);
            EXPECT_NEAR(props.Curvature(), cur, 1e-9 * std::fmax(1.0, props.Curvature()));
        }
    // Without the origin the point moves by it and the derivatives stay.
    double a[9], b[9];
    ASSERT_EQ(0, eval_pcurve_span(pc, 1.0, 1, 2, 1, a));
    ASSERT_EQ(0, eval_pcurve_span(pc, 1.0, 1, 2, 0, b));
    EXPECT_NEAR(a[0] - origin[0], b[0], 1e-12);
    EXPECT_NEAR(a[5], b[5], 1e-12);
    // A span beyond the poles is refused rather than read.
    EXPECT_EQ(-1, eval_pcurve_span(pc, 1.0, 3, 2, 1, a));
    EXPECT_EQ(-1, eval_pcurve_span(pc, 1.0, -1, 2, 1, a));
    free_pcurve(&pc);
#else
    GTEST_SKIP() << "Open CASCADE is not installed";
#endif
}

TEST(PcurveStructureDump, StraightSegmentHasInfiniteRadius)
{
    pcurve *pc = nurbs_curve(3, {0, 0, 0, 1, 1, 2, 0, 1, 2, 4, 0, 1, 3, 6, 0, 1}, {0, 0, 0, 1, 1, 1}, 0);
    const std::string out = pcurve_dump_text(pc);
    EXPECT_TRUE(
        pcurve_dump_has(out, "----------- GCO PCURVE OBJECT STRUCTURE -----------\n     Pcurve degree    = 3\n"));
    EXPECT_TRUE(pcurve_dump_has(out, "     Knot vector OK with tol 0.000000010000000\n     # of segments    = 1\n"));
    EXPECT_TRUE(pcurve_dump_has(out, "               (Cur = 0.000000, Rad = Infinite)\n"));
    EXPECT_FALSE(pcurve_dump_has(out, "Rad = 0"));
    EXPECT_TRUE(pcurve_dump_has(out, "     Pcurve is NOT rational\n"));
    EXPECT_TRUE(pcurve_dump_has(out, "      Segment length =  6.7082039324994\n"));
    EXPECT_TRUE(pcurve_dump_has(
        out, "     Knots       0.000000      0.000000      0.000000      1.000000      1.000000      1.000000 \n"));
    EXPECT_TRUE(pcurve_dump_has(out, "-------------------------------------------------\n"));
    free_pcurve(&pc);
}

TEST(PcurveStructureDump, ZeroWeightAndVanishingDerivativeAreStarred)
{
    // A rational quadratic with a middle weight of 0, and a cubic whose
    // first two poles coincide (du vanishes at its start).
    pcurve *zero_w = nurbs_curve(2, {0, 0, 0, 1, 5, 5, 0, 0, 10, 0, 0, 1}, {0, 0, 1, 1}, 1);
    const std::string a = pcurve_dump_text(zero_w);
    EXPECT_TRUE(pcurve_dump_has(a, "*      Index [1] (5.000000 5.000000 0.000000 0.000000)\n"));
    EXPECT_TRUE(pcurve_dump_has(a, "       Index [0] (0.000000 0.000000 0.000000 1.000000)\n"));
    free_pcurve(&zero_w);
    pcurve *flat = nurbs_curve(3, {0, 0, 0, 1, 0, 0, 0, 1, 4, 3, 0, 1, 9, 0, 0, 1}, {0, 0, 0, 1, 1, 1}, 0);
    const std::string b = pcurve_dump_text(flat);
    EXPECT_TRUE(pcurve_dump_has(
        b, "*         Magnitude = 0.0000000000000, Unit dirn = 0.0000000000000 0.0000000000000 0.0000000000000\n"));
    free_pcurve(&flat);
}

// A dump only reads the record: a rational curve with all weights equal is
// reported rational and keeps its flag after every segment was evaluated.
TEST(PcurveStructureDump, RationalFlagIsKept)
{
    std::vector<double> poles = wavy_poles();
    for (size_t i = 3; i < poles.size(); i += 4)
        poles[i] = 1.0;
    pcurve *pc = nurbs_curve(3, poles, kWavyKnots, 1);
    const std::string out = pcurve_dump_text(pc);
    EXPECT_TRUE(pcurve_dump_has(out, "     Pcurve is rational\n"));
    EXPECT_TRUE(pcurve_dump_has(out, "     Segment 2\n"));
    EXPECT_EQ(1, pc->rational);
    free_pcurve(&pc);
}

// Knot vectors: a near-double knot is separated after one tightening; an
// end below the degree ends the dump with the list five to a line; a
// multiplicity above the degree that never resolves ends it too, and an
// 's' form lists no knots.
TEST(PcurveStructureDump, KnotCheckTightensOrTerminates)
{
    // Multiplicity 3 at 1 and a knot 5e-9 of the range (2) beyond it.
    const double e = 1e-8;
    std::vector<double> p8;
    for (int i = 0; i < 8; i++)
        p8.insert(p8.end(), {double(i), double(i % 2), 0, 1});
    const std::vector<double> p7(p8.begin(), p8.end() - 4);
    pcurve *near = nurbs_curve(3, p8, {0, 0, 0, 1, 1, 1, 1 + e, 2, 2, 2}, 0);
    ASSERT_NE(nullptr, near);
    const std::string a = pcurve_dump_text(near);
    EXPECT_TRUE(pcurve_dump_has(a,
                                "* Multiplicity > deg found. Tightening knot tol to 0.000000002000000\n"
                                "     Knot vector OK with tol 0.000000002000000\n"));
    EXPECT_TRUE(pcurve_dump_has(a, "     # of segments    = 3\n"));
    EXPECT_TRUE(pcurve_dump_has(a, "     Intermediate knot mults are MIXED\n"));
    free_pcurve(&near);

    pcurve *open = nurbs_curve(3, p7, {0, 0, 1, 2, 3, 4, 5, 5, 5}, 0);
    const std::string b = pcurve_dump_text(open);
    EXPECT_TRUE(pcurve_dump_has(b,
                                "*      Multiplicity < deg found at one end of knot vector\n"
                                "*      Possible invalid knot vector. Terminating dump.\n"
                                "         Tolerance checked to = 0.000000050000000\n"));
    EXPECT_TRUE(pcurve_dump_has(
        b,
        "     Knots       0.0000000000000      0.0000000000000      1.0000000000000      2.0000000000000"
        "      3.0000000000000 \n      4.0000000000000      5.0000000000000      5.0000000000000"
        "      5.0000000000000 \n"));
    EXPECT_FALSE(pcurve_dump_has(b, "Segment 0"));
    free_pcurve(&open);

    pcurve *four = nurbs_curve(3, p8, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2}, 0);
    const std::string c = pcurve_dump_text(four);
    int tightenings = 0;
    for (size_t at = c.find("Tightening"); at != std::string::npos; at = c.find("Tightening", at + 1))
        tightenings++;
    EXPECT_EQ(4, tightenings);
    EXPECT_TRUE(pcurve_dump_has(c, "Tightening knot tol to 0.000000000002000\n*      Possible invalid knot vector."));
    EXPECT_FALSE(pcurve_dump_has(c, "Segment 0"));
    free_pcurve(&four);

    pcurve *uniform = create_pcurve(700, 3, 7, p7.data());
    ASSERT_NE(nullptr, uniform);
    const std::string d = pcurve_dump_text(uniform);
    EXPECT_TRUE(pcurve_dump_has(d, "     # of segments    = 4\n"));
    EXPECT_FALSE(pcurve_dump_has(d, "Knots"));
    free_pcurve(&uniform);
}

// Legs at a full-multiplicity joint of a quadratic: collinear legs of
// different lengths pass the tangency and the psurface C1 tests, a larger
// bend fails both.
TEST(ContinuityChecks, CollinearLegsPassAndBendsFail)
{
    struct Case {
        const char *name;
        double bend;  // y of the pole after the joint
        int tangency;
        int c1;
    };
    // The net test compares signed: a bend to the other side passes it.
    for (const Case &c : {Case{"collinear, legs 1 and 3", 0.0, 0, 1}, Case{"bent by -0.1 in 3", -0.1, 1, 0},
                          Case{"bent by +0.1 in 3", 0.1, 1, 1}}) {
        SCOPED_TRACE(c.name);
        // Poles 0 .. 4, joint pole 2 at knot 1 (multiplicity 2).
        const std::vector<double> poles = {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 5, c.bend, 0, 1, 7, 1, 0, 1};
        const std::vector<double> knots = {0, 0, 1, 1, 2, 2};
        pcurve *pc = nurbs_curve(2, poles, knots, 0);
        EXPECT_EQ(c.tangency, check_pcurve_tangency(pc, 0.01));
        free_pcurve(&pc);
        // The same legs as the rows of a psurface (u), two rows apart in z.
        std::vector<double> net;
        for (int r = 0; r < 3; r++)
            for (int k = 0; k < 5; k++)
                net.insert(net.end(), {poles[size_t(4 * k)], poles[size_t(4 * k + 1)], 10.0 * r, 1.0});
        const double zero[3] = {0, 0, 0};
        const std::vector<double> V = {0, 0, 1, 1};
        psurface *s =
            create_psurface(802, 2, 2, 5, 3, net.data(), 0.0, knots.data(), V.data(), zero, 0, 0, 0, 0, 0, 0, 0);
        int flag = -1;
        EXPECT_EQ(0, check_psurface_c1(s, &flag));
        EXPECT_EQ(c.c1, flag);
        free_psurface(&s);
    }
    // A linear pcurve never has a corner; a B-spline psurface is not tested.
    pcurve *line = nurbs_curve(1, {0, 0, 0, 1, 1, 0, 0, 1, 1, 5, 0, 1}, {0, 1, 2}, 0);
    EXPECT_EQ(0, check_pcurve_tangency(line, 1e-9));
    free_pcurve(&line);
    std::vector<double> net(4 * 12, 1.0);
    psurface *bs = create_psurface(800, 2, 2, 4, 3, net.data(), 0.0);
    int flag = -1;
    check_psurface_c1(bs, &flag);
    EXPECT_EQ(1, flag);
    free_psurface(&bs);
}

TEST(ContinuityChecks, SpikesAreReportedWithTheirSegment)
{
    // Segment 1 runs forward along its chord, then its end tangent points
    // back: the last leg turns round.
    const std::vector<double> poles = {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 9, 0.1, 0, 1, 8, 0.2, 0, 1};
    pcurve *pc = nurbs_curve(3, poles, {0, 0, 0, 1, 2, 2, 2}, 0);
    const std::string out = pcurve_spike_text(pc);
    EXPECT_TRUE(pcurve_dump_has(out, "*    Potential spike in segment [1]\n"));
    EXPECT_FALSE(pcurve_dump_has(out, "segment [0]"));
    free_pcurve(&pc);
    // A knot vector whose end is below the degree is listed five to a line.
    pcurve *bad = nurbs_curve(3, poles, {0, 1, 2, 3, 4, 4, 4}, 0);
    const std::string b = pcurve_spike_text(bad);
    EXPECT_TRUE(pcurve_dump_has(
        b,
        "*  Curve has invalid knot vector, cannot check for spikes\n\nKnots  0.0000000000000 1.0000000000000"
        " 2.0000000000000 3.0000000000000 4.0000000000000 \n 4.0000000000000 4.0000000000000 \n"));
    free_pcurve(&bad);
}

}  // namespace
