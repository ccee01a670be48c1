// Edge and vertex tolerances for tolerant modelling: an edge's EDGE_TOL is
// 1.1 x its largest gap (a gap flagged large keeps its value, never 0), a
// vertex's VERTEX_TOL 1.1 x the largest of its distances and its edges'
// errors, errors above 1e-9 are listed when QXC_PS_EDGES asks, and the
// measured box and its moved face give the gaps the damage put in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "brep/check/solid_check_attributes.h"
#include "brep/fix_passes/edge_vertex_tols.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"

namespace {

// The first value of the attribute code on entry id, or -1 without one.
double evt_value(gco_block *s, int id, int code)
{
    int row = -1;
    if (get_attribute_index(s->gco_data, id, code, &row) != 0)
        return -1;
    double v[4] = {0, 0, 0, 0};
    int n = 4;
    get_attribute_double_values(s->gco_data, id, row, &n, v);
    return n >= 1 ? v[0] : -1;
}

struct evt_box {
    gco_block s{};
    brep_fixer_rows rows{};
    explicit evt_box(const std::vector<brep_damage> &damages = {})
    {
        set_default_translator_options();
        init_gco_block(&s, 1);
        EXPECT_EQ(0, make_brep_fixture("box", &s));
        for (const brep_damage &d : damages)
            EXPECT_EQ(0, apply_brep_damage(&s, &d, nullptr));
        EXPECT_EQ(0, build_brep_fixer_rows(&s, solid(), &rows));
    }
    ~evt_box()
    {
        free_brep_fixer_rows(&rows);
        free_gco_block(&s);
    }
    int solid() const
    {
        for (int id = 0; id < s.num_ents; id++)
            if (s.gco_data[id].header && s.gco_data[id].header->entity_type == BREPSOL)
                return id;
        return -1;
    }
};

}  // namespace

TEST(EdgeVertexTolerances, ErrorsBecomeToleranceAttributesWithTheFactor)
{
    struct {
        const char *what;
        double tol, gap1, gap2;  // the edge row's gaps
        int large;
        double vertex_dist;           // the vertex's own distance
        double edge_tol, vertex_tol;  // expected; -1 no attribute
        bool listed;                  // "edge ... error" written
    } cases[] = {
        {"three gaps", 0.001, 0.002, 0.0005, 0, 0.0001, 0.0022, 0.0022, true},
        {"on both surfaces", 0, 0, 0, 0, 0, 0, 0, false},
        {"exactly 1e-9", 1e-9, 0, 0, 0, 0, 1.1e-9, 1.1e-9, false},
        {"just above 1e-9", 1.1e-9, 0, 0, 0, 0, 1.21e-9, 1.21e-9, true},
        // A gap at the large limit keeps its value: the edge gets its true
        // tolerance, not 0.
        {"a large gap", 0.02, 0.05, 0, GAP_LARGE_GAP1 | GAP_LARGE_TOL, 0, 0.055, 0.055, true},
        // The vertex farther off than its edge.
        {"vertex beyond its edge", 0, 1e-6, 0, 0, 3e-6, 1.1e-6, 3.3e-6, true},
        // Never measured: no attribute, no error.
        {"unmeasured edge", -1, -1, -1, 0, 0, -1, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        evt_box b;
        ProgressCapture log;
        g_run_log.progress_errors_enabled = 1;
        // One edge row and one of its vertices with that edge in slot 0.
        edge_data e = b.rows.edges[0];
        e.tol = c.tol;
        e.gap1 = c.gap1;
        e.gap2 = c.gap2;
        e.large = c.large;
        vertex_data v = b.rows.verts[e.vrow[0]];
        std::vector<double> dists(size_t(v.room), 0.0);
        std::vector<int> edges(size_t(v.room), -1);
        dists[0] = c.vertex_dist;
        edges[0] = 0;
        v.dists = dists.data();
        v.edges = edges.data();
        v.nsurf = 1;
        const double largest = write_ps_edge_vertex_tols(b.s.gco_data, 1, &e, 1, &v, 1);
        EXPECT_NEAR(c.edge_tol, evt_value(&b.s, e.id, CHECK_EDGE_TOL), 1e-15);
        EXPECT_NEAR(c.vertex_tol, evt_value(&b.s, v.id, CHECK_VERTEX_TOL), 1e-15);
        EXPECT_NEAR(std::max(0.0, c.vertex_tol / 1.1), largest, 1e-15);
        const std::string text = log.text();
        EXPECT_EQ(c.listed, text.find("error ") != std::string::npos) << text;
        if (c.listed && c.edge_tol > 0) {
            EXPECT_NE(std::string::npos, text.find("edge " + std::to_string(e.id) + " error ")) << text;
        }
    }
}

TEST(EdgeVertexTolerances, TheSolidIsMeasuredAndAnEarlierToleranceReplaced)
{
    // The undamaged box: every edge and vertex exact.
    {
        evt_box b;
        const int edge0 = b.rows.edges[0].id;
        add_double_attribute(b.s.gco_data, edge0, CHECK_EDGE_TOL, "EDGE_TOL", 9.0);
        double gap = 7;
        EXPECT_EQ(0, calc_ps_edge_vertex_tols(&b.s, b.solid(), &gap));
        EXPECT_NEAR(0, gap, 1e-12);
        for (int k = 0; k < b.rows.nedges; k++)
            EXPECT_NEAR(0, evt_value(&b.s, b.rows.edges[k].id, CHECK_EDGE_TOL), 1e-12) << k;
        for (int k = 0; k < b.rows.nverts; k++)
            EXPECT_NEAR(0, evt_value(&b.s, b.rows.verts[k].id, CHECK_VERTEX_TOL), 1e-12) << k;
    }
    // The second face moved out by 5e-4: the largest gap is the move, and
    // the listing names the edges around the face.
    {
        brep_damage d{BREP_DAMAGE_SHIFT_FACE, 2, {5e-4, 0, 0}};
        evt_box b({d});
        setenv("QXC_PS_EDGES", "", 1);
        read_environment_settings();
        ProgressCapture log;
        g_run_log.progress_errors_enabled = 1;
        double gap = 0;
        EXPECT_EQ(0, calc_ps_edge_vertex_tols(&b.s, b.solid(), &gap));
        unsetenv("QXC_PS_EDGES");
        read_environment_settings();
        EXPECT_NEAR(5e-4, gap, 1e-12);
        double largest = 0;
        for (int k = 0; k < b.rows.nedges; k++)
            largest = std::max(largest, evt_value(&b.s, b.rows.edges[k].id, CHECK_EDGE_TOL));
        EXPECT_NEAR(5.5e-4, largest, 1e-12);
        EXPECT_NE(std::string::npos, log.text().find(" error 0.000500000\n")) << log.text();
    }
    double gap = 3;
    gco_block empty{};
    init_gco_block(&empty, 1);
    EXPECT_EQ(-1, calc_ps_edge_vertex_tols(&empty, 0, &gap));
    EXPECT_EQ(0, gap);
    free_gco_block(&empty);
}
