// Degenerate end spans taken off pcurves (also as the retry of a refused
// B-curve), two curves compared at a point, and contour and scribe curves
// choosing lines, arcs and B-curves.
#include "parasolid/geometry/ps_contour_curves.h"
#include "parasolid/geometry/ps_curve_services.h"
#include "parasolid/geometry/ps_curves.h"
#include "parasolid/geometry/ps_entries.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "geometry/entity_ops/curve_eval.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "tests/parasolid/ps_test_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A cubic NURBS pcurve of the poles (x, y, z, w) on the knots given.
pcurve *services_cubic(const std::vector<double> &poles, const std::vector<double> &knots, int rational)
{
    // Each pole takes four doubles. The knot vector must hold n + 2 values for a cubic here, for
    // example 10 knots for 8 poles, and must not be empty because its ends become the range.
    int n = static_cast<int>(poles.size() / 4);
    double origin[3] = {1, 2, 3}, range[2] = {knots.front(), knots.back()};
    return create_pcurve(702, 3, n, poles.data(), knots.data(), origin, 0, range, 0, rational, 0, 0, 0);
}

double services_gap(const double *a, const double *b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The largest distance from the curve's points to the other curve's, at
// 41 normalised parameters.
double services_shape_change(pcurve *a, pcurve *b)
{
    // Both curves are read at the same u, from 0 to 1 in steps of 0.025, so a difference in
    // parametrisation counts as a gap even where the two paths coincide. Being a sample, the
    // result is a lower bound of the true largest distance.
    double worst = 0;
    for (int i = 0; i <= 40; i++) {
        double u = i / 40.0, p[3], q[3];
        eval_pcurve(a, 1, &u, 1, p);
        eval_pcurve(b, 1, &u, 1, q);
        worst = std::max(worst, services_gap(p, q));
    }
    return worst;
}

class PsCurveServices : public PsKernelTest {};

TEST_F(PsCurveServices, DegenerateEndSpansGoAndTheShapeStays)
{
    // A span at each end whose second pole sits on the first; a rational
    // curve keeps its weights with its poles.
    std::vector<double> knots = {0, 0, 0, 1e-9, 1, 2, 3 - 1e-9, 3, 3, 3};
    // Eight poles for the ten knots. Poles 0 and 1 are 1e-9 apart, and so are poles 6 and 7, far
    // below the 1e-5 passed as tolerance; one pole goes at each end, which leaves 6. The weights 2
    // and 3 on inner poles would bend the rational curve visibly if they slipped against their
    // poles.
    std::vector<double> degenerate = {0,  0,  0, 1, 1e-9, 0, 0, 1, 10, 10, 0, 2, 20, 0, 0,    1,
                                      30, 10, 0, 3, 40,   0, 0, 1, 50, 5,  0, 1, 50, 5, 1e-9, 1};
    // The result is 1 when spans were removed, 0 when the curve was left alone and -1 when the
    // record was refused.
    struct Case {
        const char *name;
        int rational;
        int result;
        int poles;
    } cases[] = {{"polynomial", 0, 1, 6}, {"rational", 1, 1, 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pcurve *p = services_cubic(degenerate, knots, c.rational);
        // The removal edits p in place, so the shape to compare with has to be copied first.
        pcurve *before = copy_pcurve(&p);
        EXPECT_EQ(c.result, remove_degenerate_pcurve_end_spans(p, 1e-5));
        EXPECT_EQ(c.poles, p->npoints);
        EXPECT_LT(services_shape_change(p, before), 1e-6);
        free_pcurve(&p);
        free_pcurve(&before);
    }
    // Left alone: a uniform curve, a cubic of four poles, a clean curve; a
    // record that is no pcurve is refused.
    std::vector<double> four = {0, 0, 0, 1, 1e-9, 0, 0, 1, 10, 10, 0, 1, 20, 0, 0, 1};
    // The first two poles of this curve are also 1e-9 apart, so it is the curve's form and not the
    // pole distance that keeps it, and the four-pole cubic after it, unchanged.
    pcurve *bezier = create_pcurve(701, 3, 4, four.data());
    EXPECT_EQ(0, remove_degenerate_pcurve_end_spans(bezier, 1e-5));
    pcurve *short_one = services_cubic(four, {0, 0, 0, 1, 1, 1}, 0);
    EXPECT_EQ(0, remove_degenerate_pcurve_end_spans(short_one, 1e-5));
    EXPECT_EQ(4, short_one->npoints);
    std::vector<double> clean = {0, 0, 0, 1, 5, 5, 0, 1, 10, 10, 0, 1, 20, 0, 0, 1, 30, 5, 0, 1};
    pcurve *fine = services_cubic(clean, {0, 0, 0, 1, 2, 2, 2}, 0);
    EXPECT_EQ(0, remove_degenerate_pcurve_end_spans(fine, 1e-5));
    // Only the entity type is altered; the poles and knots stay those of the curve that was
    // accepted just above.
    fine->ent_type = 2;
    EXPECT_EQ(-1, remove_degenerate_pcurve_end_spans(fine, 1e-5));
    free_pcurve(&bezier);
    free_pcurve(&short_one);
    free_pcurve(&fine);
}

TEST_F(PsCurveServices, ARefusedBCurveIsRetriedOnceWithoutItsDegenerateEnds)
{
    // Only the start is degenerate here: the first knot span is 1e-9 long and its two poles are
    // 1e-9 apart, while the end is sound. The retry therefore sends 5 poles instead of 6.
    std::vector<double> knots = {0, 0, 0, 1e-9, 1, 2, 2, 2};
    std::vector<double> poles = {0, 0, 0, 1, 1e-9, 0, 0, 1, 10, 10, 0, 1, 20, 0, 0, 1, 30, 10, 0, 1, 40, 0, 0, 1};
    pcurve *p = services_cubic(poles, knots, 0);
    struct Case {
        int fix_degen;
        int result;
        int calls;
    } cases[] = {{1, 0, 2}, {0, -1, 1}};
    // Both cases use the same p, so the first must not alter it. The second expects a single
    // CRBSPC call after the first made two, which needs the journal to start afresh in each round.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fix_degen);
        kernel_test_reset();
        kernel_journal_on(1);
        translator_options.fix_degen = c.fix_degen;
        // Just the next CRBSPC call is made to fail. With fix_degen on, the second call goes
        // through and gives a tag; with it off, the one refusal is final and the tag stays 0.
        kernel_test_fail_next("CRBSPC", KI_bad_knots);
        int tag = 0;
        EXPECT_EQ(c.result, create_ps_bcurve(p, 1, &tag));
        EXPECT_EQ(c.calls, ps_journal_calls("CRBSPC"));
        EXPECT_EQ(c.result == 0, tag != 0);
        if (c.result == 0) {
            int pole_list = 0, dim = 0, order = 0, n = 0, knot_list = 0, props = 0, ifail = 0;
            OUBSPC(&tag, &pole_list, &dim, &order, &n, &knot_list, &props, &ifail);
            EXPECT_EQ(5, n) << "the retry has one pole fewer";
        }
    }
    EXPECT_EQ(6, p->npoints) << "the caller's curve keeps its poles";
    free_pcurve(&p);
}

// The cosine follows the senses passed in: the two lines both run along +x, and sense -1 on the
// second turns 1 into -1. The arc of radius 5 is at (0, 5) at t = pi/2 and heads towards -x,
// against the line's +x, so the cosine is -1 and the distance to the line is 5.
TEST_F(PsCurveServices, CurvesComparedAtAPoint)
{
    PsTestStore store;
    int a = store.add(STRING, create_string(302, 0.0, 0.0, 0.0, 10.0, 0.0, 0.0, 304));
    int b = store.add(STRING, create_string(302, 0.0, 1.0, 0.0, 10.0, 1.0, 0.0, 304));
    double v[3] = {0, 0, 0};
    const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int circle = store.add(CONIC, create_conic(200, v, 5.0, 0.0, M_PI, frame));
    // The record is built like the lines above but filed as a POINT, so the refusal rests on the
    // type it has in the store.
    int point = store.add(POINT, create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304));
    struct Case {
        const char *name;
        int curve_a, curve_b, sense_b;
        double t, cos, dist;
        int result;
    } cases[] = {{"parallel lines, one reversed", a, b, -1, 0.5, -1, 1, 0},
                 {"arc against the line at its top, running back", circle, a, 1, M_PI / 2, -1, 5, 0},
                 {"no curve", a, point, 1, 0.5, 0, 0, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A cosine cannot be 9 and no case expects a distance of 9, so an output that was never
        // written fails the comparison.
        double pa[6], pb[6], cosine = 9, dist = 9, tb = 0;
        ASSERT_EQ(c.result, compare_curves_at_point(store.entries(), c.curve_a, c.curve_b, c.t, 1, c.sense_b, pa, pb,
                                                    &cosine, &dist, &tb));
        if (c.result != 0)
            continue;
        EXPECT_NEAR(c.cos, cosine, 1e-9);
        EXPECT_NEAR(c.dist, dist, 1e-9);
    }
}

// What a conversion gave: its result, the curve's tag, the word for the kind chosen, and the type
// and first radius read back from the kernel. The radius is in metres and stays 0 for a line.
struct ScribeAnswer {
    int result = 0, tag = 0, type = 0;
    std::string kind;
    double radius = 0;
};

// Converts the curve, then asks the kernel what was really made instead of relying on the kind
// word. A trimmed curve hides its shape behind its basis, so the basis is fetched and the enquiry
// repeated on it. When the conversion fails, type and radius stay 0, but kind still tells which
// form had been chosen.
ScribeAnswer services_scribe(PsTestStore &store, int id, bool contour)
{
    ScribeAnswer a;
    char kind[PS_KIND_WORD_SIZE] = "?";
    a.result = contour ? contour_curve_to_ps_curve(store.entries(), id, 1, kind, &a.tag)
                       : scribe_curve_to_ps_curve(store.entries(), id, 1, kind, &a.tag);
    a.kind = kind;
    if (a.result == 0) {
        int ifail = 0, basis = 0;
        double p[3], d1[3], d2[3], r[2] = {0, 0}, ends[6], params[2];
        OUTCUR(&a.tag, &a.type, p, d1, d2, r, &ifail);
        if (a.type == KI_curve_trimmed) {
            OUTRCU(&a.tag, &basis, ends, params, &ifail);
            OUTCUR(&basis, &a.type, p, d1, d2, r, &ifail);
        }
        a.radius = r[0];
    }
    return a;
}

TEST_F(PsCurveServices, ScribeAndContourCurvesPickLinesArcsAndBCurves)
{
    PsTestStore store;
    double origin[3] = {0, 0, 0};
    double two[] = {0, 0, 0, 1, 100, 50, 0, 1}, k2[] = {0, 1}, r2[2] = {0, 1};
    int segment = store.add(PCURVE, create_pcurve(702, 1, 2, two, k2, origin, 0, r2, 0, 0, 0, 0, 0));
    // All four poles lie on y = x / 2, like the two-pole segment above, so the cubic runs along a
    // straight line although its degree is 3.
    double straight[] = {0, 0, 0, 1, 30, 15, 0, 1, 70, 35, 0, 1, 100, 50, 0, 1};
    double k4[] = {0, 0, 0, 1, 1, 1}, r4[2] = {0, 1};
    int straight_cubic = store.add(PCURVE, create_pcurve(702, 3, 4, straight, k4, origin, 0, r4, 0, 0, 0, 0, 0));
    // A quarter circle of radius 40 as a rational quadratic.
    double w = std::sqrt(0.5);
    // The corner pole (40, 40) has the weight cos 45 degrees = sqrt(0.5), with its coordinates not
    // multiplied by it; this weight makes the quadratic an exact quarter circle.
    double quarter[] = {40, 0, 0, 1, 40, 40, 0, w, 0, 40, 0, 1}, k3[] = {0, 0, 1, 1}, r3[2] = {0, 1};
    int arc_curve = store.add(PCURVE, create_pcurve(702, 2, 3, quarter, k3, origin, 0, r3, 0, 1, 0, 0, 0));
    const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // 60 mm arcs: one of 20 km about a centre far down y (its poles within
    // 0.0001 of the chord), one of 9 km about the origin.
    double far_centre[3] = {0, -20e6, 0}, at_origin[3] = {0, 0, 0};
    // Half angles in radians, as 30 mm of arc over the radius: 30 / 20e6 = 1.5e-6. The 20 km arc
    // rises about 30 * 30 / (2 * 20e6) = 0.00002 mm above its chord, the 9 km arc about 0.00005
    // mm.
    double half20 = 30 / 20e6, half9 = 30 / 9e6;
    int arc20 = store.add(CONIC, create_conic(200, far_centre, 20e6, M_PI / 2 - half20, M_PI / 2 + half20, frame));
    int arc9 = store.add(CONIC, create_conic(200, at_origin, 9e6, M_PI / 2 - half9, M_PI / 2 + half9, frame));
    int ellipse = store.add(CONIC, create_conic(204, at_origin, 0.0, 40.0, 20.0, 0.0, 1.0, frame));
    translator_options.pstrim = 0;
    // Radii are in metres, so the 40 mm of the arc and of the ellipse's first radius appear as
    // 0.04; a radius of 0 means that it is not compared. The straight cubic is listed twice
    // because the two routes differ: the scribe route reduces it to a line, the contour route
    // keeps it as a B-curve.
    struct Case {
        const char *name;
        int id;
        bool contour;
        const char *kind;
        int type;
        double radius;
    } cases[] = {
        {"two-pole line pcurve", segment, false, "line", KI_curve_line, 0},
        {"straight cubic", straight_cubic, false, "line", KI_curve_line, 0},
        {"pcurve that is an arc", arc_curve, false, "arc", KI_curve_circle, 0.04},
        {"arc of 20 km", arc20, false, "line", KI_curve_line, 0},
        {"ellipse", ellipse, false, "conic", KI_curve_ellipse, 0.04},
        {"contour pcurve that is an arc", arc_curve, true, "arc", KI_curve_circle, 0.04},
        {"contour straight cubic", straight_cubic, true, "pcurve", KI_curve_bspline, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScribeAnswer a = services_scribe(store, c.id, c.contour);
        ASSERT_EQ(0, a.result) << kernel_failure_text();
        EXPECT_EQ(c.kind, a.kind);
        EXPECT_EQ(c.type, a.type);
        if (c.radius > 0) {
            EXPECT_NEAR(c.radius, a.radius, 1e-9 * c.radius);
        }
    }
    // The 9 km arc stays an arc: its circle goes to the kernel, which finds
    // it larger than the modelling space.
    kernel_journal_on(1);
    // The journal is switched on after the table, so the counts are about this conversion. The
    // kind is already "arc" although the result is a failure, and the zero CRLICU calls show that
    // a refused circle is not replaced by a line.
    ScribeAnswer nine = services_scribe(store, arc9, false);
    EXPECT_EQ("arc", nine.kind);
    EXPECT_EQ(1, ps_journal_calls("CRCICU"));
    EXPECT_EQ(0, ps_journal_calls("CRLICU"));
    EXPECT_NE(0, nine.result);
}

}  // namespace
