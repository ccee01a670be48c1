// Kanji notes read as text records of Shift_JIS byte pairs: the byte pairs
// against the C library's own conversion, the record of a stand-in note
// field by field, notes too long for the values read, and notes whose
// characters have no height or width.
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/views/kanji_notes.h"
#include "nx_read/views/shift_jis.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "tests/nx_read/nx_read_fixture.h"

#include <iconv.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(ShiftJis, RowsAndCellsGiveTheirBytePairs)
{
    struct Case {
        int row, cell;
        int lead, trail;
    } cases[] = {
        {16, 1, 0x88, 0x9F},                         // first kanji: an even row
        {17, 1, 0x89, 0x40},                         // an odd row
        {1, 1, 0x81, 0x40},                          // ideographic space
        {1, 63, 0x81, 0x7E},                         // the last trail byte below the gap at 0x7F
        {1, 64, 0x81, 0x80},                         // and the first above it
        {2, 94, 0x81, 0xFC},  {62, 94, 0x9F, 0xFC},  // last row before the half-width kana
        {63, 1, 0xE0, 0x40},                         // first row after them
        {94, 94, 0xEF, 0xFC},
    };
    for (const Case &c : cases) {
        unsigned char b[2] = {0, 0};
        ASSERT_EQ(0, jis_to_shift_jis(c.row, c.cell, b)) << c.row << "-" << c.cell;
        EXPECT_EQ(c.lead, b[0]) << c.row << "-" << c.cell;
        EXPECT_EQ(c.trail, b[1]) << c.row << "-" << c.cell;
    }
    int outside[][2] = {{0, 1}, {95, 1}, {1, 0}, {1, 95}, {-1, -1}};
    for (auto &o : outside) {
        unsigned char b[2] = {7, 7};
        EXPECT_EQ(-1, jis_to_shift_jis(o[0], o[1], b)) << o[0] << "-" << o[1];
        EXPECT_EQ(7, b[0]);
        EXPECT_EQ(7, b[1]);
    }
}

// EUC-JP writes row and cell as 0xA0 + each: whatever the C library maps,
// its Shift_JIS must be ours.
TEST(ShiftJis, AgreesWithIconvOnEveryMappedCell)
{
    iconv_t cd = iconv_open("SHIFT_JIS", "EUC-JP");
    ASSERT_NE((iconv_t)-1, cd) << "the C library converts EUC-JP to SHIFT_JIS";
    int mapped = 0;
    for (int row = 1; row <= 94; row++)
        for (int cell = 1; cell <= 94; cell++) {
            char in[2] = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + cell)};
            char out[8] = {0};
            char *ip = in, *op = out;
            size_t il = sizeof in, ol = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &ip, &il, &op, &ol) == (size_t)-1)
                continue;  // an unassigned cell
            mapped++;
            unsigned char b[2] = {0, 0};
            ASSERT_EQ(0, jis_to_shift_jis(row, cell, b));
            ASSERT_EQ(2u, sizeof out - ol) << row << "-" << cell;
            EXPECT_EQ(static_cast<unsigned char>(out[0]), b[0]) << row << "-" << cell;
            EXPECT_EQ(static_cast<unsigned char>(out[1]), b[1]) << row << "-" << cell;
        }
    iconv_close(cd);
    EXPECT_EQ(6879, mapped) << "JIS X 0208 assigns 6879 characters";
}

class KanjiNotes : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("kanji.prt").c_str(), 1, &part));  // mm
    }
    // A note of the lines' codes (row x 100 + cell), closing 0 added.
    tag_t note(const std::vector<std::vector<int>> &lines, double height = 5, double width = 4, double spacing = 1)
    {
        std::vector<int> codes;
        for (const auto &l : lines) {
            codes.push_back(static_cast<int>(l.size()));
            codes.insert(codes.end(), l.begin(), l.end());
        }
        codes.push_back(0);
        double origin[3] = {10, 20, 0};  // mm
        tag_t n = NULL_TAG;
        EXPECT_EQ(0, uf5505(codes.data(), 0, 1, kAngle, origin, 0, height, width, spacing, &n));
        return n;
    }
    dimension2 *read(tag_t n, int rgb)
    {
        free_dimension2(&record_);
        gco_data entry = {};
        EXPECT_EQ(0, RD_kanji_note_UG(n, rgb, &entry));
        record_ = static_cast<dimension2 *>(entry.entity);
        return record_;
    }
    static std::vector<int> chars(const dim2_subtext *s)
    {
        if (s == nullptr || s->string == nullptr || s->string->gco_chars == nullptr)
            return {};
        return std::vector<int>(s->string->gco_chars, s->string->gco_chars + s->string->nchars);
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        NxReadTest::TearDown();
    }
    static constexpr double kAngle = 0.5;  // radians
    dimension2 *record_ = nullptr;
};

TEST_F(KanjiNotes, TwoLinesGiveOneBlockOfTwoSubTexts)
{
    tag_t n = note({{1601, 1701}, {101, 9494, 4801}}, 5, 4, 1);  // mm: height 5, width 4, spacing 1
    dimension2 *d = read(n, 0x123456);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(37, d->type);
    EXPECT_EQ(9, d->dim_type);
    EXPECT_EQ(-1, d->sub_type);
    ASSERT_EQ(1, d->ntext);
    const Gco_char_block2 *b = d->text[0];
    EXPECT_EQ(0, b->text_type);
    EXPECT_DOUBLE_EQ(10, b->origin[0]);             // mm
    EXPECT_DOUBLE_EQ(20 + 0.25 * 5, b->origin[1]);  // mm: a quarter of the height up
    EXPECT_DOUBLE_EQ(0, b->origin[2]);
    EXPECT_EQ('l', b->params.justification);
    EXPECT_EQ('b', b->params.vjustification);
    EXPECT_EQ('l', b->params.horiz_just);
    EXPECT_EQ('n', b->params.proportional);
    EXPECT_EQ('n', b->params.mirror);
    EXPECT_EQ('l', b->params.direction);
    EXPECT_NEAR(kAngle, b->params.base_angle, 1e-12);  // radians
    EXPECT_EQ(2, b->orientation_relative_to);
    EXPECT_EQ(1, b->text_orientation);
    ASSERT_EQ(2, b->nlines);
    ASSERT_EQ(2, b->nstxt);
    std::vector<std::vector<int>> want = {{0x88, 0x9F, 0x89, 0x40}, {0x81, 0x40, 0xEF, 0xFC, 0x98, 0x9F}};
    for (int k = 0; k < 2; k++) {
        const dim2_subtext *s = b->stxt[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(k + 1, s->nline);
        EXPECT_EQ(want[k], chars(s));
        const dim2_subtext_params &p = s->params;
        EXPECT_DOUBLE_EQ(5 / 1.25, p.height);  // mm: size factor 1
        EXPECT_DOUBLE_EQ(4 / 1.25, p.width);   // mm
        EXPECT_DOUBLE_EQ(0, p.slant);
        EXPECT_DOUBLE_EQ(1 * 1.25 / 4 + 1.25, p.line_spacing);          // spacing 1 mm over height 4 mm
        EXPECT_DOUBLE_EQ(1 * 1.25 / 3.2 + 1.25, p.inter_char_spacing);  // over width 3.2 mm
        EXPECT_EQ(0x123456, p.colour);
        EXPECT_EQ(-1, p.font_id);
        EXPECT_STREQ("KANJ", p.font_name);
        EXPECT_EQ(1, p.text_density);  // NX's code 0 is none of normal, heavy, thin
        EXPECT_DOUBLE_EQ(0, p.text_width);
    }
    EXPECT_EQ(0, d->ngraphics);
    EXPECT_EQ(0, d->nsymbols);
}

TEST_F(KanjiNotes, AColourWithoutPositiveRgbIsGreen)
{
    tag_t n = note({{1601}});
    struct Case {
        int rgb, want;
    } cases[] = {{0, 65280}, {-1, 65280}, {1, 1}, {0xFF0000, 0xFF0000}};
    for (const Case &c : cases) {
        dimension2 *d = read(n, c.rgb);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(c.want, d->text[0]->stxt[0]->params.colour) << c.rgb;
    }
}

// NX gives up to 1000 values; the record reads 700: a line that would run
// past them is refused, the lines before it kept.
TEST_F(KanjiNotes, ALineBeyondTheValuesReadIsRefusedWithAMessage)
{
    std::vector<int> long_line(690, 1601), next(20, 1701);
    tag_t n = note({long_line, next});
    dimension2 *d = read(n, 0);
    ASSERT_NE(nullptr, d);
    const Gco_char_block2 *b = d->text[0];
    ASSERT_EQ(1, b->nstxt);
    EXPECT_EQ(1, b->nlines);
    EXPECT_EQ(2 * 690, b->stxt[0]->string->nchars);
    EXPECT_TRUE(logged("line 2 holds 20 characters, more than the 700 values read")) << progress();

    // A line that ends exactly on the last value read is whole.
    std::vector<int> fits(699, 1601);
    d = read(note({fits}), 0);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(2 * 699, d->text[0]->stxt[0]->string->nchars);
}

// A note whose characters have no width (or height) gives finite spacing.
TEST_F(KanjiNotes, ACharacterWidthOrHeightOfZeroGivesNoDivision)
{
    struct Case {
        double text_size, aspect;  // mm, and width over height
        double want_height, want_width;
    } cases[] = {{0, 0.8, 0, 0}, {5, 0, 4, 0}};
    for (const Case &c : cases) {
        tag_t n = note({{1601}});
        int mpi[UF_DRF_MPI_COUNT] = {0};
        double mpr[UF_DRF_MPR_COUNT] = {0};
        char radius[UF_DRF_SYMBOL_BUFSIZE] = "", diameter[UF_DRF_SYMBOL_BUFSIZE] = "";
        ASSERT_EQ(0, UF_DRF_ask_object_preferences(n, mpi, mpr, radius, diameter));
        mpr[44] = c.text_size;
        mpr[45] = c.aspect;
        ASSERT_EQ(0, UF_DRF_set_object_preferences(n, mpi, mpr, radius, diameter));
        dimension2 *d = read(n, 0);
        ASSERT_NE(nullptr, d);
        const dim2_subtext_params &p = d->text[0]->stxt[0]->params;
        EXPECT_DOUBLE_EQ(c.want_height, p.height) << c.text_size;
        EXPECT_DOUBLE_EQ(c.want_width, p.width) << c.text_size;
        EXPECT_TRUE(std::isfinite(p.line_spacing)) << c.text_size;
        EXPECT_TRUE(std::isfinite(p.inter_char_spacing)) << c.text_size;
        EXPECT_EQ(c.want_height == 0 ? 1.25 : 1 * 1.25 / c.want_height + 1.25, p.line_spacing);
        EXPECT_DOUBLE_EQ(1.25, p.inter_char_spacing);
    }
}

// A note NX cannot give the codes of (a note of plain text) still gives a
// record, with the failure in the progress file.
TEST_F(KanjiNotes, ANoteWithoutCodesIsReportedAndStillGivesARecord)
{
    char line[] = "PLAIN";
    char *text[] = {line};
    double origin[3] = {0, 0, 0};
    tag_t n = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, text, origin, 0, &n));
    dimension2 *d = read(n, 0);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(9, d->dim_type);
    ASSERT_EQ(1, d->ntext);
    EXPECT_EQ(1, d->text[0]->nstxt);
    EXPECT_TRUE(chars(d->text[0]->stxt[0]).empty());
    EXPECT_TRUE(logged("ERROR : uf5506 - ")) << progress();
}

}  // namespace
