// GD&T frames drawn by frame lines: the frame geometry, the frame markers
// placed on a working copy, the frame codes of the label text, and the
// assorted-parts dimension whose texts carry the frame.
#include "tests/nx_write/dimensions/dim_writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/dimension_writer.h"
#include "nx_write/dimensions/font_mapping.h"
#include "nx_write/dimensions/frame_geometry.h"
#include "nx_write/dimensions/frame_texts.h"
#include "nx_write/dimensions/framed_labels.h"
#include "nx_write/dimensions/label_frames.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <string>
#include <vector>

namespace {

// A feature control frame of one row and three cells, 10 to 25 along x and
// 4 to 8 across, its texts at x 11, 16 and 21; text[0] says its frame is
// drawn by graphics. A leader from (40, 6) to the frame comes first.
dimension2 *fcf_record(bool leader = true)
{
    dimension2 *d = create_dimension2(-1);
    d->dim_type = 10;
    if (leader)
        add_graphic(d, 2, DIM2_LINE, 40, 6, 25, 6);
    add_graphic(d, 4, DIM2_LINE, 10, 4, 25, 4);
    add_graphic(d, 4, DIM2_LINE, 25, 8, 10, 8);
    for (double x : {10.0, 15.0, 20.0, 25.0})
        add_graphic(d, 4, DIM2_LINE, x, 8, x, 4);  // drawn downwards: normalised
    const char *texts[3] = {"\x97", "0.1", "A"};   // 151: a GD&T symbol
    const double xs[3] = {11, 16, 21};
    for (int k = 0; k < 3; k++) {
        Gco_char_block2 *b = make_block(1, xs[k], 5);
        dim2_subtext *s = make_subtext(texts[k]);
        s->origin_in_use = 1;
        s->origin = {xs[k], 5};
        add_subtext(b, s);
        add_block(d, b);
    }
    d->text[0]->frame = (dim2_frame *)calloc(1, sizeof(dim2_frame));
    d->text[0]->frame->type = -1;
    return d;
}

class FramedLabelsTest : public DimWriterTest {
protected:
};

TEST_F(FramedLabelsTest, FrameLinesGiveRowsSeparatorsAndMarkers)
{
    dimension2 *d = fcf_record();
    frame_layout layout;
    get_frame_rows_and_separators(d, 'y', &layout);
    EXPECT_EQ((std::vector<double>{4, 8}), layout.coords);
    ASSERT_EQ(4u, layout.separators.size());
    EXPECT_DOUBLE_EQ(4, layout.separators[0].length);  // a downward line measured after its reversal
    EXPECT_FALSE(layout.lengths_differ());
    int first = -1, second = -1;
    double skip = -1;
    ASSERT_EQ(0, select_frame_separators(&layout, 1, &first, &second, &skip));
    EXPECT_EQ(3, first);  // the left border
    EXPECT_DOUBLE_EQ(0, skip);
    build_separator_rows(d, 'y', skip, &layout);
    ASSERT_EQ(1u, layout.rows.size());
    ASSERT_EQ(4u, layout.rows[0].size());
    EXPECT_DOUBLE_EQ(10, layout.rows[0][0].pos);
    EXPECT_DOUBLE_EQ(25, layout.rows[0][3].pos);

    // The working copy: each cell's sub-text starts at its separator, the
    // last text ends the frame; the stored record is left alone.
    dimension2 *copy = nullptr;
    int kind = 0, lines = 0;
    ASSERT_EQ(0, adjust_dim2_frames_label(&d, &copy, &kind, &lines, 6));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(1, kind);
    EXPECT_EQ(1, lines);
    for (int k = 0; k < 3; k++) {
        ASSERT_NE(nullptr, copy->text[k]->stxt[0]->frame) << k;
        EXPECT_EQ(1, copy->text[k]->stxt[0]->frame->ngraphics);
        EXPECT_EQ(3 + k, copy->text[k]->stxt[0]->frame->graphics[0]);
    }
    ASSERT_NE(nullptr, copy->text[2]->frame);
    EXPECT_EQ(3, copy->text[2]->frame->ngraphics);
    EXPECT_EQ(nullptr, d->text[0]->stxt[0]->frame);

    char rows[FRAME_TEXT_LINES][TEXT_ROW_BUFSIZE] = {};
    double origins[FRAME_TEXT_LINES][3] = {};
    int last = -1;
    ASSERT_EQ(0, process_frame_text_ug(copy, 'y', kind, lines, rows, &last, origins));
    EXPECT_EQ(0, last);
    EXPECT_STREQ("<&70><+><&1><+>0.1<+>A<+><&90>", rows[0]);
    EXPECT_DOUBLE_EQ(10, origins[0][0]);  // the frame's left edge
    EXPECT_DOUBLE_EQ(4, origins[0][1]);   // and its lower edge
    free_dimension2(&copy);

    // A frame of four coordinates around texts on one row does not match.
    add_graphic(d, 4, DIM2_LINE, 10, 12, 25, 12);
    add_graphic(d, 4, DIM2_LINE, 10, 16, 25, 16);
    EXPECT_EQ(99, adjust_dim2_frames_label(&d, &copy, &kind, &lines, 8));
    EXPECT_NE(std::string::npos, progress().find("Warning - num frame lines vs num lines of text inconsistent"));
    free_dimension2(&copy);
    free_dimension2(&d);
}

TEST_F(FramedLabelsTest, AFrameOfTwoLinesContinuesAndEndsInTheText)
{
    // Two framed cells on two lines in a two-line single frame, the second
    // block ending the frame.
    dimension2 *d = create_dimension2(-1);
    for (int k = 0; k < 2; k++) {
        Gco_char_block2 *b = make_block(1, 0, 0);
        dim2_subtext *s = make_subtext(k == 0 ? "A" : "B");
        s->origin_in_use = 1;
        s->origin = {10, k == 0 ? 10.0 : 4.75};
        s->frame = (dim2_frame *)calloc(1, sizeof(dim2_frame));
        add_subtext(b, s);
        add_block(d, b);
    }
    d->text[1]->frame = (dim2_frame *)calloc(1, sizeof(dim2_frame));
    d->text[1]->frame->ngraphics = 3;
    char *lines[FRAME_TEXT_LINES] = {nullptr};
    double origins[FRAME_TEXT_LINES][3] = {};
    int last = -1;
    ASSERT_EQ(0, process_frame_text2_ug(d, 'y', 1, 2, lines, &last, origins));
    EXPECT_EQ(0, last);  // the frame keeps to one NX line
    EXPECT_STREQ("<&70><+>A<+><&80><+>B<+><&90>", lines[0]);
    for (char *&l : lines)
        free(l);
    free_dimension2(&d);

    // A relative first sub-text cannot be placed.
    dimension2 *rel = create_dimension2(-1);
    Gco_char_block2 *b = make_block(1, 0, 0);
    add_subtext(b, make_subtext("A"));
    add_block(rel, b);
    char *more[FRAME_TEXT_LINES] = {nullptr};
    EXPECT_EQ(-1, process_frame_text2_ug(rel, 'y', 1, 1, more, &last, origins));
    EXPECT_NE(std::string::npos, progress().find("Error processing label, expecting absolute origins"));
    free_dimension2(&rel);
}

TEST_F(FramedLabelsTest, AFeatureControlFrameBecomesAFramedLabelOrAFramedAssortedPartsDimension)
{
    int id = add_dim2(fcf_record(), 'v');
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, id, &tag)) << progress();
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(tag, &type, &subtype));
    EXPECT_EQ(UF_draft_label_subtype, subtype);
    int n = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_draft_aid_text_info(tag, &n, &info));
    EXPECT_STREQ("<&70><+><&1><+>0.1<+>A<+><&90>", info[0].text[0]);
    EXPECT_DOUBLE_EQ(10, info[0].origin[0]);
    UF_DRF_free_text(n, &info);
    int attach = 0, above = 0;
    double leader[3];
    ASSERT_EQ(0, UF_DRF_ask_leader_of_label(tag, &attach, leader, &above));
    EXPECT_DOUBLE_EQ(40, leader[0]);
    EXPECT_EQ(std::string::npos, progress().find("not built yet")) << progress();

    // As an assorted-parts dimension the frame lines are left to the text;
    // the leader stays a line.
    int again = add_dim2(fcf_record(), 'v');
    ASSERT_EQ(0, wr_framed_label_ug(store_.gco_data, store_.num_ents, again, -1, &tag)) << progress();
    ASSERT_NE(NULL_TAG, tag);
    UF_DRF_assortpart_arc_t a;
    UF_DRF_assortpart_arrow_t w;
    UF_DRF_assortpart_line_t l;
    UF_DRF_assortpart_text_t t;
    ASSERT_EQ(0, UF_DRF_ask_assortpart(tag, &a, &w, &l, &t));
    EXPECT_EQ(1, l.num_lines);
    ASSERT_EQ(1, t.num_texts);
    EXPECT_STREQ("<&70><+><&1><+>0.1<+>A<+><&90>", t.texts[0]);
    UF_DRF_free_assortpart(&a, &w, &l, &t);
}

}  // namespace

namespace {

// A composite frame: the symbol cell spans both rows (4 to 12), each row
// holds a tolerance cell.
dimension2 *composite_record()
{
    dimension2 *d = create_dimension2(-1);
    d->dim_type = 10;
    add_graphic(d, 4, DIM2_LINE, 10, 4, 30, 4);
    add_graphic(d, 4, DIM2_LINE, 15, 8, 30, 8);
    add_graphic(d, 4, DIM2_LINE, 10, 12, 30, 12);
    add_graphic(d, 4, DIM2_LINE, 10, 4, 10, 12);  // full-height separators
    add_graphic(d, 4, DIM2_LINE, 15, 4, 15, 12);
    add_graphic(d, 4, DIM2_LINE, 30, 4, 30, 12);
    struct {
        const char *text;
        double x, y;
    } cells[] = {{"\x97", 11, 8}, {"0.1", 16, 9}, {"0.05", 16, 5}};
    for (const auto &c : cells) {
        Gco_char_block2 *b = make_block(1, c.x, c.y);
        dim2_subtext *s = make_subtext(c.text);
        s->origin_in_use = 1;
        s->origin = {c.x, c.y};
        add_subtext(b, s);
        add_block(d, b);
    }
    d->text[0]->frame = (dim2_frame *)calloc(1, sizeof(dim2_frame));
    d->text[0]->frame->type = -1;
    return d;
}

}  // namespace

TEST_F(FramedLabelsTest, ACompositeFrameSpansTwoRows)
{
    dimension2 *d = composite_record();
    dimension2 *copy = nullptr;
    int kind = 0, lines = 0;
    ASSERT_EQ(0, adjust_dim2_frames_label(&d, &copy, &kind, &lines, 6)) << progress();
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(2, kind);
    EXPECT_EQ(2, lines);
    char rows[FRAME_TEXT_LINES][TEXT_ROW_BUFSIZE] = {};
    double origins[FRAME_TEXT_LINES][3] = {};
    int last = -1;
    ASSERT_EQ(0, process_frame_text_ug(copy, 'y', kind, lines, rows, &last, origins));
    // The symbol cell, then the two tolerance rows inside one frame.
    EXPECT_EQ(0, last);
    EXPECT_STREQ("<&60><+><&1><+>0.1<+><&80>0.05<+><&90>", rows[0]);
    free_dimension2(&copy);
    free_dimension2(&d);
}
