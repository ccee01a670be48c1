// The check's tests run one by one (`sound_by_parts`): a face on a curved
// surface whose loop is a polygon of straight curves in the surface's
// parameters is answered "sound" only where the library's analyser finds it
// sound; a loop the wrong way, sides crossing, a corner off the surface,
// neighbours along one line or curves not quite meeting leave the verdict
// to the analyser.
#include "platform/kernel_store/kernel_occt.h"
#include "tests/platform/wavy_patch_fixture.h"

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Plane.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

// Named: the tests' files are compiled together.
namespace check_parts {

const double TOL = 1e-7;  // metres
const int ROUNDS = 120;

enum class Curves { lines, b_splines };

struct LoopCase {
    std::string name;
    std::vector<gp_Pnt2d> corners;  // in the patch's parameters, in order
    Curves curves = Curves::b_splines;
    int off_corner = -1;   // a corner whose vertex stands off the surface
    double off = 0;        // by this much (metres)
    double gap = 0;        // the first side's curve ends this far short (parameters)
    bool certain = false;  // answered "sound" by the parts
    bool valid = false;    // the analyser's own verdict
};

Handle(Geom2d_Curve) side_curve(const gp_Pnt2d &a, const gp_Pnt2d &b, Curves curves, double *last)
{
    const double length = a.Distance(b);
    *last = length;
    if (curves == Curves::lines)
        return new Geom2d_Line(a, gp_Dir2d(b.X() - a.X(), b.Y() - a.Y()));
    TColgp_Array1OfPnt2d poles(1, 2);
    poles(1) = a;
    poles(2) = b;
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = length;
    TColStd_Array1OfInteger mults(1, 2);
    mults(1) = mults(2) = 2;
    return new Geom2d_BSplineCurve(poles, knots, mults, 1);
}

// The case's loop on a face of the wavy patch, its curves in space built
// from the curves on the face, as a face sheet's edges lie.
TopoDS_Face face_of(const LoopCase &c)
{
    Handle(Geom_Surface) surface = wavy_bicubic_patch();
    BRep_Builder make;
    TopoDS_Face face;
    make.MakeFace(face, surface, TOL);
    const size_t n = c.corners.size();
    std::vector<TopoDS_Vertex> vertices(n);
    for (size_t i = 0; i < n; i++) {
        gp_Pnt p = surface->Value(c.corners[i].X(), c.corners[i].Y());
        if (static_cast<int>(i) == c.off_corner)
            p.SetZ(p.Z() + c.off);
        make.MakeVertex(vertices[i], p, TOL);
    }
    TopoDS_Wire wire;
    make.MakeWire(wire);
    for (size_t i = 0; i < n; i++) {
        gp_Pnt2d a = c.corners[i], b = c.corners[(i + 1) % n];
        if (i == 0 && c.gap > 0) {
            const gp_Vec2d along(b, a);
            b.Translate(along.Normalized() * c.gap);
        }
        double last = 0;
        Handle(Geom2d_Curve) p = side_curve(a, b, c.curves, &last);
        TopoDS_Edge edge;
        make.MakeEdge(edge);
        make.UpdateEdge(edge, p, face, TOL);
        make.Add(edge, vertices[i].Oriented(TopAbs_FORWARD));
        make.Add(edge, vertices[(i + 1) % n].Oriented(TopAbs_REVERSED));
        make.Range(edge, 0, last);
        BRepLib::BuildCurve3d(edge, 1e-9);
        make.SameParameter(edge, Standard_True);
        make.SameRange(edge, Standard_True);
        make.Add(wire, edge);
    }
    wire.Closed(Standard_True);
    make.Add(face, wire);
    return face;
}

TopoDS_Shape sheet_of(const TopoDS_Face &face)
{
    BRep_Builder make;
    TopoDS_Shell shell;
    make.MakeShell(shell);
    make.Add(shell, face);
    return shell;
}

std::vector<LoopCase> cases()
{
    const std::vector<gp_Pnt2d> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<gp_Pnt2d> clockwise{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const std::vector<gp_Pnt2d> ell{{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.5}, {0.5, 0.5}, {0.5, 0.9}, {0.1, 0.9}};
    const std::vector<gp_Pnt2d> bow_tie{{0.1, 0.1}, {0.9, 0.9}, {0.9, 0.1}, {0.1, 0.9}};
    const std::vector<gp_Pnt2d> on_along{{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<LoopCase> all;
    auto add = [&](const std::string &name, const std::vector<gp_Pnt2d> &corners, bool certain, bool valid) {
        LoopCase c;
        c.name = name;
        c.corners = corners;
        c.certain = certain;
        c.valid = valid;
        all.push_back(c);
        return &all.back();
    };
    add("the patch's own square", square, true, true);
    add("the square of lines", square, true, true)->curves = Curves::lines;
    add("an L of six sides", ell, true, true);
    add("a square running clockwise", clockwise, false, false);
    add("a bow tie", bow_tie, false, false);
    add("two sides along one line", on_along, false, true);
    LoopCase *off = add("a corner a hundred tolerances off the surface", square, false, false);
    off->off_corner = 2;
    off->off = 100 * TOL;
    // Straight neighbours square to each other cross within twice the gap
    // of their ends: a gap of 1e-14 is within what the closed form allows,
    // 1e-12 is not.
    add("a side's curve ending 1e-14 short of its corner", square, true, true)->gap = 1e-14;
    add("a side's curve ending 1e-12 short of its corner", square, false, true)->gap = 1e-12;
    return all;
}

TEST(CheckParts, AFaceOfStraightLoopsIsAnsweredSoundOnlyWhereTheAnalyserFindsItSound)
{
    for (const LoopCase &c : cases()) {
        const TopoDS_Shape sheet = sheet_of(face_of(c));
        const bool valid = BRepCheck_Analyzer(sheet, Standard_True).IsValid();
        const bool certain = kernel::sound_by_parts(sheet);
        EXPECT_EQ(c.valid, valid) << c.name;
        EXPECT_EQ(c.certain, certain) << c.name;
        // The closed forms stand for the library only on a plane: a face on a
        // plane is judged by the polygon's own closed form first.
        EXPECT_FALSE(kernel::polygon_faces_sound(sheet)) << c.name;
        // A face turned in its sheet holds its loops as before: the library
        // takes the face forward.
        const TopoDS_Shape turned = sheet_of(TopoDS::Face(face_of(c).Reversed()));
        EXPECT_EQ(BRepCheck_Analyzer(turned, Standard_True).IsValid(), valid) << c.name << ", turned";
        EXPECT_EQ(kernel::sound_by_parts(turned), certain) << c.name << ", turned";
    }
}

// Star-shaped polygons of random corners in the patch's parameters, some
// with two corners swapped (their sides may cross), some with a corner off
// the surface by a share of the tolerance, some with a side short of its
// corner: whatever the parts answer
// "sound" the analyser finds sound, and most unspoilt ones are answered.
TEST(CheckParts, RandomLoopsAnsweredSoundAreSound)
{
    std::mt19937 random(2406);
    std::uniform_real_distribution<double> unit(0, 1);
    const double shares[] = {0, 0.5, 0.95, 1.5, 20};
    int answered = 0, plain = 0, agreed = 0, unsound = 0;
    for (int round = 0; round < ROUNDS; round++) {
        LoopCase c;
        c.name = "random loop " + std::to_string(round);
        const int n = 3 + static_cast<int>(unit(random) * 6);
        double turn = 0;
        for (int k = 0; k < n; k++) {
            turn += (0.3 + unit(random)) * 2 * M_PI / (n + 0.3 * n);
            const double r = 0.05 + 0.4 * unit(random);
            c.corners.push_back(gp_Pnt2d(0.5 + r * std::cos(turn), 0.5 + r * std::sin(turn)));
        }
        if (round % 4 == 3)
            std::swap(c.corners[0], c.corners[1 + static_cast<int>(unit(random) * (n - 1))]);
        c.curves = unit(random) < 0.5 ? Curves::lines : Curves::b_splines;
        // Every seventh loop's first side ends short of its corner, by 1e-16 to 1e-11.
        if (round % 7 == 5)
            c.gap = std::pow(10.0, -16 + 5 * unit(random));
        const double share = shares[round % 5];
        if (share > 0) {
            c.off_corner = static_cast<int>(unit(random) * n);
            c.off = share * TOL;
        }
        const TopoDS_Shape sheet = sheet_of(face_of(c));
        const bool certain = kernel::sound_by_parts(sheet);
        const bool valid = BRepCheck_Analyzer(sheet, Standard_True).IsValid();
        if (certain) {
            answered++;
            EXPECT_TRUE(valid) << c.name;
        }
        agreed += certain == valid;
        unsound += !valid;
        plain += share == 0 && round % 4 != 3;
    }
    EXPECT_GE(answered, plain / 2);
    // Only loops near a margin are left to the analyser while sound; the
    // spoilt ones are many.
    EXPECT_GE(agreed, ROUNDS * 3 / 4);
    EXPECT_GE(unsound, ROUNDS / 5);
}

// A solid of one shell from `shape`'s faces, one of them turned by `turn`.
TopoDS_Shape resewn(const TopoDS_Shape &shape, bool turn)
{
    BRep_Builder make;
    TopoDS_Shell shell;
    make.MakeShell(shell);
    int n = 0;
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next(), n++)
        make.Add(shell, turn && n == 0 ? x.Current().Reversed() : x.Current());
    TopoDS_Solid solid;
    make.MakeSolid(solid);
    make.Add(solid, shell);
    return solid;
}

TEST(CheckParts, SolidsOfBSplineFacesAreAnsweredAsTheAnalyserAnswersThem)
{
    const TopoDS_Shape box = BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeBox(0.02, 0.03, 0.05).Solid()).Shape();
    // A cylinder's side closes on itself: its seam is left to the library.
    const TopoDS_Shape cylinder = BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeCylinder(0.01, 0.04).Solid()).Shape();
    struct SolidCase {
        std::string name;
        TopoDS_Shape solid;
        bool certain, valid;
    };
    const std::vector<SolidCase> solids{
        {"a box of B-spline faces", resewn(box, false), true, true},
        {"the box with a face turned", resewn(box, true), false, false},
        {"a cylinder of B-spline faces", resewn(cylinder, false), false, true},
    };
    for (const SolidCase &c : solids) {
        const bool valid = BRepCheck_Analyzer(c.solid, Standard_True).IsValid();
        const bool certain = kernel::sound_by_parts(c.solid);
        EXPECT_EQ(c.valid, valid) << c.name;
        EXPECT_EQ(c.certain, certain) << c.name;
    }
    EXPECT_FALSE(kernel::sound_by_parts(TopoDS_Shape()));
}

// Round loops: circles of polynomial arcs (cubic B-splines through points of
// the arcs, as a model's curves reach a face), alone or as holes in a square,
// on a plane. A circle's arcs meet tangent to each other: the closed form
// takes their corners by their poles' cones, the running by the area their
// poles bound against their hulls'.
struct Round {
    gp_Pnt2d centre;
    double radius = 0;
    int arcs = 4;
    bool clockwise = false;
    double squash = 1;  // the y radius over the x radius
};

Handle(Geom2d_Curve) arc_curve(const Round &r, double from, double to)
{
    const int n = 9;
    Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, n);
    for (int i = 1; i <= n; i++) {
        const double t = from + (to - from) * (i - 1) / (n - 1);
        points->SetValue(
            i, gp_Pnt2d(r.centre.X() + r.radius * std::cos(t), r.centre.Y() + r.squash * r.radius * std::sin(t)));
    }
    Geom2dAPI_Interpolate through(points, Standard_False, 1e-12);
    through.Perform();
    const Handle(Geom2d_BSplineCurve) &made = through.Curve();
    return Handle(Geom2d_Curve)(made.get());
}

// A loop of `curves`, each ending where the next begins, on `face`: one vertex
// per corner on the surface, each edge's curve in space built from its curve
// on the face.
TopoDS_Wire loop_of_curves(const TopoDS_Face &face, const std::vector<Handle(Geom2d_Curve)> &curves)
{
    BRep_Builder make;
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    const size_t n = curves.size();
    std::vector<TopoDS_Vertex> vertices(n);
    for (size_t i = 0; i < n; i++) {
        const gp_Pnt2d uv = curves[i]->Value(curves[i]->FirstParameter());
        make.MakeVertex(vertices[i], surface->Value(uv.X(), uv.Y()), TOL);
    }
    TopoDS_Wire wire;
    make.MakeWire(wire);
    for (size_t i = 0; i < n; i++) {
        TopoDS_Edge edge;
        make.MakeEdge(edge);
        make.UpdateEdge(edge, curves[i], face, TOL);
        make.Add(edge, vertices[i].Oriented(TopAbs_FORWARD));
        make.Add(edge, vertices[(i + 1) % n].Oriented(TopAbs_REVERSED));
        make.Range(edge, curves[i]->FirstParameter(), curves[i]->LastParameter());
        BRepLib::BuildCurve3d(edge, 1e-9);
        make.SameParameter(edge, Standard_True);
        make.SameRange(edge, Standard_True);
        make.Add(wire, edge);
    }
    wire.Closed(Standard_True);
    return wire;
}

TopoDS_Wire round_loop(const TopoDS_Face &face, const Round &r)
{
    std::vector<Handle(Geom2d_Curve)> curves;
    for (int k = 0; k < r.arcs; k++) {
        const double a = 2 * M_PI * k / r.arcs, b = 2 * M_PI * (k + 1) / r.arcs;
        curves.push_back(r.clockwise ? arc_curve(r, -a, -b) : arc_curve(r, a, b));
    }
    // Each arc's end the next one's start, exactly.
    return loop_of_curves(face, curves);
}

TopoDS_Wire square_loop(const TopoDS_Face &face, double side)
{
    const gp_Pnt2d corners[4] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
    std::vector<Handle(Geom2d_Curve)> curves;
    for (int i = 0; i < 4; i++) {
        double last = 0;
        Handle(Geom2d_Curve) side = side_curve(corners[i], corners[(i + 1) % 4], Curves::b_splines, &last);
        curves.push_back(new Geom2d_TrimmedCurve(side, 0, last));
    }
    return loop_of_curves(face, curves);
}

struct RoundCase {
    std::string name;
    bool square;                // the face's outer loop a square of 0.1 m
    std::vector<Round> rounds;  // its round loops
    bool certain, valid;
    bool wavy = false;  // on the wavy patch, the loops ten times as large in its parameters
};

TopoDS_Shape round_sheet(const RoundCase &c)
{
    BRep_Builder make;
    TopoDS_Face face;
    const double scale = c.wavy ? 10 : 1;
    if (c.wavy)
        make.MakeFace(face, wavy_bicubic_patch(), TOL);
    else
        make.MakeFace(face, new Geom_Plane(gp_Pln()), TOL);
    if (c.square)
        make.Add(face, square_loop(face, 0.1 * scale));
    for (Round r : c.rounds) {
        r.centre = gp_Pnt2d(r.centre.XY() * scale);
        r.radius *= scale;
        make.Add(face, round_loop(face, r));
    }
    return sheet_of(face);
}

TEST(CheckParts, RoundLoopsAndHolesAreAnsweredSoundOnlyWhereTheAnalyserFindsThemSound)
{
    auto round = [](double x, double y, double radius, bool clockwise, int arcs) {
        Round r;
        r.centre = gp_Pnt2d(x, y);
        r.radius = radius;
        r.clockwise = clockwise;
        r.arcs = arcs;
        return r;
    };
    const std::vector<RoundCase> all{
        {"a disk of four arcs", false, {round(0.05, 0.05, 0.0015, false, 4)}, true, true},
        {"a disk of six arcs", false, {round(0.05, 0.05, 0.02, false, 6)}, true, true},
        {"a disk running clockwise", false, {round(0.05, 0.05, 0.02, true, 4)}, false, false},
        // Two halves: each arc's hull outweighs the area, the running is left
        // to the library.
        {"a disk of two halves", false, {round(0.05, 0.05, 0.02, false, 2)}, false, true},
        {"a square with a round hole", true, {round(0.05, 0.05, 0.02, true, 4)}, true, true},
        {"a square with two round holes",
         true,
         {round(0.03, 0.03, 0.01, true, 4), round(0.07, 0.07, 0.01, true, 3)},
         true,
         true},
        {"a hole running the outer loop's way", true, {round(0.05, 0.05, 0.02, false, 4)}, false, false},
        {"a hole past the square's side", true, {round(0.095, 0.05, 0.02, true, 4)}, false, false},
        {"two holes crossing",
         true,
         {round(0.04, 0.05, 0.015, true, 4), round(0.06, 0.05, 0.015, true, 4)},
         false,
         false},
    };
    for (const RoundCase &c : all) {
        const TopoDS_Shape sheet = round_sheet(c);
        const bool valid = BRepCheck_Analyzer(sheet, Standard_True).IsValid();
        const bool certain = kernel::sound_by_parts(sheet);
        EXPECT_EQ(c.valid, valid) << c.name;
        EXPECT_EQ(c.certain, certain) << c.name;
    }
}

// Round holes of random places, sizes, squashes and numbers of arcs in a
// square, some crossing its sides or each other, some running the wrong
// way, and round faces alone, on a plane and on a curved patch: whatever the parts answer "sound" the
// analyser finds sound, and most are answered alike.
TEST(CheckParts, RandomRoundLoopsAnsweredSoundAreSound)
{
    std::mt19937 random(2406);
    std::uniform_real_distribution<double> unit(0, 1);
    int answered = 0, agreed = 0, unsound = 0;
    const int rounds = 90;
    for (int round = 0; round < rounds; round++) {
        RoundCase c;
        c.name = "random round loops " + std::to_string(round);
        c.square = round % 3 != 0;
        c.wavy = round % 4 == 1;
        const int holes = c.square ? 1 + static_cast<int>(unit(random) * 2) : 1;
        for (int h = 0; h < holes; h++) {
            Round r;
            r.centre = gp_Pnt2d(0.1 * unit(random), 0.1 * unit(random));
            r.radius = 0.002 + 0.03 * unit(random);
            r.arcs = 2 + static_cast<int>(unit(random) * 5);
            r.squash = 0.3 + 0.7 * unit(random);
            // Holes mostly clockwise, faces alone mostly anticlockwise.
            r.clockwise = (unit(random) < 0.85) == c.square;
            c.rounds.push_back(r);
        }
        const TopoDS_Shape sheet = round_sheet(c);
        const bool certain = kernel::sound_by_parts(sheet);
        const bool valid = BRepCheck_Analyzer(sheet, Standard_True).IsValid();
        if (certain) {
            answered++;
            EXPECT_TRUE(valid) << c.name;
        }
        agreed += certain == valid;
        unsound += !valid;
    }
    EXPECT_GE(answered, rounds / 4);
    EXPECT_GE(unsound, rounds / 5);
    EXPECT_GE(agreed, rounds * 2 / 3);
}

}  // namespace check_parts
