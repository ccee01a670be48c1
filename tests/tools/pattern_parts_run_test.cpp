// The drawing symbol of a dump taken into NX as a user would: make_example_part
// --pattern-parts writes the pattern parts into the folder UGII_PATDIR names,
// write_gco_dump "patterns" places the symbol at (100, 50) mm, and gco_to_nx
// under "draft krw" with a mapping line for the symbol retrieves A at (110, 50)
// and B at (120, 55), each named after its pattern part, both in one group,
// as nxpart_list shows them.
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct listed_pattern {
    int tag = 0;
    std::string name, pattern, part;
    double origin[3] = {0, 0, 0};
};

// The patterns (type 10) of an nxpart_list listing.
std::vector<listed_pattern> patterns_of(const std::string &listing)
{
    std::vector<listed_pattern> out;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" type 10/") == std::string::npos)
            continue;
        listed_pattern p;
        p.tag = std::atoi(line.c_str());
        auto quoted = [&](const std::string &key) {
            const size_t at = line.find(key + " '");
            if (at == std::string::npos)
                return std::string();
            const size_t from = at + key.size() + 2, to = line.find('\'', from);
            return line.substr(from, to - from);
        };
        p.name = quoted("name");
        p.pattern = quoted("pattern");
        p.part = quoted("part");
        const size_t o = line.find(" origin ");
        if (o != std::string::npos)
            std::sscanf(line.c_str() + o, " origin %lf %lf %lf", &p.origin[0], &p.origin[1], &p.origin[2]);
        out.push_back(p);
    }
    return out;
}

TEST(PatternPartsRun, TheMappedSymbolBecomesTwoNamedPatternsInOneGroup)
{
    const std::filesystem::path dir =
        std::filesystem::current_path() / ("pattern_parts_run_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "lib");
    std::filesystem::create_directories(dir / "tmp");
    std::ofstream(dir / "patterns.map") << "SYMBOL A 10 0 1 B 20 5\n";
    const std::vector<std::pair<std::string, std::string>> env = {
        {"QXC_LOAD_LIB", NX_TO_GCO_SOLIDCONV_DIR},
        {"QXC_PROG_FILE", ""},
        {"QXC_TEMP_DIR", (dir / "tmp").string()},
        {"UGII_PATDIR", (dir / "lib").string()},
        {"QX_PATTERN_MAP_FILE", (dir / "patterns.map").string()}};
    program_run made = run_program(NX_TO_GCO_PART_PROGRAM, {"--pattern-parts", "lib"}, dir.string(), env);
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run dumped = run_program(WRITE_GCO_DUMP_PROGRAM, {"p.gco", "binary", "patterns"}, dir.string(), env);
    ASSERT_EQ(0, dumped.exit_code) << dumped.output;
    program_run written = run_program(GCO_TO_NX_PROGRAM, {"p.gco", "p.prt", "draft", "krw"}, dir.string(), env);
    ASSERT_EQ(0, written.exit_code) << written.output;
    program_run listed = run_program(NXPART_LIST_PROGRAM, {"p.prt"}, dir.string(), env);
    ASSERT_EQ(0, listed.exit_code) << listed.output;

    const std::vector<listed_pattern> patterns = patterns_of(listed.output);
    ASSERT_EQ(2u, patterns.size()) << listed.output;
    const struct {
        const char *name;
        double x, y;  // mm on the drawing
    } wanted[] = {{"A", 110, 50}, {"B", 120, 55}};
    for (int k = 0; k < 2; k++) {
        SCOPED_TRACE(wanted[k].name);
        const listed_pattern &p = patterns[k];
        EXPECT_EQ(wanted[k].name, p.name) << "named after its pattern part";
        EXPECT_EQ(wanted[k].name, p.pattern);
        EXPECT_EQ((dir / "lib" / (std::string(wanted[k].name) + ".prt")).string(), p.part);
        EXPECT_NEAR(wanted[k].x, p.origin[0], 1e-9);
        EXPECT_NEAR(wanted[k].y, p.origin[1], 1e-9);
        EXPECT_NEAR(0, p.origin[2], 1e-9);
    }
    // One group holds the two patterns and nothing else.
    int groups = 0;
    std::istringstream lines(listed.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" type 15/") == std::string::npos || line.find(" group members ") == std::string::npos)
            continue;
        groups++;
        const std::string members =
            " group members 2 " + std::to_string(patterns[0].tag) + " " + std::to_string(patterns[1].tag);
        EXPECT_NE(std::string::npos, line.find(members)) << line;
    }
    EXPECT_EQ(1, groups) << listed.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
