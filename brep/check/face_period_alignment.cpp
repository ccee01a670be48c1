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

namespace {

// Control point k from the end (k 0 the last) or from the start of a u,v
// curve, one coordinate, origin added.
double pole_coord(const pcurve *c, int k, bool from_end, int coord)
{
    const int i = from_end ? c->npoints - 1 - k : k;
    const int at = std::max(0, std::min(c->npoints - 1, i));
    return c->points[(size_t)at * GCO_POLE_SIZE + coord] + c->origin[coord];
}

// One closed direction (coord 0 u, 1 v) of a curve following prev: the move
// that joins it, by the period R, at a pole of the other direction (whose
// collapse code is pole_code and box limits lo2, hi2) or by whole periods.
double joining_move(const pcurve *prev, const pcurve *c, bool both_edges, int coord, double R,
                    double T, int pole_code, double lo2, double hi2)
{
    const int other = 1 - coord;
    const double H = pole_coord(prev, 0, true, coord), A = pole_coord(c, 0, false, coord);
    const double Ho = pole_coord(prev, 0, true, other), Ao = pole_coord(c, 0, false, other);
    const double c2 = pole_coord(c, 1, false, coord), p2 = pole_coord(prev, 1, true, coord);
    // In u the low pole turns the loop forwards, in v backwards.
    const double sign = coord == 0 ? 1.0 : -1.0;
    if ((pole_code == 1 || pole_code == 3) && both_edges && std::fabs(Ao - lo2) < 0.01 &&
        std::fabs(Ho - lo2) < 0.01) {
        if (coord == 0 ? (H > A || (H == A && c2 <= p2)) : (H < A || (H == A && p2 <= c2)))
            return sign * R;
        return 0.0;
    }
    if ((pole_code == 2 || pole_code == 3) && both_edges && std::fabs(Ao - hi2) < 0.01 &&
        std::fabs(Ho - hi2) < 0.01) {
        if (coord == 0 ? (H < A || (H == A && c2 >= p2)) : (H > A || (H == A && p2 >= c2)))
            return -sign * R;
        return 0.0;
    }
    const double g = std::fabs(H - A);
    const double m = g > 1.5 * R ? std::trunc((0.1 * R + g) / R) : 1.0;
    if (std::fabs(g - m * R) < T)
        return H > A ? m * R : -m * R;
    return 0.0;
}

}  // namespace

int check_face_domain_degenerate(face *f, int d, int uclosed, int vclosed, int ucode, int vcode,
                                 const double box[4])
{
    if (!uclosed && !vclosed)
        return 0;
    if (!f || d < 0 || d >= f->ndom || !f->nedges || !f->edgeptr || !f->edgecurve)
        return -1;
    int first = 0;
    for (int k = 0; k < d; k++)
        first += f->nedges[k];
    const int n = f->nedges[d];
    if (n < 1)
        return -1;
    if (f->edgeptr[first] < 0)
        return ucode > 0 ? 2 : vcode > 0 ? 1 : 0;
    const double Ru = box[2] - box[0], Rv = box[3] - box[1];
    const double Tu = Ru < 1e-4 ? 1e-5 : 0.2 * Ru, Tv = Rv < 1e-4 ? 1e-5 : 0.2 * Rv;
    const pcurve *prev = f->edgecurve[first];
    if (!prev || !prev->points)
        return -1;
    int prev_id = f->edgeptr[first];
    const pcurve *last = prev;
    for (int j = 1; j < n; j++) {
        const int id = f->edgeptr[first + j];
        pcurve *c = f->edgecurve[first + j];
        if (id < 0 || !c || !c->points)
            continue;
        const bool edges = id > 0 && prev_id > 0;
        if (uclosed) {
            const double by = joining_move(prev, c, edges, 0, Ru, Tu, vcode, box[1], box[3]);
            if (by != 0.0)
                shift_curve(c, 0, by);
        }
        if (vclosed) {
            const double by = joining_move(prev, c, edges, 1, Rv, Tv, ucode, box[0], box[2]);
            if (by != 0.0)
                shift_curve(c, 1, by);
        }
        prev = c;
        prev_id = id;
        last = c;
    }
    const pcurve *c0 = f->edgecurve[first];
    if (uclosed && std::fabs(std::fabs(curve_end_coord(c0, false, 0) - curve_end_coord(last, true, 0)) - Ru) < Tu)
        return 1;
    if (vclosed && std::fabs(std::fabs(curve_end_coord(c0, false, 1) - curve_end_coord(last, true, 1)) - Rv) < Tv)
        return 2;
    return 0;
}
