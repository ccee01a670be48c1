// Edge parameter ranges from vertices across the seams of closed curves,
// edge curves cut to their vertices (with re-seamed pcurves), generator
// ends snapped onto the axis, and the line-curve intersection they use.
#include "geometry/kernels/curve_line_intersection.h"
#include "geometry/kernels/edge_param_ranges.h"

#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/kernels/generator_trims.h"
#include "geometry/kernels/surface_deriv_eval.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"

#include "tests/geometry/curve_entries.h"
#include "tests/geometry/geometry_constants.h"
#include "tests/geometry/random_curves.h"
#include "tests/geometry/surface_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Entries 0 the curve, 1 and 2 the vertices, 3 the edge from 1 to 2 (or
// from 1 to 1 for a single-vertex edge). The test owns the curve record.
struct edge_fixture {
    test_entries store{4};
    vertex v[2] = {};
    edge e = {};
    edge_fixture(int curve_type, void *curve, const double a[3], const double b[3], int single = 0)
    {
        store.set(0, curve_type, curve);
        for (int i = 0; i < 2; i++) {
            v[i].ent_type = VERTEX;
            for (int x = 0; x < 3; x++)
                v[i].org[x] = (i == 0 ? a : b)[x];
            store.set(1 + i, VERTEX, &v[i]);
        }
        e.ent_type = EDGE;
        e.curvid = 0;
        e.vertid[0] = 1;
        e.vertid[1] = single ? 1 : 2;
        store.set(3, EDGE, &e);
    }
    gco_data *entries() { return store.entries(); }
};

conic *edge_test_arc(double r, double start, double end)
{
    const double centre[3] = {0, 0, 0};
    return create_conic(200, centre, r, start, end, kIdentity);
}

void edge_arc_point(double r, double angle, double P[3])
{
    P[0] = r * std::cos(angle);
    P[1] = r * std::sin(angle);
    P[2] = 0.0;
}

struct edge_range_case {
    const char *name;
    double start, end;  // arc angles (radius 2)
    double a0, a1;      // vertex angles
    double r0;          // radius of the first vertex (2 on the arc)
    int single;
    double expect0, expect1;
};

}  // namespace

TEST(EdgeParamRange, ArcsAcrossTheSeam)
{
    const double tp = 2 * kPi;
    const edge_range_case cases[] = {
        {"open arc", 0.5, 2.0, 0.7, 1.5, 2.0, 0, 0.7, 1.5},
        {"closed single vertex", 0.0, tp, 1.0, 1.0, 2.0, 1, 1.0, 1.0 + tp},
        {"across the seam", 0.0, tp, 5.0, 1.0, 2.0, 0, 5.0, 1.0 + tp},
        {"start in the last tenth", 0.0, tp, 6.2, 0.1, 2.0, 0, 6.2 - tp, 0.1},
        {"unprojectable start keeps the arc's", 0.5, 2.0, 2.8, 1.5, 3.0, 0, 0.5, 1.5},
        {"open arc run backwards", 0.0, 5.0, 4.5, 0.5, 2.0, 0, 4.5 - tp, 0.5},
    };
    for (const edge_range_case &c : cases) {
        conic *arc = edge_test_arc(2.0, c.start, c.end);
        double a[3], b[3];
        edge_arc_point(c.r0, c.a0, a);
        edge_arc_point(2.0, c.a1, b);
        edge_fixture f(CONIC, arc, a, b, c.single);
        double range[2];
        ASSERT_EQ(get_edge_param_range(f.entries(), 3, range), 0) << c.name;
        EXPECT_NEAR(range[0], c.expect0, 1e-9) << c.name;
        EXPECT_NEAR(range[1], c.expect1, 1e-9) << c.name;
        // The curve is left as it was.
        EXPECT_EQ(arc->start_angle, c.start);
        EXPECT_EQ(arc->end_angle, c.end);
        free_conic(&arc);
    }
}

TEST(EdgeParamRange, TrimmedPcurvesStayTrimmed)
{
    pcurve *ring = random_pcurve_record(make_unit_circle_curve(), 1);
    ring->trim = 1;
    ring->trim_start = 0.1;
    ring->trim_end = 0.6;
    double a[3], b[3];
    edge_arc_point(1.0, 0.8 * 2 * kPi, a);
    edge_arc_point(1.0, 0.3 * 2 * kPi, b);
    edge_fixture f(PCURVE, ring, a, b);
    double range[2];
    ASSERT_EQ(get_edge_param_range(f.entries(), 3, range), 0);
    // The end lies one period on: the circle's parameter there is one less.
    const double at[2] = {range[0], range[1] - 1.0};
    double P[6];
    ASSERT_EQ(eval_pcurve_at_params(ring, 2, at, 0, P), 0);
    for (int x = 0; x < 3; x++) {
        EXPECT_NEAR(P[x], a[x], 1e-6);
        EXPECT_NEAR(P[3 + x], b[x], 1e-6);
    }
    EXPECT_GT(range[1], 1.0);
    EXPECT_NEAR(range[1] - range[0], 0.5, 0.05);
    EXPECT_EQ(ring->trim, 1);
    EXPECT_EQ(ring->trim_start, 0.1);
    EXPECT_EQ(ring->trim_end, 0.6);
    // A missing curve gives -1.
    f.e.curvid = 2;
    EXPECT_EQ(get_edge_param_range(f.entries(), 3, range), -1);
    free_pcurve(&ring);
}

TEST(EdgeCurveTrim, ConicsAndLines)
{
    conic *arc = edge_test_arc(2.0, 0.0, 2 * kPi);
    double a[3], b[3];
    edge_arc_point(2.0, 5.0, a);
    edge_arc_point(2.0, 1.0, b);
    edge_fixture f(CONIC, arc, a, b);
    ASSERT_EQ(trim_edge_curve_to_vertices(f.entries(), 3, 0.01), 0);
    EXPECT_NEAR(arc->start_angle, 5.0, 1e-9);
    EXPECT_NEAR(arc->end_angle, 1.0 + 2 * kPi, 1e-9);
    // A vertex off the arc and off its circle cannot be projected.
    arc->start_angle = 0.5;
    arc->end_angle = 2.0;
    edge_arc_point(3.0, 2.8, f.v[0].org);
    EXPECT_EQ(trim_edge_curve_to_vertices(f.entries(), 3, 0.01), -1);
    free_conic(&arc);

    string *line = create_string(302, 0.0, 0.0, 0.0, 4.0, 0.0, 0.0, 304);
    const double p[3] = {1, 0.1, 0}, q[3] = {3, -0.1, 0};
    edge_fixture g(STRING, line, p, q);
    ASSERT_EQ(trim_edge_curve_to_vertices(g.entries(), 3, 0.01), 0);
    const double expect[6] = {1, 0, 0, 3, 0, 0};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(line->sections[0].points[i], expect[i], 1e-12);
    free_string(&line);
}

TEST(EdgeCurveTrim, ClosedPcurvesAcrossTheirSeam)
{
    // A single-vertex edge on the seam leaves the curve as it is.
    pcurve *ring = random_pcurve_record(make_unit_circle_curve(), 1);
    const double seam[3] = {1, 0, 0};
    {
        edge_fixture f(PCURVE, ring, seam, seam, 1);
        EXPECT_EQ(trim_edge_curve_to_vertices(f.entries(), 3, 0.01), 0);
        EXPECT_EQ(f.store.data[0].entity, ring);
        EXPECT_EQ(ring->trim, 0);
        EXPECT_EQ(ring->knots[0], 0.0);
    }
    // From three o'clock below to twelve across the seam: the curve is
    // re-seamed at the start vertex; the new record takes the entry's place
    // and the old one is released (the sanitizers watch both).
    const double a[3] = {0, -1, 0}, b[3] = {0, 1, 0};
    edge_fixture f(PCURVE, ring, a, b);
    ASSERT_EQ(trim_edge_curve_to_vertices(f.entries(), 3, 0.01), 0);
    pcurve *now = static_cast<pcurve *>(f.store.data[0].entity);
    ASSERT_NE(now, nullptr);
    double ends[6];
    ASSERT_EQ(get_pcurve_end_points(now, ends), 0);
    for (int x = 0; x < 3; x++) {
        EXPECT_NEAR(ends[x], a[x], 1e-6);
        EXPECT_NEAR(ends[3 + x], b[x], 1e-6);
    }
    const double half = 0.5;
    double M[3];
    ASSERT_EQ(eval_pcurve(now, 1, &half, 1, M), 0);
    EXPECT_NEAR(M[0], 1.0, 1e-6);
    EXPECT_NEAR(M[1], 0.0, 1e-6);
    free_pcurve(&now);
}

namespace {

struct axis_snap_case {
    const char *name;
    int kind;  // 3 line, 6 pcurve
    int end;   // 0 the start lies near the axis, 1 the end
    double d;  // its distance from the axis
    int ends;  // expected report
    int moved;
};

}  // namespace

TEST(GeneratorOnAxis, SnapsWithinTheToleranceOnly)
{
    const double tol = 0.01;
    const axis_snap_case cases[] = {
        {"on the axis to a hair", 3, 0, 1e-7, 1, 0},
        {"near: moved", 3, 0, 0.004, 1, 1},
        {"off the axis", 3, 0, 0.02, 0, 0},
        {"end near: moved", 3, 1, 0.006, 2, 1},
        {"pcurve crossing the axis near its start: moved", 6, 0, -0.003, 1, 1},
        {"pcurve end off", 6, 1, 0.03, 0, 0},
    };
    const double a0[3] = {0, 0, -1}, a1[3] = {0, 0, 2};
    for (const axis_snap_case &c : cases) {
        std::vector<double> pts = {3.0, 0.0, 0.0, 2.0, 0.0, 5.0};
        pts[3 * c.end] = c.d;
        generator *g = nullptr;
        if (c.kind == 3) {
            g = make_string_generator(pts);
        } else {
            const double poles[12] = {pts[0], 0, pts[2], 1, 2.5, 0, 2.5, 1, pts[3], 0, pts[5], 1};
            const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, range[2] = {0, 1};
            pcurve *pc = create_pcurve(702, 2, 3, poles, knots, origin, 0, range, 0, 0, 0, 0, 0);
            g = make_generator(6, pc);
            free_pcurve(&pc);
        }
        srevolution *s = make_srevolution(a0, a1, g);
        int ends = -1, second = -1;
        double box[4];
        ASSERT_EQ(check_srevolution_generator_on_axis(s, tol, &ends, &second, box), 0) << c.name;
        EXPECT_EQ(ends, c.ends) << c.name;
        EXPECT_EQ(second, 0);
        double P[3];
        const double u = c.end ? box[2] : box[0];
        ASSERT_EQ(eval_generator(s->generator, 1, &u, 0, P), 0);
        const double r = std::hypot(P[0], P[1]);
        if (c.moved)
            EXPECT_LT(r, tol * 1e-4) << c.name;
        else
            EXPECT_NEAR(r, std::fabs(c.d), 1e-12) << c.name;
        free_srevolution(&s);
    }

    // An arc whose ends both come near the axis: the angles move to where
    // the axis meets the circle, and the box follows them.
    const double centre[3] = {0, 0, 0}, xz[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    conic *arc = create_conic(200, centre, 2.0, -kPi / 2 + 0.002, kPi / 2 - 0.001, xz);
    generator *g = make_generator(2, arc);
    free_conic(&arc);
    srevolution *s = make_srevolution(a0, a1, g);
    int ends = 0, second = 0;
    double box[4];
    ASSERT_EQ(check_srevolution_generator_on_axis(s, tol, &ends, &second, box), 0);
    EXPECT_EQ(ends, 3);
    EXPECT_NEAR(box[0], -kPi / 2, 1e-9);
    EXPECT_NEAR(box[2], kPi / 2, 1e-9);
    free_srevolution(&s);
}

TEST(LineCurveIntersection, ConvergesOrSaysWhy)
{
    string *line = create_string(302, 0.0, 0.0, 0.0, 4.0, 0.0, 0.0, 304);
    const double L0[3] = {1, -1, 0}, D[3] = {0, 1, 0};
    double X[3] = {1.5, 0.3, 0.2}, t = -1;
    ASSERT_EQ(intersect_line_and_gco_curve(line, STRING, L0, D, X, 1e-9, &t), 0);
    EXPECT_NEAR(X[0], 1.0, 1e-12);
    EXPECT_NEAR(X[1], 0.0, 1e-12);
    EXPECT_NEAR(t, 0.25, 1e-12);
    // Already on both: the start point stands.
    double Y[3] = {1.0, 0.0, 0.0};
    ASSERT_EQ(intersect_line_and_gco_curve(line, STRING, L0, D, Y, 1e-9, &t), 0);
    EXPECT_EQ(Y[0], 1.0);
    EXPECT_EQ(Y[1], 0.0);
    // A line parallel to the string and farther than tol from it.
    const double M0[3] = {0, 1, 0}, E[3] = {1, 0, 0};
    double Z[3] = {2, 1, 0};
    EXPECT_EQ(intersect_line_and_gco_curve(line, STRING, M0, E, Z, 1e-6, &t), -1);
    // A circle: the nearer crossing of the line x = 1 from above.
    conic *arc = edge_test_arc(2.0, 0.0, 2 * kPi);
    const double N0[3] = {1, 0, 0};
    double W[3] = {1.2, 1.5, 0};
    ASSERT_EQ(intersect_line_and_gco_curve(arc, CONIC, N0, D, W, 1e-10, &t), 0);
    EXPECT_NEAR(W[0], 1.0, 1e-10);
    EXPECT_NEAR(W[1], std::sqrt(3.0), 1e-10);
    EXPECT_NEAR(t, kPi / 3, 1e-9);
    free_conic(&arc);

    // The tolerance projection by entry: no foot on a point entity; a
    // string's answer does not depend on the tolerance.
    test_entries store(2);
    point *pt = create_point(-1);
    store.set(0, POINT, pt);
    store.set(1, STRING, line);
    const double Q[3] = {2, 1, 0};
    double foot[3], d1, d2, t1, t2;
    EXPECT_EQ(project_point_to_gco_curve_tol(store.entries(), 0, Q, 1e-6, foot, &t1, &d1), -1);
    ASSERT_EQ(project_point_to_gco_curve_tol(store.entries(), 1, Q, 1e-9, foot, &t1, &d1), 0);
    ASSERT_EQ(project_point_to_gco_curve_tol(store.entries(), 1, Q, 10.0, foot, &t2, &d2), 0);
    EXPECT_EQ(t1, t2);
    EXPECT_EQ(d1, 1.0);
    free_point(&pt);
    free_string(&line);
}
