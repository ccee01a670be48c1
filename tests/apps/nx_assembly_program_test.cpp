// vo2406_v4write on an NX assembly as a new user runs it: the example
// assembly from make_example_part, translated to a CATIA V4 model of
// details and dittos, read back exploded by v4read_vo2406 and listed with
// nxpart_list; read_arrangements, which reads each sub in the arrangement
// the top part uses; a missing component; and a plain part, whose default
// run lists as its noditto run does.
#include "run_program.h"
#include "tests/support/cat_model_writer.h"
#include "tests/support/nx_assembly_example.h"

#include "platform/nx_core/nx_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string assembly_v4write = V4WRITE_PROGRAM;
const std::string assembly_v4read = V4READ_PROGRAM;
const std::string assembly_example = MAKE_EXAMPLE_PART_PROGRAM;
const std::string assembly_listing = NXPART_LIST_PROGRAM;
const std::string assembly_elements = CAT_ELEMENTS_PROGRAM;

struct assembly_scratch : scratch_dir {
    std::vector<std::pair<std::string, std::string>> env() const { return {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}}; }
    program_run run(const std::string &program, const std::vector<std::string> &args) const
    {
        return run_program(program, args, dir, env());
    }
    std::string progress() const { return read_file(path("qxcprogressuc.log")); }
};

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// The numbers that follow `label` on each listing line that holds it (words
// that are no numbers are passed over), at most n of them.
std::vector<std::vector<double>> numbers_after(const std::string &listing, const std::string &label, size_t n)
{
    std::vector<std::vector<double>> out;
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        size_t at = line.find(label);
        if (at == std::string::npos)
            continue;
        std::istringstream words(line.substr(at + label.size()));
        std::vector<double> values;
        std::string word;
        while (values.size() < n && words >> word) {
            char *end = nullptr;
            double v = std::strtod(word.c_str(), &end);
            if (end != word.c_str() && *end == '\0')
                values.push_back(v);
        }
        out.push_back(values);
    }
    return out;
}

TEST(NxAssemblyProgram, TheExampleAssemblyGoesToDetailsAndDittosAndComesBackInPlace)
{
    assembly_scratch s;
    program_run made = s.run(assembly_example, {"--assembly", s.path("top.prt")});
    ASSERT_EQ(0, made.exit_code) << made.output;
    program_run r = s.run(assembly_v4write, {"top.prt", "top.model", "T"});
    std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << r.output << log;
    int details = 0, dittos = 0;
    std::istringstream lines_of_log(log);
    for (std::string line; std::getline(lines_of_log, line);) {
        details += line.rfind("Detail ", 0) == 0 && contains(line, " Part Tag ");
        dittos += line.rfind("Ditto ", 0) == 0 && contains(line, " Instance ");
    }
    EXPECT_EQ(4, details) << log;
    EXPECT_EQ(5, dittos) << log;

    program_run back = s.run(assembly_v4read, {"top.model", "back.prt", "offditto"});
    ASSERT_LE(back.exit_code, 1) << back.output;
    program_run listed = s.run(assembly_listing, {s.path("back.prt")});
    ASSERT_EQ(0, listed.exit_code) << listed.output;
    std::vector<std::vector<double>> lines = numbers_after(listed.output, " line start", 6);
    std::vector<std::vector<double>> arcs = numbers_after(listed.output, " arc centre", 4);
    const std::vector<std::vector<double>> bolt_lines = {
        {0, 50, 0, 0, 50, 20}, {25.4, 0, 0, 25.4, 0, 20}, {100, 25.4, 0, 100, 25.4, 20}};
    for (const std::vector<double> &want : bolt_lines) {
        int found = 0;
        for (const std::vector<double> &got : lines) {
            bool same = got.size() == 6;
            for (size_t i = 0; same && i < 6; i++)
                same = std::fabs(got[i] - want[i]) < 1e-9;
            found += same;
        }
        EXPECT_EQ(1, found) << want[0] << " " << want[1] << "\n" << listed.output;
    }
    EXPECT_EQ(3u, lines.size()) << listed.output;
    int circles = 0;
    for (const std::vector<double> &a : arcs)
        circles += a.size() == 4 && std::fabs(a[2] - 50.8) < 1e-9 && std::fabs(a[3] - 12.7) < 1e-9;
    EXPECT_EQ(2, circles) << listed.output;
}

TEST(NxAssemblyProgram, ReadArrangementsPlacesTheNutsWhereTheSubsOpenedArrangementPutsThem)
{
    // The subs are used in sub.prt's "Open" (nut 3 in up); sub.prt's own
    // active arrangement has it 2 in up. Millimetres after the round trip.
    struct arrangement_case {
        std::vector<std::string> words;
        double nut_z;
    };
    const arrangement_case cases[] = {
        {{}, 50.8},
        {{"read_arrangements"}, 76.2},
        {{"read_arrangements", "no_read_arrangements"}, 50.8},
    };
    for (const arrangement_case &c : cases) {
        SCOPED_TRACE(c.words.empty() ? "default" : c.words.back());
        assembly_scratch s;
        ASSERT_EQ(0, s.run(assembly_example, {"--assembly", s.path("top.prt")}).exit_code);
        std::vector<std::string> args = {"top.prt", "top.model", "T"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        program_run r = s.run(assembly_v4write, args);
        std::string log = s.progress();
        EXPECT_EQ(0, r.exit_code) << r.output << log;
        EXPECT_FALSE(contains(log, "ERROR")) << log;
        program_run back = s.run(assembly_v4read, {"top.model", "back.prt", "offditto"});
        ASSERT_LE(back.exit_code, 1) << back.output;
        program_run listed = s.run(assembly_listing, {s.path("back.prt")});
        ASSERT_EQ(0, listed.exit_code) << listed.output;
        int at_z = 0, circles = 0;
        for (const std::vector<double> &a : numbers_after(listed.output, " arc centre", 4)) {
            circles += a.size() == 4 && std::fabs(a[3] - 12.7) < 1e-9;
            at_z += a.size() == 4 && std::fabs(a[2] - c.nut_z) < 1e-9 && std::fabs(a[3] - 12.7) < 1e-9;
        }
        EXPECT_EQ(2, circles) << listed.output;
        EXPECT_EQ(2, at_z) << listed.output;
        // The bolts have no position of their own in "Open".
        EXPECT_EQ(3u, numbers_after(listed.output, " line start", 6).size()) << listed.output;
    }
}

// sub.prt shown in two arrangements: SUB_1 in "Arrangement 1" (nut 2 in
// up), SUB_2 (at (100,0,0) mm, turned a quarter about z) in "Open" (nut 3
// in up). With read_arrangements each is read in its own: the nuts are
// 50.8 and 76.2 mm up, not both where the first reading put them.
TEST(NxAssemblyProgram, APartUnderTwoArrangementsIsReadInEach)
{
    assembly_scratch s;
    nx_test_reset();
    ASSERT_EQ(0, nxb_build_example_assembly(s.path("top.prt"), true));
    nx_test_reset();
    program_run r = s.run(assembly_v4write, {"top.prt", "top.model", "T", "read_arrangements"});
    const std::string log = s.progress();
    EXPECT_EQ(0, r.exit_code) << r.output << log;
    EXPECT_FALSE(contains(log, "ERROR")) << log;
    program_run back = s.run(assembly_v4read, {"top.model", "back.prt", "offditto"});
    ASSERT_LE(back.exit_code, 1) << back.output;
    program_run listed = s.run(assembly_listing, {s.path("back.prt")});
    ASSERT_EQ(0, listed.exit_code) << listed.output;
    // The arcs' centres stand in their own frames: their heights (along z,
    // which the quarter turn keeps) tell the arrangements apart.
    std::vector<double> heights;
    for (const std::vector<double> &a : numbers_after(listed.output, " arc centre", 4))
        if (a.size() == 4 && std::fabs(a[3] - 12.7) < 1e-9)
            heights.push_back(a[2]);
    ASSERT_EQ(2u, heights.size()) << listed.output;
    for (double want : {50.8, 76.2}) {
        int found = 0;
        for (double z : heights)
            found += std::fabs(z - want) < 1e-9 * 100;
        EXPECT_EQ(1, found) << want << "\n" << listed.output;
    }
}

TEST(NxAssemblyProgram, AMissingComponentIsNamedAndTheRestIsWritten)
{
    assembly_scratch s;
    ASSERT_EQ(0, s.run(assembly_example, {"--assembly", s.path("top.prt")}).exit_code);
    std::remove(s.path("nut.prt").c_str());
    program_run r = s.run(assembly_v4write, {"top.prt", "top.model", "T"});
    std::string log = s.progress();
    // The rest is written, and the code says that something was not read.
    EXPECT_EQ(1, r.exit_code) << r.output << log;
    EXPECT_TRUE(contains(log, "Error ensuring child part is loaded\n")) << log;
    EXPECT_TRUE(contains(log, "File name nut.prt Status 1010 - ")) << log;
    EXPECT_TRUE(contains(log, "read errors in translation")) << log;
    int dittos = 0;
    std::istringstream lines_of_log(log);
    for (std::string line; std::getline(lines_of_log, line);)
        dittos += line.rfind("Ditto ", 0) == 0 && contains(line, " Instance ");
    EXPECT_EQ(4, dittos) << log;
    EXPECT_FALSE(read_file(s.path("top.model")).empty());
}

TEST(NxAssemblyProgram, APlainPartListsAsItsNodittoRun)
{
    assembly_scratch s;
    program_run made = write_part_of_model(tmw_example_model("EXAMPLE", TMW_AIX, 1.0), s.dir, "in.model", "p.prt");
    ASSERT_LE(made.exit_code, 1) << made.output;
    ASSERT_EQ(0, s.run(assembly_v4write, {"p.prt", "o.model", "T"}).exit_code) << s.progress();
    ASSERT_EQ(0, s.run(assembly_v4write, {"p.prt", "flat.model", "T", "noditto"}).exit_code) << s.progress();
    program_run walked = s.run(assembly_elements, {s.path("o.model")});
    program_run flat = s.run(assembly_elements, {s.path("flat.model")});
    EXPECT_EQ(0, walked.exit_code);
    EXPECT_FALSE(walked.output.empty());
    EXPECT_EQ(flat.output, walked.output);
}

}  // namespace
