// nx_stroke --walk run as a user would, on the example drafting part: the
// dimension of 30 walks into its extension lines, its dimension line with
// both arrows and its value text, the square ID symbol into a square frame
// of 7.0711 mm (10 / sqrt 2) a side, the label into its leader with the
// arrow at its point, the user-defined symbol (move, draw, draw, move,
// draw) into its three lines. Every assorted-parts dimension of the part
// v4read_vo2406 writes of the annotations example walks into as many
// lines, arcs, texts and arrows as nxpart_list lists runs for it.
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>
#include <string>
#include <unistd.h>

namespace {

class NxStrokeWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per process and test: the shards of this program run at once.
        dir = std::filesystem::temp_directory_path() /
              ("qx_NxStrokeWalk_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    program_run run(const char *program, const std::vector<std::string> &args)
    {
        return run_program(
            program, args, dir.string(),
            {{"QXC_LOAD_LIB", NX_TO_GCO_SOLIDCONV_DIR}, {"QXC_PROG_FILE", ""}, {"QXC_TEMP_DIR", dir.string()}});
    }
    std::filesystem::path dir;
};

// The printout of the first object of `type` and `subtype`.
std::string object_of(const std::string &out, const std::string &kind)
{
    const size_t at = out.find(kind);
    if (at == std::string::npos)
        return "";
    const size_t end = out.find("drafting object ", at + 1);
    return out.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST_F(NxStrokeWalk, DraftingExampleWalksIntoItsItems)
{
    ASSERT_EQ(0, run(NX_TO_GCO_PART_PROGRAM, {"--drafting", "n.prt"}).exit_code);
    const program_run r = run(NX_STROKE_PROGRAM, {"--walk", "n.prt"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    const std::string dim = object_of(r.output, "type 26 subtype 1\n");
    for (const char *line : {"rd->graphics[0]->type = 1 extension", "rd->graphics[1]->type = 1 extension",
                             "rd->graphics[2]->type = 0 dimension", "rd->graphics[2]->nsymbols = 2",
                             "rd->term_symbols[0]->assoc_graphics = 2", "rd->term_symbols[0]->location = 1 Start",
                             "rd->term_symbols[1]->assoc_graphics = 2", "rd->term_symbols[1]->location = 2 End",
                             "gco_chars[0] = 51  '3'", "gco_chars[1] = 48  '0'"})
        EXPECT_NE(std::string::npos, dim.find(line)) << line << "\n" << dim;
    EXPECT_EQ(std::string::npos, dim.find("gco_chars[2]")) << dim;  // "30", no decimals
    const std::string id = object_of(r.output, "type 25 subtype 3\n");
    for (const char *line : {"rd->frame->type = 12 Square", "rd->frame->length = 7.071068",
                             "rd->frame->height = 7.071068", "rd->frame->ngraphics = 4"})
        EXPECT_NE(std::string::npos, id.find(line)) << line << "\n" << id;
    const std::string label = object_of(r.output, "type 25 subtype 2\n");
    for (const char *line :
         {"rd->graphics[0]->type = 2 leader", "rd->nsymbols = 1", "rd->term_symbols[0]->assoc_graphics = 0"})
        EXPECT_NE(std::string::npos, label.find(line)) << line << "\n" << label;
    // The flag at (100, 80): 127 font units to 12.7 mm, so 50 units are 5 mm.
    const std::string ud = object_of(r.output, "type 25 subtype 10\n");
    for (const char *line : {"rd->ngraphics = 3", "rd->graphics[0]->dim_graphics.dim_line.start.x = 100.000000 ",
                             "rd->graphics[0]->dim_graphics.dim_line.end.x = 105.000000 ",
                             "rd->graphics[1]->dim_graphics.dim_line.end.y = 85.000000 ",
                             "rd->graphics[2]->dim_graphics.dim_line.start.y = 85.000000 ",
                             "rd->graphics[2]->dim_graphics.dim_line.end.y = 80.000000 "})
        EXPECT_NE(std::string::npos, ud.find(line)) << line << "\n" << ud;
    EXPECT_EQ(std::string::npos, ud.find("rd->graphics[3]")) << ud;
    EXPECT_EQ(std::string::npos, r.output.find("is not built yet")) << r.output;
}

// Lines, arcs, texts and arrows of each assorted-parts dimension, in
// object order: as walked, and as listed by their runs.
std::vector<std::string> walked_counts(const std::string &out)
{
    std::vector<std::string> counts;
    const std::regex line("rd->graphics\\[\\d+\\]->sub_type = 0"), arc("rd->graphics\\[\\d+\\]->sub_type = 1");
    const std::regex texts("rd->ntext = (\\d+)"), symbols("rd->nsymbols = (\\d+)");
    for (size_t at = out.find("type 26 subtype 15\n"); at != std::string::npos;
         at = out.find("type 26 subtype 15\n", at + 1)) {
        const size_t end = out.find("drafting object ", at);
        const std::string o = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        auto count = [&](const std::regex &r) {
            return std::distance(std::sregex_iterator(o.begin(), o.end(), r), std::sregex_iterator());
        };
        std::smatch t, n;
        std::regex_search(o, t, texts);
        const bool has_symbols = std::regex_search(o, n, symbols);
        std::ostringstream c;
        c << "lines " << count(line) << ", arcs " << count(arc) << ", texts " << t[1] << ", arrows "
          << (has_symbols ? n[1].str() : "0");
        counts.push_back(c.str());
    }
    return counts;
}

std::vector<std::string> listed_counts(const std::string &out)
{
    std::vector<std::string> counts;
    const std::regex row("type 26/15 .*runs (lines \\d+, arcs \\d+, texts \\d+, arrows \\d+)");
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        if (std::regex_search(text, m, row))
            counts.push_back(m[1]);
    }
    return counts;
}

TEST_F(NxStrokeWalk, AssortedPartsDimensionsWalkIntoTheirRuns)
{
    ASSERT_EQ(0, run(MAKE_EXAMPLE_MODEL_PROGRAM, {"--annotations", "--drafting", "a.model"}).exit_code);
    const program_run read = run(V4READ_VO2406_PROGRAM, {"a.model", "d.prt", "draft"});
    ASSERT_EQ(0, read.exit_code) << read.output;
    const program_run walk = run(NX_STROKE_PROGRAM, {"--walk", "d.prt"});
    ASSERT_EQ(0, walk.exit_code) << walk.output;
    const program_run list = run(NXPART_LIST_PROGRAM, {"d.prt"});
    ASSERT_EQ(0, list.exit_code) << list.output;
    const std::vector<std::string> walked = walked_counts(walk.output), listed = listed_counts(list.output);
    EXPECT_GE(walked.size(), 10u);
    EXPECT_EQ(listed, walked);
}

}  // namespace
