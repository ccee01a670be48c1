// Close primitives converted by tools/brep_probe as a user would run it:
// tubes capped by two planes and patches closed by a base and side faces
// pass the linkage check with Euler value 2, and the kernel takes the tube
// and the patches as valid bodies of their volume and area.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/brep/primitives/convert_probe.h"

TEST(CloseConvertProbe, TubesAndPatchesAreValidBodies)
{
    const double pi = 4 * std::atan(1.0);
    struct row {
        std::vector<std::string> args;
        int entries;
        double volume, area;  // < 0: only positive
    } rows[] = {
        {{"close-tube", "convert", "--radius", "5", "--length", "10"}, 25, 250 * pi, 150 * pi},
        {{"close-tube", "convert", "--radius", "5", "--length", "10", "--knot-start", "2"}, 25, 250 * pi, 150 * pi},
        {{"close-patch", "convert", "--shape", "half-cylinder", "--radius", "2", "--length", "5"},
         29,
         10 * pi,
         14 * pi + 20},
        {{"close-patch", "convert", "--shape", "half-cylinder", "--radius", "2", "--length", "5", "--reverse", "1"},
         29,
         10 * pi,
         14 * pi + 20},
        {{"close-patch", "convert", "--shape", "bilinear"}, 21, -1, -1},
        {{"close-patch", "convert", "--shape", "bilinear", "--reverse", "1"}, 21, -1, -1},
    };
    for (const row &r : rows) {
        std::string name;
        for (const std::string &a : r.args)
            name += a + " ";
        SCOPED_TRACE(name);
        const convert_probe_run run = run_convert_probe(r.args);
        ASSERT_EQ(0, run.probe.exit_code) << run.probe.output;
        const std::string &o = run.probe.output;
        const std::string kind = r.args[0];
        EXPECT_NE(std::string::npos, o.find("convert " + kind + ": entries " + std::to_string(r.entries) + "\n")) << o;
        EXPECT_NE(std::string::npos, o.find("convert " + kind + ": linkage 0\n")) << o;
        EXPECT_NE(std::string::npos, o.find("convert " + kind + ": euler 2 ")) << o;
        EXPECT_EQ(std::string::npos, o.find("uv curves outside")) << o;
        ASSERT_EQ(0, run.list.exit_code) << run.list.output;
        EXPECT_TRUE(run.valid) << run.list.output;
        if (r.volume > 0) {
            EXPECT_NEAR(r.volume, run.volume, r.volume * 1e-6) << run.list.output;
            EXPECT_NEAR(r.area, run.area, r.area * 1e-6) << run.list.output;
        } else {
            EXPECT_GT(run.volume, 0) << run.list.output;
        }
    }
}

TEST(CloseConvertProbe, ATriangleWithACollapsedSideMakesItsTable)
{
    // The kernel stand-in carries no edge along a collapsed side, so the
    // table is judged by its own checks here.
    scratch_dir dir;
    std::filesystem::permissions(dir.dir, std::filesystem::perms::all);
    for (const char *reverse : {"0", "1"}) {
        const program_run r = run_program_unprivileged(
            BREP_PROBE_PROGRAM, {"close-patch", "convert", "--shape", "triangle", "--reverse", reverse}, dir.dir);
        ASSERT_EQ(0, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("convert close-patch: entries 14\n")) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("convert close-patch: linkage 0\n")) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("convert close-patch: euler 2 (vertices 3 edges 3 faces 2 loops 2)"))
            << r.output;
        // The bulge rises from its base: the surface faces up, the base down,
        // whichever way the patch's normal runs.
        const bool turned = reverse[0] == '1';
        EXPECT_NE(std::string::npos, r.output.find(turned ? "face 2 surface 1 (PSURFACE) dirn -1\n"
                                                          : "face 2 surface 1 (PSURFACE) dirn 1\n"))
            << r.output;
        EXPECT_NE(std::string::npos,
                  r.output.find(turned ? "face 4 surface 3 (PLANE) dirn 1\n" : "face 4 surface 3 (PLANE) dirn -1\n"))
            << r.output;
    }
}
