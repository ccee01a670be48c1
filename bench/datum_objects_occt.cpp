// The datum vertices made by Open CASCADE; see datum_objects_occt.h.
#include "bench/datum_objects_occt.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

int occt_datum_vertices(int n)
{
    int made = 0;
    for (int i = 0; i < n; i++) {
        // The member view of dimension i: 20 views of 100 mm on a 5 x 4 grid.
        const int v = i % 20;
        gp_Trsf to_model, shift;
        to_model.SetScale(gp_Pnt(0, 0, 0), 2.0);
        shift.SetTranslation(gp_Vec(-(100.0 * (v % 5) + 50), -(100.0 * (v / 5) + 50), 0));
        to_model.Multiply(shift);
        for (double x : {20.0, 60.0}) {
            gp_Pnt foot(100.0 * (v % 5) + x, 100.0 * (v / 5) + 20, 0);
            BRepBuilderAPI_MakeVertex vertex(foot.Transformed(to_model));
            made += vertex.IsDone() ? 1 : 0;
        }
    }
    return made;
}
