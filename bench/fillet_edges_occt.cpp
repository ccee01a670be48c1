// The Open CASCADE peer of the fillet edge search: the blocks as one
// compound, and for each pick the edge its two faces share, through the
// edge-to-face map (built once, as the search keeps its faces per step).
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pnt.hxx>

int occt_shared_edges(int blocks, int picks)
{
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (int b = 0; b < blocks; ++b)
        builder.Add(all, BRepPrimAPI_MakeBox(gp_Pnt(30.0 * (b % 20), 30.0 * (b / 20), 0), 20, 20, 10).Shape());
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    TopExp::MapShapesAndAncestors(all, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(all, TopAbs_FACE, faces);
    int found = 0;
    for (int k = 0; k < picks; ++k) {
        // The -x and -y faces of block k + 1 (faces 1 and 3 of each box).
        const TopoDS_Shape &a = faces(6 * (k + 1) + 1), &c = faces(6 * (k + 1) + 3);
        for (int e = 1; e <= edge_faces.Extent(); ++e) {
            const TopTools_ListOfShape &l = edge_faces(e);
            bool has_a = false, has_c = false;
            for (const TopoDS_Shape &f : l) {
                has_a = has_a || f.IsSame(a);
                has_c = has_c || f.IsSame(c);
            }
            if (has_a && has_c) {
                ++found;
                break;
            }
        }
    }
    return found;
}
