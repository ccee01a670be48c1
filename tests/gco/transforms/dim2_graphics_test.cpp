// Rotations about z, the graphics of DIMENSION2 records (rotation, length,
// centre of gravity), their extents attribute, and the scaling of NX
// expression strings.
#include "gco/transforms/dim2_graphics.h"
#include "gco/transforms/expression_scaling.h"
#include "geometry/entity_ops/vector_matrix.h"

#include "gco/store/attributes.h"

#include "tests/gco/capture.h"
#include "tests/gco/transforms/dim2_fixtures.h"
#include "tests/gco/transforms/transform_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// Checks the helpers that turn, measure and scale drafting data: z rotation angles, the graphics
// of a dimension, its extents attribute and expression strings. Each test builds its records by
// hand, calls one or two functions and compares against values worked out from simple geometry.
// Most records go into an XfStore and are addressed by the index that add returns, which is also
// the index the log messages quote. A ProgressCapture has to exist before the call whose messages
// are checked.
const double k_xf_pi = 3.141592653589793;
}  // namespace

// The angle is that of the matrix read on column vectors: for the matrix
// that turns row vectors by a it is -a, in every quadrant.
TEST(XfZRotation, AngleOfTheRotationMatrixAcrossTheCircle)
{
    // The angle starts at 1.0 so that the 0.0 expected for the identity must have been written by
    // the call.
    double R[9], angle = 1.0;
    util_identity_matrix3(R);
    EXPECT_EQ(util_matrix_z_rotation_angle(R, &angle), 0);
    EXPECT_DOUBLE_EQ(angle, 0.0);
    // The sign flips here: a matrix built for -0.5 reads back as +0.5.
    make_rotation_matrix_z(-0.5, R);
    util_matrix_z_rotation_angle(R, &angle);
    EXPECT_NEAR(angle, 0.5, 1e-15);
    // Steps of 1.8 degrees run from just above -pi up to pi itself, so the half turn is met once,
    // at its positive end.
    for (int i = -99; i <= 100; i++) {
        double a = k_xf_pi * i / 100.0;
        make_rotation_matrix_z(a, R);
        util_matrix_z_rotation_angle(R, &angle);
        // The slack of 1e-12 on both bounds lets rounding at the half turn give either -pi or pi.
        EXPECT_GT(angle, -k_xf_pi - 1e-12) << a;
        EXPECT_LE(angle, k_xf_pi + 1e-12) << a;
        // The remainder takes out whole turns. For a = pi an answer of -pi sums to 0 and an answer
        // of pi sums to 2 pi, and both pass.
        EXPECT_NEAR(std::remainder(angle + a, 2.0 * k_xf_pi), 0.0, 1e-12) << a;
    }
}

TEST(XfZRotation, PointsAndDirectionsTurn)
{
    double R[9];
    // A quarter turn takes (1, 0, 4) to (0, 1, 4). The cosine of pi/2 is not exactly 0 in doubles,
    // hence the tolerance on x and y, while z must come back exact.
    make_rotation_matrix_z(k_xf_pi / 2.0, R);
    double p[3] = {1.0, 0.0, 4.0};
    EXPECT_EQ(rotate_point_by_matrix3(R, p), 0);
    EXPECT_NEAR(p[0], 0.0, 1e-15);
    EXPECT_NEAR(p[1], 1.0, 1e-15);
    EXPECT_DOUBLE_EQ(p[2], 4.0);
    // A null point is refused with -1.
    EXPECT_EQ(rotate_point_by_matrix3(R, nullptr), -1);
    EXPECT_NEAR(rotate_angle_deg(R, 0.0), 90.0, 1e-12);
    // The result is wrapped to start again at 360: 270 + 90 must give 0 and not 360, and 300 + 90
    // gives 30. The exact comparison also rules out a tiny rounding residue.
    EXPECT_EQ(rotate_angle_deg(R, 270.0), 0.0);
    EXPECT_NEAR(rotate_angle_deg(R, 300.0), 30.0, 1e-12);
    util_identity_matrix3(R);
    // Without any turn a negative angle is still brought into the positive range, -45 becoming
    // 315.
    EXPECT_NEAR(rotate_angle_deg(R, -45.0), 315.0, 1e-12);
}

TEST(XfDim2Graphics, RotationKeepsEachArcsSpan)
{
    // This record never enters a store, so the test releases it itself at the end, together with
    // the graphics it owns.
    dimension2 *d = create_dimension2(-1);
    xf_dim2_add_graphic(d, xf_dim2_line(1, 0, 2, 0));
    xf_dim2_add_graphic(d, xf_dim2_arc(1, 0, 1, 0.0, 2.0 * k_xf_pi));
    // These limits are chosen so that after 90 degrees the start, 290, stays below a full turn
    // while the end, 390, passes it. Wrapping each limit on its own would then change the span
    // from 100 degrees to -260.
    const double a200 = 200.0 * k_xf_pi / 180.0, a300 = 300.0 * k_xf_pi / 180.0;
    xf_dim2_add_graphic(d, xf_dim2_arc(0, 0, 1, a200, a300));
    // The 7 names no real curve. The item is only there to be reported and passed over.
    xf_dim2_add_graphic(d, xf_dim2_other(DIM2_PCURVE, 7));
    ProgressCapture log;
    EXPECT_EQ(rotate_dim2_graphics(d, 0, k_xf_pi / 2.0), 0);
    // A reference into the record, so the check after the second rotation reads the current values
    // and not a copy.
    const dim2_line &l = d->graphics[0]->dim_graphics.dim_line;
    EXPECT_NEAR(l.start.x, 0.0, 1e-15);
    EXPECT_NEAR(l.start.y, 1.0, 1e-15);
    EXPECT_NEAR(l.end.y, 2.0, 1e-15);
    const dim2_arc &full = d->graphics[1]->dim_graphics.dim_arc;
    EXPECT_NEAR(full.origin.y, 1.0, 1e-15);
    EXPECT_NEAR(full.start_angle, k_xf_pi / 2.0, 1e-12);
    // The full circle becomes pi/2 to 5 pi/2. If the end were wrapped as well, both limits would
    // meet and the circle would shrink to nothing.
    EXPECT_NEAR(full.end_angle, k_xf_pi / 2.0 + 2.0 * k_xf_pi, 1e-12);
    // 200..300 degrees turned by 90 is 290..390, not 290..30.
    const dim2_arc &part = d->graphics[2]->dim_graphics.dim_arc;
    EXPECT_NEAR(part.start_angle, 290.0 * k_xf_pi / 180.0, 1e-12);
    EXPECT_NEAR(part.end_angle, 390.0 * k_xf_pi / 180.0, 1e-12);
    EXPECT_NE(log.text().find("INFO : Unsupported dim2 graphics sub_type (3) for rotation\n"), std::string::npos);
    // From item 3 on only: the line stays where it is now.
    EXPECT_EQ(rotate_dim2_graphics(d, 3, 1.0), 0);
    EXPECT_NEAR(l.start.y, 1.0, 1e-15);
    // A first item beyond the four in the record is no error: nothing turns and the result is 0.
    EXPECT_EQ(rotate_dim2_graphics(d, 9, 1.0), 0);
    free_dimension2(&d);
}

TEST(XfDim2Graphics, ArcCentroidAndItsLimits)
{
    XfStore st;
    const double origin[3] = {0, 0, 0};
    // For an arc of radius r and half span h the centroid lies r sin(h) / h from the centre, along
    // the middle direction. Here h = pi/4 gives 0.9003 at 45 degrees, so x and y are both 2/pi =
    // 0.6366.
    int q = st.add(CONIC, create_conic(200, origin, 1.0, 0.0, k_xf_pi / 2.0, xf_identity_orient()));
    double p[3] = {9, 9, 9};
    ASSERT_EQ(calc_dim2_graphic_centroid(st.e(), q, p), 0);
    EXPECT_NEAR(p[0], 0.6366, 1e-4);
    EXPECT_NEAR(p[1], 0.6366, 1e-4);
    EXPECT_NEAR(p[0], 2.0 / k_xf_pi, 1e-15);
    // A span of nothing is its own point, not a division by zero.
    int z = st.add(CONIC, create_conic(200, origin, 2.0, 0.5, 0.5, xf_identity_orient()));
    ASSERT_EQ(calc_dim2_graphic_centroid(st.e(), z, p), 0);
    EXPECT_NEAR(p[0], 2.0 * std::cos(0.5), 1e-15);
    EXPECT_NEAR(p[1], 2.0 * std::sin(0.5), 1e-15);
    int e = st.add(CONIC, create_conic(204, origin, 0.0, 2.0, 1.0, 0.0, 1.0, xf_identity_orient()));
    ProgressCapture log;
    // This conic is refused with -1 and a message, unlike the arcs above.
    EXPECT_EQ(calc_dim2_graphic_centroid(st.e(), e, p), -1);
    EXPECT_NE(log.text().find("INFO : conic type '101' not supported\n"), std::string::npos);
    // The centroid of the string from (0, 0) to (4, 2) is its midpoint (2, 1).
    int s = st.add(STRING, create_string(302, 0.0, 0.0, 0.0, 4.0, 2.0, 0.0, 304));
    ASSERT_EQ(calc_dim2_graphic_centroid(st.e(), s, p), 0);
    EXPECT_DOUBLE_EQ(p[0], 2.0);
    EXPECT_DOUBLE_EQ(p[1], 1.0);
    int pt = st.add(POINT, create_point(100, 1.0, 1.0, 1.0));
    // A point entity gives 0 but leaves p as it was, so the return value alone does not tell
    // whether p was written.
    p[0] = 7.0;
    EXPECT_EQ(calc_dim2_graphic_centroid(st.e(), pt, p), 0);
    EXPECT_DOUBLE_EQ(p[0], 7.0);
}

TEST(XfDim2Graphics, TotalLengthAndCentreOfGravity)
{
    XfStore st;
    dimension2 *d = create_dimension2(-1);
    xf_dim2_add_graphic(d, xf_dim2_line(0, 0, 4, 0));
    xf_dim2_add_graphic(d, xf_dim2_arc(0, 0, 1, 0.0, k_xf_pi / 2.0));
    // Items 2 and 3 are of kinds that are not measured. They are logged with their position and
    // type, and add neither length nor weight.
    xf_dim2_add_graphic(d, xf_dim2_other(DIM2_CONIC, 3));
    xf_dim2_add_graphic(d, xf_dim2_other(17, 3));
    // The block has the identity frame, so its z of 5 becomes the z of the centre unchanged.
    xf_dim2_add_text(d, 0, 0, 5.0);
    int id = st.add(DIMENSION2, d);
    ProgressCapture log;
    double length = 0.0, cog[3];
    ASSERT_EQ(get_dim2_total_graphics_length(st.e(), id, &length, cog), 0);
    const double arc = k_xf_pi / 2.0, total = 4.0 + arc;
    EXPECT_NEAR(length, total, 1e-12);
    // Each item counts by its length. The line gives 2 * 4 = 8 in x and the arc (2/pi)(pi/2) = 1
    // in both x and y, so the centre is 9/5.571 = 1.616 and 1/5.571 = 0.180.
    EXPECT_NEAR(cog[0], (2.0 * 4.0 + (2.0 / k_xf_pi) * arc) / total, 1e-12);
    EXPECT_NEAR(cog[1], ((2.0 / k_xf_pi) * arc) / total, 1e-12);
    EXPECT_DOUBLE_EQ(cog[2], 5.0);
    std::string out = log.text();
    EXPECT_NE(out.find("ERROR: Unsupported dim2 (0) PMI graphics type 2 (type=2)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR: Unknown dim2 (0) graphics type 3 (type=17)\n"), std::string::npos);

    int empty = st.add(DIMENSION2, create_dimension2(-1));
    EXPECT_EQ(get_dim2_total_graphics_length(st.e(), empty, &length, cog), -1);
    // The failed call still resets the length, which held the total of the dimension before.
    EXPECT_DOUBLE_EQ(length, 0.0);
    EXPECT_NE(log.text().find("INFO : No graphics for dim 1 (he_id=101)\n"), std::string::npos);
    int pt = st.add(POINT, create_point(-1));
    EXPECT_EQ(get_dim2_total_graphics_length(st.e(), pt, &length, cog), -1);
    EXPECT_NE(log.text().find("ERROR: Gco id 2 is not a dim2 (get_dim2_total_graphics_length)\n"), std::string::npos);
}

TEST(XfDim2Graphics, ExtentsAttributeIsReplacedNotAdded)
{
    XfStore st;
    int id = st.add(DIMENSION2, create_dimension2(-1));
    const double a[8] = {0, 0, 1, 0, 1, 1, 0, 1}, b[8] = {2, 2, 3, 2, 3, 3, 2, 3};
    ASSERT_EQ(put_dim_extents_attr(st.e(), id, a), 0);
    ASSERT_EQ(put_dim_extents_attr(st.e(), id, b), 0);
    const attributes *list = st.e()[id].attributes;
    // One item after two calls shows that the second replaced the first, and the values below must
    // be those of b.
    ASSERT_EQ(list->count, 1);
    const Gco_attribute &item = list->items[0];
    EXPECT_EQ(item.code, 444445);
    EXPECT_EQ(item.flag, 'k');
    EXPECT_STREQ(item.name, "QX_ATTR_DIM_EXTENTS");
    EXPECT_EQ(item.type, 'd');
    ASSERT_EQ(item.count, 8);
    for (int i = 0; i < 8; i++)
        EXPECT_DOUBLE_EQ(item.values[i].d, b[i]);
}

// One row of the table. The value matters only where the expression is empty or null: it is then
// multiplied by the factor and printed, so 3 and 2 give "6".
struct XfExpressionCase {
    const char *expression;
    double value, factor;
    const char *want;
};

class XfExpressionScaling : public testing::TestWithParam<XfExpressionCase> {};

TEST_P(XfExpressionScaling, GivesTheScaledFormula)
{
    const XfExpressionCase &c = GetParam();
    // The result is a C heap string that the caller releases with free.
    char *got = scale_expression_string(c.expression, c.value, c.factor);
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got, c.want) << (c.expression ? c.expression : "(null)");
    free(got);
}

// A closing factor that cancels the new one is dropped, as in "len*0.5" by 2. It must end there:
// "x*-12", "x*-1.5" and "len*0.55" only begin like a cancelling factor, so they are wrapped in
// brackets and multiplied. With a name before an equals sign the result refers to the name,
// "p1*2", unless the right side cancels, where "d=w*0.5" gives "w".
INSTANTIATE_TEST_SUITE_P(
    Table, XfExpressionScaling,
    testing::Values(XfExpressionCase{"len*0.5", 0.0, 2.0, "len"}, XfExpressionCase{"p1=10", 0.0, 2.0, "p1*2"},
                    XfExpressionCase{"a+b", 0.0, 25.4, "(a+b)*25.4"}, XfExpressionCase{"x*-1", 0.0, -1.0, "x"},
                    XfExpressionCase{"x*-12", 0.0, -1.0, "(x*-12)*-1"},
                    XfExpressionCase{"x*-1.5", 0.0, -1.0, "(x*-1.5)*-1"},
                    XfExpressionCase{"x*-1,y", 0.0, -1.0, "(x*-1,y)*-1"}, XfExpressionCase{"", 3.0, 2.0, "6"},
                    XfExpressionCase{nullptr, 1.5, 2.0, "3"}, XfExpressionCase{"len*0.55", 0.0, 2.0, "(len*0.55)*2"},
                    XfExpressionCase{"a**0.5+b*0.5", 0.0, 2.0, "a**0.5+b"}, XfExpressionCase{"d=w*0.5", 0.0, 2.0, "w"},
                    XfExpressionCase{"d=w", 0.0, -1.0, "d*-1"},
                    XfExpressionCase{"w", 0.0, 1.0 / 25.4, "(w)*0.03937007874015748"}));

// NX parts carry expressions of any length: no fixed buffer cuts them.
TEST(XfExpressionScalingLong, ExpressionsLongerThanAnyBuffer)
{
    // The three forms of result are each tried at length: the cancelled factor, the name alone and
    // the bracketed expression.
    std::string longer(2000, 'a');
    longer += "*0.5";
    char *got = scale_expression_string(longer.c_str(), 0.0, 2.0);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::string(got), std::string(2000, 'a'));
    free(got);
    std::string named = "n=" + std::string(600, 'b');
    got = scale_expression_string(named.c_str(), 0.0, 3.0);
    // The 600 characters on the right do not appear in the result, since the name stands for them.
    EXPECT_EQ(std::string(got), "n*3");
    free(got);
    got = scale_expression_string(std::string(700, 'c').c_str(), 0.0, 3.0);
    EXPECT_EQ(std::string(got), "(" + std::string(700, 'c') + ")*3");
    free(got);
}
