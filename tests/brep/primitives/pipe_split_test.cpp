// Centre lines cut into Bezier segments: the worked splits, segments that
// are the original curve piece by piece (against Open CASCADE's own
// split), rational spans refitted within the pipe tolerance, and the
// curves that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "brep/primitives/pipe_centre_split.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/kernels/bezier_eval.h"
#include "tests/brep/brep_test_store.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/brep/prep/prep_occt.h"
#include "tests/brep/primitives/pipe_fixtures.h"

#ifdef QX_HAVE_OCCT
#include <GeomConvert_BSplineCurveToBezierCurve.hxx>
#include <Geom_BezierCurve.hxx>
#endif

namespace {

// Outcome of one split, owned by value. The poles lie segment after segment, degree + 1 poles each
// with x, y, z and no weight, so a joint is stored twice: two cubic segments take 24 doubles. The
// status starts at -1, so a result never filled in reads as a refusal.
struct pipe_split_result {
    int status = -1;
    int count = 0;
    int degree = 0;
    std::vector<double> poles;
};

// Runs the split on plain vectors. Empty weights mean a polynomial curve: the rational flag is
// then 0 and the weights passed are all 1. The array that comes back is copied and deleted here,
// so the tests have nothing to release.
pipe_split_result pipe_split(int p, const std::vector<double> &xyz, const std::vector<double> &knots,
                             const std::vector<double> &weights = {}, double tol = 0.0)
{
    pipe_split_result r;
    double *out = nullptr;
    const int n = (int)xyz.size() / 3;
    std::vector<double> w = weights.empty() ? std::vector<double>((size_t)n, 1.0) : weights;
    r.status = split_bspline_to_bezier(xyz.data(), n, p, knots.data(), weights.empty() ? 0 : 1, w.data(), tol, &out,
                                       &r.count, &r.degree);
    // A refused split may hand back no array; the poles then stay empty, and a test must look at
    // status before it indexes them.
    if (out)
        r.poles.assign(out, out + 3 * r.count * (r.degree + 1));
    delete[] out;
    return r;
}

// The point of segment s of a split at local parameter t.
void pipe_segment_point(const pipe_split_result &r, int s, double t, double out[3])
{
    // The evaluator takes four doubles a pole, so the segment's poles are widened with weight 1.
    // That is exact, because a split returns polynomial segments even for rational input. Pole i
    // of segment s starts at double 3 * (s * (degree + 1) + i): segment 1 of a cubic starts at 12.
    std::vector<double> hom((size_t)(4 * (r.degree + 1)));
    for (int i = 0; i <= r.degree; i++) {
        for (int d = 0; d < 3; d++)
            hom[(size_t)(4 * i + d)] = r.poles[(size_t)(3 * (s * (r.degree + 1) + i) + d)];
        hom[(size_t)(4 * i + 3)] = 1.0;
    }
    eval_rational_bezier_point(hom.data(), 3, r.degree, t, out);
}

}  // namespace

TEST(PipeCentreSplit, WorkedSplits)
{
    // Shared by the one-knot case only; the near-equal case needs a sixth pole for its extra knot.
    const std::vector<double> cubic5 = {0, 0, 0, 1, 2, 0, 3, 3, 1, 5, 1, 2, 6, 0, 0};
    const struct {
        const char *name;
        int degree;
        // The stored knots leave out the outermost knot at each end, so n poles of degree p need n
        // + p - 1 of them: 5 poles of a cubic take 7 knots, and 5 poles of a polyline take 5.
        std::vector<double> xyz, knots;
        int segments;
        double within;  // the near-equal knot moves the curve by about its 1e-10
    } cases[] = {
        {"cubic Bezier", 3, {0, 0, 0, 1, 2, 0, 3, 3, 1, 5, 1, 2}, {0, 0, 0, 1, 1, 1}, 1, 1e-12},
        {"cubic with one inner knot", 3, cubic5, {0, 0, 0, 0.5, 1, 1, 1}, 2, 1e-12},
        {"near-equal inner knots",
         3,
         {0, 0, 0, 1, 2, 0, 3, 3, 1, 4, 2, 1, 5, 1, 2, 6, 0, 0},
         {0, 0, 0, 0.5, 0.5000000001, 1, 1, 1},
         2,
         1e-8},
        {"polyline of five points", 1, {0, 0, 0, 1, 0, 0, 1, 1, 0, 2, 1, 1, 2, 2, 2}, {0, 1, 2, 3, 4}, 4, 1e-12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pipe_split_result r = pipe_split(c.degree, c.xyz, c.knots);
        ASSERT_EQ(0, r.status);
        EXPECT_EQ(c.degree, r.degree);
        ASSERT_EQ(c.segments, r.count);
        // Each joint pole is the next segment's first.
        for (int s = 0; s + 1 < r.count; s++)
            for (int d = 0; d < 3; d++)
                EXPECT_EQ(r.poles[(size_t)(3 * (s * (r.degree + 1) + r.degree) + d)],
                          r.poles[(size_t)(3 * ((s + 1) * (r.degree + 1)) + d)]);
        // The segments are the curve: segment s of a curve over 0 .. 1 (or
        // a polyline over 0 .. 4) at 1,000 parameters.
        pcurve *pc = pipe_test_curve(c.degree, c.xyz, c.knots);
        const double t0 = c.knots.front(), t1 = c.knots.back();
        // The distinct knots are the segment borders. The 1e-6 gap folds 0.5 and 0.5000000001 into
        // one border, giving 0, 0.5, 1 for the two segments expected; without it the local
        // parameters would be taken over a sliver of 1e-10.
        std::vector<double> breaks = {t0};
        for (double k : c.knots)
            if (k > breaks.back() + 1e-6)
                breaks.push_back(k);
        for (int i = 0; i <= 1000; i++) {
            const double t = t0 + (t1 - t0) * i / 1000.0;
            // A parameter on a border stays in the earlier segment, at local 1, and the size test
            // keeps the last parameter inside the last segment. With borders 0, 0.5, 1, t = 0.75
            // gives s = 1 and local 0.5.
            int s = 0;
            while (s + 2 < (int)breaks.size() && t > breaks[(size_t)(s + 1)])
                s++;
            const double local = (t - breaks[(size_t)s]) / (breaks[(size_t)(s + 1)] - breaks[(size_t)s]);
            double a[3], b[3];
            pipe_curve_point(pc, t, a);
            pipe_segment_point(r, s, local, b);
            for (int d = 0; d < 3; d++)
                ASSERT_NEAR(a[d], b[d], c.within) << "t " << t;
        }
        free_pcurve(&pc);
    }
    // A Bezier is its own one segment.
    pipe_split_result one = pipe_split(3, {0, 0, 0, 1, 2, 0, 3, 3, 1, 5, 1, 2}, {0, 0, 0, 1, 1, 1});
    // Compared without tolerance: a Bezier needs no knot inserted, so its poles must come through
    // unchanged.
    EXPECT_EQ((std::vector<double>{0, 0, 0, 1, 2, 0, 3, 3, 1, 5, 1, 2}), one.poles);
}

#ifdef QX_HAVE_OCCT
TEST(PipeCentreSplit, SegmentsAreOpenCascadeBezierArcs)
{
    // Seven poles with a single inner knot at 0.2 and a double one at 0.45: three spans, so both
    // one and two missing insertions at a knot are covered.
    const std::vector<double> xyz = {0, 0, 0, 2, 3, 1, 4, -1, 2, 7, 2, 0, 9, 5, 3, 12, 1, 1, 14, 4, 2};
    const std::vector<double> knots = {0, 0, 0, 0.2, 0.45, 0.45, 1, 1, 1};
    pcurve *pc = pipe_test_curve(3, xyz, knots);
    pipe_split_result r = pipe_split(3, xyz, knots);
    ASSERT_EQ(0, r.status);
    GeomConvert_BSplineCurveToBezierCurve conv(prep_occt_curve(pc));
    ASSERT_EQ(conv.NbArcs(), r.count);
    // Open CASCADE numbers arcs and poles from 1, the split's array from 0, hence the + 1 on its
    // side only.
    for (int s = 0; s < r.count; s++) {
        Handle(Geom_BezierCurve) arc = conv.Arc(s + 1);
        ASSERT_EQ(4, arc->NbPoles());
        for (int i = 0; i < 4; i++) {
            const gp_Pnt P = arc->Pole(i + 1);
            const double *q = &r.poles[(size_t)(3 * (s * 4 + i))];
            EXPECT_NEAR(P.X(), q[0], 1e-12);
            EXPECT_NEAR(P.Y(), q[1], 1e-12);
            EXPECT_NEAR(P.Z(), q[2], 1e-12);
        }
    }
    free_pcurve(&pc);
}
#endif

TEST(PipeCentreSplit, RationalSpansAreRefittedWithinTheTolerance)
{
    // One rational quadratic span of a circle of radius 50, 0 to 90 and
    // 0 to 120 degrees.
    for (double span : {kPipePi / 2, 2 * kPipePi / 3}) {
        SCOPED_TRACE(span);
        // The middle pole sits where the end tangents meet, R / w from the centre with w =
        // cos(span / 2). For 90 degrees that is w = 0.707 and the pole (50, 50); for 120 degrees w
        // = 0.5 and the distance is 100.
        const double R = 50, w = std::cos(span / 2), m = R / w;
        const std::vector<double> xyz = {
            R, 0, 0, m * std::cos(span / 2), m * std::sin(span / 2), 0, R * std::cos(span), R * std::sin(span), 0};
        for (double tol : {1e-2, 1e-5}) {
            SCOPED_TRACE(tol);
            pipe_split_result r = pipe_split(2, xyz, {0, 0, 1, 1}, {1, w, 1}, tol);
            ASSERT_EQ(0, r.status);
            // A polynomial cannot follow a circle exactly, so the rational quadratic comes back as
            // pieces of degree 7 and the tolerance decides how many.
            EXPECT_EQ(7, r.degree);
            ASSERT_GE(r.count, 1);
            // Exact end poles, and every piece within tol of the circle.
            EXPECT_EQ(R, r.poles[0]);
            EXPECT_EQ(0, r.poles[1]);
            const double *last = &r.poles[r.poles.size() - 3];
            EXPECT_NEAR(R * std::cos(span), last[0], 1e-12);
            EXPECT_NEAR(R * std::sin(span), last[1], 1e-12);
            double worst = 0;
            // The circle is centred on the origin, so the distance of a sample from it is its
            // planar radius less R. The worst value is taken over all pieces, since one bad piece
            // must fail the test.
            for (int s = 0; s < r.count; s++)
                for (int i = 0; i <= 200; i++) {
                    double p[3];
                    pipe_segment_point(r, s, i / 200.0, p);
                    worst = std::fmax(worst, std::fabs(std::hypot(p[0], p[1]) - R));
                }
            EXPECT_LE(worst, tol);
        }
        // A quarter at 0.01 holds with one refit; a tight tolerance cuts.
        if (span < 2) {
            EXPECT_EQ(1, pipe_split(2, xyz, {0, 0, 1, 1}, {1, w, 1}, 1e-2).count);
        }
        EXPECT_GT(pipe_split(2, xyz, {0, 0, 1, 1}, {1, w, 1}, 1e-9).count, 1);
    }
}

TEST(PipeCentreSplit, UnclampedCurvesAreRefused)
{
    // With all knots simple, the curve does not begin at its first pole, so there are no end poles
    // to start a segment from.
    std::string log = prep_run_logged([] {
        pipe_split_result r = pipe_split(3, {0, 0, 0, 1, 2, 0, 3, 3, 1, 5, 1, 2, 6, 0, 0}, {0, 1, 2, 3, 4, 5, 6});
        EXPECT_EQ(-1, r.status);
        EXPECT_EQ(0, r.count);
    });
    EXPECT_NE(std::string::npos, log.find("not clamped")) << log;
}

TEST(PipeCentreSplit, CentreLineOfAnArcAndAPcurveIsRefused)
{
    brep_test_store st;
    // The arc of radius 10 ends at (0, 10, 0), where the line begins. The chain has no gap, so the
    // refusal comes from the kind of curve.
    const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int arc = st.add(CONIC, create_conic(200, centre, 10.0, 0.0, kPipePi / 2, orient));
    const int line = st.add(PCURVE, pipe_test_curve(1, {0, 10, 0, -5, 10, 0}, {0, 1}));
    const int32_t ids[2] = {arc, line};
    // Starts at a value other than 0, so the check below shows that the refused call has reset it.
    int count = 7;
    pcurve **segments = nullptr;
    std::string log = prep_run_logged(
        [&] { EXPECT_EQ(-1, split_pipe_centre_line(2, ids, st.block.gco_data, 0.01, &count, &segments)); });
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, segments);
    EXPECT_NE(std::string::npos, log.find("Error - unsupported curve for split contour - type 2\n")) << log;
}

TEST(PipeCentreSplit, TrimmedCentreLineIsTrimmedInTheStore)
{
    brep_test_store st;
    pcurve *pc = pipe_test_curve(3, {0, 0, 0, 1, 2, 0, 3, 3, 1, 4, 2, 1, 6, 0, 0}, {0, 0, 0, 0.5, 1, 1, 1});
    // The trim range 0.25 to 0.75 straddles the knot at 0.5, so one piece remains on each side of
    // it and two segments are expected.
    pc->trim = 1;
    pc->trim_start = 0.25;
    pc->trim_end = 0.75;
    // The expected ends are evaluated before the split, which changes the stored curve.
    // pipe_curve_point ignores the trim fields, so these are points of the untrimmed curve.
    double a[3], b[3];
    pipe_curve_point(pc, 0.25, a);
    pipe_curve_point(pc, 0.75, b);
    const int id = st.add(PCURVE, pc);
    const int32_t ids[1] = {id};
    int count = 0;
    pcurve **segments = nullptr;
    ASSERT_EQ(0, split_pipe_centre_line(1, ids, st.block.gco_data, 0.01, &count, &segments));
    const pcurve *stored = static_cast<const pcurve *>(st.block.gco_data[id].entity);
    EXPECT_EQ(0, stored->trim);
    ASSERT_EQ(2, count);
    for (int d = 0; d < 3; d++) {
        EXPECT_NEAR(a[d], segments[0]->points[d], 1e-12);
        // A pcurve stores four doubles a pole, weight last, so 4 * 3 is the last pole of a cubic.
        EXPECT_NEAR(b[d], segments[1]->points[4 * 3 + d], 1e-12);
    }
    EXPECT_EQ(3, segments[0]->degree);
    // Each segment has a range of its own: the first one ends at knot 1, not at the 0.5 of the
    // curve it was cut from.
    EXPECT_EQ(0, segments[0]->knots[0]);
    EXPECT_EQ(1, segments[0]->knots[5]);
    free_pipe_segments(segments, count);
}
