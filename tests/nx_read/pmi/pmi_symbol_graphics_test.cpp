// The symbols the PMI readers draw themselves: the roughness symbol's
// kinds, lines and text slots, worked out in single precision as the
// symbol tables are (the expected values are formed in float too), and the
// locator designator's circle, line and texts.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/transforms/dim2_graphics.h"
#include "nx_read/pmi/pmi_symbol_graphics.h"
#include "nx_read/pmi/pmi_text_lines.h"
#include "nx_read/stroking/dim2_curves.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A text origin as the symbol makes it: the block origin (double) plus an
// offset rounded to float.
double sfg_at(double origin, float offset)
{
    // The offset widens to double exactly and the sum is formed in double, so rounding to single
    // precision must happen before the call. Callers therefore cast the finished offset to float
    // themselves.
    return origin + offset;
}

// Each test works on entry 1 of a small store, whose entity is record_. The drawing functions get
// the store's array and index 1, so a test that replaces record_ must point the entry at the new
// record before the next call.
class PmiSymbolGraphicsTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, expand_gco_block(&store_, 4));
        store_.num_ents = 2;
        record_ = create_dimension2(1);
        store_.gco_data[1].entity = record_;
    }
    void TearDown() override
    {
        // The entry's pointer is cleared before the record is freed, so the base TearDown, which
        // runs last, finds no pointer to freed memory in the store.
        store_.gco_data[1].entity = nullptr;
        free_dimension2(&record_);
        NxReadTest::TearDown();
    }
    // One text block at (x, y) with a sub-text per text, of the width and
    // height (mm).
    void texts(const std::vector<std::string> &lines, double width, double height, double x = 10, double y = 20)
    {
        Gco_char_block2 *b = append_pmi_text_block(record_);
        ASSERT_NE(nullptr, b);
        b->origin[0] = x, b->origin[1] = y, b->origin[2] = 0;
        for (size_t k = 0; k < lines.size(); k++) {
            dim2_subtext *s = append_pmi_subtext(b);
            ASSERT_NE(nullptr, s);
            ASSERT_EQ(0, set_pmi_subtext_line(s, (int)k + 1, lines[k], height));
            s->params.width = width;
        }
    }
    const dim2_line &line(int g) const { return record_->graphics[g]->dim_graphics.dim_line; }
    // Searches all the progress text written so far, so a test that draws several times has to
    // subtract an earlier count. The search resumes one character after each hit, so overlapping
    // matches would count too.
    int count(const std::string &text)
    {
        const std::string log = progress();
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            n++;
        return n;
    }
    dimension2 *record_ = nullptr;
};

TEST_F(PmiSymbolGraphicsTest, TheSubTypeGivesTheKindAndItsLines)
{
    struct row {
        int sub_type, kind, lines;  // V: 2 lines open, 3 closed; a circle 12; the top bar 1
    };
    // The line counts add up from the parts: 11 is an open V with the top bar, 2 + 1 = 3; 22 a
    // closed V with a circle and the bar, 3 + 12 + 1 = 16; 23 an open V with two circles and the
    // bar, 2 + 24 + 1 = 27; 3 the same without the bar, 26. The last six sub-types have no kind
    // and draw nothing.
    const row rows[] = {{11, 0, 3}, {12, 1, 4},  {13, 2, 15}, {21, 3, 15}, {22, 4, 16},  {23, 5, 27},
                        {31, 6, 2}, {32, 7, 3},  {33, 8, 14}, {1, 9, 14},  {2, 10, 15},  {3, 11, 26},
                        {0, -1, 0}, {10, -1, 0}, {14, -1, 0}, {41, -1, 0}, {-11, -1, 0}, {34, -1, 0}};
    for (const row &r : rows) {
        free_dimension2(&record_);
        record_ = create_dimension2(1);
        store_.gco_data[1].entity = record_;
        record_->dim_type = 14;
        record_->sub_type = r.sub_type;
        texts({"Ra 1.6"}, 1.0, 2.5);
        EXPECT_EQ(r.kind, get_surface_finish_kind(record_)) << r.sub_type;
        EXPECT_EQ(r.kind < 0 ? -1 : 0, get_surface_finish_graphics(store_.gco_data, 1)) << r.sub_type;
        EXPECT_EQ(r.lines, record_->ngraphics) << r.sub_type;
        for (int g = 0; g < record_->ngraphics; g++)
            EXPECT_EQ(3, record_->graphics[g]->type);
        // A sub_type without a kind moves no text.
        EXPECT_EQ(r.kind < 0 ? 0 : 1, record_->text[0]->stxt[0]->origin_in_use) << r.sub_type;
    }
}

// Sub-type 21 is kind 3, with 15 lines in this order: 0 and 1 are the V, 2 to 13 the circle, 14
// the top bar. The indices below rest on that order.
TEST_F(PmiSymbolGraphicsTest, UnknownSymbolNameDrawsOpenVUpperCircleAndTopBar)
{
    record_->dim_type = 14;
    record_->sub_type = 21;          // the smart model instance reader's value for an unknown name
    const double w = 1.25, h = 2.5;  // mm
    texts({"Ra 1.6"}, w, h, 10, 20);
    ASSERT_EQ(0, get_surface_finish_graphics(store_.gco_data, 1));
    ASSERT_EQ(15, record_->ngraphics);
    const float fw = (float)w, fh = (float)h;
    // The open V: (-0.7, 1.4), (0, 0), (1.4, 2.8) character units.
    EXPECT_EQ(sfg_at(10, (float)(-0.7f * fw)), line(0).start.x);
    EXPECT_EQ(sfg_at(20, (float)(1.4f * fh)), line(0).start.y);
    EXPECT_EQ(10.0, line(0).end.x);
    EXPECT_EQ(sfg_at(20, (float)(2.8f * fh)), line(1).end.y);
    // The upper circle of radius 0.3 about (1.4, 2.8), closed.
    EXPECT_EQ(sfg_at(10, (float)((1.4f + 0.3f * 1.0f) * fw)), line(2).start.x);
    // The cosine of the full turn rounds to exactly 1, so the closing x matches bit for bit. The
    // sine leaves a tiny remainder, so y gets a tolerance.
    EXPECT_EQ(line(2).start.x, line(13).end.x);
    EXPECT_NEAR(line(2).start.y, line(13).end.y, 1e-6);  // mm: sin of a full turn in float
    // The top bar over a box of 6 widths: 1.4 to 6 / 2.828 widths.
    const double box_width = (10 + 6 * w) - 10;
    // The bar's end in character widths: 7.5 / (1.414 * 1.25 * 2) = 2.1216. The literal 1.414 is a
    // double, so the division runs in double and its result is rounded to float before it is
    // multiplied by fw. From x = 10 the bar ends near 12.652.
    const float L = (float)(box_width / (1.414 * fw * 2));
    EXPECT_EQ(sfg_at(10, (float)(1.4f * fw)), line(14).start.x);
    EXPECT_EQ(sfg_at(10, (float)(L * fw)), line(14).end.x);
    EXPECT_NEAR(2.1216, (line(14).end.x - 10) / w, 1e-4);
    EXPECT_EQ(line(14).start.y, line(14).end.y);
    EXPECT_EQ(1, count("INFO : Surface Finish Symbol (Top Bar) Points (offset"));
    EXPECT_EQ(1, count("    Annotation Name = SFinish1"));
}

// The frame is 10 mm wide, which puts the bar's end at 10 / 2.828 = 3.536 widths. The single
// letter would make a box of 1 mm and an end at 0.354, so the end point shows which source was
// used.
TEST_F(PmiSymbolGraphicsTest, FrameExtentsAloneGiveTheBox)
{
    record_->dim_type = 14;
    record_->sub_type = 11;
    const double w = 1.0;
    texts({"A"}, w, 2.5, 0, 0);
    const double frame[6] = {2, 1, 0, 12, 6, 0};  // lower and upper corner, mm
    ASSERT_EQ(0, add_double_arr_attribute(store_.gco_data, 1, ATTR_FRAME_EXTENTS, "FRAME_EXTENTS", 6, frame));
    ASSERT_EQ(0, get_surface_finish_graphics(store_.gco_data, 1));
    const float L = (float)(((2 + (12 - 2)) - 2) / (1.414 * (float)w * 2));
    EXPECT_EQ((float)(L * (float)w), line(record_->ngraphics - 1).end.x);
    EXPECT_EQ(1, count("INFO : Frame extents supplied :-"));
    EXPECT_EQ(1, count("INFO : Dim extents calculated from Frame extents :-"));
    EXPECT_EQ(1, count("     : (2.000000 6.000000)\n"));  // the upper left corner
    // The frame wins over dim extents.
    const double dim[8] = {0, 0, 100, 0, 0, 50, 100, 50};
    // These corners span 100 mm and would put the bar's end near 35.36 widths if they were used.
    // Graphic 2 is the bar after the two lines of the open V, and the last graphic must end at the
    // same x.
    ASSERT_EQ(0, put_dim_extents_attr(store_.gco_data, 1, dim));
    ASSERT_EQ(0, get_surface_finish_graphics(store_.gco_data, 1));
    EXPECT_EQ(line(2).end.x, line(record_->ngraphics - 1).end.x);
}

TEST_F(PmiSymbolGraphicsTest, TextsTakeTheirSlotsInSinglePrecision)
{
    record_->dim_type = 14;
    record_->sub_type = 31;
    texts({"1.6", "R", "MILLED", "=", "", "C", "D"}, 1.0, 2.0, 10, 20);
    record_->text[0]->stxt[1]->params.width = 0.5;  // 0.707 is not a float: e differs from w1
    ASSERT_EQ(0, get_surface_finish_graphics(store_.gco_data, 1));
    dim2_subtext **s = record_->text[0]->stxt;
    // Slot 0: three characters of width 1.0 (w0 = 1.414).
    const double w0 = 1.414 * 1.0, h0 = 1.414 * 2.0;
    // The text extent is a float product, 3 * 1.414 = 4.242, while the other terms stay double
    // until the whole sum is rounded: -0.707 - 3 + 1.414 = -2.293, so the text starts near x =
    // 7.707.
    const float e0 = 3.0f * (float)w0;
    const float dx0 = (float)(-0.5 * w0 - e0 / 1.414 + w0);
    EXPECT_EQ(sfg_at(10, dx0), s[0]->origin.x);
    EXPECT_NEAR(-2.293, dx0, 1e-5);  // mm
    EXPECT_EQ(sfg_at(20, (float)(2.5 * h0)), s[0]->origin.y);
    EXPECT_EQ(1, s[0]->origin_in_use);
    // Slot 1: one character.
    const double w1 = 1.414 * 0.5;
    const float e1 = 1.0f * (float)w1;
    ASSERT_NE((double)e1, w1);
    EXPECT_EQ(sfg_at(10, (float)(-0.5 * w1 - e1 / 1.414 + w1)), s[1]->origin.x);
    EXPECT_EQ(sfg_at(20, (float)(1.5 * h0)), s[1]->origin.y);
    // Slot 2 to the left of the V.
    const float e2 = 6.0f * (float)w0;
    // Six characters make an extent of 8.484, so the offset is -2.828 - 6 + 1.414 = -7.414 and the
    // text starts near x = 2.586. A longer text starts further left.
    EXPECT_EQ(sfg_at(10, (float)(-2 * w0 - e2 / 1.414 + w0)), s[2]->origin.x);
    EXPECT_EQ(sfg_at(20, (float)(0.5 * h0)), s[2]->origin.y);
    // Slots 3, 5 and 6 to the right; the empty slot 4 stays.
    EXPECT_EQ(sfg_at(10, (float)(2 * w0)), s[3]->origin.x);
    EXPECT_EQ(sfg_at(20, (float)(2.5 * h0)), s[3]->origin.y);
    EXPECT_EQ(0, s[4]->origin_in_use);
    EXPECT_EQ(0.0, s[4]->origin.x);
    EXPECT_EQ(sfg_at(10, (float)(2 * w0)), s[5]->origin.x);
    EXPECT_EQ(sfg_at(10, (float)w0), s[6]->origin.x);
    EXPECT_EQ(sfg_at(20, (float)(0.5 * h0)), s[6]->origin.y);
    EXPECT_EQ(1, count("INFO : creating text 2 'MILLED' at ("));
}

TEST_F(PmiSymbolGraphicsTest, TheSymbolIsNotTurnedWithItsText)
{
    record_->dim_type = 14;
    record_->sub_type = 22;
    texts({"Ra 1.6", "M"}, 1.0, 2.5, 10, 20);
    ASSERT_EQ(0, get_surface_finish_graphics(store_.gco_data, 1));
    std::vector<double> upright;
    for (int g = 0; g < record_->ngraphics; g++)
        upright.insert(upright.end(), {line(g).start.x, line(g).start.y, line(g).end.x, line(g).end.y});
    const dim2_point2 placed = record_->text[0]->stxt[1]->origin;
    free_dimension2(&record_);
    record_ = create_dimension2(1);
    store_.gco_data[1].entity = record_;
    record_->dim_type = 14;
    record_->sub_type = 22;
    texts({"Ra 1.6", "M"}, 1.0, 2.5, 10, 20);
    // Apart from this angle the record is built as in the first pass, so exact equality shows that
    // neither the lines nor the placed text follow it.
    record_->text[0]->params.base_angle = 90;  // a note turned in its view
    ASSERT_EQ(0, get_surface_finish_graphics(store_.gco_data, 1));
    std::vector<double> turned;
    for (int g = 0; g < record_->ngraphics; g++)
        turned.insert(turned.end(), {line(g).start.x, line(g).start.y, line(g).end.x, line(g).end.y});
    EXPECT_EQ(upright, turned);
    EXPECT_EQ(placed.x, record_->text[0]->stxt[1]->origin.x);
    EXPECT_EQ(placed.y, record_->text[0]->stxt[1]->origin.y);
}

// The symbol has seven text slots, 0 to 6. Sub-texts "h" and "i" keep their flag at 0 and the call
// still returns 0: surplus texts are not an error.
TEST_F(PmiSymbolGraphicsTest, OnlySevenOfNineSubTextsArePlaced)
{
    record_->dim_type = 14;
    record_->sub_type = 11;
    texts({"a", "b", "c", "d", "e", "f", "g", "h", "i"}, 1.0, 2.0);
    ASSERT_EQ(0, get_surface_finish_graphics(store_.gco_data, 1));
    for (int j = 0; j < 9; j++)
        EXPECT_EQ(j < 7 ? 1 : 0, record_->text[0]->stxt[j]->origin_in_use) << j;
}

TEST_F(PmiSymbolGraphicsTest, OtherRecordsAreRefusedWithNothingDrawn)
{
    // The record has no text yet either, but the first message is about its type, so the type is
    // checked before the text. The same call reports the lack of text once dim_type is 14.
    record_->dim_type = 9;
    record_->sub_type = 11;
    EXPECT_EQ(-1, get_surface_finish_graphics(store_.gco_data, 1));
    EXPECT_EQ(1, count("INFO : Gco id 1 is not a dim2 roughness symbol"));
    record_->dim_type = 14;
    EXPECT_EQ(-1, get_surface_finish_graphics(store_.gco_data, 1));
    EXPECT_EQ(1, count("INFO : Gco id 1 (dim2 roughness symbol) has no text"));
    EXPECT_EQ(-1, get_locator_designator_graphics(store_.gco_data, 1));
    EXPECT_EQ(1, count("INFO : Gco id 1 is not a dim2 locator designator symbol"));
    EXPECT_EQ(0, record_->ngraphics);
}

TEST_F(PmiSymbolGraphicsTest, TextExtentIsCharactersTimesWidthInFloat)
{
    float out[2] = {0, 0};
    estimate_text_extent("abc", 1.414f, 2.5f, out);
    EXPECT_EQ(3.0f * 1.414f, out[0]);
    EXPECT_EQ(2.5f, out[1]);
    // out[0] still holds about 4.242 from the call before, so the 0 shows that a null text writes
    // a width of zero instead of leaving the output alone.
    estimate_text_extent(nullptr, 1.0f, 2.0f, out);
    EXPECT_EQ(0.0f, out[0]);
}

TEST_F(PmiSymbolGraphicsTest, LocatorDesignatorCircleLineAndTexts)
{
    record_->dim_type = 28;
    texts({"A1", "X", "Y"}, 2.0, 2.5, 10, 20);
    ASSERT_EQ(0, get_locator_designator_graphics(store_.gco_data, 1));
    ASSERT_EQ(2, record_->ngraphics);
    const dim2_arc &arc = record_->graphics[0]->dim_graphics.dim_arc;
    EXPECT_EQ(DIM2_ARC, record_->graphics[0]->sub_type);
    EXPECT_DOUBLE_EQ(12.5, arc.origin.x);  // C = S + (h, 0), S = (10, 25)
    EXPECT_DOUBLE_EQ(25.0, arc.origin.y);
    EXPECT_DOUBLE_EQ(2.5, arc.radius);
    EXPECT_EQ(0.0, arc.start_angle);
    // The full turn is compared exactly, as a single-precision value. The double 2 * pi,
    // 6.283185307, would fail here.
    EXPECT_EQ(6.283185958862305, arc.end_angle);
    EXPECT_DOUBLE_EQ(15.0, line(1).start.x);
    EXPECT_DOUBLE_EQ(32.5, line(1).end.x);
    EXPECT_DOUBLE_EQ(25.0, line(1).end.y);
    dim2_subtext **s = record_->text[0]->stxt;
    // The first text starts half a height left of the circle's centre, 12.5 - 1.25 = 11.25. The
    // other two share x = 20, one above the line at y = 25 and one below it, two heights (5 mm)
    // apart.
    const double at[3][2] = {{11.25, 25.0 + 2.5 / 1.5 - 1.25}, {20, 26.25 + 2.5 / 1.5}, {20, 21.25 + 2.5 / 1.5}};
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(at[k][0], s[k]->origin.x, 1e-12) << k;  // mm
        EXPECT_NEAR(at[k][1], s[k]->origin.y, 1e-12) << k;
    }
    EXPECT_NEAR(25.4167, s[0]->origin.y, 1e-4);
    EXPECT_NEAR(27.9167, s[1]->origin.y, 1e-4);
    EXPECT_NEAR(22.9167, s[2]->origin.y, 1e-4);
    EXPECT_EQ(1, s[0]->origin_in_use);
    // This text was given an origin, yet its flag stays 0. In this symbol the flag does not tell
    // whether a text was placed, as it does in the roughness symbol.
    EXPECT_EQ(0, s[1]->origin_in_use);
    // The entry had no TAG: it is named by its index.
    char *tag = get_tag_attribute(store_.gco_data, 1);
    ASSERT_NE(nullptr, tag);
    EXPECT_STREQ("LocDes1", tag);
    std::free(tag);
    EXPECT_EQ(1, count("    Annotation Name = LocDes1"));
    EXPECT_EQ(0, count("mis-match"));
}

TEST_F(PmiSymbolGraphicsTest, LocatorDesignatorNeedsOneBlockOfThreeTexts)
{
    record_->dim_type = 28;
    texts({"A1", "X", "Y"}, 2.0, 2.5);
    // The first block alone would be accepted; this second one breaks the rule. The refusal leaves
    // the record as it was: no graphics, no origin in use and no TAG.
    texts({"B"}, 2.0, 2.5);
    EXPECT_EQ(-1, get_locator_designator_graphics(store_.gco_data, 1));
    EXPECT_EQ(1, count("INFO : Gco id 1 (dim2 locator designator symbol) requires 1 text, 3 stxt"));
    EXPECT_EQ(0, record_->ngraphics);
    EXPECT_EQ(0, record_->text[0]->stxt[0]->origin_in_use);
    char *tag = get_tag_attribute(store_.gco_data, 1);
    EXPECT_EQ(nullptr, tag);
    std::free(tag);
}

TEST_F(PmiSymbolGraphicsTest, LocatorDesignatorReportsALeaderEndingOffItsStart)
{
    struct row {
        double off;  // mm from S in x
        int reported;
    };
    // The two rows bracket the tolerance: a leader ending 0.002 mm from S is reported, one 0.0005
    // mm away is not. Both are drawn and return 0.
    const row rows[] = {{0.002, 1}, {0.0005, 0}};
    for (const row &r : rows) {
        free_dimension2(&record_);
        record_ = create_dimension2(1);
        store_.gco_data[1].entity = record_;
        record_->dim_type = 28;
        texts({"A1", "X", "Y"}, 2.0, 2.5, 10, 20);
        const double leader[6] = {0, 0, 0, 10 + r.off, 25, 0};
        ASSERT_EQ(0, add_polyline_to_dim2(record_, leader, 2));
        record_->graphics[0]->type = 2;  // a leader line
        const int before = count("INFO : start points for Locator Designator graphics mis-match");
        ASSERT_EQ(0, get_locator_designator_graphics(store_.gco_data, 1));
        EXPECT_EQ(r.reported, count("INFO : start points for Locator Designator graphics mis-match") - before) << r.off;
        EXPECT_EQ(3, record_->ngraphics);
    }
    EXPECT_EQ(1, count("     : dim extents pt (10.000000 25.000000) leader end (10.002000 25.000000)"));
}

TEST_F(PmiSymbolGraphicsTest, LocatorDesignatorKeepsItsOwnTag)
{
    record_->dim_type = 28;
    texts({"A1", "X", "Y"}, 2.0, 2.5);
    ASSERT_EQ(0, add_tag_attribute(store_.gco_data, 1, "LD7"));
    ASSERT_EQ(0, get_locator_designator_graphics(store_.gco_data, 1));
    EXPECT_EQ(1, count("    Annotation Name = LD7"));
    char *tag = get_tag_attribute(store_.gco_data, 1);
    ASSERT_NE(nullptr, tag);
    EXPECT_STREQ("LD7", tag);
    std::free(tag);
}

}  // namespace
