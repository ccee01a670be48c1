// Helpers of the surface-of-revolution fix tests: surfaces of revolution of
// a line about a z axis, a face row found by its surface kind, and a
// surface of revolution moved whole.
#ifndef QX_TESTS_BREP_FIX_SREV_FIX_FIXTURES_H
#define QX_TESTS_BREP_FIX_SREV_FIX_FIXTURES_H

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "brep/prep/fixer_tables.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_fixer_fixtures.h"

const double sfx_pi = 3.14159265358979323846;

// The whole turn about the line x = ax, y = ay (direction +z) of the line
// from (ax + r0, ay, z0) to (ax + r1, ay, z1).
inline srevolution *sfx_line_srev(double ax, double ay, double r0, double z0, double r1, double z1)
{
    string *axis = create_string(302, ax, ay, 0.0, ax, ay, 1.0, 304);
    void *line = create_string(302, ax + r0, ay, z0, ax + r1, ay, z1, 304);
    generator *g = create_generator(1200, STRING, &line);
    srevolution *s = create_srevolution(1300, 0.0, 2 * sfx_pi, &axis, &g);
    string *l = static_cast<string *>(line);
    free_string(&l);
    free_string(&axis);
    free_generator(&g);
    return s;
}

// The first face row whose surface is of entity type kind, or -1.
inline int sfx_face_row_of_kind(gco_block *s, const brep_fixer_rows &rows, int kind)
{
    for (int f = 0; f < rows.nfaces; f++) {
        const int surf = static_cast<const face *>(s->gco_data[rows.faces[f].id].entity)->surfid;
        if (s->gco_data[surf].header->entity_type == kind)
            return f;
    }
    return -1;
}

// The gco id of face row f's surface.
inline int sfx_surface(gco_block *s, const brep_fixer_rows &rows, int f)
{
    return static_cast<const face *>(s->gco_data[rows.faces[f].id].entity)->surfid;
}

inline void sfx_shift(double *p, int n, const double d[3])
{
    for (int i = 0; i < n; i++)
        for (int k = 0; k < 3; k++)
            p[3 * i + k] += d[k];
}

// The surface of revolution S moved by (dx, dy, dz): its axis and its
// generator (a string's points, a conic's centre).
inline void sfx_move_srev(gco_block *s, int S, double dx, double dy, double dz)
{
    srevolution *r = static_cast<srevolution *>(s->gco_data[S].entity);
    const double d[3] = {dx, dy, dz};
    sfx_shift(r->axis->sections[0].points, r->axis->sections[0].npoints, d);
    if (r->generator->type == STRING) {
        string *g = static_cast<string *>(r->generator->curve);
        for (int k = 0; k < g->nsections; k++)
            sfx_shift(g->sections[k].points, g->sections[k].npoints, d);
    } else if (r->generator->type == CONIC) {
        conic *c = static_cast<conic *>(r->generator->curve);
        double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
        for (int j = 0; j < 3; j++)
            v[j] += c->orient[0][j] * dx + c->orient[1][j] * dy + c->orient[2][j] * dz;
        c->vertex.x = v[0], c->vertex.y = v[1], c->vertex.z = v[2];
    }
    if (r->cache)
        free_srevolution_cache(&r->cache);
}

// One face on surface S with one edge shared with surface O, as the
// fixer's rows see it: the edge (curve `curve`, one vertex when closed)
// at row 0, its vertices at rows 0 and 1 (one row when closed), the face
// at row 0 and a constraint table of one row with one constraint on O.
struct sfx_pair {
    gco_block *s = nullptr;
    int S = -1, O = -1, curve = -1, edge_id = -1;
    edge_data edge{};
    vertex_data verts[2]{};
    int edge_rows[1] = {0};
    face_data face{};
    constraint *table = nullptr;

    sfx_pair(gco_block *store, int S_, int O_, int curve_, const double P0[3], const double P1[3], bool closed)
        : s(store), S(S_), O(O_), curve(curve_)
    {
        const int v0 = add_brep_fixture_entry(s, VERTEX, create_vertex(2300, P0, 0, 0, nullptr), 'g');
        const int v1 = closed ? v0 : add_brep_fixture_entry(s, VERTEX, create_vertex(2300, P1, 0, 0, nullptr), 'g');
        const int32_t none[2] = {-1, -1}, ends[2] = {v0, v1};
        edge_id = add_brep_fixture_entry(s, EDGE, create_edge(2200, curve, 0, none, ends), 'g');
        edge.id = edge_id;
        edge.surf1 = S;
        edge.surf2 = O;
        edge.vrow[0] = 0;
        edge.vrow[1] = closed ? 0 : 1;
        verts[0].id = v0;
        verts[1].id = v1;
        for (vertex_data &v : verts)
            v.cparam1 = v.cparam2 = -1.0;
        face.nedges = 1;
        face.edge_rows = edge_rows;
        table = create_constraint_table(1, 2);
        table[0].gco_id = S;
        constraint_entry c{};
        c.gco_id = O;
        c.face_id = 1;
        add_constraint_entry(&table[0], &c);
    }
    ~sfx_pair() { free_constraint_table(table, 1); }
    sfx_pair(const sfx_pair &) = delete;
    sfx_pair &operator=(const sfx_pair &) = delete;
    constraint_entry &constraint0() { return table[0].constraints[0]; }
    double *org(int end)
    {
        const ::edge *e = static_cast<const ::edge *>(s->gco_data[edge_id].entity);
        return static_cast<vertex *>(s->gco_data[e->vertid[end]].entity)->org;
    }
    conic *edge_conic() { return static_cast<conic *>(s->gco_data[curve].entity); }
    srevolution *srev(int id) { return static_cast<srevolution *>(s->gco_data[id].entity); }
};

// The world centre of a conic.
inline void sfx_centre(const conic *c, double C[3])
{
    for (int i = 0; i < 3; i++)
        C[i] = c->orient[i][0] * c->vertex.x + c->orient[i][1] * c->vertex.y + c->orient[i][2] * c->vertex.z;
}

// The full circle of radius r about the z line through (cx, cy) at height z.
inline conic *sfx_circle(double cx, double cy, double z, double r, double t0 = 0.0, double t1 = 2 * sfx_pi)
{
    const double c[3] = {cx, cy, z}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return create_conic(200, c, r, t0, t1, I);
}

#endif
