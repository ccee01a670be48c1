// The pair test of two chained curves: end gaps, free ends, crossing.
#include "nx_read/features/curve_pair_ends.h"

#include "frame/log/run_log.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/curve_intersections.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

double distance3(const double *a, const double *b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

int find_curves_intersection(gco_data *entries, int id_a, int id_b, int pos_a, int pos_b, bool b_last,
                             double connect_tol, double intersect_tol, curve_pair_ends *out)
{
    double ea[6], eb[6];
    if (get_curve_end_points(entries, id_a, ea) != 0 || get_curve_end_points(entries, id_b, eb) != 0)
        return -1;
    const double *as = ea, *ae = ea + 3, *bs = eb, *be = eb + 3;
    out->gaps[0] = distance3(as, bs);
    out->gaps[1] = distance3(as, be);
    out->gaps[2] = distance3(ae, bs);
    out->gaps[3] = distance3(ae, be);
    out->smallest = 1e20;
    out->at = 0;
    for (int k = 0; k < 4; k++)
        if (out->gaps[k] < out->smallest)
            out->smallest = out->gaps[k], out->at = k;
    if (out->smallest > connect_tol) {
        int count = 0;
        double *p1 = nullptr, *p2 = nullptr;
        int status = intersect_curves(entries[id_a].entity, entries[id_a].header->entity_type, entries[id_b].entity,
                                      entries[id_b].header->entity_type, intersect_tol, &count, &p1, &p2);
        for (int i = 0; status == 0 && i < count && g_run_log.progress_debug_enabled; i++)
            progress_info("<INFO> - Curves intersect %d, params %f %f\n", i + 1, p1[i], p2[i]);
        std::free(p1);
        std::free(p2);
        if (status == 0 && count > 0)
            return -1;
        if (status != 0 && g_run_log.progress_debug_enabled)
            progress_info("<INFO> - curves %d and %d are not connected/intersected\n", pos_a, pos_b);
    }
    if (pos_a == 0)
        std::memcpy(out->free_a, out->at <= 1 ? ae : as, 3 * sizeof(double));
    if (b_last)
        std::memcpy(out->free_b, (out->at == 1 || out->at == 3) ? bs : be, 3 * sizeof(double));
    return 0;
}
