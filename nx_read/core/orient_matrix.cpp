// Orientation matrices of planes through three points (orient_matrix.h).
#include "nx_read/core/orient_matrix.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_quadric.h"
#include "geometry/entity_ops/plane_relations.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>

namespace {

// v / |v|; the plane was made, so no vector here is of length 0.
void unit(double v[3])
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int c = 0; c < 3; c++)
        v[c] /= l;
}

}  // namespace

int create_3pt_orient_matrix(const double p0[3], const double p1[3], const double p2[3], double out[9])
{
    plane *pl = nullptr;
    if (create_3pt_plane(p0, p1, p2, &pl) != 0 || pl == nullptr)
        return -1;
    if (g_run_log.progress_debug_enabled)
        print_plane(pl);
    double n[3] = {pl->a, pl->b, pl->c};
    double v[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    free_plane(&pl);
    unit(n);
    unit(v);
    double u[3];
    util_cross_vectors(v, n, u);
    for (int c = 0; c < 3; c++) {
        out[c] = u[c];
        out[3 + c] = v[c];
        out[6 + c] = n[c];
    }
    return 1;
}
