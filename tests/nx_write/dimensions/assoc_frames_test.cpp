// GD&T frames on the texts around an associative dimension's value: the
// frame markers the frame assignment leaves on a working copy, and the
// appended text written from them with frame codes. Lengths are
// millimetres.
#include "tests/nx_write/dimensions/appended_fixture.h"
#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "nx_write/dimensions/framed_appended.h"
#include "nx_write/dimensions/label_frames.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

const int APP_TEST_ROWS = 10;

// A distance of 25.4 whose value stands right of a one-row frame (4 to 8
// across) holding three prefix cells: a GD&T symbol (151), "0.1" and "A".
dimension2 *framed_prefix_record(double base_angle = 0)
{
    dimension2 *d = valued_dimension2(25.4);
    add_block(d, text_at(1, "25.4", 50, 5));
    const char *cells[3] = {"\x97", "0.1", "A"};
    for (int k = 0; k < 3; k++)
        add_block(d, text_at(4, cells[k], 11 + 5 * k, 5));
    d->text[1]->frame = graphic_frame();
    for (int t = 0; t < d->ntext; t++)
        d->text[t]->params.base_angle = base_angle;
    add_frame(d, {4, 8});
    return d;
}

int occurrences_in_frames(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class AssocFramesTest : public DimWriterTest {
protected:
    tag_t dimension()
    {
        const double at[3] = {15, 10, 0};
        tag_t dim = horizontal_line_dim(30, at);
        EXPECT_NE(NULL_TAG, dim);
        return dim;
    }
    std::vector<std::pair<int, std::vector<std::string>>> sites_of(tag_t dim)
    {
        int n = 0;
        UF_DRF_appended_text_t *got = nullptr;
        EXPECT_EQ(0, UF_DRF_ask_appended_text(dim, &n, &got));
        std::vector<std::pair<int, std::vector<std::string>>> out;
        for (int i = 0; i < n; i++) {
            out.push_back({got[i].location, {}});
            for (int k = 0; k < got[i].num_lines; k++)
                out.back().second.push_back(frame_codes(got[i].text[k]));
        }
        UF_DRF_free_appended_text(n, got);
        return out;
    }
};

// The framed prefix cells become one before text: the frame opens at the
// first cell, separators stand between the cells and the frame closes
// after the last; the stored record keeps its texts unmarked.
TEST_F(AssocFramesTest, FramedPrefixBecomesFramedBeforeText)
{
    owned_dim2 rec{framed_prefix_record()};
    dimension2 *copy = nullptr;
    int kind = 0, lines = 0;
    ASSERT_EQ(0, adjust_dim2_frames_assoc(&rec.d, &copy, &kind, &lines, 8)) << progress();
    owned_dim2 keep{copy};
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(1, kind);
    EXPECT_EQ(1, lines);
    // Each cell's sub-text names the separator at its start (the lines at
    // x 10, 15 and 20); the last cell's block ends the frame.
    for (int k = 0; k < 3; k++) {
        const dim2_subtext *s = copy->text[1 + k]->stxt[0];
        ASSERT_NE(nullptr, s->frame) << k;
        ASSERT_EQ(1, s->frame->ngraphics) << k;
        EXPECT_DOUBLE_EQ(10 + 5 * k, copy->graphics[s->frame->graphics[0]]->dim_graphics.dim_line.start.x) << k;
    }
    ASSERT_NE(nullptr, copy->text[3]->frame);
    EXPECT_EQ(3, copy->text[3]->frame->ngraphics);
    EXPECT_EQ(nullptr, rec.d->text[2]->stxt[0]->frame);

    tag_t dim = dimension();
    ASSERT_EQ(0, set_framed_appended_text_ug(dim, copy, kind, lines));
    auto sites = sites_of(dim);
    ASSERT_EQ(1u, sites.size());
    EXPECT_EQ(0, sites[0].first);  // before
    EXPECT_EQ((std::vector<std::string>{"<&70><+><&1><+>0.1<+>A<+><&90>"}), sites[0].second);
}

// Frame kind and line count: two separator lengths make a composite frame
// of two lines; otherwise a single one of as many lines as frame rows.
// Text neither horizontal nor vertical is left alone.
TEST_F(AssocFramesTest, FrameKindAndLinesFromTheFrameLines)
{
    struct Case {
        const char *name;
        std::vector<double> ys;
        bool composite;
        double base_angle;
        int result, kind, lines;
        bool copied;
    } cases[] = {
        {"one row", {4, 8}, false, 0, 0, 1, 1, true},
        {"three coordinates", {0, 4, 8}, false, 0, 0, 1, 2, true},
        {"four coordinates", {0, 4, 8, 12}, false, 0, 0, 1, 3, true},
        {"composite", {0, 4, 8}, true, 0, 0, 2, 2, true},
        {"vertical text", {4, 8}, false, 1.570796, 0, 1, 1, true},
        {"inclined text", {4, 8}, false, 0.5, 0, -7, -7, false},
    };
    for (const Case &c : cases) {
        owned_dim2 rec{valued_dimension2(25.4)};
        add_block(rec.d, text_at(1, "25.4", 50, 5));
        add_block(rec.d, text_at(4, "\x97", 11, c.ys[c.ys.size() - 2] + 1));
        rec.d->text[1]->frame = graphic_frame();
        for (int t = 0; t < rec.d->ntext; t++)
            rec.d->text[t]->params.base_angle = c.base_angle;
        add_frame(rec.d, c.ys, c.composite);
        if (c.base_angle > 1) {  // vertical: across is x
            for (int g = 0; g < rec.d->ngraphics; g++) {
                dim2_line &l = rec.d->graphics[g]->dim_graphics.dim_line;
                std::swap(l.start.x, l.start.y), std::swap(l.end.x, l.end.y);
            }
            for (int t = 0; t < rec.d->ntext; t++)
                std::swap(rec.d->text[t]->stxt[0]->origin.x, rec.d->text[t]->stxt[0]->origin.y);
        }
        dimension2 *copy = nullptr;
        int kind = -7, lines = -7;
        EXPECT_EQ(c.result, adjust_dim2_frames_assoc(&rec.d, &copy, &kind, &lines, 8)) << c.name;
        owned_dim2 keep{copy};
        EXPECT_EQ(c.copied, copy != nullptr) << c.name;
        EXPECT_EQ(c.kind, kind) << c.name;
        EXPECT_EQ(c.lines, lines) << c.name;
    }
}

// What the assignment cannot settle: no prefix or suffix text in the frame
// is an error and the assignment goes on; a frame row without a separator
// to end it answers 99 and leaves no copy behind.
TEST_F(AssocFramesTest, UnresolvedFramesAreReported)
{
    {
        owned_dim2 rec{valued_dimension2(25.4)};
        add_block(rec.d, text_at(1, "25.4", 11, 5));
        add_block(rec.d, text_at(5, "TYP", 50, 5));
        rec.d->text[0]->frame = graphic_frame();
        add_frame(rec.d, {4, 8});
        dimension2 *copy = nullptr;
        int kind = 0, lines = 0;
        EXPECT_EQ(0, adjust_dim2_frames_assoc(&rec.d, &copy, &kind, &lines, 8));
        owned_dim2 keep{copy};
        EXPECT_NE(nullptr, copy);
        EXPECT_EQ(1, kind);
        EXPECT_EQ(
            1, occurrences_in_frames(progress(), "Error - unable to resolve frames into either prefix or suffix text"))
            << progress();
    }
    {
        // A composite frame whose upper row has no inner separator: the
        // second prefix text starts the lower row, and the upper row has
        // nothing to end with.
        owned_dim2 rec{valued_dimension2(25.4)};
        add_block(rec.d, text_at(1, "25.4", 50, 5));
        add_block(rec.d, text_at(4, "\x97", 11, 6));
        add_block(rec.d, text_at(4, "0.1", 16, 1));
        rec.d->text[1]->frame = graphic_frame();
        for (double y : {0.0, 4.0, 8.0})
            add_graphic(rec.d, 4, DIM2_LINE, 10, y, 25, y);
        for (double x : {10.0, 25.0})
            add_graphic(rec.d, 4, DIM2_LINE, x, 0, x, 8);
        add_graphic(rec.d, 4, DIM2_LINE, 15, 0, 15, 4);
        dimension2 *copy = nullptr;
        int kind = 0, lines = 0;
        EXPECT_EQ(99, adjust_dim2_frames_assoc(&rec.d, &copy, &kind, &lines, 6));
        EXPECT_EQ(nullptr, copy);
        EXPECT_EQ(2, kind);
        EXPECT_EQ(nullptr, rec.d->text[2]->stxt[0]->frame);  // the stored record untouched
    }
}

// The frame codes of one appended text block: cells on one line, a frame
// over two lines (single frames repeat the separator after the line code),
// a frame that runs past its lines, and a change of text type.
TEST_F(AssocFramesTest, AppendedFrameCodes)
{
    struct Case {
        const char *name;
        int kind, frame_lines;
        std::vector<double> ys;  // a framed sub-text "A", "B", ... at each y
        int end_marker;          // graphics of the block's frame, 0 none
        std::string expected;    // rows joined with '|'
    } cases[] = {
        {"three cells", 1, 1, {5, 5, 5}, 3, "<&70><+>A<+>B<+>C<+><&90>"},
        {"two lines, single", 1, 2, {5, -0.25}, 3, "<&70><+>A<+><&80><+>B<+><&90>"},
        {"two lines, composite", 2, 2, {5, -0.25}, 3, "<&60><+>A<+><&80>B<+><&90>"},
        {"past the frame's lines", 1, 1, {5, -0.25}, 0, "<&70><+>A<+><&90>B"},
        {"end of a frame row", 1, 2, {5}, 2, "<&70><+>A<+><&80>"},
    };
    for (const Case &c : cases) {
        owned_dim2 rec{valued_dimension2(1)};
        Gco_char_block2 *b = make_block(9, 0, 5);
        for (size_t k = 0; k < c.ys.size(); k++) {
            dim2_subtext *s = make_subtext(std::string(1, char('A' + k)));
            s->origin_in_use = 1;
            s->origin = {5.0 * k, c.ys[k]};
            s->frame = graphic_frame(1);
            add_subtext(b, s);
        }
        if (c.end_marker)
            b->frame = graphic_frame(c.end_marker);
        add_block(rec.d, b);
        char rows[APP_TEST_ROWS][TEXT_ROW_BUFSIZE] = {};
        int row = 0, open = 0, count = 0;
        begin_app_frame_text_ug(5, 1, 9);
        EXPECT_EQ(0, process_app_frame_text_ug('y', &row, APP_TEST_ROWS, b, 0, rows, c.kind, c.frame_lines, &open,
                                               &count, -1, -1));
        std::string got;
        for (int r = 0; r <= row && r < APP_TEST_ROWS; r++)
            got += (r ? "|" : "") + frame_codes(rows[r]);
        EXPECT_EQ(c.expected, got) << c.name;
    }
    // A new text type closes the open frame before its own characters.
    owned_dim2 rec{valued_dimension2(1)};
    Gco_char_block2 *framed = text_at(9, "A", 0, 5);
    framed->stxt[0]->frame = graphic_frame(1);
    Gco_char_block2 *plain = text_at(10, "B", 5, 5);
    add_block(rec.d, framed);
    add_block(rec.d, plain);
    char rows[APP_TEST_ROWS][TEXT_ROW_BUFSIZE] = {};
    int row = 0, open = 0, count = 0;
    begin_app_frame_text_ug(5, 1, 9);
    process_app_frame_text_ug('y', &row, APP_TEST_ROWS, framed, 0, rows, 1, 1, &open, &count, -1, -1);
    EXPECT_EQ(1, open);
    process_app_frame_text_ug('y', &row, APP_TEST_ROWS, plain, 1, rows, 1, 1, &open, &count, -1, -1);
    EXPECT_EQ(0, open);
    EXPECT_EQ("<&70><+>A<&90>B", frame_codes(rows[0]));
}

// Fonts in a framed appended text: a change outside a frame switches back
// with "<C><F>", a change inside a frame writes none, and the first text
// after the frame in another font switches back again.
TEST_F(AssocFramesTest, FontChangesAroundAFrame)
{
    owned_dim2 rec{valued_dimension2(1)};
    Gco_char_block2 *before = text_at(4, "X", 0, 5, 2);
    Gco_char_block2 *framed = text_at(4, "A", 5, 5, 1);
    framed->stxt[0]->frame = graphic_frame(1);
    framed->frame = graphic_frame(3);
    Gco_char_block2 *after = text_at(4, "Y", 10, 5, 2);
    add_block(rec.d, before);
    add_block(rec.d, framed);
    add_block(rec.d, after);
    char rows[APP_TEST_ROWS][TEXT_ROW_BUFSIZE] = {};
    int row = 0, open = 0, count = 0;
    begin_app_frame_text_ug(5, 1, 4);
    std::vector<int> codes;
    for (int t = 0; t < rec.d->ntext; t++) {
        process_app_frame_text_ug('y', &row, APP_TEST_ROWS, rec.d->text[t], t, rows, 1, 1, &open, &count, -1, -1);
        codes.push_back(occurrences_in_frames(rows[0], "<C><F>"));
    }
    EXPECT_EQ((std::vector<int>{1, 1, 2}), codes) << rows[0];
}

// Only horizontal and vertical texts take framed appended text: an
// inclined one is refused whole.
TEST_F(AssocFramesTest, InclinedFramedTextIsRefused)
{
    owned_dim2 rec{framed_prefix_record(0.5)};
    tag_t dim = dimension();
    EXPECT_EQ(-99, set_framed_appended_text_ug(dim, rec.d, 1, 1));
    EXPECT_NE(std::string::npos, progress().find("Error - only horiz/vertical appended text supported"));
    EXPECT_TRUE(sites_of(dim).empty());
}

}  // namespace
