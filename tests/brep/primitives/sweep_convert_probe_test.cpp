// Prisms, cylinders made prisms and vases converted by tools/brep_probe as
// a user would run them, each filed and read back with tools/kernel_list
// --mm: the table's size, its linkage check, a valid body and the solid's
// closed-form volume.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/brep/primitives/convert_probe.h"

TEST(SweepConvertProbe, SweptSolidsAreValidBodiesOfTheirVolume)
{
    const double pi = 3.14159265358979323846, tilt = std::tan(10 * pi / 180);
    const struct {
        std::vector<std::string> args;
        int entries;  // 0: not fixed
        const char *also;
        double volume;
        // A contour of one closed curve turns into faces with seam edges,
        // which the kernel stand-in cannot read back from a transmit file
        // (platform/kernel_build/NOTES.md, "Seams of faces ..."); its volume is
        // measured in the sweep tests (tests/brep/primitives).
        bool seams = false;
    } cases[] = {
        {{"prism", "convert", "--contour", "square", "--length", "10"}, 45, "TCYLINDER", 10},
        {{"prism", "convert", "--contour", "rect-hole", "--length", "5"}, 0, "loops 2", 5 * (12 - pi)},
        {{"prism", "convert", "--contour", "square", "--length", "10", "--end-tilt", "10"},
         45,
         "PSURFACE",
         10 + 0.5 * tilt},
        {{"cylinder", "convert", "--radius", "3", "--height", "7"}, 0, "made a prism of 1 circle", 63 * pi},
        {{"cylinder", "convert", "--radius", "3", "--height", "7", "--inner", "1"}, 0, "loops 2", 56 * pi},
        {{"vase", "convert", "--profile", "rect", "--angle", "360"}, 57, "SREVOLUTION", 36 * pi},
        {{"vase", "convert", "--profile", "rect", "--angle", "359.54"}, 57, "SREVOLUTION", 36 * pi},
        {{"vase", "convert", "--profile", "rect", "--angle", "270"}, 73, "PLANE", 27 * pi},
        {{"vase", "convert", "--profile", "rect", "--angle", "90"}, 45, "PLANE", 9 * pi},
        {{"vase", "convert", "--profile", "circle", "--angle", "360"}, 15, "SREVOLUTION", 10 * pi * pi, true},
        // Open contours: ends on the axis close on themselves, ends beside it
        // get discs or sectors.
        {{"vase", "convert", "--profile", "semicircle", "--radius", "2", "--angle", "360"},
         11,
         "SREVOLUTION",
         32 * pi / 3},
        {{"vase", "convert", "--profile", "line", "--radius", "2", "--height", "5", "--angle", "360"},
         25,
         "PLANE",
         20 * pi},
        {{"vase", "convert", "--profile", "line", "--radius", "2", "--height", "5", "--angle", "90"},
         35,
         "PLANE",
         5 * pi},
        {{"vase", "convert", "--profile", "semicircle", "--radius", "2", "--angle", "90"}, 15, "PLANE", 8 * pi / 3},
    };
    for (const auto &c : cases) {
        std::string name;
        for (const std::string &a : c.args)
            name += a + " ";
        SCOPED_TRACE(name);
        const convert_probe_run r = run_convert_probe(c.args);
        ASSERT_EQ(0, r.probe.exit_code) << r.probe.output;
        const std::string &o = r.probe.output, kind = c.args[0];
        if (c.entries > 0) {
            EXPECT_NE(std::string::npos, o.find("convert " + kind + ": entries " + std::to_string(c.entries) + "\n"))
                << o;
        }
        EXPECT_NE(std::string::npos, o.find(c.also)) << o;
        EXPECT_NE(std::string::npos, o.find("convert " + kind + ": linkage 0\n")) << o;
        if (c.seams)
            continue;
        ASSERT_EQ(0, r.list.exit_code) << r.list.output;
        EXPECT_NE(std::string::npos, r.list.output.find("1 body")) << r.list.output;
        EXPECT_TRUE(r.valid) << r.list.output;
        EXPECT_NEAR(c.volume, r.volume, 1e-6 * c.volume) << r.list.output;
    }
}

TEST(SweepConvertProbe, BadWordsAreRefusedWithTheUsage)
{
    scratch_dir dir;
    std::filesystem::permissions(dir.dir, std::filesystem::perms::all);
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{"prism", "convert", "--length", "ten"},
                                               {"cylinder", "convert", "--profile", "rect"},
                                               {"vase", "convert", "--angle"},
                                               {"vase", "convert", "--radius", "two"}}) {
        const program_run r = run_program_unprivileged(BREP_PROBE_PROGRAM, args, dir.dir);
        EXPECT_EQ(2, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("usage: brep_probe prism convert")) << r.output;
    }
    const program_run flat =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"cylinder", "convert", "--height", "0"}, dir.dir);
    EXPECT_EQ(1, flat.exit_code) << flat.output;
    EXPECT_NE(std::string::npos, flat.output.find("ERROR : in cylinder definition - zero height")) << flat.output;
}
