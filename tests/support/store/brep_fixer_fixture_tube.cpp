// The solid fixer's capped tube: a closed psurface cut into two faces.
#include "tests/support/store/brep_fixer_fixtures.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixtures.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The rational quadratic circle of radius r about z in nine poles, as the
// side's u direction: a psurface of two pole rows from z = 0 to z = h,
// closed in u, the same record for both twins.
psurface *tube_side(double r, double h)
{
    // The weight of the square's corner poles: the cosine of 45 degrees, half the quarter turn
    // that each arc of the circle covers.
    const double c = std::sqrt(0.5);
    const double ring[9][3] = {{1, 0, 1},   {1, 1, c},  {0, 1, 1},  {-1, 1, c}, {-1, 0, 1},
                               {-1, -1, c}, {0, -1, 1}, {1, -1, c}, {1, 0, 1}};
    // Poles go in as x, y, z, weight, with the coordinates not multiplied by the weight: for r = 2
    // the second pole is (2, 2, 0, 0.7071). u runs within a row, v from row to row.
    std::vector<double> poles;
    for (int row = 0; row < 2; row++)
        for (const auto &p : ring)
            poles.insert(poles.end(), {r * p[0], r * p[1], row * h, p[2]});
    // End knots appear degree times, not degree + 1, so the counts are poles + degree - 1: 9 + 2 -
    // 1 = 10 in u and 2 + 1 - 1 = 2 in v.
    const double uknots[10] = {0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1}, vknots[2] = {0, 1};
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, 2, 1, 9, 2, poles.data(), 0.0, uknots, vknots, origin, 0, 0, 1, 1, 0, 0, 0);
}

struct tube_parts {
    gco_block *s;
    std::vector<int> faces, vertices;

    int add(int type, void *record) { return record ? add_brep_fixture_entry(s, type, record, 'g') : -1; }
    // Adds a new vertex on each call without looking for one at the same place, so callers must
    // keep the id and pass it to the edges that share it.
    int vertex_at(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        const int v = add(VERTEX, create_vertex(2300, p, 0, 0, nullptr));
        vertices.push_back(v);
        return v;
    }
    int edge_of(int curve, int v0, int v1)
    {
        const int32_t none[2] = {-1, -1}, ends[2] = {v0, v1};
        return curve < 0 ? -1 : add(EDGE, create_edge(2200, curve, 0, none, ends));
    }
    int face_of(int surface, const std::vector<std::pair<int, int>> &loop)
    {
        const int id = surface < 0 ? -1 : add(FACE, create_fixture_face(0, surface, {loop}));
        if (id < 0)
            return -1;
        for (const auto &use : loop) {
            // The edge learns its face here; it has room for two, which a closed solid uses up
            // with one face on either side.
            edge *e = static_cast<edge *>(s->gco_data[use.first].entity);
            if (e->nface < 2)
                e->faceid[e->nface++] = id;
        }
        faces.push_back(id);
        return id;
    }
};

}  // namespace

int make_brep_fixer_tube(gco_block *store)
{
    const double r = 2, h = 5, pi = 4 * std::atan(1.0);
    const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tube_parts m{store, {}, {}};
    // 0 and 1 lie on the bottom circle at angles 0 and pi, 2 and 3 above them.
    const int v[4] = {m.vertex_at(r, 0, 0), m.vertex_at(-r, 0, 0), m.vertex_at(r, 0, h), m.vertex_at(-r, 0, h)};
    auto arc = [&](double z, double t0, double t1, int a, int b) {
        const double centre[3] = {0, 0, z};
        return m.edge_of(m.add(CONIC, create_conic(200, centre, r, t0, t1, frame)), a, b);
    };
    auto line = [&](int a, int b) {
        const double *p = static_cast<const vertex *>(store->gco_data[a].entity)->org;
        const double *q = static_cast<const vertex *>(store->gco_data[b].entity)->org;
        return m.edge_of(m.add(STRING, create_string(302, p[0], p[1], p[2], q[0], q[1], q[2], 304)), a, b);
    };
    const int low0 = arc(0, 0, pi, v[0], v[1]), low1 = arc(0, pi, 2 * pi, v[1], v[0]);
    const int high0 = arc(h, 0, pi, v[2], v[3]), high1 = arc(h, pi, 2 * pi, v[3], v[2]);
    // The seam runs where u = 0 and u = 1 meet, the split at u = 0.5; both twins use both lines,
    // in opposite senses.
    const int seam = line(v[0], v[2]), split = line(v[1], v[3]);
    // Two entries of equal geometry, so each twin face has a surface id of its own.
    const int S = m.add(PSURFACE, tube_side(r, h)), E = m.add(PSURFACE, tube_side(r, h));
    const double o[3] = {0, 0, 0}, top[3] = {0, 0, h}, X[3] = {1, 0, 0}, Y[3] = {0, 1, 0};
    const int bottom = m.add(PLANE, create_plane(2500, 0.0, 0.0, -1.0, 0.0, o, Y, X));
    const int cap = m.add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, -h, top, X, Y));
    // Each loop anticlockwise about its face's outward normal: the first
    // twin over u 0 .. 0.5 (y >= 0), the second over 0.5 .. 1.
    if (m.face_of(S, {{low0, 1}, {split, 1}, {high0, -1}, {seam, -1}}) < 0 ||
        m.face_of(E, {{low1, 1}, {seam, 1}, {high1, -1}, {split, -1}}) < 0 ||
        m.face_of(bottom, {{low0, -1}, {low1, -1}}) < 0 || m.face_of(cap, {{high0, 1}, {high1, 1}}) < 0)
        return -1;
    // The solid's record needs the face ids, and the faces and vertices need the solid's id, so
    // the back references can be set only after this entry exists.
    const int32_t nfaces[1] = {static_cast<int32_t>(m.faces.size())};
    std::vector<int32_t> ids(m.faces.begin(), m.faces.end());
    const int solid = add_brep_fixture_entry(store, BREPSOL, create_bsolid(2400, 1, 1, nfaces, ids.data()), 'n');
    if (solid < 0)
        return -1;
    for (int f : m.faces)
        static_cast<face *>(store->gco_data[f].entity)->solid = solid;
    for (int id : m.vertices) {
        vertex *vr = static_cast<vertex *>(store->gco_data[id].entity);
        vr->solid = solid;
        std::vector<int32_t> list;
        // Three edges end at each vertex: v[0] gets low0, low1 and seam.
        for (int e : {low0, low1, high0, high1, seam, split}) {
            const edge *er = static_cast<const edge *>(store->gco_data[e].entity);
            if (er->vertid[0] == id || er->vertid[1] == id)
                list.push_back(e);
        }
        std::free(vr->edgelist);
        vr->ncurves = static_cast<int>(list.size());
        // The extra element keeps the request above zero bytes for an empty list.
        vr->edgelist = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (list.size() + 1)));
        for (size_t i = 0; i < list.size(); i++)
            vr->edgelist[i] = list[i];
    }
    return 0;
}
