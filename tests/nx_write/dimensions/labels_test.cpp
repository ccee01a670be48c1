// Labels from DIMENSION2 records: the records refused for an NX label, the
// label text with frames, the leader point and attachment, the GD&T symbol
// of a record without leaders, the text-above-leader option, and what the
// saved part lists.
#include "tests/apps/run_program.h"
#include "tests/nx_write/dimensions/dim_writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/dimension_writer.h"
#include "nx_write/dimensions/font_mapping.h"
#include "nx_write/dimensions/labels.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The label tests build a text record, add leader lines, arrows or frame lines to it, store it and
// run a writer, then compare the leader, text and subtype that NX reports. Tests that go through
// wr_dimension_ug check which kind of object the whole dispatch ends in, while those calling
// wr_label_ug see the refusal itself as -1 and a null tag. drafting() lists everything in the
// display part, so it also shows objects that should not be there.
class LabelsTest : public DimWriterTest {
protected:
    int add_label_dim(dimension2 *d, char realm = 'v', const char *tag = nullptr) { return add_dim2(d, realm, tag); }
    // A text label "TEXT" at (10, 5), text origin in its block.
    dimension2 *text_label(const char *chars = "TEXT")
    {
        dimension2 *d = create_dimension2(-1);
        d->dim_type = 9;
        Gco_char_block2 *b = make_block(0, 10, 5);
        add_subtext(b, make_subtext(chars));
        add_block(d, b);
        return d;
    }
    // The drafting objects of the part with their subtype and lines.
    struct drafted {
        tag_t tag;
        int subtype;
        std::vector<std::string> lines;
    };
    // The cycle starts from NULL_TAG and ends when the call fails or hands back NULL_TAG. Objects
    // without text are kept with empty lines, so the size of the result counts every drafting
    // object, not just the labels.
    std::vector<drafted> drafting()
    {
        std::vector<drafted> out;
        tag_t part = UF_PART_ask_display_part();
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t;) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
            int n = 0;
            UF_DRF_draft_aid_text_info_t *info = nullptr;
            drafted d{t, subtype, {}};
            if (UF_DRF_ask_draft_aid_text_info(t, &n, &info) == 0 && n > 0)
                for (int i = 0; i < info[0].num_lines; i++)
                    d.lines.emplace_back(info[0].text[i]);
            UF_DRF_free_text(n, &info);
            out.push_back(d);
        }
        return out;
    }
};

TEST_F(LabelsTest, ALabelPointsItsLeaderAtTheFarEndAndIsListedAfterSaving)
{
    dimension2 *d = text_label("A<B");
    add_graphic(d, 2, DIM2_LINE, 60, 5, 12, 5);  // start 50 from the text origin, end 2
    int id = add_label_dim(d, 'v', "LBL1");
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, id, &tag)) << progress();
    ASSERT_NE(NULL_TAG, tag);
    std::vector<drafted> got = drafting();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(UF_draft_label_subtype, got[0].subtype);
    ASSERT_EQ(1u, got[0].lines.size());
    // The < in the text comes out as $<, which keeps it apart from the < that opens codes such as
    // <C> and <F>.
    EXPECT_NE(std::string::npos, got[0].lines[0].find("A$<B<C><F>")) << got[0].lines[0];
    int attach = 0, above = -1;
    double leader[3];
    ASSERT_EQ(0, UF_DRF_ask_leader_of_label(tag, &attach, leader, &above));
    EXPECT_EQ(2, attach);
    // No terminator symbol is given, so distance from the text decides: x = 60 is 50 away and x =
    // 12 only 2, which makes the line's start the leader point.
    EXPECT_DOUBLE_EQ(60, leader[0]);
    EXPECT_DOUBLE_EQ(5, leader[1]);
    EXPECT_EQ(0, above);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(0, UF_OBJ_ask_name(tag, name));
    EXPECT_STREQ("LBL1", name);
    EXPECT_EQ(std::string::npos, progress().find("not built yet")) << progress();

    ASSERT_EQ(0, UF_PART_save());
    program_run run = run_program(NXPART_LIST_PROGRAM, {part()}, dir_.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(" label attach 2 above 0 leader 60 5 0")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("note origin 10 5 0")) << run.output;
}

TEST_F(LabelsTest, RecordsThatDoNotFitALabelAreRefused)
{
    // A null env leaves the environment as it is, and a null message means that only the refusal
    // is checked, not its wording.
    struct Case {
        const char *what, *env, *value;
        int leaders;  // horizontal leader lines
        bool vertical_leader, two_arrows, blank;
        const char *message;
    } cases[] = {
        {"more leaders than allowed", "QXL_MAX_NUM_LABEL_LEADERS", "1", 2, false, false, false, nullptr},
        {"two terminator symbols at two places", nullptr, nullptr, 1, false, true, false, nullptr},
        {"blank text", nullptr, nullptr, 1, false, false, true, "<DIM_INFO> - No text in label\n"},
        {"vertical leaders under horizontal text", nullptr, nullptr, 0, true, false, false,
         "<DIM_INFO> - Label with vertical leaders => Assorted Parts\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The object has to exist in every case, so cases without a setting use a variable name
        // reserved for this. It ends with the loop pass, which keeps the limit of one leader out
        // of the cases after it.
        scoped_env env(c.env ? c.env : "QX_LABELS_TEST_UNUSED", c.value ? c.value : "");
        dimension2 *d = text_label(c.blank ? "   " : "TEXT");
        // The leaders lie 1 apart, at y = 5 and y = 6 for two of them, so they count as separate
        // lines.
        for (int i = 0; i < c.leaders; i++)
            add_graphic(d, 2, DIM2_LINE, 30, 5.0 + i, 12, 5.0 + i);
        // The leader runs down x = 12 from y = 30 to y = 6, and the second line is a horizontal
        // frame line under the text. The text angle is left alone here, so leader and text are at
        // right angles.
        if (c.vertical_leader) {
            add_graphic(d, 2, DIM2_LINE, 12, 30, 12, 6);
            add_graphic(d, 4, DIM2_LINE, 9, 4, 20, 4);
        }
        // The symbols differ by 1 in y. Two at the same place would be accepted, as the terminator
        // test below shows.
        if (c.two_arrows) {
            add_arrow(d, 1, 30, 5);
            add_arrow(d, 1, 30, 6);
        }
        int id = add_label_dim(d);
        tag_t tag = NULL_TAG;
        EXPECT_EQ(-1, wr_label_ug(store_.gco_data, store_.num_ents, id, -1, &tag));
        EXPECT_EQ(NULL_TAG, tag);
        if (c.message) {
            EXPECT_NE(std::string::npos, progress().find(c.message)) << progress();
        }
    }
    // A refusal must not leave a half-made object behind. This has to be checked before the next
    // label, which does get written.
    EXPECT_TRUE(drafting().empty());
    // Vertical leaders are taken under vertical text.
    dimension2 *up = text_label();
    // 1.570796 is a quarter turn in radians. The two lines are the same as in the refused case, so
    // the angle alone makes the difference.
    up->text[0]->params.base_angle = 1.570796;
    add_graphic(up, 2, DIM2_LINE, 12, 30, 12, 6);
    add_graphic(up, 4, DIM2_LINE, 9, 4, 20, 4);
    int up_id = add_label_dim(up);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(0, wr_label_ug(store_.gco_data, store_.num_ents, up_id, -1, &tag));
    EXPECT_NE(NULL_TAG, tag);
}

TEST_F(LabelsTest, TerminatorsThatDrawNothingOrRepeatAPlaceStillMakeALabel)
{
    // A CATIA V4 text with leader arrives with one terminator per leader
    // point, all at one place, of type none unless the leader has arrows.
    struct Case {
        const char *what;
        std::vector<int> types;  // terminator types, at (x, y) each
        std::vector<double> xy;
        double want_leader[2];
    } cases[] = {
        {"three of type none at the text", {0, 0, 0}, {12, 5, 12, 5, 12, 5}, {60, 20}},
        {"two arrows at one place", {1, 1}, {40, 15, 40, 15}, {40, 15}},
        {"none, then an arrow", {0, 1}, {12, 5, 40, 15}, {40, 15}},
    };
    // The leader point comes from a terminator that draws something, if there is one. With types
    // {0, 1} the one at (12, 5) is passed over and the arrow gives (40, 15); with {0, 0, 0} none
    // counts and the far end of the legs, (60, 20), is used.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dimension2 *d = text_label();
        // A leader of three legs from the text to (60, 20).
        add_graphic(d, 2, DIM2_LINE, 60, 20, 40, 15);
        add_graphic(d, 2, DIM2_LINE, 40, 15, 20, 5);
        add_graphic(d, 2, DIM2_LINE, 20, 5, 12, 5);
        // The coordinates lie in pairs beside the types, so terminator 1 reads xy[2] and xy[3].
        for (size_t k = 0; k < c.types.size(); k++)
            add_arrow(d, c.types[k], c.xy[2 * k], c.xy[2 * k + 1]);
        int id = add_label_dim(d);
        tag_t tag = NULL_TAG;
        ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, id, &tag)) << progress();
        ASSERT_NE(NULL_TAG, tag);
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
        EXPECT_EQ(UF_draft_label_subtype, subtype);
        int attach = 0, above = -1;
        double leader[3];
        ASSERT_EQ(0, UF_DRF_ask_leader_of_label(tag, &attach, leader, &above));
        EXPECT_DOUBLE_EQ(c.want_leader[0], leader[0]);
        EXPECT_DOUBLE_EQ(c.want_leader[1], leader[1]);
    }
    // One object for each of the three cases: neither the repeated terminators nor the extra legs
    // leave anything of their own in the part.
    EXPECT_EQ(3u, drafting().size());
}

TEST_F(LabelsTest, FramedTextWithoutLeaderBecomesAGdtSymbol)
{
    dimension2 *d = create_dimension2(-1);
    d->dim_type = 10;
    Gco_char_block2 *b = make_block(0, 10, 5);
    // The record has frame lines but no leader line and no arrow, which is what leads to a symbol
    // instead of a label.
    b->frame = (dim2_frame *)calloc(1, sizeof(dim2_frame));
    b->frame->type = 0;
    add_subtext(b, make_subtext("0.1"));
    add_block(d, b);
    add_graphic(d, 4, DIM2_LINE, 9, 4, 20, 4);
    add_graphic(d, 4, DIM2_LINE, 9, 9, 20, 9);
    int id = add_label_dim(d);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, id, &tag)) << progress();
    std::vector<drafted> got = drafting();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(UF_draft_gdt_symbol_subtype, got[0].subtype);
    ASSERT_EQ(1u, got[0].lines.size());
    // Position 0 means that the text begins with the frame codes; the closing codes are looked for
    // separately below, so codes between them and the text do not matter.
    EXPECT_EQ(0u, got[0].lines[0].find("<&70><+>")) << got[0].lines[0];
    EXPECT_NE(std::string::npos, got[0].lines[0].find("0.1<C><F><+><&90>")) << got[0].lines[0];

    // A frame drawn by a single line has no cells: the label is refused
    // and the caller's fallbacks run.
    dimension2 *g = text_label();
    g->text[0]->frame = (dim2_frame *)calloc(1, sizeof(dim2_frame));
    // Type -1 marks a frame drawn by its graphics, so its cells have to be found from the lines.
    // The one line at y = 4 has neither a counterpart above it nor a vertical separator.
    g->text[0]->frame->type = -1;
    add_graphic(g, 2, DIM2_LINE, 30, 5, 12, 5);
    add_graphic(g, 4, DIM2_LINE, 9, 4, 20, 4);
    int g_id = add_label_dim(g);
    EXPECT_EQ(-1, wr_label_ug(store_.gco_data, store_.num_ents, g_id, -1, &tag));
    EXPECT_NE(std::string::npos, progress().find("Warning - unable to determine 1st frame separator")) << progress();
}

TEST_F(LabelsTest, TextAboveLeaderFollowsTheFrameCentre)
{
    // The leader ends at y = 5 beside the text, and frame_y is compared with that: 9 lies above it
    // and gives 3, while 5 is level and gives 7.
    struct Case {
        const char *what;
        double angle, frame_y;
        int krw;
        const char *forced;
        int expected;
    } cases[] = {
        {"frame above the leader end", 0, 9, 0, nullptr, 3},  {"frame level with the leader end", 0, 5, 0, nullptr, 7},
        {"slanted text sets nothing", 0.5, 9, 0, nullptr, 1}, {"forced with krw", 0, 9, 2, "5", 5},
        {"forced without krw is ignored", 0, 5, 0, "5", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // No case sets 1 itself, so finding 1 afterwards proves that the option was left alone.
        // Setting it anew also keeps the result of one case from passing for that of the next.
        ASSERT_EQ(0, UF_DRF_set_text_above_leader(1));
        translator_options.krw_option = c.krw;
        // The forced 5 is told apart from the computed values: the same frame at y = 9 gives 3
        // without it, and with krw off the level frame still gives 7.
        scoped_env env(c.forced ? "QX_TEXT_LEADER" : "QX_LABELS_TEST_UNUSED", c.forced ? c.forced : "");
        dimension2 *d = text_label();
        d->text[0]->params.base_angle = c.angle;
        add_graphic(d, 2, DIM2_LINE, 30, 0, 12, 5);
        add_graphic(d, 4, DIM2_LINE, 9, c.frame_y, 20, c.frame_y);
        EXPECT_EQ(0, set_text_leader_ug(d));
        int option = -1;
        ASSERT_EQ(0, UF_DRF_ask_text_above_leader(&option));
        EXPECT_EQ(c.expected, option);
        // This record never goes into the store, so the test frees it itself.
        free_dimension2(&d);
    }
    // set_text_leader_ug is handed only the record and takes krw from these shared options, so the
    // value is put back for whatever runs next.
    translator_options.krw_option = 0;
}

TEST_F(LabelsTest, AnAssociativeLabelWithoutItsDatumIsAttachedToItsPosition)
{
    dimension2 *d = text_label();
    d->associative = 'y';
    d->ndatum = 1;
    d->datum = (dim2_datum **)calloc(1, sizeof(dim2_datum *));
    d->datum[0] = (dim2_datum *)calloc(1, sizeof(dim2_datum));
    d->datum[0]->he_id = 987654;
    // The record has no leader line at all, so the arrow is the only source for the leader point.
    add_arrow(d, 1, 40, 7);
    int id = add_label_dim(d);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_label_ug(store_.gco_data, store_.num_ents, id, -1, &tag));
    ASSERT_NE(NULL_TAG, tag) << progress();
    // The missing datum is reported but is no failure: the call above still returns 0 and yields a
    // label.
    EXPECT_NE(std::string::npos,
              progress().find("Error - Cannot find datum object for UG label " + std::to_string(id)));
    int attach = 0, above = 0;
    double leader[3];
    ASSERT_EQ(0, UF_DRF_ask_leader_of_label(tag, &attach, leader, &above));
    EXPECT_EQ(2, attach);
    EXPECT_DOUBLE_EQ(40, leader[0]);  // the terminator symbol's position
    EXPECT_DOUBLE_EQ(7, leader[1]);
}

}  // namespace
