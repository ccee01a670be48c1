// TEXT entries written as NX notes (ordinary and Kanji, long ones split),
// the facetted-solid graphics of assorted parts with their frames, and the
// PMI polyline attributes carried to NX. Lengths in millimetres.
#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_text.h"
#include "gco/store/attributes.h"
#include "nx_write/dimensions/assorted_parts.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "nx_write/dimensions/fsol_graphics.h"
#include "nx_write/dimensions/pmi_checks.h"
#include "nx_write/dimensions/text_notes.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The tests put a record in the store, run a writer on its index and read the result back from the
// part with notes() and lines_of(). What they compare is thus what the part holds, not what the
// writer says it did.
class TextNotesTest : public DimWriterTest {
protected:
    // A text of the lines (bytes as character codes), 3.5 high, line
    // spacing 1.5, at (10, 200) in the model.
    int add_text(const std::vector<std::string> &lines, const char *font = "SIMPLEX", char realm = 'm')
    {
        text *t = create_text(-1);
        t->params.height = 3.5;
        t->params.width = 2.5;
        t->params.line_spacing = 1.5;
        t->params.inter_char_spacing = 1.25;
        t->origin = {10, 200, 0};
        std::snprintf(t->font_name, sizeof t->font_name, "%s", font);
        t->nlines = (int)lines.size();
        // At least one element is asked for, since calloc of none may return null; a text without
        // lines still gets an array.
        t->string = (text_line *)calloc(lines.size() ? lines.size() : 1, sizeof(text_line));
        for (size_t i = 0; i < lines.size(); i++) {
            t->string[i].nchars = (int)lines[i].size();
            t->string[i].gco_chars = (int32_t *)malloc(sizeof(int32_t) * (lines[i].size() + 1));
            // The cast keeps bytes from 0x80 up positive where char is signed: 0x93 is stored as
            // 147, not -109.
            for (size_t k = 0; k < lines[i].size(); k++)
                t->string[i].gco_chars[k] = (unsigned char)lines[i][k];
        }
        int id = add(TEXT, t);
        store_.gco_data[id].header->realm = realm;
        return id;
    }
    // The notes of the part in creation order.
    static std::vector<tag_t> notes()
    {
        // The cycle starts from NULL_TAG and ends when it comes back to it. An error also ends it,
        // and the notes found so far are returned.
        std::vector<tag_t> out;
        tag_t part = UF_PART_ask_display_part(), o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG)
            out.push_back(o);
        return out;
    }
    // Only the first entry of the info is read. If the query fails the list is empty and origin is
    // left as the caller set it, so a caller that needs the origin must know the note is good.
    static std::vector<std::string> lines_of(tag_t note, double origin[3] = nullptr)
    {
        int n = 0;
        UF_DRF_draft_aid_text_info_t *info = nullptr;
        std::vector<std::string> out;
        if (UF_DRF_ask_draft_aid_text_info(note, &n, &info) != 0)
            return out;
        for (int i = 0; i < info[0].num_lines; i++)
            out.emplace_back(info[0].text[i]);
        if (origin)
            std::memcpy(origin, info[0].origin, 3 * sizeof(double));
        // The lines and the origin have been copied by now; info must not be read after this call.
        UF_DRF_free_text(n, &info);
        return out;
    }
};

TEST_F(TextNotesTest, ShiftJisBytesBecomeRowsAndCells)
{
    // Each row holds the two bytes, then the row and cell they stand for. For 0x93 0xFA, (0x93 -
    // 0x81) * 2 + 1 is 37; a second byte of 0x9F or more means the next row, 38, and the cell is
    // 0xFA - 0x9E = 92. First bytes from 0xE0 up count from 0xC1 instead, because 0xA0 to 0xDF are
    // not first bytes: 0xEA 0xA4 gives 84 and 6.
    const int table[][4] = {{0x81, 0x40, 1, 1},   {0x88, 0x9F, 16, 1}, {0x93, 0xFA, 38, 92},
                            {0x96, 0x7B, 43, 60}, {0xEA, 0xA4, 84, 6}, {0x82, 0xA0, 4, 2}};
    for (const auto &row : table) {
        // The function overwrites both arguments with its results, so it is given copies.
        int a = row[0], b = row[1];
        sjis_to_kuten(&a, &b);
        EXPECT_EQ(row[2], a) << std::hex << row[0] << " " << row[1];
        EXPECT_EQ(row[3], b) << std::hex << row[0] << " " << row[1];
    }
}

TEST_F(TextNotesTest, LongTextsAreSplitIntoNotes)
{
    // Two limits split a text. Twelve lines of 60 make 720 characters, so the first note takes ten
    // lines, just 600, and the second the other two. 150 lines of 2 are only 300 characters, but a
    // note holds at most 99 lines, which leaves 51. A single long line is not split but cut to 132
    // characters.
    struct Case {
        const char *name;
        int lines, chars;
        std::vector<int> note_lines;
        const char *warning;
    } cases[] = {
        {"12 lines of 60", 12, 60, {10, 2}, "has > 600 Characters"},
        {"150 lines of 2", 150, 2, {99, 51}, nullptr},
        {"one line of 700", 1, 700, {1}, "has > 132 Characters in line 1"},
        {"one line", 1, 5, {1}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new part for each case means that notes() finds only this case's notes.
        nx_test_reset();
        open_new_part();
        std::vector<std::string> lines((size_t)c.lines, std::string((size_t)c.chars, 'A'));
        int id = add_text(lines, "SIMPLEX", 'm');
        // The tag gives the notes their names. A number follows it even when there is just one
        // note, as in "BORE#1".
        add_tag_attribute(store_.gco_data, id, "BORE");
        // The progress text grows from case to case, so only what is added after this point is
        // searched for the warning.
        std::string before = progress();
        tag_t last = NULL_TAG;
        ASSERT_EQ(0, wr_text_ug(store_.gco_data, store_.num_ents, id, &last)) << progress();
        std::vector<tag_t> made = notes();
        // The loop below indexes note_lines by note, so the counts have to agree first.
        ASSERT_EQ(c.note_lines.size(), made.size());
        // A split text hands back the tag of its last note.
        EXPECT_EQ(made.back(), last);
        for (size_t k = 0; k < made.size(); k++) {
            std::vector<std::string> got = lines_of(made[k]);
            EXPECT_EQ((size_t)c.note_lines[k], got.size()) << k;
            for (const std::string &l : got)
                EXPECT_EQ(std::min(c.chars, 132), (int)l.size());
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(made[k], name);
            EXPECT_EQ("BORE#" + std::to_string(k + 1), std::string(name));
        }
        std::string said = progress().substr(before.size());
        if (c.warning) {
            EXPECT_NE(std::string::npos, said.find(c.warning)) << said;
        }
        // The second note starts as many pitches lower as lines came before.
        if (made.size() == 2) {
            double o1[3], o2[3];
            lines_of(made[0], o1);
            lines_of(made[1], o2);
            // The pitch is 5.25 + 1.75 = 7 mm, so the second note lies 70 mm lower after ten lines
            // and 693 mm lower after 99.
            double pitch = 1.5 * 3.5 + 0.5 * 3.5;
            EXPECT_NEAR(c.note_lines[0] * pitch, o1[1] - o2[1], 1e-9);
            EXPECT_NEAR(o1[0], o2[0], 1e-9);
        }
    }
}

// The seven bytes are three pairs and one byte over, which is reported and dropped. Each pair is
// written as row times 100 plus cell, without leading zeros: 38 and 92 give K3892, 43 and 60 give
// K4360, 4 and 2 give K402.
TEST_F(TextNotesTest, KanjiTextsBecomeKanjiNotes)
{
    // 0x93 0xFA, 0x96 0x7B and an odd last byte.
    int id = add_text({std::string("\x93\xFA\x96\x7B\x82\xA0\x41", 7)}, "KANJI");
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_text_ug(store_.gco_data, store_.num_ents, id, &tag)) << progress();
    std::vector<std::string> got = lines_of(tag);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ("<K3892><K4360><K402>", got[0]);
    EXPECT_NE(std::string::npos, progress().find("has odd number of bytes"));
    EXPECT_NE(std::string::npos, progress().find("Kanji Text will be truncated"));
}

// A text's justification names the point of its box at its origin (10,
// 200), worked out from the record: an ordinary note by its entity site; a
// Kanji note from the box's lower left corner, which the writer works out
// itself (character height 1.25 x 3.5, width 1.25 x 2.5, no spacing), so a
// site left by an earlier note must not shift it again.
TEST_F(TextNotesTest, TextsLieAtTheirOriginByTheirJustification)
{
    struct Case {
        const char *name;
        const char *font;
        std::string line;
        char h, v;
    } cases[] = {
        {"left bottom", "SIMPLEX", "HEIGHT", 'l', 'b'},
        {"centre middle", "SIMPLEX", "HEIGHT", 'c', 'm'},
        {"right top", "SIMPLEX", "HEIGHT", 'r', 't'},
        {"centre top", "SIMPLEX", "HEIGHT", 'c', 't'},
        {"Kanji left bottom", "KANJI", "\x93\xFA\x96\x7B", 'l', 'b'},
        {"Kanji centre middle", "KANJI", "\x93\xFA\x96\x7B", 'c', 'm'},
        {"Kanji right top", "KANJI", "\x93\xFA\x96\x7B", 'r', 't'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each text follows one of another justification.
        int before = add_text({"BEFORE"});
        // Both letters are chosen to differ from the case's own, so a setting carried over from
        // this text would move the next one in x and in y.
        static_cast<text *>(store_.gco_data[before].entity)->params.justification = c.h == 'r' ? 'c' : 'r';
        static_cast<text *>(store_.gco_data[before].entity)->params.vjustification = c.v == 'm' ? 't' : 'm';
        int id = add_text({c.line}, c.font);
        static_cast<text *>(store_.gco_data[id].entity)->params.justification = c.h;
        static_cast<text *>(store_.gco_data[id].entity)->params.vjustification = c.v;
        tag_t ignored = NULL_TAG, tag = NULL_TAG;
        ASSERT_EQ(0, wr_text_ug(store_.gco_data, store_.num_ents, before, &ignored)) << progress();
        ASSERT_EQ(0, wr_text_ug(store_.gco_data, store_.num_ents, id, &tag)) << progress();
        // The box is given by its upper left corner, so its lower edge is at ul[1] - height.
        double ul[3] = {0, 0, 0}, length = 0, height = 0;
        ASSERT_EQ(0, UF_DRF_ask_annotation_text_box(tag, ul, &length, &height));
        // These are the parts of the box's width left of the origin and of its height below it: 0
        // and 0 for left bottom, 0.5 and 0.5 for centre middle, 1 and 1 for right top.
        const double hf = c.h == 'c' ? 0.5 : c.h == 'r' ? 1.0 : 0.0, vf = c.v == 'm' ? 0.5 : c.v == 't' ? 1.0 : 0.0;
        if (c.font[0] == 'K') {
            // Two characters of 3.125 make the box 6.25 wide, so for centre middle its lower left
            // corner is at x = 10 - 3.125 = 6.875 and y = 200 - 2.1875 = 197.8125.
            EXPECT_NEAR(10 - hf * (3.125 + 3.125), ul[0], 1e-9);
            EXPECT_NEAR(200 - vf * 4.375, ul[1] - height, 1e-9);
        } else {
            // An ordinary note's width depends on its font, so the length the part reports is
            // used. The named point of the box must come out at (10, 200).
            EXPECT_NEAR(10, ul[0] + hf * length, 1e-9);
            EXPECT_NEAR(200, ul[1] - (1 - vf) * height, 1e-9);
        }
    }
}

// A text may end without a note in three ways: no lines, which counts as success with a message, a
// drawing that is not found, and a failing NX call. The last two return -1, and after them the
// work coordinate system has to be the one asked for at the start.
TEST_F(TextNotesTest, EmptyTextsAndFailedLookupsLeaveNoNoteAndTheWcsAsItWas)
{
    tag_t before = NULL_TAG, after = NULL_TAG, tag = NULL_TAG;
    ASSERT_EQ(0, UF_CSYS_ask_wcs(&before));
    int empty = add_text({});
    EXPECT_EQ(0, wr_text_ug(store_.gco_data, store_.num_ents, empty, &tag));
    EXPECT_EQ(NULL_TAG, tag);
    EXPECT_NE(std::string::npos, progress().find("has 0 Characters - Cannot Process"));
    // A drawing text whose drawing is not in the store.
    int lost = add_text({"NOTE"}, "SIMPLEX", 'd');
    store_.gco_data[lost].header->realm_id = 999;
    // The drawings are indexed once the entry is in the store with its realm_id, so it is the
    // lookup of 999 that fails.
    index_drawings_ug(store_.gco_data, store_.num_ents);
    EXPECT_EQ(-1, wr_text_ug(store_.gco_data, store_.num_ents, lost, &tag));
    ASSERT_EQ(0, UF_CSYS_ask_wcs(&after));
    EXPECT_EQ(before, after);
    // A failed note likewise.
    int fails = add_text({"NOTE"});
    // The failure is set up right before the write, so that no other call can use it up.
    nx_test_fail_next("uc5540", NX_ERR_BAD_STATE);
    EXPECT_EQ(-1, wr_text_ug(store_.gco_data, store_.num_ents, fails, &tag));
    ASSERT_EQ(0, UF_CSYS_ask_wcs(&after));
    EXPECT_EQ(before, after);
    // One check at the end covers all three writes, as the part is never reset between them.
    EXPECT_TRUE(notes().empty());
}

TEST_F(TextNotesTest, FacetGraphicsKeepFramesPointingAtTheirGraphics)
{
    // A unit square cut along its diagonal into two triangles; the shared diagonal is drawn once
    // for each, which gives the six edges.
    fsol *fs = create_fsol(FSOL_FULL, 4, 2);
    const double pts[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    memcpy(fs->points, pts, sizeof pts);
    const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int f = 0; f < 2; f++) {
        fs->facets[f].nloops = 1;
        fs->facets[f].loops = (int32_t *)malloc(4 * sizeof(int32_t));
        // A loop is stored as its count of points followed by their indices, hence four integers
        // for a triangle.
        fs->facets[f].loops[0] = 3;
        for (int k = 0; k < 3; k++)
            fs->facets[f].loops[k + 1] = tri[f][k];
    }
    int solid = add(FCETSOL, fs);
    dimension2 *d = create_dimension2(-1);
    add_block(d, make_block(1, 0, 0));
    add_graphic(d, 0, DIM2_LINE, 0, 0, 1, 1);  // 0: hidden
    d->graphics[0]->visible = 'n';
    add_graphic(d, 0, DIM2_FSOL, 0, 0, 0, 0);  // 1: the solid
    // The graphic refers to the solid by its index in the store, so the solid has to be added
    // first.
    d->graphics[1]->dim_graphics.dim_fsol = solid;
    add_graphic(d, 3, DIM2_LINE, 5, 5, 6, 5);  // 2: a frame's line
    dim2_frame *frame = (dim2_frame *)calloc(1, sizeof(dim2_frame));
    frame->ngraphics = 2;
    frame->graphics = (int32_t *)malloc(2 * sizeof(int32_t));
    // The visible line comes first and the hidden one second, so dropping the hidden one must
    // shorten the list and renumber what is left.
    frame->graphics[0] = 2, frame->graphics[1] = 0;
    d->text[0]->frame = frame;
    dim2_score *score = (dim2_score *)calloc(1, sizeof(dim2_score));
    // Unlike the frame, the score holds a single graphic number and no list.
    score->graphics = 2;
    d->text[0]->score = score;
    int id = add_dim2(d, 'm');
    ASSERT_EQ(0, expand_dim2_fsol_graphics(store_.gco_data, store_.num_ents, id));
    ASSERT_EQ(7, d->ngraphics);      // six facet edges, then the frame's line
    EXPECT_EQ(1, frame->ngraphics);  // the hidden line is gone from the frame
    EXPECT_EQ(6, frame->graphics[0]);
    // Type 3 was given only to the frame's line, so this shows that number 6 is that line and not
    // an edge.
    EXPECT_EQ(3, d->graphics[6]->type);
    EXPECT_EQ(6, score->graphics);
}

TEST_F(TextNotesTest, PmiPolylineAttributesReachNx)
{
    // Any NX object will do to carry the attributes; a line is the simplest to make.
    UF_CURVE_line_t l = {{0, 0, 0}, {1, 0, 0}};
    tag_t object = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &object));
    dimension2 *d = create_dimension2(-1);
    add_block(d, make_block(1, 0, 0));
    int id = add_dim2(d, 'm');
    const double cog[3] = {1.5, 2.5, 3.5};
    add_double_attribute(store_.gco_data, id, ATTR_PMI_POLYLINE_LEN, "PMI_POLYLINE_LEN", 42.0);
    add_double_arr_attribute(store_.gco_data, id, ATTR_PMI_POLYLINE_COG, "PMI_POLYLINE_COG", 3, cog);
    add_text_attribute(store_.gco_data, id, ATTR_PMI_POLYLINE_UNICODE, "PMI_POLYLINE_UNICODE", "A1");
    add_double_attribute(store_.gco_data, id, 12345, "OTHER", 1.0);
    // The result counts what was set in NX: one for the length, three for the centre's coordinates
    // and one for the string. The entry numbered 12345 is not passed on.
    EXPECT_EQ(5, transfer_pmi_polyline_attrs_ug(store_.gco_data, id, object));
    struct Want {
        const char *title;
        int type;
    } wants[] = {{"PMI_POLYLINE_LEN", UF_ATTR_real},       {"PMI_POLYLINE_COG_X", UF_ATTR_real},
                 {"PMI_POLYLINE_COG_Y", UF_ATTR_real},     {"PMI_POLYLINE_COG_Z", UF_ATTR_real},
                 {"PMI_POLYLINE_UNICODE", UF_ATTR_string}, {"OTHER", 0}};
    for (const Want &w : wants) {
        // The query reports a missing title as type 0 and not as an error. Starting from -1 shows
        // that the 0 for "OTHER" came from the call.
        int type = -1;
        ASSERT_EQ(0, UF_ATTR_find_attribute(object, UF_ATTR_any, w.title, &type));
        EXPECT_EQ(w.type, type) << w.title;
    }
    // Through the assorted-parts writer, with the run's pmi_attr word.
    dimension2 *pmi = create_dimension2(-1);
    Gco_char_block2 *block = make_block(1, 0, 0);
    add_subtext(block, make_subtext("A"));
    add_block(pmi, block);
    add_graphic(pmi, 0, DIM2_LINE, 0, 0, 10, 0);
    int pmi_id = add_dim2(pmi, 'm');
    add_double_arr_attribute(store_.gco_data, pmi_id, ATTR_PMI_POLYLINE_COG, "PMI_POLYLINE_COG", 3, cog);
    // The attributes are carried over here only because this option is on. It is global, so it is
    // put back to 0 after the call.
    translator_options.pmi_attr = 1;
    tag_t dim = NULL_TAG;
    ASSERT_EQ(0, create_3d_non_associative_dimension2_ug(store_.gco_data, store_.num_ents, pmi_id, -1, &dim))
        << progress();
    translator_options.pmi_attr = 0;
    // Only the centre was attached to this record, so its three coordinates are the only titles to
    // look for.
    for (const char *title : {"PMI_POLYLINE_COG_X", "PMI_POLYLINE_COG_Y", "PMI_POLYLINE_COG_Z"}) {
        int type = 0;
        ASSERT_EQ(0, UF_ATTR_find_attribute(dim, UF_ATTR_real, title, &type));
        EXPECT_EQ(UF_ATTR_real, type) << title;
    }
    // An entry without them sets nothing.
    dimension2 *plain = create_dimension2(-1);
    add_block(plain, make_block(1, 0, 0));
    // The object still has the attributes set earlier, so it is the count of 0 that shows nothing
    // was added.
    EXPECT_EQ(0, transfer_pmi_polyline_attrs_ug(store_.gco_data, add_dim2(plain, 'm'), object));
    // Read back, a line is no drafting aid: its record has no graphics to
    // compare, which is reported, and the object is kept.
    validate_created_pmi_ug(object, 42.0, cog);
    EXPECT_NE(std::string::npos, progress().find("Error - getting PMI graphics data")) << progress();
    int type = 0, subtype = 0;
    // Asking for the type succeeds only if the object still exists, which shows that the failed
    // comparison did not delete it.
    EXPECT_EQ(0, UF_OBJ_ask_type_and_subtype(object, &type, &subtype));
}

}  // namespace
