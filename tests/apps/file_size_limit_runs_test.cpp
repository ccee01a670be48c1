// Both translators under a small file-size limit (a full TEMP as the run
// sees it: writes fail with EFBIG): the run never ends by SIGXFSZ, and its
// code, its final box and its confirm line agree. A failing run prints no
// success box; a progress file cut by the limit ends with a line saying so
// and the screen says it is incomplete.
#include "tests/apps/run_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string text_of(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program run with the file-size limit in 512-byte blocks (0: none) by
// the shell, in the directory, TEMP and the project's temporary folder there.
program_run run_limited(const scratch_dir &d, int blocks, const std::string &program,
                        const std::vector<std::string> &words)
{
    std::vector<std::string> args = {
        "-c", (blocks > 0 ? "ulimit -f " + std::to_string(blocks) + "; " : std::string()) + "exec \"$0\" \"$@\"",
        program};
    args.insert(args.end(), words.begin(), words.end());
    return run_program("/bin/sh", args, d.dir,
                       {{"TEMP", d.dir},
                        {"TMP", d.dir},
                        {"TMPDIR", d.dir},
                        {"QXC_TEMP_DIR", d.dir},
                        {"QXC_PROG_FILE", ""},
                        {"QXC_LOAD_LIB", SOLIDCONV_DIR}});
}

void expect_outcomes_agree(const scratch_dir &d, const program_run &r, const std::string &progress, int blocks)
{
    SCOPED_TRACE("limit " + std::to_string(blocks) + " blocks of 512 bytes");
    // 0 clean, 1 with errors; never the end by a signal (-1) or 128 + SIGXFSZ.
    ASSERT_TRUE(r.exit_code == 0 || r.exit_code == 1) << r.exit_code << "\n" << r.output;
    const std::string confirm = text_of(d.path("qx_confirm7"));
    const bool success = r.output.find("successfully created") != std::string::npos;
    EXPECT_EQ(r.exit_code == 0, success) << r.output;
    EXPECT_EQ(r.exit_code == 0, confirm.rfind("0,", 0) == 0) << confirm << "\n" << r.output;
    EXPECT_FALSE(confirm.empty()) << r.output;
    if (r.exit_code != 0) {
        // What the run says last is a failure's word.
        const bool told = r.output.find("Failure") != std::string::npos ||
                          r.output.find("file created - progress file incomplete") != std::string::npos;
        EXPECT_TRUE(told) << r.output;
    }
    const std::string log = text_of(progress);
    const bool cut = r.output.find("progress file " + progress + " is incomplete") != std::string::npos;
    if (blocks > 0 && log.size() + 512 >= size_t(blocks) * 512) {
        EXPECT_TRUE(cut) << log.size() << " bytes\n" << r.output;
        EXPECT_EQ(1, r.exit_code);
    }
    if (cut) {
        const std::string note = "*** Progress file incomplete: the disk took no more of its lines ***\n";
        ASSERT_GE(log.size(), note.size());
        EXPECT_EQ(note, log.substr(log.size() - note.size())) << log.substr(log.size() - 300);
    }
}

TEST(FileSizeLimitRuns, V4ReadAtEachLimitTellsOneOutcome)
{
    scratch_dir d;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {d.path("m.model"), "200", "50"}, d.dir).exit_code);
    // The part is some 77 KB and the progress file of "debug 9" some 110 KB:
    // the limits cut the progress file alone, both, or neither.
    for (int blocks : {16, 80, 160, 200, 0}) {
        remove(d.path("qx_confirm7").c_str());
        remove(d.path("out.prt").c_str());
        program_run r = run_limited(d, blocks, V4READ_PROGRAM, {"m.model", "out.prt", "confirm", "7", "debug", "9"});
        expect_outcomes_agree(d, r, d.path("qxcprogresscu.log"), blocks);
    }
}

TEST(FileSizeLimitRuns, V4WriteAtEachLimitTellsOneOutcome)
{
    scratch_dir d;
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, {d.path("m.model"), "200", "50"}, d.dir).exit_code);
    ASSERT_EQ(0, run_limited(d, 0, V4READ_PROGRAM, {"m.model", "p.prt"}).exit_code);
    for (int blocks : {16, 40, 0}) {
        remove(d.path("qx_confirm7").c_str());
        remove(d.path("out.model").c_str());
        program_run r = run_limited(d, blocks, V4WRITE_PROGRAM, {"p.prt", "out.model", "T", "confirm", "7"});
        expect_outcomes_agree(d, r, d.path("qxcprogressuc.log"), blocks);
    }
}

}  // namespace
