// The Open CASCADE peer of the draft face search: the blocks as one
// compound, each face's bounding box made once (as the search keeps its
// extents per step), and for each pick the faces whose box overlaps the
// picked face's box widened by 0.01 mm and whose plane is the picked one.
#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <vector>

int occt_drafted_faces(int blocks, int picks)
{
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (int b = 0; b < blocks; ++b)
        builder.Add(all, BRepPrimAPI_MakeBox(gp_Pnt(30.0 * (b % 20), 30.0 * (b / 20), 0), 20, 20, 10).Shape());
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(all, TopAbs_FACE, faces);
    std::vector<Bnd_Box> boxes(size_t(faces.Extent()) + 1);
    for (int i = 1; i <= faces.Extent(); ++i)
        BRepBndLib::Add(faces(i), boxes[size_t(i)]);
    const double t = 0.01;  // mm: the compound is built in millimetres
    int found = 0;
    for (int k = 0; k < picks; ++k) {
        // The -x face of block k + 1 (face 1 of each box).
        const int picked = 6 * (k + 1) + 1;
        Bnd_Box b = boxes[size_t(picked)];
        b.Enlarge(t);
        const Handle(Geom_Plane) p = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(faces(picked))));
        for (int i = 1; i <= faces.Extent(); ++i) {
            if (b.IsOut(boxes[size_t(i)]))
                continue;
            const Handle(Geom_Plane) q = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(faces(i))));
            if (!p.IsNull() && !q.IsNull() && p->Pln().Axis().IsParallel(q->Pln().Axis(), 1e-9) &&
                p->Pln().Distance(q->Pln().Location()) < t)
                ++found;
        }
    }
    return found;
}
