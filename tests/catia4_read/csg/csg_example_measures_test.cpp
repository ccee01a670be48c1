// The measures the example CSG model records for its solids are computed,
// not typed in: the cone cut by a box (CSG3) integrated from its
// cross-sections, checked against closed forms where the box cuts nothing
// or everything of the cone's side, and against Open CASCADE's body of the
// same intersection.
#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/cat/cat_model_measures.h"

#include <gtest/gtest.h>

#include <cmath>

#ifdef QX_HAVE_OCCT
#include <BRepAlgoAPI_Common.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <GProp_GProps.hxx>
#include <gp_Ax2.hxx>
#endif

namespace {
const double k_cem_pi = std::acos(-1.0);

struct cem_case {
    const char *what;
    double r0, r1, height, half, top;
    double volume, area, centroid_z;  // closed forms, mm
};

// A frustum of radii a (base) and b over height h.
double cem_frustum_volume(double a, double b, double h)
{
    return k_cem_pi * h / 3 * (a * a + a * b + b * b);
}
double cem_frustum_area(double a, double b, double h)
{
    return k_cem_pi * (a + b) * std::sqrt(h * h + (a - b) * (a - b)) + k_cem_pi * (a * a + b * b);
}
double cem_frustum_centroid(double a, double b, double h)
{
    return h * (a * a + 2 * a * b + 3 * b * b) / (4 * (a * a + a * b + b * b));
}
}  // namespace

TEST(CsgExampleMeasures, ConeInABoxMatchesTheClosedForms)
{
    const cem_case cases[] = {
        {"the box holds the whole cone", 6, 2, 12, 10, 12, cem_frustum_volume(6, 2, 12), cem_frustum_area(6, 2, 12),
         cem_frustum_centroid(6, 2, 12)},
        {"the box cuts the cone at half height", 6, 2, 12, 10, 6, cem_frustum_volume(6, 4, 6),
         cem_frustum_area(6, 4, 6), cem_frustum_centroid(6, 4, 6)},
        {"the cone holds the whole box (2 x 2 x 5)", 6, 2, 12, 1, 5, 4 * 5, 2 * 4 + 4 * 2 * 5, 2.5},
    };
    for (const cem_case &c : cases) {
        SCOPED_TRACE(c.what);
        double volume = 0, area = 0, z = 0;
        tmw_cone_box_measures(c.r0, c.r1, c.height, c.half, c.top, &volume, &area, &z);
        EXPECT_NEAR(c.volume, volume, 1e-12 * c.volume);  // mm^3
        EXPECT_NEAR(c.area, area, 1e-12 * c.area);        // mm^2
        EXPECT_NEAR(c.centroid_z, z, 1e-12);              // mm
    }
}

#ifdef QX_HAVE_OCCT
// The tour model's CSG3: a cone of radii 6 and 2 over 12 mm intersect a box
// 8 x 8 x 10 on its base. Open CASCADE fits the hyperbolas where the box's
// sides cut the cone, so its measures of the body agree with the integral
// within some 1.3e-9 of the volume: the checks allow 3e-9.
TEST(CsgExampleMeasures, TheTourModelsConeAndBoxAreOpenCascadesBody)
{
    double volume = 0, area = 0, z = 0;
    tmw_cone_box_measures(6, 2, 12, 4, 10, &volume, &area, &z);
    const TopoDS_Shape cone = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(50, 0, 0), gp_Dir(0, 0, 1)), 6, 2, 12).Shape();
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(46, -4, 0), gp_Pnt(54, 4, 10)).Shape();
    BRepAlgoAPI_Common common(cone, box);
    ASSERT_TRUE(common.IsDone());
    GProp_GProps solid, faces;
    BRepGProp::VolumeProperties(common.Shape(), solid, 1e-13);
    BRepGProp::SurfaceProperties(common.Shape(), faces, 1e-13);
    EXPECT_NEAR(solid.Mass(), volume, 3e-9 * volume);  // mm^3
    EXPECT_NEAR(faces.Mass(), area, 3e-9 * area);      // mm^2
    EXPECT_NEAR(solid.CentreOfMass().Z(), z, 1e-8);    // mm
    EXPECT_NEAR(solid.CentreOfMass().X(), 50, 1e-8);   // mm
    EXPECT_NEAR(solid.CentreOfMass().Y(), 0, 1e-8);    // mm
}
#endif
