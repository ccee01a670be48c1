// The fixer's geometric helpers: a tcyl's straight directrix, the corner
// poles of a psurface, and a point placed on a plane and a line.
#include "brep/prep/fixer_geometry.h"

#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "tests/brep/brep_test_store.h"
#include "tests/geometry/surface_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Makes a tcylinder from a directrix given as a flat run of x, y, z values, with a straight
// generator from the origin to (1, 0, 0). The directrix and generator are freed here; the caller
// frees the result with free_tcylinder.
tcylinder *fgt_tcyl(const std::vector<double> &directrix)
{
    // Three numbers make a point, so the nine numbers of the third case below give three points.
    string *dir = create_string(301, (int)directrix.size() / 3, directrix.data(), 304);
    generator *g = make_string_generator({0, 0, 0, 1, 0, 0});
    void *dr = dir;
    void *gr = g->curve;
    tcylinder *t = create_tcylinder(1100, 0.0, 1.0, 3, &dr, (int)g->type, &gr);
    free_string(&dir);
    free_generator(&g);
    return t;
}

}  // namespace

// The direction is the unit vector from the first directrix point to the last, and low and high
// are the ends' signed distances along it from the origin. For (1, 2, 3) to (1, 2, -7) the
// direction is (0, 0, -1), which gives -3 and 7. Three points are refused even when they lie in
// line, and so is a length of 1e-9.
TEST(TcylLineDir, DirectrixCases)
{
    struct {
        std::vector<double> directrix;
        int status;
        double dir[3], low, high;
    } cases[] = {
        {{0, 0, 0, 0, 0, 10}, 0, {0, 0, 1}, 0, 10},
        {{1, 2, 3, 1, 2, -7}, 0, {0, 0, -1}, -3, 7},
        {{0, 0, 0, 0, 0, 5, 0, 0, 10}, -1, {}, 0, 0},
        {{0, 0, 0, 0, 0, 1e-9}, -1, {}, 0, 0},
    };
    for (const auto &c : cases) {
        tcylinder *t = fgt_tcyl(c.directrix);
        ASSERT_NE(t, nullptr);
        // No accepted case expects a 9, so an output left unwritten fails the comparison.
        double dir[3] = {9, 9, 9}, low = 9, high = 9;
        EXPECT_EQ(get_tcyl_line_dir(t, dir, &low, &high), c.status);
        if (c.status == 0) {
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(dir[i], c.dir[i], 1e-15);
            EXPECT_NEAR(low, c.low, 1e-12);
            EXPECT_NEAR(high, c.high, 1e-12);
        }
        free_tcylinder(&t);
    }
}

// Corners come out as first and last pole of the first row, then of the last row; with a single
// row both pairs are the same. The origin is added to each: 1 + 10 = 11 and 7 + 10 = 17 in x. The
// record points at local arrays, so it must not go to free_psurface.
TEST(PsurfaceCorners, OneRowGivesItsEndsTwice)
{
    double poles[] = {1, 2, 3, 1, 4, 5, 6, 1, 7, 8, 9, 1};
    double *rows[] = {poles};
    psurface s{};
    s.ncols = 3;
    s.nrows = 1;
    s.rows = rows;
    s.origin[0] = 10;
    double out[12];
    ASSERT_EQ(get_psurface_corner_points(&s, out), 0);
    const double want[12] = {11, 2, 3, 17, 8, 9, 11, 2, 3, 17, 8, 9};
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(out[i], want[i]) << i;
}

TEST(PsurfaceCorners, GridCornersWithOrigin)
{
    // Poles run along a row first, with z = row x column, so of the four corners only the last has
    // a height of its own: 2 x 3 = 6, plus 1 from the origin, gives 7.
    std::vector<double> grid;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++)
            grid.insert(grid.end(), {double(c), double(r), double(r * c), 1.0});
    const double origin[3] = {0, 0, 1};
    psurface *s = make_nurbs_surface(1, 1, 4, 3, grid, {0, 1, 2, 3}, {0, 1, 2}, 0, origin);
    ASSERT_NE(s, nullptr);
    double out[12];
    ASSERT_EQ(get_psurface_corner_points(s, out), 0);
    const double want[12] = {0, 0, 1, 3, 0, 1, 0, 2, 1, 3, 2, 7};
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(out[i], want[i]) << i;
    free_psurface(&s);
}

// The plane z = 0 with u held: the point slides along y onto the line
// y = 2 of the plane.
TEST(IteratePointOntoSurfaceCurve, StopsWhenThePointNoLongerMoves)
{
    // A start already on the line needs one pass. From (3, 5, 4) the first pass moves the point
    // and the second finds it at rest, so two are counted.
    struct {
        double start[3];
        int passes;
    } cases[] = {{{3, 2, 0}, 1}, {{3, 5, 4}, 2}};
    for (const auto &c : cases) {
        brep_test_store st;
        const int pl = st.add(PLANE, create_plane(-1));
        string *line = create_string(302, -10.0, 2.0, 0.0, 10.0, 2.0, 0.0, 304);
        double uv[2] = {3, 0}, P[3] = {c.start[0], c.start[1], c.start[2]}, t = -1;
        int passes = 0;
        ASSERT_EQ(iterate_point_onto_surface_curve(line, 3, st.block.gco_data, pl, 1, uv, P, 1e-6, &t, &passes), 0);
        EXPECT_EQ(passes, c.passes);
        EXPECT_NEAR(P[0], 3, 1e-9);
        EXPECT_NEAR(P[1], 2, 1e-9);
        EXPECT_NEAR(P[2], 0, 1e-9);
        EXPECT_EQ(uv[0], 3);
        // The line runs from x = -10 to x = 10, so x = 3 lies at 13 / 20 = 0.65 of its length.
        EXPECT_NEAR(t, 0.65, 1e-9);
        free_string(&line);
    }
}
