// The basic-tolerance box and the dual-dimension brackets of a stroked
// dimension moved next to their text, and left alone on bad input; the
// line preferences given to a record's graphics.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/stroking/dim2_line_prefs.h"
#include "nx_read/stroking/leader_graphics.h"
#include "nx_read/stroking/tol_frames.h"

#include <cstring>
#include <vector>

namespace {

// Builds small dimension records from plain lists of lines, lets the functions under test change
// them in place, and compares the stored lines with the input plus the expected shift. tf_record
// makes the record, which the test must free; tf_box and tf_text supply the box and the texts it
// is placed against. The shifting functions also get a list of indices saying which of the
// record's graphics form the box or brackets. The last test uses the same records for colours,
// fonts and densities.
struct tf_line {
    int type;
    double x1, y1, x2, y2;
};

dimension2 *tf_record(const std::vector<tf_line> &lines)
{
    dimension2 *d = create_dimension2(0);
    for (const tf_line &l : lines) {
        // One slot is reserved at a time and the graphics array is read again afterwards through
        // d, so a reservation that moves the array does no harm.
        const int i = reserve_dim2_graphics(d, 1, "test");
        set_dim2_line(d->graphics[i], l.type, l.x1, l.y1, l.x2, l.y2);
    }
    return d;
}

// A box 4 wide and 2 high from (20, 10) and a text of height 1 at (2, 3).
std::vector<tf_line> tf_box(int type = 8)
{
    // The lines run round the box: bottom, right, top, left, each starting where the one before
    // ends.
    return {{type, 20, 10, 24, 10}, {type, 24, 10, 24, 12}, {type, 24, 12, 20, 12}, {type, 20, 12, 20, 10}};
}

UF_DRF_draft_aid_text_info_t tf_text(int type, double x, double y, double h)
{
    UF_DRF_draft_aid_text_info_t t;
    std::memset(&t, 0, sizeof t);
    t.text_type = type;
    t.origin[0] = x;
    t.origin[1] = y;
    t.height = h;
    return t;
}

class TolFramesTest : public NxReadTest {};

TEST_F(TolFramesTest, BoxCornersInTheirOrder)
{
    dimension2 *d = tf_record(tf_box());
    const int idx[4] = {0, 1, 2, 3};
    double c[8];
    ASSERT_EQ(0, get_dim2_basic_tol_box(d, 4, idx, c));
    // Corners come out row by row, bottom left, bottom right, top left, top right, and not in the
    // order in which the lines run round.
    const double want[8] = {20, 10, 24, 10, 20, 12, 24, 12};
    for (int i = 0; i < 8; i++)
        EXPECT_DOUBLE_EQ(want[i], c[i]) << i;
    free_dimension2(&d);
}

TEST_F(TolFramesTest, BadLinesAreRefusedAndNothingMoves)
{
    std::vector<tf_line> wrong = tf_box();
    wrong[2].type = 0;
    // One fault for each case: a count other than 4, a record with too few lines although its
    // indices are valid, an index equal to the number of graphics, a negative index, and a line of
    // the wrong type.
    struct {
        std::vector<tf_line> lines;
        int n;
        int idx[4];
        const char *error;
    } cases[] = {{tf_box(), 3, {0, 1, 2, 3}, "Unexpected dim2 basic tol graphics (3 - 4 expected)"},
                 {{tf_box()[0], tf_box()[1], tf_box()[2]}, 4, {0, 1, 2, 2}, "ngraphics = 3"},
                 {tf_box(), 4, {0, 1, 2, 4}, "graphics index referenced (4) is > ngraphics (4)"},
                 {tf_box(), 4, {0, 1, -1, 3}, "graphics index referenced (-1)"},
                 {wrong, 4, {0, 1, 2, 3}, "invalid graphics type (0) at index 2"}};
    const UF_DRF_draft_aid_text_info_t text = tf_text(1, 2, 3, 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        dimension2 *d = tf_record(c.lines);
        double corners[8];
        EXPECT_EQ(-1, get_dim2_basic_tol_box(d, c.n, c.idx, corners));
        // A size of 100 by 100 leaves plenty of room, so it is the bad list that prevents the move
        // and not the lack of space.
        EXPECT_EQ(-1, shift_dim2_basic_tol_lines(d, &text, 1, 100, 100, c.n, c.idx));
        EXPECT_TRUE(logged(c.error));
        // In three cases the bad entry comes after good ones, so this also shows that the whole
        // list is checked before the first line is moved.
        for (int i = 0; i < d->ngraphics; i++) {
            EXPECT_DOUBLE_EQ(c.lines[i].x1, d->graphics[i]->dim_graphics.dim_line.start.x);
            EXPECT_DOUBLE_EQ(c.lines[i].y1, d->graphics[i]->dim_graphics.dim_line.start.y);
        }
        free_dimension2(&d);
    }
}

TEST_F(TolFramesTest, BoxMovesNextToItsTextOnlyWhereThereIsRoom)
{
    const int idx[4] = {0, 1, 2, 3};
    // The reference text: the last of type 5 before any of type 1.
    // Text at (30, 15), 10 right of the box's left and 5 above its bottom.
    const UF_DRF_draft_aid_text_info_t texts[3] = {tf_text(5, 30, 15, 1), tf_text(1, 50, 50, 1), tf_text(6, 60, 60, 1)};
    // In the first case the left side goes from 20 to 20 + 9 = 29, one text height short of the
    // text at 30, and the bottom from 10 to about 4.67. The other two cases take away the room in
    // one axis and expect the shift in the other to stay the same.
    struct {
        double width, height, dx, dy;
    } cases[] = {
        {10, 10, 10 - 1, -(5 + 1.0 / 3)},  // room both ways: right by |x0 - xmin| - h, down by |y0 - ymin| + h/3
        {5, 10, 0, -(5 + 1.0 / 3)},        // 4 wide >= 5 - 1: no x shift
        {10, 3.5, 10 - 1, 0},              // 2 high >= 3.5 - 1.5: no y shift
    };
    for (const auto &c : cases) {
        // The shift changes the record itself, so every case starts from a new box.
        dimension2 *d = tf_record(tf_box());
        ASSERT_EQ(0, shift_dim2_basic_tol_lines(d, texts, 3, c.width, c.height, 4, idx));
        for (int i = 0; i < 4; i++) {
            EXPECT_NEAR(tf_box()[i].x1 + c.dx, d->graphics[i]->dim_graphics.dim_line.start.x, 1e-12);
            EXPECT_NEAR(tf_box()[i].y2 + c.dy, d->graphics[i]->dim_graphics.dim_line.end.y, 1e-12);
        }
        free_dimension2(&d);
    }
    dimension2 *d = tf_record(tf_box());
    // Type 6 does not serve as a reference, and with no other text the call fails.
    const UF_DRF_draft_aid_text_info_t only6 = tf_text(6, 0, 0, 1);
    EXPECT_EQ(-1, shift_dim2_basic_tol_lines(d, &only6, 1, 10, 10, 4, idx));
    EXPECT_TRUE(logged("No suitable text to reposition basic tol lines against"));
    free_dimension2(&d);
}

TEST_F(TolFramesTest, DualBracketsMoveInTheAxesAsked)
{
    // The brackets take six lines of type 7: the four of the box and two short uprights from its
    // lower corners.
    std::vector<tf_line> six = tf_box(7);
    six.push_back({7, 20, 10, 20, 11});
    six.push_back({7, 24, 10, 24, 11});
    const int idx[6] = {0, 1, 2, 3, 4, 5};
    const UF_DRF_draft_aid_text_info_t text = tf_text(1, 30, 15, 2);
    // Bit 0 asks for the x shift and bit 1 for the y shift, so 0 to 3 cover none, x alone, y alone
    // and both.
    for (int axes = 0; axes < 4; axes++) {
        const int sx = axes & 1, sy = (axes >> 1) & 1;
        dimension2 *d = tf_record(six);
        ASSERT_EQ(0, shift_dim2_dual_bracket_lines(d, sx, sy, &text, 0, 6, idx));
        // With text height 2 the shifts are 10 - 1 = 9 to the right and 5 + 0.6 = 5.6 down; an
        // axis not asked for must stay exactly where it was.
        const double dx = sx ? 10 - 0.5 * 2 : 0, dy = sy ? -(5 + 0.3 * 2) : 0;
        for (int i = 0; i < 6; i++) {
            EXPECT_NEAR(six[i].x1 + dx, d->graphics[i]->dim_graphics.dim_line.start.x, 1e-12);
            EXPECT_NEAR(six[i].y1 + dy, d->graphics[i]->dim_graphics.dim_line.start.y, 1e-12);
        }
        free_dimension2(&d);
    }
    // All four lines are of the right type, so it is the count that gets them refused.
    dimension2 *d = tf_record(tf_box(7));
    EXPECT_EQ(-1, shift_dim2_dual_bracket_lines(d, 1, 1, &text, 0, 4, idx));
    EXPECT_TRUE(logged("Unexpected dim2 dual bracket graphics (4 - 6 expected)"));
    free_dimension2(&d);
}

TEST_F(TolFramesTest, LinePreferencesByKindAndPlace)
{
    // Two dimension lines, three extension lines, a leader.
    dimension2 *d = tf_record(
        {{2, 0, 0, 1, 0}, {1, 0, 0, 0, 1}, {0, 0, 0, 1, 1}, {1, 0, 0, 0, 1}, {0, 0, 0, 1, 1}, {1, 0, 0, 0, 1}});
    nx_drf_prefs p;
    std::memset(&p, 0, sizeof p);
    // Each row gives a starting index and the colour, font and density stored from there on: 41
    // for the first extension line, 44 for the second, 47 for the first dimension line and the
    // leader, 50 for the second dimension line.
    const int triples[4][4] = {{41, 1, 2, 3}, {44, 2, 3, 2}, {47, 3, 9, 9}, {50, 4, 7, 0}};
    for (const auto &t : triples) {
        drf_mpi(p, t[0]) = t[1];
        drf_mpi(p, t[0] + 1) = t[2];
        drf_mpi(p, t[0] + 2) = t[3];
    }
    // Started at -2, which is no index, so that both are seen to be written; they come back as the
    // positions of the first line of type 0 and the first of type 1.
    int first_dim = -2, first_ext = -2;
    apply_dim2_line_preferences(d, &p, &first_dim, &first_ext);
    EXPECT_EQ(2, first_dim);
    EXPECT_EQ(1, first_ext);
    // leader, first ext, first dim, second ext, second dim, third ext
    const int colour_index[6] = {3, 1, 3, 2, 4, 1}, font[6] = {1, 2, 1, 3, 7, 2}, density[6] = {1, 3, 1, 2, 1, 3};
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(get_ug_colour_rgb(colour_index[i]), d->graphics[i]->colour);
        EXPECT_EQ(font[i], d->graphics[i]->line_font);
        EXPECT_EQ(density[i], d->graphics[i]->line_density);
        // The stored settings carry no width, and each line is expected to have -1.
        EXPECT_DOUBLE_EQ(-1.0, d->graphics[i]->line_width);
    }
    free_dimension2(&d);
}

}  // namespace
