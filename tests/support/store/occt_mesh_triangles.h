// Open CASCADE's mesh of a shape as the facetted solids are measured
// against it (only where Open CASCADE is installed).
#ifndef QX_TESTS_SUPPORT_OCCT_MESH_TRIANGLES_H
#define QX_TESTS_SUPPORT_OCCT_MESH_TRIANGLES_H

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

// Meshes the shape at the absolute linear deflection, one thread, its
// angular limit (1 rad) wide enough that the linear deflection alone
// decides: the triangle count over its faces.
inline long occt_mesh_triangles(TopoDS_Shape &shape, double deflection)
{
    BRepMesh_IncrementalMesh mesh(shape, deflection, Standard_False, 1.0, Standard_False);
    long n = 0;
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        TopLoc_Location where;
        const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(TopoDS::Face(x.Current()), where);
        n += t.IsNull() ? 0 : long(t->NbTriangles());
    }
    return n;
}

#endif
