// The n-gon prism made and checked by Open CASCADE; see sweep_prism_occt.h.
#include "bench/sweep_prism_occt.h"

#include "platform/os/math_constants.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>

// Corners lie at equal angles from the x axis: n = 4 and R = 50 give (50, 0), (0, 50), (-50, 0)
// and (0, -50).
int occt_ngon_prism(int n, double R, double h)
{
    const double step = QX_TWO_PI / n;
    BRepBuilderAPI_MakePolygon polygon;
    for (int k = 0; k < n; k++)
        polygon.Add(gp_Pnt(R * std::cos(k * step), R * std::sin(k * step), 0));
    // Adds the edge from the last corner back to the first; without it the wire would be open and
    // bound no face.
    polygon.Close();
    BRepBuilderAPI_MakeFace face(polygon.Wire(), true);
    BRepPrimAPI_MakePrism prism(face.Face(), gp_Vec(0, 0, h));
    return BRepCheck_Analyzer(prism.Shape()).IsValid() ? 1 : 0;
}
