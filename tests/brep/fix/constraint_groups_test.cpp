// The solid fixer's constraint pass: a solid without tangent edges makes
// groups of one and nothing happens; the rounded box is one group that
// needs no fix while its tangent edges and vertices are within the
// accuracy, and needs one as soon as one gap is not; an ordered group
// sends to its solvers only the faces that depend on another face, and
// every psurf.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brep/fix/constraint_groups.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_constraint_rows.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

// A solid's fixer rows with the debug switch on and the log captured.
struct cgt_solid {
    gco_block s{};
    brep_fixer_rows rows{};
    ProgressCapture log;
    explicit cgt_solid(const char *fixture)
    {
        set_default_translator_options();
        g_run_log.progress_debug_enabled = 1;
        translator_options.fix_solid_debug = 1;
        init_gco_block(&s, 1);
        const int made = fixture ? make_brep_fixture(fixture, &s) : make_brep_rounded_boxes(&s, 1);
        EXPECT_EQ(0, made);
        EXPECT_EQ(0, build_brep_fixer_rows(&s, last_brep_solid(&s), &rows));
    }
    ~cgt_solid()
    {
        free_brep_fixer_rows(&rows);
        free_gco_block(&s);
        translator_options.fix_solid_debug = 0;
    }
    int run()
    {
        return solve_solid_constraint_groups(&s, rows.solid, rows.heal_tol, rows.fix_tol, rows.edges, rows.verts,
                                             rows.faces, rows.nfaces);
    }
};

int cgt_count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

}  // namespace

TEST(ConstraintGroups, GroupsOfOneFaceAreLeftAlone)
{
    cgt_solid b("box");
    EXPECT_EQ(0, b.run());
    const std::string text = b.log.text();
    for (const char *word : {"Yippee", "Whoops", "Rats", "Constrain surface"})
        EXPECT_EQ(std::string::npos, text.find(word)) << text;
}

TEST(ConstraintGroups, ATangentGroupWithinTheAccuracyNeedsNoFix)
{
    cgt_solid b(nullptr);
    EXPECT_EQ(0, b.run());
    const std::string text = b.log.text();
    EXPECT_EQ(1, cgt_count(text, "Automatic Yippee - no fix needed\n")) << text;
    EXPECT_EQ(0, cgt_count(text, "Constrain surface")) << text;
}

TEST(ConstraintGroups, OneGapBeyondTheAccuracyMakesTheGroupNeedAFix)
{
    // Which gap of the rounded box is opened by 10 x the accuracy.
    enum what { NOTHING, EDGE_TOL, EDGE_GAP2, END_VERTEX, VERTEX_CONSTRAINT };
    for (what w : {NOTHING, EDGE_TOL, EDGE_GAP2, END_VERTEX, VERTEX_CONSTRAINT}) {
        SCOPED_TRACE(int(w));
        cgt_solid b(nullptr);
        brep_constraint_rows rows;
        ASSERT_EQ(0, detect_brep_constraint_rows(&b.rows, b.rows.heal_tol, &rows));
        ASSERT_EQ(1u, rows.groups.size());
        const std::vector<int> &group = rows.groups[0];
        const double off = 10 * b.rows.fix_tol;
        // The first face constraint of the group's first member, and its
        // first edge on that neighbour.
        const constraint &c = rows.rows[group[0]];
        ASSERT_GT(c.fconstraint, 0);
        const int nb = c.constraints[0].gco_id;
        edge_data *shared = nullptr;
        const face_data &f = b.rows.faces[group[0]];
        for (int k = 0; k < f.nedges && !shared; k++) {
            edge_data &e = b.rows.edges[f.edge_rows[k]];
            if ((e.surf1 == c.gco_id ? e.surf2 : e.surf1) == nb)
                shared = &e;
        }
        ASSERT_NE(nullptr, shared);
        switch (w) {
        case EDGE_TOL:
            shared->tol = off;
            break;
        case EDGE_GAP2:
            shared->gap2 = off;
            break;
        case END_VERTEX: {
            vertex_data &v = b.rows.verts[shared->vrow[1]];
            for (int j = 0; j < v.nsurf; j++)
                if (v.surfids[j] == nb)
                    v.dists[j] = off;
            break;
        }
        case VERTEX_CONSTRAINT: {
            bool found = false;
            for (int m : group) {
                const constraint &r = rows.rows[m];
                for (int k = 0; k < r.nconstraint && !found; k++)
                    if (r.constraints[k].type == 9) {
                        vertex_data &v = b.rows.verts[r.constraints[k].face_id];
                        v.dists[v.nsurf - 1] = off;
                        found = true;
                    }
            }
            ASSERT_TRUE(found);
            break;
        }
        default:
            break;
        }
        EXPECT_EQ(w == NOTHING ? 0 : 1, group_needs_fix(rows.rows, b.rows.faces, b.rows.edges, b.rows.verts,
                                                        int(group.size()), group.data(), b.rows.fix_tol));
        free_brep_constraint_rows(&rows);
    }
}

TEST(ConstraintGroups, OnlyDependentFacesAndPsurfsGoToTheirSolvers)
{
    // The rounded box's group in its solving order: exactly the faces
    // with a face before them are solved.
    {
        cgt_solid b(nullptr);
        brep_constraint_rows rows;
        ASSERT_EQ(0, detect_brep_constraint_rows(&b.rows, b.rows.heal_tol, &rows));
        std::vector<int> order;
        ASSERT_EQ(0, order_brep_constraint_group(&b.rows, &rows, rows.groups[0], &order));
        int dependent = 0;
        for (int r : order)
            dependent += rows.rows[r].nbefore > 0;
        EXPECT_GT(dependent, 0);
        EXPECT_LT(dependent, int(order.size()));
        solve_group_constraints(&b.s, rows.rows, b.rows.faces, b.rows.edges, b.rows.verts, int(order.size()),
                                order.data(), b.rows.fix_tol, b.rows.heal_tol);
        const std::string text = b.log.text();
        EXPECT_EQ(dependent, cgt_count(text, "Constrain surface ")) << text;
        for (int r : order)
            EXPECT_EQ(rows.rows[r].nbefore > 0 ? 1 : 0,
                      cgt_count(text, "Constrain surface " + std::to_string(rows.rows[r].gco_id) + "\n"))
                << r;
        free_brep_constraint_rows(&rows);
    }
    // psurf_top's top and its bottom plane, neither after another: the
    // psurf alone is solved.
    {
        cgt_solid b("psurf_top");
        constraint *rows = create_constraint_table(b.rows.nfaces, 1);
        std::vector<int> order;
        int psurf = -1;
        for (int r = 0; r < b.rows.nfaces; r++) {
            const face *f = static_cast<const face *>(b.s.gco_data[b.rows.faces[r].id].entity);
            rows[r].gco_id = f->surfid;
            const int kind = b.s.gco_data[f->surfid].header->entity_type;
            if (kind == PSURFACE)
                psurf = f->surfid;
            if (kind == PSURFACE || order.empty())
                order.push_back(r);
        }
        ASSERT_GE(psurf, 0);
        ASSERT_EQ(2u, order.size());
        solve_group_constraints(&b.s, rows, b.rows.faces, b.rows.edges, b.rows.verts, int(order.size()), order.data(),
                                b.rows.fix_tol, b.rows.heal_tol);
        const std::string text = b.log.text();
        EXPECT_EQ(1, cgt_count(text, "Constrain surface ")) << text;
        EXPECT_EQ(1, cgt_count(text, "Constrain surface " + std::to_string(psurf) + "\n")) << text;
        free_constraint_table(rows, b.rows.nfaces);
    }
}
