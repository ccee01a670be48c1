// The solid fixer's fixtures and their exact damages.
#include "tests/support/store/brep_fixer_fixtures.h"

#include "brep/check/solid_check.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_entity.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"
#include "tests/support/store/brep_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {

// Sense 1 walks the edge from vertid[0] to vertid[1], -1 the other way. The uses of a loop follow
// one another head to tail, so the end vertex of one is the start of the next.
typedef std::vector<std::pair<int, int>> fx_loop;  // (edge id, sense)

// A closed solid put together face by face: vertices shared by position,
// each edge learning its faces from the loops that use it, each vertex its
// edges, the solid entry added last.
struct fx_solid {
    gco_block *s;
    // Entry ids in the order they were made. finish() hands both lists on, so the order of the
    // face_of calls is the face order of the solid's record.
    std::vector<int> vertices, faces;

    int add(int type, void *record) { return record ? add_brep_fixture_entry(s, type, record, 'g') : -1; }
    int vertex_at(double x, double y, double z)
    {
        // Lines and arcs work out their ends separately, and this search is what makes them meet:
        // cos(pi / 2) comes out near 6e-17 rather than 0, well within 1e-12. Points further apart
        // than that get vertices of their own.
        for (int v : vertices) {
            const double *o = static_cast<const vertex *>(s->gco_data[v].entity)->org;
            if (std::fabs(o[0] - x) + std::fabs(o[1] - y) + std::fabs(o[2] - z) < 1e-12)
                return v;
        }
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
    int line(const double a[3], const double b[3])
    {
        const int c = add(STRING, create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304));
        return edge_of(c, vertex_at(a[0], a[1], a[2]), vertex_at(b[0], b[1], b[2]));
    }
    // The arc of radius r about (cx, cy, z), anticlockwise about z from
    // angle t0 to t1; a whole turn is a closed edge of one vertex.
    int arc(double cx, double cy, double z, double r, double t0, double t1)
    {
        const double centre[3] = {cx, cy, z}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int c = add(CONIC, create_conic(200, centre, r, t0, t1, frame));
        const int a = vertex_at(cx + r * std::cos(t0), cy + r * std::sin(t0), z);
        const bool ring = std::fabs(t1 - t0 - 8 * std::atan(1.0)) < 1e-12;
        return edge_of(c, a, ring ? a : vertex_at(cx + r * std::cos(t1), cy + r * std::sin(t1), z));
    }
    // The plane through org with the unit axes u and v (normal u x v).
    int plane_of(const double org[3], const double u[3], const double v[3])
    {
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        // d makes n . p + d = 0 on the plane: the top at z = 4 has n = (0, 0, 1) and d = -4.
        const double d = -(n[0] * org[0] + n[1] * org[1] + n[2] * org[2]);
        return add(PLANE, create_plane(2500, n[0], n[1], n[2], d, org, u, v));
    }
    // A face whose loops run anticlockwise about its outward normal.
    int face_of(int surface, const std::vector<fx_loop> &loops)
    {
        if (surface < 0)
            return -1;
        const int id = add(FACE, create_fixture_face(0, surface, loops));
        if (id < 0)
            return -1;
        for (const fx_loop &l : loops)
            for (const auto &use : l) {
                if (use.first < 0)
                    return -1;
                // The edge collects the faces on its two sides in the order the faces are made. A
                // third use would find both slots taken and go unrecorded.
                edge *e = static_cast<edge *>(s->gco_data[use.first].entity);
                if (e->nface < 2)
                    e->faceid[e->nface++] = id;
            }
        faces.push_back(id);
        return id;
    }
    // Call it once, after the last face_of: it takes the lists as they stand, and the vertices'
    // edge lists come from the edges in the store at that moment.
    int finish() { return finish_brep_fixture_solid(s, faces, vertices); }
};

const double kX[3] = {1, 0, 0}, kY[3] = {0, 1, 0}, kZ[3] = {0, 0, 1};
const double kMX[3] = {-1, 0, 0}, kMY[3] = {0, -1, 0};

// The four sides and the bottom of the block 0 .. a x 0 .. b x 0 .. c,
// less what `keep` leaves out; the top's boundary edges (front, right,
// back, left, each running anticlockwise seen from above) come back for
// the caller's top faces. With short_corner the vertical edge at (a, b)
// stops 1e-8 below the top and a second edge goes on.
struct fx_block_sides {
    int top[4];
};

int block_sides(fx_solid &m, double a, double b, double c, bool short_corner, fx_block_sides *out)
{
    // Corners 0 to 3 go round the bottom anticlockwise seen from above, and corner 4 + k stands
    // over corner k.
    const double P[8][3] = {{0, 0, 0}, {a, 0, 0}, {a, b, 0}, {0, b, 0}, {0, 0, c}, {a, 0, c}, {a, b, c}, {0, b, c}};
    int bottom[4], up[4], top[4];
    for (int k = 0; k < 4; k++) {
        // Edge k runs from corner k to corner k + 1 at both levels. A side then uses bottom[k]
        // forwards and top[k] backwards, and the bottom and top faces use them the other way
        // round.
        bottom[k] = m.line(P[k], P[(k + 1) % 4]);
        top[k] = m.line(P[4 + k], P[4 + (k + 1) % 4]);
    }
    for (int k = 0; k < 4; k++)
        up[k] = k == 2 && short_corner ? -1 : m.line(P[k], P[4 + k]);
    // With short_corner up[2] is still -1 here; the branch below replaces this loop before a face
    // is made of it.
    fx_loop right_loop = {{bottom[1], 1}, {up[2], 1}, {top[1], -1}, {up[1], -1}};
    if (short_corner) {
        // 1e-8 is far above the 1e-12 at which vertex_at merges points, so q gets its own vertex:
        // for c = 4 it lies at z = 3.99999999.
        const double q[3] = {a, b, c - 1e-8};
        const int lower = m.line(P[2], q), tiny = m.line(q, P[6]);
        up[2] = lower;
        right_loop = {{bottom[1], 1}, {lower, 1}, {tiny, 1}, {top[1], -1}, {up[1], -1}};
        // The vertical edge is now two uses, walked up by the right face as lower, tiny and down
        // by the back face as tiny, lower. The back face is made here, so it comes first in the
        // solid and the chain below leaves it out.
        const fx_loop back_loop = {{bottom[2], 1}, {up[3], 1}, {top[2], -1}, {tiny, -1}, {lower, -1}};
        if (m.face_of(m.plane_of(P[2], kMX, kZ), {back_loop}) < 0)
            return -1;
    }
    const fx_loop bottom_loop = {{bottom[3], -1}, {bottom[2], -1}, {bottom[1], -1}, {bottom[0], -1}};
    const fx_loop front_loop = {{bottom[0], 1}, {up[1], 1}, {top[0], -1}, {up[0], -1}};
    const fx_loop back_loop = {{bottom[2], 1}, {up[3], 1}, {top[2], -1}, {up[2], -1}};
    const fx_loop left_loop = {{bottom[3], 1}, {up[0], 1}, {top[3], -1}, {up[3], -1}};
    if (m.face_of(m.plane_of(P[0], kY, kX), {bottom_loop}) < 0 ||
        m.face_of(m.plane_of(P[0], kX, kZ), {front_loop}) < 0 ||
        m.face_of(m.plane_of(P[1], kY, kZ), {right_loop}) < 0 ||
        (!short_corner && m.face_of(m.plane_of(P[2], kMX, kZ), {back_loop}) < 0) ||
        m.face_of(m.plane_of(P[3], kMY, kZ), {left_loop}) < 0)
        return -1;
    for (int k = 0; k < 4; k++)
        out->top[k] = top[k];
    return 0;
}

int make_plain_top_block(fx_solid &m, bool short_corner)
{
    fx_block_sides sides;
    if (block_sides(m, 2, 3, 4, short_corner, &sides) != 0)
        return -1;
    const double o[3] = {0, 0, 4};
    const fx_loop top = {{sides.top[0], 1}, {sides.top[1], 1}, {sides.top[2], 1}, {sides.top[3], 1}};
    return m.face_of(m.plane_of(o, kX, kY), {top}) < 0 ? -1 : 0;
}

int make_split_box(fx_solid &m)
{
    // The block's top split at x = 1: its front and back edges in two.
    const double P[6][3] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {2, 3, 4}, {1, 3, 4}, {0, 3, 4}};
    const double B[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}};
    int bottom[4], up[4];
    for (int k = 0; k < 4; k++)
        bottom[k] = m.line(B[k], B[(k + 1) % 4]);
    // Bottom corner k lies under rim point corner[k]; the rim points left out, 1 and 4, are the
    // two ends of the cut.
    const int corner[4] = {0, 2, 3, 5};
    for (int k = 0; k < 4; k++)
        up[k] = m.line(B[k], P[corner[k]]);
    int rim[6];
    for (int k = 0; k < 6; k++)
        rim[k] = m.line(P[k], P[(k + 1) % 6]);
    const int cut = m.line(P[1], P[4]);
    const fx_loop bottom_loop = {{bottom[3], -1}, {bottom[2], -1}, {bottom[1], -1}, {bottom[0], -1}};
    const fx_loop front = {{bottom[0], 1}, {up[1], 1}, {rim[1], -1}, {rim[0], -1}, {up[0], -1}};
    const fx_loop right = {{bottom[1], 1}, {up[2], 1}, {rim[2], -1}, {up[1], -1}};
    const fx_loop back = {{bottom[2], 1}, {up[3], 1}, {rim[4], -1}, {rim[3], -1}, {up[2], -1}};
    const fx_loop left = {{bottom[3], 1}, {up[0], 1}, {rim[5], -1}, {up[3], -1}};
    const fx_loop top_left = {{rim[0], 1}, {cut, 1}, {rim[4], 1}, {rim[5], 1}};
    const fx_loop top_right = {{rim[1], 1}, {rim[2], 1}, {rim[3], 1}, {cut, -1}};
    const double top_org[3] = {0, 0, 4};
    // Each plane_of call adds a record, so the two top faces lie on separate surface entries of
    // the same plane.
    if (m.face_of(m.plane_of(B[0], kY, kX), {bottom_loop}) < 0 || m.face_of(m.plane_of(B[0], kX, kZ), {front}) < 0 ||
        m.face_of(m.plane_of(B[1], kY, kZ), {right}) < 0 || m.face_of(m.plane_of(B[2], kMX, kZ), {back}) < 0 ||
        m.face_of(m.plane_of(B[3], kMY, kZ), {left}) < 0 || m.face_of(m.plane_of(top_org, kX, kY), {top_left}) < 0 ||
        m.face_of(m.plane_of(top_org, kX, kY), {top_right}) < 0)
        return -1;
    return 0;
}

// The surface of revolution of the straight generator from a to b turned
// from angle 0 to `sweep` about the axis through `axis` along z.
int add_line_srev(fx_solid &m, const double axis[3], const double a[3], const double b[3], double sweep)
{
    string *line = create_string(302, a[0], a[1], a[2], b[0], b[1], b[2], 304);
    // The axis points up z, so angles grow anticlockwise seen from above, starting where the line
    // itself lies: a line at (10, 8) turned pi / 2 about (8, 8) ends at (8, 10).
    string *ax = create_string(302, axis[0], axis[1], axis[2], axis[0], axis[1], axis[2] + 1, 304);
    generator *g = line ? create_generator(1200, 3, reinterpret_cast<void **>(&line)) : nullptr;
    srevolution *r = ax && g ? create_srevolution(1300, 0.0, sweep, &ax, &g) : nullptr;
    free_string(&line);
    free_string(&ax);
    free_generator(&g);
    return m.add(SREVOLUTION, r);
}

int make_cylinder(fx_solid &m)
{
    // The generator runs down the side so that the surface's normal Pu x Pv
    // (u along the generator, v the angle about +z) is outward.
    const double pi2 = 8 * std::atan(1.0), r = 1.5, h = 2;
    const double o[3] = {0, 0, 0}, a[3] = {r, 0, 0}, b[3] = {r, 0, h}, top_org[3] = {0, 0, h};
    const int low = m.arc(0, 0, 0, r, 0, pi2), high = m.arc(0, 0, h, r, 0, pi2);
    const int side = add_line_srev(m, o, b, a, pi2);
    // The side has two loops of one closed edge each and no seam: 2 vertices, 2 edges, 3 faces and
    // 4 loops, so 2 - 2 + 3 - (4 - 3) = 2.
    if (m.face_of(side, {{{low, 1}}, {{high, -1}}}) < 0 || m.face_of(m.plane_of(o, kY, kX), {{{low, -1}}}) < 0 ||
        m.face_of(m.plane_of(top_org, kX, kY), {{{high, 1}}}) < 0)
        return -1;
    return 0;
}

int make_fillet_box(fx_solid &m)
{
    const double pi = 4 * std::atan(1.0);
    const double B[5][3] = {{0, 0, 0}, {10, 0, 0}, {10, 8, 0}, {8, 10, 0}, {0, 10, 0}};
    double T[5][3];
    for (int k = 0; k < 5; k++) {
        T[k][0] = B[k][0];
        T[k][1] = B[k][1];
        T[k][2] = 10;
    }
    int bottom[5], top[5], up[5];
    for (int k = 0; k < 5; k++) {
        up[k] = m.line(B[k], T[k]);
        if (k == 2) {
            bottom[k] = m.arc(8, 8, 0, 2, 0, pi / 2);
            top[k] = m.arc(8, 8, 10, 2, 0, pi / 2);
        } else {
            bottom[k] = m.line(B[k], B[(k + 1) % 5]);
            top[k] = m.line(T[k], T[(k + 1) % 5]);
        }
    }
    const double axis[3] = {8, 8, 0};
    // Down the round, so that its normal faces out.
    const int round = add_line_srev(m, axis, T[2], B[2], pi / 2);
    fx_loop bottom_loop, top_loop;
    for (int k = 4; k >= 0; k--)
        bottom_loop.push_back({bottom[k], -1});
    for (int k = 0; k < 5; k++)
        top_loop.push_back({top[k], 1});
    const double *y_axis = kY;
    // Row 2 is never read, because k = 2 is the round and takes the surface made above. The other
    // rows run the way the walk does, so u x z points out.
    const double side_u[5][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {-1, 0, 0}, {0, -1, 0}};
    for (int k = 0; k < 5; k++) {
        const fx_loop loop = {{bottom[k], 1}, {up[(k + 1) % 5], 1}, {top[k], -1}, {up[k], -1}};
        const int surface = k == 2 ? round : m.plane_of(B[k], side_u[k], kZ);
        if (m.face_of(surface, {loop}) < 0)
            return -1;
    }
    const double top_org[3] = {0, 0, 10};
    if (m.face_of(m.plane_of(B[0], y_axis, kX), {bottom_loop}) < 0 ||
        m.face_of(m.plane_of(top_org, kX, kY), {top_loop}) < 0)
        return -1;
    return 0;
}

int make_psurf_top(fx_solid &m)
{
    fx_block_sides sides;
    if (block_sides(m, 2, 3, 4, false, &sides) != 0)
        return -1;
    // Poles over the knots' Greville points: x = 2 u and y = 3 v exactly.
    const double greville[5] = {0, 1.0 / 6, 0.5, 5.0 / 6, 1};
    double poles[100];
    for (int r = 0; r < 5; r++)
        for (int c = 0; c < 5; c++) {
            double *p = poles + 4 * (5 * r + c);
            // Raising the nine inner poles bulges the face but leaves the border poles at z = 4,
            // and with them the surface's four border curves, so these still lie on the block's
            // straight top edges.
            const bool inner = r > 0 && r < 4 && c > 0 && c < 4;
            p[0] = 2 * greville[c];
            p[1] = 3 * greville[r];
            p[2] = inner ? 4.5 : 4.0;
            p[3] = 1.0;
        }
    // Five poles of degree 3 take 5 + 3 - 1 = 7 knots. The Greville points above are means of
    // three knots in a row, such as (0 + 0 + 0.5) / 3 = 1 / 6.
    const double knots[7] = {0, 0, 0, 0.5, 1, 1, 1}, origin[3] = {0, 0, 0};
    psurface *top = create_psurface(802, 3, 3, 5, 5, poles, 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0);
    const fx_loop loop = {{sides.top[0], 1}, {sides.top[1], 1}, {sides.top[2], 1}, {sides.top[3], 1}};
    return m.face_of(m.add(PSURFACE, top), {loop}) < 0 ? -1 : 0;
}

// A frustum of radii 3 (z = 0) and 1.5 (z = 4) about z whose side lies on
// four rational psurface quarters (u round the axis, v up the side, so
// that Pu x Pv faces out), with plane ends: the surface redefinition makes
// each quarter a surface of revolution.
int make_psurf_cone(fx_solid &m)
{
    const double quarter = 2 * std::atan(1.0), R = 3, r = 1.5, h = 4, w = std::sqrt(0.5);
    int bottom[4], top[4], seam[4];
    for (int q = 0; q < 4; q++) {
        const double c = std::cos(q * quarter), sn = std::sin(q * quarter);
        const double a[3] = {R * c, R * sn, 0}, b[3] = {r * c, r * sn, h};
        bottom[q] = m.arc(0, 0, 0, R, q * quarter, (q + 1) * quarter);
        top[q] = m.arc(0, 0, h, r, q * quarter, (q + 1) * quarter);
        seam[q] = m.line(a, b);
    }
    for (int q = 0; q < 4; q++) {
        const double t0 = q * quarter, t1 = t0 + quarter;
        // The middle pole, where the end tangents of the unit arc meet, is the sum of its ends:
        // (1, 0) + (0, 1) = (1, 1). Its coordinates are not multiplied by w, which goes in on its
        // own as the fourth value.
        const double arc[3][3] = {{std::cos(t0), std::sin(t0), 1},
                                  {std::cos(t0) + std::cos(t1), std::sin(t0) + std::sin(t1), w},
                                  {std::cos(t1), std::sin(t1), 1}};
        double poles[24];
        for (int row = 0; row < 2; row++)
            for (int col = 0; col < 3; col++) {
                double *p = poles + 4 * (3 * row + col);
                // Both rows share the angles and differ in radius and height, so the lines up the
                // side are straight: halfway, at z = 2, the radius is 2.25.
                const double radius = row ? r : R;
                p[0] = radius * arc[col][0];
                p[1] = radius * arc[col][1];
                p[2] = row ? h : 0.0;
                p[3] = arc[col][2];
            }
        const double uk[4] = {0, 0, 1, 1}, vk[2] = {0, 1}, origin[3] = {0, 0, 0};
        psurface *side = create_psurface(802, 2, 1, 3, 2, poles, 0.0, uk, vk, origin, 0, 0, 1, 0, 0, 0, 0);
        const fx_loop loop = {{bottom[q], 1}, {seam[(q + 1) % 4], 1}, {top[q], -1}, {seam[q], -1}};
        if (m.face_of(m.add(PSURFACE, side), {loop}) < 0)
            return -1;
    }
    const double o[3] = {0, 0, 0}, top_org[3] = {0, 0, h};
    const fx_loop under = {{bottom[3], -1}, {bottom[2], -1}, {bottom[1], -1}, {bottom[0], -1}};
    const fx_loop over = {{top[0], 1}, {top[1], 1}, {top[2], 1}, {top[3], 1}};
    if (m.face_of(m.plane_of(o, kY, kX), {under}) < 0 || m.face_of(m.plane_of(top_org, kX, kY), {over}) < 0)
        return -1;
    return 0;
}

int make_holed_plate(fx_solid &m, int n)
{
    // The plate is n by n cells of side 10 with a hole of radius 2 in the middle of each: for n =
    // 2 it is 20 wide, with centres at 5 and 15, and has 6 + 4 = 10 faces.
    const double pi2 = 8 * std::atan(1.0), side = 10.0 * n, h = 2;
    const double B[4][3] = {{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}};
    const double T[4][3] = {{0, 0, h}, {side, 0, h}, {side, side, h}, {0, side, h}};
    int bottom[4], top[4], up[4];
    for (int k = 0; k < 4; k++) {
        bottom[k] = m.line(B[k], B[(k + 1) % 4]);
        top[k] = m.line(T[k], T[(k + 1) % 4]);
        up[k] = m.line(B[k], T[k]);
    }
    std::vector<fx_loop> bottom_loops = {{{bottom[3], -1}, {bottom[2], -1}, {bottom[1], -1}, {bottom[0], -1}}};
    std::vector<fx_loop> top_loops = {{{top[0], 1}, {top[1], 1}, {top[2], 1}, {top[3], 1}}};
    // Each hole: its side turned about its axis, the circles walked so that
    // the plate lies to the left seen from outside the material.
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            const double cx = 10.0 * i + 5, cy = 10.0 * j + 5;
            const double axis[3] = {cx, cy, 0}, a[3] = {cx + 2, cy, h}, b[3] = {cx + 2, cy, 0};
            const int low = m.arc(cx, cy, 0, 2, 0, pi2), high = m.arc(cx, cy, h, 2, 0, pi2);
            const int wall = add_line_srev(m, axis, a, b, pi2);
            if (m.face_of(wall, {{{low, -1}}, {{high, 1}}}) < 0)
                return -1;
            bottom_loops.push_back({{low, 1}});
            top_loops.push_back({{high, -1}});
        }
    const double *u[4] = {kX, kY, kMX, kMY};
    for (int k = 0; k < 4; k++)
        if (m.face_of(m.plane_of(B[k], u[k], kZ), {{{bottom[k], 1}, {up[(k + 1) % 4], 1}, {top[k], -1}, {up[k], -1}}}) <
            0)
            return -1;
    if (m.face_of(m.plane_of(B[0], kY, kX), bottom_loops) < 0 || m.face_of(m.plane_of(T[0], kX, kY), top_loops) < 0)
        return -1;
    return 0;
}

// ---- slot: two half cylinders between two parallel walls ----

// The walls y = 0 and y = 2 r from x = 0 to len, closed at each end by a
// half cylinder of radius r (a surface of revolution of a line turned half
// a turn) tangent to both, bottom z = 0 and top z = h.
int make_slot(fx_solid &m, double len, double r, double h)
{
    const double pi = 4 * std::atan(1.0);
    const double P[4][3] = {{0, 0, 0}, {len, 0, 0}, {len, 2 * r, 0}, {0, 2 * r, 0}};
    double T[4][3];
    for (int k = 0; k < 4; k++) {
        T[k][0] = P[k][0];
        T[k][1] = P[k][1];
        T[k][2] = h;
    }
    int bottom[4], top[4], up[4];
    for (int k = 0; k < 4; k++)
        up[k] = m.line(P[k], T[k]);
    // Anticlockwise seen from above: the front wall, the right end, the
    // back wall, the left end.
    bottom[0] = m.line(P[0], P[1]);
    top[0] = m.line(T[0], T[1]);
    // The right half circle runs from (len, 0) to (len, 2 r), the left one from (0, 2 r) back to
    // the origin, so both join the walls head to tail.
    bottom[1] = m.arc(len, r, 0, r, -pi / 2, pi / 2);
    top[1] = m.arc(len, r, h, r, -pi / 2, pi / 2);
    bottom[2] = m.line(P[2], P[3]);
    top[2] = m.line(T[2], T[3]);
    bottom[3] = m.arc(0, r, 0, r, pi / 2, 3 * pi / 2);
    top[3] = m.arc(0, r, h, r, pi / 2, 3 * pi / 2);
    // Each end's generator runs down, so that its normal Pu x Pv (u along
    // the generator, v the angle about +z) points out of the slot.
    const double right_axis[3] = {len, r, 0}, left_axis[3] = {0, r, 0};
    // A revolved surface starts at its generator, so each end is given the upright where its arc
    // begins: T[1] to P[1] for the right end, T[3] to P[3] for the left.
    const int surfaces[4] = {m.plane_of(P[0], kX, kZ), add_line_srev(m, right_axis, T[1], P[1], pi),
                             m.plane_of(P[2], kMX, kZ), add_line_srev(m, left_axis, T[3], P[3], pi)};
    for (int k = 0; k < 4; k++)
        if (m.face_of(surfaces[k], {{{bottom[k], 1}, {up[(k + 1) % 4], 1}, {top[k], -1}, {up[k], -1}}}) < 0)
            return -1;
    const fx_loop bottom_loop = {{bottom[3], -1}, {bottom[2], -1}, {bottom[1], -1}, {bottom[0], -1}};
    const fx_loop top_loop = {{top[0], 1}, {top[1], 1}, {top[2], 1}, {top[3], 1}};
    if (m.face_of(m.plane_of(P[0], kY, kX), {bottom_loop}) < 0 || m.face_of(m.plane_of(T[0], kX, kY), {top_loop}) < 0)
        return -1;
    return 0;
}

// ---- end of slot ----

}  // namespace

int finish_brep_fixture_solid(gco_block *s, const std::vector<int> &faces, const std::vector<int> &vertices)
{
    // The faces all go into a single shell, even when they bound separate boxes as in
    // make_brep_rounded_boxes.
    const int32_t nfaces[1] = {static_cast<int32_t>(faces.size())};
    std::vector<int32_t> ids(faces.begin(), faces.end());
    const int solid = add_brep_fixture_entry(s, BREPSOL, create_bsolid(2400, 1, 1, nfaces, ids.data()), 'n');
    if (solid < 0)
        return -1;
    for (int f : faces)
        static_cast<face *>(s->gco_data[f].entity)->solid = solid;
    for (int v : vertices) {
        vertex *vr = static_cast<vertex *>(s->gco_data[v].entity);
        vr->solid = solid;
        std::vector<int32_t> list;
        for (int id = 0; id < s->num_ents; id++) {
            if (s->gco_data[id].header->entity_type != EDGE)
                continue;
            const edge *e = static_cast<const edge *>(s->gco_data[id].entity);
            // Both ends are tested without a break, so a closed edge is listed twice at its one
            // vertex: in the cylinder each vertex ends with ncurves = 2.
            for (int k = 0; k < 2; k++)
                if (e->vertid[k] == v)
                    list.push_back(id);
        }
        free(vr->edgelist);
        vr->ncurves = static_cast<int>(list.size());
        vr->edgelist = static_cast<int32_t *>(malloc(sizeof(int32_t) * (list.size() + 1)));
        for (size_t i = 0; i < list.size(); i++)
            vr->edgelist[i] = list[i];
    }
    return 0;
}

int make_brep_holed_plate(gco_block *store, int n, double jitter, unsigned seed)
{
    if (!store || store->num_ents != 0 || n < 1)
        return -1;
    fx_solid m{store, {}, {}};
    if (make_holed_plate(m, n) != 0 || m.finish() != 0)
        return -1;
    // The seed fixes the generator's sequence, so a run can be repeated; the distribution's
    // mapping is left to the standard library, so the exact offsets may differ between libraries.
    // jitter must not be negative, or the range is upside down.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> off(-jitter, jitter);
    // Offsets go on after finish, when sharing by position is over. Only the vertex points move
    // while curves and surfaces stay, so gaps of up to jitter along each axis open between them.
    for (int v : m.vertices)
        for (int x = 0; x < 3; x++)
            static_cast<vertex *>(store->gco_data[v].entity)->org[x] += off(random);
    return 0;
}

// Returns 0 with the solid in the store, -1 when the arguments or a step fail, and -2 for a name
// that is not known. Names with a builder of their own return straight from it, since those finish
// their solid themselves; the rest fill `m` and share the finish at the end.
int make_brep_fixer_fixture(const char *name, gco_block *store)
{
    if (!name || !store)
        return -1;
    if (!std::strcmp(name, "fillet_box_tcyl"))
        return make_brep_fillet_box_tcyl(store);
    if (!std::strcmp(name, "rod"))
        return make_brep_fixer_rod(store);
    if (!std::strcmp(name, "corner_blend"))
        return make_brep_corner_blend(store);
    fx_solid m{store, {}, {}};
    if (!std::strcmp(name, "shaft"))
        return make_brep_fixer_shaft(store);
    int status = -2;
    if (!std::strcmp(name, "split_box"))
        status = make_split_box(m);
    else if (!std::strcmp(name, "cylinder"))
        status = make_cylinder(m);
    else if (!std::strcmp(name, "fillet_box"))
        status = make_fillet_box(m);
    else if (!std::strcmp(name, "psurf_top"))
        status = make_psurf_top(m);
    else if (!std::strcmp(name, "psurf_cone"))
        status = make_psurf_cone(m);
    else if (!std::strcmp(name, "short_edge"))
        status = make_plain_top_block(m, true);
    else if (!std::strcmp(name, "capped_tube"))
        return make_brep_fixer_tube(store);
    else if (!std::strcmp(name, "rounded_box"))
        return make_brep_rounded_boxes(store, 1);
    else if (!std::strcmp(name, "slot"))
        status = make_slot(m, 10, 2, 3);
    if (status != 0)
        return status;
    return m.finish();
}

// index counts from 1 among the solid's vertices, edges or faces, or is the seed for a jitter. For
// a moved vertex or edge (x, y, z) is the offset; for faces and the jitter x alone counts: a
// distance along the normal, an angle in radians, or the largest offset along each axis.
brep_damage make_brep_damage(int kind, int index, double x, double y, double z)
{
    brep_damage d;
    d.kind = kind;
    d.index = index;
    d.v[0] = x;
    d.v[1] = y;
    d.v[2] = z;
    return d;
}

// Reads "index:v" or "index:v,v,v" for the option named by word: "--move-vertex" with "3:0,0,0.01"
// gives index 3 and v = (0, 0, 0.01), "--tilt-face" with "2:0.001" an angle of 0.001 for face 2.
// `out` is cleared before the text is checked, so after a -1 it may be partly filled.
int parse_brep_damage(const char *word, const char *value, brep_damage *out)
{
    if (!word || !value || !out)
        return -1;
    static const struct {
        const char *word;
        int kind, values;
    } kinds[] = {{"--move-vertex", BREP_DAMAGE_MOVE_VERTEX, 3},
                 {"--shift-edge", BREP_DAMAGE_SHIFT_EDGE, 3},
                 {"--shift-face", BREP_DAMAGE_SHIFT_FACE, 1},
                 {"--tilt-face", BREP_DAMAGE_TILT_FACE, 1},
                 {"--jitter-vertices", BREP_DAMAGE_JITTER_VERTICES, 1}};
    int values = 0;
    *out = brep_damage{};
    for (const auto &k : kinds)
        if (!std::strcmp(word, k.word)) {
            out->kind = k.kind;
            values = k.values;
        }
    if (values == 0)
        return -1;
    char *end = nullptr;
    const long index = std::strtol(value, &end, 10);
    // end == value means no digits were read. strtol clamps a number too large for a long, so the
    // upper bound catches that too.
    if (end == value || *end != ':' || index < 1 || index > 1000000)
        return -1;
    out->index = static_cast<int>(index);
    const char *at = end + 1;
    for (int i = 0; i < values; i++) {
        out->v[i] = std::strtod(at, &end);
        // strtod also accepts words such as inf and nan, so a finite value is asked for.
        if (end == at || !std::isfinite(out->v[i]))
            return -1;
        if (i + 1 < values && *end != ',')
            return -1;
        // Steps over the comma between numbers but stays at the end of the last one, so that the
        // final test sees anything left over: "2:0.5x" and "2:0.5,1" both fail for a one-value
        // option.
        at = end + (i + 1 < values ? 1 : 0);
    }
    return *at == '\0' ? 0 : -1;
}

namespace {

// The middle of a face's vertices and its outward unit normal there.
int face_middle_normal(gco_data *E, int face_id, double middle[3], double normal[3])
{
    const face *f = static_cast<const face *>(E[face_id].entity);
    int total = 0, n = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    middle[0] = middle[1] = middle[2] = 0;
    for (int k = 0; k < total; k++) {
        // Entries of zero or below name no edge and add nothing; a face with none but those has no
        // middle, and the call fails.
        if (f->edgeptr[k] <= 0)
            continue;
        const edge *e = static_cast<const edge *>(E[f->edgeptr[k]].entity);
        const double *p = static_cast<const vertex *>(E[e->vertid[0]].entity)->org;
        for (int x = 0; x < 3; x++)
            middle[x] += p[x];
        n++;
    }
    if (n == 0)
        return -1;
    for (int x = 0; x < 3; x++)
        middle[x] /= n;
    // The middle need not lie on a curved surface, so it is projected first and the normal taken
    // at the parameters found.
    double foot[9], uv[2] = {0, 0};
    if (project_point_to_gco_surface(middle, E, f->surfid, 1e-9, 0, 1, foot, uv) != 0 ||
        eval_gco_surface_unit_normal(E, f->surfid, uv, normal) != 0)
        return -1;
    // A face with negative dirn lies against its surface, so the surface's normal is turned round
    // to point out of the solid.
    for (int x = 0; x < 3; x++)
        normal[x] *= f->dirn < 0 ? -1 : 1;
    return 0;
}

// The transform (rows of M, then the translation) that turns by angle
// about the unit axis through p.
void rotation_about(const double p[3], const double a[3], double angle, double m[12])
{
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    // Row vectors: a point q becomes q.M + T, so M is the transpose of the
    // usual rotation matrix.
    const double R[3][3] = {{t * a[0] * a[0] + c, t * a[0] * a[1] - s * a[2], t * a[0] * a[2] + s * a[1]},
                            {t * a[0] * a[1] + s * a[2], t * a[1] * a[1] + c, t * a[1] * a[2] - s * a[0]},
                            {t * a[0] * a[2] - s * a[1], t * a[1] * a[2] + s * a[0], t * a[2] * a[2] + c}};
    for (int r = 0; r < 3; r++)
        for (int col = 0; col < 3; col++)
            m[3 * r + col] = R[col][r];
    // T = p - p.M keeps p where it is. A quarter turn about z through (1, 0, 0) sends (2, 0, 0) to
    // (0, 2, 0) + (1, -1, 0) = (1, 1, 0).
    for (int col = 0; col < 3; col++) {
        double q = 0;
        for (int r = 0; r < 3; r++)
            q += p[r] * m[3 * r + col];
        m[9 + col] = p[col] - q;
    }
}

}  // namespace

// Moves the vertex points, one curve or one surface of the store's first solid and leaves the
// geometry it meets where it was, so that the two come apart. `what`, when given, must hold 160
// characters and gets a line on what was done.
int apply_brep_damage(gco_block *store, const brep_damage *d, char *what)
{
    gco_data *E = store->gco_data;
    int solid = -1;
    for (int id = 0; id < store->num_ents && solid < 0; id++)
        if (E[id].header && E[id].entity &&
            (E[id].header->entity_type == BREPSOL || E[id].header->entity_type == OPENSOL))
            solid = id;
    if (solid < 0 || !d)
        return -1;
    int nfaces = 0, nedges = 0, nverts = 0, *edge_ids = nullptr, *vertex_ids = nullptr;
    face_data *faces = nullptr;
    // These tables set the numbering that index refers to: entry index - 1 of the vertex, edge or
    // face table.
    if (build_solid_check_tables(E, store->num_ents, solid, &nfaces, &nedges, &nverts, &edge_ids, &vertex_ids,
                                 &faces) != 0)
        return -1;
    // The jitter is handled first because its index is a seed, which must not be tested against a
    // count of entities.
    if (d->kind == BREP_DAMAGE_JITTER_VERTICES) {
        std::mt19937 random(static_cast<unsigned>(d->index));
        std::uniform_real_distribution<double> off(-d->v[0], d->v[0]);
        for (int k = 0; k < nverts; k++)
            for (double &x : static_cast<vertex *>(E[vertex_ids[k]].entity)->org)
                x += off(random);
        if (what)
            std::snprintf(what, 160, "%d vertices moved by up to %.6g along each axis (seed %d)", nverts, d->v[0],
                          d->index);
        free_solid_check_tables(nfaces, edge_ids, vertex_ids, faces);
        return 0;
    }
    const int count = d->kind == BREP_DAMAGE_MOVE_VERTEX ? nverts : d->kind == BREP_DAMAGE_SHIFT_EDGE ? nedges : nfaces;
    // Index 1 is the first row; 0 or one past the count gives -1. The id is copied out here
    // because the tables are freed just after.
    const int id = d->index >= 1 && d->index <= count ? (d->kind == BREP_DAMAGE_MOVE_VERTEX  ? vertex_ids[d->index - 1]
                                                         : d->kind == BREP_DAMAGE_SHIFT_EDGE ? edge_ids[d->index - 1]
                                                                                             : faces[d->index - 1].id)
                                                      : -1;
    free_solid_check_tables(nfaces, edge_ids, vertex_ids, faces);
    if (id < 0)
        return -1;
    char text[200] = "";
    int status = 0;
    if (d->kind == BREP_DAMAGE_MOVE_VERTEX) {
        double *o = static_cast<vertex *>(E[id].entity)->org;
        for (int x = 0; x < 3; x++)
            o[x] += d->v[x];
        std::snprintf(text, sizeof text, "vertex %d moved by (%.6g, %.6g, %.6g) to (%.10g, %.10g, %.10g)", id, d->v[0],
                      d->v[1], d->v[2], o[0], o[1], o[2]);
    } else if (d->kind == BREP_DAMAGE_SHIFT_EDGE) {
        // The curve moves but the edge's vertices and the faces' surfaces do not; another edge on
        // the same curve entry would move with it.
        const int curve = static_cast<const edge *>(E[id].entity)->curvid;
        const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, d->v[0], d->v[1], d->v[2]};
        status = transform_entity(&E[curve], m);
        std::snprintf(text, sizeof text, "edge %d: curve %d moved by (%.6g, %.6g, %.6g)", id, curve, d->v[0], d->v[1],
                      d->v[2]);
    } else {
        const face *f = static_cast<const face *>(E[id].entity);
        double middle[3], normal[3];
        if (face_middle_normal(E, id, middle, normal) != 0)
            return -1;
        double m[12];
        if (d->kind == BREP_DAMAGE_SHIFT_FACE) {
            const double shift[12] = {
                1, 0, 0, 0, 1, 0, 0, 0, 1, d->v[0] * normal[0], d->v[0] * normal[1], d->v[0] * normal[2]};
            std::memcpy(m, shift, sizeof m);
            std::snprintf(text, sizeof text, "face %d: surface %d moved %.6g along (%.6g, %.6g, %.6g)", id, f->surfid,
                          d->v[0], normal[0], normal[1], normal[2]);
        } else {
            // The axis: the face's first edge's direction, made square to
            // the normal.
            if (f->edgeptr[0] <= 0)
                return -1;
            const edge *e = static_cast<const edge *>(E[f->edgeptr[0]].entity);
            const double *p0 = static_cast<const vertex *>(E[e->vertid[0]].entity)->org;
            const double *p1 = static_cast<const vertex *>(E[e->vertid[1]].entity)->org;
            double a[3], along = 0, len = 0;
            // A closed first edge (a cap's circle) has no direction of its
            // own: x (y when the normal runs along x) stands in for it.
            const bool closed = e->vertid[0] == e->vertid[1];
            // Below 0.9 the x axis is more than 25 degrees off the normal, and from 0.9 up the y
            // axis is, so the part square to the normal cannot vanish.
            const double ref[3] = {std::fabs(normal[0]) < 0.9 ? 1.0 : 0.0, std::fabs(normal[0]) < 0.9 ? 0.0 : 1.0, 0};
            for (int x = 0; x < 3; x++)
                along += (closed ? ref[x] : p1[x] - p0[x]) * normal[x];
            for (int x = 0; x < 3; x++) {
                a[x] = (closed ? ref[x] : p1[x] - p0[x]) - along * normal[x];
                len += a[x] * a[x];
            }
            len = std::sqrt(len);
            // Written with a not so that a NaN length fails too; an edge along the normal leaves
            // nothing to divide by.
            if (!(len > 1e-12))
                return -1;
            for (int x = 0; x < 3; x++)
                a[x] /= len;
            // The axis passes through the middle, so the surface keeps its place there and the gap
            // grows with the distance from the axis: on a plane 0.001 rad opens about 0.005 at 5
            // units.
            rotation_about(middle, a, d->v[0], m);
            std::snprintf(text, sizeof text, "face %d: surface %d turned %.6g rad about (%.6g, %.6g, %.6g)", id,
                          f->surfid, d->v[0], a[0], a[1], a[2]);
        }
        // The surface record is changed in place, so any other face with the same surfid moves
        // too; the builders here give each face a surface entry of its own.
        status = transform_entity(&E[f->surfid], m);
    }
    if (what) {
        std::strncpy(what, text, 159);
        what[159] = '\0';
    }
    return status == 0 ? 0 : -1;
}

int build_brep_fixer_rows(gco_block *store, int solid, brep_fixer_rows *t)
{
    *t = brep_fixer_rows{};
    t->store = store;
    t->solid = solid;
    // Both limits are read from translator_options at the time of the call, so the options must be
    // set beforehand. A scale_factor of 1000 gives fix_tol = 2.5e-7, a units_factor of 1000 gives
    // heal_tol = 1e-6.
    t->fix_tol = 2.5e-10 * translator_options.scale_factor;
    t->heal_tol = 0.001 / translator_options.units_factor;
    gco_data *E = store->gco_data;
    if (build_solid_check_tables(E, store->num_ents, solid, &t->nfaces, &t->nedges, &t->nverts, &t->edge_ids,
                                 &t->vertex_ids, &t->faces) != 0 ||
        build_fixer_face_index(E, store->num_ents, t->nfaces, t->faces, 1, &t->face_index) != 0)
        return -1;
    // The trailing () value-initialises the rows. An empty table still gets one row, so the
    // pointers are not null even for a count of 0.
    t->edges = new edge_data[t->nedges > 0 ? t->nedges : 1]();
    t->verts = new vertex_data[t->nverts > 0 ? t->nverts : 1]();
    if (calc_edge_gaps(E, t->nedges, t->edge_ids, t->edges) != 0 ||
        calc_vertex_surface_gaps(E, t->nverts, t->vertex_ids, t->verts) != 0)
        return -1;
    link_vertex_edges(E, t->nverts, t->nedges, t->nfaces, t->verts, t->edges);
    return 0;
}

void free_brep_fixer_rows(brep_fixer_rows *t)
{
    free_fixer_face_index(&t->face_index);
    // The lists belonging to the vertex rows go first, while the rows that point to them still
    // exist.
    if (t->verts)
        free_vertex_data_lists(t->verts, t->nverts);
    delete[] t->verts;
    delete[] t->edges;
    if (t->faces || t->edge_ids || t->vertex_ids)
        free_solid_check_tables(t->nfaces, t->edge_ids, t->vertex_ids, t->faces);
    t->verts = nullptr;
    t->edges = nullptr;
    t->edge_ids = t->vertex_ids = nullptr;
    t->faces = nullptr;
}

namespace {

// One box of the rounded boxes: the cube origin + 0 .. 10 with every edge
// rounded with radius 2 (fillet srevs of a line) and every corner a
// sphere octant (an srev of a quarter arc about the corner's z line).
struct fx_rounded {
    fx_solid &m;
    double o[3];
    std::vector<std::pair<std::pair<int, int>, int>> edges;  // (vertices) -> edge

    static constexpr double kL = 10, kR = 2;
    double c(int side) const { return side ? kL - kR : kR; }

    // Takes the vertices in either order. This works because no two vertices of a rounded box are
    // joined by more than one edge, unlike the two half circles of a split ring.
    int find_edge(int v0, int v1) const
    {
        for (const auto &e : edges)
            if ((e.first.first == v0 && e.first.second == v1) || (e.first.first == v1 && e.first.second == v0))
                return e.second;
        return -1;
    }
    int remember(int e)
    {
        if (e < 0)
            return -1;
        const edge *r = static_cast<const edge *>(m.s->gco_data[e].entity);
        edges.push_back({{r->vertid[0], r->vertid[1]}, e});
        return e;
    }
    // Corner centre of the corner with sides s.
    void centre(const int s[3], double C[3]) const
    {
        // With origin 0, sides (1, 1, 0) give the centre (8, 8, 2).
        for (int x = 0; x < 3; x++)
            C[x] = o[x] + c(s[x]);
    }
    // Point P_i of the corner: its centre moved by the radius towards side i.
    void corner_point(const int s[3], int i, double P[3]) const
    {
        centre(s, P);
        // For sides (1, 1, 0), i = 0 gives (10, 8, 2), on the plane x = 10: the three points of a
        // corner each lie on one of the three planes meeting there.
        P[i] += s[i] ? kR : -kR;
    }
    int corner_vertex(const int s[3], int i)
    {
        double P[3];
        corner_point(s, i, P);
        return m.vertex_at(P[0], P[1], P[2]);
    }
    // Quarter arc about C from C + r x to C + r y (unit x, y).
    int arc3(const double C[3], const double x[3], const double y[3])
    {
        const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
        const double frame[9] = {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
        // The conic's centre goes in as frame coordinates, its products with the three axes: for x
        // = (0, 1, 0) and y = (0, 0, 1), z is (1, 0, 0) and the centre (8, 8, 2) is written (8, 2,
        // 8).
        const double local[3] = {C[0] * x[0] + C[1] * x[1] + C[2] * x[2], C[0] * y[0] + C[1] * y[1] + C[2] * y[2],
                                 C[0] * z[0] + C[1] * z[1] + C[2] * z[2]};
        const int curve = m.add(CONIC, create_conic(200, local, kR, 0.0, 2 * std::atan(1.0), frame));
        const int a = m.vertex_at(C[0] + kR * x[0], C[1] + kR * x[1], C[2] + kR * x[2]);
        const int b = m.vertex_at(C[0] + kR * y[0], C[1] + kR * y[1], C[2] + kR * y[2]);
        return remember(m.edge_of(curve, a, b));
    }
    // Turns the curve a quarter about the line from p0 towards p1. The curve stays the caller's to
    // free; the axis and generator made here are freed here, whatever the outcome.
    int srev(const double p0[3], const double p1[3], int type, void *curve)
    {
        string *ax = create_string(302, p0[0], p0[1], p0[2], p1[0], p1[1], p1[2], 304);
        generator *g = curve ? create_generator(1200, type, &curve) : nullptr;
        srevolution *r = ax && g ? create_srevolution(1300, 0.0, 2 * std::atan(1.0), &ax, &g) : nullptr;
        free_string(&ax);
        free_generator(&g);
        return m.add(SREVOLUTION, r);
    }
    // The face on the surface bounded by the vertex cycle. `along` says
    // whether the surface's own normal (Pu x Pv) points along `outward` (1)
    // or against it (-1): the loop runs anticlockwise about the surface's
    // normal, and a face on a surface facing in runs against it (dirn -1).
    int face_by_vertices(int surface, std::vector<int> cycle, const double outward[3], int along = 1)
    {
        // Newell's sum gives the direction about which the cycle runs anticlockwise, and works for
        // the bent cycles of fillets and corners too. The square (0, 0), (1, 0), (1, 1), (0, 1)
        // gives (0, 0, 2).
        double n[3] = {0, 0, 0};
        for (size_t k = 0; k < cycle.size(); k++) {
            const double *p = static_cast<const vertex *>(m.s->gco_data[cycle[k]].entity)->org;
            const double *q = static_cast<const vertex *>(m.s->gco_data[cycle[(k + 1) % cycle.size()]].entity)->org;
            n[0] += (p[1] - q[1]) * (p[2] + q[2]);
            n[1] += (p[2] - q[2]) * (p[0] + q[0]);
            n[2] += (p[0] - q[0]) * (p[1] + q[1]);
        }
        if (along * (n[0] * outward[0] + n[1] * outward[1] + n[2] * outward[2]) < 0)
            std::reverse(cycle.begin(), cycle.end());
        fx_loop loop;
        for (size_t k = 0; k < cycle.size(); k++) {
            const int a = cycle[k], b = cycle[(k + 1) % cycle.size()];
            const int e = find_edge(a, b);
            if (e < 0)
                return -1;
            // An edge is stored in one direction and used by two faces, so the sense is 1 when it
            // starts at the vertex the walk comes from.
            loop.push_back({e, static_cast<const edge *>(m.s->gco_data[e].entity)->vertid[0] == a ? 1 : -1});
        }
        const int id = m.face_of(surface, {loop});
        if (id >= 0 && along < 0)
            static_cast<face *>(m.s->gco_data[id].entity)->dirn = -1;
        return id;
    }
    int build();
};

// Makes 24 vertices, 48 edges (24 lines, 24 arcs) and 26 faces (6 planes, 12 fillets, 8 corners),
// so 24 - 48 + 26 = 2. The edges must exist before the faces, since face_by_vertices only looks
// them up and fails for a missing one.
int fx_rounded::build()
{
    const double E[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Edges first: plane-fillet lines and fillet-corner arcs.
    for (int k = 0; k < 3; k++)
        for (int si = 0; si < 2; si++)
            for (int sj = 0; sj < 2; sj++) {
                // i, j, k follow one another cyclically, so e_i x e_j = e_k for each k; the choice
                // of signs below rests on this.
                const int i = (k + 1) % 3, j = (k + 2) % 3;
                int s0[3], s1[3];
                s0[i] = s1[i] = si, s0[j] = s1[j] = sj, s0[k] = 0, s1[k] = 1;
                for (int side : {i, j}) {
                    double p[3], q[3];
                    corner_point(s0, side, p);
                    corner_point(s1, side, q);
                    if (remember(m.line(p, q)) < 0)
                        return -1;
                }
                for (const int *s : {s0, s1}) {
                    double C[3], x[3], y[3];
                    centre(s, C);
                    for (int t = 0; t < 3; t++) {
                        // The signs point x and y from the centre towards the walls, so the arc
                        // runs from corner_point(s, i) to corner_point(s, j) and finds the lines'
                        // vertices there.
                        x[t] = E[i][t] * (si ? 1 : -1);
                        y[t] = E[j][t] * (sj ? 1 : -1);
                    }
                    if (arc3(C, x, y) < 0)
                        return -1;
                }
            }
    // Planes.
    for (int i = 0; i < 3; i++)
        for (int si = 0; si < 2; si++) {
            const int j = (i + 1) % 3, k = (i + 2) % 3;
            double org[3], u[3], v[3], out[3];
            for (int t = 0; t < 3; t++) {
                org[t] = o[t] + (t == i ? (si ? kL : 0) : 0);
                // Turning u round on the low side makes u x v point out: e_j x e_k = e_i at si =
                // 1, and -e_j x e_k = -e_i at si = 0.
                u[t] = E[j][t] * (si ? 1 : -1);
                v[t] = E[k][t];
                out[t] = E[i][t] * (si ? 1 : -1);
            }
            std::vector<int> cycle;
            // Goes round the square so that neighbours differ in one side; listing the four pairs
            // in counting order would ask for a diagonal, which has no edge.
            const int order[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto &jk : order) {
                int s[3];
                s[i] = si, s[j] = jk[0], s[k] = jk[1];
                cycle.push_back(corner_vertex(s, i));
            }
            if (face_by_vertices(m.plane_of(org, u, v), cycle, out) < 0)
                return -1;
        }
    // Fillets: along k at sides (si, sj), turned from side i towards side j.
    for (int k = 0; k < 3; k++)
        for (int si = 0; si < 2; si++)
            for (int sj = 0; sj < 2; sj++) {
                const int i = (k + 1) % 3, j = (k + 2) % 3;
                const double gi = si ? 1 : -1, gj = sj ? 1 : -1;
                int s0[3], s1[3];
                s0[i] = s1[i] = si, s0[j] = s1[j] = sj, s0[k] = 0, s1[k] = 1;
                double C0[3], C1[3], g0[3], g1[3], out[3];
                centre(s0, C0);
                centre(s1, C1);
                for (int t = 0; t < 3; t++) {
                    // The generator lies where the fillet meets wall i, so the turn starts there
                    // and ends at wall j.
                    g0[t] = C0[t] + kR * gi * E[i][t];
                    g1[t] = C1[t] + kR * gi * E[i][t];
                    out[t] = gi * E[i][t] + gj * E[j][t];
                }
                // e_i x e_j = e_k: the turn from side i to side j runs about
                // +k when the two signs agree.
                const bool up = gi * gj > 0;
                string *line = create_string(302, g0[0], g0[1], g0[2], g1[0], g1[1], g1[2], 304);
                // From +x to -y is a clockwise quarter about +z, so for unlike signs the axis is
                // given from C1 to C0 instead.
                const int surface = srev(up ? C0 : C1, up ? C1 : C0, 3, line);
                free_string(&line);
                const std::vector<int> cycle = {corner_vertex(s0, i), corner_vertex(s1, i), corner_vertex(s1, j),
                                                corner_vertex(s0, j)};
                // The normal Pu x Pv (u along the generator, +k; v the turn
                // about the axis) faces the axis when the axis runs +k.
                if (face_by_vertices(surface, cycle, out, up ? -1 : 1) < 0)
                    return -1;
            }
    // Corners: the octant about the corner's z line, its generator the
    // quarter arc from side x up (or down) to the pole.
    for (int sx = 0; sx < 2; sx++)
        for (int sy = 0; sy < 2; sy++)
            for (int sz = 0; sz < 2; sz++) {
                const int s[3] = {sx, sy, sz};
                const double gx = sx ? 1 : -1, gy = sy ? 1 : -1, gz = sz ? 1 : -1;
                double C[3];
                centre(s, C);
                const double x[3] = {gx, 0, 0}, y[3] = {0, 0, gz};
                const double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
                const double frame[9] = {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
                const double local[3] = {C[0] * x[0] + C[1] * x[1] + C[2] * x[2],
                                         C[0] * y[0] + C[1] * y[1] + C[2] * y[2],
                                         C[0] * z[0] + C[1] * z[1] + C[2] * z[2]};
                // This arc serves as the generator alone and is not added to the store; the
                // octant's border arcs were made with the edges.
                conic *arc = create_conic(200, local, kR, 0.0, 2 * std::atan(1.0), frame);
                // Up when gx gy = 1, down when it is -1: the quarter turn then goes from side x to
                // side y, as at gx = 1, gy = -1, where +x to -y is clockwise seen from above.
                const double top[3] = {C[0], C[1], C[2] + gx * gy};
                const int surface = srev(C, top, 2, arc);
                free_conic(&arc);
                const double out[3] = {gx, gy, gz};
                // Pu x Pv faces the centre when gx gy gz is positive.
                if (face_by_vertices(surface, {corner_vertex(s, 0), corner_vertex(s, 1), corner_vertex(s, 2)}, out,
                                     gx * gy * gz > 0 ? -1 : 1) < 0)
                    return -1;
            }
    return 0;
}

}  // namespace

int make_brep_rounded_boxes(gco_block *store, int count)
{
    if (!store || store->num_ents != 0 || count < 1)
        return -1;
    fx_solid m{store, {}, {}};
    for (int b = 0; b < count; b++) {
        // Boxes of width 10 start 20 apart, so no vertex of one lies within 1e-12 of another's and
        // none are shared.
        fx_rounded box{m, {20.0 * b, 0, 0}, {}};
        if (box.build() != 0)
            return -1;
    }
    // One finish for all the boxes: a count of 3 gives one solid of 78 faces.
    return m.finish();
}
