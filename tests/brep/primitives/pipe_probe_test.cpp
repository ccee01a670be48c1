// brep_probe's pipe conversions run as a user would, each filed and listed
// by tools/kernel_list: the table's size and Euler characteristic, a clean
// body and the tube's volume; and the pipe of a CATIA V4 model, read with
// its pipes grouped, as one body.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/apps/run_program.h"

namespace {

void pp_open_to_all(const scratch_dir &dir)
{
    std::filesystem::permissions(dir.dir, std::filesystem::perms::all);
}

// The volume kernel_list --mm prints for its one body, NaN when none.
double pp_listed_volume(const std::string &listing)
{
    const size_t at = listing.find("volume ");
    return at == std::string::npos ? std::nan("") : std::strtod(listing.c_str() + at + 7, nullptr);
}

}  // namespace

TEST(PipeProbe, ConvertedPipesAreValidBodiesOfTheirVolume)
{
    const double pi = 3.14159265358979323846;
    // The quarter of the ellipse 40 x 20: its length by Simpson's rule.
    double quarter = 0;
    for (int i = 0, n = 20000; i <= n; i++) {
        const double t = pi / 2 * i / n, w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
        quarter += w * std::hypot(40 * std::sin(t), 20 * std::cos(t)) * (pi / 2 / n / 3);
    }
    const struct {
        std::vector<std::string> args;
        const char *table;
        double volume, within;
        // Open CASCADE's check of a body with a void leaks inside that
        // library: leaks allocated in its modules are suppressed, every
        // leak of this project's own allocations still fails the run.
        bool occt_void_check = false;
    } cases[] = {
        {{"--curve", "line:10", "--radius", "2"}, "entries 25:", 40 * pi, 1e-6},
        {{"--curve", "arc:50,90", "--radius", "5"}, "entries 25:", 625 * pi * pi, 1e-6},
        // A bore through a bend: its walls are turned surfaces of revolution
        // over a part of a turn.
        {{"--curve", "arc:50,90", "--radius", "5", "--inner", "2"}, "entries 45:", 525 * pi * pi, 1e-6},
        {{"--curve", "ring:20", "--radius", "3"}, "entries 29:", 360 * pi * pi, 1e-6},
        {{"--curve", "ring:20", "--radius", "3", "--inner", "1"}, "entries 57:", 320 * pi * pi, 1e-6, true},
        {{"--curve", "ellipse:40,20", "--radius", "2"}, "PSURFACE", 4 * pi * quarter, 1e-6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[1] + (c.args.size() > 4 ? " " + c.args[4] : ""));
        scratch_dir dir;
        pp_open_to_all(dir);
        std::vector<std::string> args = {"pipe", "convert"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--xmt", "pipe.xmt_txt"});
        const std::vector<std::pair<std::string, std::string>> env =
            c.occt_void_check
                ? std::vector<std::pair<std::string, std::string>>{{"LSAN_OPTIONS",
                                                                    std::string(
                                                                        "fast_unwind_on_malloc=0:suppressions=") +
                                                                        OCCT_LEAK_SUPPRESSIONS}}
                : std::vector<std::pair<std::string, std::string>>{};
        const program_run r = run_program_unprivileged(BREP_PROBE_PROGRAM, args, dir.dir, env);
        ASSERT_EQ(0, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find(c.table)) << r.output;
        // A ring has no caps; a bored pipe's caps are rings.
        const bool ring = c.args[1].rfind("ring", 0) == 0, bored = c.args.size() > 4;
        EXPECT_NE(std::string::npos, r.output.find(ring || bored ? " euler 0\n" : " euler 2\n")) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("linkage 0\n")) << r.output;
        const program_run k = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"--mm", "pipe.xmt_txt"}, dir.dir);
        ASSERT_EQ(0, k.exit_code) << k.output;
        EXPECT_NE(std::string::npos, k.output.find("1 body")) << k.output;
        EXPECT_NE(std::string::npos, k.output.find("check valid")) << k.output;
        EXPECT_NEAR(c.volume, pp_listed_volume(k.output), c.within * c.volume) << k.output;
    }
}

TEST(PipeProbe, PipeOfACatiaModelIsOneBody)
{
    scratch_dir dir;
    pp_open_to_all(dir);
    const program_run m = run_program_unprivileged(MAKE_EXAMPLE_MODEL_PROGRAM, {"--pipe", "pipe.model"}, dir.dir);
    ASSERT_EQ(0, m.exit_code) << m.output;
    const program_run r = run_program_unprivileged(
        BREP_PROBE_PROGRAM, {"model", "convert", "--model", "pipe.model", "--xmt", "m.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, r.exit_code) << r.output;
    EXPECT_NE(std::string::npos, r.output.find("model convert: 1 pipe, done")) << r.output;
    const program_run k = run_program_unprivileged(KERNEL_LIST_PROGRAM, {"--mm", "m.xmt_txt"}, dir.dir);
    ASSERT_EQ(0, k.exit_code) << k.output;
    EXPECT_NE(std::string::npos, k.output.find("1 body")) << k.output;
    EXPECT_NE(std::string::npos, k.output.find("check valid")) << k.output;
    // Radius 5 along 10 + a quarter of a circle of radius 10 + 20.
    const double pi = 3.14159265358979323846, volume = pi * 25 * (30 + 5 * pi);
    EXPECT_NEAR(volume, pp_listed_volume(k.output), 1e-6 * volume) << k.output;
}

TEST(PipeProbe, BadArgumentsGetTheUsage)
{
    scratch_dir dir;
    pp_open_to_all(dir);
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"pipe", "convert", "--curve", "spiral:3", "--radius", "1"},
          std::vector<std::string>{"pipe", "convert", "--curve", "line:10"},
          std::vector<std::string>{"pipe", "convert", "--curve", "line:10", "--radius", "x"},
          std::vector<std::string>{"model", "convert"}}) {
        const program_run r = run_program_unprivileged(BREP_PROBE_PROGRAM, args, dir.dir);
        EXPECT_EQ(2, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("usage: brep_probe pipe convert")) << r.output;
    }
    const program_run missing =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"model", "convert", "--model", "no_such.model"}, dir.dir);
    EXPECT_EQ(1, missing.exit_code) << missing.output;
}
