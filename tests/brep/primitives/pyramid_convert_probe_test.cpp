// A pyramid converted by tools/brep_probe as a user would run it: the table
// passes its linkage check with Euler value 2, and the kernel takes the body
// as valid with the pyramid's volume and area, whichever side of its base
// the apex lies.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/brep/primitives/convert_probe.h"

TEST(PyramidConvertProbe, APyramidIsAValidBodyOfItsVolumeAndArea)
{
    for (const char *height : {"3", "-3"}) {
        SCOPED_TRACE(height);
        const convert_probe_run r = run_convert_probe({"pyramid", "convert", "--base", "2", "--height", height});
        ASSERT_EQ(0, r.probe.exit_code) << r.probe.output;
        const std::string &o = r.probe.output;
        EXPECT_NE(std::string::npos, o.find("convert pyramid: entries 32\n")) << o;
        EXPECT_NE(std::string::npos, o.find("convert pyramid: linkage 0\n")) << o;
        EXPECT_NE(std::string::npos, o.find("convert pyramid: euler 2 ")) << o;
        // The base faces away from the apex, the sides towards it.
        const bool below = height[0] == '-';
        EXPECT_NE(std::string::npos,
                  o.find(below ? "face 2 surface 1 (PLANE) dirn 1\n" : "face 2 surface 1 (PLANE) dirn -1\n"))
            << o;
        EXPECT_NE(std::string::npos,
                  o.find(below ? "face 4 surface 3 (PSURFACE) dirn -1\n" : "face 4 surface 3 (PSURFACE) dirn 1\n"))
            << o;
        ASSERT_EQ(0, r.list.exit_code) << r.list.output;
        EXPECT_TRUE(r.valid) << r.list.output;
        EXPECT_NEAR(4.0, r.volume, 4e-9) << r.list.output;
        const double area = 4 + 4 * std::sqrt(10.0);
        EXPECT_NEAR(area, r.area, area * 1e-9) << r.list.output;
    }
}

TEST(PyramidConvertProbe, BadValuesAreRefusedWithTheUsage)
{
    scratch_dir dir;
    std::filesystem::permissions(dir.dir, std::filesystem::perms::all);
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"pyramid", "convert", "--base", "two"}, {"pyramid", "convert", "--side", "2"}, {"cube", "convert"}}) {
        const program_run r = run_program_unprivileged(BREP_PROBE_PROGRAM, args, dir.dir);
        EXPECT_EQ(2, r.exit_code) << r.output;
        EXPECT_NE(std::string::npos, r.output.find("usage: brep_probe KIND convert")) << r.output;
    }
    const program_run flat =
        run_program_unprivileged(BREP_PROBE_PROGRAM, {"pyramid", "convert", "--height", "0"}, dir.dir);
    EXPECT_EQ(1, flat.exit_code) << flat.output;
    EXPECT_NE(std::string::npos, flat.output.find("convert pyramid: failed")) << flat.output;
}
