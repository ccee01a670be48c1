// The nearest feet of points on surfaces, kept with each surface for the
// points asked again: the first answer is the nearest point Open CASCADE's
// own projection finds (a search made afresh for each point), an answer
// asked again is the same to the bit, whether kept or searched again after
// other points pushed it out, and each surface answers for itself. Lengths
// in metres.
#include "platform/kernel_store/kernel_occt.h"
#include "tests/platform/wavy_patch_fixture.h"

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <GC_MakeSegment.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax3.hxx>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

Handle(Geom_Surface) kept_feet_swung_line()
{
    Handle(Geom_TrimmedCurve) profile = GC_MakeSegment(gp_Pnt(0.03, 0, 0), gp_Pnt(0.05, 0, 0.04)).Value();
    return new Geom_SurfaceOfRevolution(profile, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
}

struct FootCase {
    std::string name;
    Handle(Geom_Surface) (*make)();
    std::vector<gp_Pnt> points;
};

std::vector<FootCase> foot_cases()
{
    return {
        {"plane",
         [] { return Handle(Geom_Surface)(new Geom_Plane(gp_Ax3(gp_Pnt(0, 0, 0.01), gp_Dir(0, 0, 1)))); },
         {gp_Pnt(0.1, 0.2, 0.01), gp_Pnt(-3, 4, -2), gp_Pnt(0, 0, 0)}},
        {"cylinder",
         [] { return Handle(Geom_Surface)(new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), 0.02)); },
         {gp_Pnt(0.02, 0, 0.5), gp_Pnt(0.05, 0.05, -0.1), gp_Pnt(-0.02, 1e-9, 0)}},
        {"sphere",
         [] { return Handle(Geom_Surface)(new Geom_SphericalSurface(gp_Ax3(gp::XOY()), 0.5)); },
         {gp_Pnt(0, 0, 0.7), gp_Pnt(0.3, -0.4, 0.1), gp_Pnt(-0.5, 0, 0)}},
        {"torus",
         [] { return Handle(Geom_Surface)(new Geom_ToroidalSurface(gp_Ax3(gp::XOY()), 2, 0.5)); },
         {gp_Pnt(2.5, 0, 0), gp_Pnt(0, -2, 0.7), gp_Pnt(-1.2, 1.2, -0.1)}},
        {"B-spline on non-uniform knots",
         wavy_bicubic_patch,
         {gp_Pnt(0.1, 0.05, 0.05), gp_Pnt(0.015, 0.09, -0.01), gp_Pnt(0.3, 0.2, 0.1)}},
        {"swung line", kept_feet_swung_line, {gp_Pnt(0.04, 0, 0.02), gp_Pnt(0, 0.06, 0.01), gp_Pnt(-0.1, 0, 0.05)}},
    };
}

bool kept_feet_same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class KeptFeet : public ::testing::TestWithParam<FootCase> {
protected:
    void TearDown() override { kernel::forget_all_searches(); }
};

TEST_P(KeptFeet, AnswerTheNearestFootAndTheSameWhenAskedAgain)
{
    const FootCase &c = GetParam();
    Handle(Geom_Surface) s = c.make();
    std::vector<gp_Pnt2d> first;
    std::vector<double> first_d;
    for (const gp_Pnt &p : c.points) {
        gp_Pnt2d uv;
        double d = -1;
        ASSERT_TRUE(kernel::point_surface_foot(s, p, &uv, &d));
        // The foot is a point of the surface at the distance answered, and
        // no farther than the nearest a fresh search of the library finds.
        EXPECT_NEAR(d, p.Distance(s->Value(uv.X(), uv.Y())), 1e-12);
        GeomAPI_ProjectPointOnSurf fresh(p, s);
        ASSERT_GT(fresh.NbPoints(), 0);
        EXPECT_LE(d, fresh.LowerDistance() + 1e-9);
        first.push_back(uv);
        first_d.push_back(d);
    }
    // Asked again at once, and again after more points than are kept.
    for (int round = 0; round < 2; round++) {
        if (round == 1)
            for (int k = 0; k < 40; k++) {
                gp_Pnt2d uv;
                double d = 0;
                kernel::point_surface_foot(s, gp_Pnt(0.001 * k, 0.002 * k, 0.003), &uv, &d);
            }
        for (size_t i = 0; i < c.points.size(); i++) {
            gp_Pnt2d uv;
            double d = -1;
            ASSERT_TRUE(kernel::point_surface_foot(s, c.points[i], &uv, &d));
            EXPECT_TRUE(kept_feet_same_bits(first[i].X(), uv.X()) && kept_feet_same_bits(first[i].Y(), uv.Y()))
                << c.name << " point " << i << " round " << round;
            EXPECT_TRUE(kept_feet_same_bits(first_d[i], d)) << c.name << " point " << i << " round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, KeptFeet, ::testing::ValuesIn(foot_cases()),
                         [](const ::testing::TestParamInfo<FootCase> &info) {
                             std::string n;
                             for (char ch : info.param.name)
                                 n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

// Two planes a millimetre apart asked for the same point, in turn: each
// answers its own distance, never the other's kept foot.
TEST(KeptFeetOfSurfaces, EachSurfaceAnswersForItself)
{
    Handle(Geom_Surface) low = new Geom_Plane(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
    Handle(Geom_Surface) high = new Geom_Plane(gp_Ax3(gp_Pnt(0, 0, 0.001), gp_Dir(0, 0, 1)));
    const gp_Pnt p(0.2, 0.3, 0.004);
    for (int round = 0; round < 3; round++) {
        gp_Pnt2d uv;
        double d = 0;
        ASSERT_TRUE(kernel::point_surface_foot(low, p, &uv, &d));
        EXPECT_NEAR(0.004, d, 1e-15);
        ASSERT_TRUE(kernel::point_surface_foot(high, p, &uv, &d));
        EXPECT_NEAR(0.003, d, 1e-15);
    }
    // A surface whose searches were dropped is searched again.
    kernel::forget_searches_of(Handle(Geom_Geometry)(low));
    gp_Pnt2d uv;
    double d = 0;
    ASSERT_TRUE(kernel::point_surface_foot(low, p, &uv, &d));
    EXPECT_NEAR(0.004, d, 1e-15);
    kernel::forget_all_searches();
}

}  // namespace
