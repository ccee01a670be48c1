// Mass properties: amounts, peripheries, centres and inertia against their
// closed forms; bodies taken together; selectors and options refused. Then
// shapes face by face: a table of bodies (spheres and tori both elementary
// and swung from circles, a cylinder swung from its side given as a
// straight cubic, a cone to its apex, a box under a B-spline top on
// non-uniform knots whose side planes end at B-spline edges, a plate with a
// hole, in tiny, unit, inch and huge sizes) against their closed forms to a
// relative 1e-9 and against Open CASCADE's own adaptive rule, the volume
// that only signs a shell, and which faces the fixed rules take and which
// they leave to the adaptive one. Lengths in metres.
#include "platform/kernel_ki/kernel_mass.h"
#include "tests/platform/kernel_fixture.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <GProp_GProps.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace kt;

namespace {

class Mass : public KernelTest {};

TEST_F(Mass, ASolidBoxHasItsInertiaAndItsDensity)
{
    int body = box_solid(2, 3, 4).body, lists[5], ifail = 0, selector = KI_mass_inertia;
    double density = 2, accuracy = 0.99;
    MASSPR(&body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_NEAR(48, list_reals(lists[2]).at(0), 1e-12);
    std::vector<double> i = list_reals(lists[4]);
    ASSERT_EQ(9u, i.size());
    // m (b^2 + c^2) / 12 and so on, with m = 48.
    EXPECT_NEAR(100, i[0], 1e-9);
    EXPECT_NEAR(80, i[4], 1e-9);
    EXPECT_NEAR(52, i[8], 1e-9);
    for (int k : {1, 2, 3, 5, 6, 7})
        EXPECT_NEAR(0, i[k], 1e-9);
}

TEST_F(Mass, SelectorsComputeSoMuchAndNoMore)
{
    int body = box_solid(1, 1, 1).body, lists[5], ifail = 0, selector = KI_mass_amount;
    double density = 1, accuracy = 0.95;
    MASSPR(&body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    ASSERT_EQ(0, ifail);
    EXPECT_NEAR(6, list_reals(lists[0]).at(0), 1e-12);
    EXPECT_NEAR(1, list_reals(lists[1]).at(0), 1e-12);
    EXPECT_EQ(0, lists[2]);
    EXPECT_EQ(0, lists[3]);
    EXPECT_EQ(0, lists[4]);
    for (int bad : {14000, 14005}) {
        MASSPR(&body, &density, &bad, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
        EXPECT_EQ(KI_bad_parameter, ifail) << bad;
    }
    double over = 1.5;
    MASSPR(&body, &density, &selector, &over, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    EXPECT_EQ(KI_bad_parameter, ifail);
}

TEST_F(Mass, ASheetHasItsAreaAndBoundary)
{
    int sheet = square_sheet(0, 0, 2);
    MassProps m = mass(sheet);
    EXPECT_NEAR(4, m.amount, 1e-12);
    EXPECT_NEAR(8, m.periphery, 1e-12);
    EXPECT_NEAR(1, m.centre[0], 1e-12);
    EXPECT_NEAR(1, m.centre[1], 1e-12);
}

TEST_F(Mass, PkTakesBodiesTogether)
{
    int bodies[2] = {box_solid(1, 1, 1).body, box_solid(1, 1, 1, {2, 0, 0}).body};
    PK_TOPOL_eval_mass_props_o_t o{};
    o.o_t_version = 7;
    o.mass = KI_mass_centre;
    o.periphery = KI_periphery_yes;
    o.bound = KI_bound_no;
    double amount = 0, mass = 0, centre[3] = {0, 0, 0}, periphery = 0;
    ASSERT_EQ(0, PK_TOPOL_eval_mass_props(2, bodies, 0.99, &o, &amount, &mass, centre, nullptr, &periphery));
    EXPECT_NEAR(2, amount, 1e-12);
    EXPECT_NEAR(12, periphery, 1e-12);
    EXPECT_NEAR(1.5, centre[0], 1e-12);
    o.periphery = KI_periphery_no;
    ASSERT_EQ(0, PK_TOPOL_eval_mass_props(1, bodies, 0.99, &o, &amount, nullptr, nullptr, nullptr, &periphery));
    EXPECT_EQ(0, periphery);
    int mixed[2] = {bodies[0], square_sheet(0, 0, 1)};
    EXPECT_EQ(KI_bad_parameter,
              PK_TOPOL_eval_mass_props(2, mixed, 0.99, &o, &amount, nullptr, nullptr, nullptr, nullptr));
    o.o_t_version = 6;
    EXPECT_EQ(KI_bad_parameter,
              PK_TOPOL_eval_mass_props(1, bodies, 0.99, &o, &amount, nullptr, nullptr, nullptr, nullptr));
    o.o_t_version = 7;
    o.bound = 14008;
    EXPECT_EQ(KI_not_implemented_in_standin,
              PK_TOPOL_eval_mass_props(1, bodies, 0.99, &o, &amount, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(Mass, ABodyWithoutItsGeometryHasNone)
{
    Made box = box_solid(1, 1, 1);
    int ifail = 0;
    DETGEO(&box.edges[4], &ifail);
    int lists[5], selector = KI_mass_amount;
    double density = 1, accuracy = 0.95;
    MASSPR(&box.body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    EXPECT_EQ(KI_missing_geom, ifail);
    EXPECT_EQ(0, lists[1]);
}

}  // namespace

namespace shape_mass_table {

const double PI = 3.14159265358979323846;

// A solid of the shell swung a whole turn about z from the profile (curves
// in the xz plane, end to end, from the axis back to it).
TopoDS_Shape swung_solid(const std::vector<Handle(Geom_Curve)> &profile)
{
    BRepBuilderAPI_MakeWire wire;
    for (const Handle(Geom_Curve) & c : profile)
        wire.Add(BRepBuilderAPI_MakeEdge(c).Edge());
    TopoDS_Shape swept = BRepPrimAPI_MakeRevol(wire.Wire(), gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 2 * PI).Shape();
    BRep_Builder b;
    TopoDS_Shell shell;
    b.MakeShell(shell);
    for (TopExp_Explorer x(swept, TopAbs_FACE); x.More(); x.Next())
        b.Add(shell, x.Current());
    TopoDS_Solid solid;
    b.MakeSolid(solid);
    b.Add(solid, shell);
    BRepLib::OrientClosedSolid(solid);
    return solid;
}

TopoDS_Shape swung_sphere(double r)
{
    Handle(Geom_Circle) c = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, -1, 0), gp_Dir(1, 0, 0)), r);
    return swung_solid({new Geom_TrimmedCurve(c, -PI / 2, PI / 2)});
}

TopoDS_Shape swung_torus(double major, double minor)
{
    return swung_solid({new Geom_Circle(gp_Ax2(gp_Pnt(major, 0, 0), gp_Dir(0, -1, 0), gp_Dir(1, 0, 0)), minor)});
}

// The cylinder of radius r and height h swung from its side given as a
// cubic of one span whose poles lie on the side unevenly (the speed along
// it varies) and from its caps' radii.
TopoDS_Shape swung_cylinder(double r, double h)
{
    TColgp_Array1OfPnt poles(1, 4);
    poles(1) = gp_Pnt(r, 0, 0);
    poles(2) = gp_Pnt(r, 0, 0.5 * h);
    poles(3) = gp_Pnt(r, 0, 0.6 * h);
    poles(4) = gp_Pnt(r, 0, h);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    mults(1) = mults(2) = 4;
    return swung_solid({new Geom_TrimmedCurve(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 0, r),
                        new Geom_BSplineCurve(poles, knots, mults, 3),
                        new Geom_TrimmedCurve(new Geom_Line(gp_Pnt(r, 0, h), gp_Dir(-1, 0, 0)), 0, r)});
}

// The block [0, a] x [0, b] x [0, c] whose top is the bicubic B-spline
// z = c + the heights of its poles, on non-uniform knots; its poles lie at
// the knots' Greville abscissae, so that x = u and y = v and the volume is
// a x b x c plus the heights weighted by their basis functions' integrals.
struct Topped {
    TopoDS_Shape solid;
    double volume;
};

std::vector<double> flat_knots(const std::vector<double> &inner, double end)
{
    std::vector<double> t(4, 0.0);
    t.insert(t.end(), inner.begin(), inner.end());
    t.insert(t.end(), 4, end);
    return t;
}

Topped bspline_topped_box(double a, double b, double c)
{
    const std::vector<double> tu = flat_knots({0.3 * a, 0.45 * a}, a), tv = flat_knots({0.6 * b}, b);
    const int nu = int(tu.size()) - 4, nv = int(tv.size()) - 4;
    TColgp_Array2OfPnt poles(1, nu, 1, nv);
    double volume = a * b * c;
    for (int i = 0; i < nu; i++)
        for (int j = 0; j < nv; j++) {
            const double x = (tu[i + 1] + tu[i + 2] + tu[i + 3]) / 3, y = (tv[j + 1] + tv[j + 2] + tv[j + 3]) / 3;
            // Heights zero on the edges keep the sides' top edges plane curves.
            const bool inside = i > 0 && i < nu - 1 && j > 0 && j < nv - 1;
            const double h = inside ? c * (0.1 + 0.05 * i - 0.03 * j) : 0.0;
            poles(i + 1, j + 1) = gp_Pnt(x, y, c + h);
            volume += h * (tu[i + 4] - tu[i]) / 4 * (tv[j + 4] - tv[j]) / 4;
        }
    auto knots = [](const std::vector<double> &t, TColStd_Array1OfReal **k, TColStd_Array1OfInteger **m) {
        std::vector<double> distinct;
        std::vector<int> mult;
        for (double x : t)
            if (!distinct.empty() && distinct.back() == x)
                mult.back()++;
            else {
                distinct.push_back(x);
                mult.push_back(1);
            }
        *k = new TColStd_Array1OfReal(1, int(distinct.size()));
        *m = new TColStd_Array1OfInteger(1, int(distinct.size()));
        for (size_t i = 0; i < distinct.size(); i++) {
            (**k)(int(i) + 1) = distinct[i];
            (**m)(int(i) + 1) = mult[i];
        }
    };
    TColStd_Array1OfReal *ku = nullptr, *kv = nullptr;
    TColStd_Array1OfInteger *mu = nullptr, *mv = nullptr;
    knots(tu, &ku, &mu);
    knots(tv, &kv, &mv);
    Handle(Geom_BSplineSurface) top = new Geom_BSplineSurface(poles, *ku, *kv, *mu, *mv, 3, 3);
    delete ku;
    delete kv;
    delete mu;
    delete mv;
    BRepBuilderAPI_Sewing sew(1e-7);
    sew.Add(BRepBuilderAPI_MakeFace(top, 1e-7).Face());
    // The sides: planes bounded by the top's boundary curves.
    const gp_Pnt corner[4] = {gp_Pnt(0, 0, 0), gp_Pnt(a, 0, 0), gp_Pnt(a, b, 0), gp_Pnt(0, b, 0)};
    Handle(Geom_Curve) rims[4] = {top->VIso(0), top->UIso(a), top->VIso(b), top->UIso(0)};
    const double rim_end[4] = {a, b, a, b};
    const bool rim_forward[4] = {true, true, false, false};
    for (int s = 0; s < 4; s++) {
        const gp_Pnt p = corner[s], q = corner[(s + 1) % 4];
        TopoDS_Edge rim = BRepBuilderAPI_MakeEdge(rims[s], 0, rim_end[s]);
        gp_Pnt rp = rims[s]->Value(rim_forward[s] ? 0 : rim_end[s]),
               rq = rims[s]->Value(rim_forward[s] ? rim_end[s] : 0);
        BRepBuilderAPI_MakeWire w;
        w.Add(BRepBuilderAPI_MakeEdge(p, q).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(q, rq).Edge());
        w.Add(TopoDS::Edge(rim_forward[s] ? rim.Reversed() : rim));
        w.Add(BRepBuilderAPI_MakeEdge(rp, p).Edge());
        gp_Vec out = gp_Vec(p, q).Crossed(gp_Vec(0, 0, 1));
        sew.Add(BRepBuilderAPI_MakeFace(gp_Pln(p, gp_Dir(out)), w.Wire()).Face());
    }
    BRepBuilderAPI_MakePolygon bottom(corner[0], corner[1], corner[2], corner[3], true);
    sew.Add(BRepBuilderAPI_MakeFace(bottom.Wire(), true).Face());
    sew.Perform();
    TopoDS_Shell shell;
    for (TopExp_Explorer x(sew.SewedShape(), TopAbs_SHELL); x.More(); x.Next())
        shell = TopoDS::Shell(x.Current());
    TopoDS_Solid solid = BRepBuilderAPI_MakeSolid(shell).Solid();
    BRepLib::OrientClosedSolid(solid);
    return {solid, volume};
}

TopoDS_Shape moved(const TopoDS_Shape &s, const gp_Vec &by)
{
    gp_Trsf t;
    t.SetTranslation(by);
    return BRepBuilderAPI_Transform(s, t, true).Shape();
}

struct Body {
    std::string name;
    std::function<TopoDS_Shape(double)> make;  // sizes scaled by the argument
    double volume, area;                       // at scale 1; area 0: no closed form
    double centre[3];                          // at scale 1
    double inertia_diagonal[3];                // about the centre, unit density, at scale 1; 0: not checked
};

std::vector<Body> bodies()
{
    const double r = 2, R = 3, t = 0.75, h = 3;
    const double sv = 4 * PI * r * r * r / 3, tv = 2 * PI * PI * R * t * t;
    const double si = 0.4 * sv * r * r;
    // A torus about z: Izz = m (R^2 + 3 t^2 / 4), Ixx = m (R^2 / 2 + 5 t^2 / 8).
    const double tzz = tv * (R * R + 0.75 * t * t), txx = tv * (R * R / 2 + 5 * t * t / 8);
    const double cone_side = std::sqrt(r * r + h * h);
    Topped topped = bspline_topped_box(2, 3, 4);
    std::vector<Body> out = {
        {"sphere",
         [=](double s) { return moved(BRepPrimAPI_MakeSphere(r * s).Shape(), gp_Vec(s, 2 * s, 3 * s)); },
         sv,
         4 * PI * r * r,
         {1, 2, 3},
         {si, si, si}},
        {"swung sphere",
         [=](double s) { return moved(swung_sphere(r * s), gp_Vec(s, 2 * s, 3 * s)); },
         sv,
         4 * PI * r * r,
         {1, 2, 3},
         {si, si, si}},
        {"torus",
         [=](double s) { return BRepPrimAPI_MakeTorus(R * s, t * s).Shape(); },
         tv,
         4 * PI * PI * R * t,
         {0, 0, 0},
         {txx, txx, tzz}},
        {"swung torus",
         [=](double s) { return swung_torus(R * s, t * s); },
         tv,
         4 * PI * PI * R * t,
         {0, 0, 0},
         {txx, txx, tzz}},
        {"cylinder swung from a straight cubic",
         [=](double s) { return swung_cylinder(r * s, h * s); },
         PI * r * r * h,
         2 * PI * r * h + 2 * PI * r * r,
         {0, 0, h / 2},
         {PI * r * r * h * (3 * r * r + h * h) / 12, PI * r * r * h * (3 * r * r + h * h) / 12,
          PI * r * r * h * r * r / 2}},
        {"cone to its apex",
         [=](double s) { return BRepPrimAPI_MakeCone(r * s, 0, h * s).Shape(); },
         PI * r * r * h / 3,
         PI * r * r + PI * r * cone_side,
         {0, 0, h / 4},
         {0, 0, 0.3 * PI * r * r * h / 3 * r * r}},
        {"B-spline topped box",
         [=](double s) { return bspline_topped_box(2 * s, 3 * s, 4 * s).solid; },
         topped.volume,
         0,
         {0, 0, 0},
         {0, 0, 0}},
        {"plate with a hole",
         [=](double s) {
             TopoDS_Shape plate = BRepPrimAPI_MakeBox(10 * s, 8 * s, 1 * s).Shape();
             TopoDS_Shape hole =
                 BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(4 * s, 4 * s, -s), gp_Dir(0, 0, 1)), 1.5 * s, 3 * s).Shape();
             return BRepAlgoAPI_Cut(plate, hole).Shape();
         },
         80 - PI * 2.25,
         2 * (80 - PI * 2.25) + 2 * 18 + 2 * PI * 1.5,
         {0, 0, 0},
         {0, 0, 0}},
    };
    return out;
}

double relative(double got, double want)
{
    return std::fabs(got - want) / std::max(std::fabs(want), 1e-300);
}

// Tiny (a micrometre), the unit (metres), inch and huge (ten metres).
const double SCALES[] = {1e-6, 1.0, 0.0254, 10.0};

TEST(MassFaces, EveryBodyHasItsClosedFormsAndTheLibrarysAdaptiveFigures)
{
    for (const Body &b : bodies())
        for (double s : SCALES) {
            SCOPED_TRACE(b.name + " at scale " + std::to_string(s));
            TopoDS_Shape shape = b.make(s);
            ASSERT_TRUE(BRepCheck_Analyzer(shape).IsValid());
            GProp_GProps volume, area;
            kernel::shape_mass(shape, &volume, &area);
            const double s3 = s * s * s;
            EXPECT_LE(relative(volume.Mass(), b.volume * s3), 1e-9) << volume.Mass() << " for " << b.volume * s3;
            if (b.area > 0) {
                EXPECT_LE(relative(area.Mass(), b.area * s * s), 1e-9) << area.Mass() << " for " << b.area * s * s;
            }
            if (b.inertia_diagonal[0] > 0) {
                gp_Pnt c = volume.CentreOfMass();
                const double got[3] = {c.X(), c.Y(), c.Z()};
                for (int k = 0; k < 3; k++)
                    EXPECT_NEAR(b.centre[k] * s, got[k], 1e-9 * s) << "centre " << k;
                gp_Mat m = volume.MatrixOfInertia();
                const double s5 = s3 * s * s;
                for (int k = 0; k < 3; k++)
                    EXPECT_LE(relative(m(k + 1, k + 1), b.inertia_diagonal[k] * s5), 1e-9) << "inertia " << k;
            }
            // The volume for the sign alone, the fixed rules' (the library's
            // fixed rule on the free-form top): of the right sign either way out.
            const double rough = kernel::fixed_rule_volume(shape);
            EXPECT_LE(relative(rough, b.volume * s3), 1e-3) << rough;
            EXPECT_LE(relative(-kernel::fixed_rule_volume(shape.Reversed()), b.volume * s3), 1e-3);
            // The library's adaptive rule on the whole shape. On the cylinder
            // swung from a cubic its centre and inertia are off (Ixx 2.8e-4
            // of the closed form, which ours meets to 1e-9 above); there they
            // are taken from its fixed rule, which is right.
            GProp_GProps v, a, fixed;
            BRepGProp::VolumeProperties(shape, v, 1e-12);
            BRepGProp::SurfaceProperties(shape, a, 1e-12);
            EXPECT_LE(relative(volume.Mass(), v.Mass()), 1e-9);
            EXPECT_LE(relative(area.Mass(), a.Mass()), 1e-9);
            if (b.name == "cylinder swung from a straight cubic") {
                BRepGProp::VolumeProperties(shape, fixed);
                v = fixed;
            }
            const double size = std::sqrt(a.Mass());
            EXPECT_LE(volume.CentreOfMass().Distance(v.CentreOfMass()), 1e-9 * size);
            gp_Mat mine = volume.MatrixOfInertia(), theirs = v.MatrixOfInertia();
            double norm = 0;
            for (int i = 1; i <= 3; i++)
                for (int k = 1; k <= 3; k++)
                    norm = std::max(norm, std::fabs(theirs(i, k)));
            for (int i = 1; i <= 3; i++)
                for (int k = 1; k <= 3; k++)
                    EXPECT_LE(std::fabs(mine(i, k) - theirs(i, k)), 1e-9 * norm) << "inertia " << i << k;
        }
}

// The kinds of face the fixed rules take: planes (also those ending at
// B-spline edges), elementary and swung surfaces; not the B-spline top,
// which the adaptive rule integrates, nor a surface swung from a curved B-spline.
TEST(MassFaces, TheFixedRulesTakeOnlyFacesTheyIntegrateExactly)
{
    struct Case {
        const char *name;
        TopoDS_Shape shape;
        int fixed, adaptive;
    };
    const Case cases[] = {
        {"sphere", BRepPrimAPI_MakeSphere(1).Shape(), 1, 0},
        {"swung torus", swung_torus(3, 1), 1, 0},
        {"cylinder swung from a straight cubic", swung_cylinder(1, 2), 3, 0},
        {"cone", BRepPrimAPI_MakeCone(1, 0, 2).Shape(), 2, 0},
        {"B-spline topped box", bspline_topped_box(2, 3, 4).solid, 5, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int fixed = 0, adaptive = 0;
        for (TopExp_Explorer x(c.shape, TopAbs_FACE); x.More(); x.Next()) {
            kernel::FaceMoments v, a;
            if (kernel::fixed_face_moments(TopoDS::Face(x.Current()), &v, &a))
                fixed++;
            else
                adaptive++;
        }
        EXPECT_EQ(c.fixed, fixed);
        EXPECT_EQ(c.adaptive, adaptive);
    }
    // The sides of the topped box end at the top's B-spline edges.
    bool side_with_spline = false;
    for (TopExp_Explorer x(bspline_topped_box(2, 3, 4).solid, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face &f = TopoDS::Face(x.Current());
        if (Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(f)).IsNull())
            continue;
        for (TopExp_Explorer e(f, TopAbs_EDGE); e.More(); e.Next()) {
            double first = 0, last = 0;
            Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(e.Current()), first, last);
            side_with_spline = side_with_spline || (!curve.IsNull() && curve->IsKind(STANDARD_TYPE(Geom_BSplineCurve)));
        }
    }
    EXPECT_TRUE(side_with_spline);
    // A surface swung from a curved B-spline is left to the adaptive rule,
    // its caps are not.
    TColgp_Array1OfPnt poles(1, 4);
    poles(1) = gp_Pnt(1, 0, 0);
    poles(2) = gp_Pnt(2, 0, 1);
    poles(3) = gp_Pnt(1.5, 0, 2);
    poles(4) = gp_Pnt(1, 0, 3);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    mults(1) = mults(2) = 4;
    Handle(Geom_BSplineCurve) profile = new Geom_BSplineCurve(poles, knots, mults, 3);
    TopoDS_Shape vase =
        swung_solid({new Geom_TrimmedCurve(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)), 0, 1), profile,
                     new Geom_TrimmedCurve(new Geom_Line(gp_Pnt(1, 0, 3), gp_Dir(-1, 0, 0)), 0, 1)});
    int vase_adaptive = 0;
    for (TopExp_Explorer x(vase, TopAbs_FACE); x.More(); x.Next()) {
        kernel::FaceMoments v, a;
        vase_adaptive += kernel::fixed_face_moments(TopoDS::Face(x.Current()), &v, &a) ? 0 : 1;
    }
    EXPECT_EQ(1, vase_adaptive);
}

// Bodies under 0.1 mm across are measured on a copy scaled up and their
// figures scaled back: a box of 2e-7 m (planes, which the fixed rules take
// exactly) and spheres of 2e-7 and 2.5e-7 m given as rational B-spline
// faces (the adaptive rule), each away from the origin, keep their closed
// forms relative to their size as spheres of 1 mm and 1 m do, measured on
// their own shape. The adaptive rule meets a B-spline sphere's volume and
// area to some 1e-9 and its inertia to some 1e-6 at every size.
TEST(MassFaces, TinyBodiesKeepTheirCentreVolumeAndInertia)
{
    struct Case {
        const char *name;
        double r;  // metres: the sphere's radius, or the box's side along x
        bool box;  // a box r x 2r x 3r, else a B-spline sphere
    };
    const Case cases[] = {
        {"box 2e-7 m", 2e-7, true},
        {"B-spline sphere 2e-7 m", 2e-7, false},
        {"B-spline sphere 2.5e-7 m", 2.5e-7, false},
        {"B-spline sphere 1 mm", 1e-3, false},
        {"B-spline sphere 1 m", 1.0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double r = c.r;
        const gp_Pnt at(3 * r, -2 * r, 5 * r);  // the centre, metres
        TopoDS_Shape shape;
        double volume = 0, area = 0, inertia[3] = {0, 0, 0};
        // Relative to the closed forms (of the volume and area, and of the
        // inertia); the centre to a share of the size.
        double amounts = 1e-9, moments = 1e-9;
        if (c.box) {
            const double a = r, b = 2 * r, h = 3 * r;
            shape = BRepPrimAPI_MakeBox(gp_Pnt(at.X() - a / 2, at.Y() - b / 2, at.Z() - h / 2), a, b, h).Shape();
            volume = a * b * h;
            area = 2 * (a * b + a * h + b * h);
            inertia[0] = volume * (b * b + h * h) / 12;
            inertia[1] = volume * (a * a + h * h) / 12;
            inertia[2] = volume * (a * a + b * b) / 12;
        } else {
            shape = BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeSphere(at, r).Shape()).Shape();
            volume = 4 * PI * r * r * r / 3;
            area = 4 * PI * r * r;
            inertia[0] = inertia[1] = inertia[2] = 0.4 * volume * r * r;
            amounts = 1e-8;
            moments = 1e-5;
        }
        GProp_GProps v, a;
        kernel::shape_mass(shape, &v, &a);
        EXPECT_LE(relative(v.Mass(), volume), amounts) << v.Mass() << " m3 for " << volume;
        EXPECT_LE(relative(a.Mass(), area), amounts) << a.Mass() << " m2 for " << area;
        EXPECT_LE(v.CentreOfMass().Distance(at), 1e-9 * r) << "centre off by " << v.CentreOfMass().Distance(at) << " m";
        EXPECT_LE(a.CentreOfMass().Distance(at), 1e-9 * r) << "area centre";
        const gp_Mat m = v.MatrixOfInertia();
        for (int k = 0; k < 3; k++)
            EXPECT_LE(relative(m(k + 1, k + 1), inertia[k]), moments) << "inertia " << k;
        for (int i = 1; i <= 3; i++)
            for (int k = 1; k <= 3; k++)
                if (i != k) {
                    EXPECT_LE(std::fabs(m(i, k)), moments * inertia[0]) << "inertia " << i << k;
                }
    }
}

}  // namespace shape_mass_table
