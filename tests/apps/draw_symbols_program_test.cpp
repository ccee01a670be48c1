// make_example_model --drafting, v4read_vo2406 with the word draft and
// nxpart_list run as a new user would: the draw ditto's line and the
// mirrored draw symbol's two lines arrive in FRONT's view of the drawing,
// the symbol's lines named by their definition, and the run says it
// exploded the symbol.
#include "run_program.h"

#include <gtest/gtest.h>

#include <string>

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
