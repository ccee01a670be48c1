// The profile faces made and checked by Open CASCADE; see
// primitive_sketches_occt.h.
#include "bench/primitive_sketches_occt.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

// Builds n closed rectangular wires, fills each with a face and counts those the checker accepts,
// so a result below n tells the caller that some profile failed.
int occt_profile_faces(int n)
{
    int valid = 0;
    for (int i = 0; i < n; i++) {
        BRepBuilderAPI_MakePolygon polygon(gp_Pnt(0, 0, i), gp_Pnt(10, 0, i), gp_Pnt(10, 5, i), gp_Pnt(0, 5, i),
                                           Standard_True);
        BRepBuilderAPI_MakeFace face(polygon.Wire(), true);
        // IsDone comes first because Face() throws when no face was made.
        valid += face.IsDone() && BRepCheck_Analyzer(face.Face()).IsValid() ? 1 : 0;
    }
    return valid;
}
