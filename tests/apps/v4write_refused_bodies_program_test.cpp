// vo2406_v4write on NX bodies that the CATIA V4 model cannot hold as they
// are, as a new user runs it: a body whose hole is no wider than twice the
// model's point tolerance is refused by name with its size and the model
// dimension that writes it, never written with gaps between its faces,
// while a hole a little wider is written whole. The written model is
// judged from its own records (tests/support/cat/cat_written_solids.h).
#include "run_program.h"
#include "platform/nx_core/nx_test.h"
#include "tests/support/cat/cat_written_solids.h"
#include "tests/support/nx/nx_part_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const double kRbPi = 3.14159265358979323846;

std::string rb_text(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// A block a x b x c mm at the origin with a hole of diameter d mm along z
// through its middle.
std::vector<nxb_object> rb_holed_block(double a, double b, double c, double d)
{
    return {nxb_feature_row("BLOCK", {0, 0, 0}, {rb_text(a), rb_text(b), rb_text(c)}),
            nxb_feature_row("CYLINDER", {a / 2, b / 2, -c / 4, 0, 0, 1}, {rb_text(d), rb_text(1.5 * c)}),
            nxb_feature_row("SUBTRACT", {}, {}, {0, 1})};
}

}  // namespace

TEST(V4writeRefusedBodies, AHoleFinerThanThePointToleranceIsRefusedNeverWrittenWithGaps)
{
    scratch_dir s;
    const std::vector<std::pair<std::string, std::string>> env = {
        {"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
    // The default model dimension (10000 mm) gives a point tolerance of
    // 0.001 mm; mdim 1000 gives 0.0001 mm.
    const struct {
        const char *name;
        double a, b, c, d;  // mm
        std::vector<std::string> words;
        bool refused;
    } cases[] = {
        {"0.01 mm block, 0.002 mm hole", 0.01, 0.008, 0.004, 0.002, {}, true},
        {"1 mm block, 0.002 mm hole", 1, 1, 1, 0.002, {}, true},
        {"0.01 mm block, 0.002 mm hole, mdim 1000", 0.01, 0.008, 0.004, 0.002, {"mdim", "1000"}, false},
        {"1 mm block, 0.0021 mm hole", 1, 1, 1, 0.0021, {}, false},
        {"0.02 mm block, 0.004 mm hole", 0.02, 0.016, 0.008, 0.004, {}, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string part = "p" + std::to_string(n) + ".prt", model = "o" + std::to_string(n++) + ".model";
        nx_test_reset();
        ASSERT_EQ(0, nxb_build_part(s.path(part), 1, rb_holed_block(c.a, c.b, c.c, c.d), nullptr));
        nx_test_reset();
        std::vector<std::string> args = {part, model, "T"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const program_run w = run_program(V4WRITE_PROGRAM, args, s.dir, env);
        const std::string log = read_file(s.path("qxcprogressuc.log"));
        // Points of the written faces closer than a ten-millionth of the
        // block's side (mm) are one.
        const cws_model written = check_cat_written_solids(s.path(model), 1e-7 * c.a);
        const std::string report = cws_report(written);
        if (c.refused) {
            EXPECT_EQ(1, w.exit_code) << log;
            EXPECT_NE(std::string::npos, log.find("has an edge of radius 0.001 model units, no more than the model's "
                                                  "point tolerance of 0.001 model units - the solid is left out; "
                                                  "the word mdim 1000 writes it"))
                << log;
            EXPECT_NE(std::string::npos, log.find("1 solid(s) of the part left out of the CATIA model")) << log;
            // Nothing of the body is written: no volume, no face.
            EXPECT_TRUE(written.volumes.empty()) << report;
            continue;
        }
        EXPECT_EQ(0, w.exit_code) << log;
        EXPECT_EQ(std::string::npos, log.find("left out")) << log;
        ASSERT_EQ(0, written.status);
        ASSERT_EQ(1u, written.volumes.size()) << report;
        const cws_volume &v = written.volumes[0];
        EXPECT_TRUE(v.faults.empty()) << report;
        ASSERT_EQ(1u, v.shells.size()) << report;
        EXPECT_EQ(0, v.shells[0].euler) << report;                            // genus 1: the hole kept
        const double volume = c.a * c.b * c.c - kRbPi * c.d * c.d / 4 * c.c;  // mm^3
        EXPECT_NEAR(volume, v.volume, 1e-6 * volume) << report;
    }
}
