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
#include "tests/support/brep_fixer_fixtures.h"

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

#endif
