// write_gco_dump's TEXT sample run through nx_write_dump as a user would:
// the completion code, the progress file and the notes nxpart_list shows.
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Three programs run in turn, each reading the file the one before it wrote: t.gco, then t.prt,
// then the listing. The conversion's exit code is checked without stopping, so the progress file
// is still looked at when it fails.
TEST(TextDumpProgram, TextsBecomeNotesOfTheirLinesAndNames)
{
    // The process id keeps runs at the same time apart, and remove_all clears what an earlier
    // process of the same id left.
    fs::path dir = fs::temp_directory_path() / ("qx_textdump_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string gco = (dir / "t.gco").string(), prt = (dir / "t.prt").string();
    ASSERT_EQ(0, run_program(WRITE_GCO_DUMP_PROGRAM, {gco, "binary", "text"}, dir.string()).exit_code);
    // QXC_TEMP_DIR sends the progress file to this directory, where it is opened next.
    program_run w = run_program(NX_WRITE_DUMP_PROGRAM, {gco, prt}, dir.string(), {{"QXC_TEMP_DIR", dir.string()}});
    EXPECT_EQ(0, w.exit_code) << w.output;
    std::ifstream in(dir / "qxcprogresscu.log");
    std::stringstream log;
    // A progress file that cannot be opened gives an empty string, so both searches below then
    // fail.
    log << in.rdbuf();
    EXPECT_NE(std::string::npos, log.str().find("Warning : GCO Text 1 has > 600 Characters")) << log.str();
    EXPECT_NE(std::string::npos, log.str().find("4 entities written to the NX part, 0 errors")) << log.str();
    program_run l = run_program(NXPART_LIST_PROGRAM, {prt}, dir.string());
    ASSERT_EQ(0, l.exit_code) << l.output;
    const std::string &out = l.output;
    // Lines 1 to 10 at the text's origin, 11 and 12 ten pitches (7 mm) lower.
    EXPECT_NE(std::string::npos, out.find("note origin 10 200 0 matrix")) << out;
    EXPECT_NE(std::string::npos, out.find("lines 10 'AAAA")) << out;
    EXPECT_NE(std::string::npos, out.find("note origin 10 130 0 matrix")) << out;
    EXPECT_NE(std::string::npos, out.find("lines 2 'KKKK")) << out;
    EXPECT_NE(std::string::npos, out.find("lines 1 '<K3892><K4360>'")) << out;
    EXPECT_NE(std::string::npos, out.find("name 'BORE#1' note origin 50 40 0")) << out;
    EXPECT_NE(std::string::npos, out.find("view 'SHEET1@0' lines 1 'BORE 12 H7'")) << out;
    // Reached only when no ASSERT above has failed; otherwise the directory and its files stay.
    fs::remove_all(dir);
}

}  // namespace
