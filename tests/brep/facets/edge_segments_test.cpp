// Segment counts of edge curves for a chordal tolerance: the closed-form
// counts of conics, every chord within the tolerance of its curve, the edge
// tolerance the pass settles on, and an edge without a count refused.
#include "brep/facets/edge_segments.h"
#include "tests/brep/brep_test_store.h"
#include "brep/facets/facet_records.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/curve_eval.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const double kIdentityFrame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const double kOrigin[3] = {0, 0, 0};

// free_conic wants the address of a pointer while unique_ptr hands its deleter the pointer itself,
// so this adapter passes the address of its own copy.
void release_conic(conic *c)
{
    free_conic(&c);
}

// The kinds 'a' and 'p' ignore hminor, and a letter other than 'a', 'e' or 'h' gives a parabola.
// If create_conic returns null the result is empty, and unique_ptr then runs no deleter.
std::unique_ptr<conic, void (*)(conic *)> make_conic(char kind, double hmajor, double hminor, double a0, double a1)
{
    conic *c = nullptr;
    switch (kind) {
    case 'a':
        // The argument list depends on the leading number: here the size follows the origin
        // directly, while the three calls below have one more double in between.
        c = create_conic(200, kOrigin, hmajor, a0, a1, kIdentityFrame);
        break;
    case 'e':
        c = create_conic(204, kOrigin, 0.0, hmajor, hminor, a0, a1, kIdentityFrame);
        break;
    case 'h':
        c = create_conic(206, kOrigin, 0.0, hmajor, hminor, a0, a1, kIdentityFrame);
        break;
    default:
        c = create_conic(208, kOrigin, 0.0, hmajor, a0, a1, kIdentityFrame);
        break;
    }
    return {c, release_conic};
}

// The largest distance of the curve from its chords when the parameter
// range is cut into n equal steps, sampled at 100 points a chord.
double worst_sag(const conic *c, int n)
{
    double worst = 0.0;
    const double a0 = c->start_angle, a1 = c->end_angle;
    for (int k = 0; k < n; k++) {
        const double t0 = a0 + (a1 - a0) * k / n, t1 = a0 + (a1 - a0) * (k + 1) / n;
        double ends[6];
        const double te[2] = {t0, t1};
        EXPECT_EQ(0, eval_conic(c, 2, te, 0, ends));
        const double d[3] = {ends[3] - ends[0], ends[4] - ends[1], ends[5] - ends[2]};
        // The chord length is a divisor below. A closed curve taken in one step has a chord of
        // practically no length, so n should be at least 2 for a full circle.
        const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int s = 1; s < 100; s++) {
            const double t = t0 + (t1 - t0) * s / 100.0;
            double p[3];
            EXPECT_EQ(0, eval_conic(c, 1, &t, 0, p));
            const double w[3] = {p[0] - ends[0], p[1] - ends[1], p[2] - ends[2]};
            // The length of the cross product over the chord length is the distance from the
            // chord's line. For a chord from (0,0) to (2,0) and the point (1,0.5) that is 1 / 2 =
            // 0.5.
            const double cx = w[1] * d[2] - w[2] * d[1], cy = w[2] * d[0] - w[0] * d[2], cz = w[0] * d[1] - w[1] * d[0];
            worst = std::max(worst, std::sqrt(cx * cx + cy * cy + cz * cz) / len);
        }
    }
    return worst;
}

}  // namespace

TEST(EdgeSegments, ConicCountsFromTheirClosedForms)
{
    // For a radius r the step is 2 * acos(1 - tol / r): with r 10 and tol 0.001 it is 0.02828 rad,
    // so a full turn needs 222.1 steps, rounded up to 223. No chord of the three arcs with
    // tolerance 2 can stray that far, yet they still get 4, 2 and 3 segments. The parabola's step
    // is sqrt(8 * 0.01 / 0.5) = 0.4, from the rule that sag is step squared times the second
    // derivative over 8, so its range of 4 takes ten steps.
    struct count_case {
        const char *what;
        char kind;
        double hmajor, hminor, a0, a1, tol;
        int count;
    } cases[] = {
        {"full circle r 10 at 0.001", 'a', 10, 0, 0, 2 * M_PI, 0.001, 223},
        {"quarter arc, tolerance above the radius", 'a', 1, 0, 0, M_PI / 2, 2.0, 4},
        {"arc of 0.25 rad in one step", 'a', 1, 0, 0, 0.25, 2.0, 2},
        {"arc of 0.3 rad, above a twelfth of a turn", 'a', 1, 0, 0, 0.3, 2.0, 3},
        {"ellipse -0.5..0.5 takes the major semi-axis", 'e', 10, 2, -0.5, 0.5, 0.001,
         int(std::ceil(1.0 / (2 * std::acos(1 - 0.001 / 10))))},
        {"ellipse 0.2..1.2 takes the centre distance at 0.2", 'e', 10, 2, 0.2, 1.2, 0.001,
         int(std::ceil(1.0 / (2 * std::acos(1 - 0.001 / std::hypot(10 * std::cos(0.2), 2 * std::sin(0.2))))))},
        {"parabola", 'p', 4, 0, -2, 2, 0.01, int(std::ceil(4.0 / std::sqrt(8 * 0.01 / 0.5)))},
    };
    for (const count_case &c : cases) {
        auto k = make_conic(c.kind, c.hmajor, c.hminor, c.a0, c.a1);
        ASSERT_TRUE(k) << c.what;
        // The second argument selects the kind of curve; the record alone does not decide how the
        // count is made.
        EXPECT_EQ(calc_curve_segments(k.get(), 2, c.tol), c.count) << c.what;
    }
}

// Whatever the kind and the tolerance, no chord strays further from its
// curve than the tolerance, measured on the curve and not from the count.
TEST(EdgeSegments, EveryChordStaysWithinTheTolerance)
{
    // Curvature varies along ellipses, parabolas and hyperbolas, so where the range lies matters.
    // The ellipse range 5.0..7.0 passes 2 pi and so the end of the major axis, 0.3..2.9 passes the
    // minor axis at pi / 2, and the hyperbolas straddle 0 or lie on one side of it.
    struct sag_case {
        char kind;
        double hmajor, hminor, a0, a1;
    } curves[] = {
        {'a', 10, 0, 0, 2 * M_PI}, {'a', 0.5, 0, 1, 2.5}, {'e', 10, 2, -0.5, 0.5}, {'e', 10, 2, 0.2, 1.2},
        {'e', 10, 2, 5.0, 7.0},    {'e', 8, 3, 0.3, 2.9}, {'p', 4, 0, -2, 2},      {'p', 0.5, 0, 0.5, 3},
        {'h', 2, 1, -1, 1},        {'h', 2, 1, 0.2, 1.2}, {'h', 1, 3, -1.3, -0.1},
    };
    for (const sag_case &c : curves)
        for (double tol : {0.1, 0.01, 0.001}) {
            auto k = make_conic(c.kind, c.hmajor, c.hminor, c.a0, c.a1);
            ASSERT_TRUE(k);
            const int n = calc_curve_segments(k.get(), 2, tol);
            // This has to come before the sag check: worst_sag returns 0 for a count of 0, so a
            // curve without a count would otherwise pass as a perfect fit.
            ASSERT_GE(n, 2) << c.kind << " " << c.a0 << " " << tol;
            // The factor leaves room for rounding only, for a chord whose sag comes out right at
            // the tolerance.
            EXPECT_LE(worst_sag(k.get(), n), tol * (1 + 1e-9))
                << c.kind << " " << c.a0 << ".." << c.a1 << " tol " << tol << " n " << n;
        }
}

TEST(EdgeSegments, CurvesWithoutACount)
{
    // A result of 0 means that no count could be made. NaN has its own line because it compares
    // false with everything, so a plain test for tol <= 0 would let it through.
    auto arc = make_conic('a', 1, 0, 0, 1);
    EXPECT_EQ(calc_curve_segments(arc.get(), 2, 0.0), 0);
    EXPECT_EQ(calc_curve_segments(arc.get(), 2, -1.0), 0);
    EXPECT_EQ(calc_curve_segments(arc.get(), 2, std::nan("")), 0);
    EXPECT_EQ(calc_curve_segments(arc.get(), 99, 0.01), 0);
    // A parabola of size 0 may be refused when it is created, so the count is checked only if
    // there is a record. Either outcome is accepted.
    auto flat = make_conic('p', 0.0, 0, 0, 1);
    if (flat) {
        EXPECT_EQ(calc_parabola_segments(flat.get(), 0.01), 0);
    }
    // A string is one segment, however many points it holds.
    EXPECT_EQ(calc_curve_segments(arc.get(), 3, 0.01), 1);
}

namespace {

using edge_store = brep_test_store;

// Zero would be a valid face id and record index, so both sides are set to -1 by hand to say that
// the edge has no faces.
ogl_edge edge_on(int curve)
{
    ogl_edge e{};
    e.curvid = curve;
    e.face_id[0] = e.face_id[1] = -1;
    e.face_rec[0] = e.face_rec[1] = -1;
    return e;
}

class EdgeSegmentPass : public ::testing::Test {
protected:
    // The options are global. Resetting them before and after keeps the tolerances set in one test
    // from reaching the next, also when a failed ASSERT ends a test early.
    void SetUp() override { set_default_translator_options(); }
    void TearDown() override { set_default_translator_options(); }
};

}  // namespace

// The pass takes edge_facet_tol when it lies below ten times the (divided)
// surface tolerance, else the surface tolerance, and puts that back.
TEST_F(EdgeSegmentPass, EdgeToleranceAndCounts)
{
    edge_store s;
    int arc = s.add(CONIC, create_conic(200, kOrigin, 10.0, 0.0, 2 * M_PI, kIdentityFrame));
    int line = s.add(STRING, create_string(300, 2, 0.0, 0.0, 0.0, 5.0, 0.0, 0.0, 304));
    // With a surface tolerance of 0.001 the limit is 0.01: 0.0005 lies below it and is used, 0.02
    // does not and gives way to 0.001. An edge tolerance of 0 is below the limit too but counts as
    // not set, so the surface tolerance is used again.
    struct tol_case {
        double edge_tol, surf_tol, used;
    } cases[] = {{0.0005, 0.001, 0.0005}, {0.02, 0.001, 0.001}, {0.0, 0.001, 0.001}};
    for (const tol_case &c : cases) {
        translator_options.edge_facet_tol = c.edge_tol;
        translator_options.surf_facet_tol = c.surf_tol;
        ogl_edge edges[2] = {edge_on(arc), edge_on(line)};
        int largest = 0, total = 0;
        ASSERT_EQ(0, calc_edge_segment_counts(s.block.gco_data, 2, edges, &largest, &total));
        // The wanted count comes from calling the single-curve function with the tolerance the
        // pass should have settled on, so this test checks the choice of tolerance and not the
        // formula.
        const int arc_count = calc_curve_segments(s.block.gco_data[arc].entity, CONIC, c.used);
        EXPECT_EQ(edges[0].npts, arc_count + 1) << c.edge_tol;
        EXPECT_EQ(edges[1].npts, 2);
        EXPECT_EQ(largest, arc_count);
        // The largest and the total count segments, while npts counts points and is one more. The
        // line adds its single segment to the arc's.
        EXPECT_EQ(total, arc_count + 1);
        EXPECT_EQ(translator_options.surf_facet_tol, c.surf_tol);
    }
}

TEST_F(EdgeSegmentPass, AnEdgeWithoutACountStopsThePass)
{
    ProgressCapture progress;
    edge_store s;
    int point = s.add(POINT, nullptr);
    int line = s.add(STRING, nullptr);
    s.block.gco_data[line].entity = create_string(300, 2, 0.0, 0.0, 0.0, 5.0, 0.0, 0.0, 304);
    translator_options.surf_facet_tol = 0.001;
    // The good edge comes first, so the pass has already handled one edge when it meets the point,
    // a type for which there is no count.
    ogl_edge edges[2] = {edge_on(line), edge_on(point)};
    int largest = 0, total = 0;
    EXPECT_EQ(-1, calc_edge_segment_counts(s.block.gco_data, 2, edges, &largest, &total));
    EXPECT_NE(progress.text().find("Error in processing edge curve"), std::string::npos) << progress.text();
    // The option must read the same after the failing return as after a normal one, or later
    // facetting would run with another tolerance.
    EXPECT_EQ(translator_options.surf_facet_tol, 0.001);
}

// A pcurve edge without a face takes the plain distribution of its curve.
TEST_F(EdgeSegmentPass, APcurveEdgeWithoutFacesTakesItsDistribution)
{
    edge_store s;
    translator_options.surf_facet_tol = 0.001;
    // A rational quadratic (its weights only shape the distribution here).
    const double w = std::sqrt(0.5);
    // Four doubles a pole, read with x, y and z already multiplied by the weight. The middle pole
    // then stands for the corner (10, 10, 0), and the three describe a quarter circle of radius
    // 10.
    const double poles[12] = {10, 0, 0, 1, 10 * w, 10 * w, 0, w, 0, 10, 0, 1};
    const double knots[4] = {0, 0, 1, 1};
    const double range[2] = {0, 1};
    int pc = s.add(PCURVE, create_pcurve(702, 2, 3, poles, knots, kOrigin, 0, range, 0, 1, 0, 0, 1));
    ASSERT_NE(s.block.gco_data[pc].entity, nullptr);
    const int plain = calc_pcurve_segments(static_cast<pcurve *>(s.block.gco_data[pc].entity));
    // A count above 1 keeps the comparisons below from being met by a failed count of 0 or by a
    // bare single segment.
    ASSERT_GT(plain, 1);
    ogl_edge e = edge_on(pc);
    // The same count is checked twice, here from the function for pcurve edges and below through
    // the whole pass, where it shows up as plain + 1 points.
    EXPECT_EQ(calc_pcurve_edge_segments(s.block.gco_data, &e, 0.001), plain);
    int largest = 0, total = 0;
    ASSERT_EQ(0, calc_edge_segment_counts(s.block.gco_data, 1, &e, &largest, &total));
    EXPECT_EQ(e.npts, plain + 1);
}
