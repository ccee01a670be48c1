// The listing of v4read_vo2406 run as a new user would on the example
// solids: LIST_ENTITIES=2 breaks each B-solid down on the screen and in the
// progress file, with the face, edge and vertex counts that the written NX
// part's bodies have; the surface check with its diagnostics ends the
// listing with the "<CHCK>" boxes; in the XML form both stay well-formed.
#include "run_program.h"
#include "tests/frame/log_fixture.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace v4read_listing_test {

struct body_counts {
    int faces, edges, vertices;
};

// The per-solid counts of the B-solid block, in its order.
std::vector<body_counts> block_counts(const std::string &text)
{
    std::vector<body_counts> out;
    size_t at = text.find("        Bsolid (1)   \n");
    while (at != std::string::npos) {
        size_t next = text.find("        Bsolid (", at + 1);
        size_t end = text.find("      +---", at);
        std::string one = text.substr(at, (next < end ? next : end) - at);
        auto value = [&](const char *label) {
            std::smatch m;
            std::regex r(std::string(" {23}") + label + " +([0-9]+)");
            return std::regex_search(one, m, r) ? std::stoi(m[1]) : -1;
        };
        out.push_back({value("Faces"), value("Edges"), value("Vertices")});
        at = next < end ? next : std::string::npos;
    }
    return out;
}

// The bodies of the written part, as nxpart_list gives them.
std::vector<body_counts> part_counts(const std::string &listing)
{
    std::vector<body_counts> out;
    std::regex r("body solid faces ([0-9]+) edges ([0-9]+) vertices ([0-9]+)");
    for (std::sregex_iterator i(listing.begin(), listing.end(), r), e; i != e; ++i)
        out.push_back({std::stoi((*i)[1]), std::stoi((*i)[2]), std::stoi((*i)[3])});
    return out;
}

TEST(V4readListing, LevelTwoShowsEachBsolidWithTheCountsOfThePartsBodies)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--solids", s.path("s.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(s.path("s.model"), {}, {{"QXC_LOAD_LIB", SOLIDCONV_DIR}, {"LIST_ENTITIES", "2"}});
    const std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << log;
    const std::string head = "  Bsolids       2        2       \n      +----------------------------------+\n";
    EXPECT_NE(std::string::npos, r.output.find(head)) << r.output;
    EXPECT_NE(std::string::npos, log.find(head)) << log;
    std::vector<body_counts> screen = block_counts(r.output), listed = block_counts(log);
    std::vector<body_counts> part = part_counts(s.part_listing());
    ASSERT_EQ(2u, screen.size()) << r.output;
    ASSERT_EQ(2u, listed.size()) << log;
    ASSERT_EQ(2u, part.size()) << s.part_listing();
    // Both example solids have 6 faces, 12 edges and 8 vertices; the block
    // and the bodies must agree one to one whatever their order.
    for (size_t i = 0; i < 2; i++) {
        EXPECT_EQ(part[i].faces, screen[i].faces);
        EXPECT_EQ(part[i].edges, screen[i].edges);
        EXPECT_EQ(part[i].vertices, screen[i].vertices);
        EXPECT_EQ(screen[i].faces, listed[i].faces);
        EXPECT_EQ(screen[i].edges, listed[i].edges);
        EXPECT_EQ(screen[i].vertices, listed[i].vertices);
    }
}

TEST(V4readListing, TheSurfaceCheckWithDiagnosticsEndsWithItsSummary)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--solids", s.path("s.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(s.path("s.model"), {"surf_check", "surf_check_diags"}, {{"QXC_LOAD_LIB", SOLIDCONV_DIR}});
    const std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << log;
    EXPECT_NE(std::string::npos, log.find("<CHCK>|   NO READ errors have been reported")) << log;
    EXPECT_NE(std::string::npos, log.find("<CHCK>|                Surface Checking Summary               |\n")) << log;
    EXPECT_NE(std::string::npos, log.find("<CHCK>|   facet_tol = 0.010000 (this is the default value)    |\n")) << log;
    // One table head at diagnostics level 1, a row per face of both solids.
    EXPECT_EQ(1, text_occurrences(log, "<CHCK>| Body Id    | Face Id |  SurfType  |  No. of points    |\n"));
    std::regex row("<CHCK>\\|  [0-9]+ +\\| [0-9]+ +\\| (PSURF|PLANE) +\\| +[0-9]+ +\\|\n");
    EXPECT_EQ(12, std::distance(std::sregex_iterator(log.begin(), log.end(), row), std::sregex_iterator())) << log;
    // The surface check alone keeps its summary back.
    v4read_scratch quiet;
    run_program(MAKE_EXAMPLE_PROGRAM, {"--solids", quiet.path("s.model")}, quiet.dir);
    quiet.run(quiet.path("s.model"), {"surf_check"}, {{"QXC_LOAD_LIB", SOLIDCONV_DIR}});
    EXPECT_EQ(std::string::npos, quiet.progress().find("Surface Checking Summary"));
}

TEST(V4readListing, XmlProgressFileHoldsTheBlockAndTheSummaryWellFormed)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--solids", s.path("s.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(s.path("s.model"), {"surf_check", "surf_check_diags_all"},
                          {{"QXC_LOAD_LIB", SOLIDCONV_DIR}, {"LIST_ENTITIES", "2"}, {"QX_PROGRESS_XML", "ON"}});
    const std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << log;
    std::string why;
    EXPECT_TRUE(qx_test::xml_well_formed(s.path("qxcprogresscu.log"), &why)) << why;
    EXPECT_NE(std::string::npos, log.find("<qx_detail>         Bsolid (2)    </qx_detail>")) << log;
    EXPECT_NE(std::string::npos, log.find("<qx_info> &lt;CHCK&gt;|  Max dist between adjacent points = ")) << log;
    EXPECT_NE(std::string::npos, log.find("Surface Checking Summary")) << log;
}

}  // namespace v4read_listing_test
