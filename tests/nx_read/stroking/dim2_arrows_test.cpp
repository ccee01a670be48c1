// Arrows as terminator symbols: which graphic an arrow is linked to and at
// which end, and the symbol each arrow form and preference gives.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/dim2_arrows.h"
#include "nx_read/stroking/leader_graphics.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {

class Dim2ArrowsTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        d_ = create_dimension2(0);
        d_->sub_type = 5;
        drf_mpi(p_, 1) = 3;
        drf_mpi(p_, 40) = 1;
        drf_mpi(p_, 48) = 6;
        drf_mpr(p_, 6) = 3.0;
        drf_mpr(p_, 28) = 30.0;
    }
    void TearDown() override
    {
        free_dimension2(&d_);
        NxReadTest::TearDown();
    }
    int line(double x1, double y1, double x2, double y2)
    {
        const int i = reserve_dim2_graphics(d_, 1, "test");
        set_dim2_line(d_->graphics[i], 0, x1, y1, x2, y2);
        return i;
    }
    int arc(double cx, double cy, double r, double a0, double a1)
    {
        const int i = reserve_dim2_graphics(d_, 1, "test");
        set_dim2_arc(d_->graphics[i], 0, cx, cy, r, a0, a1);
        return i;
    }
    const dim2_term_symbol &arrow(double x, double y, int form = 1, double angle = 0)
    {
        const double at[2] = {x, y};
        add_dim2_arrow_symbol(d_, form, at, angle, p_.mpi, p_.mpr);
        return *d_->term_symbols[d_->nsymbols - 1];
    }
    dimension2 *d_ = nullptr;
    nx_drf_prefs p_ = {};
};

// Where an arrow lies decides its graphic and location: on an end, one
// arrow size (3 units) from it (lines only), on the interior, on nothing.
TEST_F(Dim2ArrowsTest, ArrowsLinkToTheGraphicTheyEnd)
{
    struct row {
        double x, y;
        int graphic, location;
    };
    // Graphic 0 a line (0,0)-(20,0), 1 an arc of radius 5 about (50,0)
    // from 0 to pi/2, 2 a line (0,40)-(6,40) whose midpoint lies one arrow
    // size from both ends.
    const row rows[] = {
        {20, 0, 0, 2}, {0, 0, 0, 1},    {23, 0, 0, 2}, {10, 0, 0, 0},   {55, 0, 1, 1},
        {50, 5, 1, 2}, {58, 10, -1, 0}, {3, 40, 2, 2}, {30, 30, -1, 0}, {53.5355339059327, 3.5355339059327, 1, 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << " " << r.y);
        free_dimension2(&d_);
        d_ = create_dimension2(0);
        line(0, 0, 20, 0);
        arc(50, 0, 5, 0, QX_HALF_PI);
        line(0, 40, 6, 40);
        const dim2_term_symbol &s = arrow(r.x, r.y);
        EXPECT_EQ(r.graphic, s.assoc_graphics);
        EXPECT_EQ(r.location, s.location);
        EXPECT_EQ(-1, d_->sub_type);
        for (int g = 0; g < d_->ngraphics; g++)
            EXPECT_EQ(g == r.graphic ? 1 : 0, d_->graphics[g]->nsymbols) << g;
        if (r.graphic >= 0) {
            EXPECT_EQ(0, d_->graphics[r.graphic]->term_symbols[0]);
        }
    }
}

// The first graphic in record order wins, however the ends are found.
TEST_F(Dim2ArrowsTest, FirstGraphicInRecordOrderWins)
{
    line(100, 0, 10, 0);
    line(10, 0, 10, 50);
    line(7, 0, -20, 0);  // its end 3 units (one arrow size) off
    EXPECT_EQ(0, arrow(10, 0).assoc_graphics);
    EXPECT_EQ(2, arrow(10, 0).location);
}

// Where an extension line meets the dimension line the arrow ends the line
// it runs along, whichever comes first; when none runs along it, the first.
TEST_F(Dim2ArrowsTest, ArrowEndsTheLineItRunsAlong)
{
    line(60, 20, 60, 30);  // extension
    line(90, 20, 90, 30);  // extension
    line(60, 30, 90, 30);  // dimension line
    const dim2_term_symbol &left = arrow(60, 30, 1, QX_PI);
    EXPECT_EQ(2, left.assoc_graphics);
    EXPECT_EQ(1, left.location);
    const dim2_term_symbol &right = arrow(90, 30, 1, 0);
    EXPECT_EQ(2, right.assoc_graphics);
    EXPECT_EQ(2, right.location);
    const dim2_term_symbol &across = arrow(90, 30, 1, QX_HALF_PI);
    EXPECT_EQ(1, across.assoc_graphics);
    const dim2_term_symbol &slanted = arrow(60, 30, 1, 1.0);
    EXPECT_EQ(0, slanted.assoc_graphics);
    EXPECT_EQ(2, slanted.location);
}

// The symbol's fields from the preferences; form 8 adds nothing.
TEST_F(Dim2ArrowsTest, SymbolFieldsFollowThePreferences)
{
    line(0, 0, 20, 0);
    const dim2_term_symbol &s = arrow(20, 0, 1, QX_HALF_PI);
    EXPECT_NEAR(1.6077, s.diam, 1e-4);  // 2 x 3 x tan(15 degrees), units
    EXPECT_DOUBLE_EQ(3.0, s.length);
    EXPECT_NEAR(90.0, s.angle, 1e-12);
    EXPECT_EQ(1, s.symbol_in);
    EXPECT_EQ(get_ug_colour_rgb(6), s.colour);
    EXPECT_EQ(get_ug_colour_rgb(6), s.int_colour);
    EXPECT_EQ('y', s.visible);
    EXPECT_EQ(-1.0, s.line_width);
    EXPECT_DOUBLE_EQ(20, s.position.x);
    EXPECT_EQ(0, s.ngraphics);
    d_->sub_type = 5;
    const double at[2] = {0, 0};
    add_dim2_arrow_symbol(d_, 8, at, 0, p_.mpi, p_.mpr);
    EXPECT_EQ(1, d_->nsymbols);
    EXPECT_EQ(5, d_->sub_type);
}

// Each arrow form gives its kind; MPI[40] fills or empties arrows, dots
// and triangles.
TEST_F(Dim2ArrowsTest, ArrowFormsGiveTheirKinds)
{
    struct row {
        int form, filled, type, sub_type;
    };
    const row rows[] = {{1, 2, 1, 2}, {1, 1, 1, 3}, {2, 1, 1, 1}, {3, 1, 7, 0}, {4, 1, 3, 3},
                        {4, 2, 3, 0}, {5, 1, 4, 0}, {6, 1, 6, 0}, {7, 1, 5, 3}, {7, 2, 5, 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.form * 10 + r.filled);
        drf_mpi(p_, 40) = r.filled;
        const dim2_term_symbol &s = arrow(0, 0, r.form);
        EXPECT_EQ(r.type, s.type);
        EXPECT_EQ(r.sub_type, s.sub_type);
    }
}

// Through one index kept over a walk, arrows arriving between graphics find
// the graphics made before them, as a fresh look would.
TEST_F(Dim2ArrowsTest, IndexFollowsGraphicsAppendedBetweenArrows)
{
    dim2_end_index *index = create_dim2_end_index();
    ASSERT_NE(nullptr, index);
    const double a[2] = {20, 0}, b[2] = {0, 40};
    line(0, 0, 20, 0);
    add_dim2_arrow_symbol_indexed(index, d_, 1, a, 0, p_.mpi, p_.mpr);
    line(0, 40, 0, 80);
    add_dim2_arrow_symbol_indexed(index, d_, 1, b, 0, p_.mpi, p_.mpr);
    free_dim2_end_index(&index);
    ASSERT_EQ(2, d_->nsymbols);
    EXPECT_EQ(0, d_->term_symbols[0]->assoc_graphics);
    EXPECT_EQ(1, d_->term_symbols[1]->assoc_graphics);
    EXPECT_EQ(1, d_->term_symbols[1]->location);
}

}  // namespace
