// Test support: polynomial segments of CATIA V4 curves made and evaluated
// by the tests, to compare decoded curves against the segments they came
// from.
#ifndef QX_TESTS_SUPPORT_CAT_POLY_SEGMENTS_H
#define QX_TESTS_SUPPORT_CAT_POLY_SEGMENTS_H

#include "tests/support/cat/cat_model_writer.h"

#include <cmath>
#include <vector>

// A cubic segment from its four power coefficients per dimension.
inline tmw_poly_segment tmw_cubic(const double x[4], const double y[4], const double z[4])
{
    tmw_poly_segment g{4, {}};
    for (const double *c : {x, y, z})
        g.coeffs.insert(g.coeffs.end(), c, c + 4);
    return g;
}

// The segment's point at local t (dims 2 or 3; z 0 for 2).
inline void tmw_poly_point(const tmw_poly_segment &g, int dims, double t, double out[3])
{
    for (int d = 0; d < 3; ++d) {
        double v = 0.0;
        if (d < dims)
            for (int i = g.order - 1; i >= 0; --i)
                v = v * t + g.coeffs[size_t(d * g.order + i)];
        out[d] = v;
    }
}

// A cubic that starts where a ends, tangent to it (G1) with a first
// derivative twice as long.
inline tmw_poly_segment tmw_g1_follower(const tmw_poly_segment &a)
{
    double end[3], der[3] = {0, 0, 0};
    tmw_poly_point(a, 3, 1.0, end);
    for (int d = 0; d < 3; ++d)
        for (int i = 1; i < 4; ++i)
            der[d] += i * a.coeffs[size_t(4 * d + i)];
    const double x[4] = {end[0], 2 * der[0], 0.5, -0.25}, y[4] = {end[1], 2 * der[1], -1, 0.5},
                 z[4] = {end[2], 2 * der[2], 0, 0.125};
    return tmw_cubic(x, y, z);
}

// A cubic that starts where a ends, at a corner.
inline tmw_poly_segment tmw_corner_follower(const tmw_poly_segment &a)
{
    double end[3];
    tmw_poly_point(a, 3, 1.0, end);
    const double x[4] = {end[0], 0, 1, 0}, y[4] = {end[1], 3, 0, 0.5}, z[4] = {end[2], -1, 0, 0};
    return tmw_cubic(x, y, z);
}

// The point at (U, V) of a polynomial surface whose coefficient of U^a V^b
// of coordinate d is poly[d * ku * kv + b * ku + a].
inline void tmw_poly_surface_point(const std::vector<double> &poly, int ku, int kv, double U, double V, double out[3])
{
    for (int d = 0; d < 3; ++d) {
        double v = 0.0;
        for (int b = 0; b < kv; ++b)
            for (int a = 0; a < ku; ++a)
                v += poly[size_t(d * ku * kv + b * ku + a)] * std::pow(U, a) * std::pow(V, b);
        out[d] = v;
    }
}

// The largest coordinate difference over the size of a (at least 1).
inline double tmw_relative_gap(const double a[3], const double b[3])
{
    double gap = 0, size = 1;
    for (int d = 0; d < 3; ++d) {
        gap = std::fmax(gap, std::fabs(a[d] - b[d]));
        size = std::fmax(size, std::fabs(a[d]));
    }
    return gap / size;
}

#endif
