/*
 * Checks the life of a dimension2 record: the defaults each create mode gives, deep copying,
 * removal of text blocks, release of its parts and the printed dump. Small builders assemble parts
 * by hand, and rich_dimension joins them into one record that the copy and print tests reuse. Much
 * of the checking goes through printed, which turns a record into text, so two records can be
 * compared without walking their parts. The builders fill counts and arrays separately, and each
 * count has to match its array, because copying, printing and freeing all work from those counts.
 */
#include "gco/records/rec_dimension2.h"

#include "gco/records/rec_conic.h"

#include "tests/gco/capture_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Builds a line from heap memory, as the record that takes it over will release it. calloc leaves
// the fields not set here at zero, so there are no terminator symbols until a caller adds them.
dim2_graphics *line_graphic(double x1, double y1, double x2, double y2)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    g->type = 0;
    // sub_type names the member of dim_graphics that is in use, so callers that turn this into an
    // arc or a conic have to change both.
    g->sub_type = DIM2_LINE;
    g->dim_graphics.dim_line = {{x1, y1}, {x2, y2}};
    g->visible = 'y';
    g->line_font = 1;
    g->line_density = 1;
    return g;
}

// Builds a block with one line and one subtext. The characters go one to a 32-bit cell with no
// terminator, so nchars alone gives the length: "12.5" fills 4 cells.
Gco_char_block2 *text_block(int text_type, const char *chars)
{
    Gco_char_block2 *b = create_dim2_text(0);
    b->text_type = text_type;
    b->nlines = 1;
    b->nstxt = 1;
    // stxt is an array of pointers, here of length 1, and its length has to agree with nstxt.
    b->stxt = static_cast<dim2_subtext **>(calloc(1, sizeof(dim2_subtext *)));
    dim2_subtext *s = create_dim2_subtext(0);
    int n = static_cast<int>(strlen(chars));
    // create_dim2_subtext(0) supplies the string record but no cell buffer, so the count and the
    // buffer are set together here.
    s->string->nchars = n;
    s->string->gco_chars = static_cast<int32_t *>(calloc(n, sizeof(int32_t)));
    for (int i = 0; i < n; i++)
        s->string->gco_chars[i] = chars[i];
    strcpy(s->params.font_name, "SIMPLEX");
    b->stxt[0] = s;
    return b;
}

// A linear dimension with every kind of part: dual value format, two values,
// two text blocks (one with frame and score), a line, an arc and a conic
// graphic, one arrow and one datum.
dimension2 *rich_dimension()
{
    // Mode -2 is the one that fills in the first value format with real defaults, which the dual
    // format below is copied from.
    dimension2 *rd = create_dimension2(-2);
    rd->sub_type = 2;
    rd->picture_number = 4;
    // The dual format is a separate copy, so changing its units to IN leaves the first format at
    // MM.
    rd->appearance->dual_value = copy_dim2_value_format(rd->appearance->first_value);
    strcpy(rd->appearance->dual_value->units, "IN");
    // All five arrays below hold nvals entries, so a different count here needs arrays of the same
    // length.
    rd->nvals = 2;
    rd->value_factor = 25.4;
    double *arrays[5];
    // The loop variable is a reference to the pointer, so each pass stores a new allocation in the
    // table. Five separate blocks are needed because each field owns its array and is released on
    // its own.
    for (double *&a : arrays) {
        a = static_cast<double *>(calloc(2, sizeof(double)));
        a[0] = 1.5;
        a[1] = -0.25;
    }
    rd->value = arrays[0];
    rd->lower_tol_value = arrays[1];
    rd->upper_tol_value = arrays[2];
    rd->dual_lower_tol_value = arrays[3];
    rd->dual_upper_tol_value = arrays[4];
    rd->ntext = 2;
    rd->text = static_cast<Gco_char_block2 **>(calloc(2, sizeof(Gco_char_block2 *)));
    rd->text[0] = text_block(1, "12.5");
    rd->text[1] = text_block(4, "R");
    // Only the second block gets a frame and a score, so the same record covers both the null and
    // the filled case.
    rd->text[1]->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    rd->text[1]->frame->ngraphics = 2;
    rd->text[1]->frame->graphics = static_cast<int32_t *>(calloc(2, sizeof(int32_t)));
    // Entry 0 stays at calloc's zero; the 7 in entry 1 shows that the whole array is copied and
    // printed, not just its start.
    rd->text[1]->frame->graphics[1] = 7;
    rd->text[1]->score = static_cast<dim2_score *>(calloc(1, sizeof(dim2_score)));
    rd->text[1]->score->graphics = 3;
    rd->ngraphics = 3;
    rd->graphics = static_cast<dim2_graphics **>(calloc(3, sizeof(dim2_graphics *)));
    rd->graphics[0] = line_graphic(1, 2, 3, 4);
    rd->graphics[0]->nsymbols = 1;
    rd->graphics[0]->term_symbols = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
    // Starts as a line with zero ends, then sub_type and the matching member are switched to an
    // arc.
    rd->graphics[1] = line_graphic(0, 0, 0, 0);
    rd->graphics[1]->sub_type = DIM2_ARC;
    rd->graphics[1]->dim_graphics.dim_arc = {{5, 6}, 2.5, 0.0, 1.5};
    rd->graphics[2] = line_graphic(0, 0, 0, 0);
    rd->graphics[2]->sub_type = DIM2_CONIC;
    // A conic graphic carries an integer here, not coordinates like the line and the arc.
    rd->graphics[2]->dim_graphics.dim_conic = 42;
    rd->nsymbols = 1;
    rd->term_symbols = static_cast<dim2_term_symbol **>(calloc(1, sizeof(dim2_term_symbol *)));
    rd->term_symbols[0] = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
    rd->term_symbols[0]->type = 1;
    rd->term_symbols[0]->ngraphics = 1;
    // One graphics entry, left at zero, to match ngraphics.
    rd->term_symbols[0]->graphics = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
    rd->ndatum = 1;
    rd->datum = static_cast<dim2_datum **>(calloc(1, sizeof(dim2_datum *)));
    // The last two values of the initializer are type 3 and dim_point 1, which the dump words as
    // "line" and "End 1".
    rd->datum[0] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
    *rd->datum[0] = {12, 4, 3, 1};
    return rd;
}

std::string printed(const dimension2 *rd)
{
    return capture_info([&] { print_dimension2(rd); });
}

}  // namespace

// The defaults expected from one create mode. When appearance is false the three fields after it
// are placeholders that the test does not read.
struct Dim2ModeCase {
    int mode;
    int dim_type;
    bool appearance;
    char angular;
    const char *units;
    double break_pos;
};

void PrintTo(const Dim2ModeCase &c, std::ostream *os)
{
    *os << "mode " << c.mode;
}

class Dim2Create : public testing::TestWithParam<Dim2ModeCase> {};

TEST_P(Dim2Create, ModeGivesItsDefaults)
{
    const Dim2ModeCase &c = GetParam();
    // Every mode in the table must give a record of type 37 with sub_type -1, no values and no
    // text; what differs is dim_type and the appearance.
    dimension2 *rd = create_dimension2(c.mode);
    ASSERT_NE(rd, nullptr);
    EXPECT_EQ(rd->type, 37);
    EXPECT_EQ(rd->dim_type, c.dim_type);
    EXPECT_EQ(rd->sub_type, -1);
    EXPECT_EQ(rd->associative, 'n');
    EXPECT_EQ(rd->nvals, 0);
    EXPECT_EQ(rd->text, nullptr);
    // The appearance has to be present or absent exactly as the row says. Asserting it guards the
    // dereferences below.
    ASSERT_EQ(rd->appearance != nullptr, c.appearance);
    if (c.appearance) {
        ASSERT_NE(rd->appearance->first_value, nullptr);
        EXPECT_EQ(rd->appearance->dual_value, nullptr);
        EXPECT_EQ(rd->appearance->first_value->angular_precision, c.angular);
        EXPECT_STREQ(rd->appearance->first_value->units, c.units);
        EXPECT_EQ(rd->appearance->break_pos, c.break_pos);
    }
    free_dimension2(&rd);
    EXPECT_EQ(rd, nullptr);
}

// Mode -2 gives a linear dimension in MM, -1 the same dim_type without an appearance, 0 an
// undefined dim_type without an appearance and 1 an undefined dim_type with a blank one, where
// angular_precision is a space and units is empty.
INSTANTIATE_TEST_SUITE_P(Modes, Dim2Create,
                         testing::Values(Dim2ModeCase{-2, 0, true, 'l', "MM", 0.5},
                                         Dim2ModeCase{-1, 0, false, 0, "", 0}, Dim2ModeCase{0, -1, false, 0, "", 0},
                                         Dim2ModeCase{1, -1, true, ' ', "", 0}),
                         [](const testing::TestParamInfo<Dim2ModeCase> &info) {
                             // A minus sign is not allowed in a test name, so it is spelled out:
                             // -2 becomes mode_minus2 and 1 becomes mode1.
                             int m = info.param.mode;
                             return std::string(m < 0 ? "mode_minus" : "mode") + std::to_string(m < 0 ? -m : m);
                         });

TEST(Dim2Create, UnknownModeSetsOnlyTheType)
{
    // The report goes to standard output, so the capture has to start before the create call.
    testing::internal::CaptureStdout();
    dimension2 *rd = create_dimension2(7);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(rd, nullptr);
    EXPECT_NE(out.find("2 in Function [create_dimension2]"), std::string::npos);
    EXPECT_EQ(rd->type, 37);
    // Zero and not -1: with an unknown mode the fields other than type stay cleared, and
    // associative is 0 instead of 'n'.
    EXPECT_EQ(rd->dim_type, 0);
    EXPECT_EQ(rd->associative, 0);
    free_dimension2(&rd);
}

TEST(Dim2Create, TextAndSubtextDefaults)
{
    Gco_char_block2 *b = create_dim2_text(0);
    EXPECT_EQ(b->params.proportional, 'y');
    EXPECT_EQ(b->params.mirror, 'n');
    EXPECT_EQ(b->params.justification, 0);
    free_dim2_text(&b);
    dim2_subtext *s = create_dim2_subtext(0);
    // text_block writes through this pointer straight after creating a subtext, so it has to be
    // there even for an empty one.
    ASSERT_NE(s->string, nullptr);
    EXPECT_EQ(s->string->nchars, 0);
    EXPECT_EQ(s->string->gco_chars, nullptr);
    free_dim2_subtext(&s);
}

TEST(Dim2Copy, DeepCopyPrintsLikeTheSourceAndSharesNothing)
{
    dimension2 *src = rich_dimension();
    dimension2 *copy = copy_dimension2(&src);
    ASSERT_NE(copy, nullptr);
    // Equal dumps cover the printed content. Sharing would not show in them, so two pointers from
    // different depths are compared as well.
    EXPECT_EQ(printed(copy), printed(src));
    EXPECT_EQ(copy->value_factor, 25.4);
    EXPECT_NE(copy->dual_upper_tol_value, src->dual_upper_tol_value);
    EXPECT_NE(copy->text[1]->frame->graphics, src->text[1]->frame->graphics);
    // The source goes first. A part still shared would then be read after its release, or released
    // twice at the end.
    free_dimension2(&src);
    // The copy stays whole once the source is gone.
    EXPECT_EQ(copy->text[0]->stxt[0]->string->gco_chars[0], '1');
    EXPECT_EQ(copy->graphics[1]->dim_graphics.dim_arc.radius, 2.5);
    free_dimension2(&copy);
}

TEST(Dim2Copy, DualTolerancesOnlyWithADualFormat)
{
    dimension2 *src = rich_dimension();
    // The dual tolerance arrays stay in the source; only the format goes. The pointer is cleared
    // at once because both the copy and the final free would otherwise follow it.
    free(src->appearance->dual_value);
    src->appearance->dual_value = nullptr;
    dimension2 *copy = copy_dimension2(&src);
    // The ordinary values are still copied, while the dual tolerances are dropped for want of a
    // format that describes them.
    EXPECT_NE(copy->value, nullptr);
    EXPECT_EQ(copy->dual_lower_tol_value, nullptr);
    EXPECT_EQ(copy->dual_upper_tol_value, nullptr);
    free_dimension2(&copy);
    // The format is reached through the appearance, so it has to be released first.
    free(src->appearance->first_value);
    free(src->appearance);
    src->appearance = nullptr;
    copy = copy_dimension2(&src);
    EXPECT_EQ(copy->appearance, nullptr);
    // A missing appearance counts as a missing dual format, and the check for it must not go
    // through the null pointer.
    EXPECT_EQ(copy->dual_lower_tol_value, nullptr);
    free_dimension2(&copy);
    free_dimension2(&src);
    dimension2 *none = nullptr;
    EXPECT_EQ(copy_dimension2(&none), nullptr);
}

// Every allocation of a copy may fail: the result is then nothing at all,
// never a copy with parts missing, and nothing leaks.
TEST(Dim2Copy, AllOrNothingWhicheverAllocationFails)
{
    dimension2 *src = rich_dimension();
    std::string expected = printed(src);
    // Holds the first n at which the copy went through. Zero also means "not yet", which is what
    // ends or continues the loop.
    int complete = 0;
    // Each round lets one more allocation succeed. The limit of 200 stops the loop if no copy is
    // ever completed, and the final check on complete then fails.
    for (int n = 0; n < 200 && !complete; n++) {
        testing::internal::CaptureStdout();
        // The failure is armed just before the copy and disarmed with -1 right after it, so the
        // printing and freeing later in the round run normally.
        dim2_fail_allocation_after(n);
        dimension2 *copy = copy_dimension2(&src);
        dim2_fail_allocation_after(-1);
        std::string errors = testing::internal::GetCapturedStdout();
        if (copy) {
            EXPECT_EQ(printed(copy), expected) << "failing allocation " << n;
            // A complete copy has to be silent, while a failed one has to name copy_dimension2 in
            // its report.
            EXPECT_EQ(errors, "");
            complete = n;
        } else {
            EXPECT_NE(errors.find("[copy_dimension2]"), std::string::npos);
        }
        // In failed rounds the pointer is null here, and the capture has already ended, so nothing
        // from this call mixes with the text checked above.
        free_dimension2(&copy);
    }
    // A copy of the rich record takes well over 20 allocations. A small number would mean that
    // parts of it were built without passing through the counted allocator.
    EXPECT_GT(complete, 20);
    free_dimension2(&src);
}

TEST(Dim2Text, DeletingTheFirstOfThreeKeepsTheOthersInOrder)
{
    dimension2 *rd = create_dimension2(-1);
    rd->ntext = 3;
    rd->text = static_cast<Gco_char_block2 **>(calloc(3, sizeof(Gco_char_block2 *)));
    rd->text[0] = text_block(1, "A");
    rd->text[1] = text_block(2, "B");
    rd->text[2] = text_block(3, "C");
    // Removing index 0 moves the blocks of types 2 and 3 down to 0 and 1. Reading the character as
    // well shows that the moved block still has its contents.
    ASSERT_EQ(delete_dim2_text(rd, 0), 0);
    ASSERT_EQ(rd->ntext, 2);
    EXPECT_EQ(rd->text[0]->text_type, 2);
    EXPECT_EQ(rd->text[1]->text_type, 3);
    EXPECT_EQ(rd->text[1]->stxt[0]->string->gco_chars[0], 'C');
    free_dimension2(&rd);
}

TEST(Dim2Text, IndexOutsideTheBlocksChangesNothing)
{
    dimension2 *rd = create_dimension2(-1);
    rd->ntext = 2;
    rd->text = static_cast<Gco_char_block2 **>(calloc(2, sizeof(Gco_char_block2 *)));
    rd->text[0] = text_block(1, "A");
    rd->text[1] = text_block(2, "B");
    // Valid indexes run from 0 to ntext - 1, so with two blocks 2 is the first one past the end.
    for (int index : {-1, 2, 1000})
        EXPECT_EQ(delete_dim2_text(rd, index), -1) << index;
    EXPECT_EQ(rd->ntext, 2);
    EXPECT_EQ(delete_dim2_text(nullptr, 0), -1);
    // Deleting from the back and then the front empties the record. After that even index 0 is
    // outside, and freeing a record with no blocks left must still work.
    EXPECT_EQ(delete_dim2_text(rd, 1), 0);
    EXPECT_EQ(delete_dim2_text(rd, 0), 0);
    EXPECT_EQ(delete_dim2_text(rd, 0), -1);
    free_dimension2(&rd);
}

// A render graphic of the NX reader's GD&T holds its conic record in its
// symbols until an entry takes it; freed before that, the record goes back
// where it came from (the store pool), as plain symbols go back to malloc.
// Under the sanitizers a block handed to the wrong one is an error.
TEST(Dim2Free, AGraphicGivesBackTheConicItHoldsAndItsSymbols)
{
    // The first round uses plain symbols, the second a held conic.
    for (int held = 0; held < 2; held++) {
        dim2_graphics *g = line_graphic(0, 0, 1, 1);
        if (held) {
            // The held conic sits in a pointer declared for symbols, and nsymbols stays 0. The
            // type, sub_type and count of the graphic are what set the two rounds apart for the
            // free call.
            g->type = 11;
            g->sub_type = DIM2_CONIC;
            g->term_symbols = reinterpret_cast<int32_t *>(create_conic(-1));
        } else {
            g->term_symbols = static_cast<int32_t *>(calloc(4, sizeof(int32_t)));
            g->nsymbols = 4;
        }
        ASSERT_NE(g->term_symbols, nullptr);
        free_dim2_graphics(&g);
        EXPECT_EQ(g, nullptr);
    }
}

TEST(Dim2Print, FieldsWordsAndLayout)
{
    dimension2 *rd = rich_dimension();
    std::string out = printed(rd);
    // rfind with start position 0 can match only at the beginning, so this tests that the dump
    // opens with the header.
    EXPECT_EQ(out.rfind("----------- GCO DIMENSION2 OBJECT STRUCTURE ----------\n", 0), 0u);
    // A sample from each kind of part, checked without regard to order. The first format puts the
    // word "linear" on a line of its own, while the dual format has it on the same line as the
    // value.
    for (const char *line : {
             "<int>    rd->dim_type = 0 linear",
             "<int>    rd->sub_type = 2 pnt to pnt",
             "<int>    rd->appearance->standard = 0 ISO  (International Standard)",
             "<char>   rd->appearance->first_value->angular_precision = 'l'",
             "linear",
             "<char>   rd->appearance->first_value->suppress_trailing_zeros = 'y' suppressed",
             "<char>   rd->appearance->first_value->tolerance_show = 'n' don't show",
             "<char*>  rd->appearance->first_value->units = 'MM'",
             "<int>    rd->appearance->dual_value->value_show = 1  Decimal",
             "<char>   rd->appearance->dual_value->angular_precision = 'l' linear",
             "<double> rd->appearance->break_pos = 0.500000",
             "<double> rd->value_factor= 25.400000",
             "<double> rd->dual_upper_tol_value[1] = -0.250000",
             "<Gco_char_block2>  rd->text[1] ====> ",
             "<int>    rd->stxt[0]->string->gco_chars[0] = 82  'R'",
             "<int>    rd->frame->graphics[1] = 7",
             "<int>    rd->score->graphics = 3",
             "<double> rd->graphics[0]->dim_graphics.dim_line.end.y = 4.000000 ",
             "<double> rd->graphics[1]->dim_graphics.dim_arc.radius = 2.500000 ",
             "<int>    rd->graphics[2]->dim_graphics.dim_conic = 42 ",
             "<char>   rd->graphics[0]->visible = 'y' visible",
             "<int>    rd->graphics[0]->term_symbols[0] = 0",
             "<int>    rd->term_symbols[0]->type = 1 Arrow",
             "<int>    rd->datum[0]->type = 3 line",
             "<int>    rd->datum[0]->dim_point = 1 End 1",
         })
        EXPECT_TRUE(has_line(out, line)) << line;
    // 55 is the length of the closing line with its newline, so nothing may follow it.
    EXPECT_EQ(out.substr(out.size() - 55), "---------------------- END ---------------------------\n");
    free_dimension2(&rd);
    // A record without an appearance has to be printed too; the pointer is then shown as 0 and its
    // fields are left out.
    rd = create_dimension2(0);
    out = printed(rd);
    EXPECT_TRUE(has_line(out, "<int>    rd->appearance = 0"));
    EXPECT_TRUE(has_line(out, "<int>    rd->dim_type = -1 undefined"));
    free_dimension2(&rd);
}

TEST(Dim2Print, CharactersAndUtf8)
{
    Gco_char_block2 *b = text_block(0, "A");
    // Code 65 is shown with its character, while 200 further down is shown as a number alone.
    b->stxt[0]->string->gco_chars[0] = 65;
    std::string out = capture_info([&] { print_dim2_text(b); });
    EXPECT_TRUE(has_line(out, "<int>    rd->stxt[0]->string->gco_chars[0] = 65  'A'"));
    b->stxt[0]->string->gco_chars[0] = 200;
    out = capture_info([&] { print_dim2_text(b); });
    EXPECT_TRUE(has_line(out, "<int>    rd->stxt[0]->string->gco_chars[0] = 200"));
    // UTF-8 "é!" in a buffer of two 32-bit cells, printed as one line.
    b->stxt[0]->params.font_id = -2;
    free(b->stxt[0]->string->gco_chars);
    // nchars counts cells of four bytes, so 2 means room for 8 bytes.
    b->stxt[0]->string->nchars = 2;
    b->stxt[0]->string->gco_chars = static_cast<int32_t *>(calloc(2, sizeof(int32_t)));
    // The text takes 3 bytes, two for the accented letter and one for the mark. The other 5 are
    // zero from calloc and end the string.
    memcpy(b->stxt[0]->string->gco_chars, "\xc3\xa9!", 3);
    out = capture_info([&] { print_dim2_text(b); });
    EXPECT_TRUE(has_line(out, "<utf8>   rd->stxt[0]->string->chars = \xc3\xa9!"));
    EXPECT_EQ(out.find("gco_chars["), std::string::npos);
    // An unterminated buffer is printed only as far as it reaches.
    memset(b->stxt[0]->string->gco_chars, 'x', 8);
    // All 8 bytes are now 'x' with no zero among them, so the length has to come from nchars: 2
    // cells of 4 bytes give eight letters.
    out = capture_info([&] { print_dim2_text(b); });
    EXPECT_TRUE(has_line(out, "<utf8>   rd->stxt[0]->string->chars = xxxxxxxx"));
    free_dim2_text(&b);
}

TEST(Dim2Print, MoreThanAHundredGraphicsAreRestrictedUnlessAsked)
{
    dimension2 *rd = create_dimension2(0);
    rd->ngraphics = 150;
    rd->graphics = static_cast<dim2_graphics **>(calloc(150, sizeof(dim2_graphics *)));
    // Each line gets its own x, and 150 is enough to go past the limit of 100.
    for (int i = 0; i < 150; i++)
        rd->graphics[i] = line_graphic(i, 0, i, 1);
    // A setting left over in the environment would lift the limit, so it is cleared before the
    // first dump.
    unsetenv("QX_DIM2_ALL_GRAPHICS");
    std::string out = printed(rd);
    // Indexes 0 to 99 make up the first hundred, so 99 is the last one shown and 100 the first
    // left out.
    EXPECT_TRUE(has_line(out, "<int>    rd->graphics[99]->type = 0 dimension"));
    EXPECT_FALSE(has_line(out, "<int>    rd->graphics[100]->type = 0 dimension"));
    EXPECT_NE(out.find("\n    :      :       :       :  \n\n    :      :       :       :  \n"
                       " Graphics dump restricted to 1st 100 graphics\n\n    :      :       :       :  \n"),
              std::string::npos);
    setenv("QX_DIM2_ALL_GRAPHICS", "1", 1);
    out = printed(rd);
    // Cleared before the checks, so that later tests in the same process see the default again.
    unsetenv("QX_DIM2_ALL_GRAPHICS");
    EXPECT_TRUE(has_line(out, "<int>    rd->graphics[149]->type = 0 dimension"));
    EXPECT_EQ(out.find("restricted"), std::string::npos);
    free_dimension2(&rd);
}

TEST(Dim2Print, WeldSymbolsAndDatumPoints)
{
    dimension2 *rd = rich_dimension();
    // The wording of a terminator depends on the dimension type: with 15, type 20 reads as a weld
    // symbol and sub_type 2 as "below".
    rd->dim_type = 15;
    rd->term_symbols[0]->type = 20;
    rd->term_symbols[0]->sub_type = 2;
    rd->datum[0]->type = 1;
    // What dim_point means depends on the datum's type. For type 1 the value 55 is a tangency
    // parameter; the same 9 further down reads as "Origin" for type -1 and as a vertex id for type
    // 8.
    rd->datum[0]->dim_point = 55;
    std::string out = printed(rd);
    EXPECT_TRUE(has_line(out, "<int>    rd->term_symbols[0]->type = 20 On Line - Seam "));
    EXPECT_TRUE(has_line(out, "<int>    rd->term_symbols[0]->sub_type = 2 below"));
    EXPECT_TRUE(has_line(out, "<int>    rd->datum[0]->dim_point = 55 (tangency parameter (0-100))"));
    rd->datum[0]->type = -1;
    rd->datum[0]->dim_point = 9;
    EXPECT_TRUE(has_line(printed(rd), "<int>    rd->datum[0]->dim_point = 9 (Origin)"));
    rd->datum[0]->type = 8;
    EXPECT_TRUE(has_line(printed(rd), "<int>    rd->datum[0]->dim_point = 9 (= vertex id)"));
    free_dimension2(&rd);
}
