// Swept pipe walls: the start frame, arcs of any span, the banded
// interpolation through the positions, and walls that keep the radius
// around a straight and a bent centre line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brep/primitives/pipe_surfaces.h"
#include "brep/primitives/pipe_work.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/brep/primitives/pipe_fixtures.h"

namespace {

// The walls of one radius along the segments, and their release.
struct pipe_wall_set {
    // N segments have N + 1 stations. Each segment has two walls and two seams, each station two
    // half circles and two vertex points, which gives 2N walls, 4N + 2 curves and 2N + 2 points.
    // One segment has 2 walls, 6 curves and 4 points.
    int N;
    std::vector<psurface *> surfaces;
    std::vector<pcurve *> curves;
    std::vector<double> points;
    // Left out of release_walls: make passes the old pair back in by address, and it is replaced
    // there. The destructor frees the last pair.
    plane *start = nullptr, *end = nullptr;
    explicit pipe_wall_set(int n)
        : N(n), surfaces((size_t)(2 * n)), curves((size_t)(4 * n + 2)), points((size_t)(3 * (2 * n + 2)))
    {}
    // The segments are only borrowed; each test frees its own. Everything in the pipe record but
    // the tolerance stays zero.
    int make(double tol, double r, std::vector<pcurve *> segs)
    {
        ppipe pipe{};
        pipe.extra = tol;
        // Has to come before the call, which writes new pointers over the old ones; the walls of
        // the previous radius would otherwise be lost. On a first run the pointers are all null.
        release_walls();
        return make_pipe_segment_surfaces(&pipe, r, N, segs.data(), surfaces.data(), curves.data(), points.data(),
                                          &start, &end);
    }
    void release_walls()
    {
        for (auto &s : surfaces)
            free_pipe_work(s, free_psurface);
        for (auto &c : curves)
            free_pipe_work(c, free_pcurve);
    }
    ~pipe_wall_set()
    {
        release_walls();
        free_pipe_work(start, free_plane);
        free_pipe_work(end, free_plane);
    }
};

// Measures to the nearest sample, not to the line between samples, so the result is never too
// small and its excess depends on how densely the line is sampled. An empty line gives 1e300.
double pipe_distance_to_points(const double p[3], const std::vector<double> &line)
{
    double best = 1e300;
    for (size_t i = 0; i < line.size(); i += 3)
        best = std::fmin(best, std::hypot(std::hypot(p[0] - line[i], p[1] - line[i + 1]), p[2] - line[i + 2]));
    return best;
}

void pipe_expect_points(const std::vector<double> &want, const std::vector<double> &got)
{
    // Stops the helper before it reads past the shorter list. The assertion returns from the
    // helper only, so the calling test goes on.
    ASSERT_EQ(want.size(), got.size());
    for (size_t k = 0; k < want.size(); k++)
        EXPECT_NEAR(want[k], got[k], 1e-12) << k;
}

}  // namespace

TEST(PipeSurfaces, StartFrameOfATangentAlongZ)
{
    // The tangent has length 5 on purpose: u and v must still come out as unit vectors, with u x v
    // along the tangent.
    const double P[3] = {1, 2, 3}, t[3] = {0, 0, 5};
    double u[3], v[3];
    plane *pl = nullptr;
    pcurve *h0 = nullptr, *h1 = nullptr;
    ASSERT_EQ(0, pipe_start_frame(P, t, 2.0, u, v, &pl, &h0, &h1));
    EXPECT_EQ((std::vector<double>{0, -1, 0}), std::vector<double>(u, u + 3));
    EXPECT_EQ((std::vector<double>{1, 0, 0}), std::vector<double>(v, v + 3));
    // The plane is stored as a normal and an offset, and a point on it gives zero: 1 * 3 - 3 = 0
    // for P.
    EXPECT_NEAR(1, pl->c, 1e-15);
    EXPECT_NEAR(-3, pl->d, 1e-15);
    // The vertex pair: P + r u at the start of half 0, P - r u of half 1.
    EXPECT_NEAR(0, h0->points[1] + 2, 1e-15);
    // The poles are relative to the centre P. The second half starts at P - r u = (1, 4, 3), which
    // is y = 2 in the pole.
    EXPECT_NEAR(0, h1->points[1] - 2, 1e-15);
    EXPECT_EQ(7, h0->npoints);
    free_plane(&pl);
    free_pcurve(&h0);
    free_pcurve(&h1);
    const double zero[3] = {0, 0, 0};
    // A zero tangent has no direction to build a frame on. The refused call must leave no plane
    // behind, as nothing is freed after it.
    EXPECT_EQ(-1, pipe_start_frame(P, zero, 2.0, u, v, &pl, &h0, &h1));
    EXPECT_EQ(nullptr, pl);
}

TEST(PipeSurfaces, ArcsOfEverySpanLieOnTheirCircle)
{
    // The circle lies in the plane x = 5, with angle 0 along y and a quarter turn along z, so a
    // mix-up of the axes shows at the ends.
    const double C[3] = {5, -1, 2}, U[3] = {0, 1, 0}, V[3] = {0, 0, 1}, r = 3;
    // The pole counts match pieces of three poles that share their end poles: one piece has 3, the
    // three of a half circle 7, the six of a full circle 13.
    const struct {
        double a, b;
        int poles;
    } cases[] = {
        {0, kPipePi, 7}, {kPipePi, 2 * kPipePi, 7}, {0, 2 * kPipePi, 13}, {0.3, 0.35, 3}, {1.0, 1.0 + 1e-3, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.b - c.a);
        pcurve *arc = make_arc_pcurve(c.a, c.b, r, C, U, V);
        ASSERT_NE(nullptr, arc);
        EXPECT_EQ(c.poles, arc->npoints);
        // The parameter starts at 0 whatever the start angle and ends at the span: the arc from pi
        // to 2 pi ends at pi. With the outermost knots left out, the last knot of a quadratic has
        // index npoints.
        EXPECT_NEAR(c.b - c.a, arc->knots[arc->npoints], 1e-15);
        for (int i = 0; i <= 50; i++) {
            const double t = (c.b - c.a) * i / 50.0;
            double p[3];
            pipe_curve_point(arc, t, p);
            const double y = p[1] - C[1], z = p[2] - C[2];
            EXPECT_NEAR(0, p[0] - C[0], 1e-12);
            EXPECT_NEAR(r, std::hypot(y, z), 1e-12);
            // Angles are compared at the two ends only. In between, a rational arc does not turn
            // evenly with its parameter, so just the radius is checked there.
            if (i == 0 || i == 50) {
                const double angle = i == 0 ? c.a : c.b;
                EXPECT_NEAR(r * std::cos(angle), y, 1e-12);
                EXPECT_NEAR(r * std::sin(angle), z, 1e-12);
            }
        }
        free_pcurve(&arc);
    }
}

TEST(PipeSurfaces, BandedInterpolationPassesThroughThePositions)
{
    // Four positions are the fewest a cubic can take, with no inner knot at all; five give exactly
    // one.
    for (int n : {4, 5, 9, 200}) {
        SCOPED_TRACE(n);
        std::vector<double> tau((size_t)n), knots((size_t)(n + 2)), rhs((size_t)(3 * n));
        // Uneven positions over 0 to 2. The shift is at most 0.3 of a step either way, so
        // neighbours stay at least 0.4 of a step apart and in order; the last factor is 0 at both
        // ends and keeps them exact.
        for (int i = 0; i < n; i++)
            tau[(size_t)i] = 2.0 * (i + 0.3 * std::sin(i * 1.7) * (i > 0 && i + 1 < n)) / (n - 1);
        for (int k = 0; k < 3; k++)
            knots[(size_t)k] = 0, knots[(size_t)(n - 1 + k)] = tau[(size_t)(n - 1)];
        // The second and the last but one position get no knot. That leaves n - 4 inner knots,
        // which with three at each end makes n + 2, the number n cubic poles need.
        for (int k = 2; k <= n - 3; k++)
            knots[(size_t)(k + 1)] = tau[(size_t)k];
        for (int i = 0; i < n; i++)
            rhs[(size_t)(3 * i)] = std::cos(tau[(size_t)i]), rhs[(size_t)(3 * i + 1)] = i * i,
                             rhs[(size_t)(3 * i + 2)] = 1.0;
        // The solver overwrites the right-hand sides with the poles, so the wanted values have to
        // be kept apart.
        const std::vector<double> values = rhs;
        std::vector<double> band((size_t)(7 * n));
        ASSERT_EQ(0, pipe_interp_matrix(n, tau.data(), 3, knots.data(), band.data()));
        pipe_interp_solve(n, band.data(), 3, rhs.data());
        for (int i = 0; i < n; i++) {
            double out[3];
            ASSERT_EQ(0,
                      eval_bspline_curve_deriv(rhs.data(), n, 3, knots.data(), 0, nullptr, 3, 0, tau[(size_t)i], out));
            // The second coordinate grows to 199 * 199 = 39601, so the allowed error grows with
            // the value.
            for (int d = 0; d < 3; d++)
                EXPECT_NEAR(values[(size_t)(3 * i + d)], out[d], 1e-9 * (1 + std::fabs(values[(size_t)(3 * i + d)])));
        }
    }
}

TEST(PipeSurfaces, StraightSegmentWallsAreHalfCylinders)
{
    // Evenly spaced poles make z = 10 t exactly, so the height on the wall can be checked at every
    // u and not just at the ends.
    pcurve *seg = pipe_test_curve(3, {0, 0, 0, 0, 0, 10 / 3.0, 0, 0, 20 / 3.0, 0, 0, 10}, {0, 0, 0, 1, 1, 1});
    pipe_wall_set w(1);
    ASSERT_EQ(0, w.make(0.001, 2.0, {seg}));
    for (int h = 0; h < 2; h++) {
        const psurface *s = w.surfaces[(size_t)h];
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(4, s->ncols);
        EXPECT_EQ(7, s->nrows);
        EXPECT_EQ((std::vector<double>{0, 0, 0, 1, 1, 1}), std::vector<double>(s->uknots, s->uknots + 6));
        for (int i = 0; i <= 10; i++)
            for (int k = 0; k <= 10; k++) {
                // u runs along the centre line and v is the angle over the half circle, from 0 to
                // pi.
                const double uv[2] = {i / 10.0, kPipePi * k / 10.0};
                double p[3];
                ASSERT_EQ(0, eval_psurface(s, 1, uv, p));
                EXPECT_NEAR(2.0, std::hypot(p[0], p[1]), 1e-12);
                EXPECT_NEAR(10.0 * i / 10.0, p[2], 1e-12);
            }
    }
    // Stations, seams and vertex points: the start pair is P +- r u.
    pipe_expect_points({0, -2, 0, 0, 2, 0, 0, -2, 10, 0, 2, 10}, w.points);
    for (const pcurve *c : w.curves)
        ASSERT_NE(nullptr, c);
    // Curve 2 is the first seam, after the two half circles of the start station. It runs from (0,
    // -2, 0) to (0, -2, 10).
    double ends[6];
    pipe_curve_point(w.curves[2], 0, ends);
    pipe_curve_point(w.curves[2], 1, ends + 3);
    EXPECT_NEAR(0, ends[1] + 2, 1e-12);
    EXPECT_NEAR(10, ends[5], 1e-12);
    EXPECT_NEAR(1, w.end->c, 1e-15);
    EXPECT_NEAR(-10, w.end->d, 1e-12);
    // A second radius replaces the planes (the old pair released).
    ASSERT_EQ(0, w.make(0.001, 1.0, {seg}));
    pipe_expect_points({0, -1, 0, 0, 1, 0, 0, -1, 10, 0, 1, 10}, w.points);
    free_pcurve(&seg);
}

TEST(PipeSurfaces, BentWallsKeepTheRadiusWithinTheTolerance)
{
    // A quarter circle of radius 100 in two cubic segments, pipe radius 5.
    pcurve *whole = pipe_quarter_cubic(100);
    // The quarter is about 157 long, so 40000 steps are about 0.004 each. At a distance of 5, the
    // nearest sample overstates the distance by some 4e-7, far below the tolerance tested.
    std::vector<double> line;
    for (int i = 0; i <= 40000; i++) {
        double p[3];
        pipe_curve_point(whole, i / 40000.0, p);
        line.insert(line.end(), p, p + 3);
    }
    const double k = 100 * 4.0 / 3.0 * std::tan(kPipePi / 8.0);
    // De Casteljau halves of the quarter cubic.
    const double P[4][2] = {{100, 0}, {100, k}, {k, 100}, {0, 100}};
    // Both halves meet in c, the curve's point at 0.5, about (70.71, 70.71). As c is the midpoint
    // of a and b, the tangents on either side agree and the joint has no kink.
    double m01[2], m12[2], m23[2], a[2], b[2], c[2];
    for (int d = 0; d < 2; d++) {
        m01[d] = (P[0][d] + P[1][d]) / 2, m12[d] = (P[1][d] + P[2][d]) / 2, m23[d] = (P[2][d] + P[3][d]) / 2;
        a[d] = (m01[d] + m12[d]) / 2, b[d] = (m12[d] + m23[d]) / 2, c[d] = (a[d] + b[d]) / 2;
    }
    pcurve *s0 = pipe_test_curve(3, {100, 0, 0, m01[0], m01[1], 0, a[0], a[1], 0, c[0], c[1], 0}, {0, 0, 0, 1, 1, 1});
    pcurve *s1 = pipe_test_curve(3, {c[0], c[1], 0, b[0], b[1], 0, m23[0], m23[1], 0, 0, 100, 0}, {0, 0, 0, 1, 1, 1});
    const double tol = 0.01;
    pipe_wall_set w(2);
    ASSERT_EQ(0, w.make(tol, 5.0, {s0, s1}));
    double worst = 0;
    for (const psurface *s : w.surfaces) {
        // The end of u is read from the knots and not taken as 1. The wall is cubic along u with
        // ncols + 2 stored knots, so the last has index ncols + 1.
        double box[4] = {s->uknots[0], 0, s->uknots[s->ncols + 1], kPipePi};
        for (int i = 0; i <= 60; i++)
            for (int j = 0; j <= 12; j++) {
                const double uv[2] = {box[0] + (box[2] - box[0]) * i / 60.0, kPipePi * j / 12.0};
                double p[3];
                ASSERT_EQ(0, eval_psurface(s, 1, uv, p));
                worst = std::fmax(worst, std::fabs(pipe_distance_to_points(p, line) - 5.0));
            }
    }
    EXPECT_LT(worst, 2 * tol);
    // The joint station is made once: the end of segment 0's walls is the
    // start of segment 1's, and its half circles are curves 4 and 5.
    for (int h = 0; h < 2; h++) {
        // Wall h of segment s is surface 2 * s + h.
        const psurface *s0w = w.surfaces[(size_t)h], *s1w = w.surfaces[(size_t)(2 + h)];
        for (int k = 0; k <= 6; k++) {
            const double v = kPipePi * k / 6.0;
            const double e0[2] = {s0w->uknots[s0w->ncols + 1], v}, e1[2] = {0, v};
            double p0[3], p1[3], pc[3];
            eval_psurface(s0w, 1, e0, p0);
            eval_psurface(s1w, 1, e1, p1);
            // The half circle has the wall's own v as parameter, so the same value must give the
            // same point. The limit of 1e-9 is far tighter than the pipe tolerance, because this
            // curve is the common edge of both walls.
            pipe_curve_point(w.curves[(size_t)(4 + h)], v, pc);
            for (int d = 0; d < 3; d++) {
                EXPECT_NEAR(p0[d], p1[d], 1e-9);
                EXPECT_NEAR(p0[d], pc[d], 1e-9);
            }
        }
    }
    free_pcurve(&s0);
    free_pcurve(&s1);
    free_pcurve(&whole);
}
