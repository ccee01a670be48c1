// Store curves in plane coordinates: strings by point index, pcurves pole by
// pole with their weights and knots, and the orthonormal frame that puts the
// curves of a skewed placement onto its plane record.
#include <gtest/gtest.h>

#include "brep/primitives/plane_pcurves.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "geometry/entity_ops/curve_eval.h"

TEST(PlanePcurves, StringsGiveDegreeOneCurvesOfTheirFirstSection)
{
    struct row {
        const char *name;
        double X[3], Y[3];
        double scale_u;
    } rows[] = {{"unit axes", {1, 0, 0}, {0, 1, 0}, 1}, {"x of length 3", {3, 0, 0}, {0, 1, 0}, 3}};
    const double O[3] = {1, 1, 5};
    for (const row &r : rows) {
        // Three sections; only the first (three points) counts.
        string *s = create_string(300, 3, 1.0, 1.0, 5.0, 3.0, 1.0, 5.0, 3.0, 4.0, 5.0, 302, 0.0, 0.0, 0.0, 9.0, 9.0,
                                  9.0, 302, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 304);
        pcurve *c = nullptr;
        ASSERT_EQ(0, string_to_plane_pcurve(s, O, r.X, r.Y, &c)) << r.name;
        ASSERT_NE(nullptr, c);
        EXPECT_EQ(1, c->degree);
        ASSERT_EQ(3, c->npoints);
        EXPECT_EQ(0, c->knots[0]);
        EXPECT_EQ(2, c->knots[2]);
        EXPECT_EQ(0, c->trim);
        EXPECT_EQ(2, c->trim_end);
        EXPECT_EQ(1, c->iges_type);
        EXPECT_EQ(1, c->planar);
        EXPECT_EQ(0, c->rational);
        const double want[3][2] = {{0, 0}, {2 * r.scale_u, 0}, {2 * r.scale_u, 3}};
        for (int i = 0; i < 3; i++) {
            EXPECT_DOUBLE_EQ(want[i][0], c->points[4 * i]) << r.name << i;
            EXPECT_DOUBLE_EQ(want[i][1], c->points[4 * i + 1]) << r.name << i;
            EXPECT_EQ(0, c->points[4 * i + 2]);
            EXPECT_EQ(1, c->points[4 * i + 3]);
        }
        free_pcurve(&c);
        free_string(&s);
    }
    // A two-point line: two poles, knots 0 and 1.
    string *line = create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304);
    pcurve *c = nullptr;
    const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 0};
    ASSERT_EQ(0, string_to_plane_pcurve(line, Z, X, Y, &c));
    EXPECT_EQ(2, c->npoints);
    EXPECT_EQ(1, c->knots[1]);
    free_pcurve(&c);
    free_string(&line);
    string *empty = create_string(0);
    EXPECT_EQ(-1, string_to_plane_pcurve(empty, Z, X, Y, &c));
    EXPECT_EQ(nullptr, c);
    free_string(&empty);
}

TEST(PlanePcurves, PcurvesKeepWeightsKnotsTrimAndFlags)
{
    // A rational quarter circle of radius 2 about (10, 0, 0) in z = 4, its
    // poles relative to an origin.
    const double w = std::sqrt(0.5);
    const double poles[12] = {2, 0, 0, 1, 2, 2, 0, w, 0, 2, 0, 1};
    const double knots[4] = {3, 3, 7, 7}, origin[3] = {10, 0, 4}, range[2] = {4, 6};
    pcurve *arc = create_pcurve(702, 2, 3, poles, knots, origin, 1, range, 0, 1, 0, 2, 1);
    const double O[3] = {10, 0, 4}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};
    pcurve *c = nullptr;
    ASSERT_EQ(0, pcurve_to_plane_pcurve(arc, O, X, Y, &c));
    EXPECT_EQ(2, c->degree);
    ASSERT_EQ(3, c->npoints);
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(knots[k], c->knots[k]);
    EXPECT_EQ(1, c->trim);
    EXPECT_EQ(4, c->trim_start);
    EXPECT_EQ(6, c->trim_end);
    EXPECT_EQ(1, c->rational);
    EXPECT_EQ(2, c->iges_type);
    EXPECT_EQ(0, c->origin[0]);
    EXPECT_DOUBLE_EQ(w, c->points[7]);
    // Every point of the uv curve is the arc's point in plane coordinates.
    const double t[3] = {0, 0.3, 1};
    double a[9], b[9];
    ASSERT_EQ(0, eval_pcurve_at_params(arc, 3, t, 1, a));
    ASSERT_EQ(0, eval_pcurve_at_params(c, 3, t, 1, b));
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(a[3 * i] - 10, b[3 * i], 1e-12);
        EXPECT_NEAR(a[3 * i + 1], b[3 * i + 1], 1e-12);
        EXPECT_EQ(0, b[3 * i + 2]);
    }
    free_pcurve(&c);
    free_pcurve(&arc);
}

TEST(PlanePcurves, ASkewedPlacementsFrameEvaluatesBackOntoTheCurve)
{
    // X of length 2 and Y at 60 degrees to it: the plane record normalises
    // its axes, so only the orthonormal frame maps plane coordinates back.
    const double O[3] = {1, 2, 3}, X[3] = {2, 0, 0}, Y[3] = {0.5, std::sqrt(0.75), 0};
    double U[3], V[3], N[3];
    ASSERT_EQ(0, make_plane_frame(X, Y, U, V, N));
    EXPECT_NEAR(1, U[0], 1e-15);
    EXPECT_NEAR(1, V[1], 1e-15);
    EXPECT_NEAR(1, N[2], 1e-15);
    string *s = create_string(302, 1.0, 2.0, 3.0, 4.0, 7.0, 3.0, 304);
    pcurve *c = nullptr;
    ASSERT_EQ(0, string_to_plane_pcurve(s, O, U, V, &c));
    plane *pl = create_plane(2500, 0.0, 0.0, 1.0, -3.0, O, U, V);
    for (int i = 0; i < 2; i++) {
        const double *p = &c->points[4 * i];
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(s->sections[0].points[3 * i + k], pl->org[k] + p[0] * pl->uvec[k] + p[1] * pl->vvec[k], 1e-12);
    }
    free_plane(&pl);
    free_pcurve(&c);
    free_string(&s);
    const double along[3] = {4, 0, 0};
    EXPECT_EQ(-1, make_plane_frame(X, along, U, V, N));
}
