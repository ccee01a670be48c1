// The fixer bench's stepped shaft: two cylinders on the z axis, each side a
// surface of revolution of a line, joined by a plane shoulder.
#include "tests/support/store/brep_fixer_fixtures.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixtures.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::vector<std::pair<int, int>>> shaft_loops;

struct shaft_parts {
    gco_block *s;
    std::vector<int> vertices, edges, faces;

    int add(int type, void *record) { return record ? add_brep_fixture_entry(s, type, record, 'g') : -1; }

    // The whole circle of radius r about z at height z: a closed edge
    // whose one vertex lies at angle 0.
    int circle(double r, double z)
    {
        const double centre[3] = {0, 0, z}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, at[3] = {r, 0, z};
        const int c = add(CONIC, create_conic(200, centre, r, 0.0, 8 * std::atan(1.0), frame));
        const int v = add(VERTEX, create_vertex(2300, at, 0, 0, nullptr));
        const int32_t none[2] = {-1, -1}, ends[2] = {v, v};
        const int e = c < 0 || v < 0 ? -1 : add(EDGE, create_edge(2200, c, 0, none, ends));
        vertices.push_back(v);
        edges.push_back(e);
        return e;
    }
    // The plane z = h facing up (or down).
    int plane_at(double h, bool up)
    {
        const double o[3] = {0, 0, h}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        const double n = up ? 1.0 : -1.0;
        return up ? add(PLANE, create_plane(2500, 0.0, 0.0, n, -n * h, o, x, y))
                  : add(PLANE, create_plane(2500, 0.0, 0.0, n, -n * h, o, y, x));
    }
    // The side of radius r from z0 to z1, its generator running down so
    // that the surface faces out (normal Pu x Pv, v the angle about +z).
    int side(double r, double z0, double z1)
    {
        string *line = create_string(302, r, 0.0, z1, r, 0.0, z0, 304);
        string *axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 304);
        generator *g = line ? create_generator(1200, 3, reinterpret_cast<void **>(&line)) : nullptr;
        srevolution *sr = axis && g ? create_srevolution(1300, 0.0, 8 * std::atan(1.0), &axis, &g) : nullptr;
        free_string(&line);
        free_string(&axis);
        free_generator(&g);
        return add(SREVOLUTION, sr);
    }
    int face_on(int surface, const shaft_loops &loops)
    {
        for (const auto &l : loops)
            for (const auto &use : l)
                if (use.first < 0)
                    return -1;
        const int id = surface < 0 ? -1 : add(FACE, create_fixture_face(0, surface, loops));
        if (id < 0)
            return -1;
        for (const auto &l : loops)
            for (const auto &use : l) {
                edge *e = static_cast<edge *>(s->gco_data[use.first].entity);
                if (e->nface < 2)
                    e->faceid[e->nface++] = id;
            }
        faces.push_back(id);
        return id;
    }
    int finish() { return finish_brep_fixture_solid(s, faces, vertices); }
};

}  // namespace

int make_brep_fixer_shaft(gco_block *store)
{
    shaft_parts m{store, {}, {}, {}};
    const int c0 = m.circle(10, 0), c1 = m.circle(10, 5), c2 = m.circle(6, 5), c3 = m.circle(6, 13);
    if (m.face_on(m.plane_at(0, false), {{{c0, -1}}}) < 0 || m.face_on(m.side(10, 0, 5), {{{c0, 1}}, {{c1, -1}}}) < 0 ||
        m.face_on(m.plane_at(5, true), {{{c1, 1}}, {{c2, -1}}}) < 0 ||
        m.face_on(m.side(6, 5, 13), {{{c2, 1}}, {{c3, -1}}}) < 0 || m.face_on(m.plane_at(13, true), {{{c3, 1}}}) < 0)
        return -1;
    return m.finish();
}
