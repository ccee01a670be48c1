// Comparisons of neighbouring surfaces: lines, arcs, surfaces of revolution
// and tabulated cylinders built in closed form.
#include "brep/prep/surface_pair_tests.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "tests/geometry/surface_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An arc in the xz plane (normal -y) of the given centre and radius.
conic *spt_xz_arc(const double centre[3], double radius, double start, double end)
{
    // Read by rows, orient takes the local point (x, y, z) to (x, -z, y), so the centre is stored
    // turned back as (cx, cz, -cy). The centre (5, 4, 3) becomes (5, 3, -4) and comes out again as
    // (5, 4, 3).
    const double orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    const double local[3] = {centre[0], centre[2], -centre[1]};
    return create_conic(200, local, radius, start, end, orient);
}

// The local arc is released before returning. Callers pass the generator straight into
// make_srevolution or make_tcylinder and later free just the surface.
generator *spt_arc_generator(const double centre[3], double radius, double start = 0, double end = 1.5)
{
    conic *c = spt_xz_arc(centre, radius, start, end);
    generator *g = make_generator(2, c);
    free_conic(&c);
    return g;
}

// Axis end points on z. Swapping them in a call reverses the axis direction.
const double spt_z0[3] = {0, 0, 0}, spt_z10[3] = {0, 0, 10};

}  // namespace

// The expected codes, as the cases show them: 1 for the same two points in the same order, 2 for
// another stretch or direction of the same infinite line, 3 for a parallel line beside it, 0 for a
// different direction or a different number of points.
TEST(CompareStringRecords, LineCases)
{
    struct {
        std::vector<double> a, b;
        int want;
    } cases[] = {
        {{0, 0, 0, 1, 2, 3}, {0, 0, 0, 1, 2, 3}, 1}, {{0, 0, 0, 1, 2, 3}, {1, 2, 3, 0, 0, 0}, 2},
        {{0, 0, 0, 1, 0, 0}, {5, 0, 0, 7, 0, 0}, 2}, {{0, 0, 0, 1, 0, 0}, {0, 1, 0, 1, 1, 0}, 3},
        {{0, 0, 0, 1, 0, 0}, {0, 0, 0, 1, 1, 0}, 0}, {{0, 0, 0, 1, 0, 0}, {0, 0, 0, 1, 0, 0, 2, 0, 0}, 0},
    };
    for (const auto &c : cases) {
        // The coordinates are flat x, y, z triples, so six doubles make a two-point line and nine
        // a three-point string.
        string *a = create_string(301, (int)c.a.size() / 3, c.a.data(), 304);
        string *b = create_string(301, (int)c.b.size() / 3, c.b.data(), 304);
        EXPECT_EQ(compare_string_records(a, b, 1e-8), c.want) << c.want;
        free_string(&a);
        free_string(&b);
    }
}

// Code 2 keeps the circle and changes the angles, 3 slides the circle along its normal, and 0
// covers a centre shifted within the plane or another radius.
TEST(CompareConics, ArcCases)
{
    // The arc's normal is -y, so moved lies 4 along the normal, while off lies 1 sideways in the
    // arc's own plane.
    const double c0[3] = {5, 0, 3}, moved[3] = {5, 4, 3}, off[3] = {6, 0, 3};
    conic *a = spt_xz_arc(c0, 2, 0, 1.5);
    struct {
        conic *b;
        int want;
    } cases[] = {
        {spt_xz_arc(c0, 2, 0, 1.5), 1},    {spt_xz_arc(c0, 2, 0, 1.0), 2},  {spt_xz_arc(c0, 2, 0.5, 1.5), 2},
        {spt_xz_arc(moved, 2, 0, 1.5), 3}, {spt_xz_arc(off, 2, 0, 1.5), 0}, {spt_xz_arc(c0, 3, 0, 1.5), 0},
    };
    // The loop variable is a non-const reference because free_conic takes the address of the
    // pointer held in the table.
    for (auto &c : cases) {
        EXPECT_EQ(compare_conics(a, c.b, 1e-8), c.want) << c.want;
        free_conic(&c.b);
    }
    free_conic(&a);
}

// Code 2 differs from 1 in the end angle alone. Code 14 is one cone drawn from different lines:
// (1,0,0)-(2,0,1) and (0,3,2)-(0,4,3) both have radius z + 1. The line (0,1,0)-(0,3,1) has radius
// 2z + 1 and gives 4, as does a parallel axis 3 away.
TEST(MatchSrevSrev, AxisAndGeneratorCases)
{
    const double c0[3] = {5, 0, 3}, p3[3] = {3, 0, 0}, p3b[3] = {3, 0, 10};
    struct {
        srevolution *s1, *s2;
        int want;
    } cases[] = {
        {make_srevolution(spt_z0, spt_z10, spt_arc_generator(c0, 2), 0, 3),
         make_srevolution(spt_z0, spt_z10, spt_arc_generator(c0, 2), 0, 3), 1},
        {make_srevolution(spt_z0, spt_z10, spt_arc_generator(c0, 2), 0, 3),
         make_srevolution(spt_z0, spt_z10, spt_arc_generator(c0, 2), 0, 2), 2},
        // One cone through two meridians, and the same with the second
        // line off the cone.
        {make_srevolution(spt_z0, spt_z10, make_string_generator({1, 0, 0, 2, 0, 1})),
         make_srevolution(spt_z0, spt_z10, make_string_generator({0, 1, 0, 0, 2, 1})), 14},
        {make_srevolution(spt_z0, spt_z10, make_string_generator({1, 0, 0, 2, 0, 1})),
         make_srevolution(spt_z0, spt_z10, make_string_generator({0, 1, 0, 0, 3, 1})), 4},
        // The second cone's axis string runs the other way and is longer.
        {make_srevolution(spt_z0, spt_z10, make_string_generator({1, 0, 0, 2, 0, 1})),
         make_srevolution(spt_z10, spt_z0, make_string_generator({0, 3, 2, 0, 4, 3})), 14},
        {make_srevolution(spt_z0, spt_z10, spt_arc_generator(c0, 2)),
         make_srevolution(p3, p3b, spt_arc_generator(c0, 2)), 4},
    };
    for (auto &c : cases) {
        // The call needs both outputs, but the test compares the return code alone.
        double pa = -1, pb = -1;
        EXPECT_EQ(match_srev_srev(c.s1, c.s2, 1e-8, &pa, &pb), c.want) << c.want;
        free_srevolution(&c.s1);
        free_srevolution(&c.s2);
    }
}

// Code 3 has the same directrix with the sweep reversed, 4 adds a radius of 4 against 5 to that,
// and 0 turns the sweep from z to x.
TEST(MatchTcylTcyl, DirectrixCases)
{
    const double c0[3] = {0, 0, 0};
    const double a[3] = {0, 0, 0}, b[3] = {0, 0, 10}, c[3] = {1, 0, 0};
    struct {
        tcylinder *t1, *t2;
        int want;
    } cases[] = {
        {make_tcylinder(0, 10, a, b, spt_arc_generator(c0, 5)), make_tcylinder(0, 10, a, b, spt_arc_generator(c0, 5)),
         1},
        {make_tcylinder(0, 10, a, b, spt_arc_generator(c0, 5)), make_tcylinder(0, 10, b, a, spt_arc_generator(c0, 5)),
         3},
        {make_tcylinder(0, 10, a, b, spt_arc_generator(c0, 5)), make_tcylinder(0, 10, b, a, spt_arc_generator(c0, 4)),
         4},
        {make_tcylinder(0, 10, a, b, spt_arc_generator(c0, 5)), make_tcylinder(0, 10, a, c, spt_arc_generator(c0, 5)),
         0},
    };
    for (auto &k : cases) {
        EXPECT_EQ(match_tcyl_tcyl(k.t1, k.t2, 1e-8), k.want) << k.want;
        free_tcylinder(&k.t1);
        free_tcylinder(&k.t2);
    }
}

// The first line stays at x = 3 from z = 1 to z = 8, parallel to the axis, so its radius is 3.
TEST(SrevCylinderRadius, ParallelAndTiltedGenerators)
{
    srevolution *cyl = make_srevolution(spt_z0, spt_z10, make_string_generator({3, 0, 1, 3, 0, 8}));
    // The line drifts 0.001 over a height of 7, a slope of about 1.4e-4. That is small but far
    // above the 1e-8 tolerance, so it must be refused as a cylinder.
    srevolution *tilt = make_srevolution(spt_z0, spt_z10, make_string_generator({3, 0, 1, 3.001, 0, 8}));
    double r = -1;
    EXPECT_EQ(srev_cylinder_radius(cyl, 1e-8, &r), 0);
    EXPECT_NEAR(r, 3, 1e-12);
    EXPECT_EQ(srev_cylinder_radius(tilt, 1e-8, &r), -1);
    free_srevolution(&cyl);
    free_srevolution(&tilt);
}
