// The model analysis as a user asks for it: v4read_vo2406 MODEL PART
// analyse on the example writer's solids, sound and with the box's corner
// moved by 0.02 mm, and what the progress file says.
#include "run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

size_t ma_count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

// The progress file of v4read_vo2406 on the model that make_example_model
// writes with `word`, and its exit code.
std::pair<int, std::string> analysed_log(const std::string &word)
{
    scratch_dir s;
    const std::vector<std::pair<std::string, std::string>> env = {
        {"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
    EXPECT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {word, "s.model"}, s.dir).exit_code);
    const program_run r = run_program(V4READ_PROGRAM, {"s.model", "s.prt", "analyse"}, s.dir, env);
    return {r.exit_code, read_file(s.path("qxcprogresscu.log"))};
}

TEST(ModelAnalysisProgram, SoundSolidsHaveNoExceptionBlock)
{
    const auto [code, log] = analysed_log("--solids");
    EXPECT_EQ(0, code) << log;
    EXPECT_NE(std::string::npos, log.find("#AMSG99 Part units are in mms\n")) << log;
    EXPECT_EQ(2u, ma_count(log, " : No entity size exceptions\n")) << log;
    EXPECT_EQ(2u, ma_count(log, " : No body tolerance (gap) size exceptions\n")) << log;
    for (const char *block : {"#AMSG0", "#AMSG1 ", "#AMSG2", "#AMSG3", "#TMSG"})
        EXPECT_EQ(std::string::npos, log.find(block)) << block << "\n" << log;
    EXPECT_EQ("CATIA->UG returning completion code 0", last_line(log));
}

TEST(ModelAnalysisProgram, MovedVertexGivesItsGapLines)
{
    const auto [code, log] = analysed_log("--moved-vertex");
    (void)code;  // the damaged box need not reach the part
    EXPECT_NE(std::string::npos, log.find("#AMSG99 Part units are in mms\n")) << log;
    // The two edges that leave their planes at the moved corner, each with
    // its classification and end points, and the corner itself.
    EXPECT_EQ(2u, ma_count(log, " edge to surface tol (gap) 0.020")) << log;
    EXPECT_EQ(2u, ma_count(log, " is intersecting edge for faces\n")) << log;
    EXPECT_EQ(2u, ma_count(log, " ends at ")) << log;
    EXPECT_NE(std::string::npos, log.find("#AMSG02 Vertex position 2.020,3.000,4.000\n")) << log;
    EXPECT_NE(std::string::npos, log.find("#AMSG12     2 edge gaps > tolerance (0.001000) were found\n")) << log;
    EXPECT_NE(std::string::npos, log.find("#AMSG22     1 vertex gaps > tolerance (0.001000) were found\n")) << log;
    EXPECT_EQ(std::string::npos, log.find("#TMSG")) << log;
}

}  // namespace
