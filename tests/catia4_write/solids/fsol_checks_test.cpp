// The checks of a finished facetted solid: size limits, triangle normals
// corrected or refused, flat and turning facets, and facets that close up.
#include "catia4_write/solids/fsol_checks.h"
#include "frame/log/translator_options.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/catia4_write/solids/fsol_builds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace {

// Each search restarts one character after the last hit, so overlapping occurrences count too;
// text that does not occur gives 0.
int fk_count(const std::string &log, const std::string &what)
{
    int n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
        n++;
    return n;
}

int fk_topology(fsol_test_build &t, std::string *log)
{
    // -2 is neither of the results the tests expect (0 and -1), so a result that was never
    // assigned cannot pass for one.
    int r = -2;
    *log = prep_run_logged([&] { r = check_fsol_topology(&t.b); });
    return r;
}

TEST(FsolChecks, ClosedCubeOfTwelveTrianglesPasses)
{
    set_default_translator_options();
    fsol_test_build t;
    t.cube();
    std::string log;
    // Twelve triangles give 36 directed edges, which pair up as 18 edges run once each way.
    EXPECT_EQ(0, fk_topology(t, &log)) << log;
    EXPECT_EQ(std::string::npos, log.find("Error"));
}

TEST(FsolChecks, MissingFacetFailsWithAtMostFiveMismatchesInARow)
{
    set_default_translator_options();
    fsol_test_build t;
    t.cube();
    // The loops array is freed before its slot is overwritten, as the record holds the pointer to
    // it. The last polygon then moves into slot 0 and the count drops to 11, so no loops array is
    // listed twice. The three edges of the removed triangle are left without a partner.
    free(t.b.polys[0].loops);
    t.b.polys[0] = t.b.polys[--t.b.npolys];
    std::string log;
    EXPECT_EQ(-1, fk_topology(t, &log));
    const int lines = fk_count(log, "Warning - Error in solid topology");
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 5);
    EXPECT_NE(std::string::npos, log.find("Error - topology edges mismatch"));
}

TEST(FsolChecks, PointUsedTwiceInARowIsASortingError)
{
    set_default_translator_options();
    fsol_test_build t;
    t.cube();
    // A loops array starts with its count, so facet 3 goes from {3, 4, 7, 6} to {3, 4, 4, 6}:
    // point 4 follows itself.
    t.b.polys[3].loops[2] = t.b.polys[3].loops[1];
    std::string log;
    EXPECT_EQ(-1, fk_topology(t, &log));
    EXPECT_NE(std::string::npos, log.find("Sorting error - facet 3 uses point"));
}

// A triangle's stored normal: reversed is corrected, a wrong length is
// normalised, a vanishing one fails.
TEST(FsolChecks, TriangleNormalsAreCorrectedOrRefused)
{
    set_default_translator_options();
    // The triangle below runs anticlockwise seen from +z, so its true normal is (0, 0, 1). z is
    // the stored component expected after the check, which corrects the normal in place; the
    // refused one keeps its 1e-7.
    struct {
        double normal[3];
        int result;
        const char *message;
        double z;
    } cases[] = {{{0, 0, -1}, 0, "Warning only - normal corrected", 1.0},
                 {{0, 0, 1.001}, 0, "Magnitude correction performed", 1.0},
                 {{0, 0, 1e-7}, -1, "Error on facet 0 = normal magnitude", 1e-7},
                 {{0, 0, 1}, 0, nullptr, 1.0}};
    for (const auto &c : cases) {
        fsol_test_build t;
        t.point(0, 0, 0);
        t.point(1, 0, 0);
        t.point(0, 1, 0);
        t.facet({{0, 1, 2}}, c.normal);
        int r = -2;
        std::string log = prep_run_logged([&] { r = check_fsol_facets(&t.b); });
        EXPECT_EQ(c.result, r) << log;
        // Without a message the log must be empty: a correct normal passes silently.
        if (c.message)
            EXPECT_NE(std::string::npos, log.find(c.message)) << log;
        else
            EXPECT_EQ("", log);
        EXPECT_NEAR(c.z, t.b.polys[0].normal[2], 1e-12);
    }
}

// A quadrilateral 2e-5 off its plane: too far for an inch model, within
// a millimetre model's tolerance.
TEST(FsolChecks, PlanarityToleranceFollowsTheUnits)
{
    for (double units : {25.4, 1.0}) {
        // The defaults are set again on each pass, before units_factor, so that nothing carries
        // over from the pass before.
        set_default_translator_options();
        translator_options.units_factor = units;
        fsol_test_build t;
        t.point(0, 0, 0);
        t.point(1, 0, 0);
        t.point(1, 1, 2e-5);
        t.point(0, 1, 0);
        const double n[3] = {0, 0, 1};
        t.facet({{0, 1, 2, 3}}, n);
        int r = -2;
        std::string log = prep_run_logged([&] { r = check_fsol_facets(&t.b); });
        // With 25.4 the point 2e-5 above z = 0 is refused and named in the log; with 1.0 the same
        // facet passes.
        EXPECT_EQ(units == 25.4 ? -1 : 0, r) << log;
        EXPECT_EQ(units == 25.4, log.find("non planar point") != std::string::npos);
    }
}

TEST(FsolChecks, CrossedAndClockwiseFacetsFail)
{
    set_default_translator_options();
    const double n[3] = {0, 0, 1};
    // In turn: 0, 1, 3, 2 crosses itself at (2, 2); the outer loop runs clockwise; the hole runs
    // anticlockwise like the outer loop; the hole runs the opposite way and passes.
    struct {
        std::vector<std::vector<int>> loops;
        const char *message;
    } cases[] = {{{{0, 1, 3, 2}}, "boundary self intersection"},
                 {{{0, 3, 2, 1}}, " = clockwise circulation"},
                 {{{0, 1, 2, 3}, {4, 5, 6}}, "loop 1  = clockwise circulation"},
                 {{{0, 1, 2, 3}, {4, 6, 5}}, nullptr}};
    for (const auto &c : cases) {
        fsol_test_build t;
        // Points 0 to 3 are a square of side 4, points 4 to 6 a triangle inside it, both
        // anticlockwise in id order.
        for (auto p : {std::array<double, 2>{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {3, 1}, {2, 3}})
            t.point(p[0], p[1], 0);
        t.facet(c.loops, n);
        int r = -2;
        std::string log = prep_run_logged([&] { r = check_fsol_facets(&t.b); });
        EXPECT_EQ(c.message ? -1 : 0, r) << log;
        if (c.message) {
            EXPECT_NE(std::string::npos, log.find(c.message)) << log;
        }
    }
}

TEST(FsolChecks, TooBigSolidsFailAndCountTheirEdges)
{
    set_default_translator_options();
    {
        fsol_test_build t;
        t.b.npts = 40000;  // only counted: the size test comes first
        std::string log;
        EXPECT_EQ(-1, fk_topology(t, &log));
        EXPECT_NE(std::string::npos, log.find("Solid is too big"));
        EXPECT_EQ(40000, t.b.npts);
    }
    {
        fsol_test_build t;
        t.cube();
        // 35,000 pairs of edges in one polygon of 70,000 points.
        std::vector<int> big(70000 - 36, 0);
        // The ids cycle through the cube's eight points, so no point follows itself, not even at
        // the closing edge from 3 to 0. The 69,964 edges here and the triangles' 36 make 70,000.
        for (size_t k = 0; k < big.size(); k++)
            big[k] = int(k % 8);
        const double n[3] = {0, 0, 1};
        t.facet({big}, n);
        t.b.npts = 30000;
        std::string log;
        EXPECT_EQ(-1, fk_topology(t, &log));
        EXPECT_NE(std::string::npos, log.find("  -  30000 points, 13 facets, 35000 edges"));
        // Refused for its edges, the solid comes back with npts raised to one more than the 35,000
        // edges, whereas the 40,000 points above were left as they were.
        EXPECT_EQ(35001, t.b.npts);
        // The store holds only the cube's eight points, so the true count is put back before it is
        // freed.
        t.b.npts = 8;
    }
}

}  // namespace
