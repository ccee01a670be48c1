// The translators load the solid modelling kernel on the first call that
// needs it, from beside their own file. A copy of a translator in a folder
// without the kernel module shows both sides: a wireframe model never
// needs the kernel and translates as with it, into an NX part and back; a model with solids, whose
// bodies come back from the converter to be put into the part, stops there
// with the module named on the screen and in the progress file, the
// set-up failure code and no temporary file left, never a crash.
#include "run_program.h"
#include "v4read_scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

namespace {
// Has the scratch directory run a copy of the built translator alone in a
// folder of its own.
void run_alone(v4read_scratch &s)
{
    std::filesystem::create_directory(s.path("alone"));
    std::filesystem::copy_file(s.program, s.path("alone/v4read_vo2406"));
    s.program = s.path("alone/v4read_vo2406");
}

// The progress file's lines without those that hold the time of day,
// which may differ between two runs of one model.
std::string steady_lines(const std::string &log)
{
    static const std::regex time_of_day("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]");
    std::istringstream in(log);
    std::string line, out;
    while (std::getline(in, line))
        if (!std::regex_search(line, time_of_day))
            out += line + "\n";
    return out;
}
}  // namespace

TEST(KernelOnFirstUse, AWireframeModelTranslatesWithoutTheKernelModule)
{
    v4read_scratch s;
    const std::string model = s.write_model(tmw_simple_kinds_model("SIMPLE KINDS", TMW_AIX), "kinds.model");
    program_run built = s.run(model);
    const std::string built_listing = s.part_listing();
    const std::string built_log = s.progress();
    ASSERT_EQ(0, built.exit_code) << built_log;
    ASSERT_NE(std::string::npos, built_listing.find(" name 'LN1' ")) << built_listing;
    std::filesystem::remove(s.path("out.prt"));

    run_alone(s);
    program_run r = s.run(model);
    EXPECT_EQ(0, r.exit_code) << r.output << s.progress();
    EXPECT_EQ(std::string::npos, r.output.find("cannot load")) << r.output;
    EXPECT_EQ(built_listing, s.part_listing());
    EXPECT_EQ(steady_lines(built_log), steady_lines(s.progress()));

    // The NX reader keeps the session's facetting parameters round its
    // reads: the CATIA V4 writer needs no kernel for that either.
    std::filesystem::copy_file(V4WRITE_PROGRAM, s.path("alone/vo2406_v4write"));
    program_run back = run_program(s.path("alone/vo2406_v4write"), {"out.prt", "back.model", "T"}, s.dir,
                                   {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
    const std::string back_log = read_file(s.path("qxcprogressuc.log"));
    EXPECT_EQ(0, back.exit_code) << back.output << back_log;
    EXPECT_EQ(std::string::npos, back_log.find("cannot load")) << back_log;
    EXPECT_TRUE(std::filesystem::exists(s.path("back.model")));
}

TEST(KernelOnFirstUse, ASolidWithoutTheKernelModuleStopsTheRunWithItsName)
{
#if !defined(__x86_64__)
    GTEST_SKIP() << "the kernel is linked into every program on this machine";
#endif
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--solids", s.path("s.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    run_alone(s);
    // The converter, a program of its own, finds its kernel beside it.
    program_run r = s.run(s.path("s.model"), {"mprops", "confirm", "9"}, {{"QXC_LOAD_LIB", SOLIDCONV_DIR}});
    const std::string message =
        "Error: cannot load the modelling kernel (" + s.path("alone/libqx_kernel_occt.so") + "): ";
    EXPECT_EQ(3, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find(message)) << r.output;
    const std::string log = s.progress();
    const size_t at = log.find(message);
    ASSERT_NE(std::string::npos, at) << log;
    EXPECT_NE(std::string::npos, log.find(" - the run stops\n", at)) << log;
    EXPECT_NE(std::string::npos, log.find("SOLIDCONV returning completion code 0")) << log;
    // The run's code, its confirm line and its last box say one thing: it
    // could not be set up to go on.
    EXPECT_EQ("13," + s.path("out.prt") + "\n", read_file(s.path("qx_confirm9")));
    // The last box is the failed write (the dump for the converter has its
    // own box before it).
    const size_t failure = r.output.rfind("Failure to write file data to Siemens NX(2406)");
    ASSERT_NE(std::string::npos, failure) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("file successfully created", failure)) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("Siemens NX(2406) file successfully created")) << r.output;
    // Nothing of the conversion is left in the temporary directory.
    for (const auto &entry : std::filesystem::directory_iterator(s.dir)) {
        const std::string ext = entry.path().extension().string();
        EXPECT_TRUE(ext != ".gco" && ext != ".xmt_txt") << entry.path();
    }
}

// The same on the other side: the translator has its kernel, the solid
// converter it starts has none. The converter's failure stops the run just as
// the translator's own would: code 3, the converter named on the screen and in
// the progress file, no part written and nothing after the stop.
TEST(KernelOnFirstUse, AConverterWithoutTheKernelModuleStopsTheRunWithCode3)
{
#if !defined(__x86_64__)
    GTEST_SKIP() << "the kernel is linked into every program on this machine";
#endif
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PROGRAM, {"--solids", s.path("s.model")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    std::filesystem::create_directory(s.path("converter"));
    std::filesystem::copy_file(SOLIDCONV_DIR "/solidconv361", s.path("converter/solidconv361"));
    program_run r = s.run(s.path("s.model"), {"mprops", "confirm", "9"}, {{"QXC_LOAD_LIB", s.path("converter")}});
    const std::string log = s.progress();
    const std::string stop =
        "Error: the solid converter cannot load the modelling kernel (its completion code 38) - the run stops\n";
    EXPECT_EQ(3, r.exit_code) << r.output << log;
    EXPECT_NE(std::string::npos, r.output.find(stop)) << r.output;
    const size_t at = log.find(stop);
    ASSERT_NE(std::string::npos, at) << log;
    // The converter's own line comes first.
    EXPECT_LT(log.find("cannot load the modelling kernel ("), at) << log;
    EXPECT_EQ("13," + s.path("out.prt") + "\n", read_file(s.path("qx_confirm9")));
    EXPECT_FALSE(std::filesystem::exists(s.path("out.prt")));
    // The last box is the failed write (the dump for the converter has its
    // own box before it).
    const size_t failure = r.output.rfind("Failure to write file data to Siemens NX(2406)");
    ASSERT_NE(std::string::npos, failure) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("file successfully created", failure)) << r.output;
    EXPECT_EQ(std::string::npos, r.output.find("Siemens NX(2406) file successfully created")) << r.output;
    for (const auto &entry : std::filesystem::directory_iterator(s.dir)) {
        const std::string ext = entry.path().extension().string();
        EXPECT_TRUE(ext != ".gco" && ext != ".xmt_txt") << entry.path();
    }
}

// The CATIA V4 writer reading a part of a solid body needs the kernel: alone,
// it stops with the set-up failure code, a confirm line that says the same
// and a box of a failed write.
TEST(KernelOnFirstUse, TheCatiaWriterWithoutTheKernelModuleConfirmsItsFailure)
{
#if !defined(__x86_64__)
    GTEST_SKIP() << "the kernel is linked into every program on this machine";
#endif
    v4read_scratch s;
    program_run made = run_program(MAKE_EXAMPLE_PART_PROGRAM, {"--extract", s.path("body.prt")}, s.dir);
    ASSERT_EQ(0, made.exit_code) << made.output;
    std::filesystem::create_directory(s.path("alone"));
    std::filesystem::copy_file(V4WRITE_PROGRAM, s.path("alone/vo2406_v4write"));
    program_run r = run_program(s.path("alone/vo2406_v4write"), {"body.prt", "back.model", "T", "confirm", "9"}, s.dir,
                                {{"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}});
    EXPECT_EQ(3, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("Error: cannot load the modelling kernel")) << r.output;
    EXPECT_EQ("13,back.model\n", read_file(s.path("qx_confirm9")));
    EXPECT_NE(std::string::npos, r.output.find("Failure to write file data to CATIA")) << r.output;
}

// The kernel's booleans, blends, offsets and meshes are a module of their
// own beside the kernel's: a run of solids that asks none of them (boxes on
// the B-rep road) translates without it, and one that asks one (the CSG
// example's booleans) stops with that module named, code 3.
TEST(KernelOnFirstUse, OnlyARunThatAsksAnOperationNeedsTheOperationsModule)
{
#if !defined(__x86_64__)
    GTEST_SKIP() << "the kernel is linked into every program on this machine";
#endif
    v4read_scratch s;
    std::filesystem::create_directory(s.path("alone"));
    for (const char *file : {"v4read_vo2406", "solidconv361", "libqx_kernel_occt.so"})
        std::filesystem::copy_file(std::string(SOLIDCONV_DIR) + "/" + file, s.path(std::string("alone/") + file));
    s.program = s.path("alone/v4read_vo2406");
    struct Case {
        const char *name;
        std::vector<std::string> example;
        int code;
    } cases[] = {
        {"two boxes", {"--many", "2", "box"}, 0},
        {"the CSG example", {"--csg"}, 3},
    };
    const std::string message =
        "Error: cannot load the modelling kernel operations (" + s.path("alone/libqx_kernel_ops.so") + "): ";
    for (const Case &c : cases) {
        std::vector<std::string> args = c.example;
        args.push_back(s.path("m.model"));
        ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, args, s.dir).exit_code) << c.name;
        program_run r = s.run(s.path("m.model"), {"smart"}, {{"QXC_LOAD_LIB", s.path("alone")}});
        EXPECT_EQ(c.code, r.exit_code) << c.name << "\n" << r.output;
        EXPECT_EQ(c.code != 0, r.output.find(message) != std::string::npos) << c.name << "\n" << r.output;
        EXPECT_EQ(c.code == 0, std::filesystem::exists(s.path("out.prt"))) << c.name;
        std::filesystem::remove(s.path("out.prt"));
    }
}
