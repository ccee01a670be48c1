// Degree-1 NURBS made from the first section of a string and from two
// points: poles, weights, knots, origin, range and flags.
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"

#include <gtest/gtest.h>

// Builds degree-1 curves from the points of a string and from two end points, and checks the
// resulting pcurve field by field. The two builders place their poles differently: the string
// keeps its coordinates and a zero origin, while the line moves its first point into the origin.
// Both return 0 on success and hand over a curve the caller frees.
TEST(PolylinePcurves, StringSectionBecomesADegreeOneNurbs)
{
    const double points[9] = {0, 0, 0, 1, 2, 3, 4, 4, 4};
    string *s = create_string(301, 3, points, 304);
    ASSERT_NE(nullptr, s);
    pcurve *c = nullptr;
    ASSERT_EQ(0, string_to_pcurve(s, &c));
    ASSERT_NE(nullptr, c);
    EXPECT_EQ('n', c->form);
    EXPECT_EQ(1, c->degree);
    ASSERT_EQ(3, c->npoints);
    // Points have three numbers and poles four, hence the strides 3 and 4; the added weight is 1.
    // Knot i equals i, so the range ends at npoints - 1 = 2.
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(points[3 * i + k], c->points[4 * i + k]);
        EXPECT_EQ(1.0, c->points[4 * i + 3]);
        EXPECT_EQ(double(i), c->knots[i]);
    }
    EXPECT_EQ(0.0, c->trim_start);
    EXPECT_EQ(2.0, c->trim_end);
    EXPECT_EQ(0, c->trim);
    EXPECT_EQ(0, c->rational);
    EXPECT_EQ(0, c->iges_type);
    for (double o : c->origin)
        EXPECT_EQ(0.0, o);
    free_pcurve(&c);
    free_string(&s);
}

TEST(PolylinePcurves, NoSectionOrOnePointGivesNoCurve)
{
    string *empty = create_string(0);
    const double one[3] = {1, 1, 1};
    string *single = create_string(301, 1, one, 304);
    for (string *s : {static_cast<string *>(nullptr), empty, single}) {
        // A non-null dummy, so that the check for null shows the output being cleared on failure.
        pcurve *c = reinterpret_cast<pcurve *>(1);
        EXPECT_EQ(-1, string_to_pcurve(s, &c));
        EXPECT_EQ(nullptr, c);
    }
    free_string(&empty);
    free_string(&single);
}

TEST(PolylinePcurves, LineFromTheFirstPointToTheSecond)
{
    pcurve *c = nullptr;
    ASSERT_EQ(0, create_line_pcurve(1, 2, 3, 4, 6, 3, &c));
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(1, c->degree);
    ASSERT_EQ(2, c->npoints);
    // Poles relative to the first point: (4 - 1, 6 - 2, 3 - 3) = (3, 4, 0), each pole with weight
    // 1. The origin (1, 2, 3) must be added to get the true end point.
    const double poles[8] = {0, 0, 0, 1, 3, 4, 0, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(poles[i], c->points[i]) << i;
    EXPECT_EQ(1.0, c->origin[0]);
    EXPECT_EQ(2.0, c->origin[1]);
    EXPECT_EQ(3.0, c->origin[2]);
    EXPECT_EQ(0.0, c->knots[0]);
    EXPECT_EQ(1.0, c->knots[1]);
    // The line is marked with 1, where the curve made from a string has 0.
    EXPECT_EQ(1, c->iges_type);
    EXPECT_EQ(0.0, c->trim_start);
    EXPECT_EQ(1.0, c->trim_end);
    free_pcurve(&c);
}
