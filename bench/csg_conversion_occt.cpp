// Open CASCADE's peer of the CSG conversion bench; see csg_conversion_occt.h.
#include "bench/csg_conversion_occt.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>

int csg_conversion_occt(int n)
{
    int valid = 0;
    for (int i = 0; i < n; ++i) {
        const double x0 = 50.0 * i;
        const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(x0, 0, 0), 10, 20, 30).Shape();
        // Runs from z = -1 to 31, past the block by 1 at both ends, so neither cap lies in a block
        // face.
        const TopoDS_Shape through =
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x0 + 5, 5, -1), gp_Dir(0, 0, 1)), 3, 32).Shape();
        // Enters from the top: z 20 to 31 leaves a hole 10 deep. It spans y 12 to 16, clear of the
        // first hole's 2 to 8.
        const TopoDS_Shape blind =
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x0 + 5, 14, 20), gp_Dir(0, 0, 1)), 2, 11).Shape();
        const TopoDS_Shape holed = BRepAlgoAPI_Cut(block, through).Shape();
        const TopoDS_Shape result = BRepAlgoAPI_Cut(holed, blind).Shape();
        valid += BRepCheck_Analyzer(result).IsValid() ? 1 : 0;
    }
    return valid;
}
