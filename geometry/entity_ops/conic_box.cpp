// Conic boxes: the extremes of each world coordinate over the conic's
// parameter range, so that the box is tight, not a sampled guess.
#include "geometry/entity_ops/conic_box.h"

#include <cmath>

#include "gco/records/rec_conic.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "platform/os/math_constants.h"

namespace {

void widen(const double *p, double box[6])
{
    for (int k = 0; k < 3; k++) {
        if (p[k] < box[k])
            box[k] = p[k];
        if (p[k] > box[k + 3])
            box[k + 3] = p[k];
    }
}

// Adds the natural parameter t when it lies strictly inside (s, e), and
// every turn of it that does: an arc of more than one turn meets an
// extreme more than once.
void add_turns(double t, double s, double e, double *list, int *n, int room)
{
    const double turn = 2.0 * QX_PI;
    for (int m = -3; m <= 3 && *n < room; m++) {
        double c = t + m * turn;
        if (c > s && c < e)
            list[(*n)++] = c;
    }
}

// Arcs and ellipses: a world coordinate is o + A cos t + B sin t, with
// (A, B) the local axes a (cos theta, sin theta) and b (-sin theta,
// cos theta) seen along that world axis; its extremes are at atan2(B, A)
// and half a turn on. Theta turns the axes in the conic's plane and so
// moves the extremes.
int ellipse_angles(const conic *c, double s, double e, double *list)
{
    const double a = c->hmajor;
    const double b = c->type == 'a' ? c->hmajor : c->hminor;
    const double ct = cos(c->theta), st = sin(c->theta);
    int n = 0;
    list[n++] = s;
    list[n++] = e;
    for (int k = 0; k < 3; k++) {
        const double ox = c->orient[k][0], oy = c->orient[k][1];
        const double A = a * (ox * ct + oy * st);
        const double B = b * (-ox * st + oy * ct);
        if (A == 0.0 && B == 0.0)
            continue;  // the conic's plane is square to this axis
        double t = atan2(B, A);
        add_turns(t, s, e, list, &n, 44);
        add_turns(t + QX_PI, s, e, list, &n, 44);
    }
    return n;
}

// Hyperbolas and parabolas: end points and, per axis, the roots of the
// coordinate's derivative, found by sign changes over 64 steps and refined
// by bisection (each coordinate has at most one extreme on these curves).
int sweep_roots(const conic *c, double s, double e, double *list)
{
    const int steps = 64;
    double d[(steps + 1) * 6];
    double t[steps + 1];
    for (int i = 0; i <= steps; i++)
        t[i] = s + (e - s) * i / steps;
    if (eval_conic_deriv(c, steps + 1, t, 0, d) != 0)
        return -1;
    int n = 0;
    list[n++] = s;
    list[n++] = e;
    for (int k = 0; k < 3; k++)
        for (int i = 0; i < steps && n < 44; i++) {
            double f0 = d[6 * i + 3 + k], f1 = d[6 * (i + 1) + 3 + k];
            if (f0 == 0.0 || (f0 < 0.0) == (f1 < 0.0))
                continue;
            double lo = t[i], hi = t[i + 1];
            for (int it = 0; it < 60; it++) {
                double mid = 0.5 * (lo + hi), dm[6];
                if (eval_conic_deriv(c, 1, &mid, 0, dm) != 0)
                    return -1;
                if ((dm[3 + k] < 0.0) == (f0 < 0.0))
                    lo = mid;
                else
                    hi = mid;
            }
            list[n++] = 0.5 * (lo + hi);
        }
    return n;
}

}  // namespace

int calc_conic_range_extents(const conic *c, double t0, double t1, double box[6])
{
    if (!c || !box)
        return -1;
    const double s = t0 < t1 ? t0 : t1, e = t0 < t1 ? t1 : t0;
    double list[48];
    int n;
    if (c->type == 'a' || c->type == 'e')
        n = ellipse_angles(c, s, e, list);
    else if (c->type == 'h' || c->type == 'p')
        n = sweep_roots(c, s, e, list);
    else
        return -1;
    if (n < 0)
        return -1;
    double pts[48 * 3];
    if (eval_conic(c, n, list, 0, pts) != 0)
        return -1;
    for (int i = 0; i < n; i++)
        widen(&pts[3 * i], box);
    return 0;
}

void calc_conic_extents(const gco_data *entry, double box[6])
{
    if (!entry || !entry->entity || (entry->header && entry->header->entity_type != CONIC))
        return;
    const conic *c = static_cast<const conic *>(entry->entity);
    calc_conic_range_extents(c, c->start_angle, c->end_angle, box);
}
