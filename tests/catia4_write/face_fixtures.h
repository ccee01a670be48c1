// Store faces for the face, skin and solid writer tests: planes and a
// bilinear polynomial patch bounded by straight edges, each edge with its
// 3D line (a two-point string) and, per face, its u,v line (a degree-1
// NURBS pcurve in the surface's parameters: distances along the plane's
// unit axes, patch parameters on the patch).
#ifndef QX_TESTS_CATIA4_WRITE_FACE_FIXTURES_H
#define QX_TESTS_CATIA4_WRITE_FACE_FIXTURES_H

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixtures.h"

#include <map>
#include <utility>
#include <vector>

struct fixture_point {
    double x, y, z;
};

// A u,v line from a to b.
inline pcurve *fixture_uv_line(const double a[2], const double b[2])
{
    const double points[8] = {a[0], a[1], 0.0, 1.0, b[0], b[1], 0.0, 1.0};
    const double knots[2] = {0.0, 1.0}, origin[3] = {0, 0, 0}, range[2] = {0.0, 1.0};
    return create_pcurve(702, 1, 2, points, knots, origin, 0, range, 1, 0, 0, 0, 1);
}

inline int fixture_plane(gco_block *s, fixture_point o, fixture_point u, fixture_point v)
{
    const double org[3] = {o.x, o.y, o.z}, uv[3] = {u.x, u.y, u.z}, vv[3] = {v.x, v.y, v.z};
    const double n[3] = {uv[1] * vv[2] - uv[2] * vv[1], uv[2] * vv[0] - uv[0] * vv[2], uv[0] * vv[1] - uv[1] * vv[0]};
    const double d = -(n[0] * org[0] + n[1] * org[1] + n[2] * org[2]);
    return add_brep_fixture_entry(s, PLANE, create_plane(2500, n[0], n[1], n[2], d, org, uv, vv), 'g');
}

// The bilinear patch through four corners (u then v: p00, p10, p01, p11).
inline int fixture_patch(gco_block *s, fixture_point p00, fixture_point p10, fixture_point p01, fixture_point p11)
{
    const double poles[16] = {p00.x, p00.y, p00.z, 1, p10.x, p10.y, p10.z, 1,
                              p01.x, p01.y, p01.z, 1, p11.x, p11.y, p11.z, 1};
    return add_brep_fixture_entry(s, PSURFACE, create_psurface(801, 1, 1, 2, 2, poles, 0.0), 'g');
}

inline int fixture_edge(gco_block *s, fixture_point a, fixture_point b)
{
    const int curve = add_brep_fixture_entry(s, STRING, create_string(302, a.x, a.y, a.z, b.x, b.y, b.z, 304), 'g');
    const int32_t faces[2] = {-1, -1}, vertices[2] = {-1, -1};
    return add_brep_fixture_entry(s, EDGE, create_edge(2200, curve, 0, faces, vertices), 'g');
}

// One use of an edge by a loop: the edge, its sense, and the u,v ends of
// the use in loop direction.
struct fixture_use {
    int edge;
    int sense;
    double a[2], b[2];
};

// A face of one loop; the edges learn their face.
inline int fixture_face(gco_block *s, int surface, int dirn, const std::vector<fixture_use> &loop)
{
    const int n = int(loop.size());
    face *f = create_face(2100, -1, surface, 1, n, dirn);
    f->nedges[0] = n;
    for (int i = 0; i < n; ++i) {
        f->edgeptr[i] = loop[size_t(i)].edge;
        f->direction[i] = loop[size_t(i)].sense;
        f->edgecurve[i] = fixture_uv_line(loop[size_t(i)].a, loop[size_t(i)].b);
    }
    const int id = add_brep_fixture_entry(s, FACE, f, 'g');
    for (const fixture_use &u : loop) {
        edge *e = static_cast<edge *>(s->gco_data[u.edge].entity);
        if (e->nface < 2)
            e->faceid[e->nface++] = id;
    }
    return id;
}

// The corner of three faces at the origin: the squares z = 0 (plane, u,v
// = x,y) and x = 10 (plane, u,v = y,z) 10 x 10, and y = 0 as a bilinear
// patch (u = x / 10, v = z / 10); directions 1, -1, 1; in one open solid.
struct corner_fixture {
    int floor, wall, patch;  // faces
    int shared_floor_wall;   // the edge (10,0,0)-(10,10,0)
    int solid;
};

inline corner_fixture make_corner_fixture(gco_block *s)
{
    corner_fixture c{};
    const fixture_point o{0, 0, 0}, x10{10, 0, 0}, xy{10, 10, 0}, y10{0, 10, 0}, xyz{10, 10, 10}, xz{10, 0, 10},
        z10{0, 0, 10}, ux{1, 0, 0}, uy{0, 1, 0}, uz{0, 0, 1};
    const int e1 = fixture_edge(s, o, x10), e2 = fixture_edge(s, x10, xy), e3 = fixture_edge(s, xy, y10),
              e4 = fixture_edge(s, y10, o), e5 = fixture_edge(s, x10, xz), e6 = fixture_edge(s, xy, xyz),
              e7 = fixture_edge(s, xyz, xz), e8 = fixture_edge(s, xz, z10), e9 = fixture_edge(s, z10, o);
    c.shared_floor_wall = e2;
    const int floor = fixture_plane(s, o, ux, uy), wall = fixture_plane(s, x10, uy, uz);
    const int patch = fixture_patch(s, o, x10, z10, xz);
    c.floor = fixture_face(
        s, floor, 1,
        {{e1, 1, {0, 0}, {10, 0}}, {e2, 1, {10, 0}, {10, 10}}, {e3, 1, {10, 10}, {0, 10}}, {e4, 1, {0, 10}, {0, 0}}});
    c.wall = fixture_face(
        s, wall, -1,
        {{e2, 1, {0, 0}, {10, 0}}, {e6, 1, {10, 0}, {10, 10}}, {e7, 1, {10, 10}, {0, 10}}, {e5, -1, {0, 10}, {0, 0}}});
    c.patch = fixture_face(
        s, patch, 1,
        {{e1, 1, {0, 0}, {1, 0}}, {e5, 1, {1, 0}, {1, 1}}, {e8, 1, {1, 1}, {0, 1}}, {e9, 1, {0, 1}, {0, 0}}});
    const int32_t nfaces[1] = {3}, faces[3] = {c.floor, c.wall, c.patch};
    c.solid = add_brep_fixture_entry(s, OPENSOL, create_bsolid(2400, 0, 1, nfaces, faces), 'n');
    for (int f : {c.floor, c.wall, c.patch})
        static_cast<face *>(s->gco_data[f].entity)->solid = c.solid;
    return c;
}

// A block lx x ly x lz from corner c along x, y, z as a B-rep solid of six
// plane faces (outward normals, each loop counter-clockwise in its u,v),
// twelve edges used in opposite senses by their two faces.
struct box_fixture {
    int faces[6];
    int solid;
};

inline box_fixture make_box_fixture(gco_block *s, fixture_point c, double lx, double ly, double lz, int type = BREPSOL)
{
    box_fixture box{};
    auto at = [&](int i) {
        return fixture_point{c.x + (i & 1 ? lx : 0), c.y + (i & 2 ? ly : 0), c.z + (i & 4 ? lz : 0)};
    };
    const fixture_point X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    struct side {
        int corners[4];
        fixture_point u, v;
    };
    const side sides[6] = {{{0, 2, 3, 1}, Y, X}, {{4, 5, 7, 6}, X, Y}, {{0, 1, 5, 4}, X, Z},
                           {{2, 6, 7, 3}, Z, X}, {{0, 4, 6, 2}, Z, Y}, {{1, 3, 7, 5}, Y, Z}};
    std::map<std::pair<int, int>, int> edges;
    for (int f = 0; f < 6; ++f) {
        const side &sd = sides[f];
        const fixture_point o = at(sd.corners[0]);
        auto uv = [&](fixture_point p, double out[2]) {
            const double d[3] = {p.x - o.x, p.y - o.y, p.z - o.z};
            out[0] = d[0] * sd.u.x + d[1] * sd.u.y + d[2] * sd.u.z;
            out[1] = d[0] * sd.v.x + d[1] * sd.v.y + d[2] * sd.v.z;
        };
        std::vector<fixture_use> loop;
        for (int k = 0; k < 4; ++k) {
            const int a = sd.corners[k], b = sd.corners[(k + 1) % 4];
            fixture_use use{};
            if (edges.count({b, a})) {
                use.edge = edges[{b, a}];
                use.sense = -1;
            } else {
                use.edge = edges[{a, b}] = fixture_edge(s, at(a), at(b));
                use.sense = 1;
            }
            uv(at(a), use.a);
            uv(at(b), use.b);
            loop.push_back(use);
        }
        box.faces[f] = fixture_face(s, fixture_plane(s, o, sd.u, sd.v), 1, loop);
    }
    const int32_t nfaces[1] = {6};
    const int32_t faces[6] = {box.faces[0], box.faces[1], box.faces[2], box.faces[3], box.faces[4], box.faces[5]};
    box.solid = add_brep_fixture_entry(s, type, create_bsolid(2400, 1, 1, nfaces, faces), 'n');
    for (int f : box.faces)
        static_cast<face *>(s->gco_data[f].entity)->solid = box.solid;
    return box;
}

#endif
