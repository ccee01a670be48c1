// Offset primitives over bases a model holds: flat and folded patches,
// exact rational cylinders (open, closed round the axis, closed across the
// rows), a cone with its apex, and faces on a plane or a flat psurface,
// each with the offset primitive entry that names it.
#ifndef QX_TESTS_BREP_PRIMITIVES_OFFSET_FIXTURES_H
#define QX_TESTS_BREP_PRIMITIVES_OFFSET_FIXTURES_H

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "brep/primitives/brep_table.h"
#include "tests/brep/brep_test_store.h"

#include <cmath>
#include <vector>

const double OFX_PI = 3.14159265358979323846;

inline std::vector<double> ofx_knots(int patches, int degree)
{
    std::vector<double> k;
    for (int i = 0; i <= patches; i++)
        for (int m = 0; m < degree; m++)
            k.push_back(i);
    return k;
}

inline int ofx_psurface(brep_test_store &st, int du, int dv, int ncols, int nrows, const std::vector<double> &poles,
                        int rational, std::vector<double> uk = {}, std::vector<double> vk = {})
{
    if (uk.empty())
        uk = ofx_knots((ncols - 1) / du, du);
    if (vk.empty())
        vk = ofx_knots((nrows - 1) / dv, dv);
    const double origin[3] = {0, 0, 0};
    return st.add(PSURFACE, create_psurface(802, du, dv, ncols, nrows, poles.data(), 0.0, uk.data(), vk.data(), origin,
                                            0, 0, rational, 0, 0, 0, 0));
}

inline int ofx_offset(brep_test_store &st, int base, double o1, double o2)
{
    pofst *o = create_pofst(0);
    o->info = create_feature_info(0);
    o->surface_id = base;
    o->offset1 = o1;
    o->offset2 = o2;
    psol *p = create_psol(PSOL_FULL, 12);
    p->prim = o;
    const int id = st.add(PRIMSOL, p);
    st.block.gco_data[id].header->usage = 'n';
    return id;
}

// The flat patch W by H in z = 0, degrees du by dv, poles evenly spaced.
inline int ofx_flat(brep_test_store &st, double W, double H, int du, int dv, int nU = 1, int nV = 1)
{
    std::vector<double> poles;
    const int nc = nU * du + 1, nr = nV * dv + 1;
    for (int j = 0; j < nr; j++)
        for (int i = 0; i < nc; i++)
            poles.insert(poles.end(), {W * i / (nc - 1), H * j / (nr - 1), 0, 1});
    return ofx_psurface(st, du, dv, nc, nr, poles, 0);
}

inline double ofx_binomial(int n, int k)
{
    double r = 1;
    for (int i = 1; i <= k; i++)
        r = r * (n - k + i) / i;
    return r;
}

// The arc of radius r about z from angle a0 to a1 at height z, the exact
// rational quadratic raised to `degree`: degree + 1 poles x, y, z, w.
inline std::vector<double> ofx_arc(double r, double a0, double a1, double z, int degree)
{
    const double h = (a1 - a0) / 2, m = (a0 + a1) / 2, w = std::cos(h);
    const double q[3][4] = {{r * std::cos(a0), r * std::sin(a0), z, 1},
                            {r * std::cos(m), r * std::sin(m), w * z, w},
                            {r * std::cos(a1), r * std::sin(a1), z, 1}};
    std::vector<double> out;
    for (int i = 0; i <= degree; i++) {
        double P[4] = {0, 0, 0, 0};
        for (int j = 0; j <= 2; j++)
            if (i - j >= 0 && i - j <= degree - 2)
                for (int x = 0; x < 4; x++)
                    P[x] += ofx_binomial(2, j) * ofx_binomial(degree - 2, i - j) / ofx_binomial(degree, i) * q[j][x];
        out.insert(out.end(), {P[0] / P[3], P[1] / P[3], P[2] / P[3], P[3]});
    }
    return out;
}

// `quarters` quarter turns of the cylinder of radius r, L long, u round
// the axis (degree `degree` per quarter), v along z: normal outwards.
inline int ofx_cylinder_u(brep_test_store &st, double r, double L, int quarters, int degree)
{
    std::vector<double> poles;
    for (double z : {0.0, L})
        for (int k = 0; k < quarters; k++) {
            const std::vector<double> a = ofx_arc(r, k * OFX_PI / 2, (k + 1) * OFX_PI / 2, z, degree);
            poles.insert(poles.end(), a.begin() + (k == 0 ? 0 : 4), a.end());
        }
    const int nc = quarters * degree + 1;
    if (quarters == 4)
        for (int row = 0; row < 2; row++)
            for (int x = 0; x < 3; x++)
                poles[4 * (row * nc + nc - 1) + x] = poles[4 * row * nc + x];
    return ofx_psurface(st, degree, 1, nc, 2, poles, 1);
}

// The whole cylinder with u along the axis from z = L down to 0 and v
// round it: closed in v, normal outwards.
inline int ofx_cylinder_v(brep_test_store &st, double r, double L, int degree)
{
    std::vector<double> poles;
    for (int k = 0; k < 4; k++) {
        const std::vector<double> top = ofx_arc(r, k * OFX_PI / 2, (k + 1) * OFX_PI / 2, L, degree);
        const std::vector<double> bottom = ofx_arc(r, k * OFX_PI / 2, (k + 1) * OFX_PI / 2, 0, degree);
        for (int m = k == 0 ? 0 : 1; m <= degree; m++) {
            poles.insert(poles.end(), top.begin() + 4 * m, top.begin() + 4 * m + 4);
            poles.insert(poles.end(), bottom.begin() + 4 * m, bottom.begin() + 4 * m + 4);
        }
    }
    for (int x = 0; x < 8; x++)
        poles[poles.size() - 8 + x] = poles[x];
    return ofx_psurface(st, 1, degree, 2, 4 * degree + 1, poles, 1);
}

// A quarter of the cone of base radius r at z = 0 up to its apex at
// height h: pole row 1 (v = 1) is the apex, normal outwards and up.
inline int ofx_cone(brep_test_store &st, double r, double h)
{
    std::vector<double> poles = ofx_arc(r, 0, OFX_PI / 2, 0, 2);
    for (int k = 0; k < 3; k++)
        poles.insert(poles.end(), {0, 0, h, k == 1 ? std::sqrt(0.5) : 1.0});
    return ofx_psurface(st, 2, 1, 3, 2, poles, 1);
}

inline pcurve *ofx_uv_curve(int degree, const std::vector<double> &uv, const std::vector<double> &knots)
{
    std::vector<double> pts;
    for (size_t k = 0; k < uv.size(); k += 2)
        pts.insert(pts.end(), {uv[k], uv[k + 1], 0, 1});
    const double origin[3] = {0, 0, 0}, range[2] = {knots.front(), knots.back()};
    return create_pcurve(702, degree, (int)pts.size() / 4, pts.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
}

inline std::vector<pcurve *> ofx_square_loop(double a, double b, bool clockwise)
{
    double c[5][2] = {{a, a}, {b, a}, {b, b}, {a, b}, {a, a}};
    if (clockwise)
        for (auto &p : c)
            std::swap(p[0], p[1]);
    std::vector<pcurve *> loop;
    for (int k = 0; k < 4; k++)
        loop.push_back(ofx_uv_curve(1, {c[k][0], c[k][1], c[k + 1][0], c[k + 1][1]}, {0, 1}));
    return loop;
}

inline int ofx_plane(brep_test_store &st)
{
    const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    return st.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v));
}

// A face of the loops' u,v curves on the surface, each curve the use of an
// edge of its own (no geometry of its own needed here).
inline int ofx_face(brep_test_store &st, int surface, const std::vector<std::vector<pcurve *>> &loops)
{
    int total = 0;
    for (const auto &l : loops)
        total += (int)l.size();
    face *f = create_face(2100, -1, surface, (int)loops.size(), total, 1);
    int use = 0;
    for (size_t d = 0; d < loops.size(); d++) {
        f->nedges[d] = (int)loops[d].size();
        for (pcurve *uv : loops[d]) {
            f->edgeptr[use] = st.add_edge(0);
            f->edgecurve[use++] = uv;
        }
    }
    return st.add(FACE, f);
}

// The table a conversion fills, freed with the object.
struct ofx_table {
    gco_block t{};
    ofx_table() { init_gco_block(&t, -1); }
    ~ofx_table() { free_brep_table(&t); }
    ofx_table(const ofx_table &) = delete;
    ofx_table &operator=(const ofx_table &) = delete;
    template <class R>
    R *at(int id)
    {
        return static_cast<R *>(t.gco_data[id].entity);
    }
    int type(int id) const { return t.gco_data[id].header ? t.gco_data[id].header->entity_type : -1; }
};

// The triangle (0.1, 0.1), (0.9, 0.1), (0.5, 0.9) of the unit square, each
// side bulged out by 0.05 at its middle pole: one closed u,v curve of three
// quadratic segments; its poles (u, v pairs) in *uv_out when asked.
inline pcurve *ofx_bulged_triangle(std::vector<double> *uv_out = nullptr)
{
    const double c[4][2] = {{0.1, 0.1}, {0.9, 0.1}, {0.5, 0.9}, {0.1, 0.1}};
    std::vector<double> uv;
    for (int k = 0; k < 3; k++) {
        const double mx = (c[k][0] + c[k + 1][0]) / 2, my = (c[k][1] + c[k + 1][1]) / 2;
        const double nx = c[k + 1][1] - c[k][1], ny = c[k][0] - c[k + 1][0], len = std::hypot(nx, ny);
        uv.insert(uv.end(), {c[k][0], c[k][1], mx + 0.05 * nx / len, my + 0.05 * ny / len});
    }
    uv.insert(uv.end(), {c[0][0], c[0][1]});
    if (uv_out)
        *uv_out = uv;
    return ofx_uv_curve(2, uv, {0, 0, 1, 1, 2, 2, 3, 3});
}

#endif
