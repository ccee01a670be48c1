// make_example_model --drafting, v4read_vo2406 with the word draft and
// nxpart_list run as a new user would: the draft's views are placed, and
// what the CATIA views hide or restyle is hidden or restyled in the NX
// views (the 3D line erased in FRONT, the circle's first quarter dashed
// there; TOP, whose filter shows only layer 2, hides both when all_views
// makes it), and the run ends clean.
#include "run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The listing of the object named `name` (its line and the per-view lines
// under it).
std::string object_lines(const std::string &listing, const std::string &name)
{
    size_t at = listing.find("name '" + name + "'");
    if (at == std::string::npos)
        return "";
    at = listing.rfind('\n', at);
    at = at == std::string::npos ? 0 : at + 1;
    size_t end = listing.find('\n', at);
    while (end != std::string::npos && listing.compare(end + 1, 2, "  ") == 0)
        end = listing.find('\n', end + 1);
    return listing.substr(at, end == std::string::npos ? std::string::npos : end - at);
}
}  // namespace

TEST(DraftingViews, HiddenAndRestyledElementsArriveInTheirView)
{
    scratch_dir dir;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--drafting", "d.model"}, dir.dir).exit_code);
    for (bool all : {false, true}) {
        SCOPED_TRACE(all);
        std::vector<std::string> words = {"d.model", "d.prt", "draft"};
        if (all)
            words.push_back("all_views");
        const program_run read =
            run_program(V4READ_PROGRAM, words, dir.dir, {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}});
        EXPECT_EQ(0, read.exit_code) << read.output << read_file(dir.path("qxcprogresscu.log"));
        const program_run list = run_program(NXPART_LIST_PROGRAM, {"d.prt"}, dir.dir);
        ASSERT_EQ(0, list.exit_code) << list.output;
        const std::string line = object_lines(list.output, "L3D"), circle = object_lines(list.output, "C3D");
        EXPECT_NE(line.find("erased in view 'FRONT_D@1'"), std::string::npos) << line;
        // Shown plainly elsewhere: no edit in the modelling view FRONT_D.
        EXPECT_EQ(line.find("in view 'FRONT_D'"), std::string::npos) << line;
        EXPECT_EQ(circle.find("in view 'FRONT_D'"), std::string::npos) << circle;
        EXPECT_NE(circle.find("stretch 0 0.25 in view 'FRONT_D@1' colour -1 font 2 width -1"), std::string::npos)
            << circle;
        EXPECT_EQ(circle.find("erased in view 'FRONT"), std::string::npos) << circle;
        EXPECT_EQ(all, list.output.find("name 'TOP_D@2'") != std::string::npos) << list.output;
    }
}

// Without the word draft nothing of the drafts is read, and the progress
// file says what was left out, kind by kind, with the word that reads it:
// the drafting example's draft, its two views (their axes with them), its
// seven 2D elements named by kind (two lines, two circles, and the point
// grid, the draw ditto and the symbol) and its two drafting aids (the draw
// arrow and the hatched area), in both file forms; the run ends clean. Annotations of an index
// subtype no reader knows (0 and 4) are named and counted, with the word
// draft or without it.
TEST(DraftingViews, WhatIsLeftOutIsCountedAndNamed)
{
    const std::string why = " not read - drafts are not read (word draft)";
    struct row {
        std::vector<std::string> make, words;
        int code;
        std::vector<std::string> lines;
    } rows[] = {
        {{"--drafting"},
         {},
         0,
         {"Warning: 1 drafts" + why, "Warning: 2 views of drafts" + why,
          "Warning: 7 2D elements (0 points, 2 lines, 2 arcs and circles, 3 curves, grids, draw dittos and symbols)" +
              why,
          "Warning: 2 drafting annotations (dimensions, texts, draw arrows, hatched areas)" + why}},
        {{"--drafting", "--mvs"},
         {},
         0,
         {"Warning: 1 drafts" + why, "Warning: 2 views of drafts" + why,
          "Warning: 7 2D elements (0 points, 2 lines, 2 arcs and circles, 3 curves, grids, draw dittos and symbols)" +
              why}},
        {{"--annotations", "--odd-subtypes"},
         {},
         1,
         {"Warning: annotation ODD4 catia id ",
          " layer 0 of index subtype 4 not read - only subtypes 1 to 3 (dimensions and texts) are known",
          " layer 0 of index subtype 0 not read",
          "Warning: 2 drafting annotations of an unknown index subtype not read",
          "Warning: 17 drafting annotations (dimensions, texts, draw arrows, hatched areas)" + why}},
        {{"--annotations", "--odd-subtypes"},
         {"draft"},
         1,
         {"Warning: annotation ODD0 catia id ",
          "Warning: 2 drafting annotations of an unknown index subtype not read"}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.make.back() + (r.words.empty() ? "" : " draft"));
        scratch_dir dir;
        std::vector<std::string> make = r.make;
        make.push_back("m.model");
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, make, dir.dir).exit_code);
        std::vector<std::string> words = {"m.model", "m.prt"};
        words.insert(words.end(), r.words.begin(), r.words.end());
        const program_run read =
            run_program(V4READ_PROGRAM, words, dir.dir, {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}});
        const std::string log = read_file(dir.path("qxcprogresscu.log"));
        // Code 1 for the annotations alone: nothing of that model is read.
        EXPECT_EQ(r.code, read.exit_code) << log;
        for (const std::string &line : r.lines)
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
}
