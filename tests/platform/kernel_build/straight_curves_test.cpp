// Curves on surfaces taken for straight lines in the surfaces' parameters,
// which the face maker then needs no projection for: lines on planes and
// iso curves of B-spline surfaces are, and curves a hair off them (within
// the tolerance, beyond the length's share a straight curve may stray) or
// bent within the plane are not. The accepted line is held against the
// curve through Open CASCADE's own evaluation of the surface. Lengths in
// metres.
#include "platform/kernel_store/kernel_occt.h"
#include "tests/platform/polyline_fixture.h"
#include "tests/platform/wavy_patch_fixture.h"

#include <GC_MakeSegment.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax3.hxx>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

Handle(Geom_Surface) straight_plane()
{
    return new Geom_Plane(gp_Ax3(gp_Pnt(0, 0, 0.01), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)));
}

// A polynomial B-spline curve of one span through the points as poles.
Handle(Geom_Curve) straight_bezier(const std::vector<gp_Pnt> &poles)
{
    TColgp_Array1OfPnt p(1, static_cast<int>(poles.size()));
    for (size_t i = 0; i < poles.size(); i++)
        p(static_cast<int>(i) + 1) = poles[i];
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0, knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    mults.Init(static_cast<int>(poles.size()));
    return new Geom_BSplineCurve(p, knots, mults, static_cast<int>(poles.size()) - 1);
}

// An iso curve of the wavy patch, its middle poles moved by `lift` along z.
Handle(Geom_Curve) straight_iso(bool u_iso, double at, double lift)
{
    Handle(Geom_BSplineSurface) s = Handle(Geom_BSplineSurface)::DownCast(wavy_bicubic_patch());
    Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(u_iso ? s->UIso(at) : s->VIso(at));
    for (int i = 2; i < c->NbPoles(); i++)
        c->SetPole(i, c->Pole(i).Translated(gp_Vec(0, 0, lift)));
    return c;
}

struct StraightCase {
    std::string name;
    std::function<Handle(Geom_Surface)()> surface;
    std::function<Handle(Geom_Curve)()> curve;
    bool straight;
};

class StraightOnSurface : public ::testing::TestWithParam<StraightCase> {
protected:
    void TearDown() override { kernel::forget_all_searches(); }
};

TEST_P(StraightOnSurface, TakesLinesOnPlanesAndIsoCurvesAndNothingAHairOff)
{
    const StraightCase &c = GetParam();
    Handle(Geom_Surface) s = c.surface();
    Handle(Geom_Curve) curve = c.curve();
    const double f = curve->FirstParameter(), l = curve->LastParameter(), tolerance = 1e-5;
    Handle(Geom2d_Curve) uv = kernel::straight_on_surface(curve, f, l, s, tolerance);
    ASSERT_EQ(c.straight, !uv.IsNull());
    if (uv.IsNull())
        return;
    // The line in the surface's parameters is the curve: a straight curve
    // strays at most 1e-8 of its length (these are some 0.02 to 0.1 long).
    for (int i = 0; i <= 50; i++) {
        const double t = f + (l - f) * i / 50;
        const gp_Pnt2d p = uv->Value(t);
        EXPECT_LE(s->Value(p.X(), p.Y()).Distance(curve->Value(t)), 1e-9) << "t = " << t;
    }
}

const gp_Pnt straight_a(0, 0, 0.01), straight_b(0.02, 0.01, 0.01);

INSTANTIATE_TEST_SUITE_P(
    Curves, StraightOnSurface,
    ::testing::Values(
        StraightCase{"a line of degree 1 on a plane", straight_plane,
                     [] {
                         return straight_bezier({straight_a, straight_b});
                     },
                     true},
        StraightCase{"a trimmed line on a plane", straight_plane,
                     [] { return Handle(Geom_Curve)(GC_MakeSegment(straight_a, straight_b).Value()); }, true},
        // 1e-9 off at one end: within the tolerance, ten times what a
        // straight curve of 0.022 may stray.
        StraightCase{"a line rising off the plane at one end", straight_plane,
                     [] {
                         return straight_bezier({straight_a, straight_b.Translated(gp_Vec(0, 0, 1e-9))});
                     },
                     false},
        StraightCase{"a line lying 1e-9 above the plane", straight_plane,
                     [] {
                         return straight_bezier(
                             {straight_a.Translated(gp_Vec(0, 0, 1e-9)), straight_b.Translated(gp_Vec(0, 0, 1e-9))});
                     },
                     false},
        StraightCase{"a curve of degree 2 bent within the plane", straight_plane,
                     [] {
                         return straight_bezier({straight_a, gp_Pnt(0.01, 0.005 + 1e-6, 0.01), straight_b});
                     },
                     false},
        StraightCase{"a line of degree 1 with a corner within the plane", straight_plane,
                     [] {
                         return polyline_curve({straight_a, gp_Pnt(0.01, 0.005 + 1e-6, 0.01), straight_b});
                     },
                     false},
        StraightCase{"an iso curve in u at an inner knot", wavy_bicubic_patch,
                     [] { return straight_iso(true, 0.3, 0); }, true},
        StraightCase{"an iso curve in v", wavy_bicubic_patch, [] { return straight_iso(false, 0.5, 0); }, true},
        StraightCase{"the side v = 1", wavy_bicubic_patch, [] { return straight_iso(false, 1, 0); }, true},
        StraightCase{"the side u = 0 lifted in its middle", wavy_bicubic_patch,
                     [] { return straight_iso(true, 0, 1e-7); }, false},
        // The ends on the surface, the middle 1e-7 off it: within the
        // tolerance, beyond what a straight curve may stray.
        StraightCase{"an iso curve in u lifted in its middle", wavy_bicubic_patch,
                     [] { return straight_iso(true, 0.3, 1e-7); }, false},
        StraightCase{"an iso curve in v lifted in its middle", wavy_bicubic_patch,
                     [] { return straight_iso(false, 0.5, 1e-7); }, false}),
    [](const ::testing::TestParamInfo<StraightCase> &info) {
        std::string name;
        for (char ch : info.param.name)
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// Curves measured one after another on one surface, as a face's edges are
// measured for their SP-curves and again, as copies, for the face: each is
// judged on its own points, whatever was measured before it. Every step
// takes the curve over a share of its range from its start.
struct StraightStep {
    std::string name;
    std::function<Handle(Geom_Curve)()> curve;
    double share;
    bool straight;
};

TEST(StraightOnSurfaceInTurn, EachCurveIsJudgedOnItsOwnPointsAndRange)
{
    const Handle(Geom_Surface) s = wavy_bicubic_patch();
    const Handle(Geom_Curve) iso = straight_iso(true, 0.3, 0), lifted = straight_iso(true, 0.3, 1e-7);
    // A cubic running uniformly along a line of the plane, its last pole
    // 1e-3 above it: h t^3 above the plane at t, within 1e-8 of its length
    // (0.022 t) only over the first 1e-4 of its range.
    const gp_Vec third = gp_Vec(straight_a, straight_b) / 3;
    const Handle(Geom_Curve) rising =
        straight_bezier({straight_a, straight_a.Translated(third), straight_a.Translated(2 * third),
                         straight_b.Translated(gp_Vec(0, 0, 1e-3))});
    const Handle(Geom_Surface) flat = straight_plane();
    const StraightStep steps[] = {
        {"an iso curve", [&] { return iso; }, 1, true},
        {"a copy of it lifted 1e-7 in its middle", [&] { return lifted; }, 1, false},
        {"a copy of the iso curve", [&] { return Handle(Geom_Curve)::DownCast(iso->Copy()); }, 1, true},
        {"the lifted copy again", [&] { return lifted; }, 1, false},
        {"the lifted copy over its first tenth", [&] { return lifted; }, 0.1, false},
        {"the iso curve over half its range", [&] { return iso; }, 0.5, true},
    };
    for (const StraightStep &step : steps) {
        SCOPED_TRACE(step.name);
        const Handle(Geom_Curve) c = step.curve();
        const double f = c->FirstParameter(), l = f + (c->LastParameter() - f) * step.share;
        Handle(Geom2d_Curve) uv = kernel::straight_on_surface(c, f, l, s, 1e-5);
        ASSERT_EQ(step.straight, !uv.IsNull());
        if (!uv.IsNull())
            for (int i = 0; i <= 20; i++) {
                const double t = f + (l - f) * i / 20;
                const gp_Pnt2d p = uv->Value(t);
                EXPECT_LE(s->Value(p.X(), p.Y()).Distance(c->Value(t)), 1e-9) << "t = " << t;
            }
    }
    // Straight on the plane where it has not yet risen 1e-8 of its length,
    // not over its whole range, in either order.
    for (double share : {1.0, 1e-4, 1.0}) {
        const double f = rising->FirstParameter(), l = f + (rising->LastParameter() - f) * share;
        EXPECT_EQ(share < 1, !kernel::straight_on_surface(rising, f, l, flat, 1e-5).IsNull()) << share;
    }
    kernel::forget_all_searches();
}

}  // namespace
