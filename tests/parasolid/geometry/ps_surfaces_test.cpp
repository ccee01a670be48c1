// Store surfaces made into kernel surfaces in millimetre and inch models:
// quadrics hold their points, far-out origins move to their foot point or
// are refused, a psurface becomes a B-surface and a sheet of its area.
#include "parasolid/geometry/ps_surfaces.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Store quadrics, planes and a psurface are converted by the create_ps_ routines, and the kernel
// is then asked what it holds. Lengths are divided by translator_options.scale_factor on the way,
// so a test sets the factor before it converts and expects its lengths over that factor. The
// factor is global, which is why the fixture saves and restores it and resets the kernel around
// each test. Stored parameters are read back through ask_surface; where they would not prove the
// shape, points are evaluated or an area is measured.
class PsSurfaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        kernel_test_reset();
        saved_scale = translator_options.scale_factor;
    }
    void TearDown() override
    {
        translator_options.scale_factor = saved_scale;
        kernel_test_reset();
    }
    double saved_scale = 1000;
};

// Starts at zero, so a slot the kernel does not fill compares equal to 0, as the second real of a
// cylinder or sphere is expected to.
struct SurfaceAnswer {
    int type = 0;
    double point[3] = {0, 0, 0}, direction[3] = {0, 0, 0}, reals[2] = {0, 0};
};
SurfaceAnswer ask_surface(int tag)
{
    SurfaceAnswer a;
    int sense = 0, ifail = 0;
    OUTSUR(&tag, &a.type, a.point, a.direction, a.reals, &sense, &ifail);
    EXPECT_EQ(0, ifail);
    return a;
}

TEST_F(PsSurfaces, QuadricsInBothUnitsComeBackInMetres)
{
    // The factor is model units per metre: a radius of 50 becomes 0.05 m in the millimetre model
    // and 50 / 39.37 = 1.27 m in the inch model.
    for (double scale : {1000.0, 1000 / 25.4}) {
        SCOPED_TRACE(scale);
        translator_options.scale_factor = scale;
        double centre[3] = {100, 200, 300}, ref[3] = {1, 0, 0}, axis[3] = {0, 0, 2};
        cylinder *c = create_cylinder(3000, 50.0, centre, ref, axis);
        cone *k = create_cone(3100, 40.0, 0.25, centre, ref, axis);
        sphere *s = create_sphere(3202, 75.0, centre);
        torus *t = create_torus(3302, 80.0, 20.0, centre);
        int tags[4] = {0, 0, 0, 0};
        ASSERT_EQ(0, create_ps_cylinder(c, &tags[0]));
        ASSERT_EQ(0, create_ps_cone(k, &tags[1]));
        ASSERT_EQ(0, create_ps_sphere(s, &tags[2]));
        ASSERT_EQ(0, create_ps_torus(t, &tags[3]));
        // Lengths are scaled but the cone's angle is not; it only changes sign, 0.25 in the store
        // being -0.25 in the kernel.
        struct Want {
            int type;
            double r0, r1;
        } want[4] = {{KI_surface_cylinder, 50 / scale, 0},
                     {KI_surface_cone, 40 / scale, -0.25},
                     {KI_surface_sphere, 75 / scale, 0},
                     {KI_surface_torus, 80 / scale, 20 / scale}};
        for (int i = 0; i < 4; i++) {
            SurfaceAnswer a = ask_surface(tags[i]);
            EXPECT_EQ(want[i].type, a.type);
            EXPECT_NEAR(want[i].r0, a.reals[0], 1e-12 * want[i].r0);
            // The tolerance is absolute here because two of the wanted values are 0, where a
            // relative one would shrink to nothing.
            EXPECT_NEAR(want[i].r1, a.reals[1], 1e-12);
            for (int j = 0; j < 3; j++)
                EXPECT_NEAR(centre[j] / scale, a.point[j], 1e-12);
        }
        free_cylinder(&c);
        free_cone(&k);
        free_sphere(&s);
        free_torus(&t);
    }
}

// The store's cone widens along its axis for a positive angle, the
// kernel's narrows: the kernel's points of a store frustum, widening and
// narrowing, in either unit, lie on the store's cone (metres).
TEST_F(PsSurfaces, AConeKeepsItsWidthAlongItsAxis)
{
    for (double scale : {1000.0, 1000 / 25.4}) {
        for (double angle : {0.3, -0.3}) {
            SCOPED_TRACE(std::to_string(scale) + " angle " + std::to_string(angle));
            translator_options.scale_factor = scale;
            // A tilted axis, with ref a unit vector square to it (0.8 * 0.6 - 0.6 * 0.8 = 0).
            double centre[3] = {10, 20, 30}, ref[3] = {0.8, 0, -0.6}, axis[3] = {0.6, 0, 0.8};
            cone *k = create_cone(3100, 25.0, angle, centre, ref, axis);
            int tag = 0;
            ASSERT_EQ(0, create_ps_cone(k, &tag));
            for (int i = 0; i < 4; i++)
                for (int j = 0; j < 5; j++) {
                    // Round the axis and 20 mm either way along the side.
                    const double kuv[2] = {1.5 * i, (-20 + 10 * j) / scale};
                    double q[3], d[3];
                    int ifail = 0;
                    ENPOPS(&tag, kuv, q, &ifail);
                    ASSERT_EQ(0, ifail);
                    for (int c = 0; c < 3; c++)
                        d[c] = q[c] - centre[c] / scale;
                    // Height above the centre along the axis; the axis has no y part, so d[1]
                    // drops out.
                    const double h = d[0] * 0.6 + d[2] * 0.8;
                    // Distance from the axis by Pythagoras; the max keeps a rounding error below
                    // zero out of the root.
                    const double rho = std::sqrt(std::max(0.0, d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - h * h));
                    // The store cone's radius at height h is 25 / scale + h * tan(angle): for 0.3
                    // at 10 mm up, 25 + 3.09 = 28.09 mm. The cosine turns the radial difference
                    // into the distance square to the cone's side.
                    const double off = (rho - (25.0 / scale + h * std::tan(angle))) * std::cos(angle);
                    EXPECT_NEAR(0, off, 1e-12) << i << " " << j;
                }
            free_cone(&k);
        }
    }
}

TEST_F(PsSurfaces, FarOriginsMoveToTheirFootOrAreRefused)
{
    translator_options.scale_factor = 1000;
    // The origin lies 600 m out, past the 500 m that the kernel's size box allows, but the plane z
    // = 7000 passes the model origin at (0, 0, 7000), which is 7 m up.
    double u[3] = {1, 0, 0}, v[3] = {0, 1, 0}, near_foot[3] = {600000, 0, 7000};
    plane *p = create_plane(2500, 0.0, 0.0, 1.0, -7000.0, near_foot, u, v);
    int tag = 0;
    ASSERT_EQ(0, create_ps_plane(p, &tag));
    SurfaceAnswer a = ask_surface(tag);
    EXPECT_EQ(0, a.point[0]);
    EXPECT_EQ(0, a.point[1]);
    EXPECT_NEAR(7, a.point[2], 1e-15);
    free_plane(&p);
    // The plane x = 600000 has its nearest point 600 m out as well, so moving the origin cannot
    // help. The tag still holds the first plane's value before the call, so the 0 shows that a
    // refusal clears it.
    double tilted_u[3] = {0, 1, 0}, tilted_v[3] = {0, 0, 1}, far[3] = {600000, 0, 0};
    p = create_plane(2500, 1.0, 0.0, 0.0, -600000.0, far, tilted_u, tilted_v);
    EXPECT_EQ(-1, create_ps_plane(p, &tag));
    EXPECT_EQ(0, tag);
    free_plane(&p);
    // A cylinder's point may slide only along its axis: y goes from 600 m to 0 while z stays at 3
    // m.
    double axis_point[3] = {0, 600000, 3000}, ref[3] = {1, 0, 0}, along_y[3] = {0, 1, 0};
    cylinder *c = create_cylinder(3000, 10.0, axis_point, ref, along_y);
    ASSERT_EQ(0, create_ps_cylinder(c, &tag));
    a = ask_surface(tag);
    EXPECT_NEAR(0, a.point[1], 1e-12);
    EXPECT_NEAR(3, a.point[2], 1e-15);
    free_cylinder(&c);
}

TEST_F(PsSurfaces, APsurfaceBecomesABSurfaceAndASheetOfItsArea)
{
    translator_options.scale_factor = 1000;
    // A flat 2000 x 3000 mm patch of one bilinear span.
    double poles[] = {0, 0, 0, 1, 2000, 0, 0, 1, 0, 3000, 0, 1, 2000, 3000, 0, 1};
    psurface *s = create_psurface(800, 1, 1, 2, 2, poles, 0.0);
    ASSERT_NE(nullptr, s);
    int surface = 0, sheet = 0;
    ASSERT_EQ(0, create_ps_bsurface(s, &surface));
    EXPECT_EQ(KI_surface_bspline, ask_surface(surface).type);
    ASSERT_EQ(0, create_ps_surface_sheet(surface, &sheet)) << kernel_failure_text();
    int lists[5] = {0, 0, 0, 0, 0}, selector = KI_mass_amount, ifail = 0;
    double density = 1, accuracy = 1, area = 0;
    MASSPR(&sheet, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    ASSERT_EQ(0, ifail) << kernel_failure_text();
    int one = 1;
    // The amounts are in the second list, and both index arguments are 1 to fetch its first entry:
    // 2 m by 3 m gives 6 square metres.
    GTRLLI(&lists[1], &one, &one, &area, &ifail);
    EXPECT_NEAR(6, area, 1e-9);
    free_psurface(&s);
}

}  // namespace
