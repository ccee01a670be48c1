// The CSG example keeps, beside the histories of its box with a hole (CSG1),
// its cube with a ball on its corner (CSG2), its cone cut by a box (CSG3)
// and its torus (CSG4), the exact B-rep a CATIA V4 solid carries. Run as a
// new user runs it, v4read_vo2406 without "smart" reads those bodies by the
// exact-solid pass, and with "smart" builds the solids from their histories
// while the exact bodies stay unread: each part holds each solid once, and
// both are of the closed-form volume and area, valid by the kernel's
// checker and equal to each other.
#include "csg_exact_roads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;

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

const cer_solid kSolids[] = {
    {"CSG1", 6000 - 270 * kPi, 2200 + 162 * kPi, {5, 10, 15}},
    {"CSG2",
     1000 + 7.0 / 6.0 * kPi * 125,
     600 - 3 * 25 * kPi / 4 + 7.0 / 8.0 * 4 * kPi * 25,
     {20 + ceb_cornered_centroid(), ceb_cornered_centroid(), ceb_cornered_centroid()}},
    {"CSG3", ceb_cone_in_box().volume, ceb_cone_in_box().area, {50, 0, ceb_cone_in_box().z}},
    {"CSG4", 2 * kPi *kPi * 10 * 4, 4 * kPi *kPi * 10 * 2, {80, 0, 0}},
};

class CsgExactBodies : public ::testing::TestWithParam<cer_variant> {};

TEST_P(CsgExactBodies, BothRoadsGiveTheClosedFormSolidsOnce)
{
    const cer_variant &v = GetParam();
    cer_dir d;
    cer_make_example(d, v);
    // Without smart the exact-solid pass reads the two bodies and the CSG
    // pass leaves their solids; with smart the histories are read first and
    // the exact bodies are passed over.
    const cer_part smart = cer_translate(d, "c.prt", {"smart"});
    const cer_part exact = cer_translate(d, "e.prt", {});
    for (const cer_solid &s : kSolids)
        cer_expect_both_roads(smart, exact, s, v.mm, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Units, CsgExactBodies,
                         ::testing::Values(cer_variant{"mm_aix", {}, 1.0},
                                           cer_variant{"inch_mvs", {"--inch", "--mvs"}, 25.4}),
                         [](const ::testing::TestParamInfo<cer_variant> &i) { return std::string(i.param.label); });

// With "csg_prep 0.5" every subtracted operand grows by half a millimetre
// before the features are built: CSG1's hole is then of radius 3.5 right
// through its box (the cylinder also longer by 0.5 at both ends), while
// the torus CSG4, which subtracts nothing, keeps its closed form.
TEST(CsgPreparation, SubtractedOperandsGrowByTheTolerance)
{
    cer_dir d;
    cer_make_example(d, cer_variant{"mm_aix", {}, 1.0});
    const cer_part p = cer_translate(d, "p.prt", {"smart", "csg_prep", "0.5"});
    EXPECT_TRUE(p.code == 0 || p.code == 1) << p.code;
    EXPECT_EQ(std::string::npos, p.log.find("not built yet")) << p.log;
    EXPECT_NE(std::string::npos, p.log.find("| csg_prep      | 0.5 ")) << p.log;
    EXPECT_NE(std::string::npos, p.log.find("prepared (csg_prep)")) << p.log;
    const nxpart_body *holed = cer_only(p, "CSG1"), *torus = cer_only(p, "CSG4");
    ASSERT_TRUE(holed && torus);
    const double m3 = 1e-9, m2 = 1e-6;  // cubic and square metres per mm^3 and mm^2
    EXPECT_TRUE(cer_near((6000 - 367.5 * kPi) * m3, holed->volume)) << holed->volume;
    EXPECT_TRUE(cer_near((2200 + 185.5 * kPi) * m2, holed->area)) << holed->area;
    EXPECT_TRUE(cer_near(2 * kPi * kPi * 10 * 4 * m3, torus->volume)) << torus->volume;
}

}  // namespace
