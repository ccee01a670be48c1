// v4read_vo2406 on a CATIA V4 session file as a new user would run it: one
// model placed by three instances, kept as one detail and three dittos or
// exploded into three placed copies, and a file that only looks like a
// session.
#include "run_program.h"
#include "run_program_streams.h"
#include "tests/support/cat/cat_session_writer.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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
    // Each ditto a component of the detail's sub-part.
    EXPECT_EQ(0, r.exit_code) << log;
    EXPECT_EQ(3, text_occurrences(s.part_listing(), " instance part ")) << s.part_listing();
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

// A reference's folder is taken from the session's own folder, not from
// where the run starts; a name that does not fit is refused, never cut to
// another file's name.
TEST(V4readSession, ReferencesAreResolvedBesideTheSessionAndNeverCut)
{
    struct reference_case {
        const char *what;
        std::string directory;
        const char *said;
        bool found;
        bool linked_out;  // the model beside the session links out of its folder
    } cases[] = {
        {"relative folder beside the session", "models", " Leaf node PART1", true, false},
        {"folder longer than any path", std::string(4100, 'd'), "characters - not read\n", false, false},
        {"model that links out of the session's folder", "", "leads outside the folders", false, true},
    };
    for (const reference_case &c : cases) {
        SCOPED_TRACE(c.what);
        v4read_scratch s;
        std::filesystem::create_directories(s.path("sess/models"));
        s.write_model(tmw_points_and_lines_model(TMW_AIX), "sess/models/PART1.model");
        tsw_reference r;
        r.element = "REF1";
        r.model = "PART1";
        r.directory = c.directory;
        r.nick = c.directory.empty();
        r.instances = {{"FIRST", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}}};
        if (c.linked_out) {
            std::filesystem::create_directories(s.path("outside"));
            s.write_model(tmw_points_and_lines_model(TMW_AIX), "outside/PART1.model");
            std::filesystem::create_symlink("../outside/PART1.model", s.path("sess/PART1.model"));
        }
        const std::vector<uint8_t> bytes = tsw_session_file({r});
        FILE *f = fopen(s.path("sess/work.session").c_str(), "wb");
        ASSERT_TRUE(f != nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        // Run from the folder above the session's.
        program_streams run = run_program_streams(V4READ_PROGRAM, {"sess/work.session", s.path("out.prt"), "offditto"},
                                                  s.dir, {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
        const std::string log = s.progress();
        EXPECT_NE(std::string::npos, log.find(c.said)) << log;
        // Once on the screen, and once on standard error, which has the screen's errors too.
        EXPECT_EQ(c.found ? 0 : 1, text_occurrences(run.output, "Error Locating: PART1")) << run.output << log;
        EXPECT_EQ(c.found ? 0 : 1, text_occurrences(run.errors, "Error Locating: PART1")) << run.errors << log;
        EXPECT_EQ(c.found ? 0 : 1, run.exit_code) << log;
    }
}
