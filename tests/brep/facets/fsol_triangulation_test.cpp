// Polygon facets of facetted solids cut into triangles in place: the
// triangles cover the polygon, keep its winding, normal and colour; facets
// with holes are bridged first; polygons that cannot be cut leave the
// record as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "brep/facets/fsol_triangulation.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "tests/support/store/fsol_records.h"

namespace {

class FsolTriangulation : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        set_default_translator_options();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
    }
    void TearDown() override
    {
        free_fsol(&rd_);
        g_run_log.progress_file = nullptr;
        fclose(progress_);
    }
    std::string progress()
    {
        fflush(progress_);
        rewind(progress_);
        std::string s;
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, progress_)) > 0)
            s.append(buf, n);
        return s;
    }
    fsol *rd_ = nullptr;
    FILE *progress_ = nullptr;
};

// Twice the signed area of a triangle seen along the normal.
double area_along(const fsol *rd, const Facet &f, const double n[3])
{
    const double *a = rd->points[f.loops[1]], *b = rd->points[f.loops[2]], *c = rd->points[f.loops[3]];
    double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    double w[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return w[0] * n[0] + w[1] * n[1] + w[2] * n[2];
}

// A square 0..2 in x and y at z = 1, and an L of six corners (area 3),
// both counter-clockwise seen from +z; a square with a square hole.
const std::vector<double> plane_points = {0,   0,   1, 2,   0,   1, 2,   2,   1, 0,   2,   1,  // square 0-3
                                          2,   1,   1, 1,   1,   1, 1,   2,   1,               // L corners 4-6
                                          0.5, 0.5, 1, 1.5, 0.5, 1, 1.5, 1.5, 1, 0.5, 1.5, 1};
const test_facet square = {{{0, 1, 2, 3}}, 1, {0, 0, 1}, 0x112233, 0};
const test_facet l_shape = {{{0, 1, 4, 5, 6, 3}}, 1, {0, 0, 0}, 7, 0};  // normal from the loop
const test_facet triangle = {{{0, 1, 2}}, 1, {0, 0, 1}, 9, 0};
const test_facet holed = {{{0, 1, 2, 3}, {7, 10, 9, 8}}, 2, {0, 0, 1}, 0, 0};

}  // namespace

TEST_F(FsolTriangulation, PolygonsBecomeTrianglesOfTheSameWindingNormalAndColour)
{
    struct polygon_case {
        const char *what;
        test_facet facet;
        size_t triangles;
        double area;  // twice the polygon's area
    } cases[] = {
        {"square", square, 2, 8.0},
        {"non-convex L", l_shape, 4, 6.0},
        {"square marked as the NX reader marks long loops", {{{0, 1, 2, 3}}, -2, {0, 0, 1}, 5, 0}, 2, 8.0},
        {"square with a point in a straight run", {{{0, 1, 4, 2, 3}}, 1, {0, 0, 1}, 5, 0}, 3, 8.0},
        {"square with a square hole", holed, 8, 6.0},
        {"square wound clockwise about its normal", {{{3, 2, 1, 0}}, 1, {0, 0, 1}, 5, 0}, 2, -8.0},
    };
    for (const polygon_case &c : cases) {
        SCOPED_TRACE(c.what);
        free_fsol(&rd_);
        rd_ = test_fsol(plane_points, {triangle, c.facet});
        ASSERT_EQ(triangulate_fsol_facets(rd_), 0) << progress();
        ASSERT_EQ((size_t)rd_->nfac, 1 + c.triangles);
        const double up[3] = {0, 0, 1};
        double total = 0;
        for (int i = 1; i < rd_->nfac; i++) {
            const Facet &f = rd_->facets[i];
            EXPECT_EQ(f.nloops, 1);
            EXPECT_EQ(f.loops[0], 3);
            EXPECT_EQ(f.colour, c.facet.colour);
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(f.normal[k], c.facet.normal[k]);
            double a = area_along(rd_, f, up);
            EXPECT_GE(a * c.area, 0.0) << "triangle " << i << " turned over";
            total += a;
        }
        EXPECT_NEAR(total, c.area, 1e-12);
        // The triangle that was there already is carried over as it was.
        EXPECT_EQ(rd_->facets[0].loops[1], 0);
        EXPECT_EQ(rd_->facets[0].colour, 9);
    }
    EXPECT_EQ(translator_options.write_status, 0);
}

TEST_F(FsolTriangulation, OnlyTrianglesIsNothingToDo)
{
    rd_ = test_fsol(plane_points, {triangle, triangle});
    Facet *before = rd_->facets;
    int32_t *loops = rd_->facets[1].loops;
    EXPECT_EQ(triangulate_fsol_facets(rd_), 0);
    EXPECT_EQ(rd_->facets, before);
    EXPECT_EQ(rd_->facets[1].loops, loops);
}

// What cannot be triangulated leaves the record whole and fails; what has
// no area is dropped; a facet naming a missing point is dropped with its
// error line and the others are kept.
TEST_F(FsolTriangulation, FacetsThatCannotBeCut)
{
    // A bow tie folded over itself: (0,0) (2,2) (2,0) (0,2) and back; the
    // square before it is not replaced either.
    test_facet crossing = {{{0, 2, 1, 3, 8}}, 1, {0, 0, 1}, 0, 0};
    rd_ = test_fsol(plane_points, {square, crossing});
    Facet *before = rd_->facets;
    EXPECT_EQ(triangulate_fsol_facets(rd_), -1);
    EXPECT_EQ(rd_->facets, before);
    EXPECT_EQ(rd_->nfac, 2);
    EXPECT_EQ(rd_->facets[0].loops[0], 4);
    EXPECT_EQ(translator_options.write_status, 1);
    EXPECT_NE(progress().find("Error in triangulation - cannot find valid cut\n"), std::string::npos);

    free_fsol(&rd_);
    translator_options.write_status = 0;
    test_facet same_point = {{{5, 5, 5, 5}}, 1, {0, 0, 0}, 0, 0};
    test_facet missing_point = {{{0, 1, 99, 3}}, 1, {0, 0, 1}, 0, 0};
    rd_ = test_fsol(plane_points, {same_point, missing_point, square});
    EXPECT_EQ(triangulate_fsol_facets(rd_), 0);
    EXPECT_EQ(rd_->nfac, 2);  // the square's two triangles
    EXPECT_NE(progress().find("Error - facet 1 of the facetted solid names a point outside its 11 "
                              "points - facet left out\n"),
              std::string::npos)
        << progress();
    EXPECT_EQ(translator_options.write_status, 1);

    // A loop count that says nothing of its loops goes on unchanged, for
    // the writer to refuse.
    free_fsol(&rd_);
    test_facet unknown = {{{0, 1, 2}}, -3, {0, 0, 1}, 4, 0};
    rd_ = test_fsol(plane_points, {square, unknown});
    EXPECT_EQ(triangulate_fsol_facets(rd_), 0);
    ASSERT_EQ(rd_->nfac, 3);
    EXPECT_EQ(rd_->facets[2].nloops, -3);
    EXPECT_EQ(rd_->facets[2].loops[0], 3);
    EXPECT_EQ(rd_->facets[2].loops[3], 2);
}

// An L (area 3) tilted out of the xy plane with a square hole (area 0.25):
// ten triangles (V + 2L - 4) that cover its area and keep its normal.
TEST_F(FsolTriangulation, TiltedLWithAHoleIsCovered)
{
    // The L of plane_points and a hole of 0.5 x 0.5, then turned about x
    // by 30 degrees.
    std::vector<double> flat = {0, 0, 2, 0,    2,    2,    0,    2,    2,    1,    1,
                                1, 1, 2, 0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25, 0.75};
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    std::vector<double> xyz;
    for (size_t i = 0; i < flat.size(); i += 2) {
        xyz.push_back(flat[i]);
        xyz.push_back(c * flat[i + 1]);
        xyz.push_back(s * flat[i + 1]);
    }
    const double normal[3] = {0, -s, c};
    test_facet holed_l = {{{0, 1, 4, 5, 6, 3}, {7, 10, 9, 8}}, 2, {0, -s, c}, 3, 0};
    rd_ = test_fsol(xyz, {holed_l});
    ASSERT_EQ(triangulate_fsol_facets(rd_), 0) << progress();
    ASSERT_EQ(rd_->nfac, 10);
    double total = 0;
    for (int i = 0; i < rd_->nfac; i++) {
        const Facet &f = rd_->facets[i];
        ASSERT_EQ(f.nloops, 1);
        ASSERT_EQ(f.loops[0], 3);
        EXPECT_EQ(f.colour, 3);
        EXPECT_EQ(f.normal[1], -s);
        double a = area_along(rd_, f, normal);
        EXPECT_GT(a, 0.0);
        total += a;
    }
    EXPECT_NEAR(total, 2 * 2.75, 1e-12);
}
