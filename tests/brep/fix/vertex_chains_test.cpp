// Vertex chains along edges that bound one face only: the rim of a box
// without its top is walked once round and every rim vertex ends placed
// (ctype 4) on its two planes with its edges' ends on it; a vertex whose
// neighbour is placed goes where its third edge meets that neighbour's
// edge; the failures come back as their codes; a chain of 10,000 links
// runs; the origin pass chooses its fix case by case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "brep/fix_passes/vertex_chains.h"
#include "brep/fix_passes/vertex_origin_pass.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

const double kTopZ = 33;  // box: 10 x 20 x 30 at (1, 2, 3)

template <class T>
T *vc_rec(gco_block &s, int id)
{
    return static_cast<T *>(s.gco_data[id].entity);
}

int vc_solid(const gco_block &s)
{
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header->entity_type == BREPSOL || s.gco_data[id].header->entity_type == OPENSOL)
            return id;
    return -1;
}

// The box without its top face: the four edges round the opening bound one
// face each, and each corner of the opening lies on two side planes with
// three edges.
int vc_open_box(gco_block *s)
{
    if (make_brep_fixture("box", s) != 0)
        return -1;
    const int solid = vc_solid(*s);
    brep *b = vc_rec<brep>(*s, solid);
    int top = -1, at = -1;
    for (int i = 0; i < b->nfaces[0] && top < 0; i++) {
        const face *f = vc_rec<face>(*s, b->faceid[i]);
        bool all_top = true;
        for (int k = 0; k < f->nedges[0]; k++) {
            const edge *e = vc_rec<edge>(*s, f->edgeptr[k]);
            for (int v : e->vertid)
                all_top = all_top && vc_rec<vertex>(*s, v)->org[2] == kTopZ;
        }
        if (all_top) {
            top = b->faceid[i];
            at = i;
        }
    }
    if (top < 0)
        return -1;
    for (int i = at; i + 1 < b->nfaces[0]; i++)
        b->faceid[i] = b->faceid[i + 1];
    b->nfaces[0]--;
    s->gco_data[solid].header->entity_type = OPENSOL;
    for (int id = 0; id < s->num_ents; id++) {
        if (s->gco_data[id].header->entity_type != EDGE)
            continue;
        edge *e = vc_rec<edge>(*s, id);
        if (e->faceid[0] == top || e->faceid[1] == top) {
            e->faceid[0] = e->faceid[0] == top ? e->faceid[1] : e->faceid[0];
            e->faceid[1] = -1;
            e->nface = 1;
        }
    }
    return 0;
}

void vc_jitter_rim(gco_block &s, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-1e-6, 1e-6);
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header->entity_type == VERTEX && vc_rec<vertex>(s, id)->org[2] == kTopZ)
            for (double &x : vc_rec<vertex>(s, id)->org)
                x += jitter(random);
}

bool vc_on_rim(const brep_fixer_rows &rows, int i)
{
    return rows.verts[i].nsurf == 2;
}

// The open box with its rim moved (seed) and its rows: the first rim
// vertex's row, or -1.
int vc_open_box_rows(gco_block *s, unsigned seed, brep_fixer_rows *rows)
{
    init_gco_block(s, 1);
    if (vc_open_box(s) != 0)
        return -1;
    vc_jitter_rim(*s, seed);
    if (build_brep_fixer_rows(s, vc_solid(*s), rows) != 0)
        return -1;
    for (int i = 0; i < rows->nverts; i++)
        if (vc_on_rim(*rows, i))
            return i;
    return -1;
}

// The rim corner nearest the point.
void vc_corner(const double *p, double out[3])
{
    out[0] = std::fabs(p[0] - 1) < std::fabs(p[0] - 11) ? 1 : 11;
    out[1] = std::fabs(p[1] - 2) < std::fabs(p[1] - 22) ? 2 : 22;
    out[2] = kTopZ;
}

const double *vc_string_end(gco_block &s, const edge_data &e, int end)
{
    const string *c = vc_rec<string>(s, vc_rec<edge>(s, e.id)->curvid);
    return end == 0 ? c->sections[0].points : c->sections[0].points + 3 * (c->sections[0].npoints - 1);
}

// A sheet of two faces: a quarter of the cylinder of radius 5 about z (z
// from 0 to 4, angles 0 to 90 degrees) and the plane x = 5 from y = -3 to
// 0, meeting along the ruling A (5, 0, 0) - B (5, 0, 4). The cylinder's top
// arc runs from C (0, 5, 4) to B on a frame whose normal is -z. A and B lie
// on both surfaces with three edges; *b gets B's VERTEX id, *arc the arc's
// EDGE id.
int vc_cylinder_sheet(gco_block *s, int *b, int *arc)
{
    const double pi = 4 * std::atan(1.0);
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    auto add = [&](int type, void *record) { return add_brep_fixture_entry(s, type, record, 'g'); };
    const int cyl = add(CYLINDER, create_cylinder(3000, 5.0, o, x, z));
    const double on_plane[3] = {5, 0, 0};
    const int pl = add(PLANE, create_plane(2500, 1.0, 0.0, 0.0, 5.0, on_plane, y, z));
    const double P[6][3] = {{5, 0, 0}, {5, 0, 4}, {0, 5, 4}, {0, 5, 0}, {5, -3, 0}, {5, -3, 4}};
    enum { A, B, C, D, E, F };
    int v[6];
    for (int i = 0; i < 6; i++)
        v[i] = add(VERTEX, create_vertex(2300, P[i], 0, 0, nullptr));
    const double up[3] = {0, 0, 4}, down[3] = {0, 0, 0};
    const double turned[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    struct sheet_edge {
        int curve, v0, v1, f0, f1;
    };
    // The solid, its two faces and the seven edges follow the six vertices
    // and seven curves.
    const int solid = s->num_ents + 7, fc = solid + 1, fp = solid + 2, base = solid + 3;
    auto line = [&](int a, int c) {
        return add(STRING, create_string(302, P[a][0], P[a][1], P[a][2], P[c][0], P[c][1], P[c][2], 304));
    };
    const sheet_edge sheet[7] = {
        {line(A, B), A, B, fc, fp}, {add(CONIC, create_conic(200, up, 5.0, -pi / 2, 0.0, turned)), C, B, fc, -1},
        {line(D, C), D, C, fc, -1}, {add(CONIC, create_conic(200, down, 5.0, 0.0, pi / 2, frame)), A, D, fc, -1},
        {line(A, E), A, E, fp, -1}, {line(E, F), E, F, fp, -1},
        {line(F, B), F, B, fp, -1},
    };
    int ids[7];
    for (int i = 0; i < 7; i++)
        ids[i] = base + i;
    const int32_t nfaces[1] = {2}, faceid[2] = {fc, fp};
    if (add(OPENSOL, create_bsolid(2400, 1, 1, nfaces, faceid)) != solid)
        return -1;
    face *cf = create_fixture_face(solid, cyl, {{{ids[0], 1}, {ids[1], -1}, {ids[2], -1}, {ids[3], -1}}});
    face *pf = create_fixture_face(solid, pl, {{{ids[4], 1}, {ids[5], 1}, {ids[6], 1}, {ids[0], -1}}});
    if (!cf || !pf || add(FACE, cf) != fc || add(FACE, pf) != fp)
        return -1;
    for (int i = 0; i < 7; i++) {
        const int32_t faces[2] = {sheet[i].f0, sheet[i].f1}, ends[2] = {v[sheet[i].v0], v[sheet[i].v1]};
        if (add(EDGE, create_edge(2200, sheet[i].curve, sheet[i].f1 < 0 ? 1 : 2, faces, ends)) != ids[i])
            return -1;
    }
    for (int i = 0; i < 6; i++) {
        std::vector<int32_t> list;
        for (int k = 0; k < 7; k++)
            if (sheet[k].v0 == i || sheet[k].v1 == i)
                list.push_back(ids[k]);
        vertex *r = vc_rec<vertex>(*s, v[i]);
        r->solid = solid;
        r->ncurves = static_cast<int>(list.size());
        r->edgelist = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * list.size()));
        std::copy(list.begin(), list.end(), r->edgelist);
    }
    *b = v[B];
    *arc = ids[1];
    return 0;
}

}  // namespace

TEST(VertexChains, AClosedLoopOfOneFaceEdgesIsWalkedOnceAndEveryVertexIsPlaced)
{
    set_default_translator_options();
    gco_block s{};
    brep_fixer_rows rows{};
    ASSERT_GE(vc_open_box_rows(&s, 99, &rows), 0);
    int rim = 0;
    for (int i = 0; i < rows.nverts; i++)
        if (vc_on_rim(rows, i)) {
            rim++;
            ASSERT_EQ(3, vc_rec<vertex>(s, rows.verts[i].id)->ncurves);
        }
    ASSERT_EQ(4, rim);
    int one_face = 0;
    for (int e = 0; e < rows.nedges; e++)
        one_face += rows.edges[e].form == 5;
    ASSERT_EQ(4, one_face);
    EXPECT_EQ(0, fix_vertex_orgs(&s, rows.fix_tol, rows.nverts, rows.nfaces, rows.verts, rows.edges, rows.faces));
    for (int i = 0; i < rows.nverts; i++) {
        if (!vc_on_rim(rows, i))
            continue;
        EXPECT_EQ(4, rows.verts[i].ctype) << "vertex " << rows.verts[i].id;
        // On both side planes: x and y of its corner; z stays free along
        // their meeting line.
        const double *o = vc_rec<vertex>(s, rows.verts[i].id)->org;
        double c[3];
        vc_corner(o, c);
        EXPECT_NEAR(c[0], o[0], 1e-12);
        EXPECT_NEAR(c[1], o[1], 1e-12);
        EXPECT_NEAR(kTopZ, o[2], 1e-6);
    }
    // Each rim edge's line now ends on its vertices.
    for (int e = 0; e < rows.nedges; e++) {
        if (rows.edges[e].form != 5)
            continue;
        for (int end = 0; end < 2; end++) {
            const double *p = vc_string_end(s, rows.edges[e], end);
            const double *o = vc_rec<vertex>(s, rows.verts[rows.edges[e].vrow[end]].id)->org;
            for (int x = 0; x < 3; x++)
                EXPECT_EQ(o[x], p[x]) << "edge " << rows.edges[e].id << " end " << end;
        }
    }
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

TEST(VertexChains, AVertexBesideAPlacedNeighbourGoesWhereItsThirdEdgeMeetsThatNeighboursEdge)
{
    set_default_translator_options();
    gco_block s{};
    brep_fixer_rows rows{};
    const int a = vc_open_box_rows(&s, 5, &rows);
    ASSERT_GE(a, 0);
    // Its first one-face edge runs along an iso line to a vertex placed
    // already; the other is a plain line.
    int done_edge = -1, other = -1;
    for (int k = 0; k < 3; k++) {
        const int r = rows.verts[a].edges[k];
        if (rows.edges[r].form == 5)
            (done_edge < 0 ? done_edge : other) = r;
    }
    ASSERT_GE(other, 0);
    edge_data &E = rows.edges[done_edge];
    E.bnd1 = 1;
    const int b = E.vrow[0] == a ? E.vrow[1] : E.vrow[0];
    rows.verts[b].ctype = 4;
    const string *line = vc_rec<string>(s, vc_rec<edge>(s, E.id)->curvid);
    const std::vector<double> kept(line->sections[0].points, line->sections[0].points + 6);
    EXPECT_EQ(0, vertex_org_s2(&s, rows.verts, rows.edges, a, rows.fix_tol));
    const double *o = vc_rec<vertex>(s, rows.verts[a].id)->org;
    double c[3];
    vc_corner(o, c);
    for (int x = 0; x < 3; x++)
        EXPECT_NEAR(c[x], o[x], 1e-9);
    EXPECT_EQ(4, rows.verts[a].ctype);
    // The neighbour's edge is not rebuilt; the other one ends on the vertex.
    EXPECT_EQ(kept, std::vector<double>(line->sections[0].points, line->sections[0].points + 6));
    const double *p = vc_string_end(s, rows.edges[other], rows.edges[other].vrow[0] == a ? 0 : 1);
    for (int x = 0; x < 3; x++)
        EXPECT_EQ(o[x], p[x]);
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

TEST(VertexChains, AVertexThatCannotBeWalkedAnswersItsCode)
{
    set_default_translator_options();
    struct chain_case {
        const char *what;
        std::function<void(brep_fixer_rows &, int)> change;
        int code;
    };
    auto slot_of = [](brep_fixer_rows &r, int a, bool one_face) {
        for (int k = 0; k < 3; k++)
            if ((r.edges[r.verts[a].edges[k]].form == 5) == one_face)
                return k;
        return -1;
    };
    const chain_case cases[] = {
        {"placed already", [](brep_fixer_rows &r, int a) { r.verts[a].ctype = 4; }, 0},
        {"on three surfaces", [](brep_fixer_rows &r, int a) { r.verts[a].nsurf = 3; }, -1},
        {"no third edge", [&](brep_fixer_rows &r, int a) { r.verts[a].edges[slot_of(r, a, false)] = -1; }, -1},
        {"three one-face edges",
         [&](brep_fixer_rows &r, int a) { r.edges[r.verts[a].edges[slot_of(r, a, false)]].form = 5; }, -2},
        {"both iso edges lead to placed vertices",
         [](brep_fixer_rows &r, int a) {
             for (int k = 0; k < 3; k++) {
                 edge_data &e = r.edges[r.verts[a].edges[k]];
                 if (e.form != 5)
                     continue;
                 e.bnd1 = 3;
                 r.verts[e.vrow[0] == a ? e.vrow[1] : e.vrow[0]].ctype = 4;
             }
         },
         -3},
    };
    for (const chain_case &c : cases) {
        SCOPED_TRACE(c.what);
        gco_block s{};
        brep_fixer_rows rows{};
        const int a = vc_open_box_rows(&s, 11, &rows);
        ASSERT_GE(a, 0);
        const double *o = vc_rec<vertex>(s, rows.verts[a].id)->org;
        const std::vector<double> before(o, o + 3);
        c.change(rows, a);
        EXPECT_EQ(c.code, vertex_org_s2(&s, rows.verts, rows.edges, a, rows.fix_tol));
        // None of them moves the vertex.
        EXPECT_EQ(before, std::vector<double>(o, o + 3));
        rows.verts[a].nsurf = 2;
        free_brep_fixer_rows(&rows);
        free_gco_block(&s);
    }
}

TEST(VertexChains, AChainOfTenThousandLinksRuns)
{
    // Rows made by hand: n vertices along the line where the planes z = 0
    // and y = 0 meet, each moved off it, joined in a loop by one-face line
    // edges, each with a third edge between the two planes.
    set_default_translator_options();
    const int n = 10000;
    gco_block s{};
    init_gco_block(&s, 1);
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    const int P = add_brep_fixture_entry(&s, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y), 'n');
    const int Q = add_brep_fixture_entry(&s, PLANE, create_plane(2500, 0.0, 1.0, 0.0, 0.0, o, x, z), 'n');
    std::vector<edge_data> edges(2 * size_t(n));
    std::vector<vertex_data> verts(n);
    std::vector<int> surfs(2 * size_t(n)), slots(3 * size_t(n));
    std::vector<double> dists(3 * size_t(n), 1e-6);
    std::vector<int> vids(n);
    for (int i = 0; i < n; i++) {
        const double at[3] = {double(i), 1e-6, -1e-6};
        vids[i] = add_brep_fixture_entry(&s, VERTEX, create_vertex(2300, at, 0, 0, nullptr), 'n');
        vc_rec<vertex>(s, vids[i])->ncurves = 3;
    }
    for (int i = 0; i < n; i++) {
        const int j = (i + 1) % n;
        const int line =
            add_brep_fixture_entry(&s, STRING, create_string(302, double(i), 0.0, 0.0, double(j), 0.0, 0.0, 304), 'n');
        const int third = add_brep_fixture_entry(
            &s, STRING, create_string(302, double(i), 0.0, 0.0, double(i), -1.0, -1.0, 304), 'n');
        const int ids[2] = {-1, -1};
        const int v2[2] = {vids[i], vids[j]}, v3[2] = {vids[i], vids[i]};
        edge_data &e = edges[2 * i];
        e.id = add_brep_fixture_entry(&s, EDGE, create_edge(2200, line, 1, ids, v2), 'n');
        e.vrow[0] = i;
        e.vrow[1] = j;
        e.surf1 = P;
        e.surf2 = -1;
        e.form = 5;
        edge_data &t = edges[2 * i + 1];
        t.id = add_brep_fixture_entry(&s, EDGE, create_edge(2200, third, 1, ids, v3), 'n');
        t.vrow[0] = i;
        t.vrow[1] = -1;
        t.surf1 = P;
        t.surf2 = Q;
        t.form = 2;
    }
    for (int i = 0; i < n; i++) {
        vertex_data &v = verts[i];
        v.id = vids[i];
        v.room = 3;
        v.nsurf = 2;
        v.surfids = &surfs[2 * i];
        v.surfids[0] = P;
        v.surfids[1] = Q;
        v.dists = &dists[3 * i];
        v.edges = &slots[3 * i];
        v.edges[0] = 2 * ((i + n - 1) % n);
        v.edges[1] = 2 * i;
        v.edges[2] = 2 * i + 1;
    }
    EXPECT_EQ(0, vertex_org_s2(&s, verts.data(), edges.data(), 0, 2.5e-10));
    for (int i = 0; i < n; i++) {
        ASSERT_EQ(4, verts[i].ctype) << i;
        const double *p = vc_rec<vertex>(s, vids[i])->org;
        ASSERT_NEAR(0, p[1], 1e-12) << i;
        ASSERT_NEAR(0, p[2], 1e-12) << i;
    }
    free_gco_block(&s);
}

TEST(VertexOriginPass, EachCaseGetsItsFix)
{
    struct dispatch_case {
        int ns, ninter, k3, b, ncurves;
        vertex_org_fix fix;
    };
    // b: 0 one distance above tol, 2 one above 0.1 tol, 1 all within it.
    const dispatch_case cases[] = {
        // Within tolerance, no more edges than surfaces.
        {3, 3, 0, 1, 3, VOF_NONE},
        {3, 3, 0, 2, 3, VOF_IMPROVE3},
        {5, 4, 0, 2, 5, VOF_NINTER4},
        {3, 2, 0, 2, 3, VOF_IMPROVE2},
        {3, 1, 0, 2, 3, VOF_NONE},
        {4, 3, 0, 2, 4, VOF_NONE},
        {0, 0, 0, 1, 0, VOF_NONE},
        // More edges than surfaces: a fix even when within tolerance.
        {3, 3, 0, 1, 4, VOF_ORG3},
        // Out of tolerance, by surface count.
        {2, 0, 0, 0, 3, VOF_CHAIN},
        {2, 1, 0, 0, 2, VOF_TYPE4},
        {2, 0, 0, 0, 4, VOF_TYPE4},
        {3, 3, 0, 0, 3, VOF_ORG3},
        {3, 2, 1, 0, 3, VOF_ORG2A},
        {3, 2, 0, 0, 3, VOF_CHECK2},
        {3, 2, 2, 0, 3, VOF_CHECK2},
        {3, 1, 0, 0, 3, VOF_CHECK2},
        {3, 0, 0, 0, 3, VOF_ORG0},
        {3, 4, 0, 0, 3, VOF_ORG0},
        {4, 3, 0, 0, 4, VOF_ORG3A},
        {4, 2, 0, 0, 4, VOF_CHECK2},
        {4, 0, 0, 0, 4, VOF_ORG0},
        {4, 1, 0, 0, 4, VOF_ORG5},
        {4, 4, 0, 0, 4, VOF_ORG5},
        {1, 0, 0, 0, 2, VOF_ONE_SURFACE},
        {1, 0, 0, 1, 2, VOF_ONE_SURFACE},
        {6, 4, 0, 0, 6, VOF_NINTER4_ELSE_ORG5},
        {0, 4, 0, 1, 2, VOF_NINTER4_ELSE_ORG5},
        {5, 3, 0, 0, 5, VOF_ORG5},
        {0, 0, 0, 1, 2, VOF_ORG5},
    };
    for (const dispatch_case &c : cases)
        EXPECT_EQ(c.fix, choose_vertex_org_fix(c.ns, c.ninter, c.k3, c.b, c.ncurves))
            << "ns " << c.ns << " ninter " << c.ninter << " k3 " << c.k3 << " b " << c.b << " ncurves " << c.ncurves;
}

TEST(VertexChains, AnIsoArcRebuiltThroughAMovedVertexKeepsItsOrientation)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    int b = -1, arc = -1;
    ASSERT_EQ(0, vc_cylinder_sheet(&s, &b, &arc));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, vc_solid(s), &rows));
    int row = -1, arc_row = -1;
    for (int i = 0; i < rows.nverts; i++)
        if (rows.verts[i].id == b)
            row = i;
    for (int i = 0; i < rows.nedges; i++)
        if (rows.edges[i].id == arc)
            arc_row = i;
    ASSERT_GE(row, 0);
    ASSERT_GE(arc_row, 0);
    ASSERT_EQ(2, rows.verts[row].nsurf);
    ASSERT_EQ(5, rows.edges[arc_row].form);
    ASSERT_GE(rows.edges[arc_row].bnd1, 1);
    // B moved off both surfaces across the ruling, keeping its height.
    double *o = vc_rec<vertex>(s, b)->org;
    o[0] += 2e-6;
    o[1] += 1e-6;
    EXPECT_EQ(0, vertex_org_s2(&s, rows.verts, rows.edges, row, rows.fix_tol));
    EXPECT_EQ(4, rows.verts[row].ctype);
    const int curve = vc_rec<edge>(s, arc)->curvid;
    ASSERT_EQ(CONIC, s.gco_data[curve].header->entity_type);
    const conic *c = vc_rec<conic>(s, curve);
    // Still turning about -z, from C to the placed B, a quarter turn.
    EXPECT_LT(c->orient[2][2], 0);
    EXPECT_NEAR(4 * std::atan(1.0) / 2, c->end_angle - c->start_angle, 1e-5);
    double ends[6];
    ASSERT_EQ(0, get_curve_end_points(s.gco_data, curve, ends));
    const double C[3] = {0, 5, 4};
    for (int x = 0; x < 3; x++) {
        EXPECT_NEAR(C[x], ends[x], 1e-9);
        EXPECT_NEAR(o[x], ends[3 + x], 1e-9);
    }
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}
