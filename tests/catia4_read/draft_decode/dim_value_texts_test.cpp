// The value texts of older dimensions: values written without trailing
// zeros, with the comma of the drawing, in degrees, minutes and seconds
// (carrying a rounding up to 60), dual values between millimetres and
// inches; and the text lists of toleranced distances and of diameters with
// each tolerance's own sign.
#include "catia4_read/draft_decode/dim_value_texts.h"
#include "catia4_read/wire/read_pass.h"
#include "frame/log/translator_options.h"
#include "tests/support/cat/cat_model_dims.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class DimValueTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = translator_options;
        separator_ = cat_dim_setting;
        translator_options.units_factor = 1.0;
        translator_options.mvs = 0;
    }
    void TearDown() override
    {
        translator_options = saved_;
        cat_dim_setting = separator_;
    }
    static std::string text_of(int ityp, double v, int p, int role = 1)
    {
        int n = -1;
        char *t = nullptr;
        EXPECT_EQ(0, format_dim_value_catia(ityp, v, p, role, 1, &n, &t));
        std::string s(t ? t : "", size_t(n > 0 ? n : 0));
        int length_only = -1;
        EXPECT_EQ(0, format_dim_value_catia(ityp, v, p, role, 0, &length_only, nullptr));
        EXPECT_EQ(n, length_only);
        free(t);
        return s;
    }
    translator_option_state saved_;
    int separator_ = 0;
};

const std::string deg(1, char(239));

TEST_F(DimValueTextsTest, ValuesAreWrittenAsTheDrawingShowsThem)
{
    struct row {
        int ityp;
        double value;
        int precision, role;
        double units;  // millimetres per model unit
        std::string want;
    };
    const row rows[] = {
        {1, 12.50, 2, 1, 1, "12.5"},
        {1, 12.00, 2, 1, 1, "12"},
        {1, 0.125, 2, 1, 1, "0.12"},   // a half goes down
        {1, -0.125, 2, 1, 1, "0.12"},  // whichever its sign
        {1, 50, 2, 1, 1, "50"},
        {1, 1.0, 5, 2, 1, "0.03937"},  // the dual of 1 mm in inches
        {1, 1.0, 1, 2, 25.4, "25.4"},  // the dual of 1 inch in millimetres
        {4, 30, 1, 1, 1, "30" + deg},
        {4, 10, -3, 1, 1, "10" + deg + "0'0\""},
        {4, 30.5, -2, 1, 1, "30" + deg + "30'"},
        {4, 29.9999, -2, 1, 1, "30" + deg + "00'"},
        {4, 59.99999, -3, 1, 1, "60" + deg + "00'00\""},
    };
    for (const row &r : rows) {
        translator_options.units_factor = r.units;
        EXPECT_EQ(r.want, text_of(r.ityp, r.value, r.precision, r.role)) << r.value << " " << r.precision;
    }
    cat_dim_setting = 2;
    EXPECT_EQ("12,5", text_of(1, 12.5, 2));
}

struct listed {
    std::vector<int> lengths, kinds;
    std::string chars;
    int rc = -9;
};

listed list_of(const tmw_dim &d, int ityp, int detail, int covered)
{
    const tmw_bytes b = tmw_dim_data(d, TMW_AIX);
    listed out;
    int n = 0, *lengths = nullptr, *kinds = nullptr;
    float *positions = nullptr;
    char *chars = nullptr;
    out.rc = get_dim_text_list_catia(ityp, detail, covered, 1, int(b.size()), b.data(), &n, &lengths, &kinds,
                                     &positions, &chars);
    if (out.rc != 0)
        return out;
    int total = 0;
    for (int k = 0; k < n; ++k) {
        out.lengths.push_back(lengths[k]);
        out.kinds.push_back(kinds[k]);
        total += lengths[k];
    }
    out.chars.assign(chars, size_t(total));
    free(lengths), free(kinds), free(positions), free(chars);
    return out;
}

TEST_F(DimValueTextsTest, TolerancesKeepTheirOwnSign)
{
    struct row {
        const char *what;
        double upper, lower;
        std::vector<int> kinds;
        std::string chars;
    };
    const std::string pm(1, char(240));
    const row rows[] = {
        {"symmetric", 0.1, -0.1, {1, 4, 4}, "50" + pm + " 0.1"},
        {"upper and lower", 0.2, -0.1, {1, 2, 3}, "50+0.2-0.1"},
        {"both below", -0.1, -0.2, {1, 2, 3}, "50-0.1-0.2"},
        {"both above", 0.3, 0.1, {1, 2, 3}, "50+0.3+0.1"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        tmw_dim d;
        d.tolerance_mode = 1;
        d.upper = {r.upper};
        d.lower = {r.lower};
        d.positions = {25};
        const listed l = list_of(d, 1, 0, 2);
        ASSERT_EQ(0, l.rc);
        EXPECT_EQ(r.kinds, l.kinds);
        EXPECT_EQ(r.chars, l.chars);
    }
    // A diameter of 20 (kind detail 1): two blanks, its value, its sign.
    tmw_dim dia;
    dia.subtype = 81;
    dia.values = {20};
    dia.precision = 1;
    const listed l = list_of(dia, 5, 1, 0);
    ASSERT_EQ(0, l.rc);
    EXPECT_EQ((std::vector<int>{1, 51}), l.kinds);
    EXPECT_EQ((std::vector<int>{4, 1}), l.lengths);
    EXPECT_EQ("  20" + std::string(1, char(245)), l.chars);
    // Kinds without value texts are refused.
    EXPECT_EQ(-2, list_of(dia, 2, 0, 0).rc);
}

}  // namespace
