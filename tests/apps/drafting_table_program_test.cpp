// The generated V4 drafts of fifteen turned and scaled views translated as
// a user would, one model per row (the AIX model's rows ride on the
// three-trip test of DraftingRoundTrip, which translates it anyway): in the
// other file form and with clip boxes around, beside and without their
// content, texts at each anchor code in view V2 (make_example_model
// --drafting --turned-views --clip-boxes --text-anchors --mvs), and in an
// inch model (--inch). Without the word draft nothing of the drafts is
// read, and the progress file says so kind by kind with the word that reads
// them, while the model point the views show is written and the run ends
// clean; with draft each line and arc stands in its own member view where
// the V4 view shows it, each member view at its V4 angle, and each text's
// note has the point of its box that the text's anchor code names where V2
// shows the anchor; back to CATIA, over as many trips as the row asks, each
// line and arc keeps its sheet place, each view its axes and angle, the
// sheet is no larger than its shown views and each text keeps its anchor
// code at its note's origin (drafting_table_checks.h); back without draft
// the model point is written and the drawings are counted as left out.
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
        double unit_mm;    // millimetres per model unit
        double corner[2];  // of the NX sheet on the V4 sheet (model units), NaN: not checked
        int trips;
    } rows[] = {
        {"mvs, clip boxes, text anchors",
         {"--drafting", "--turned-views", "--clip-boxes", "--text-anchors", "--mvs"},
         1.0,
         {nan, nan},
         1},
        {"inch, clip boxes", {"--drafting", "--turned-views", "--clip-boxes", "--inch"}, 25.4, {nan, nan}, 2},
    };
    const std::string why = " not read - drafts are not read (word draft)";
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        scratch_dir dir;
        const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}};
        std::vector<std::string> make = r.make;
        make.push_back("m.model");
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, make, dir.dir).exit_code);

        // Without draft: the model point alone is written, code 0.
        const program_run bare = run_program(V4READ_PROGRAM, {"m.model", "bare.prt"}, dir.dir, env);
        const std::string bare_log = read_file(dir.path("qxcprogresscu.log"));
        EXPECT_EQ(0, bare.exit_code) << bare_log;
        for (const std::string &line :
             {"Warning: 1 drafts" + why, "Warning: 15 views of drafts" + why,
              "Warning: 30 2D elements (0 points, 15 lines, 15 arcs and circles, 0 curves, grids, draw dittos and "
              "symbols)" +
                  why})
            EXPECT_NE(std::string::npos, bare_log.find(line)) << line << "\n" << bare_log;
        const program_run bare_list = run_program(NXPART_LIST_PROGRAM, {"bare.prt"}, dir.dir);
        EXPECT_NE(std::string::npos, bare_list.output.find("name 'M1'")) << bare_list.output;

        const std::string first = run_program(CAT_ELEMENTS_PROGRAM, {"m.model"}, dir.dir).output;
        const bool anchors = r.make.size() > 3 && r.make[3] == "--text-anchors";
        if (anchors) {
            const std::string annotations =
                "Warning: 9 drafting annotations (dimensions, texts, draw arrows, hatched areas)" + why;
            EXPECT_NE(std::string::npos, bare_log.find(annotations)) << bare_log;
        }
        std::string from = "m.model";
        std::map<int, std::vector<double>> origins;
        for (int trip = 1; trip <= r.trips; trip++) {
            SCOPED_TRACE(trip);
            const std::string part = "p" + std::to_string(trip) + ".prt", to = "m" + std::to_string(trip) + ".model";
            const program_run there = run_program(V4READ_PROGRAM, {from, part, "draft"}, dir.dir, env);
            ASSERT_EQ(0, there.exit_code) << read_file(dir.path("qxcprogresscu.log"));
            if (trip == 1) {
                const program_run listed = run_program(NXPART_LIST_PROGRAM, {part}, dir.dir);
                ASSERT_EQ(0, listed.exit_code) << listed.output;
                dtab_check_there(first, listed.output, r.corner, r.unit_mm);
                if (anchors)
                    dtab_check_texts_there(first, listed.output, &origins);
            }
            const program_run back = run_program(V4WRITE_PROGRAM, {part, to, "T", "draft"}, dir.dir, env);
            ASSERT_EQ(0, back.exit_code) << read_file(dir.path("qxcprogressuc.log"));
            const std::string again = run_program(CAT_ELEMENTS_PROGRAM, {to}, dir.dir).output;
            dtab_check_back(first, again, r.unit_mm);
            dtab_check_back_places(first, again, r.unit_mm);
            if (anchors && trip == 1)
                dtab_check_texts_back(again, origins);
            from = to;
        }

        // Back without draft: the model point is written and the drawings
        // are counted as left out with the word that reads them.
        const program_run bare_back = run_program(V4WRITE_PROGRAM, {"p1.prt", "bare.model", "T"}, dir.dir, env);
        const std::string bare_back_log = read_file(dir.path("qxcprogressuc.log"));
        EXPECT_EQ(0, bare_back.exit_code) << bare_back_log;
        const std::string drawings = std::string("Warning: 1 drawings, 15 member views and ") +
                                     (anchors ? "39" : "30") +
                                     " objects on them not read - drawings are not read (word draft)\n";
        EXPECT_NE(std::string::npos, bare_back_log.find(drawings)) << drawings << "\n" << bare_back_log;
        const std::string bare_elements = run_program(CAT_ELEMENTS_PROGRAM, {"bare.model"}, dir.dir).output;
        EXPECT_NE(std::string::npos, bare_elements.find("M1")) << bare_elements;
    }
}
