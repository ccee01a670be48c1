// Open CASCADE peer of the face facetting benchmark.
#include "bench/facet_occt.h"

#include "platform/os/math_constants.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeCircle.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Poly_Triangulation.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

// Builds one of five small test faces with Open CASCADE, meshes it and measures how far the mesh
// strays from the surface. The struct is an opaque handle that keeps the face between calls, and
// the mesher stores its triangles in that same face. The deviation is therefore measured on
// whatever mesh the last meshing call left there, so a face has to be made, then meshed, then
// measured. The caller owns the handle and gives it back to free_occt_bench_face.
struct occt_bench_face {
    TopoDS_Face face;
};

namespace {
// The twisted bilinear patch of the B-spline face kind.
// GCC 12 takes Open CASCADE's 2D array, inlined, for an array of its rows
// and warns of an index past them that is none; the warning is silenced
// here only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
Handle(Geom_BezierSurface) twisted_patch()
{
    // Indices start at 1, the first along u and the second along v. The first three corners set
    // lie on z = x/10 + y/4, which would put the fourth at z = 3.35; its z of -1 gives the twist.
    TColgp_Array2OfPnt poles(1, 2, 1, 2);
    poles.SetValue(1, 1, gp_Pnt(0, 0, 0));
    poles.SetValue(2, 1, gp_Pnt(10, 0, 1));
    poles.SetValue(1, 2, gp_Pnt(0, 8, 2));
    poles.SetValue(2, 2, gp_Pnt(11, 9, -1));
    return new Geom_BezierSurface(poles);
}
#pragma GCC diagnostic pop
}  // namespace

occt_bench_face *make_occt_bench_face(int kind)
{
    const gp_Ax3 axes(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
    auto *f = new occt_bench_face;
    switch (kind) {
    case 0: {
        const TopoDS_Wire outer = BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0),
                                                             gp_Pnt(0, 10, 0), Standard_True)
                                      .Wire();
        BRepBuilderAPI_MakeFace made(gp_Pln(axes), outer);
        gp_Circ c(gp_Ax2(gp_Pnt(5, 5, 0), gp_Dir(0, 0, 1)), 2.0);
        TopoDS_Wire hole = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c).Edge()).Wire();
        // The circle runs counter-clockwise about z like the square around it; reversed, it bounds
        // a hole, leaving an area of 100 - 4 pi, about 87.4.
        hole.Reverse();
        made.Add(hole);
        f->face = made.Face();
        break;
    }
    case 1:
        f->face = BRepBuilderAPI_MakeFace(new Geom_CylindricalSurface(axes, 5.0), 0, QX_PI / 2, 0, 4, 1e-7).Face();
        break;
    case 2:
        // The radius is 0 at v = 0, the apex. The range of v from 2 to 5 stays clear of it, with
        // radii from 2 sin 0.3 = 0.59 to 5 sin 0.3 = 1.48.
        f->face = BRepBuilderAPI_MakeFace(new Geom_ConicalSurface(axes, 0.3, 0.0), 0, QX_PI / 2, 2, 5, 1e-7).Face();
        break;
    case 3:
        f->face = BRepBuilderAPI_MakeFace(new Geom_ToroidalSurface(axes, 10, 3), 0, QX_PI / 2, 0.3, 1.2, 1e-7).Face();
        break;
    default: {
        f->face = BRepBuilderAPI_MakeFace(twisted_patch(), 0.25, 0.75, 0.25, 0.75, 1e-7).Face();
        break;
    }
    }
    return f;
}

void free_occt_bench_face(occt_bench_face *f)
{
    delete f;
}

long occt_mesh_bench_face(occt_bench_face *f, double deflection)
{
    // Drops the triangles of the last call; the mesher may otherwise keep a mesh that already
    // meets the deflection, and a repeated run would time no meshing.
    BRepTools::Clean(f->face);
    BRepMesh_IncrementalMesh mesh(f->face, deflection, Standard_False, 1.0, Standard_False);
    TopLoc_Location where;
    const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(f->face, where);
    return t.IsNull() ? 0 : long(t->NbTriangles());
}

double occt_bench_centroid_deviation(occt_bench_face *f)
{
    TopLoc_Location where;
    const Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(f->face, where);
    // A face without a mesh gives -1, which no real distance can be, while 0 means an exact fit.
    if (t.IsNull())
        return -1;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(f->face, u0, u1, v0, v1);
    GeomAPI_ProjectPointOnSurf project;
    // The projection is held to the face's own parameter box, so a centroid is not matched to a
    // part of the surface outside it.
    project.Init(BRep_Tool::Surface(f->face), u0, u1, v0, v1, 1e-10);
    double worst = 0;
    for (int k = 1; k <= t->NbTriangles(); k++) {
        int a, b, c;
        t->Triangle(k).Get(a, b, c);
        const gp_Pnt g((t->Node(a).XYZ() + t->Node(b).XYZ() + t->Node(c).XYZ()) / 3.0);
        project.Perform(g);
        if (project.NbPoints() > 0)
            worst = std::max(worst, project.LowerDistance());
    }
    return worst;
}
