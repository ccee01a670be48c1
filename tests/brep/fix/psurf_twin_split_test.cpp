// Twin psurfaces split: the capped tube's two side faces, found as a type-10
// pair by the constraint detection, come apart into two open surfaces
// meeting at a knot and the bare body is whole again after the passes; a
// pair of rows that is no twin pair changes nothing; an edge's vertices
// follow its new iso curve by their fix state, the curve turned to run
// from its first vertex; an edge on no parameter line is refitted, and a
// refit that fails leaves the edge's curve entry as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "brep/check/face_curvelist.h"
#include "brep/fix_passes/edge_fix_pass.h"
#include "brep/fix_solvers/psurf_twin_split.h"
#include "brep/fix_passes/vertex_origin_pass.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/kernels/surface_closure.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/brep/fix/edge_fix_fixtures.h"
#include "tests/support/store/brep_constraint_rows.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

namespace {

// The capped tube with its fixer rows: faces 0 and 1 are the twins.
struct tw_tube {
    gco_block s{};
    brep_fixer_rows rows{};
    int solid = -1;

    tw_tube()
    {
        set_default_translator_options();
        init_gco_block(&s, 1);
        EXPECT_EQ(0, make_brep_fixture("capped_tube", &s));
        solid = last_brep_solid(&s);
    }
    ~tw_tube()
    {
        free_brep_fixer_rows(&rows);
        free_gco_block(&s);
    }
    int build() { return build_brep_fixer_rows(&s, solid, &rows); }
    int surface(int f) const { return static_cast<const face *>(s.gco_data[rows.faces[f].id].entity)->surfid; }
    psurface *psurf(int f) { return static_cast<psurface *>(s.gco_data[surface(f)].entity); }
    // The edge row whose curve is the line through x = x0, y = 0.
    int line_row(double x0)
    {
        for (int i = 0; i < rows.nedges; i++) {
            const edge *e = static_cast<const edge *>(s.gco_data[rows.edges[i].id].entity);
            const double t[2] = {0, 1};
            double P[6];
            if (eval_gco_curve(s.gco_data, e->curvid, 2, t, 1, P) == 0 && std::fabs(P[0] - x0) < 1e-3 &&
                std::fabs(P[3] - x0) < 1e-3 && std::fabs(P[1]) < 1e-3)
                return i;
        }
        return -1;
    }
};

// A type-10 pair written as the detection and ordering write it: row
// `later` depends on row `first`.
constraint *tw_pair_table(tw_tube &t, int later, int first)
{
    constraint *table = create_constraint_table(t.rows.nfaces, 2);
    for (int f = 0; f < t.rows.nfaces; f++)
        table[f].gco_id = t.surface(f);
    for (int r : {later, first}) {
        constraint_entry c{};
        c.type = 10;
        c.face_id = r == later ? first : later;
        c.gco_id = table[c.face_id].gco_id;
        EXPECT_EQ(0, add_constraint_entry(&table[r], &c));
        table[r].fconstraint = 1;
    }
    EXPECT_EQ(0, add_constraint_order(table, t.rows.nfaces, first, later));
    return table;
}

double tw_u_end(const psurface *p, int which)
{
    return which == 0 ? p->uknots[0] : p->uknots[p->ncols + p->degree_u - 2];
}

}  // namespace

TEST(PsurfTwinSplit, TheCappedTubesTwinsComeApartAndItsBodyIsWholeAgain)
{
    tw_tube t;
    ASSERT_EQ(0, t.build());
    ASSERT_EQ(4, t.rows.nfaces);
    // The side faces' u,v curves as the preparation leaves them, made
    // before the seam moved 5e-4 off both twins.
    for (int f = 0; f < 2; f++)
        ASSERT_EQ(0, make_face_curvelist(t.s.gco_data, t.s.num_ents, t.rows.faces[f].id));
    free_brep_fixer_rows(&t.rows);
    brep_damage d{BREP_DAMAGE_SHIFT_EDGE, 4, {5e-4, 0, 0}};
    ASSERT_EQ(0, apply_brep_damage(&t.s, &d, nullptr));
    EXPECT_NEAR(5e-4, ef_bare_edge_face(&t.s), 1e-8);
    ASSERT_EQ(0, t.build());
    brep_constraint_rows cr;
    ASSERT_EQ(0, detect_brep_constraint_rows(&t.rows, t.rows.heal_tol, &cr));
    int solved = 0;
    for (std::vector<int> &group : cr.groups) {
        if (group.size() < 2)
            continue;
        std::vector<int> order;
        ASSERT_EQ(0, order_brep_constraint_group(&t.rows, &cr, group, &order));
        for (int f : order) {
            const constraint &c = cr.rows[f];
            if (c.nbefore != 1)
                continue;
            ASSERT_EQ(1, c.nconstraint);
            EXPECT_EQ(10, c.constraints[0].type);
            EXPECT_EQ(0,
                      solve_psurf_type10(&t.s, f, cr.rows, t.rows.faces, t.rows.edges, t.rows.verts, t.rows.fix_tol));
            solved++;
        }
    }
    free_brep_constraint_rows(&cr);
    ASSERT_EQ(1, solved);
    // Both open, meeting at the knot u = 0.5.
    for (int f = 0; f < 2; f++) {
        psurface *p = t.psurf(f);
        int uc = -1, vc = -1;
        double box[4];
        EXPECT_EQ(0, p->uclosed) << f;
        check_psurface_closed(p, &uc, &vc, box);
        EXPECT_EQ(0, uc) << f;
    }
    EXPECT_EQ(0.0, tw_u_end(t.psurf(0), 0));
    EXPECT_EQ(0.5, tw_u_end(t.psurf(0), 1));
    EXPECT_EQ(0.5, tw_u_end(t.psurf(1), 0));
    EXPECT_EQ(1.0, tw_u_end(t.psurf(1), 1));
    // The passes as the driver runs them.
    for (int pass = 0; pass < 5; pass++) {
        free_brep_fixer_rows(&t.rows);
        ASSERT_EQ(0, t.build());
        EXPECT_EQ(0, fix_vertex_orgs(&t.s, t.rows.fix_tol, t.rows.nverts, t.rows.nfaces, t.rows.verts, t.rows.edges,
                                     t.rows.faces))
            << pass;
        free_brep_fixer_rows(&t.rows);
        ASSERT_EQ(0, t.build());
        EXPECT_EQ(0, fix_edges_pass(&t.s, t.rows.fix_tol, t.rows.nedges, t.rows.verts, t.rows.edges)) << pass;
    }
    std::vector<int> bodies;
    std::string why;
    ASSERT_EQ(0, make_store_bodies(&t.s, &bodies, &why)) << why;
    KernelDeviations dev{};
    ASSERT_EQ(0, kernel_test_deviations(bodies[0], &dev));
    EXPECT_LE(1000 * dev.edge_face, 2.5e-7);
    EXPECT_LE(1000 * dev.vertex_face, 2.5e-7);
    EXPECT_LE(1000 * dev.vertex_curve, 2.5e-7);
    EXPECT_EQ("check valid", kernel_body_check(bodies[0]));
    double volume = 0;
    ASSERT_EQ(1, std::sscanf(kernel_body_measures(bodies[0], 1000.0).c_str(), "volume %lf", &volume));
    const double pi = 4 * std::atan(1.0);
    EXPECT_NEAR(20 * pi, volume, 20 * pi * 1e-6);
    kernel_test_reset();
}

TEST(PsurfTwinSplit, OnlyATwinPairOfRowsIsSplit)
{
    struct pair_case {
        const char *what;
        int type_later, type_first;  // constraint types written
        bool first_has_before;       // the twin row depends on something too
        int result;
    };
    const pair_case cases[] = {
        // The first side face after the second: its split edge is met
        // first and its seam second.
        {"twin pair", 10, 10, false, 0},
        {"not type 10", 1, 10, false, -1},
        {"twin not type 10", 10, 2, false, -1},
        {"twin solved after something", 10, 10, true, -1},
    };
    for (const pair_case &c : cases) {
        SCOPED_TRACE(c.what);
        tw_tube t;
        ASSERT_EQ(0, t.build());
        constraint *table = tw_pair_table(t, 0, 1);
        table[0].constraints[0].type = c.type_later;
        table[1].constraints[0].type = c.type_first;
        if (c.first_has_before) {
            ASSERT_EQ(0, add_constraint_order(table, t.rows.nfaces, 2, 1));
        }
        EXPECT_EQ(c.result,
                  solve_psurf_type10(&t.s, 0, table, t.rows.faces, t.rows.edges, t.rows.verts, t.rows.fix_tol));
        const bool split = c.result == 0;
        EXPECT_EQ(split ? 0 : 1, t.psurf(0)->uclosed);
        EXPECT_EQ(split ? 0 : 1, t.psurf(1)->uclosed);
        EXPECT_EQ(split ? 0.5 : 1.0, tw_u_end(t.psurf(0), 1));
        EXPECT_EQ(split ? 0.5 : 0.0, tw_u_end(t.psurf(1), 0));
        if (split) {
            // The seam on u = 0 of the surface, the split edge on the knot.
            const int seam = t.line_row(2.0), cut = t.line_row(-2.0);
            ASSERT_GE(seam, 0);
            ASSERT_GE(cut, 0);
            for (int r : {seam, cut})
                EXPECT_EQ(PCURVE,
                          t.s.gco_data[static_cast<const edge *>(t.s.gco_data[t.rows.edges[r].id].entity)->curvid]
                              .header->entity_type);
        }
        free_constraint_table(table, t.rows.nfaces);
    }
}

TEST(PsurfTwinSplit, AnEdgesVerticesFollowItsIsoCurveByTheirFixState)
{
    struct vertex_case {
        const char *what;
        int ctype;        // of the edge's first vertex before the fix
        bool reversed;    // the edge's vertices swapped
        int ctype_after;  // of that vertex
        bool moved;
    };
    const vertex_case cases[] = {
        {"free: moved and bound", 0, false, 1, true},
        {"fixed: stays and keeps its state", 2, false, 2, false},
        {"bound twice: stays", 3, false, 3, false},
        {"free, edge running down: a reversed curve", 0, true, 1, true},
    };
    for (const vertex_case &c : cases) {
        SCOPED_TRACE(c.what);
        tw_tube t;
        ASSERT_EQ(0, t.build());
        const int r = t.line_row(2.0);
        ASSERT_GE(r, 0);
        edge_data &e = t.rows.edges[r];
        if (c.reversed)
            std::swap(e.vrow[0], e.vrow[1]);
        vertex_data &v = t.rows.verts[e.vrow[0]];
        double *org = static_cast<vertex *>(t.s.gco_data[v.id].entity)->org;
        org[1] += 1e-5;  // off the seam line
        const double was[3] = {org[0], org[1], org[2]};
        v.ctype = c.ctype;
        const int Q = static_cast<const edge *>(t.s.gco_data[e.id].entity)->curvid;
        ASSERT_EQ(0, fix_psurf_type10_edge(&t.s, t.surface(0), r, 1, 0.0, t.rows.edges, t.rows.verts));
        EXPECT_EQ(c.ctype_after, v.ctype);
        EXPECT_EQ(c.moved, std::fabs(org[1]) < 1e-12);
        if (!c.moved) {
            EXPECT_EQ(was[1], org[1]);
        } else {
            EXPECT_EQ(Q, v.ccurve1);
            EXPECT_EQ(0.0, v.cparam1);
        }
        // The new curve runs from the edge's first vertex to its second.
        const double s[2] = {0, 1};
        double P[6];
        ASSERT_EQ(PCURVE, t.s.gco_data[Q].header->entity_type);
        ASSERT_EQ(0, eval_gco_curve(t.s.gco_data, Q, 2, s, 1, P));
        EXPECT_NEAR(c.reversed ? 5.0 : 0.0, P[2], 1e-12);
        EXPECT_NEAR(c.reversed ? 0.0 : 5.0, P[5], 1e-12);
        EXPECT_NEAR(2.0, P[0], 1e-12);
    }
}

TEST(PsurfTwinSplit, AnEdgeOnNoParameterLineIsRefittedAndAFailedRefitLeavesItsCurve)
{
    struct refit_case {
        const char *what;
        bool broken;  // the arc made unreadable first
    };
    for (const refit_case &c : {refit_case{"refitted", false}, refit_case{"refit fails", true}}) {
        SCOPED_TRACE(c.what);
        tw_tube t;
        ASSERT_EQ(0, t.build());
        // The bottom cap as the twin: the face's one edge on it is the
        // bottom half circle, on no parameter line of the cap.
        constraint *table = tw_pair_table(t, 0, 2);
        int arc_row = -1;
        for (int k = 0; k < t.rows.faces[0].nedges; k++) {
            const int r = t.rows.faces[0].edge_rows[k];
            if (t.rows.edges[r].surf1 == t.surface(2) || t.rows.edges[r].surf2 == t.surface(2))
                arc_row = r;
        }
        ASSERT_GE(arc_row, 0);
        const int Q = static_cast<const edge *>(t.s.gco_data[t.rows.edges[arc_row].id].entity)->curvid;
        conic *arc = static_cast<conic *>(t.s.gco_data[Q].entity);
        if (c.broken)
            arc->type = 'x';
        ef_log log;
        EXPECT_EQ(0, solve_psurf_type10(&t.s, 0, table, t.rows.faces, t.rows.edges, t.rows.verts, t.rows.fix_tol));
        if (c.broken) {
            EXPECT_EQ(CONIC, t.s.gco_data[Q].header->entity_type);
            EXPECT_EQ(static_cast<void *>(arc), t.s.gco_data[Q].entity);
            EXPECT_NE(std::string::npos, log.text().find("Error - processing unfinished option for psurf type10\n"));
            arc->type = 'a';
        } else {
            ASSERT_EQ(PCURVE, t.s.gco_data[Q].header->entity_type);
            const pcurve *pc = static_cast<const pcurve *>(t.s.gco_data[Q].entity);
            EXPECT_EQ(3, pc->degree);
            const double s[2] = {0, 1};
            double P[6];
            ASSERT_EQ(0, eval_gco_curve(t.s.gco_data, Q, 2, s, 1, P));
            EXPECT_NEAR(2.0, P[0], 1e-9);
            EXPECT_NEAR(-2.0, P[3], 1e-9);
        }
        free_constraint_table(table, t.rows.nfaces);
    }
}
