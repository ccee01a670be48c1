// The CSG example's filleted (FIL15, FIL16), chamfered (CHF17), drafted
// (DRF18), shelled (SHL19) and thickened (THK20) blocks keep, beside their
// histories, the exact B-rep a CATIA V4 solid carries: rounds as quarter
// cylinders, the rest plane faces. Run as a new user runs it, each in a
// clean directory, v4read_vo2406 without "smart" reads those bodies by the
// exact-solid pass, and with "smart" builds the solids from their
// histories: each part holds each solid once, of the closed-form volume,
// area and centre, valid by the kernel's checker and equal to the other
// part's, and the run without smart reports no error on them.
#include "nxpart_bodies.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double cef_pi = 3.14159265358979323846;

struct cef_solid {
    std::string name;
    double volume, area;  // model units cubed and squared
    double centre[3];     // model units
};

// A block [x0, x0 + 20] x [0, 20] x [0, 10] whose vertical edges are
// rounded, radius[k] at corner k ((-x, -y), (+x, -y), (+x, +y), (-x, +y)),
// with a cap of the volume at the height (its centre on the block's axis)
// and the side area it adds. Each round takes the spandrel between the
// corner and its quarter circle: (1 - pi / 4) r^2 of section, its centroid
// r (5/6 - pi/4) / (1 - pi/4) in from the corner along both axes; it trades
// 2 r of flat side for pi r / 2 of cylinder over the height and takes the
// spandrel from the top and the bottom.
cef_solid cef_rounded_block(const std::string &name, double x0, const double radius[4], double cap, double cap_z,
                            double cap_sides)
{
    const double h = 10, corner[4][2] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    const double inward[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    double volume = 4000 + cap, area = 1600 + cap_sides, mx = 4000 * 10 + cap * 10, my = mx, mz = 4000 * 5 + cap * cap_z;
    for (int k = 0; k < 4; ++k) {
        const double r = radius[k], section = (1 - cef_pi / 4) * r * r, in = r * (5.0 / 6 - cef_pi / 4) / (1 - cef_pi / 4);
        volume -= section * h;
        area += -2 * r * h + cef_pi / 2 * r * h - 2 * section;
        mx -= section * h * (corner[k][0] + inward[k][0] * in);
        my -= section * h * (corner[k][1] + inward[k][1] * in);
        mz -= section * h * 5;
    }
    return {name, volume, area, {x0 + mx / volume, my / volume, mz / volume}};
}

std::vector<cef_solid> cef_solids(void)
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

struct cef_variant {
    const char *label;
    std::vector<std::string> words;
    double mm;  // millimetres per model unit
};

struct cef_dir : scratch_dir {
    std::vector<std::pair<std::string, std::string>> env() const
    {
        return {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
    }
};

// One line of kernel_list per body: its volume, area, centre and verdict.
struct cef_kernel_body {
    double volume = -1, area = -1, centre[3] = {0, 0, 0};
    bool valid = false;
};

std::vector<cef_kernel_body> cef_kernel_bodies(const std::string &listing)
{
    std::vector<cef_kernel_body> out;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        const size_t v = line.find(" volume "), a = line.find(" area "), c = line.find(" centre (");
        if (line.compare(0, 5, "body ") != 0 || v == std::string::npos || a == std::string::npos ||
            c == std::string::npos)
            continue;
        cef_kernel_body b;
        b.volume = std::atof(line.c_str() + v + 8);
        b.area = std::atof(line.c_str() + a + 6);
        sscanf(line.c_str() + c + 9, "%lf, %lf, %lf", &b.centre[0], &b.centre[1], &b.centre[2]);
        b.valid = line.find("check valid") != std::string::npos;
        out.push_back(b);
    }
    return out;
}

bool cef_near(double want, double got)
{
    return std::fabs(got - want) <= 1e-6 * std::fabs(want);
}

struct cef_part {
    int code = -1;
    std::string log;
    std::vector<nxpart_body> bodies;
    std::vector<cef_kernel_body> kernel;
};

// The example made and translated in a directory of its own, so that no
// sub-part an earlier run wrote is opened instead of written.
cef_part cef_translate(const cef_variant &v, const std::vector<std::string> &words)
{
    cef_dir d;
    std::vector<std::string> made = {"--csg"};
    made.insert(made.end(), v.words.begin(), v.words.end());
    made.push_back(d.path("c.model"));
    cef_part p;
    EXPECT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, made, d.dir).exit_code);
    std::vector<std::string> args = {d.path("c.model"), d.path("c.prt")};
    args.insert(args.end(), words.begin(), words.end());
    p.code = run_program(V4READ_PROGRAM, args, d.dir, d.env()).exit_code;
    p.log = read_file(d.path("qxcprogresscu.log"));
    const std::string xmt = d.path("c.prt.xmt_txt");
    const program_run list = run_program(NXPART_LIST_PROGRAM, {"--xmt", xmt, d.path("c.prt")}, d.dir);
    EXPECT_EQ(0, list.exit_code) << list.output;
    p.bodies = nxpart_bodies(list.output);
    const program_run kernel = run_program(KERNEL_LIST_PROGRAM, {"--mm", xmt}, d.dir);
    EXPECT_EQ(0, kernel.exit_code) << kernel.output;
    p.kernel = cef_kernel_bodies(kernel.output);
    return p;
}

// The one body of the part named so; null when there is none or more.
const nxpart_body *cef_only(const cef_part &p, const std::string &name)
{
    const nxpart_body *found = nullptr;
    int count = 0;
    for (const nxpart_body &b : p.bodies)
        if (b.name == name)
            found = &b, ++count;
    EXPECT_EQ(1, count) << name;
    return count == 1 ? found : nullptr;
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

class CsgExactFeatures : public ::testing::TestWithParam<cef_variant> {};

TEST_P(CsgExactFeatures, BothRoadsGiveTheClosedFormBlocksOnce)
{
    const cef_variant &v = GetParam();
    const cef_part smart = cef_translate(v, {"smart"});
    const cef_part exact = cef_translate(v, {});
    EXPECT_TRUE(smart.code == 0 || smart.code == 1) << smart.code;
    EXPECT_TRUE(exact.code == 0 || exact.code == 1) << exact.code;
    for (const cef_solid &s : cef_solids()) {
        SCOPED_TRACE(s.name);
        // Without smart the exact-solid pass reads the body and the CSG
        // pass leaves the solid; with smart its history is read instead.
        EXPECT_NE(std::string::npos, exact.log.find("Solide " + s.name + " brep evaluation.\n")) << exact.log;
        EXPECT_EQ(std::string::npos, smart.log.find("Solide " + s.name + " brep evaluation.\n")) << smart.log;
        EXPECT_NE(std::string::npos, exact.log.find("Ident " + s.name + " Type 70 Colour 1 ent type brep solid"))
            << exact.log;
        EXPECT_NE(std::string::npos, smart.log.find("Ident " + s.name + " Type 70 Colour 1 ent type csg solid"))
            << smart.log;
        EXPECT_EQ(std::vector<std::string>{}, cef_errors_on(exact.log, s.name));

        const nxpart_body *a = cef_only(smart, s.name), *b = cef_only(exact, s.name);
        ASSERT_TRUE(a && b);
        const double m = v.mm / 1000.0;
        for (const nxpart_body *body : {a, b}) {
            EXPECT_EQ("solid", body->kind);
            EXPECT_TRUE(body->checked);
            EXPECT_TRUE(cef_near(s.volume * m * m * m, body->volume)) << body->volume;
            EXPECT_TRUE(cef_near(s.area * m * m, body->area)) << body->area;
        }
        EXPECT_TRUE(cef_near(a->volume, b->volume)) << a->volume << " " << b->volume;
        EXPECT_TRUE(cef_near(a->area, b->area)) << a->area << " " << b->area;

        // Measured again by the kernel's own checker on the transmit files,
        // in millimetres: exactly one valid body of the closed forms where
        // the solid stands in each.
        const double mm3 = s.volume * v.mm * v.mm * v.mm, mm2 = s.area * v.mm * v.mm;
        auto stands = [&](const cef_kernel_body &k) {
            for (int i = 0; i < 3; ++i)
                if (std::fabs(k.centre[i] - s.centre[i] * v.mm) > 1e-4 * v.mm)
                    return false;
            return true;
        };
        for (const cef_part *p : {&smart, &exact}) {
            int matches = 0;
            for (const cef_kernel_body &k : p->kernel)
                if (cef_near(mm3, k.volume) && stands(k)) {
                    ++matches;
                    EXPECT_TRUE(cef_near(mm2, k.area)) << k.area;
                    EXPECT_TRUE(k.valid);
                }
            EXPECT_EQ(1, matches) << (p == &smart ? "smart" : "exact");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Units, CsgExactFeatures,
                         ::testing::Values(cef_variant{"mm_aix", {}, 1.0}, cef_variant{"inch_mvs", {"--inch", "--mvs"}, 25.4}),
                         [](const ::testing::TestParamInfo<cef_variant> &i) { return std::string(i.param.label); });

}  // namespace
