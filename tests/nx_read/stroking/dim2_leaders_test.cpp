// Text boxes of annotations turned by their base angle, and the leaders the
// reader draws itself to a box or to a text origin: where their lines,
// stubs and arrowheads lie (closed forms worked out by hand below).
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/core/annotation_extents.h"
#include "nx_read/stroking/annotation_box.h"
#include "nx_read/stroking/dim2_leaders.h"
#include "nx_read/stroking/leader_graphics.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>

namespace {

class Dim2LeadersTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        d_ = create_dimension2(0);
        ASSERT_NE(nullptr, d_);
    }
    void TearDown() override
    {
        free_dimension2(&d_);
        NxReadTest::TearDown();
    }
    // A first text block with identity orient at (ox, oy) and one sub-text
    // per entry of nchars, of height 3.5, width w, colour 0x00ff00.
    void text(double ox, double oy, std::vector<int> nchars = {2}, double w = 2.0)
    {
        Gco_char_block2 *T = create_dim2_text(0);
        for (int i = 0; i < 3; i++)
            T->orient[i][i] = 1.0;
        T->origin[0] = ox, T->origin[1] = oy;
        T->stxt = static_cast<dim2_subtext **>(calloc(nchars.size(), sizeof(dim2_subtext *)));
        for (int n : nchars) {
            dim2_subtext *S = create_dim2_subtext(0);
            S->string->nchars = n;
            S->string->gco_chars = static_cast<int32_t *>(calloc(n > 0 ? n : 1, sizeof(int32_t)));
            S->params.height = 3.5, S->params.width = w, S->params.line_spacing = 1.0;
            S->params.inter_char_spacing = 1.2, S->params.colour = 0x00ff00;
            T->stxt[T->nstxt++] = S;
        }
        d_->text = static_cast<Gco_char_block2 **>(calloc(1, sizeof(Gco_char_block2 *)));
        d_->text[0] = T;
        d_->ntext = 1;
    }
    void expect_line(int i, double x1, double y1, double x2, double y2)
    {
        SCOPED_TRACE(i);
        ASSERT_LT(i, d_->ngraphics);
        const dim2_graphics *g = d_->graphics[i];
        EXPECT_EQ(2, g->type);
        EXPECT_EQ(DIM2_LINE, g->sub_type);
        EXPECT_NEAR(x1, g->dim_graphics.dim_line.start.x, 1e-12);
        EXPECT_NEAR(y1, g->dim_graphics.dim_line.start.y, 1e-12);
        EXPECT_NEAR(x2, g->dim_graphics.dim_line.end.x, 1e-12);
        EXPECT_NEAR(y2, g->dim_graphics.dim_line.end.y, 1e-12);
    }
    dimension2 *d_ = nullptr;
};

// U (10, 20), L 30, H 5: unturned the box hangs below U; turned by pi/2 the
// length runs up and the height to +x. The plane's frame takes the model
// corner in: on the XZ plane (axes X, Z) the model point (10, 0, 20) is
// (10, 20).
TEST_F(Dim2LeadersTest, TheTextBoxHasItsCornersTurnedByTheBaseAngle)
{
    struct row {
        double base;
        bool xz;
        double corners[8];
    };
    const row rows[] = {{0.0, false, {10, 15, 40, 15, 10, 20, 40, 20}},
                        {QX_HALF_PI, false, {15, 20, 15, 50, 10, 20, 10, 50}},
                        {0.0, true, {10, 15, 40, 15, 10, 20, 40, 20}}};
    text(0, 0);
    for (const row &r : rows) {
        SCOPED_TRACE(r.base);
        Gco_char_block2 *T = d_->text[0];
        T->params.base_angle = r.base;
        double U[3] = {10, 20, 0};
        if (r.xz) {
            T->orient[1][1] = 0, T->orient[2][1] = 1, T->orient[1][2] = -1, T->orient[2][2] = 0;
            U[1] = 0, U[2] = 20;
        }
        double c[8];
        ASSERT_EQ(0, annotation_box_corners(d_, U, 30, 5, c));
        for (int k = 0; k < 8; k++)
            EXPECT_NEAR(r.corners[k], c[k], 1e-12) << k;
    }
}

// NX reporting no length for a record with graphics: 4 characters of width
// 2.5 at spacing 1.2 give 12, the height 3.5 x 1.0. Without graphics the
// zero box is kept; without a size to fall back on there is none.
TEST_F(Dim2LeadersTest, AnEmptyBoxTakesItsSizeFromTheFirstSubText)
{
    text(0, 0, {4}, 2.5);
    const double U[3] = {10, 20, 0};
    double c[8];
    ASSERT_EQ(0, annotation_box_corners(d_, U, 0, 0, c));
    EXPECT_EQ(10, c[2]);  // no graphics: L stays 0
    reserve_dim2_graphics(d_, 1, "test");
    ASSERT_EQ(0, annotation_box_corners(d_, U, 0, 5, c));
    EXPECT_NEAR(22, c[2], 1e-12);
    EXPECT_NEAR(16.5, c[1], 1e-12);
    d_->text[0]->stxt[0]->string->nchars = 0;
    EXPECT_EQ(-1, annotation_box_corners(d_, U, 0, 5, c));
}

// A record without text is refused before NX is asked; with one, NX's box
// of the note is taken into the record's frame: "AB" at (10, 20) in the
// stand-in's default lettering, its box from the strokes' upper-left
// corner. A dead tag has no box.
TEST_F(Dim2LeadersTest, TheExtentsOfARecordWithoutTextAreRefusedBeforeAskingNx)
{
    double c[8];
    EXPECT_EQ(-1, get_annotation_extenst(NULL_TAG, d_, c));
    text(0, 0);
    EXPECT_EQ(-1, get_annotation_extenst(NULL_TAG, d_, c)) << "a dead tag has no box";
    ASSERT_EQ(0, UF_initialize());
    tag_t part = NULL_TAG, note = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("box.prt").c_str(), 1, &part));
    char line[] = "AB";
    char *lines[] = {line};
    double at[3] = {10, 20, 0};
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));
    double upper_left[3], length = 0, height = 0;
    ASSERT_EQ(0, UF_DRF_ask_annotation_text_box(note, upper_left, &length, &height));
    ASSERT_GT(length, 0);
    ASSERT_GT(height, 0);
    ASSERT_EQ(0, get_annotation_extenst(note, d_, c));
    const double want[8] = {upper_left[0], upper_left[1] - height, upper_left[0] + length, upper_left[1] - height,
                            upper_left[0], upper_left[1],          upper_left[0] + length, upper_left[1]};
    for (int k = 0; k < 8; k++)
        EXPECT_NEAR(want[k], c[k], 1e-12) << k;
    EXPECT_FALSE(logged("not built yet"));
}

// The box of the unturned table row (LL (10, 15), UR (40, 20)) and an
// arrow point at the model origin: on the left the leader ends 0.75 x 2
// short of the edge's middle (10, 17.5), the stub covers that gap, the
// arrowhead (size -1: half of 3.5) sits on the arrow point pointing along
// the leader. On the right it all mirrors to (40, 17.5) + (1.5, 0).
TEST_F(Dim2LeadersTest, ALeaderToTheTextBoxEndsInAStubAtTheMiddleOfItsSide)
{
    text(0, 0);
    const double box[8] = {10, 15, 40, 15, 10, 20, 40, 20};
    const double arrow[3] = {0, 0, 0};
    gco_data entries[1] = {};
    const int id = 0;
    ASSERT_EQ(0, add_leader_to_dim2_text_box(d_, arrow, 2, -1, 3, 1, box, entries, &id));
    EXPECT_EQ(d_, entries[0].entity);
    ASSERT_EQ(2, d_->ngraphics);
    expect_line(0, 0, 0, 8.5, 17.5);
    expect_line(1, 10, 17.5, 8.5, 17.5);
    EXPECT_EQ(3, d_->graphics[0]->line_font);
    EXPECT_EQ(3, d_->graphics[1]->line_font);
    EXPECT_EQ(0x00ff00, d_->graphics[1]->colour);
    ASSERT_EQ(1, d_->nsymbols);
    ASSERT_EQ(1, d_->graphics[0]->nsymbols);
    EXPECT_EQ(0, d_->graphics[1]->nsymbols);
    const dim2_term_symbol *s = d_->term_symbols[0];
    EXPECT_EQ(1, s->type);
    EXPECT_EQ(2, s->sub_type);
    EXPECT_EQ(0, s->assoc_graphics);
    EXPECT_EQ(1, s->location);
    EXPECT_EQ(1.75, s->length);
    EXPECT_EQ(1.75, s->diam);
    EXPECT_EQ(0x00ff00, s->int_colour);
    EXPECT_EQ(0.0, s->position.x);
    EXPECT_NEAR(std::atan2(-17.5, -8.5) * QX_DEGREES_PER_RADIAN + 360 + 180, s->angle, 1e-9);

    ASSERT_EQ(0, add_leader_to_dim2_text_box(d_, arrow, 2, 1, 3, 2, box, entries, &id));
    expect_line(2, 0, 0, 41.5, 17.5);
    expect_line(3, 40, 17.5, 41.5, 17.5);
    EXPECT_EQ(2, d_->term_symbols[1]->assoc_graphics);
    EXPECT_EQ(1.0, d_->term_symbols[1]->length);
}

// Arrow size 0: no arrowhead; stub 0.0005: no stub. A roughness symbol
// given no stub gets one of its longest text among the first three (5
// characters of width 2; the fourth, of 9, is not looked at) and its
// leader goes to its origin (20, 5): 0.75 x 10 to its left on side 1.
TEST_F(Dim2LeadersTest, ArrowheadsAndStubsAreLeftOutOrSizedAsTheTextSays)
{
    text(20, 5, {2, 5, 3, 9});
    const double box[8] = {10, 15, 40, 15, 10, 20, 40, 20};
    const double arrow[3] = {0, 0, 0};
    ASSERT_EQ(0, add_leader_to_dim2_text_box(d_, arrow, 0.0005, 0, 1, 1, box, nullptr, nullptr));
    ASSERT_EQ(1, d_->ngraphics);
    EXPECT_EQ(0, d_->nsymbols);
    EXPECT_EQ(0, d_->graphics[0]->nsymbols);
    expect_line(0, 0, 0, 10, 17.5);

    d_->dim_type = 14;
    ASSERT_EQ(0, add_leader_to_dim2_text_box(d_, arrow, 0, 0, 1, 1, box, nullptr, nullptr));
    ASSERT_EQ(3, d_->ngraphics);
    expect_line(1, 0, 0, 12.5, 5);
    expect_line(2, 20, 5, 12.5, 5);
}

// To the text origin (20, 5) with stub 4: from the left the leader ends 3
// before the origin and the stub runs from 1 past it back to that point;
// from the right the leader ends 1 past it and the stub runs from 3 before
// it. A leader straight up from below has its arrowhead at 270 + 180.
TEST_F(Dim2LeadersTest, ALeaderToTheTextOriginMeetsTheStubOnTheArrowSide)
{
    text(20, 5);
    const double left[3] = {0, 0, 0}, right[3] = {40, 0, 0}, below[3] = {20, 0, 0};
    ASSERT_EQ(0, add_leader_to_dim2_text_origin(d_, left, 4, 1, 1, nullptr, nullptr));
    expect_line(0, 0, 0, 17, 5);
    expect_line(1, 21, 5, 17, 5);
    ASSERT_EQ(0, add_leader_to_dim2_text_origin(d_, right, 4, 1, 1, nullptr, nullptr));
    expect_line(2, 40, 0, 21, 5);
    expect_line(3, 17, 5, 21, 5);
    ASSERT_EQ(0, add_leader_to_dim2_text_origin(d_, below, 0, 1, 1, nullptr, nullptr));
    expect_line(4, 20, 0, 20, 5);
    EXPECT_NEAR(450.0, d_->term_symbols[2]->angle, 1e-12);
}

// A record without text, or whose first text has no sub-text, is left as
// it was and not stored.
TEST_F(Dim2LeadersTest, ALeaderNeedsATextWithASubText)
{
    const double box[8] = {};
    const double arrow[3] = {0, 0, 0};
    gco_data entries[1] = {};
    const int id = 0;
    EXPECT_EQ(-1, add_leader_to_dim2_text_box(d_, arrow, 2, 1, 1, 1, box, entries, &id));
    text(0, 0, {});
    EXPECT_EQ(-1, add_leader_to_dim2_text_origin(d_, arrow, 2, 1, 1, entries, &id));
    EXPECT_EQ(0, d_->ngraphics);
    EXPECT_EQ(0, d_->nsymbols);
    EXPECT_EQ(nullptr, entries[0].entity);
}

}  // namespace
