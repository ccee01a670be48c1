// NX text control codes read two ways: into the literal a PMI polyline
// carries (symbols as ISO 10303-21 \X2\ runs, layout as escapes), and into
// the sub-texts of a GD&T text block.
#include "tests/nx_read/nx_read_fixture.h"

#include "nx_read/stroking/gdt_text_controls.h"
#include "nx_read/stroking/ug_text_controls.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks two readers of the same angle-bracket text codes: parse_ug_text_controls, which hands
// back one string for the caller to free, and parse_gdt_text_controls, which splits a text block
// in place into sub-texts of character codes. For the first, literal() runs the reader and
// decode_p21 turns the hex runs back into code points, so symbols can be checked as a round trip.
// For the second, SetUp builds a block with one prepared sub-text, parse() fills it, and codes()
// reads a sub-text back. Warnings are looked up in the log through the base fixture.
class UgTextControlsTest : public NxReadTest {
protected:
    std::string literal(const std::vector<const char *> &lines)
    {
        // Starts null so that a reader which leaves it alone shows up as "<null>" in the
        // comparison; a std::string must not be built from a null pointer, while free() accepts
        // one.
        char *out = nullptr;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and so does not compile
        // in a function that returns a string.
        EXPECT_EQ(0, parse_ug_text_controls(lines.data(), (int)lines.size(), nullptr, 0, 0, &out));
        std::string s = out ? out : "<null>";
        free(out);
        return s;
    }
};

// The code points of a literal, read by the ISO 10303-21 rule: "\X2\" opens
// a run of four-hex-digit UTF-16 units up to "\X0\"; any other byte stands
// for itself. Written apart from the encoder on purpose.
std::vector<long> decode_p21(const std::string &s)
{
    std::vector<long> out;
    size_t i = 0;
    while (i < s.size()) {
        // compare() looks at no more than the characters left, so a tail shorter than four simply
        // does not match. For "\X2\23342335\X0\" the index goes 4, 8, 12, pushing 0x2334 and
        // 0x2335, and then steps over the closing mark to 16.
        if (s.compare(i, 4, "\\X2\\") == 0) {
            i += 4;
            while (i < s.size() && s.compare(i, 4, "\\X0\\") != 0) {
                out.push_back(std::stol(s.substr(i, 4), nullptr, 16));
                i += 4;
            }
            // After a run with no closing mark this takes the index past the end, which stops the
            // outer loop too.
            i += 4;
        } else {
            // The cast keeps bytes above 127 positive: 0xA5 gives 165, where a signed char would
            // give -91.
            out.push_back(static_cast<unsigned char>(s[i++]));
        }
    }
    return out;
}

TEST_F(UgTextControlsTest, WritesSymbolsAsUnicodeRunsAndLayoutAsEscapes)
{
    // A row with several strings is one call with several lines, which are joined with nothing
    // between them. In "$s$$$<$>$x" the pairs read as degree sign, $, < and >, while the unknown
    // $x keeps its dollar. Blank counts below one still write one blank, so <B0> and <B-2> look
    // alike. The wanted escapes such as \w are two characters, a backslash and a letter.
    struct row {
        std::vector<const char *> lines;
        const char *want;
    } rows[] = {
        {{"12<$t>0.1"}, "12\\X2\\00B1\\X0\\0.1"},
        {{"<#b><#c>"}, "\\X2\\23342335\\X0\\"},  // neighbours share a run
        {{"<$s>45"}, "\\X2\\00B0\\X0\\45"},
        {{"$s$$$<$>$x"}, "\\X2\\00B0\\X0\\$<>$x"},
        {{"\x82"}, "\\X2\\00B0\\X0\\"},  // a signed byte is the code + 256
        {{"<B3>|<B0>|<B-2>"}, "   | | "},
        {{"<&70>A<+>B<+>C<&90>"}, "AB\\wC"},          // the first cell after <&70> writes nothing
        {{"<&60>A<+>B<&80>C<+>D"}, "A\\wB\\nC\\wD"},  // after <&60> the first cell too
        {{"A<+>B"}, "A|B"},                           // outside a frame a bar
        {{"<R1!2>"}, "\\v1\\n2\\v"},
        {{"<K>", "<A>x"}, "<K>x"},  // unknown copied, <A> nothing
        {{"AB", "CD"}, "ABCD"},
        {{"<H>a<H>"}, "\\ua\\n\\u"},
        {{"<T+0.1!-0.1>"}, "\\u+0.1\\n-0.1\\u"},
        {{"<&5><&14><&15>"}, "\\X2\\2312\\X0\\\xA5\\X2\\2330\\X0\\"},  // 165 has no Unicode form
        {{"a<b"}, "a<b"},
        {{"<&123456>"}, "&"},  // six digits are no code
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.want);
        EXPECT_EQ(r.want, literal(r.lines));
    }
}

TEST_F(UgTextControlsTest, WarnsOfWhatItKeepsAsCharacters)
{
    // The returned text is ignored here; these calls are made for their log entries.
    literal({"<B2.5>"});
    EXPECT_TRUE(logged("Warning - Non integer in <B> Text\n"));
    literal({"<R1!2>"});
    EXPECT_TRUE(logged("Warning - Fraction via <R> or <Q> or <V> \n"));
    literal({"<K>"});
    EXPECT_TRUE(logged("Warning - Unknown control character <K> found in Text\n"));
    literal({"x<y"});
    EXPECT_TRUE(logged("Error - Mismatched <> in text string\n"));
    literal({"<%ARROW>"});
    EXPECT_TRUE(logged("Warning - UD symbol %ARROW unsupported \n"));
    // The log entry alone would not show what is written: the symbol's name stays, without its
    // brackets.
    EXPECT_EQ("%ARROW", literal({"<%ARROW>"}));
}

TEST_F(UgTextControlsTest, BlankCountsGrowTheLiteralButAboveAThousandAreRefused)
{
    // The limit itself is still allowed: 1000 gives 1000 blanks, and a count above it falls back
    // to one blank.
    EXPECT_EQ(std::string(1000, ' '), literal({"<B1000>"}));
    // Has to come before the refused count below, whose message contains these same words.
    EXPECT_FALSE(logged("more than 1000 blanks"));
    EXPECT_EQ(" ", literal({"<B1000000000>"}));
    EXPECT_TRUE(logged("Warning - <B1000000000> asks for more than 1000 blanks - one blank written\n"));
    // Twelve bytes a character would not hold a run of symbols this long.
    std::string many(300, '\x82');
    std::string out = literal({many.c_str()});
    // Opening mark, 300 groups of four digits and closing mark make 4 + 1200 + 4 = 1208 bytes, so
    // all the symbols share one run; a run for each would take 12 * 300 = 3600.
    EXPECT_EQ(4 + 300 * 4 + 4u, out.size());
    EXPECT_EQ(std::vector<long>(300, 0x00B0), decode_p21(out));
}

TEST_F(UgTextControlsTest, EveryTableCodeDecodesBackToItsCharacter)
{
    // The store's symbol codes and the characters they stand for.
    const struct {
        int code;
        long unicode;
    } rows[] = {
        {130, 0x00B0}, {131, 0x2300}, {132, 0x00B1}, {133, 0x2335}, {135, 0x2104}, {137, 0x2334}, {139, 0x21A7},
        {140, 0x03A9}, {143, 0x2332}, {144, 0x2333}, {145, 0x2194}, {150, 0x25A1}, {151, 0x23E4}, {152, 0x23E5},
        {153, 0x25CB}, {154, 0x232D}, {155, 0x2312}, {156, 0x2313}, {157, 0x2220}, {158, 0x23CA}, {159, 0x2AFD},
        {160, 0x2316}, {161, 0x25CE}, {162, 0x232F}, {163, 0x2197}, {164, 0x2330}, {166, 0x2A09}, {167, 0x24C2},
        {168, 0x24C8}, {169, 0x24C1}, {170, 0x24C5}, {174, 0x24C9}, {175, 0x24BB}, {176, 0x24BA}, {200, 0x2223},
    };
    ASSERT_EQ(35u, sizeof rows / sizeof rows[0]);
    int with_form = 0;
    // Counts the codes of the upper half that have a Unicode form. With 35 found here and each of
    // the 35 rows confirmed below, the table can hold no code that the rows leave out; a new
    // symbol needs a new row and both counts raised.
    for (int code = 128; code < 256; ++code) {
        char hex[5];
        with_form += gco_char_to_unicode_hex(code, hex);
    }
    EXPECT_EQ(35, with_form);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.code);
        char hex[5] = {};
        // A byte read through a signed char arrives 256 lower, so 130 comes in as -126 and must
        // find the same entry.
        ASSERT_EQ(1, gco_char_to_unicode_hex(r.code - 256, hex));  // as a signed byte too
        // The plain letter in front shows that a run opens in the middle of a text and leaves the
        // characters before it alone.
        char line[3] = {'a', static_cast<char>(r.code), '\0'};
        std::string out = literal({line});
        EXPECT_EQ((std::vector<long>{'a', r.unicode}), decode_p21(out));
    }
    char hex[5];
    // Gaps inside the table (146, 165, 173) and the codes just outside its two ends (129 and 201).
    for (int code : {146, 165, 173, 129, 201})
        EXPECT_EQ(0, gco_char_to_unicode_hex(code, hex)) << code;
}

// A GD&T text block with one sub-text of height 2, width 1.6 and line
// spacing 1.2 made for the text, as the display reader makes it.
class GdtTextControlsTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        block_ = create_dim2_text(0);
        block_->nlines = 1;
        dim2_subtext *sub = create_dim2_subtext(0);
        sub->nline = 1;
        sub->params.height = 2;
        sub->params.width = 1.6;
        sub->params.line_spacing = 1.2;
        sub->params.inter_char_spacing = 1.333;
        sub->params.colour = 0xff0000;
        // The array and the sub-text belong to the block from here on: TearDown frees block_ and
        // nothing else.
        block_->stxt = static_cast<dim2_subtext **>(malloc(sizeof(dim2_subtext *)));
        block_->stxt[0] = sub;
        block_->nstxt = 1;
    }
    void TearDown() override
    {
        free_dim2_text(&block_);
        NxReadTest::TearDown();
    }
    void parse(const std::string &text)
    {
        // The last four numbers repeat the height, width, character spacing and line spacing given
        // to the sub-text in SetUp. Keep the two places equal, as the tests expect codes to work
        // from the text's own values.
        ASSERT_EQ(0, parse_gdt_text_controls(block_, text.data(), (int)text.size(), 1, 1, 0.0, 2, 1.6, 1.333, 1.2));
    }
    // A sub-text without a string reads as an empty list. The index is not checked, so a test
    // asserts nstxt before it asks for a sub-text beyond the first.
    std::vector<int> codes(int k)
    {
        const dim2_string *s = block_->stxt[k]->string;
        return s ? std::vector<int>(s->gco_chars, s->gco_chars + s->nchars) : std::vector<int>();
    }
    Gco_char_block2 *block_ = nullptr;
};

TEST_F(GdtTextControlsTest, FrameCellsBecomeFramedSubTextsAndTheEmptyLastIsDropped)
{
    // The text before the frame fills the prepared sub-text, with <&5> as code 155. <&70> opens
    // the frame and each <+> starts a cell; the cell begun by the last <+> gets no characters, so
    // three sub-texts remain instead of four.
    parse("<&5>0.05<&70><+>A<+>B<+><&90>");
    ASSERT_EQ(3, block_->nstxt);
    EXPECT_EQ((std::vector<int>{155, 48, 46, 48, 53}), codes(0));
    EXPECT_EQ(nullptr, block_->stxt[0]->frame);
    EXPECT_EQ((std::vector<int>{65}), codes(1));
    ASSERT_NE(nullptr, block_->stxt[1]->frame);
    EXPECT_EQ(0, block_->stxt[1]->frame->type);
    EXPECT_EQ(-1.0, block_->stxt[1]->frame->length);
    EXPECT_EQ(0xff0000, block_->stxt[1]->frame->colour);
    EXPECT_EQ((std::vector<int>{66}), codes(2));
    ASSERT_NE(nullptr, block_->stxt[2]->frame);
    EXPECT_NE(block_->stxt[1]->frame, block_->stxt[2]->frame);  // a copy, not a share
    EXPECT_EQ(0, block_->stxt[2]->frame->type);
    // A frame stretches the line spacing by 4/3, from 1.2 to 1.6, and does so for the unframed
    // text in front of it as well.
    EXPECT_DOUBLE_EQ(1.2 * 1.3333333333333333, block_->stxt[0]->params.line_spacing);
    EXPECT_DOUBLE_EQ(1.2 * 1.3333333333333333, block_->stxt[1]->params.line_spacing);
    EXPECT_DOUBLE_EQ(1.2 * 1.3333333333333333, block_->stxt[2]->params.line_spacing);  // the copy's
}

TEST_F(GdtTextControlsTest, CompositeFramesAreOfType20)
{
    // No text stands before the frame, so the prepared sub-text itself becomes the first cell and
    // two cells give two sub-texts.
    parse("<&60><+>A<+>B<+><&90>");
    ASSERT_EQ(2, block_->nstxt);
    EXPECT_EQ(20, block_->stxt[0]->frame->type);
    EXPECT_EQ(20, block_->stxt[1]->frame->type);
}

TEST_F(GdtTextControlsTest, StackedTextStartsASecondLine)
{
    parse("<T+0.1!-0.1>");
    ASSERT_EQ(2, block_->nstxt);
    EXPECT_EQ((std::vector<int>{'+', '0', '.', '1'}), codes(0));
    EXPECT_EQ((std::vector<int>{'-', '0', '.', '1'}), codes(1));
    EXPECT_EQ(1, block_->stxt[0]->nline);
    EXPECT_EQ(2, block_->stxt[1]->nline);
    EXPECT_EQ(2, block_->nlines);
    EXPECT_DOUBLE_EQ(1.8, block_->stxt[0]->params.line_spacing);
    EXPECT_DOUBLE_EQ(1.8, block_->stxt[1]->params.line_spacing);
}

TEST_F(GdtTextControlsTest, CharactersEscapesAndSymbolsBecomeCodes)
{
    // Symbols named by a code keep positive values, as <&14> gives 165, while a raw byte keeps its
    // sign: 0xC8 is 200 and reads as 200 - 256 = -56. A fraction is flattened to 1/2 here, unlike
    // in the literal, and an unknown code is copied with its brackets.
    struct row {
        std::string text;
        std::vector<int> want;
    } rows[] = {
        {"$$", {36}},
        {"$x", {36, 120}},
        {"<&14><&15>", {165, 164}},
        {"ab<", {97, 98, 60}},
        {std::string(1, '\xC8'), {-56}},
        {"<B2.5>", {32, 32, 32}},
        {"<B0>", {32}},
        {"<#b><$s><&E><O>", {137, 130, 176, 131}},
        {"<R1!2>", {'1', '/', '2'}},
        {"<K1>", {'<', 'K', '1', '>'}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        // parse() changes the block in place, so each row needs a fresh one; the framework's own
        // TearDown then frees the block of the last row.
        TearDown();
        SetUp();
        parse(r.text);
        ASSERT_EQ(1, block_->nstxt);
        EXPECT_EQ(r.want, codes(0));
    }
}

TEST_F(GdtTextControlsTest, ALoneLineSpacingCodeLeavesOneBlank)
{
    // The code itself gives no character, and the spacing stays at the text's 1.2 instead of
    // becoming 1.5.
    parse("<Z1.5>");
    ASSERT_EQ(1, block_->nstxt);
    EXPECT_EQ((std::vector<int>{32}), codes(0));
    EXPECT_DOUBLE_EQ(1.2, block_->stxt[0]->params.line_spacing);
}

TEST_F(GdtTextControlsTest, LetteringCodesStartSubTextsFromTheTextsOwnValues)
{
    // Splits into ab, cd, e, f and g. <C2> doubles 2 by 1.6 to 4 by 3.2; <H> halves the text's
    // height of 2 to 1, not the 4 in force just before it; the first <U> starts a score and the
    // second ends it.
    parse("ab<C2>cd<H>e<U>f<U>g");
    ASSERT_EQ(5, block_->nstxt);
    EXPECT_DOUBLE_EQ(2, block_->stxt[0]->params.height);
    EXPECT_DOUBLE_EQ(4, block_->stxt[1]->params.height);
    EXPECT_DOUBLE_EQ(3.2, block_->stxt[1]->params.width);
    EXPECT_DOUBLE_EQ(1, block_->stxt[2]->params.height);  // half of the text's own
    ASSERT_NE(nullptr, block_->stxt[3]->score);
    EXPECT_EQ(0, block_->stxt[3]->score->type);
    EXPECT_EQ(nullptr, block_->stxt[4]->score);
    EXPECT_EQ((std::vector<int>{'g'}), codes(4));
}

TEST_F(GdtTextControlsTest, ManyCodesBetweenTwoFlushesAreAllKept)
{
    // No code interrupts the run, so all 2000 characters gather before they are stored in a single
    // sub-text.
    parse(std::string(2000, 'x'));
    EXPECT_EQ(2000u, codes(0).size());
}

}  // namespace
