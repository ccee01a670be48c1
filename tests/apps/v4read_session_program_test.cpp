// v4read_vo2406 on a CATIA V4 session file as a new user would run it: one
// model placed by three instances, kept as one detail and three dittos or
// exploded into three placed copies, and a file that only looks like a
// session.
#include "run_program.h"
#include "tests/support/cat_session_writer.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
std::string write_session(const v4read_scratch &s, const tsw_options &o = {})
{
    s.write_model(tmw_points_and_lines_model(TMW_AIX), "PART1.model");
    tsw_reference r;
    r.element = "REF1";
    r.model = "PART1";
    r.directory = s.dir;
    r.instances = {{"FIRST", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
                   {"SECOND", {0, 1, 0, -1, 0, 0, 0, 0, 1, 100, 0, 0}},
                   {"THIRD", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 50}}};
    const std::vector<uint8_t> bytes = tsw_session_file({r}, o);
    FILE *f = fopen(s.path("work.session").c_str(), "wb");
    EXPECT_TRUE(f != nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return s.path("work.session");
}
}  // namespace

TEST(V4readSession, ThreeInstancesKeptAsOneDetailAndThreeDittos)
{
    v4read_scratch s;
    program_run r = s.run(write_session(s));
    const std::string log = s.progress();
    EXPECT_EQ(1, text_occurrences(log, " Leaf node PART1")) << log;
    EXPECT_EQ(1, text_occurrences(log, "Add detail")) << log;
    EXPECT_EQ(3, text_occurrences(log, "Add ditto")) << log;
    EXPECT_NE(std::string::npos, log.find("  Details       1 ")) << log;
    EXPECT_NE(std::string::npos, log.find("  Dittos        3        3 ")) << log;
    EXPECT_EQ(1, r.exit_code) << log;  // no component writer yet
}

TEST(V4readSession, OffdittoPutsThreeCopiesAtTheirPlacements)
{
    v4read_scratch s;
    program_run r = s.run(write_session(s), {"offditto"});
    const std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << log;
    const std::string listing = s.part_listing();
    for (const char *want : {"point 0 1 2\n", "point 99 0 2\n", "point 10 1 52\n", "point 99 20 2\n"})
        EXPECT_EQ(1, text_occurrences(listing, want)) << want << "\n" << listing;
}

TEST(V4readSession, ASpoolMarkWithoutASessionBlockEndsWithAnError)
{
    v4read_scratch s;
    tsw_options o;
    o.modses = false;
    program_run r = s.run(write_session(s, o));
    const std::string log = s.progress();
    EXPECT_NE(0, r.exit_code) << log;
    EXPECT_NE(std::string::npos, log.find("is not a CATIA V4 session")) << log;
}
