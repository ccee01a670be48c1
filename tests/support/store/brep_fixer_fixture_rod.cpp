// The solid fixer's rod: a round bar of radius 3 about z from z = 0 to 10
// whose lower 4 is a tabulated cylinder (a whole circle swept up z) and
// whose upper 6 a surface of revolution of a straight line, the two joined
// smoothly along the circle at z = 4, with plane ends. Each of its three
// circles is a closed edge of one vertex at angle 0; its volume is 90 pi.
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

const double kRodRadius = 3, kRodJoin = 4, kRodTop = 10;

struct rod_parts {
    gco_block *s;
    std::vector<int> faces, vertices, edges;

    int add(int type, void *record) { return record ? add_brep_fixture_entry(s, type, record, 'g') : -1; }
    // The whole circle at height z as a closed edge of one vertex.
    int ring(double z)
    {
        const double centre[3] = {0, 0, z}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const double at[3] = {kRodRadius, 0, z};
        const int c = add(CONIC, create_conic(200, centre, kRodRadius, 0.0, 8 * std::atan(1.0), frame));
        const int v = add(VERTEX, create_vertex(2300, at, 0, 0, nullptr));
        const int32_t none[2] = {-1, -1}, ends[2] = {v, v};
        const int e = c < 0 || v < 0 ? -1 : add(EDGE, create_edge(2200, c, 0, none, ends));
        vertices.push_back(v);
        edges.push_back(e);
        return e;
    }
    int face_of(int surface, const std::vector<std::vector<std::pair<int, int>>> &loops)
    {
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
    int plane_at(double z, double flip)
    {
        const double org[3] = {0, 0, z}, u[3] = {flip > 0 ? 1.0 : 0.0, flip > 0 ? 0.0 : 1.0, 0},
                     v[3] = {flip > 0 ? 0.0 : 1.0, flip > 0 ? 1.0 : 0.0, 0};
        return add(PLANE, create_plane(2500, 0.0, 0.0, flip, -flip * z, org, u, v));
    }
};

int rod_tcylinder(rod_parts &m)
{
    // The circle runs anticlockwise about z, so that the swept surface
    // faces out.
    const double centre[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    conic *circle = create_conic(200, centre, kRodRadius, 0.0, 8 * std::atan(1.0), frame);
    string *dir = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, kRodJoin, 304);
    void *dr = dir, *gr = circle;
    tcylinder *t = circle && dir ? create_tcylinder(1100, 0.0, kRodJoin, 3, &dr, 2, &gr) : nullptr;
    free_conic(&circle);
    free_string(&dir);
    return m.add(TCYLINDER, t);
}

int rod_srevolution(rod_parts &m)
{
    // The line runs down the side, so that the surface faces out (normal
    // Pu x Pv, u along the line, v the angle about +z).
    string *line = create_string(302, kRodRadius, 0.0, kRodTop, kRodRadius, 0.0, kRodJoin, 304);
    string *axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 304);
    generator *g = line ? create_generator(1200, 3, reinterpret_cast<void **>(&line)) : nullptr;
    srevolution *r = axis && g ? create_srevolution(1300, 0.0, 8 * std::atan(1.0), &axis, &g) : nullptr;
    free_string(&line);
    free_string(&axis);
    free_generator(&g);
    return m.add(SREVOLUTION, r);
}

}  // namespace

int make_brep_fixer_rod(gco_block *store)
{
    rod_parts m{store, {}, {}, {}};
    const int low = m.ring(0), join = m.ring(kRodJoin), high = m.ring(kRodTop);
    if (low < 0 || join < 0 || high < 0 || m.face_of(rod_tcylinder(m), {{{low, 1}}, {{join, -1}}}) < 0 ||
        m.face_of(rod_srevolution(m), {{{join, 1}}, {{high, -1}}}) < 0 ||
        m.face_of(m.plane_at(0, -1), {{{low, -1}}}) < 0 || m.face_of(m.plane_at(kRodTop, 1), {{{high, 1}}}) < 0)
        return -1;
    std::vector<int32_t> ids(m.faces.begin(), m.faces.end());
    const int32_t nfaces[1] = {static_cast<int32_t>(ids.size())};
    const int solid = add_brep_fixture_entry(store, BREPSOL, create_bsolid(2400, 1, 1, nfaces, ids.data()), 'n');
    if (solid < 0)
        return -1;
    for (int f : m.faces)
        static_cast<face *>(store->gco_data[f].entity)->solid = solid;
    // Each vertex is both ends of its one ring, listed once per end.
    for (size_t k = 0; k < m.vertices.size(); k++) {
        vertex *v = static_cast<vertex *>(store->gco_data[m.vertices[k]].entity);
        v->solid = solid;
        free(v->edgelist);
        v->ncurves = 2;
        v->edgelist = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
        if (!v->edgelist)
            return -1;
        v->edgelist[0] = v->edgelist[1] = m.edges[k];
    }
    return 0;
}
