// Matchers of neighbouring surfaces built in closed form: an srev touching
// a plane, a tcyl lying on a plane, tcyls sharing a ruling, psurfs sharing a
// boundary.
#include "brep/prep/surface_pair_matchers.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "tests/brep/brep_test_store.h"
#include "tests/geometry/surface_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The normal is u x v, not rescaled, and d is its dot product with org, so u and v must be
// orthonormal to give a unit normal. With org (3, 0, 0), u along y and v along z, the result is
// normal (1, 0, 0) and d = 3. Swapping u and v flips both signs.
plane *spmt_plane(const double org[3], const double u[3], const double v[3])
{
    double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double d = n[0] * org[0] + n[1] * org[1] + n[2] * org[2];
    return create_plane(2500, n[0], n[1], n[2], d, org, u, v);
}

// Poles of a degree-1 patch: row 0 the shared row, row 1 at y = side.
psurface *spmt_patch(const std::vector<double> &row0, double side, const std::vector<double> &uknots)
{
    // row0 is a flat list of x, y, z triples; each pole gets weight 1. The second row keeps x and
    // z and replaces only y, so the sign of side decides which way the patch leaves the shared
    // row.
    std::vector<double> poles;
    for (size_t k = 0; k + 2 < row0.size(); k += 3)
        poles.insert(poles.end(), {row0[k], row0[k + 1], row0[k + 2], 1.0});
    for (size_t k = 0; k + 2 < row0.size(); k += 3)
        poles.insert(poles.end(), {row0[k], side, row0[k + 2], 1.0});
    const int n = (int)row0.size() / 3;
    // Callers give one u knot per pole, such as {0, 0.5, 1} for three poles, with the end knots
    // not repeated.
    return make_nurbs_surface(1, 1, n, 2, poles, uknots, {0, 1}, 0);
}

const double spmt_o[3] = {0, 0, 0}, spmt_z[3] = {0, 0, 10};

// A generator of the arc of radius r about the origin in the xy plane.
generator *spmt_xy_arc(double r)
{
    const double xy[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double centre[3] = {0, 0, 0};
    conic *c = create_conic(200, centre, r, 0.0, 3.0, xy);
    generator *g = make_generator(2, c);
    // The conic goes before its generator is returned, so this order relies on make_generator not
    // holding on to the pointer.
    free_conic(&c);
    return g;
}

}  // namespace

TEST(MatchSrevPlane, LineAndCircleOnThePlane)
{
    const double org[3] = {3, 0, 0}, ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1}, ex[3] = {1, 0, 0};
    plane *side = spmt_plane(org, ey, ez);
    // The line x = 3, y = 0 turned about z is a cylinder of radius 3, which touches the plane x =
    // 3 along that very line, at turn angle 0.
    srevolution *cyl = make_srevolution(spmt_o, spmt_z, make_string_generator({3, 0, 0, 3, 0, 10}));
    double v = -1;
    EXPECT_EQ(match_srev_plane(cyl, side, 1e-8, &v), 1);
    // Whole turns count as 0 here, while the starting value -1 would leave about 5.28 and fail.
    EXPECT_NEAR(std::fmod(v + 4 * M_PI, 2 * M_PI), 0, 1e-6);
    // This line runs from radius 3 at z = 0 to radius 4 at z = 10, so it leaves the plane x = 3 at
    // once and must not match.
    srevolution *cone = make_srevolution(spmt_o, spmt_z, make_string_generator({3, 0, 0, 4, 0, 10}));
    EXPECT_EQ(match_srev_plane(cone, side, 1e-8, &v), 0);
    EXPECT_EQ(v, 0);
    // A torus-like srev of a circle of radius 2 centred 3 above the plane z = 1.
    const double top[3] = {0, 0, 1};
    plane *floor = spmt_plane(top, ex, ey);
    // The columns of orient are the circle's own axes in space: x stays x, y becomes z. The local
    // centre (6, 3, 0) therefore lands at (6, 0, 3), and with radius 2 the lowest point of the
    // circle is at z = 1, just on the floor.
    const double orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    const double local[3] = {6, 3, 0};
    conic *arc = create_conic(200, local, 2.0, 0.0, 2 * M_PI, orient);
    srevolution *ring = make_srevolution(spmt_o, spmt_z, make_generator(2, arc));
    EXPECT_EQ(match_srev_plane(ring, floor, 1e-8, &v), 2);
    free_conic(&arc);
    free_srevolution(&ring);
    free_srevolution(&cyl);
    free_srevolution(&cone);
    free_plane(&side);
    free_plane(&floor);
}

// A tcyl along (c, 0, 1)-ish tilt over the plane z = 0: the rulings through
// the two vertices decide when the tilt is between 0.001 and 0.005.
TEST(MatchTcylPlane, TiltCases)
{
    // Over the sweep of 10 the far end rises by 10 * tilt. A tilt of 0.002 lifts it 0.02, which
    // fails at tol 1e-6 and passes at 0.05. A tilt of 0.0005 passes although the end is 0.005 off,
    // and 0.01 is refused although 0.1 is well within tol 1.
    struct {
        double tilt;  // cosine of the direction against the normal
        double tol;
        int want;
    } cases[] = {{0, 1e-6, 1}, {0.0005, 1e-6, 1}, {0.002, 1e-6, 0}, {0.002, 0.05, 1}, {0.01, 1, 0}};
    for (const auto &c : cases) {
        brep_test_store st;
        const double d1[3] = {0, 0, 0};
        // Keeps the sweep direction at unit length, so that tilt really is its cosine against z.
        const double s = std::sqrt(1 - c.tilt * c.tilt);
        const double d2[3] = {0, 10 * s, 10 * c.tilt};
        tcylinder *t = make_tcylinder(0, 10, d1, d2, make_string_generator({0, 0, 0, 4, 0, 0}));
        // One vertex lies at each end of the sweep, at x = 1 and x = 3. On the generator from x =
        // 0 to 4 these are parameters 0.25 and 0.75, with the expected u of 0.5 midway between
        // them.
        const double a[3] = {1, 0, 0}, b[3] = {3, 10 * s, 10 * c.tilt};
        const int v1 = st.add(VERTEX, create_vertex(2300, a, 0, 0, nullptr));
        const int v2 = st.add(VERTEX, create_vertex(2300, b, 0, 0, nullptr));
        plane *p = create_plane(-1);
        double u = -1;
        EXPECT_EQ(match_tcyl_plane(t, p, c.tol, st.block.gco_data, v1, v2, &u), c.want) << c.tilt;
        if (c.want == 1) {
            EXPECT_NEAR(u, 0.5, 1e-6);
        }
        free_plane(&p);
        free_tcylinder(&t);
    }
}

TEST(MatchTcylTcylOffset, SharedRuling)
{
    const double d0[3] = {0, 0, 0}, d1[3] = {0, 0, 10}, e1[3] = {0, 0, -10};
    tcylinder *a = make_tcylinder(0, 10, d0, d1, make_string_generator({0, 0, 0, 4, 0, 0}));
    // The sweep runs opposite to that of a and the generator starts at z = 5, yet both surfaces
    // contain the line x = 4, y = 0.
    tcylinder *b = make_tcylinder(0, 10, d0, e1, make_string_generator({4, 0, 5, 4, 3, 5}));
    EXPECT_EQ(match_tcyl_tcyl_offset(a, b, 1e-8, 1.0, 0.0), 5);
    // Parameter 0.5 on a is the ruling x = 2, two units away from b's ruling at x = 4, so the same
    // pair no longer matches.
    EXPECT_EQ(match_tcyl_tcyl_offset(a, b, 1e-8, 0.5, 0.0), 0);
    free_tcylinder(&a);
    free_tcylinder(&b);
}

TEST(MatchPsurfPsurf, SharedBoundaryCases)
{
    const std::vector<double> row = {0, 0, 0, 1, 0, 0, 2, 0, 0};
    const std::vector<double> back = {2, 0, 0, 1, 0, 0, 0, 0, 0};
    // q1 leaves the shared row towards y = 1, so most partners use side -1; the one with side 1
    // lies on top of q1 and wants 10. Knots {0, 1, 2} are {0, 0.5, 1} scaled and still want 1,
    // whereas 0.6 in the middle, or two poles for the same segment, wants 2.
    psurface *q1 = spmt_patch(row, 1, {0, 0.5, 1});
    struct {
        psurface *q2;
        int c1, c2, want;
    } cases[] = {
        {spmt_patch(row, -1, {0, 1, 2}), 3, 3, 1},
        {spmt_patch(row, -1, {0, 0.6, 1}), 3, 3, 2},
        {spmt_patch(back, -1, {0, 0.5, 1}), 3, 3, 1},
        {spmt_patch(back, -1, {0, 0.6, 1}), 3, 3, 2},
        {spmt_patch({0, 0, 0, 1, 0, 0.5, 2, 0, 0}, -1, {0, 0.5, 1}), 3, 3, 0},
        {spmt_patch({0, 0, 0, 2, 0, 0}, -1, {0, 1}), 3, 3, 2},
        {spmt_patch({0, 0, 0, 1, 0, 0, 3, 0, 0}, -1, {0, 0.5, 1}), 3, 3, 3},
        {spmt_patch({5, 0, 0, 6, 0, 0, 7, 0, 0}, -1, {0, 0.5, 1}), 3, 3, 4},
        {spmt_patch(row, 1, {0, 0.5, 1}), 3, 3, 10},
        {spmt_patch(row, -1, {0, 1, 2}), 0, 3, 4},
        {spmt_patch(row, -1, {0, 1, 2}), 5, 0, 0},
        {spmt_patch(row, -1, {0, 1, 2}), 6, 2, 4},
    };
    for (auto &c : cases) {
        ASSERT_NE(c.q2, nullptr);
        EXPECT_EQ(match_psurf_psurf(q1, c.q2, c.c1, c.c2, 1e-8), c.want) << c.want;
        free_psurface(&c.q2);
    }
    free_psurface(&q1);
}

TEST(MatchTcylSrev, CylinderAndPlaneCases)
{
    // Results 3 and 4 are the same plane x = 5 touching at y = 0, but swept differently. With the
    // generator across y the contact is at generator parameter 0.5; with the sweep across y from
    // -5 to 5 it is at sweep parameter 5 of 0 .. 10.
    struct {
        tcylinder *t;
        srevolution *s;
        int want;
        double tcyl_param, srev_param;
    } cases[] = {
        // The arc of radius 5 swept along z, and the line x = 5 turned about z.
        {make_tcylinder(0, 10, spmt_o, spmt_z, spmt_xy_arc(5)),
         make_srevolution(spmt_o, spmt_z, make_string_generator({5, 0, 0, 5, 0, 10})), 1, 0, 0},
        {make_tcylinder(0, 10, spmt_o, spmt_z, spmt_xy_arc(5)),
         make_srevolution(spmt_o, spmt_z, make_string_generator({6, 0, 0, 6, 0, 10})), 0, 0, 0},
        // The plane x = 5 swept from a line across y, touching the cylinder.
        {make_tcylinder(0, 10, spmt_o, spmt_z, make_string_generator({5, -5, 0, 5, 5, 0})),
         make_srevolution(spmt_o, spmt_z, make_string_generator({5, 0, 0, 5, 0, 10})), 3, 0.5, 0},
        // The same plane swept along y from a line along z.
        {[] {
             const double d0[3] = {0, -5, 0}, d1[3] = {0, 5, 0};
             return make_tcylinder(0, 10, d0, d1, make_string_generator({5, 0, 0, 5, 0, 10}));
         }(),
         make_srevolution(spmt_o, spmt_z, make_string_generator({5, 0, 0, 5, 0, 10})), 4, 5, 0},
    };
    for (auto &c : cases) {
        ASSERT_NE(c.t, nullptr);
        ASSERT_NE(c.s, nullptr);
        // Starting at -1 makes the checks below prove that both outputs are written, even for the
        // pair that does not match.
        double tp = -1, sp = -1;
        EXPECT_EQ(match_tcyl_srev(c.t, c.s, 1e-6, &tp, &sp), c.want) << c.want;
        EXPECT_NEAR(tp, c.tcyl_param, 1e-6) << c.want;
        // remainder gives the signed distance to the nearest whole turn, so an angle just under 2
        // pi passes as 0.
        EXPECT_NEAR(std::remainder(sp - c.srev_param, 2 * M_PI), 0, 1e-6) << c.want;
        free_tcylinder(&c.t);
        free_srevolution(&c.s);
    }
}

TEST(MatchTcylTcylGenerators, TouchingGenerators)
{
    const double ex[3] = {10, 0, 0};
    // An arc in the yz plane centred (0, 5, 0) whose start is the origin.
    const double yz[9] = {0, 0, -1, -1, 0, 0, 0, 1, 0};
    // The columns of yz are the local axes: x becomes -y and y becomes z. The centre (-5, 0, 0)
    // maps to (0, 5, 0), and the arc leaves the origin along z, tangent to the plane y = 0. That
    // gives the match of 7; the plane y = 1 cuts through the arc instead and wants 0.
    const double local[3] = {-5, 0, 0};
    conic *arc = create_conic(200, local, 5.0, 0.0, 1.0, yz);
    struct {
        tcylinder *t1, *t2;
        int want;
        double first, second;
    } cases[] = {
        {make_tcylinder(0, 10, spmt_o, spmt_z, spmt_xy_arc(5)),
         make_tcylinder(0, 10, spmt_o, spmt_z, make_string_generator({5, -5, 0, 5, 5, 0})), 5, 0, 0.5},
        {make_tcylinder(0, 10, spmt_o, spmt_z, make_string_generator({0, 0, 0, 4, 0, 0})),
         make_tcylinder(0, 10, spmt_o, spmt_z, make_string_generator({4, 0, 3, 4, 3, 3})), 4, 1, 0},
        {make_tcylinder(0, 10, spmt_o, spmt_z, make_string_generator({0, 0, 0, 4, 0, 0})),
         make_tcylinder(0, 10, spmt_o, ex, make_generator(2, arc)), 7, 0, 0},
        {make_tcylinder(0, 10, spmt_o, ex, make_generator(2, arc)),
         make_tcylinder(0, 10, spmt_o, spmt_z, make_string_generator({0, 1, 0, 4, 1, 0})), 0, 0, 0},
    };
    for (auto &c : cases) {
        double a = -1, b = -1;
        EXPECT_EQ(match_tcyl_tcyl_generators(c.t1, c.t2, 1e-8, &a, &b), c.want) << c.want;
        EXPECT_NEAR(a, c.first, 1e-9) << c.want;
        EXPECT_NEAR(b, c.second, 1e-9) << c.want;
        free_tcylinder(&c.t1);
        free_tcylinder(&c.t2);
    }
    // Two of the generators above were made from this one conic, so it is kept until the loop has
    // finished with them.
    free_conic(&arc);
}
