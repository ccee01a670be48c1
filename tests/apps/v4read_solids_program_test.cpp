// v4read_vo2406 on models of exact and isolated solids, as a new user would
// run it: the example solids (a box and a cylinder on polynomial patches)
// read into two B-rep solids with their mass properties, the NX writer's
// missing solid converter ending the run with code 1; the unit cube polyhedron
// read into an NX facet model of 12 triangles enclosing a volume of 1.
#include "run_program.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <string>

TEST(V4readSolids, TheExampleSolidsBecomeTwoBrepSolids)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--solids", s.path("s.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(s.path("s.model"), {"mprops"});
    const std::string log = s.progress();
    EXPECT_EQ(1, r.exit_code) << log;
    EXPECT_EQ(2, text_occurrences(log, "Solide contains 1 bodies\n")) << log;
    const size_t box = log.find("Validation props for solid BOX");
    ASSERT_NE(std::string::npos, box) << log;
    EXPECT_EQ(box + log.substr(box).find("    Volume       24\n    Surface Area 52\n"),
              log.find("    Volume       24\n    Surface Area 52\n", box))
        << log;
    EXPECT_NE(std::string::npos, log.find("Validation props for solid CYLINDER")) << log;
    EXPECT_NE(std::string::npos, r.output.find("Bsolids       2 ")) << r.output;
    // No converter program is installed where this run looks for one: the
    // solids are refused with the converter's own message, and the run fails.
    EXPECT_NE(std::string::npos, log.find("solidconv361) not found")) << log;
    EXPECT_EQ(std::string::npos, log.find("Warning: No mass props available")) << log;
}

TEST(V4readSolids, TheUnitCubePolyhedronBecomesAFacetModel)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--cube", s.path("c.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    s.write_text("solids.mask", "ON SOL\n");
    program_run r = s.run(s.path("c.model"), {"mask", s.path("solids.mask")});
    EXPECT_EQ(0, r.exit_code) << s.progress();
    const std::string listing = s.part_listing();
    EXPECT_NE(std::string::npos, listing.find("name 'CUBE' facet model facets 12")) << listing;
    EXPECT_EQ(12, text_occurrences(listing, " vertices 3 ")) << listing;
    EXPECT_NE(std::string::npos, listing.find("  enclosed volume 1\n")) << listing;
}
