// ID symbols from balloon records: recognised by their circle frame, two
// rows of text as upper and lower text, named with the run's count,
// attached to a datum object or a position, and listed after saving.
#include "tests/apps/run_program.h"
#include "tests/nx_write/dimensions/dim_writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "gco/records/rec_drawing.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/dimension_writer.h"
#include "nx_write/dimensions/font_mapping.h"
#include "nx_write/dimensions/id_symbols.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_view.h"

#include <string>
#include <vector>

namespace {

// The balloon tests build a balloon record in memory, put it into the fixture's store, run the
// writer on its entity id and then ask the NX object it made for its text, leader and name.
// balloon() gives the accepted shape, which a test then alters in one respect, and lines_of()
// reads the text back. The last test calls the row rule directly and needs no NX object.
class IdSymbolsTest : public DimWriterTest {
protected:
    // A balloon at (10, 5) with one row per text, a circle frame and a
    // leader from (30, 5) to the circle.
    dimension2 *balloon(const std::vector<std::string> &texts, bool leader = true)
    {
        dimension2 *d = create_dimension2(-1);
        d->dim_type = 9;
        Gco_char_block2 *b = make_block(0, 10, 5);
        b->frame = (dim2_frame *)calloc(1, sizeof(dim2_frame));
        b->frame->type = 7;
        int line = 1;
        for (const std::string &t : texts)
            add_subtext(b, make_subtext(t, line++));
        add_block(d, b);
        if (leader)
            add_graphic(d, 2, DIM2_LINE, 30, 5, 12, 5);
        add_graphic(d, 4, DIM2_ARC, 0, 0, 0, 0);
        // add_graphic appends, so the new arc is the last entry, and its zero coordinates are
        // replaced here as a whole. Centre (10, 5) and radius 2 put the circle's right edge at x =
        // 12, just where the leader ends.
        d->graphics[d->ngraphics - 1]->dim_graphics.dim_arc = {{10, 5}, 2, 0, 6.283185307179586};
        return d;
    }
    // Only the first text entry is read. A failed query or an object without text gives an empty
    // vector, and the strings are copied before the NX memory is released.
    std::vector<std::string> lines_of(tag_t tag)
    {
        std::vector<std::string> out;
        int n = 0;
        UF_DRF_draft_aid_text_info_t *info = nullptr;
        if (UF_DRF_ask_draft_aid_text_info(tag, &n, &info) == 0 && n > 0)
            for (int i = 0; i < info[0].num_lines; i++)
                out.emplace_back(info[0].text[i]);
        UF_DRF_free_text(n, &info);
        return out;
    }
};

TEST_F(IdSymbolsTest, ABalloonBecomesANamedIdSymbolAndIsListedAfterSaving)
{
    tag_t tag = NULL_TAG;
    // All three records carry the same tag, and the variable keeps the last symbol only. The
    // checks below therefore concern the third one, whose name must end in #3.
    for (int k = 0; k < 3; k++) {
        int id = add_dim2(balloon({"12", "A"}), 'v', "B7");
        ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, id, &tag)) << progress();
        ASSERT_NE(NULL_TAG, tag);
    }
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(tag, &type, &subtype));
    EXPECT_EQ(UF_draft_id_symbol_subtype, subtype);
    std::vector<std::string> lines = lines_of(tag);
    ASSERT_EQ(2u, lines.size());
    // Comparing the last 8 characters, 2 of text and 6 of codes, leaves room for other codes in
    // front of the text.
    EXPECT_EQ("12<C><F>", lines[0].substr(lines[0].size() - 8)) << lines[0];
    EXPECT_EQ("A<C><F>", lines[1].substr(lines[1].size() - 7)) << lines[1];
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(0, UF_OBJ_ask_name(tag, name));
    EXPECT_STREQ("B7#3", name);
    int kind = 0, mode = 0;
    ASSERT_EQ(0, UF_DRF_ask_id_symbol_kind(tag, &kind, &mode));
    EXPECT_EQ(1, kind);
    EXPECT_EQ(2, mode);
    EXPECT_EQ(std::string::npos, progress().find("not built yet")) << progress();

    // The listing program is given the part by its path, so the symbol has to be saved before the
    // program can find it.
    ASSERT_EQ(0, UF_PART_save());
    program_run run = run_program(NXPART_LIST_PROGRAM, {part()}, dir_.string());
    ASSERT_EQ(0, run.exit_code) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(" id symbol type 1 leader mode 2 attach 2 leader 30 5 0"))
        << run.output;
    EXPECT_NE(std::string::npos, run.output.find("note origin 10 5 0")) << run.output;
}

TEST_F(IdSymbolsTest, RowsLeadersAndAttachmentOfBalloons)
{
    // Three rows: the lower text stays empty after the too-many-rows warning.
    tag_t tag = NULL_TAG;
    int three = add_dim2(balloon({"1", "2", "3"}), 'v');
    ASSERT_EQ(0, write_id_symbol_ug(store_.gco_data, store_.num_ents, three, -1, &tag));
    // One line instead of two shows that the surplus row also costs the second one: neither "2"
    // nor "3" is taken as lower text.
    EXPECT_EQ(1u, lines_of(tag).size());
    EXPECT_NE(std::string::npos, progress().find("Warning : GCO Dimension Text has too many Rows"));

    // Without a leader the symbol has none (leader mode 1).
    int bare = add_dim2(balloon({"9"}, false), 'v');
    // The -1 stands where the drawing test below passes the entity id of its drawing.
    ASSERT_EQ(0, write_id_symbol_ug(store_.gco_data, store_.num_ents, bare, -1, &tag));
    int kind = 0, mode = 0;
    ASSERT_EQ(0, UF_DRF_ask_id_symbol_kind(tag, &kind, &mode));
    EXPECT_EQ(1, mode);

    // An associative balloon whose datum is not in the store is made
    // unattached at its position.
    dimension2 *assoc = balloon({"5"});
    // The flag, the count and the array belong together: one datum is announced and one is
    // allocated. Its id 4711 belongs to no entity this test adds, so the lookup has to fail.
    assoc->associative = 'y';
    assoc->ndatum = 1;
    assoc->datum = (dim2_datum **)calloc(1, sizeof(dim2_datum *));
    assoc->datum[0] = (dim2_datum *)calloc(1, sizeof(dim2_datum));
    assoc->datum[0]->he_id = 4711;
    int assoc_id = add_dim2(assoc, 'v');
    ASSERT_EQ(0, write_id_symbol_ug(store_.gco_data, store_.num_ents, assoc_id, -1, &tag));
    ASSERT_NE(NULL_TAG, tag);
    // The message carries the balloon's own entity id, not that of the datum it looked for.
    EXPECT_NE(std::string::npos,
              progress().find("Error - Cannot find datum object for UG symbol " + std::to_string(assoc_id)));
    int attach = 0, above = 0;
    double leader[3];
    ASSERT_EQ(0, UF_DRF_ask_leader_of_label(tag, &attach, leader, &above));
    EXPECT_EQ(2, attach);

    // A text without a circle frame is no ID symbol.
    dimension2 *plain = balloon({"X"});
    // The arc and the leader stay in the record, so the refusal shows that the type of the block's
    // frame decides, not the drawn circle.
    plain->text[0]->frame->type = 0;
    int plain_id = add_dim2(plain, 'v');
    EXPECT_EQ(-1, write_id_symbol_ug(store_.gco_data, store_.num_ents, plain_id, -1, &tag));
    // The variable still held the previous symbol's tag, so the writer has to clear it when it
    // refuses.
    EXPECT_EQ(NULL_TAG, tag);
}

TEST_F(IdSymbolsTest, ABalloonOnADrawingKeepsTheWcsAndItsViewAndTakesTheDrawingOffset)
{
    drawing *dw = create_drawing(-1);
    dw->extents.min_extent.x = 10, dw->extents.min_extent.y = 20;
    int drawing_id = add(DRAWING, dw);
    int id = add_dim2(balloon({"7"}), 'v');
    // add_dim2 stored the record with realm 'v'; the header is changed to 'd' afterwards so that
    // the balloon counts as lying on the drawing.
    store_.gco_data[id].header->realm = 'd';
    tag_t wcs_before = NULL_TAG, wcs_after = NULL_TAG, tag = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_wcs(&wcs_before));
    ASSERT_EQ(0, write_id_symbol_ug(store_.gco_data, store_.num_ents, id, drawing_id, &tag)) << progress();
    ASSERT_NE(NULL_TAG, tag);
    ASSERT_EQ(0, UF_CSYS_ask_wcs(&wcs_after));
    // Writing on a drawing must leave the same WCS object active as before, as later entities
    // would otherwise be placed in another system.
    EXPECT_EQ(wcs_before, wcs_after);
    int n = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    ASSERT_EQ(0, UF_DRF_ask_draft_aid_text_info(tag, &n, &info));
    EXPECT_DOUBLE_EQ(0, info[0].origin[0]);    // 10 less the drawing's corner
    EXPECT_DOUBLE_EQ(-15, info[0].origin[1]);  // 5 less 20
    UF_DRF_free_text(n, &info);
}

TEST_F(IdSymbolsTest, NewRowsFollowLineNumbersAndPositions)
{
    // The block's y of 5 equals the reference passed below, so a sub-text without an origin of its
    // own shows no offset.
    Gco_char_block2 *b = make_block(0, 10, 5);
    dim2_subtext *s = make_subtext("A", 1);
    struct Case {
        int nline, in_use;
        double y;
        int row;
        char dir;
        int expected;
    } cases[] = {
        {1, 0, 0, 0, 'y', 0},    // same line, block origin at the reference
        {2, 0, 0, 0, 'y', 1},    // a later line
        {1, 1, 7, 0, 'y', 1},    // absolute, 2 away from the reference
        {1, 1, 5.5, 0, 'y', 0},  // absolute, within 1
        {2, 0, 0, 0, 'n', 0},    // general direction: never
    };
    for (const Case &c : cases) {
        // The one sub-text is rewritten for each case. With in_use 0 its y must be ignored: the
        // first case has y = 0, which is 5 away from the reference, and still expects no new row.
        s->nline = c.nline;
        s->origin_in_use = c.in_use;
        s->origin.y = c.y;
        EXPECT_EQ(c.expected, is_new_text_row(s, c.row, b, 5.0, c.dir)) << c.nline << " " << c.y;
    }
    // The sub-text was never added to the block, so freeing the block would not release it.
    free_dim2_subtext(&s);
    free_dim2_text(&b);
}

}  // namespace
