// The texts around a dimension value put in order for NX's appended text
// sites: prefixes and suffixes far from the value, sub-texts sharing a
// line, and the texts reclassified by place and merged by side. Lengths
// are millimetres of the drawing.
#include "tests/nx_write/core/session/writer_fixture.h"
#include "tests/nx_write/dimensions/appended_fixture.h"

#include "nx_write/dimensions/appended_prep.h"

#include <string>
#include <vector>

namespace {

std::string chars_of(const Gco_char_block2 *b)
{
    std::string s;
    for (int i = 0; i < b->nstxt; i++)
        for (int k = 0; k < b->stxt[i]->string->nchars; k++)
            s += (char)b->stxt[i]->string->gco_chars[k];
    return s;
}

std::vector<int> types_of(const dimension2 *d)
{
    std::vector<int> t;
    for (int i = 0; i < d->ntext; i++)
        t.push_back(d->text[i]->text_type);
    return t;
}

class AppendedPrepTest : public WriterTest {};

// Prefixes and suffixes more than a text height from the value (across
// the text's direction) become above and below texts; nearer ones stay.
TEST_F(AppendedPrepTest, FarPrefixesAndSuffixesMoveAboveAndBelow)
{
    struct Case {
        const char *name;
        int type;
        double x, y;
        bool vertical;
        int want;
    } cases[] = {
        {"prefix 1.5 heights above", 4, 2, 5 + 1.5 * 3.5, false, 9},
        {"prefix 0.9 heights above", 4, 2, 5 + 0.9 * 3.5, false, 4},
        {"before text far above", 6, 2, 20, false, 9},
        {"suffix 1.5 heights below", 5, 30, 5 - 1.5 * 3.5, false, 10},
        {"after text on the line", 7, 30, 5, false, 7},
        {"vertical: prefix far across in x", 4, 5 - 1.5 * 3.5, 2, true, 9},
        {"vertical: prefix far along in y only", 4, 5, 40, true, 4},
        {"above text stays", 9, 10, 30, false, 9},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        owned_dim2 d{around_value({app_block(k.type, {{"2X", k.x, k.y}}, k.vertical ? 1.570796 : 0)}, k.vertical)};
        EXPECT_EQ(0, prepare_appended_texts(d.d));
        EXPECT_EQ(k.want, d.d->text[1]->text_type);
    }
}

// Sub-texts of an appended text on one line take one line number: a
// suffix of three sub-texts, the second on the first's line but numbered
// 2, gets 1, 1, 2 and two lines, and the multi-line warning once.
TEST_F(AppendedPrepTest, SubTextsOnOneLineShareItsNumber)
{
    g_run_log.progress_warnings_enabled = 1;
    owned_dim2 d{around_value({app_block(5, {{"TYP", 30, 5, 1, 1}, {"2", 40, 5, 1, 2}, {"PL", 30, 1, 1, 3}})})};
    EXPECT_EQ(1, prepare_appended_texts(d.d));
    const Gco_char_block2 *b = d.d->text[1];
    EXPECT_EQ(5, b->text_type);
    EXPECT_EQ(2, b->nlines);
    EXPECT_EQ((std::vector<int>{1, 1, 2}), (std::vector<int>{b->stxt[0]->nline, b->stxt[1]->nline, b->stxt[2]->nline}));
    std::string log = progress();
    size_t at = log.find("multi-line appended text - check in UG");
    EXPECT_NE(std::string::npos, at) << log;
    EXPECT_EQ(std::string::npos, log.find("multi-line appended text", at + 1)) << log;

    // Lines already apart keep their numbers and give 0.
    owned_dim2 apart{around_value({app_block(5, {{"TYP", 30, 5, 1, 1}, {"PL", 30, 1, 1, 2}})})};
    EXPECT_EQ(0, prepare_appended_texts(apart.d));
    EXPECT_EQ(2, apart.d->text[1]->stxt[1]->nline);

    // Inclined text is left as it is.
    owned_dim2 inclined{around_value({app_block(4, {{"2X", 2, 30}})})};
    inclined.d->text[0]->params.base_angle = 0.5;
    EXPECT_EQ(0, prepare_appended_texts(inclined.d));
    EXPECT_EQ(4, inclined.d->text[1]->text_type);
}

// Texts are reclassified by their place around the value, and the texts of
// one side are merged into one block, the leftmost first.
TEST_F(AppendedPrepTest, TextsRegroupBySide)
{
    struct Case {
        const char *name;
        std::vector<Gco_char_block2 *> blocks;
        int tolerance_type;
        bool two_line_value;
        std::vector<int> types;  // after the value block
        std::vector<std::string> texts;
    };
    std::vector<Case> cases;
    cases.push_back({"two before texts merge, the one at x 5 first",
                     {app_block(4, {{"A", 8, 5}}), app_block(4, {{"B", 5, 5}})},
                     1,
                     false,
                     {6},
                     {"BA"}});
    cases.push_back({"character 131 left of the value is a fake text",
                     {app_block(4, {{std::string(1, (char)131), 2, 5}}), app_block(4, {{"2X", 1, 5}})},
                     1,
                     false,
                     {11, 6},
                     {std::string(1, (char)131), "2X"}});
    cases.push_back(
        {"a suffix right of the value is an after text", {app_block(5, {{"TYP", 30, 5}})}, 1, false, {7}, {"TYP"}});
    cases.push_back(
        {"a text well below is a below text", {app_block(7, {{"EQ SP", 10, -2}})}, 1, false, {10}, {"EQ SP"}});
    cases.push_back({"an upper text 1.2 heights up counts on the line",
                     {app_block(9, {{"MAX", 30, 5 + 1.2 * 3.5, 2}})},
                     1,
                     false,
                     {7},
                     {"MAX"}});
    cases.push_back(
        {"the same text not upper stays", {app_block(9, {{"MAX", 30, 5 + 1.2 * 3.5}})}, 1, false, {9}, {"MAX"}});
    cases.push_back({"tolerances and limits keep their types",
                     {app_block(2, {{"+0.1", 30, 5}}), app_block(3, {{"-0.1", 30, 2}}), app_block(22, {{"L", 1, 5}}),
                      app_block(23, {{"U", 30, -9}})},
                     1,
                     false,
                     {2, 3, 22, 23},
                     {"+0.1", "-0.1", "L", "U"}});
    cases.push_back({"limits on two lines widen and lower the value's band",
                     {app_block(5, {{"TYP", 30, 5 - 1.2 * 3.5}})},
                     3,
                     true,
                     {7},
                     {"TYP"}});
    cases.push_back({"a single-line value keeps the narrow band: below",
                     {app_block(5, {{"TYP", 30, 5 - 1.2 * 3.5}})},
                     3,
                     false,
                     {10},
                     {"TYP"}});
    cases.push_back({"three below texts at one height merge left to right",
                     {app_block(10, {{"B", 20, -5}}), app_block(10, {{"A", 5, -5}}), app_block(10, {{"C", 40, -5}})},
                     1,
                     false,
                     {10},
                     {"ABC"}});
    for (Case &k : cases) {
        SCOPED_TRACE(k.name);
        owned_dim2 d{around_value(k.blocks)};
        if (k.two_line_value) {
            dim2_subtext *lower = make_subtext("25.3");
            lower->origin = {10, 5 - 3.5};
            add_subtext(d.d->text[0], lower);
        }
        d.d->appearance->first_value->tolerance_type = k.tolerance_type;
        EXPECT_EQ(0, regroup_appended_texts(d.d));
        std::vector<int> types = types_of(d.d);
        ASSERT_FALSE(types.empty());
        EXPECT_EQ(1, types[0]);
        EXPECT_EQ(k.types, std::vector<int>(types.begin() + 1, types.end()));
        std::vector<std::string> texts;
        for (int i = 1; i < d.d->ntext; i++)
            texts.push_back(chars_of(d.d->text[i]));
        EXPECT_EQ(k.texts, texts);
    }
    // No value text, or a single block: nothing changes.
    owned_dim2 lone{valued_dimension2(1)};
    add_block(lone.d, app_block(4, {{"2X", 2, 5}}));
    add_block(lone.d, app_block(4, {{"3X", 1, 5}}));
    EXPECT_EQ(0, regroup_appended_texts(lone.d));
    EXPECT_EQ((std::vector<int>{4, 4}), types_of(lone.d));
}

}  // namespace
