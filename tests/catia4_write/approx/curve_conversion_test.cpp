// Store pcurves as polynomial curve buffers: polynomial curves of every form
// reproduced exactly, rational curves fitted within the tolerance (fixed
// degree, optimised degree, halved where a fit misses), breakpoints, trims,
// visibility portions and the short-segment merge.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/approx/curve_conversion.h"
#include "catia4_write/approx/power_segments.h"
#include "catia4_write/file/write_state.h"
#include "gco/records/rec_pcurve.h"
#include "geometry/kernels/bspline_eval.h"

#ifdef QX_HAVE_OCCT
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {
// A polynomial curve buffer read back: header, then per segment its
// coefficients (degree + 1 vectors of x, y, z).
struct decoded_crv_buf {
    // Segment numbers first and last count from 1, and first 0 marks a buffer without a curve.
    // local_start and local_end are parameters inside segments first and last, not curve
    // parameters.
    int first, last, nseg, degree;
    double local_start, local_end;
    // Constant term first, three doubles per power whatever the dimension of the buffer, so
    // coefficient a of power m in segment s sits at 3 * (s * (degree + 1) + m) + a.
    std::vector<double> coeffs;
};

// Reads the fields at fixed byte offsets in native byte order: segment numbers at 0 and 2, local
// trims at 8 and 16, the segment count at 24, segments from 32 on. dims is the number of
// components stored per coefficient.
decoded_crv_buf decode_crv_buf(const unsigned char *b, int size, int dims)
{
    decoded_crv_buf d{};
    int16_t h;
    memcpy(&h, b, 2);
    d.first = h;
    memcpy(&h, b + 2, 2);
    d.last = h;
    memcpy(&d.local_start, b + 8, 8);
    memcpy(&d.local_end, b + 16, 8);
    memcpy(&h, b + 24, 2);
    // A buffer with first 0 holds no curve, so its count field is ignored and the loop below reads
    // nothing.
    d.nseg = d.first > 0 ? h : 0;
    int at = 32;
    for (int s = 0; s < d.nseg && at + 8 <= size; ++s) {
        int16_t dw, k;
        memcpy(&dw, b + at, 2);
        memcpy(&k, b + at + 2, 2);
        // Taken anew from each segment, so the last one decides. The evaluator finds a segment by
        // one common degree, which requires all segments to have equal length in coeffs.
        d.degree = k - 1;
        size_t base = d.coeffs.size();
        d.coeffs.resize(base + size_t(3 * k));
        // The buffer keeps all powers of x together, then those of y, then z; here they are
        // regrouped by power. With dims 2 the z entries keep the zeros that resize gave them.
        for (int c = 0; c < dims; ++c)
            for (int m = 0; m < k; ++m)
                memcpy(&d.coeffs[base + size_t(3 * m + c)], b + at + 8 + 8 * (c * k + m), 8);
        // The segment's own length, in 8-byte words and with its 8-byte header included, leads to
        // the next segment.
        at += dw * 8;
    }
    return d;
}

// Horner's scheme on each component, with t running from 0 to 1 over the segment.
void eval_decoded_segment(const decoded_crv_buf &d, int seg, double t, double out[3])
{
    int k = d.degree + 1;
    const double *c = &d.coeffs[size_t(seg) * 3 * k];
    for (int a = 0; a < 3; ++a) {
        double v = 0.0;
        for (int m = k - 1; m >= 0; --m)
            v = v * t + c[3 * m + a];
        out[a] = v;
    }
}

// Reference point of a pcurve (poles plus origin) at t: Open CASCADE where
// it is installed, else the geometry library's evaluator.
void reference_crv_point(const pcurve *pc, const std::vector<double> &knots, double t, double out[3])
{
    // A Bezier takes its degree from the pole count. knots must hold n + p - 1 values, one fewer
    // at each end than the full knot vector.
    int n = pc->npoints, p = pc->form == 'z' ? n - 1 : pc->degree;
#ifdef QX_HAVE_OCCT
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal weights(1, n);
    for (int i = 0; i < n; ++i) {
        poles.SetValue(i + 1, gp_Pnt(pc->points[4 * i], pc->points[4 * i + 1], pc->points[4 * i + 2]));
        weights.SetValue(i + 1, pc->points[4 * i + 3]);
    }
    std::vector<double> values;
    std::vector<int> mults;
    std::vector<double> full;
    // Open CASCADE needs n + p + 1 knots counted with multiplicity, so both end knots are repeated
    // once more. For a cubic of 4 poles, {0, 0, 0, 1, 1, 1} becomes values {0, 1} with
    // multiplicities {4, 4}.
    full.push_back(knots[0]);
    full.insert(full.end(), knots.begin(), knots.end());
    full.push_back(knots.back());
    for (double k : full) {
        if (!values.empty() && std::fabs(k - values.back()) < 1e-15)
            ++mults.back();
        else {
            values.push_back(k);
            mults.push_back(1);
        }
    }
    TColStd_Array1OfReal kv(1, int(values.size()));
    TColStd_Array1OfInteger km(1, int(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        kv.SetValue(int(i) + 1, values[i]);
        km.SetValue(int(i) + 1, mults[i]);
    }
    Geom_BSplineCurve curve(poles, weights, kv, km, p);
    gp_Pnt q = curve.Value(t);
    out[0] = q.X();
    out[1] = q.Y();
    out[2] = q.Z();
#else
    std::vector<double> poles(size_t(3 * n)), weights(size_t(n));
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c)
            poles[size_t(3 * i + c)] = pc->points[4 * i + c];
        weights[size_t(i)] = pc->points[4 * i + 3];
    }
    eval_bspline_curve_deriv(poles.data(), n, p, knots.data(), 1, weights.data(), 3, 0, t, out);
#endif
    // The poles are stored relative to the origin, so it is added after evaluation, on either
    // path.
    for (int c = 0; c < 3; ++c)
        out[c] += pc->origin[c];
}

// Point of the converted curve at curve parameter t.
void converted_crv_point(const decoded_crv_buf &d, const std::vector<double> &breaks, double t, double out[3])
{
    int s = 0;
    // A parameter exactly on a breakpoint stays in the earlier segment: with breaks {0, 1, 2, 3},
    // t = 1 gives segment 0 at local 1. The upper limit keeps the end of the curve in the last
    // segment.
    while (s + 1 < d.nseg && t > breaks[size_t(s + 1)])
        ++s;
    eval_decoded_segment(d, s, (t - breaks[size_t(s)]) / (breaks[size_t(s + 1)] - breaks[size_t(s)]), out);
}

// Cosine of 45 degrees: the weight of the middle pole that makes a quadratic with end weights 1 an
// exact quarter circle.
const double kQuarterW = std::sqrt(0.5);

// x, y, z, w of poles given as (x, y) and w.
std::vector<double> planar_poles(std::initializer_list<std::array<double, 3>> xyw)
{
    std::vector<double> points;
    for (const auto &p : xyw) {
        points.push_back(p[0]);
        points.push_back(p[1]);
        points.push_back(0.0);
        points.push_back(p[2]);
    }
    return points;
}

// Gives each test a fresh write state. The model dimension matters to the results, since the point
// tolerance is 1e-7 times it, here 1e-3.
class ApproxCurveTest : public CatWriteTest {
protected:
    void SetUp() override
    {
        CatWriteTest::SetUp();
        ws_ = create_cat_write_state();
        ws_->model_dim = 10000.0;
    }
    void TearDown() override
    {
        free_cat_write_state(&ws_);
        CatWriteTest::TearDown();
    }

    // Picks the entry point by the form of the curve, 'n', 's' or otherwise Bezier, and returns
    // the decoded buffer, which is freed here. Draw curves hold two components and return a
    // status; the other converters return nothing, so result is then 0.
    decoded_crv_buf convert(pcurve *pc, int draw = 0, int *result = nullptr)
    {
        unsigned char *buffer = nullptr;
        int size = 0, r = 0;
        if (draw)
            r = pc->form == 'n'   ? conv_rational_draw_curve_catia(ws_, pc, &buffer, &size)
                : pc->form == 's' ? conv_bspline_draw_curve_catia(ws_, pc, &buffer, &size)
                                  : conv_bezier_draw_curve_catia(ws_, pc, &buffer, &size);
        else if (pc->form == 'n')
            conv_rational_curve_catia(ws_, pc, &buffer, &size);
        else if (pc->form == 's')
            conv_bspline_curve_catia(ws_, pc, &buffer, &size);
        else
            conv_bezier_curve_catia(ws_, pc, &buffer, &size);
        EXPECT_NE(nullptr, buffer);
        EXPECT_GE(size, 16);
        // A null buffer has already failed the expectation above; the zeroed struct lets the
        // caller go on with a curve of no segments.
        decoded_crv_buf d = buffer ? decode_crv_buf(buffer, size, draw ? 2 : 3) : decoded_crv_buf{};
        free(buffer);
        if (result)
            *result = r;
        return d;
    }

    // Largest distance of the converted arc (centre 0, radius r) from the
    // circle at 401 parameters per segment.
    double arc_deviation(const decoded_crv_buf &d, double r)
    {
        double worst = 0.0;
        for (int s = 0; s < d.nseg; ++s)
            for (int i = 0; i <= 400; ++i) {
                double p[3];
                eval_decoded_segment(d, s, i / 400.0, p);
                // The distance is purely radial and ignores z. A gap or shift along the circle
                // does not show here, so tests that care about joints compare the segment ends
                // themselves.
                worst = std::max(worst, std::fabs(std::hypot(p[0], p[1]) - r));
            }
        return worst;
    }

    cat_write_state *ws_ = nullptr;
};

// Poles (r, 0), (r, r), (0, r). At t = 0.5 the weights sum to 0.8536 and x is 0.6036 r / 0.8536 =
// 0.7071 r, which lies on the circle. Form 'z' gives a Bezier record, other values a NURBS.
pcurve *quarter_arc(char form, double r)
{
    std::vector<double> pts = planar_poles({{r, 0, 1}, {r, r, kQuarterW}, {0, r, 1}});
    double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    if (form == 'z') {
        pcurve *pc = create_pcurve(701, 2, 3, pts.data());
        // The short call has no argument for the rational flag, so it is set on the record
        // afterwards.
        pc->rational = 1;
        return pc;
    }
    return create_pcurve(702, 2, 3, pts.data(), knots, origin, 0, range, 0, 1, 0, 0, 1);
}
}  // namespace

TEST_F(ApproxCurveTest, PolynomialCurvesOfEveryFormAreReproducedExactly)
{
    const double origin[3] = {100.0, -20.0, 5.0};
    std::vector<double> cubic = {0, 0, 0, 1, 10, 30, -5, 1, 40, 20, 15, 1, 60, -10, 0, 1};
    // Seven poles in three spans, a double knot at 2 (C1 there).
    std::vector<double> seven = {0, 0, 0,  1,  5, 10, 2,  1, 12, 14, -3, 1, 20, 4,
                                 1, 1, 26, -6, 8, 1,  33, 0, 3,  1,  40, 9, -2, 1};
    // Equal weights cancel in the quotient, so this curve is polynomial although flagged rational,
    // and must come out as an exact cubic rather than a fit.
    std::vector<double> heavy = cubic;
    for (int i = 0; i < 4; ++i)
        heavy[size_t(4 * i + 3)] = 1.3;
    struct crv_case {
        const char *name;
        char form;
        std::vector<double> points, knots;
        int rational, nseg;
    } cases[] = {
        {"Bezier", 'z', cubic, {0, 0, 0, 1, 1, 1}, 0, 1},
        {"uniform B-spline twin", 's', cubic, {0, 0, 0, 1, 1, 1}, 0, 1},
        {"NURBS twin", 'n', cubic, {0, 0, 0, 1, 1, 1}, 0, 1},
        {"NURBS of three spans", 'n', seven, {0, 0, 0, 1, 2, 2, 3, 3, 3}, 0, 3},
        {"uniform B-spline of four spans", 's', seven, {0, 0, 0, 1, 2, 3, 4, 4, 4}, 0, 4},
        {"all weights 1.3", 'n', heavy, {0, 0, 0, 1, 1, 1}, 1, 1},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        int n = int(c.points.size() / 4);
        double range[2] = {c.knots.front(), c.knots.back()};
        // Knots are passed for form 'n' alone. For the other forms the table's knots serve only
        // the reference and the breakpoints, so they must equal the knots the converter assumes:
        // unit steps with clamped ends.
        pcurve *pc = c.form == 'n' ? create_pcurve(702, 3, n, c.points.data(), c.knots.data(), origin, 0, range, 0,
                                                   c.rational, 0, 0, 0)
                                   : create_pcurve(c.form == 's' ? 700 : 701, 3, n, c.points.data());
        ASSERT_NE(nullptr, pc);
        memcpy(pc->origin, origin, sizeof(origin));
        // Turning degree optimisation on must change nothing for polynomial curves: the degree
        // stays 3 and the points stay exact. The same record is converted twice, so conversion
        // must also leave it as it was.
        for (int surfopt = 0; surfopt <= 1; ++surfopt) {
            ws_->opts.surfopt = surfopt;
            ws_->opts.surfopt_tolerance = 1e-3;
            decoded_crv_buf d = convert(pc);
            ASSERT_EQ(c.nseg, d.nseg);
            EXPECT_EQ(3, d.degree);
            EXPECT_EQ(1, d.first);
            EXPECT_EQ(c.nseg, d.last);
            // Distinct knots in rising order, one more than there are segments: {0, 0, 0, 1, 2, 2,
            // 3, 3, 3} gives {0, 1, 2, 3}.
            std::vector<double> breaks;
            for (double k : c.knots)
                if (breaks.empty() || k > breaks.back())
                    breaks.push_back(k);
            for (int i = 0; i <= 100; ++i) {
                double t = range[0] + (range[1] - range[0]) * i / 100.0, want[3], got[3];
                reference_crv_point(pc, c.knots, t, want);
                converted_crv_point(d, breaks, t, got);
                for (int a = 0; a < 3; ++a)
                    EXPECT_NEAR(want[a], got[a], 1e-12 * 100.0) << "t " << t;
            }
        }
        free_pcurve(&pc);
    }
}

TEST_F(ApproxCurveTest, RationalArcIsFittedWithinTheToleranceAtTheDegreeOfItsPath)
{
    // With surfopt 0 the degree is 9 whatever the tolerance field says; with surfopt 1 it follows
    // the tolerance, 5 for 1e-3 and 3 for 0.05. In the Bezier case, losing the weights would put
    // the midpoint at (0.75, 0.75), radius 1.061, far outside the bound.
    struct arc_case {
        const char *name;
        char form;
        int surfopt;
        double tolerance;
        int degree;
        double deviation_below;
    } cases[] = {
        {"fixed path", 'n', 0, 0.0, 9, 1e-6},
        {"surfopt 1e-3", 'n', 1, 1e-3, 5, 1e-3},
        {"surfopt 0.05", 'n', 1, 0.05, 3, 0.05},
        {"rational Bezier keeps its weights", 'z', 0, 0.0, 9, 1e-6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ws_->opts.surfopt = c.surfopt;
        ws_->opts.surfopt_tolerance = c.tolerance;
        pcurve *pc = quarter_arc(c.form, 1.0);
        decoded_crv_buf d = convert(pc);
        ASSERT_EQ(1, d.nseg);
        EXPECT_EQ(c.degree, d.degree);
        double dev = arc_deviation(d, 1.0);
        EXPECT_LT(dev, c.deviation_below);
        if (c.surfopt == 0) {
            EXPECT_GT(dev, 1e-7);  // a fit, not the arc itself
        }
        double start[3], end[3];
        eval_decoded_segment(d, 0, 0.0, start);
        eval_decoded_segment(d, 0, 1.0, end);
        // The ends are held much tighter than the fit between them, because neighbouring curves
        // meet there.
        EXPECT_NEAR(1.0, start[0], 1e-12);
        EXPECT_NEAR(1.0, end[1], 1e-12);
        free_pcurve(&pc);
    }
    EXPECT_EQ(std::string::npos, progress_text().find("Error"));
}

TEST_F(ApproxCurveTest, OptimisedRationalSegmentsShareOneDegree)
{
    // A half circle of two quarter spans (double knot at 1) and a flatter
    // third span: the degree found for the arcs holds for every segment.
    std::vector<double> pts = planar_poles(
        {{1, 0, 1}, {1, 1, kQuarterW}, {0, 1, 1}, {-1, 1, kQuarterW}, {-1, 0, 1}, {-1, -0.2, 1.02}, {-1.1, -0.4, 1}});
    // Seven poles of degree 2 take 7 + 2 - 1 = 8 stored knots. Each interior knot is double, so
    // every span is a conic of its own three poles, sharing the end poles.
    double knots[8] = {0, 0, 1, 1, 2, 2, 3, 3}, origin[3] = {0, 0, 0}, range[2] = {0, 3};
    pcurve *pc = create_pcurve(702, 2, 7, pts.data(), knots, origin, 0, range, 0, 1, 0, 0, 1);
    ws_->opts.surfopt = 1;
    ws_->opts.surfopt_tolerance = 1e-4;
    decoded_crv_buf d = convert(pc);
    ASSERT_EQ(3, d.nseg);
    EXPECT_GE(d.degree, 4);
    EXPECT_LE(d.degree, 9);
    // The third segment leaves the circle, ending at (-1.1, -0.4), so the check gets a copy with
    // nseg 2 that covers the two arcs alone.
    EXPECT_LT(arc_deviation(decoded_crv_buf{1, 1, 2, d.degree, 0, 1, d.coeffs}, 1.0), 1e-4);
    free_pcurve(&pc);
}

TEST_F(ApproxCurveTest, FitMissingTheToleranceIsHalvedUntilItMeetsIt)
{
    // With a model dimension of 1 the point tolerance is 1e-7, which the
    // degree-9 fit of a quarter circle misses: its halves meet it.
    ws_->model_dim = 1.0;
    pcurve *pc = quarter_arc('n', 1.0);
    decoded_crv_buf d = convert(pc);
    EXPECT_GE(d.nseg, 2);
    EXPECT_EQ(9, d.degree);
    EXPECT_LT(arc_deviation(d, 1.0), 1e-7);
    // The pieces are fitted separately and the radial check cannot see a gap between them, so the
    // end of each is compared with the start of the next.
    for (int s = 1; s < d.nseg; ++s) {
        double a[3], b[3];
        eval_decoded_segment(d, s - 1, 1.0, a);
        eval_decoded_segment(d, s, 0.0, b);
        EXPECT_NEAR(a[0], b[0], 1e-12);
        EXPECT_NEAR(a[1], b[1], 1e-12);
    }
    free_pcurve(&pc);
    EXPECT_EQ(std::string::npos, progress_text().find("maximum error"));
}

TEST_F(ApproxCurveTest, RationalCurveWithoutFiniteEndIsRefused)
{
    // The first weight is 0, so at t = 0 the denominator vanishes and the curve has no finite
    // start point.
    std::vector<double> pts = planar_poles({{1, 0, 0.0}, {1, 1, 1}, {0, 1, 1}});
    double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
    pcurve *pc = create_pcurve(702, 2, 3, pts.data(), knots, origin, 0, range, 0, 1, 0, 0, 1);
    decoded_crv_buf d = convert(pc);
    // Refusal still yields a buffer, whose first segment number is 0; the converter has no return
    // value, so this and the message are the signs of it.
    EXPECT_EQ(0, d.first);
    EXPECT_NE(std::string::npos, progress_text().find("Error in rational curve conversion\n"));
    free_pcurve(&pc);
}

TEST_F(ApproxCurveTest, KnotsCloserThanTheSpanToleranceMakeOneBreakpoint)
{
    std::vector<double> pts = planar_poles({{0, 0, 1}, {1, 2, 1}, {2, 0, 1}, {3, 2, 1}, {4, 0, 1}});
    std::vector<double> poles, weights;
    for (int i = 0; i < 5; ++i) {
        poles.insert(poles.end(), {pts[size_t(4 * i)], pts[size_t(4 * i + 1)], 0.0});
        weights.push_back(1.0);
    }
    // Three spans by value, the middle one 1e-8 wide. It gets no segment, and the breakpoint kept
    // is the lower knot of the pair, exactly 0.5.
    double knots[6] = {0, 0, 0.5, 0.5 + 1e-8, 1, 1};
    power_segments segs;
    ASSERT_EQ(0, convert_bspline_to_power_segments(poles.data(), 5, 2, knots, 0, weights.data(), 3, 1e-3, &segs));
    ASSERT_EQ(2, segs.nseg);
    EXPECT_DOUBLE_EQ(0.0, segs.breaks[0]);
    EXPECT_DOUBLE_EQ(0.5, segs.breaks[1]);
    EXPECT_DOUBLE_EQ(1.0, segs.breaks[2]);
    free_power_segments(&segs);
}

TEST_F(ApproxCurveTest, TrimsBecomeSegmentNumbersAndLocalParameters)
{
    std::vector<double> pts = planar_poles({{0, 0, 1}, {1, 2, 1}, {2, 0, 1}, {3, 2, 1}, {4, 0, 1}});
    double n_knots[6] = {0, 0, 1, 2, 3, 3}, origin[3] = {0, 0, 0};
    // The curve runs over 0 to 3 in three unit spans. A trim at 1.25 becomes segment 2 at local
    // 0.25. An end on an interior breakpoint counts to the following segment, so 2.0 gives segment
    // 3 at local 0, while 3.0 stays in segment 3 at local 1.
    struct trim_case {
        const char *name;
        char form;
        int draw;
        double start, end;
        int first, last;
        // kept_start and kept_end are the trims expected in the pcurve afterwards: clamping writes
        // the new value back, refusal leaves both alone.
        double ls, le, kept_start, kept_end;
        // Null means the output is not checked, an empty string means nothing may be printed, and
        // other text must occur somewhere in the output.
        const char *message;
        // For draw curves this is also the expected status. For the others it just skips the local
        // parameters, which have no meaning when there are no segments.
        int refused;
    } cases[] = {
        {"inside", 's', 0, 0.5, 2.5, 1, 3, 0.5, 0.5, 0.5, 2.5, nullptr, 0},
        {"one segment", 'n', 0, 1.25, 1.75, 2, 2, 0.25, 0.75, 1.25, 1.75, nullptr, 0},
        {"start clamped with a warning", 'n', 0, -1e-3, 2.5, 1, 3, 0.0, 0.5, 0.0, 2.5,
         "Warning - trim curve start parameter -0.001000000000000000 < curve start 0.000000000000000000\n"
         "Value reset to 0.000000\n",
         0},
        {"rounding clamped quietly", 'n', 0, -1e-9, 3.0 + 1e-9, 1, 3, 0.0, 1.0, 0.0, 3.0, "", 0},
        {"end clamped", 'n', 0, 0.5, 3.5, 1, 3, 0.5, 1.0, 0.5, 3.0,
         "Warning - trim curve end parameter 3.500000000000000000 > curve end 3.000000000000000000 \n"
         "Value reset to 3.000000\n",
         0},
        {"uniform B-spline end clamped", 's', 0, 0.5, 3.2, 1, 3, 0.5, 1.0, 0.5, 3.0,
         "Warning - trim curve end parameter 3.200000000000000178 > curve end 3.000000000000000000 \n", 0},
        {"draw curve warns whatever the distance", 'n', 1, -1e-9, 2.0, 1, 3, 0.0, 0.0, 0.0, 2.0,
         "Warning - trim draw curve start parameter < curve start\nValue reset to 0.000000\n", 0},
        {"inverted", 'n', 0, 2.0, 1.0, 0, 0, 0, 0, 2.0, 1.0,
         "Error in curve data\n   trim curve start parameter > end parameter\n", 1},
        {"inverted uniform B-spline", 's', 1, 2.0, 1.0, 0, 0, 0, 0, 2.0, 1.0,
         "Error in curve data\n   trim curve start parameter > end parameter\n", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Progress text accumulates over the cases, so its length is noted here and only what this
        // conversion adds is compared.
        std::string before = progress_text();
        double range[2] = {c.start, c.end};
        pcurve *pc = c.form == 'n' ? create_pcurve(702, 2, 5, pts.data(), n_knots, origin, 1, range, 0, 0, 0, 0, 1)
                                   : create_pcurve(700, 2, 5, pts.data());
        // The short call for form 's' takes no trim, so it is set on the record for both forms.
        pc->trim = 1;
        pc->trim_start = c.start;
        pc->trim_end = c.end;
        int result = -1;
        decoded_crv_buf d = convert(pc, c.draw, &result);
        if (c.draw) {
            EXPECT_EQ(c.refused, result);
        }
        EXPECT_EQ(c.first, d.first);
        EXPECT_EQ(c.last, d.last);
        if (!c.refused) {
            EXPECT_NEAR(c.ls, d.local_start, 1e-15);
            EXPECT_NEAR(c.le, d.local_end, 1e-15);
        }
        EXPECT_DOUBLE_EQ(c.kept_start, pc->trim_start);
        EXPECT_DOUBLE_EQ(c.kept_end, pc->trim_end);
        std::string said = progress_text().substr(before.size());
        if (c.message && *c.message) {
            EXPECT_NE(std::string::npos, said.find(c.message)) << said;
        } else if (c.message) {
            EXPECT_EQ("", said);
        }
        free_pcurve(&pc);
    }
}

TEST_F(ApproxCurveTest, VisibilityPortionsMoveOntoSegments)
{
    std::vector<double> pts = planar_poles({{0, 0, 1}, {1, 2, 1}, {2, 0, 1}, {3, 2, 1}, {4, 0, 1}});
    pcurve *pc = create_pcurve(700, 2, 5, pts.data());
    // Start and end curve parameters of each portion. The 0, 0 pair is expected to come through as
    // segment numbers 0 rather than as a point on segment 1.
    const double portions[3][2] = {{0.0, 0.0}, {0.5, 2.5}, {1.25, 1.75}};
    ws_->crv_vis_size = 3 * 32;
    ws_->crv_vis_list = static_cast<unsigned char *>(calloc(3, 32));
    // Items are 32 bytes, with the two parameters as native doubles at byte 16. Conversion
    // replaces them by local parameters in place and fills the segment numbers at bytes 8 and 10.
    for (int i = 0; i < 3; ++i)
        memcpy(ws_->crv_vis_list + 32 * i + 16, portions[i], 16);
    decoded_crv_buf d = convert(pc);
    ASSERT_EQ(3, d.nseg);
    const struct {
        int first, last;
        double start, end;
    } want[3] = {{0, 0, 0.0, 0.0}, {1, 3, 0.5, 0.5}, {2, 2, 0.25, 0.75}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const unsigned char *item = ws_->crv_vis_list + 32 * i;
        // These segment numbers are big-endian, unlike those in the curve buffer, so they are put
        // together byte by byte.
        EXPECT_EQ(want[i].first, (item[8] << 8) | item[9]);
        EXPECT_EQ(want[i].last, (item[10] << 8) | item[11]);
        double r[2];
        memcpy(r, item + 16, 16);
        EXPECT_NEAR(want[i].start, r[0], 1e-15);
        EXPECT_NEAR(want[i].end, r[1], 1e-15);
    }
    free_pcurve(&pc);
}

TEST_F(ApproxCurveTest, DegenerateBezierGivesTheEmptyBuffer)
{
    // 1e-7 x model dimension 10000 = 1e-3: a straight cubic of 5e-4.
    std::vector<double> pts = {0, 0, 0, 1, 1e-4, 0, 0, 1, 3e-4, 0, 0, 1, 5e-4, 0, 0, 1};
    pcurve *pc = create_pcurve(701, 3, 4, pts.data());
    EXPECT_EQ(0, convert(pc).first);
    // The draw converter also reports the empty curve by returning 1; the other shows it by first
    // 0 alone.
    int result = 0;
    EXPECT_EQ(0, convert(pc, 1, &result).first);
    EXPECT_EQ(1, result);
    free_pcurve(&pc);
}

TEST(PowerSegmentMerge, ShortSegmentsJoinTheirNeighbours)
{
    // Linear segments along x: lengths given; the merged curve keeps its
    // start and end and its breakpoints lose the merged one.
    struct merge_case {
        const char *name;
        std::vector<double> lengths;
        int nseg;
        std::vector<double> breaks;
    } cases[] = {
        {"short middle joins the previous", {1.0, 1e-5, 1.0}, 2, {0, 2, 3}},
        {"short first joins the next", {1e-5, 1.0, 1.0}, 2, {0, 2, 3}},
        {"short last joins the previous", {1.0, 1.0, 1e-5}, 2, {0, 1, 3}},
        {"lone short segment leaves none", {1e-5}, 0, {}},
        {"nothing short", {1.0, 1.0}, 2, {0, 1, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int n = int(c.lengths.size());
        std::vector<double> coeffs, breaks;
        double x = 0.0;
        for (int s = 0; s < n; ++s) {
            // Segment s is x + length * t for t from 0 to 1, so each starts where the one before
            // ends. The breakpoints are whole numbers and do not depend on the lengths.
            coeffs.insert(coeffs.end(), {x, 0, 0, c.lengths[size_t(s)], 0, 0});
            x += c.lengths[size_t(s)];
            breaks.push_back(s);
        }
        breaks.push_back(n);
        // Coefficients, breakpoints and the count are all changed in place, for degree 1, three
        // components and a length limit of 1e-3. A short middle segment turns breaks {0, 1, 2, 3}
        // into {0, 2, 3}: the previous segment takes over its interval.
        remove_short_power_segments(coeffs.data(), breaks.data(), &n, 1, 3, 1e-3);
        ASSERT_EQ(c.nseg, n);
        for (int s = 0; s < n; ++s)
            EXPECT_DOUBLE_EQ(c.breaks[size_t(s)], breaks[size_t(s)]);
        if (n > 0) {
            EXPECT_DOUBLE_EQ(0.0, coeffs[0]);
            // At t = 1 a linear segment equals the sum of its two coefficients, so this is the end
            // of the curve, which must still be the sum of all lengths, the short one included.
            EXPECT_NEAR(x, coeffs[size_t(6 * (n - 1))] + coeffs[size_t(6 * (n - 1) + 3)], 1e-15);
        }
    }
}
