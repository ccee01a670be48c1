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

// Hyperbolas and parabolas: end points and, per axis, the root of the
// coordinate's derivative, in closed form (each coordinate has at most one
// extreme on these curves). A world coordinate's derivative is
// A dx + B dy, with (A, B) the rotated local axes seen along that world
// axis: a parabola's (dx, dy) is (t / 2a, 1), so its root is t = -2a B / A;
// a hyperbola's is (a sin t, b) / cos^2 t, so sin t = -b B / (a A).
int extreme_params(const conic *c, double s, double e, double *list)
{
    const double ct = cos(c->theta), st = sin(c->theta);
    int n = 0;
    list[n++] = s;
    list[n++] = e;
    for (int k = 0; k < 3; k++) {
        const double ox = c->orient[k][0], oy = c->orient[k][1];
        const double A = ox * ct + oy * st, B = -ox * st + oy * ct;
        if (A == 0.0)
            continue;  // no extreme: the coordinate is monotonic or constant
        double t;
        if (c->type == 'p') {
            t = -2.0 * c->hmajor * B / A;
        } else {
            const double sine = -c->hminor * B / (c->hmajor * A);
            if (!(sine > -1.0 && sine < 1.0))
                continue;
            t = asin(sine);
        }
        if (t > s && t < e)
            list[n++] = t;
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
        n = extreme_params(c, s, e, list);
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
