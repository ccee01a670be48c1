// Period alignment of face curve lists; see face_period_alignment.h.
#include "brep/check/face_period_alignment.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/store/shared_types.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/surface_closure.h"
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

// Control point k from the end (k 0 the last) or from the start of a u,v
// curve, one coordinate, origin added.
double pole_coord(const pcurve *c, int k, bool from_end, int coord)
{
    const int i = from_end ? c->npoints - 1 - k : k;
    const int at = std::max(0, std::min(c->npoints - 1, i));
    return c->points[(size_t)at * GCO_POLE_SIZE + coord] + c->origin[coord];
}

struct align_surface {
    int closed[2];  // u, v
    int code[2];    // collapse codes of u and v
    double box[4];  // u min, v min, u max, v max
    double R[2], T[2];
};

// The two curves meet at the pole of side `high` of the other direction
// (code bit 1 low, 2 high), both ends within 0.01 of it.
bool meet_at_pole(const align_surface &s, int coord, bool high, double Ao, double Ho)
{
    const int other = 1 - coord;
    const int code = s.code[other];
    const double side = s.box[other + (high ? 2 : 0)];
    return (code & (high ? 2 : 1)) && std::fabs(Ao - side) < 0.01 && std::fabs(Ho - side) < 0.01;
}

// Pass 1 for one closed direction (coord) of curve C following prev: the
// whole-period join with its pole and first-curve exceptions, or the move
// across a pole by less than a period. 1 when a pole move was undone.
int join_one_direction(const align_surface &s, int coord, pcurve *prev, pcurve *c, bool edges, bool first_curve,
                       const double A[2])
{
    const int other = 1 - coord;
    const double R = s.R[coord], T = s.T[coord], lo = s.box[coord], hi = s.box[coord + 2];
    const double H = pole_coord(prev, 0, true, coord), Ho = pole_coord(prev, 0, true, other);
    const double Ao = pole_coord(c, 0, false, other);
    const double p2o = pole_coord(prev, 1, true, other), c2o = pole_coord(c, 1, false, other);
    // Towards the other direction's low side: prev arrives downward and C
    // leaves upward; at the high side the other way round.
    const bool down_up = Ho < p2o && Ao<c2o, up_down = Ho> p2o && Ao > c2o;
    const double d = H - A[coord], g = std::fabs(d);
    const double m = g > 1.5 * R ? std::trunc((0.1 * R + g) / R) : 1.0;
    if (std::fabs(g - m * R) < T) {
        shift_curve(c, coord, d);
        const double c2 = pole_coord(c, 1, false, coord), p2 = pole_coord(prev, 1, true, coord);
        // In u a loop turning at the low v pole keeps C's leaving side at or
        // beyond prev's; in v the comparison runs the other way.
        if (edges && meet_at_pole(s, coord, false, Ao, Ho)) {
            if (down_up && (coord == 0 ? c2 <= p2 : p2 <= c2)) {
                shift_curve(c, coord, -d);
                return 1;
            }
        } else if (edges && meet_at_pole(s, coord, true, Ao, Ho)) {
            if (up_down && (coord == 0 ? c2 >= p2 : p2 >= c2)) {
                shift_curve(c, coord, -d);
                return 1;
            }
        } else if (first_curve) {
            const double a = A[coord];
            if ((std::fabs(a - lo) < T && std::fabs(a - lo) < std::fabs(H - lo)) ||
                (std::fabs(a - hi) < T && std::fabs(a - hi) < std::fabs(H - hi)))
                shift_curve(c, coord, -d);
        }
        return 0;
    }
    if (!(g > 0.001) || s.code[other] == 0 || !edges)
        return 0;
    const double f = (A[coord] - H) / R;
    const bool at_low = meet_at_pole(s, coord, false, Ao, Ho) && down_up;
    const bool at_high = meet_at_pole(s, coord, true, Ao, Ho) && up_down;
    // u: the low v pole first; v: the high u pole first. At the pole that
    // turns the loop forwards C starts above H by less than a period, at
    // the other below it.
    const bool forward_first = coord == 0 ? at_low : at_high;
    const bool backward = coord == 0 ? at_high : at_low;
    if (forward_first)
        shift_curve(c, coord, H > A[coord] ? std::trunc(d / R + 1.0) * R : -std::trunc(f) * R);
    else if (backward)
        shift_curve(c, coord, H < A[coord] ? -std::trunc(f + 1.0) * R : std::trunc(d / R) * R);
    return 0;
}

// Turns a domain n places to the left: the entry at n becomes the first.
void rotate_domain(face *f, int first, int count, int n)
{
    std::rotate(f->edgeptr + first, f->edgeptr + first + n, f->edgeptr + first + count);
    std::rotate(f->direction + first, f->direction + first + n, f->direction + first + count);
    std::rotate(f->edgecurve + first, f->edgecurve + first + n, f->edgecurve + first + count);
}

void join_domain_curves(face *f, int first, int n, const align_surface &s)
{
    pcurve *prev = f->edgecurve[first + n - 1];
    int prev_id = f->edgeptr[first + n - 1];
    int undone = 0, at = -1;
    for (int j = 0; j < n; j++) {
        pcurve *c = f->edgecurve[first + j];
        const int id = f->edgeptr[first + j];
        const bool edges = id > 0 && prev_id > 0;
        const double A[2] = {curve_end_coord(c, false, 0), curve_end_coord(c, false, 1)};
        for (int coord = 0; coord < 2; coord++)
            if (s.closed[coord] == 1 && join_one_direction(s, coord, prev, c, edges, j == 0, A)) {
                undone++;
                at = j;
            }
        prev = c;
        prev_id = id;
    }
    if (undone == 1 && at > 0)
        rotate_domain(f, first, n, at);
}

// Passes 2 and 3: -1 when the loop lies over the box, 1 when it lies below
// it, 3 above, 0 undecided.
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
                return -1;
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

bool domain_has_curves(const face *f, int first, int n)
{
    if (n < 1 || f->edgeptr[first] < 0)
        return false;
    for (int j = 0; j < n; j++)
        if (!f->edgecurve[first + j] || f->edgecurve[first + j]->npoints < 1 || !f->edgecurve[first + j]->points)
            return false;
    return true;
}

}  // namespace

int align_face_curvelist_periods(face *f, gco_data *entries)
{
    if (!f || !f->edgecurve || !f->nedges || !f->edgeptr || !f->direction)
        return 0;
    align_surface s{};
    s.box[0] = s.box[1] = 0.0;
    s.box[2] = s.box[3] = 1.0;
    if (check_gco_surface_closed(entries, f->surfid, &s.closed[0], &s.closed[1], s.box) != 0 ||
        (s.closed[0] != 1 && s.closed[1] != 1))
        return 0;
    double dbox[4] = {s.box[0], s.box[1], s.box[2], s.box[3]};
    check_gco_surface_degenerate(entries, f->surfid, &s.code[0], &s.code[1], dbox);
    for (int c = 0; c < 2; c++) {
        const double width = s.box[c + 2] - s.box[c];
        s.R[c] = std::max(width, 1e-9);
        s.T[c] = width < 1e-4 ? 1e-5 : 0.1 * s.R[c];
    }
    for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++)
        if (domain_has_curves(f, first, f->nedges[d]))
            join_domain_curves(f, first, f->nedges[d], s);
    for (int c = 0; c < 2; c++) {
        if (s.closed[c] != 1)
            continue;
        for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
            const int n = f->nedges[d];
            if (!domain_has_curves(f, first, n))
                continue;
            const int verdict = loop_box_verdict(f, first, n, c, s.box[c], s.box[c + 2]);
            if (verdict < 0)
                break;
            if (verdict == 0)
                continue;
            for (int j = 0; j < n; j++)
                if (f->edgeptr[first + j] >= 0)
                    shift_curve(f->edgecurve[first + j], c, verdict == 1 ? s.R[c] : -s.R[c]);
        }
    }
    return 0;
}

namespace {

// One closed direction (coord 0 u, 1 v) of a curve following prev: the move
// that joins it, by the period R, at a pole of the other direction (whose
// collapse code is pole_code and box limits lo2, hi2) or by whole periods.
double joining_move(const pcurve *prev, const pcurve *c, bool both_edges, int coord, double R, double T, int pole_code,
                    double lo2, double hi2)
{
    const int other = 1 - coord;
    const double H = pole_coord(prev, 0, true, coord), A = pole_coord(c, 0, false, coord);
    const double Ho = pole_coord(prev, 0, true, other), Ao = pole_coord(c, 0, false, other);
    const double c2 = pole_coord(c, 1, false, coord), p2 = pole_coord(prev, 1, true, coord);
    // In u the low pole turns the loop forwards, in v backwards.
    const double sign = coord == 0 ? 1.0 : -1.0;
    if ((pole_code == 1 || pole_code == 3) && both_edges && std::fabs(Ao - lo2) < 0.01 && std::fabs(Ho - lo2) < 0.01) {
        if (coord == 0 ? (H > A || (H == A && c2 <= p2)) : (H < A || (H == A && p2 <= c2)))
            return sign * R;
        return 0.0;
    }
    if ((pole_code == 2 || pole_code == 3) && both_edges && std::fabs(Ao - hi2) < 0.01 && std::fabs(Ho - hi2) < 0.01) {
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

int check_face_domain_degenerate(face *f, int d, int uclosed, int vclosed, int ucode, int vcode, const double box[4])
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
