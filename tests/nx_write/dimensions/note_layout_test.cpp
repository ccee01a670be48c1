// Where the notes of DIMENSION2 texts go and how their lines are laid out:
// absolute sub-texts, the per-line origins of a justified note, and format
// codes that stay inside their buffer whatever the lettering.
#include "tests/nx_write/dimensions/dim_writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dimension_writer.h"
#include "nx_write/dimensions/text_controls.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct placed_note {
    std::string text;  // the lines joined with '|'
    double x, y;
};

class NoteLayoutTest : public DimWriterTest {
protected:
    std::vector<placed_note> placed_notes()
    {
        std::vector<placed_note> out;
        tag_t part = UF_PART_ask_display_part();
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t;) {
            int n = 0;
            UF_DRF_draft_aid_text_info_t *info = nullptr;
            if (UF_DRF_ask_draft_aid_text_info(t, &n, &info) == 0 && n > 0) {
                placed_note p{"", info[0].origin[0], info[0].origin[1]};
                for (int i = 0; i < info[0].num_lines; i++)
                    p.text += (i ? "|" : "") + std::string(info[0].text[i]);
                out.push_back(p);
            }
            UF_DRF_free_text(n, &info);
        }
        return out;
    }
    // The notes wr_dim2_note_ug makes of the record d (on the drawing).
    std::vector<placed_note> notes_of(dimension2 *d)
    {
        const size_t before = placed_notes().size();
        int id = add_dim2(d, 'd');
        tag_t tag = NULL_TAG;
        EXPECT_EQ(0, wr_dim2_note_ug(store_.gco_data, store_.num_ents, id, -1, &tag));
        std::vector<placed_note> got = placed_notes();
        got.erase(got.begin(), got.begin() + (long)before);
        return got;
    }
};

TEST_F(NoteLayoutTest, AnAbsoluteSubtextKeepsTheTextBeforeIt)
{
    // A relative sub-text, an absolute one at (20, 30), a relative one
    // after it: three notes, the first two sub-texts' text both kept.
    for (int krw : {0, 2}) {
        SCOPED_TRACE(krw);
        translator_options.krw_option = krw;
        dimension2 *d = create_dimension2(-1);
        d->dim_type = 9;
        Gco_char_block2 *b = make_block(0, 5, 6);
        add_subtext(b, make_subtext("REL"));
        dim2_subtext *abs = make_subtext("ABS");
        abs->origin_in_use = 1;
        abs->origin = {20, 30};
        add_subtext(b, abs);
        add_subtext(b, make_subtext("AFTER"));
        add_block(d, b);
        const std::vector<placed_note> got = notes_of(d);
        if (krw) {
            // Customer processing treats absolute origins as relative.
            ASSERT_EQ(1u, got.size());
            EXPECT_NE(std::string::npos, got[0].text.find("REL"));
            EXPECT_NE(std::string::npos, got[0].text.find("ABS"));
            EXPECT_NE(std::string::npos, got[0].text.find("AFTER"));
            continue;
        }
        ASSERT_EQ(3u, got.size());
        EXPECT_NE(std::string::npos, got[0].text.find("REL"));
        EXPECT_EQ(std::string::npos, got[0].text.find("ABS"));
        EXPECT_DOUBLE_EQ(5, got[0].x);
        EXPECT_DOUBLE_EQ(6, got[0].y);
        EXPECT_NE(std::string::npos, got[1].text.find("ABS"));
        EXPECT_EQ(std::string::npos, got[1].text.find("REL"));
        EXPECT_DOUBLE_EQ(20, got[1].x);
        EXPECT_DOUBLE_EQ(30, got[1].y);
        EXPECT_NE(std::string::npos, got[2].text.find("AFTER"));
        EXPECT_EQ(std::string::npos, got[2].text.find("ABS"));
    }
}

TEST_F(NoteLayoutTest, LineNumbersGiveTheLineBreaksWhateverScaleTheOriginsTook)
{
    // Sub-texts on lines 1, 2 and 4 of height 3.5 and spacing 1.5 whose
    // origins lie a pitch apart per line times the scale of the view they
    // were carried from (their heights unscaled), absolute (read with
    // customer processing, which takes them as relative) or relative: one
    // note of four rows, the third empty, at every scale (the pitch of the
    // height alone counted half a line at 0.5 and two at 2).
    const double pitch = 1.5 * 3.5;
    struct Case {
        int krw, in_use;
        double scale;
    } cases[] = {{2, 1, 0.5}, {2, 1, 1.0}, {2, 1, 2.0}, {0, 0, 0.5}, {0, 0, 1.0}, {0, 0, 2.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.krw) + " scale " + std::to_string(c.scale));
        translator_options.krw_option = c.krw;
        dimension2 *d = create_dimension2(-1);
        d->dim_type = 9;
        Gco_char_block2 *b = make_block(0, 50, 40);
        const struct {
            const char *chars;
            int nline;
        } subs[] = {{"FIRST", 1}, {"SECOND", 2}, {"THIRD", 4}};
        for (const auto &sub : subs) {
            dim2_subtext *t = make_subtext(sub.chars, sub.nline);
            t->origin_in_use = c.in_use;
            t->origin = {50, 40 - (sub.nline - 1) * pitch * c.scale};
            add_subtext(b, t);
        }
        add_block(d, b);
        const std::vector<placed_note> got = notes_of(d);
        ASSERT_EQ(1u, got.size());
        // Rows split at '|' (format codes may stand beside the words).
        std::vector<std::string> rows(1);
        for (char ch : got[0].text)
            if (ch == '|')
                rows.emplace_back();
            else
                rows.back() += ch;
        ASSERT_EQ(4u, rows.size()) << got[0].text;
        EXPECT_NE(std::string::npos, rows[0].find("FIRST")) << got[0].text;
        EXPECT_NE(std::string::npos, rows[1].find("SECOND")) << got[0].text;
        EXPECT_EQ("", rows[2]) << got[0].text;
        EXPECT_NE(std::string::npos, rows[3].find("THIRD")) << got[0].text;
        EXPECT_DOUBLE_EQ(50, got[0].x);
        EXPECT_DOUBLE_EQ(40, got[0].y);
    }
    translator_options.krw_option = 0;
}

TEST_F(NoteLayoutTest, LineOriginsFollowTheJustificationInTheTextsDirection)
{
    // Two lines of heights 2 and 3 (H 5) and width 10 at (100, 200).
    const double heights[2] = {2, 3};
    const double pi = 4 * std::atan(1.0);
    struct Case {
        const char *what;
        char just, vjust;
        double angle;
        const char *row1;
        double x0, y0, x1, y1;
    } cases[] = {
        // Left bottom: the first line H - h0 above the base point.
        {"left bottom", 'l', 'b', 0, "B", 100, 203, 100, 200},
        // Right bottom turned 90 degrees: the box's right end lies W up the
        // text's direction, so the base point moves W down, not H aside.
        {"right bottom at 90", 'r', 'b', pi / 2, "B", 97, 190, 100, 190},
        // Centre middle: half of each.
        {"centre middle", 'c', 'm', 0, "B", 95, 200.5, 95, 197.5},
        // A new line inside a frame takes its whole height back.
        {"frame line", 'l', 'b', 0, "<&80>B", 100, 203, 100, 203},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Gco_char_block2 *b = make_block(0, 0, 0);
        b->params.justification = c.just;
        b->params.vjustification = c.vjust;
        b->params.base_angle = c.angle;
        char rows[2][TEXT_ROW_BUFSIZE] = {"A", ""};
        strcpy(rows[1], c.row1);
        double origins[4] = {0, 0, 0, 0};
        calc_note_line_origins(b, rows, 2, 0, 100, 200, 10, heights, 5, 0, 0, origins);
        EXPECT_NEAR(c.x0, origins[0], 1e-9);
        EXPECT_NEAR(c.y0, origins[1], 1e-9);
        EXPECT_NEAR(c.x1, origins[2], 1e-9);
        EXPECT_NEAR(c.y1, origins[3], 1e-9);
        free_dim2_text(&b);
    }
}

TEST_F(NoteLayoutTest, FormatCodesStayInsideTheirBuffer)
{
    // Lettering far from the preferences in every way at once: every code is
    // written, each factor clamped, and the whole prefix fits its buffer.
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char r[UF_DRF_SYMBOL_BUFSIZE], dia[UF_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, r, dia));
    mpr[44] = 5.0, mpr[46] = 1.0, mpr[47] = 1.0;  // drafting aid size, gap, spacing
    mpi[89] = 1;                                  // drafting aid density
    ASSERT_EQ(0, UF_DRF_set_preferences(mpi, mpr, r, dia));
    dim2_subtext *s = make_subtext("WIDE", 1, 1e300, 3.5);
    s->params.slant = -1e300;
    s->params.line_spacing = 1e300;
    s->params.inter_char_spacing = 1e300;
    s->params.text_density = 3;
    begin_text_record_ug();
    char out[TEXT_CODES_BUFSIZE + 8];
    memset(out, 'x', sizeof out);
    get_stxt_text_controls_ug(s, 0, out);
    ASSERT_EQ('x', out[TEXT_CODES_BUFSIZE]);
    std::string codes = out;
    EXPECT_NE(std::string::npos, codes.find("<C99999.000>")) << codes;
    EXPECT_NE(std::string::npos, codes.find("<I-99999.000>")) << codes;
    EXPECT_NE(std::string::npos, codes.find("<Z99999.000>")) << codes;
    EXPECT_NE(std::string::npos, codes.find("<G99999.000>")) << codes;
    EXPECT_NE(std::string::npos, codes.find("<D3>")) << codes;
    EXPECT_EQ(std::string::npos, codes.find("inf")) << codes;
    free_dim2_subtext(&s);
}

TEST_F(NoteLayoutTest, FourFrameLinesMakeAnInspectionDimensionForTheCustomer)
{
    // A value text in a frame of four lines, drawn as an assorted-parts
    // dimension; the inspection setting then reads its frame lines.
    dimension2 *d = create_dimension2(-1);
    Gco_char_block2 *b = make_block(1, 5, 5);
    add_subtext(b, make_subtext("12.5"));
    add_block(d, b);
    add_graphic(d, 0, DIM2_LINE, 0, 0, 20, 0);
    const double box[4][4] = {{4, 4, 12, 4}, {12, 4, 12, 9}, {12, 9, 4, 9}, {4, 9, 4, 4}};
    for (const auto &l : box)
        add_graphic(d, 4, DIM2_LINE, l[0], l[1], l[2], l[3]);
    int id = add_dim2(d, 'v');
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, id, &tag));
    struct Case {
        const char *what;
        int krw;
        bool env;
        int frames;
        int inspection;
    } cases[] = {
        {"customer, asked, four frame lines", 2, true, 4, 1},
        {"not asked", 2, false, 4, 0},
        {"not the customer", 0, true, 4, 0},
        {"three frame lines", 2, true, 3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, UF_DRF_set_dim_inspection_type(tag, 0));
        translator_options.krw_option = c.krw;
        std::unique_ptr<scoped_env> asked;
        if (c.env)
            asked.reset(new scoped_env("QXL_SET_INSPECTION_DIMS", "1"));
        int ngraphics = d->ngraphics;
        d->ngraphics = 1 + c.frames;
        set_dim_inspection_ug(d, tag);
        d->ngraphics = ngraphics;
        int got = -1;
        ASSERT_EQ(0, UF_DRF_ask_dim_inspection_type(tag, &got));
        EXPECT_EQ(c.inspection, got);
    }
}

}  // namespace
