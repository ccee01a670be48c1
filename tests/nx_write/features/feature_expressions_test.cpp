// Feature parameters as expression strings in an NX part: plain numbers,
// names NX does not know, names an earlier feature uses, scaled and
// deleted expressions.
#include "tests/nx_write/features/csg_fixture.h"

#include "platform/nx_ugopen/uf.h"

namespace {

std::string take(char *text, bool nx_owned)
{
    std::string s = text ? text : "(null)";
    if (nx_owned)
        UF_free(text);
    else
        std::free(text);
    return s;
}

TEST_F(CsgWriterTest, ExpressionStringsForFeatures)
{
    // An earlier block made "len" at 20.0004 mm; its features hold it.
    char len[] = "len=20.0004", w[] = "5", h[] = "5";
    char *sizes[3] = {len, w, h};
    double corner[3] = {0, 0, 0};
    tag_t block = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
    const struct {
        const char *text;
        double value;
        const char *expected;
    } cases[] = {
        {nullptr, 12.5, "12.5"}, {nullptr, 1.0 / 3.0, "0.3333333333333333"}, {"", 2.0, "2"},
        {"12.5", 12.5, "12.5"},  // a formula alone, as the reader stores values          {"width=7.5", 7.5, "width=7.5"},  // NX makes it with the feature
        {"len=20", 20.0, "len"},  // in use, the same value within 0.001
        {"len=21", 21.0, "21"},   // in use, another value
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.expected, take(feature_exp_string_ug(c.text, c.value), false)) << (c.text ? c.text : "null");
    }

    // Twice 12.5 as an expression NX names.
    const std::string scaled = take(create_scaled_exp_ug("12.5", 12.5, 2.0), true);
    const size_t eq = scaled.find('=');
    ASSERT_NE(std::string::npos, eq) << scaled;
    EXPECT_EQ("(12.5)*2", scaled.substr(eq + 1));
    char *lhs = nullptr, *rhs = nullptr;
    tag_t exp = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_dissect_exp_string(scaled.c_str(), &lhs, &rhs, &exp));
    double value = 0;
    ASSERT_EQ(0, UF_MODL_ask_exp_tag_value(exp, &value));
    EXPECT_DOUBLE_EQ(25.0, value);  // mm
    UF_free(lhs);
    UF_free(rhs);

    // Deleting: the scaled one goes, a name NX does not know deletes nothing.
    EXPECT_EQ(0, delete_exp_string_ug(scaled.c_str()));
    EXPECT_EQ(0, UF_MODL_dissect_exp_string(scaled.c_str(), &lhs, &rhs, &exp));
    EXPECT_EQ(NULL_TAG, exp);
    UF_free(lhs);
    UF_free(rhs);
    EXPECT_EQ(0, delete_exp_string_ug("unknown=3"));
    EXPECT_EQ(0, delete_exp_string_ug(nullptr));
    EXPECT_EQ(0, delete_exp_string_ug("12.5"));
    // Nothing above was an NX failure.
    EXPECT_EQ(std::string::npos, progress().find("ERROR")) << progress();
}

}  // namespace
