// Open CASCADE peer of the ditto component benchmark (ditto_components_occt.h).
#include "bench/ditto_components_occt.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include <vector>

int occt_placed_instances(int details, int per_detail)
{
    // Per detail its box at scale 1 and at scale 2, as the two sub-parts:
    // a location places a shape rigidly, it does not scale it.
    std::vector<TopoDS_Shape> boxes;
    for (int d = 0; d < details; d++)
        for (double s : {1.0, 2.0}) {
            TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, d * s), s, 2 * s, 3 * s).Shape();
            if (!BRepCheck_Analyzer(box).IsValid())
                return 0;
            boxes.push_back(box);
        }
    BRep_Builder builder;
    TopoDS_Compound assembly;
    builder.MakeCompound(assembly);
    int placed = 0;
    for (int d = 0; d < details; d++)
        for (int k = 0; k < per_detail; k++) {
            gp_Trsf t;
            t.SetTranslation(gp_Vec(10.0 * k, 0, 0));
            builder.Add(assembly, boxes[size_t(2 * d + k % 2)].Moved(TopLoc_Location(t)));
            placed++;
        }
    int found = 0;
    for (TopExp_Explorer e(assembly, TopAbs_SOLID); e.More(); e.Next())
        found++;
    return found == placed ? placed : 0;
}
