// Project primitives converted by tools/brep_probe as a user would run it,
// each filed and read back by tools/kernel_list --mm: the table's entries,
// linkage 0, Euler value 2, the side faces' surfaces, and a valid body of
// the prism's volume.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/brep/primitives/convert_probe.h"

TEST(ProjectConvertProbe, SquaresBecomeValidPrisms)
{
    struct row {
        std::vector<std::string> args;
        int entries;
        double volume;
        const char *side;  // the side faces' surface, "" not looked at
        int sides;
        int euler = 2;  // 0 for a solid with a hole through it
    } rows[] = {
        {{"--face", "square", "--width", "1", "--edges", "pcurve", "--direction", "0,0,1", "--plane-z", "10"},
         45,
         10,
         "PLANE",
         4},
        {{"--face", "square", "--width", "1", "--edges", "string", "--direction", "0,0,1", "--plane-z", "10"},
         45,
         10,
         "PSURFACE",
         4},
        {{"--face", "square-x0", "--width", "1", "--direction", "1,0,-1", "--plane-z", "0"}, 35, 0.5, "", 0},
        // Edges running against the loop, a wider square, a slanted vector.
        {{"--face", "square", "--edges", "pcurve", "--reverse", "1"}, 45, 10, "PLANE", 4},
        {{"--face", "square", "--edges", "string", "--reverse", "1"}, 45, 10, "PSURFACE", 4},
        {{"--face", "square-x0", "--direction", "1,0,-1", "--plane-z", "0", "--reverse", "1"}, 35, 0.5, "", 0},
        {{"--face", "square", "--width", "250", "--direction", "1,1,2", "--plane-z", "-40"},
         45,
         250 * 250 * 40.0,
         "PLANE",
         4},
        // On a psurface; a quarter circle's side is ruled, its straight
        // sides plane.
        {{"--face", "square", "--base", "psurface"}, 45, 10, "PLANE", 4},
        // Two loops: side faces, lateral edges and vertices over both.
        {{"--face", "square-hole", "--width", "4", "--direction", "1,0,1", "--plane-z", "2"}, 85, 24, "PLANE", 8, 0},
        // An L whose outer side is one five-point string: that side's
        // surface follows each of its four segments.
        {{"--face", "l-string", "--width", "1", "--edges", "pcurve", "--direction", "0,0,1", "--plane-z", "10"},
         35,
         7.5,
         "",
         0},
        {{"--face", "l-string", "--width", "250", "--edges", "string", "--reverse", "1", "--direction", "1,1,2",
          "--plane-z", "-40"},
         35,
         0.75 * 250 * 250 * 40,
         "PSURFACE",
         3},
        {{"--face", "l-string", "--base", "psurface", "--direction", "0,1,-4", "--plane-z", "-5"}, 35, 3.75, "", 0},
        {{"--face", "quarter-disc", "--width", "2"}, 35, 10 * std::atan(1.0) * 4, "", 0},
        {{"--face", "quarter-disc", "--width", "2", "--edges", "string", "--reverse", "1", "--direction", "0,1,-4",
          "--plane-z", "-5"},
         35,
         5 * std::atan(1.0) * 4,
         "",
         0},
    };
    for (const row &r : rows) {
        std::vector<std::string> args = {"project", "convert"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        std::string name;
        for (const std::string &a : args)
            name += a + " ";
        SCOPED_TRACE(name);
        const convert_probe_run run = run_convert_probe(args);
        ASSERT_EQ(0, run.probe.exit_code) << run.probe.output;
        const std::string &o = run.probe.output;
        EXPECT_NE(std::string::npos, o.find("convert project: entries " + std::to_string(r.entries) + "\n")) << o;
        EXPECT_NE(std::string::npos, o.find("convert project: linkage 0\n")) << o;
        EXPECT_NE(std::string::npos, o.find("convert project: euler " + std::to_string(r.euler) + " ")) << o;
        if (*r.side) {
            int sides = 0;
            for (int face = 6; face < 6 + 2 * r.sides; face += 2)
                sides += o.find("face " + std::to_string(face) + " surface " + std::to_string(face - 1) + " (" +
                                r.side + ")") != std::string::npos;
            EXPECT_EQ(r.sides, sides) << o;
        }
        ASSERT_EQ(0, run.list.exit_code) << run.list.output;
        EXPECT_TRUE(run.valid) << run.list.output;
        EXPECT_NEAR(r.volume, run.volume, r.volume * 1e-6) << run.list.output;
    }
}

TEST(ProjectConvertProbe, BadWordsAreRefused)
{
    for (const std::vector<std::string> &args : {std::vector<std::string>{"project", "convert", "--face", "circle"},
                                                 std::vector<std::string>{"project", "convert", "--direction", "0,0,0"},
                                                 std::vector<std::string>{"project", "convert", "--edges", "conic"}}) {
        const convert_probe_run run = run_convert_probe(args);
        EXPECT_NE(0, run.probe.exit_code) << run.probe.output;
        EXPECT_NE(std::string::npos, run.probe.output.find("a projection needs")) << run.probe.output;
    }
}
