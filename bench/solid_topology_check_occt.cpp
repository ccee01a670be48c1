// The prism made and checked by Open CASCADE.
#include "bench/solid_topology_check_occt.h"

#include "platform/os/math_constants.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>

// Keeps the built solid between calls, so the check can be repeated without making the prism
// again.
struct occt_prism {
    TopoDS_Shape shape;
};

occt_prism *make_occt_prism(int n)
{
    BRepBuilderAPI_MakePolygon polygon;
    // Corner n would repeat corner 0, so k stops at n - 1 and Close adds the last edge; n = 4
    // gives 0, 90, 180 and 270 degrees.
    for (int k = 0; k < n; k++) {
        const double t = 2 * QX_PI * k / n;
        polygon.Add(gp_Pnt(50 * std::cos(t), 50 * std::sin(t), 0));
    }
    polygon.Close();
    BRepBuilderAPI_MakeFace face(polygon.Wire(), true);
    BRepPrimAPI_MakePrism prism(face.Face(), gp_Vec(0, 0, 10));
    return new occt_prism{prism.Shape()};
}

int check_occt_prism(occt_prism *p)
{
    // The constructor does the checking, so each call repeats it in full.
    BRepCheck_Analyzer analyzer(p->shape);
    return analyzer.IsValid() ? 1 : 0;
}

void free_occt_prism(occt_prism *p)
{
    delete p;
}
