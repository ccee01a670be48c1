// Curves on surfaces taken for straight lines in the surfaces' parameters,
// which the face maker then needs no projection for: lines on planes and
// iso curves of B-spline surfaces are, and curves a hair off them (within
// the tolerance, beyond the length's share a straight curve may stray) or
// bent within the plane are not. The accepted line is held against the
// curve through Open CASCADE's own evaluation of the surface. Lengths in
// metres.
#include "platform/kernel_build/kept_measures.h"
#include "platform/kernel_store/kernel_occt.h"
#include "tests/platform/polyline_fixture.h"
#include "tests/platform/wavy_patch_fixture.h"

#include <GC_MakeSegment.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax3.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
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

// One polynomial span over the poles (a patch's side as a curve of its
// own), on the knots a .. z.
Handle(Geom_BSplineCurve) side_span(const std::vector<gp_Pnt> &poles, double a, double z)
{
    TColgp_Array1OfPnt p(1, static_cast<int>(poles.size()));
    for (size_t i = 0; i < poles.size(); i++)
        p(static_cast<int>(i) + 1) = poles[i];
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = a, knots(2) = z;
    TColStd_Array1OfInteger mults(1, 2);
    mults.Init(static_cast<int>(poles.size()));
    return new Geom_BSplineCurve(p, knots, mults, static_cast<int>(poles.size()) - 1);
}

// Two patches of one span: a bicubic one with its middle raised, and one of
// degree 5 by 1 whose u sides bend round a quarter turn (as a V4 cylinder's
// wall is), its rows and columns as given.
std::vector<std::vector<gp_Pnt>> side_raised_rows()
{
    std::vector<std::vector<gp_Pnt>> rows(4, std::vector<gp_Pnt>(4));
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            rows[j][i] = gp_Pnt(0.1 + 0.02 * i, -0.03 + 0.01 * j + 0.002 * i * j,
                                (i % 3 && j % 3) ? 0.004 * (1 + i - j) : 0.001 * i);
    return rows;
}

std::vector<std::vector<gp_Pnt>> side_wall_rows()
{
    std::vector<std::vector<gp_Pnt>> rows(2, std::vector<gp_Pnt>(6));
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 6; i++) {
            const double angle = 0.5 * M_PI * i / 5;
            rows[j][i] = gp_Pnt(0.05 + 0.0015 * std::cos(angle), 0.02 + 0.0016 * std::sin(angle), 0.003 * j);
        }
    return rows;
}

Handle(Geom_Surface) side_patch_of(const std::vector<std::vector<gp_Pnt>> &rows)
{
    const int nu = static_cast<int>(rows[0].size()), nv = static_cast<int>(rows.size());
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    for (int i = 0; i < nu; i++)
        for (int j = 0; j < nv; j++)
            poles(i + 1, j + 1) = rows[j][i];
    TColStd_Array1OfReal uk(1, 2), vk(1, 2);
    uk(1) = vk(1) = 0;
    uk(2) = vk(2) = 1;
    TColStd_Array1OfInteger um(1, 2), vm(1, 2);
    um.Init(nu);
    vm.Init(nv);
    return new Geom_BSplineSurface(poles, uk, vk, um, vm, nu - 1, nv - 1);
}

std::vector<gp_Pnt> side_column(const std::vector<std::vector<gp_Pnt>> &rows, size_t i)
{
    std::vector<gp_Pnt> out;
    for (const std::vector<gp_Pnt> &row : rows)
        out.push_back(row[i]);
    return out;
}

std::vector<gp_Pnt> side_reversed(std::vector<gp_Pnt> poles)
{
    std::reverse(poles.begin(), poles.end());
    return poles;
}

std::vector<gp_Pnt> side_lifted(std::vector<gp_Pnt> poles, double by)
{
    for (size_t i = 1; i + 1 < poles.size(); i++)
        poles[i].SetZ(poles[i].Z() + by);
    return poles;
}

struct SampledCase {
    std::string name;
    std::function<Handle(Geom_Surface)()> surface;
    std::function<Handle(Geom_Curve)()> curve;
    double from, to;  // shares of the curve's range measured
    bool straight;
};

class StraightAsSampled : public ::testing::TestWithParam<SampledCase> {
protected:
    void TearDown() override
    {
        kernel::forget_kept_measures();
        kernel::forget_all_searches();
    }
};

// The measure with its closed forms (a side held by its poles, a curve far
// off the line at its middle) answers as the 129 samples alone do: the same
// line to the bit, or none. The closed forms go first, with nothing kept.
TEST_P(StraightAsSampled, AnswersAsTheSamplesAlone)
{
    const SampledCase &c = GetParam();
    const Handle(Geom_Surface) s = c.surface();
    const Handle(Geom_Curve) curve = c.curve();
    const double a = curve->FirstParameter(), z = curve->LastParameter();
    const double f = a + (z - a) * c.from, l = a + (z - a) * c.to, tolerance = 1e-5;
    kernel::forget_kept_measures();
    const Handle(Geom2d_Curve) quick = kernel::straight_on_surface(curve, f, l, s, tolerance);
    kernel::forget_kept_measures();
    const Handle(Geom2d_Curve) sampled = kernel::straight_on_surface_sampled(curve, f, l, s, tolerance);
    ASSERT_EQ(c.straight, !sampled.IsNull());
    ASSERT_EQ(quick.IsNull(), sampled.IsNull());
    if (quick.IsNull())
        return;
    const Handle(Geom2d_BSplineCurve) p = Handle(Geom2d_BSplineCurve)::DownCast(quick);
    const Handle(Geom2d_BSplineCurve) q = Handle(Geom2d_BSplineCurve)::DownCast(sampled);
    ASSERT_FALSE(p.IsNull());
    ASSERT_FALSE(q.IsNull());
    ASSERT_EQ(p->NbPoles(), q->NbPoles());
    for (int i = 1; i <= p->NbPoles(); i++) {
        EXPECT_EQ(p->Pole(i).X(), q->Pole(i).X());
        EXPECT_EQ(p->Pole(i).Y(), q->Pole(i).Y());
    }
    EXPECT_EQ(p->FirstParameter(), q->FirstParameter());
    EXPECT_EQ(p->LastParameter(), q->LastParameter());
}

Handle(Geom_Surface) side_raised_patch()
{
    return side_patch_of(side_raised_rows());
}
Handle(Geom_Surface) side_wall_patch()
{
    return side_patch_of(side_wall_rows());
}
Handle(Geom_Surface) side_cap_plane()
{
    return new Geom_Plane(gp_Ax3(gp_Pnt(0.05, 0.02, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Sides, StraightAsSampled,
    ::testing::Values(
        SampledCase{"the side v 0 of a bicubic patch", side_raised_patch,
                    [] { return side_span(side_raised_rows()[0], 0, 1); }, 0, 1, true},
        SampledCase{"the side v 1 run the other way", side_raised_patch,
                    [] { return side_span(side_reversed(side_raised_rows()[3]), 0, 1); }, 0, 1, true},
        SampledCase{"the side u 1 on knots of its length", side_raised_patch,
                    [] { return side_span(side_column(side_raised_rows(), 3), 0, 0.0312); }, 0, 1, true},
        SampledCase{"the side u 0 over part of its range", side_raised_patch,
                    [] { return side_span(side_column(side_raised_rows(), 0), 0, 1); }, 0.2, 0.7, true},
        SampledCase{"a side lifted 1e-13 in its middle", side_raised_patch,
                    [] { return side_span(side_lifted(side_raised_rows()[0], 1e-13), 0, 1); }, 0, 1, true},
        SampledCase{"a side lifted 1e-7 in its middle", side_raised_patch,
                    [] { return side_span(side_lifted(side_raised_rows()[0], 1e-7), 0, 1); }, 0, 1, false},
        SampledCase{"a side lifted 1e-4 in its middle", side_raised_patch,
                    [] { return side_span(side_lifted(side_raised_rows()[0], 1e-4), 0, 1); }, 0, 1, false},
        SampledCase{"a wall's bent side on knots of its length", side_wall_patch,
                    [] { return side_span(side_wall_rows()[1], 0, 2.12132034356986); }, 0, 1, true},
        SampledCase{"a wall's bent side lifted 1e-4 in its middle", side_wall_patch,
                    [] { return side_span(side_lifted(side_wall_rows()[1], 1e-4), 0, 1); }, 0, 1, false},
        SampledCase{"a wall's straight side", side_wall_patch,
                    [] { return side_span(side_column(side_wall_rows(), 5), 0, 1); }, 0, 1, true},
        SampledCase{"a wall's straight side run down", side_wall_patch,
                    [] { return side_span(side_reversed(side_column(side_wall_rows(), 0)), 0, 1); }, 0, 1, true},
        SampledCase{"a wall's diagonal, straight in its parameters", side_wall_patch,
                    [] {
                        std::vector<gp_Pnt> across = side_wall_rows()[0];
                        for (size_t i = 0; i < across.size(); i++)
                            across[i].SetZ(0.003 * i / 5);
                        return side_span(across, 0, 1);
                    },
                    0, 1, true},
        SampledCase{"a wall's bent side on its cap", side_cap_plane,
                    [] { return side_span(side_wall_rows()[0], 0, 1); }, 0, 1, false},
        SampledCase{"a cap's curve bent 1e-9 off its chord", side_cap_plane,
                    [] {
                        return side_span(
                            {gp_Pnt(0.05, 0.02, 0), gp_Pnt(0.051, 0.021 + 2e-9, 0), gp_Pnt(0.052, 0.022, 0)}, 0, 1);
                    },
                    0, 1, false}),
    [](const ::testing::TestParamInfo<SampledCase> &info) {
        std::string name;
        for (char ch : info.param.name)
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
