// Title-block sequence values split into revision, status and sequence, and
// dates rewritten as year-month-day with the signer's name split off; the
// year 1900 stays 1900, a month NX cannot name aborts the conversion, and
// long values are read within their fields.
#include "nx_write/features/attr_sequence_date.h"

#include "frame/log/run_log.h"
#include "tests/nx_write/progress_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class AttrSequenceDate : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_run_log_state();
        log_ = tmpfile();
        g_run_log.progress_file = log_;
    }
    void TearDown() override
    {
        g_run_log.progress_file = nullptr;
        fclose(log_);
    }
    std::string progress() { return captured_progress(log_); }
    FILE *log_ = nullptr;
};

TEST_F(AttrSequenceDate, SequenceValuesSplitIntoTheirParts)
{
    struct Case {
        const char *value;
        int code;
        std::vector<attr_entry> entries;
    } cases[] = {
        {"rev b released 03", 0, {{"ZV_CDF_REVISION", "B"}, {"ZV_CDF_STATUS", "RELEASED"}, {"ZV_CDF_SEQUENCE", "03"}}},
        {"REV.C,WORKING,7", 0, {{"ZV_CDF_REVISION", "C"}, {"ZV_CDF_STATUS", "WORKING"}, {"ZV_CDF_SEQUENCE", "7"}}},
        {"Rev A 12", 2, {{"ZV_CDF_REVISION", "A"}, {"ZV_CDF_SEQUENCE", "12"}}},
        // No "REV": the other two parts stand, the code says what is missing.
        {"request 4", 3, {{"ZV_CDF_STATUS", "REQUEST"}, {"ZV_CDF_SEQUENCE", "4"}}},
        {"rev d released", 1, {{"ZV_CDF_REVISION", "D"}, {"ZV_CDF_STATUS", "RELEASED"}}},
        {"", 3, {}},
        // Read within its 31 characters: "REV" lies beyond them.
        {"released 05                              rev e",
         3,
         {{"ZV_CDF_STATUS", "RELEASED"}, {"ZV_CDF_SEQUENCE", "05"}}},
    };
    for (const Case &c : cases) {
        std::string revision, sequence, status;
        EXPECT_EQ(c.code, split_sequence_value(c.value, &revision, &sequence, &status)) << c.value;
        std::vector<attr_entry> entries;
        EXPECT_EQ((int)c.entries.size(), split_sequence_attr(c.value, &entries)) << c.value;
        EXPECT_EQ(c.entries, entries) << c.value;
    }
    EXPECT_NE(std::string::npos, progress().find("<ERROR> - Error - no STATUS in string 'REV A 12'"));
}

TEST_F(AttrSequenceDate, DatesBecomeYearMonthDayWithTheNameSplitOff)
{
    struct Case {
        const char *title, *date;
        std::vector<attr_entry> entries;
        const char *logged;
    } cases[] = {
        {"ZV_CDF_DATE", "15.1.24", {{"ZV_CDF_DATE_X", "2024-01-15"}, {"ZV_CDF_DATE", "2024-01-15"}}, nullptr},
        {"ZV_CDF_DATE", "12/03/99", {{"ZV_CDF_DATE_X", "1999-03-12"}, {"ZV_CDF_DATE", "1999-03-12"}}, nullptr},
        // The day test fails and the fields are read year first.
        {"ZV_CDF_DATE",
         "2024-01-15",
         {{"ZV_CDF_DATE_X", "2024-01-15"}, {"ZV_CDF_DATE", "2024-01-15"}},
         "re-trying with alternate date format"},
        {"ZV_CDF_DR_DATE",
         "12/03/99 JS",
         {{"ZV_CDF_DR_DATE_X", "1999-03-12"}, {"ZV_CDF_DR_DATE", "1999-03-12"}, {"ZV_CDF_DR", "JS"}},
         nullptr},
        {"ZV_CDF_CK_DATE",
         "1.2.03 MILLER",
         {{"ZV_CDF_CK_DATE_X", "2003-02-01"}, {"ZV_CDF_CK_DATE", "2003-02-01"}, {"ZV_CDF_CK", "MILLER"}},
         nullptr},
        {"ZV_CDF_APP_DATE",
         "1.2.03 KB",
         {{"ZV_CDF_APP_DATE_X", "2003-02-01"}, {"ZV_CDF_APP_DATE", "2003-02-01"}, {"ZV_CDF_APP", "KB"}},
         nullptr},
        // The year 1900 is that year, not 3800.
        {"ZV_CDF_DATE", "01.02.1900", {{"ZV_CDF_DATE_X", "1900-02-01"}, {"ZV_CDF_DATE", "1900-02-01"}}, nullptr},
        {"ZV_CDF_DATE",
         "<F2>5.6.61<F>",
         {{"ZV_CDF_DATE_X", "1961-06-05"}, {"ZV_CDF_DATE", "1961-06-05"}},
         "control characters removed from date - now '5.6.61'"},
        // Kept as they stand.
        {"ZV_CDF_DATE",
         "12.13.24",
         {{"ZV_CDF_DATE_X", "12.13.24"}, {"ZV_CDF_DATE", "12.13.24"}},
         "Error 0 from strftime - date conversion aborted"},
        {"ZV_CDF_DATE", "1.2.3.4", {{"ZV_CDF_DATE_X", "1.2.3.4"}, {"ZV_CDF_DATE", "1.2.3.4"}}, "invalid date format"},
        {"ZV_CDF_DATE", "1.2-3", {{"ZV_CDF_DATE_X", "1.2-3"}, {"ZV_CDF_DATE", "1.2-3"}}, "invalid date format"},
        {"ZV_CDF_DATE",
         "40.40.40",
         {{"ZV_CDF_DATE_X", "40.40.40"}, {"ZV_CDF_DATE", "40.40.40"}},
         "extracting valid day ('40'?)"},
        {"ZV_CDF_DATE",
         "1.2.123456789",
         {{"ZV_CDF_DATE_X", "1.2.12345678"}, {"ZV_CDF_DATE", "1.2.12345678"}},
         "Unable to extract day/month/year"},
    };
    for (const Case &c : cases) {
        std::string date = c.date;
        std::vector<attr_entry> entries;
        EXPECT_EQ((int)c.entries.size(), convert_date_attr(c.title, &date, &entries)) << c.date;
        EXPECT_EQ(c.entries, entries) << c.date;
        if (c.logged) {
            EXPECT_NE(std::string::npos, progress().find(c.logged)) << c.date << "\n" << progress();
        }
    }
    // Unbalanced controls give no entries.
    std::string broken = "<F2>5.6.61<";
    std::vector<attr_entry> entries = {{"x", "y"}};
    EXPECT_EQ(-1, convert_date_attr("ZV_CDF_DATE", &broken, &entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_NE(std::string::npos, progress().find("Mis-match between No. of start (2) and end (1)"));
}

TEST_F(AttrSequenceDate, TrailingWordsSplitAtTheirLastBlank)
{
    struct Case {
        const char *in;
        int result;
        const char *text, *word;
    } cases[] = {{"12/03/99 JS  ", 1, "12/03/99", "JS"},
                 {"a b c", 1, "a b", "c"},
                 {" alone", 0, " alone", ""},
                 {"alone   ", 0, "alone", ""},
                 {" ", 0, " ", ""}};
    for (const Case &c : cases) {
        std::string text = c.in, word;
        EXPECT_EQ(c.result, split_trailing_word(&text, &word)) << c.in;
        EXPECT_EQ(c.text, text) << c.in;
        EXPECT_EQ(c.word, word) << c.in;
    }
}

}  // namespace
