// The CSG example's filleted (FIL15, FIL16), chamfered (CHF17), drafted
// (DRF18), shelled (SHL19) and thickened (THK20) blocks keep, beside their
// histories, the exact B-rep a CATIA V4 solid carries: rounds as quarter
// cylinders, the rest plane faces. Run as a new user runs it, each in a
// clean directory, v4read_vo2406 without "smart" reads those bodies by the
// exact-solid pass, and with "smart" builds the solids from their
// histories: each part holds each solid once, of the closed-form volume,
// area and centre, valid by the kernel's checker and equal to the other
// part's, and the run without smart reports no error on them.
#include "csg_exact_roads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double cef_pi = 3.14159265358979323846;

// A block [x0, x0 + 20] x [0, 20] x [0, 10] whose vertical edges are
// rounded, radius[k] at corner k ((-x, -y), (+x, -y), (+x, +y), (-x, +y)),
// with a cap of the volume at the height (its centre on the block's axis)
// and the side area it adds. Each round takes the spandrel between the
// corner and its quarter circle: (1 - pi / 4) r^2 of section, its centroid
// r (5/6 - pi/4) / (1 - pi/4) in from the corner along both axes; it trades
// 2 r of flat side for pi r / 2 of cylinder over the height and takes the
// spandrel from the top and the bottom.
cer_solid cef_rounded_block(const std::string &name, double x0, const double radius[4], double cap, double cap_z,
                            double cap_sides)
{
    const double h = 10, corner[4][2] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    const double inward[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    double volume = 4000 + cap, area = 1600 + cap_sides, mx = 4000 * 10 + cap * 10, my = mx,
           mz = 4000 * 5 + cap * cap_z;
    for (int k = 0; k < 4; ++k) {
        const double r = radius[k], section = (1 - cef_pi / 4) * r * r,
                     in = r * (5.0 / 6 - cef_pi / 4) / (1 - cef_pi / 4);
        volume -= section * h;
        area += -2 * r * h + cef_pi / 2 * r * h - 2 * section;
        mx -= section * h * (corner[k][0] + inward[k][0] * in);
        my -= section * h * (corner[k][1] + inward[k][1] * in);
        mz -= section * h * 5;
    }
    return {name, volume, area, {x0 + mx / volume, my / volume, mz / volume}};
}

std::vector<cer_solid> cef_solids(void)
{
    const double r15[4] = {2, 2, 2, 2}, r16[4] = {2, 5, 5, 3};
    // CHF17: the 20 x 20 x 10 block at x 780 less the prism of its 2 x 2
    // chamfer along x (section 2, centroid 2/3 in from the edge y 20, z 10).
    const double chamfered = 4000 - 40;
    // DRF18: a frustum of squares 10 and 10 - 20 tan 5 over a height of 10,
    // its sides of slant height 10 / cos 5.
    const double a = 10, c = 10 - 20 * std::tan(5 * cef_pi / 180);
    const double drafted = 10.0 / 3 * (a * a + a * c + c * c);
    // SHL19: the 10 cube less its cavity 8 x 8 x 9 open at the top.
    const double shelled = 1000 - 576;
    return {
        cef_rounded_block("FIL15", 700, r15, 0, 0, 0),
        cef_rounded_block("FIL16", 740, r16, 32, 11, 32),
        {"CHF17",
         chamfered,
         1600 - 84 + 20 * std::sqrt(8.0),
         {790, (4000 * 10 - 40 * (20 - 2.0 / 3)) / chamfered, (4000 * 5 - 40 * (10 - 2.0 / 3)) / chamfered}},
        {"DRF18",
         drafted,
         a * a + c * c + 2 * (a + c) * 10 / std::cos(5 * cef_pi / 180),
         {825, 5, 10 * (a * a + 2 * a * c + 3 * c * c) / (4 * (a * a + a * c + c * c))}},
        {"SHL19", shelled, 600 - 100 + 4 * 8 * 9 + 64 + 100 - 64, {845, 5, (1000 * 5 - 576 * 5.5) / shelled}},
        {"THK20", 1200, 680, {865, 5, 6}},
    };
}

// The example made and translated in a directory of its own, so that no
// sub-part an earlier run wrote is opened instead of written.
cer_part cef_translate(const cer_variant &v, const std::vector<std::string> &words)
{
    cer_dir d;
    cer_make_example(d, v);
    return cer_translate(d, "c.prt", words);
}

// The progress file's lines that say ERROR or Error and name the solid:
// by its identifier, by the catia id its "solid NAME catia id N" line
// gives it, or by the gco id its "gco id N ... Ident NAME" line gives it.
std::vector<std::string> cef_errors_on(const std::string &log, const std::string &name)
{
    std::vector<std::string> ids = {" " + name + " "};
    std::istringstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        line += " ";
        lines.push_back(line);
        const size_t catia = line.find("solid " + name + " catia id ");
        if (catia != std::string::npos)
            ids.push_back("catia id " + std::to_string(std::atoi(line.c_str() + catia + name.size() + 16)) + " ");
        const size_t gco = line.find("gco id ");
        if (gco != std::string::npos && line.find(" Ident " + name + " ") != std::string::npos) {
            const std::string n = std::to_string(std::atoi(line.c_str() + gco + 7));
            ids.push_back("gco id " + n + " ");
            ids.push_back("CSG solid " + n + " ");
        }
    }
    std::vector<std::string> out;
    for (const std::string &line : lines) {
        if (line.find("ERROR") == std::string::npos && line.find("Error") == std::string::npos)
            continue;
        for (const std::string &id : ids)
            if (line.find(id) != std::string::npos) {
                out.push_back(line);
                break;
            }
    }
    return out;
}

class CsgExactFeatures : public ::testing::TestWithParam<cer_variant> {};

TEST_P(CsgExactFeatures, BothRoadsGiveTheClosedFormBlocksOnce)
{
    const cer_variant &v = GetParam();
    const cer_part smart = cef_translate(v, {"smart"});
    const cer_part exact = cef_translate(v, {});
    EXPECT_TRUE(smart.code == 0 || smart.code == 1) << smart.code;
    EXPECT_TRUE(exact.code == 0 || exact.code == 1) << exact.code;
    for (const cer_solid &s : cef_solids()) {
        cer_expect_both_roads(smart, exact, s, v.mm, 1e-4);
        EXPECT_EQ(std::vector<std::string>{}, cef_errors_on(exact.log, s.name)) << s.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Units, CsgExactFeatures,
                         ::testing::Values(cer_variant{"mm_aix", {}, 1.0},
                                           cer_variant{"inch_mvs", {"--inch", "--mvs"}, 25.4}),
                         [](const ::testing::TestParamInfo<cer_variant> &i) { return std::string(i.param.label); });

}  // namespace
