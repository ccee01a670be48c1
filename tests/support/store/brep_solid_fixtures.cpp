// Closed store solids with planes, cylinders, lines and arcs.
#include "tests/support/store/brep_solid_fixtures.h"
#include "tests/support/store/brep_fixtures.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

using Use = std::pair<int, int>;  // (edge id, sense)

// Entries are added as records are made; the solid comes first and gets
// its face list at the end, when every edge learns its faces and every
// vertex its edges.
struct solid_builder {
    gco_block *store = nullptr;
    int solid = -1;
    std::vector<int> faces, vertices, edges;
    std::map<std::pair<int, int>, int> lines;  // (from, to) vertex ids -> edge

    // An entry holding the record (the solid's comes at the end).
    int entry(int type, void *record, char usage)
    {
        if (!record && type != BREPSOL && type != OPENSOL)
            return -1;
        return add_brep_fixture_entry(store, type, record, usage);
    }
    const double *at(int v) const { return static_cast<const vertex *>(store->gco_data[v].entity)->org; }
    int vertex_at(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        for (int v : vertices)
            if (std::fabs(at(v)[0] - x) + std::fabs(at(v)[1] - y) + std::fabs(at(v)[2] - z) < 1e-9)
                return v;
        const int v = entry(VERTEX, create_vertex(2300, p, solid, 0, nullptr), 'g');
        vertices.push_back(v);
        return v;
    }
    int edge_of(int curve, int from, int to)
    {
        const int32_t fs[2] = {-1, -1}, vs[2] = {from, to};
        const int e = entry(EDGE, create_edge(2200, curve, 0, fs, vs), 'g');
        edges.push_back(e);
        return e;
    }
    // The straight edge between two vertices, made once: the use of it
    // from `a` to `b`.
    Use line(int a, int b)
    {
        auto found = lines.find({b, a});
        if (found != lines.end())
            return {found->second, -1};
        const double *p = at(a), *q = at(b);
        const int c = entry(STRING, create_string(302, p[0], p[1], p[2], q[0], q[1], q[2], 304), 'g');
        const int e = edge_of(c, a, b);
        lines[{a, b}] = e;
        return {e, 1};
    }
    // The arc about the z axis through (cx, cy) at height z, from angle t0
    // to t1, between the vertices at its ends.
    int arc(double cx, double cy, double z, double r, double t0, double t1)
    {
        const double centre[3] = {cx, cy, z}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int c = entry(CONIC, create_conic(200, centre, r, t0, t1, frame), 'g');
        const int a = vertex_at(cx + r * std::cos(t0), cy + r * std::sin(t0), z);
        const int b = vertex_at(cx + r * std::cos(t1), cy + r * std::sin(t1), z);
        return edge_of(c, a, b);
    }
    int add_face(int surface, int dirn, const std::vector<std::vector<Use>> &loops)
    {
        int total = 0;
        for (const auto &l : loops)
            total += static_cast<int>(l.size());
        face *f = create_face(2100, solid, surface, static_cast<int>(loops.size()), total, dirn);
        if (!f)
            return -1;
        int k = 0;
        for (size_t d = 0; d < loops.size(); d++) {
            f->nedges[d] = static_cast<int>(loops[d].size());
            for (const Use &u : loops[d]) {
                f->edgeptr[k] = u.first;
                f->direction[k++] = u.second;
            }
        }
        const int id = entry(FACE, f, 'g');
        faces.push_back(id);
        return id;
    }
    // A plane face through corners given anticlockwise about its outward
    // normal, its edges straight.
    int polygon(const std::vector<std::vector<int>> &loops)
    {
        const double *p = at(loops[0][0]), *q = at(loops[0][1]), *r = at(loops[0][2]);
        double u[3], w[3], n[3], v[3];
        for (int k = 0; k < 3; k++) {
            u[k] = q[k] - p[k];
            w[k] = r[k] - q[k];
        }
        n[0] = u[1] * w[2] - u[2] * w[1];
        n[1] = u[2] * w[0] - u[0] * w[2];
        n[2] = u[0] * w[1] - u[1] * w[0];
        const double ln = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (int k = 0; k < 3; k++) {
            n[k] /= ln;
            u[k] /= lu;
        }
        v[0] = n[1] * u[2] - n[2] * u[1];
        v[1] = n[2] * u[0] - n[0] * u[2];
        v[2] = n[0] * u[1] - n[1] * u[0];
        const double d = -(n[0] * p[0] + n[1] * p[1] + n[2] * p[2]);
        const int s = entry(PLANE, create_plane(2500, n[0], n[1], n[2], d, p, u, v), 'g');
        std::vector<std::vector<Use>> uses;
        for (const auto &l : loops) {
            uses.emplace_back();
            for (size_t i = 0; i < l.size(); i++)
                uses.back().push_back(line(l[i], l[(i + 1) % l.size()]));
        }
        return add_face(s, 1, uses);
    }
    // The plane z = h (normal +z) and a face on it with the sense given.
    int z_plane(double h, int dirn, const std::vector<std::vector<Use>> &loops)
    {
        const double o[3] = {0, 0, h}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        const int s = entry(PLANE, create_plane(2500, 0.0, 0.0, 1.0, -h, o, x, y), 'g');
        return add_face(s, dirn, loops);
    }
    int z_cylinder(double cx, double cy, double r)
    {
        const double o[3] = {cx, cy, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
        return entry(CYLINDER, create_cylinder(3000, r, o, x, z), 'g');
    }
    int finish()
    {
        const int32_t nf[1] = {static_cast<int32_t>(faces.size())};
        std::vector<int32_t> ids(faces.begin(), faces.end());
        store->gco_data[solid].entity = create_bsolid(2400, 1, 1, nf, ids.data());
        if (!store->gco_data[solid].entity)
            return -1;
        std::map<int, std::vector<int32_t>> at_vertex;
        for (int e : edges) {
            edge *ed = static_cast<edge *>(store->gco_data[e].entity);
            ed->nface = 0;
            for (int f : faces) {
                const face *fr = static_cast<const face *>(store->gco_data[f].entity);
                int total = 0;
                for (int d = 0; d < fr->ndom; d++)
                    total += fr->nedges[d];
                for (int k = 0; k < total; k++)
                    if (fr->edgeptr[k] == e && ed->nface < 2)
                        ed->faceid[ed->nface++] = f;
            }
            at_vertex[ed->vertid[0]].push_back(e);
            if (ed->vertid[1] != ed->vertid[0])
                at_vertex[ed->vertid[1]].push_back(e);
        }
        for (int v : vertices) {
            vertex *vr = static_cast<vertex *>(store->gco_data[v].entity);
            const std::vector<int32_t> &list = at_vertex[v];
            free(vr->edgelist);
            vr->ncurves = static_cast<int>(list.size());
            vr->edgelist = static_cast<int32_t *>(malloc(sizeof(int32_t) * (list.size() + 1)));
            for (size_t i = 0; i < list.size(); i++)
                vr->edgelist[i] = list[i];
        }
        return solid;
    }
};

// Two half cylinder faces about (cx, cy) between z = 0 and h, joined by
// seam lines at the angles 0 and pi; the arcs are given (bottom and top,
// 0 .. pi then pi .. 2 pi). dirn 1: the side of a cylinder, -1: a hole;
// the cylinder's normal Pu x Pv (u along the axis, v round it) faces the
// axis, so a side runs against its surface and a hole along it.
void cylinder_halves(solid_builder &b, double cx, double cy, double r, const int bottom[2], const int top[2], int dirn)
{
    const int s0 = b.line(b.vertex_at(cx + r, cy, 0), b.vertex_at(cx + r, cy, 10)).first;
    const int s1 = b.line(b.vertex_at(cx - r, cy, 0), b.vertex_at(cx - r, cy, 10)).first;
    const int seam[2] = {s0, s1};
    for (int k = 0; k < 2; k++) {
        const int surface = b.z_cylinder(cx, cy, r);
        // Anticlockwise in (angle, z) about the cylinder's outward normal.
        std::vector<Use> loop = {{bottom[k], 1}, {seam[1 - k], 1}, {top[k], -1}, {seam[k], -1}};
        if (dirn < 0)
            loop = {{seam[k], 1}, {top[k], 1}, {seam[1 - k], -1}, {bottom[k], -1}};
        b.add_face(surface, -dirn, {loop});
    }
}

// The flat open solids: one rectangle a face (corner, sides), ended by a
// side of 0.
struct flat_patch {
    double x, y, z, dx, dy;
};

const flat_patch *flat_patch_fixture(const char *name)
{
    static const flat_patch single_face[] = {{0, 0, 0, 10, 10}, {0, 0, 0, 0, 0}};
    static const flat_patch two_patches[] = {{0, 0, 0, 10, 10}, {30, 0, 0, 20, 5}, {0, 0, 0, 0, 0}};
    // 100, then 50 in two faces that share an edge, then 0.05 and 0.0002 mm2.
    static const flat_patch patch_areas[] = {{0, 0, 0, 10, 10},     {0, 0, 20, 5, 5},       {5, 0, 20, 5, 5},
                                             {0, 0, 40, 0.25, 0.2}, {0, 0, 60, 0.02, 0.01}, {0, 0, 0, 0, 0}};
    static const flat_patch three_patches[] = {
        {0, 0, 0, 10, 10}, {20, 0, 0, 10, 10}, {40, 0, 0, 10, 10}, {0, 0, 0, 0, 0}};
    static const flat_patch survey_areas[] = {
        {0, 0, 0, 10, 10}, {20, 0, 0, 0.25, 0.2}, {40, 0, 0, 10, 8}, {0, 0, 0, 0, 0}};
    static const flat_patch near_far[] = {{0, 0, 0, 10, 10}, {0, 0, 0.3, 10, 10}, {0, 0, 0, 0, 0}};
    static const flat_patch lifted[] = {{0, 0, 2e-5, 10, 10}, {0, 0, 0, 0, 0}};
    const struct {
        const char *name;
        const flat_patch *patches;
    } more[] = {
        {"three_patches", three_patches}, {"survey_areas", survey_areas}, {"near_far", near_far}, {"lifted", lifted}};
    for (const auto &m : more)
        if (!std::strcmp(name, m.name))
            return m.patches;
    if (!std::strcmp(name, "single_face"))
        return single_face;
    if (!std::strcmp(name, "two_patches"))
        return two_patches;
    if (!std::strcmp(name, "patch_areas"))
        return patch_areas;
    return nullptr;
}

}  // namespace

int make_brep_solid_fixture(const char *name, gco_block *store)
{
    if (!name || !store || store->num_ents != 0)
        return -1;
    const double pi = 4 * std::atan(1.0);
    solid_builder b;
    b.store = store;
    const bool cylinder = !std::strcmp(name, "cylinder"), block_hole = !std::strcmp(name, "block_hole");
    const bool open_box = !std::strcmp(name, "open_box"), two_holes = !std::strcmp(name, "box_two_holes");
    const bool patches = flat_patch_fixture(name) != nullptr;
    if (!cylinder && !block_hole && !open_box && !two_holes && !patches)
        return -1;
    b.solid = b.entry(open_box || two_holes || patches ? OPENSOL : BREPSOL, nullptr, 'n');
    if (b.solid != 0)
        return -1;
    if (patches) {
        // Rectangles in planes z = const, anticlockwise about +z.
        for (const flat_patch *p = flat_patch_fixture(name); p->dx > 0; p++) {
            const int c[4] = {b.vertex_at(p->x, p->y, p->z), b.vertex_at(p->x + p->dx, p->y, p->z),
                              b.vertex_at(p->x + p->dx, p->y + p->dy, p->z), b.vertex_at(p->x, p->y + p->dy, p->z)};
            b.polygon({{c[0], c[1], c[2], c[3]}});
        }
    } else if (cylinder) {
        const double r = 5, h = 10;
        const int bottom[2] = {b.arc(0, 0, 0, r, 0, pi), b.arc(0, 0, 0, r, pi, 2 * pi)};
        const int top[2] = {b.arc(0, 0, h, r, 0, pi), b.arc(0, 0, h, r, pi, 2 * pi)};
        cylinder_halves(b, 0, 0, r, bottom, top, 1);
        b.z_plane(h, 1, {{{top[0], 1}, {top[1], 1}}});
        b.z_plane(0, -1, {{{bottom[1], -1}, {bottom[0], -1}}});
    } else if (open_box || two_holes) {
        const double h = 10;
        int v[8];
        for (int k = 0; k < 8; k++)
            v[k] = b.vertex_at(k & 1 ? 20 : 0, k & 2 ? 20 : 0, k & 4 ? h : 0);
        b.polygon({{v[0], v[2], v[3], v[1]}});  // z = 0
        b.polygon({{v[0], v[1], v[5], v[4]}});  // y = 0
        b.polygon({{v[1], v[3], v[7], v[5]}});  // x = 20
        b.polygon({{v[3], v[2], v[6], v[7]}});  // y = 20
        b.polygon({{v[2], v[0], v[4], v[6]}});  // x = 0
        if (two_holes) {
            // Two round openings in the top, each one closed edge walked
            // clockwise about the top's normal.
            std::vector<Use> over;
            for (int k : {4, 5, 7, 6})
                over.push_back(b.line(v[k], v[k == 4 ? 5 : k == 5 ? 7 : k == 7 ? 6 : 4]));
            const int left = b.arc(6, 10, h, 2, 0, 2 * pi), right = b.arc(14, 10, h, 2, 0, 2 * pi);
            b.z_plane(h, 1, {over, {{left, -1}}, {{right, -1}}});
        }
    } else {
        const double r = 4, c = 10, h = 10;
        int v[8];
        for (int k = 0; k < 8; k++)
            v[k] = b.vertex_at(k & 1 ? 20 : 0, k & 2 ? 20 : 0, k & 4 ? h : 0);
        const int bottom[2] = {b.arc(c, c, 0, r, 0, pi), b.arc(c, c, 0, r, pi, 2 * pi)};
        const int top[2] = {b.arc(c, c, h, r, 0, pi), b.arc(c, c, h, r, pi, 2 * pi)};
        // Corners anticlockwise about each outward normal.
        b.polygon({{v[0], v[1], v[5], v[4]}});  // y = 0
        b.polygon({{v[1], v[3], v[7], v[5]}});  // x = 20
        b.polygon({{v[3], v[2], v[6], v[7]}});  // y = 20
        b.polygon({{v[2], v[0], v[4], v[6]}});  // x = 0
        std::vector<Use> under, over;
        for (int k : {0, 2, 3, 1})
            under.push_back(b.line(v[k], v[k == 0 ? 2 : k == 2 ? 3 : k == 3 ? 1 : 0]));
        for (int k : {4, 5, 7, 6})
            over.push_back(b.line(v[k], v[k == 4 ? 5 : k == 5 ? 7 : k == 7 ? 6 : 4]));
        b.z_plane(0, -1, {under, {{bottom[0], 1}, {bottom[1], 1}}});
        b.z_plane(h, 1, {over, {{top[1], -1}, {top[0], -1}}});
        cylinder_halves(b, c, c, r, bottom, top, -1);
    }
    return b.finish();
}

int make_flat_grid_fixture(gco_block *store, int n)
{
    if (!store || store->num_ents != 0 || n < 1)
        return -1;
    solid_builder b;
    b.store = store;
    b.solid = b.entry(OPENSOL, nullptr, 'n');
    if (b.solid != 0)
        return -1;
    // Corners made once, row by row, so that neighbours share them.
    std::vector<int> corner;
    for (int j = 0; j <= n; j++)
        for (int i = 0; i <= n; i++)
            corner.push_back(b.vertex_at(i, j, 0));
    for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++) {
            const int k = j * (n + 1) + i;
            b.polygon({{corner[k], corner[k + 1], corner[k + n + 2], corner[k + n + 1]}});
        }
    return b.finish();
}
