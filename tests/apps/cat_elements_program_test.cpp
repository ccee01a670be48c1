// The diagnostic program cat_elements run as a developer would, on a model
// with points, lines, a plane, a circle, an ellipse, a parabola, a
// hyperbola, a curve through points and drafting elements, written once in
// each machine form: it prints the same decoded values for both.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
const std::string cat_elements_program = CAT_ELEMENTS_PROGRAM;

// The decoded-values lines of the program's output.
std::string values_of(const std::string &output)
{
    std::string out;
    size_t at = 0;
    while (at < output.size()) {
        size_t end = output.find('\n', at);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(at, end - at);
        if (line.rfind("  values", 0) == 0)
            out += line + "\n";
        at = end + 1;
    }
    return out;
}
}  // namespace

TEST(CatElementsProgram, SameValuesForAixAndMvsModels)
{
    std::string dir = make_scratch_dir();
    program_run runs[2];
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_file f;
        tmw_model m = tmw_simple_kinds_model("KINDS", form);
        tmw_add_model(f, m);
        tmw_end_models(f);
        std::string path = dir + (form == TMW_AIX ? "/aix.model" : "/mvs.model");
        ASSERT_TRUE(tmw_write(f, path));
        runs[form] = run_program(cat_elements_program, {path}, dir);
        EXPECT_EQ(0, runs[form].exit_code) << runs[form].output;
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(runs[TMW_AIX].output, runs[TMW_MVS].output);
    std::string values = values_of(runs[TMW_AIX].output);
    // One values line per element of the workspace, each decoded.
    EXPECT_EQ(std::string::npos, values.find(" - ")) << values;
    const char *kinds[] = {"  values point 10 20 30\n",        "  values string | 0 0 0 | 30 40 0\n",
                           "  values conic a vertex 22 13 1 ", "  values conic e vertex 22 13 1 ",
                           "  values conic p vertex 22 13 1 ", "  values conic h vertex 22 13 1 "};
    for (const char *k : kinds)
        EXPECT_NE(std::string::npos, values.find(k)) << k << "\nin\n" << values;
    int lines = 0;
    for (char c : values)
        lines += c == '\n';
    EXPECT_EQ(16, lines);
}

// Elements that sit in sets of the master workspace are listed too: the
// program shows what the reader's scan reaches, not only the workspace's
// own chain.
TEST(CatElementsProgram, ElementsInSetsAreListed)
{
    std::string dir = make_scratch_dir();
    tmw_file f;
    tmw_model m;
    m.title = "SETS";
    const double a[3] = {0, 0, 0}, b[3] = {1, 2, 3};
    m.elements.push_back(tmw_point_element("OWNPT", 1, 1, 1, TMW_AIX));   // 0: own chain
    m.elements.push_back(tmw_point_element("SETPT", 2, 2, 2, TMW_AIX));   // 1: set A
    m.elements.push_back(tmw_line_element("SETLN", a, b, TMW_AIX));       // 2: set A
    m.elements.push_back(tmw_point_element("SETPT2", 3, 3, 3, TMW_AIX));  // 3: set B
    tmw_add_workspace(m, "*MASTER", {0}, {{35, {1, 2}}, {36, {3}}}, true);
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, dir + "/sets.model"));
    program_run r = run_program(cat_elements_program, {dir + "/sets.model"}, dir);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(0, r.exit_code) << r.output;
    for (const char *name : {"ident OWNPT ", "ident SETPT ", "ident SETLN ", "ident SETPT2 "})
        EXPECT_NE(std::string::npos, r.output.find(name)) << name << "\n" << r.output;
}
