// The master-model stage run as a new user would: make_example_model
// --master-drawings (drawings D1 and D2, a note in a view of each), then
// v4read_vo2406 with QX_MASTER_MODEL into out/m.prt; nxpart_list reads the
// parts back. Also the default model view a user names with
// QX_DEF_MODEL_VIEW by NX's older upper-case name.
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

class MasterModelRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("qx_master_run_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "out");
        program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--master-drawings", "dr.model"}, dir_.string());
        ASSERT_EQ(0, made.exit_code) << made.output;
    }
    void TearDown() override { fs::remove_all(dir_); }
    program_run translate(const std::vector<std::pair<std::string, std::string>> &env)
    {
        std::vector<std::pair<std::string, std::string>> all = {{"QXC_TEMP_DIR", dir_.string()}};
        all.insert(all.end(), env.begin(), env.end());
        return run_program(V4READ_TRANSLATOR, {"dr.model", "out/m.prt", "draft"}, dir_.string(), all);
    }
    std::string list(const std::string &file)
    {
        program_run r = run_program(NXPART_LIST_PROGRAM, {"out/" + file}, dir_.string());
        EXPECT_EQ(0, r.exit_code) << r.output;
        return r.output;
    }
    std::string progress() { return read_file((dir_ / "qxcprogresscu.log").string()); }
    std::vector<std::string> out_files()
    {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(dir_ / "out"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_;
};

// The names of the drawings a listing shows, in order.
std::vector<std::string> drawings_of(const std::string &listing)
{
    std::vector<std::string> names;
    const std::regex drawing(" type 62/0 name '([^']*)'");
    for (std::sregex_iterator it(listing.begin(), listing.end(), drawing), end; it != end; ++it)
        names.push_back((*it)[1].str());
    return names;
}

size_t count_of(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

TEST_F(MasterModelRun, EachDrawingGetsAPartHoldingTheMaster)
{
    program_run r = translate({{"QX_MASTER_MODEL", "1"}});
    ASSERT_EQ(0, r.exit_code) << r.output << progress();
    EXPECT_EQ((std::vector<std::string>{"m.prt", "m_dr01.prt", "m_dr02.prt"}), out_files())
        << "no temporary file is left";
    const std::string log = progress();
    EXPECT_NE(std::string::npos, log.find("<INFO> - Dwg ('D1') => part name = out/m_dr01")) << log;
    EXPECT_NE(std::string::npos, log.find("<INFO> - Dwg ('D2') => part name = out/m_dr02"));
    EXPECT_EQ(std::string::npos, log.find("ERROR")) << log;

    const std::string master = list("m.prt");
    EXPECT_TRUE(drawings_of(master).empty()) << master;
    EXPECT_NE(std::string::npos, master.find("layout 'ISO_LAYOUT' showing 'Isometric'")) << "TFR-ISO";
    EXPECT_EQ(0u, count_of(master, " note origin")) << "the notes left with their drawings";
    EXPECT_NE(std::string::npos, master.find("name 'L3D' line")) << "the model stays";

    const struct {
        const char *file, *view, *note;
    } parts[] = {{"m_dr01.prt", "FRONT_D@1", "'FRONT VIEW NOTE'"}, {"m_dr02.prt", "SIDE_D@2", "'SIDE VIEW NOTE'"}};
    for (const auto &p : parts) {
        SCOPED_TRACE(p.file);
        const std::string listing = list(p.file);
        EXPECT_EQ(std::vector<std::string>{"SHT1"}, drawings_of(listing)) << listing;
        EXPECT_NE(std::string::npos, listing.find(std::string("name '") + p.view + "'"));
        EXPECT_NE(std::string::npos, listing.find("member of 'SHT1'"));
        EXPECT_EQ(1u, count_of(listing, " note origin"));
        EXPECT_NE(std::string::npos, listing.find(p.note));
        EXPECT_EQ(1u, count_of(listing, "name 'm' instance part m.prt refset 'None' origin 0 0 0"));
    }
    // D1's view draws its 2D line, circle and grid in the drawing part.
    const std::string d1 = list("m_dr01.prt");
    for (const char *name : {"'DLF' line", "'DCF' arc"})
        EXPECT_NE(std::string::npos, d1.find(name)) << name;
}

TEST_F(MasterModelRun, AllDrawingsInOnePartOrNoExport)
{
    program_run r = translate({{"QX_MASTER_MODEL", "1"}, {"QX_ALL_DWGS_IN_1PART", "1"}});
    ASSERT_EQ(0, r.exit_code) << r.output << progress();
    EXPECT_EQ((std::vector<std::string>{"m.prt", "m_dr.prt"}), out_files());
    EXPECT_EQ((std::vector<std::string>{"D1", "D2"}), drawings_of(list("m_dr.prt")));
    EXPECT_TRUE(drawings_of(list("m.prt")).empty());

    fs::remove_all(dir_ / "out");
    fs::create_directories(dir_ / "out");
    r = translate({{"QX_MASTER_MODEL", "1"}, {"QXL_NO_EXPORT", "1"}});
    ASSERT_EQ(0, r.exit_code) << r.output << progress();
    EXPECT_EQ((std::vector<std::string>{"m.prt", "m_dr01.prt", "m_dr02.prt"}), out_files());
    for (const char *file : {"m_dr01.prt", "m_dr02.prt"}) {
        const std::string listing = list(file);
        EXPECT_TRUE(drawings_of(listing).empty()) << file << ": no seed part, so no sheet";
        EXPECT_EQ(1u, count_of(listing, "name 'm' instance part m.prt")) << file;
        EXPECT_EQ(0u, count_of(listing, " note origin")) << file;
    }
    EXPECT_EQ((std::vector<std::string>{"D1", "D2"}), drawings_of(list("m.prt")))
        << "drawings that were not exported stay in the master";
}

// The default model view by name: NX's older upper-case names find the
// standard views, as TFR-ISO finds the isometric one.
TEST_F(MasterModelRun, TheDefaultModelViewByItsOlderName)
{
    const struct {
        const char *value, *shown;
    } rows[] = {{"FRONT", "Front"}, {"TOP", "Top"}, {"TFR-TRI", "Trimetric"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.value);
        program_run r = translate({{"QX_DEF_MODEL_VIEW", row.value}});
        ASSERT_EQ(0, r.exit_code) << r.output;
        EXPECT_EQ(std::string::npos, progress().find("from uc6460")) << progress();
        EXPECT_NE(std::string::npos,
                  list("m.prt").find(std::string("layout 'ISO_LAYOUT' showing '") + row.shown + "'"));
    }
}

}  // namespace
