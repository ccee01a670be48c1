// Period alignment of face curve lists; see face_period_alignment.h.
#include "brep/check/face_period_alignment.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/shared_types.h"
#include "geometry/entity_ops/surface_trims.h"
#include "gco/records/pcurve_cache.h"

#include <algorithm>
#include <cmath>

namespace {

double curve_end_coord(const pcurve *c, bool end, int coord)
{
    const double *q = c->points + (size_t)(end ? c->npoints - 1 : 0) * GCO_POLE_SIZE;
    return q[coord] + c->origin[coord];
}

void shift_curve(pcurve *c, int coord, double by)
{
    c->origin[coord] += by;
    free_pcurve_cache(&c->cache);
}

// Pass 1 in one closed direction for one loop.
void join_loop_curves(face *f, int first, int n, int coord, double lo, double hi)
{
    const double R = std::max(hi - lo, 1e-9);
    const double T = hi - lo < 1e-4 ? 1e-5 : 0.1 * R;
    const pcurve *prev = f->edgecurve[first + n - 1];
    for (int j = 0; j < n; j++) {
        pcurve *c = f->edgecurve[first + j];
        const double H = curve_end_coord(prev, true, coord);
        const double A = curve_end_coord(c, false, coord);
        const double d = H - A, g = std::fabs(d);
        const double m = g > 1.5 * R ? std::trunc((0.1 * R + g) / R) : 1.0;
        bool keep = false;
        if (j == 0) {
            // The loop's first curve keeps a start that lies on a box limit.
            keep = (std::fabs(A - lo) < T && std::fabs(A - lo) < std::fabs(H - lo)) ||
                   (std::fabs(A - hi) < T && std::fabs(A - hi) < std::fabs(H - hi));
        }
        if (std::fabs(g - m * R) < T && !keep)
            shift_curve(c, coord, d);
        prev = c;
    }
}

// Passes 2 and 3: 1 when the loop lies below the box, 3 above, 0 over it
// or undecided.
int loop_box_verdict(const face *f, int first, int n, int coord, double lo, double hi)
{
    const double h = 0.001 * std::max(hi - lo, 1e-9);
    int verdict = 0;
    for (int j = 0; j < n; j++) {
        const pcurve *c = f->edgecurve[first + j];
        const double s = curve_end_coord(c, false, coord), e = curve_end_coord(c, true, coord);
        const double vals[3] = {s, e, 0.5 * (s + e)};
        for (double x : vals)
            if (x > lo + h && x < hi - h)
                return 0;
        verdict = 0;
        for (double x : vals) {
            if (x > hi + h) {
                verdict = 3;
                break;
            }
            if (x < lo - h) {
                verdict = 1;
                break;
            }
        }
    }
    return verdict;
}

}  // namespace

int align_face_curvelist_periods(face *f, gco_data *entries)
{
    if (!f || !f->edgecurve || !f->nedges || !f->edgeptr)
        return 0;
    int closed[2] = {0, 0};
    double box[4] = {0, 0, 1, 1};
    if (check_gco_surface_closed(entries, f->surfid, &closed[0], &closed[1], box) != 0 ||
        (closed[0] != 1 && closed[1] != 1))
        return 0;
    for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
        const int n = f->nedges[d];
        bool complete = n > 0 && f->edgeptr[first] >= 0;
        for (int j = 0; j < n && complete; j++)
            complete = f->edgecurve[first + j] && f->edgecurve[first + j]->npoints > 0;
        if (!complete)
            continue;
        for (int c = 0; c < 2; c++)
            if (closed[c] == 1)
                join_loop_curves(f, first, n, c, box[c], box[c + 2]);
    }
    for (int c = 0; c < 2; c++) {
        if (closed[c] != 1)
            continue;
        const double R = std::max(box[c + 2] - box[c], 1e-9);
        for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
            const int n = f->nedges[d];
            bool complete = n > 0 && f->edgeptr[first] >= 0;
            for (int j = 0; j < n && complete; j++)
                complete = f->edgecurve[first + j] != nullptr;
            if (!complete)
                continue;
            const int verdict = loop_box_verdict(f, first, n, c, box[c], box[c + 2]);
            if (verdict == 0)
                break;
            for (int j = 0; j < n; j++)
                if (f->edgeptr[first + j] >= 0)
                    shift_curve(f->edgecurve[first + j], c, verdict == 1 ? R : -R);
        }
    }
    return 0;
}
