// vo2406_v4write on an NX assembly as a new user runs it: the example
// assembly from make_example_part, translated to a CATIA V4 model of
// details and dittos, read back exploded by v4read_vo2406 and listed with
// nxpart_list; read_arrangements, which reads each sub in the arrangement
// the top part uses; a missing component; and a plain part, whose default
// run lists as its noditto run does.
#include "run_program.h"
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/nx/nx_assembly_example.h"

#include "platform/nx_core/nx_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

namespace {

typedef std::vector<std::array<double, 3>> point_list;

// The points a cat_elements listing gives of each element: a point, both
// ends of a string, a conic's centre (its vertex in the conic's own axes).
point_list listed_points(const std::string &listing)
{
    point_list out;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        std::vector<double> v;
        std::istringstream words(line);
        std::string word, kind;
        words >> word >> kind;
        if (word != "values")
            continue;
        while (words >> word) {
            char *end = nullptr;
            double x = std::strtod(word.c_str(), &end);
            if (end != word.c_str() && *end == '\0')
                v.push_back(x);
        }
        if (kind == "point" && v.size() == 3)
            out.push_back({v[0], v[1], v[2]});
        else if (kind == "string" && v.size() == 6)
            out.insert(out.end(), {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}});
        else if (kind == "conic" && v.size() == 17)  // vertex, theta, major, minor, range, axes
            out.push_back({v[0] * v[8] + v[1] * v[11] + v[2] * v[14], v[0] * v[9] + v[1] * v[12] + v[2] * v[15],
                           v[0] * v[10] + v[1] * v[13] + v[2] * v[16]});
    }
    return out;
}

// Each wanted point found once among `got`, within 1e-9 relative (of 1 mm
// at least); as many points as wanted.
void expect_same_points(const point_list &want, const point_list &got, const std::string &what)
{
    EXPECT_EQ(want.size(), got.size()) << what;
    for (const std::array<double, 3> &w : want) {
        int found = 0;
        for (const std::array<double, 3> &g : got) {
            bool same = true;
            for (int k = 0; k < 3; k++)
                same = same && std::fabs(g[k] - w[k]) <= 1e-9 * std::max(1.0, std::fabs(w[k]));
            found += same;
        }
        EXPECT_EQ(1, found) << w[0] << " " << w[1] << " " << w[2] << "\n" << what;
    }
}

// Every component of the mixed example in the top's millimetres, composed
// by hand: the tips, the shafts' ends and the nuts' centres. SUB_1 at the
// origin (bolt 1 in along x, nut 2 in up); SUB_2 at (100,0,0) turned a
// quarter about z (x -> y), its nut 2 in up, or 3 in sub.prt's "Open" when
// arrangements are read; BOLT_MODEL's shaft at (0,50,0); the mirrored
// bolt going down from (0,-50,0); RACK at (200,0,0) turned about z holding
// SUB_R 10 mm up turned about x, which lays the bolt along the top's x and
// the nut's centre 2 in along x.
point_list mixed_example_points(double sub2_nut_z)
{
    return {{25.4, 0, 25},   {25.4, 0, 0},         {25.4, 0, 20},   {0, 0, 50.8},    {100, 25.4, 25}, {100, 25.4, 0},
            {100, 25.4, 20}, {100, 0, sub2_nut_z}, {0, 50, 0},      {0, 50, 20},     {0, -50, -25},   {0, -50, 0},
            {0, -50, -20},   {225, 25.4, 10},      {200, 25.4, 10}, {220, 25.4, 10}, {250.8, 0, 10}};
}

// The mixed example (a mirrored use, a part under two arrangements, inch
// parts under millimetre ones, three levels) through vo2406_v4write with
// each assembly output, checked on the CATIA files: exploded by the writer
// (off_ditto) and by the reader (noditto, arrangements read), the default
// run's dittos, the session's sub-models placed by its procedure (a stale
// inch sub-model in its folder written again) and ps_assy into a folder of
// capitals.
TEST(NxAssemblyProgram, TheMixedExampleLandsEveryComponentOnceInEachOutput)
{
    assembly_scratch s;
    program_run made = s.run(assembly_example, {"--assembly", "--mixed", s.path("top.prt")});
    ASSERT_EQ(0, made.exit_code) << made.output;

    struct exploded_case {
        std::vector<std::string> words;
        double sub2_nut_z;
    } exploded[] = {{{"offditto"}, 50.8}, {{"noditto", "read_arrangements"}, 76.2}};
    for (const exploded_case &c : exploded) {
        SCOPED_TRACE(c.words[0]);
        std::vector<std::string> args = {"top.prt", "flat.model", "T"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        program_run r = s.run(assembly_v4write, args);
        EXPECT_EQ(0, r.exit_code) << r.output << s.progress();
        program_run listed = s.run(assembly_elements, {"flat.model"});
        expect_same_points(mixed_example_points(c.sub2_nut_z), listed_points(listed.output), listed.output);
        EXPECT_FALSE(contains(listed.output, "type    28")) << listed.output;
    }

    // Kept structure: one ditto per shown component of the top at the
    // component's placement (rotation rows, then the translation in mm), the
    // two subs placing one detail, the mirrored bolt by its half turn;
    // nothing of the components' own in the master workspace.
    program_run kept = s.run(assembly_v4write, {"top.prt", "kept.model", "T"});
    EXPECT_EQ(0, kept.exit_code) << kept.output << s.progress();
    program_run kept_listed = s.run(assembly_elements, {"kept.model"});
    const std::vector<std::vector<double>> placements = {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                                                         {0, 1, 0, -1, 0, 0, 0, 0, 1, 100, 0, 0},
                                                         {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 50, 0},
                                                         {-1, 0, 0, 0, -1, 0, 0, 0, 1, 0, -50, 0},
                                                         {0, 1, 0, -1, 0, 0, 0, 0, 1, 200, 0, 0}};
    const std::vector<std::vector<double>> dittos = numbers_after(kept_listed.output, "values ditto workspace ", 13);
    ASSERT_EQ(placements.size(), dittos.size()) << kept_listed.output;
    for (size_t i = 0; i < dittos.size(); i++) {
        ASSERT_EQ(13u, dittos[i].size()) << kept_listed.output;
        for (size_t k = 0; k < 12; k++)
            EXPECT_NEAR(placements[i][k], dittos[i][k + 1], 1e-9 * std::max(1.0, std::fabs(placements[i][k])))
                << i << " " << k << "\n"
                << kept_listed.output;
    }
    EXPECT_EQ(dittos[0][0], dittos[1][0]) << "SUB_1 and SUB_2 place the sub's one detail";
    EXPECT_NE(dittos[2][0], dittos[3][0]) << "the mirrored bolt is a part of its own";
    EXPECT_TRUE(listed_points(kept_listed.output).empty()) << kept_listed.output;

    // Session: each placed model's own geometry moved by the procedure's
    // placement (rotation rows, then the translation) lands where the
    // components stand; the stale inch bolt is written again in millimetres.
    std::filesystem::create_directory(s.path("ses"));
    tmw_file stale;
    tmw_model inch = tmw_example_model("BOLT", TMW_AIX, 25.4);
    tmw_add_model(stale, inch);
    tmw_end_models(stale);
    ASSERT_TRUE(tmw_write(stale, s.path("ses/BOLT.model")));
    program_run session = s.run(assembly_v4write, {"top.prt", "ses/top.model", "T", "session", "read_arrangements"});
    const std::string log = s.progress();
    EXPECT_EQ(0, session.exit_code) << session.output << log;
    EXPECT_TRUE(contains(log, "Warn: Sub-part ses/BOLT.model is in units of 25.4 mm, not the run's 1 mm")) << log;
    const std::string procedure = read_file(s.path("ses/TOP.iuaproc"));
    point_list placed;
    int blocks = 0;
    for (size_t at = procedure.find(" LET TITLE = '"); at != std::string::npos;
         at = procedure.find(" LET TITLE = '", at + 1)) {
        const size_t name_at = at + 14, name_end = procedure.find('\'', name_at);
        const std::string title = procedure.substr(name_at, name_end - name_at);
        std::vector<double> xmat;
        // A placement's XMAT follows its title line (message titles have none).
        if (procedure.compare(name_end + 2, 13, " LET XMAT(1) ") != 0)
            continue;
        for (int k = 1; k <= 12; k++) {
            const std::string label = " LET XMAT(" + std::to_string(k) + ") = ";
            const size_t v = procedure.find(label, name_end);
            if (v == std::string::npos || v > procedure.find(" EXEC QXCSAD ", name_end))
                break;
            xmat.push_back(std::strtod(procedure.c_str() + v + label.size(), nullptr));
        }
        if (xmat.size() != 12 || title == "TOP")
            continue;
        blocks++;
        program_run own = s.run(assembly_elements, {"ses/" + title + ".model"});
        EXPECT_EQ(0, own.exit_code) << title;
        for (const std::array<double, 3> &p : listed_points(own.output))
            placed.push_back({p[0] * xmat[0] + p[1] * xmat[3] + p[2] * xmat[6] + xmat[9],
                              p[0] * xmat[1] + p[1] * xmat[4] + p[2] * xmat[7] + xmat[10],
                              p[0] * xmat[2] + p[1] * xmat[5] + p[2] * xmat[8] + xmat[11]});
    }
    EXPECT_EQ(12, blocks) << procedure;
    expect_same_points(mixed_example_points(76.2), placed, procedure);

    // ps_assy into a folder of capitals: the sub-models beside "_ps", one
    // component per placed instance.
    std::filesystem::create_directory(s.path("Out"));
    program_run ps = s.run(assembly_v4write, {"top.prt", "Out/PS", "T", "ps_assy"});
    EXPECT_EQ(0, ps.exit_code) << ps.output << s.progress();
    const std::string structure = read_file(s.path("Out/ps/_ps"));
    size_t components = 0;
    for (size_t at = structure.find(" TYPE P CATMODEL N\n"); at != std::string::npos;
         at = structure.find(" TYPE P CATMODEL N\n", at + 1))
        components++;
    EXPECT_EQ(12u, components) << structure;
    for (const char *file : {"Out/SUB.model", "Out/BOLT.model", "Out/NUT.model", "Out/BOLT_MODEL.model",
                             "Out/BOLT_MIRROR.model", "Out/RACK.model"})
        EXPECT_FALSE(read_file(s.path(file)).empty()) << file;
    EXPECT_TRUE(read_file(s.path("out/_ps")).empty());
}

}  // namespace
