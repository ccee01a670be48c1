// v4read_vo2406 on a CATIA V4 assembly file as a new user would run it: a
// top assembly placing one sub-assembly three times, kept as one detail and
// three dittos or exploded into three placed copies of the model, and an
// assembly that names itself.
#include "run_program.h"
#include "tests/support/cat/cat_assembly_writer.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {
const double kAsmProgramTurn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
const double kAsmProgramIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// top.asm placing sub.asm (which wraps part.model) three times.
std::string write_assembly_tree(const v4read_scratch &s, bool self_reference = false)
{
    s.write_model(tmw_points_and_lines_model(TMW_AIX), "part.model");
    EXPECT_TRUE(taw_write(taw_part_file("SUB", "SUBPROD", "part.model"), s.path("sub.asm")));
    std::vector<taw_component> placed = {
        {"sub.asm", "SUB", "SUBPROD", "FIRST", taw_placement(kAsmProgramIdentity, 0, 0, 0)},
        {"sub.asm", "SUB", "SUBPROD", "SECOND", taw_placement(kAsmProgramTurn, 100, 0, 0)},
        {"sub.asm", "SUB", "SUBPROD", "THIRD", taw_placement(kAsmProgramIdentity, 0, 0, 50)},
    };
    if (self_reference)
        placed.push_back({"top.asm", "TOP", "TOPPROD", "LOOP", taw_placement(kAsmProgramIdentity, 0, 0, 0)});
    EXPECT_TRUE(taw_write(taw_assembly_file("TOP", placed), s.path("top.asm")));
    return s.path("top.asm");
}

std::vector<std::string> listed_points(const std::string &listing)
{
    std::istringstream in(listing);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.find(" point ") != std::string::npos && line.find(" type 2/") != std::string::npos)
            out.push_back(line.substr(line.find("point ")));
    return out;
}
}  // namespace

TEST(V4readAssembly, ThreePlacementsKeptAsOneDetailAndThreeDittos)
{
    v4read_scratch s;
    program_run r = s.run(write_assembly_tree(s));
    const std::string log = s.progress();
    EXPECT_EQ(1, text_occurrences(log, "Add detail SUBPROD")) << log;
    EXPECT_EQ(3, text_occurrences(log, "Add ditto")) << log;
    EXPECT_NE(std::string::npos, log.find("  Details       1 ")) << log;
    EXPECT_NE(std::string::npos, log.find("  Dittos        3        3 ")) << log;
    // Each ditto a component of the detail's sub-part.
    EXPECT_EQ(0, r.exit_code) << log;
    EXPECT_EQ(3, text_occurrences(s.part_listing(), " instance part ")) << s.part_listing();
}

TEST(V4readAssembly, OffdittoPutsThreeCopiesOfTheModelAtTheirPlacements)
{
    v4read_scratch s;
    program_run r = s.run(write_assembly_tree(s), {"offditto"});
    const std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << log;
    const std::vector<std::string> points = listed_points(s.part_listing());
    ASSERT_EQ(9u, points.size()) << s.part_listing();
    // The model's points (x, 1, 2) for x = 0, 10, 20 (the shown ones) at each placement.
    for (const char *want : {"point 0 1 2\n", "point 99 0 2\n", "point 10 1 52\n", "point 99 20 2\n"})
        EXPECT_EQ(1, text_occurrences(s.part_listing(), want)) << want << "\n" << s.part_listing();
}

TEST(V4readAssembly, AnAssemblyNamingItselfIsRefusedAndTheRestTranslated)
{
    v4read_scratch s;
    program_run r = s.run(write_assembly_tree(s, true), {"offditto"});
    const std::string log = s.progress();
    EXPECT_NE(0, r.exit_code) << log;
    EXPECT_NE(std::string::npos, log.find("names itself or an enclosing assembly")) << log;
    EXPECT_EQ(9u, listed_points(s.part_listing()).size()) << s.part_listing();
}

// A component reached through a linked folder is read only when the link
// stays within the input's folder: one that leads out is refused, with its
// message and a non-zero code, and nothing of it lands in the part.
TEST(V4readAssembly, AComponentThroughALinkedFolderStaysInsideTheInputsFolder)
{
    struct linked_case {
        const char *what;
        const char *target;  // of the link lib, from the input's folder
        bool read;
    } cases[] = {
        {"link to a folder beside the assembly", "real", true},
        {"link to a folder outside the input's", "../outside", false},
    };
    for (const linked_case &c : cases) {
        SCOPED_TRACE(c.what);
        v4read_scratch s;
        std::filesystem::create_directories(s.path("in/real"));
        std::filesystem::create_directories(s.path("outside"));
        for (const char *folder : {"in/real", "outside"}) {
            const std::string f = folder;
            s.write_model(tmw_points_and_lines_model(TMW_AIX), f + "/part.model");
            ASSERT_TRUE(taw_write(taw_part_file("SUB", "SUBPROD", "part.model"), s.path(f + "/sub.asm")));
        }
        std::filesystem::create_directory_symlink(c.target, s.path("in/lib"));
        std::vector<taw_component> placed = {
            {"lib/sub.asm", "SUB", "SUBPROD", "FIRST", taw_placement(kAsmProgramIdentity, 0, 0, 0)}};
        ASSERT_TRUE(taw_write(taw_assembly_file("TOP", placed), s.path("in/top.asm")));
        program_run r = s.run(s.path("in/top.asm"), {"offditto"});
        const std::string log = s.progress();
        EXPECT_EQ(c.read ? 0 : 1, r.exit_code) << log;
        EXPECT_EQ(c.read ? 0 : 1, text_occurrences(log, "leads outside the folders of the input")) << log;
        EXPECT_EQ(c.read ? 3u : 0u, listed_points(s.part_listing()).size()) << s.part_listing();
    }
}

// Assembly levels each placing the level below twice double what an
// explosion makes at every level: it stops at its bound with an error and a
// code instead of writing without end.
TEST(V4readAssembly, LevelsPlacingTheNextTwiceStopAtTheExplosionBound)
{
    v4read_scratch s;
    s.write_model(tmw_points_and_lines_model(TMW_AIX), "part.model");
    ASSERT_TRUE(taw_write(taw_part_file("L0", "L0PROD", "part.model"), s.path("l0.asm")));
    for (int level = 1; level <= 10; ++level) {
        const std::string below = "l" + std::to_string(level - 1) + ".asm";
        const std::string code = "L" + std::to_string(level - 1);
        std::vector<taw_component> two = {
            {below, code, code + "PROD", "A", taw_placement(kAsmProgramIdentity, 0, 0, 0)},
            {below, code, code + "PROD", "B", taw_placement(kAsmProgramIdentity, 10.0 * level, 0, 0)},
        };
        ASSERT_TRUE(taw_write(taw_assembly_file("L" + std::to_string(level), two),
                              s.path("l" + std::to_string(level) + ".asm")));
    }
    program_run r = s.run(s.path("l10.asm"), {"offditto"}, {{"QX_MAX_EXPLODED_ENTITIES", "1000"}});
    const std::string log = s.progress();
    EXPECT_EQ(1, r.exit_code) << log;
    EXPECT_EQ(1, text_occurrences(log, "more than 1000 entities would be made - explosion stopped\n")) << log;
    EXPECT_LT(listed_points(s.part_listing()).size(), 1200u);
}
