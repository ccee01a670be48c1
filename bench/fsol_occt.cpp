// Open CASCADE peer of the facetted solid benchmark.
#include "bench/fsol_occt.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

long occt_mesh_bench_solid(int kind, double deflection)
{
    static TopoDS_Shape shapes[2] = {BRepPrimAPI_MakeCylinder(5.0, 10.0).Shape(), BRepPrimAPI_MakeSphere(5.0).Shape()};
    TopoDS_Shape &s = shapes[kind == 1 ? 1 : 0];
    BRepTools::Clean(s);
    BRepMesh_IncrementalMesh mesh(s, deflection, Standard_False, 1.0, Standard_False);
    long n = 0;
    for (TopExp_Explorer x(s, TopAbs_FACE); x.More(); x.Next()) {
        TopLoc_Location where;
        const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(TopoDS::Face(x.Current()), where);
        n += t.IsNull() ? 0 : long(t->NbTriangles());
    }
    return n;
}
