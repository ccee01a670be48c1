// Open CASCADE's simple thick solids; see offset_primitive_occt.h.
#include "bench/offset_primitive_occt.h"

#include "platform/os/math_constants.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>

#include <cmath>

bool occt_thick_bicubic_face(const std::vector<double> &poles, int m, double thickness)
{
    const int n = (m - 1) / 3;
    TColgp_Array2OfPnt P(1, m, 1, m);
    for (int j = 0; j < m; j++)
        for (int i = 0; i < m; i++) {
            const double *p = &poles[4 * ((size_t)j * m + i)];
            P(i + 1, j + 1) = gp_Pnt(p[0], p[1], p[2]);
        }
    TColStd_Array1OfReal K(1, n + 1);
    TColStd_Array1OfInteger M(1, n + 1);
    for (int i = 0; i <= n; i++) {
        K(i + 1) = i;
        M(i + 1) = i == 0 || i == n ? 4 : 3;
    }
    Handle(Geom_BSplineSurface) s = new Geom_BSplineSurface(P, K, K, M, M, 3, 3);
    TopoDS_Face f = BRepBuilderAPI_MakeFace(s, 1e-7);
    BRepOffsetAPI_MakeThickSolid thick;
    thick.MakeThickSolidBySimple(f, thickness);
    return thick.IsDone() == Standard_True;
}

bool occt_thick_polygon_face(int segments, double r, double thickness)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (int k = 0; k < segments; k++) {
        const double a = 2 * QX_PI * k / segments;
        polygon.Add(gp_Pnt(r * std::cos(a), r * std::sin(a), 0));
    }
    polygon.Close();
    TopoDS_Face f = BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True);
    BRepOffsetAPI_MakeThickSolid thick;
    thick.MakeThickSolidBySimple(f, thickness);
    return thick.IsDone() == Standard_True;
}
