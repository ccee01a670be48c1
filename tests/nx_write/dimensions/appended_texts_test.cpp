// Appended texts attached to an NX dimension: which site each text goes
// to and in which order the sites are given, lines by position, stacked
// texts, the ten-line limit and the lettering taken from each dimension's
// own first appended text. Lengths are millimetres.
#include "tests/nx_write/dimensions/appended_fixture.h"
#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "nx_write/dimensions/appended_texts.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"

#include <string>
#include <vector>

namespace {

// One site as NX holds it, its lines without lettering codes.
struct site {
    int location;
    std::vector<std::string> lines;
};

std::string without_codes(const std::string &line)
{
    std::string out;
    for (size_t i = 0; i < line.size(); i++) {
        if (line[i] == '<' && i + 1 < line.size() && line[i + 1] != 'T') {
            size_t end = line.find('>', i);
            if (end != std::string::npos) {
                i = end;
                continue;
            }
        }
        out += line[i];
    }
    return out;
}

class AppendedTextsTest : public DimWriterTest {
protected:
    tag_t dimension()
    {
        const double at[3] = {15, 10, 0};
        tag_t dim = horizontal_line_dim(30, at);
        EXPECT_NE(NULL_TAG, dim);
        return dim;
    }
    // The sites NX holds, by location (the order they were given in is
    // the writer's trace).
    std::vector<site> sites_of(tag_t dim)
    {
        int n = 0;
        UF_DRF_appended_text_t *got = nullptr;
        EXPECT_EQ(0, UF_DRF_ask_appended_text(dim, &n, &got));
        std::vector<site> out;
        for (int i = 0; i < n; i++) {
            site s{got[i].location, {}};
            for (int k = 0; k < got[i].num_lines; k++)
                s.lines.push_back(without_codes(got[i].text[k]));
            out.push_back(s);
        }
        UF_DRF_free_appended_text(n, got);
        return out;
    }
};

// Each text goes to its site; the sites NX is handed come in the order
// they first receive text; limits never go.
TEST_F(AppendedTextsTest, TextsGoToTheirSites)
{
    struct Case {
        const char *name;
        std::vector<Gco_char_block2 *> blocks;
        std::vector<site> sites;  // by location
    };
    std::vector<Case> cases;
    cases.push_back({"a suffix alone", {app_block(5, {{"TYP", 30, 5}})}, {{1, {"TYP"}}}});
    cases.push_back({"below, prefix, suffix",
                     {app_block(10, {{"EQ SP", 10, -5}}), app_block(4, {{"2X", 2, 5}}), app_block(5, {{"TYP", 30, 5}})},
                     {{0, {"2X"}}, {1, {"TYP"}}, {3, {"EQ SP"}}}});
    cases.push_back(
        {"two absolute sub-texts at one height", {app_block(5, {{"4", 30, 5}, {"HOLES", 35, 5}})}, {{1, {"4HOLES"}}}});
    cases.push_back(
        {"the second sub-text a line lower", {app_block(5, {{"4", 30, 5}, {"HOLES", 30, 0}})}, {{1, {"4", "HOLES"}}}});
    cases.push_back(
        {"a relative second sub-text", {app_block(5, {{"4", 30, 5}, {"HOLES", 35, 5, 0}})}, {{1, {"4", "HOLES"}}}});
    cases.push_back({"an upper limit is never attached", {app_block(22, {{"30.1", 30, 7}})}, {}});
    cases.push_back({"above text", {app_block(9, {{"MAX", 10, 12}})}, {{2, {"MAX"}}}});
    for (Case &k : cases) {
        SCOPED_TRACE(k.name);
        tag_t dim = dimension();
        owned_dim2 d{around_value(k.blocks)};
        EXPECT_EQ(0, set_appended_text_ug(dim, d.d));
        std::vector<site> got = sites_of(dim);
        ASSERT_EQ(k.sites.size(), got.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(k.sites[i].location, got[i].location);
            EXPECT_EQ(k.sites[i].lines, got[i].lines);
        }
    }
}

// The order handed to NX, read from the writer's trace.
TEST_F(AppendedTextsTest, SitesAreGivenInTheOrderTheyFirstReceiveText)
{
    nx_writer.debug = 1;
    g_run_log.progress_debug_enabled = 1;
    tag_t dim = dimension();
    owned_dim2 d{around_value(
        {app_block(10, {{"EQ SP", 10, -5}}), app_block(4, {{"2X", 2, 5}}), app_block(5, {{"TYP", 30, 5}})})};
    EXPECT_EQ(0, set_appended_text_ug(dim, d.d));
    nx_writer.debug = 0;
    std::string log = progress();
    for (const char *want : {"<INFO> - num_app_texts = 3\n", "<INFO> - below = 0, num_below_texts = 1\n",
                             "<INFO> - before = 1, num_before_texts = 1\n", "<INFO> - after = 2, num_after_texts = 1\n",
                             "<INFO> - above = -1, num_above_texts = 0\n"})
        EXPECT_NE(std::string::npos, log.find(want)) << want << log;
}

// An upper sub-text followed by a lower one stacks them; eleven lines in
// one site keep ten and warn.
TEST_F(AppendedTextsTest, StackedTextsAndTheTenLineLimit)
{
    tag_t dim = dimension();
    owned_dim2 stacked{around_value({app_block(5, {{"+0.1", 30, 7, 2}, {"-0.2", 30, 4, 3}})})};
    EXPECT_EQ(0, set_appended_text_ug(dim, stacked.d));
    std::vector<site> got = sites_of(dim);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ((std::vector<std::string>{"<T+0.1!-0.2>"}), got[0].lines);

    g_run_log.progress_warnings_enabled = 1;
    std::vector<app_sub> eleven;
    for (int i = 0; i < 11; i++)
        eleven.push_back({"L" + std::to_string(i), 30, 5 - 5.0 * i});
    tag_t tall = dimension();
    owned_dim2 d{around_value({app_block(7, eleven)})};
    progress();
    EXPECT_EQ(0, set_appended_text_ug(tall, d.d));
    got = sites_of(tall);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(10u, got[0].lines.size());
    EXPECT_EQ("L9", got[0].lines.back());
    EXPECT_NE(std::string::npos, progress().find("Warning TEXT ignored - for associative Dimension\n"));
}

// Every dimension takes its appended-text lettering from its own first
// appended text: size, aspect ratio, gap factor (the character spacing /
// 1.333) and line spacing / 1.5.
TEST_F(AppendedTextsTest, EachDimensionTakesItsOwnLettering)
{
    struct Case {
        double height, width;
    } cases[] = {{3.5, 2.45}, {5, 4}};
    for (const Case &k : cases) {
        tag_t dim = dimension();
        owned_dim2 d{around_value({app_block(5, {{"TYP", 30, 5, 1, 0, k.height}})})};
        d.d->text[1]->stxt[0]->params.width = k.width;
        EXPECT_EQ(0, set_appended_text_ug(dim, d.d));
        int mpi[100];
        double mpr[70];
        char radius[27], diameter[27];
        ASSERT_EQ(0, UF_DRF_ask_object_preferences(dim, mpi, mpr, radius, diameter));
        EXPECT_NEAR(k.height, mpr[40], 1e-12) << k.height;
        EXPECT_NEAR(k.width / k.height, mpr[41], 1e-12);
        EXPECT_NEAR(1.333 / 1.333, mpr[42], 1e-12);
        EXPECT_NEAR(1.5 / 1.5, mpr[43], 1e-12);
    }
}

}  // namespace
