// Conics as NURBS pcurves in exact form: an arc or ellipse is the affine
// image of the unit circle, so each piece of at most a quarter turn is a
// rational quadratic Bezier segment; a parabola is a quadratic polynomial
// in its own parameter.
#include "geometry/entity_ops/convert_conic_to_pcurve.h"

#include "geometry/entity_ops/curve_eval.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"

#include <cmath>
#include <vector>

namespace {
const double kHalfPi = 1.57079632679489661923;

// P(t) = C + U cos t + V sin t in the world, from points at 0, pi/2, pi.
bool ellipse_frame(const conic *c, double C[3], double U[3], double V[3])
{
    const double t[3] = {0.0, kHalfPi, 2 * kHalfPi};
    double p[9];
    if (eval_conic(c, 3, t, 0, p) != 0)
        return false;
    for (int d = 0; d < 3; ++d) {
        C[d] = 0.5 * (p[d] + p[6 + d]);
        U[d] = p[d] - C[d];
        V[d] = p[3 + d] - C[d];
    }
    return true;
}

int ellipse_pcurve(const conic *c, pcurve **out)
{
    double C[3], U[3], V[3];
    const double a = c->start_angle, b = c->end_angle;
    if (!(b > a) || !ellipse_frame(c, C, U, V))
        return -1;
    const int n = int(std::ceil((b - a) / kHalfPi - 1e-12));
    const int segments = n < 1 ? 1 : n;
    const double step = (b - a) / segments;
    const int npoints = 2 * segments + 1;
    std::vector<double> poles(4 * size_t(npoints)), knots(size_t(npoints) + 1);
    const double w = std::cos(step / 2);
    for (int i = 0; i <= 2 * segments; ++i) {
        const double t = a + step * i / 2;
        const bool middle = i % 2 == 1;
        const double f = middle ? 1.0 / w : 1.0;
        for (int d = 0; d < 3; ++d)
            poles[4 * size_t(i) + size_t(d)] = C[d] + f * (U[d] * std::cos(t) + V[d] * std::sin(t));
        poles[4 * size_t(i) + 3] = middle ? w : 1.0;
    }
    // Knots at the segment angles, each interior one twice.
    for (int s = 0; s <= segments; ++s) {
        const double k = a + step * s;
        knots[2 * size_t(s)] = k;
        if (2 * size_t(s) + 1 < knots.size())
            knots[2 * size_t(s) + 1] = k;
    }
    // Store form: the clamped vector without its first and last value.
    std::vector<double> stored(knots.begin(), knots.end());
    // The origin is the first pole; poles relative to it, weights kept.
    double origin[3] = {poles[0], poles[1], poles[2]};
    for (int i = 0; i < npoints; ++i)
        for (int d = 0; d < 3; ++d)
            poles[4 * size_t(i) + size_t(d)] -= origin[d];
    const double range[2] = {a, b};
    *out = create_pcurve(702, 2, npoints, poles.data(), stored.data(), origin, 0, range, 0, 1, 0, 0, 0);
    return *out ? 0 : -1;
}

int parabola_pcurve(const conic *c, pcurve **out)
{
    const double a = c->start_angle, b = c->end_angle;
    if (!(b > a))
        return -1;
    const double t[2] = {a, b};
    double pd[12];
    if (eval_conic_deriv(c, 2, t, 0, pd) != 0)
        return -1;
    // Quadratic Bezier: P(a), P(a) + (b - a) / 2 P'(a), P(b).
    double poles[12];
    for (int d = 0; d < 3; ++d) {
        poles[d] = pd[d];
        poles[4 + d] = pd[d] + 0.5 * (b - a) * pd[3 + d];
        poles[8 + d] = pd[6 + d];
    }
    const double origin[3] = {poles[0], poles[1], poles[2]};
    for (int i = 0; i < 3; ++i) {
        for (int d = 0; d < 3; ++d)
            poles[4 * i + d] -= origin[d];
        poles[4 * i + 3] = 1.0;
    }
    const double knots[4] = {a, a, b, b}, range[2] = {a, b};
    *out = create_pcurve(702, 2, 3, poles, knots, origin, 0, range, 0, 0, 0, 0, 0);
    return *out ? 0 : -1;
}
}  // namespace

int convert_conic_to_pcurve(const conic *c, double, pcurve **out)
{
    *out = nullptr;
    if (!c)
        return -1;
    switch (c->type) {
    case 'a':
    case 'e':
        return ellipse_pcurve(c, out);
    case 'p':
        return parabola_pcurve(c, out);
    default:
        return -1;
    }
}
