// gco_to_catia run as a user would, as the write leg of a loaded-part
// export: a part make_example_part writes, read into a dump by nx_to_gco,
// becomes a CATIA V4 model whose elements cat_elements lists; a missing or
// empty dump writes no model and gives a non-zero code.
#include "tests/apps/run_program.h"
#include "tests/frame/log_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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
