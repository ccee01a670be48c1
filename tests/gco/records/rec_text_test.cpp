/*
 * Checks the text record through its modes, copy, release and print. Mode 500 sets the parameters
 * and font but no lines; attach_lines adds those afterwards, as separate allocations that the
 * record then owns. The comparison helpers look at contents, so the tests check apart from them
 * that a copy has its own memory, by comparing pointers and by freeing the source before reading
 * the copy. Error reports are gathered with gco_errors_of and printed text with capture_info.
 */
#include "gco/store/entity_header.h"
#include "gco/records/rec_text.h"

#include "tests/gco/capture_info.h"
#include "tests/gco/gco_errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The ten values from 'c' to 0.3 follow the field order of text_params, after the origin 1, 2, 3.
// The orientation isn't among them; this mode sets it to identity.
text *made_500(const char *font)
{
    return create_text(500, 2, 1.0, 2.0, 3.0, 'c', 'm', 'y', 'n', 5.0, 0.5, 0.1, 3.0, 0.2, 1.25, 0.3, 7, font);
}

// Attaches lines the way a reader does after mode 500.
void attach_lines(text *t, const std::vector<std::vector<int32_t>> &lines)
{
    // Count and array are set together, as the other functions walk string by nlines. An earlier
    // array would be lost, so the text must not have lines yet. The blocks come from calloc and
    // malloc because free_text releases them.
    t->nlines = static_cast<int32_t>(lines.size());
    t->string = static_cast<text_line *>(calloc(lines.size(), sizeof(text_line)));
    for (size_t i = 0; i < lines.size(); i++) {
        // Counts characters, not bytes: a character is one int32_t, so 12354 takes a single place.
        t->string[i].nchars = static_cast<int32_t>(lines[i].size());
        t->string[i].gco_chars = static_cast<int32_t *>(malloc(lines[i].size() * sizeof(int32_t)));
        memcpy(t->string[i].gco_chars, lines[i].data(), lines[i].size() * sizeof(int32_t));
    }
}

// Returns copied values, which stay usable after the text is freed. The test on string matters
// because a text made by mode 500 has none yet, whatever nlines says.
std::vector<std::vector<int32_t>> lines_of(const text *t)
{
    std::vector<std::vector<int32_t>> out;
    for (int i = 0; t->string && i < t->nlines; i++)
        out.emplace_back(t->string[i].gco_chars, t->string[i].gco_chars + t->string[i].nchars);
    return out;
}

// Field by field: the padding after the four marks is not part of the record.
void expect_same_params(const text_params &a, const text_params &b)
{
    EXPECT_EQ(a.justification, b.justification);
    EXPECT_EQ(a.vjustification, b.vjustification);
    EXPECT_EQ(a.proportional, b.proportional);
    EXPECT_EQ(a.mirror, b.mirror);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.thickness, b.thickness);
    EXPECT_EQ(a.slant, b.slant);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.base_angle, b.base_angle);
    EXPECT_EQ(a.line_spacing, b.line_spacing);
    EXPECT_EQ(a.inter_char_spacing, b.inter_char_spacing);
}

void expect_same_text(const text *a, const text *b)
{
    EXPECT_EQ(a->ent_type, b->ent_type);
    EXPECT_EQ(a->nlines, b->nlines);
    EXPECT_EQ(lines_of(a), lines_of(b));
    EXPECT_EQ(a->origin.x, b->origin.x);
    EXPECT_EQ(a->origin.y, b->origin.y);
    EXPECT_EQ(a->origin.z, b->origin.z);
    expect_same_params(a->params, b->params);
    // The nine doubles leave no padding between them, so a byte comparison works here. It is
    // stricter than ==, as 0.0 and -0.0 would count as different.
    EXPECT_EQ(0, memcmp(a->orient, b->orient, sizeof a->orient));
    EXPECT_EQ(a->font_id, b->font_id);
    EXPECT_STREQ(a->font_name, b->font_name);
}

}  // namespace

struct TextCase {
    const char *name;
    text *(*make)();
    text_params params;
    double diagonal;  // the orientation's diagonal; the rest is 0
    const char *font;
    // Part of the expected report; an empty string demands that there be no report at all.
    const char *error;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class TextModes : public testing::TestWithParam<TextCase> {};

TEST_P(TextModes, CreateCopyFree)
{
    const TextCase &c = GetParam();
    text *t = nullptr;
    // The call runs inside the collector so that its report is caught, while the new record comes
    // out through the captured t.
    std::string err = gco_errors_of([&] { t = c.make(); });
    if (*c.error)
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    else
        EXPECT_EQ(err, "");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ent_type, TEXT);
    EXPECT_EQ(t->string, nullptr);
    expect_same_params(t->params, c.params);
    // Walks the whole matrix, so a stray value off the diagonal fails as well.
    for (int r = 0; r < 3; r++)
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(t->orient[r][k], r == k ? c.diagonal : 0.0);
    EXPECT_STREQ(t->font_name, c.font);

    text *copy = copy_text(&t);
    ASSERT_NE(copy, nullptr);
    expect_same_text(t, copy);
    // The source goes first; the font name read next must come from the copy's own storage.
    free_text(&t);
    EXPECT_EQ(t, nullptr);
    EXPECT_STREQ(copy->font_name, c.font);
    free_text(&copy);
}

// Empty braces stand for parameters that are all zero, which mode 0 and the unknown mode 501
// share; the latter also reports code 2. The long font name has 26 letters and is cut after the
// 19th, S.
INSTANTIATE_TEST_SUITE_P(
    Modes, TextModes,
    testing::Values(
        TextCase{"default",
                 [] { return create_text(-1); },
                 {'l', 'b', 0, 'n', 4.0, 1.0, 0.0, 2.5, 0.0, 1.5, 0.0},
                 1.0,
                 "",
                 ""},
        TextCase{"empty", [] { return create_text(0); }, {}, 0.0, "", ""},
        TextCase{"values",
                 [] { return made_500("SIMPLEX"); },
                 {'c', 'm', 'y', 'n', 5.0, 0.5, 0.1, 3.0, 0.2, 1.25, 0.3},
                 1.0,
                 "SIMPLEX",
                 ""},
        TextCase{"long_font_name",
                 [] { return made_500("ABCDEFGHIJKLMNOPQRSTUVWXYZ"); },
                 {'c', 'm', 'y', 'n', 5.0, 0.5, 0.1, 3.0, 0.2, 1.25, 0.3},
                 1.0,
                 "ABCDEFGHIJKLMNOPQRS",
                 ""},
        TextCase{"bad_mode", [] { return create_text(501); }, {}, 0.0, "", "%GCO_ERR% 2 in Function [create_text]"}),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// The lines differ in length, and one holds 12354, which doesn't fit in a byte, so a wrong count
// or a narrowed character would show.
TEST(Text, CopyHasItsOwnLinesAndTheSourceOrientation)
{
    text *t = made_500("KANJI");
    attach_lines(t, {{'A', 'B'}, {12354, 32, 'z'}});
    // A quarter turn about z. It differs from the identity that mode 500 sets, so a copy that
    // rebuilt the text without carrying the matrix over would fail.
    const double turn[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    memcpy(t->orient, turn, sizeof turn);
    text *copy = copy_text(&t);
    ASSERT_NE(copy, nullptr);
    expect_same_text(t, copy);
    for (int i = 0; i < 2; i++)
        EXPECT_NE(copy->string[i].gco_chars, t->string[i].gco_chars);
    EXPECT_NE(copy->string, t->string);
    free_text(&t);
    EXPECT_EQ(lines_of(copy), (std::vector<std::vector<int32_t>>{{'A', 'B'}, {12354, 32, 'z'}}));
    EXPECT_EQ(copy->orient[0][1], -1.0);
    free_text(&copy);
    free_text(&copy);  // a null record is left alone
    free_text(nullptr);
    // copy is null after the release above, so this is the null record case: code 1 and a null
    // result.
    std::string err = gco_errors_of([&] { EXPECT_EQ(copy_text(&copy), nullptr); });
    EXPECT_NE(err.find(gco_report(1, "copy_text")), std::string::npos);
}

// Fixes the print character by character. 65 is shown with its letter 'A', while 12354 appears as
// a number alone.
TEST(Text, PrintGolden)
{
    text *t = create_text(-1);
    attach_lines(t, {{'A', 12354}});
    std::string out = capture_info([&] { print_text(t); });
    // The proportional mark is 0 in the default record and shows as ''.
    EXPECT_EQ(out,
              "----------- GCO TEXT OBJECT STRUCTURE -----------\n"
              "<int>\t rd->nlines = 1\n"
              "<int>         rd->string[0].nchars = 2\n"
              "<int>         rd->string[0].gco_chars[0] = 65 'A'\n"
              "<int>         rd->string[0].gco_chars[1] = 12354\n"
              "<double> rd->origin.x = 0.000000\n"
              "<double> rd->origin.y = 0.000000\n"
              "<double> rd->origin.z = 0.000000\n"
              "<char>\t rd->params.justification = 'l'\n"
              "<char>\t rd->params.vjustification = 'b'\n"
              "<char>\t rd->params.proportional = ''\n"
              "<char>\t rd->params.mirror = 'n'\n"
              "<double> rd->params.height = 4.000000\n"
              "<double> rd->params.thickness = 1.000000\n"
              "<double> rd->params.slant = 0.000000\n"
              "<double> rd->params.width = 2.500000\n"
              "<double> rd->params.base_angle = 0.000000\n"
              "<double> rd->params.line_spacing = 1.500000\n"
              "<double> rd->params.inter_char_spacing = 0.000000\n"
              "<double> rd->orient[0][0] = 1.000000\n"
              "<double> rd->orient[0][1] = 0.000000\n"
              "<double> rd->orient[0][2] = 0.000000\n"
              "<double> rd->orient[1][0] = 0.000000\n"
              "<double> rd->orient[1][1] = 1.000000\n"
              "<double> rd->orient[1][2] = 0.000000\n"
              "<double> rd->orient[2][0] = 0.000000\n"
              "<double> rd->orient[2][1] = 0.000000\n"
              "<double> rd->orient[2][2] = 1.000000\n"
              "<int>\t rd->font_id = 0\n"
              "<char*>\t rd->font_name= ''\n"
              "---------------------- END ---------------------------\n");
    // Writing the zero mark as a character would put a NUL byte in the output, which is hard to
    // see in a failed comparison; hence a check of its own.
    EXPECT_EQ(out.find('\0'), std::string::npos);
    free_text(&t);
    // Printing a null text gives no output, not even the heading.
    EXPECT_EQ(capture_info([] { print_text(nullptr); }), "");
}
