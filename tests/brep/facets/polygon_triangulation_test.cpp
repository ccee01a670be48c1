// Polygon facets cut into triangles: holes bridged in, every triangle
// turning the polygon's way, the areas adding up to the polygon's, close
// points merged, thin and collinear polygons giving nothing, and polygons
// that cannot be cut reported.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "brep/facets/polygon_triangulation.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "tests/support/store/random_polygons.h"

namespace {

class PolygonTriangulation : public ::testing::Test {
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
    FILE *progress_ = nullptr;
};

struct pt_cut {
    int status = 0;
    std::vector<int32_t> tri;
    int count = 0;
};

// Bridges the loops and cuts the polygon; ids are point indexes into uv.
pt_cut pt_triangulate(const std::vector<double> &uv_in, const std::vector<int32_t> &loops, int nloops)
{
    int n = 0, at = 0;
    for (int l = 0; l < nloops; l++) {
        n += loops[at];
        at += loops[at] + 1;
    }
    std::vector<double> uv(2 * ((size_t)n + 2 * nloops));
    std::vector<int32_t> ids((size_t)n + 2 * nloops);
    at = 0;
    int k = 0;
    for (int l = 0; l < nloops; l++) {
        for (int j = 0; j < loops[at]; j++, k++) {
            uv[2 * k] = uv_in[2 * loops[at + 1 + j]];
            uv[2 * k + 1] = uv_in[2 * loops[at + 1 + j] + 1];
        }
        at += loops[at] + 1;
    }
    EXPECT_EQ(bridge_facet_holes(nloops, loops.data(), uv.data(), ids.data(), &n), 0);
    pt_cut c;
    int slots = n > 2 ? n - 2 : 1;
    c.tri.assign(3 * (size_t)slots, -1);
    c.status = triangulate_polygon(c.tri.data(), &c.count, slots, n, uv.data(), ids.data());
    c.tri.resize(3 * (size_t)c.count);
    return c;
}

double pt_area2(const std::vector<double> &uv, const int32_t *t)
{
    const double *a = &uv[2 * t[0]], *b = &uv[2 * t[1]], *c = &uv[2 * t[2]];
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

}  // namespace

// Seeded random polygons with holes: V + 2h - 2 triangles, each turning
// counter-clockwise, their areas summing to the polygon's.
TEST_F(PolygonTriangulation, RandomPolygonsWithHolesAreCoveredExactly)
{
    struct random_case {
        unsigned seed;
        int outer, holes, hole_points;
    } cases[] = {{1, 100, 0, 0},    {2, 100, 1, 6}, {3, 200, 3, 8}, {4, 1000, 10, 12},
                 {5, 3000, 25, 20}, {6, 60, 4, 3},  {7, 8, 1, 3}};
    for (const random_case &c : cases) {
        SCOPED_TRACE(c.seed);
        random_polygon poly = make_random_polygon(c.seed, c.outer, c.holes, c.hole_points);
        pt_cut cut = pt_triangulate(poly.uv, poly.loops, poly.nloops);
        ASSERT_EQ(cut.status, 0) << progress();
        int V = c.outer + c.holes * c.hole_points;
        EXPECT_EQ(cut.count, V + 2 * c.holes - 2);
        double sum = 0.0;
        int flat = 0;
        for (int t = 0; t < cut.count; t++) {
            double a = pt_area2(poly.uv, &cut.tri[3 * (size_t)t]);
            flat += a <= 0.0;
            sum += 0.5 * a;
        }
        EXPECT_EQ(flat, 0);
        EXPECT_NEAR(sum, poly.area, 1e-12);
    }
}

TEST_F(PolygonTriangulation, SmallPolygonsAndQuads)
{
    struct small_case {
        const char *what;
        std::vector<double> uv;
        std::vector<int32_t> loops;
        int nloops;
        std::vector<int32_t> triangles;  // expected ids
    } cases[] = {
        {"right-angled quad cut along P0-P2", {0, 0, 2, 0, 2, 1, 0, 1}, {4, 0, 1, 2, 3}, 1, {0, 1, 2, 2, 3, 0}},
        {"non-convex quad cut from its reflex corner",
         {0, 0, 2, 1, 4, 0, 2, 3},
         {4, 0, 1, 2, 3},
         1,
         {3, 0, 1, 1, 2, 3}},
        {"triangle as it is", {0, 0, 1, 0, 0, 1}, {3, 0, 1, 2}, 1, {0, 1, 2}},
        {"two points: nothing", {0, 0, 1, 0}, {2, 0, 1}, 1, {}},
        {"square with a square hole",
         {0, 0, 2, 0, 2, 2, 0, 2, 0.5, 0.5, 1.5, 0.5, 1.5, 1.5, 0.5, 1.5},
         {4, 0, 1, 2, 3, 4, 4, 7, 6, 5},
         2,
         {}},
    };
    for (const small_case &c : cases) {
        SCOPED_TRACE(c.what);
        pt_cut cut = pt_triangulate(c.uv, c.loops, c.nloops);
        EXPECT_EQ(cut.status, 0);
        if (c.nloops == 2) {
            EXPECT_EQ(cut.count, 8);
            double sum = 0;
            for (int t = 0; t < cut.count; t++) {
                EXPECT_GT(pt_area2(c.uv, &cut.tri[3 * (size_t)t]), 0.0);
                sum += 0.5 * pt_area2(c.uv, &cut.tri[3 * (size_t)t]);
            }
            EXPECT_NEAR(sum, 3.0, 1e-12);
        } else {
            EXPECT_EQ(cut.tri, c.triangles);
        }
    }
}

// Points 5e-7 apart in a polygon 1 wide are one point: the second id is
// never used and no sliver is made.
TEST_F(PolygonTriangulation, ClosePointsAreMerged)
{
    std::vector<double> uv = {0, 0, 1, 0, 1 + 5e-7, 5e-7, 1, 1, 0.5, 1.2, 0, 1};
    pt_cut cut = pt_triangulate(uv, {6, 0, 1, 2, 3, 4, 5}, 1);
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.count, 3);
    for (int32_t id : cut.tri)
        EXPECT_NE(id, 2);
}

// Polygons with no width give no triangles and no error; with a facet
// tolerance, points off the line by less than a hundredth of it count as
// on it.
TEST_F(PolygonTriangulation, PolygonsWithoutWidthGiveNothing)
{
    pt_cut cut = pt_triangulate({0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 2.5, 0}, {6, 0, 1, 2, 3, 4, 5}, 1);
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.count, 0);
    translator_options.surf_facet_tol = 0.1;
    cut = pt_triangulate({0, 0, 1, 1e-5, 2, 0, 3, -1e-5, 4, 0, 2.5, 5e-5}, {6, 0, 1, 2, 3, 4, 5}, 1);
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.count, 0);
    EXPECT_EQ(progress(), "");
}

// A loop that crosses itself has no valid cut: -1 and the error line. A
// polygon whose only ears are blocked by a spike of width is reported the
// same way, and with DEBUG_FIX_SOLID set (not "OFF") its edges are listed.
TEST_F(PolygonTriangulation, UncuttablePolygonsAreReported)
{
    const std::vector<double> uv = {0, 0, 2, 2, 2, 0, 0, 2, 1.5, 0.5};
    const std::vector<int32_t> loop = {5, 0, 1, 2, 3, 4};
    struct debug_case {
        const char *value;
        bool listed;
    } cases[] = {{nullptr, false}, {"OFF", false}, {"", true}, {"1", true}};
    for (const debug_case &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        rewind(progress_);
        if (c.value)
            setenv("DEBUG_FIX_SOLID", c.value, 1);
        else
            unsetenv("DEBUG_FIX_SOLID");
        long start = ftell(progress_);
        pt_cut cut = pt_triangulate(uv, loop, 1);
        EXPECT_EQ(cut.status, -1);
        std::string text = progress().substr((size_t)start);
        EXPECT_NE(text.find("Error in triangulation - cannot find valid cut\n"), std::string::npos);
        EXPECT_EQ(text.find("INSERT LINE : X") != std::string::npos, c.listed) << text;
        if (freopen(nullptr, "w+", progress_) == nullptr)
            FAIL();
    }
    unsetenv("DEBUG_FIX_SOLID");
}
