// The feet of points on surfaces found without the library's sampled
// search (closed forms, a swung surface's meridian, an extruded surface's
// profile, Newton's steps from a kept foot): for points on and off every
// kind of surface the foot is the one Open CASCADE's own projection finds
// afresh (distance within 1e-12 of the size, parameters the same modulo a
// period), and where the answer could be another one (a pole, an apex, an
// axis, a seam, a foot outside a trim) no direct answer is given and the
// whole search answers as before. Lengths in metres.
#include "platform/kernel_store/kernel_occt.h"
#include "tests/platform/wavy_patch_fixture.h"

#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Ax3.hxx>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A planar cubic on non-uniform knots in the plane y = 0, off the z axis.
Handle(Geom_BSplineCurve) surface_feet_meridian()
{
    TColgp_Array1OfPnt poles(1, 6);
    const double xz[6][2] = {{0.03, -0.02}, {0.045, -0.01}, {0.05, 0.005}, {0.04, 0.02}, {0.055, 0.03}, {0.035, 0.045}};
    for (int i = 0; i < 6; i++)
        poles(i + 1) = gp_Pnt(xz[i][0], 0, xz[i][1]);
    TColStd_Array1OfReal knots(1, 4);
    knots(1) = 0, knots(2) = 0.2, knots(3) = 0.7, knots(4) = 1;
    TColStd_Array1OfInteger mults(1, 4);
    mults(1) = 4, mults(2) = 1, mults(3) = 1, mults(4) = 4;
    return new Geom_BSplineCurve(poles, knots, mults, 3);
}

// A frame tilted off the axes, so that no case gets by on its axes alone.
gp_Ax3 surface_feet_frame()
{
    return gp_Ax3(gp_Pnt(0.01, -0.02, 0.03), gp_Dir(0.2, -0.3, 1), gp_Dir(1, 0, -0.2));
}

// A point given by parameters of the surface and a distance along its
// normal there (0: on it).
struct FootPoint {
    double u, v, off;
    bool direct;  // answered without the whole search
};

struct FeetCase {
    std::string name;
    Handle(Geom_Surface) (*make)();
    std::vector<FootPoint> points;
    std::vector<gp_Pnt> at;  // points given in space
    bool at_direct;
};

void PrintTo(const FeetCase &c, std::ostream *os)
{
    *os << c.name;
}

gp_Pnt surface_feet_point(const Handle(Geom_Surface) & s, const FootPoint &f)
{
    gp_Pnt p;
    gp_Vec du, dv;
    s->D1(f.u, f.v, p, du, dv);
    const gp_Vec n = du.Crossed(dv);
    return n.Magnitude() > 0 ? p.Translated(n.Normalized() * f.off) : p;
}

std::vector<FeetCase> surface_feet_cases()
{
    return {
        {"plane",
         [] { return Handle(Geom_Surface)(new Geom_Plane(surface_feet_frame())); },
         {{0.1, 0.2, 0, true}, {-0.3, 0.05, 0.02, true}, {0, 0, -0.5, true}},
         {},
         true},
        {"cylinder",
         [] { return Handle(Geom_Surface)(new Geom_CylindricalSurface(surface_feet_frame(), 0.02)); },
         // On the seam the foot takes the start of the period, as the whole
         // search does; next to it by more than rounding no direct answer.
         {{1.0, 0.03, 0, true},
          {4.0, -0.2, 0.01, true},
          {2.5, 0.1, -0.015, true},
          {0, 0.05, 0.001, true},
          {2 * M_PI, 0.02, 0, true},
          {1e-10, 0.05, 0.001, false},
          {2 * M_PI - 1e-10, 0.05, 0, false}},
         {},
         false},
        {"cone",
         [] { return Handle(Geom_Surface)(new Geom_ConicalSurface(surface_feet_frame(), 0.3, 0.01)); },
         {{1.0, 0.03, 0, true},
          {2.0, 0.02, 0.004, true},
          {5.0, 0.01, -0.003, true},
          {3.5, -0.06, 0.002, true},                // the far nappe, past the apex
          {0.7, -0.01 / std::sin(0.3), 0, false}},  // the apex
         {},
         true},
        {"sphere",
         [] { return Handle(Geom_Surface)(new Geom_SphericalSurface(surface_feet_frame(), 0.05)); },
         {{1.0, 0.3, 0, true},
          {4.0, -1.2, 0.03, true},
          {2.0, 1.0, -0.02, true},
          {1.0, M_PI / 2, 0.01, false},
          {3.0, -M_PI / 2, 0, false}},
         {gp_Pnt(0.01, -0.02, 0.03)},
         false},
        {"torus",
         [] { return Handle(Geom_Surface)(new Geom_ToroidalSurface(surface_feet_frame(), 0.05, 0.01)); },
         {{1.0, 0.3, 0, true}, {4.0, 2.2, 0.005, true}, {2.0, 4.0, -0.004, true}, {5.5, 3.3, 0.03, true}},
         {gp_Pnt(0.01, -0.02, 0.03)},
         false},
        {"swung line",
         [] {
             Handle(Geom_TrimmedCurve) profile = GC_MakeSegment(gp_Pnt(0.03, 0, 0), gp_Pnt(0.05, 0, 0.04)).Value();
             return Handle(Geom_Surface)(new Geom_SurfaceOfRevolution(profile, gp_Ax1(gp::Origin(), gp::DZ())));
         },
         {{1.0, 0.01, 0, true}, {4.0, 0.03, 0.004, true}, {2.0, 0.02, -0.01, true}, {5.0, 0.0, 0, true}},
         {gp_Pnt(0, 0, 0.02)},
         false},
        {"swung arc",
         [] {
             // Half a circle about (0.04, 0, 0) in the plane y = 0, swung
             // about the z axis: a torus made of a meridian.
             Handle(Geom_Circle) k = new Geom_Circle(gp_Ax2(gp_Pnt(0.04, 0, 0), gp::DY(), gp::DX()), 0.01);
             Handle(Geom_TrimmedCurve) arc = new Geom_TrimmedCurve(k, 0.2, M_PI + 0.2);
             return Handle(Geom_Surface)(new Geom_SurfaceOfRevolution(arc, gp_Ax1(gp::Origin(), gp::DZ())));
         },
         {{1.0, 1.0, 0, true}, {4.0, 2.0, 0.003, true}, {2.5, 1.5, -0.004, true}},
         {gp_Pnt(0.04, 0, 0)},  // the arc's centre: every point of it as near
         false},
        {"swung B-spline",
         [] {
             return Handle(Geom_Surface)(
                 new Geom_SurfaceOfRevolution(surface_feet_meridian(), gp_Ax1(gp::Origin(), gp::DZ())));
         },
         {{1.0, 0.1, 0, true}, {4.0, 0.45, 0.002, true}, {2.0, 0.8, -0.003, true}, {5.9, 0.6, 0, true}},
         {gp_Pnt(0, 0, 0.01)},
         false},
        {"extruded B-spline",
         [] {
             // The meridian laid into the plane z = 0 and drawn along z.
             Handle(Geom_BSplineCurve) c = surface_feet_meridian();
             c->Rotate(gp_Ax1(gp::Origin(), gp::DX()), M_PI / 2);
             return Handle(Geom_Surface)(new Geom_SurfaceOfLinearExtrusion(c, gp::DZ()));
         },
         {{0.1, 0.02, 0, true}, {0.5, -0.05, 0.002, true}, {0.85, 0.3, -0.001, true}},
         {},
         true},
        {"extruded circle",
         [] {
             Handle(Geom_Circle) k = new Geom_Circle(gp_Ax2(gp_Pnt(0.01, 0.02, 0), gp::DZ()), 0.015);
             return Handle(Geom_Surface)(new Geom_SurfaceOfLinearExtrusion(k, gp::DZ()));
         },
         {{1.0, 0.02, 0, true}, {4.0, -0.05, 0.002, true}, {3.0, 0.3, -0.004, true}},
         {},
         false},
        {"B-spline on non-uniform knots",
         wavy_bicubic_patch,
         // The first point starts from the nearest of a few samples, the
         // others from the kept feet. Near the surface Newton's foot
         // counts, farther off not.
         {{0.5, 0.5, 0, true},
          {0.45, 0.55, 0, true},
          {0.2, 0.3, 0, true},
          {0.9, 0.1, 0, true},
          {0.3, 0.6, 5e-7, true},
          {0.6, 0.7, 0.003, false}},
         // A tenth of a micrometre past the patch's side: its nearest point
         // is on the side, where the whole search answers.
         {gp_Pnt(-1e-7, 0.05, 0)},
         false},
        {"trimmed sphere",
         [] {
             return Handle(Geom_Surface)(new Geom_RectangularTrimmedSurface(
                 new Geom_SphericalSurface(surface_feet_frame(), 0.05), 0.5, 2.5, -0.5, 1.0));
         },
         {{1.0, 0.3, 0, true}, {2.0, -0.2, 0.01, true}, {1.5, 0.9, -0.02, true}, {4.0, 0.3, 0.01, false}},
         {},
         true},
        {"offset cylinder",
         [] {
             return Handle(Geom_Surface)(
                 new Geom_OffsetSurface(new Geom_CylindricalSurface(surface_feet_frame(), 0.02), 0.005));
         },
         {{1.0, 0.03, 0, true}, {4.0, -0.2, 0.01, true}},
         {},
         true},
    };
}

// The foot as the whole searches answer it: the nearest of the library's
// projection and of its surface analysis (each a point of the surface).
bool surface_feet_reference(const Handle(Geom_Surface) & s, const gp_Pnt &p, gp_Pnt2d *uv, double *d)
{
    *d = std::numeric_limits<double>::infinity();
    GeomAPI_ProjectPointOnSurf fresh(p, s);
    if (fresh.NbPoints() > 0) {
        *d = fresh.LowerDistance();
        double u = 0, v = 0;
        fresh.LowerDistanceParameters(u, v);
        *uv = gp_Pnt2d(u, v);
    }
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    s->Bounds(u0, u1, v0, v1);
    if (!Precision::IsInfinite(u0) && !Precision::IsInfinite(u1) && !Precision::IsInfinite(v0) &&
        !Precision::IsInfinite(v1)) {
        Handle(ShapeAnalysis_Surface) analysis = new ShapeAnalysis_Surface(s);
        const gp_Pnt2d other = analysis->ValueOfUV(p, Precision::Confusion());
        const double d2 = p.Distance(s->Value(other.X(), other.Y()));
        if (d2 < *d) {
            *d = d2;
            *uv = other;
        }
    }
    return std::isfinite(*d);
}

double surface_feet_apart(double a, double b, bool periodic, double period)
{
    return periodic ? std::fabs(std::remainder(a - b, period)) : std::fabs(a - b);
}

class SurfaceFeet : public ::testing::TestWithParam<FeetCase> {
protected:
    void TearDown() override { kernel::forget_all_searches(); }
};

TEST_P(SurfaceFeet, AreTheFeetOfTheWholeSearch)
{
    const FeetCase &c = GetParam();
    kernel::forget_all_searches();
    const Handle(Geom_Surface) s = c.make();
    std::vector<std::pair<gp_Pnt, bool>> asked;
    for (const FootPoint &f : c.points)
        asked.emplace_back(surface_feet_point(s, f), f.direct);
    for (const gp_Pnt &p : c.at)
        asked.emplace_back(p, c.at_direct);
    double box[4];
    s->Bounds(box[0], box[1], box[2], box[3]);
    for (size_t i = 0; i < asked.size(); i++) {
        const gp_Pnt &p = asked[i].first;
        const double size = 1 + gp_Vec(p.XYZ()).Magnitude();
        gp_Pnt2d start, direct_uv;
        double direct_d = -1;
        const bool started = kernel::foot_start(s, p, &start);
        const bool direct = kernel::direct_surface_foot(s, p, box, started ? &start : nullptr, kernel::NEWTON_REACH,
                                                        false, &direct_uv, &direct_d);
        EXPECT_EQ(asked[i].second, direct) << c.name << " point " << i;
        gp_Pnt2d uv, ref_uv;
        double d = -1, ref_d = -1;
        ASSERT_TRUE(kernel::point_surface_foot(s, p, &uv, &d)) << c.name << " point " << i;
        ASSERT_TRUE(surface_feet_reference(s, p, &ref_uv, &ref_d)) << c.name << " point " << i;
        EXPECT_NEAR(d, p.Distance(s->Value(uv.X(), uv.Y())), 1e-15 * size) << c.name << " point " << i;
        EXPECT_NEAR(ref_d, d, 1e-12 * size) << c.name << " point " << i;
        const bool up = s->IsUPeriodic(), vp = s->IsVPeriodic();
        EXPECT_LE(surface_feet_apart(ref_uv.X(), uv.X(), up, up ? s->UPeriod() : 0), 1e-7)
            << c.name << " point " << i << " u " << uv.X() << " against " << ref_uv.X();
        EXPECT_LE(surface_feet_apart(ref_uv.Y(), uv.Y(), vp, vp ? s->VPeriod() : 0), 1e-7)
            << c.name << " point " << i << " v " << uv.Y() << " against " << ref_uv.Y();
        if (direct) {
            EXPECT_EQ(direct_d, d) << c.name << " point " << i;
            // A foot in a box: the same where the box holds it, moved by a
            // period into a box across the seam.
            double face_box[4] = {uv.X() - 0.1, uv.X() + 0.1, uv.Y() - 0.01, uv.Y() + 0.01};
            if (up) {
                face_box[0] += s->UPeriod();
                face_box[1] += s->UPeriod();
            }
            gp_Pnt2d in_box;
            double in_d = -1;
            ASSERT_TRUE(kernel::point_surface_foot_in_box(s, p, face_box, &in_box, &in_d)) << c.name << " " << i;
            EXPECT_NEAR(d, in_d, 1e-12 * size) << c.name << " point " << i;
            EXPECT_NEAR(uv.X() + (up ? s->UPeriod() : 0), in_box.X(), 1e-9) << c.name << " point " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, SurfaceFeet, ::testing::ValuesIn(surface_feet_cases()),
                         [](const ::testing::TestParamInfo<FeetCase> &info) {
                             std::string n;
                             for (char ch : info.param.name)
                                 n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

// The surface analysis's next foot, asked along a curve on each swung and
// extruded surface from the foot before: the same foot as the analysis's
// own, on the point.
TEST(SurfaceFeetAlongCurves, NextFeetAreTheAnalysisFeet)
{
    for (const FeetCase &c : surface_feet_cases()) {
        const Handle(Geom_Surface) s = c.make();
        const Handle(ShapeAnalysis_Surface) analysis = new ShapeAnalysis_Surface(s);
        double box[4];
        s->Bounds(box[0], box[1], box[2], box[3]);
        for (int k : {0, 2})
            if (Precision::IsInfinite(box[k]) || Precision::IsInfinite(box[k + 1]))
                box[k] = -0.05, box[k + 1] = 0.05;
        const double u0 = box[0] + 0.1 * (box[1] - box[0]), v0 = box[2] + 0.2 * (box[3] - box[2]);
        gp_Pnt2d before = gp_Pnt2d(u0, v0);
        for (int i = 1; i <= 12; i++) {
            const gp_Pnt p = s->Value(u0 + 0.06 * i * (box[1] - box[0]), v0 + 0.05 * i * (box[3] - box[2]));
            const gp_Pnt2d ours = kernel::surface_next_value_of_uv(s, before, p, 1e-7);
            const gp_Pnt2d theirs = analysis->NextValueOfUV(before, p, 1e-7);
            EXPECT_LT(p.Distance(s->Value(ours.X(), ours.Y())), 1e-9) << c.name << " step " << i;
            EXPECT_LT(s->Value(theirs.X(), theirs.Y()).Distance(s->Value(ours.X(), ours.Y())), 1e-9)
                << c.name << " step " << i;
            before = ours;
        }
        kernel::forget_all_searches();
    }
}

// At a pole the next foot lies on the collapsed side with the parameter
// along it of the foot before (any is as near), where the analysis's own
// answer is whichever its whole search lands on.
TEST(SurfaceFeetAlongCurves, NextFootAtAPoleKeepsTheParameterBefore)
{
    const Handle(Geom_Surface) patch = new Geom_RectangularTrimmedSurface(
        new Geom_SphericalSurface(surface_feet_frame(), 0.05), 0.5, 2.0, 0.2, M_PI / 2);
    const gp_Pnt pole = patch->Value(1.0, M_PI / 2);
    for (double along : {0.7, 1.3, 1.9}) {
        const gp_Pnt2d foot = kernel::surface_next_value_of_uv(patch, gp_Pnt2d(along, 1.4), pole, 1e-7);
        EXPECT_NEAR(along, foot.X(), 1e-12);
        EXPECT_NEAR(M_PI / 2, foot.Y(), 1e-12);
        EXPECT_LT(pole.Distance(patch->Value(foot.X(), foot.Y())), 1e-12);
    }
    kernel::forget_all_searches();
}

// The answers kept with a B-spline's searches: every question asked again,
// in another order, on the surface or a copy of it, answers to the bit what
// it answers asked alone with nothing kept, and a surface of other poles at
// the same parameters answers its own. Points on and off the patch by up to
// 1 mm, starts near and far or none, two reaches, either side or not.
TEST(SurfaceFeetKept, AskedAgainAnswerAsAskedAlone)
{
    const Handle(Geom_Surface) patch = wavy_bicubic_patch();
    const Handle(Geom_Surface) copy = Handle(Geom_Surface)::DownCast(patch->Copy());
    Handle(Geom_BSplineSurface) other = Handle(Geom_BSplineSurface)::DownCast(patch->Copy());
    other->SetPole(3, 2, other->Pole(3, 2).Translated(gp_Vec(0, 0, 0.004)));
    double box[4];
    patch->Bounds(box[0], box[1], box[2], box[3]);
    struct Asked {
        gp_Pnt p;
        bool started;
        gp_Pnt2d start;
        double reach;
        bool either;
    };
    std::vector<Asked> asked;
    for (double u : {0.05, 0.3, 0.62, 1.0})
        for (double v : {0.0, 0.4, 0.9})
            for (double off : {0.0, 1e-7, 1e-3}) {
                gp_Pnt at;
                gp_Vec su, sv;
                patch->D1(u, v, at, su, sv);
                const gp_Pnt p = at.Translated(su.Crossed(sv).Normalized() * off);
                asked.push_back({p, true, gp_Pnt2d(u + 0.01, v - 0.01), kernel::NEWTON_REACH, false});
                asked.push_back({p, true, gp_Pnt2d(1 - u, 1 - v), 1e-3, true});
                asked.push_back({p, false, gp_Pnt2d(), kernel::NEWTON_REACH, off > 0});
            }
    struct Answer {
        bool found = false;
        gp_Pnt2d uv;
        double d = -1;
        gp_Pnt own, adapted;
    };
    auto ask = [&](const Handle(Geom_Surface) & s, const Asked &a) {
        Answer out;
        out.found = kernel::direct_surface_foot(s, a.p, box, a.started ? &a.start : nullptr, a.reach, a.either, &out.uv,
                                                &out.d);
        const double u = a.start.X(), v = std::fabs(a.start.Y());
        out.own = kernel::kept_surface_value(s, u, v, false);
        out.adapted = kernel::kept_surface_value(s, u, v, true);
        return out;
    };
    auto same = [](const Answer &a, const Answer &b) {
        return a.found == b.found && (!a.found || (a.uv.X() == b.uv.X() && a.uv.Y() == b.uv.Y() && a.d == b.d)) &&
               a.own.IsEqual(b.own, 0) && a.adapted.IsEqual(b.adapted, 0);
    };
    for (const Handle(Geom_Surface) & s : {patch, Handle(Geom_Surface)(other)}) {
        std::vector<Answer> alone;
        for (const Asked &a : asked) {
            kernel::forget_all_searches();
            alone.push_back(ask(s, a));
        }
        kernel::forget_all_searches();
        int found = 0;
        for (int round = 0; round < 3; round++)
            for (size_t k = 0; k < asked.size(); k++) {
                const size_t i = round == 1 ? asked.size() - 1 - k : k;
                const Answer kept = ask(round == 2 && s == patch ? copy : s, asked[i]);
                EXPECT_TRUE(same(alone[i], kept)) << "question " << i << " round " << round;
                found += kept.found ? 1 : 0;
            }
        EXPECT_GT(found, 0);
        if (s == patch) {
            // The other poles answer their own points, not the patch's kept ones.
            const Answer mine = ask(other, asked[4]);
            kernel::forget_all_searches();
            const Answer theirs = ask(other, asked[4]);
            EXPECT_TRUE(same(mine, theirs));
        }
    }
    kernel::forget_all_searches();
}

}  // namespace
