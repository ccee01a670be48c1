// The stepped shaft of the fixer bench with its narrow side's axis 5e-4
// off: the constraint pass's rows, the surface-of-revolution refits and
// the vertex and edge passes give a body that closes within the fine
// tolerance, whose shoulder circles stay whole turns, with its volume.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "brep/fix_passes/edge_fix_pass.h"
#include "brep/fix_passes/fixer_checks.h"
#include "brep/fix_solvers/srev_coaxial_fixes.h"
#include "brep/fix_solvers/srev_edge_refit.h"
#include "brep/fix_solvers/srev_parallel_fixes.h"
#include "brep/fix_passes/vertex_origin_pass.h"
#include "brep/fix_passes/zero_length_edges.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/brep/fix/edge_fix_fixtures.h"
#include "tests/brep/fix/srev_fix_fixtures.h"
#include "tests/support/store/brep_constraint_rows.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

namespace {

// The srev fix of a constraint by its type (the coaxial and parallel
// ones); 1 for a type these fixes do not serve.
int ssh_srev_fix(gco_block *s, int row, constraint *table, int S, int k, const brep_fixer_rows &rows)
{
    switch (table[row].constraints[k].type) {
    case 1:
        return fix_srev_type1(s, row, table, S, k, rows.faces, rows.edges, rows.verts, rows.fix_tol);
    case 2:
        return fix_srev_type2(s, row, table, S, k, rows.faces, rows.edges, rows.verts, rows.fix_tol);
    case 3:
        return fix_srev_type3(s, row, table, S, k, rows.faces, rows.edges, rows.verts, rows.fix_tol);
    case 14:
        return fix_srev_type14(s, row, table, S, k, rows.faces, rows.edges, rows.verts, rows.fix_tol);
    case 4:
        return fix_srev_type4(s, row, table, S, k, rows.faces, rows.edges, rows.verts);
    default:
        return 1;
    }
}

// The driver's passes: vertices onto their surfaces, edges rebuilt, the
// checks, zero-length edges gone; at most five, ending once the vertices
// hold and the edges are not off.
int ssh_passes(gco_block *s, int solid)
{
    int result = 0;
    for (int pass = 0; pass < 5; pass++) {
        brep_fixer_rows rows;
        if (build_brep_fixer_rows(s, solid, &rows) != 0) {
            free_brep_fixer_rows(&rows);
            return -1;
        }
        result = fix_vertex_orgs(s, rows.fix_tol, rows.nverts, rows.nfaces, rows.verts, rows.edges, rows.faces);
        if (result == 0)
            result = fix_edges_pass(s, rows.fix_tol, rows.nedges, rows.verts, rows.edges);
        const int edge_check =
            result == 0 ? check_edge_surface_dists(s, rows.nedges, rows.fix_tol, rows.edge_ids, rows.edges) : 0;
        const int vertex_check = check_vertex_surface_dists(s, rows.fix_tol, rows.nverts, rows.verts, rows.edges);
        if (result == 0 && edge_check >= 0)
            result = delete_zero_length_edges(s, rows.fix_tol, &rows.nedges, &rows.nverts, rows.nfaces, rows.verts,
                                              rows.edges, rows.faces, rows.edge_ids, rows.vertex_ids);
        free_brep_fixer_rows(&rows);
        if (result != 0 || (vertex_check == 0 && edge_check != 1))
            break;
    }
    return result;
}

}  // namespace

TEST(SrevShaft, AnOffAxisStepIsBroughtBackOntoItsEdges)
{
    set_default_translator_options();
    kernel_test_reset();
    gco_block s{};
    init_gco_block(&s, 1);
    ASSERT_EQ(0, make_brep_fixture("shaft", &s));
    const int solid = last_brep_solid(&s);
    ASSERT_GE(solid, 0);
    {
        std::string check;
        EXPECT_LE(ef_bare_edge_face(&s, &check), 1e-12);
        EXPECT_EQ("check valid", check);
    }
    brep_fixer_rows rows;
    ASSERT_EQ(0, build_brep_fixer_rows(&s, solid, &rows));
    ASSERT_EQ(5, rows.nfaces);
    // The narrow side: the second surface of revolution.
    int narrow = -1;
    for (int f = 0; f < rows.nfaces; f++)
        if (s.gco_data[sfx_surface(&s, rows, f)].header->entity_type == SREVOLUTION)
            narrow = f;
    ASSERT_GE(narrow, 0);
    const int S = sfx_surface(&s, rows, narrow);
    free_brep_fixer_rows(&rows);
    sfx_move_srev(&s, S, 5e-4, 0, 0);
    EXPECT_NEAR(5e-4, ef_bare_edge_face(&s), 1e-9);

    // The constraint pass's rows, each group in its order; the shaft's
    // edges are all sharp, so no side depends on another's axis.
    ASSERT_EQ(0, build_brep_fixer_rows(&s, solid, &rows));
    brep_constraint_rows cr;
    ASSERT_EQ(0, detect_brep_constraint_rows(&rows, rows.heal_tol, &cr));
    int fixed = 0;
    for (std::vector<int> &group : cr.groups) {
        std::vector<int> order;
        ASSERT_EQ(0, order_brep_constraint_group(&rows, &cr, group, &order));
        for (int f : order) {
            const constraint &row = cr.rows[f];
            if (row.nbefore <= 0 || s.gco_data[row.gco_id].header->entity_type != SREVOLUTION)
                continue;
            for (int k = 0; k < row.fconstraint; k++)
                fixed += ssh_srev_fix(&s, f, cr.rows, row.gco_id, k, rows) == 0;
        }
    }
    EXPECT_EQ(0, fixed);
    // The moved side's edges rebuilt on it, as its echo refits do; then
    // the passes.
    for (int k = 0; k < rows.faces[narrow].nedges; k++)
        EXPECT_EQ(0, refit_srev_edge(&s, S, rows.faces[narrow].edge_rows[k], rows.edges, rows.verts, rows.fix_tol));
    free_brep_constraint_rows(&cr);
    free_brep_fixer_rows(&rows);
    EXPECT_EQ(0, ssh_passes(&s, solid));

    std::vector<int> bodies;
    std::string why;
    ASSERT_EQ(0, make_store_bodies(&s, &bodies, &why)) << why;
    KernelDeviations after{};
    ASSERT_EQ(0, kernel_test_deviations(bodies[0], &after));
    EXPECT_LE(1000 * after.edge_face, 2.5e-7);
    EXPECT_LE(1000 * after.vertex_face, 2.5e-7);
    EXPECT_LE(1000 * after.vertex_curve, 2.5e-7);
    EXPECT_EQ("check valid", kernel_body_check(bodies[0]));
    double volume = 0;
    ASSERT_EQ(1, std::sscanf(kernel_body_measures(bodies[0], 1000.0).c_str(), "volume %lf", &volume));
    EXPECT_NEAR(788 * sfx_pi, volume, 788 * sfx_pi * 1e-9);
    kernel_test_reset();
    // Every edge a whole circle; the shoulder's two on their surfaces' axes.
    ASSERT_EQ(0, build_brep_fixer_rows(&s, solid, &rows));
    ASSERT_EQ(4, rows.nedges);
    for (int i = 0; i < rows.nedges; i++) {
        const int c = static_cast<const edge *>(s.gco_data[rows.edges[i].id].entity)->curvid;
        ASSERT_EQ(CONIC, s.gco_data[c].header->entity_type);
        const conic *k = static_cast<const conic *>(s.gco_data[c].entity);
        EXPECT_NEAR(2 * sfx_pi, k->end_angle - k->start_angle, 1e-12) << rows.edges[i].id;
        double C[3];
        sfx_centre(k, C);
        EXPECT_NEAR(k->hmajor < 8 ? 5e-4 : 0.0, C[0], 1e-12) << rows.edges[i].id;
    }
    free_brep_fixer_rows(&rows);
    free_gco_block(&s);
}
