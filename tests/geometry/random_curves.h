// Random clamped B-spline curves for table-driven tests: reproducible from
// a seed, with interior knots that may repeat.
#ifndef QX_TESTS_GEOMETRY_RANDOM_CURVES_H
#define QX_TESTS_GEOMETRY_RANDOM_CURVES_H

#include "gco/records/rec_pcurve.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

struct random_curve {
    int degree;
    int npoles;
    std::vector<double> knots;    // stored: npoles + degree - 1 values
    std::vector<double> poles;    // npoles x 3
    std::vector<double> weights;  // npoles, between 0.5 and 2
};

// Interior knots are drawn on [lo, hi]; each repeats up to the degree when
// repeats is non-zero.
inline random_curve make_random_curve(unsigned seed, int degree, int npoles, double lo = 0.0, double hi = 1.0,
                                      int repeats = 1)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    random_curve c;
    c.degree = degree;
    c.npoles = npoles;
    for (int i = 0; i < degree; i++)
        c.knots.push_back(lo);
    std::vector<double> inner;
    while ((int)inner.size() < npoles - degree - 1) {
        double k = lo + (hi - lo) * (0.05 + 0.9 * unit(gen));
        int times = repeats ? 1 + (int)(unit(gen) * unit(gen) * degree) : 1;
        for (int r = 0; r < times && (int)inner.size() < npoles - degree - 1; r++)
            inner.push_back(k);
    }
    std::sort(inner.begin(), inner.end());
    c.knots.insert(c.knots.end(), inner.begin(), inner.end());
    for (int i = 0; i < degree; i++)
        c.knots.push_back(hi);
    for (int i = 0; i < npoles; i++) {
        for (int x = 0; x < 3; x++)
            c.poles.push_back(-5.0 + 10.0 * unit(gen));
        c.weights.push_back(0.5 + 1.5 * unit(gen));
    }
    return c;
}

// The NURBS unit circle about the origin in z = 0 on [0, 1]: 9 poles of
// degree 2, four quarter arcs.
inline random_curve make_unit_circle_curve()
{
    random_curve c;
    c.degree = 2;
    c.npoles = 9;
    c.knots = {0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1};
    const double xy[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    for (int i = 0; i < 9; i++) {
        c.poles.insert(c.poles.end(), {xy[i][0], xy[i][1], 0.0});
        c.weights.push_back((i % 2) ? std::sqrt(0.5) : 1.0);
    }
    return c;
}

// count values drawn evenly from [lo, hi], reproducible from the seed.
inline std::vector<double> random_values(int count, unsigned seed, double lo, double hi)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(lo, hi);
    std::vector<double> v(count);
    for (double &x : v)
        x = u(gen);
    return v;
}

// The curve as a NURBS pcurve record (untrimmed, weights only when
// rational); the caller frees it.
inline pcurve *random_pcurve_record(const random_curve &c, int rational, const double *origin = nullptr)
{
    std::vector<double> pts;
    for (int i = 0; i < c.npoles; i++) {
        pts.insert(pts.end(), c.poles.begin() + 3 * i, c.poles.begin() + 3 * i + 3);
        pts.push_back(rational ? c.weights[i] : 1.0);
    }
    const double zero[3] = {0, 0, 0};
    const double range[2] = {c.knots.front(), c.knots.back()};
    return create_pcurve(702, c.degree, c.npoles, pts.data(), c.knots.data(), origin ? origin : zero, 0, range, 0,
                         rational, 0, 0, 0);
}

#endif
