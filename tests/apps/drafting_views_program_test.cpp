// make_example_model --drafting, v4read_vo2406 with the word draft and
// nxpart_list run as a new user would: the draft's views are placed, and
// what the CATIA views hide or restyle is hidden or restyled in the NX
// views (the 3D line erased in FRONT, the circle's first quarter dashed
// there; TOP, whose filter shows only layer 2, hides both when all_views
// makes it), and the run ends clean.
#include "run_program.h"

#include <gtest/gtest.h>

#include <string>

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
