// Polynomial curves, edges and drafting curves decoded into pcurves, in
// both machine forms: equal to their segments, parameter lengths from the
// polygon, used ranges, the B-spline block's knots where they fit, the
// continuity mode, and damaged segment tables refused.
#include "catia4_read/wire/bspline_decode.h"
#include "catia4_read/wire/element_decode.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/kernels/bspline_eval.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_poly_segments.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {
// The pcurve's point at u.
void curve_point(const pcurve *c, double u, double out[3])
{
    // The stored poles have four numbers and are relative to the curve's origin. The evaluator
    // gets the first three, so the helper suits curves with equal weights, and the origin is added
    // after evaluation.
    std::vector<double> poles(3 * size_t(c->npoints));
    for (int i = 0; i < c->npoints; ++i)
        for (int d = 0; d < 3; ++d)
            poles[3 * size_t(i) + size_t(d)] = c->points[4 * i + d];
    eval_bspline_curve_deriv(poles.data(), c->npoints, c->degree, c->knots, 0, nullptr, 3, 0, u, out);
    for (int d = 0; d < 3; ++d)
        out[d] += c->origin[d];
}

// Segment i of a curve whose segments span the knots bounds[i] .. bounds[i + 1]:
// 11 points of each agree.
void expect_equal_to_segments(const pcurve *c, const std::vector<tmw_poly_segment> &segs,
                              const std::vector<double> &bounds, int dims, const std::string &what)
{
    // The bounds need one entry more than there are segments. As t runs from 0 to 1 inclusive, an
    // inner joint is evaluated at the same u for both neighbours and must match the end of one and
    // the start of the next.
    for (size_t i = 0; i < segs.size(); ++i)
        for (int k = 0; k <= 10; ++k) {
            const double t = k / 10.0, u = bounds[i] + t * (bounds[i + 1] - bounds[i]);
            double want[3], got[3];
            tmw_poly_point(segs[i], dims, t, want);
            curve_point(c, u, got);
            EXPECT_LT(tmw_relative_gap(want, got), 1e-9) << what << " segment " << i << " t " << t;
        }
}

// Coefficients in ascending powers: x = 1 + 3t + t^3, y = 2 + 1.5t^2, z = -1 + t. The segment runs
// from (1, 2, -1) to (5, 3.5, 0).
const double kX0[4] = {1, 3, 0, 1}, kY0[4] = {2, 0, 1.5, 0}, kZ0[4] = {-1, 1, 0, 0};

// Length of the first or last leg of a cubic's Bezier polygon. For the segment of kX0, kY0 and kZ0
// the last leg is (2, 1, 1/3). The offset 4 * d below assumes four coefficients per coordinate.
double bezier_leg(const tmw_poly_segment &g, bool last)
{
    // Cubic Bezier legs: P1 - P0 = c1 / 3, P3 - P2 = (c1 + 2 c2 + 3 c3) / 3.
    double v[3];
    for (int d = 0; d < 3; ++d) {
        const double *c = &g.coeffs[size_t(4 * d)];
        v[d] = last ? (c[1] + 2 * c[2] + 3 * c[3]) / 3 : c[1] / 3;
    }
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

tmw_model curve_model(const std::vector<tmw_element> &elements, int form)
{
    return tmw_workspace_model("POLYNOMIAL CURVES", form, elements);
}
}  // namespace

class BsplineCurvesTest : public StoreReadTest {
protected:
    // The machine form has to be set before the read, which decodes by it. The result points into
    // the store, so it must not be used after reset_read; it is null when no curve was read.
    const pcurve *read_curve(const tmw_model &m, int form)
    {
        translator_options.mvs = form == TMW_MVS;
        EXPECT_EQ(0, read(m, "curves.model"));
        std::vector<int> ids = entries_of_type(PCURVE);
        return ids.empty() ? nullptr : static_cast<const pcurve *>(store_.gco_data[ids[0]].entity);
    }
};

TEST_F(BsplineCurvesTest, SingleCubicSegmentIsItsBezierPolygon)
{
    const tmw_poly_segment seg = tmw_cubic(kX0, kY0, kZ0);
    for (int form : {TMW_AIX, TMW_MVS}) {
        const pcurve *c = read_curve(curve_model({tmw_polynomial_element("C1", 3, {seg}, {}, form)}, form), form);
        ASSERT_NE(nullptr, c) << read_progress();
        EXPECT_EQ(0, translator_options.read_status) << read_progress();
        EXPECT_EQ(3, c->degree);
        ASSERT_EQ(4, c->npoints);
        double start[3], end[3];
        tmw_poly_point(seg, 3, 0, start);
        tmw_poly_point(seg, 3, 1, end);
        // With one open segment the parameter length is the chord. Here the chord is (4, 1.5, 1),
        // so h = sqrt(19.25), about 4.387.
        const double h =
            std::sqrt((end[0] - start[0]) * (end[0] - start[0]) + (end[1] - start[1]) * (end[1] - start[1]) +
                      (end[2] - start[2]) * (end[2] - start[2]));
        const double knots[6] = {0, 0, 0, h, h, h};
        for (int i = 0; i < 6; ++i)
            EXPECT_DOUBLE_EQ(knots[i], c->knots[i]) << i;
        for (int d = 0; d < 3; ++d) {
            // The poles are kept relative to the start point, so the first pole is exactly zero
            // and the origin carries the start unrounded.
            EXPECT_EQ(start[d], c->origin[d]);
            EXPECT_EQ(0.0, c->points[d]);
        }
        EXPECT_EQ(0, c->trim);
        expect_equal_to_segments(c, {seg}, {0, h}, 3, "single");
        reset_read();
    }
}

TEST_F(BsplineCurvesTest, G1JointGetsThePolygonsParameterLength)
{
    const tmw_poly_segment a = tmw_cubic(kX0, kY0, kZ0), b = tmw_g1_follower(a);
    for (int form : {TMW_AIX, TMW_MVS}) {
        const pcurve *c = read_curve(curve_model({tmw_polynomial_element("C2", 3, {a, b}, {}, form)}, form), form);
        ASSERT_NE(nullptr, c) << read_progress();
        // Two cubics of four points share the joint, 4 + 4 - 1 = 7. The joint knot stands three
        // times, as often as the degree, so the poles are still the Bezier points of both
        // segments.
        ASSERT_EQ(7, c->npoints);
        const double h0 = c->knots[3];
        // The speed at a segment's end is 3 * leg / h. Choosing h1 in the ratio of the two legs at
        // the joint makes the speeds equal on both sides, so a joint smooth in direction is smooth
        // in the parameter too.
        const double h1 = h0 * bezier_leg(b, false) / bezier_leg(a, true);
        const double want[9] = {0, 0, 0, h0, h0, h0, h0 + h1, h0 + h1, h0 + h1};
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(want[i], c->knots[i], 1e-12 * (h0 + h1)) << i;
        expect_equal_to_segments(c, {a, b}, {0, h0, h0 + h1}, 3, "G1");
        reset_read();
    }
}

TEST_F(BsplineCurvesTest, ClosedFirstSegmentTakesThreeTimesItsLastLeg)
{
    struct closed_case {
        const char *name;
        double scale;  // of the loop
        double h;      // 0: three times the last leg
    };
    // A closed segment has no chord to measure. At scale 1 the last leg is sqrt(20) / 3, so h is
    // about 4.472. The loop of 1e-4 would get about 4.5e-4, and the length 1 is expected instead.
    const closed_case cases[] = {{"a loop", 1.0, 0.0}, {"a loop of 1e-4", 1e-4, 1.0}};
    for (const closed_case &cc : cases) {
        // x = s (t - t^2) * 4, y = s (t - t^3): starts and ends at the origin.
        const double x[4] = {0, 4 * cc.scale, -4 * cc.scale, 0}, y[4] = {0, cc.scale, 0, -cc.scale},
                     z[4] = {0, 0, 0, 0};
        const tmw_poly_segment g = tmw_cubic(x, y, z);
        const pcurve *c =
            read_curve(curve_model({tmw_polynomial_element("LOOP", 3, {g}, {}, TMW_AIX)}, TMW_AIX), TMW_AIX);
        ASSERT_NE(nullptr, c) << cc.name;
        const double want = cc.h > 0 ? cc.h : 3 * bezier_leg(g, true);
        EXPECT_NEAR(want, c->knots[3], 1e-12) << cc.name;
        reset_read();
    }
}

TEST_F(BsplineCurvesTest, UsedRangeStartingAtTheEndOfASegmentStartsAtTheNext)
{
    std::vector<tmw_poly_segment> segs;
    for (int i = 0; i < 5; ++i) {
        const double x[4] = {double(i), 1, 0, 0}, y[4] = {0, 0, 0, 0}, z[4] = {0, 0, 0, 0};
        segs.push_back(tmw_cubic(x, y, z));
    }
    // Segments 2 to 4 are used, from 0.9995 in the first to 0.5 in the last. Just 0.0005 of
    // segment 2 is left, so the start moves to 0 in segment 3.
    tmw_curve_range range{2, 4, 0.9995, 0.5};
    tmw_model m = curve_model({tmw_polynomial_element("TRIM", 3, segs, range, TMW_AIX)}, TMW_AIX);
    load_model(m);
    double xmat[200];
    int lmat = 200, ier = 0, model = 1, jent = m.elements[0].data_dw;
    dr_cat_data(&model, &jent, &lmat, xmat, &ier);
    ASSERT_EQ(0, ier);
    cat_segments s;
    ASSERT_EQ(0, walk_cat_segments(xmat, lmat, CAT_SEG_CURVE, &s));
    int first = 0, last = 0;
    double q = 0, r = 0;
    EXPECT_EQ(1, get_cat_curve_trim(xmat, lmat, s, CAT_SEG_CURVE, &first, &last, &q, &r));
    // The value returned lies two below the segment number: 1 for segment 3 here, and 0 for
    // segment 2 in the second half of the test.
    EXPECT_EQ(1, first);  // the segments used run from index 2 (segment 3)
    EXPECT_EQ(4, last);
    EXPECT_EQ(0.0, q);
    EXPECT_EQ(0.5, r);
    // A start that leaves a real piece of segment 2 stays there.
    range.q = 0.9;
    tmw_model kept = curve_model({tmw_polynomial_element("TRIM", 3, segs, range, TMW_AIX)}, TMW_AIX);
    reset_cat_state();
    load_model(kept);
    jent = kept.elements[0].data_dw;
    // The length is passed by address and serves afterwards as the length of what was read, so it
    // is set back to the room in xmat before the next call.
    lmat = 200;
    dr_cat_data(&model, &jent, &lmat, xmat, &ier);
    ASSERT_EQ(0, walk_cat_segments(xmat, lmat, CAT_SEG_CURVE, &s));
    get_cat_curve_trim(xmat, lmat, s, CAT_SEG_CURVE, &first, &last, &q, &r);
    EXPECT_EQ(0, first);
    EXPECT_EQ(0.9, q);
}

TEST_F(BsplineCurvesTest, BlockKnotsReplaceTheComputedOnesOnlyWhereTheyFit)
{
    // A block switches continuity mode on: corners keep every segment's
    // Bezier points, so that the computed polygon has 7 or 10 points.
    ent_type_mask[ENT_MASK_CURVE] |= 2;
    const tmw_poly_segment a = tmw_cubic(kX0, kY0, kZ0), b = tmw_corner_follower(a), c3 = tmw_corner_follower(b);
    struct block_case {
        const char *name;
        std::vector<tmw_poly_segment> segs;
        tmw_bspline_block block;
        bool swapped;
        bool replaced;
        const char *warning;  // or null
    };
    // This block lists all 7 + 3 + 1 = 11 knots, the ends four times. A pcurve keeps 7 + 3 - 1 = 9
    // of them, without the outermost at either end.
    const tmw_bspline_block seven{7, 3, 3, 2, 0.0, 4.0, {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}};
    tmw_bspline_block unclamped = seven;
    // Still 11 knots, but the start value 0 stands twice instead of four times, so the curve would
    // not begin at its first pole.
    unclamped.knots = {0, 0, 0.5, 1, 1, 2, 3, 4, 4, 4, 4};
    tmw_bspline_block uniform = seven;
    uniform.itype = 1;
    tmw_bspline_block six_deg4 = seven;
    // 6 + 4 equals 7 + 3, so this block has as many knots as the fitting one. A comparison of the
    // sums alone would take it; points and degree have to match separately.
    six_deg4.npt = 6;
    six_deg4.ndeg = 4;
    const block_case cases[] = {
        {"7 points, degree 3", {a, b}, seven, false, true, nullptr},
        {"7 points, swapped bytes", {a, b}, seven, true, true, nullptr},
        {"uniform block", {a, b}, uniform, false, true, nullptr},
        {"10 computed points", {a, b, c3}, seven, false, false, "Warning: Using optimised knot sequence"},
        {"same sum, other degree", {a, b}, six_deg4, false, false, "Warning: Using optimised knot sequence"},
        {"unclamped knots",
         {a, b},
         unclamped,
         false,
         false,
         "Warning: Non standard knot sequence found for bspline curve\n"},
    };
    for (int form : {TMW_AIX, TMW_MVS})
        for (const block_case &bc : cases) {
            tmw_element e = tmw_polynomial_element("BS1", 3, bc.segs, {}, form);
            e.subs.push_back(tmw_bspline_block_sub(bc.block, nullptr, bc.swapped, form));
            const pcurve *c = read_curve(curve_model({e}, form), form);
            ASSERT_NE(nullptr, c) << bc.name << read_progress();
            if (bc.replaced) {
                // Taking over the block's knots also sets the used range to the block's 0 to 4.
                // The last stored knot has the index 7 + 3 - 2 = 8.
                EXPECT_EQ(1, c->trim) << bc.name;
                EXPECT_EQ(0.0, c->trim_start) << bc.name;
                EXPECT_EQ(4.0, c->trim_end) << bc.name;
                EXPECT_EQ(0.0, c->knots[0]) << bc.name;
                EXPECT_EQ(4.0, c->knots[c->npoints + c->degree - 2]) << bc.name;
            } else {
                EXPECT_EQ(0, c->trim) << bc.name;
            }
            if (bc.warning) {
                EXPECT_EQ(1u, count_in_progress(bc.warning)) << bc.name << read_progress();
            } else {
                // The searches use the short beginnings of both warnings, so other endings of the
                // text would be found as well.
                EXPECT_EQ(0u, count_in_progress("Warning: Using")) << bc.name << read_progress();
                EXPECT_EQ(0u, count_in_progress("Warning: Non standard")) << bc.name << read_progress();
            }
            reset_read();
        }
}

TEST_F(BsplineCurvesTest, ContinuityModeLowersTheMultiplicityOfSmoothJoints)
{
    // One cubic cut in two at t = 0.5: the joint is smooth to every order.
    const double x[4] = {0, 4, -2, 1}, y[4] = {1, 0, 3, -1}, z[4] = {0, 1, 1, 0.5};
    auto half = [](const double *c, bool second) {
        // Coefficients of c(t / 2) and of c(1/2 + t / 2).
        double out[4] = {0, 0, 0, 0};
        const double a = second ? 0.5 : 0.0;
        const double binom[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
        // Expands c[i] * (a + t / 2)^i by the binomial theorem and collects the powers of t. For x
        // the first half is 2t - 0.5t^2 + 0.125t^3 and ends at 1.625, which is the constant term
        // of the second half. With a = 0 the terms i = j survive because pow(0, 0) is 1.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j <= i; ++j)
                out[j] += c[i] * binom[i][j] * std::pow(a, i - j) * std::pow(0.5, j);
        return std::vector<double>(out, out + 4);
    };
    tmw_poly_segment s0{4, {}}, s1{4, {}};
    for (const double *c : {x, y, z}) {
        std::vector<double> h0 = half(c, false), h1 = half(c, true);
        s0.coeffs.insert(s0.coeffs.end(), h0.begin(), h0.end());
        s1.coeffs.insert(s1.coeffs.end(), h1.begin(), h1.end());
    }
    for (int form : {TMW_AIX, TMW_MVS}) {
        translator_options.cont = 1;
        translator_options.cont_tol = 0.001;
        const pcurve *c =
            read_curve(curve_model({tmw_polynomial_element("SMOOTH", 3, {s0, s1}, {}, form)}, form), form);
        ASSERT_NE(nullptr, c) << read_progress();
        // Seven Bezier points would be needed with a triple knot at the joint. As the joint is
        // smooth, two of the three knots can go, and with them two points.
        EXPECT_EQ(5, c->npoints) << read_progress();
        const double want[5] = {0, 0, 0, 1, 2};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(want[i], c->knots[i], 1e-12) << i;
        // The bounds ask for a length of 1 for both halves, although the chord of the first is
        // about 1.92. Equal lengths match the cut at t = 0.5, so dropping the knots leaves the
        // shape unchanged.
        expect_equal_to_segments(c, {s0, s1}, {0, 1, 2}, 3, "continuity");
        reset_read();
        translator_options.cont = 0;
    }
}

TEST_F(BsplineCurvesTest, DamagedSegmentTablesAreRefusedAndTheRestRead)
{
    const tmw_poly_segment a = tmw_cubic(kX0, kY0, kZ0), b = tmw_g1_follower(a);
    struct damage_case {
        const char *name;
        int segment;  // whose header is damaged (0-based)
        int length;   // written length, or -1
        int order;    // written order, or -1
        int count;    // written segment count, or -1
    };
    // -1 leaves a field as written. The count and two segments fill 1 + 2 * 13 = 27 double words,
    // so a length of 40 cannot fit, and a count of 3 asks for a segment that is not there.
    const damage_case cases[] = {
        {"length 0", 1, 0, -1, -1},   {"length past the description", 1, 40, -1, -1},
        {"order 0", 0, -1, 0, -1},    {"more segments than written", 0, -1, -1, 3},
        {"no segment", 0, -1, -1, 0},
    };
    for (int form : {TMW_AIX, TMW_MVS})
        for (const damage_case &dc : cases) {
            tmw_element e = tmw_polynomial_element("BAD", 3, {a, b}, {}, form);
            std::vector<uint8_t> &two = e.subs.back().data;
            // The segment count takes the first 8 bytes. A segment takes 13 double words, a header
            // and 3 * 4 coefficients, so the header of segment 1 is at byte 8 + 104 = 112. Its
            // length and order are written high byte first.
            const size_t header = 8 + size_t(dc.segment) * 13 * 8;
            if (dc.length >= 0) {
                two[header] = uint8_t(dc.length >> 8);
                two[header + 1] = uint8_t(dc.length);
            }
            if (dc.order >= 0) {
                two[header + 2] = uint8_t(dc.order >> 8);
                two[header + 3] = uint8_t(dc.order);
            }
            if (dc.count >= 0) {
                two[0] = uint8_t(dc.count >> 8);
                two[1] = uint8_t(dc.count);
            }
            const double p0[3] = {0, 0, 0}, p1[3] = {1, 1, 1};
            translator_options.mvs = form == TMW_MVS;
            // The good line after the damaged curve shows that reading goes on: the call returns
            // 0, the read status turns 1, the line arrives and nothing of the curve is left in the
            // store.
            ASSERT_EQ(0, read(curve_model({e, tmw_line_element("LN1", p0, p1, form)}, form), "bad.model"));
            EXPECT_EQ(1, translator_options.read_status) << dc.name;
            EXPECT_EQ(0u, entries_of_type(PCURVE).size()) << dc.name;
            EXPECT_EQ(1u, entries_of_type(STRING).size()) << dc.name;
            EXPECT_EQ(1u, count_in_progress("Error: in reading curve data")) << dc.name << read_progress();
            reset_read();
        }
}

TEST(BsplineEdges, EdgeCutToItsUsedRange)
{
    // This test has no fixture to prepare the options, so it sets the defaults itself.
    set_default_translator_options();
    // Segment 2 of three in patch (2, 1), used from 0.25 to 0.75.
    const double u[3] = {0.1, 0.5, 0.2}, v[3] = {0.2, 0.3, 0.1};
    std::vector<tmw_poly_segment> segs;
    for (int i = 0; i < 3; ++i) {
        // Order 3 means quadratics, with three coefficients each for u and v. The constant term of
        // u grows by 0.1 per segment, so picking the wrong segment would show in the end points.
        tmw_poly_segment g{3, {u[0] + 0.1 * i, u[1], u[2], v[0], v[1], v[2]}, 2, 1};
        segs.push_back(g);
    }
    tmw_element e = tmw_polynomial_element("EDGE", 249, segs, {2, 2, 0.25, 0.75}, TMW_AIX);
    // The description as the access layer lays it out: sub-record 3, then 2.
    std::vector<uint8_t> desc;
    desc.insert(desc.end(), e.subs[1].data.begin(), e.subs[1].data.end());
    desc.insert(desc.end(), e.subs[2].data.begin(), e.subs[2].data.end());
    const int lmat = int(desc.size() / 8);
    pcurve *c = nullptr;
    ASSERT_EQ(0, dr_cat_edge(desc.data(), lmat, &c));
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(2, c->degree);
    ASSERT_EQ(3, c->npoints);
    EXPECT_EQ(1, c->trim);
    // The used piece is a curve of its own with three poles, and its trim covers the whole knot
    // range. Its start is therefore the old segment's point at 0.25, not its point at 0.
    EXPECT_EQ(0.0, c->trim_start);
    EXPECT_EQ(c->knots[c->npoints + c->degree - 2], c->trim_end);
    // Its ends are the segment's points at 0.25 and 0.75, shifted to the patch.
    const tmw_poly_segment &g = segs[1];
    for (double t : {0.25, 0.75}) {
        double want[3];
        tmw_poly_point(g, 2, t, want);
        // Patch numbers start at 1, so patch u 2 adds 1 and patch v 1 adds nothing. At t = 0.25
        // this gives u = 0.3375 + 1 = 1.3375 and v = 0.28125.
        want[0] += 1;  // patch u 2
        double got[3];
        curve_point(c, t == 0.25 ? c->trim_start : c->trim_end, got);
        EXPECT_NEAR(want[0], got[0], 1e-12) << t;
        EXPECT_NEAR(want[1], got[1], 1e-12) << t;
        EXPECT_EQ(0.0, got[2]);
    }
    // The decoder hands the curve over instead of putting it into a store, so the test has to free
    // it.
    free_pcurve(&c);
}

TEST(BsplineEdges, DraftingCurveInItsPlane)
{
    set_default_translator_options();
    // Two coordinates of order 4: x = t + t^3 and y = 1 + 2t^2, which end at (2, 3). The plane has
    // no third coordinate, so z must be 0 in all poles.
    tmw_poly_segment g{4, {0, 1, 0, 1, 1, 0, 2, 0}};
    tmw_element e = tmw_polynomial_element("DC", 89, {g}, {}, TMW_AIX);
    std::vector<uint8_t> desc;
    desc.insert(desc.end(), e.subs[1].data.begin(), e.subs[1].data.end());
    desc.insert(desc.end(), e.subs[2].data.begin(), e.subs[2].data.end());
    pcurve *c = nullptr;
    ASSERT_EQ(0, dr_cat_dcrv(desc.data(), int(desc.size() / 8), &c));
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(4, c->npoints);
    EXPECT_EQ(0, c->trim);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0.0, c->points[4 * i + 2]);
    double end[3];
    curve_point(c, c->knots[c->npoints + c->degree - 2], end);
    EXPECT_NEAR(2.0, end[0], 1e-12);
    EXPECT_NEAR(3.0, end[1], 1e-12);
    free_pcurve(&c);
}

// A segment's Bezier points keep the bits of the sum written out term by
// term, each ratio of binomials made where it is used.
TEST(BsplineSegmentConversion, PointsAreTheTermByTermSumsBits)
{
    auto binomial = [](int n, int k) {
        double b = 1.0;
        // After step i, b is the binomial of n - k + i over i, a whole number, so the division
        // leaves no rounding. For (4, 2) it goes 1, 3, 6.
        for (int i = 1; i <= k; ++i)
            b = b * (n - k + i) / i;
        return b;
    };
    for (int p : {1, 2, 3, 5, 9, 15}) {
        std::vector<double> c(3 * size_t(p + 1));
        // The factors 0.1, 1, 10 and 100 take turns, so that terms of different size meet in a sum
        // and a changed order of adding can show in the last bits.
        for (size_t i = 0; i < c.size(); ++i)
            c[i] = std::cos(0.61 * double(i) + p) * std::pow(10.0, double(i % 4) - 1.0);
        const double *cx = c.data(), *cy = cx + p + 1, *cz = cy + p + 1;
        const double origin[3] = {cx[0], cy[0], cz[0]};
        std::vector<double> want(3 * size_t(p + 1)), got(want.size());
        const double *cs[3] = {cx, cy, cz};
        for (int j = 0; j <= p; ++j)
            for (int d = 0; d < 3; ++d) {
                double b = 0.0;
                // Point j is the sum of C(j, i) / C(p, i) * c[i]; for degree 3 point 1 is c0 + c1
                // / 3. The ratio comes first, terms are added from i = 0 up and the origin is
                // subtracted last, since another order may round differently.
                for (int i = 0; i <= j; ++i)
                    b += binomial(j, i) / binomial(p, i) * cs[d][i];
                want[size_t(3 * j + d)] = b - origin[d];
            }
        power_to_bezier_segment(p, cx, cy, cz, origin, got.data());
        // Comparing bytes is stricter than comparing values: even 0.0 against -0.0 would fail.
        EXPECT_EQ(0, std::memcmp(want.data(), got.data(), want.size() * sizeof(double))) << "degree " << p;
    }
}
