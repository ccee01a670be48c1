// The solid fixer's constraint ordering on constraint records made by hand
// over real store surfaces: solving orders, psurf faces last, a group that
// stalls, fillet blocks, vertex checks, and random acyclic relations.
#include "brep/prep/constraint_ordering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "brep/prep/fillet_blocks.h"
#include "brep/prep/vertex_constraints.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_constraint_rows.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

// Surfaces in a store, one constraint record per surface (face rows
// without faces), and the fixer's debug switch on while alive.
struct cot_rows {
    gco_block store{};
    std::vector<int> surfaces;
    constraint *rows = nullptr;
    std::vector<face_data> faces;
    int saved_debug;
    cot_rows()
    {
        init_gco_block(&store, 1);
        saved_debug = translator_options.fix_solid_debug;
        translator_options.fix_solid_debug = 1;
    }
    ~cot_rows()
    {
        translator_options.fix_solid_debug = saved_debug;
        free_constraint_table(rows, int(surfaces.size()));
        free_gco_block(&store);
    }
    int add(int type, void *record)
    {
        const int id = add_brep_fixture_entry(&store, type, record, 'g');
        surfaces.push_back(id);
        return int(surfaces.size()) - 1;
    }
    int plane(double nx, double ny, double nz)
    {
        const double o[3] = {0, 0, 0};
        double u[3] = {1, 0, 0};
        if (std::fabs(nx) > 0.9)
            u[0] = 0, u[1] = 1;
        const double v[3] = {ny * u[2] - nz * u[1], nz * u[0] - nx * u[2], nx * u[1] - ny * u[0]};
        return add(PLANE, create_plane(2500, nx, ny, nz, 0.0, o, u, v));
    }
    int psurf()
    {
        double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
        const double knots[2] = {0, 1}, origin[3] = {0, 0, 0};
        return add(PSURFACE, create_psurface(802, 1, 1, 2, 2, poles, 0.0, knots, knots, origin, 0, 0, 0, 0, 0, 0, 0));
    }
    // A surface of revolution about z of an arc of the given radius (a
    // sphere octant about a centre on z), or of the line x = r (a
    // cylinder) when r is negative.
    int srev(double r, double cz = 0)
    {
        string *axis = create_string(302, 0.0, 0.0, cz, 0.0, 0.0, cz + 1, 304);
        generator *g = nullptr;
        if (r > 0) {
            const double centre[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
            conic *arc = create_conic(200, centre, r, 0.0, 2 * std::atan(1.0), frame);
            g = create_generator(1200, 2, reinterpret_cast<void **>(&arc));
            free_conic(&arc);
        } else {
            string *line = create_string(302, -r, 0.0, cz - 1, -r, 0.0, cz + 1, 304);
            g = create_generator(1200, 3, reinterpret_cast<void **>(&line));
            free_string(&line);
        }
        srevolution *s = create_srevolution(1300, 0.0, 2 * std::atan(1.0), &axis, &g);
        free_string(&axis);
        free_generator(&g);
        return add(SREVOLUTION, s);
    }
    void table()
    {
        rows = create_constraint_table(int(surfaces.size()), 1);
        faces.assign(surfaces.size(), face_data{-1, 0, nullptr});
        for (size_t r = 0; r < surfaces.size(); r++)
            rows[r].gco_id = surfaces[r];
    }
    int n() const { return int(surfaces.size()); }
    void entry(int row, int type, int to, int iso = 0)
    {
        constraint_entry e{};
        e.type = type;
        e.face_id = to;
        e.gco_id = type == 9 ? -1 : surfaces[size_t(to)];
        e.iso_type = iso;
        ASSERT_EQ(add_constraint_entry(&rows[row], &e), 0);
        if (type != 9)
            rows[row].fconstraint++;
        rows[row].pconstraint = rows[row].nconstraint - rows[row].fconstraint;
    }
    int order(std::vector<int> group, std::vector<int> *out)
    {
        out->assign(group.size(), -1);
        return order_constraint_group(store.gco_data, faces.data(), n(), nullptr, nullptr, rows, group.data(),
                                      int(group.size()), 0.001, out->data());
    }
};

double cot_radius(cot_rows &t, int row)
{
    const srevolution *s = static_cast<const srevolution *>(t.store.gco_data[t.surfaces[size_t(row)]].entity);
    return static_cast<const conic *>(s->generator->curve)->hmajor;
}

}  // namespace

TEST(ConstraintOrdering, SolvingOrders)
{
    struct {
        const char *what;
        int kind;
        std::vector<int> order;
    } cases[] = {
        // Two planes, each constrained by the other: the first member is
        // made the later one, and the other is placed first.
        {"planes A and B constraining each other", 0, {1, 0}},
        // The psurf (row 0) was placed before the plane that follows it;
        // the final pass moves it behind every other face.
        {"psurf face next to a plane", 1, {1, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        cot_rows t;
        if (c.kind == 0) {
            t.plane(0, 0, 1);
            t.plane(0, 0, 1);
            t.table();
            t.entry(0, 3, 1);
            t.entry(1, 3, 0);
        } else {
            t.psurf();
            t.plane(0, 0, 1);
            t.table();
            t.entry(0, 7, 1, 3);
            t.entry(1, 7, 0);
            ASSERT_EQ(add_constraint_order(t.rows, 2, 0, 1), 0);  // the plane after the psurf
        }
        ProgressCapture capture;
        std::vector<int> order;
        EXPECT_EQ(t.order({0, 1}, &order), 0) << capture.text();
        EXPECT_EQ(order, c.order);
        if (c.kind == 0) {
            EXPECT_NE(capture.text().find("constraint 1 - 0 is after 1"), std::string::npos);
            EXPECT_EQ(t.rows[1].nbefore, 0);  // kept as it is by the solving
        }
        EXPECT_NE(capture.text().find("Solution order -"), std::string::npos);
    }
}

TEST(ConstraintOrdering, PsurfNeighboursAreRecordedOnce)
{
    cot_rows t;
    t.psurf();
    t.plane(0, 0, 1);
    t.psurf();
    t.table();
    t.entry(0, 7, 1, 3);
    t.entry(0, 7, 1, 4);  // the plane met through a second entry
    t.entry(0, 1, 2, 5);  // an interior line of 0 ...
    t.entry(2, 1, 0, 2);  // ... is a boundary of 2: 2 is the later one
    order_psurf_neighbours(t.store.gco_data, t.rows, 3, 0);
    EXPECT_EQ(std::vector<int>(t.rows[0].beforelist, t.rows[0].beforelist + t.rows[0].nbefore), std::vector<int>{1});
    EXPECT_EQ(t.rows[1].nafter, 1);
    EXPECT_EQ(std::vector<int>(t.rows[2].beforelist, t.rows[2].beforelist + t.rows[2].nbefore), std::vector<int>{0});
}

// Row 0 holds two entries to row 1 and one each to rows 2 and 3 (3 is not
// in the group); it can never be complete. The entry to row 3 is removed
// by the first deletion, the 7th unchanged pass; at the 12th the ordering
// gives up and lists row 0.
TEST(ConstraintOrdering, StallingGroupIsGivenUp)
{
    cot_rows t;
    for (int k = 0; k < 4; k++)
        t.plane(0, 0, 1);
    t.table();
    t.entry(0, 0, 1);
    t.entry(0, 0, 1);
    t.entry(0, 0, 2);
    t.entry(0, 0, 3);
    t.entry(0, 9, 5);  // a vertex constraint, never removed
    t.entry(1, 0, 0);
    t.entry(2, 0, 0);
    ASSERT_EQ(add_constraint_order(t.rows, 4, 1, 0), 0);
    ProgressCapture capture;
    std::vector<int> order;
    EXPECT_EQ(t.order({0, 1, 2}, &order), -1);
    const std::string text = capture.text();
    EXPECT_NE(text.find("Face 0 constraints not fully ordered - total 4, nbefore 1 nafter 1"), std::string::npos)
        << text;
    EXPECT_NE(text.find("   deleted type 0 with face 3 between surface"), std::string::npos);
    EXPECT_NE(text.find("Constraints deleted for 1 faces"), std::string::npos);
    EXPECT_NE(text.find("Error - no order definition for constraint processing"), std::string::npos);
    EXPECT_NE(text.find("\nface 0 constraint 0 surf gco_id"), std::string::npos);
    EXPECT_EQ(text.find("Solution order"), std::string::npos);
    // Named whatever the debug switch says.
    EXPECT_NE(text.find("Constraint group of 3 faces left unsolved - no solving order: -1 -1 -1"), std::string::npos);
    EXPECT_EQ(t.rows[0].fconstraint, 3);
    ASSERT_EQ(t.rows[0].nconstraint, 4);
    EXPECT_EQ(t.rows[0].constraints[3].type, 9);  // moved down, kept
    EXPECT_EQ(t.rows[0].constraints[3].face_id, 5);
}

TEST(ConstraintOrdering, DeletionKeepsOrderedAndVertexEntries)
{
    cot_rows t;
    for (int k = 0; k < 3; k++)
        t.plane(0, 0, 1);
    t.table();
    t.entry(0, 4, 2);
    t.entry(0, 5, 1);
    t.entry(0, 9, 7);
    t.entry(0, 9, 8);
    ASSERT_EQ(add_constraint_order(t.rows, 3, 1, 0), 0);
    const int group[1] = {0};
    EXPECT_EQ(delete_unordered_constraints(t.rows, 3, group, 1), 1);
    ASSERT_EQ(t.rows[0].nconstraint, 3);
    EXPECT_EQ(t.rows[0].fconstraint, 1);
    EXPECT_EQ(t.rows[0].constraints[0].face_id, 1);
    EXPECT_EQ(t.rows[0].constraints[1].face_id, 7);
    EXPECT_EQ(t.rows[0].constraints[2].face_id, 8);
    EXPECT_EQ(delete_unordered_constraints(t.rows, 3, group, 1), 0);
}

// A face with a type 5 constraint to X and a type 1 constraint to Y, where
// X and Y constrain each other: both are solved before it.
TEST(ConstraintOrdering, FaceCoveredByConstrainedNeighbours)
{
    cot_rows t;
    for (int k = 0; k < 3; k++)
        t.plane(0, 0, 1);
    t.table();
    t.entry(0, 5, 1);
    t.entry(0, 1, 2);
    t.entry(1, 1, 2);
    t.entry(2, 1, 1);
    ProgressCapture capture;
    resolve_face_order(t.store.gco_data, t.rows, 3, 0, PLANE, 0.001);
    EXPECT_EQ(std::vector<int>(t.rows[0].beforelist, t.rows[0].beforelist + t.rows[0].nbefore),
              (std::vector<int>{1, 2}));
    EXPECT_EQ(t.rows[0].nbefore + t.rows[0].nafter, t.rows[0].fconstraint);
    EXPECT_NE(capture.text().find("constraint 5 - 0 is after 1"), std::string::npos);
    EXPECT_NE(capture.text().find("constraint 5 - 0 is after 2"), std::string::npos);
}

TEST(FilletBlocks, NeighbourJoinsWithinOnePercentOfTheRadius)
{
    struct {
        double radius;
        double expect;
    } cases[] = {{5.03, 5.0}, {5.06, 5.06}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.radius);
        cot_rows t;
        t.srev(5.0);
        t.srev(c.radius, 1.0);
        t.table();
        t.entry(0, 1, 1);
        t.entry(0, 11, 1);
        t.entry(1, 1, 0);
        ProgressCapture capture;
        g_run_log.progress_debug_enabled = 1;
        const int group[2] = {0, 1};
        EXPECT_EQ(check_fillet_blocks(t.store.gco_data, t.rows, 2, group, 2, 0.001), 0);
        EXPECT_EQ(cot_radius(t, 1), c.expect);
        EXPECT_EQ(cot_radius(t, 0), 5.0);
        const bool joined = c.expect == 5.0;
        EXPECT_EQ(capture.text().find("Fillet corner srev radius 5.030000000 to 5.000000000") != std::string::npos,
                  joined)
            << capture.text();
    }
}

TEST(FilletBlocks, StartsOnlyOnAnSrevWithoutPredecessors)
{
    cot_rows t;
    t.plane(0, 0, 1);
    t.srev(5.0);
    t.srev(5.03, 1.0);
    t.table();
    t.entry(1, 10, 2);
    t.entry(1, 1, 2);
    ASSERT_EQ(add_constraint_order(t.rows, 3, 0, 1), 0);  // 1 has a predecessor
    const int group[2] = {1, 2};
    EXPECT_EQ(check_fillet_blocks(t.store.gco_data, t.rows, 3, group, 2, 0.001), 0);
    EXPECT_EQ(cot_radius(t, 2), 5.03);
    EXPECT_EQ(order_fillet_block(t.store.gco_data, t.rows, 3, 0, 2, 0.001), -1);
}

// Types 12 and 13 reach both records after their face constraints.
TEST(FilletBlocks, LineFaceConstraintsGoBeforeVertexEntries)
{
    cot_rows t;
    t.plane(0, 0, 1);
    t.plane(0, 0, 1);
    t.table();
    t.entry(0, 3, 1);
    t.entry(0, 9, 4);
    ASSERT_EQ(add_line_face_constraint(t.rows, 2, 0, 1, 12), 0);
    ASSERT_EQ(t.rows[0].nconstraint, 3);
    EXPECT_EQ(t.rows[0].fconstraint, 2);
    EXPECT_EQ(t.rows[0].pconstraint, 1);
    EXPECT_EQ(t.rows[0].constraints[1].type, 12);
    EXPECT_EQ(t.rows[0].constraints[2].type, 9);
    EXPECT_EQ(t.rows[1].fconstraint, 1);
    EXPECT_EQ(t.rows[1].constraints[0].face_id, 0);
    EXPECT_EQ(t.rows[1].constraints[0].gco_id, t.surfaces[0]);
}

// The rounded box's vertex at x = 0 of the corner (0, 0, 0) with only its
// edge between the plane and the fillet along z left tangent: the other
// faces there (the fillet along y and the octant) are tangent to that edge
// (C = 0): no third face.
TEST(VertexConstraints, NearlyTangentFacesGiveNoIntersection)
{
    gco_block store;
    init_gco_block(&store, 1);
    ASSERT_EQ(make_brep_rounded_boxes(&store, 1), 0);
    brep_fixer_rows fx{};
    ASSERT_EQ(build_brep_fixer_rows(&store, store.num_ents - 1, &fx), 0);
    brep_constraint_rows rows;
    ASSERT_EQ(detect_brep_constraint_rows(&fx, fx.heal_tol, &rows), 0);
    int v = -1;
    for (int k = 0; k < fx.nverts && v < 0; k++) {
        const double *o = static_cast<const vertex *>(store.gco_data[fx.verts[k].id].entity)->org;
        if (std::fabs(o[0]) + std::fabs(o[1] - 2) + std::fabs(o[2] - 2) < 1e-9)
            v = k;
    }
    ASSERT_GE(v, 0);
    const int plane_surface = rows.rows[0].gco_id, fillet_z = rows.rows[6 + 8].gco_id;
    for (int i = 0; i < fx.verts[v].nsurf; i++) {
        edge_data &e = fx.edges[fx.verts[v].edges[i]];
        const bool keep =
            (e.surf1 == plane_surface && e.surf2 == fillet_z) || (e.surf2 == plane_surface && e.surf1 == fillet_z);
        e.form = keep ? 0 : 2;
    }
    ProgressCapture capture;
    EXPECT_EQ(resolve_level1_vertex(store.gco_data, fx.faces, fx.nfaces, fx.edges, fx.verts, v, rows.rows,
                                    rows.groups[0].data(), int(rows.groups[0].size())),
              -1);
    EXPECT_NE(capture.text().find("multi surface vertex with no intersection found"), std::string::npos);
    // With every edge there tangent the check only reports.
    for (int i = 0; i < fx.verts[v].nsurf; i++)
        fx.edges[fx.verts[v].edges[i]].form = 0;
    translator_options.fix_solid_debug = 1;
    EXPECT_EQ(check_vertex_constraints(store.gco_data, fx.faces, fx.nfaces, fx.edges, fx.verts, rows.rows,
                                       rows.groups[0].data(), int(rows.groups[0].size())),
              0);
    translator_options.fix_solid_debug = 0;
    EXPECT_NE(capture.text().find("Info only - multiple parallel vertex constraints at"), std::string::npos);
    for (int r = 0; r < rows.nrows; r++)
        EXPECT_EQ(rows.rows[r].nbefore, 0);
    free_brep_constraint_rows(&rows);
    free_brep_fixer_rows(&fx);
    free_gco_block(&store);
}

// A corner of sharp edges at the origin: planes x = 0 (with a face
// constraint: fixed), z = 0 and y = 0 (vertex entries only: candidates,
// z = 0 ordered before y = 0) and a cylinder about x = 0, z = -1 along y
// with no entries (fixed), whose normal at the corner is z. The plane
// z = 0 counts as parallel to it among the candidates and y = 0 waits for
// z = 0; the four-surface search, where a plane is never parallel to a
// fixed surface of another kind, takes z = 0: mode -5.
TEST(VertexConstraints, FourSurfaceCornerPicksItsThirdFace)
{
    cot_rows t;
    const int X = t.plane(1, 0, 0), A = t.plane(0, 0, 1), Y = t.plane(0, 1, 0);
    {
        string *axis = create_string(302, 0.0, 0.0, -1.0, 0.0, 1.0, -1.0, 304);
        string *line = create_string(302, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 304);
        generator *g = create_generator(1200, 3, reinterpret_cast<void **>(&line));
        t.add(SREVOLUTION, create_srevolution(1300, 0.0, 8 * std::atan(1.0), &axis, &g));
        free_string(&axis);
        free_string(&line);
        free_generator(&g);
    }
    const int S = 3;
    t.table();
    const double o[3] = {0, 0, 0};
    const int vid = add_brep_fixture_entry(&t.store, VERTEX, create_vertex(2300, o, 0, 0, nullptr), 'g');
    for (int r = 0; r < t.n(); r++)
        t.faces[size_t(r)].id =
            add_brep_fixture_entry(&t.store, FACE, create_fixture_face(0, t.surfaces[size_t(r)], {{{-vid, 1}}}), 'g');
    vertex_data vd{};
    int surfids[4] = {t.surfaces[0], t.surfaces[3], t.surfaces[1], t.surfaces[2]};
    double dists[4] = {0, 0, 0, 0};
    int codes[4] = {0, 0, 0, 0}, edges[4] = {0, 1, 2, 3};
    vd.id = vid, vd.room = 4, vd.nsurf = 4, vd.surfids = surfids, vd.dists = dists, vd.codes = codes, vd.edges = edges;
    t.entry(X, 3, A);
    t.entry(X, 9, 0);
    t.entry(A, 9, 0);
    t.entry(Y, 9, 0);
    ASSERT_EQ(add_constraint_order(t.rows, 4, A, Y), 0);
    ProgressCapture capture;
    g_run_log.progress_debug_enabled = 1;
    const int group[4] = {X, A, Y, S};
    ASSERT_EQ(resolve_m_point_vertex(t.store.gco_data, t.faces.data(), 4, &vd, 0, t.rows, group, 4), 0)
        << capture.text();
    EXPECT_EQ(vd.ctype, -5);
    EXPECT_EQ(vd.ccurve1, X);
    EXPECT_EQ(vd.ccurve2, S);
    EXPECT_EQ(vd.csurf3, A);
    EXPECT_EQ(t.rows[A].constraints[0].type, 8);  // the third face follows the vertex
    EXPECT_EQ(t.rows[Y].constraints[0].type, 8);
    EXPECT_EQ(t.rows[Y].constraints[0].iso_type, 3);
    EXPECT_EQ(t.rows[X].constraints[1].iso_type, 3);
    EXPECT_TRUE(is_ordered_before(t.rows, 4, X, A));
    EXPECT_TRUE(is_ordered_before(t.rows, 4, S, A));
    EXPECT_TRUE(is_ordered_before(t.rows, 4, S, Y));
    EXPECT_NE(capture.text().find("3pt type -5 vertex"), std::string::npos);
}

// Complete records of random acyclic relations: every face of the order
// stands after every face of its beforelist.
TEST(ConstraintOrdering, RandomAcyclicRelationsArePlacedInOrder)
{
    std::mt19937 random(20261218);
    const int saved = translator_options.fix_solid_debug;
    for (int trial = 0; trial < 1000; trial++) {
        const int n = 2 + int(random() % 14);
        gco_block store;
        init_gco_block(&store, 1);
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        const int plane = add_brep_fixture_entry(&store, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, u, v), 'g');
        constraint *rows = create_constraint_table(n, 1);
        for (int r = 0; r < n; r++)
            rows[r].gco_id = plane;
        std::vector<int> rank(static_cast<size_t>(n));
        for (int r = 0; r < n; r++)
            rank[size_t(r)] = r;
        std::shuffle(rank.begin(), rank.end(), random);
        for (int i = 0; i < n; i++)
            for (int j = i + 1; j < n; j++)
                if (random() % 3 == 0) {
                    const int a = rank[size_t(i)], b = rank[size_t(j)];
                    ASSERT_EQ(add_constraint_order(rows, n, a, b), 0);
                    constraint_entry e{};
                    e.type = int(random() % 4);
                    e.gco_id = plane;
                    e.face_id = b;
                    add_constraint_entry(&rows[a], &e);
                    e.face_id = a;
                    add_constraint_entry(&rows[b], &e);
                    rows[a].fconstraint++;
                    rows[b].fconstraint++;
                }
        std::vector<int> group(static_cast<size_t>(n)), order(static_cast<size_t>(n), -1);
        for (int r = 0; r < n; r++)
            group[size_t(r)] = r;
        std::shuffle(group.begin(), group.end(), random);
        std::vector<face_data> faces(size_t(n), face_data{-1, 0, nullptr});
        translator_options.fix_solid_debug = 0;
        ASSERT_EQ(order_constraint_group(store.gco_data, faces.data(), n, nullptr, nullptr, rows, group.data(), n,
                                         0.001, order.data()),
                  0)
            << "trial " << trial;
        std::vector<int> place(size_t(n), -1);
        for (int k = 0; k < n; k++) {
            ASSERT_GE(order[size_t(k)], 0);
            ASSERT_EQ(place[size_t(order[size_t(k)])], -1);
            place[size_t(order[size_t(k)])] = k;
        }
        for (int r = 0; r < n; r++)
            for (int b = 0; b < rows[r].nbefore; b++)
                EXPECT_LT(place[size_t(rows[r].beforelist[b])], place[size_t(r)]) << "trial " << trial;
        free_constraint_table(rows, n);
        free_gco_block(&store);
    }
    translator_options.fix_solid_debug = saved;
}

// A straight fillet (a cylinder about z) rolling between two walls: with
// walls that meet, both are solved before it whatever the group order;
// parallel walls, where its two-wall fit has no single place, are left to
// the evaluation passes, which solve the first wall met after it.
TEST(ConstraintOrdering, AFilletBetweenTwoWallsFollowsBothWhateverTheGroupOrder)
{
    struct {
        const char *what;
        bool parallel;
    } cases[] = {{"walls x = 0 and y = 0", false}, {"walls x = 0 and x = 4", true}};
    for (const auto &c : cases) {
        std::vector<int> group = {0, 1, 2};  // wall, round, wall
        do {
            SCOPED_TRACE(std::string(c.what) + " group " + std::to_string(group[0]) + std::to_string(group[1]) +
                         std::to_string(group[2]));
            cot_rows t;
            t.plane(1, 0, 0);
            t.srev(-2);
            if (c.parallel) {
                const double o[3] = {4, 0, 0}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
                t.add(PLANE, create_plane(2500, 1.0, 0.0, 0.0, -4.0, o, u, v));
            } else {
                t.plane(0, 1, 0);
            }
            t.table();
            for (int wall : {0, 2}) {
                t.entry(1, 5, wall, 2);
                t.entry(wall, 5, 1);
            }
            ProgressCapture capture;
            std::vector<int> order;
            ASSERT_EQ(t.order(group, &order), 0) << capture.text();
            const std::vector<int> before(t.rows[1].beforelist, t.rows[1].beforelist + t.rows[1].nbefore);
            if (!c.parallel) {
                EXPECT_EQ(2u, before.size()) << capture.text();
                EXPECT_EQ(1, order.back());
            } else if (group == std::vector<int>{0, 1, 2}) {
                EXPECT_EQ(std::vector<int>{2}, before) << capture.text();
            }
        } while (std::next_permutation(group.begin(), group.end()));
    }
}
