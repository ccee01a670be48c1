// Faces the check answers in closed form (planes bounded by one simple
// polygon of straight edges): every face so answered is one the library's
// analyser finds sound, and faces near a fault (a loop the wrong way, sides
// crossing or nearly touching, a corner off its edges or the plane, sides
// running on along one line, curves, holes) are left to the analyser.
#include "platform/kernel_store/kernel_occt.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

// Named: the tests' files are compiled together.
namespace polygon_faces {

const double TOL = 1e-7;
// Random polygons a run tries.
const int ROUNDS = 140;

enum class Curves { lines, b_splines };

// How a polygon's face is spoiled after its corners are laid out.
struct Spoil {
    int corner = -1;           // a corner whose vertex point moves
    double dx = 0, dz = 0;     // by this much along x and off the plane
    bool hole = false;         // a square hole in the middle as a second loop
    bool one_arc = false;      // the first side's curves a circle's arc
    bool on_cylinder = false;  // the surface a cylinder through the corners' plane
};

struct PolygonCase {
    std::string name;
    std::vector<gp_Pnt2d> corners;  // in the plane z = 0, in order
    Curves curves;
    Spoil spoil;
    bool certain;  // the closed form answers "sound"
    bool valid;    // the analyser's own verdict
};

Handle(Geom_BSplineCurve) segment_3d(const gp_Pnt &a, const gp_Pnt &b)
{
    TColgp_Array1OfPnt poles(1, 2);
    poles(1) = a;
    poles(2) = b;
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = a.Distance(b);
    TColStd_Array1OfInteger mults(1, 2);
    mults(1) = mults(2) = 2;
    return new Geom_BSplineCurve(poles, knots, mults, 1);
}

Handle(Geom2d_BSplineCurve) segment_2d(const gp_Pnt2d &a, const gp_Pnt2d &b)
{
    TColgp_Array1OfPnt2d poles(1, 2);
    poles(1) = a;
    poles(2) = b;
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = a.Distance(b);
    TColStd_Array1OfInteger mults(1, 2);
    mults(1) = mults(2) = 2;
    return new Geom2d_BSplineCurve(poles, knots, mults, 1);
}

// A wire through `corners` on `face`, laid out as the kernel lays out a face
// sheet's loop: one vertex per corner, each edge on the range from 0 to its
// length with one curve in space and one on the face.
TopoDS_Wire loop_of(BRep_Builder &make, const TopoDS_Face &face, const std::vector<gp_Pnt2d> &corners, Curves curves,
                    const Spoil &spoil)
{
    const size_t n = corners.size();
    std::vector<TopoDS_Vertex> vertices(n);
    for (size_t i = 0; i < n; i++) {
        gp_Pnt p(corners[i].X(), corners[i].Y(), 0);
        if (static_cast<int>(i) == spoil.corner)
            p.SetCoord(p.X() + spoil.dx, p.Y(), spoil.dz);
        make.MakeVertex(vertices[i], p, TOL);
    }
    TopoDS_Wire wire;
    make.MakeWire(wire);
    for (size_t i = 0; i < n; i++) {
        const gp_Pnt2d &a = corners[i], &b = corners[(i + 1) % n];
        const double length = a.Distance(b);
        Handle(Geom_Curve) c;
        Handle(Geom2d_Curve) p;
        if (i == 0 && spoil.one_arc) {
            // A half circle on the side as diameter, bulging out of the polygon.
            gp_Pnt2d mid((a.X() + b.X()) / 2, (a.Y() + b.Y()) / 2);
            gp_Dir2d start(a.X() - mid.X(), a.Y() - mid.Y());
            Handle(Geom2d_Circle) k = new Geom2d_Circle(gp_Ax2d(mid, start), length / 2, true);
            p = k;
            c = new Geom_Circle(gp_Ax2(gp_Pnt(mid.X(), mid.Y(), 0), gp_Dir(0, 0, 1), gp_Dir(start.X(), start.Y(), 0)),
                                length / 2);
        } else if (curves == Curves::lines) {
            gp_Dir2d d(b.X() - a.X(), b.Y() - a.Y());
            p = new Geom2d_Line(a, d);
            c = new Geom_Line(gp_Pnt(a.X(), a.Y(), 0), gp_Dir(d.X(), d.Y(), 0));
        } else {
            p = segment_2d(a, b);
            c = segment_3d(gp_Pnt(a.X(), a.Y(), 0), gp_Pnt(b.X(), b.Y(), 0));
        }
        const double last = (i == 0 && spoil.one_arc) ? M_PI : length;
        TopoDS_Edge edge;
        make.MakeEdge(edge, c, TOL);
        make.Add(edge, vertices[i].Oriented(TopAbs_FORWARD));
        make.Add(edge, vertices[(i + 1) % n].Oriented(TopAbs_REVERSED));
        make.UpdateEdge(edge, p, face, TOL);
        make.Range(edge, 0, last, Standard_False);
        make.SameParameter(edge, Standard_True);
        make.SameRange(edge, Standard_True);
        make.Add(wire, edge);
    }
    wire.Closed(Standard_True);
    return wire;
}

// The case's sheet: one face in a shell.
TopoDS_Shape sheet_of(const PolygonCase &c)
{
    BRep_Builder make;
    TopoDS_Face face;
    if (c.spoil.on_cylinder)
        make.MakeFace(face, new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, 50), gp_Dir(1, 0, 0)), 50), TOL);
    else
        make.MakeFace(face, new Geom_Plane(gp_Pln()), TOL);
    make.Add(face, loop_of(make, face, c.corners, c.curves, c.spoil));
    if (c.spoil.hole) {
        // The hole's loop runs clockwise round the middle of the case's square.
        std::vector<gp_Pnt2d> hole{{0.4, 0.4}, {0.4, 0.6}, {0.6, 0.6}, {0.6, 0.4}};
        make.Add(face, loop_of(make, face, hole, c.curves, Spoil()));
    }
    TopoDS_Shell shell;
    make.MakeShell(shell);
    make.Add(shell, face);
    return shell;
}

std::vector<PolygonCase> cases()
{
    const std::vector<gp_Pnt2d> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<gp_Pnt2d> clockwise{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const std::vector<gp_Pnt2d> triangle{{0, 0}, {0.02, 0}, {0.01, 0.03}};
    const std::vector<gp_Pnt2d> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const std::vector<gp_Pnt2d> bow_tie{{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    const std::vector<gp_Pnt2d> on_along{{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}};
    // A notch whose two sides come within 1e-5 of each other (a hundred
    // tolerances): sound, but too near for the closed form.
    const std::vector<gp_Pnt2d> notch{{0, 0}, {1, 0}, {1, 1}, {0.5 + 1e-5, 1}, {0.5, 0.2}, {0.5 - 1e-5, 1}, {0, 1}};
    Spoil none;
    Spoil near_plane;  // a corner 0.5 of a tolerance off the plane: sound, not certain
    near_plane.corner = 2;
    near_plane.dz = 0.5 * TOL;
    Spoil off_edges;  // a corner ten tolerances along: off its edges
    off_edges.corner = 1;
    off_edges.dx = 10 * TOL;
    Spoil hole;
    hole.hole = true;
    Spoil arc;
    arc.one_arc = true;
    Spoil cylinder;
    cylinder.on_cylinder = true;
    return {
        {"a square of lines", square, Curves::lines, none, true, true},
        {"a square of degree-1 B-splines", square, Curves::b_splines, none, true, true},
        {"a small triangle", triangle, Curves::b_splines, none, true, true},
        {"an L of six sides", ell, Curves::lines, none, true, true},
        {"a square running clockwise", clockwise, Curves::lines, none, false, false},
        {"a bow tie", bow_tie, Curves::lines, none, false, false},
        {"a corner half a tolerance off the plane", square, Curves::lines, near_plane, false, true},
        {"a corner off its edges", square, Curves::lines, off_edges, false, false},
        {"two sides along one line", on_along, Curves::lines, none, false, true},
        {"a notch nearly closed", notch, Curves::lines, none, false, true},
        {"a square with a hole", square, Curves::lines, hole, false, true},
        {"a side an arc", square, Curves::lines, arc, false, true},
        {"a square on a cylinder", square, Curves::lines, cylinder, false, false},
    };
}

TEST(PolygonFaces, TheClosedFormAnswersSoundOnlyWhereTheAnalyserDoes)
{
    for (const PolygonCase &c : cases()) {
        const TopoDS_Shape sheet = sheet_of(c);
        const bool valid = BRepCheck_Analyzer(sheet, Standard_True).IsValid();
        const bool certain = kernel::polygon_faces_sound(sheet);
        EXPECT_EQ(c.valid, valid) << c.name;
        EXPECT_EQ(c.certain, certain) << c.name;
        if (certain) {
            EXPECT_TRUE(valid) << c.name;
        }
    }
}

// Star-shaped polygons of random corners, some with a corner moved by a
// share of the tolerance, some with two corners swapped: whatever the closed form answers "sound" the
// analyser finds sound, and the unspoilt ones are answered.
TEST(PolygonFaces, RandomPolygonsAnsweredSoundAreSound)
{
    std::mt19937 random(2406);
    std::uniform_real_distribution<double> unit(0, 1);
    const double shares[] = {0, 0.01, 0.09, 0.2, 0.9, 1.5, 20};
    int answered = 0, plain = 0;
    for (int round = 0; round < ROUNDS; round++) {
        PolygonCase c;
        c.name = "random polygon " + std::to_string(round);
        const int n = 3 + static_cast<int>(unit(random) * 6);
        double turn = 0;
        for (int k = 0; k < n; k++) {
            turn += (0.3 + unit(random)) * 2 * M_PI / (n + 0.3 * n);
            const double r = 0.001 + 0.05 * unit(random);
            c.corners.push_back(gp_Pnt2d(r * std::cos(turn), r * std::sin(turn)));
        }
        // Every fifth polygon has two corners swapped: its sides may cross.
        if (round % 5 == 4)
            std::swap(c.corners[0], c.corners[1 + static_cast<int>(unit(random) * (n - 1))]);
        c.curves = unit(random) < 0.5 ? Curves::lines : Curves::b_splines;
        const double share = shares[round % 7];
        if (share > 0) {
            c.spoil.corner = static_cast<int>(unit(random) * n);
            c.spoil.dx = share * TOL * (unit(random) < 0.5 ? 1 : -1);
            c.spoil.dz = share * TOL * (unit(random) - 0.5);
        }
        const TopoDS_Shape sheet = sheet_of(c);
        const bool certain = kernel::polygon_faces_sound(sheet);
        if (certain) {
            answered++;
            EXPECT_TRUE(BRepCheck_Analyzer(sheet, Standard_True).IsValid()) << c.name;
        }
        plain += share == 0 && round % 5 != 4;
    }
    EXPECT_GE(answered, plain / 2);
}

TEST(PolygonFaces, OnlyOneFaceFacingForwardInPlaceIsAnswered)
{
    const TopoDS_Shape sheet = sheet_of(cases()[0]);
    ASSERT_TRUE(kernel::polygon_faces_sound(sheet));
    const TopoDS_Shape face = TopoDS_Iterator(sheet).Value();
    const TopoDS_Shape other = TopoDS_Iterator(sheet_of(cases()[3])).Value();
    EXPECT_TRUE(kernel::polygon_faces_sound(face));
    EXPECT_FALSE(kernel::polygon_faces_sound(face.Reversed()));
    gp_Trsf along;
    along.SetTranslation(gp_Vec(1, 2, 3));
    EXPECT_FALSE(kernel::polygon_faces_sound(face.Moved(TopLoc_Location(along))));
    BRep_Builder make;
    TopoDS_Shell two;
    make.MakeShell(two);
    make.Add(two, face);
    make.Add(two, other);
    EXPECT_FALSE(kernel::polygon_faces_sound(two));
    EXPECT_FALSE(kernel::polygon_faces_sound(TopoDS_Shape()));
}

// A box's solid with one of its faces changed by `change` (0 for none).
TopoDS_Shape box_with(const std::function<TopoDS_Shape(const TopoDS_Shape &)> &change)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 0.02, 0.03, 0.05).Solid();
    if (!change)
        return box;
    BRep_Builder make;
    TopoDS_Shell shell;
    make.MakeShell(shell);
    int n = 0;
    for (TopExp_Explorer x(box, TopAbs_FACE); x.More(); x.Next(), n++) {
        const TopoDS_Shape face = n == 0 ? change(x.Current()) : x.Current();
        if (!face.IsNull())
            make.Add(shell, face);
    }
    TopoDS_Solid solid;
    make.MakeSolid(solid);
    make.Add(solid, shell);
    return solid;
}

TEST(PolygonFaces, ASolidIsAnsweredOnlyWhenItsShellIsClosedAndRunsOneWay)
{
    struct SolidCase {
        std::string name;
        TopoDS_Shape solid;
        bool certain, valid;
    };
    const std::vector<SolidCase> solids{
        {"a box", box_with(nullptr), true, true},
        {"a box of its faces put together again", box_with([](const TopoDS_Shape &f) { return f; }), true, true},
        {"a box with a face turned", box_with([](const TopoDS_Shape &f) { return f.Reversed(); }), false, false},
        {"a box without a face", box_with([](const TopoDS_Shape &) { return TopoDS_Shape(); }), false, false},
    };
    for (const SolidCase &c : solids) {
        const bool valid = BRepCheck_Analyzer(c.solid, Standard_True).IsValid();
        const bool certain = kernel::polygon_faces_sound(c.solid);
        EXPECT_EQ(c.valid, valid) << c.name;
        EXPECT_EQ(c.certain, certain) << c.name;
        if (certain) {
            EXPECT_TRUE(valid) << c.name;
        }
    }
}

}  // namespace polygon_faces
