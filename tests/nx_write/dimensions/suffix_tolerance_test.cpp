// Suffixes typed after a dimension's value that are tolerances: which
// suffixes convert, the tolerance type, values and blocks of the copy, the
// blocks after the suffix, and where the tolerance texts lie.
#include "tests/nx_write/core/session/writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "gco/records/rec_drawing.h"
#include "gco/store/store.h"
#include "nx_write/dimensions/suffix_tolerance.h"

#include <string>
#include <vector>

namespace {

// One line of a suffix: its characters ('~' the plus-minus sign, code
// 132) at (x, y), 2.5 high.
struct line {
    std::string chars;
    double x, y;
};

// '~' is swapped for code 132 after make_subtext has built the character codes, so the suffix rows
// below stay plain ASCII. The count of characters is the same before and after, since one code
// replaces one code.
dim2_subtext *subtext_at(const line &l, int nline, double height = 2.5)
{
    dim2_subtext *s = make_subtext(l.chars, nline, height, 0.7 * height);
    for (int k = 0; k < s->string->nchars; k++)
        if (s->string->gco_chars[k] == '~')
            s->string->gco_chars[k] = 132;
    s->origin = {l.x, l.y};
    return s;
}

// The lines are numbered from 1 in list order, and the block takes the first line's position as
// its own origin. The list must hold at least one line, because lines[0] is read before the loop.
Gco_char_block2 *block_of(int type, const std::vector<line> &lines, double height = 2.5)
{
    Gco_char_block2 *b = make_block(type, lines[0].x, lines[0].y);
    for (size_t k = 0; k < lines.size(); k++)
        add_subtext(b, subtext_at(lines[k], int(k) + 1, height));
    b->nlines = int(lines.size());
    return b;
}

// A distance of 25.4 whose value text stands at (10, 5), 3.5 high, with
// an optional prefix before it, the suffix lines after it and a last
// "TYP" block after the suffix.
dimension2 *record(const std::vector<line> &suffix, bool prefix = false, bool typ = false)
{
    // The order of the add_block calls fixes the indices the tests use: the suffix is text[1]
    // without a prefix and text[2] with one. The value is 3.5 high and a suffix 2.5, so the two
    // heights can be told apart later.
    dimension2 *d = valued_dimension2(25.4);
    if (prefix)
        add_block(d, block_of(4, {{"2X", 2, 5}}, 3.5));
    add_block(d, block_of(1, {{"25.4", 10, 5}}, 3.5));
    add_block(d, block_of(5, suffix));
    // "TYP" has the same block type, 5, as the suffix before it, so a conversion has to pick the
    // right one of two.
    if (typ)
        add_block(d, block_of(5, {{"TYP", 40, 5}}, 3.5));
    return d;
}

// Only the first subtext is read. Masking to the low byte turns code 132 into the same char that
// the test puts in its expected strings.
std::string chars_of(const Gco_char_block2 *b)
{
    std::string s;
    for (int k = 0; k < b->stxt[0]->string->nchars; k++)
        s += char(b->stxt[0]->string->gco_chars[k] & 0xFF);
    return s;
}

// The value's baseline is y = 5. Two-line suffixes straddle it at 6.5 and 4, and single lines
// stand at 4, below it. The rows of want_type 0 each break one condition: the position, the
// characters, or a second line that is neither blank nor a number.
TEST(SuffixTolerance, SuffixesThatReadAsTolerancesConvertOnACopy)
{
    struct row {
        const char *what;
        std::vector<line> suffix;
        bool prefix;
        int want_type;  // 0: not converted
        // The lower value keeps its sign, so "-0.2" gives -0.2, while the plus-minus row expects
        // 0.05 in both. A side with no text of its own is 0.
        double want_upper, want_lower;
        // Type 4 is the prefix, 1 the value, 2 the upper or plus-minus text, 3 the lower text and
        // 5 whatever stays a suffix. A blank line beside a tolerance becomes a type 5 block of its
        // own, placed after the tolerance even where it stood above it.
        std::vector<int> want_types;  // the copy's block types in order
        std::vector<std::string> want_texts;
    } rows[] = {
        {"+0.1 over -0.2",
         {{"+0.1", 20, 6.5}, {"-0.2", 20, 4}},
         false,
         6,
         0.1,
         -0.2,
         {1, 2, 3, 5},
         {"25.4", "+0.1", "-0.2", "TYP"}},
        {"after a prefix",
         {{"+0,1", 20, 6.5}, {"-0,2", 20, 4}},
         true,
         6,
         0.1,
         -0.2,
         {4, 1, 2, 3, 5},
         {"2X", "25.4", "+0,1", "-0,2", "TYP"}},
        {"plus-minus 0.05 below the value",
         {{"~0.05", 20, 4}},
         false,
         5,
         0.05,
         0.05,
         {1, 2, 5},
         {"25.4", "~0.05", "TYP"}},
        {"-0.1 over a blank line",
         {{"-0.1", 20, 6.5}, {" ", 20, 4}},
         false,
         6,
         0,
         -0.1,
         {1, 3, 5, 5},
         {"25.4", "-0.1", " ", "TYP"}},
        {"+0.1 over a blank line",
         {{"+0.1", 20, 6.5}, {" ", 20, 4}},
         false,
         6,
         0.1,
         0,
         {1, 2, 5, 5},
         {"25.4", "+0.1", " ", "TYP"}},
        {"a blank line over -0.1",
         {{" ", 20, 6.5}, {"-0.1", 20, 4}},
         false,
         6,
         0,
         -0.1,
         {1, 3, 5, 5},
         {"25.4", "-0.1", " ", "TYP"}},
        {"+0.1 over a word", {{"+0.1", 20, 6.5}, {"MAX", 20, 4}}, false, 0, 0, 0, {}, {}},
        {"+0.1 alone below", {{"+0.1", 20, 4}}, false, 7, 0.1, 0, {1, 2, 5}, {"25.4", "+0.1", "TYP"}},
        {"-0.1 alone below", {{"-0.1", 20, 4}}, false, 8, 0, -0.1, {1, 3, 5}, {"25.4", "-0.1", "TYP"}},
        {"on the value's baseline", {{"+0.1", 20, 5}}, false, 0, 0, 0, {}, {}},
        {"a fraction", {{"1/2", 20, 4}}, false, 0, 0, 0, {}, {}},
        {"a sign after a digit", {{"0.1+", 20, 4}}, false, 0, 0, 0, {}, {}},
        {"two separators", {{"0.1.2", 20, 4}}, false, 0, 0, 0, {}, {}},
        {"no digit", {{"MAX", 20, 4}}, false, 0, 0, 0, {}, {}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        owned_dim2 in;
        // "TYP" is put in for each row, so that a block after the suffix has to survive the
        // conversion.
        in.d = record(r.suffix, r.prefix, true);
        const int ntext = in.d->ntext;
        owned_dim2 out;
        // A suffix that is no tolerance is not an error: the result is 0 either way, and only
        // out.d tells whether a copy was made.
        EXPECT_EQ(0, convert_suffix_to_tolerance(in.d, &out.d));
        // The record itself never changes.
        ASSERT_EQ(ntext, in.d->ntext);
        // The suffix is still of type 5 and the upper value still 0, so the new types and values
        // went to the copy alone.
        EXPECT_EQ(5, in.d->text[r.prefix ? 2 : 1]->text_type);
        EXPECT_EQ(0, in.d->upper_tol_value[0]);
        if (r.want_type == 0) {
            EXPECT_EQ(nullptr, out.d);
            continue;
        }
        ASSERT_NE(nullptr, out.d);
        EXPECT_EQ(r.want_type, out.d->appearance->first_value->tolerance_type);
        EXPECT_EQ('y', out.d->appearance->first_value->tolerance_show);
        EXPECT_DOUBLE_EQ(r.want_upper, out.d->upper_tol_value[0]);
        EXPECT_DOUBLE_EQ(r.want_lower, out.d->lower_tol_value[0]);
        // This has to hold before the loop, which indexes want_types and want_texts by the copy's
        // block number.
        ASSERT_EQ(int(r.want_types.size()), out.d->ntext);
        for (int b = 0; b < out.d->ntext; b++) {
            SCOPED_TRACE(b);
            EXPECT_EQ(r.want_types[size_t(b)], out.d->text[b]->text_type);
            // The suffix went in as one block of up to two lines; in the copy each line has a
            // block to itself.
            ASSERT_EQ(1, out.d->text[b]->nstxt);
            EXPECT_EQ(1, out.d->text[b]->nlines);
            std::string want = r.want_texts[size_t(b)];
            for (char &c : want)
                if (c == '~')
                    c = char(132);
            EXPECT_EQ(want, chars_of(out.d->text[b]));
        }
    }
}

TEST(SuffixTolerance, HeightsFollowTheValueTextWhereAsked)
{
    scoped_env two("QXL_SUFFIX_2LINE_TOL_HGT", "0.5");
    owned_dim2 in, out;
    // With neither prefix nor "TYP", the copy's blocks are the value at 0, the tolerance at 1 and
    // the blank line at 2.
    in.d = record({{"-0.1", 20, 6.5}, {" ", 20, 4}});
    convert_suffix_to_tolerance(in.d, &out.d);
    ASSERT_NE(nullptr, out.d);
    // The tolerance at half the value's 3.5 mm, the blank suffix line at
    // the value's own height, where that line was.
    EXPECT_DOUBLE_EQ(1.75, out.d->text[1]->stxt[0]->params.height);
    EXPECT_DOUBLE_EQ(3.5, out.d->text[2]->stxt[0]->params.height);
    EXPECT_DOUBLE_EQ(20, out.d->text[2]->origin[0]);
    EXPECT_DOUBLE_EQ(4, out.d->text[2]->origin[1]);
    // A suffix on the value's baseline converts when any suffix may.
    scoped_env any("QX_ALLOW_ANY_HGT_SUFFIX", "1");
    owned_dim2 in2, out2;
    // The table above expects no copy for this same suffix at y = 5 when the variable is not set.
    in2.d = record({{"+0.1", 20, 5}});
    convert_suffix_to_tolerance(in2.d, &out2.d);
    ASSERT_NE(nullptr, out2.d);
    EXPECT_EQ(7, out2.d->appearance->first_value->tolerance_type);
}

// The corner is the least x and the least y over both texts, not the origin of either. From (120,
// 56.5) and (121, 54) that is (120, 54), and less the sheet's (100, 50) it is (20, 4).
TEST(SuffixTolerance, ToleranceTextsGiveTheirCornerOnTheDrawing)
{
    // A sheet whose lower-left corner is (100, 50): positions are taken
    // less that corner (mm).
    drawing sheet{};
    sheet.extents.min_extent.x = 100, sheet.extents.min_extent.y = 50;
    gco_data entries[1] = {};
    entries[0].entity = &sheet;
    struct row {
        int type;
        const char *factor;
        double want_adjust;  // -1: left alone
    } rows[] = {{5, nullptr, -1}, {6, "2", 2.0}, {6, nullptr, 1.0}, {9, "2", -1}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.type);
        // A row without a factor sets an unrelated variable instead, leaving QXL_TOL_ADJUST_FAC
        // alone so that type 6 falls back to 1.0.
        scoped_env f(r.factor ? "QXL_TOL_ADJUST_FAC" : "QX_SUFFIX_TEST_UNUSED", r.factor ? r.factor : "");
        owned_dim2 d;
        d.d = record({{"+0.1", 120, 56.5}});
        // record() makes the suffix type 5; here it is retyped as the upper text, and the next
        // line adds a lower one.
        d.d->text[1]->text_type = 2;
        add_block(d.d, block_of(3, {{"-0.2", 121, 54}}));
        d.d->appearance->first_value->tolerance_type = r.type;
        d.d->appearance->first_value->tolerance_show = 'y';
        // The start value of -1 shows whether the call wrote to adjust at all.
        double corner[3], adjust = -1;
        EXPECT_EQ(0, get_tol_text_origin(entries, 0, d.d, corner, &adjust));
        EXPECT_DOUBLE_EQ(20, corner[0]);
        EXPECT_DOUBLE_EQ(4, corner[1]);
        EXPECT_DOUBLE_EQ(0, corner[2]);
        EXPECT_DOUBLE_EQ(r.want_adjust, adjust);
    }
    // Without tolerance texts shown: 1.
    owned_dim2 plain;
    plain.d = record({{"TYP", 20, 5}});
    plain.d->appearance->first_value->tolerance_show = 'n';
    double corner[3], adjust = -1;
    EXPECT_EQ(1, get_tol_text_origin(entries, 0, plain.d, corner, &adjust));
    EXPECT_EQ(-1, adjust);
}

}  // namespace
