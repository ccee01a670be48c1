// The corner_blend fixture: the cube 0 .. 10 whose three edges at the
// corner (10, 10, 10) are rounded with radius 2 (quarter turns of a line
// about the axes x = y = 8, y = z = 8 and x = z = 8) and whose corner is
// the sphere octant of radius 2 about (8, 8, 8) (its equator arc turned a
// quarter about the diagonal (1, -1, 0) through that point, so that its
// poles stay off the face). Ten faces: the planes x = 0, y = 0,
// z = 0 square to their neighbours, the planes x = 10, y = 10, z = 10
// touching the fillets, the fillets touching the octant.
#include "tests/support/store/brep_fixer_fixtures.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const double kQuarter = 2 * std::atan(1.0);

struct cb_builder {
    gco_block *s;
    std::vector<int> vertices, faces;
    struct cb_edge {
        int v0, v1, id;
    };
    std::vector<cb_edge> edges;

    int add(int type, void *record) { return record ? add_brep_fixture_entry(s, type, record, 'g') : -1; }
    const double *org(int v) const { return static_cast<const vertex *>(s->gco_data[v].entity)->org; }
    int vertex_at(const double p[3])
    {
        for (int v : vertices)
            if (std::fabs(org(v)[0] - p[0]) + std::fabs(org(v)[1] - p[1]) + std::fabs(org(v)[2] - p[2]) < 1e-12)
                return v;
        const int v = add(VERTEX, create_vertex(2300, p, 0, 0, nullptr));
        vertices.push_back(v);
        return v;
    }
    int edge_on(int curve, const double a[3], const double b[3])
    {
        const int v0 = vertex_at(a), v1 = vertex_at(b);
        const int32_t none[2] = {-1, -1}, ends[2] = {v0, v1};
        const int id = curve < 0 ? -1 : add(EDGE, create_edge(2200, curve, 0, none, ends));
        edges.push_back({v0, v1, id});
        return id;
    }
    int line(const double a[3], const double b[3])
    {
        return edge_on(add(STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304)), a, b);
    }
    // The quarter arc about C from C + 2 x to C + 2 y.
    static conic *quarter(const double C[3], const double x[3], const double y[3])
    {
        const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
        const double frame[9] = {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
        const double local[3] = {C[0] * x[0] + C[1] * x[1] + C[2] * x[2], C[0] * y[0] + C[1] * y[1] + C[2] * y[2],
                                 C[0] * z[0] + C[1] * z[1] + C[2] * z[2]};
        return create_conic(200, local, 2.0, 0.0, kQuarter, frame);
    }
    int arc(const double C[3], const double x[3], const double y[3])
    {
        const double a[3] = {C[0] + 2 * x[0], C[1] + 2 * x[1], C[2] + 2 * x[2]};
        const double b[3] = {C[0] + 2 * y[0], C[1] + 2 * y[1], C[2] + 2 * y[2]};
        return edge_on(add(CONIC, quarter(C, x, y)), a, b);
    }
    int plane_of(const double o[3], const double u[3], const double v[3])
    {
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        return add(PLANE, create_plane(2500, n[0], n[1], n[2], -(n[0] * o[0] + n[1] * o[1] + n[2] * o[2]), o, u, v));
    }
    // A quarter turn about the axis from p0 towards p1 of the record.
    int srev(const double p0[3], const double p1[3], int type, void *curve)
    {
        string *ax = create_string(302, p0[0], p0[1], p0[2], p1[0], p1[1], p1[2], 304);
        generator *g = curve ? create_generator(1200, type, &curve) : nullptr;
        srevolution *r = ax && g ? create_srevolution(1300, 0.0, kQuarter, &ax, &g) : nullptr;
        free_string(&ax);
        free_generator(&g);
        return add(SREVOLUTION, r);
    }
    int line_srev(const double p0[3], const double p1[3], const double a[3], const double b[3])
    {
        string *g = create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304);
        const int id = srev(p0, p1, 3, g);
        free_string(&g);
        return id;
    }
    // The face bounded by the cycle of points, walked anticlockwise about
    // the outward direction.
    int face_of(int surface, const std::vector<const double *> &points, const double outward[3])
    {
        std::vector<int> cycle;
        for (const double *p : points)
            cycle.push_back(vertex_at(p));
        double n[3] = {0, 0, 0};
        for (size_t k = 0; k < cycle.size(); k++) {
            const double *p = org(cycle[k]), *q = org(cycle[(k + 1) % cycle.size()]);
            n[0] += (p[1] - q[1]) * (p[2] + q[2]);
            n[1] += (p[2] - q[2]) * (p[0] + q[0]);
            n[2] += (p[0] - q[0]) * (p[1] + q[1]);
        }
        if (n[0] * outward[0] + n[1] * outward[1] + n[2] * outward[2] < 0)
            std::reverse(cycle.begin(), cycle.end());
        std::vector<std::pair<int, int>> loop;
        for (size_t k = 0; k < cycle.size(); k++) {
            const int a = cycle[k], b = cycle[(k + 1) % cycle.size()];
            int use = 0;
            for (const cb_edge &e : edges)
                if (e.v0 == a && e.v1 == b)
                    use = e.id;
                else if (e.v0 == b && e.v1 == a)
                    use = -e.id;
            if (use == 0 || surface < 0)
                return -1;
            loop.push_back({std::abs(use), use > 0 ? 1 : -1});
        }
        const int id = add(FACE, create_fixture_face(0, surface, {loop}));
        if (id < 0)
            return -1;
        for (const auto &u : loop) {
            edge *e = static_cast<edge *>(s->gco_data[u.first].entity);
            if (e->nface < 2)
                e->faceid[e->nface++] = id;
        }
        faces.push_back(id);
        return id;
    }
    int finish() { return finish_brep_fixture_solid(s, faces, vertices); }
};

}  // namespace

int make_brep_corner_blend(gco_block *store)
{
    if (!store || store->num_ents != 0)
        return -1;
    cb_builder m{store, {}, {}, {}};
    const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};
    const double mX[3] = {-1, 0, 0}, mY[3] = {0, -1, 0}, mZ[3] = {0, 0, -1};
    const double O[3] = {0, 0, 0}, Px[3] = {10, 0, 0}, Py[3] = {0, 10, 0}, Pz[3] = {0, 0, 10};
    // Fillet A along z about x = y = 8, fillet B along x about y = z = 8,
    // fillet C along y about x = z = 8; each turns from its first wall to
    // its second.
    const double a0[3] = {10, 8, 0}, a1[3] = {8, 10, 0}, a2[3] = {10, 8, 8}, a3[3] = {8, 10, 8};
    const double b0[3] = {0, 10, 8}, b1[3] = {0, 8, 10}, b3[3] = {8, 8, 10};
    const double c0[3] = {10, 0, 8}, c1[3] = {8, 0, 10};
    const double K[3] = {8, 8, 8}, KA0[3] = {8, 8, 0}, KB0[3] = {0, 8, 8}, KC0[3] = {8, 0, 8};
    const double *lines[][2] = {{O, Px},  {O, Py},  {O, Pz},  {Px, a0}, {Px, c0}, {Py, a1}, {Py, b0}, {Pz, c1},
                                {Pz, b1}, {a0, a2}, {a1, a3}, {c0, a2}, {c1, b3}, {b0, a3}, {b1, b3}};
    for (const auto &l : lines)
        if (m.line(l[0], l[1]) < 0)
            return -1;
    if (m.arc(KA0, X, Y) < 0 || m.arc(KB0, Y, Z) < 0 || m.arc(KC0, Z, X) < 0 || m.arc(K, X, Y) < 0 ||
        m.arc(K, Y, Z) < 0 || m.arc(K, Z, X) < 0)
        return -1;
    const double yz10[3] = {0, 0, 10}, x10[3] = {10, 0, 0}, y10[3] = {0, 10, 0};
    // Each generator runs against its axis and the equator arc from the x
    // side to the y side, so that every normal Pu x Pv (u along the
    // generator, v the angle) points out of the solid.
    const int fa = m.line_srev(KA0, K, a2, a0), fb = m.line_srev(KB0, K, a3, b0), fc = m.line_srev(KC0, K, b3, c1);
    conic *octant = cb_builder::quarter(K, X, Y);
    const double diagonal[3] = {9, 7, 8};
    const int corner = m.srev(K, diagonal, 2, octant);
    free_conic(&octant);
    const double out_a[3] = {1, 1, 0}, out_b[3] = {0, 1, 1}, out_c[3] = {1, 0, 1}, out_k[3] = {1, 1, 1};
    const double kx[3] = {10, 8, 8}, ky[3] = {8, 10, 8}, kz[3] = {8, 8, 10};
    if (m.face_of(m.plane_of(O, Y, X), {O, Px, a0, a1, Py}, mZ) < 0 ||
        m.face_of(m.plane_of(O, X, Z), {O, Px, c0, c1, Pz}, mY) < 0 ||
        m.face_of(m.plane_of(O, Z, Y), {O, Py, b0, b1, Pz}, mX) < 0 ||
        m.face_of(m.plane_of(x10, Y, Z), {Px, a0, a2, c0}, X) < 0 ||
        m.face_of(m.plane_of(y10, Z, X), {Py, a1, a3, b0}, Y) < 0 ||
        m.face_of(m.plane_of(yz10, X, Y), {Pz, c1, b3, b1}, Z) < 0 || m.face_of(fa, {a0, a2, a3, a1}, out_a) < 0 ||
        m.face_of(fb, {b0, a3, b3, b1}, out_b) < 0 || m.face_of(fc, {c0, a2, b3, c1}, out_c) < 0 ||
        m.face_of(corner, {kx, ky, kz}, out_k) < 0)
        return -1;
    return m.finish();
}
