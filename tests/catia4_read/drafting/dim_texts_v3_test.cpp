// The text table of an older dimension into text blocks: one block a text
// item with its type by kind, place, angle, size and font; characters 8 to
// a word, Kanji fonts from host codes; items of other kinds passed over,
// the walk ended by a zero length or an item past the table, and
// characters cut to the words an item holds.
#include "catia4_read/drafting/dim_texts_v3.h"
#include "catia4_read/draft_decode/dim_graphics_tables.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double k_v3_pi = 3.14159265358979323846;

// A text item as the graphic values lay it out: header (kind, length),
// origin, height, width, angle, slant 0, spacing 1.25, the font name, the
// character count and the characters 8 to a word.
void add_item(std::vector<double> &t, int kind, const std::string &chars, double x, double y, double angle,
              const char *font = "DSUS    ", int count = -1)
{
    const size_t at = t.size();
    const int words = 10 + int(chars.size() + 7) / 8;
    t.resize(at + size_t(words), 0.0);
    dim_slot_ints(&t[at], kind, words);
    t[at + 1] = x, t[at + 2] = y, t[at + 3] = 3.5, t[at + 4] = 2.5, t[at + 5] = angle, t[at + 6] = 0, t[at + 7] = 1.25;
    memcpy(&t[at + 8], font, 8);
    dim_slot_ints(&t[at + 9], count < 0 ? int(chars.size()) : count, 0);
    memcpy(&t[at + 10], chars.data(), chars.size());
}

std::vector<double> new_table()
{
    return std::vector<double>(1, 0.0);  // slot 0, not read
}

void finish(std::vector<double> &t, int items)
{
    dim_slot_ints(&t[0], items, int(t.size()));
}

std::string chars_of(const Gco_char_block2 *b)
{
    std::string out;
    const dim2_string *s = b->stxt[0]->string;
    for (int k = 0; k < s->nchars; ++k)
        out += char(s->gco_chars[k]);
    return out;
}

class DimTextsV3Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = translator_options;
        record_ = create_dimension2(0);
        ASSERT_NE(nullptr, record_);
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        translator_options = saved_;
    }
    dimension2 *record_ = nullptr;
    translator_option_state saved_;
};

// Every kind its text type; the fields of the block and its sub-text.
TEST_F(DimTextsV3Test, EveryTextItemBecomesABlockOfItsType)
{
    std::vector<double> t = new_table();
    const int kinds[7] = {1, 2, 3, 4, 5, 6, 7}, types[7] = {1, 2, 3, 3, 4, 5, 0};
    for (int k = 0; k < 7; ++k)
        add_item(t, kinds[k], "T" + std::to_string(k), 10 + k, 20, 30);
    finish(t, 7);
    for (int assoc : {0, 1}) {
        SCOPED_TRACE(assoc);
        free_dimension2(&record_);
        record_ = create_dimension2(0);
        translator_options.pt_assoc = assoc;
        ASSERT_EQ(0, dr_cat_dim_texts_v3(record_, 5, t.data(), int(t.size())));
        ASSERT_EQ(7, record_->ntext);
        for (int k = 0; k < 7; ++k) {
            SCOPED_TRACE(k);
            const Gco_char_block2 *b = record_->text[k];
            EXPECT_EQ(types[k], b->text_type);
            EXPECT_EQ(1, b->nlines);
            ASSERT_EQ(1, b->nstxt);
            EXPECT_EQ(10 + k, b->origin[0]);
            EXPECT_EQ(20, b->origin[1]);
            EXPECT_EQ('l', b->params.justification);
            EXPECT_EQ('b', b->params.vjustification);
            EXPECT_EQ('n', b->params.proportional);
            EXPECT_EQ('l', b->params.direction);
            const double a = 30 * k_v3_pi / 180;
            EXPECT_NEAR(a, b->params.base_angle, 1e-12);
            EXPECT_NEAR(std::cos(a), b->orient[0][0], 1e-12);
            EXPECT_NEAR(-std::sin(a), b->orient[0][1], 1e-12);
            EXPECT_NEAR(std::sin(a), b->orient[1][0], 1e-12);
            EXPECT_EQ(1.0, b->orient[2][2]);
            EXPECT_EQ(1, b->orientation_relative_to);
            EXPECT_EQ(3, b->text_orientation);
            const dim2_subtext *s = b->stxt[0];
            EXPECT_EQ(0, s->origin_in_use);
            EXPECT_EQ(assoc ? 10 + k : 0, s->origin.x);
            EXPECT_EQ(assoc ? 20 : 0, s->origin.y);
            EXPECT_EQ(3.5, s->params.height);
            EXPECT_EQ(2.5, s->params.width);
            EXPECT_EQ(1.5, s->params.line_spacing);
            EXPECT_EQ(1.25, s->params.inter_char_spacing);
            EXPECT_EQ(5, s->params.colour);
            EXPECT_EQ(0.2, s->params.text_width);
            EXPECT_STREQ("DSUS", s->params.font_name);
            EXPECT_EQ("T" + std::to_string(k), chars_of(b));
        }
    }
}

// Eleven characters from words 10 and 11; kinds 8 and 9 passed over by
// their lengths; a count beyond the item's words cut to them; a Kanji font
// from host codes to Shift JIS.
TEST_F(DimTextsV3Test, CharactersKindsAndBounds)
{
    std::vector<double> t = new_table();
    add_item(t, 1, "ABCDEFGHIJK", 0, 0, 0);
    add_item(t, 8, "SKIPPED", 0, 0, 0);
    add_item(t, 9, "SKIPPED TOO", 0, 0, 0);
    add_item(t, 5, "PRE", 0, 0, 0, "DSUS    ", 40);  // one word of characters
    add_item(t, 7, "\x41\x41\x45\x41", 0, 0, 0, "KANJ0001");
    finish(t, 5);
    ASSERT_EQ(0, dr_cat_dim_texts_v3(record_, 0, t.data(), int(t.size())));
    ASSERT_EQ(3, record_->ntext);
    EXPECT_EQ("ABCDEFGHIJK", chars_of(record_->text[0]));
    EXPECT_EQ(4, record_->text[1]->text_type);
    EXPECT_EQ(8, record_->text[1]->stxt[0]->string->nchars);
    EXPECT_EQ(std::string("PRE\0\0\0\0\0", 8), chars_of(record_->text[1]));
    EXPECT_EQ(0, record_->text[2]->text_type);
    EXPECT_EQ("\x83\xBF\x88\xEA", chars_of(record_->text[2]));
}

// A zero length ends the table; so does an item that runs past it.
TEST_F(DimTextsV3Test, TheWalkEndsAtAZeroLengthOrAnItemPastTheTable)
{
    std::vector<double> t = new_table();
    add_item(t, 1, "50", 0, 0, 0);
    const size_t cut = t.size();
    add_item(t, 2, "0.1", 0, 0, 0);
    std::vector<double> zero = t;
    dim_slot_ints(&zero[cut], 2, 0);
    finish(zero, 2);
    ASSERT_EQ(0, dr_cat_dim_texts_v3(record_, 0, zero.data(), int(zero.size())));
    EXPECT_EQ(1, record_->ntext);
    free_dimension2(&record_);
    record_ = create_dimension2(0);
    ASSERT_EQ(0, dr_cat_dim_texts_v3(record_, 0, t.data(), int(t.size()) - 1));
    EXPECT_EQ(1, record_->ntext);
}

}  // namespace
