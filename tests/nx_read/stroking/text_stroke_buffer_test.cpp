// The pen buffer of rendered drafting texts: what the callbacks store, how
// the buffer grows and what its traces say.
#include "tests/nx_read/nx_read_fixture.h"

#include "nx_read/stroking/text_stroke_buffer.h"

namespace {

// Drives the pen buffer through pen_callback_table, the way a text renderer would, and then looks
// straight into the buffer's arrays. Moves and draws go into one list of points with a pen value
// each, arcs into a second list with its own count and capacity. The helpers wrap one callback
// each and hide its unused arguments.
class TextStrokeBufferTest : public NxReadTest {
protected:
    void TearDown() override
    {
        // The last test arrives with buffer_ already null, so the free function has to accept a
        // pointer to null.
        free_text_stroke_buffer(&buffer_);
        NxReadTest::TearDown();
    }
    void move(double x, double y)
    {
        double p[3] = {x, y, 0};
        // Starts at 1 so that the check below proves the callback cleared it.
        char flag = 1;
        pen_callback_table.set_to_position(p, buffer_, 0, &flag);
        EXPECT_EQ(0, flag);
    }
    void draw(double x, double y)
    {
        double p[3] = {x, y, 0};
        char flag = 1;
        pen_callback_table.draw_to_position(p, 0, 0, buffer_, 0, &flag);
        EXPECT_EQ(0, flag);
    }
    void arc(double cx)
    {
        double c[3] = {cx, 0, 0};
        pen_callback_table.draw_arc(c, 1, 0, 3.14, buffer_);
    }
    // Made when the fixture is constructed, before SetUp and before a test sets its environment;
    // each test gets its own buffer.
    pen_data *buffer_ = create_text_stroke_buffer();
};

TEST_F(TextStrokeBufferTest, AMoveAndThreeDrawsKeepTheirPensAndOrder)
{
    ASSERT_NE(nullptr, buffer_);
    move(0, 0), draw(1, 0), draw(1, 1), draw(0, 1);
    ASSERT_EQ(4, buffer_->line.n);
    // A move stores pen 0 and a draw pen 1, in the order of the calls.
    const int pens[] = {0, 1, 1, 1};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(pens[i], buffer_->line.pen[i]);
    EXPECT_EQ(1.0, buffer_->line.loc[2][1]);
    EXPECT_EQ(0, buffer_->arc.n);
    EXPECT_EQ(nullptr, pen_callback_table.unused_slot);
}

TEST_F(TextStrokeBufferTest, GrowsPastFiveHundredPointsAndAHundredArcsWithItsTraces)
{
    env("QXL_DEBUG", "1");
    // Fills both lists exactly to their first capacity, 500 points and 100 arcs, which must not
    // yet cause growth.
    for (int i = 0; i < 500; i++)
        move(i, 0);
    for (int i = 0; i < 100; i++)
        arc(i);
    EXPECT_EQ(500, buffer_->line.alloc);
    EXPECT_EQ(100, buffer_->arc.alloc);
    EXPECT_FALSE(logged("re-alloc"));
    // Point 501 and arc 101 are the first that do not fit, and each list doubles: 500 to 1000 and
    // 100 to 200.
    draw(500, 0);
    arc(100);
    EXPECT_EQ(1000, buffer_->line.alloc);
    EXPECT_EQ(200, buffer_->arc.alloc);
    EXPECT_EQ(501, buffer_->line.n);
    EXPECT_EQ(101, buffer_->arc.n);
    // The last point stored before the growth must survive it, and the first arc after it must
    // land at index 100.
    EXPECT_EQ(499.0, buffer_->line.loc[499][0]);
    EXPECT_EQ(100.0, buffer_->arc.centre[100][0]);
    EXPECT_TRUE(logged("re-alloc pen_data->line.loc\n"));
    EXPECT_TRUE(logged("re-alloc pen_data->arc.centre\n"));
    // Moves are traced; draws only with the drafting-reader diagnostics.
    EXPECT_TRUE(logged("Set to position\n"));
    EXPECT_FALSE(logged("Draw to position\n"));
    translator_options.rddim_diags = 1;
    draw(0, 0);
    EXPECT_TRUE(logged("Draw to position\n0.000000 0.000000 0.000000\n"));
}

TEST_F(TextStrokeBufferTest, TheLastPushedOrientationStaysAndFreeingNullsThePointer)
{
    // The nine numbers are stored row by row: b[1] = 1 lands in orient[0][1] and b[3] = -1 in
    // orient[1][0]. Popping takes no buffer, so it has nothing to restore there.
    double a[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, b[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    pen_callback_table.push_orientation(a, buffer_);
    pen_callback_table.pop_orientation();
    pen_callback_table.push_orientation(b, buffer_);
    EXPECT_EQ(-1.0, buffer_->orient[1][0]);
    EXPECT_EQ(1.0, buffer_->orient[0][1]);
    EXPECT_EQ(0, free_text_stroke_buffer(&buffer_));
    EXPECT_EQ(nullptr, buffer_);
}

}  // namespace
