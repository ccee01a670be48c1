// make_example_model --drafting, v4read_vo2406 with the word draft and
// nxpart_list run as a new user would: the draw arrow and the hatched area
// of view FRONT (scale 1, not turned, at (100, 100) on the sheet) are read,
// counted in the statistics box, the arrow reaches the sheet as an
// assorted-parts dimension with its arrow at its tip, and the hatched area
// as an NX cross-hatch over its square.
#include "run_program.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(DrawArrowsProgram, ArrowAndHatchedAreaAreReadCountedAndTheArrowDrawn)
{
    scratch_dir dir;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--drafting", "d.model"}, dir.dir).exit_code);
    for (const char *realm : {"dim_view_realm", "dim_draw_realm"}) {
        SCOPED_TRACE(realm);
        const program_run read = run_program(V4READ_PROGRAM, {"d.model", "d.prt", "draft", realm}, dir.dir,
                                             {{"QXC_TEMP_DIR", dir.dir}, {"TEMP", dir.dir}});
        const std::string log = read_file(dir.path("qxcprogresscu.log"));
        EXPECT_EQ(0, read.exit_code) << read.output << log;
        EXPECT_NE(std::string::npos, log.find("draw arrow catia id ")) << log;
        EXPECT_NE(std::string::npos, log.find("ident ARROW1 ")) << log;
        EXPECT_NE(std::string::npos, log.find("ident HATCH1 ")) << log;
        EXPECT_EQ(std::string::npos, log.find("moving dimension to DRAW realm")) << log;
        EXPECT_EQ(std::string::npos, log.find("not written yet")) << log;
        // The arrow counts as a symbol.
        EXPECT_NE(std::string::npos, read.output.find("  Symbols       1        1       ")) << read.output;
        EXPECT_NE(std::string::npos, read.output.find("  Cross Hatch   1        1       ")) << read.output;
        const program_run list = run_program(NXPART_LIST_PROGRAM, {"d.prt"}, dir.dir);
        ASSERT_EQ(0, list.exit_code) << list.output;
        std::istringstream in(list.output);
        std::string line, arrow, hatch;
        while (std::getline(in, line)) {
            if (line.find(" type 26/15 ") != std::string::npos)
                arrow = line;
            if (line.find(" type 25/6 ") != std::string::npos)
                hatch = line;
        }
        // One line of 10 mm and one arrow; no value text.
        EXPECT_NE(std::string::npos, arrow.find("polylines 1 segments 1 ")) << list.output;
        EXPECT_NE(std::string::npos, arrow.find("arrows 1 ")) << arrow;
        // The arrow runs from (50, 10) to (60, 10) of FRONT, the square
        // over (60, 0) to (70, 10): its hatch lines balance at the square's
        // centre, 15 mm right of and 5 mm below the arrow's start.
        EXPECT_NE(std::string::npos, arrow.find("segments 1 55.101829200285096 19.601829200285096 ")) << arrow;
        EXPECT_NE(std::string::npos, hatch.find("crosshatch boundaries 1 (4 lines, 0 arcs) lines 3 ")) << hatch;
        EXPECT_NE(std::string::npos, hatch.find("centre (70.130890, 14.630890)")) << hatch;
    }
}
