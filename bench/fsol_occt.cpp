// Open CASCADE peer of the facetted solid benchmark.
#include "bench/fsol_occt.h"

#include "tests/support/store/occt_mesh_triangles.h"

#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>

long occt_mesh_bench_solid(int kind, double deflection)
{
    static TopoDS_Shape shapes[2] = {BRepPrimAPI_MakeCylinder(5.0, 10.0).Shape(), BRepPrimAPI_MakeSphere(5.0).Shape()};
    TopoDS_Shape &s = shapes[kind == 1 ? 1 : 0];
    // The shapes are static and outlive the call, so the mesh left on them by an earlier
    // deflection is dropped before meshing, or it could be reused.
    BRepTools::Clean(s);
    return occt_mesh_triangles(s, deflection);
}
