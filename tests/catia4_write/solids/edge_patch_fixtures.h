// Surfaces in CATIA patch form and u,v edge curves in their old parameters
// for the edge curve conversion tests: bicubic psurfaces whose patches are
// flat strips of given widths (so the old parameters are the x and y of the
// model and the maps to patch numbers are exact), and Bezier chains along
// lines and circle arcs.
#ifndef QX_TESTS_CATIA4_WRITE_SOLIDS_EDGE_PATCH_FIXTURES_H
#define QX_TESTS_CATIA4_WRITE_SOLIDS_EDGE_PATCH_FIXTURES_H

#include "catia4_write/solids/edge_preparation.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/prep/prep_fixtures.h"

#include <cmath>
#include <vector>

// The options as a conversion run sets them: model dimension D, units 1,
// no talven_min.
inline void ep_options(double D)
{
    set_default_translator_options();
    translator_options.units_factor = 1.0;
    translator_options.talven_min = 0;
    catia_prep_model_dim = D;
}

// Breakpoints of one direction: old values xs (ascending) at patch numbers
// 0, 1, ..., P.
struct ep_map {
    std::vector<double> old_p;
    std::vector<double> new_p;
    explicit ep_map(const std::vector<double> &xs) : old_p(xs)
    {
        for (size_t k = 0; k < xs.size(); k++)
            new_p.push_back((double)k);
    }
    int n() const { return (int)old_p.size(); }
    int P() const { return (int)old_p.size() - 1; }
};

// Cubic Bezier-form knots of P unit patches: 0 0 0 1 1 1 ... P P P.
inline std::vector<double> ep_patch_knots(int P)
{
    std::vector<double> k;
    for (int i = 0; i <= P; i++)
        for (int r = 0; r < 3; r++)
            k.push_back(i);
    return k;
}

// The bicubic psurface in patch form over the maps: (u, v) in patch numbers
// goes to (x, y, z(x, y)) with x, y linear in u, v inside each patch; z is
// given at the poles (a plane when it is zero).
template <class Z>
psurface *ep_patch_surface(const ep_map &mu, const ep_map &mv, Z z)
{
    const int Pu = mu.P(), Pv = mv.P();
    const int nc = 3 * Pu + 1, nr = 3 * Pv + 1;
    std::vector<double> poles;
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++) {
            const int pu = std::min(c / 3, Pu - 1), pv = std::min(r / 3, Pv - 1);
            const double x = mu.old_p[pu] + (c - 3 * pu) / 3.0 * (mu.old_p[pu + 1] - mu.old_p[pu]);
            const double y = mv.old_p[pv] + (r - 3 * pv) / 3.0 * (mv.old_p[pv + 1] - mv.old_p[pv]);
            poles.insert(poles.end(), {x, y, z(x, y), 1.0});
        }
    const std::vector<double> uk = ep_patch_knots(Pu), vk = ep_patch_knots(Pv);
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, 3, 3, nc, nr, poles.data(), 0.0, uk.data(), vk.data(), origin, 0, 0, 0, 0, 0, 0, 0);
}

inline psurface *ep_flat_surface(const ep_map &mu, const ep_map &mv)
{
    return ep_patch_surface(mu, mv, [](double, double) { return 0.0; });
}

// A cubic Bezier chain (knots 0 0 0 1 1 1 2 2 2 ...) through 2D poles.
inline pcurve *ep_bezier_chain(const std::vector<double> &uv)
{
    const int n = (int)uv.size() / 2;
    std::vector<double> p;
    for (int i = 0; i < n; i++)
        p.insert(p.end(), {uv[2 * i], uv[2 * i + 1], 0, 1});
    return prep_pcurve(3, p, ep_patch_knots((n - 1) / 3));
}

// The arc of radius r about (cx, cy) from a0 to a1 as a cubic Bezier chain of
// nseg segments (tangent-length rule), each junction pushed out by push.
inline pcurve *ep_arc_chain(double cx, double cy, double r, double a0, double a1, int nseg, double push)
{
    std::vector<double> uv;
    const double da = (a1 - a0) / nseg, k = 4.0 / 3.0 * std::tan(da / 4);
    for (int s = 0; s < nseg; s++) {
        const double t0 = a0 + s * da, t1 = t0 + da;
        const double r0 = (s == 0) ? r : r + push, r1 = (s == nseg - 1) ? r : r + push;
        if (s == 0)
            uv.insert(uv.end(), {cx + r0 * std::cos(t0), cy + r0 * std::sin(t0)});
        uv.insert(uv.end(), {cx + r * (std::cos(t0) - k * std::sin(t0)), cy + r * (std::sin(t0) + k * std::cos(t0))});
        uv.insert(uv.end(), {cx + r * (std::cos(t1) + k * std::sin(t1)), cy + r * (std::sin(t1) - k * std::cos(t1))});
        uv.insert(uv.end(), {cx + r1 * std::cos(t1), cy + r1 * std::sin(t1)});
    }
    return ep_bezier_chain(uv);
}

// Points of a NURBS pcurve (form 'n') at its knot parameter t, by de Boor
// on the stored knots: the test's own evaluator, independent of the code
// under test.
inline void ep_eval_pcurve(const pcurve *pc, double t, double out[2])
{
    const int d = pc->degree, n = pc->npoints;
    std::vector<double> U;
    U.push_back(pc->knots[0]);
    U.insert(U.end(), pc->knots, pc->knots + n + d - 1);
    U.push_back(pc->knots[n + d - 2]);
    int k = d;
    while (k < n - 1 && t >= U[(size_t)k + 1])
        k++;
    std::vector<double> h((size_t)(d + 1) * 3);
    for (int j = 0; j <= d; j++) {
        const double *p = &pc->points[4 * (k - d + j)];
        const double w = pc->rational ? p[3] : 1.0;
        h[3 * (size_t)j] = (p[0] + pc->origin[0]) * w;
        h[3 * (size_t)j + 1] = (p[1] + pc->origin[1]) * w;
        h[3 * (size_t)j + 2] = w;
    }
    for (int r = 1; r <= d; r++)
        for (int j = d; j >= r; j--) {
            const int i = k - d + j;
            const double den = U[(size_t)i + d - r + 1] - U[(size_t)i];
            const double a = den > 0 ? (t - U[(size_t)i]) / den : 0.0;
            for (int c = 0; c < 3; c++)
                h[3 * (size_t)j + c] = (1 - a) * h[3 * (size_t)(j - 1) + c] + a * h[3 * (size_t)j + c];
        }
    out[0] = h[3 * (size_t)d] / h[3 * (size_t)d + 2];
    out[1] = h[3 * (size_t)d + 1] / h[3 * (size_t)d + 2];
}

// The piecewise linear map of x through the breakpoints.
inline double ep_apply_map(const ep_map &m, double x)
{
    int i = 0;
    while (i < m.P() - 1 && x > m.old_p[(size_t)i + 1])
        i++;
    return m.new_p[(size_t)i] + (x - m.old_p[(size_t)i]) / (m.old_p[(size_t)i + 1] - m.old_p[(size_t)i]);
}

#endif
