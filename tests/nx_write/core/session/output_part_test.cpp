// The output part: seed parts, the temporary name and what a failure of the
// write leg leaves behind.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "writer_fixture.h"

namespace fs = std::filesystem;

namespace {
// A saved part holding one point, in the given units.
void make_seed(const std::string &file, int units)
{
    // An ASSERT leaves only this helper, so a seed that could not be made shows up in the calling
    // test as a later check that fails.
    nx_test_reset();
    ASSERT_EQ(UF_initialize(), 0);
    tag_t p = NULL_TAG;
    ASSERT_EQ(UF_PART_new(file.c_str(), units, &p), 0);
    double xyz[3] = {7, 8, 9};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(xyz, &point), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    // The session is reset once the seed is on disk, so that the test starts from the saved file.
    nx_test_reset();
}

}  // namespace

TEST_F(WriterTest, SeedPartFoundInTheSeedDirectoryStartsTheOutput)
{
    fs::create_directories(dir_ / "seeds");
    make_seed((dir_ / "seeds" / "start.prt").string(), UF_PART_METRIC);
    scoped_env seed_dir("QXL_UGII_SEED_DIR", (dir_ / "seeds").string());
    // Only the bare name is given: the directory comes from the environment and ".prt" is added,
    // which gives seeds/start.prt.
    snprintf(translator_options.seed_part, sizeof translator_options.seed_part, "start");
    add_point(1, 2, 3);
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    // The seed's point and the written one.
    auto objects = read_back(part());
    ASSERT_EQ(objects.size(), 2u);
    double xyz[3];
    ASSERT_EQ(UF_CURVE_ask_point_data(objects[0].tag, xyz), 0);
    // x = 7 belongs to the seed and x = 1 to the written point, so the seed's objects are expected
    // first.
    EXPECT_DOUBLE_EQ(xyz[0], 7);
    EXPECT_NE(progress().find("successfully saved as"), std::string::npos);
    // The seed itself is left as it was.
    EXPECT_EQ(read_back((dir_ / "seeds" / "start.prt").string()).size(), 1u);
}

TEST_F(WriterTest, SeedPartInOtherUnitsIsIgnored)
{
    // The seed is named by its full path, so no directory search is involved. The run still
    // returns 0 and the part holds the written point alone.
    make_seed(part("inch_seed.prt"), UF_PART_ENGLISH);
    snprintf(translator_options.seed_part, sizeof translator_options.seed_part, "%s", part("inch_seed.prt").c_str());
    add_point(1, 2, 3);
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    EXPECT_EQ(read_back(part()).size(), 1u);
    std::string log = progress();
    EXPECT_NE(log.find("ERROR : Units mis-match between seed part"), std::string::npos) << log;
    EXPECT_NE(log.find("ERROR : Seed part ignored\n"), std::string::npos) << log;
}

TEST_F(WriterTest, SeedNamesAreJoinedWithTheDirectoryBySlash)
{
    fs::create_directories(dir_ / "s");
    {
        // The content is no NX part: the lookup answers with a path without needing a readable
        // one.
        std::ofstream(dir_ / "s" / "a.prt") << "x";
    }
    scoped_env seed_dir("QXL_UGII_SEED_DIR", (dir_ / "s").string());
    EXPECT_EQ(find_seed_part("a"), (dir_ / "s" / "a.prt").string());
    EXPECT_EQ(find_seed_part("a.prt"), (dir_ / "s" / "a.prt").string());
    EXPECT_EQ(find_seed_part("missing"), "");
    {
        // This directory already ends in a slash, and the joined path must still hold just one.
        scoped_env krw_dir("KRW_UGII_SEED_PART", (dir_ / "s").string() + "/");
        EXPECT_EQ(find_seed_part("a"), (dir_ / "s" / "a.prt").string());
    }
}

TEST_F(WriterTest, TemporaryNameIsNeverFollowedThroughALink)
{
    {
        std::ofstream(part("victim.txt")) << "someone else's file\n";
    }
    // The writer runs in this same process, so getpid() gives the number it will put in its
    // temporary name, for example .qx4321_out.prt for process 4321.
    fs::path temp = dir_ / (".qx" + std::to_string(getpid()) + "_out.prt");
    fs::create_symlink(part("victim.txt"), temp);
    add_point(1, 2, 3);
    EXPECT_NE(put_UG_gco_block(part().c_str(), &store_), 0);
    EXPECT_EQ(translator_options.write_status, 1);
    std::ifstream in(part("victim.txt"));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "someone else's file");
    // symlink_status looks at the link itself, where status would follow it to the victim file.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(temp)));
    EXPECT_FALSE(fs::exists(part()));
    EXPECT_NE(progress().find("Cannot create the temporary NX part file"), std::string::npos);
}

TEST_F(WriterTest, LogonFailureStillClosesAndReportsTheRunAsFailed)
{
    add_point(1, 2, 3);
    nx_test_fail_next("UF_initialize", 1);
    put_UG_gco_block(part().c_str(), &store_);
    EXPECT_EQ(translator_options.write_status, 1);
    std::string log = progress();
    EXPECT_NE(log.find("ERROR : Error in logon to the Unigraphics system\n"), std::string::npos);
    EXPECT_NE(log.find("  Failure to write entities to Siemens NX file  \n"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(part()));
}

TEST_F(WriterTest, ErrorsCountedBeforeTheWriteLegAreKept)
{
    translator_options.write_status = 1;  // e.g. a bad command-line word
    add_point(1, 2, 3);
    // A good write returns 0 but does not clear write_status, so the 1 set above must survive it.
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    EXPECT_EQ(translator_options.write_status, 1);
    EXPECT_EQ(read_back(part()).size(), 1u);
}

TEST_F(WriterTest, SummaryCountsTheEntitiesWritten)
{
    add_point(1, 2, 3);
    add_point(4, 5, 6);
    double a[3] = {1, 1, 1};
    // Both ends are (1, 1, 1), a line of no length. Three entities go in, two are counted and the
    // file is reported as incomplete.
    add_line(a, a);  // refused
    translator_options.write_status = 0;
    put_UG_gco_block(part().c_str(), &store_);
    std::string log = progress();
    EXPECT_NE(log.find("INFO : 2 entities written to the NX part, "), std::string::npos) << log;
    EXPECT_NE(log.find("Incomplete Siemens NX(2406) file created"), std::string::npos) << log;
}

TEST_F(WriterTest, ViewerRouteMakesNoNxCall)
{
    translator_options.tess_output = 1;
    add_point(1, 2, 3);
    EXPECT_NE(put_UG_gco_block(part().c_str(), &store_), 0);
    // The option is global, so it goes back to 0 before the checks, one of which may end the test.
    translator_options.tess_output = 0;
    EXPECT_EQ(translator_options.write_status, 1);
    EXPECT_FALSE(fs::exists(part()));
    EXPECT_NE(UF_is_initialized(), 1);
}
