// gco_to_catia run as a user would, as the write leg of a loaded-part
// export: a part make_example_part writes, read into a dump by nx_to_gco,
// becomes a CATIA V4 model whose elements cat_elements lists; a missing or
// empty dump writes no model and gives a non-zero code; a detail used
// mirrored and unmirrored becomes two sub-models of a session; CSG solids
// are refused by name, with or without `no_routed`.
#include "tests/apps/run_program.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class GcoToCatia : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One directory per process: the shards of this program run at once in
        // the same working directory.
        dir = std::filesystem::current_path() / ("gco_to_catia_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    program_run run(const std::string &program, const std::vector<std::string> &args)
    {
        return run_program(
            program, args, dir.string(),
            {{"QXC_LOAD_LIB", NX_TO_GCO_SOLIDCONV_DIR}, {"QXC_PROG_FILE", ""}, {"QXC_TEMP_DIR", dir.string()}});
    }
    std::filesystem::path dir;
};

// What follows the title line of cat_elements' listing.
std::string elements_of(const program_run &listing)
{
    size_t line = listing.output.find('\n');
    return line == std::string::npos ? "" : listing.output.substr(line + 1);
}

TEST_F(GcoToCatia, TheDumpOfAPartBecomesTheModelTheDirectTranslatorWrites)
{
    ASSERT_EQ(0, run(NX_TO_GCO_PART_PROGRAM, {"--links", "top.prt"}).exit_code);
    run(NX_TO_GCO_PROGRAM, {"top.prt", "out.model.gco"});
    ASSERT_TRUE(std::filesystem::exists(dir / "out.model.gco"));
    // An output name with a blank is one argument.
    program_run r = run(GCO_TO_CATIA_PROGRAM, {"out.model.gco", "my out.model", "", "quiet"});
    std::string log = qx_test::read_file((dir / "qxcprogressuc.log").string());
    EXPECT_EQ(0, r.exit_code) << r.output << log;
    ASSERT_TRUE(std::filesystem::exists(dir / "my out.model")) << r.output;
    EXPECT_NE(std::string::npos, log.find("GCO->CATIA returning completion code 0")) << log;
    // vo2406_v4write reads the same part straight into its writer: every
    // element must be the same through the dump.
    run(VO2406_V4WRITE_PROGRAM, {"top.prt", "direct.model", "", "quiet"});
    program_run through_dump = run(CAT_ELEMENTS_PROGRAM, {"my out.model"});
    program_run direct = run(CAT_ELEMENTS_PROGRAM, {"direct.model"});
    ASSERT_EQ(0, through_dump.exit_code) << through_dump.output;
    EXPECT_NE(std::string::npos, through_dump.output.find("title: MY OUT\n")) << through_dump.output;
    EXPECT_NE(std::string::npos, through_dump.output.find("ident *AXS1")) << through_dump.output;
    EXPECT_GT(elements_of(through_dump).size(), 1000u);
    EXPECT_EQ(elements_of(through_dump), elements_of(direct));
}

// An inch part keeps its units through the dump: the model says 25.4 mm
// per model unit and holds the inch values, element for element the model
// vo2406_v4write writes of the part (the text dump keeps 16 digits of a
// real, so the last bits of a value may differ).
TEST_F(GcoToCatia, AnInchPartsDumpBecomesTheInchModelTheDirectTranslatorWrites)
{
    ASSERT_EQ(0, run(NX_TO_GCO_PART_PROGRAM, {"--extrude-inch", "inch.prt"}).exit_code);
    run(NX_TO_GCO_PROGRAM, {"inch.prt", "inch.model.gco"});
    ASSERT_TRUE(std::filesystem::exists(dir / "inch.model.gco"));
    program_run r = run(GCO_TO_CATIA_PROGRAM, {"inch.model.gco", "through.model", "INCH", "quiet"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    run(VO2406_V4WRITE_PROGRAM, {"inch.prt", "direct.model", "INCH", "quiet"});
    program_run listing = run(CAT_ELEMENTS_PROGRAM, {"through.model"});
    program_run direct = run(CAT_ELEMENTS_PROGRAM, {"direct.model"});
    ASSERT_EQ(0, listing.exit_code) << listing.output;
    // The header's reals 1 and the millimetres per model unit, big-endian.
    std::string header;
    for (double v : {1.0, 25.4}) {
        uint64_t bits;
        memcpy(&bits, &v, sizeof bits);
        for (int k = 7; k >= 0; k--)
            header += char((bits >> (8 * k)) & 0xFF);
    }
    const std::string through = qx_test::read_file((dir / "through.model").string());
    EXPECT_NE(std::string::npos, through.find(header)) << "no 25.4 mm per model unit in " << through.size() << " bytes";
    EXPECT_GT(elements_of(listing).size(), 1000u);
    EXPECT_EQ(elements_of(listing), elements_of(direct));
}

TEST_F(GcoToCatia, AMissingOrEmptyDumpWritesNoModel)
{
    {
        std::ofstream empty(dir / "empty.gco");
    }
    for (const char *dump : {"none.gco", "empty.gco"}) {
        program_run r = run(GCO_TO_CATIA_PROGRAM, {dump, "n.model", "T"});
        EXPECT_EQ(5, r.exit_code) << dump << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "n.model")) << dump;
        EXPECT_NE(std::string::npos,
                  qx_test::read_file((dir / "qxcprogressuc.log").string()).find("nothing was read from the GCO dump"))
            << dump;
    }
    EXPECT_EQ(2, run(GCO_TO_CATIA_PROGRAM, {"only.gco"}).exit_code);
}

}  // namespace

namespace {
// The twelve XMAT values of the session's block for a model.
std::vector<double> session_placement(const std::string &session, const std::string &model)
{
    std::vector<double> xmat;
    const size_t title = session.find(" LET TITLE = '" + model + "'\n");
    if (title == std::string::npos)
        return xmat;
    size_t at = title;
    for (int k = 1; k <= 12; k++) {
        const std::string key = " LET XMAT(" + std::to_string(k) + ") = ";
        at = session.find(key, at);
        if (at == std::string::npos)
            return {};
        at += key.size();
        xmat.push_back(std::strtod(session.c_str() + at, nullptr));
    }
    return xmat;
}

// The "values point x y z" of a model's listing.
std::vector<double> listed_point(const std::string &listing)
{
    const size_t at = listing.find("values point ");
    if (at == std::string::npos)
        return {};
    std::istringstream in(listing.substr(at + 13));
    double x = 0, y = 0, z = 0;
    in >> x >> y >> z;
    return {x, y, z};
}
}  // namespace

// One detail (a line and its tip point at (0,0,25) mm) used first mirrored
// in the XY plane at (100,0,0), then turned a quarter about z at (0,50,0):
// as a session, each use has a sub-model of its own, the mirrored one
// holding the mirrored copy, and each lands where its ditto puts the
// detail's tip (p M + T, composed by hand), whichever comes first.
TEST_F(GcoToCatia, AMirroredAndAnUnmirroredUseOfOneDetailHaveSubModelsOfTheirOwn)
{
    ASSERT_EQ(0, run(WRITE_GCO_DUMP_PROGRAM, {"d.gco", "text", "details"}).exit_code);
    std::filesystem::create_directory(dir / "out");
    program_run r = run(GCO_TO_CATIA_PROGRAM, {"d.gco", "out/top.model", "T", "session"});
    const std::string log = qx_test::read_file((dir / "qxcprogressuc.log").string());
    ASSERT_EQ(0, r.exit_code) << r.output << log;
    const std::string session = qx_test::read_file((dir / "out/TOP.iuaproc").string());
    struct use_case {
        const char *model;
        double M[9], T[3];
    } uses[] = {
        {"BRACKET_MIRROR", {1, 0, 0, 0, 1, 0, 0, 0, -1}, {100, 0, 0}},
        {"BRACKET", {0, 1, 0, -1, 0, 0, 0, 0, 1}, {0, 50, 0}},
    };
    const double tip[3] = {0, 0, 25};
    for (const use_case &u : uses) {
        SCOPED_TRACE(u.model);
        const std::string file = std::string("out/") + u.model + ".model";
        ASSERT_TRUE(std::filesystem::exists(dir / file)) << r.output << log;
        program_run listing = run(CAT_ELEMENTS_PROGRAM, {file});
        const std::vector<double> p = listed_point(listing.output);
        ASSERT_EQ(3u, p.size()) << listing.output;
        const std::vector<double> x = session_placement(session, u.model);
        ASSERT_EQ(12u, x.size()) << session;
        for (int j = 0; j < 3; j++) {
            // Where the session puts the sub-model's point, and where the
            // ditto puts the detail's tip: row vector times the rows.
            const double placed = p[0] * x[j] + p[1] * x[3 + j] + p[2] * x[6 + j] + x[9 + j];
            const double wanted = tip[0] * u.M[j] + tip[1] * u.M[3 + j] + tip[2] * u.M[6 + j] + u.T[j];
            EXPECT_NEAR(wanted, placed, 1e-9 * 125) << j;
        }
    }
    // The sub-model of the mirrored use holds the mirrored tip.
    EXPECT_NE(std::string::npos,
              run(CAT_ELEMENTS_PROGRAM, {"out/BRACKET_MIRROR.model"}).output.find("values point 0 0 -25"));
    EXPECT_NE(std::string::npos, run(CAT_ELEMENTS_PROGRAM, {"out/BRACKET.model"}).output.find("values point 0 0 25"));
}

namespace {
// How many times text occurs in log.
int occurrences(const std::string &log, const std::string &text)
{
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        n++;
    return n;
}
}  // namespace

// The CATIA V4 writer has no form for a CSG history: of the CSG example's
// dump (histories of every operation code, none of routed members alone)
// it names each solid and its first operation that is no routed member,
// and with `no_routed` refuses each solid; either way the run ends with
// errors.
TEST_F(GcoToCatia, CsgSolidsAreRefusedByNameAndTheRunEndsWithErrors)
{
    ASSERT_EQ(0, run(WRITE_GCO_DUMP_PROGRAM, {"csg.gco", "text", "csg"}).exit_code);
    const struct {
        const char *word, *refusal, *other;
    } cases[] = {
        {"", " - only routed primitives are written (routed)\n", "ERROR : CSG write NOT available\n"},
        {"no_routed", "ERROR : CSG write NOT available\n", " - only routed primitives are written (routed)\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(*c.word ? c.word : "no word");
        std::vector<std::string> args = {"csg.gco", "csg.model", "CSG"};
        if (*c.word)
            args.push_back(c.word);
        program_run r = run(GCO_TO_CATIA_PROGRAM, args);
        const std::string log = qx_test::read_file((dir / "qxcprogressuc.log").string());
        EXPECT_EQ(1, r.exit_code) << r.output << log;
        EXPECT_GT(occurrences(log, c.refusal), 0) << log;
        EXPECT_EQ(0, occurrences(log, c.other)) << log;
        EXPECT_NE(std::string::npos, log.find("GCO->CATIA returning completion code 1")) << log;
    }
}
