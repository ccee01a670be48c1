// The exact volume of shells of planes and straight edges, which signs a
// body's shells without integrating them, against Open CASCADE's volume
// integration and the closed forms (lengths in metres, volumes in m3).
#include "platform/kernel_store/kernel_occt.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TopoDS_Shape first_shell(const TopoDS_Shape &solid)
{
    TopExp_Explorer x(solid, TopAbs_SHELL);
    return x.More() ? x.Current() : TopoDS_Shape();
}

double integrated(const TopoDS_Shape &shell)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shell, props);
    return props.Mass();
}

// An L-shaped plate 0.3 m thick with a square hole through its long arm:
// caps whose faces hold an inner loop, a concave outline.
TopoDS_Shape holed_l_prism(const gp_Vec &at)
{
    BRepBuilderAPI_MakePolygon outline;
    for (const gp_Pnt &p :
         {gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(4, 1, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, 3, 0), gp_Pnt(0, 3, 0)})
        outline.Add(p.Translated(at));
    outline.Close();
    BRepBuilderAPI_MakePolygon hole;
    for (const gp_Pnt &p : {gp_Pnt(2, 0.25, 0), gp_Pnt(2, 0.75, 0), gp_Pnt(2.5, 0.75, 0), gp_Pnt(2.5, 0.25, 0)})
        hole.Add(p.Translated(at));
    hole.Close();
    BRepBuilderAPI_MakeFace face(outline.Wire(), true);
    face.Add(hole.Wire());
    return first_shell(BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, 0.3)).Shape());
}

TEST(PlanarShellVolume, MatchesTheIntegrationOnBoxesPlatesAndVoids)
{
    struct Case {
        std::string name;
        TopoDS_Shape shell;
        double volume;
    };
    gp_Trsf turned;
    turned.SetRotation(gp_Ax1(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 0.5)), 0.7);
    TopoDS_Shape box = first_shell(BRepPrimAPI_MakeBox(gp_Pnt(-1, 2, 0.5), 2, 3, 4).Shape());
    const double plate = 0.3 * (4 * 1 + 1 * 2 - 0.5 * 0.5);
    std::vector<Case> cases = {
        {"box", box, 24},
        // Faces looking into what they bound: a void's shell.
        {"box turned inside out", box.Reversed(), -24},
        // Placed by a location of its own, far from the origin.
        {"located box", box.Moved(TopLoc_Location(turned)), 24},
        {"holed L plate", holed_l_prism(gp_Vec(0, 0, 0)), plate},
        {"holed L plate 10 km off", holed_l_prism(gp_Vec(1e4, -2e4, 5e3)), plate},
        {"tiny box", first_shell(BRepPrimAPI_MakeBox(gp_Pnt(3e-3, 0, 0), 1e-6, 2e-6, 3e-6).Shape()), 6e-18},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double v = 0;
        ASSERT_TRUE(kernel::planar_shell_volume(c.shell, &v));
        EXPECT_NEAR(c.volume, v, 1e-12 * std::fabs(c.volume));
        EXPECT_NEAR(integrated(c.shell), v, 1e-9 * std::fabs(c.volume));
    }
}

TEST(PlanarShellVolume, RefusesCurvedFacesAndEdges)
{
    double v = -1;
    EXPECT_FALSE(kernel::planar_shell_volume(first_shell(BRepPrimAPI_MakeCylinder(1, 2).Shape()), &v));
    EXPECT_EQ(-1, v);
    EXPECT_FALSE(kernel::planar_shell_volume(TopoDS_Shape(), &v));
}

}  // namespace
