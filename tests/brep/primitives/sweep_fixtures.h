// Sweep primitives made in a store as the CATIA V4 reader makes them:
// contour curves (lines, rational circles, circular arcs) as subordinate
// entries, the contour on its placement, and the prism, vase or cylinder
// primitive over it. Shared by the sweep tests, tools/brep_probe and the
// n-gon prism benchmark.
#ifndef QX_TESTS_BREP_PRIMITIVES_SWEEP_FIXTURES_H
#define QX_TESTS_BREP_PRIMITIVES_SWEEP_FIXTURES_H

#include <cmath>
#include <cstdlib>
#include <vector>

#include "geometry/entity_ops/curve_conversions.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

struct sweep_point {
    double x, y, z;
};

// Appends the record as an entry of the given usage; its id.
inline int sweep_add_entry(gco_block *store, int type, void *record, char usage = 'g')
{
    const int id = add_gco_entry(store);
    gco_data &e = store->gco_data[id];
    e.he_id = id + 1;
    e.tg_id = 0;
    e.header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
    e.entity = record;
    return id;
}

inline int sweep_add_line(gco_block *store, const sweep_point &a, const sweep_point &b)
{
    return sweep_add_entry(store, STRING, create_string(302, a.x, a.y, a.z, b.x, b.y, b.z, 304));
}

// The lines of the closed polygon through the points, in their order.
inline std::vector<int> sweep_add_polygon(gco_block *store, const std::vector<sweep_point> &pts)
{
    std::vector<int> ids;
    for (size_t k = 0; k < pts.size(); k++)
        ids.push_back(sweep_add_line(store, pts[k], pts[(k + 1) % pts.size()]));
    return ids;
}

// The conic of the circle (or arc from a to b) about C in the plane of the
// unit directions U and V, anticlockwise about U x V for sense 1 and
// clockwise for -1.
inline conic *sweep_circle_conic(const sweep_point &C, const double U[3], const double V[3], double r, int sense,
                                 double a = 0, double b = 8 * std::atan(1.0))
{
    const double N[3] = {U[1] * V[2] - U[2] * V[1], U[2] * V[0] - U[0] * V[2], U[0] * V[1] - U[1] * V[0]};
    double orient[9];
    for (int i = 0; i < 3; i++) {
        orient[3 * i] = U[i];
        orient[3 * i + 1] = sense * V[i];
        orient[3 * i + 2] = sense * N[i];
    }
    const double c[3] = {C.x, C.y, C.z};
    double vertex[3] = {0, 0, 0};
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < 3; k++)
            vertex[k] += c[i] * orient[3 * i + k];
    return create_conic(200, vertex, r, a, b, orient);
}

inline int sweep_add_arc(gco_block *store, const sweep_point &C, const double U[3], const double V[3], double r,
                         int sense, double a = 0, double b = 8 * std::atan(1.0))
{
    return sweep_add_entry(store, CONIC, sweep_circle_conic(C, U, V, r, sense, a, b));
}

// The full circle as the exact rational pcurve of its conic.
inline int sweep_add_circle_pcurve(gco_block *store, const sweep_point &C, const double U[3], const double V[3],
                                   double r, int sense)
{
    conic *c = sweep_circle_conic(C, U, V, r, sense);
    pcurve *p = nullptr;
    convert_conic_to_rational_pcurve(c, &p);
    free_conic(&c);
    return sweep_add_entry(store, PCURVE, p);
}

// One contour solid per entry of `regions`, each a list of loops of curve
// ids, on the placement (origin, x direction, y direction).
inline cont_def *sweep_contour(const std::vector<std::vector<std::vector<int>>> &regions, const double plane[9],
                               int iclos = 1)
{
    cont_def *def = create_cont_def(0);
    for (int i = 0; i < 9; i++)
        def->plane[i] = plane[i];
    def->num_sols = static_cast<int32_t>(regions.size());
    def->sols = static_cast<cont_sol **>(std::calloc(regions.size() + 1, sizeof(cont_sol *)));
    for (size_t s = 0; s < regions.size(); s++) {
        std::vector<int32_t> counts, ids;
        for (const auto &loop : regions[s]) {
            counts.push_back(static_cast<int32_t>(loop.size()));
            ids.insert(ids.end(), loop.begin(), loop.end());
        }
        cont_def *one = build_cont_def(static_cast<int>(counts.size()), counts.data(), ids.data(), iclos, plane);
        def->sols[s] = one->sols[0];
        one->sols[0] = nullptr;
        one->num_sols = 0;
        free_cont_def(&one);
    }
    return def;
}

// The prism over the contour (taken over): sweep mode 1 runs from len1 to
// len2 along dir, any other mode between the two planes.
inline int sweep_add_prism(gco_block *store, cont_def *contour, const double dir[3], int mode, double len1, double len2,
                           const double plane1[9], const double plane2[9])
{
    feature_info *info = create_feature_info(0);
    plswp *p = create_plswp(PSOL_FULL, info, contour, dir, mode, len1, "0.0", len2, "0.0", plane1, plane2, 0.0, "0.0",
                            0.0, "0.0", 0.0, "0.0", 0);
    free_feature_info(&info);
    free_cont_def(&contour);
    psol *ps = create_psol(PSOL_FULL, 8);
    ps->prim = p;
    return sweep_add_entry(store, PRIMSOL, ps, 'n');
}

// The vase of the contour (taken over) about the axis from a to b radians.
inline int sweep_add_vase(gco_block *store, cont_def *contour, const double axis_pt[3], const double axis_dir[3],
                          double a, double b)
{
    feature_info *info = create_feature_info(0);
    prswp *v = create_prswp(PSOL_FULL, info, contour, axis_pt, axis_dir, a, "0.0", b, "0.0", 0.0, "0.0", 0.0, "0.0");
    free_feature_info(&info);
    free_cont_def(&contour);
    psol *ps = create_psol(PSOL_FULL, 6);
    ps->prim = v;
    return sweep_add_entry(store, PRIMSOL, ps, 'n');
}

// The cylinder from p1 to p2 of radius r and bore `inner` (0: solid).
inline int sweep_add_cylinder(gco_block *store, const double p1[3], const double p2[3], double r, double inner)
{
    feature_info *info = create_feature_info(0);
    const double h = std::sqrt((p2[0] - p1[0]) * (p2[0] - p1[0]) + (p2[1] - p1[1]) * (p2[1] - p1[1]) +
                               (p2[2] - p1[2]) * (p2[2] - p1[2]));
    prot *c = create_prot(PSOL_FULL, info, p1, p2, inner, "0.0", r, "0.0", h, "0.0");
    free_feature_info(&info);
    psol *ps = create_psol(PSOL_FULL, 3);
    ps->prim = c;
    return sweep_add_entry(store, PRIMSOL, ps, 'n');
}

// A regular n-gon of circumradius R about the origin in z = 0, its lines
// running anticlockwise about +z.
inline std::vector<int> sweep_add_ngon(gco_block *store, int n, double R)
{
    std::vector<sweep_point> pts;
    const double step = 8 * std::atan(1.0) / n;
    for (int k = 0; k < n; k++)
        pts.push_back({R * std::cos(k * step), R * std::sin(k * step), 0.0});
    return sweep_add_polygon(store, pts);
}

#endif
