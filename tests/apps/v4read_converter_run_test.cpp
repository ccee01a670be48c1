// v4read_vo2406 with a solid converter that hangs, and v4read_vo2406 ended
// by a signal while its converter runs, as a user meets them: the hanging
// converter is stopped at the time the converter_time word sets and the run
// ends with a non-zero code and a line that says so, in seconds; a run that
// is ended takes its converter and every temporary file with it; a
// converter that dies in the middle of its solids costs only the solid it
// was on.
#include "run_program.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// A scratch folder with the example solids and a converter that hangs
// once it has begun its transmit file, writing its id to child.pid.
struct hanging_converter : v4read_scratch {
    hanging_converter()
    {
        program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--solids", path("s.model")}, dir);
        EXPECT_EQ(0, made.exit_code) << made.output;
        fs::create_directory(path("bin"));
        fs::copy_file(FAKE_SOLIDCONV_SCRIPT, path("bin/solidconv361"));
    }
    std::vector<std::pair<std::string, std::string>> env() const
    {
        return {{"QXC_LOAD_LIB", path("bin")},
                {"QXC_TEMP_DIR", dir},
                {"TEMP", dir},
                {"FAKE_SOLIDCONV_PID", path("child.pid")},
                {"FAKE_SOLIDCONV_HANG", "1"}};
    }
    int child() const
    {
        std::ifstream in(path("child.pid"));
        int pid = 0;
        in >> pid;
        return pid;
    }
    // What the conversion could have left: dumps, transmit files and the
    // run's listed temporary names.
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> out;
        for (const auto &e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            std::string ext = e.path().extension().string();
            if (ext == ".gco" || ext == ".xmt_txt" || name.rfind(".qx", 0) == 0 ||
                name.find("xmt_txt.") != std::string::npos)
                out.push_back(name);
        }
        return out;
    }
};

}  // namespace

TEST(V4readConverterRun, AHangingConverterIsStoppedAtItsTimeAndTheRunFails)
{
    hanging_converter s;
    auto start = std::chrono::steady_clock::now();
    program_run r =
        run_program(s.program, {s.path("s.model"), s.path("out.prt"), "converter_time", "2"}, s.dir, s.env());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string log = s.progress();
    EXPECT_NE(0, r.exit_code) << log;
    EXPECT_NE(std::string::npos, log.find("ERROR : GCO->PS converter did not end within 2 seconds and was stopped"))
        << log;
    // Two solids, each stopped after two seconds and a few more at most.
    EXPECT_LT(seconds, 60.0);
    ASSERT_GT(s.child(), 0);
    EXPECT_NE(0, kill(s.child(), 0)) << "the converter still runs";
    EXPECT_EQ(std::vector<std::string>{}, s.leftovers());
}

TEST(V4readConverterRun, ARunEndedWhileItsConverterRunsLeavesNoProcessAndNoFile)
{
    hanging_converter s;
    int pid = start_program(s.program, {s.path("s.model"), s.path("out.prt")}, s.dir, s.env());
    ASSERT_GT(pid, 0);
    // The converter has begun its transmit file: the run is ended then.
    ASSERT_TRUE(wait_for_file(s.path("child.pid"), 300)) << s.progress();
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    ASSERT_GT(s.child(), 0);
    EXPECT_NE(0, kill(s.child(), 0)) << "the converter outlived its run";
    EXPECT_EQ(std::vector<std::string>{}, s.leftovers());
}

// Thirty boxes through a converter that is killed in the middle of them,
// once: the real converter does the work, then its first run's progress
// file is cut after the fifteenth solid's end and the sixteenth's begin, as
// a converter killed on that solid leaves it, and it ends by SIGKILL. The
// writer starts the converter again for the solids after the sixteenth:
// the sixteenth alone is named as not converted, the other 29 are kept as
// valid solids, and the run ends with code 1 and no file left behind.
TEST(V4readConverterRun, AConverterKilledInTheMiddleCostsOnlyTheSolidItWasOn)
{
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--many", "30", "box", s.path("m.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    fs::create_directory(s.path("bin"));
    std::ofstream(s.path("bin/solidconv361")) << "#!/bin/sh\n"
                                                 "\"$REAL_SOLIDCONV\" \"$@\"\n"
                                                 "code=$?\n"
                                                 "[ -e \"$KILLED_ONCE\" ] && exit $code\n"
                                                 ": > \"$KILLED_ONCE\"\n"
                                                 "awk '{ print } /end code/ { n++ } n == 15 && /begin/ { exit }' "
                                                 "\"$4\" > \"$4.cut\"\n"
                                                 "mv \"$4.cut\" \"$4\"\n"
                                                 "kill -s KILL $$\n";
    fs::permissions(s.path("bin/solidconv361"), fs::perms::owner_all);
    program_run r = s.run(s.path("m.model"), {},
                          {{"QXC_LOAD_LIB", s.path("bin")},
                           {"KILLED_ONCE", s.path("killed.once")},
                           {"REAL_SOLIDCONV", SOLIDCONV_DIR "/solidconv361"}});
    const std::string log = s.progress();
    EXPECT_EQ(1, r.exit_code) << log;
    EXPECT_EQ(2, text_occurrences(log, "INFO : Invoking GCO->PS converter with the command :")) << log;
    EXPECT_EQ(1, text_occurrences(log, "INFO : GCO->PS converter started again for the 14 solids after solid ")) << log;
    EXPECT_EQ(1, text_occurrences(log, "ERROR : GCO->PS converter was ended by signal 9\n")) << log;
    EXPECT_EQ(1, text_occurrences(log, ") was not converted: the GCO->PS converter ended before it\n")) << log;
    EXPECT_EQ(29, text_occurrences(log, "Type SOLID BODY")) << log;
    const std::string listing = s.part_listing();
    EXPECT_EQ(29, text_occurrences(listing, "body solid faces 6 edges 12 vertices 8 volume 2.4e-08")) << listing;
    EXPECT_EQ(29, text_occurrences(listing, "check ok")) << listing;
    for (const auto &entry : fs::directory_iterator(s.dir)) {
        const std::string ext = entry.path().extension().string();
        EXPECT_TRUE(ext != ".gco" && ext != ".xmt_txt") << entry.path();
    }
}
