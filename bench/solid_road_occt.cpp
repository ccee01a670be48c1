// Open CASCADE's peer of the solid road; see solid_road_occt.h.
#include "bench/solid_road_occt.h"

#include "bench/solid_road_data.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <gp_Circ.hxx>
#include <BRepTools.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <sstream>
#include <vector>

namespace {

// A face of a closed polygon of lines and arcs in the plane z = 0: each
// corner, and for an arc its centre (null for a line to the next corner).
TopoDS_Face profile(const std::vector<gp_Pnt> &corners, const std::vector<const gp_Pnt *> &centres)
{
    BRepBuilderAPI_MakeWire wire;
    for (size_t i = 0; i < corners.size(); i++) {
        const gp_Pnt &a = corners[i], &b = corners[(i + 1) % corners.size()];
        if (centres[i] == nullptr) {
            wire.Add(BRepBuilderAPI_MakeEdge(a, b).Edge());
        } else {
            gp_Circ c(gp_Ax2(*centres[i], gp_Dir(0, 0, 1)), a.Distance(*centres[i]));
            wire.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(c, a, b, Standard_True).Value()).Edge());
        }
    }
    return BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True).Face();
}

// The same solids as the store fixtures, in millimetres, each made the
// direct way: primitives, a prism of a profile, a revolved profile.
TopoDS_Shape make_kind(int k)
{
    const gp_Ax1 z(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
    switch (k) {
    case 0:
        return BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 10, 20, 30).Shape();
    case 1:
        return BRepPrimAPI_MakeCylinder(1.5, 2).Shape();
    case 2:
        // The B-spline top has no primitive: the block of its size.
        return BRepPrimAPI_MakeBox(2, 3, 4).Shape();
    case 3: {
        static const gp_Pnt centre(8, 8, 0);
        const std::vector<gp_Pnt> c = {gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 8, 0), gp_Pnt(8, 10, 0),
                                       gp_Pnt(0, 10, 0)};
        return BRepPrimAPI_MakePrism(profile(c, {nullptr, nullptr, &centre, nullptr, nullptr}), gp_Vec(0, 0, 10))
            .Shape();
    }
    case 4: {
        // The stepped profile in the plane y = 0, turned about z.
        BRepBuilderAPI_MakePolygon p(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 0, 5), gp_Pnt(6, 0, 5), true);
        p.Add(gp_Pnt(6, 0, 13));
        p.Add(gp_Pnt(0, 0, 13));
        p.Close();
        return BRepPrimAPI_MakeRevol(BRepBuilderAPI_MakeFace(p.Wire(), Standard_True).Face(), z).Shape();
    }
    case 5:
        return BRepPrimAPI_MakeCylinder(2, 5).Shape();
    default:
        return BRepPrimAPI_MakeCylinder(3, 10).Shape();
    }
}

}  // namespace

int solid_road_occt(int n, long *faces)
{
    int count = 0, valid = 0;
    solid_road_kinds(&count);
    *faces = 0;
    for (int i = 0; i < n; i++) {
        TopoDS_Shape s = make_kind(i % count);
        BRepCheck_Analyzer check(s);
        valid += check.IsValid() ? 1 : 0;
        std::ostringstream text;
        BRepTools::Write(s, text);
        TopTools_IndexedMapOfShape f;
        TopExp::MapShapes(s, TopAbs_FACE, f);
        *faces += f.Extent();
    }
    return valid;
}
