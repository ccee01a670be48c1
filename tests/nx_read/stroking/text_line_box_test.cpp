// The box of a drafting aid's first text line as NX strokes it.
#include "tests/nx_read/nx_read_fixture.h"

#include "nx_read/stroking/text_line_box.h"
#include "nx_read/stroking/text_stroke_buffer.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <vector>

namespace {

// Measures the length and height of a text's first line from the pen strokes that draw it. The
// tests of get_text_line0_box_size work on real objects, so SetUp starts the NX session and makes
// a part before note() can create anything in it. The last test needs none of these objects: it
// fills a pen buffer by hand and passes it to pen_points_box.
class TextLineBoxTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        // Set before the measuring calls because the first test looks for a DEBG trace in the log.
        translator_options.dev_debug = 1;
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("box.prt").c_str(), 1, &part_));
    }
    tag_t note(std::vector<std::string> rows)
    {
        std::vector<char *> text;
        // Taken by reference into rows, whose strings outlive the create call; pointers into loop
        // copies would dangle. For an empty row &r[0] is the terminating null, so it passes as an
        // empty C string.
        for (std::string &r : rows)
            text.push_back(&r[0]);
        double at[3] = {10, 20, 0};
        tag_t n = NULL_TAG;
        EXPECT_EQ(0, UF_DRF_create_note((int)text.size(), text.data(), at, 0, &n));
        return n;
    }
    tag_t part_ = NULL_TAG;
};

TEST_F(TextLineBoxTest, FirstLineOnlyIsMeasured)
{
    double one_l = 0, one_h = 0, two_l = 0, two_h = 0, wide_l = 0, wide_h = 0;
    ASSERT_EQ(0, get_text_line0_box_size(note({"I"}), &one_l, &one_h));
    EXPECT_GT(one_l, 0);
    EXPECT_GT(one_h, 0);
    // A second line below changes nothing; a longer first line is longer.
    ASSERT_EQ(0, get_text_line0_box_size(note({"I", "IIIIIIIIII"}), &two_l, &two_h));
    EXPECT_DOUBLE_EQ(one_l, two_l);
    EXPECT_DOUBLE_EQ(one_h, two_h);
    ASSERT_EQ(0, get_text_line0_box_size(note({"IIIIIIIIII"}), &wide_l, &wide_h));
    // Ten letters against one: a factor of 5 leaves room for the gaps between letters without
    // tying the test to a font's exact widths.
    EXPECT_GT(wide_l, 5 * one_l);
    EXPECT_TRUE(logged("DEBG : End get_text_line0_box_size [0]")) << progress();
}

TEST_F(TextLineBoxTest, NoTextOrAnEmptyFirstLineLeaveTheOutputs)
{
    // Values no measurement here would give, so that a write on the failing paths shows.
    double length = 7, height = 8;
    const double from[3] = {0, 0, 0}, to[3] = {1, 1, 0};
    UF_CURVE_line_t l{};
    for (int c = 0; c < 3; c++)
        l.start_point[c] = from[c], l.end_point[c] = to[c];
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    EXPECT_EQ(-1, get_text_line0_box_size(line, &length, &height));
    // An empty first line fails even though the second has text; the reader does not move on to
    // the next line.
    EXPECT_EQ(-1, get_text_line0_box_size(note({"", "AB"}), &length, &height));
    EXPECT_EQ(7, length);
    EXPECT_EQ(8, height);
    EXPECT_TRUE(logged("Error - unsupported draft aid text type")) << progress();
}

TEST_F(TextLineBoxTest, PenUpPointsWidenTheBoxArcsDoNot)
{
    pen_data *pen = create_text_stroke_buffer();
    ASSERT_NE(nullptr, pen);
    char flag = 0;
    // The points a and b span 2 by 1. Adding the pen-up point (5, -1) makes x run from 0 to 5 and
    // y from -1 to 1, so 5 by 2. The arc around (50, 50) would stretch the box far beyond that if
    // it counted.
    double a[3] = {0, 0, 0}, b[3] = {2, 1, 0}, up[3] = {5, -1, 0}, centre[3] = {50, 50, 0};
    pen_set_to_position(a, pen, 0, &flag);
    pen_draw_to_position(b, 0, 0, pen, 0, &flag);
    double length = 0, height = 0;
    ASSERT_EQ(0, pen_points_box(pen, &length, &height));
    EXPECT_EQ(2.0, length);
    EXPECT_EQ(1.0, height);
    // Added to the same buffer, so the second measurement covers the earlier points as well.
    pen_set_to_position(up, pen, 0, &flag);
    pen_draw_arc(centre, 20, 0, 6.28, pen);
    ASSERT_EQ(0, pen_points_box(pen, &length, &height));
    EXPECT_EQ(5.0, length);
    EXPECT_EQ(2.0, height);
    free_text_stroke_buffer(&pen);
    // Points on one horizontal line span no box.
    pen = create_text_stroke_buffer();
    // Both points have y = 3, so the height would be 0: the call returns -1 and leaves the 9s in
    // place.
    double c[3] = {0, 3, 0}, d[3] = {4, 3, 0};
    pen_set_to_position(c, pen, 0, &flag);
    pen_draw_to_position(d, 0, 0, pen, 0, &flag);
    length = height = 9;
    EXPECT_EQ(-1, pen_points_box(pen, &length, &height));
    EXPECT_EQ(9.0, length);
    free_text_stroke_buffer(&pen);
}

}  // namespace
