// Open CASCADE's sewing of planar polygon faces; see sew_solid_occt.h.
#include "bench/sew_solid_occt.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

// Each loop's corners, zero-based indices into pts, become a closed wire and then a face, and the
// sewing object collects these before Perform joins them. Shells are gathered in an indexed map,
// so one met twice counts once: six loops of a cube give 1.
int sew_squares_occt(const std::vector<std::array<double, 3>> &pts, const std::vector<std::vector<int>> &loops,
                     double tol)
{
    BRepBuilderAPI_Sewing sewing(tol);
    for (const auto &loop : loops) {
        BRepBuilderAPI_MakePolygon poly;
        for (int i : loop)
            poly.Add(gp_Pnt(pts[size_t(i)][0], pts[size_t(i)][1], pts[size_t(i)][2]));
        poly.Close();
        // Standard_True asks for a plane only, so a loop whose corners do not lie in one plane
        // yields no face instead of a curved one.
        sewing.Add(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face());
    }
    sewing.Perform();
    TopTools_IndexedMapOfShape shells;
    TopExp::MapShapes(sewing.SewedShape(), TopAbs_SHELL, shells);
    return shells.Extent();
}
