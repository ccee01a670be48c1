// Length and centre of gravity of a DIMENSION2's graphics.
#include "gco/transforms/dim2_total_graphics_length.h"

#include "tests/gco/attribute_store.h"
#include "tests/gco/capture.h"
#include "tests/gco/dim2_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// Pins down the length and centre of gravity computed from a dimension's graphics, from single
// items to a tilted text frame. Each test puts one dimension into a small store, calls the
// function by index and compares length, centre and return code. The centre is the mean of the
// item centres weighted by length, then carried through the text block's frame. Kinds that are not
// measured are logged and left out, and a call with nothing to measure returns -1.
TEST(Dim2GraphicsLength, LinesAndArcsWeightedByLength)
{
    const double pi = std::acos(-1.0);
    struct length_case {
        const char *what;
        std::vector<dim2_graphics *> graphics;
        double length;
        double x, y;
    } cases[] = {
        {"one line", {dim2fx_line(0, 0, 3, 4)}, 5.0, 1.5, 2.0},
        // A half circle of radius 2 about (1, 1): its centroid 4/pi above.
        {"half circle", {dim2fx_arc(1, 1, 2, 0, pi)}, 2 * pi, 1.0, 1.0 + 4.0 / pi},
        // Two lines of lengths 2 and 6: the centre lies a quarter of the way.
        {"two lines", {dim2fx_line(0, 0, 2, 0), dim2fx_line(0, 4, 6, 4)}, 8.0, 2.5, 3.0},
    };
    for (length_case &c : cases) {
        // A new store for each case lets the dimension sit at index 0 every time.
        Store s;
        dim2fx_put(s.e(), 0, dim2fx_dimension(1, {dim2fx_block({{49}})}, c.graphics));
        // The outputs start at -1, a value no case expects, so one left unwritten shows up.
        double length = -1, cog[3] = {-1, -1, -1};
        ASSERT_EQ(get_dim2_total_graphics_length(s.e(), 0, &length, cog), 0) << c.what;
        EXPECT_NEAR(length, c.length, 1e-12) << c.what;
        // For the two lines the midpoints are (1, 0) and (3, 4) with weights 2 and 6: x = (2 + 18)
        // / 8 = 2.5 and y = 24 / 8 = 3.
        EXPECT_NEAR(cog[0], c.x, 1e-12) << c.what;
        EXPECT_NEAR(cog[1], c.y, 1e-12) << c.what;
        EXPECT_NEAR(cog[2], 0.0, 1e-12) << c.what;
    }
}

TEST(Dim2GraphicsLength, TextPlacementBringsTheCentreIntoModelSpace)
{
    Store s;
    Gco_char_block2 *block = dim2fx_block({{49}});
    // The annotation plane is the model's XZ plane, 5 along its normal.
    block->origin[2] = 5.0;
    // The rows are multiplied with the column (x, y, z of the block). The line's midpoint (2, 2)
    // with z = 5 gives x = 2, y = 5 and z = -2.
    const double plane[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            block->orient[i][j] = plane[i][j];
    dim2fx_put(s.e(), 0, dim2fx_dimension(1, {block}, {dim2fx_line(0, 2, 4, 2)}));
    double length = 0, cog[3];
    ASSERT_EQ(get_dim2_total_graphics_length(s.e(), 0, &length, cog), 0);
    // The frame only turns, so the length stays that of the flat line.
    EXPECT_DOUBLE_EQ(length, 4.0);
    EXPECT_DOUBLE_EQ(cog[0], 2.0);
    EXPECT_DOUBLE_EQ(cog[1], 5.0);
    EXPECT_DOUBLE_EQ(cog[2], -2.0);
}

TEST(Dim2GraphicsLength, OtherKindsReportedAndSkipped)
{
    Store s;
    dim2fx_put(s.e(), 0,
               dim2fx_dimension(1, {dim2fx_block({{49}})},
                                {dim2fx_graphic(DIM2_CONIC), dim2fx_line(0, 0, 0, 2),
                                 dim2fx_graphic(9)}));
    ProgressCapture log;
    double length = 0, cog[3];
    ASSERT_EQ(get_dim2_total_graphics_length(s.e(), 0, &length, cog), 0);
    EXPECT_DOUBLE_EQ(length, 2.0);
    // The middle of the one line that counts. The skipped items do not pull the centre.
    EXPECT_DOUBLE_EQ(cog[1], 1.0);
    // The whole text is compared, so a further message or another order would fail.
    EXPECT_EQ(log.text(), "ERROR: Unsupported dim2 (0) PMI graphics type 0 (type=2)\n"
                          "ERROR: Unknown dim2 (0) graphics type 2 (type=9)\n");
}

TEST(Dim2GraphicsLength, NotADimensionOrNoGraphics)
{
    // Both entries start as points. Entry 1 is then made a dimension without graphics, and entry 0
    // stays a point.
    Store s(2, POINT);
    s.e()[1].he_id = 41;
    dim2fx_put(s.e(), 1, dim2fx_dimension(1, {dim2fx_block({{49}})}, {}));
    ProgressCapture log;
    double length = 7, cog[3] = {7, 7, 7};
    EXPECT_EQ(get_dim2_total_graphics_length(s.e(), 0, &length, cog), -1);
    // For a wrong entity no output is touched.
    EXPECT_EQ(length, 7);
    EXPECT_EQ(cog[0], 7);
    EXPECT_EQ(get_dim2_total_graphics_length(s.e(), 1, &length, cog), -1);
    // For a dimension without graphics the length is set to 0 but the centre is left alone, so the
    // centre means something only when the call returns 0.
    EXPECT_EQ(length, 0);
    EXPECT_EQ(cog[0], 7);
    EXPECT_EQ(log.text(), "ERROR: Gco id 0 is not a dim2 (get_dim2_total_graphics_length)\n"
                          "INFO : No graphics for dim 1 (he_id=41)\n");
}
