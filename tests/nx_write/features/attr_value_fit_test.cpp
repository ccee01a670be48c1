// Title-block values fitted to their attribute's maximum length: cosmetic
// controls, font changes to the font in effect and fonts of numeric fields
// go before anything is cut; a cut never leaves half a control; document
// numbers lose their blanks and, with an equipment id, are never cut.
#include "nx_write/features/attr_value_fit.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "tests/nx_write/progress_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Each test gets its own temporary log file, so a line found by progress() was written by that
// test and not by an earlier one.
class AttrValueFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        set_default_translator_options();
        log_ = tmpfile();
        g_run_log.progress_file = log_;
    }
    void TearDown() override
    {
        // The global pointer is cleared before the file is closed, so no later log call can write
        // to a closed stream.
        g_run_log.progress_file = nullptr;
        fclose(log_);
        // The options are global as well: without this, the equipment id set in one test would
        // still hold in the next and document numbers would no longer be cut.
        set_default_translator_options();
    }
    std::string progress() { return captured_progress(log_); }
    FILE *log_ = nullptr;
};

TEST_F(AttrValueFit, ValuesFitStageByStage)
{
    // A null logged means the log is not checked, not that it must stay empty. In the first row 14
    // characters have to fit 8: dropping both font controls leaves the 6 of 12.5MM, so nothing is
    // cut.
    struct Case {
        const char *title, *value;
        int max_len, chop;
        const char *want;
        int result;  // -1: any nonzero
        const char *logged;
    } cases[] = {
        {"ZV_CDF_TITLE1", "<F1>12.5<F2>MM", 8, 1, "12.5MM", 0, nullptr},
        {"ZV_CDF_TITLE1", "<F3>AB", 5, 1, "<F>AB", 1, nullptr},
        {"ZV_CDF_TITLE1", "<C1><C2>X", 4, 1, "X", -1, nullptr},
        {"ZV_CDF_TITLE1", "<F1>A<F1>B", 9, 1, "<F1>AB", 0, nullptr},
        {"ZV_CDF_TITLE1", "AB<F1><C2>", 3, 1, "AB", 1, nullptr},
        {"ZV_CDF_TITLE1", "short", 8, 1, "short", 0, nullptr},
        // The cut falls inside <F5>, which goes whole.
        {"ZV_CDF_TITLE1", "<F1>ABCDEFGHIJ<F5>KL", 16, 1, "<F1>ABCDEFGHIJ", 0, "control chars at string end removed"},
        {"ZV_CDF_TITLE1", "<F1>ABCDEFGHIJ<F5>KL", 16, 0, "<F1>ABCDEFGHIJ<F5>KL", 0, nullptr},
        // Without controls: trailing blanks go, and the value is still
        // reported as cut.
        {"ZV_CDF_TITLE1", "ABCDEF  ", 6, 1, "ABCDEF", 0, "string chopped 'ABCDEF' for attribute 'ZV_CDF_TITLE1'"},
        {"ZV_CDF_TITLE1", "ABCDEFGH", 4, 1, "ABCD", 0, "string too long - 'ABCDEFGH', len = 8, max_len = 4"},
        {"ZV_CDF_TITLE1", "ABCDEFGH", 4, 0, "ABCDEFGH", 0, nullptr},
        {"ZV_CDF_DOC_NUMBER", "A 123 456", 7, 1, "A123456", 0, "space chars removed from attr 'ZV_CDF_DOC_NUMBER'"},
        {"ZV_CDF_DOC_NUMBER", "A 1234 5678", 7, 1, "A123456", 0, "string chopped 'A123456'"},
    };
    for (const Case &c : cases) {
        // The call edits the string in place, so each row works on a copy.
        std::string value = c.value;
        const int r = fit_attr_value_length(c.title, &value, c.max_len, c.chop);
        if (c.result < 0) {
            EXPECT_NE(0, r) << c.value;
        } else {
            EXPECT_EQ(c.result, r) << c.value;
        }
        EXPECT_EQ(c.want, value) << c.value;
        // The log is not cleared between rows, so a new row proves something only with a text that
        // no earlier row logs.
        if (c.logged) {
            EXPECT_NE(std::string::npos, progress().find(c.logged)) << c.value << "\n" << progress();
        }
    }
}

TEST_F(AttrValueFit, AnEquipmentIdKeepsDocumentNumbersWhole)
{
    snprintf(translator_options.equip_id, sizeof translator_options.equip_id, "%s", "ab");
    std::string value = "A1234567";
    EXPECT_EQ(0, fit_attr_value_length("ZV_CDF_DOC_NUMBER", &value, 6, 1));
    EXPECT_EQ("A1234567", value);
    // 11 characters with blanks and 8 without, still over the limit of 6 although chop is 1.
    value = "A 12 34 567";
    EXPECT_EQ(0, fit_attr_value_length("ZV_CDF_DOC_NUMBER", &value, 6, 1));
    EXPECT_EQ("A1234567", value) << "blanks go, the number stays";
    // Checked before the title below is cut, since that cut may log such a line itself.
    EXPECT_EQ(std::string::npos, progress().find("string chopped"));
    // Other titles are cut as ever.
    value = "A1234567";
    fit_attr_value_length("ZV_CDF_TITLE1", &value, 6, 1);
    EXPECT_EQ("A12345", value);
}

TEST_F(AttrValueFit, FontControlsOfNumericFieldsMayGo)
{
    // pos is where the text after the leading font control starts, 4 for <F1>. Rows expecting 1
    // leave it unchecked.
    struct Case {
        const char *text;
        int required;
        size_t pos;
    } cases[] = {{"<F1>12.5<F>MM", 0, 4}, {"<F>MM", 1, 0},    {"<C1>X", 1, 0}, {"<F1>", 0, 4},
                 {"<F1>(3) <F2>", 0, 4},  {"<F1><F2>", 1, 0}, {"<F1", 1, 0},   {"<F2>1,5-2/3:4 x", 1, 0}};
    for (const Case &c : cases) {
        // Set back for each row, so a 4 left by an earlier one cannot pass.
        size_t pos = 0;
        EXPECT_EQ(c.required, font_change_is_required(c.text, &pos)) << c.text;
        if (!c.required) {
            EXPECT_EQ(c.pos, pos) << c.text;
        }
    }
    std::string out;
    // Only <F1> keeps its number; <F2> and <F3> both become <F>, and the 1 reports the change.
    EXPECT_EQ(1, consolidate_font_changes("<F2>A<F3>B<F1>C", &out));
    EXPECT_EQ("<F>A<F>B<F1>C", out);
    // With nothing to change the result is 0, yet out is still written: it held the previous text
    // until this call.
    EXPECT_EQ(0, consolidate_font_changes("<F1>A<F>B", &out));
    EXPECT_EQ("<F1>A<F>B", out);
}

}  // namespace
