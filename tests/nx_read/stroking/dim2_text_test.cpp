// An annotation's text segment read into a DIMENSION2 text block: sub-texts
// split at each lettering change, frames, blanks, symbols, stacked parts,
// attribute references, script fonts read as UTF-8, and the block's origin.
#include "tests/nx_read/nx_read_fixture.h"

#include "nx_read/stroking/dim2_text.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_text.h"
#include "platform/nx_ugopen/uf_ugfont.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// A new millimetre part (notes lettered at 3.5 mm, aspect 0.7) and one note
// whose text segments are read.
class Dim2TextTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("texts.prt").c_str(), 1, &part_));
        char line[] = "X";
        char *text[] = {line};
        double at[3] = {0, 0, 0};
        ASSERT_EQ(0, UF_DRF_create_note(1, text, at, 0, &note_));
        record_ = create_dimension2(0);
        ASSERT_EQ(0, UF_DRF_ask_object_preferences(note_, prefs_.mpi, prefs_.mpr, prefs_.radius, prefs_.diameter));
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        NxReadTest::TearDown();
    }
    // The note's preferences changed by `change`.
    template <typename F>
    void set_prefs(F change)
    {
        change(prefs_);
        ASSERT_EQ(0, UF_DRF_set_object_preferences(note_, prefs_.mpi, prefs_.mpr, prefs_.radius, prefs_.diameter));
    }
    const Gco_char_block2 *read(const std::vector<const char *> &lines, int kind = 2, int form = 0)
    {
        EXPECT_EQ(
            0, dr_ug_dim2_text(record_, kind, note_, nullptr, lines.data(), (int)lines.size(), form, origin_, &value_));
        return record_->text[record_->ntext - 1];
    }
    static std::vector<int> codes(const Gco_char_block2 *block, int k)
    {
        const dim2_string *s = block->stxt[k]->string;
        return s && s->nchars ? std::vector<int>(s->gco_chars, s->gco_chars + s->nchars) : std::vector<int>();
    }
    static int add_font(const char *name)
    {
        tag_t table = NULL_TAG;
        EXPECT_EQ(0, UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table));
        int index = 0;
        EXPECT_EQ(0, UF_UGFONT_add_font(table, &index, name));
        return index;
    }
    tag_t part_ = NULL_TAG, note_ = NULL_TAG;
    dimension2 *record_ = nullptr;
    nx_drf_prefs prefs_ = {};
    double origin_[3] = {10, 20, 5};
    double value_ = -1;
};

const double NOTE_HEIGHT = 3.5, NOTE_WIDTH = 3.5 * 0.7;

TEST_F(Dim2TextTest, ASizeCodeStartsASubTextOfTwiceTheSize)
{
    const Gco_char_block2 *b = read({"ab<C2>cd"});
    ASSERT_EQ(2, b->nstxt);
    EXPECT_EQ((std::vector<int>{'a', 'b'}), codes(b, 0));
    EXPECT_EQ((std::vector<int>{'c', 'd'}), codes(b, 1));
    EXPECT_DOUBLE_EQ(NOTE_HEIGHT, b->stxt[0]->params.height);
    EXPECT_DOUBLE_EQ(NOTE_WIDTH, b->stxt[0]->params.width);
    EXPECT_DOUBLE_EQ(2 * NOTE_HEIGHT, b->stxt[1]->params.height);
    EXPECT_DOUBLE_EQ(2 * NOTE_WIDTH, b->stxt[1]->params.width);
    EXPECT_EQ(0, b->text_type);
    EXPECT_EQ('l', b->params.justification);
    EXPECT_EQ('b', b->params.vjustification);
}

TEST_F(Dim2TextTest, CompositeFrameCellsAreFramedAndTheEmptyLastGoes)
{
    const Gco_char_block2 *b = read({"<&60><+>A<+>B<+><&90>"});
    ASSERT_EQ(2, b->nstxt);
    for (int k = 0; k < 2; ++k) {
        ASSERT_NE(nullptr, b->stxt[k]->frame);
        EXPECT_EQ(20, b->stxt[k]->frame->type);
    }
    EXPECT_NE(b->stxt[0]->frame, b->stxt[1]->frame);
    EXPECT_EQ((std::vector<int>{'A'}), codes(b, 0));
    EXPECT_EQ((std::vector<int>{'B'}), codes(b, 1));
}

TEST_F(Dim2TextTest, CharactersAndCodesOfOneLine)
{
    struct row {
        const char *line;
        std::vector<int> want;
    } rows[] = {
        {"<B2.5>", {32, 32, 32}},
        {"<B2.0005>", {32, 32}},
        {"<B>", {32}},
        {"<$s>", {130}},
        {"<$s>45", {130, 52, 53}},
        {"$s", {130}},
        {"$z", {36, 'z'}},
        {"a<b", {'a', 60, 'b'}},
        {"\xE9\xE9\xE9\xE9\xE9\xE9\xE9\xE9", {-23, -23, -23, -23, -23, -23, -23, -23}},
        {"<#b><#C><&DP><&D><&5><&14>", {137, 133, 196, 155, 165}},
        {"\xC2\xB1"
         "1",
         {132, '1'}},
        {"<Q1!2>", {'1', '/', '2'}},
        {"<%ARR>", {'%', 'A', 'R', 'R'}},
        {"<K9>", {'<', 'K', '9', '>'}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.line);
        const Gco_char_block2 *b = read({r.line});
        ASSERT_EQ(1, b->nstxt);
        EXPECT_EQ(r.want, codes(b, 0));
    }
}

TEST_F(Dim2TextTest, WarnsOfNonIntegerBlanksAndMismatchedBrackets)
{
    read({"<B2.0005>"});
    EXPECT_FALSE(logged("Non integer"));
    read({"<B2.5>"});
    EXPECT_TRUE(logged("Warning - Non integer in <B> Text\n"));
    read({"a<b"});
    EXPECT_TRUE(logged("Error - Mismatched <> in text string\n"));
    read({"<B5000>"});
    EXPECT_TRUE(logged("Warning - <B5000> asks for more than 1000 blanks - one blank written\n"));
    read({"<%ARR>"});
    EXPECT_TRUE(logged("Warning - UD symbol %ARR unsupported in dim_tag " + std::to_string(note_) + " \n"));
}

TEST_F(Dim2TextTest, AnEmptyLineStoresNoCharacters)
{
    const Gco_char_block2 *b = read({""});
    ASSERT_EQ(1, b->nstxt);
    EXPECT_EQ(0, b->stxt[0]->string ? b->stxt[0]->string->nchars : 0);
    EXPECT_EQ(1, b->nlines);
}

TEST_F(Dim2TextTest, EachLineStartsASubTextAndLowersTheOrigin)
{
    const Gco_char_block2 *b = read({"A", "B"});
    ASSERT_EQ(2, b->nstxt);
    EXPECT_EQ(2, b->nlines);
    EXPECT_EQ(1, b->stxt[0]->nline);
    EXPECT_EQ(2, b->stxt[1]->nline);
    // The block's origin is its first baseline: one line advance (the
    // height and the spacing beyond it) below the given origin; millimetres.
    const double ls = b->stxt[1]->params.line_spacing;
    const double advance = NOTE_HEIGHT + (ls > 1 ? NOTE_HEIGHT * ls - NOTE_HEIGHT : 0);
    EXPECT_NEAR(10, b->origin[0], 1e-12);
    EXPECT_NEAR(20 - advance, b->origin[1], 1e-12);
    EXPECT_EQ(5, b->origin[2]);
}

TEST_F(Dim2TextTest, AFramedLineAddsHalfTheFrameSizeToTheLineAdvance)
{
    set_prefs([](nx_drf_prefs &p) { drf_mpr(p, 15) = 2; });  // GD&T frame size: two heights
    const Gco_char_block2 *b = read({"<&70><+>A<+><&90>", "C"});
    ASSERT_EQ(2, b->nstxt);
    ASSERT_NE(nullptr, b->stxt[0]->frame);
    EXPECT_EQ(0, b->stxt[0]->frame->type);
    EXPECT_EQ(nullptr, b->stxt[1]->frame);
    EXPECT_EQ(2, b->stxt[1]->nline);
    // Line 1 is framed, line 2 not: the height, half of the frame's extra
    // height (0.5 x (2 - 1) x h) and the spacing beyond the height; mm.
    const double ls = b->stxt[1]->params.line_spacing;
    EXPECT_NEAR(20 - (NOTE_HEIGHT + 0.5 * NOTE_HEIGHT + (ls > 1 ? NOTE_HEIGHT * ls - NOTE_HEIGHT : 0)), b->origin[1],
                1e-12);
}

TEST_F(Dim2TextTest, ALoneSeparatorBetweenTwoFrameEndsIsDropped)
{
    const Gco_char_block2 *b = read({"A<&70><+>B<+><&90><+><&90>"});
    ASSERT_EQ(2, b->nstxt);
    EXPECT_EQ((std::vector<int>{'A'}), codes(b, 0));
    EXPECT_EQ((std::vector<int>{'B'}), codes(b, 1));
    // Not noted, a lone bar stays.
    b = read({"|"});
    ASSERT_EQ(1, b->nstxt);
    EXPECT_EQ((std::vector<int>{'|'}), codes(b, 0));
}

TEST_F(Dim2TextTest, StackedTextHasAnUpperAndALowerPart)
{
    const Gco_char_block2 *b = read({"10<T+0.1!-0.1>"});
    ASSERT_EQ(3, b->nstxt);
    EXPECT_EQ((std::vector<int>{'1', '0'}), codes(b, 0));
    EXPECT_EQ(2, b->stxt[1]->origin_in_use);
    EXPECT_EQ((std::vector<int>{'+', '0', '.', '1'}), codes(b, 1));
    EXPECT_EQ(3, b->stxt[2]->origin_in_use);
    EXPECT_EQ((std::vector<int>{'-', '0', '.', '1'}), codes(b, 2));
}

TEST_F(Dim2TextTest, ScoresOpenAndCloseSubTexts)
{
    const Gco_char_block2 *b = read({"a<U>b<U>c"});
    ASSERT_EQ(3, b->nstxt);
    EXPECT_EQ(nullptr, b->stxt[0]->score);
    ASSERT_NE(nullptr, b->stxt[1]->score);
    EXPECT_EQ(0, b->stxt[1]->score->type);
    EXPECT_EQ(-1, b->stxt[1]->score->graphics);
    EXPECT_EQ(nullptr, b->stxt[2]->score);
}

TEST_F(Dim2TextTest, ASymbolFromAScriptFontDoublesItsSubTextOnce)
{
    const Gco_char_block2 *b = read({"\xE2\x8C\x80\xE2\x8C\xA2\xE2\x8C\x99"});
    ASSERT_EQ(1, b->nstxt);
    EXPECT_EQ((std::vector<int>{131, 155}), codes(b, 0));  // an unknown U+23xx stores nothing
    EXPECT_DOUBLE_EQ(2 * NOTE_HEIGHT, b->stxt[0]->params.height);
    EXPECT_DOUBLE_EQ(2 * NOTE_WIDTH, b->stxt[0]->params.width);
}

TEST_F(Dim2TextTest, AnAttributeReferenceReadsTheAttributesValue)
{
    UF_ATTR_value_t v = {};
    v.type = UF_ATTR_string;
    char steel[] = "STEEL";
    v.value.string = steel;
    ASSERT_EQ(0, UF_ATTR_assign(note_, "MATERIAL", v));
    std::string ref = "<W!" + std::to_string(note_) + ":MATERIAL>";
    const Gco_char_block2 *b = read({ref.c_str()});
    EXPECT_EQ((std::vector<int>{'S', 'T', 'E', 'E', 'L'}), codes(b, 0));
    std::string missing = "<W!" + std::to_string(note_) + ":FINISH>";
    b = read({missing.c_str()});
    EXPECT_EQ(std::vector<int>(missing.begin(), missing.end()), codes(b, 0));
}

TEST_F(Dim2TextTest, ADimensionsSegmentFormGivesTheTextTypeAndLettering)
{
    set_prefs([](nx_drf_prefs &p) {
        drf_mpi(p, 9) = 3;   // appended text above
        drf_mpi(p, 31) = 1;  // a valid entity site
        drf_mpr(p, 33) = 5;
        drf_mpr(p, 37) = 2;
        drf_mpr(p, 41) = 4;
    });
    struct row {
        int form, type;
        double height;
    } rows[] = {{1, 1, 5}, {2, 12, 5}, {3, 2, 2}, {4, 13, 2}, {5, 4, 5}, {6, 9, 4}, {30, 7, 4}, {99, 0, 5}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.form);
        const Gco_char_block2 *b = read({"12,5"}, 1, r.form);
        EXPECT_EQ(r.type, b->text_type);
        EXPECT_DOUBLE_EQ(r.height, b->stxt[0]->params.height);
    }
    value_ = -1;
    read({"12,5"}, 1, 1);
    EXPECT_DOUBLE_EQ(12.5, value_);
    EXPECT_FALSE(logged("Unexpected value"));
}

// A line source that notes the text mode each line is read in.
struct mode_watch {
    const char *line;
    int mode;
};
int watched_line(void *context, int, char *buffer, int size, int *length)
{
    mode_watch *w = static_cast<mode_watch *>(context);
    UF_TEXT_ask_text_mode(&w->mode);
    snprintf(buffer, (size_t)size, "%s", w->line);
    *length = (int)strlen(buffer);
    return 0;
}

TEST_F(Dim2TextTest, AKanjiFontsTextIsReadAsUtf8InTextMode1)
{
    const int font = add_font("kanji");
    set_prefs([font](nx_drf_prefs &p) { drf_mpi(p, 89) = font; });
    mode_watch w = {"\xCE\xB1\xE4\xB8\x80", -1};  // U+03B1 U+4E00
    dim2_line_source source = {watched_line, &w};
    ASSERT_EQ(0, dr_ug_dim2_text_from(record_, 2, note_, &source, 1, 0, origin_, &value_));
    EXPECT_EQ(1, w.mode);
    int mode = -1;
    UF_TEXT_ask_text_mode(&mode);
    EXPECT_EQ(0, mode);
    const Gco_char_block2 *b = record_->text[0];
    ASSERT_EQ(1, b->nstxt);
    const dim2_subtext *s = b->stxt[0];
    EXPECT_EQ(-2, s->params.font_id);
    EXPECT_STREQ("KANJ", s->params.font_name);
    ASSERT_EQ(5, s->string->nchars);
    EXPECT_EQ(std::string(w.line), std::string(reinterpret_cast<const char *>(s->string->gco_chars), 5));
}

TEST_F(Dim2TextTest, LinesComeFromNxWhenNoneAreGiven)
{
    int mask[4] = {0, 0, 1, 0}, cycle = 0, data[10] = {}, type = 0, form = 0, segments = 0;
    double at[2] = {}, angle = 0;
    tag_t note = note_;
    ASSERT_EQ(0, UF_DRF_ask_ann_data(&note, mask, &cycle, data, &type, &form, &segments, at, &angle));
    ASSERT_EQ(0,
              dr_ug_dim2_text(record_, 2, note_, data, nullptr, segments > 0 ? segments : 1, form, origin_, &value_));
    EXPECT_EQ((std::vector<int>{'X'}), codes(record_->text[0], 0));
}

}  // namespace
