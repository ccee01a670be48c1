// The texts of an associative dimension before NX makes it: the site code
// its appended texts ask for, the warnings for texts that site cannot
// carry, the rows they are written into, and the appended-text lettering
// set for the dimension and then taken back. Lengths are millimetres.
#include "tests/nx_write/dimensions/appended_fixture.h"
#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "nx_write/dimensions/assoc_dim_texts.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const int ASSOC_TEXT_ROWS = 10;

struct drafting_prefs_copy {
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
};

drafting_prefs_copy part_drafting_prefs()
{
    drafting_prefs_copy p;
    EXPECT_EQ(0, UF_DRF_ask_preferences(p.mpi, p.mpr, p.radius, p.diameter));
    return p;
}

int occurrences_in_texts(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct built_texts {
    int rc, rows_used, code;
    std::vector<std::string> rows;
    double origin[2];
};

built_texts build_texts(const dimension2 *d)
{
    built_texts b;
    static char rows[ASSOC_TEXT_ROWS][TEXT_ROW_BUFSIZE];
    std::memset(rows, 0, sizeof rows);
    b.rc = build_assoc_dim_texts_ug(d, ASSOC_TEXT_ROWS, &b.rows_used, &b.code, rows, b.origin);
    for (int r = 0; r < b.rows_used && r < ASSOC_TEXT_ROWS; r++)
        b.rows.push_back(rows[r]);
    restore_assoc_dim_text_prefs_ug();
    return b;
}

class AssocDimTextsTest : public DimWriterTest {};

// The site code from the counts of texts before, after, above and below
// the value, and the warning for each text the code cannot carry (the
// text is still written).
TEST_F(AssocDimTextsTest, SiteCodeAndMisfitWarnings)
{
    struct Case {
        const char *name;
        std::vector<std::pair<int, double>> texts;  // type, y (x 30 right, 0 left)
        int code;
        std::vector<std::string> warnings;
    } cases[] = {
        {"suffix alone", {{5, 5}}, 2, {}},
        {"prefix and suffix", {{4, 5}, {5, 5}}, 5, {}},
        {"prefix and below", {{4, 5}, {10, 0}}, 6, {}},
        {"dual prefix and below",
         {{16, 5}, {10, 0}},
         6,
         {"Warning DUAL_BEFORE TEXT ignored -for associative Dimension"}},
        {"above alone", {{9, 10}}, 3, {}},
        {"above and below", {{9, 10}, {10, 0}}, 6, {}},
        {"below alone", {{10, 0}}, 1, {}},
        {"prefix alone", {{4, 5}}, 4, {}},
        {"insert", {{5, 5}, {8, 5}}, 2, {"Warning INSERT TEXT ignored - for associative Dimension"}},
        {"suffix under above",
         {{9, 10}, {9, 12}, {5, 5}},
         3,
         {"Warning AFTER/SUFFIX TEXT ignored - for associative Dimension"}},
        {"limits count as after", {{22, 7}, {23, 3}}, 2, {}},
        {"none", {}, 0, {}},
    };
    for (const Case &c : cases) {
        std::vector<Gco_char_block2 *> blocks;
        for (auto [type, y] : c.texts)
            blocks.push_back(app_block(type, {{"T", type == 4 || type == 16 ? 0.0 : 30.0, y}}));
        owned_dim2 d{around_value(blocks)};
        size_t before = progress().size();
        built_texts b = build_texts(d.d);
        EXPECT_EQ(0, b.rc) << c.name;
        EXPECT_EQ(c.code, b.code) << c.name;
        std::string log = progress().substr(before);
        EXPECT_EQ((int)c.warnings.size(), occurrences_in_texts(log, "TEXT ignored")) << c.name << log;
        for (const std::string &w : c.warnings)
            EXPECT_NE(std::string::npos, log.find(w)) << c.name << log;
        // Every text is written, the value too.
        EXPECT_EQ((int)c.texts.size() + 1, (int)b.rows.size()) << c.name;
    }
}

// Rows: each text a row of its own, two prefixes in a row sharing one,
// a line more than a line pitch lower a new row, and ten rows at most.
TEST_F(AssocDimTextsTest, RowsByTextAndLine)
{
    owned_dim2 two{
        around_value({app_block(4, {{"A", 0, 5}}), app_block(4, {{"B", 2, 5}}), app_block(5, {{"C", 30, 5}})})};
    built_texts b = build_texts(two.d);
    ASSERT_EQ(3u, b.rows.size());
    EXPECT_EQ(1, occurrences_in_texts(b.rows[1], "A"));
    EXPECT_EQ(1, occurrences_in_texts(b.rows[1], "B"));

    // 3.5 high, line spacing 1.5: a pitch of 5.25.
    owned_dim2 lines{around_value({app_block(5, {{"UP", 30, 5}, {"ON", 34, 5}, {"DOWN", 30, -1}})})};
    b = build_texts(lines.d);
    ASSERT_EQ(3u, b.rows.size());
    EXPECT_NE(std::string::npos, b.rows[1].find("UP"));
    EXPECT_NE(std::string::npos, b.rows[1].find("ON"));
    EXPECT_NE(std::string::npos, b.rows[2].find("DOWN"));
    EXPECT_DOUBLE_EQ(-1, b.origin[1]);  // the origin of the last row started

    std::vector<app_sub> eleven;
    for (int k = 0; k < 11; k++)
        eleven.push_back({"L" + std::to_string(k), 30, -6.0 * k});
    owned_dim2 many{around_value({app_block(5, eleven)})};
    size_t before = progress().size();
    b = build_texts(many.d);
    EXPECT_EQ(0, b.rc);
    EXPECT_EQ(ASSOC_TEXT_ROWS, b.rows_used);
    EXPECT_EQ(1, occurrences_in_texts(progress().substr(before), "Warning TEXT ignored - for associative Dimension"));
}

// Inclined text starts a row by the distance across its baseline: texts
// along the baseline share a row whatever their distance, one a pitch
// across starts a new one; a text of no height keeps its baseline.
TEST_F(AssocDimTextsTest, InclinedRowsMeasureAcrossTheBaseline)
{
    struct Case {
        const char *name;
        double angle, along, across, height;
        size_t rows;
    } cases[] = {
        {"30 degrees, along", M_PI / 6, 40, 0, 3.5, 2},        {"30 degrees, across", M_PI / 6, 0, 8, 3.5, 3},
        {"80 degrees, along", 80 * M_PI / 180, 40, 0, 3.5, 2}, {"80 degrees, across", 80 * M_PI / 180, 2, 8, 3.5, 3},
        {"no height, along", M_PI / 6, 40, 0, 0, 2},
    };
    for (const Case &c : cases) {
        double ca = std::cos(c.angle), sa = std::sin(c.angle);
        // The suffix starts 20 along the value's baseline; its second
        // sub-text lies `along` further and `across` off it.
        double x0 = 10 + 20 * ca, y0 = 5 + 20 * sa;
        double x1 = x0 + c.along * ca - c.across * sa, y1 = y0 + c.along * sa + c.across * ca;
        Gco_char_block2 *suffix = app_block(5, {{"A", x0, y0, 1, 1, c.height}, {"B", x1, y1, 1, 1, c.height}}, c.angle);
        owned_dim2 d{valued_dimension2(25.4)};
        add_block(d.d, app_block(1, {{"25.4", 10, 5}}, c.angle));
        add_block(d.d, suffix);
        built_texts b = build_texts(d.d);
        EXPECT_EQ(c.rows, b.rows.size()) << c.name;
    }
}

// The appended-text lettering comes from the first appended text once:
// size, aspect ratio, gap factor (character spacing / 1.333) and line
// spacing (/ 1.5); the part's own preferences come back afterwards.
TEST_F(AssocDimTextsTest, LetteringIsSetForTheDimensionAndTakenBack)
{
    drafting_prefs_copy before = part_drafting_prefs();
    Gco_char_block2 *big = app_block(5, {{"TYP", 30, 5, 1, 0, 5.0}});
    big->stxt[0]->params.inter_char_spacing = 2.0;
    big->stxt[0]->params.line_spacing = 1.8;
    owned_dim2 d{around_value({big, app_block(9, {{"X", 10, 12, 1, 0, 7.0}})})};
    static char rows[ASSOC_TEXT_ROWS][TEXT_ROW_BUFSIZE];
    int used = 0, code = 0;
    double origin[2];
    ASSERT_EQ(0, build_assoc_dim_texts_ug(d.d, ASSOC_TEXT_ROWS, &used, &code, rows, origin));
    drafting_prefs_copy during = part_drafting_prefs();
    EXPECT_NEAR(5.0, during.mpr[40], 1e-12);  // mm
    EXPECT_NEAR(0.7, during.mpr[41], 1e-12);  // width 3.5 / height 5
    EXPECT_NEAR(2.0 / 1.333, during.mpr[42], 1e-12);
    EXPECT_NEAR(1.2, during.mpr[43], 1e-12);
    restore_assoc_dim_text_prefs_ug();
    drafting_prefs_copy after = part_drafting_prefs();
    for (int k = 40; k < 44; k++)
        EXPECT_EQ(before.mpr[k], after.mpr[k]) << k;
    restore_assoc_dim_text_prefs_ug();  // twice is harmless
}

}  // namespace
