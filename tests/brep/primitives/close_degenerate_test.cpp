// Collapsed boundary segments spread apart: the worked spreads of a
// three-segment cubic row, the rows that cannot be spread, the search back
// to the row's first pole, and surfaces left alone.
#include <gtest/gtest.h>

#include <vector>

#include "brep/primitives/close_degenerate.h"
#include "gco/records/rec_psurface.h"
#include "tests/brep/primitives/close_fixtures.h"

namespace {

// A net of degree h in u whose row 0 has its poles at x = xs (y = z = 0)
// and whose row 1 runs well apart at z = 10, x = its column.
close_net cd_row_net(int h, const std::vector<double> &xs, const std::vector<double> &uknots)
{
    close_net n;
    n.du = h;
    n.ncols = static_cast<int>(xs.size());
    n.nrows = 2;
    for (double x : xs)
        n.poles.insert(n.poles.end(), {x, 0, 0, 1});
    for (int c = 0; c < n.ncols; c++)
        n.poles.insert(n.poles.end(), {double(c), 0, 10, 1});
    n.uknots = uknots;
    n.vknots = {0, 1};
    return n;
}

double cd_x(const psurface *s, int col)
{
    return s->rows[0][4 * col];
}

}  // namespace

TEST(CloseDegenerate, CollapsedSegmentsSpreadTowardsTheNextDistinctPole)
{
    const std::vector<double> knots = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    struct row {
        double pole7;
        double moves[3];  // of poles 4, 5, 6
    } rows[] = {{1.0, {0.002, 0.004, 0.006}}, {0.006, {0.0015, 0.003, 0.0045}}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.pole7);
        psurface *s = cd_row_net(3, {-2, -1.5, -1, 0, 0, 0, 0, r.pole7, 2, 3}, knots).make();
        EXPECT_EQ(1, fix_close_surface_degenerate(s, 0.001));
        EXPECT_EQ(-1, cd_x(s, 2));
        EXPECT_EQ(0, cd_x(s, 3));  // the pivot stays
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(r.moves[k], cd_x(s, 4 + k), 1e-15) << k;
        EXPECT_EQ(r.pole7, cd_x(s, 7));
        free_psurface(&s);
    }
}

TEST(CloseDegenerate, SegmentsWithoutADistinctPoleOnASideAreNotSpread)
{
    // A cubic of two segments collapsed after its joint: nothing beyond it.
    psurface *s = cd_row_net(3, {-2, -1.5, -1, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 1, 2, 2, 2}).make();
    EXPECT_EQ(-1, fix_close_surface_degenerate(s, 0.001));
    free_psurface(&s);
    // A quadratic collapsed from its first pole to past its first joint:
    // nothing before it.
    s = cd_row_net(2, {0, 0, 0, 0, 0, 1, 2}, {0, 0, 1, 1, 2, 2, 3, 3}).make();
    EXPECT_EQ(-1, fix_close_surface_degenerate(s, 0.001));
    EXPECT_EQ(0, cd_x(s, 1));
    free_psurface(&s);
}

TEST(CloseDegenerate, TheSearchBackReachesTheFirstPole)
{
    // A quadratic whose segment after its first joint (pole 2) has
    // collapsed, pole 1 with it: pole 0 is the nearest distinct pole back.
    psurface *s = cd_row_net(2, {-1, 0, 0, 0, 0, 1, 2}, {0, 0, 1, 1, 2, 2, 3, 3}).make();
    EXPECT_EQ(1, fix_close_surface_degenerate(s, 0.001));
    EXPECT_NEAR(-0.002, cd_x(s, 1), 1e-15);
    EXPECT_EQ(0, cd_x(s, 2));
    EXPECT_NEAR(0.002, cd_x(s, 3), 1e-15);
    EXPECT_NEAR(0.004, cd_x(s, 4), 1e-15);
    free_psurface(&s);
}

TEST(CloseDegenerate, SurfacesWithNothingToSpreadAreLeftAlone)
{
    // A knot one short of the degree is no joint; a uniform B-spline form
    // has no knots to read.
    psurface *s = cd_row_net(3, {-2, -1, 0, 0, 0, 0, 1}, {0, 0, 0, 1, 1, 2, 2, 2, 2}).make();
    EXPECT_EQ(0, fix_close_surface_degenerate(s, 0.001));
    EXPECT_EQ(0, cd_x(s, 4));
    free_psurface(&s);
    const double poles[16] = {0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1};
    psurface *b = create_psurface(800, 1, 1, 2, 2, poles, 0.0);
    EXPECT_EQ(0, fix_close_surface_degenerate(b, 0.001));
    free_psurface(&b);
}
