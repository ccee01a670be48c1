// The generated V4 drafts of fifteen turned and scaled views translated as
// a user would, one model per row (the AIX model's rows ride on the
// three-trip test of DraftingRoundTrip, which translates it anyway): in the
// other file form and with clip boxes around, beside and without their
// content, and texts at each anchor code in view V2 (make_example_model
// --drafting --turned-views --clip-boxes --text-anchors --mvs).
// Without the word draft nothing of them is read, either way, and the
// progress file says so kind by kind with the word that reads them; with draft each line and arc
// stands in its own member view where the V4 view shows it, each member view
// at its V4 angle, and each text's note has the point of its box that the
// text's anchor code names where V2 shows the anchor; back to CATIA each
// view keeps its axes and angle, the sheet is no larger than its shown
// views and each text keeps its anchor code at its note's origin
// (drafting_table_checks.h).
#include "drafting_table_checks.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

TEST(DraftingTable, TurnedAndScaledViewsThereAndBack)
{
    const double nan = std::nan("");
    const struct {
        const char *name;
        std::vector<std::string> make;
        double corner[2];  // of the NX sheet on the V4 sheet (mm), NaN: not checked
    } rows[] = {
        {"mvs, clip boxes, text anchors",
         {"--drafting", "--turned-views", "--clip-boxes", "--text-anchors", "--mvs"},
         {nan, nan}},
    };
    const std::string why = " not read - drafts are not read (word draft)";
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        scratch_dir dir;
        const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}};
        std::vector<std::string> make = r.make;
        make.push_back("m.model");
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, make, dir.dir).exit_code);

        // Without draft: the model holds nothing else, so no part and code 1.
        const program_run bare = run_program(V4READ_PROGRAM, {"m.model", "bare.prt"}, dir.dir, env);
        const std::string bare_log = read_file(dir.path("qxcprogresscu.log"));
        EXPECT_EQ(1, bare.exit_code) << bare_log;
        for (const std::string &line :
             {"Warning: 1 drafts" + why, "Warning: 15 views of drafts" + why,
              "Warning: 45 2D elements (points, lines, circles, curves, grids, draw dittos, symbols)" + why,
              "Warning: 9 drafting annotations (dimensions, texts, draw arrows, hatched areas)" + why,
              std::string("Error: nothing of the CATIA input was read - no NX part written")})
            EXPECT_NE(std::string::npos, bare_log.find(line)) << line << "\n" << bare_log;

        const program_run there = run_program(V4READ_PROGRAM, {"m.model", "m.prt", "draft"}, dir.dir, env);
        ASSERT_EQ(0, there.exit_code) << read_file(dir.path("qxcprogresscu.log"));
        const std::string first = run_program(CAT_ELEMENTS_PROGRAM, {"m.model"}, dir.dir).output;
        const program_run listed = run_program(NXPART_LIST_PROGRAM, {"m.prt"}, dir.dir);
        ASSERT_EQ(0, listed.exit_code) << listed.output;
        dtab_check_there(first, listed.output, r.corner);
        std::map<int, std::vector<double>> origins;
        dtab_check_texts_there(first, listed.output, &origins);

        const program_run back = run_program(V4WRITE_PROGRAM, {"m.prt", "back.model", "T", "draft"}, dir.dir, env);
        ASSERT_EQ(0, back.exit_code) << read_file(dir.path("qxcprogressuc.log"));
        const std::string again = run_program(CAT_ELEMENTS_PROGRAM, {"back.model"}, dir.dir).output;
        dtab_check_back(first, again);
        dtab_check_texts_back(again, origins);

        // Back without draft: the part holds only drawings, so nothing is
        // written, and the progress file says what was left out and why.
        const program_run bare_back = run_program(V4WRITE_PROGRAM, {"m.prt", "bare.model", "T"}, dir.dir, env);
        const std::string bare_back_log = read_file(dir.path("qxcprogressuc.log"));
        EXPECT_EQ(1, bare_back.exit_code) << bare_back_log;
        for (const std::string &line :
             {std::string("Error in counting UG entities \n"),
              std::string("Warning: nothing to write - the part holds only drawings: 1 drawings, 15 member views and "
                          "39 objects on them not read - drawings are not read (word draft)\n"),
              std::string("Error: nothing was read from the NX part m.prt - no CATIA file written")})
            EXPECT_NE(std::string::npos, bare_back_log.find(line)) << line << "\n" << bare_back_log;
        EXPECT_TRUE(read_file(dir.path("bare.model")).empty());
    }
}
