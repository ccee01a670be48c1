// NX bodies with holes made by booleans in the NX stand-in (through holes
// along x, y and z and at 30 degrees, two holes, a blind hole, a boss with a
// blind hole, a slot, a sphere and a cone cut from a block, an inner void, a
// tube, an inch part, a huge block, a tiny one and a large block with a
// hair-thin hole) run through
// vo2406_v4write as a new user runs it (default words; the tiny block with
// the model dimension it needs): code 0, no face left out, no boundary the
// wrong way round. The written model is judged from its own
// face, loop and edge records, as another CATIA V4 reader meets it: every
// edge used twice and in opposite senses and together between its ends
// within the model's point tolerance, the body's shells, the Euler
// count of each shell with the genus of its holes, and the volume of the
// written faces. The model read back with v4read_vo2406 holds one solid
// that the checker passes, of the closed-form volume.
#include "run_program.h"
#include "platform/nx_core/nx_test.h"
#include "tests/support/cat/cat_written_solids.h"
#include "tests/support/nx/nx_part_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double kHbPi = 3.14159265358979323846;

struct hb_body {
    std::string kind;
    int faces = -1;
    double volume = -1;
    bool checked = false;
};

// The body lines of an nxpart_list listing (volumes in cubic metres).
std::vector<hb_body> hb_bodies(const std::string &listing)
{
    std::vector<hb_body> out;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(" body ");
        if (at == std::string::npos || line.find(" type 70/") == std::string::npos || line.rfind("feature", 0) == 0)
            continue;
        hb_body b;
        std::istringstream words(line.substr(at + 6));
        words >> b.kind;
        for (std::string w; words >> w;) {
            if (w == "faces")
                words >> b.faces;
            else if (w == "volume")
                words >> b.volume;
            else if (w == "check")
                words >> w, b.checked = w == "ok";
        }
        out.push_back(b);
    }
    return out;
}

std::string hb_text(double v)
{
    std::ostringstream o;
    o.precision(17);
    o << v;
    return o.str();
}

nxb_object hb_block(double x, double y, double z, double a, double b, double c)
{
    return nxb_feature_row("BLOCK", {x, y, z}, {hb_text(a), hb_text(b), hb_text(c)});
}

nxb_object hb_cylinder(const std::vector<double> &at_dir, double diameter, double height)
{
    return nxb_feature_row("CYLINDER", at_dir, {hb_text(diameter), hb_text(height)});
}

nxb_object hb_join(const char *kind, int target, int tool)
{
    return nxb_feature_row(kind, {}, {}, {target, tool});
}

struct hb_case {
    const char *name;
    int units;  // 1 mm, 2 inch
    std::vector<nxb_object> rows;
    double volume;                 // part units cubed
    std::vector<int> genus = {0};  // of each shell, the outer one first
    double size = 40;              // part units: the body's largest side
    // Words after the default ones. The default model dimension (10000 mm)
    // gives the model a point tolerance of 0.001 mm, half the radius of a
    // 0.002 mm hole: its arcs' patch segments are then too short to keep.
    std::vector<std::string> words = {};
    // The body comes back from the written model through v4read_vo2406
    // (the 0.002 mm hole's faces written with a model dimension of 10 mm
    // are not made there yet).
    bool reads_back = true;
    // The volume read back, relative to the closed form.
    double back_tolerance = 1e-6;
};

// The block 40 x 30 x 20 at the origin scaled by s, and what is cut from it.
std::vector<hb_case> hb_cases()
{
    const double s3 = std::sqrt(3.0) / 2.0;
    std::vector<hb_case> out;
    auto block_less = [](double s, std::vector<nxb_object> tools, const char *join = "SUBTRACT") {
        std::vector<nxb_object> rows = {hb_block(0, 0, 0, 40 * s, 30 * s, 20 * s)};
        int target = 0;
        for (nxb_object &t : tools) {
            rows.push_back(t);
            rows.push_back(hb_join(join, target, int(rows.size()) - 1));
            target = int(rows.size()) - 1;
        }
        return rows;
    };
    out.push_back({"through hole along z",
                   1,
                   block_less(1, {hb_cylinder({20, 15, -1, 0, 0, 1}, 10, 22)}),
                   24000 - 500 * kHbPi,
                   {1}});
    out.push_back({"through hole along x",
                   1,
                   block_less(1, {hb_cylinder({-1, 15, 10, 1, 0, 0}, 10, 42)}),
                   24000 - 1000 * kHbPi,
                   {1}});
    out.push_back({"through hole along y",
                   1,
                   block_less(1, {hb_cylinder({20, -1, 10, 0, 1, 0}, 10, 32)}),
                   24000 - 750 * kHbPi,
                   {1}});
    out.push_back({"through hole turned 30 degrees",
                   1,
                   block_less(1, {hb_cylinder({20 - 15 * 0.5, 15, 10 - 15 * s3, 0.5, 0, s3}, 10, 30)}),
                   24000 - 25 * kHbPi * 20 / s3,
                   {1}});
    out.push_back(
        {"two parallel through holes",
         1,
         block_less(1, {hb_cylinder({10, 15, -1, 0, 0, 1}, 8, 22), hb_cylinder({30, 15, -1, 0, 0, 1}, 8, 22)}),
         24000 - 640 * kHbPi,
         {2}});
    out.push_back({"blind hole", 1, block_less(1, {hb_cylinder({20, 15, 10, 0, 0, 1}, 10, 11)}), 24000 - 250 * kHbPi});
    {
        std::vector<nxb_object> rows = {hb_block(0, 0, 0, 40, 30, 20), hb_cylinder({20, 15, 20, 0, 0, 1}, 16, 10),
                                        hb_join("UNITE", 0, 1), hb_cylinder({20, 15, 15, 0, 0, 1}, 8, 16),
                                        hb_join("SUBTRACT", 2, 3)};
        out.push_back({"boss with a blind hole", 1, rows, 24000 + 640 * kHbPi - 240 * kHbPi});
    }
    out.push_back({"slot", 1, block_less(1, {hb_block(15, -1, 10, 10, 32, 11)}), 21000});
    out.push_back({"block less a sphere", 1, block_less(1, {nxb_feature_row("SPHERE", {20, 15, 20}, {"10"})}),
                   24000 - 250 * kHbPi / 3});
    out.push_back({"block less a cone", 1,
                   block_less(1, {nxb_feature_row("CONE", {20, 15, 10, 0, 0, 1}, {"10", "4", "11"})}),
                   24000 - kHbPi * (250 - 1500.0 / 11 + 3000.0 / 121)});
    out.push_back({"inner spherical void",
                   1,
                   block_less(1, {nxb_feature_row("SPHERE", {20, 15, 10}, {"10"})}),
                   24000 - 500 * kHbPi / 3,
                   {0, 0}});
    {
        std::vector<nxb_object> rows = {hb_cylinder({0, 0, 0, 0, 0, 1}, 20, 30),
                                        hb_cylinder({0, 0, -1, 0, 0, 1}, 10, 32), hb_join("SUBTRACT", 0, 1)};
        out.push_back({"tube", 1, rows, 2250 * kHbPi, {1}, 30});
    }
    out.push_back(
        {"inch part", 2, block_less(0.1, {hb_cylinder({2, 1.5, -0.1, 0, 0, 1}, 1, 2.2)}), 24 - 0.5 * kHbPi, {1}, 4});
    out.push_back({"0.01 mm block, 0.002 mm hole",
                   1,
                   {hb_block(0, 0, 0, 0.01, 0.008, 0.004), hb_cylinder({0.005, 0.004, -0.001, 0, 0, 1}, 0.002, 0.006),
                    hb_join("SUBTRACT", 0, 1)},
                   0.01 * 0.008 * 0.004 - kHbPi * 1e-6 * 0.004,
                   {1},
                   0.01,
                   {"mdim", "10"},
                   false});
    // The hole's circles are written as patch segments with a knot of full
    // multiplicity between them; the hole is a hundred-millionth of the
    // volume, so the volume read back is held to 1e-10 of it.
    out.push_back({"500 mm block, 0.05 mm hole",
                   1,
                   {hb_block(0, 0, 0, 500, 400, 200), hb_cylinder({250, 200, -10, 0, 0, 1}, 0.05, 220),
                    hb_join("SUBTRACT", 0, 1)},
                   500.0 * 400 * 200 - kHbPi * 0.025 * 0.025 * 200,
                   {1},
                   500,
                   {},
                   true,
                   1e-10});
    out.push_back({"1e5 mm block, 1e4 mm hole",
                   1,
                   {hb_block(0, 0, 0, 1e5, 8e4, 4e4), hb_cylinder({5e4, 4e4, -1e4, 0, 0, 1}, 1e4, 6e4),
                    hb_join("SUBTRACT", 0, 1)},
                   1e5 * 8e4 * 4e4 - kHbPi * 2.5e7 * 4e4,
                   {1},
                   1e5});
    return out;
}

}  // namespace

TEST(V4writeHoledBodies, EveryHoledBodyReachesCatiaAsTheSolidItIs)
{
    scratch_dir s;
    const std::vector<std::pair<std::string, std::string>> env = {
        {"QXC_TEMP_DIR", s.dir}, {"TEMP", s.dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
    int k = 0;
    for (const hb_case &c : hb_cases()) {
        SCOPED_TRACE(c.name);
        const std::string n = std::to_string(k++);
        nx_test_reset();
        ASSERT_EQ(0, nxb_build_part(s.path("p" + n + ".prt"), c.units, c.rows, nullptr));
        nx_test_reset();
        const double metres = c.units == 2 ? 0.0254 : 0.001;
        const double expected = c.volume * metres * metres * metres;
        const std::vector<hb_body> made = hb_bodies(run_program(NXPART_LIST_PROGRAM, {"p" + n + ".prt"}, s.dir).output);
        ASSERT_EQ(1u, made.size());
        ASSERT_EQ("solid", made[0].kind);
        EXPECT_NEAR(expected, made[0].volume, 1e-9 * expected);

        std::vector<std::string> args = {"p" + n + ".prt", "o" + n + ".model", "T"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const program_run w = run_program(V4WRITE_PROGRAM, args, s.dir, env);
        const std::string log = read_file(s.path("qxcprogressuc.log"));
        EXPECT_EQ(0, w.exit_code) << log;
        for (const char *bad : {"unlinked gap", "invalidating face", "incorrect circulation", "left out", "lost "})
            EXPECT_EQ(std::string::npos, log.find(bad)) << bad << "\n" << log;

        // Points of the written faces closer than a millionth of the body
        // are one; the volume of the faces as written, within a millionth.
        const cws_model written = check_cat_written_solids(s.path("o" + n + ".model"), 1e-6 * c.size);
        const std::string report = cws_report(written);
        ASSERT_EQ(0, written.status);
        ASSERT_EQ(1u, written.volumes.size()) << report;
        const cws_volume &v = written.volumes[0];
        EXPECT_TRUE(v.faults.empty()) << report;
        ASSERT_EQ(c.genus.size(), v.shells.size()) << report;
        for (size_t k = 0; k < v.shells.size(); ++k) {
            EXPECT_EQ(2 * (1 - c.genus[k]), v.shells[k].euler) << "shell " << k << "\n" << report;
            EXPECT_EQ(1, v.shells[k].pieces) << report;
        }
        EXPECT_NEAR(c.volume, v.volume, 1e-6 * c.volume) << report;
        // Twin edges stay together between their ends within the model's
        // point tolerance: a ten-millionth of its model dimension (10000 mm
        // unless the words give one), in part units.
        double mdim = 10000;  // mm
        for (size_t w = 0; w + 1 < c.words.size(); ++w)
            if (c.words[w] == "mdim")
                mdim = std::stod(c.words[w + 1]);
        EXPECT_LE(v.largest_spread, 1e-7 * mdim / (c.units == 2 ? 25.4 : 1.0)) << report;

        if (!c.reads_back)
            continue;
        const program_run r = run_program(V4READ_PROGRAM, {"o" + n + ".model", "b" + n + ".prt"}, s.dir, env);
        EXPECT_EQ(0, r.exit_code) << read_file(s.path("qxcprogresscu.log"));
        const std::vector<hb_body> back = hb_bodies(run_program(NXPART_LIST_PROGRAM, {"b" + n + ".prt"}, s.dir).output);
        ASSERT_EQ(1u, back.size());
        EXPECT_EQ("solid", back[0].kind);
        EXPECT_TRUE(back[0].checked);
        EXPECT_NEAR(expected, back[0].volume, c.back_tolerance * expected);
    }
}
