// v4read_vo2406 on the drafting example, as a new user would run it: the
// draw elements of the hidden TOP view are written as model geometry
// first, which the drawing's member view shows once it is placed, and are
// then made dependent on the sheet and moved there. The member view
// is out of date when the writer's finishing steps look at it, and the part
// is saved with its drawing updated.
#include "run_program.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The listing's block of the object named `name`: its line and the lines
// below it up to the next object.
std::string object_block(const std::string &listing, const std::string &name)
{
    std::istringstream in(listing);
    std::string line, block;
    bool inside = false;
    while (std::getline(in, line)) {
        bool object_line = !line.empty() && line[0] != ' ';
        if (object_line)
            inside = line.find(" name '" + name + "' ") != std::string::npos;
        if (inside)
            block += line + "\n";
    }
    return block;
}

}  // namespace

TEST(DrawingUpdatesProgram, TheDrawingShowingMovedGeometryIsSavedUpToDate)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--drafting", s.path("d.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(s.path("d.model"), {"draft"}, {{"QXL_DEBUG", "1"}});
    const std::string log = s.progress();
    ASSERT_EQ(0, r.exit_code) << log;
    // Before the update: the drawing is out of date, its one view updating
    // automatically; the update brings it up to date.
    const size_t stale = log.find("<INFO> - draw 'SHEET 1' is out of date\n");
    ASSERT_NE(std::string::npos, stale) << log;
    const size_t updated = log.find("<INFO> - All views updated\n", stale);
    EXPECT_NE(std::string::npos, updated) << log;
    EXPECT_NE(std::string::npos, log.find("<INFO> -   view 0 'FRONT_D@1' is auto update\n", stale)) << log;
    EXPECT_EQ(std::string::npos, log.find("is NOT out of date")) << log;
    // The moved geometry lies on the sheet; the saved part holds no drawing
    // or view out of date.
    const std::string listing = s.part_listing();
    for (const char *moved : {"DLT", "DCT"}) {
        const std::string block = object_block(listing, moved);
        ASSERT_FALSE(block.empty()) << moved << "\n" << listing;
        EXPECT_NE(std::string::npos, block.find("dependent in view 'SHEET 1@0'")) << block;
    }
    EXPECT_NE(std::string::npos, listing.find("name 'FRONT_D@1'")) << listing;
    EXPECT_EQ(std::string::npos, listing.find("out of date")) << listing;
}
