// Store curves made into kernel curves, in millimetre and inch models: the
// kernel curve, asked back through the kernel, holds the store curve's
// points; arcs by both routes; sense, joints and strings of many sections.
#include "parasolid/geometry/ps_curves.h"
#include "parasolid/geometry/ps_lists.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/curve_eval.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using Xyz = std::array<double, 3>;

// A tilted frame, rows giving world x, y, z of the local axes (columns).
const double tilted[9] = {0.8, 0, 0.6, 0, 1, 0, -0.6, 0, 0.8};

// The kernel's point nearest a store point (in kernel units).
Xyz kernel_foot(int curve, const Xyz &p)
{
    double t = 0;
    int ifail = 0;
    ENPAPC(&curve, p.data(), &t, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    Xyz q{};
    ENPOPC(&curve, &t, q.data(), &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    return q;
}

double gap(const Xyz &a, const Xyz &b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

struct Units {
    const char *name;
    double scale;  // model units per metre
};
const Units units[] = {{"millimetres", 1000}, {"inches", 1000 / 25.4}};

struct StoreCurve {
    const char *name;
    // Makes the kernel curve from a fresh record; 0 and the tag, and the
    // store's points at 25 normalised parameters (model units).
    std::function<int(int *tag, std::vector<Xyz> *points)> make;
};

std::vector<Xyz> conic_points(const conic *c)
{
    std::vector<Xyz> out(25);
    for (int i = 0; i < 25; i++) {
        double u = i / 24.0;
        eval_conic(c, 1, &u, 1, out[i].data());
    }
    return out;
}

std::vector<Xyz> pcurve_points(pcurve *p)
{
    std::vector<Xyz> out(25);
    for (int i = 0; i < 25; i++) {
        double u = i / 24.0;
        eval_pcurve(p, 1, &u, 1, out[i].data());
    }
    return out;
}

conic *make_arc(double radius, double start, double end)
{
    double vertex[3] = {10, 20, 30};
    return create_conic(200, vertex, radius, start, end, tilted);
}

pcurve *make_cubic(int rational)
{
    double points[] = {0, 0, 0, 1, 10, 20, 5, rational ? 2.0 : 1.0, 30, 10, 0, 1, 40, 40, 20, 1, 60, 30, 10, 1};
    double knots[] = {0, 0, 0, 1, 2, 2, 2}, origin[3] = {100, -50, 25}, range[2] = {0, 2};
    return create_pcurve(702, 3, 5, points, knots, origin, 0, range, 0, rational, 0, 0, 0);
}

const std::vector<StoreCurve> store_curves = {
    {"arc, trimmed route",
     [](int *tag, std::vector<Xyz> *points) {
         conic *c = make_arc(50, 30 * M_PI / 180, 200 * M_PI / 180);
         *points = conic_points(c);
         translator_options.pstrim = 1;
         int r = create_ps_conic_curve(c, 1, tag);
         free_conic(&c);
         return r;
     }},
    {"arc, bounded route",
     [](int *tag, std::vector<Xyz> *points) {
         conic *c = make_arc(50, 30 * M_PI / 180, 200 * M_PI / 180);
         *points = conic_points(c);
         int r = conic_to_ps_curve(c, 1, tag);
         free_conic(&c);
         return r;
     }},
    {"ellipse",
     [](int *tag, std::vector<Xyz> *points) {
         double vertex[3] = {5, 5, 5};
         conic *c = create_conic(204, vertex, 0.5, 40.0, 25.0, 0.0, 2 * M_PI, tilted);
         *points = conic_points(c);
         translator_options.pstrim = 0;
         int r = create_ps_conic_curve(c, 1, tag);
         free_conic(&c);
         return r;
     }},
    {"hyperbola",
     [](int *tag, std::vector<Xyz> *points) {
         double vertex[3] = {0, 0, 0};
         conic *c = create_conic(206, vertex, 0.0, 20.0, 10.0, -1.0, 1.0, tilted);
         *points = conic_points(c);
         int r = create_ps_conic_curve(c, 1, tag);
         free_conic(&c);
         return r;
     }},
    {"parabola",
     [](int *tag, std::vector<Xyz> *points) {
         double vertex[3] = {0, 0, 0};
         conic *c = create_conic(208, vertex, 0.0, 15.0, -20.0, 30.0, tilted);
         *points = conic_points(c);
         int r = create_ps_conic_curve(c, 1, tag);
         free_conic(&c);
         return r;
     }},
    {"cubic pcurve",
     [](int *tag, std::vector<Xyz> *points) {
         pcurve *p = make_cubic(0);
         *points = pcurve_points(p);
         int r = create_ps_bcurve(p, 1, tag);
         free_pcurve(&p);
         return r;
     }},
    {"rational pcurve, reversed",
     [](int *tag, std::vector<Xyz> *points) {
         pcurve *p = make_cubic(1);
         *points = pcurve_points(p);
         int r = create_ps_bcurve(p, -1, tag);
         free_pcurve(&p);
         return r;
     }},
    {"string of three sections",
     [](int *tag, std::vector<Xyz> *points) {
         double a[] = {0, 0, 0, 10, 0, 0}, b[] = {10, 0, 0, 10, 10, 0, 20, 10, 5}, c[] = {20, 10, 5, 20, 30, 5};
         string *s = create_string(301, 2, a, 301, 3, b, 301, 2, c, 304);
         points->clear();
         for (const double *p : {a, a + 3, b + 3, b + 6, c + 3})
             points->push_back({p[0], p[1], p[2]});
         int r = create_ps_string_curve(s, 1, tag);
         free_string(&s);
         return r;
     }},
};

class PsCurves : public ::testing::Test {
protected:
    void SetUp() override
    {
        kernel_test_reset();
        saved = translator_options;
    }
    void TearDown() override
    {
        translator_options.scale_factor = saved.scale_factor;
        translator_options.pstrim = saved.pstrim;
        kernel_test_reset();
    }
    translator_option_state saved;
};

TEST_F(PsCurves, EveryStoreCurveKindHoldsItsPointsInBothUnits)
{
    for (const Units &u : units)
        for (const StoreCurve &k : store_curves) {
            SCOPED_TRACE(std::string(k.name) + " in " + u.name);
            translator_options.scale_factor = u.scale;
            int tag = 0;
            std::vector<Xyz> points;
            ASSERT_EQ(0, k.make(&tag, &points)) << kernel_failure_text();
            ASSERT_NE(0, tag);
            double size = 0;
            for (Xyz &p : points) {
                for (double &x : p)
                    x /= u.scale;
                size = std::max(size, gap(p, {0, 0, 0}));
            }
            for (const Xyz &p : points)
                EXPECT_LT(gap(p, kernel_foot(tag, p)), 1e-9 * size);
        }
}

TEST_F(PsCurves, ArcsByBothRoutesRunFromTheirStartOrReversedFromTheirEnd)
{
    translator_options.scale_factor = 1000;
    translator_options.pstrim = 1;
    conic *c = make_arc(50, 0.5, 2.0);
    double u[2] = {0, 1};
    double ends[6];
    eval_conic(c, 2, u, 1, ends);
    for (double &x : ends)
        x /= 1000;
    struct Route {
        const char *name;
        int (*make)(const conic *, int, int *);
    } routes[] = {{"trimmed", create_ps_conic_curve}, {"bounded", conic_to_ps_curve}};
    for (const Route &r : routes)
        for (int sense : {1, -1}) {
            SCOPED_TRACE(std::string(r.name) + (sense > 0 ? " forwards" : " reversed"));
            int tag = 0, basis = 0, ifail = 0;
            ASSERT_EQ(0, r.make(c, sense, &tag));
            double at[6], params[2];
            OUTRCU(&tag, &basis, at, params, &ifail);
            ASSERT_EQ(0, ifail);
            const double *first = sense > 0 ? ends : ends + 3, *last = sense > 0 ? ends + 3 : ends;
            EXPECT_LT(gap({at[0], at[1], at[2]}, {first[0], first[1], first[2]}), 1e-12);
            EXPECT_LT(gap({at[3], at[4], at[5]}, {last[0], last[1], last[2]}), 1e-12);
            EXPECT_NEAR(1.5, params[1] - params[0], 1e-12);
            int type = 0;
            double centre[3], axis[3], x[3], radius[2];
            OUTCUR(&basis, &type, centre, axis, x, radius, &ifail);
            EXPECT_NEAR(sense * 0.8, axis[2], 1e-15) << "the arc's normal, negated for a reversed arc";
            EXPECT_NEAR(0.05, radius[0], 1e-15);
        }
    // Without pstrim the body route gives the whole circle.
    translator_options.pstrim = 0;
    int full = 0;
    ASSERT_EQ(0, create_ps_conic_curve(c, 1, &full));
    double range[2];
    int ifail = 0;
    ENCUPA(&full, range, &ifail);
    EXPECT_NEAR(2 * M_PI, range[1] - range[0], 1e-12);
    free_conic(&c);
}

struct Form {
    int n = 0;
    std::vector<double> knots;
};
Form bcurve_form(int tag)
{
    int poles = 0, dim = 0, order = 0, n = 0, knots = 0, props = 0, ifail = 0;
    OUBSPC(&tag, &poles, &dim, &order, &n, &knots, &props, &ifail);
    EXPECT_EQ(0, ifail) << kernel_failure_text();
    Form f;
    f.n = n;
    int count = 0, start = 1;
    COLIST(&knots, &count, &ifail);
    f.knots.resize(count);
    GTRLLI(&knots, &start, &count, f.knots.data(), &ifail);
    return f;
}

TEST_F(PsCurves, KnotsAreCompletedMirroredAndStraightJointsRemoved)
{
    translator_options.scale_factor = 1000;
    // Stored n + p - 1 knots reach the kernel as n + p + 1.
    pcurve *p = make_cubic(0);
    int tag = 0;
    ASSERT_EQ(0, create_ps_bcurve(p, 1, &tag));
    EXPECT_EQ((std::vector<double>{0, 0, 0, 0, 1, 2, 2, 2, 2}), bcurve_form(tag).knots);
    // Reversed, the knots mirror: the same point set.
    int back = 0;
    ASSERT_EQ(0, create_ps_bcurve(p, -1, &back));
    for (const Xyz &q : pcurve_points(p)) {
        Xyz k{q[0] / 1000, q[1] / 1000, q[2] / 1000};
        EXPECT_LT(gap(k, kernel_foot(back, k)), 1e-12);
    }
    double t = 0.25, a[3], b[3];
    int ifail = 0;
    ENPOPC(&tag, &t, a, &ifail);
    t = 2 - 0.25;
    ENPOPC(&back, &t, b, &ifail);
    EXPECT_LT(gap({a[0], a[1], a[2]}, {b[0], b[1], b[2]}), 1e-15);
    free_pcurve(&p);
    // Two cubic spans meeting at a triple knot: a joint pole on the segment
    // between its neighbours goes (off its middle, the second span's knots
    // move), a kinked one stays. On a rational curve the joint goes only
    // when its pole and both neighbours weigh the same: weighed otherwise,
    // the curve without it is another curve.
    struct Joint {
        const char *name;
        double x, y;
        int rational;
        double side_weight, joint_weight;  // of the joint's neighbours, of the joint pole
        int poles;
    } joints[] = {{"straight joint", 30, 10, 0, 1, 1, 6},
                  {"straight joint off the middle", 33, 10, 0, 1, 1, 6},
                  {"kinked joint", 30, 12, 0, 1, 1, 7},
                  {"rational, straight joint weighing as its neighbours", 30, 10, 1, 2, 2, 6},
                  {"rational, straight joint heavier than its neighbours", 30, 10, 1, 0.9, 1, 7},
                  {"rational, straight joint lighter than its neighbours", 33, 10, 1, 1, 0.7, 7}};
    for (const Joint &jt : joints) {
        SCOPED_TRACE(jt.name);
        const double sw = jt.side_weight, jw = jt.joint_weight;
        double points[] = {0, 0,  0,  1,  10, 10, 0,  1, 20, 10, 0,  sw, jt.x, jt.y,
                           0, jw, 40, 10, 0,  sw, 50, 0, 0,  1,  60, 5,  0,    1};
        double knots[] = {0, 0, 0, 1, 1, 1, 2, 2, 2}, origin[3] = {0, 0, 0}, range[2] = {0, 2};
        pcurve *joint = create_pcurve(702, 3, 7, points, knots, origin, 0, range, 0, jt.rational, 0, 0, 0);
        int j = 0;
        ASSERT_EQ(0, create_ps_bcurve(joint, 1, &j));
        Form f = bcurve_form(j);
        EXPECT_EQ(jt.poles, f.n);
        for (const Xyz &q : pcurve_points(joint)) {
            Xyz k{q[0] / 1000, q[1] / 1000, q[2] / 1000};
            EXPECT_LT(gap(k, kernel_foot(j, k)), 1e-12);
        }
        free_pcurve(&joint);
    }
}

// Arcs of circles and ellipses given to the kernel as rational curves of
// two or more segments (the store's rational form of an arc, as the solid
// fixer leaves a refitted edge, and an elliptic arc by the trimmed route):
// the joint poles between the segments weigh 1 against cos(span / 2) of
// their neighbours, so they stay, and every point of the kernel curve lies
// on the closed-form conic (1e-12 of the conic's size, metres). A quarter
// circle of radius 2 mm that lost its joint lay 3.1e-6 m off its circle,
// off both faces of a rounded box's corner edge.
TEST_F(PsCurves, ArcsOfSeveralRationalSegmentsStayOnTheirConic)
{
    struct Arc {
        const char *name;
        double a, b;        // half axes (model units; a = b an arc of a circle)
        double start, end;  // radians
        bool store_form;    // the store's rational pcurve of the arc, else the trimmed conic route
    } arcs[] = {{"quarter circle, radius 2", 2, 2, M_PI, 1.5 * M_PI, true},
                {"circle arc of 170 degrees", 50, 50, 0.2, 0.2 + 170 * M_PI / 180, true},
                {"circle arc of 300 degrees", 7, 7, -1, -1 + 300 * M_PI / 180, true},
                {"ellipse arc of 100 degrees", 40, 25, 0.1, 0.1 + 100 * M_PI / 180, false},
                {"ellipse arc of 250 degrees", 40, 25, 2, 2 + 250 * M_PI / 180, false}};
    for (const Units &u : units)
        for (const Arc &arc : arcs) {
            SCOPED_TRACE(std::string(arc.name) + " in " + u.name);
            translator_options.scale_factor = u.scale;
            translator_options.pstrim = 1;
            double vertex[3] = {10, 20, 30};
            const bool circle = arc.a == arc.b;
            conic *c = circle ? create_conic(200, vertex, arc.a, arc.start, arc.end, tilted)
                              : create_conic(204, vertex, 0.0, arc.a, arc.b, arc.start, arc.end, tilted);
            ASSERT_NE(nullptr, c);
            int tag = 0;
            if (arc.store_form) {
                pcurve *p = nullptr;
                ASSERT_EQ(0, convert_conic_to_rational_pcurve(c, &p));
                ASSERT_EQ(0, create_ps_bcurve(p, 1, &tag)) << kernel_failure_text();
                free_pcurve(&p);
            } else {
                ASSERT_EQ(0, create_ps_conic_curve(c, 1, &tag)) << kernel_failure_text();
            }
            // The conic's frame in the kernel's units: centre, major and minor axis, normal.
            Xyz centre{}, x{}, y{}, z{};
            for (int i = 0; i < 3; i++) {
                centre[i] =
                    (tilted[3 * i] * vertex[0] + tilted[3 * i + 1] * vertex[1] + tilted[3 * i + 2] * vertex[2]) /
                    u.scale;
                x[i] = tilted[3 * i];
                y[i] = tilted[3 * i + 1];
                z[i] = tilted[3 * i + 2];
            }
            const double a = arc.a / u.scale, b = arc.b / u.scale;
            double range[2];
            int ifail = 0;
            ENCUPA(&tag, range, &ifail);
            ASSERT_EQ(0, ifail);
            double worst = 0;
            for (int k = 0; k <= 400; k++) {
                double t = range[0] + (range[1] - range[0]) * k / 400, q[3];
                ENPOPC(&tag, &t, q, &ifail);
                ASSERT_EQ(0, ifail);
                double lx = 0, ly = 0, lz = 0;
                for (int i = 0; i < 3; i++) {
                    lx += (q[i] - centre[i]) * x[i];
                    ly += (q[i] - centre[i]) * y[i];
                    lz += (q[i] - centre[i]) * z[i];
                }
                // Off the conic's plane, and off the conic within it (the
                // radial miss, within 1e-12 relative of the distance).
                const double r = std::hypot(lx, ly), along = std::hypot(lx / a, ly / b);
                worst = std::max({worst, std::fabs(lz), r * std::fabs(1 - 1 / along)});
            }
            EXPECT_LT(worst, 1e-12 * a) << worst << " m off the conic";
            free_conic(&c);
        }
}

TEST_F(PsCurves, LinesAndStringsBecomeOneCurveThroughEveryPoint)
{
    translator_options.scale_factor = 1000;
    double two[] = {1000, 2000, 3000, 1000, 2000, 4000};
    string *line = create_string(301, 2, two, 304);
    int tag = 0, type = 0, ifail = 0;
    ASSERT_EQ(0, create_ps_string_curve(line, -1, &tag));
    double p[3], d1[3], d2[3], r[2];
    OUTCUR(&tag, &type, p, d1, d2, r, &ifail);
    EXPECT_EQ(KI_curve_line, type);
    EXPECT_EQ((std::vector<double>{1, 2, 3, 0, 0, -1}), (std::vector<double>{p[0], p[1], p[2], d1[0], d1[1], d1[2]}));
    free_string(&line);
    string *none = create_string(0);
    EXPECT_EQ(-1, create_ps_string_curve(none, 1, &tag));
    EXPECT_EQ(0, tag);
    free_string(&none);
}

TEST_F(PsCurves, ListsHoldTheirValuesFromPositionOne)
{
    int values[] = {5004, 5002, 5001}, list = 0, ifail = 0, n = 0, start = 1;
    ASSERT_EQ(0, create_ps_integer_list(values, 3, &list));
    int back[3];
    COLIST(&list, &n, &ifail);
    GTINLI(&list, &start, &n, back, &ifail);
    EXPECT_EQ(3, n);
    EXPECT_EQ(5002, back[1]);
    int tags = 0;
    ASSERT_EQ(0, create_ps_tag_list(values, 0, &tags));
    COLIST(&tags, &n, &ifail);
    EXPECT_EQ(0, n);
    kernel_test_fail_next("CRLIST", KI_bad_parameter);
    EXPECT_EQ(-1, create_ps_tag_list(values, 3, &tags));
    EXPECT_EQ(0, tags);
}

}  // namespace
