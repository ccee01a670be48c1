// The sign of the volume a closed shape bounds (the inside-out test of a
// solid), judged against the library's adaptive volume integration: curved,
// free-form, thin, tiny and huge solids, each also turned inside out.
#include "platform/kernel_store/kernel_occt.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Trsf.hxx>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SignCase {
    std::string name;
    TopoDS_Shape shape;
};

// The adaptive volume's sign: the judge, computed apart from the sign asked.
int adaptive_sign(const TopoDS_Shape &shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, 1e-9);
    return props.Mass() > 0 ? 1 : props.Mass() < 0 ? -1 : 0;
}

// Every face of a shape made a B-spline, as a body received from another
// system carries its spheres and tori.
TopoDS_Shape as_b_splines(const TopoDS_Shape &shape)
{
    BRepBuilderAPI_NurbsConvert convert(shape);
    return convert.Shape();
}

TopoDS_Shape scaled_copy(const TopoDS_Shape &shape, double factor, const gp_Vec &moved)
{
    gp_Trsf scale, move;
    scale.SetScale(gp_Pnt(0.3, -0.7, 1.1), factor);
    move.SetTranslation(moved);
    return BRepBuilderAPI_Transform(shape, move * scale, true).Shape();
}

std::vector<SignCase> sign_solids()
{
    // Metres, the kernel's unit.
    std::vector<SignCase> base = {
        {"sphere", BRepPrimAPI_MakeSphere(0.005).Shape()},
        {"torus", BRepPrimAPI_MakeTorus(0.01, 0.002).Shape()},
        {"thin torus", BRepPrimAPI_MakeTorus(0.01, 1e-6).Shape()},
        {"cone", BRepPrimAPI_MakeCone(0.005, 0, 0.01).Shape()},
        {"cylinder", BRepPrimAPI_MakeCylinder(0.005, 0.01).Shape()},
        {"half sphere", BRepPrimAPI_MakeSphere(0.005, M_PI).Shape()},
        // A plate 1e-6 m thick (the least the box maker takes), far from the
        // origin.
        {"plate", BRepPrimAPI_MakeBox(gp_Pnt(0.1, 0.1, 0.1), 0.01, 0.01, 1e-6).Shape()},
    };
    std::vector<SignCase> all = base;
    for (const SignCase &c : base)
        all.push_back({c.name + " as B-splines", as_b_splines(c.shape)});
    const size_t made = all.size();
    for (size_t i = 0; i < made; i++) {
        all.push_back({all[i].name + ", tiny", scaled_copy(all[i].shape, 1e-4, gp_Vec(1, 0, 0))});
        all.push_back({all[i].name + ", huge", scaled_copy(all[i].shape, 1e4, gp_Vec(0, 0, -100))});
    }
    return all;
}

TEST(VolumeSign, CurvedFreeFormThinTinyAndHugeSolidsEachWayOut)
{
    int inside_out = 0;
    for (const SignCase &c : sign_solids()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(1, adaptive_sign(c.shape));
        EXPECT_EQ(1, kernel::closed_volume_sign(c.shape));
        TopoDS_Shape turned = c.shape.Reversed();
        ASSERT_EQ(-1, adaptive_sign(turned));
        EXPECT_EQ(-1, kernel::closed_volume_sign(turned));
        inside_out++;
    }
    EXPECT_EQ(42, inside_out);
}

// The quick integration alone, which signs a body's shells before the
// library's rule is tried: where it gives a sign it is the judge's, and it
// settles the free-form shells a received body carries, each way out.
TEST(VolumeSign, TheQuickIntegrationIsRightWhereItSettlesAndSettlesFreeFormShells)
{
    int settled = 0;
    for (const SignCase &c : sign_solids()) {
        SCOPED_TRACE(c.name);
        const int quick = kernel::quick_volume_sign(c.shape), turned = kernel::quick_volume_sign(c.shape.Reversed());
        if (quick != 0) {
            EXPECT_EQ(1, quick);
        }
        if (turned != 0) {
            EXPECT_EQ(-1, turned);
        }
        EXPECT_EQ(quick != 0, turned != 0);
        const bool free_form =
            c.name.find("as B-splines") != std::string::npos && c.name.find("thin") == std::string::npos;
        if (free_form) {
            EXPECT_NE(0, quick);
        }
        settled += quick != 0;
    }
    EXPECT_GE(settled, 18);  // the six free-form solids, tiny and huge
    EXPECT_EQ(0, kernel::quick_volume_sign(TopoDS_Shape()));
}

TEST(VolumeSign, PlanesAreMeasuredExactly)
{
    // A box of 1e-6 m sides a kilometre out: no integration, no rounding.
    TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1000, 1000, 1000), 1e-6, 1e-6, 1e-6).Shape();
    EXPECT_EQ(1, kernel::closed_volume_sign(box));
    EXPECT_EQ(-1, kernel::closed_volume_sign(box.Reversed()));
}

// The shape's straight edges given two-pole degree-1 B-splines on the same
// range, as the sewing hands on a box's edges.
TopoDS_Shape with_segment_edges(const TopoDS_Shape &shape)
{
    TopoDS_Shape copy = BRepBuilderAPI_Copy(shape).Shape();
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(copy, TopAbs_EDGE, edges);
    BRep_Builder make;
    for (int i = 1; i <= edges.Extent(); i++) {
        const TopoDS_Edge &edge = TopoDS::Edge(edges(i));
        double t0 = 0, t1 = 0;
        Handle(Geom_Curve) line = BRep_Tool::Curve(edge, t0, t1);
        TColgp_Array1OfPnt poles(1, 2);
        poles(1) = line->Value(t0);
        poles(2) = line->Value(t1);
        TColStd_Array1OfReal knots(1, 2);
        knots(1) = t0;
        knots(2) = t1;
        TColStd_Array1OfInteger mults(1, 2);
        mults(1) = mults(2) = 2;
        make.UpdateEdge(edge, new Geom_BSplineCurve(poles, knots, mults, 1), BRep_Tool::Tolerance(edge));
        make.Range(edge, t0, t1, Standard_True);
    }
    return copy;
}

TEST(VolumeSign, PlanesBoundedBySegmentsAreMeasuredExactlyWhereTheSumSettles)
{
    const TopoDS_Shape box = with_segment_edges(BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 0.02, 0.03, 0.05).Shape());
    double volume = 0;
    ASSERT_TRUE(kernel::planar_shell_volume(box, &volume));
    EXPECT_NEAR(0.02 * 0.03 * 0.05, volume, 1e-15);
    EXPECT_EQ(1, kernel::closed_volume_sign(box));
    EXPECT_EQ(-1, kernel::closed_volume_sign(box.Reversed()));
    EXPECT_EQ(adaptive_sign(box), kernel::closed_volume_sign(box));
    // One face twice, facing both ways, bounds nothing: the sum cancels and
    // is not taken.
    TopExp_Explorer first(box, TopAbs_FACE);
    TopoDS_Shell flat;
    BRep_Builder make;
    make.MakeShell(flat);
    make.Add(flat, first.Current());
    make.Add(flat, first.Current().Reversed());
    EXPECT_FALSE(kernel::planar_shell_volume(flat, &volume));
}

TEST(VolumeSign, AShapeWithoutFacesHasNone)
{
    TopoDS_Shape nothing;
    EXPECT_EQ(0, kernel::closed_volume_sign(nothing));
}

}  // namespace
