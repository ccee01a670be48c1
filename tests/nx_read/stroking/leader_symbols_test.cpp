// Terminator symbols stroked into symbol graphics: how many items each kind
// gives, where their corners lie (closed forms worked out by hand below)
// and how arrowheads and triangles pull the leader they sit on back.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/leader_graphics.h"
#include "nx_read/stroking/leader_symbols.h"
#include "platform/os/math_constants.h"

#include <cmath>

namespace {

// Half the opening of an arrowhead, radians.
const double kArrowHeadHalfAngle = 0.2617995;

class LeaderSymbolsTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        d_ = create_dimension2(0);  // dim_type -1: not a dimension
        ASSERT_NE(nullptr, d_);
    }
    void TearDown() override
    {
        free_dimension2(&d_);
        NxReadTest::TearDown();
    }
    // A line item of the given type; its index.
    int line(int type, double x1, double y1, double x2, double y2)
    {
        const int i = reserve_dim2_graphics(d_, 1, "test");
        set_dim2_line(d_->graphics[i], type, x1, y1, x2, y2);
        return i;
    }
    // A symbol at (x, y) listed on item g; its index.
    int symbol(int g, int type, int sub_type, double x, double y, double angle_deg, double length, double diam)
    {
        const int s = reserve_dim2_symbol(d_, "test");
        dim2_term_symbol *t = d_->term_symbols[s];
        t->type = type, t->sub_type = sub_type, t->angle = angle_deg, t->length = length, t->diam = diam;
        t->position.x = x, t->position.y = y, t->assoc_graphics = g, t->location = 1;
        t->colour = 0xff0000, t->line_font = 2, t->line_density = 3, t->line_width = 0.35;
        list_symbol_on_graphic(d_->graphics[g], s);
        return s;
    }
    int stroke(int g)
    {
        int count = d_->ngraphics;
        EXPECT_EQ(0, stroke_dim2_leader_symbols(d_, &count, d_, g));
        EXPECT_EQ(d_->ngraphics, count);
        return count;
    }
    const dim2_line &L(int i) const { return d_->graphics[i]->dim_graphics.dim_line; }
    const dim2_arc &A(int i) const { return d_->graphics[i]->dim_graphics.dim_arc; }
    void expect_line(int i, double x1, double y1, double x2, double y2, double tol = 1e-12)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(DIM2_LINE, d_->graphics[i]->sub_type);
        EXPECT_NEAR(x1, L(i).start.x, tol);
        EXPECT_NEAR(y1, L(i).start.y, tol);
        EXPECT_NEAR(x2, L(i).end.x, tol);
        EXPECT_NEAR(y2, L(i).end.y, tol);
    }
    dimension2 *d_ = nullptr;
};

// One row per terminator symbol type 0 to 21, on a line from (0, 0) to
// (0, 10) whose start holds the symbol: the items each kind adds.
TEST_F(LeaderSymbolsTest, EachTerminatorKindAddsItsItemsOrSaysItIsUnsupported)
{
    struct row {
        int type, sub_type, items;
    };
    const row rows[] = {{0, 0, 0},  {1, 3, 12}, {2, 0, 2},  {3, 3, 10}, {4, 5, 3},  {5, 3, 12}, {6, 0, 0},  {7, 0, 0},
                        {8, 0, 2},  {9, 3, 40}, {10, 0, 0}, {11, 1, 0}, {12, 1, 0}, {13, 1, 6}, {14, 1, 0}, {15, 0, 0},
                        {16, 0, 0}, {17, 0, 0}, {18, 0, 0}, {19, 0, 0}, {20, 0, 0}, {21, 0, 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.type);
        free_dimension2(&d_);
        d_ = create_dimension2(0);
        delete capture_;
        capture_ = new ProgressCapture();
        g_run_log.progress_debug_enabled = 1;
        const int g = line(2, 0, 0, 0, 10);
        symbol(g, r.type, r.sub_type, 0, 0, 90, 2, 2);
        EXPECT_EQ(1 + r.items, stroke(g));
        for (int i = 1; i < d_->ngraphics; i++) {
            EXPECT_EQ(3, d_->graphics[i]->type);
            EXPECT_EQ(0xff0000, d_->graphics[i]->colour);
            EXPECT_EQ(2, d_->graphics[i]->line_font);
            EXPECT_EQ(3, d_->graphics[i]->line_density);
            EXPECT_EQ(0.35, d_->graphics[i]->line_width);
            EXPECT_EQ(0, d_->graphics[i]->nsymbols);
        }
        const std::string unsupported = "INFO : Unsupported termination symbol 0 type " + std::to_string(r.type);
        EXPECT_EQ(r.items == 0, logged(unsupported));
        EXPECT_EQ(0, d_->term_symbols[0]->ngraphics);  // the symbol's own list is left
    }
}

// A filled arrow of length Ln at (0, 0), angle 0, on a leader to (10, 0):
// the leader now starts at (Ln, 0); the head's corners lie at e = Ln / cos
// delta from the point, at +-delta: (Ln, +-Ln tan delta); the nine fill
// lines at fraction f from the base towards the point are the base scaled
// by 1 - f. A millimetre and an inch size are taken as given.
TEST_F(LeaderSymbolsTest, AFilledArrowIsTwoSidesItsBaseAndNineFillLinesAndPullsTheLeaderBack)
{
    for (double Ln : {3.0, 0.125}) {
        SCOPED_TRACE(Ln);
        free_dimension2(&d_);
        d_ = create_dimension2(0);
        const int g = line(2, 0, 0, 10, 0);
        symbol(g, 1, 3, 0, 0, 0, Ln, 0);
        ASSERT_EQ(13, stroke(g));
        expect_line(0, Ln, 0, 10, 0);
        const double e = Ln / std::cos(kArrowHeadHalfAngle), h = Ln * std::tan(kArrowHeadHalfAngle);
        expect_line(1, 0, 0, e * std::cos(kArrowHeadHalfAngle), e * std::sin(kArrowHeadHalfAngle));
        expect_line(1, 0, 0, Ln, h);
        expect_line(2, 0, 0, Ln, -h);
        expect_line(3, Ln, h, Ln, -h);
        for (int k = 1; k <= 9; k++) {
            const double s = 1 - 0.1 * k;
            expect_line(3 + k, s * Ln, s * h, s * Ln, -s * h);
        }
    }
}

// An open double arrow at (0, 0) pointing along 90 degrees on a leader up
// to (0, 10): three lines (two sides and the axis to the base's middle),
// then the same three one head length L further along the arrow.
TEST_F(LeaderSymbolsTest, AnOpenDoubleArrowIsTwoHeadsTheSecondOneHeadLengthBehind)
{
    const int g = line(2, 0, 0, 0, 10);
    symbol(g, 13, 1, 0, 0, 90, 2, 0);
    ASSERT_EQ(7, stroke(g));
    const double h = 2 * std::tan(kArrowHeadHalfAngle);
    expect_line(0, 0, 2, 0, 10, 1e-12);
    expect_line(1, 0, 0, -h, 2);
    expect_line(2, 0, 0, h, 2);
    expect_line(3, 0, 0, 0, 2);
    for (int k = 0; k < 3; k++) {
        const dim2_line &a = L(1 + k), &b = L(4 + k);
        EXPECT_NEAR(a.start.x, b.start.x, 1e-12);
        EXPECT_NEAR(a.start.y + 2, b.start.y, 1e-12);
        EXPECT_NEAR(a.end.x, b.end.x, 1e-12);
        EXPECT_NEAR(a.end.y + 2, b.end.y, 1e-12);
    }
}

// An arrow at 180 degrees on a leader whose far end lies at larger x
// points into the leader: it is turned by -pi to 0 and the leader starts
// one head length along +x. With the far end at smaller x it stays.
TEST_F(LeaderSymbolsTest, AnArrowPointingAwayFromItsLeaderIsTurnedHalfATurn)
{
    const int g = line(2, 0, 0, 10, 0);
    symbol(g, 1, 4, 0, 0, 180, 2, 0);
    ASSERT_EQ(4, stroke(g));
    expect_line(0, 2, 0, 10, 0);
    EXPECT_GT(L(1).end.x, 1.9);
    EXPECT_TRUE(logged("INFO : Arrow angle adjusted from 3.141593 to 0.000000"));
    EXPECT_TRUE(logged("INFO : Wrong dir - switching"));

    free_dimension2(&d_);
    d_ = create_dimension2(0);
    const int k = line(2, 0, 0, -10, 0);
    symbol(k, 1, 4, 0, 0, 180, 2, 0);
    ASSERT_EQ(4, stroke(k));
    expect_line(0, -2, 0, -10, 0, 1e-12);
    EXPECT_LT(L(1).end.x, -1.9);
}

// On a linear dimension the arrow's point is its position: the dimension
// line keeps its end there, even when that end lies a hair (0.0008 mm) off
// the position, and a leader line at the same spot is not taken.
TEST_F(LeaderSymbolsTest, ADimensionArrowSitsOnItsDimensionLineWithoutOffset)
{
    d_->dim_type = 0;
    const int leader = line(2, 0, 0, 0, 10);
    const int g = line(0, 0.0008, 0, 10, 0);
    symbol(g, 1, 2, 0, 0, 0, 2, 0);
    ASSERT_EQ(6, stroke(g));
    expect_line(leader, 0, 0, 0, 10);
    expect_line(g, 0, 0, 10, 0);
    const double h = 2 * std::tan(kArrowHeadHalfAngle);
    expect_line(2, 0, 0, 2, h);
    expect_line(5, 2, h, 2, -h);
    EXPECT_FALSE(logged("Wrong dir"));
}

// A datum triangle at (0, 0) with angle 0 on a leader to (10, 0): its apex
// is at (L, 0), where the leader now starts, and its base stands on the
// position: corners (0, -+L tan 30).
TEST_F(LeaderSymbolsTest, ATriangleHasItsApexOnTheLeaderAndItsBaseOnThePosition)
{
    const int g = line(2, 0, 0, 10, 0);
    symbol(g, 5, 3, 0, 0, 0, 3, 0);
    ASSERT_EQ(13, stroke(g));
    const double h = 3 * std::tan(30 * QX_RADIANS_PER_DEGREE);
    expect_line(0, 3, 0, 10, 0);
    expect_line(1, 3, 0, 0, -h);
    expect_line(2, 3, 0, 0, h);
    expect_line(3, 0, -h, 0, h);
    expect_line(4, 0.3, -0.9 * h, 0.3, 0.9 * h);
}

// A filled dot is ten concentric full circles (2 pi, not 6.283); a filled
// square forty lines, the smallest square of half size diam / 20; a cross
// and a plus the diagonals and the axes of the circle of radius length;
// a circle with a cross its two diagonals.
TEST_F(LeaderSymbolsTest, DotsSquaresCrossesAndPlusesHaveTheirClosedForms)
{
    const int g = line(2, 5, 5, 20, 20);
    symbol(g, 3, 3, 1, 2, 0, 0, 4);
    symbol(g, 9, 3, 1, 2, 0, 0, 4);
    symbol(g, 2, 0, 1, 2, 0, 2, 0);
    symbol(g, 8, 0, 1, 2, 0, 2, 0);
    symbol(g, 4, 5, 1, 2, 0, 0, 4);
    ASSERT_EQ(1 + 10 + 40 + 2 + 2 + 3, stroke(g));
    for (int k = 0; k < 10; k++) {
        SCOPED_TRACE(k);
        ASSERT_EQ(DIM2_ARC, d_->graphics[1 + k]->sub_type);
        EXPECT_EQ(1, A(1 + k).origin.x);
        EXPECT_EQ(2, A(1 + k).origin.y);
        EXPECT_NEAR(k == 0 ? 2.0 : 0.2 * k, A(1 + k).radius, 1e-12);
        EXPECT_EQ(0.0, A(1 + k).start_angle);
        EXPECT_EQ(QX_TWO_PI, A(1 + k).end_angle);
    }
    expect_line(11, -1, 4, 3, 4);
    expect_line(12, 3, 4, 3, 0);
    expect_line(50, 0.8, 1.8, 0.8, 2.2);  // the last side of the tenth square
    const double r = std::sqrt(2.0);
    expect_line(51, 1 + r, 2 + r, 1 - r, 2 - r);
    expect_line(52, 1 - r, 2 + r, 1 + r, 2 - r);
    expect_line(53, 3, 2, -1, 2);
    expect_line(54, 1, 4, 1, 0);
    expect_line(56, 1 + r, 2 + r, 1 - r, 2 - r);
}

// A symbol that already has graphics is not stroked again; a kind without
// a stroker adds nothing; a stroker handed another kind refuses it.
TEST_F(LeaderSymbolsTest, StrokedAndUnknownSymbolsAddNothing)
{
    const int g = line(2, 0, 0, 10, 0);
    const int s = symbol(g, 1, 3, 0, 0, 0, 2, 0);
    symbol(g, 7, 0, 0, 0, 0, 2, 0);
    symbol(g, 12, 1, 0, 0, 0, 2, 0);
    d_->term_symbols[s]->ngraphics = 1;
    EXPECT_EQ(1, stroke(g));
    EXPECT_TRUE(logged("INFO : Symbol 0 is already graphics (ngra = 1)"));
    EXPECT_TRUE(logged("INFO : Unsupported termination symbol 1 type 7 for stroking"));
    EXPECT_TRUE(logged("INFO : Unsupported termination symbol 2 type 12 for stroking"));
    int count = d_->ngraphics;
    EXPECT_EQ(-1, stroke_dim2_square_symbol(d_, &count, d_, s));
    EXPECT_TRUE(logged("INFO : Symbol type (1) is not SQUARE symbol"));
    EXPECT_EQ(1, d_->ngraphics);
    EXPECT_EQ(0, stroke_dim2_leader_symbols(d_, &count, d_, 7));  // no such item
    EXPECT_EQ(1, count);
}

}  // namespace
