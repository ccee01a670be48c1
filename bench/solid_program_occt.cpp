// Open CASCADE's peer of the whole-program solid road; see
// solid_program_occt.h.
#include "bench/solid_program_occt.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <sstream>
#include <string>
#include <vector>

namespace {

const double kPitch = 30;  // mm between neighbouring solids, as the example

// The box 10 x 8 x 6 at x pierced along z by the hole of radius 2 about the
// middle of its bottom: the prism of its bottom face with the hole.
TopoDS_Shape holed_box(double x)
{
    BRepBuilderAPI_MakePolygon outline(gp_Pnt(x, 0, 0), gp_Pnt(x + 10, 0, 0), gp_Pnt(x + 10, 8, 0), gp_Pnt(x, 8, 0),
                                       Standard_True);
    BRepBuilderAPI_MakeFace face(outline.Wire(), Standard_True);
    gp_Circ hole(gp_Ax2(gp_Pnt(x + 5, 4, 0), gp_Dir(0, 0, -1)), 2);
    face.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(hole).Edge()).Wire());
    return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, 6)).Shape();
}

// Solid i of the kind, or a null shape for a word not known.
TopoDS_Shape make_solid(const std::string &kind, double x)
{
    const gp_Ax2 up(gp_Pnt(x, 0, 0), gp_Dir(0, 0, 1));
    if (kind == "box")
        return BRepPrimAPI_MakeBox(gp_Pnt(x, 0, 0), 2, 3, 4).Shape();
    if (kind == "cylinder")
        return BRepPrimAPI_MakeCylinder(up, 1.5, 2).Shape();
    if (kind == "cone")
        return BRepPrimAPI_MakeCone(up, 4, 2, 6).Shape();
    if (kind == "sphere")
        return BRepPrimAPI_MakeSphere(gp_Pnt(x, 0, 0), 5).Shape();
    if (kind == "torus")
        return BRepPrimAPI_MakeTorus(up, 6, 2).Shape();
    if (kind == "hole")
        return holed_box(x);
    // The B-spline top lies at the box's top: the block of its size.
    if (kind == "bspline")
        return BRepPrimAPI_MakeBox(gp_Pnt(x, 0, 0), 10, 8, 6).Shape();
    return TopoDS_Shape();
}

}  // namespace

int solid_program_occt(const char *kinds, int n, long *faces)
{
    std::vector<std::string> words;
    std::stringstream list(kinds);
    for (std::string w; std::getline(list, w, ',');)
        words.push_back(w);
    int valid = 0;
    long placed = 0;
    *faces = 0;
    for (const std::string &w : words)
        for (int i = 0; i < n; i++, placed++) {
            TopoDS_Shape s = make_solid(w, kPitch * double(placed));
            if (s.IsNull())
                return -1;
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
