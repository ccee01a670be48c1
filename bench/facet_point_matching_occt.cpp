// Open CASCADE node merging of the benchmark's points; see
// facet_point_matching_occt.h.
#include "bench/facet_point_matching_occt.h"

#include "platform/os/math_constants.h"

#include <Poly_MergeNodesTool.hxx>
#include <Poly_Triangulation.hxx>
#include <gp_XYZ.hxx>

#include <cmath>

// Hands the points three at a time as triangles to Open CASCADE's node merging tool and counts the
// nodes left; the angle limit of pi keeps differing normals from holding nodes apart.
int occt_merge_facet_nodes(const double *points, int n, double tol)
{
    Poly_MergeNodesTool tool(QX_PI, tol, n / 3);
    tool.SetMergeOpposite(true);
    tool.SetDropDegenerative(false);
    // One or two points left over after the last full triangle are not read.
    for (int i = 0; i + 2 < n; i += 3) {
        const double *p = points + 3 * i;
        const gp_XYZ tri[3] = {gp_XYZ(p[0], p[1], p[2]), gp_XYZ(p[3], p[4], p[5]), gp_XYZ(p[6], p[7], p[8])};
        tool.AddTriangle(tri);
    }
    Handle(Poly_Triangulation) result = tool.Result();
    return result.IsNull() ? 0 : result->NbNodes();
}
