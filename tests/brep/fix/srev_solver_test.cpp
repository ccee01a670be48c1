// The srev solver and its two-wall fix: a fillet between two square walls
// rolls back to its radius from both; parallel walls are refused; the
// solver's dispatch row by row (one before-face, the order of several,
// point constraints, the two-wall and fillet-block cases, a neighbour
// named twice); the fine and healing tolerances kept apart; fillet_box's
// round moved off its walls solved back and passed by the kernel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "brep/fix_solvers/srev_double_type5.h"
#include "brep/fix_solvers/srev_fillet_edges.h"
#include "brep/fix_solvers/srev_solver.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "tests/brep/fix/edge_fix_fixtures.h"
#include "tests/brep/fix/srev_fillet_fixtures.h"

namespace {

// A fillet of radius 5 along z between the walls x = 0 and y = 0 (normals
// into the material's outside), its axis at (5 + dx, 5 + dy).
struct ss_corner {
    sr_rows t;
    int own, w1, w2;
    ss_corner(double dx, double dy, const double n2[3])
    {
        const double O[3] = {0, 0, 0}, Z[3] = {0, 0, 1}, n1[3] = {-1, 0, 0};
        const double A[3] = {5 + dx, 5 + dy, 0}, a[3] = {dx, 5 + dy, 0}, b[3] = {dx, 5 + dy, 10};
        own = t.line_srev(A, Z, a, b);
        w1 = t.plane(O, n1);
        w2 = t.plane(O, n2);
        t.rows();
    }
    void axis(double A1[3], double A2[3])
    {
        double a[3];
        ASSERT_EQ(0, sfil_axis(t.srev(own), A1, A2, a));
    }
};

}  // namespace

// The axis moves to (5, 5): a circle of radius 5 touching both walls in
// the section, as Open CASCADE places it.
TEST(SrevSolver, AFilletBetweenSquareWallsRollsBackToItsRadiusFromBoth)
{
    const double n2[3] = {0, -1, 0};
    ss_corner c(0.01, 0, n2);
    const int list[2] = {c.t.constrain(c.own, 5, c.w1), c.t.constrain(c.own, 5, c.w2)};
    ef_log log;
    // The table has no edges: the axis and generator move, the refit finds
    // nothing to lay on the walls.
    EXPECT_EQ(-1, fix_srev_2xtype5(&c.t.store, c.own, c.t.table, c.t.surfaces[size_t(c.own)], list, c.t.faces.data(),
                                   c.t.edges.data(), c.t.verts.data()));
    EXPECT_NE(std::string::npos, log.text().find("Error in location of srev 2xtype5 constraint edge\n"));
    const double p0[2] = {0, 0}, d0[2] = {0, 1}, p1[2] = {0, 0}, d1[2] = {1, 0}, near[2] = {5.01, 5};
    double want[2];
    ASSERT_EQ(0, sr_circle_touching_lines(p0, d0, p1, d1, 5, near, want));
    double A1[3], A2[3];
    c.axis(A1, A2);
    for (const double *A : {A1, A2}) {
        EXPECT_NEAR(want[0], A[0], 1e-9);
        EXPECT_NEAR(want[1], A[1], 1e-9);
    }
    EXPECT_NEAR(0.0, A1[2], 1e-12);
    EXPECT_NEAR(1.0, A2[2], 1e-12);
    const string *g = static_cast<const string *>(c.t.srev(c.own)->generator->curve);
    EXPECT_NEAR(0.0, g->sections[0].points[0], 1e-12);
    EXPECT_NEAR(5.0, g->sections[0].points[1], 1e-12);
}

// Two walls in one plane facing away from each other leave no gap for
// the fillet to sit in: nothing changes.
TEST(SrevSolver, ParallelWallsWithoutAGapChangeNothing)
{
    const double n2[3] = {1, 0, 0};
    ss_corner c(0.01, 0, n2);
    const int list[2] = {c.t.constrain(c.own, 5, c.w1), c.t.constrain(c.own, 5, c.w2)};
    ef_log log;
    EXPECT_EQ(-1, c.t.solve(c.own));
    EXPECT_NE(std::string::npos, log.text().find("srev 2xtype5 parallel planes: no gap between the walls\n"));
    (void)list;
    double A1[3], A2[3];
    c.axis(A1, A2);
    EXPECT_EQ(5.01, A1[0]);
    EXPECT_EQ(5.0, A1[1]);
}

// A slot's end between the walls y = 0 and y = 10 (normals out of the
// material): the axis goes to the plane midway, y = 5, keeping its place
// along the walls, and the generator to half the gap (5) from it on the
// side it was. An axis outside the gap changes nothing.
TEST(SrevSolver, AFilletBetweenParallelWallsSitsMidwayAtHalfTheGap)
{
    struct {
        const char *what;
        double axis_y, gen_y, gen_x;  // mm: the axis at (3, axis_y), generator at (gen_x, gen_y)
        int moved;
    } cases[] = {
        {"axis 0.01 off, radius 4.81", 5.01, 0.2, 3, 1},
        {"axis 0.02 low, radius 5.03", 4.98, -0.05, 3, 1},
        {"generator across the axis, tilted", 5.003, 10.004, 3.001, 1},
        {"axis beyond the far wall", 12, 7, 3, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sr_rows t;
        const double Z[3] = {0, 0, 1}, A[3] = {3, c.axis_y, 0};
        const double a[3] = {c.gen_x, c.gen_y, 0}, b[3] = {c.gen_x, c.gen_y, 10};
        const int own = t.line_srev(A, Z, a, b);
        const double O0[3] = {0, 0, 0}, n0[3] = {0, -1, 0}, O1[3] = {0, 10, 0}, n1[3] = {0, 1, 0};
        const int w1 = t.plane(O0, n0), w2 = t.plane(O1, n1);
        t.rows();
        const int list[2] = {t.constrain(own, 5, w1), t.constrain(own, 5, w2)};
        ef_log log;
        // The table has no edges: the surface moves, the edge refit finds
        // nothing to lay on the walls.
        EXPECT_EQ(-1, fix_srev_2xtype5(&t.store, own, t.table, t.surfaces[size_t(own)], list, t.faces.data(),
                                       t.edges.data(), t.verts.data()));
        double A1[3], A2[3], d[3];
        ASSERT_EQ(0, sfil_axis(t.srev(own), A1, A2, d));
        const string *g = static_cast<const string *>(t.srev(own)->generator->curve);
        const double *P = g->sections[0].points;
        if (!c.moved) {
            EXPECT_NE(std::string::npos, log.text().find("axis not between the walls")) << log.text();
            EXPECT_EQ(c.axis_y, A1[1]);
            EXPECT_EQ(c.gen_y, P[1]);
            continue;
        }
        EXPECT_NE(std::string::npos, log.text().find("Error in location of srev 2xtype5 constraint edge\n"));
        for (const double *X : {A1, A2}) {
            EXPECT_NEAR(3.0, X[0], 1e-12);
            EXPECT_NEAR(5.0, X[1], 1e-12);
        }
        // Each generator point at 5 from the axis, in the direction from
        // the axis it had (the surface's angles stay where they were).
        for (int j = 0; j < g->sections[0].npoints; j++) {
            const double dx = P[3 * j] - 3, dy = P[3 * j + 1] - 5;
            EXPECT_NEAR(5.0, std::hypot(dx, dy), 1e-9) << j;
            const double was = std::atan2(c.gen_y - c.axis_y, c.gen_x - 3);
            EXPECT_NEAR(was, std::atan2(dy, dx), 1e-12) << j;
        }
    }
}

// A vertex constraint (type 9) holds a vertex row where a face constraint
// holds a face row; when the vertex row equals a before-face's row (as a
// jittered rounded box has it) it is not taken for that face's constraint:
// the fillet still goes to the two-wall fix.
TEST(SrevSolver, AVertexRowEqualToABeforeFacesRowIsNotItsConstraint)
{
    const double n2[3] = {0, -1, 0};
    ss_corner c(0.01, 0, n2);
    c.t.constrain(c.own, 5, c.w1);
    c.t.constrain(c.own, 5, c.w2);
    constraint_entry e{};
    e.type = 9;
    e.face_id = c.w1;  // a vertex row with the wall's number
    e.iso_type = 3;
    ASSERT_EQ(0, add_constraint_entry(&c.t.table[c.own], &e));
    if (c.t.verts.size() <= size_t(c.w1))
        c.t.verts.resize(size_t(c.w1) + 1);  // the vertex row it names, free
    ef_log log;
    EXPECT_EQ(-1, c.t.solve(c.own));
    EXPECT_EQ(std::string::npos, log.text().find("error in identifying dependencies")) << log.text();
    double A1[3], A2[3];
    c.axis(A1, A2);
    EXPECT_NEAR(5.0, A1[0], 1e-9);
    EXPECT_NEAR(5.0, A1[1], 1e-9);
}

// The solver's choice of fix, row by row, seen in its trace lines.
TEST(SrevSolver, DispatchesEachRowToTheFixItsDependenciesCallFor)
{
    struct {
        const char *what;
        std::vector<int> types;  // one constraint per before-face, in order
        int points;              // point constraints of the row
        int result;
        std::vector<std::string> present, absent;
    } cases[] = {
        {"one vertex constraint before",
         {9},
         0,
         -1,
         {"Srev solver type 9 required\n", "Srev solver type 9 Error\n"},
         {}},
        {"one unknown type before", {12}, 0, -1, {"Srev solver type 12 required\n"}, {}},
        // 2 comes first; 4 is an echo, 14 an echo no fix handles.
        {"types 4 2 14",
         {4, 2, 14},
         0,
         -1,
         {"Srev edge fixer type 14 required\n"},
         {"Srev edge fixer type 2 required\n", "srev constraints - error in identifying dependencies"}},
        {"types 5 5", {5, 5}, 0, -1, {"2xtype5 for unsupported surface types required\n"}, {}},
        {"types 5 10", {5, 10}, 0, -1, {"Error in location of srev type10 constraint edge\n"}, {}},
        {"types 4 6 and a point",
         {4, 6},
         1,
         0,
         {"srev constraints - 1 point constraint (3 others) required\n"},
         {"error in identifying dependencies"}},
        {"types 4 12", {4, 12}, 0, -1, {"srev constraints - 2 dependencies required - types 4 12 \n"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sr_rows t;
        const double O[3] = {0, 0, 0}, Z[3] = {0, 0, 1}, C[3] = {3, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 0, 1};
        const int own = t.arc_srev(O, Z, C, x, y, 1);
        // Neighbours no fix but the fillet block's accepts: cones about
        // other axes.
        std::vector<int> others;
        for (size_t k = 0; k < c.types.size(); k++) {
            const double A[3] = {10.0 * double(k + 1), 0, 0}, p[3] = {A[0] + 1, 0, 0}, q[3] = {A[0] + 2, 0, 1};
            others.push_back(t.line_srev(A, Z, p, q));
        }
        t.rows();
        for (size_t k = 0; k < c.types.size(); k++)
            t.constrain(own, c.types[k], others[k]);
        for (int p = 0; p < c.points; p++) {
            constraint_entry e{};
            e.type = 8;
            e.face_id = 0;  // vertex row 0: free
            e.iso_type = 3;
            ASSERT_EQ(0, add_constraint_entry(&t.table[own], &e));
        }
        ef_log log;
        EXPECT_EQ(c.result, t.solve(own));
        for (const std::string &line : c.present)
            EXPECT_NE(std::string::npos, log.text().find(line)) << line << "\n" << log.text();
        for (const std::string &line : c.absent)
            EXPECT_EQ(std::string::npos, log.text().find(line)) << line << "\n" << log.text();
    }
}

// A before-face named twice is one dependency: its constraint is listed
// and fixed once, and the list stays within the row's count.
TEST(SrevSolver, ANeighbourNamedTwiceIsSolvedOnce)
{
    const double n2[3] = {0, -1, 0};
    ss_corner c(0.01, 0.02, n2);
    c.t.constrain(c.own, 5, c.w1);
    c.t.constrain(c.own, 5, c.w2);
    // The order lists refuse a repeat; a hand-made row can hold one.
    constraint &r = c.t.table[c.own];
    r.beforelist[r.nbefore++] = c.w2;
    ASSERT_EQ(3, r.nbefore);
    ef_log log;
    EXPECT_EQ(-1, c.t.solve(c.own));  // no edges to lay on the walls
    EXPECT_EQ(std::string::npos, log.text().find("error in identifying dependencies")) << log.text();
    size_t shifts = 0;
    for (size_t at = log.text().find("srev 2xtype5 string axis shift"); at != std::string::npos;
         at = log.text().find("srev 2xtype5 string axis shift", at + 1))
        shifts++;
    EXPECT_EQ(2u, shifts);  // one per axis point: one fix
    double A1[3], A2[3];
    c.axis(A1, A2);
    EXPECT_NEAR(5.0, A1[0], 1e-12);
    EXPECT_NEAR(5.0, A1[1], 1e-12);
}

// A blend of radius 2 beside a cylinder of radius 2.0005: the radii are
// equal within the healing tolerance (eighth argument), not within the
// fine one (seventh); swapped, the blend would be put beside the axis.
TEST(SrevSolver, TheFineAndHealingTolerancesAreKeptApart)
{
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        sr_rows t;
        const double O[3] = {0, 0, 0}, Z[3] = {0, 0, 1}, a[3] = {2.0005, 0, 0}, b[3] = {2.0005, 0, 5};
        const double C[3] = {0.3, 0.4, 5}, x[3] = {1, 0, 0}, y[3] = {0, 0, 1};
        const int own = t.arc_srev(O, Z, C, x, y, 2), cyl = t.line_srev(O, Z, a, b);
        t.rows();
        t.constrain(own, 10, cyl);
        EXPECT_EQ(-1, swapped ? t.solve(own, 1e-3, 2.5e-7) : t.solve(own, 2.5e-7, 1e-3));  // no edges
        double N[3], xx[3], yy[3], zz[3];
        sfil_conic_frame(static_cast<const conic *>(t.srev(own)->generator->curve), N, xx, yy, zz);
        // Equal radii: the centre on the cylinder's axis; else 0.0005 from it.
        EXPECT_NEAR(swapped ? 0.0005 : 0.0, std::hypot(N[0], N[1]), 1e-12);
    }
}

// fillet_box: the round's axis moved 5e-4 off both walls; the constraints
// from the detection and the ordering, which solves both walls before the
// round whatever the face order, the srev solver and the fixer's passes put
// it back at (8, 8), 2 from both walls.
TEST(SrevSolver, FilletBoxRoundMovedOffItsWallsIsSolvedBack)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("fillet_box", &s));
    const int solid = last_brep_solid(&s);
    int round = -1;
    for (int id = 0; id < s.num_ents && round < 0; id++)
        if (s.gco_data[id].header->entity_type == SREVOLUTION)
            round = id;
    ASSERT_GE(round, 0);
    {
        srevolution *r = static_cast<srevolution *>(s.gco_data[round].entity);
        double *p = r->axis->sections[0].points;
        string *g = static_cast<string *>(r->generator->curve);
        for (int k = 0; k < 2; k++) {
            p[3 * k] += 5e-4, p[3 * k + 1] += 5e-4;
            g->sections[0].points[3 * k] += 5e-4, g->sections[0].points[3 * k + 1] += 5e-4;
        }
    }
    const sr_body before = sr_measure(&s);
    EXPECT_GT(before.largest(), 4e-4);
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, solid, &rows));
    brep_constraint_rows cr;
    ASSERT_EQ(0, detect_brep_constraint_rows(&rows, rows.heal_tol, &cr));
    int row = -1;
    for (int f = 0; f < cr.nrows; f++)
        if (cr.rows[f].gco_id == round)
            row = f;
    ASSERT_GE(row, 0);
    std::vector<int> walls;
    for (int i = 0; i < cr.rows[row].nconstraint; i++)
        if (cr.rows[row].constraints[i].type == 5)
            walls.push_back(cr.rows[row].constraints[i].face_id);
    ASSERT_EQ(2u, walls.size());
    for (std::vector<int> &group : cr.groups)
        if (std::find(group.begin(), group.end(), row) != group.end()) {
            std::vector<int> order;
            ASSERT_EQ(0, order_brep_constraint_group(&rows, &cr, group, &order));
            EXPECT_EQ(row, order.back());
        }
    const constraint &round_row = cr.rows[row];
    for (int w : walls)
        EXPECT_NE(round_row.beforelist + round_row.nbefore,
                  std::find(round_row.beforelist, round_row.beforelist + round_row.nbefore, w));
    {
        ef_log log;
        EXPECT_EQ(0, solve_srev_constraints(&s, row, cr.rows, rows.faces, rows.edges, rows.verts, rows.fix_tol,
                                            rows.heal_tol))
            << log.text();
    }
    free_brep_constraint_rows(&cr);
    free_brep_fixer_rows(&rows);
    ASSERT_EQ(SREVOLUTION, s.gco_data[round].header->entity_type);
    double A1[3], A2[3], a[3];
    ASSERT_EQ(0, sfil_axis(static_cast<srevolution *>(s.gco_data[round].entity), A1, A2, a));
    for (const double *A : {A1, A2}) {
        EXPECT_NEAR(8.0, A[0], 1e-9);
        EXPECT_NEAR(8.0, A[1], 1e-9);
    }
    EXPECT_EQ(0, sr_pass_loop(&s, solid));
    // The end arcs: radius 2 about the axis.
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header->entity_type == CONIC && s.gco_data[id].header->usage != 'n') {
            EXPECT_NEAR(2.0, static_cast<const conic *>(s.gco_data[id].entity)->hmajor, 1e-9);
        }
    const sr_body after = sr_measure(&s);
    EXPECT_LE(after.largest(), 2.5e-7);
    EXPECT_EQ("check valid", after.check);
    const double volume = 1000 - 10 * (4 - 4 * std::atan(1.0));
    EXPECT_NEAR(volume, after.volume, 1e-9 * volume);
    free_gco_block(&s);
}

// fillet_box's round with a first dependency whose fix fails (a type 7
// against a plane) and a second that its echo rebuilds: the echo runs, and
// the failure stays the solver's result.
TEST(SrevSolver, AnEchoAfterAFailedFixKeepsTheFailure)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("fillet_box", &s));
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, last_brep_solid(&s), &rows));
    brep_constraint_rows cr;
    ASSERT_EQ(0, detect_brep_constraint_rows(&rows, rows.heal_tol, &cr));
    int row = -1;
    for (int f = 0; f < cr.nrows; f++)
        if (s.gco_data[cr.rows[f].gco_id].header->entity_type == SREVOLUTION)
            row = f;
    ASSERT_GE(row, 0);
    std::vector<int> walls;
    for (int i = 0; i < cr.rows[row].nconstraint; i++)
        if (cr.rows[row].constraints[i].type == 5)
            walls.push_back(i);
    ASSERT_EQ(2u, walls.size());
    cr.rows[row].constraints[walls[0]].type = 7;
    for (int i : walls)
        ASSERT_EQ(0, add_constraint_order(cr.rows, cr.nrows, cr.rows[row].constraints[i].face_id, row));
    ef_log log;
    EXPECT_EQ(-1,
              solve_srev_constraints(&s, row, cr.rows, rows.faces, rows.edges, rows.verts, rows.fix_tol, rows.heal_tol))
        << log.text();
    EXPECT_EQ(std::string::npos, log.text().find("Srev edge fixer type 5 required")) << log.text();
    free_brep_constraint_rows(&cr);
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}

// A fillet between a plane and a cylinder whose normal at the tangency
// runs along the plane's (the plane through the cylinder's axis, square
// to it): no point lies at equal distance from both; the fix refuses with
// nothing written.
TEST(SrevSolver, APlaneAndCylinderWithNoEqualDistancePointAreRefused)
{
    sr_rows t;
    const double O[3] = {0, 0, 0}, Z[3] = {0, 0, 1}, X[3] = {1, 0, 0};
    const double A[3] = {3, 0, 0}, a[3] = {3, 1, 0}, b[3] = {3, 1, 10};
    const int own = t.line_srev(A, Z, a, b), wall = t.plane(O, X), cyl = t.arc_tcyl(O, 1, 10);
    t.rows();
    const int list[2] = {t.constrain(own, 5, wall), t.constrain(own, 5, cyl, true, 0.0)};
    EXPECT_EQ(-1, fix_srev_2xtype5(&t.store, own, t.table, t.surfaces[size_t(own)], list, t.faces.data(),
                                   t.edges.data(), t.verts.data()));
    double A1[3], A2[3], d[3];
    ASSERT_EQ(0, sfil_axis(t.srev(own), A1, A2, d));
    EXPECT_EQ(3.0, A1[0]);
    EXPECT_EQ(0.0, A1[1]);
    const string *g = static_cast<const string *>(t.srev(own)->generator->curve);
    EXPECT_EQ(1.0, g->sections[0].points[1]);
}
