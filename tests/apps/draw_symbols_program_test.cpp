// make_example_model --drafting, v4read_vo2406 with the word draft and
// nxpart_list run as a new user would: the draw ditto's line and the
// mirrored draw symbol's two lines arrive in FRONT's view of the drawing,
// the symbol's lines named by their definition, and the run says it
// exploded the symbol; figures without a colour of their own, as the
// CATIA V4 writer marks them (byte 128) or as a zero byte, take the
// instance's colour.
#include "run_program.h"
#include "tests/support/cat/cat_model_draw_symbols.h"
#include "tests/support/cat/cat_model_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DrawSymbolsProgram, DittoAndMirroredSymbolLinesReachTheDrawing)
{
    scratch_dir dir;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--drafting", "d.model"}, dir.dir).exit_code);
    const program_run read = run_program(V4READ_PROGRAM, {"d.model", "d.prt", "draft"}, dir.dir,
                                         {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}});
    const std::string log = read_file(dir.path("qxcprogresscu.log"));
    ASSERT_EQ(0, read.exit_code) << read.output << log;
    EXPECT_NE(log.find("Info: Exploding symbol SYM1 on bpln 2"), std::string::npos) << log;
    EXPECT_EQ(log.find("not built yet"), std::string::npos) << log;
    const program_run list = run_program(NXPART_LIST_PROGRAM, {"d.prt"}, dir.dir);
    ASSERT_EQ(0, list.exit_code) << list.output;
    // FRONT shows the XZ plane: a view point (x, y) is model (x, 0, y).
    // The detail's (0, 0)-(10, 0) turned a quarter and moved to (20, 20);
    // the symbol's (1, 0)-(2, 1) and (2, 1)-(1, 2) mirrored at (40, 10).
    const char *lines[] = {
        "name 'DETLINE' line start 20 0 20 end 20 0 30",
        "line start 39 0 10 end 38 0 11\n  dependent in view 'FRONT_D@1'\n  attribute 'DSYM' kind 5 = 'SYM1'",
        "line start 38 0 11 end 39 0 12\n  dependent in view 'FRONT_D@1'\n  attribute 'DSYM' kind 5 = 'SYM1'",
    };
    for (const char *l : lines)
        EXPECT_NE(list.output.find(l), std::string::npos) << l << "\n" << list.output;
}

namespace {
// The " colour N" of each listing line that holds `what`.
std::vector<std::string> colours_of_lines_with(const std::string &listing, const std::string &what)
{
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = listing.find(what, at)) != std::string::npos) {
        const size_t start = listing.rfind('\n', at) + 1;
        const size_t end = listing.find('\n', at);
        const std::string line = listing.substr(start, end - start);
        const size_t c = line.find(" colour ");
        out.push_back(c == std::string::npos ? "" : line.substr(c, line.find(' ', c + 8) - c));
        at = end == std::string::npos ? listing.size() : end;
    }
    return out;
}
}  // namespace

TEST(DrawSymbolsProgram, FiguresWithoutAColourOfTheirOwnTakeTheInstancesColour)
{
    scratch_dir dir;
    tmw_model m = tmw_drafting_model(TMW_AIX);
    const int plane = tmw_drafting_plane("FRONT");
    const double a[2] = {1, 0}, b[2] = {2, 1}, c[2] = {1, 2}, d[2] = {0, 1};
    // Byte 0 and byte 128: no colour of their own; byte 131: index 4.
    const int definition = int(m.elements.size());
    m.elements.push_back(tmw_symbol_definition(
        "SYM2", {tmw_symbol_line(a, b, 0), tmw_symbol_line(b, c, 128), tmw_symbol_line(c, d, 131)}, TMW_AIX));
    tmw_element instance = tmw_symbol_instance("SI2", plane, definition, {40, 10, 0, 1}, {}, TMW_AIX);
    instance.flags |= 0x80;
    instance.colour = 2;  // index 3, the instance's own
    tmw_chain_after(m, m.master_wsp, instance);
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    ASSERT_TRUE(tmw_write(f, dir.path("s.model")));
    const program_run read = run_program(V4READ_PROGRAM, {"s.model", "s.prt", "draft"}, dir.dir,
                                         {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}});
    ASSERT_EQ(0, read.exit_code) << read.output << read_file(dir.path("qxcprogresscu.log"));
    const program_run list = run_program(NXPART_LIST_PROGRAM, {"s.prt"}, dir.dir);
    ASSERT_EQ(0, list.exit_code) << list.output;
    // The three lines in the order of the definition: (41,11)-(42,12),
    // (42,12)-(41,13), (41,13)-(40,12) on FRONT (model x, 0, y).
    const std::vector<std::string> first = colours_of_lines_with(list.output, "line start 41 0 10 end 42 0 11");
    const std::vector<std::string> second = colours_of_lines_with(list.output, "line start 42 0 11 end 41 0 12");
    const std::vector<std::string> third = colours_of_lines_with(list.output, "line start 41 0 12 end 40 0 11");
    ASSERT_EQ(1u, first.size()) << list.output;
    ASSERT_EQ(1u, second.size()) << list.output;
    ASSERT_EQ(1u, third.size()) << list.output;
    EXPECT_NE("", first[0]) << list.output;
    EXPECT_EQ(first[0], second[0]) << "byte 128 is no colour of its own\n" << list.output;
    EXPECT_NE(first[0], third[0]) << list.output;
}
