// nx_to_gco run as a user would: the example history part read with
// "smart" gives the feature pre-processing summary in the progress file
// beside the dump, and a missing part gives no dump and a non-zero code.
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string text_of(const std::filesystem::path &file)
{
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class NxToGco : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One temporary directory per process and test, removed afterwards:
        // the shards of this program run at once.
        dir =
            std::filesystem::temp_directory_path() / ("qx_nx_to_gco_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    program_run run(const std::vector<std::string> &args)
    {
        return run_program(NX_TO_GCO_PROGRAM, args, dir.string(),
                           {{"QXC_LOAD_LIB", NX_TO_GCO_SOLIDCONV_DIR}, {"QXC_PROG_FILE", ""}, {"QXC_TEMP_DIR", ""}});
    }
    std::filesystem::path dir;
};

TEST_F(NxToGco, ASmartReadWritesTheDumpAndTheSummaryBesideIt)
{
    ASSERT_EQ(0, run_program(NX_TO_GCO_PART_PROGRAM, {"--history", "h.prt"}, dir.string()).exit_code);
    program_run r = run({"h.prt", "out/h.gco", "smart"});
    // The output folder does not exist: nothing is written, the run says so.
    EXPECT_NE(0, r.exit_code);
    std::filesystem::create_directories(dir / "out");
    r = run({"h.prt", "out/h.gco", "smart"});
    ASSERT_TRUE(std::filesystem::exists(dir / "out" / "h.gco")) << r.output;
    EXPECT_GT(std::filesystem::file_size(dir / "out" / "h.gco"), 0u);
    std::string log = text_of(dir / "out" / "qxcprogressuc.log");
    EXPECT_NE(std::string::npos, log.find("| Feature Pre Processing Summary |\n")) << log;
    // Three solid bodies, each a row, the last closed by the long rule.
    size_t rows = 0;
    for (size_t at = log.find("|   F    |\n"); at != std::string::npos; at = log.find("|   F    |\n", at + 1))
        rows++;
    EXPECT_EQ(3u, rows) << log;
    EXPECT_NE(std::string::npos, log.find("| Noproc      - Not supported, not processed                  |\n"));
    // Each of the three bodies, its cylinder united as it was made too, is
    // rebuilt from its features.
    size_t csg = 0;
    for (size_t at = log.find("via its features: CSG solid"); at != std::string::npos;
         at = log.find("via its features: CSG solid", at + 1))
        csg++;
    EXPECT_EQ(3u, csg) << log;
    EXPECT_EQ(std::string::npos, log.find("via Parasolid\n")) << log;
    // Without smart the reader does not look at the features.
    r = run({"h.prt", "out/plain.gco"});
    EXPECT_EQ(std::string::npos, text_of(dir / "out" / "qxcprogressuc.log").find("Feature Pre Processing"));
}

TEST_F(NxToGco, AMissingPartWritesNoDump)
{
    program_run r = run({"none.prt", "n.gco", "smart"});
    EXPECT_EQ(5, r.exit_code) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "n.gco"));
    EXPECT_NE(std::string::npos, text_of(dir / "qxcprogressuc.log").find("could not be read")) << r.output;
    // Too few words: the usage.
    EXPECT_EQ(2, run({"only.prt"}).exit_code);
}

// The views example read with read_views from a folder whose name holds
// "Camera": the listing line of the owning part names no camera, so MyView
// keeps its camera CAM1 (position 100 mm along its z, the target at the
// origin) and Top, which has none, gets none.
TEST_F(NxToGco, APartFolderNamedCameraLeavesTheViewsCamerasAlone)
{
    std::filesystem::create_directories(dir / "CameraParts");
    ASSERT_EQ(0, run_program(NX_TO_GCO_PART_PROGRAM, {"--views", "CameraParts/v.prt"}, dir.string()).exit_code);
    program_run r = run({"CameraParts/v.prt", "v.gco", "read_views"});
    ASSERT_EQ(0, r.exit_code) << r.output;
    const std::string log = text_of(dir / "qxcprogressuc.log");
    EXPECT_NE(std::string::npos, log.find("INFO : Unable to get Camera infor for view 'Top'\n")) << log;
    const std::string dump = text_of(dir / "v.gco");
    // One camera in the dump, MyView's: its target and position.
    size_t cameras = 0;
    for (size_t at = dump.find("CAMERA_TARGET"); at != std::string::npos; at = dump.find("CAMERA_TARGET", at + 1))
        cameras++;
    EXPECT_EQ(1u, cameras) << dump;
}

}  // namespace

TEST_F(NxToGco, AnExtrusionTrimmedByObjectsItCannotReadIsReadAsItsBody)
{
    ASSERT_EQ(0, run_program(NX_TO_GCO_PART_PROGRAM, {"--features", "f.prt"}, dir.string()).exit_code);
    run({"f.prt", "f.gco", "smart"});
    ASSERT_TRUE(std::filesystem::exists(dir / "f.gco"));
    std::string log = text_of(dir / "qxcprogressuc.log");
    // Up to a face and between two planes: a prism between the numeric
    // limits would be another body, so each goes through Parasolid, said so.
    for (const char *line : {"'EXTRUDED(35)' is trimmed by 1 objects of which 0 are read - its body is read through "
                             "Parasolid\n",
                             "'EXTRUDED(37)' is trimmed by 2 objects of which 0 are read - its body is read through "
                             "Parasolid\n"})
        EXPECT_NE(std::string::npos, log.find(line)) << line;
}
