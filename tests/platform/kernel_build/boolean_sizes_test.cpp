// Booleans of the kernel stand-in hold their closed forms at every size:
// crossing cylinders of equal radii (the Steinmetz solid, whose section
// curves are ellipses) and of unequal radii (a quartic section), two
// overlapping balls and two overlapping blocks, united and intersected, at
// a radius of 2 mm, 300 mm and 2,000 mm. The result is judged by Open
// CASCADE's own adaptive integration on the body read back from its B-rep
// file, not by the stand-in's mass rules, within 1e-9 of the closed form.
#include "tests/platform/kernel_fixture.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_features.h"
#include "tests/support/env/test_env.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace kt;

namespace {

const double BS_PI = 3.14159265358979323846;

int bs_cylinder(const P3 &from, const P3 &axis, double r, double length)
{
    int body = 0;
    EXPECT_EQ(0, KF_make_cone(from.data(), axis.data(), r, r, length, &body)) << kernel_failure_text();
    return body;
}

int bs_ball(const P3 &centre, double r)
{
    int body = 0;
    EXPECT_EQ(0, KF_make_sphere(centre.data(), r, &body)) << kernel_failure_text();
    return body;
}

int bs_block(const P3 &corner, double a, double b, double c)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, l[3] = {a, b, c};
    int body = 0;
    EXPECT_EQ(0, KF_make_block(corner.data(), x, y, z, l, &body)) << kernel_failure_text();
    return body;
}

// The pair of a case at size s (metres): target and tool.
struct bs_pair {
    int target, tool;
};

// Cylinders of radius s and length 4 s along x and along y, crossing at
// the origin.
bs_pair bs_crossing(double s)
{
    return {bs_cylinder({-2 * s, 0, 0}, {1, 0, 0}, s, 4 * s), bs_cylinder({0, -2 * s, 0}, {0, 1, 0}, s, 4 * s)};
}

// The same with the cylinder along y of radius 0.7 s.
const double BS_THIN = 0.7;
bs_pair bs_crossing_thin(double s)
{
    return {bs_cylinder({-2 * s, 0, 0}, {1, 0, 0}, s, 4 * s),
            bs_cylinder({0, -2 * s, 0}, {0, 1, 0}, BS_THIN * s, 4 * s)};
}

// The common part of crossing cylinders of radii 1 and b <= 1 at right
// angles: 4 times the integral over z of sqrt((1 - z^2)(b^2 - z^2)), which
// is 8/3 ((1 + b^2) E(b) - (1 - b^2) K(b)) by the complete elliptic
// integrals of modulus b.
double bs_crossing_common(double b)
{
    return 8.0 / 3 * ((1 + b * b) * std::comp_ellint_2(b) - (1 - b * b) * std::comp_ellint_1(b));
}

// Balls of radius s with centres s apart on x, about the origin.
bs_pair bs_balls(double s)
{
    return {bs_ball({-s / 2, 0, 0}, s), bs_ball({s / 2, 0, 0}, s)};
}

// Cubes of side 2 s, the second moved by (s, s/2, s/4) off the first,
// away from the origin.
bs_pair bs_blocks(double s)
{
    return {bs_block({s, s, s}, 2 * s, 2 * s, 2 * s), bs_block({2 * s, 1.5 * s, 1.25 * s}, 2 * s, 2 * s, 2 * s)};
}

struct bs_case {
    const char *name;
    std::function<bs_pair(double)> make;
    bool unite;
    double volume;  // of size 1
    P3 centre;      // of size 1
};

const bs_case bs_cases[] = {
    {"crossing cylinders intersected", bs_crossing, false, 16.0 / 3, {0, 0, 0}},
    {"crossing cylinders united", bs_crossing, true, 8 * BS_PI - 16.0 / 3, {0, 0, 0}},
    {"crossing cylinders of unequal radii intersected",
     bs_crossing_thin,
     false,
     bs_crossing_common(BS_THIN),
     {0, 0, 0}},
    {"crossing cylinders of unequal radii united",
     bs_crossing_thin,
     true,
     4 * BS_PI *(1 + BS_THIN * BS_THIN) - bs_crossing_common(BS_THIN),
     {0, 0, 0}},
    // The lens of two balls of radius 1 whose centres are 1 apart:
    // pi (4 + 1)(2 - 1)^2 / 12.
    {"overlapping balls intersected", bs_balls, false, 5 * BS_PI / 12, {0, 0, 0}},
    {"overlapping balls united", bs_balls, true, 8 * BS_PI / 3 - 5 * BS_PI / 12, {0, 0, 0}},
    // The common block is 1 x 1.5 x 1.75 from (2, 1.5, 1.25).
    {"overlapping blocks intersected", bs_blocks, false, 1 * 1.5 * 1.75, {2.5, 2.25, 2.125}},
    // The union's centre: both cubes' (2, 2, 2) and (3, 2.5, 2.25) less the
    // common block's, weighted by volume.
    {"overlapping blocks united",
     bs_blocks,
     true,
     16 - 2.625,
     {(8 * 2 + 8 * 3 - 2.625 * 2.5) / 13.375, (8 * 2 + 8 * 2.5 - 2.625 * 2.25) / 13.375,
      (8 * 2 + 8 * 2.25 - 2.625 * 2.125) / 13.375}},
};

// Open CASCADE's adaptive measure of a body read back from its own B-rep
// file, once its checker passed it (cubic metres, metres).
bool bs_occt_measure(int body, double *volume, P3 *centre)
{
    const std::string file = test_env_temp_dir() + "/boolean_sizes_" + std::to_string(body) + ".brep";
    if (kernel_export_brep(body, file.c_str()) != 0)
        return false;
    TopoDS_Shape shape;
    BRep_Builder builder;
    const bool read = BRepTools::Read(shape, file.c_str(), builder);
    std::remove(file.c_str());
    if (!read || !BRepCheck_Analyzer(shape).IsValid())
        return false;
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, 1e-13);
    *volume = props.Mass();
    *centre = {props.CentreOfMass().X(), props.CentreOfMass().Y(), props.CentreOfMass().Z()};
    return true;
}

class BooleanSizes : public KernelTest {};

TEST_F(BooleanSizes, ClosedFormsHoldFromMillimetresToMetres)
{
    for (const bs_case &c : bs_cases)
        for (double s : {0.002, 0.3, 2.0}) {
            SCOPED_TRACE(std::string(c.name) + ", size " + std::to_string(s) + " m");
            bs_pair p = c.make(s);
            int list = make_list(KI_list_tag, {p.tool}), results = 0, n = 0, ifail = 0;
            int *bodies = nullptr;
            if (c.unite)
                UNIBYS(&p.target, &list, &results, &n, &ifail);
            else
                ifail = KF_intersect(p.target, list, &n, &bodies);
            if (bodies != nullptr)
                PK_MEMORY_free(bodies);
            ASSERT_EQ(0, ifail) << kernel_failure_text();
            ASSERT_EQ(1, n);
            double volume = 0;
            P3 centre{};
            ASSERT_TRUE(bs_occt_measure(p.target, &volume, &centre)) << "the result does not pass the checker";
            const double want = c.volume * s * s * s;  // m^3
            EXPECT_NEAR(want, volume, 1e-9 * want) << "m^3";
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(c.centre[i] * s, centre[i], 1e-9 * s) << "centre " << i << ", metres";
        }
}

}  // namespace
