// tools/brep_probe offset convert run as a user would, each body filed and
// read back by tools/kernel_list --mm: valid, linkage 0, the entry count
// and the closed-form volume of every kind of base.
#include "tests/brep/primitives/convert_probe.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(OffsetConvertProbe, BodiesAreValidOfTheirClosedFormVolume)
{
    const double pi = 3.14159265358979323846;
    // The three segments' triangle of bulged sides in the unit square: the
    // triangle (0.1, 0.1), (0.9, 0.1), (0.5, 0.9) plus two thirds of each
    // bulge's control triangle (0.05 times the side, halved).
    const double sides = 0.8 + 2 * std::hypot(0.4, 0.8);
    const double tri = 0.5 * 0.8 * 0.8 + 2.0 / 3 * 0.5 * 0.05 * sides;
    const struct {
        std::vector<std::string> args;
        int entries;
        double volume, rel;
    } cases[] = {
        {{"--base", "plane", "--width", "4", "--height", "3", "--offset1", "1", "--offset2", "3"}, 45, 24, 1e-6},
        {{"--base", "plane", "--width", "4", "--height", "3", "--offset1", "3", "--offset2", "1"}, 45, 24, 1e-6},
        {{"--base", "quarter-cylinder", "--radius", "10", "--length", "5", "--offset1", "0", "--offset2", "2"},
         45,
         55 * pi,
         1e-4},
        {{"--base", "closed-tube", "--radius", "10", "--length", "5", "--offset1", "0", "--offset2", "2"},
         113,
         220 * pi,
         1e-4},
        {{"--base", "face-square", "--width", "4", "--offset1", "0", "--offset2", "2"}, 45, 32, 1e-6},
        {{"--base", "face-segments", "--width", "4"}, 35, 16 * tri * 2, 1e-6},
        {{"--base", "face-hole", "--width", "4"}, 85, (16 - 4) * 2, 1e-6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args = {"offset", "convert"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const convert_probe_run r = run_convert_probe(args);
        ASSERT_EQ(0, r.probe.exit_code) << r.probe.output;
        EXPECT_NE(std::string::npos, r.probe.output.find("convert offset: entries " + std::to_string(c.entries) + "\n"))
            << r.probe.output;
        EXPECT_NE(std::string::npos, r.probe.output.find("convert offset: linkage 0\n")) << r.probe.output;
        EXPECT_TRUE(r.valid) << r.list.output;
        EXPECT_NEAR(c.volume, r.volume, c.rel * c.volume) << r.list.output;
    }
}

TEST(OffsetConvertProbe, BadWordsGetTheUsage)
{
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"offset", "convert", "--base", "cone"},
          std::vector<std::string>{"offset", "convert", "--base", "plane", "--width", "x"},
          std::vector<std::string>{"offset", "convert", "--colour", "red"}}) {
        scratch_dir dir;
        std::filesystem::permissions(dir.dir, std::filesystem::perms::all);
        const program_run r = run_program_unprivileged(BREP_PROBE_PROGRAM, args, dir.dir);
        EXPECT_EQ(2, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("usage: brep_probe offset convert")) << r.output;
    }
}

}  // namespace
