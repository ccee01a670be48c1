// Span-wise polynomial refits: the arc precision table (its cases, its
// bounds, units), arcs as polynomial pcurves parameterised by angle,
// rational pcurves within a tolerance or at a degree.
#include "geometry/kernels/pcurve_refits.h"

#include "geometry/entity_ops/curve_eval.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"

#include "tests/gco/capture.h"
#include "tests/geometry/geometry_constants.h"
#include "tests/geometry/random_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct arc_table_case {
    const char *name;
    double radius, sweep, tol;
    int degree, segments;
};

// Keeps the run's units factor for the test and puts it back after.
struct units_guard {
    double kept;
    explicit units_guard(double factor) : kept(translator_options.units_factor)
    {
        translator_options.units_factor = factor;
    }
    ~units_guard() { translator_options.units_factor = kept; }
};

conic *refit_test_arc(double r, double start, double end)
{
    const double centre[3] = {1, -2, 0.5};
    const double o[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};  // columns: local x, y, z
    const double v[3] = {centre[2], centre[0], centre[1]};
    return create_conic(200, v, r, start, end, o);
}

// Largest distance of the pcurve's points from the arc's circle (and the
// largest gap between the pcurve at angle a and the arc at a).
void arc_deviation(pcurve *pc, const conic *arc, double *radial, double *by_angle)
{
    *radial = *by_angle = 0.0;
    double C[3];
    const double zero = 0.0;
    conic centre_arc = *arc;
    centre_arc.hmajor = 0.0;
    eval_conic(&centre_arc, 1, &zero, 0, C);
    for (int i = 0; i <= 1000; i++) {
        const double a = arc->start_angle + (arc->end_angle - arc->start_angle) * i / 1000.0;
        double P[3], Q[3];
        ASSERT_EQ(eval_pcurve_at_params(pc, 1, &a, 0, P), 0);
        eval_conic(arc, 1, &a, 0, Q);
        *radial = std::fmax(*radial, std::fabs(std::sqrt((P[0] - C[0]) * (P[0] - C[0]) + (P[1] - C[1]) * (P[1] - C[1]) +
                                                         (P[2] - C[2]) * (P[2] - C[2])) -
                                               arc->hmajor));
        *by_angle = std::fmax(*by_angle, std::sqrt((P[0] - Q[0]) * (P[0] - Q[0]) + (P[1] - Q[1]) * (P[1] - Q[1]) +
                                                   (P[2] - Q[2]) * (P[2] - Q[2])));
    }
}

}  // namespace

TEST(ArcPrecisionTable, CasesBoundsAndUnits)
{
    const units_guard mm(1.0);
    const arc_table_case cases[] = {
        {"quarter circle, radius 100, tol 0.001", 100.0, kPi / 2, 0.001, 6, 1},
        {"half circle in one segment", 100.0, kPi, 0.001, 8, 1},
        {"just over a half: two segments of the half sweep", 100.0, kPi + 1e-3, 0.001, 6, 2},
        {"row 24, full circle", 1e9, 2 * kPi, 1e-6, 10, 5},
        {"tiny ratio, row 0", 0.001, kPi / 3, 1.0, 5, 1},
        {"two turns: half turns, never beyond the table", 100.0, 4 * kPi, 0.001, 8, 4},
    };
    for (const arc_table_case &c : cases) {
        int degree = -1, segments = -1;
        ASSERT_EQ(calc_arc_pcurve_segments(c.radius, c.sweep, c.tol, &degree, &segments), 0) << c.name;
        EXPECT_EQ(degree, c.degree) << c.name;
        EXPECT_EQ(segments, c.segments) << c.name;
    }
    int degree = -1, segments = -1;
    EXPECT_EQ(calc_arc_pcurve_segments(10.0, 0.0, 0.001, &degree, &segments), -1);
    EXPECT_EQ(calc_arc_pcurve_segments(10.0, -1.0, 0.001, &degree, &segments), -1);
    EXPECT_EQ(calc_arc_pcurve_segments(10.0, 1.0, 0.0, &degree, &segments), -1);
    EXPECT_EQ(calc_arc_pcurve_segments(10.0, NAN, 0.001, &degree, &segments), -1);
    EXPECT_EQ(degree, -1);

    // An inch model: radius and tolerance in inches give the millimetre
    // twin's segments.
    for (const arc_table_case &c : cases) {
        int d_mm = 0, n_mm = 0, d_in = 0, n_in = 0;
        calc_arc_pcurve_segments(c.radius, c.sweep, c.tol, &d_mm, &n_mm);
        const units_guard inches(25.4);
        calc_arc_pcurve_segments(c.radius / 25.4, c.sweep, c.tol / 25.4, &d_in, &n_in);
        EXPECT_EQ(d_in, d_mm) << c.name;
        EXPECT_EQ(n_in, n_mm) << c.name;
    }
}

TEST(ArcPcurves, PolynomialArcsByAngle)
{
    const units_guard mm(1.0);
    struct row {
        double r, start, end, tol;
    };
    const row rows[] = {
        {100.0, 0.3, 0.3 + kPi / 2, 0.001}, {5.0, -1.0, -1.0 + 2 * kPi, 1e-6}, {2500.0, 0.0, 3.5, 0.01}};
    for (const row &w : rows) {
        conic *arc = refit_test_arc(w.r, w.start, w.end);
        int degree = 0, segments = 0;
        ASSERT_EQ(calc_arc_pcurve_segments(w.r, w.end - w.start, w.tol, &degree, &segments), 0);
        pcurve *pc = nullptr;
        ASSERT_EQ(build_arc_pcurve(arc, degree, segments, &pc), 0);
        EXPECT_EQ(pc->degree, degree);
        EXPECT_EQ(pc->npoints, (degree - 1) * segments + 2);
        EXPECT_EQ(pc->rational, 0);
        EXPECT_EQ(pc->knots[0], w.start);
        EXPECT_EQ(pc->knots[pc->npoints + degree - 2], w.end);
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(pc->points[x], 0.0);
        double radial, by_angle;
        arc_deviation(pc, arc, &radial, &by_angle);
        EXPECT_LE(radial, w.tol) << "radius " << w.r;
        EXPECT_LE(by_angle, 10 * w.tol) << "radius " << w.r;
        free_pcurve(&pc);
        free_conic(&arc);
    }
    const double v[3] = {0, 0, 0};
    conic *ellipse = create_conic(204, v, 0.0, 3.0, 2.0, 0.0, 1.0, kIdentity);
    pcurve *pc = nullptr;
    EXPECT_EQ(build_arc_pcurve(ellipse, 6, 1, &pc), -1);
    EXPECT_EQ(pc, nullptr);
    free_conic(&ellipse);
}

TEST(RationalRefits, WithinToleranceOrAtDegree)
{
    // A rational record whose weights barely differ is polynomial within
    // tol: a cubic comes back.
    random_curve c = make_random_curve(31u, 3, 8);
    for (double &w : c.weights)
        w = 1.0 + 1e-9 * w;
    pcurve *near = random_pcurve_record(c, 1);
    pcurve *out = nullptr;
    ASSERT_EQ(approximate_rational_pcurve(near, 1e-6, &out), 0);
    EXPECT_EQ(out->degree, 3);
    EXPECT_EQ(out->rational, 0);
    for (int i = 0; i <= 200; i++) {
        const double t = i / 200.0;
        double P[3], Q[3];
        ASSERT_EQ(eval_pcurve_at_params(near, 1, &t, 0, P), 0);
        ASSERT_EQ(eval_pcurve_at_params(out, 1, &t, 0, Q), 0);
        for (int x = 0; x < 3; x++)
            EXPECT_NEAR(P[x], Q[x], 1e-6);
    }
    free_pcurve(&out);
    free_pcurve(&near);

    // The NURBS unit circle within 1e-5: a polynomial on the circle at
    // every sample of every span (15 a span), and between them too.
    pcurve *circle = random_pcurve_record(make_unit_circle_curve(), 1);
    ASSERT_EQ(approximate_rational_pcurve(circle, 1e-5, &out), 0);
    EXPECT_GT(out->degree, 3);
    EXPECT_LE(out->degree, 9);
    for (int i = 0; i <= 56; i++) {
        const double t = i / 56.0;
        double Q[3];
        ASSERT_EQ(eval_pcurve_at_params(out, 1, &t, 0, Q), 0);
        EXPECT_NEAR(std::hypot(Q[0], Q[1]), 1.0, 1e-5) << t;
    }
    for (int i = 0; i <= 1000; i++) {
        const double t = i / 1000.0;
        double Q[3];
        ASSERT_EQ(eval_pcurve_at_params(out, 1, &t, 0, Q), 0);
        EXPECT_NEAR(std::hypot(Q[0], Q[1]), 1.0, 1e-5) << t;
    }
    free_pcurve(&out);

    // At degree 5, once per span, without a tolerance.
    ASSERT_EQ(refit_pcurve_to_degree(circle, 5, &out), 0);
    EXPECT_EQ(out->degree, 5);
    EXPECT_EQ(out->npoints, 4 * 4 + 2);
    free_pcurve(&out);
    EXPECT_EQ(refit_pcurve_to_degree(circle, 2, &out), -1);

    // A tolerance that no split can meet is said, with the deviation, and
    // counted.
    {
        translator_options.write_status = 0;
        ProgressCapture capture;
        ASSERT_EQ(approximate_rational_pcurve(circle, 1e-18, &out), 0);
        EXPECT_NE(capture.text().find("Error: rational curve converted within "), std::string::npos) << capture.text();
        EXPECT_NE(capture.text().find("beyond the tolerance 1e-18"), std::string::npos) << capture.text();
        EXPECT_EQ(translator_options.write_status, 1);
        translator_options.write_status = 0;
    }
    free_pcurve(&out);
    free_pcurve(&circle);
}
