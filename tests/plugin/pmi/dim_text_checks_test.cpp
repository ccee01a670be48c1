// The dimension check's text routines: sub-text and text parameters, line
// breaks, line counts and order, characters and GD&T characteristics of a
// sub-text, text scaled to a frame and the tolerance text written from the
// record's values. Angles in radians, lengths in model units.
#include "plugin/pmi/dim_check_records.h"
#include "plugin/pmi/dim_text_checks.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/transforms/gdt_frames.h"
#include "tests/gco/capture.h"
#include "tests/gco/transforms/dim2_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Owns one dimension record for the length of a test. The destructor hands free_dimension2 the
// address of d, so it frees whatever record d points to by then, which matters where a check swaps
// in another record through &r.d. A copy of this struct would share d and free the same record
// twice, so hold it by value and do not copy it.
struct DtRecord {
    dimension2 *d = create_dimension2(0);
    std::vector<tparam> tp;
    ~DtRecord() { free_dimension2(&d); }
    // Sizes the working records to n and resets each of them. The count comes from the caller and
    // not from the record's ntext, so it has to match the texts that were added. A second call
    // wipes values already set in tp, and resizing can move the vector, so references into tp
    // should be taken afterwards.
    void params(int n)
    {
        tp.resize((size_t)n);
        for (int i = 0; i < n; i++)
            init_tparam(tp.data(), i);
    }
};

// Stores the characters in the code form, one int32_t per character. It leaves font_id alone, so a
// sub-text that dt_set_utf8 has switched to UTF-8 stays marked as UTF-8 until the caller resets
// font_id.
void dt_set_codes(dim2_subtext *s, const std::vector<int> &codes)
{
    free(s->string->gco_chars);
    // One element more than the characters, zeroed: the codes end in a zero, and an empty list
    // still gets a real buffer with nchars 0. The buffer comes from calloc because a later call
    // releases it with free.
    s->string->gco_chars = static_cast<int32_t *>(calloc(codes.size() + 1, sizeof(int32_t)));
    for (size_t i = 0; i < codes.size(); i++)
        s->string->gco_chars[i] = codes[i];
    s->string->nchars = (int)codes.size();
}

// Stores the characters in the UTF-8 form: raw bytes packed into the int32_t buffer, with font_id
// -2 as the mark of that form. nchars is taken as given and not computed, which lets a test pass a
// count that disagrees with the bytes.
void dt_set_utf8(dim2_subtext *s, const std::string &bytes, int nchars)
{
    free(s->string->gco_chars);
    // (n + 4) / 4 words leave at least one zero byte after n bytes: 3 bytes get 1 word, 4 bytes
    // get 2. The extra nchars words keep the buffer large enough even when nchars overstates the
    // text, as with "ab" and nchars 5: 1 + 5 = 6 words.
    const size_t words = (bytes.size() + 4) / 4 + (size_t)nchars;
    s->string->gco_chars = static_cast<int32_t *>(calloc(words, sizeof(int32_t)));
    memcpy(s->string->gco_chars, bytes.data(), bytes.size());
    s->string->nchars = nchars;
    s->params.font_id = -2;
}

// Reads back nchars elements of the code form for a whole-vector comparison. It does not look at
// font_id, so on a UTF-8 sub-text it would return packed bytes and could run past the buffer.
std::vector<int> dt_codes(const dim2_subtext *s)
{
    return std::vector<int>(s->string->gco_chars, s->string->gco_chars + s->string->nchars);
}

// A sub-text added to text block b on the given line.
dim2_subtext *dt_add_subtext(Gco_char_block2 *b, int nline)
{
    // The pointer array grows by one and may move, so a saved b->stxt is stale after this call.
    // Pointers to the sub-texts themselves stay good, because only the array of pointers is
    // reallocated.
    b->stxt = static_cast<dim2_subtext **>(realloc(b->stxt, sizeof(dim2_subtext *) * (size_t)(b->nstxt + 1)));
    dim2_subtext *s = create_dim2_subtext(0);
    s->nline = nline;
    // The same height and width that the tests expect of the sub-text made by xf_dim2_add_text, so
    // a test can apply one expected value to both kinds.
    s->params.height = 3.5;
    s->params.width = 2.0;
    b->stxt[b->nstxt++] = s;
    return s;
}

// Gives the sub-text spacings that the parameter check accepts without a message, so that a test's
// count comes only from the field it spoils on purpose.
void dt_valid_params(dim2_subtext *s)
{
    s->params.line_spacing = 1.5;
    s->params.inter_char_spacing = 1.2;
}

// Each row spoils at most one field and gives the value it is repaired to. The repaired spacing
// has to arrive in two places, the sub-text and the working record, since later steps read either
// one.
TEST(DimTextParams, SubtextSpacingsAndFontNameAreRepaired)
{
    struct Case {
        double ics, spacing;
        const char *font;
        double want_ics, want_spacing;
        // Messages counted, which is not the same as repairs made: the first row changes the
        // inter-character spacing from 0.5 to 1.3 and still counts 0.
        int messages;
    } cases[] = {
        {0.5, 1.5, "blockfont", 1.3, 1.5, 0},         // out of range: silently
        {1.0, 1.5, "blockfont", 1.3, 1.5, 1},         // exactly 1: reported
        {1.2, 0.4, "blockfont", 1.2, 1.4, 1},         // below 1: one added
        {1.2, 0.0, "blockfont", 1.2, 1.5, 1},         // none: the default
        {1.2, 1.5, "abcdefghijklmnop", 1.2, 1.5, 1},  // 16 characters
    };
    for (const Case &c : cases) {
        DtRecord r;
        dim2_subtext *s = xf_dim2_add_text(r.d, 0, 0, 0)->stxt[0];
        s->params.inter_char_spacing = c.ics;
        s->params.line_spacing = c.spacing;
        // A name shorter than 16 characters is copied with its terminator. The 16-character one
        // fills 16 bytes and leaves no terminator, which is the state the check has to mend by
        // cutting the name to 15 characters.
        memcpy(s->params.font_name, c.font, strlen(c.font) < 16 ? strlen(c.font) + 1 : 16);
        r.params(1);
        int count = 0;
        ProgressCapture log;
        // The return value is 0 for repaired sub-texts too; only count tells that something was
        // reported.
        EXPECT_EQ(0, check_dim2_subtext_params(7, r.d, r.tp.data(), 0, 0, &count));
        EXPECT_EQ(c.messages, count) << c.ics << " " << c.spacing << " " << c.font;
        EXPECT_DOUBLE_EQ(c.want_ics, s->params.inter_char_spacing);
        EXPECT_DOUBLE_EQ(c.want_ics, r.tp[0].inter_char_spacing);
        EXPECT_DOUBLE_EQ(c.want_spacing, s->params.line_spacing);
        EXPECT_DOUBLE_EQ(c.want_spacing, r.tp[0].line_spacing);
        // strnlen with the limit of 16 keeps the test itself from reading on if the terminator
        // were still absent.
        EXPECT_LE(strnlen(s->params.font_name, 16), 15u);
        if (strlen(c.font) == 16) {
            EXPECT_STREQ("abcdefghijklmno", s->params.font_name);
        }
    }
}

// A missing height is borrowed from the first text. The message stays counted, but err_stxt of the
// later text is 0 because the value could be supplied. Text 0 is checked first, so its own
// parameters have been through the check before text 1 draws on them.
TEST(DimTextParams, MissingHeightComesFromTheFirstTextWithoutErrors)
{
    DtRecord r;
    dt_valid_params(xf_dim2_add_text(r.d, 0, 0, 0)->stxt[0]);
    dim2_subtext *later = xf_dim2_add_text(r.d, 0, 5, 0)->stxt[0];
    dt_valid_params(later);
    later->params.height = 0.0;
    r.params(2);
    int count = 0;
    check_dim2_subtext_params(7, r.d, r.tp.data(), 0, 0, &count);
    check_dim2_subtext_params(7, r.d, r.tp.data(), 1, 0, &count);
    EXPECT_EQ(1, count);
    EXPECT_DOUBLE_EQ(3.5, later->params.height);
    EXPECT_DOUBLE_EQ(3.5, r.tp[1].height);
    EXPECT_EQ(0, r.tp[1].err_stxt);
    // Text 0 has no earlier text to take from: the error stays counted.
    DtRecord alone;
    alone.d->ntext = 0;
    // Here the width is what is missing, and in text 0 itself. With no earlier text to borrow
    // from, it stays 0.0 and err_stxt stays 1.
    xf_dim2_add_text(alone.d, 0, 0, 0)->stxt[0]->params.width = 0.0;
    alone.params(1);
    check_dim2_subtext_params(7, alone.d, alone.tp.data(), 0, 0, &count);
    EXPECT_EQ(1, alone.tp[0].err_stxt);
    EXPECT_EQ(0.0, alone.d->text[0]->stxt[0]->params.width);
}

// The base angle is worked out from the dimension line's end points and written to both the text
// and the working record. Orientation 1 follows the line, orientation 2 adds a quarter turn. The
// second row swaps the ends of the first and must give the same angle, so the line's drawing
// direction does not turn the text over.
TEST(DimTextParams, LinearTextTakesItsBaseAngleFromTheDimensionLine)
{
    struct Case {
        double x0, y0, x1, y1;
        int orientation;
        double angle;
    } cases[] = {
        {0, 0, 10, 10, 1, M_PI / 4},                       // 0.785398
        {10, 10, 0, 0, 1, M_PI / 4},                       // drawn the other way: still reads left to right
        {0, 0, 0, 5, 1, M_PI / 2},                         // vertical: no division by the x difference
        {0, 0, 10, 10, 2, M_PI / 4 + 1.5707963267948966},  // perpendicular text
    };
    for (const Case &c : cases) {
        DtRecord r;
        r.d->dim_type = DIM2_KIND_LINEAR;
        Gco_char_block2 *b = xf_dim2_add_text(r.d, 0, 0, 0);
        // The six characters equal the defaults given to a text 0 with zero fields, so none of
        // them needs a repair and the two messages counted below come from the angle and its
        // reference.
        b->params = {'l', 'b', 'l', 'n', 'n', 'l', 0.0};
        b->text_orientation = c.orientation;
        // Starts as 1 and is expected as 3 afterwards: once the angle has been worked out, the
        // check rewrites what the orientation refers to as well.
        b->orientation_relative_to = 1;
        dim2_graphics *g = xf_dim2_line(c.x0, c.y0, c.x1, c.y1);
        g->type = DIM2_GRA_DIMENSION;
        xf_dim2_add_graphic(r.d, g);
        // dim2_check is shared by all checks and tests. Without clearing it here,
        // base_angle_from_line set by one row would satisfy the expectation of the next even if
        // that row did not set it.
        memset(&dim2_check, 0, sizeof(dim2_check));
        r.params(1);
        int count = 0;
        ProgressCapture log;
        EXPECT_EQ(0, check_dim2_text_params(7, r.d, r.tp.data(), 0, &count));
        EXPECT_EQ(3, b->orientation_relative_to);
        EXPECT_NEAR(c.angle, b->params.base_angle, 1e-12) << c.x0 << "," << c.y0;
        EXPECT_NEAR(c.angle, r.tp[0].base_angle, 1e-12);
        EXPECT_EQ(1, dim2_check.base_angle_from_line);
        EXPECT_EQ(2, count);
    }
    EXPECT_NEAR(0.785398, M_PI / 4, 1e-6);
}

// Only a zero character is filled from text 0; a different one is left alone. Text 2 keeps 'b' and
// 'l' where text 0 has 't' and 'c', and they add no message. The base angle is treated more
// strictly: text 1's 0.5 is replaced by 0.25 although it was set.
TEST(DimTextParams, LaterTextTakesJustificationAndAngleOfTextZero)
{
    DtRecord r;
    r.d->dim_type = DIM2_KIND_GDT;
    Gco_char_block2 *b0 = xf_dim2_add_text(r.d, 0, 0, 0);
    b0->params = {'c', 't', 'c', 'y', 'n', 'l', 0.25};
    Gco_char_block2 *b1 = xf_dim2_add_text(r.d, 0, 5, 0);
    b1->params = {'c', 0, 'c', 'y', 'n', 'l', 0.5};
    Gco_char_block2 *b2 = xf_dim2_add_text(r.d, 0, 9, 0);
    b2->params = {0, 'b', 'l', 'n', 'n', 'l', 0.25};
    r.params(3);
    int count = 0;
    memset(&dim2_check, 0, sizeof(dim2_check));
    // Runs upward from text 0, because the later texts are compared with it and it has to be
    // through its own check first.
    for (int n = 0; n < 3; n++)
        check_dim2_text_params(7, r.d, r.tp.data(), n, &count);
    EXPECT_EQ('t', b1->params.vjustification);
    EXPECT_EQ('t', r.tp[1].vjustification);
    EXPECT_EQ(0, r.tp[1].err_text);
    EXPECT_DOUBLE_EQ(0.25, b1->params.base_angle);
    EXPECT_EQ('c', b2->params.justification);
    EXPECT_EQ(3, count);  // two characters, one angle
    // Text 0 with a zero field takes the default.
    DtRecord first;
    Gco_char_block2 *f = xf_dim2_add_text(first.d, 0, 0, 0);
    f->params = {0, 0, 0, 0, 0, 0, 0.0};
    first.params(1);
    count = 0;
    check_dim2_text_params(7, first.d, first.tp.data(), 0, &count);
    EXPECT_EQ(6, count);
    // Reads the six parameter characters as one string starting at justification. This relies on
    // them being adjacent one-byte members in declaration order; the length 6 is given because no
    // terminator follows them.
    EXPECT_EQ(std::string("lblnnl"), std::string(&f->params.justification, 6));
}

TEST(DimTextLines, LineBreaksSplitIntoSubtextsOnFollowingLines)
{
    DtRecord r;
    Gco_char_block2 *b = xf_dim2_add_text(r.d, 0, 0, 0);
    b->nlines = 2;
    b->stxt[0]->nline = 1;
    dt_set_codes(b->stxt[0], {'A', 'B', 10, 'C', 'D'});
    dt_set_codes(dt_add_subtext(b, 2), {'E'});
    r.params(1);
    EXPECT_EQ(0, split_subtext_at_newline(r.d, r.tp.data(), 0));
    ASSERT_EQ(3, b->nstxt);
    EXPECT_EQ(3, b->nlines);
    EXPECT_EQ((std::vector<int>{'A', 'B'}), dt_codes(b->stxt[0]));
    EXPECT_EQ((std::vector<int>{'C', 'D'}), dt_codes(b->stxt[1]));
    EXPECT_EQ((std::vector<int>{'E'}), dt_codes(b->stxt[2]));
    EXPECT_EQ(1, b->stxt[0]->nline);
    EXPECT_EQ(2, b->stxt[1]->nline);
    EXPECT_EQ(3, b->stxt[2]->nline);

    // Breaks at both ends leave single blanks; two breaks split twice.
    DtRecord e;
    Gco_char_block2 *eb = xf_dim2_add_text(e.d, 0, 0, 0);
    eb->nlines = 1;
    eb->stxt[0]->nline = 1;
    // Codes 13 and 10 both count as breaks. A piece that would be empty becomes one blank (32), so
    // 13, X, 10 gives three sub-texts on three lines and none with zero characters.
    dt_set_codes(eb->stxt[0], {13, 'X', 10});
    // The working records may be null here; the split is then made in the record alone.
    split_subtext_at_newline(e.d, nullptr, 0);
    ASSERT_EQ(3, eb->nstxt);
    EXPECT_EQ((std::vector<int>{32}), dt_codes(eb->stxt[0]));
    EXPECT_EQ((std::vector<int>{'X'}), dt_codes(eb->stxt[1]));
    EXPECT_EQ((std::vector<int>{32}), dt_codes(eb->stxt[2]));
    EXPECT_EQ(3, eb->nlines);

    // An empty text and a UTF-8 sub-text are left alone.
    DtRecord u;
    Gco_char_block2 *ub = xf_dim2_add_text(u.d, 0, 0, 0);
    // The bytes hold a newline, but in this form the elements are packed bytes and not character
    // codes, so the split must not look for breaks in them.
    dt_set_utf8(ub->stxt[0], "A\nB", 3);
    split_subtext_at_newline(u.d, nullptr, 0);
    EXPECT_EQ(1, ub->nstxt);
    dt_set_codes(ub->stxt[0], {});
    // dt_set_codes leaves font_id at -2. Without this reset the empty text would be passed over as
    // UTF-8 and the empty case would not be reached.
    ub->stxt[0]->params.font_id = 0;
    split_subtext_at_newline(u.d, nullptr, 0);
    EXPECT_EQ(1, ub->nstxt);
}

// Two checks run in turn on one count: the first goes over the whole record, the second puts text
// 0's sub-texts in line order. The expected messages are the sum of both.
TEST(DimTextLines, LineCountsAndOrderAreMadeConsecutive)
{
    struct Case {
        std::vector<int> lines;
        int nlines;
        std::vector<int> want;
        int want_nlines;
        int messages;
    } cases[] = {
        {{0, 1, 2}, 2, {1, 1, 2}, 2, 1},  // "changed to 1" only
        {{3, 1, 2}, 3, {1, 2, 2}, 3, 2},  // one swap to 1, 3, 2, then 3 becomes 2
        {{1, 2, 3}, 0, {1, 2, 3}, 3, 3},  // nlines 0, then grown to each line
    };
    for (const Case &c : cases) {
        DtRecord r;
        Gco_char_block2 *b = xf_dim2_add_text(r.d, 0, 0, 0);
        b->nlines = c.nlines;
        b->stxt[0]->nline = c.lines[0];
        // Starts at 1 because xf_dim2_add_text has already made the first sub-text, which took
        // lines[0] just above.
        for (size_t i = 1; i < c.lines.size(); i++)
            dt_add_subtext(b, c.lines[i]);
        r.params(1);
        int count = 0;
        ProgressCapture log;
        check_dim2_line_counts(7, r.d, &count);
        check_dim2_line_order(7, r.d, r.tp.data(), 0, &count);
        std::vector<int> got;
        for (int s = 0; s < b->nstxt; s++)
            got.push_back(b->stxt[s]->nline);
        EXPECT_EQ(c.want, got) << c.lines[0];
        EXPECT_EQ(c.want_nlines, b->nlines);
        EXPECT_EQ(c.messages, count) << c.lines[0];
    }
}

// A character is counted at its lead byte and the continuation bytes are skipped: "a" followed by
// E2 8C 96 is 4 bytes and 2 characters. Sequences of two or four bytes are still counted as one
// character each, but reported, since three bytes is the length the routine expects beyond plain
// ASCII.
TEST(DimTextChars, Utf8CharactersAreCountedByLeadBytes)
{
    struct Case {
        std::string bytes;
        // The count stored in the sub-text, not the true one. In the last row it says 5 for a text
        // of 2 bytes, so the count has to stop at the text's end and report both numbers.
        int nchars;
        int want;
        const char *message;
    } cases[] = {
        {"\xF9\x80\x80", 3, 1, "Invalid 1st byte in sequence"},
        {"a\xE2\x8C\x96", 4, 2, nullptr},
        {"\xC3\xA9x", 3, 2, "Outside 3-byte range"},
        {"\xF0\x9F\x98\x80", 4, 1, "Outside 3-byte range"},
        {"\xE2\x8C", 2, 1, nullptr},  // cut by the end: no read past it
        {"ab", 5, 2, "nchars mis-match (2 5)"},
    };
    for (const Case &c : cases) {
        DtRecord r;
        dt_set_utf8(xf_dim2_add_text(r.d, 0, 0, 0)->stxt[0], c.bytes, c.nchars);
        g_run_log.progress_debug_enabled = 1;
        ProgressCapture log;
        // Set on both sides of the capture's construction, so the debug level is on for the call
        // whatever the constructor leaves it at.
        g_run_log.progress_debug_enabled = 1;
        EXPECT_EQ(c.want, count_stxt_chars(7, r.d, 0, 0)) << c.bytes;
        if (c.message) {
            EXPECT_NE(std::string::npos, log.text().find(c.message)) << log.text();
        }
        // The flag belongs to the global run log, so it is put back to off; otherwise the tests
        // that follow would run at the debug level.
        g_run_log.progress_debug_enabled = 0;
    }
    DtRecord codes;
    // In the code form each element is one character, so 200 counts as 1 although as a byte it
    // would look like a UTF-8 lead byte.
    dt_set_codes(xf_dim2_add_text(codes.d, 0, 0, 0)->stxt[0], {'A', 200, 'B'});
    EXPECT_EQ(3, count_stxt_chars(7, codes.d, 0, 0));
    dt_set_codes(codes.d->text[0]->stxt[0], {});
    EXPECT_EQ(0, count_stxt_chars(7, codes.d, 0, 0));
    // Text 3 does not exist in this record of one text: the index is out of range and the count is
    // 0.
    EXPECT_EQ(0, count_stxt_chars(7, codes.d, 3, 0));
}

// The store's characteristic codes and the code points of their symbols.
const struct {
    int code;
    // Must lie in the range that UTF-8 writes in three bytes (0x0800 to 0xFFFF), because dt_utf8
    // writes that length and no other.
    int32_t point;
} kDtCharacteristics[] = {
    {5001, 0x2220}, {5002, 0x2197}, {5003, 0x25CB}, {5004, 0x25CE}, {5005, 0x232D}, {5006, 0x23E5}, {5007, 0x2AFD},
    {5008, 0x23CA}, {5009, 0x2316}, {5010, 0x2312}, {5011, 0x2313}, {5012, 0x23E4}, {5013, 0x232F}, {5014, 0x2330},
};

// Writes a code point as three UTF-8 bytes: the top 4 bits behind 0xE0, then two groups of 6 bits
// behind 0x80. For 0x2316 that is E2, 8C, 96. Points below 0x0800 or above 0xFFFF would come out
// wrong, as their length is different.
std::string dt_utf8(int32_t p)
{
    std::string s;
    s += (char)(0xE0 | (p >> 12));
    s += (char)(0x80 | ((p >> 6) & 0x3F));
    s += (char)(0x80 | (p & 0x3F));
    return s;
}

// One characteristic has two numbers, depending on the sub-text's form: the code form yields a
// character from 151 to 164, the UTF-8 form yields the Unicode code point. Code that compares
// results of get_stxt_symbol_code has to know which form it read.
TEST(DimTextChars, EveryCharacteristicSymbolIsFoundInBothForms)
{
    for (const auto &c : kDtCharacteristics) {
        const int ch = get_gdt_characteristic_char(c.code);
        EXPECT_GE(ch, 151);
        EXPECT_LE(ch, 164);
        DtRecord r;
        Gco_char_block2 *b = xf_dim2_add_text(r.d, 0, 0, 0);
        // The symbol stands second, so a search that looked at the first character only would miss
        // it.
        dt_set_codes(b->stxt[0], {'x', ch, '0', '.', '1'});
        EXPECT_EQ(ch, get_stxt_symbol_code(7, r.d, 0, 0)) << c.code;
        const std::string bytes = dt_utf8(c.point);
        EXPECT_EQ(c.point, gdt_symbol_code((const unsigned char *)bytes.data(), 3)) << c.code;
        dt_set_utf8(b->stxt[0], bytes, 3);
        EXPECT_EQ(0, get_stxt_symbol_code(7, r.d, 0, 0)) << "the only sub-text";
        // With a second sub-text in the block, the same bytes that gave 0 just above are now
        // recognised as a symbol. Only the UTF-8 form shows this condition; the code form was
        // found while it was the only sub-text.
        dt_add_subtext(b, 1);
        EXPECT_EQ(c.point, get_stxt_symbol_code(7, r.d, 0, 0)) << c.code;
    }
    // Well-formed bytes of a code point that is not in the table, so the routine must compare with
    // known symbols and not merely decode.
    const std::string other = dt_utf8(0x2318);
    EXPECT_EQ(0, gdt_symbol_code((const unsigned char *)other.data(), 3));
    // The second byte, 0x41, is no continuation byte, so the sequence is broken and gives 0
    // instead of some mixed code point.
    const unsigned char bad[] = {0xE2, 0x41, 0x96};
    EXPECT_EQ(0, gdt_symbol_code(bad, 3));
    DtRecord codes;
    // 150 and 165 are the neighbours just outside 151 to 164, which fixes both ends of the range.
    dt_set_codes(xf_dim2_add_text(codes.d, 0, 0, 0)->stxt[0], {'A', 150, 165});
    EXPECT_EQ(0, get_stxt_symbol_code(7, codes.d, 0, 0));
}

// One factor is applied to height and width of the sub-texts in both texts, so their proportions
// hold: 3.5 x 10 / 12 = 2.9167 and 2.0 x 10 / 12 = 1.6667. The message is counted once for the
// record, not once per sub-text.
TEST(DimTextFrames, TextIsScaledToItsFrame)
{
    DtRecord r;
    xf_dim2_add_text(r.d, 0, 0, 0);
    Gco_char_block2 *b = xf_dim2_add_text(r.d, 0, 5, 0);
    dt_add_subtext(b, 2);
    r.params(2);
    int count = 0;
    ProgressCapture log;
    EXPECT_EQ(0, scale_dim2_text_to_frame(7, r.d, r.tp.data(), 10.0 / 12.0, &count));
    EXPECT_EQ(1, count);
    for (int t = 0; t < 2; t++)
        for (int s = 0; s < r.d->text[t]->nstxt; s++) {
            EXPECT_NEAR(3.5 * 10 / 12, r.d->text[t]->stxt[s]->params.height, 1e-12);
            EXPECT_NEAR(2.0 * 10 / 12, r.d->text[t]->stxt[s]->params.width, 1e-12);
        }
    DtRecord empty;
    // Without texts there is nothing to scale: the null working records are accepted and the count
    // stays at 1.
    EXPECT_EQ(0, scale_dim2_text_to_frame(7, empty.d, nullptr, 0.5, &count));
    EXPECT_EQ(1, count);
}

// A dimension with value 25.4 in text 0 (6 characters of width 2 and
// spacing 1.25) and a tolerance text to fill.
struct DtTolerance {
    DtRecord r;
    DtTolerance(int precision, double upper, double lower, char suppress = 'y', char separator = '.',
                int dim_type = DIM2_KIND_LINEAR, const char *units = "MM")
    {
        dimension2 *d = r.d;
        d->dim_type = dim_type;
        // The appearance and its value format are made only where the new record lacks them, and
        // zeroed, so fields not set below read as 0.
        if (!d->appearance)
            d->appearance = static_cast<dim2_appearance *>(calloc(1, sizeof(dim2_appearance)));
        if (!d->appearance->first_value)
            d->appearance->first_value = static_cast<dim2_value_format *>(calloc(1, sizeof(dim2_value_format)));
        dim2_value_format *vf = d->appearance->first_value;
        vf->toler_precision = precision;
        vf->suppress_trailing_zeros = suppress;
        vf->decimal_separator = separator;
        // The starting value that the tests watch: a layout in two texts changes it to 6, a single
        // text or a refused tolerance leaves it at 3.
        vf->tolerance_type = 3;
        snprintf(vf->units, sizeof(vf->units), "%s", units);
        // The limit arrays below hold one element each, in step with this count. Both limits carry
        // their own sign, so a usual lower limit is negative.
        d->nvals = 1;
        d->lower_tol_value = static_cast<double *>(calloc(1, sizeof(double)));
        d->upper_tol_value = static_cast<double *>(calloc(1, sizeof(double)));
        d->lower_tol_value[0] = lower;
        d->upper_tol_value[0] = upper;
        Gco_char_block2 *v = xf_dim2_add_text(d, 10, 20, 0);
        v->text_type = DIM2_TEXT_VALUE;
        v->nlines = 1;
        v->stxt[0]->nline = 1;
        // Together with the fixture's width of 2.0 and six characters this makes the value text 15
        // long, the distance from its origin to the tolerance text in the placement tests.
        v->stxt[0]->params.inter_char_spacing = 1.25;
        dt_set_codes(v->stxt[0], {'2', '5', '.', '4', '0', '0'});
        Gco_char_block2 *t = xf_dim2_add_text(d, 0, 0, 0);
        t->text_type = DIM2_TEXT_UPPER_TOL;
        t->nlines = 1;
        t->stxt[0]->nline = 1;
        t->stxt[0]->params.inter_char_spacing = 1.25;
        r.params(2);
        // The constructor fills the global dim2_check. When two of these objects live at once, the
        // values are those of the one built last, and any change a test wants must come after
        // construction.
        memset(&dim2_check, 0, sizeof(dim2_check));
        dim2_check.value_text = 0;
        // -1 stands for no such text. The zero left by memset would mean text 0, which is the
        // value text.
        dim2_check.suffix_text = -1;
    }
    // Looks up slot 1 on each call. Once a test reorders the texts this returns whatever stands
    // there, so the pointer has to be kept in a variable before such a change.
    Gco_char_block2 *tol() { return r.d->text[1]; }
};

// Turns either form into UTF-8, so one expected string serves both. In the code form 132 becomes
// the plus-minus sign and 130 the degree sign, and the rest are taken as single bytes. The UTF-8
// form is read up to its zero byte and nchars is not used.
std::string dt_text(const dim2_subtext *s)
{
    std::string out;
    if (s->params.font_id == -2)
        return std::string(reinterpret_cast<const char *>(s->string->gco_chars));
    for (int i = 0; i < s->string->nchars; i++) {
        const int c = s->string->gco_chars[i];
        out += c == 132 ? std::string("\xC2\xB1") : c == 130 ? std::string("\xC2\xB0") : std::string(1, (char)c);
    }
    return out;
}

// Limits that are equal and opposite share one text behind a plus-minus sign; others get an upper
// and a lower text with signs of their own. Equal limits of the same sign, 0.1 and 0.1, therefore
// stay two texts. Angular dimensions in degrees get a degree sign after each number.
TEST(DimToleranceText, ValuesAreWrittenAsOneOrTwoTexts)
{
    struct Case {
        // Decimals shown. The sign is chosen after rounding: -0.001 at two decimals is zero steps
        // and appears as "0", not as "-0".
        int precision;
        double upper, lower;
        // 'y' drops zeros behind the separator but keeps the separator, so 1.0 appears as "1.".
        // Zeros of a whole number are not touched: 10 at precision 0 stays "10". With 'n' the
        // number is filled to the full precision, as in "+0.200".
        char suppress, separator;
        int dim_type;
        const char *units;
        const char *first;
        const char *second;  // null: one text led by the plus-minus sign
    } cases[] = {
        {2, 0.1, -0.1, 'y', '.', DIM2_KIND_LINEAR, "MM",
         "\xC2\xB1"
         "0.1",
         nullptr},
        {3, 0.2, -0.1, 'n', '.', DIM2_KIND_LINEAR, "MM", "+0.200", "-0.100"},
        {3, 0.2, -0.1, 'y', '.', DIM2_KIND_LINEAR, "MM", "+0.2", "-0.1"},
        {2, 0.0, -0.05, 'y', '.', DIM2_KIND_LINEAR, "MM", "0", "-0.05"},
        {2, 0.5, -0.25, 'y', '.', DIM2_KIND_ANGULAR, "DEGREES", "+0.5\xC2\xB0", "-0.25\xC2\xB0"},
        {2, 0.25, -0.25, 'y', ',', DIM2_KIND_LINEAR, "MM",
         "\xC2\xB1"
         "0,25",
         nullptr},
        {0, 10.0, 0.0, 'y', '.', DIM2_KIND_LINEAR, "MM", "+10", "0"},
        {0, 10.0, -10.0, ' ', '.', DIM2_KIND_LINEAR, "MM",
         "\xC2\xB1"
         "10",
         nullptr},
        {2, 0.1, 0.1, 'y', '.', DIM2_KIND_LINEAR, "MM", "+0.1", "+0.1"},
        {2, 0.05, -0.001, 'y', '.', DIM2_KIND_LINEAR, "MM", "+0.05", "0"},
        {2, 1.0, -1.0, 'y', '.', DIM2_KIND_LINEAR, "MM",
         "\xC2\xB1"
         "1.",
         nullptr},
        {4, 0.002, -0.001, 'y', '.', DIM2_KIND_LINEAR, "INCHES", "+0.002", "-0.001"},
        {2, 0.0, 0.0, 'y', '.', DIM2_KIND_LINEAR, "MM",
         "\xC2\xB1"
         "0",
         nullptr},
    };
    for (const Case &c : cases) {
        DtTolerance t(c.precision, c.upper, c.lower, c.suppress, c.separator, c.dim_type, c.units);
        ProgressCapture log;
        EXPECT_EQ(0, layout_dim2_tolerance_text(t.r.d, t.r.tp.data()));
        Gco_char_block2 *tol = t.tol();
        const std::string tag = std::to_string(c.upper) + "/" + std::to_string(c.lower);
        EXPECT_EQ(c.first, dt_text(tol->stxt[0])) << tag;
        if (c.second) {
            // Asserted, not just expected, because the next line reads the second sub-text.
            ASSERT_EQ(2, tol->nstxt) << tag;
            EXPECT_EQ(c.second, dt_text(tol->stxt[1])) << tag;
            EXPECT_EQ(2, tol->nlines);
            EXPECT_EQ(tol->stxt[0]->nline + 1, tol->stxt[1]->nline);
            EXPECT_EQ(6, t.r.d->appearance->first_value->tolerance_type);
            EXPECT_EQ(DIM2_TOL_PLUS_MINUS, t.r.tp[0].tol_type);
        } else {
            EXPECT_EQ(1, tol->nstxt) << tag;
            EXPECT_EQ(3, t.r.d->appearance->first_value->tolerance_type);
        }
        // After the value text: 6 characters x width 2 x spacing 1.25 = 15.
        EXPECT_NEAR(25.0, tol->origin[0], 1e-12);
        EXPECT_NEAR(20.0, tol->origin[1], 1e-12);
    }
}

// A tolerance no model holds (past 1e15, or no number) is refused with a
// line naming it, and leaves the tolerance text as it was: no sign is ever
// taken of a step count that overflowed.
TEST(DimToleranceText, TolerancesPastAnyModelAreRefusedWithALine)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    // Each row spoils one limit and leaves the other usable, some rows the upper and some the
    // lower, so testing only one of the two limits would not pass. NaN needs its own row because
    // ordinary comparisons with it are false.
    struct {
        double upper, lower;
    } cases[] = {{0.1, 1.06e182}, {0.1, -1.06e182}, {1e300, -0.1}, {0.1, nan},
                 {inf, -0.1},     {0.1, -inf},      {2e15, 0.0},   {0.0, -1e16}};
    for (const auto &c : cases) {
        // With 15 decimals a limit is multiplied by 1e15 to get its steps, which makes overflow of
        // an integer step count as likely as it can be here.
        DtTolerance t(15, c.upper, c.lower, 'n', '.', DIM2_KIND_LINEAR, "MM");
        ProgressCapture log;
        EXPECT_EQ(-1, layout_dim2_tolerance_text(t.r.d, t.r.tp.data())) << c.upper << "/" << c.lower;
        EXPECT_NE(std::string::npos, log.text().find("Error - dimension tolerance ")) << log.text();
        EXPECT_EQ(1, t.tol()->nstxt);
        EXPECT_EQ(3, t.r.d->appearance->first_value->tolerance_type);
    }
    // 1e15 itself is inside: formatted at 15 decimals its steps pass any
    // integer, and it shows as no step rather than by an undefined cast.
    DtTolerance t(15, 1e15, -1e15, 'y', '.', DIM2_KIND_LINEAR, "MM");
    ProgressCapture log;
    EXPECT_EQ(0, layout_dim2_tolerance_text(t.r.d, t.r.tp.data()));
}

// The tolerance text follows the value text along the base angle and not along x. From (10, 20),
// with length 15 and angle 0.5, it lands at about (23.16, 27.19), and the suffix goes on from
// there in the same direction.
TEST(DimToleranceText, PlacedAlongTheBaseAngleWithTheSuffixBehind)
{
    DtTolerance t(3, 0.2, -0.1, 'n');
    const double a = 0.5;
    t.tol()->params.base_angle = a;
    Gco_char_block2 *sfx = xf_dim2_add_text(t.r.d, 0, 0, 0);
    // Added last, so the suffix first stands in slot 2. The next lines exchange the two pointers;
    // each text stays listed exactly once, which the record's clean-up depends on.
    sfx->text_type = DIM2_TEXT_SUFFIX;
    // The tolerance text stays the last one.
    Gco_char_block2 *tol = t.r.d->text[1];
    t.r.d->text[1] = sfx;
    t.r.d->text[2] = tol;
    // Has to name the slot the suffix was moved to; the constructor set -1, with which no suffix
    // would be moved.
    dim2_check.suffix_text = 1;
    // The constructor made working records for two texts only, and the record now has three.
    t.r.params(3);
    EXPECT_EQ(0, layout_dim2_tolerance_text(t.r.d, t.r.tp.data()));
    EXPECT_NEAR(10 + 15 * cos(a), tol->origin[0], 1e-12);
    EXPECT_NEAR(20 + 15 * sin(a), tol->origin[1], 1e-12);
    // The upper number "0.200" is 5 characters: the suffix moves
    // (5 + 1) x 2 x 1.25 on.
    EXPECT_NEAR(tol->origin[0] + 15 * cos(a), sfx->origin[0], 1e-12);
    EXPECT_NEAR(tol->origin[1] + 15 * sin(a), sfx->origin[1], 1e-12);
    EXPECT_EQ("+0.2", dt_text(tol->stxt[0]).substr(0, 4));
}

TEST(DimToleranceText, Utf8SignsAndAMissingAnchor)
{
    DtTolerance t(2, 0.1, -0.1);
    // The form of the existing sub-text decides how the signs are written: in UTF-8 the plus-minus
    // sign is two bytes here instead of the single code 132.
    t.tol()->stxt[0]->params.font_id = -2;
    EXPECT_EQ(0, layout_dim2_tolerance_text(t.r.d, t.r.tp.data()));
    EXPECT_EQ(
        "\xC2\xB1"
        "0.1",
        dt_text(t.tol()->stxt[0]));
    // Characters and not bytes: the plus-minus sign, "0", "." and "1" are 4 characters in 5 bytes.
    EXPECT_EQ(4, t.tol()->stxt[0]->string->nchars);

    // The tolerance text alone: no anchor, it keeps text 0's origin.
    DtTolerance alone(2, 0.1, -0.1);
    // Frees the value text, then moves the tolerance text into slot 0 and lowers ntext, so the
    // freed text is no longer reachable and the remaining one is listed once.
    free_dim2_text(&alone.r.d->text[0]);
    alone.r.d->text[0] = alone.r.d->text[1];
    alone.r.d->ntext = 1;
    alone.r.d->text[0]->origin[0] = 3.0;
    // Set after `alone` was built, since its constructor wrote 0 here. With -1 there is no value
    // text to anchor to; this is reported, yet the layout still returns 0.
    dim2_check.value_text = -1;
    g_run_log.progress_debug_enabled = 1;
    ProgressCapture log;
    g_run_log.progress_debug_enabled = 1;
    EXPECT_EQ(0, layout_dim2_tolerance_text(alone.r.d, alone.r.tp.data()));
    g_run_log.progress_debug_enabled = 0;
    EXPECT_NE(std::string::npos, log.text().find("ERROR: inserting tolerance text[0] origin"));
    EXPECT_EQ(3.0, alone.r.d->text[0]->origin[0]);

    DtRecord bare;
    xf_dim2_add_text(bare.d, 0, 0, 0);
    // The value format is freed and then cleared, so that the record's destructor does not meet a
    // freed pointer. Without that format neither precision nor separator is known, and the layout
    // gives up with -1 before it needs the null working records.
    free(bare.d->appearance ? bare.d->appearance->first_value : nullptr);
    if (bare.d->appearance)
        bare.d->appearance->first_value = nullptr;
    EXPECT_EQ(-1, layout_dim2_tolerance_text(bare.d, nullptr));
}

}  // namespace

namespace {

// The text shrinks by length / graphics width when the frame is shorter than its graphics, giving
// two messages: the mismatch and the scaling. 10 against 12 makes the height 3.5 x 10 / 12 =
// 2.9167. A longer frame does not enlarge the text.
TEST(DimTextFrames, FrameLengthAgainstFrameGraphics)
{
    struct Case {
        double length;
        double graphics_width;  // model units; 0: no frame graphics
        // Whether the frame lists the graphic as its own. Without that reference the width is
        // still used for the scaling, and the graphic is then removed from the record.
        int refers;
        int messages;
        double factor;
        int ngraphics;
    } cases[] = {
        {10, 12, 1, 2, 10.0 / 12, 1},                         // mismatch and scaled
        {12, 10, 1, 1, 1.0, 1},                               // longer frame: only the mismatch
        {10, 10, 1, 0, 1.0, 1},       {0, 12, 1, 0, 1.0, 1},  // no length: no division, left as it is
        {10, 12, 0, 2, 10.0 / 12, 0},                         // graphics nobody refers to are dropped
    };
    for (const Case &c : cases) {
        DtRecord r;
        Gco_char_block2 *b = xf_dim2_add_text(r.d, 0, 0, 0);
        b->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
        b->frame->type = 0;
        b->frame->length = c.length;
        b->frame->height = 5;
        if (c.refers) {
            b->frame->ngraphics = 1;
            // The zeroed element is already the right index: it refers to graphic 0, which is
            // added a few lines further down.
            b->frame->graphics = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
        }
        // The line starts at x = 1, so the width has to be measured as a difference; its end
        // coordinate alone would be 1 too large.
        dim2_graphics *g = xf_dim2_line(1, 0, 1 + c.graphics_width, 0);
        g->type = DIM2_GRA_FRAME;
        xf_dim2_add_graphic(r.d, g);
        r.params(1);
        // Set by hand, because init_tparam leaves text_frame at 0 and the text would then not be
        // marked as framed.
        r.tp[0].text_frame = 1;
        int count = 0;
        ProgressCapture log;
        EXPECT_EQ(0, check_dim2_frame_lengths(7, r.d, r.tp.data(), &count));
        EXPECT_EQ(c.messages, count) << c.length << " " << c.graphics_width;
        EXPECT_NEAR(3.5 * c.factor, b->stxt[0]->params.height, 1e-12);
        EXPECT_NEAR(2.0 * c.factor, b->stxt[0]->params.width, 1e-12);
        EXPECT_EQ(c.ngraphics, r.d->ngraphics);
    }
}

}  // namespace

namespace {

// A text with a frame of the given type and no graphics, the extents box
// (0, 0)-(20, 8) model units when `extents`.
struct DtFramed {
    DtRecord r;
    // Points into the record held by r, which frees it; it becomes unusable if a test replaces or
    // removes text 0.
    Gco_char_block2 *b;
    DtFramed(int type, int extents, int nstxt = 1)
    {
        b = xf_dim2_add_text(r.d, 2, 1, 0);
        for (int i = 1; i < nstxt; i++)
            dt_add_subtext(b, 1);
        b->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
        b->frame->type = type;
        // Deliberately different from the extents' width of 20: a rectangle has to take its size
        // from the extents box, while a circle takes its radius from this length.
        b->frame->length = 8;
        b->frame->height = 8;
        b->frame->colour = 4;
        b->frame->line_font = 1;
        r.params(1);
        memset(&dim2_check, 0, sizeof(dim2_check));
        // The box minimum stays (0, 0) from the memset, so the two maxima below are also the box's
        // width and height.
        dim2_check.dim_extents_found = extents;
        dim2_check.extents_max[0] = 20;
        dim2_check.extents_max[1] = 8;
    }
};

// The four lines form a closed loop, each starting where the one before it ended. The frame then
// lists their indices and its type becomes -1, meaning that it is drawn by its graphics. That
// state is what stops the second call from adding another four lines.
TEST(DimTextFrames, RectangularFrameBecomesFourLinesAroundTheExtents)
{
    DtFramed f(0, 1);
    int count = 0;
    EXPECT_EQ(0, build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count));
    ASSERT_EQ(4, f.r.d->ngraphics);
    const double want[4][4] = {{0, 0, 20, 0}, {20, 0, 20, 8}, {20, 8, 0, 8}, {0, 8, 0, 0}};
    for (int g = 0; g < 4; g++) {
        const dim2_graphics *gr = f.r.d->graphics[g];
        EXPECT_EQ(DIM2_GRA_FRAME, gr->type);
        EXPECT_EQ(DIM2_LINE, gr->sub_type);
        EXPECT_EQ(4, gr->colour);
        EXPECT_EQ('y', gr->visible);
        const dim2_line &l = gr->dim_graphics.dim_line;
        EXPECT_EQ(want[g][0], l.start.x);
        EXPECT_EQ(want[g][1], l.start.y);
        EXPECT_EQ(want[g][2], l.end.x);
        EXPECT_EQ(want[g][3], l.end.y);
        EXPECT_EQ(g, f.b->frame->graphics[g]);
    }
    EXPECT_EQ(-1, f.b->frame->type);
    EXPECT_EQ(4, f.b->frame->ngraphics);
    // A second check finds the frame with its graphics and builds nothing.
    build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count);
    EXPECT_EQ(4, f.r.d->ngraphics);
    EXPECT_EQ(0, count);
}

// Without a box no lines can be computed, so the frame is handed down to the sub-texts. The sizes
// become -1.0 because the old length and height do not apply to a single sub-text, and the colour
// comes from each sub-text, 5 for the last one, not from the frame's 4. The middle sub-text gets
// no frame.
TEST(DimTextFrames, FrameWithoutExtentsMovesToFirstAndLastSubtexts)
{
    DtFramed f(0, 0, 3);
    f.b->stxt[2]->params.colour = 5;
    int count = 0;
    build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count);
    EXPECT_EQ(nullptr, f.b->frame);
    EXPECT_EQ(0, f.r.d->ngraphics);
    EXPECT_EQ(nullptr, f.b->stxt[1]->frame);
    for (int s : {0, 2}) {
        const dim2_frame *sf = f.b->stxt[s]->frame;
        ASSERT_NE(nullptr, sf);
        EXPECT_EQ(0, sf->type);
        EXPECT_EQ(-1.0, sf->length);
        EXPECT_EQ(-1.0, sf->height);
        EXPECT_EQ(-1.0, sf->end_size);
        EXPECT_EQ(f.b->stxt[s]->params.colour, sf->colour);
        EXPECT_EQ(1, sf->line_font);
        EXPECT_EQ(0, sf->ngraphics);
    }
}

TEST(DimTextFrames, OtherFrameShapesAndUseGraphicsWithout)
{
    {
        DtFramed f(7, 1);  // circle of radius length / 2 at the box centre
        int count = 0;
        build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count);
        ASSERT_EQ(1, f.r.d->ngraphics);
        const dim2_arc &a = f.r.d->graphics[0]->dim_graphics.dim_arc;
        EXPECT_EQ(DIM2_ARC, f.r.d->graphics[0]->sub_type);
        // The centre of the box (0, 0)-(20, 8) is (10, 4), and the radius is half the frame's
        // length, 8 / 2 = 4.
        EXPECT_EQ(10.0, a.origin.x);
        EXPECT_EQ(4.0, a.origin.y);
        EXPECT_EQ(4.0, a.radius);
        EXPECT_NEAR(2 * M_PI, a.end_angle - a.start_angle, 1e-12);
    }
    {
        DtFramed f(13, 1);  // rhombus through the side midpoints
        int count = 0;
        build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count);
        ASSERT_EQ(4, f.r.d->ngraphics);
        EXPECT_EQ(10.0, f.r.d->graphics[0]->dim_graphics.dim_line.start.x);
        EXPECT_EQ(20.0, f.r.d->graphics[0]->dim_graphics.dim_line.end.x);
        // The first side goes from the middle of a horizontal side, x = 20 / 2, to the middle of
        // the right side, (20, 8 / 2).
        EXPECT_EQ(4.0, f.r.d->graphics[0]->dim_graphics.dim_line.end.y);
    }
    {
        // Type -1 says that the frame is drawn by its graphics, but none are listed. Such a frame
        // has nothing to show, so it is removed and reported.
        DtFramed f(-1, 1);
        int count = 0;
        build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count);
        EXPECT_EQ(nullptr, f.b->frame);
        EXPECT_EQ(1, count);
    }
    {
        // A frame type without a shape of its own is reported and builds no graphics.
        DtFramed f(42, 1);
        int count = 0;
        build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count);
        EXPECT_EQ(1, count);
        EXPECT_EQ(0, f.r.d->ngraphics);
    }
}

TEST(DimToleranceText, MissingToleranceTextIsAddedFromTheValues)
{
    DtTolerance t(3, 0.2, -0.1, 'n');
    // Only the value text: the tolerance text is to be made.
    free_dim2_text(&t.r.d->text[1]);
    t.r.d->ntext = 1;
    // Allocated with calloc and not held in a vector, because the routine receives &tp and the
    // array has a second element afterwards. The pointer may have changed by then, so the test
    // frees the one it finds at the end.
    tparam *tp = static_cast<tparam *>(calloc(1, sizeof(tparam)));
    init_tparam(tp, 0);
    // tol_show and tol_val ask for a shown tolerance; together with tol_text -1 below they
    // describe a tolerance that has values but no text yet.
    tp[0].tol_show = 'y';
    tp[0].tol_val = 1;
    tp[0].height = 3.5;
    tp[0].width = 2.0;
    dim2_check.tol_text = -1;
    t.r.d->text[0]->params = {'l', 'b', 'l', 'n', 'n', 'l', 0.0};
    int count = 0;
    EXPECT_EQ(1, add_dim2_tolerance_text(7, t.r.d, &tp, &count));
    ASSERT_EQ(2, t.r.d->ntext);
    Gco_char_block2 *tol = t.r.d->text[1];
    EXPECT_EQ(DIM2_TEXT_UPPER_TOL, tol->text_type);
    ASSERT_EQ(2, tol->nstxt);
    EXPECT_EQ("+0.200", dt_text(tol->stxt[0]));
    EXPECT_EQ("-0.100", dt_text(tol->stxt[1]));
    EXPECT_EQ(6, t.r.d->appearance->first_value->tolerance_type);
    // The new sub-texts are three quarters of the value text's working size: 0.75 x 3.5 = 2.625
    // high and 0.75 x 2.0 = 1.5 wide.
    EXPECT_DOUBLE_EQ(0.75 * 3.5, tol->stxt[0]->params.height);
    EXPECT_DOUBLE_EQ(0.75 * 2.0, tol->stxt[1]->params.width);
    EXPECT_NEAR(25.0, tol->origin[0], 1e-12);  // after the 15 model units of "25.400"
    EXPECT_EQ(1, count);
    // The working record added for the new text does not take over the 'y' of text 0.
    EXPECT_EQ(' ', tp[1].tol_show);
    // A record with a tolerance text is left alone.
    dim2_check.tol_text = 1;
    EXPECT_EQ(0, add_dim2_tolerance_text(7, t.r.d, &tp, &count));
    EXPECT_EQ(2, t.r.d->ntext);
    free(tp);
}

}  // namespace

namespace {

// The printout is compared line by line, with the padding that aligns the names. Characters are
// shown in quotes and lengths with six decimals, and the comparison at the end fixes the order of
// two of the fields.
TEST(DimTextParams, WorkingRecordsArePrintedAtTheDebugLevel)
{
    std::vector<tparam> tp(2);
    init_tparam(tp.data(), 0);
    init_tparam(tp.data(), 1);
    tp[0].tol_val = 1;
    tp[0].tol_show = 'y';
    tp[1].height = 3.5;
    tp[1].justification = 'c';
    tp[1].origin[0] = 2.0;
    g_run_log.progress_debug_enabled = 1;
    ProgressCapture log;
    g_run_log.progress_debug_enabled = 1;
    EXPECT_EQ(0, print_dim2_text_params(7, tp.data(), 2));
    g_run_log.progress_debug_enabled = 0;
    const std::string text = log.text();
    for (const char *line :
         {"INFO : Text param for gco id 7\n", "     :             tol_val = '1'\n",
          "     :            tol_show = 'y'\n", "     : Text[1]\n", "     :              height = 3.500000\n",
          "     :       justification = 'c'\n", "     :              origin = 2.000000, 0.000000, 0.000000\n",
          "     :          text_frame = 0\n"})
        EXPECT_NE(std::string::npos, text.find(line)) << line << text;
    EXPECT_LT(text.find("     :             is_stxt"), text.find("     :            err_stxt"));
}

}  // namespace

namespace {

// The checks work on a copy, and the caller's pointer is exchanged only when something was
// changed, which the return value 1 tells. Pointers into the old record, such as b here, must not
// be used after the call, so everything is read again through r.d.
TEST(DimTextChecks, RepairsAreMadeOnACopyThatReplacesTheRecord)
{
    DtRecord r;
    r.d->dim_type = DIM2_KIND_GDT;
    Gco_char_block2 *b = xf_dim2_add_text(r.d, 0, 0, 0);
    b->params = {'l', 'b', 'l', 'n', 'n', 'l', 0.0};
    b->nlines = 1;
    b->stxt[0]->nline = 1;
    dt_valid_params(b->stxt[0]);
    dt_set_codes(b->stxt[0], {'A', 10, 'B'});
    b->stxt[0]->params.line_spacing = 0.0;
    // Kept for comparing addresses only; it is not dereferenced after the run.
    dimension2 *before = r.d;
    int count = 0;
    ProgressCapture log;
    EXPECT_EQ(1, run_dim2_text_checks(7, &r.d, &count));
    EXPECT_NE(before, r.d);
    // The missing line spacing is the one message. Splitting the text at its break changes the
    // record without adding to the count.
    EXPECT_EQ(1, count);
    ASSERT_EQ(2, r.d->text[0]->nstxt);
    EXPECT_EQ(2, r.d->text[0]->nlines);
    // The sub-text made by the split has the repaired spacing too, not the 0.0 that the original
    // started with.
    EXPECT_EQ(1.5, r.d->text[0]->stxt[1]->params.line_spacing);
    // A second run finds nothing: the record stays as it is.
    dimension2 *checked = r.d;
    EXPECT_EQ(0, run_dim2_text_checks(7, &r.d, &count));
    EXPECT_EQ(checked, r.d);
    EXPECT_EQ(1, count);
    DtRecord empty;
    EXPECT_EQ(0, run_dim2_text_checks(7, &empty.d, &count));
}

}  // namespace

namespace {

// The spacing that fills the box is (extents height less the heights of the lines), divided by the
// gaps between them and then by the text height. A result below 1 would make lines overlap, so it
// is reported and the old spacing stays.
TEST(DimTextLines, LineSpacingIsFittedToTheExtentsHeight)
{
    struct Case {
        double height;   // model units
        double extents;  // model units
        double spacing;  // heights
        double want;     // heights
        int messages;
    } cases[] = {
        {2.0, 10.0, 1.5, 3.0, 1},  // ((10 - 2 x 2) / 1) / 2
        {2.0, 7.0, 1.5, 1.5, 0},   // 1.5: as it was
        {2.0, 5.0, 1.5, 1.5, 1},   // 0.5 is below 1: not kept
        {0.0, 10.0, 1.5, 1.5, 1},  // no height: no division
    };
    for (const Case &c : cases) {
        DtRecord r;
        xf_dim2_add_text(r.d, 0, 0, 0);
        xf_dim2_add_text(r.d, 0, 5, 0);
        r.params(2);
        // Only the record of the value text is given a height and a spacing, and its spacing is
        // the one checked afterwards.
        r.tp[0].height = c.height;
        r.tp[0].line_spacing = c.spacing;
        memset(&dim2_check, 0, sizeof(dim2_check));
        dim2_check.value_text = 0;
        // Two classified texts with one line each give two lines and so one gap. This count is the
        // divisor that the last case's zero height would join.
        dim2_check.nclassified = 2;
        dim2_check.dim_extents_found = 1;
        dim2_check.extents_height = c.extents;
        int count = 0;
        ProgressCapture log;
        EXPECT_EQ(0, check_dim2_line_spacing(7, r.d, r.tp.data(), &count));
        EXPECT_DOUBLE_EQ(c.want, r.tp[0].line_spacing) << c.height << " " << c.extents;
        EXPECT_EQ(c.messages, count) << c.height << " " << c.extents;
    }
}

}  // namespace

namespace {

TEST(DimTextFrames, SplitCircleHoldsTwoLines)
{
    DtFramed f(15, 1);
    f.b->nlines = 1;
    f.b->stxt[0]->nline = 1;
    dt_set_codes(f.b->stxt[0], {'A', 'B', 'C', 'D'});
    int count = 0;
    ProgressCapture log;
    build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count);
    ASSERT_EQ(2, f.b->nstxt);
    EXPECT_EQ(2, f.b->nlines);
    EXPECT_EQ(1, f.b->stxt[0]->nline);
    EXPECT_EQ(2, f.b->stxt[1]->nline);
    // The blank is centred under the four characters: one blank more.
    EXPECT_EQ((std::vector<int>{'A', 'B', 'C', 'D'}), dt_codes(f.b->stxt[0]));
    EXPECT_EQ((std::vector<int>{32, 32}), dt_codes(f.b->stxt[1]));
    for (int s = 0; s < 2; s++)
        EXPECT_EQ(1.6, f.b->stxt[s]->params.line_spacing);
    EXPECT_EQ(1, count);             // one line where two belong
    ASSERT_EQ(2, f.r.d->ngraphics);  // the circle and its middle line
    // The dividing line runs through the centre (10, 4) over the full diameter: 10 - 4 = 6 to 10 +
    // 4 = 14.
    EXPECT_EQ(6.0, f.r.d->graphics[1]->dim_graphics.dim_line.start.x);
    EXPECT_EQ(14.0, f.r.d->graphics[1]->dim_graphics.dim_line.end.x);
}

}  // namespace

namespace {

TEST(DimTextFrames, LeaderEndsOnTheFrameLineItCrosses)
{
    DtFramed f(0, 1);
    int count = 0;
    build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count);
    // A leader from its arrow at (-10, -5) into the box to (10, 4).
    dim2_graphics *leader = xf_dim2_line(-10, -5, 10, 4);
    leader->type = DIM2_GRA_LEADER;
    xf_dim2_add_graphic(f.r.d, leader);
    // The symbol sits on the leader's start and marks it as the arrow end, so the other end is the
    // one that may move. The zeroed term_symbols element below refers to this symbol as index 0.
    xf_dim2_add_symbol(f.r.d, -10, -5, 0);
    leader->nsymbols = 1;
    leader->term_symbols = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
    const double box[4] = {0, 0, 20, 8};
    // Index 4 is the leader: the four frame lines built above take 0 to 3.
    EXPECT_EQ(0, fit_leader_to_frame(f.r.d, 4, box, 4.0));
    // It crosses x = 0 at t = 0.5 of its way: (0, -0.5), below the box, so the
    // left frame line (0, 0)-(0, 8) is missed and the bottom y = 0 is met at
    // x = -10 + 20 x 5 / 9.
    const dim2_line &l = leader->dim_graphics.dim_line;
    EXPECT_NEAR(-10 + 20 * 5.0 / 9.0, l.end.x, 1e-12);
    EXPECT_NEAR(0.0, l.end.y, 1e-12);
    EXPECT_EQ(-10.0, l.start.x);
    EXPECT_EQ(-5.0, l.start.y);

    // No frame graphics: an end inside the box moves d back along the leader.
    DtRecord r;
    dim2_graphics *g = xf_dim2_line(-3, 4, 5, 4);
    g->type = DIM2_GRA_LEADER;
    xf_dim2_add_graphic(r.d, g);
    // With no frame line to meet, the end at (5, 4) lies inside the box and goes back by the
    // distance given, 2, towards the start: x = 5 - 2 = 3. The start at x = -3 is outside the box
    // and stays.
    fit_leader_to_frame(r.d, 0, box, 2.0);
    EXPECT_NEAR(3.0, g->dim_graphics.dim_line.end.x, 1e-12);
    EXPECT_NEAR(4.0, g->dim_graphics.dim_line.end.y, 1e-12);
}

}  // namespace

namespace {

// The debug level on while the messages are captured.
struct DtDebugLog {
    // A member, so it is constructed before the constructor's body runs: the debug level is
    // switched on after the capture exists, and switched off again before the capture is
    // destroyed.
    ProgressCapture capture;
    DtDebugLog() { g_run_log.progress_debug_enabled = 1; }
    ~DtDebugLog() { g_run_log.progress_debug_enabled = 0; }
    std::string text() { return capture.text(); }
};

}  // namespace

namespace {

// A two-line feature control frame in a rectangular text frame: line 1 the
// characteristic 151 and "0.1", line 2 the given code and "0.2", then "A".
struct DtFcf {
    DtRecord r;
    Gco_char_block2 *b;
    // Allocated with calloc because the repair receives its address and can need room for one more
    // text. The destructor frees whatever tp points to by then. As with DtRecord, a copy would
    // free it twice.
    tparam *tp = static_cast<tparam *>(calloc(1, sizeof(tparam)));
    explicit DtFcf(int second)
    {
        b = xf_dim2_add_text(r.d, 2, 5, 0);
        b->nlines = 2;
        b->stxt[0]->nline = 1;
        dt_set_codes(b->stxt[0], {151, '0', '.', '1'});
        dt_set_codes(dt_add_subtext(b, 2), {second, '0', '.', '2'});
        dt_set_codes(dt_add_subtext(b, 2), {'A'});
        b->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
        b->frame->colour = 4;
        b->params = {'l', 'b', 'l', 'n', 'n', 'l', 0.0};
        init_tparam(tp, 0);
        // Read from the text itself, so the working record agrees with the first line. The total
        // set below is 4 + 4 + 1 = 9 characters.
        tp[0].characteristic = get_stxt_symbol_code(7, r.d, 0, 0);
        tp[0].tot_chars = tp[0].tot_chars_actual = 9;
        tp[0].text_frame = 1;
        // The repair moves the origin in the text and in the working record alike, so both have to
        // start from the same (2, 5).
        memcpy(tp[0].origin, b->origin, sizeof(tp[0].origin));
    }
    ~DtFcf() { free(tp); }
};

TEST(DimFcfFrames, SecondLineLosesARepeatedCharacteristicOrBecomesABelowText)
{
    {
        DtFcf f(151);  // the second line repeats the characteristic
        ASSERT_EQ(151, f.tp[0].characteristic);
        int count = 0;
        DtDebugLog log;
        // The return value is the frame type chosen, 20 for the composite frame. The same value is
        // then found in the frames that the two remaining sub-texts receive in place of the text's
        // own.
        EXPECT_EQ(20, repair_dim2_fcf_frames(7, f.r.d, &f.tp, &count));
        EXPECT_EQ(2, count) << log.text();
        EXPECT_NE(std::string::npos, log.text().find("dim2->text[0]->stxt[1] line 2 in composite FCF - duplicate"));
        ASSERT_EQ(1, f.r.d->ntext);
        ASSERT_EQ(2, f.b->nstxt);
        EXPECT_EQ((std::vector<int>{'A'}), dt_codes(f.b->stxt[1]));
        EXPECT_EQ(8, f.tp[0].tot_chars);
        EXPECT_EQ(nullptr, f.b->frame);
        for (int s = 0; s < 2; s++) {
            ASSERT_NE(nullptr, f.b->stxt[s]->frame);
            EXPECT_EQ(20, f.b->stxt[s]->frame->type);  // the composite frame
            EXPECT_EQ(-1.0, f.b->stxt[s]->frame->length);
        }
    }
    {
        DtFcf f(155);  // another characteristic: a frame of its own below
        int count = 0;
        EXPECT_EQ(0, repair_dim2_fcf_frames(7, f.r.d, &f.tp, &count));
        EXPECT_EQ(1, count);
        ASSERT_EQ(2, f.r.d->ntext);
        EXPECT_EQ(1, f.b->nstxt);
        EXPECT_EQ(1, f.b->nlines);
        EXPECT_EQ(5.0 + 2 * 3.5, f.b->origin[1]);  // up by twice the moved height
        EXPECT_EQ(5.0 + 2 * 3.5, f.tp[0].origin[1]);
        EXPECT_EQ(0, f.b->stxt[0]->frame->type);
        // Fetched after the repair, since the text was appended by it. f.tp[1] exists for the same
        // reason: the working records grew along with the texts.
        const Gco_char_block2 *below = f.r.d->text[1];
        EXPECT_EQ(DIM2_TEXT_BELOW, below->text_type);
        EXPECT_EQ(1, below->nlines);
        ASSERT_EQ(2, below->nstxt);
        EXPECT_EQ((std::vector<int>{155, '0', '.', '2'}), dt_codes(below->stxt[0]));
        for (int s = 0; s < 2; s++)
            EXPECT_EQ(1, below->stxt[s]->nline);
        EXPECT_EQ(2.0, below->origin[0]);
        EXPECT_EQ(5.0, below->origin[1]);
        ASSERT_NE(nullptr, below->frame);  // a copy of the FCF's frame
        EXPECT_EQ(4, below->frame->colour);
        // The characters that moved: 4 in the sub-text led by 155 and 1 in "A".
        EXPECT_EQ(5, f.tp[1].tot_chars);
        EXPECT_EQ(0, f.tp[1].characteristic);
        EXPECT_EQ(2.0, f.tp[1].origin[0]);
    }
    {
        DtFcf f(151);
        free(f.b->frame);
        f.b->frame = nullptr;
        int count = 0;
        DtDebugLog log;
        // Without a frame there is nothing to divide: the result is -1 with one message, and the
        // three sub-texts stay even though the characteristic is repeated.
        EXPECT_EQ(-1, repair_dim2_fcf_frames(7, f.r.d, &f.tp, &count));
        EXPECT_EQ(1, count);
        EXPECT_NE(std::string::npos, log.text().find("dim2->text[0] has FCF characteristic but no frame"));
        EXPECT_EQ(3, f.b->nstxt);
    }
}

TEST(DimTextOrigins, AbsoluteSubtextOriginsBecomeRelative)
{
    {
        // The text without an origin takes its first sub-text's.
        DtRecord r;
        Gco_char_block2 *b = xf_dim2_add_text(r.d, 0, 0, 0);
        dt_add_subtext(b, 2);
        // 1 marks a sub-text origin as absolute and 0 as relative to the text. The flag and the
        // coordinates have to change together, or the same numbers would be read in the wrong
        // system.
        b->stxt[0]->origin_in_use = b->stxt[1]->origin_in_use = 1;
        b->stxt[0]->origin = {5, 6};
        b->stxt[1]->origin = {4, 9};
        r.params(1);
        memset(&dim2_check, 0, sizeof(dim2_check));
        int count = 0;
        DtDebugLog log;
        check_dim2_abs_origins(7, r.d, r.tp.data(), 0, &count);
        EXPECT_EQ(5.0, b->origin[0]);
        EXPECT_EQ(6.0, b->origin[1]);
        EXPECT_EQ(5.0, r.tp[0].origin[0]);
        for (int s = 0; s < 2; s++) {
            EXPECT_EQ(0, b->stxt[s]->origin_in_use);
            EXPECT_EQ(0.0, b->stxt[s]->origin.x);
            EXPECT_EQ(0.0, b->stxt[s]->origin.y);
        }
        EXPECT_EQ(3, count) << log.text();  // origin not set, two made relative
        EXPECT_NE(std::string::npos, log.text().find("dim2->text[0]->stxt[1]->origin_in_use changed to REL"));
        // A second check finds them relative and changes nothing.
        count = 0;
        check_dim2_abs_origins(7, r.d, r.tp.data(), 0, &count);
        EXPECT_EQ(0, count);
    }
    {
        // Neither the first sub-text nor the text placed: the first stays as
        // it is, the second places the text.
        DtRecord r;
        Gco_char_block2 *b = xf_dim2_add_text(r.d, 0, 0, 0);
        dt_add_subtext(b, 2);
        xf_dim2_add_text(r.d, 1, 1, 0);
        b->stxt[0]->origin_in_use = b->stxt[1]->origin_in_use = 1;
        b->stxt[1]->origin = {4, 9};
        r.params(2);
        memset(&dim2_check, 0, sizeof(dim2_check));
        int count = 0;
        DtDebugLog log;
        check_dim2_abs_origins(7, r.d, r.tp.data(), 0, &count);
        EXPECT_NE(std::string::npos, log.text().find("ABS ORIGIN, dim2->text[0]->stxt[0]->origin not set??"));
        // Still absolute: an unplaced sub-text has no position to convert, so it is only reported
        // and the search for a position goes on with the next sub-text.
        EXPECT_EQ(1, b->stxt[0]->origin_in_use);
        EXPECT_EQ(0, b->stxt[1]->origin_in_use);
        EXPECT_EQ(4.0, b->origin[0]);
        EXPECT_EQ(9.0, b->origin[1]);
    }
    {
        // A text placed outside the extents takes its sub-text's origin
        // inside them; both outside: reported, unchanged.
        for (double sx : {2.0, 30.0}) {
            DtRecord r;
            Gco_char_block2 *b = xf_dim2_add_text(r.d, 50, 50, 0);
            b->stxt[0]->origin_in_use = 1;
            b->stxt[0]->origin = {sx, 3};
            r.params(1);
            memset(&dim2_check, 0, sizeof(dim2_check));
            dim2_check.dim_extents_found = 1;
            dim2_check.extents_max[0] = 20;
            dim2_check.extents_max[1] = 8;
            int count = 0;
            DtDebugLog log;
            check_dim2_abs_origins(7, r.d, r.tp.data(), 0, &count);
            EXPECT_EQ(sx < 20 ? 2.0 : 50.0, b->origin[0]) << sx;
            EXPECT_EQ(sx < 20 ? 3.0 : 50.0, b->origin[1]) << sx;
            EXPECT_NE(std::string::npos, log.text().find(sx < 20 ? "origin outside dim extents box??" : "BOTH outside"))
                << log.text();
            EXPECT_EQ(0, b->stxt[0]->origin_in_use);
        }
    }
}

// The orientation check looks at all texts for one that is set, so text 0 gets its orientation
// from text 1 although text 1 comes later in the loop.
TEST(DimTextLines, OrientationColoursAndLineCountFollowTheFirstText)
{
    DtRecord r;
    Gco_char_block2 *t0 = xf_dim2_add_text(r.d, 0, 0, 0);
    Gco_char_block2 *t1 = xf_dim2_add_text(r.d, 0, 5, 0);
    Gco_char_block2 *t2 = xf_dim2_add_text(r.d, 0, 9, 0);
    memset(t0->orient, 0, sizeof(t0->orient));
    memset(t2->orient, 0, sizeof(t2->orient));
    t1->orient[0][1] = 0.5;  // the one orientation of the three
    t1->stxt[0]->params.colour = 5;
    t1->stxt[0]->nline = 1;
    dt_add_subtext(t1, 2)->params.colour = 6;
    dt_add_subtext(t1, 2)->params.colour = 5;
    t1->nlines = 3;
    r.params(3);
    r.tp[0].colour = 3;
    r.tp[1].colour = 5;
    int count = 0;
    DtDebugLog log;
    for (int c = 0; c < 3; c++) {
        check_dim2_text_orientation(7, r.d, c, &count);
        check_dim2_text_lines(7, r.d, r.tp.data(), c, &count);
    }
    const std::string text = log.text();
    for (const Gco_char_block2 *b : {t0, t2})
        EXPECT_EQ(0.5, b->orient[0][1]);
    EXPECT_NE(std::string::npos, text.find("dim2->text[0]->orient not set"));
    EXPECT_NE(std::string::npos, text.find("dim2->text[2]->orient not set"));
    // The first sub-text of a later text takes text 0's colour, the others
    // their text's.
    EXPECT_EQ(3, t1->stxt[0]->params.colour);
    EXPECT_EQ(5, t1->stxt[1]->params.colour);
    EXPECT_EQ(5, t1->stxt[2]->params.colour);
    EXPECT_EQ(2, t1->nlines);  // lines 1 to 2
    EXPECT_NE(std::string::npos, text.find("dim2->text[1]->stxt[]->nline inconsistent with nlines"));
    // The line check also copies each text's origin into its working record; params() had left
    // them at zero.
    EXPECT_EQ(5.0, r.tp[1].origin[1]);
    EXPECT_EQ(9.0, r.tp[2].origin[1]);
    // Colour of text 2's sub-text against text 0 as well (3, not 0).
    EXPECT_EQ(3, t2->stxt[0]->params.colour);
    EXPECT_EQ(7, count) << text;
}

// Prefix and value stand side by side, so the total agrees with the larger count, 3, and not with
// the sum, 4. It is compared with the number of classified texts, 1, which gives the second
// message.
TEST(DimTextLines, TotalLinesAreComparedWithTheClassifiedTexts)
{
    DtRecord r;
    Gco_char_block2 *value = xf_dim2_add_text(r.d, 0, 0, 0);
    Gco_char_block2 *prefix = xf_dim2_add_text(r.d, 0, 0, 0);
    value->nlines = 1;
    prefix->nlines = 3;
    memset(&dim2_check, 0, sizeof(dim2_check));
    dim2_check.value_text = 0;
    dim2_check.prefix_text = 1;
    // These have to be -1 by hand: after the memset each would be 0 and point to the value text as
    // if it were also the suffix, above and below text.
    dim2_check.suffix_text = dim2_check.above_text = dim2_check.below_text = -1;
    dim2_check.nclassified = 1;
    int count = 0;
    DtDebugLog log;
    check_dim2_total_lines(7, r.d, &count);
    EXPECT_EQ(2, count);
    EXPECT_NE(std::string::npos, log.text().find("prefix/suffix text has nlines(3 0) > value(1) text"));
    EXPECT_NE(std::string::npos, log.text().find("tot_lines mis-match (1 3)"));
    prefix->nlines = 1;
    count = 0;
    check_dim2_total_lines(7, r.d, &count);
    EXPECT_EQ(0, count);
}

}  // namespace

namespace {

// For dimension type 0 the frame is dropped from the text and its sub-text, for type 4 both stay.
// Only the references go: the circle is still in the record, as the unchanged number of graphics
// shows.
TEST(DimTextFrames, TrueDimensionsKeepOnlyFramesOfTheirOwnLines)
{
    for (int dim_type : {0, 4}) {
        DtFramed f(7, 1);  // a circle built from the extents
        f.r.d->dim_type = dim_type;
        // A second frame, on the sub-text, shows that both levels are treated alike.
        f.b->stxt[0]->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
        int count = 0;
        build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count);
        ASSERT_EQ(1, f.r.d->ngraphics);
        DtDebugLog log;
        drop_dim2_true_frames(7, f.r.d, 1, &count);
        const bool dropped = dim_type == 0;
        EXPECT_EQ(dropped, f.b->frame == nullptr) << dim_type;
        EXPECT_EQ(dropped, f.b->stxt[0]->frame == nullptr) << dim_type;
        EXPECT_EQ(1, f.r.d->ngraphics);  // the circle stays a frame graphic
        EXPECT_EQ(dropped, log.text().find("but has frame ref in text - check validity") != std::string::npos);
    }
    // Frame lines of "use graphics" stay with their frame.
    DtFramed f(0, 1);
    int count = 0;
    build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count);
    drop_dim2_true_frames(7, f.r.d, 1, &count);
    ASSERT_NE(nullptr, f.b->frame);
    EXPECT_EQ(-1, f.b->frame->type);
    EXPECT_EQ(4, f.b->frame->ngraphics);
}

TEST(DimTextFrames, GraphicsTakeTheTextColour)
{
    DtFramed f(0, 1);
    f.r.tp[0].colour = 6;
    int count = 0;
    build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count);
    // One line has the right colour already; the other three still have the frame's 4. All end up
    // as 6, and the difference is counted once rather than once per line.
    f.r.d->graphics[2]->colour = 6;
    count = 0;
    DtDebugLog log;
    align_dim2_graphics_colours(7, f.r.d, f.r.tp.data(), &count);
    EXPECT_EQ(1, count);
    EXPECT_NE(std::string::npos, log.text().find("dim2->graphics->colour (4) different from text colour (6) ??"));
    for (int g = 0; g < 4; g++)
        EXPECT_EQ(6, f.r.d->graphics[g]->colour);
}

}  // namespace

namespace {

// A measured dimension with extents from (0, 0) to (30, 10) model units: a
// value text and texts of the given types, each of height 3.5, width 2.5,
// line spacing 1.5, inter-character spacing 1.2 and `chars` characters.
struct DtPlaced {
    DtRecord r;
    DtPlaced(const std::vector<int> &types, int chars = 4)
    {
        // Comes before the loop, which takes references into tp; resizing afterwards could leave
        // them pointing at old storage.
        r.params((int)types.size());
        memset(&dim2_check, 0, sizeof(dim2_check));
        dim2_check.true_dimension = dim2_check.dim_extents_found = 1;
        dim2_check.value_text = dim2_check.prefix_text = dim2_check.suffix_text = -1;
        dim2_check.extents_max[0] = 30;
        dim2_check.extents_max[1] = 10;
        for (size_t t = 0; t < types.size(); t++) {
            // All texts start at the same point (7, 7), so they overlap and any move is visible.
            // (7, 7) is also far enough from the box minimum to be noticed by the origin check.
            Gco_char_block2 *b = xf_dim2_add_text(r.d, 7, 7, 0);
            b->text_type = types[t];
            tparam &tp = r.tp[t];
            tp.height = 3.5;
            tp.width = 2.5;
            // The working width of 2.5 is used for placing: four characters take 4 x 2.5 x 1.2 =
            // 12. The sub-texts themselves keep the fixture's own width of 2.0.
            tp.line_spacing = 1.5;
            tp.inter_char_spacing = 1.2;
            tp.tot_chars = tp.tot_chars_actual = chars;
            if (types[t] == DIM2_TEXT_VALUE) {
                dim2_check.value_text = (int)t;
                dim2_check.nclassified++;
            }
            // Bit 1 stands for an upper and bit 2 for a lower tolerance, so a stacked pair gives
            // 3.
            if (types[t] == DIM2_TEXT_UPPER_TOL || types[t] == DIM2_TEXT_LOWER_TOL)
                dim2_check.tol_bits |= types[t] == DIM2_TEXT_UPPER_TOL ? 1 : 2;
        }
    }
    const double *at(int t) { return r.d->text[t]->origin; }
};

TEST(DimTextPlacement, ValueAndNeighboursArePlacedInTheExtents)
{
    {
        // Prefix of 2 characters, value of 4, suffix, above and below.
        DtPlaced p({DIM2_TEXT_VALUE, DIM2_TEXT_PREFIX, DIM2_TEXT_SUFFIX, DIM2_TEXT_ABOVE, DIM2_TEXT_BELOW});
        p.r.tp[1].tot_chars = p.r.tp[1].tot_chars_actual = 2;
        p.r.tp[4].height = 3.0;
        int count = 0;
        // The returned gap is half the value's height, 1.75. The value sits right of the prefix
        // and above the below text: x = 4.5, y = 4.5 + 1.75 = 6.25. The suffix follows at 4.5 + 12
        // = 16.5, and the above text at 6.25 + 3.5 + 1.75 = 11.5.
        const double gap = place_dim2_value_texts(7, p.r.d, p.r.tp.data(), &count);
        EXPECT_NEAR(0.5 * 3.5, gap, 1e-12);
        // Prefix 2 x 0.9 x 2.5 = 4.5 wide; below 1.5 x 3 = 4.5 high, gap 1.75.
        const double want[5][2] = {{4.5, 6.25}, {0.0, 6.25}, {4.5 + 12.0, 6.25}, {4.5, 3.5 + 6.25 + 1.75}, {4.5, 0.0}};
        for (int t = 0; t < 5; t++) {
            EXPECT_NEAR(want[t][0], p.at(t)[0], 1e-12) << t;
            EXPECT_NEAR(want[t][1], p.at(t)[1], 1e-12) << t;
            EXPECT_NEAR(want[t][1], p.r.tp[t].origin[1], 1e-12) << t;
        }
        EXPECT_EQ(0, count);
    }
    {
        // A stacked pair of tolerances after the value, each at 0.7 of its size.
        DtPlaced p({DIM2_TEXT_VALUE, DIM2_TEXT_UPPER_TOL, DIM2_TEXT_LOWER_TOL});
        int count = 0;
        place_dim2_value_texts(7, p.r.d, p.r.tp.data(), &count);
        // y is the value's baseline, one gap above the box since nothing stands below it. The
        // reduced height is 2.45, so the upper text starts at 1.75 + 2.1 = 3.85 and the lower at
        // 1.75 + 1.4 - 2.45 = 0.7. Both begin at 12, where the value ends.
        const double y = 1.75, h = 0.7 * 3.5;
        EXPECT_NEAR(12.0, p.at(1)[0], 1e-12);
        EXPECT_NEAR(y + 0.6 * 3.5, p.at(1)[1], 1e-12);
        EXPECT_NEAR(y + 0.4 * 3.5 - h, p.at(2)[1], 1e-12);
        EXPECT_NEAR(h, p.r.d->text[2]->stxt[0]->params.height, 1e-12);
        EXPECT_NEAR(0.7 * 2.5, p.r.tp[2].width, 1e-12);
    }
    {
        // A framed value text is placed by its frame, not here.
        DtPlaced p({DIM2_TEXT_VALUE, DIM2_TEXT_SUFFIX});
        p.r.tp[0].text_frame = 1;
        int count = 0;
        // A gap of 0.0 tells the caller that nothing was placed, and the origins stay at (7, 7).
        EXPECT_EQ(0.0, place_dim2_value_texts(7, p.r.d, p.r.tp.data(), &count));
        EXPECT_EQ(7.0, p.at(0)[0]);
    }
}

TEST(DimTextPlacement, OriginsFarFromTheExtentsMoveToThem)
{
    DtPlaced p({DIM2_TEXT_VALUE, DIM2_TEXT_SUFFIX});
    p.r.tp[0].width = 2.0;  // 1.1 x 2 = 2.2 from the box minimum at most
    int count = 0;
    DtDebugLog log;
    // The smallest x and y of the text origins are compared with the box minimum: 7 is more than
    // the 2.2 allowed, so the texts go to (0, 0), with one message for both. The second call then
    // finds them in place.
    check_dim2_origins_in_extents(7, p.r.d, p.r.tp.data(), &count);
    EXPECT_EQ(1, count);
    EXPECT_NE(std::string::npos,
              log.text().find("origin inconsistent with frame extents (xmin=7.000000, ymin=7.000000)"));
    for (int t = 0; t < 2; t++) {
        EXPECT_EQ(0.0, p.at(t)[0]);
        EXPECT_EQ(0.0, p.r.tp[t].origin[1]);
    }
    count = 0;
    check_dim2_origins_in_extents(7, p.r.d, p.r.tp.data(), &count);
    EXPECT_EQ(0, count);
}

TEST(DimTextPlacement, OverlappingTextsMoveBesideTheValue)
{
    struct Case {
        int type;
        // Given to the routine as an argument. An above text clears a framed value by two heights,
        // 7 + 7 = 14, and an unframed one by height times line spacing, 7 + 5.25 = 12.25.
        int framed;
        double x, y;  // model units, from the value's (7, 7)
    } cases[] = {
        {DIM2_TEXT_ABOVE, 0, 7.0, 7.0 + 3.5 * 1.5},
        {DIM2_TEXT_ABOVE, 1, 7.0, 7.0 + 2 * 3.5},
        {DIM2_TEXT_SUFFIX, 0, 7.0 + 12.0, 7.0},
        {DIM2_TEXT_BELOW, 0, 7.0, 7.0 - 3.5 * 1.5},
        // an upper tolerance of one sub-text: 0.75 x 0.8 of its size, raised 1.2 heights
        {DIM2_TEXT_UPPER_TOL, 0, 7.0 + 12.0, 7.0 + 1.2 * 3.5 * 0.6},
    };
    for (const Case &c : cases) {
        DtPlaced p({DIM2_TEXT_VALUE, c.type});
        dim2_check.value_text = 0;
        dt_set_codes(p.r.d->text[1]->stxt[0], {'0', '.', '1'});
        int count = 0;
        // The value text is the fixed point and keeps its origin; only the other text moves. For
        // the upper tolerance the reduced height is 3.5 x 0.6 = 2.1 and the rise 1.2 x 2.1 = 2.52,
        // which gives y = 9.52.
        separate_dim2_overlapping_texts(7, p.r.d, p.r.tp.data(), c.framed, &count);
        EXPECT_EQ(1, count) << c.type;
        EXPECT_NEAR(c.x, p.at(1)[0], 1e-12) << c.type;
        EXPECT_NEAR(c.y, p.at(1)[1], 1e-12) << c.type;
        EXPECT_NEAR(c.y, p.r.tp[1].origin[1], 1e-12) << c.type;
        EXPECT_EQ(7.0, p.at(0)[0]);
        if (c.type == DIM2_TEXT_UPPER_TOL) {
            EXPECT_NEAR(3.5 * 0.6, p.r.d->text[1]->stxt[0]->params.height, 1e-12);
        }
    }
}

TEST(DimTextPlacement, OneTextOfSeveralLinesFitsTheExtentsHeight)
{
    DtPlaced p({DIM2_TEXT_SIMPLE});
    dim2_check.true_dimension = 0;
    // This height is the one the fit uses; extents_max says 10, so a result worked out from the
    // box corners would differ.
    dim2_check.extents_height = 9.0;
    p.r.d->dim_type = 4;
    p.r.d->text[0]->nlines = 3;
    int count = 0;
    DtDebugLog log;
    fit_dim2_single_text(7, p.r.d, p.r.tp.data(), &count);
    // 9 / ((1.5 - 1) x 2 + 3) = 2.25; the spacing that would fill the rest
    // (0.5) is below 1 and not kept.
    EXPECT_NEAR(2.25, p.r.tp[0].height, 1e-12);
    EXPECT_NEAR(2.25, p.r.d->text[0]->stxt[0]->params.height, 1e-12);
    // The width shrinks by the same ratio as the height, 2.25 / 3.5, starting from the sub-text's
    // own 2.0 and not from the working 2.5: about 1.286.
    EXPECT_NEAR(2.0 * 2.25 / 3.5, p.r.d->text[0]->stxt[0]->params.width, 1e-12);
    EXPECT_EQ(1.5, p.r.tp[0].line_spacing);
    EXPECT_EQ(3, count) << log.text();
    EXPECT_NE(std::string::npos,
              log.text().find("text height (3.500000 x 3) inconsistent with dim extents (9.000000)"));
}

}  // namespace

namespace {

TEST(DimTextPlacement, RoughnessSymbolStartsInsideItsExtents)
{
    DtRecord r;
    r.d->dim_type = DIM2_KIND_SURFACE_FINISH;
    Gco_char_block2 *b = xf_dim2_add_text(r.d, 2, 1, 0);
    // Brings the text to seven sub-texts in all, the first of which came with the text.
    for (int s = 1; s < 7; s++)
        dt_add_subtext(b, 1);
    b->stxt[0]->origin_in_use = 1;
    b->stxt[0]->origin = {25, 3};  // right of the box
    dt_set_codes(b->stxt[0], {'R', 'a', ' '});
    r.params(1);
    r.tp[0].width = 2.5;
    memset(&dim2_check, 0, sizeof(dim2_check));
    dim2_check.dim_extents_found = 1;
    dim2_check.extents_max[0] = 20;
    dim2_check.extents_max[1] = 8;
    int count = 0;
    DtDebugLog log;
    check_dim2_roughness_origins(7, r.d, r.tp.data(), &count);
    // One message for the sub-text's origin outside the box and one for the text's origin, which
    // follows it to x = 7.
    EXPECT_EQ(2, count) << log.text();
    EXPECT_NE(std::string::npos, log.text().find("dim2->text[0]->stxt[0]->origin.xy outside dim_extents"));
    // From the text's origin, past the first two of its three characters.
    EXPECT_EQ(2.0 + 2 * 2.5, b->stxt[0]->origin.x);
    EXPECT_EQ(1.0, b->stxt[0]->origin.y);
    EXPECT_EQ(2.0 + 2 * 2.5, b->origin[0]);
    EXPECT_NE(std::string::npos,
              log.text().find("(Roughness), dim2->text[0]->origin.x (0.000000) shifted to (7.000000)"));
}

// Three characters of width 2 with spacing 1.2 take 3 x 2 plus two gaps of 0.4, so half of that is
// 3.4 and the text starts at 10 - 3.4 = 6.6. In height it is centred by half its own height: 4 -
// 1.75 = 2.25.
TEST(DimTextFrames, TextsInRhombusAndCircleAreCentred)
{
    struct Case {
        int type, chars;
        double x;  // model units, in the box (0, 0)-(20, 8)
    } cases[] = {
        {13, 3, 10 - 1.5 * 2 - 0.2 * 2},  // half the characters and the spacing left of the middle
        {7, 1, 10 - 1.0},                 // one character in a circle: half its width
        {0, 3, 2.0},                      // a rectangle leaves the text where it is
    };
    for (const Case &c : cases) {
        DtFramed f(c.type, 1);
        // The centring takes its sizes from the working record, so these are set before the frame
        // is built; the sub-text's stored characters are not changed to match.
        f.r.tp[0].tot_chars_actual = c.chars;
        f.r.tp[0].width = 2;
        f.r.tp[0].height = 3.5;
        f.r.tp[0].inter_char_spacing = 1.2;
        int count = 0;
        build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count);
        EXPECT_NEAR(c.x, f.b->origin[0], 1e-12) << c.type;
        EXPECT_NEAR(c.type == 0 ? 1.0 : 4 - 1.75, f.b->origin[1], 1e-12) << c.type;
    }
}

}  // namespace

namespace {

TEST(DimTextFrames, LeaderEndsOnACircleOrByItsArrowLinesOrItsJoint)
{
    const double box[4] = {0, 0, 20, 8};
    {
        // A circle frame of radius 4 at the box centre (10, 4), a leader from
        // its arrow at (-10, 4) to the centre: it ends where it meets the
        // circle, (6, 4).
        DtFramed f(7, 1);
        int count = 0;
        build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count);
        ASSERT_EQ(1, f.r.d->ngraphics);
        dim2_graphics *leader = xf_dim2_line(-10, 4, 10, 4);
        leader->type = DIM2_GRA_LEADER;
        xf_dim2_add_graphic(f.r.d, leader);
        xf_dim2_add_symbol(f.r.d, -10, 4, 0);
        leader->nsymbols = 1;
        leader->term_symbols = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
        // Index 1 is the leader, after the circle. The leader is level with the centre, so it
        // meets the circle one radius before it: 10 - 4 = 6.
        fit_leader_to_frame(f.r.d, 1, box, 4.0);
        EXPECT_NEAR(6.0, leader->dim_graphics.dim_line.end.x, 1e-12);
        EXPECT_NEAR(4.0, leader->dim_graphics.dim_line.end.y, 1e-12);
        EXPECT_EQ(-10.0, leader->dim_graphics.dim_line.start.x);
    }
    for (int joint : {0, 1}) {
        // No symbol of its own: its arrow's drawn lines, or the leader it
        // continues, mark the start; the end moves onto the rectangle.
        DtFramed f(0, 1);
        int count = 0;
        build_dim2_text_frames(7, f.r.d, f.r.tp.data(), &count);
        // Either line touches the leader's start at (-10, -5). That shared point is what tells the
        // routine which end is fixed, since this leader has no terminating symbol of its own.
        dim2_graphics *other = joint ? xf_dim2_line(-20, -5, -10, -5) : xf_dim2_line(-10, -5, -9, -4.5);
        other->type = joint ? DIM2_GRA_LEADER : DIM2_GRA_SYMBOL;
        xf_dim2_add_graphic(f.r.d, other);
        dim2_graphics *leader = xf_dim2_line(-10, -5, 10, 4);
        leader->type = DIM2_GRA_LEADER;
        xf_dim2_add_graphic(f.r.d, leader);
        // Index 5: four frame lines, then the arrow or neighbouring leader, then this leader. The
        // end lands at the same crossing with the bottom line as for a leader that has a symbol.
        fit_leader_to_frame(f.r.d, 5, box, 4.0);
        EXPECT_NEAR(-10 + 20 * 5.0 / 9.0, leader->dim_graphics.dim_line.end.x, 1e-12) << joint;
        EXPECT_NEAR(0.0, leader->dim_graphics.dim_line.end.y, 1e-12) << joint;
        EXPECT_EQ(-10.0, leader->dim_graphics.dim_line.start.x) << joint;
    }
}

}  // namespace
