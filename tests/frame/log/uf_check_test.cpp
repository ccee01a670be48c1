/*
 * Passes statuses 0, 1007 and 987654 through check_uf_status and expects each back unchanged, with
 * nothing written for 0 and an ERROR line in the open progress file for each failure.
 */
#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

TEST(UfCheck, ZeroIsSilentAndAFailureIsReportedWithNxText)
{
    qx_test::scratch_dir dir;
    std::string path = dir.file("p.log");
    reset_run_log_state();
    g_run_log.progress_file = fopen(path.c_str(), "w");
    EXPECT_EQ(check_uf_status("UF_PART_save", 0), 0);
    EXPECT_EQ(qx_test::read_file(path), "");
    EXPECT_EQ(check_uf_status("UF_PART_save", 1007), 1007);
    EXPECT_EQ(check_uf_status("UF_BREP_heal_body", 987654), 987654);
    // Closing flushes the buffered lines, so the read below finds both reports.
    fclose(g_run_log.progress_file);
    g_run_log.progress_file = nullptr;
    std::string text = qx_test::read_file(path);
    EXPECT_EQ(text.rfind("ERROR : UF_PART_save - There is no work part\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nERROR : UF_BREP_heal_body - Unknown NX status code 987654\n"), std::string::npos) << text;
}
