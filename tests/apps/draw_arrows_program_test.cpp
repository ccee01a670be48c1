// make_example_model --drafting, v4read_vo2406 with the word draft and
// nxpart_list run as a new user would: the draw arrow and the hatched area
// of view FRONT (scale 1, not turned, at (100, 100) on the sheet) are read,
// counted in the statistics box, the arrow reaches the sheet as an
// assorted-parts dimension with its arrow at its tip, and the cross hatch
// is named as not written (the NX cross-hatching is not built yet).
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
        EXPECT_EQ(1, read.exit_code) << read.output << log;
        EXPECT_NE(std::string::npos, log.find("draw arrow catia id ")) << log;
        EXPECT_NE(std::string::npos, log.find("ident ARROW1 ")) << log;
        EXPECT_NE(std::string::npos, log.find("ident HATCH1 ")) << log;
        EXPECT_EQ(std::string::npos, log.find("moving dimension to DRAW realm")) << log;
        EXPECT_NE(std::string::npos, log.find("NX writer of cross hatch entities is not written yet")) << log;
        // The arrow counts as a symbol.
        EXPECT_NE(std::string::npos, read.output.find("  Symbols       1        1       ")) << read.output;
        EXPECT_NE(std::string::npos, read.output.find("  Cross Hatch   1        1       ")) << read.output;
        const program_run list = run_program(NXPART_LIST_PROGRAM, {"d.prt"}, dir.dir);
        ASSERT_EQ(0, list.exit_code) << list.output;
        std::istringstream in(list.output);
        std::string line, arrow;
        while (std::getline(in, line))
            if (line.find(" type 26/15 ") != std::string::npos)
                arrow = line;
        // One line of 10 mm and one arrow; no value text.
        EXPECT_NE(std::string::npos, arrow.find("polylines 1 segments 1 ")) << list.output;
        EXPECT_NE(std::string::npos, arrow.find("arrows 1 ")) << arrow;
    }
}
