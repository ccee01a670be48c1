// The solid fixer's constraint detection on solids built in code: the
// rounded box against the constraints derived by hand from its build, one
// entry per neighbour surface, vertex constraints, the srev-plane entry
// along a constant-u line, coplanar faces on one surface.
#include "brep/prep/constraint_detection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>
#include <vector>

#include "gco/records/rec_conic.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_constraint_rows.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

// A store, its solid's fixer rows and their detected constraints.
struct cdt_solid {
    gco_block store{};
    brep_fixer_rows fx{};
    brep_constraint_rows rows;
    cdt_solid() { init_gco_block(&store, 1); }
    ~cdt_solid()
    {
        free_brep_constraint_rows(&rows);
        free_brep_fixer_rows(&fx);
        free_gco_block(&store);
    }
    int solid() const { return last_brep_solid(&store); }
    int rows_built() { return build_brep_fixer_rows(&store, solid(), &fx); }
    int detect() { return detect_brep_constraint_rows(&fx, fx.heal_tol, &rows); }
};

// (type, neighbour face row, iso type) of a record's face constraints, and
// the vertex rows of its vertex constraints, each sorted.
typedef std::multiset<std::tuple<int, int, int>> cdt_faces;

cdt_faces cdt_face_entries(const constraint &c)
{
    cdt_faces out;
    for (int j = 0; j < c.fconstraint; j++)
        out.insert({c.constraints[j].type, c.constraints[j].face_id, c.constraints[j].iso_type});
    return out;
}

std::multiset<int> cdt_vertex_entries(const constraint &c)
{
    std::multiset<int> out;
    for (int j = c.fconstraint; j < c.nconstraint; j++) {
        EXPECT_EQ(c.constraints[j].type, 9);
        out.insert(c.constraints[j].face_id);
    }
    return out;
}

// The rounded box's rows as make_brep_rounded_boxes makes them: plane
// (axis i, side s) at 2 i + s; the fillet along axis k between sides si of
// axis i = k + 1 and sj of axis j = k + 2 (mod 3) at 6 + 4 k + 2 si + sj;
// the corner (sx, sy, sz) at 18 + 4 sx + 2 sy + sz.
int cdt_plane(int i, int s)
{
    return 2 * i + s;
}
int cdt_fillet(int k, int si, int sj)
{
    return 6 + 4 * k + 2 * si + sj;
}
int cdt_corner(const int s[3])
{
    return 18 + 4 * s[0] + 2 * s[1] + s[2];
}

// The vertex row at the point of a face's corner vertex (P_i of the
// corner with sides s), found by position.
int cdt_vertex_row(cdt_solid &b, const int s[3], int i)
{
    double P[3];
    for (int x = 0; x < 3; x++)
        P[x] = s[x] ? 8 : 2;
    P[i] += s[i] ? 2 : -2;
    for (int v = 0; v < b.fx.nverts; v++) {
        const double *o = static_cast<const vertex *>(b.store.gco_data[b.fx.verts[v].id].entity)->org;
        if (std::fabs(o[0] - P[0]) + std::fabs(o[1] - P[1]) + std::fabs(o[2] - P[2]) < 1e-9)
            return v;
    }
    return -1;
}

}  // namespace

// Derived by hand from the box's build: every plane touches its four
// fillets along the fillets' side lines (type 5, iso 0); a fillet touches
// its two planes along its v-boundaries (type 5, iso 2: constant v) and its
// two corner octants, whose arcs it meets tangentially (type 10, a
// cylinder against a sphere, iso 1: its end generators are constant u); a
// corner touches its three fillets (type 10; iso 1 on the equator, a
// constant-u line, iso 2 on its meridians). Every vertex joins four
// analytic surfaces: each face holds one type 9 entry per corner vertex.
TEST(ConstraintDetection, RoundedBoxGivesTheConstraintsDerivedByHand)
{
    cdt_solid b;
    ASSERT_EQ(make_brep_rounded_boxes(&b.store, 1), 0);
    ASSERT_EQ(b.rows_built(), 0);
    ASSERT_EQ(b.fx.nfaces, 26);
    ASSERT_EQ(b.detect(), 0);
    ASSERT_EQ(b.rows.groups.size(), 1u);  // every edge is tangent
    EXPECT_EQ(b.rows.groups[0].size(), 26u);

    std::vector<cdt_faces> want(26);
    std::vector<std::multiset<int>> want_vertices(26);
    for (int k = 0; k < 3; k++)
        for (int si = 0; si < 2; si++)
            for (int sj = 0; sj < 2; sj++) {
                const int i = (k + 1) % 3, j = (k + 2) % 3, f = cdt_fillet(k, si, sj);
                want[size_t(cdt_plane(i, si))].insert({5, f, 0});
                want[size_t(cdt_plane(j, sj))].insert({5, f, 0});
                want[size_t(f)].insert({5, cdt_plane(i, si), 2});
                want[size_t(f)].insert({5, cdt_plane(j, sj), 2});
                for (int sk = 0; sk < 2; sk++) {
                    int s[3];
                    s[i] = si, s[j] = sj, s[k] = sk;
                    const int c = cdt_corner(s);
                    want[size_t(f)].insert({10, c, 1});
                    // The octant turns about z: the fillet along z meets it
                    // on its equator (constant u), the others on meridians.
                    want[size_t(c)].insert({10, f, k == 2 ? 1 : 2});
                    for (int side : {i, j})
                        want_vertices[size_t(f)].insert(cdt_vertex_row(b, s, side));
                }
            }
    for (int sx = 0; sx < 2; sx++)
        for (int sy = 0; sy < 2; sy++)
            for (int sz = 0; sz < 2; sz++) {
                const int s[3] = {sx, sy, sz};
                for (int i = 0; i < 3; i++) {
                    const int v = cdt_vertex_row(b, s, i);
                    ASSERT_GE(v, 0);
                    want_vertices[size_t(cdt_corner(s))].insert(v);
                    want_vertices[size_t(cdt_plane(i, s[i]))].insert(v);
                }
            }
    for (int r = 0; r < 26; r++) {
        const constraint &c = b.rows.rows[r];
        EXPECT_EQ(cdt_face_entries(c), want[size_t(r)]) << "row " << r;
        EXPECT_EQ(cdt_vertex_entries(c), want_vertices[size_t(r)]) << "row " << r;
        EXPECT_EQ(c.pconstraint, c.nconstraint - c.fconstraint);
        for (int j = 0; j < c.nconstraint; j++) {
            const constraint_entry &e = c.constraints[j];
            const int expect_gco = e.type == 9 ? b.fx.verts[e.face_id].id : b.rows.rows[e.face_id].gco_id;
            EXPECT_EQ(e.gco_id, expect_gco) << "row " << r << " entry " << j;
        }
    }
    // A fillet's entry to a plane carries the shared edge's place in the
    // plane's loop and the edge's start vertex.
    const constraint &fillet = b.rows.rows[cdt_fillet(0, 0, 0)];
    for (int j = 0; j < fillet.fconstraint; j++) {
        const constraint_entry &e = fillet.constraints[j];
        if (e.type != 5)
            continue;
        const face *plane_face = static_cast<const face *>(b.store.gco_data[b.fx.faces[e.face_id].id].entity);
        const int edge_id = plane_face->edgeptr[int(e.value2)];
        const edge *shared = static_cast<const edge *>(b.store.gco_data[edge_id].entity);
        EXPECT_TRUE(shared->faceid[0] == b.fx.faces[cdt_fillet(0, 0, 0)].id ||
                    shared->faceid[1] == b.fx.faces[cdt_fillet(0, 0, 0)].id);
        const double *start = static_cast<const vertex *>(b.store.gco_data[shared->vertid[0]].entity)->org;
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(e.org[x], start[x]);
    }
}

// Cases on the rows of a detected solid changed by hand before detection.
TEST(ConstraintDetection, OneEntryPerNeighbourSurfaceAndVertex)
{
    struct {
        const char *what;
        int kind;  // 0 two edges to one surface, 1 a psurf at a vertex
    } cases[] = {{"two tangent edges to one neighbour surface", 0},
                 {"vertex of three analytic surfaces and a psurf", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        cdt_solid b;
        ASSERT_EQ(make_brep_rounded_boxes(&b.store, 1), 0);
        ASSERT_EQ(b.rows_built(), 0);
        const int corner = 18;  // octant (0, 0, 0)
        const face_data &fd = b.fx.faces[corner];
        const int S = static_cast<const face *>(b.store.gco_data[fd.id].entity)->surfid;
        if (c.kind == 0) {
            // The octant's second edge is made to name the first edge's
            // fillet surface: one entry, with the first edge's values.
            edge_data &e0 = b.fx.edges[fd.edge_rows[0]], &e1 = b.fx.edges[fd.edge_rows[1]];
            const int n0 = e0.surf1 == S ? e0.surf2 : e0.surf1;
            (e1.surf1 == S ? e1.surf2 : e1.surf1) = n0;
            (e1.surf1 == S ? e1.iso2 : e1.iso1) = 0.75;
            ASSERT_EQ(b.detect(), 0);
            const constraint &r = b.rows.rows[corner];
            EXPECT_EQ(r.fconstraint, 2);
            int to_n0 = 0;
            for (int j = 0; j < r.fconstraint; j++)
                if (r.constraints[j].gco_id == n0) {
                    to_n0++;
                    EXPECT_EQ(j, 0);
                    EXPECT_EQ(r.constraints[j].value2, e0.surf1 == S ? e0.iso2 : e0.iso1);
                }
            EXPECT_EQ(to_n0, 1);
        } else {
            // A psurface among the four surfaces of one of the octant's
            // vertices: no vertex constraint there, the others stay.
            double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
            const double knots[2] = {0, 1}, origin[3] = {0, 0, 0};
            const int q = add_brep_fixture_entry(
                &b.store, PSURFACE,
                create_psurface(802, 1, 1, 2, 2, poles, 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0), 'n');
            ASSERT_GE(q, 0);
            const int v = b.fx.edges[fd.edge_rows[0]].vrow[0];
            vertex_data &vd = b.fx.verts[v];
            for (int s = 0; s < vd.nsurf; s++)
                if (vd.surfids[s] != S && b.store.gco_data[vd.surfids[s]].header->entity_type == PLANE)
                    vd.surfids[s] = q;
            ASSERT_EQ(b.detect(), 0);
            const std::multiset<int> vertices = cdt_vertex_entries(b.rows.rows[corner]);
            EXPECT_EQ(vertices.count(v), 0u);
            EXPECT_EQ(vertices.size(), 2u);
        }
    }
}

namespace {

// A disc in z = 0 inside an annulus (a surface of revolution of the
// radial line from r = 1 to 3 about z) as an open solid; the shared
// circle in two halves, the disc's loop holding them as (lower, upper),
// the annulus's as (upper, lower) reversed.
int cdt_disc_in_annulus(gco_block *s, int *disc, int *annulus, int *upper)
{
    const double pi = 4 * std::atan(1.0), o[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    auto add = [&](int type, void *r) { return add_brep_fixture_entry(s, type, r, 'g'); };
    const double p0[3] = {1, 0, 0}, p1[3] = {-1, 0, 0}, p2[3] = {3, 0, 0};
    const int v0 = add(VERTEX, create_vertex(2300, p0, 0, 0, nullptr));
    const int v1 = add(VERTEX, create_vertex(2300, p1, 0, 0, nullptr));
    const int v2 = add(VERTEX, create_vertex(2300, p2, 0, 0, nullptr));
    const int none[2] = {-1, -1};
    const int c0 = add(CONIC, create_conic(200, o, 1.0, 0.0, pi, I));
    const int c1 = add(CONIC, create_conic(200, o, 1.0, pi, 2 * pi, I));
    const int c2 = add(CONIC, create_conic(200, o, 3.0, 0.0, 2 * pi, I));
    const int ends0[2] = {v0, v1}, ends1[2] = {v1, v0}, ends2[2] = {v2, v2};
    const int e0 = add(EDGE, create_edge(2200, c0, 0, none, ends0));
    const int e1 = add(EDGE, create_edge(2200, c1, 0, none, ends1));
    const int e2 = add(EDGE, create_edge(2200, c2, 0, none, ends2));
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const int pl = add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
    string *axis = create_string(302, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 304);
    string *line = create_string(302, 1.0, 0.0, 0.0, 3.0, 0.0, 0.0, 304);
    generator *g = create_generator(1200, 3, reinterpret_cast<void **>(&line));
    const int sr = add(SREVOLUTION, create_srevolution(1300, 0.0, 2 * pi, &axis, &g));
    free_string(&axis);
    free_string(&line);
    free_generator(&g);
    *disc = add(FACE, create_fixture_face(0, pl, {{{e1, 1}, {e0, 1}}}));
    *annulus = add(FACE, create_fixture_face(0, sr, {{{e0, -1}, {e1, -1}}, {{e2, 1}}}));
    *upper = e0;
    const int faces[2] = {*disc, *annulus}, nfaces[1] = {2};
    const int solid = add_brep_fixture_entry(s, OPENSOL, create_bsolid(2400, 1, 1, nfaces, faces), 'n');
    if (solid < 0)
        return -1;
    gco_data *E = s->gco_data;
    for (int f : {*disc, *annulus})
        static_cast<face *>(E[f].entity)->solid = solid;
    for (int e : {e0, e1}) {
        edge *r = static_cast<edge *>(E[e].entity);
        r->nface = 2, r->faceid[0] = *disc, r->faceid[1] = *annulus;
    }
    edge *outer = static_cast<edge *>(E[e2].entity);
    outer->nface = 1, outer->faceid[0] = *annulus;
    const std::vector<std::vector<int>> lists = {{e0, e1}, {e0, e1}, {e2, e2}};
    const int vs[3] = {v0, v1, v2};
    for (int k = 0; k < 3; k++) {
        vertex *r = static_cast<vertex *>(E[vs[k]].entity);
        r->solid = solid;
        r->ncurves = 2;
        r->edgelist = static_cast<int32_t *>(std::malloc(2 * sizeof(int32_t)));
        r->edgelist[0] = lists[size_t(k)][0];
        r->edgelist[1] = lists[size_t(k)][1];
    }
    return 0;
}

}  // namespace

// The annulus meets the disc along its generator's start circle (constant
// u, code 1): the srev entry stores the edge's place in the disc's loop
// and its start vertex; the disc's entry (w = 1) the same vertex.
TEST(ConstraintDetection, SrevPlaneAlongAConstantULine)
{
    cdt_solid b;
    int disc = -1, annulus = -1, upper = -1;
    ASSERT_EQ(cdt_disc_in_annulus(&b.store, &disc, &annulus, &upper), 0);
    ASSERT_EQ(b.rows_built(), 0);
    ASSERT_EQ(b.fx.nfaces, 2);
    ASSERT_EQ(b.detect(), 0);
    const int disc_row = b.fx.faces[0].id == disc ? 0 : 1, ring_row = 1 - disc_row;
    const constraint &ring = b.rows.rows[ring_row];
    ASSERT_EQ(ring.fconstraint, 1);
    const constraint_entry &e = ring.constraints[0];
    EXPECT_EQ(e.type, 5);
    EXPECT_EQ(e.iso_type, 1);
    EXPECT_EQ(e.face_id, disc_row);
    EXPECT_NEAR(e.value1, 0.0, 1e-9);
    EXPECT_EQ(e.value2, 1.0);  // the upper half is the disc's second entry
    const double start[3] = {1, 0, 0};
    for (int x = 0; x < 3; x++)
        EXPECT_EQ(e.org[x], start[x]);
    const constraint &plane = b.rows.rows[disc_row];
    ASSERT_EQ(plane.fconstraint, 1);
    EXPECT_EQ(plane.constraints[0].type, 6);
    EXPECT_EQ(plane.constraints[0].iso_type, 0);
    const double lower_start[3] = {-1, 0, 0};  // the disc's first edge
    for (int x = 0; x < 3; x++)
        EXPECT_EQ(plane.constraints[0].org[x], lower_start[x]);
    EXPECT_EQ(ring.pconstraint, 0);
}

// The split block's two top faces meet tangentially: an entry between two
// plane surfaces; none when both faces lie on one surface.
TEST(ConstraintDetection, CoplanarFacesOnOneSurfaceGiveNoEntry)
{
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "one surface" : "two planes");
        cdt_solid b;
        ASSERT_EQ(make_brep_fixer_fixture("split_box", &b.store), 0);
        gco_data *E = b.store.gco_data;
        const brep *solid = static_cast<const brep *>(E[b.solid()].entity);
        face *left = static_cast<face *>(E[solid->faceid[5]].entity);
        face *right = static_cast<face *>(E[solid->faceid[6]].entity);
        if (shared)
            right->surfid = left->surfid;
        ASSERT_EQ(b.rows_built(), 0);
        ASSERT_EQ(b.detect(), 0);
        const constraint &top = b.rows.rows[5];
        if (shared) {
            EXPECT_EQ(top.nconstraint, 0);
            EXPECT_EQ(b.rows.groups.size(), 7u);
        } else {
            ASSERT_EQ(top.fconstraint, 1);
            EXPECT_EQ(top.constraints[0].face_id, 6);
            EXPECT_EQ(top.constraints[0].type, 1);  // the same plane record values
            EXPECT_EQ(b.rows.groups.size(), 6u);
        }
    }
}

// count_face_branch_vertices and find_edge_in_neighbour_face on the box.
TEST(ConstraintDetection, BranchVerticesAndNeighbourEdges)
{
    cdt_solid b;
    ASSERT_EQ(make_brep_rounded_boxes(&b.store, 1), 0);
    ASSERT_EQ(b.rows_built(), 0);
    int count = -1, sum = -1;
    // Every vertex has four edges: each plane has four branch vertices.
    EXPECT_EQ(count_face_branch_vertices(b.store.gco_data, b.fx.faces[0].id, &count, &sum), 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(sum, 8);
    EXPECT_EQ(count_face_branch_vertices(b.store.gco_data, b.solid(), &count, &sum), -1);
    int other = -1, position = -1;
    EXPECT_EQ(find_edge_in_neighbour_face(b.store.gco_data, b.fx.faces[0].id, 2, &other, &position), 0);
    const face *f = static_cast<const face *>(b.store.gco_data[other].entity);
    EXPECT_EQ(f->edgeptr[position], static_cast<const face *>(b.store.gco_data[b.fx.faces[0].id].entity)->edgeptr[2]);
    EXPECT_EQ(find_edge_in_neighbour_face(b.store.gco_data, b.fx.faces[0].id, 4, &other, &position), -1);
    EXPECT_EQ(find_surface_face_row(b.store.gco_data, b.fx.faces, b.fx.nfaces, f->surfid) >= 0, true);
    EXPECT_EQ(find_surface_face_row(b.store.gco_data, b.fx.faces, b.fx.nfaces, b.solid()), -1);
}
