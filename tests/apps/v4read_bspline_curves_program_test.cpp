// v4read_vo2406 on models of polynomial curves, as a new user would run
// it: the NX part's splines pass through the curves' segments in both
// machine forms, cat_elements prints the decoded pcurve, and a damaged
// segment table is named without losing the rest of the model.
#include "geometry/kernels/bspline_eval.h"
#include "run_program.h"
#include "tests/support/cat/cat_poly_segments.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
// Coefficients in rising powers of t, constant first: x = 1 + 3t + t^3, y = 2 + 1.5t^2, z = -1 +
// t. The curve starts at (1, 2, -1), the origin cat_elements is expected to print, and ends at (5,
// 3.5, 0).
const double kCx[4] = {1, 3, 0, 1}, kCy[4] = {2, 0, 1.5, 0}, kCz[4] = {-1, 1, 0, 0};

// ONE holds one cubic, TWO the same cubic and a follower, LN1 is a plain line that must survive
// damage to TWO. The order of the pushes matters: the damage below picks TWO by position 1 and the
// workspace chain lists positions 0 to 3.
tmw_model curves_model(int form, bool damaged)
{
    tmw_model m;
    m.title = "CURVES";
    m.form = form;
    const tmw_poly_segment a = tmw_cubic(kCx, kCy, kCz), b = tmw_g1_follower(a);
    m.elements.push_back(tmw_polynomial_element("ONE", 3, {a}, {}, form));
    m.elements.push_back(tmw_polynomial_element("TWO", 3, {a, b}, {}, form));
    const double p0[3] = {0, 0, 0}, p1[3] = {5, 5, 5};
    m.elements.push_back(tmw_line_element("LN1", p0, p1, form));
    m.elements.push_back(tmw_default_axis(form));
    if (damaged) {
        // The second segment's length runs past the description.
        std::vector<uint8_t> &two = m.elements[1].subs.back().data;
        // The two bytes at offsets 112 and 113 become 0 and 200, high byte first, so the length
        // reads 0 * 256 + 200 = 200, the number the error message is checked for. The same bytes
        // serve both machine forms.
        two[8 + 13 * 8] = 0;
        two[8 + 13 * 8 + 1] = 200;
    }
    tmw_chain_workspace(m, {0, 1, 2, 3});
    return m;
}

// A spline of the nxpart_list listing: order, knots and poles (x, y, z, w).
struct listed_spline {
    int poles = 0, order = 0;
    std::vector<double> knots, xyzw;
};

// Returns false when the name has no spline or its line ends before the announced numbers do. The
// name must hold no blank, since it is skipped as one word.
bool parse_spline(const std::string &listing, const std::string &name, listed_spline *s)
{
    size_t at = listing.find("name '" + name + "' spline");
    if (at == std::string::npos)
        return false;
    // Cut at the line's end, so a list that is too short fails the read instead of taking numbers
    // from the next object.
    std::istringstream in(listing.substr(at, listing.find('\n', at) - at));
    std::string word;
    double a = 0, b = 0;
    in >> word >> word >> word >> word >> s->poles >> word >> s->order >> word >> a >> b >> word;
    // The knot count is not listed but follows from poles + order: 4 poles of order 4 give 8
    // knots.
    s->knots.resize(size_t(s->poles + s->order));
    for (double &k : s->knots)
        in >> k;
    in >> word;
    s->xyzw.resize(4 * size_t(s->poles));
    for (double &v : s->xyzw)
        in >> v;
    return bool(in);
}

// The spline's point at u: its knots carry both end knots.
void spline_point(const listed_spline &s, double u, double out[3])
{
    std::vector<double> xyz(3 * size_t(s.poles));
    for (int i = 0; i < s.poles; ++i)
        for (int d = 0; d < 3; ++d)
            xyz[3 * size_t(i) + size_t(d)] = s.xyzw[4 * size_t(i) + size_t(d)];
    const int degree = s.order - 1;
    // The evaluator is given the knots without the first and the last, so 8 listed knots become 6.
    // The weights were dropped above, so the point is right for weights of 1, not for a rational
    // spline.
    std::vector<double> inner(s.knots.begin() + 1, s.knots.end() - 1);
    eval_bspline_curve_deriv(xyz.data(), s.poles, degree, inner.data(), 0, nullptr, 3, 0, u, out);
}

// Samples eleven points per segment, ends included, so a joint is checked from both sides. The
// segment's parameter 0 to 1 is mapped linearly onto its knot span, so a spline of the right shape
// but another parametrization fails too.
void expect_through_segments(const listed_spline &s, const std::vector<tmw_poly_segment> &segs, const std::string &what)
{
    // The spans of full multiplicity, one per segment.
    const int degree = s.order - 1;
    for (size_t i = 0; i < segs.size(); ++i) {
        // Inner knots are repeated degree times and the end knots once more. With two cubics the
        // 11 knots have indices 0-3 at the start, 4-6 at the joint and 7-10 at the end, so the
        // spans run from knot 3 to 6 and from 6 to 9.
        const double u0 = s.knots[size_t(degree) * i + size_t(degree)],
                     u1 = s.knots[size_t(degree) * (i + 1) + size_t(degree)];
        for (int k = 0; k <= 10; ++k) {
            double want[3], got[3];
            tmw_poly_point(segs[i], 3, k / 10.0, want);
            spline_point(s, u0 + k / 10.0 * (u1 - u0), got);
            EXPECT_LT(tmw_relative_gap(want, got), 1e-9) << what << " segment " << i << " point " << k;
        }
    }
}
}  // namespace

TEST(V4readBsplineCurves, SplinesThroughTheSegmentsInBothForms)
{
    const tmw_poly_segment a = tmw_cubic(kCx, kCy, kCz), b = tmw_g1_follower(a);
    for (int form : {TMW_AIX, TMW_MVS}) {
        v4read_scratch s;
        program_run r = s.run(s.write_model(curves_model(form, false), "curves.model"));
        std::string log = s.progress();
        EXPECT_EQ(0, r.exit_code) << log;
        std::string listing = s.part_listing();
        listed_spline one, two;
        ASSERT_TRUE(parse_spline(listing, "ONE", &one)) << listing;
        ASSERT_TRUE(parse_spline(listing, "TWO", &two)) << listing;
        EXPECT_EQ(4, one.poles);
        EXPECT_EQ(4, one.order);
        // Two cubics of four poles share the one at their joint: 4 + 4 - 1 = 7.
        EXPECT_EQ(7, two.poles);
        expect_through_segments(one, {a}, "one segment");
        expect_through_segments(two, {a, b}, "two segments");
    }
}

TEST(V4readBsplineCurves, CatElementsPrintsTheDecodedPcurve)
{
    v4read_scratch s;
    program_run r = run_program(CAT_ELEMENTS_PROGRAM, {s.write_model(curves_model(TMW_AIX, false), "c.model")}, s.dir);
    EXPECT_EQ(0, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("  values pcurve n degree 3 points 4 trim 0 range 0 ")) << r.output;
    // The origin is the constant terms of the three polynomials.
    EXPECT_NE(std::string::npos, r.output.find(" origin 1 2 -1 knots 0 0 0 ")) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("  values pcurve n degree 3 points 7 ")) << r.output;
}

TEST(V4readBsplineCurves, ATruncatedSegmentTableFailsAlone)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        v4read_scratch s;
        program_run r = s.run(s.write_model(curves_model(form, true), "curves.model"));
        std::string log = s.progress();
        EXPECT_EQ(1, r.exit_code) << log;
        // Order 4 is the coefficient count of a cubic; the length is the one written by
        // curves_model.
        EXPECT_NE(std::string::npos, log.find("Error: segment 2 of 2 has length 200 and order 4")) << log;
        std::string listing = s.part_listing();
        EXPECT_NE(std::string::npos, listing.find("name 'ONE' spline")) << listing;
        // LN1 stands after the damaged element in the model, so finding it shows that reading went
        // on past the error.
        EXPECT_NE(std::string::npos, listing.find("name 'LN1' line")) << listing;
        EXPECT_EQ(std::string::npos, listing.find("name 'TWO'")) << listing;
    }
}
