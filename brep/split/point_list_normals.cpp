// Projection of point lists onto a surface, walking from neighbour to
// neighbour.
#include "brep/split/point_list_normals.h"

#include "geometry/entity_ops/surface_projection.h"

namespace {

// Point i from the (u, v) of neighbour j (j < 0: no start), then without a
// start when that fails.
int plm_project_from(const double *points, int i, int j, gco_data *entries, int s, double tol,
                     double *out9, double *uv)
{
    if (j >= 0) {
        uv[2 * i] = uv[2 * j];
        uv[2 * i + 1] = uv[2 * j + 1];
        if (project_point_to_gco_surface(points + 3 * i, entries, s, tol, 1, 1, out9 + 9 * i,
                                         uv + 2 * i) == 0)
            return 0;
    }
    return project_point_to_gco_surface(points + 3 * i, entries, s, tol, 0, 1, out9 + 9 * i,
                                        uv + 2 * i);
}

}  // namespace

int define_point_list_normals_mid(const double *points, int count, gco_data *entries, int s,
                                  double tol, double *out9, double *uv)
{
    if (!points || !out9 || !uv || count < 1)
        return -1;
    int i = 0;
    for (; i < count; i++)
        if (plm_project_from(points, i, i - 1, entries, s, tol, out9, uv) != 0)
            break;
    if (i == count)
        return 0;
    // A foot lost on the way (a seam, a pole): from the middle outwards.
    const int m = count / 2;
    if (plm_project_from(points, m, -1, entries, s, tol, out9, uv) != 0)
        return -1;
    for (i = m + 1; i < count; i++)
        if (plm_project_from(points, i, i - 1, entries, s, tol, out9, uv) != 0)
            return -1;
    for (i = m - 1; i >= 0; i--)
        if (plm_project_from(points, i, i + 1, entries, s, tol, out9, uv) != 0)
            return -1;
    return 0;
}
