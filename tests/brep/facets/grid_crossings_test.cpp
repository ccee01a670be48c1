// Where a boundary meets the grid: the fitted snapping tolerances, the
// crossing numbers of nodes, lines and diagonals (a segment along a u line
// meets nodes and no diagonal), a crossing array that must grow far beyond
// its first size, the merge of a node met twice and the index by number.
#include "brep/facets/grid_crossings.h"
#include "tests/brep/facets/facet_grid_fixture.h"
#include "tests/brep/facets/facet_test_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Each test lays a small hand-made loop over a grid, or passes plain segments, and compares the
// results with fixed expected values. Loops are flat u, v pairs with one flag a point, -1 on the
// first point and 1 on the others. The crossing finder puts the snapped crossings at the front of
// its array and tells their number in nsnapped. The sort and the merge then work on the array it
// filled. That array lives on the malloc heap and each test that receives one frees it.
class GridCrossings : public FacetOptionsTest {};

struct snap_case {
    const char *what;
    std::vector<double> points;
    double tu, tv;
    double want_tu, want_tv;
};

TEST_F(GridCrossings, SnapToleranceTable)
{
    // A shrunk tolerance is 0.45 times a gap: 0.45 * 0.003 = 0.00135, and for the spike 0.45 *
    // 0.005 = 0.00225. In the first two rows only the direction with the larger gap shrinks. A gap
    // of 0.05 would give 0.0225, which is above the starting 0.02, so nothing changes; points 1e-7
    // apart do not shrink anything either.
    const snap_case cases[] = {
        {"0.003 by 0.001 apart", {0.5, 0.5, 0.503, 0.501, 3, 3}, 0.02, 0.02, 0.00135, 0.02},
        {"0.001 by 0.003 apart", {0.5, 0.5, 0.501, 0.503, 3, 3}, 0.02, 0.02, 0.02, 0.00135},
        {"coincident points", {0.5, 0.5, 0.5 + 1e-7, 0.5, 3, 3}, 0.02, 0.02, 0.02, 0.02},
        {"0.05 apart in u", {0.5, 0.5, 0.55, 0.5, 3, 3}, 0.02, 0.02, 0.02, 0.02},
        // A narrow triangle: its tip (0, 0) has neighbours 0.005 apart in v.
        {"tip of a narrow spike", {0, 0, 1, 0.005, 0.05, 0.01}, 0.02, 0.02, 0.02, 0.00225},
    };
    for (const snap_case &c : cases) {
        const int n = int(c.points.size() / 2);
        std::vector<int32_t> flags(size_t(n), 1);
        flags[0] = -1;
        double tu = c.tu, tv = c.tv;
        fit_snap_tolerances(c.points.data(), n, flags.data(), &tu, &tv);
        EXPECT_NEAR(tu, c.want_tu, 1e-12) << c.what;
        EXPECT_NEAR(tv, c.want_tv, 1e-12) << c.what;
    }
    // Shrunk alike: v follows u's ratio, from its own first value.
    double tu = 0.00135, tv = 0.02;
    // u has shrunk to 0.00135 / 0.02 = 0.0675 of its first value, so v becomes 0.0675 * 0.01 =
    // 0.000675, not a fraction of the 0.02 passed in.
    shrink_snap_tolerances_equally(0.02, 0.01, &tu, &tv);
    EXPECT_NEAR(tu, 0.00135, 1e-15);
    EXPECT_NEAR(tv, 0.01 * 0.00135 / 0.02, 1e-15);
}

// num is the node's code plus 0 for the grid line leaving it along v, 1 for the line along u and 2
// for the diagonal, negated where the crossing sits on the node. Node (1, 1) has code 12, so 14 at
// (1.25, 1.25) is its diagonal, met at line_param 0.25.
struct want_crossing {
    int num, seg;
    double seg_param, line_param, u, v;
};

// The sign of num cannot mark node (0, 0), whose code is 0, so nsnapped is what separates the
// snapped crossings from the rest.
struct crossing_case {
    const char *what;
    std::vector<double> loop;
    int nsnapped;
    std::vector<want_crossing> want;
};

TEST_F(GridCrossings, CrossingNumberTable)
{
    // A 3 x 3 grid, nv 3: node (i, j) has the code (3 i + j) 3.
    const crossing_case cases[] = {
        {"a loop along u line 1",
         {1, 0.5, 1, 1.5, 1.5, 1.0},
         3,
         {{9, 0, 0, 0.5, 1, 0.5},
          {12, 1, 0, 0.5, 1, 1.5},
          {13, 2, 0, 0.5, 1.5, 1.0},
          {-13, 0, 0.5, 0, 1, 1},
          {14, 1, 0.5, 0.25, 1.25, 1.25}}},
        {"node (0, 0) and a diagonal",
         {0, 0, 0.8, 0.2, 0.2, 0.6},
         1,
         {{0, 0, 0, 0, 0, 0}, {2, 1, 0.6, 0.44, 0.44, 0.44}}},
        {"a point snapped onto a node",
         {1.004, 0.996, 1.6, 1.3, 1.3, 1.7},
         1,
         {{-12, 0, 0, 0, 1, 1}, {14, 1, 3.0 / 7, 3.3 / 7, 1 + 3.3 / 7, 1 + 3.3 / 7}}},
    };
    for (const crossing_case &c : cases) {
        facet_grid_face g({0, 1, 2}, {0, 1, 2});
        std::vector<double> pts = c.loop;
        const int n = int(pts.size() / 2);
        std::vector<int32_t> flags(size_t(n), 1);
        flags[0] = -1;
        grid_crossing *x = nullptr;
        // Starting from a null array of capacity 0 makes the finder allocate it; the -1 values
        // would show a count that was never set.
        int cap = 0, nsnapped = -1, count = -1;
        ASSERT_EQ(find_grid_crossings(&g.f, pts.data(), n, flags.data(), 0.01, 0.01, &x, &cap, &nsnapped, &count), 0);
        EXPECT_EQ(nsnapped, c.nsnapped) << c.what;
        ASSERT_EQ(count, int(c.want.size())) << c.what;
        for (int k = 0; k < count; k++) {
            const want_crossing &w = c.want[size_t(k)];
            EXPECT_EQ(x[k].num, w.num) << c.what << " crossing " << k;
            EXPECT_EQ(x[k].seg, w.seg) << c.what << " crossing " << k;
            EXPECT_EQ(x[k].catid, -1);
            EXPECT_NEAR(x[k].seg_param, w.seg_param, 1e-12) << c.what << " crossing " << k;
            EXPECT_NEAR(x[k].line_param, w.line_param, 1e-12) << c.what << " crossing " << k;
            EXPECT_NEAR(x[k].u, w.u, 1e-12) << c.what << " crossing " << k;
            EXPECT_NEAR(x[k].v, w.v, 1e-12) << c.what << " crossing " << k;
        }
        // Consecutive crossings along the boundary are joined by their vectors.
        for (int k = c.nsnapped; k + 1 < count; k++)
            if (x[k].seg == x[k + 1].seg) {
                // The vectors are compared only within one segment, and from nsnapped on, because
                // the snapped crossings in front do not continue into the others along the
                // boundary.
                EXPECT_NEAR(x[k].u + x[k].to_next[0], x[k + 1].u, 1e-12);
                EXPECT_NEAR(x[k + 1].u - x[k + 1].from_prev[0], x[k].u, 1e-12);
            }
        std::free(x);
    }
}

TEST_F(GridCrossings, ArrayGrowsFarBeyondItsFirstSize)
{
    // A zigzag over a 60 x 60 grid: thousands of crossings into an array of
    // one record.
    std::vector<double> u, v;
    for (int k = 0; k < 60; k++) {
        u.push_back(k);
        v.push_back(k);
    }
    facet_grid_face g(u, v);
    std::vector<double> pts;
    // 40 points alternate between v = 0.29 and v = 58.41, so each of the 39 long segments crosses
    // the 58 lines v = 1 to 58 and about as many diagonals, which gives more than 4000 crossings.
    for (int k = 0; k < 40; k++) {
        pts.push_back(0.37 + 1.43 * k);
        pts.push_back(k % 2 ? 58.41 : 0.29);
    }
    // The closing point lies below the grid, so the last two segments also run outside it.
    pts.push_back(58.3);
    pts.push_back(-0.5);
    const int n = int(pts.size() / 2);
    std::vector<int32_t> flags(size_t(n), 1);
    flags[0] = -1;
    // Allocated with malloc because the finder may replace the array as it grows; x and cap are
    // passed by address so that both come back updated.
    grid_crossing *x = static_cast<grid_crossing *>(std::malloc(sizeof(grid_crossing)));
    int cap = 1, nsnapped = 0, count = 0;
    ASSERT_EQ(find_grid_crossings(&g.f, pts.data(), n, flags.data(), 0.01, 0.01, &x, &cap, &nsnapped, &count), 0);
    EXPECT_GT(count, 4000);
    EXPECT_LE(count, cap);
    for (int k = 0; k < count; k++) {
        // Dropping the sign and dividing by 3 gives back the node index, which must stay below the
        // 3600 nodes of the grid.
        const int code = x[k].num >= 0 ? x[k].num : -x[k].num;
        EXPECT_LT(code / 3, 60 * 60);
        EXPECT_GE(x[k].seg_param, 0.0);
        EXPECT_LE(x[k].seg_param, 1.0);
    }
    std::vector<int32_t> index(static_cast<size_t>(count));
    // The sort fills an index and the order is read through it; equal numbers may stand side by
    // side.
    sort_crossings_by_number(x, count, index.data());
    for (int k = 1; k < count; k++)
        EXPECT_LE(x[index[size_t(k - 1)]].num, x[index[size_t(k)]].num);
    std::free(x);
}

TEST_F(GridCrossings, NodeMetTwiceIsMergedOrDropped)
{
    // A bow tie whose waist is node (1, 1): two snapped crossings numbered -12.
    facet_grid_face g({0, 1, 2}, {0, 1, 2});
    std::vector<double> pts = {0.5, 0.4, 1, 1, 1.5, 0.4, 1.5, 1.6, 1, 1, 0.5, 1.6};
    std::vector<int32_t> flags = {-1, 1, 1, 1, 1, 1};
    grid_crossing *x = nullptr;
    int cap = 0, nsnapped = 0, count = 0;
    ASSERT_EQ(find_grid_crossings(&g.f, pts.data(), 6, flags.data(), 0.01, 0.01, &x, &cap, &nsnapped, &count), 0);
    ASSERT_EQ(nsnapped, 2);
    EXPECT_EQ(x[0].num, -12);
    EXPECT_EQ(x[1].num, -12);
    // Distinct ids, 50 and 51 on the two snapped crossings, make it visible when the merge gives
    // both the same one.
    for (int k = 0; k < count; k++)
        x[k].catid = 50 + k;
    const int before = count;
    merge_coincident_crossings(x, &count, &nsnapped, &g.f);
    // Two results are accepted: both crossings stay, set 1.5e-6 apart in line_param and sharing
    // one catid, or one is removed and both count and nsnapped go down by one.
    if (count == before) {
        EXPECT_NEAR(std::fabs(x[0].line_param - x[1].line_param), 1.5e-6, 1e-12);
        EXPECT_EQ(x[0].catid, x[1].catid);
    } else {
        EXPECT_EQ(count, before - 1);
        EXPECT_EQ(nsnapped, 1);
    }
    std::free(x);
}

TEST_F(GridCrossings, NearlyParallelSegmentsGiveNoCrossing)
{
    const double a0[2] = {0, 0}, a1[2] = {1, 0}, b0[2] = {0, 1}, b1[2] = {1, 1.000001};
    double s = 0, t = 0;
    intersect_uv_segments(a0, a1, b0, b1, &s, &t);
    // Segments this close to parallel get -10 for both parameters, a value outside 0 to 1, so a
    // caller's range check rejects it as no crossing.
    EXPECT_EQ(s, -10.0);
    EXPECT_EQ(t, -10.0);
    const double c0[2] = {0.5, -1}, c1[2] = {0.5, 1};
    intersect_uv_segments(a0, a1, c0, c1, &s, &t);
    EXPECT_DOUBLE_EQ(s, 0.5);
    EXPECT_DOUBLE_EQ(t, 0.5);
}

}  // namespace
