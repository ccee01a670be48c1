// Notes from DIMENSION2 texts: character codes, control codes and line
// limits, the notes written and the decision tree's text branches.
#include "tests/nx_write/dimensions/dim_writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dimension_writer.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/font_mapping.h"
#include "nx_write/dimensions/text_controls.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the text side of the dimension writer at two levels. The first tests call the character,
// row and control-code helpers directly and compare the strings they leave in caller buffers. The
// later ones build DIMENSION2 records, hand them to wr_dimension_ug by store id and read the
// result back from the display part or from the progress log. The last works on a record outside
// the store, where merging changes the block array in place. notes() is the read-back path: it
// walks the part's drafting entities and copies out their lines.
class Dim2NotesTest : public DimWriterTest {
protected:
    // The lines of every note of the part, in creation order.
    std::vector<std::vector<std::string>> notes()
    {
        std::vector<std::vector<std::string>> out;
        tag_t part = UF_PART_ask_display_part();
        // The cycle starts from NULL_TAG and ends when the call hands back a null tag, so t must
        // be reset for a new walk.
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t;) {
            int n = 0;
            UF_DRF_draft_aid_text_info_t *info = nullptr;
            std::vector<std::string> lines;
            if (UF_DRF_ask_draft_aid_text_info(t, &n, &info) == 0 && n > 0)
                for (int i = 0; i < info[0].num_lines; i++)
                    lines.emplace_back(info[0].text[i]);
            // The strings have been copied into lines by now, so the information can be released.
            // An entity that gave no text still adds an empty entry below, which keeps the size of
            // the result equal to the number of entities walked.
            UF_DRF_free_text(n, &info);
            out.push_back(lines);
        }
        return out;
    }
};

TEST_F(Dim2NotesTest, CharacterCodesBecomeNoteText)
{
    // The dollar sign escapes: 36 is doubled and the angle brackets 60 and 62 get one in front, so
    // they cannot be read as the start or end of a control code. The last five codes return -1 but
    // still leave a replacement character in the buffer.
    struct Case {
        int code;
        const char *text;
        int result;
    } cases[] = {{36, "$$", 0},    {60, "$<", 0},     {62, "$>", 0},     {65, "A", 0},      {130, "<$s>", 0},
                 {151, "<&1>", 0}, {163, "<&13>", 0}, {164, "<&15>", 0}, {165, "<&14>", 0}, {200, "<+>", 0},
                 {128, "C", -1},   {149, "$", -1},    {201, "$", -1},    {255, "$", -1},    {31, "$", -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        char out[10];
        EXPECT_EQ(c.result, gco_char_to_ug_code(c.code, out));
        EXPECT_STREQ(c.text, out);
    }
    // With this option 201, which gave "$" and -1 above, passes through as its own byte. The cast
    // in the check matters where char is signed, as 201 is then held as a negative value.
    translator_options.krw_option = 2;
    char out[10];
    EXPECT_EQ(0, gco_char_to_ug_code(201, out));
    EXPECT_EQ((char)201, out[0]);
}

TEST_F(Dim2NotesTest, RowsAndLinesKeepTheirLimits)
{
    char rows[3][TEXT_ROW_BUFSIZE] = {};
    std::string long_row(130, 'A');
    // A row takes 132 characters. 130 fit; "ABC" would make 133, so it is turned down whole and
    // the row stays at 130; "AB" then fills it to exactly 132. Row index 3 lies outside the three
    // rows and gives 1.
    ASSERT_EQ(0, add_to_text_row(rows, 3, long_row.c_str(), 0));
    EXPECT_EQ(3, add_to_text_row(rows, 3, "ABC", 0));
    EXPECT_EQ(130u, strlen(rows[0]));
    EXPECT_EQ(0, add_to_text_row(rows, 3, "AB", 0));
    EXPECT_EQ(1, add_to_text_row(rows, 3, "A", 3));
    EXPECT_NE(std::string::npos, progress().find("Warning : GCO Dimension Text has > 132 Characters in line 0"));
    // Here the rows are pointers that start out null. The first append to lines[1] creates the
    // string and the second extends it, so the caller has to free it. Index 2 is outside the two
    // lines.
    char *lines[2] = {nullptr, nullptr};
    EXPECT_EQ(0, add_to_text_row_ptr(lines, 2, "<F2>", 1));
    EXPECT_EQ(0, add_to_text_row_ptr(lines, 2, "XY", 1));
    EXPECT_EQ(1, add_to_text_row_ptr(lines, 2, "Z", 2));
    EXPECT_STREQ("<F2>XY", lines[1]);
    free(lines[1]);
    // The brackets count as well: "<F2>" and "<C1>" are four characters each, which makes 8. A ">"
    // that comes before the "<" encloses nothing and gives 0.
    EXPECT_EQ(8, count_text_control_chars("<F2>ab<C1>"));
    EXPECT_EQ(0, count_text_control_chars("a>b<c"));
}

TEST_F(Dim2NotesTest, ControlCodesCompareASubtextWithThePreferences)
{
    int mpi[100];
    double mpr[70];
    char r[27], d[27];
    ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, r, d));
    mpi[88] = 2;  // leroy, the font of DSUS, at position 2 once added
    mpr[44] = 5.0, mpr[46] = 1.0, mpr[47] = 1.0;
    char none[1] = {0}, name[FONT_NAME_BUFSIZE], dsus[] = "DSUS";
    (void)none;
    // The font has to be added before the preferences are set, because the entry filled above
    // refers to it by its position, 2.
    ASSERT_EQ(2, map_text_font_ug(1, dsus, name, 1));
    mpi[89] = 1;
    ASSERT_EQ(0, UF_DRF_set_preferences(mpi, mpr, r, d));
    // A code appears where the sub-text differs from the size of 5.0 by more than the tolerance.
    // 5.0045 is 0.09 % off and gives none, while 4.99 gives the ratio 0.998. Slants are in
    // radians: 0.2618 is 15.000 degrees, and the sign is kept.
    struct Case {
        const char *what;
        double height, slant;
        const char *codes;
    } cases[] = {
        {"at the preferences", 5.0, 0, ""},
        {"within 0.1 %", 5.0 * 1.0009, 0, ""},
        {"size 0.998", 5.0 * 0.998, 0, "<C0.998>"},
        {"slant 15 degrees", 5.0, 0.2618, "<I15.000>"},
        {"negative slant", 5.0, -0.2618, "<I-15.000>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dim2_subtext *s = make_subtext("AB", 1, c.height, 3.5);
        s->params.slant = c.slant;
        s->params.line_spacing = 1.5;
        begin_text_record_ug();
        char out[TEXT_CODES_BUFSIZE];
        get_stxt_text_controls_ug(s, 0, out);
        EXPECT_STREQ(c.codes, out);
        free_dim2_subtext(&s);
    }
}

TEST_F(Dim2NotesTest, LineBreaksFramesAndNamesOfNotes)
{
    // Two sub-texts on lines 1 and 2 of one block: one note of two lines.
    dimension2 *two = create_dimension2(-1);
    two->dim_type = 9;
    Gco_char_block2 *b = make_block(0, 1, 2);
    add_subtext(b, make_subtext("FIRST", 1));
    add_subtext(b, make_subtext("SECOND", 2));
    add_block(two, b);
    int two_id = add_dim2(two, 'm');
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, two_id, &tag));
    // A fully framed block.
    dimension2 *boxed = create_dimension2(-1);
    Gco_char_block2 *fb = make_block(0, 0, 0);
    fb->frame = (dim2_frame *)calloc(1, sizeof(dim2_frame));
    fb->frame->type = 0;
    // The characters are escaped one by one, so "A<B>$C" becomes "A$<B$>$$C", while the frame
    // codes around it keep their plain brackets.
    add_subtext(fb, make_subtext("A<B>$C"));
    add_block(boxed, fb);
    int boxed_id = add_dim2(boxed, 'v');
    ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, boxed_id, &tag));
    std::vector<std::vector<std::string>> got = notes();
    ASSERT_EQ(2u, got.size());
    ASSERT_EQ(2u, got[0].size());
    EXPECT_NE(std::string::npos, got[0][0].find("FIRST"));
    EXPECT_NE(std::string::npos, got[0][1].find("SECOND"));
    ASSERT_EQ(1u, got[1].size());
    EXPECT_EQ(0u, got[1][0].find("<&70><+>"));
    EXPECT_NE(std::string::npos, got[1][0].find("A$<B$>$$C<+><&90>"));

    // The pitch is height 2.0 times line spacing 1.5, which is 3. An offset of 7.5 is 2.5 pitches,
    // and the half pitch does not count as a further line.
    dim2_subtext *s = make_subtext("X", 1, 2.0);
    s->params.line_spacing = 1.5;
    s->origin = {0, -7.5};  // 2.5 pitches of 3 below the reference
    EXPECT_EQ(2, note_new_line_count('y', s, 0, 0));
    free_dim2_subtext(&s);

    // A long TAG on the twelfth note of the run: 128 characters ending "#12".
    std::string long_tag(130, 'T');
    // Two notes exist already, so the tenth pass makes the twelfth. That pass alone carries the
    // long TAG.
    for (int i = 0; i < 10; i++) {
        dimension2 *one = create_dimension2(-1);
        Gco_char_block2 *ob = make_block(0, i, 0);
        add_subtext(ob, make_subtext("N"));
        add_block(one, ob);
        int one_id = add_dim2(one, 'm', i == 9 ? long_tag.c_str() : nullptr);
        ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, one_id, &tag));
    }
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(0, UF_OBJ_ask_name(tag, name));
    std::string named = name;
    // Guards the substr below, whose start would wrap round for a name shorter than four
    // characters. The TAG is shortened to make room for the number: 125 letters and "#12" give
    // 128, where a cut made after joining would lose the number.
    ASSERT_GE(named.size(), 4u);
    EXPECT_LE(named.size(), 128u);
    EXPECT_EQ("T#12", named.substr(named.size() - 4));
}

TEST_F(Dim2NotesTest, DecisionTreeOnRecordsWithoutText)
{
    // A record with no text block at all is an error and returns -1. A block whose sub-text is
    // empty, as in the next record, returns 0 with a warning.
    dimension2 *empty = create_dimension2(-1);
    int empty_id = add_dim2(empty, 'm');
    tag_t tag = NULL_TAG;
    EXPECT_EQ(-1, wr_dimension_ug(store_.gco_data, store_.num_ents, empty_id, &tag));
    std::string log = progress();
    EXPECT_NE(std::string::npos, log.find("Error Creating UG 3D note entity 0")) << log;
    EXPECT_NE(std::string::npos, log.find("Only 3D text is supported and this dimension has no text"));

    dimension2 *blank = create_dimension2(-1);
    blank->dim_type = 9;
    Gco_char_block2 *b = make_block(0, 0, 0);
    add_subtext(b, make_subtext(""));
    add_block(blank, b);
    int blank_id = add_dim2(blank, 'v');
    EXPECT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, blank_id, &tag));
    EXPECT_NE(std::string::npos, progress().find("Warning - Dimension 1 is a text dim with no text"));

    // With the default options a measured dimension goes to the
    // assorted-parts writer, never to the associative ones.
    dimension2 *measured = create_dimension2(-2);
    measured->associative = 'y';
    Gco_char_block2 *v = make_block(1, 5, 5);
    add_subtext(v, make_subtext("12.5"));
    add_block(measured, v);
    add_graphic(measured, 0, DIM2_LINE, 0, 0, 10, 0);
    int measured_id = add_dim2(measured, 'v');
    EXPECT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, measured_id, &tag));
    int type = 0, subtype = 0;
    ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(tag, &type, &subtype));
    EXPECT_EQ(UF_dimension_type, type);
    EXPECT_EQ(UF_dim_assorted_parts_subtype, subtype);
    log = progress();
    EXPECT_EQ(std::string::npos, log.find("not built yet")) << log;
    EXPECT_EQ(std::string::npos, log.find("associative dimension writer"));
    EXPECT_EQ(std::string::npos, log.find("NON ASSOC"));
}

TEST_F(Dim2NotesTest, FramedBlocksMergeWhenStackedAndTheThirdLandsBelow)
{
    for (double gap : {1.0, 1.3}) {
        SCOPED_TRACE(gap);
        // Framed blocks A, B and D one under the other, an unframed C
        // between B and D in the array.
        dimension2 *d = create_dimension2(-1);
        // The array order is A, B, C, D, but by height D comes straight after B, and C lies far
        // off at -20. Merging therefore has to skip over C to reach D.
        const double ys[4] = {0, -gap, -20, -2 * gap};
        for (int k = 0; k < 4; k++) {
            Gco_char_block2 *b = make_block(0, 0, ys[k]);
            dim2_subtext *s = make_subtext(std::string(1, (char)('A' + k)), 1, 0.5, 2.0);
            if (k != 2)
                s->frame = (dim2_frame *)calloc(1, sizeof(dim2_frame));
            add_subtext(b, s);
            add_block(d, b);
        }
        ASSERT_EQ(0, merge_framed_text_blocks(d));
        if (gap == 1.0) {
            // A, B and D now share the first block, and the unframed C is the second. At a gap of
            // 1.3 the same blocks are too far apart for their 0.5 high text, and all four stay.
            ASSERT_EQ(2, d->ntext);
            ASSERT_EQ(3, d->text[0]->nstxt);
            EXPECT_EQ(1, d->text[0]->stxt[0]->nline);
            EXPECT_EQ(2, d->text[0]->stxt[1]->nline);
            EXPECT_EQ(3, d->text[0]->stxt[2]->nline);  // below the second, not on it
        } else {
            EXPECT_EQ(4, d->ntext);
        }
        // This record was not added to the store, so the test frees it.
        free_dimension2(&d);
    }
}

}  // namespace
