// Japanese and Chinese texts: the code tables, the line breaks of Chinese
// texts, and the UTF-8 notes in the fonts "kanji" and "chinesef" with
// their names, lines and origins.
#include "tests/nx_write/dimensions/dim_writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "nx_write/dimensions/asian_codes.h"
#include "nx_write/dimensions/asian_notes.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/dimension_writer.h"
#include "nx_write/dimensions/font_mapping.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_text.h"
#include "platform/nx_ugopen/uf_ugfont.h"

#include <string>
#include <vector>

namespace {

// A sub-text of raw codes in a font.
dim2_subtext *coded_subtext(const std::vector<int> &codes, const char *font, int font_id = 1, int nline = 1)
{
    // The x's only reserve one character per code; the loop overwrites each with its raw integer,
    // so a code such as 0x88 reaches the writer as an int and never passes through a char.
    dim2_subtext *s = make_subtext(std::string(codes.size(), 'x'), nline);
    for (size_t i = 0; i < codes.size(); i++)
        s->string->gco_chars[i] = codes[i];
    strcpy(s->params.font_name, font);
    // For Chinese text the font id is part of the character: it carries the row and the code the
    // column, so code 121 with font id 99 is the table entry (99, 121), U+554A. Shift JIS texts
    // leave it at 1 and spend two codes per character.
    s->params.font_id = font_id;
    return s;
}

// Writes go through the base fixture; the helpers here read the result back from the display part.
// Notes pile up within a test, so later checks index past earlier notes or compare counts.
class AsianNotesTest : public DimWriterTest {
protected:
    // The notes of the part: lines, origin and name.
    struct asian_note {
        std::vector<std::string> lines;
        double origin[3];
        std::string name;
    };
    // Walks the drafting entities of the display part and keeps those that carry text. Only the
    // first text block of each is read. The tests take the result to be in creation order, the
    // newest note last.
    std::vector<asian_note> notes()
    {
        std::vector<asian_note> out;
        tag_t part = UF_PART_ask_display_part();
        // The cycle call itself advances the tag, so the continue below moves on to the next
        // entity; the walk ends on an error or when the tag comes back null.
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t;) {
            int n = 0;
            UF_DRF_draft_aid_text_info_t *info = nullptr;
            if (UF_DRF_ask_draft_aid_text_info(t, &n, &info) != 0 || n < 1)
                continue;
            asian_note a;
            for (int i = 0; i < info[0].num_lines; i++)
                a.lines.emplace_back(info[0].text[i]);
            // Lines and origin are copied out before the text info is released in the next
            // statement.
            memcpy(a.origin, info[0].origin, sizeof a.origin);
            UF_DRF_free_text(n, &info);
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(t, name);
            a.name = name;
            out.push_back(a);
        }
        return out;
    }
    // Returns the font's index in the part's first font table, counted from 1, or 0 when the font
    // is not there. The same index is what the drafting preferences hold in mpi[88].
    int font_of(const char *wanted)
    {
        tag_t table = NULL_TAG;
        UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table);
        int n = 0;
        UF_UGFONT_ask_number_of_fonts(table, &n);
        for (int i = 1; i <= n; i++) {
            char *name = nullptr;
            // The result is kept in a flag because the name has to be freed before either leaving
            // or going on.
            bool same = UF_UGFONT_ask_font_name(table, i, &name) == 0 && strcmp(name, wanted) == 0;
            UF_free(name);
            if (same)
                return i;
        }
        return 0;
    }
};

// Calls the converters and the line-break test directly, without writing a dimension.
TEST_F(AsianNotesTest, CodeTablesAndLineBreaks)
{
    struct {
        int first, second;
        uint16_t expected;
    } sjis[] = {{0x81, 0x40, 0x3000}, {0xFA, 0x56, 0x2032}, {0x81, 0x5F, 0x005C}, {0x81, 0x7C, 0x2212},
                {0x88, 0x9F, 0x4E9C}, {0, 0x5C, 0x00A5},    {0, 0x41, 0x0041}};
    // A first byte of 0 means a single-byte code. Hence 0x5C alone gives the yen sign U+00A5,
    // while the pair 0x81 0x5F gives the backslash U+005C.
    for (const auto &c : sjis) {
        uint16_t u = 0;
        EXPECT_EQ(0, sjis_to_unicode(c.first, c.second, &u)) << std::hex << c.first << c.second;
        EXPECT_EQ(c.expected, u) << std::hex << c.first << c.second;
    }
    // An unmapped pair returns 1, is logged and leaves the output untouched, which the preset 7
    // shows.
    uint16_t kept = 7;
    EXPECT_EQ(1, sjis_to_unicode(0x85, 0x40, &kept));
    EXPECT_EQ(7, kept);
    EXPECT_NE(std::string::npos, progress().find("Error locating unicode for sjis '0x8540'"));

    struct {
        int row, column;
        uint16_t expected;
    } cadds[] = {{96, 1, 0x3000}, {99, 121, 0x554A}, {97, 32, 0x0020}, {-160, 1, 0x3000}};
    for (const auto &c : cadds) {
        // Row and column go in by address and the row is normalised in place: -160 comes back as
        // 96 (-160 + 256) and then finds the same character as row 96. Working copies keep the
        // table entry for the comparison.
        int row = c.row, column = c.column;
        uint16_t u = 0;
        EXPECT_EQ(0, cadds_chinese_to_unicode(&row, &column, &u)) << c.row << " " << c.column;
        EXPECT_EQ(c.expected, u) << c.row << " " << c.column;
        EXPECT_EQ(c.row < 0 ? c.row + 256 : c.row, row);
    }
    int row = 96, column = 10;
    uint16_t u = 0;
    EXPECT_EQ(1, cadds_chinese_to_unicode(&row, &column, &u));

    dim2_subtext *s = make_subtext("A");
    // The pitch is 2.5 x 1.5 = 3.75. The drop from 10 to 6.4 is 3.6, too little for a new line,
    // yet y still moves on to 6.4.
    s->params.height = 2.5, s->params.line_spacing = 1.5, s->origin.y = 6.4;
    double x = 0, y = 10;
    EXPECT_EQ(0, chinese_newline_count('y', s, &x, &y));  // 3.6 below a pitch of 3.75
    EXPECT_DOUBLE_EQ(6.4, y);
    {
        scoped_env env("QXL_NEWLINE_CHK_USE_FONT_HT", "1");
        // The call above left y at 6.4, so it is put back to 10. With the variable set, the same
        // drop of 3.6, which exceeds the height of 2.5, counts as one new line.
        y = 10;
        EXPECT_EQ(1, chinese_newline_count('y', s, &x, &y));
    }
    free_dim2_subtext(&s);
}

TEST_F(AsianNotesTest, KanjiTextsBecomeOneUtf8NotePerBlock)
{
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
    // Kept to show later that the writer put the part's default font back.
    int font_before = mpi[88];
    dimension2 *d = create_dimension2(-1);
    d->dim_type = 9;
    Gco_char_block2 *b = make_block(0, 10, 20);
    add_subtext(b, coded_subtext({0x88, 0x9F}, "KANJI"));  // U+4E9C
    add_subtext(b, coded_subtext({0x82, 0xA0}, "KANJI"));  // U+3042
    add_block(d, b);
    int id = add_dim2(d, 'v', "JP");
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, id, &tag)) << progress();
    ASSERT_NE(NULL_TAG, tag);
    std::vector<asian_note> got = notes();
    ASSERT_EQ(1u, got.size());
    ASSERT_EQ(1u, got[0].lines.size());
    EXPECT_EQ("\xE4\xBA\x9C\xE3\x81\x82", got[0].lines[0]);
    EXPECT_DOUBLE_EQ(10, got[0].origin[0]);
    EXPECT_DOUBLE_EQ(20, got[0].origin[1]);
    EXPECT_EQ("JP#1", got[0].name);
    EXPECT_GT(font_of("kanji"), 0);
    // The note carries the font; the part's default and the text mode are back.
    int note_mpi[UF_DRF_MPI_COUNT];
    double note_mpr[UF_DRF_MPR_COUNT];
    ASSERT_EQ(0, UF_DRF_ask_object_preferences(tag, note_mpi, note_mpr, radius, diameter));
    EXPECT_EQ(font_of("kanji"), note_mpi[88]);
    ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
    EXPECT_EQ(font_before, mpi[88]);
    // Starts at -1 so that the expected 0 can only come from the call.
    int mode = -1;
    ASSERT_EQ(0, UF_TEXT_ask_text_mode(&mode));
    EXPECT_EQ(0, mode);
    EXPECT_EQ(std::string::npos, progress().find("not built yet")) << progress();
}

TEST_F(AsianNotesTest, ChineseTextsBreakLinesAndMixedTextsGiveANoteEach)
{
    // Two sub-texts one pitch (2.5 x 1.5) apart: one note of two lines,
    // moved down one pitch.
    dimension2 *d = create_dimension2(-1);
    d->dim_type = 9;
    Gco_char_block2 *b = make_block(0, 10, 20);
    dim2_subtext *first = coded_subtext({1}, "chinese", 96);     // U+3000
    dim2_subtext *second = coded_subtext({121}, "chinese", 99);  // U+554A
    first->params.height = second->params.height = 2.5;
    first->params.line_spacing = second->params.line_spacing = 1.5;
    first->origin = {10, 20};
    // 20 - 16.25 = 3.75, exactly one pitch, which is enough for a new line.
    second->origin = {10, 16.25};
    add_subtext(b, first);
    add_subtext(b, second);
    add_block(d, b);
    int id = add_dim2(d, 'v', "PANEL 1");
    tag_t tag = NULL_TAG;
    ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, id, &tag)) << progress();
    std::vector<asian_note> got = notes();
    ASSERT_EQ(1u, got.size());
    ASSERT_EQ(2u, got[0].lines.size());
    EXPECT_EQ("\xE3\x80\x80", got[0].lines[0]);
    EXPECT_EQ("\xE5\x95\x8A", got[0].lines[1]);
    EXPECT_DOUBLE_EQ(16.25, got[0].origin[1]);
    EXPECT_NE(std::string::npos, progress().find("<INFO> - New line at char pos 1"));
    EXPECT_GT(font_of("chinesef"), 0);
    // Chinese text alone does not add the Kanji font. This must be checked before the mixed text
    // below, which does.
    EXPECT_EQ(0, font_of("kanji"));

    // Chinese, Latin, Chinese: three notes, the Chinese ones numbered.
    dimension2 *m = create_dimension2(-1);
    m->dim_type = 9;
    Gco_char_block2 *mb = make_block(0, 0, 0);
    add_subtext(mb, coded_subtext({1}, "chinese", 96));
    add_subtext(mb, make_subtext("AB"));
    add_subtext(mb, coded_subtext({121}, "chinese", 99));
    add_block(m, mb);
    int mixed = add_dim2(m, 'v', "PANEL 1");
    ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, mixed, &tag)) << progress();
    got = notes();
    // One note from the first record plus three from this one, so the new notes start at index 1.
    ASSERT_EQ(4u, got.size());
    // The blank in the name becomes an underscore. The Latin note takes no number, so the third
    // note is #2.
    EXPECT_EQ("PANEL_1#1", got[1].name);
    EXPECT_EQ("AB", got[2].lines[0]);
    EXPECT_EQ("PANEL_1#2", got[3].name);
    EXPECT_GT(font_of("kanji"), 0);  // the mixed writer adds both fonts
    EXPECT_NE(std::string::npos, progress().find("<WARNING> - Non-chinese text in chinese text string"));
}

// 3D texts (model realm) go by their fonts as drawing texts do: a Kanji or
// Chinese text is an NX note of its UTF-8 characters in its own font, never
// the plain note writer's markup of its double-byte codes; a Latin text
// stays a plain note. The notes stand free of views, at the text's origin
// (mm).
TEST_F(AsianNotesTest, ModelTextsInAsianFontsBecomeTheirNotes)
{
    struct row {
        const char *font;
        std::vector<int> codes;
        const char *utf8;
        const char *nx_font;  // null: a plain note
    } rows[] = {
        {"KANJ", {0x83, 0xBF, 0x88, 0xEA}, "\xCE\xB1\xE4\xB8\x80", "kanji"},  // Shift JIS 83BF 88EA
        {"KANJI", {0x88, 0x9F}, "\xE4\xBA\x9C", "kanji"},
        {"chinese", {121}, "\xE5\x95\x8A", "chinesef"},
        {"DSUS", {'A', 'B'}, "AB", nullptr},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.font);
        // The rows share one part, so each is checked by the growth in the count and by the last
        // note.
        const size_t before = notes().size();
        dimension2 *d = create_dimension2(-1);
        d->dim_type = 9;
        Gco_char_block2 *b = make_block(0, 15, 25, 5);
        // Only the Chinese row needs font id 99, the row of its column code 121.
        add_subtext(b, coded_subtext(r.codes, r.font, r.nx_font && std::string(r.nx_font) == "chinesef" ? 99 : 1));
        add_block(d, b);
        int id = add_dim2(d, 'm', "NOTE3D");
        tag_t tag = NULL_TAG;
        ASSERT_EQ(0, wr_dimension_ug(store_.gco_data, store_.num_ents, id, &tag)) << progress();
        ASSERT_NE(NULL_TAG, tag);
        std::vector<asian_note> got = notes();
        ASSERT_EQ(before + 1, got.size());
        ASSERT_EQ(1u, got.back().lines.size());
        EXPECT_EQ(r.utf8, got.back().lines[0]);
        // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so a '<' here could only be
        // markup.
        EXPECT_EQ(std::string::npos, got.back().lines[0].find('<'));  // no markup
        int mpi[UF_DRF_MPI_COUNT];
        double mpr[UF_DRF_MPR_COUNT];
        char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(0, UF_DRF_ask_object_preferences(tag, mpi, mpr, radius, diameter));
        if (r.nx_font) {
            EXPECT_GT(font_of(r.nx_font), 0);
            EXPECT_EQ(font_of(r.nx_font), mpi[88]);
        } else {
            // The Latin row runs last, when the Kanji font is already in the table, so this
            // compares with a real index and not with 0.
            EXPECT_NE(font_of("kanji"), mpi[88]);
        }
    }
    EXPECT_EQ(std::string::npos, progress().find("Error")) << progress();
}

}  // namespace
