// The plane solver and its fixes: a tilted half of the split block's top
// solved against the other half comes back whole in the kernel; a plane is
// moved or turned through one, two or three vertices; a coplanar fix keeps
// the plane's side; the solver lists each dependency once, puts a type 1
// or 2 first and keeps the first failure; a closed circular edge refitted
// into a plane spans one whole turn.
//
// The rows come from the constraint detection and ordering where the
// detection makes them; the other tests write the one row they need as the
// detection or the ordering would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "brep/fix_solvers/plane_plane_fixes.h"
#include "brep/fix_solvers/plane_point_fixes.h"
#include "brep/fix_solvers/plane_solver.h"
#include "brep/fix_solvers/plane_srev_tcyl_fixes.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_projection.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/brep/prep/prep_fixtures.h"
#include "tests/support/store/brep_constraint_rows.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

namespace {

int ps_solid(const gco_block &s)
{
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header->entity_type == BREPSOL)
            return id;
    return -1;
}

int ps_surface(gco_block &s, const brep_fixer_rows &rows, int f)
{
    return static_cast<const face *>(s.gco_data[rows.faces[f].id].entity)->surfid;
}

plane *ps_plane(gco_block &s, int id)
{
    return static_cast<plane *>(s.gco_data[id].entity);
}

// A constraint table of the fixture's face rows, each row's gco_id its
// surface.
constraint *ps_table(gco_block &s, const brep_fixer_rows &rows)
{
    constraint *t = create_constraint_table(rows.nfaces, 4);
    for (int f = 0; f < rows.nfaces; f++)
        t[f].gco_id = ps_surface(s, rows, f);
    return t;
}

void ps_add(constraint *t, int row, int type, int gco_id, int face_id, int iso_type = 0)
{
    constraint_entry c{};
    c.type = type;
    c.gco_id = gco_id;
    c.face_id = face_id;
    c.iso_type = iso_type;
    ASSERT_EQ(0, add_constraint_entry(&t[row], &c));
}

// What fn writes to the progress file with the fixer's debug lines on.
std::string ps_logged(const std::function<void()> &fn)
{
    const int debug = translator_options.fix_solid_debug;
    translator_options.fix_solid_debug = 1;
    const std::string out = prep_run_logged([&] {
        g_run_log.progress_debug_enabled = 1;
        fn();
    });
    translator_options.fix_solid_debug = debug;
    return out;
}

double ps_height(const plane *p, const double X[3])
{
    return p->a * X[0] + p->b * X[1] + p->c * X[2] + p->d;
}

// A VERTEX entry at X.
int ps_vertex(gco_block &s, double x, double y, double z)
{
    const double X[3] = {x, y, z};
    return add_brep_fixture_entry(&s, VERTEX, create_vertex(2300, X, 0, 0, nullptr), 'g');
}

}  // namespace

TEST(PlaneSolver, ATiltedHalfOfASplitTopIsSolvedBackOntoTheOtherHalf)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("split_box", &s));
    // Face 6, the top's left half, turned 1e-4 rad; the ordering solves it
    // after the right half.
    brep_damage d{BREP_DAMAGE_TILT_FACE, 6, {1e-4, 0, 0}};
    ASSERT_EQ(0, apply_brep_damage(&s, &d, nullptr));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, ps_solid(s), &rows));
    ASSERT_EQ(7, rows.nfaces);
    {
        std::vector<int> bodies;
        std::string why;
        ASSERT_EQ(0, make_store_bodies(&s, &bodies, &why)) << why;
        KernelDeviations before{};
        ASSERT_EQ(0, kernel_test_deviations(bodies[0], &before));
        EXPECT_GT(1000 * before.vertex_face, 1e-4);
        kernel_test_reset();
    }
    // The constraint pass's rows: the halves meet along x = 1, coplanar;
    // each group solved row by row in its order, planes with faces before
    // them.
    brep_constraint_rows cr;
    ASSERT_EQ(0, detect_brep_constraint_rows(&rows, rows.heal_tol, &cr));
    int solved = 0;
    for (std::vector<int> &group : cr.groups) {
        if (group.size() < 2)
            continue;
        std::vector<int> order;
        ASSERT_EQ(0, order_brep_constraint_group(&rows, &cr, group, &order));
        for (int f : order) {
            if (cr.rows[f].nbefore <= 0 || s.gco_data[cr.rows[f].gco_id].header->entity_type != PLANE)
                continue;
            EXPECT_EQ(0, solve_plane_constraints(&s, f, cr.rows, rows.faces, rows.edges, rows.verts)) << f;
            solved++;
        }
    }
    EXPECT_EQ(1, solved);
    std::vector<int> bodies;
    std::string why;
    ASSERT_EQ(0, make_store_bodies(&s, &bodies, &why)) << why;
    KernelDeviations after{};
    ASSERT_EQ(0, kernel_test_deviations(bodies[0], &after));
    EXPECT_LE(1000 * after.vertex_face, 1e-12);
    EXPECT_LE(1000 * after.vertex_curve, 1e-12);
    EXPECT_LE(1000 * after.edge_face, 1e-12);
    EXPECT_EQ("check valid", kernel_body_check(bodies[0]));
    double volume = 0;
    ASSERT_EQ(1, std::sscanf(kernel_body_measures(bodies[0], 1000.0).c_str(), "volume %lf", &volume));
    EXPECT_NEAR(24.0, volume, 24e-9);
    kernel_test_reset();
    free_brep_constraint_rows(&cr);
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

TEST(PlaneSolver, APlaneIsMovedOrTurnedThroughItsVertices)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const int P = add_brep_fixture_entry(&s, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y), 'g');
    constraint *t = create_constraint_table(1, 4);
    t[0].gco_id = P;
    plane *p = ps_plane(s, P);
    // One vertex 0.3 above: the origin moves 0.3 along the normal, the
    // frame stays, d follows.
    ps_add(t, 0, 8, ps_vertex(s, 3, 4, 0.3), 0);
    EXPECT_EQ(0, fix_plane_ptype1(&s, 0, t, P, 0));
    EXPECT_EQ(0.3, p->org[2]);
    EXPECT_EQ(0.0, p->org[0]);
    EXPECT_EQ(1.0, p->uvec[0]);
    EXPECT_EQ(1.0, p->vvec[1]);
    EXPECT_EQ(1.0, p->c);
    EXPECT_DOUBLE_EQ(-0.3, p->d);
    // Two vertices at different heights: turned about the line between
    // them, both then on the plane.
    p->org[2] = 0;
    p->d = 0;
    ps_add(t, 0, 8, ps_vertex(s, 0, 0, 0), 0);
    ps_add(t, 0, 8, ps_vertex(s, 10, 0, 0.1), 0);
    const int two[2] = {1, 2};
    EXPECT_EQ(0, fix_plane_ptype2(&s, 0, t, P, two));
    const double len = std::sqrt(1 + 1e-4);
    EXPECT_NEAR(-0.01 / len, p->a, 1e-15);
    EXPECT_NEAR(0.0, p->b, 1e-15);
    EXPECT_NEAR(1 / len, p->c, 1e-15);
    const double V1[3] = {0, 0, 0}, V2[3] = {10, 0, 0.1};
    EXPECT_NEAR(0.0, ps_height(p, V1), 1e-12);
    EXPECT_NEAR(0.0, ps_height(p, V2), 1e-12);
    // Three vertices at different heights: the plane through them, facing
    // the old way (up).
    ps_add(t, 0, 8, ps_vertex(s, 0, 10, -0.2), 0);
    const int three[3] = {1, 2, 3};
    EXPECT_EQ(0, fix_plane_ptype3(&s, 0, t, P, three));
    const double V3[3] = {0, 10, -0.2};
    for (const double *V : {V1, V2, V3})
        EXPECT_NEAR(0.0, ps_height(p, V), 1e-12);
    EXPECT_GT(p->c, 0.99);
    // Three on a line, off the plane at different heights, give no plane:
    // -1 and nothing changes.
    ps_add(t, 0, 8, ps_vertex(s, 0, 0, 1), 0);
    ps_add(t, 0, 8, ps_vertex(s, 10, 0, 2), 0);
    ps_add(t, 0, 8, ps_vertex(s, 20, 0, 3), 0);
    const plane was = *p;
    const int line[3] = {4, 5, 6};
    EXPECT_EQ(-1, fix_plane_ptype3(&s, 0, t, P, line));
    EXPECT_EQ(was.d, p->d);
    free_constraint_table(t, 1);
    free_gco_block(&s);
}

TEST(PlaneSolver, ACoplanarFixKeepsThePlanesSide)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("split_box", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, ps_solid(s), &rows));
    constraint *t = ps_table(s, rows);
    // The left half made to face down 1e-4 lower (its record turned round);
    // the right half, facing up, is made coplanar with it.
    plane *left = ps_plane(s, t[5].gco_id);
    for (int k = 0; k < 3; k++)
        left->vvec[k] = -left->vvec[k];
    left->org[2] -= 1e-4;
    left->c = -1;
    left->d = left->org[2];
    ps_add(t, 6, 2, t[5].gco_id, 5);
    EXPECT_EQ(0, fix_plane_type2(&s, 6, t, t[6].gco_id, 0, rows.faces, rows.edges, rows.verts));
    const plane *right = ps_plane(s, t[6].gco_id);
    EXPECT_NEAR(1.0, right->c, 1e-15);
    EXPECT_NEAR(4 - 1e-4, right->org[2], 1e-15);
    // The shared edge's vertices are on it now and bound to the edge.
    int shared = 0;
    for (int e = 0; e < rows.nedges; e++) {
        const edge_data &r = rows.edges[e];
        if (!((r.surf1 == t[5].gco_id && r.surf2 == t[6].gco_id) || (r.surf2 == t[5].gco_id && r.surf1 == t[6].gco_id)))
            continue;
        shared++;
        for (int v : r.vrow) {
            EXPECT_EQ(1, rows.verts[v].ctype);
            EXPECT_NEAR(4 - 1e-4, static_cast<const vertex *>(s.gco_data[rows.verts[v].id].entity)->org[2], 1e-15);
        }
    }
    EXPECT_EQ(1, shared);
    free_constraint_table(t, rows.nfaces);
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

TEST(PlaneSolver, DependenciesAreListedOnceWithAPlaneFirstAndTheFirstFailureStays)
{
    set_default_translator_options();
    struct solver_case {
        const char *what;
        std::vector<int> types;  // one constraint per before-face, in order
        bool twice;              // all on the first before-face, named twice
        int result;
        std::vector<std::string> lines;    // in this order
        std::vector<std::string> missing;  // never written
    };
    // The right half of the top (row 6) solved after the left half (row
    // 5), the front (row 1) and the right side (row 2).
    const solver_case cases[] = {
        // The echo of type 6 fails against a plane; the later echo of type
        // 2 succeeds, and the failure stays.
        {"[6, 2, 1] runs as [1, 6, 2]",
         {6, 2, 1},
         false,
         -1,
         {"Plane type1 start org", "plane type1 curve"},
         {"Plane type2 start org"}},
        {"[5, 2] runs type 2, then needs an edge fixer",
         {5, 2},
         false,
         0,
         {"Plane type2 start org", "Plane edge fixer type 5 required"},
         {}},
        {"a before-face named twice is solved once",
         {2, 2},
         true,
         0,
         {"Plane type2 start org"},
         {"error in identifying dependencies"}},
        {"a single type 12 needs its solver", {12}, false, -1, {"Plane solver type 12 required"}, {}},
        {"a single type 3 needs its solver", {3}, false, -1, {"Plane solver type 3 required"}, {}},
    };
    const int before[3] = {5, 1, 2};
    for (const solver_case &c : cases) {
        SCOPED_TRACE(c.what);
        gco_block s{};
        init_gco_block(&s, 1);
        ASSERT_EQ(0, make_brep_fixture("split_box", &s));
        brep_fixer_rows rows;
        ASSERT_EQ(0, build_brep_fixer_rows(&s, ps_solid(s), &rows));
        constraint *t = ps_table(s, rows);
        for (size_t k = 0; k < c.types.size(); k++) {
            const int b = c.twice ? before[0] : before[k];
            ps_add(t, 6, c.types[k], t[b].gco_id, b);
            if (!c.twice || k == 0) {
                ASSERT_EQ(0, add_constraint_order(t, rows.nfaces, b, 6));
            }
        }
        if (c.twice) {
            // A list naming the left half twice, as no writer through
            // add_constraint_order makes it.
            t[6].beforelist[1] = t[6].beforelist[0];
            t[6].nbefore = 2;
        }
        int result = 0;
        const std::string log =
            ps_logged([&] { result = solve_plane_constraints(&s, 6, t, rows.faces, rows.edges, rows.verts); });
        EXPECT_EQ(c.result, result) << log;
        size_t at = 0;
        for (const std::string &line : c.lines) {
            const size_t found = log.find(line, at);
            EXPECT_NE(std::string::npos, found) << line << "\n" << log;
            at = found == std::string::npos ? at : found;
        }
        for (const std::string &line : c.missing)
            EXPECT_EQ(std::string::npos, log.find(line)) << line << "\n" << log;
        const size_t first = log.find("Plane type2 start org");
        if (first != std::string::npos) {
            EXPECT_EQ(std::string::npos, log.find("Plane type2 start org", first + 1)) << log;
        }
        free_constraint_table(t, rows.nfaces);
        free_brep_fixer_rows(&rows);
        free_gco_block(&s);
    }
}

TEST(PlaneSolver, AClosedCircularEdgeRefittedIntoAPlaneSpansAWholeTurn)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("cylinder", &s));
    int solid = -1;
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header->entity_type == BREPSOL)
            solid = id;
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, solid, &rows));
    // A cap's circle: one vertex at both ends.
    int e = -1;
    for (int i = 0; i < rows.nedges && e < 0; i++)
        if (rows.edges[i].vrow[0] == rows.edges[i].vrow[1])
            e = i;
    ASSERT_GE(e, 0);
    const int plane_id =
        s.gco_data[rows.edges[e].surf1].header->entity_type == PLANE ? rows.edges[e].surf1 : rows.edges[e].surf2;
    ASSERT_EQ(PLANE, s.gco_data[plane_id].header->entity_type);
    EXPECT_EQ(0, refit_plane_edge(&s, plane_id, e, rows.edges, rows.verts));
    const conic *c = static_cast<const conic *>(
        s.gco_data[static_cast<const edge *>(s.gco_data[rows.edges[e].id].entity)->curvid].entity);
    EXPECT_NEAR(8 * std::atan(1.0), c->end_angle - c->start_angle, 1e-12);
    EXPECT_EQ(1, rows.verts[rows.edges[e].vrow[0]].ctype);
    EXPECT_EQ(1.0, rows.verts[rows.edges[e].vrow[0]].cparam1);
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

namespace {

// The face row whose surface is of the type, and the face row of a plane
// that shares an edge with it whose curve is of kind `curve` (0 any).
void ps_faces_at(gco_block &s, const brep_fixer_rows &rows, int surface_type, int curve, int *curved, int *flat,
                 int *shared)
{
    *curved = *flat = *shared = -1;
    for (int f = 0; f < rows.nfaces && *curved < 0; f++)
        if (s.gco_data[ps_surface(s, rows, f)].header->entity_type == surface_type)
            *curved = f;
    if (*curved < 0)
        return;
    const int S = ps_surface(s, rows, *curved);
    for (int f = 0; f < rows.nfaces && *flat < 0; f++) {
        const int P = ps_surface(s, rows, f);
        if (s.gco_data[P].header->entity_type != PLANE)
            continue;
        for (int e = 0; e < rows.nedges; e++) {
            const edge_data &r = rows.edges[e];
            const int c = static_cast<const edge *>(s.gco_data[r.id].entity)->curvid;
            if (((r.surf1 == S && r.surf2 == P) || (r.surf1 == P && r.surf2 == S)) &&
                (curve == 0 || s.gco_data[c].header->entity_type == curve)) {
                *flat = f;
                *shared = e;
                break;
            }
        }
    }
}

// The index of the constraint of `row` on surface `other` in the rows the
// constraint detection made, or -1.
int ps_detected(const brep_constraint_rows &cr, int row, int other)
{
    for (int i = 0; i < cr.rows[row].nconstraint; i++)
        if (cr.rows[row].constraints[i].gco_id == other)
            return i;
    return -1;
}

}  // namespace

TEST(PlaneSolver, APlaneTiltedOffARoundedEdgeTouchesItAgainAlongAMeridian)
{
    // fillet_box: the edge x = y = 10 rounded with radius 2 about the axis
    // x = y = 8; a side plane meets the round along a straight meridian.
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("fillet_box", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, ps_solid(s), &rows));
    int round = -1, side = -1, e = -1;
    ps_faces_at(s, rows, SREVOLUTION, STRING, &round, &side, &e);
    ASSERT_GE(side, 0);
    free_brep_fixer_rows(&rows);
    brep_damage d{BREP_DAMAGE_TILT_FACE, side + 1, {1e-4, 0, 0}};
    ASSERT_EQ(0, apply_brep_damage(&s, &d, nullptr));
    ASSERT_EQ(0, build_brep_fixer_rows(&s, ps_solid(s), &rows));
    brep_constraint_rows cr;
    ASSERT_EQ(0, detect_brep_constraint_rows(&rows, rows.heal_tol, &cr));
    const int k = ps_detected(cr, side, ps_surface(s, rows, round));
    ASSERT_GE(k, 0);
    ASSERT_EQ(5, cr.rows[side].constraints[k].type);
    EXPECT_EQ(0, fix_plane_type5(&s, side, cr.rows, cr.rows[side].gco_id, k, rows.faces, rows.edges, rows.verts));
    const plane *p = ps_plane(s, cr.rows[side].gco_id);
    // Normal across the axis, the plane 2 from it.
    EXPECT_NEAR(0.0, p->c, 1e-12);
    const double on_axis[3] = {8, 8, 0};
    EXPECT_NEAR(2.0, std::fabs(ps_height(p, on_axis)), 1e-12);
    for (int v : rows.edges[e].vrow) {
        const double *o = static_cast<const vertex *>(s.gco_data[rows.verts[v].id].entity)->org;
        EXPECT_NEAR(2.0, std::hypot(o[0] - 8, o[1] - 8), 1e-12);
        EXPECT_NEAR(0.0, ps_height(p, o), 1e-12);
        EXPECT_EQ(1, rows.verts[v].ctype);
    }
    free_brep_constraint_rows(&cr);
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

TEST(PlaneSolver, ACapTiltedOffACylinderIsMadeSquareToItsAxisAgain)
{
    // cylinder: radius 1.5 about z, 0 to 2, its side a surface of
    // revolution bounded by two full circles. The constraint names the
    // circle by its generator parameter alone, as the matchers leave it.
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("cylinder", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, ps_solid(s), &rows));
    int side = -1, cap = -1, e = -1;
    ps_faces_at(s, rows, SREVOLUTION, CONIC, &side, &cap, &e);
    ASSERT_GE(cap, 0);
    ASSERT_EQ(rows.edges[e].vrow[0], rows.edges[e].vrow[1]);
    const double *o = static_cast<const vertex *>(s.gco_data[rows.verts[rows.edges[e].vrow[0]].id].entity)->org;
    const double height = o[2];
    double out9[9], uv[2];
    ASSERT_EQ(0, project_point_to_gco_surface(o, s.gco_data, ps_surface(s, rows, side), 1e-10, 0, 1, out9, uv));
    // The cap's plane turned 1e-4 rad about x and lifted 1e-4.
    plane *p = ps_plane(s, ps_surface(s, rows, cap));
    const double ca = std::cos(1e-4), sa = std::sin(1e-4);
    for (double *w : {p->uvec, p->vvec}) {
        const double y = w[1], z = w[2];
        w[1] = ca * y - sa * z;
        w[2] = sa * y + ca * z;
    }
    p->org[2] += 1e-4;
    free_brep_fixer_rows(&rows);
    ASSERT_EQ(0, build_brep_fixer_rows(&s, ps_solid(s), &rows));
    // The cap meets the side square, so the detection leaves it no
    // constraint; the row is written as the matcher path writes a type 6:
    // the circle by its generator parameter, no edge vertex in org.
    constraint *t = ps_table(s, rows);
    ps_add(t, cap, 6, t[side].gco_id, side);
    t[cap].constraints[0].value2 = uv[0];
    EXPECT_EQ(0, fix_plane_type6(&s, cap, t, t[cap].gco_id, 0, rows.faces, rows.edges, rows.verts));
    EXPECT_NEAR(1.0, std::fabs(p->c), 1e-12);
    const double level[3] = {0, 0, height};
    EXPECT_NEAR(0.0, ps_height(p, level), 1e-12);
    const conic *circle = static_cast<const conic *>(
        s.gco_data[static_cast<const edge *>(s.gco_data[rows.edges[e].id].entity)->curvid].entity);
    EXPECT_NEAR(0.0, circle->start_angle, 1e-9);
    EXPECT_NEAR(8 * std::atan(1.0), circle->end_angle, 1e-9);
    free_constraint_table(t, rows.nfaces);
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}
