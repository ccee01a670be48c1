#include "geometry/kernels/segment_distribution.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"

#include "tests/geometry/occt_reference.h"

#include "tests/geometry/geometry_constants.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_OCCT
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAdaptor_Curve.hxx>
#endif

#include <cmath>
#include <vector>

namespace {

// Sets the facet tolerance and the force-continuity option for one test and
// puts the old values back afterwards.
struct facet_options {
    double tol;
    int cont;
    facet_options(double t, int c) : tol(translator_options.surf_facet_tol), cont(translator_options.force_cont)
    {
        translator_options.surf_facet_tol = t;
        translator_options.force_cont = c;
    }
    ~facet_options()
    {
        translator_options.surf_facet_tol = tol;
        translator_options.force_cont = cont;
    }
};

struct distribution {
    std::vector<double> counts, params;
    std::vector<int32_t> flags;
    int m = -1;
    int status = -9;
    explicit distribution(const pcurve *pc)
        : counts(4 * (pc->npoints + pc->degree)), params(counts.size()), flags(counts.size())
    {
        status = calc_bspline_segment_distribution(pc, counts.data(), params.data(), flags.data(), &m);
    }
    double total() const { return counts[m]; }
};

// Form 'n' from poles (x, y, z, w) and stored knots.
pcurve *segdist_nurbs(int degree, const std::vector<double> &pts, const std::vector<double> &knots, int rational,
                      int trim = 0, double t0 = 0, double t1 = 0)
{
    const double origin[3] = {0, 0, 0};
    const double range[2] = {trim ? t0 : knots.front(), trim ? t1 : knots.back()};
    return create_pcurve(702, degree, (int)pts.size() / 4, pts.data(), knots.data(), origin, trim, range, 0, rational,
                         0, 0, 0);
}

// The NURBS circle of radius R: 9 poles, degree 2, four quarter arcs.
pcurve *circle(double R)
{
    const double xy[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    std::vector<double> pts;
    for (int i = 0; i < 9; i++) {
        double w = (i % 2) ? std::sqrt(0.5) : 1.0;
        pts.insert(pts.end(), {R * xy[i][0], R * xy[i][1], 0.0, w});
    }
    return segdist_nurbs(2, pts, {0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1}, 1);
}

}  // namespace

TEST(SegmentDistribution, StraightCubicIsOneSegment)
{
    facet_options o(0.01, 1);
    std::vector<double> pts;
    for (int i = 0; i < 6; i++)
        pts.insert(pts.end(), {1.0 * i, 2.0 * i, -0.5 * i, 1.0});
    pcurve *pc = segdist_nurbs(3, pts, {0, 0, 0, 0.3, 0.7, 1, 1, 1}, 0);
    distribution d(pc);
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.m, 12);  // three spans of four quarters
    EXPECT_NEAR(d.total(), 1.0, 1e-12);
    EXPECT_EQ(d.params[0], 0.0);
    EXPECT_NEAR(d.params[d.m], 1.0, 1e-15);
    for (int i = 1; i <= d.m; i++) {
        EXPECT_GT(d.params[i], d.params[i - 1]);
        EXPECT_GE(d.counts[i], d.counts[i - 1]);
    }
    free_pcurve(&pc);
}

TEST(SegmentDistribution, CircleCountFollowsTheSag)
{
    for (double R : {1.0, 10.0, 250.0})
        for (double tol : {0.001, 0.01}) {
            facet_options o(tol * R / 10.0, 1);
            pcurve *pc = circle(R);
            distribution d(pc);
            ASSERT_EQ(d.status, 0);
            // A chord of length c has sag c^2 / (8 R): 2 pi R / sqrt(8 tol R)
            // chords go round.
            const double t = tol * R / 10.0;
            const double want = 2 * kPi * R / std::sqrt(8 * t * R);
            EXPECT_NEAR(d.total(), want, 0.2 * want) << "R " << R << " tol " << t;
            free_pcurve(&pc);
        }
}

TEST(SegmentDistribution, FacetToleranceMustBePositive)
{
    pcurve *pc = circle(1.0);
    for (double tol : {0.0, -1.0}) {
        facet_options o(tol, 1);
        distribution d(pc);
        EXPECT_EQ(d.status, -1);
    }
    free_pcurve(&pc);
}

TEST(SegmentDistribution, BreaksMakeWholeCounts)
{
    facet_options o(0.001, 0);
    // A cubic with a double interior knot at 0.5: without forced continuity
    // the count there is whole and the sample flagged 0. The poles lie
    // evenly on a circle, so that no interval is sparse enough for the
    // smoothing to raise it (a raise moves every later count).
    std::vector<double> pts;
    for (int i = 0; i < 7; i++)
        pts.insert(pts.end(), {5.0 * std::cos(0.4 * i), 5.0 * std::sin(0.4 * i), 0.0, 1.0});
    pcurve *pc = segdist_nurbs(3, pts, {0, 0, 0, 0.25, 0.5, 0.5, 0.75, 1, 1, 1}, 0);
    distribution d(pc);
    ASSERT_EQ(d.status, 0);
    ASSERT_EQ(d.m, 16);
    for (int i = 0; i <= d.m; i++) {
        bool at_double = std::fabs(d.params[i] - 0.5) < 1e-12;
        bool at_end = i == d.m || i == 0;
        if (at_double || at_end) {
            EXPECT_EQ(d.flags[i], 0) << i;
            EXPECT_EQ(d.counts[i], std::floor(d.counts[i])) << i;
        } else {
            EXPECT_EQ(d.flags[i], 1) << i;
        }
    }
    free_pcurve(&pc);

    // Degree 1: every span end is a break.
    std::vector<double> poly = {0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 3, 1, 0, 1};
    pcurve *line = segdist_nurbs(1, poly, {0, 1, 2, 3}, 0);
    distribution e(line);
    ASSERT_EQ(e.status, 0);
    ASSERT_EQ(e.m, 12);
    for (int i = 4; i <= e.m; i += 4) {
        EXPECT_EQ(e.flags[i], 0);
        EXPECT_EQ(e.counts[i], std::floor(e.counts[i]));
    }
    free_pcurve(&line);
}

TEST(SegmentDistribution, TrimmedCurveSamplesItsRangeOnly)
{
    facet_options o(0.001, 1);
    std::vector<double> pts;
    for (int i = 0; i < 7; i++)
        pts.insert(pts.end(), {1.0 * i, std::sin(1.3 * i), 0.0, 1.0});
    // Spans [0, .25], [.25, .5], [.5, .75], [.75, 1]; the trim keeps
    // [0.3, 0.6]: the first span is skipped, two are cut.
    pcurve *pc = segdist_nurbs(3, pts, {0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1}, 0, 1, 0.3, 0.6);
    distribution d(pc);
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.m, 8);
    EXPECT_EQ(d.params[0], 0.3);
    EXPECT_NEAR(d.params[4], 0.5, 1e-15);
    EXPECT_NEAR(d.params[8], 0.6, 1e-15);
    EXPECT_EQ(d.counts[0], 0.0);
    free_pcurve(&pc);
}

#ifdef QX_HAVE_OCCT
TEST(SegmentDistribution, CircleCountNearOpenCascadeDeflection)
{
    const double R = 10.0, tol = 0.01;
    facet_options o(tol, 1);
    pcurve *pc = circle(R);
    distribution d(pc);
    ASSERT_EQ(d.status, 0);
    std::vector<double> poles, weights, knots(pc->knots, pc->knots + 10);
    for (int i = 0; i < 9; i++) {
        poles.insert(poles.end(), pc->points + 4 * i, pc->points + 4 * i + 3);
        weights.push_back(pc->points[4 * i + 3]);
    }
    Handle(Geom_BSplineCurve) ref = occt_curve_of(poles.data(), weights.data(), knots.data(), 9, 2);
    GeomAdaptor_Curve ad(ref);
    GCPnts_TangentialDeflection td(ad, kPi, tol);
    const double occt = td.NbPoints() - 1;
    EXPECT_NEAR(d.total(), occt, 0.2 * occt);
    free_pcurve(&pc);
}
#endif
