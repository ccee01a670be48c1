// Crossings of uv curves with iso lines: the crossings of polynomial
// segments are their roots, touches and stretches along the line are not
// crossings, Bezier decomposition and subdivision leave the curve where it
// was, parameters at the curve's ends move the loop onto the line, and
// Open CASCADE finds the same crossings on a B-spline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "brep/split/rational_bezier_fit.h"
#include "brep/split/uv_bezier_segments.h"
#include "brep/split/uv_iso_crossings.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/kernels/bezier_eval.h"

#ifdef QX_HAVE_OCCT
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#endif

namespace {

// A point of a Bezier segment of three-double poles (weights 1 unless given).
void iso_bezier_point(const std::vector<double> &poles, const double *weights, int degree, double t, double out[3])
{
    // The evaluator is given four doubles per pole, (w x, w y, w z, w), so the weight has to be
    // multiplied into the coordinates here. Callers pass plain coordinates; poles that already
    // carried their weights would be weighted twice.
    std::vector<double> h((size_t)(4 * (degree + 1)));
    for (int i = 0; i <= degree; i++) {
        const double w = weights ? weights[i] : 1.0;
        for (int k = 0; k < 3; k++)
            h[(size_t)(4 * i + k)] = poles[(size_t)(3 * i + k)] * w;
        h[(size_t)(4 * i + 3)] = w;
    }
    eval_rational_bezier_point(h.data(), 3, degree, t, out);
}

// A segment whose v is iso + k (t - r1)(t - r2)... and whose u is t, its
// v coefficients turned from the power basis into Bernstein form.
std::vector<double> iso_root_segment(const std::vector<double> &roots, double iso, double k)
{
    // Holds power-basis coefficients, lowest power first. It starts as the constant k, and each
    // root multiplies it by (t - r). With k = 2 and the single root 0.5 it goes from {2} to {-1,
    // 2}, which is 2t - 1. The list of roots must not be empty, since the degree n divides the u
    // values below.
    std::vector<double> a{k};
    for (double r : roots) {
        std::vector<double> b(a.size() + 1, 0.0);
        for (size_t j = 0; j < a.size(); j++) {
            // The product with t moves a coefficient up one power, the product with -r keeps its
            // power. A separate b is needed because a[j] is still read after b[j + 1] has been
            // written.
            b[j + 1] += a[j];
            b[j] -= r * a[j];
        }
        a = b;
    }
    a[0] += iso;
    const int n = (int)a.size() - 1;
    // Binomial coefficient, built so that the value after step i is itself a binomial coefficient.
    // The divisions therefore come out whole and add no rounding at these small degrees.
    auto choose = [](int m, int r) {
        double v = 1.0;
        for (int i = 1; i <= r; i++)
            v = v * (m - r + i) / i;
        return v;
    };
    std::vector<double> poles((size_t)(3 * (n + 1)), 0.0);
    for (int i = 0; i <= n; i++) {
        double v = 0.0;
        for (int j = 0; j <= i; j++)
            v += choose(i, j) / choose(n, j) * a[(size_t)j];
        // Evenly spaced u poles make u equal to t, so a crossing parameter can also be read as a u
        // value.
        poles[(size_t)(3 * i)] = (double)i / n;
        poles[(size_t)(3 * i + 1)] = v;
    }
    return poles;
}

// Runs the search on an unweighted segment and returns the parameters in ascending order, so that
// tests can compare them by index. Direction 1 compares u with iso, direction 2 compares v.
std::vector<double> iso_crossings_of(const std::vector<double> &poles, int degree, double iso, double tol,
                                     int direction, int *status = nullptr)
{
    int count = 0;
    double *params = nullptr;
    const int rc = find_bezier_iso_crossings(poles.data(), nullptr, degree, 0, iso, tol, direction, &count, &params);
    if (status)
        *status = rc;
    // With no crossings the range is empty, and a null array is fine both here and in free. The
    // array belongs to the caller, so it is copied before it is released.
    std::vector<double> out(params, params + count);
    std::free(params);
    std::sort(out.begin(), out.end());
    return out;
}

// Builds a curve from (u, v) pairs stored as four doubles per pole: u, v, 0 and the weight, which
// is not multiplied in. The knot list holds n + degree - 1 values with the end knots repeated
// degree times, so 7 cubic poles take 9 knots. The result must be released with free_pcurve.
pcurve *iso_nurbs(int degree, const std::vector<double> &uv, const std::vector<double> &knots,
                  const std::vector<double> &weights = {})
{
    const int n = (int)uv.size() / 2;
    std::vector<double> pts((size_t)(4 * n));
    for (int i = 0; i < n; i++) {
        pts[(size_t)(4 * i)] = uv[(size_t)(2 * i)];
        pts[(size_t)(4 * i + 1)] = uv[(size_t)(2 * i + 1)];
        pts[(size_t)(4 * i + 3)] = weights.empty() ? 1.0 : weights[(size_t)i];
    }
    const double origin[3] = {0, 0, 0};
    const double range[2] = {knots.front(), knots.back()};
    return create_pcurve(702, degree, n, pts.data(), knots.data(), origin, 0, range, 0, weights.empty() ? 0 : 1, 0, 0,
                         0);
}

struct IsoRootCase {
    std::vector<double> roots;
    double k;
};

TEST(UvIsoCrossings, PolynomialCrossingsAreItsRoots)
{
    // The roots are simple and listed in ascending order, as the sorted result needs. The factors
    // keep the swings between roots far above the 1e-6 tolerance: the cubic is 0.081 off the line
    // at t = 0.35.
    const IsoRootCase cases[] = {
        {{0.5}, 2.0},
        {{0.1, 0.9}, -3.0},
        {{0.2, 0.5, 0.8}, 8.0},
        {{0.15, 0.4, 0.6, 0.85}, 40.0},
        {{0.05, 0.3, 0.55, 0.7, 0.95}, -60.0},
    };
    for (const auto &cs : cases) {
        const int degree = (int)cs.roots.size();
        const auto poles = iso_root_segment(cs.roots, 0.25, cs.k);
        const auto found = iso_crossings_of(poles, degree, 0.25, 1e-6, 2);
        ASSERT_EQ(found.size(), cs.roots.size()) << "degree " << degree;
        for (size_t i = 0; i < found.size(); i++)
            EXPECT_NEAR(found[i], cs.roots[i], 1e-8) << "degree " << degree;
        // Along u the same segment never reaches u = 2.
        EXPECT_TRUE(iso_crossings_of(poles, degree, 2.0, 1e-6, 1).empty());
    }
}

TEST(UvIsoCrossings, TouchesAndStretchesAlongTheLineAreNotCrossings)
{
    struct Case {
        const char *name;
        std::vector<double> v;  // v of the poles, u running 0 .. 1
    };
    // An empty v selects the polynomial built below. Its poles have v = 0.25001, -0.24999 and
    // 0.25001, so the poles change sides although the curve stays at least 1e-5 above the line. In
    // the second case the signs alternate too, but no pole is more than 4e-7 from the line.
    const Case cases[] = {
        {"comes within 1e-5 and turns back", {}},  // v = (t - 0.5)^2 + 1e-5
        {"legs shorter than the tolerance", {-4e-7, 3e-7, -2e-7, 4e-7}},
        {"starts on the line and leaves it", {0.0, 0.0, 0.0, 1.0}},
        {"ends on the line", {-1.0, -0.5, 0.0}},
    };
    for (const auto &cs : cases) {
        std::vector<double> poles;
        int degree;
        if (cs.v.empty()) {
            poles = iso_root_segment({0.5, 0.5}, 1e-5, 1.0);
            degree = 2;
        } else {
            degree = (int)cs.v.size() - 1;
            for (int i = 0; i <= degree; i++)
                poles.insert(poles.end(), {(double)i / degree, cs.v[(size_t)i], 0.0});
        }
        // An empty result would also come from a failed search, so the status is checked as well.
        // It starts at -1 so that a 0 can only come from the call.
        int status = -1;
        EXPECT_TRUE(iso_crossings_of(poles, degree, 0.0, 1e-6, 2, &status).empty()) << cs.name;
        EXPECT_EQ(status, 0) << cs.name;
    }
    // Bad arguments fail instead of searching.
    int count = 5;
    double *params = nullptr;
    // This segment runs from v = -1 to v = 1 and would cross 0 at t = 0.5, so the direction 3 is
    // the only reason for the call to fail.
    const double two[6] = {0, -1, 0, 1, 1, 0};
    EXPECT_EQ(find_bezier_iso_crossings(two, nullptr, 1, 0, 0.0, 1e-6, 3, &count, &params), -1);
    // The count started at 5; resetting it on failure keeps a caller that loops over the count
    // from reading a null array.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(params, nullptr);
}

TEST(UvIsoCrossings, SubdivisionKeepsTheCurve)
{
    const std::vector<double> poles{0, 0, 0, 1, 2, 0, 3, -1, 0, 4, 1, 0};
    const double weights[4] = {1.0, 0.5, 2.0, 1.0};
    for (int rational = 0; rational <= 1; rational++) {
        const double *w = rational ? weights : nullptr;
        std::vector<double> left(12), right(12);
        double lw[4], rw[4];
        const double l = 0.3;
        // The uneven weights are passed in both rounds, and the flag alone says whether they
        // count. If they were used with the flag at 0, the halves would not match the unweighted
        // curve.
        ASSERT_EQ(subdivide_bezier(poles.data(), weights, 3, 3, rational, l, left.data(), right.data(), lw, rw), 0);
        for (int s = 0; s <= 100; s++) {
            const double t = s / 100.0;
            double whole[3], part[3];
            iso_bezier_point(poles, w, 3, t, whole);
            // The halves have their own 0 .. 1 parameter: t = 0.15 is 0.5 on the left one, t =
            // 0.65 is 0.5 on the right one. The split point itself is read from the end of the
            // left half.
            if (t <= l)
                iso_bezier_point(left, rational ? lw : nullptr, 3, t / l, part);
            else
                iso_bezier_point(right, rational ? rw : nullptr, 3, (t - l) / (1 - l), part);
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(part[k], whole[k], 1e-12) << "rational " << rational << " t " << t;
        }
    }
}

// Points of the segments at the curve's parameters.
void iso_segment_point(const double *poles, const double *breaks, int nseg, int degree, double t, double out[3])
{
    int k = 0;
    // A parameter equal to an inner break stays in the segment before it. The bound on k keeps the
    // last segment in use even if t lands a rounding error past the last break.
    while (k + 1 < nseg && t > breaks[k + 1])
        k++;
    const double s = (t - breaks[k]) / (breaks[k + 1] - breaks[k]);
    std::vector<double> seg(poles + 3 * k * (degree + 1), poles + 3 * (k + 1) * (degree + 1));
    // The segments carry no weights, so a rational curve is only approximated by them. That is why
    // the quarter circles below get a tolerance of 2e-5 and a degree of up to 9, while the cubic
    // must match to 1e-12.
    iso_bezier_point(seg, nullptr, degree, s, out);
}

TEST(UvIsoCrossings, DecompositionKeepsTheCurve)
{
    struct Case {
        const char *name;
        pcurve *pc;
        double tol;
        int max_degree;
    };
    // A cubic over uneven knots (one double), and a rational quadratic
    // quarter circle in two spans.
    const double h = std::sqrt(0.5);
    Case cases[] = {
        {"polynomial cubic",
         iso_nurbs(3, {0, 0, 1, 2, 2, -1, 3, 1, 4, 0, 5, 2, 6, 1}, {0, 0, 0, 0.3, 1.1, 1.1, 2, 2, 2}), 1e-12, 3},
        {"rational quarter circles",
         iso_nurbs(2, {1, 0, 1, 1, 0, 1, -1, 1, -1, 0}, {0, 0, 1, 1, 2, 2}, {1, h, 1, h, 1}), 2e-5, 9},
    };
    for (auto &cs : cases) {
        ASSERT_NE(cs.pc, nullptr);
        cs.pc->origin[0] = 10.0;  // absolute poles include the origin
        double *poles = nullptr, *breaks = nullptr;
        int nseg = 0, degree = 0;
        ASSERT_EQ(uv_curve_to_bezier_segments(cs.pc, &poles, &breaks, &nseg, &degree), 0) << cs.name;
        EXPECT_LE(degree, cs.max_degree) << cs.name;
        // With the end knots repeated only degree times, the domain ends at index npoints - 1: for
        // the seven cubic poles that is knots[6] = 2.
        const double t1 = cs.pc->knots[cs.pc->npoints - 1];
        for (int s = 0; s <= 100; s++) {
            double t = t1 * s / 100.0, ref[3], seg[3];
            ASSERT_EQ(eval_pcurve_at_params(cs.pc, 1, &t, 0, ref), 0);
            iso_segment_point(poles, breaks, nseg, degree, t, seg);
            for (int k = 0; k < 2; k++)
                EXPECT_NEAR(seg[k], ref[k], cs.tol) << cs.name << " t " << t;
        }
        std::free(poles);
        std::free(breaks);
        free_pcurve(&cs.pc);
    }
}

TEST(UvIsoCrossings, SnapAndQuickTest)
{
    // Every pole within 1e-9 of the line: no crossing.
    pcurve *flat = iso_nurbs(2, {0.5, 0, 0.5 + 5e-10, 1, 0.5 - 5e-10, 2}, {0, 0, 1, 1});
    int crosses = -1;
    ASSERT_EQ(uv_curve_crosses_iso(flat, 0.5, 1, &crosses), 0);
    EXPECT_EQ(crosses, 0);
    // A pole 1e-7 off the line is snapped onto it, a far one is not.
    pcurve *near = iso_nurbs(2, {0, 0, 1, 0.5 + 1e-7, 2, 2}, {0, 0, 1, 1});
    // The iso value is absolute while the poles are stored relative to the origin. The middle pole
    // lies at v = 0.7500001, and snapping it to 0.75 must store 0.5.
    near->origin[1] = 0.25;
    ASSERT_EQ(snap_uv_poles_to_iso(near, 0.75, 1e-6, 2), 0);
    EXPECT_EQ(near->points[4 + 1], 0.5);
    EXPECT_EQ(near->points[8 + 1], 2.0);
    // After the snap the poles lie at v = 0.25, 0.75 and 2.25, on both sides of the line, so it
    // still counts as crossed. For the line at 3.0 all three lie below.
    ASSERT_EQ(uv_curve_crosses_iso(near, 0.75, 2, &crosses), 0);
    EXPECT_EQ(crosses, 1);
    ASSERT_EQ(uv_curve_crosses_iso(near, 3.0, 2, &crosses), 0);
    EXPECT_EQ(crosses, 0);
    EXPECT_EQ(uv_curve_crosses_iso(near, 3.0, 0, &crosses), -1);
    free_pcurve(&flat);
    free_pcurve(&near);
}

TEST(UvIsoCrossings, CleaningMergesAndMovesEndsOntoTheLine)
{
    // A line from just right of u = 0.5 out to (1, 1), between two neighbours.
    pcurve *prev = iso_nurbs(1, {0, 0, 0.5000001, 0}, {0, 1});
    pcurve *cur = iso_nurbs(1, {0.5000001, 0, 1, 1}, {0, 1});
    pcurve *next = iso_nurbs(1, {1, 1, 0, 0}, {0, 1});
    // Out of order on purpose: 0.4 and 0.4 + 1e-6 merge into 0.4, and 3e-6 is so close to the
    // curve's start that it is dropped and the start moved instead. What is left comes back
    // sorted.
    double params[] = {0.7, 3e-6, 0.4 + 1e-6, 0.4};
    int count = 4;
    EXPECT_EQ(clean_iso_split_params(params, &count, 0.0, 1.0, 1, 0.5, &cur, prev, next), 2);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(params[0], 0.4);
    EXPECT_EQ(params[1], 0.7);
    double ends[6], pends[6];
    ASSERT_EQ(get_pcurve_end_points(cur, ends), 0);
    ASSERT_EQ(get_pcurve_end_points(prev, pends), 0);
    EXPECT_EQ(ends[0], 0.5);
    EXPECT_NEAR(ends[1], 3e-6, 1e-9);  // trimmed at the dropped parameter
    // The previous curve must end exactly where the trimmed one now starts, in u and in v, or the
    // loop would have a gap. Hence the comparison without a tolerance.
    EXPECT_EQ(pends[3], ends[0]);
    EXPECT_EQ(pends[4], ends[1]);
    // The end of the next curve is not touched.
    EXPECT_EQ(next->points[0], 1.0);
    free_pcurve(&prev);
    free_pcurve(&cur);
    free_pcurve(&next);
}

#ifdef QX_HAVE_OCCT
TEST(UvIsoCrossings, BsplineCrossingsAgreeWithOpenCascade)
{
    // A wavy cubic over five spans crossing v = 0.3 several times.
    const std::vector<double> uv{0, 0, 0.5, 1, 1, -0.6, 1.5, 1, 2, 0.3, 2.5, -0.5, 3, 1, 3.5, 0.5};
    const std::vector<double> knots{0, 0, 0, 1, 2, 2.5, 3, 5, 5, 5};
    pcurve *pc = iso_nurbs(3, uv, knots);
    ASSERT_NE(pc, nullptr);
    double *poles = nullptr, *breaks = nullptr;
    int nseg = 0, degree = 0;
    ASSERT_EQ(uv_curve_to_bezier_segments(pc, &poles, &breaks, &nseg, &degree), 0);
    std::vector<double> ours;
    // The search answers in the segment's own 0 .. 1, so the results are scaled back to the
    // curve's parameters with the breaks before they are put together.
    for (int k = 0; k < nseg; k++) {
        int count = 0;
        double *params = nullptr;
        ASSERT_EQ(
            find_bezier_iso_crossings(poles + 3 * k * (degree + 1), nullptr, degree, 0, 0.3, 1e-7, 2, &count, &params),
            0);
        for (int i = 0; i < count; i++)
            ours.push_back(breaks[k] + params[i] * (breaks[k + 1] - breaks[k]));
        std::free(params);
    }
    // A crossing on a break shared by two segments may be reported by both. The cleaning merges
    // such pairs and sorts the list, and the vector is then cut to the new count.
    int count = (int)ours.size();
    ASSERT_GE(clean_iso_split_params(ours.data(), &count, 0.0, 5.0, 2, 0.3, &pc, nullptr, nullptr), 0);
    ours.resize((size_t)count);

    TColgp_Array1OfPnt2d cp(1, 8);
    for (int i = 0; i < 8; i++)
        cp.SetValue(i + 1, gp_Pnt2d(uv[(size_t)(2 * i)], uv[(size_t)(2 * i + 1)]));
    // OCC spells the knots once each with their multiplicities.
    TColStd_Array1OfReal kv(1, 6);
    TColStd_Array1OfInteger mult(1, 6);
    const double distinct[6] = {0, 1, 2, 2.5, 3, 5};
    for (int i = 0; i < 6; i++) {
        kv.SetValue(i + 1, distinct[i]);
        // Open CASCADE wants end multiplicities of degree + 1. The sum is 4 + 1 + 1 + 1 + 1 + 4 =
        // 12, against the 10 knots in the list above.
        mult.SetValue(i + 1, (i == 0 || i == 5) ? 4 : 1);
    }
    Handle(Geom2d_BSplineCurve) bs = new Geom2d_BSplineCurve(cp, kv, mult, 3);
    Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(-1, 0.3), gp_Dir2d(1, 0));
    Geom2dAPI_InterCurveCurve inter(bs, line, 1e-10);
    std::vector<double> theirs;
    for (int i = 1; i <= inter.NbPoints(); i++)
        theirs.push_back(inter.Intersector().Point(i).ParamOnFirst());
    std::sort(theirs.begin(), theirs.end());
    ASSERT_EQ(ours.size(), theirs.size());
    // Keeps two empty or nearly empty lists from passing as agreement.
    ASSERT_GE(ours.size(), 3u);
    for (size_t i = 0; i < ours.size(); i++)
        EXPECT_NEAR(ours[i], theirs[i], 1e-8);
    std::free(poles);
    std::free(breaks);
    free_pcurve(&pc);
}
#endif

}  // namespace
