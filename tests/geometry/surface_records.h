// Surface records for the tests: psurfaces from pole grids, and the swept
// and ruled surfaces from line, conic or pcurve generators (the surface
// builders take over the generators given to them). The test frees what it
// makes with the records' free functions.
#ifndef QX_TESTS_GEOMETRY_SURFACE_RECORDS_H
#define QX_TESTS_GEOMETRY_SURFACE_RECORDS_H

#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"

#include <cmath>
#include <random>
#include <vector>

// Form 'n' with stored knots; poles nrows x ncols x (x, y, z, w).
inline psurface *make_nurbs_surface(int du, int dv, int ncols, int nrows, const std::vector<double> &poles,
                                    const std::vector<double> &uknots, const std::vector<double> &vknots, int rational,
                                    const double *origin = nullptr, int uclosed = 0)
{
    const double zero[3] = {0, 0, 0};
    return create_psurface(802, du, dv, ncols, nrows, poles.data(), 0.0, uknots.data(), vknots.data(),
                           origin ? origin : zero, 0, 0, rational, uclosed, 0, 0, 0);
}

// Clamped stored knots over [0, range] with interior knots spread unevenly,
// the one at index `doubled` (when not negative) repeated.
inline std::vector<double> make_stored_knots(int degree, int npoles, double range, int doubled = -1)
{
    std::vector<double> k(degree, 0.0);
    const int inner = npoles - degree - 1;
    std::vector<double> in;
    for (int i = 0; i < inner; i++)
        in.push_back(range * (i + 1 + 0.3 * std::sin(2.1 * i)) / (inner + 1));
    if (doubled >= 0 && doubled + 1 < inner)
        in[doubled + 1] = in[doubled];
    k.insert(k.end(), in.begin(), in.end());
    for (int i = 0; i < degree; i++)
        k.push_back(range);
    return k;
}

// A wavy pole grid over the unit square lifted by z, weights in 0.6 .. 1.4.
inline std::vector<double> make_pole_grid(int ncols, int nrows, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> p;
    for (int r = 0; r < nrows; r++)
        for (int c = 0; c < ncols; c++) {
            p.push_back(10.0 * c / (ncols - 1) + 0.3 * unit(gen));
            p.push_back(10.0 * r / (nrows - 1) + 0.3 * unit(gen));
            p.push_back(2.0 * std::sin(0.7 * c) * std::cos(0.5 * r) + unit(gen));
            p.push_back(0.6 + 0.8 * unit(gen));
        }
    return p;
}

// A generator holding a string of the given points (count x 3).
inline generator *make_string_generator(const std::vector<double> &pts)
{
    string *s = create_string(301, (int)pts.size() / 3, pts.data(), 304);
    generator *g = create_generator(1200, 3, (void **)&s);
    free_string(&s);
    return g;
}

inline generator *make_generator(int type, void *record)
{
    void *r = record;
    return create_generator(1200, type, &r);
}

inline srevolution *make_srevolution(const double a0[3], const double a1[3], generator *g, double start = 0.0,
                                     double end = 6.283185307179586)
{
    string *axis = create_string(302, a0[0], a0[1], a0[2], a1[0], a1[1], a1[2], 304);
    srevolution *s = create_srevolution(1300, start, end, &axis, &g);
    free_string(&axis);
    free_generator(&g);
    return s;
}

inline tcylinder *make_tcylinder(double lo, double hi, const double d0[3], const double d1[3], generator *g)
{
    string *dir = create_string(302, d0[0], d0[1], d0[2], d1[0], d1[1], d1[2], 304);
    void *dr = dir;
    void *gr = g->curve;
    tcylinder *t = create_tcylinder(1100, lo, hi, 3, &dr, (int)g->type, &gr);
    free_string(&dir);
    free_generator(&g);
    return t;
}

inline rsurface *make_rsurface(int jdir, generator *g1, generator *g2)
{
    string *corners = create_string(302, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 304);
    rsurface *r = create_rsurface(1400, jdir, 0, 0.0, 1.0, &corners, &g1, &g2);
    free_string(&corners);
    free_generator(&g1);
    free_generator(&g2);
    return r;
}

#endif
