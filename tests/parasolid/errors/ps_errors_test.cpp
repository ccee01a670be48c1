// Kernel error names and the run's issue list.
#include "parasolid/errors/ps_errors.h"

#include "frame/log/translator_options.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Codes 0, 2 and 1079 have no name of their own, so they check the gaps in the table as well as
// its ends. The fallback text carries the code in decimal, sign included. The lowest int is
// written as -2147483647 - 1 because 2147483648 alone does not fit an int.
TEST(PsErrorNames, KnownCodesByNameOthersByTheFallback)
{
    struct Case {
        int code;
        const char *name;
    } cases[] = {
        {1064, "KI_tolerances_too_tight"},
        {1, "KI_bad_angle"},
        {1078, "KI_empty_body"},
        {22, "KI_dead_tag"},
        {32, "KI_null_rotation"},
        {48, "KI_nothing_merged"},
        {0, "PS code 0 - needs mapping to string!"},
        {2, "PS code 2 - needs mapping to string!"},
        {1079, "PS code 1079 - needs mapping to string!"},
        {-2147483647 - 1, "PS code -2147483648 - needs mapping to string!"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(c.name, ki_error_name(c.code)) << c.code;
}

// The issue list and report_issues outlive a single test, so the list is emptied on both sides of
// each test and the option is put back.
class PsIssues : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = translator_options.report_issues;
        clear_ps_issues();
    }
    void TearDown() override
    {
        clear_ps_issues();
        translator_options.report_issues = saved;
    }
    int saved = 0;
};

TEST_F(PsIssues, TheListStopsAt255LinesAndItsMarker)
{
    translator_options.report_issues = 1;
    for (int i = 0; i < 300; i++)
        report_ps_issue("Edge repair failed", i, 1000 + i, 1043);
    // The count goes on past the stored lines: 300 reports give 300, while only indices 0 to 254
    // hold reports, index 255 holds the marker and 256 gives null.
    EXPECT_EQ(300, ps_issue_count());
    EXPECT_STREQ("Edge repair failed [KI_bad_tolerance] GCO ID 0 PS TAG 1000", ps_issue_text(0));
    EXPECT_STREQ("Edge repair failed [KI_bad_tolerance] GCO ID 254 PS TAG 1254", ps_issue_text(254));
    EXPECT_STREQ("Max PS Issues Found !", ps_issue_text(255));
    EXPECT_EQ(nullptr, ps_issue_text(256));
}

TEST_F(PsIssues, UnknownIdsShortenTheLineAndAnOffListKeepsNothing)
{
    translator_options.report_issues = 1;
    report_ps_issue("Face repair failed", -1, 7, 2);
    report_ps_issue("Face repair failed", 9, -1, 96);
    report_ps_issue("Shell repair failed", -1, -1, 103);
    // A null message is dropped and not counted, so these four calls leave a count of 3.
    report_ps_issue(nullptr, 1, 1, 103);
    EXPECT_STREQ("Face repair failed [PS code 2 - needs mapping to string!] PS TAG 7", ps_issue_text(0));
    EXPECT_STREQ("Face repair failed [KI_missing_geom] GCO ID 9", ps_issue_text(1));
    EXPECT_STREQ("Shell repair failed [KI_corrupt_body]", ps_issue_text(2));
    EXPECT_EQ(3, ps_issue_count());
    // The list must be empty before reporting is switched off; otherwise the three earlier lines
    // would still be counted below.
    clear_ps_issues();
    translator_options.report_issues = 0;
    report_ps_issue("Edge repair failed", 1, 1, 1043);
    EXPECT_EQ(0, ps_issue_count());
    EXPECT_EQ(nullptr, ps_issue_text(0));
}

}  // namespace
