// Crossing tests on closed u,v polygons, their turning sense and the
// crossing point of two lines.
#include "brep/facets/polygon_tests.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PolygonTests, SelfCrossingsAreFoundAndTouchingIsNot)
{
    struct self_case {
        const char *what;
        std::vector<double> uv;
        int result, seg1, seg2;
    } cases[] = {
        {"square", {0, 0, 1, 0, 1, 1, 0, 1}, 0, 0, 0},
        {"bow tie", {0, 0, 1, 1, 1, 0, 0, 1}, -1, 0, 2},
        {"first crossing met before a later one", {0, 0, 2, 0, 2, 2, 1, -1, 0, 2}, -1, 0, 2},
        {"crossing through the closing segment", {0, 0, 2, 0, 2, 1, -1, 1, 1, 2}, -1, 2, 4},
        // Two triangles that meet at one repeated vertex only touch.
        {"touching at a vertex", {0, 0, 2, 0, 1, 1, 2, 2, 0, 2, 1, 1}, 0, 0, 0},
        // A vertex lying inside another segment is a crossing.
        {"vertex on a segment", {0, 0, 2, 0, 2, 2, 1, 0, 0, 2}, -1, 0, 2},
        {"triangle", {0, 0, 1, 0, 0, 1}, 0, 0, 0},
    };
    for (const self_case &c : cases) {
        int s1 = -7, s2 = -7;
        EXPECT_EQ(find_polygon_self_intersection(c.uv.data(), int(c.uv.size() / 2), &s1, &s2), c.result) << c.what;
        if (c.result) {
            EXPECT_EQ(s1, c.seg1) << c.what;
            EXPECT_EQ(s2, c.seg2) << c.what;
        }
    }
}

TEST(PolygonTests, TwoLoopsCrossOnlyThroughTheirInsides)
{
    const std::vector<double> square = {0, 0, 2, 0, 2, 2, 0, 2};
    const std::vector<double> inside = {0.5, 0.5, 1.5, 0.5, 1.5, 1.5, 0.5, 1.5};
    const std::vector<double> across = {1, 1, 3, 1, 3, 3, 1, 3};
    const std::vector<double> corner = {2, 2, 3, 2, 3, 3, 2, 3};  // shares one corner
    int s1 = 0, s2 = 0;
    EXPECT_EQ(find_polygons_intersection(square.data(), 4, inside.data(), 4, &s1, &s2), 0);
    EXPECT_EQ(find_polygons_intersection(square.data(), 4, corner.data(), 4, &s1, &s2), 0);
    ASSERT_EQ(find_polygons_intersection(square.data(), 4, across.data(), 4, &s1, &s2), -1);
    // Closing segments come first: the square's closing side and its bottom
    // miss; its right side (1, 2) crosses the other's bottom side (0, 1).
    EXPECT_EQ(s1, 1);
    EXPECT_EQ(s2, 0);
}

TEST(PolygonTests, TurningSense)
{
    const std::vector<double> anticlockwise = {0, 0, 1, 0, 1, 1, 0, 1};
    const std::vector<double> clockwise = {0, 0, 0, 1, 1, 1, 1, 0};
    EXPECT_EQ(check_polygon_rotation(anticlockwise.data(), 4), 0);
    EXPECT_EQ(check_polygon_rotation(clockwise.data(), 4), -1);
    EXPECT_EQ(check_polygon_rotation(anticlockwise.data(), 0), -1);
    EXPECT_EQ(check_polygon_rotation(nullptr, 4), -1);
}

TEST(PolygonTests, CrossingPointOfTwoLines)
{
    const double P0[3] = {0, 0, 0}, P1[3] = {4, 0, 0};
    const double P2[3] = {1, -1, 0}, P3[3] = {3, 3, 0};  // meets y = 0 at x = 1.5
    double out[3];
    ASSERT_EQ(calc_crossing_point(P0, P1, P2, P3, out), 0);
    EXPECT_NEAR(out[0], 1.5, 1e-12);
    EXPECT_NEAR(out[1], 0.0, 1e-12);
    // Skew lines: the point of the first line nearest the second.
    const double S2[3] = {2, -1, 5}, S3[3] = {2, 1, 5};
    ASSERT_EQ(calc_crossing_point(P0, P1, S2, S3, out), 0);
    EXPECT_NEAR(out[0], 2.0, 1e-12);
    const double Q2[3] = {0, 1, 0}, Q3[3] = {4, 1, 0};  // parallel
    out[0] = out[1] = out[2] = 9;
    EXPECT_EQ(calc_crossing_point(P0, P1, Q2, Q3, out), -1);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(calc_crossing_point(P0, P0, P2, P3, out), -1);
}
