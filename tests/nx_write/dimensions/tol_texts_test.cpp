// Tolerances typed as texts, and the point-associative working copy that
// reads a dimension's value, tolerance and direction from its texts.
#include "tests/nx_write/core/session/writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "nx_write/dimensions/dimension_writer.h"
#include "nx_write/dimensions/tol_texts.h"

#include <cmath>
#include <string>

namespace {

// A block of one sub-text of the characters; '~' stands for the
// plus-minus sign (code 132).
Gco_char_block2 *tol_block(int type, const std::string &chars)
{
    Gco_char_block2 *b = make_block(type, 0, 0);
    dim2_subtext *s = make_subtext(chars);
    // The sign is swapped in after the subtext is built, one code for one character, so the length
    // does not change: "~0.05" becomes 132 followed by "0.05".
    for (int k = 0; k < s->string->nchars; k++)
        if (s->string->gco_chars[k] == '~')
            s->string->gco_chars[k] = 132;
    add_subtext(b, s);
    return b;
}

// Block types 1, 2 and 3 carry the value, the upper and the lower tolerance. An empty string adds
// no block at all, so "" here means a missing text, not a blank one. The caller owns the record.
dimension2 *tol_record(const std::string &upper, const std::string &lower)
{
    dimension2 *d = valued_dimension2(0);
    add_block(d, tol_block(1, "12.5"));
    if (!upper.empty())
        add_block(d, tol_block(2, upper));
    if (!lower.empty())
        add_block(d, tol_block(3, lower));
    return d;
}

class TolTextsTest : public WriterTest {};

TEST_F(TolTextsTest, SignsOfToleranceTexts)
{
    // Expected signs: 2 plus or unsigned, 1 minus, 3 plus-minus, 0 not a tolerance, -1 no
    // characters. In "+-0.1" the minus wins, while a minus after the digits, as in "0.1-", spoils
    // the text.
    struct Case {
        const char *text;
        int sign;
    } cases[] = {
        {"+0.1", 2}, {"0.1", 2}, {"-0.1", 1},  {"~0.05", 3}, {" - 0.1", 1}, {"+-0.1", 1},
        {"0.1-", 0}, {"1/2", 0}, {"0.1.2", 0}, {"0,1", 2},   {"abc", 0},    {"", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Gco_char_block2 *b = tol_block(2, c.text);
        EXPECT_EQ(c.sign, classify_tol_text_sign(b));
        free_dim2_text(&b);
    }
}

TEST_F(TolTextsTest, ValuesAndDecimalsOfToleranceTexts)
{
    // Reading stops at a second decimal point, so "1.2.3" yields 1.2 with one decimal, and letters
    // around the number are skipped.
    struct Case {
        const char *text;
        int rc;
        double value;
        int decimals;
    } cases[] = {
        {"+0.10", 0, 0.1, 2}, {"~0,05", 0, 0.05, 2}, {"R-1.5mm", 0, -1.5, 1},
        {"0", 0, 0, 0},       {"1.2.3", 0, 1.2, 1},  {"mm", -1, 7, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Gco_char_block2 *b = tol_block(2, c.text);
        // Both outputs start at 7 so that the "mm" row can show that a failed read leaves them
        // untouched.
        double value = 7;
        int decimals = 7;
        EXPECT_EQ(c.rc, get_tol_value_from_text(b, &value, &decimals));
        EXPECT_DOUBLE_EQ(c.value, value);
        EXPECT_EQ(c.decimals, decimals);
        free_dim2_text(&b);
    }
}

TEST_F(TolTextsTest, ToleranceTypesFromUpperAndLowerTexts)
{
    // The precision follows the lower text when there is one: "+0.10" over "0" gives 0, not 2. An
    // unusable upper such as "1/2" counts as missing, hence type 8 with an upper value of 0.
    struct Case {
        const char *upper, *lower;
        int type;
        double up, low;
        int precision;
    } cases[] = {
        {"+0.10", "0", 7, 0.1, 0, 0},   {"+0.1", "-0.2", 6, 0.1, -0.2, 1},
        {"0", "-0.25", 8, 0, -0.25, 2}, {"~0.05", "", 5, 0.05, 0.05, 2},
        {"", "-0.3", 8, 0, -0.3, 1},    {"1/2", "-0.3", 8, 0, -0.3, 1},
        {"", "", 0, 0, 0, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.upper) + " / " + c.lower);
        dimension2 *d = tol_record(c.upper, c.lower);
        // With neither text present the stored precision must survive, which the last row checks
        // by expecting this 9 back.
        d->appearance->first_value->toler_precision = 9;
        EXPECT_EQ(c.type, get_dim_tol_type_from_texts(d));
        EXPECT_DOUBLE_EQ(c.up, d->upper_tol_value[0]);
        EXPECT_DOUBLE_EQ(c.low, d->lower_tol_value[0]);
        EXPECT_EQ(c.precision, d->appearance->first_value->toler_precision);
        free_dimension2(&d);
    }
}

TEST_F(TolTextsTest, WorkingCopyReadsValueToleranceAndDirection)
{
    dimension2 *d = tol_record("+0.1", "-0.2");
    // Without a stored value, the 12.5 expected below can come from nowhere but the text.
    d->nvals = 0;
    d->dim_type = 0;
    d->sub_type = 3;
    // One decimal is fewer than the two typed in "12,50", which forces the raise to 2.
    d->appearance->first_value->linear_precision = 1;
    // The old block is released before its slot is overwritten, or it would leak.
    free_dim2_text(&d->text[0]);
    d->text[0] = tol_block(1, "R12,50 mm");
    add_graphic(d, 1, DIM2_LINE, 0, 0, 5, 3);   // slanted: no direction
    add_graphic(d, 0, DIM2_LINE, 2, 0, 2, 10);  // vertical dimension line
    int id = add(DIMENSION2, d);
    dimension2 *copy = nullptr;
    ASSERT_EQ(0, make_pt_assoc_dim_copy(store_.gco_data, store_.num_ents, id, &copy));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(1, copy->nvals);
    EXPECT_DOUBLE_EQ(12.5, copy->value[0]);
    EXPECT_EQ(2, d->appearance->first_value->linear_precision);  // raised in the store
    EXPECT_EQ(6, copy->appearance->first_value->tolerance_type);
    EXPECT_EQ(2, copy->appearance->first_value->tolerance_site);
    EXPECT_DOUBLE_EQ(0.1, copy->upper_tol_value[0]);
    EXPECT_DOUBLE_EQ(-0.2, copy->lower_tol_value[0]);
    // The vertical dimension line decides this: 1 replaces the 3 set above.
    EXPECT_EQ(1, copy->sub_type);
    EXPECT_EQ(3, d->sub_type);  // the entity keeps its own
    free_dimension2(&copy);
}

}  // namespace
