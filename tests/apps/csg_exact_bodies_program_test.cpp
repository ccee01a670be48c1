// The CSG example keeps, beside the histories of its box with a hole (CSG1),
// its cube with a ball on its corner (CSG2), its cone cut by a box (CSG3)
// and its torus (CSG4), the exact B-rep a CATIA V4 solid carries. Run as a
// new user runs it, v4read_vo2406 without "smart" reads those bodies by the
// exact-solid pass, and with "smart" builds the solids from their histories
// while the exact bodies stay unread: each part holds each solid once, and
// both are of the closed-form volume and area, valid by the kernel's
// checker and equal to each other.
#include "part_body_listings.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;

struct ceb_solid {
    const char *name;
    double volume, area;  // model units cubed and squared
    double centre[3];     // model units
};

// The ball's seven octants outside the 10 cube, the ball of radius 5 about
// the cube's corner (10, 10, 10): the centroid of the union along each
// axis from the cube's low corner (an octant's own lies 3 r / 8 from the
// ball's centre).
double ceb_cornered_centroid(void)
{
    const double ball = 4.0 / 3.0 * kPi * 125, octant = ball / 8, outside = ball - octant;
    const double outside_c = (ball * 10 - octant * (10 - 15.0 / 8.0)) / outside;
    return (1000 * 5 + outside * outside_c) / (1000 + outside);
}

// CSG1: the box 10 x 20 x 30 less the cylinder of radius 3 along its 30;
// CSG2: the 10 cube and the seven eighths of the ball of radius 5 outside
// it (three quarter disks of its sides covered); CSG4: the torus of radii
// 10 and 2.
// CSG3: the cone of radius 6 - z / 3 about (50, 0) inside the box of half
// width 4 from z = 0 to 10. Below z = 18 - 12 sqrt 2 the section is the
// whole square, above z = 6 the whole disk, between them the square with
// its corners rounded by the circle, which the angle phi of a side's
// intersection (radius 4 / cos phi) makes smooth to integrate.
struct ceb_cone_cut {
    double volume, area, z;
};

ceb_cone_cut ceb_cone_in_box(void)
{
    auto radius_z = [](double r) { return 3 * (6 - r); };
    const double zc = radius_z(4 * std::sqrt(2.0));
    double volume = 64 * zc, moment = 32 * zc * zc;
    const int n = 2000;  // Simpson intervals
    auto simpson = [&](double a, double b, const auto &f) {
        double sum = f(a) + f(b);
        for (int i = 1; i < n; ++i)
            sum += (i % 2 ? 4 : 2) * f(a + (b - a) * i / n);
        return sum * (b - a) / (3 * n);
    };
    // Between zc and 6, over phi: r = 4 / cos phi, dz = -3 dr.
    auto section = [](double phi) {
        const double r = 4 / std::cos(phi);
        return kPi * r * r - 4 * (r * r * phi - 4 * 4 * std::tan(phi));
    };
    auto dr = [](double phi) { return 4 * std::tan(phi) / std::cos(phi); };
    volume += simpson(0, kPi / 4, [&](double phi) { return 3 * section(phi) * dr(phi); });
    moment += simpson(0, kPi / 4, [&](double phi) { return 3 * section(phi) * dr(phi) * radius_z(4 / std::cos(phi)); });
    // Above 6 the disk.
    volume += simpson(6, 10, [&](double z) { return kPi * std::pow(6 - z / 3, 2); });
    moment += simpson(6, 10, [&](double z) { return kPi * std::pow(6 - z / 3, 2) * z; });
    // Bottom square, top disk, four sides under sqrt(16 + u^2) and the
    // cone's band (slant sqrt 10 / 3, radius 4 / cos phi at its foot).
    const double top = 8.0 / 3.0;
    const double side = 3 * (48 - 16 * std::sqrt(2.0) - 16 * std::log(1 + std::sqrt(2.0)));
    const double band = std::sqrt(10.0) / 3 * 1.5 * (4 * 32 - top * top * 2 * kPi);
    return {volume, 64 + kPi * top * top + 4 * side + band, moment / volume};
}

const ceb_solid kSolids[] = {
    {"CSG1", 6000 - 270 * kPi, 2200 + 162 * kPi, {5, 10, 15}},
    {"CSG2",
     1000 + 7.0 / 6.0 * kPi * 125,
     600 - 3 * 25 * kPi / 4 + 7.0 / 8.0 * 4 * kPi * 25,
     {20 + ceb_cornered_centroid(), ceb_cornered_centroid(), ceb_cornered_centroid()}},
    {"CSG3", ceb_cone_in_box().volume, ceb_cone_in_box().area, {50, 0, ceb_cone_in_box().z}},
    {"CSG4", 2 * kPi * kPi * 10 * 4, 4 * kPi * kPi * 10 * 2, {80, 0, 0}},
};

struct ceb_variant {
    const char *label;
    std::vector<std::string> words;
    double mm;  // millimetres per model unit
};

struct ceb_dir : scratch_dir {
    std::vector<std::pair<std::string, std::string>> env() const
    {
        return {{"QXC_TEMP_DIR", dir}, {"TEMP", dir}, {"QXC_LOAD_LIB", SOLIDCONV_DIR}};
    }
};

bool ceb_near(double want, double got)
{
    return std::fabs(got - want) <= 1e-6 * std::fabs(want);
}

struct ceb_part {
    std::string log;
    std::vector<nxpart_body> bodies;
    std::vector<kernel_listed_body> kernel;
};

ceb_part ceb_translate(const ceb_dir &d, const std::string &part, const std::vector<std::string> &words)
{
    std::vector<std::string> args = {d.path("c.model"), d.path(part)};
    args.insert(args.end(), words.begin(), words.end());
    run_program(V4READ_PROGRAM, args, d.dir, d.env());
    ceb_part p;
    p.log = read_file(d.path("qxcprogresscu.log"));
    const part_body_listings l = list_part_bodies(d.path(part), d.dir);
    p.bodies = l.bodies;
    p.kernel = l.kernel;
    return p;
}

class CsgExactBodies : public ::testing::TestWithParam<ceb_variant> {};

TEST_P(CsgExactBodies, BothRoadsGiveTheClosedFormSolidsOnce)
{
    const ceb_variant &v = GetParam();
    ceb_dir d;
    std::vector<std::string> made = {"--csg"};
    made.insert(made.end(), v.words.begin(), v.words.end());
    made.push_back(d.path("c.model"));
    ASSERT_EQ(0, run_program(MAKE_EXAMPLE_PROGRAM, made, d.dir).exit_code);

    const ceb_part smart = ceb_translate(d, "c.prt", {"smart"});
    const ceb_part exact = ceb_translate(d, "e.prt", {});
    // Without smart the exact-solid pass reads the two bodies and the CSG
    // pass leaves their solids; with smart the histories are read first and
    // the exact bodies are passed over.
    for (const ceb_solid &s : kSolids) {
        SCOPED_TRACE(s.name);
        EXPECT_NE(std::string::npos, exact.log.find(std::string("Solide ") + s.name + " brep evaluation.\n"))
            << exact.log;
        EXPECT_EQ(std::string::npos, smart.log.find(std::string("Solide ") + s.name + " brep evaluation.\n"))
            << smart.log;
        EXPECT_NE(std::string::npos, exact.log.find(std::string("Ident ") + s.name + " Type 70 Colour 1 ent type brep solid"))
            << exact.log;
        EXPECT_NE(std::string::npos, smart.log.find(std::string("Ident ") + s.name + " Type 70 Colour 1 ent type csg solid"))
            << smart.log;

        const nxpart_body *a = only_body_named(smart.bodies, s.name), *b = only_body_named(exact.bodies, s.name);
        ASSERT_TRUE(a && b);
        const double m = v.mm / 1000.0;
        for (const nxpart_body *body : {a, b}) {
            EXPECT_EQ("solid", body->kind);
            EXPECT_TRUE(body->checked);
            EXPECT_TRUE(ceb_near(s.volume * m * m * m, body->volume)) << body->volume;
            EXPECT_TRUE(ceb_near(s.area * m * m, body->area)) << body->area;
        }
        EXPECT_TRUE(ceb_near(a->volume, b->volume)) << a->volume << " " << b->volume;
        EXPECT_TRUE(ceb_near(a->area, b->area)) << a->area << " " << b->area;

        // Measured again by the kernel's own checker on the transmit files,
        // in millimetres: exactly one valid body of the closed forms where
        // the solid stands in each.
        const double mm3 = s.volume * v.mm * v.mm * v.mm, mm2 = s.area * v.mm * v.mm;
        auto stands = [&](const kernel_listed_body &k) {
            for (int i = 0; i < 3; ++i)
                if (std::fabs(k.centre[i] - s.centre[i] * v.mm) > 1e-4 * v.mm)
                    return false;
            return true;
        };
        for (const ceb_part *p : {&smart, &exact}) {
            int matches = 0;
            for (const kernel_listed_body &k : p->kernel)
                if (ceb_near(mm3, k.volume) && stands(k)) {
                    ++matches;
                    EXPECT_TRUE(ceb_near(mm2, k.area)) << k.area;
                    EXPECT_TRUE(k.valid);
                }
            EXPECT_EQ(1, matches) << (p == &smart ? "c.prt" : "e.prt");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Units, CsgExactBodies,
                         ::testing::Values(ceb_variant{"mm_aix", {}, 1.0}, ceb_variant{"inch_mvs", {"--inch", "--mvs"}, 25.4}),
                         [](const ::testing::TestParamInfo<ceb_variant> &i) { return std::string(i.param.label); });

}  // namespace
