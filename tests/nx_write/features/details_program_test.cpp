// The details example run as a new user would: make_example_model
// --details, then v4read_vo2406 into out/ASSY.prt. Every detail placed by a
// ditto gets its sub-part per scale and mirror sense, nested ones too; the
// summary lists them; nxpart_list shows the scaled copy; a second run
// reuses every part untouched, and delete_parts writes them again.
// Lengths in millimetres (the model's and the parts' unit).
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct details_run_dir {
    fs::path dir;
    details_run_dir()
    {
        dir = fs::temp_directory_path() / ("qx_details_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
    }
    ~details_run_dir() { fs::remove_all(dir); }
    program_run translate(const std::vector<std::string> &extra = {}) const
    {
        std::vector<std::string> words = {"d.model", "out/ASSY.prt"};
        words.insert(words.end(), extra.begin(), extra.end());
        return run_program(V4READ_TRANSLATOR, words, dir.string(),
                           {{"QXC_TEMP_DIR", dir.string()}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}});
    }
    std::string progress() const { return read_file((dir / "qxcprogresscu.log").string()); }
    std::map<std::string, std::string> parts() const
    {
        std::map<std::string, std::string> out;
        for (const auto &f : fs::directory_iterator(dir / "out"))
            if (f.path().filename() != "ASSY.prt")
                out[f.path().filename().string()] = read_file(f.path().string());
        return out;
    }
};

// The summary row of a part: its state and its instance name.
std::string summary_row(const std::string &log, const std::string &file)
{
    std::smatch m;
    const std::regex row("\\|[ 0-9]+\\|[ 0-9]+\\| (New|Old)   \\| " +
                         std::regex_replace(file, std::regex("[.]"), "[.]") + " +\\| ([^ |]+) +\\|\n");
    return std::regex_search(log, m, row) ? m[1].str() + " " + m[2].str() : "";
}

// The numbers of nxpart_list's "line start x y z end x y z" and "point x y
// z" lines, in order.
std::vector<std::vector<double>> listed_geometry(const std::string &listing)
{
    std::vector<std::vector<double>> out;
    std::istringstream in(listing);
    std::string line;
    const std::regex shape(" (line start|point) ([-0-9.e+ ]+?)( end ([-0-9.e+ ]+))?$");
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, shape))
            continue;
        std::istringstream values(m[2].str() + " " + m[4].str());
        std::vector<double> v;
        for (double x; values >> x;)
            v.push_back(x);
        out.push_back(v);
    }
    return out;
}

TEST(DetailsProgram, EveryPlacedDetailBecomesASubPartReusedOnTheNextRun)
{
    details_run_dir d;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--details", "d.model"}, d.dir.string()).exit_code);
    program_run r = d.translate();
    // Every element arrives, the CSG solid whose history places a copy too.
    EXPECT_EQ(0, r.exit_code) << r.output;
    std::string log = d.progress();
    EXPECT_EQ(std::string::npos, log.find("ERROR")) << log;
    // File name, then state and instance name in the summary. The two
    // details named BLOCK were told apart as BLOCK::1 and BLOCK::2, whose
    // ':' NX does not take in a file name.
    const std::vector<std::pair<std::string, std::string>> want = {
        {"BRACKET.prt", "New BRACKET"},   {"BRACKET_2.prt", "New BRACKET_2"}, {"BRACKET_-1.prt", "New BRACKET_-1"},
        {"PIN.prt", "New PIN"},           {"PIN_2.prt", "New PIN_2"},         {"PIN_-1.prt", "New PIN_-1"},
        {"BLOCK__1.prt", "New BLOCK__1"}, {"BLOCK__2.prt", "New BLOCK__2"},
    };
    std::map<std::string, std::string> parts = d.parts();
    EXPECT_EQ(want.size(), parts.size());
    for (const auto &w : want) {
        EXPECT_EQ(1u, parts.count(w.first)) << w.first;
        EXPECT_EQ(w.second, summary_row(log, w.first)) << w.first << "\n" << log;
    }
    // BRACKET at scale 1 is placed twice (moved, and turned): one part
    // listing both dittos.
    EXPECT_NE(std::string::npos,
              log.find("|           |       |                               | BRACKET                       |\n"))
        << log;

    // The scaled copy: every coordinate of BRACKET's lines and point twice
    // the original, exactly (1e-12 mm).
    const std::vector<std::vector<double>> plain =
        listed_geometry(run_program(NXPART_LIST_PROGRAM, {"out/BRACKET.prt"}, d.dir.string()).output);
    const std::vector<std::vector<double>> doubled =
        listed_geometry(run_program(NXPART_LIST_PROGRAM, {"out/BRACKET_2.prt"}, d.dir.string()).output);
    const std::vector<std::vector<double>> mirrored =
        listed_geometry(run_program(NXPART_LIST_PROGRAM, {"out/BRACKET_-1.prt"}, d.dir.string()).output);
    const std::vector<std::vector<double>> bracket = {{0, 0, 0, 20, 0, 0}, {20, 0, 0, 20, 10, 0}, {10, 5, 0}};
    ASSERT_EQ(bracket.size(), plain.size());
    ASSERT_EQ(bracket.size(), doubled.size());
    ASSERT_EQ(bracket.size(), mirrored.size());
    for (size_t i = 0; i < bracket.size(); i++) {
        ASSERT_EQ(bracket[i].size(), doubled[i].size()) << i;
        for (size_t k = 0; k < bracket[i].size(); k++) {
            EXPECT_NEAR(bracket[i][k], plain[i][k], 1e-12) << i << " " << k;
            EXPECT_NEAR(2 * bracket[i][k], doubled[i][k], 1e-12) << i << " " << k;
            EXPECT_NEAR(-bracket[i][k], mirrored[i][k], 1e-12) << i << " " << k;
        }
    }

    // A second run finds every part it would write and leaves it as it was.
    r = d.translate();
    EXPECT_EQ(0, r.exit_code) << r.output;
    log = d.progress();
    for (const char *top : {"BRACKET.prt", "BRACKET_2.prt", "BRACKET_-1.prt", "BLOCK__1.prt", "BLOCK__2.prt"}) {
        std::string name = top;
        EXPECT_EQ("Old " + name.substr(0, name.size() - 4), summary_row(log, name)) << name;
    }
    EXPECT_EQ(parts, d.parts());
    // Nested parts of parts that are reused are not visited.
    EXPECT_EQ("", summary_row(log, "PIN.prt")) << log;

    // delete_parts writes every part again.
    r = d.translate({"delete_parts"});
    log = d.progress();
    for (const auto &w : want)
        EXPECT_EQ(w.second, summary_row(log, w.first)) << w.first;
    EXPECT_NE(std::string::npos, log.find("WARNING : Existing NX part file out/PIN_2.prt will be replaced")) << log;
}

// nxpart_list's component lines: part file, then origin and matrix.
std::vector<std::pair<std::string, std::vector<double>>> listed_instances(const std::string &listing)
{
    std::vector<std::pair<std::string, std::vector<double>>> out;
    std::istringstream in(listing);
    std::string line;
    const std::regex shape(" instance part ([^ ]+) refset '[^']*' origin ([-0-9.e+ ]+) matrix ([-0-9.e+ ]+)");
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, shape))
            continue;
        std::istringstream values(m[2].str() + " " + m[3].str());
        std::vector<double> v;
        for (double x; values >> x;)
            v.push_back(x);
        out.push_back({m[1].str(), v});
    }
    return out;
}

// Each ditto's component lands on the ditto's layer: BLK2 (placed at
// (0, -80, 0) mm) on layer 7, the dittos of layer 0 on layer 256, where NX
// keeps CATIA's layer 0; exploded, BLK2's copies land on layer 7 too.
TEST(DetailsProgram, EachComponentIsOnItsDittosLayer)
{
    details_run_dir d;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--details", "d.model"}, d.dir.string()).exit_code);
    d.translate();
    const std::string listing = run_program(NXPART_LIST_PROGRAM, {"out/ASSY.prt"}, d.dir.string()).output;
    const std::regex shape(" layer ([0-9]+) .* instance part [^ ]+ refset '[^']*' origin ([-0-9.e+]+) ([-0-9.e+]+) ");
    std::istringstream in(listing);
    int components = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, shape))
            continue;
        components++;
        const bool blk2 = std::fabs(std::stod(m[2].str())) < 1e-9 && std::fabs(std::stod(m[3].str()) + 80) < 1e-9;
        EXPECT_EQ(blk2 ? 7 : 256, std::stoi(m[1].str())) << line;
    }
    EXPECT_EQ(6, components) << listing;

    // Exploded (offditto), BLK2's copies (its detail's lines BKB1 to BKB4,
    // at y -80 to -74 mm) land on its layer 7; the copies of the dittos of
    // layer 0 keep their elements' layer 0, NX's 256.
    ASSERT_EQ(0, d.translate({"offditto"}).exit_code) << d.progress();
    const std::string exploded = run_program(NXPART_LIST_PROGRAM, {"out/ASSY.prt"}, d.dir.string()).output;
    const std::regex line_shape(" layer ([0-9]+) .* name '(BK[AB][1-4])' line ");
    std::istringstream lines(exploded);
    int bkb = 0, bka = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, line_shape))
            continue;
        const bool of_blk2 = m[2].str().rfind("BKB", 0) == 0;
        (of_blk2 ? bkb : bka)++;
        EXPECT_EQ(of_blk2 ? 7 : 256, std::stoi(m[1].str())) << line;
    }
    EXPECT_EQ(4, bkb) << exploded;
    EXPECT_EQ(4, bka) << exploded;
}

TEST(DetailsProgram, WithLeafGeometryTheNestedDittosBecomeTopLevelComponents)
{
    details_run_dir d;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {"--details", "d.model"}, d.dir.string()).exit_code);
    program_run r = d.translate({"smart", "leaf_geom"});
    EXPECT_EQ(0, r.exit_code) << r.output << d.progress();
    // BRACKET's sub-parts keep only its lines and point.
    for (const char *part : {"out/BRACKET.prt", "out/BRACKET_2.prt", "out/BRACKET_-1.prt"})
        EXPECT_TRUE(listed_instances(run_program(NXPART_LIST_PROGRAM, {part}, d.dir.string()).output).empty()) << part;
    // PIN sits at BRACKET's corner (20, 10, 0) of each of its four
    // placements: moved by (100, 0, 0); at scale 2 moved by (0, 100, 0);
    // mirrored in x and moved by (-100, 0, 0); turned a quarter about z and
    // moved by (100, 50, 0). The mirrored copy is placed by the negated
    // rotation, as BRACKET's is.
    struct want {
        const char *file;
        std::vector<double> placement;
    };
    const want wants[] = {
        {"PIN.prt", {120, 10, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"PIN_2.prt", {40, 120, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"PIN_-1.prt", {-120, 10, 0, 1, 0, 0, 0, -1, 0, 0, 0, -1}},
        {"PIN.prt", {90, 70, 0, 0, 1, 0, -1, 0, 0, 0, 0, 1}},
    };
    const auto top = listed_instances(run_program(NXPART_LIST_PROGRAM, {"out/ASSY.prt"}, d.dir.string()).output);
    for (const want &w : wants) {
        SCOPED_TRACE(std::string(w.file) + " at " + std::to_string(w.placement[0]));
        int found = 0;
        for (const auto &i : top) {
            if (i.first != w.file || i.second.size() != w.placement.size())
                continue;
            bool same = true;
            for (size_t k = 0; k < w.placement.size(); k++)
                same = same && std::fabs(i.second[k] - w.placement[k]) <= 1e-9;
            found += same;
        }
        EXPECT_EQ(1, found);
    }
}
}  // namespace
