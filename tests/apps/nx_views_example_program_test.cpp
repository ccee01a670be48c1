// make_example_part --views and --drawing-views as a new user runs them,
// each part then listed with nxpart_list from its file; and what the tool
// says when it cannot write.
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string views_example = MAKE_EXAMPLE_PART_PROGRAM;
const std::string views_listing = NXPART_LIST_PROGRAM;

TEST(NxViewsExampleProgram, EachExampleListsWhatItHolds)
{
    struct Case {
        const char *flag, *file;
        std::vector<std::string> lines;
    } cases[] = {
        {"--views",
         "v.prt",
         {"name 'MyView' own layers 1 2 3 4 5 6 7 8 9 10 11 13 ",
          "  view orientation 1 0 0 0 1 0 0 0 1 centre 0 0 0 "
          "scale 1 clip 2 2 2 -2\n",
          "  perspective eye distance 500\n", "  camera position 0 0 100 target 0 0 0 magnification 1 angle 30\n",
          "  dependent in view 'MyView'\n", "  hidden component 'BOLT_A'\n", "  explosion 'Exploded 1'\n",
          "  exploded component 'BOLT_B' transform 0 -1 0 -50 1 0 0 0 0 0 1 40\n",
          "attribute 'NX_Disclosure' kind 8 = true\n"}},
        {"--drawing-views",
         "d.prt",
         {"name 'SHT1' size 420 297 scale 1 units mm",
          "  member of 'SHT1' at 150 150 scale 1 angle 30 rect 100 100 "
          "200 200",
          "  member of 'SHT1' at 320 150 scale 1\n", "  erased in view 'FRONT@1'\n",
          "  stretch 0.25 0.75 in view 'FRONT@1' colour -1 font 2 width -1\n",
          "  section line simple in 'FRONT@1' arrow 1 0 0 step 0 -1 0 arrowheads 5 30 style 1 segments 4 section view "
          "'SX@2'\n",
          "origin 300 60 0 scale 2", "origin 20 0 -20 scale 2", "lines 2 '<K1601>' '<K1701>'"}},
    };
    for (const Case &c : cases) {
        scratch_dir scratch;
        program_run made = run_program(views_example, {c.flag, c.file}, scratch.dir);
        ASSERT_EQ(0, made.exit_code) << c.flag << "\n" << made.output;
        program_run listed = run_program(views_listing, {c.file}, scratch.dir);
        ASSERT_EQ(0, listed.exit_code) << listed.output;
        for (const std::string &want : c.lines)
            EXPECT_NE(std::string::npos, listed.output.find(want)) << c.flag << ": " << want << "\n" << listed.output;
        // bolt.prt, which the parts place, lists too.
        EXPECT_EQ(0, run_program(views_listing, {"bolt.prt"}, scratch.dir).exit_code);

        // A second run finds the part there and says so.
        program_run again = run_program(views_example, {c.flag, c.file}, scratch.dir);
        EXPECT_EQ(1, again.exit_code);
        EXPECT_NE(std::string::npos, again.output.find("make_example_part: ")) << again.output;
    }
    scratch_dir scratch;
    program_run bare = run_program(views_example, {"--views"}, scratch.dir);
    EXPECT_EQ(2, bare.exit_code);
    EXPECT_NE(std::string::npos, bare.output.find("--views PART.prt | --drawing-views PART.prt")) << bare.output;
}

// The model views of the --views part: by default vo2406_v4write does not
// read them and counts them with the word that reads them; with that word
// they are read, and as a CATIA V4 model has no form for them the writer
// counts them in one line.
TEST(NxViewsExampleProgram, ModelViewsLeftOutOfV4AreCounted)
{
    scratch_dir s;
    ASSERT_EQ(0, run_program(views_example, {"--views", "v.prt"}, s.dir).exit_code);
    const std::vector<std::pair<std::string, std::string>> env = {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}};
    const std::string unread = " NX model view(s) of part ", unread_end = " not read (word read_views)";
    const std::string unwritten =
        " NX model view(s) (VIEW_3D) not written - a CATIA V4 model has no form for them "
        "(no_read_views leaves them unread)";
    // The number the line starts with, from "INFO : N" before `at`.
    auto count_before = [](const std::string &log, size_t at) {
        const size_t line = log.rfind("INFO : ", at);
        return line == std::string::npos ? -1 : std::atoi(log.c_str() + line + 7);
    };
    program_run r = run_program(V4WRITE_PROGRAM, {"v.prt", "v.model", ""}, s.dir, env);
    std::string log = read_file(s.path("qxcprogressuc.log"));
    EXPECT_EQ(0, r.exit_code) << log;
    size_t at = log.find(unread);
    ASSERT_NE(std::string::npos, at) << log;
    EXPECT_NE(std::string::npos, log.find(unread_end, at)) << log;
    const int views = count_before(log, at);
    EXPECT_GE(views, 1) << log.substr(at);  // MyView at least
    EXPECT_EQ(std::string::npos, log.find(unwritten)) << log;

    r = run_program(V4WRITE_PROGRAM, {"v.prt", "w.model", "", "read_views"}, s.dir, env);
    log = read_file(s.path("qxcprogressuc.log"));
    EXPECT_EQ(0, r.exit_code) << log;
    EXPECT_EQ(std::string::npos, log.find(unread)) << log;
    at = log.find(unwritten);
    ASSERT_NE(std::string::npos, at) << log;
    EXPECT_EQ(views, count_before(log, at)) << log.substr(log.rfind("INFO : ", at));
}

}  // namespace
