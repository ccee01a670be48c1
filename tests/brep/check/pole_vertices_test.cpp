// Vertices at poles: the two-face sphere's vertices 0.01 off its poles end
// exactly on them with the meridians ending there; a solid without a
// collapsed surface is unchanged; a vertex used by more loops than it has
// edges stops the repair with -1; a vertex at the poles of two psurface
// faces goes to their mean with both collapsed rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brep/check/pole_vertices.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/brep/brep_test_store.h"
#include "tests/brep/topology_snapshot.h"

TEST(PoleVertices, VerticesOffThePolesEndExactlyOnThem)
{
    translator_options.units_factor = 1.0;
    TopoStore s("sphere_meridians");
    gco_data *E = s.block.gco_data;
    EXPECT_EQ(0, process_solid_degenerate_surfaces(E, s.block.num_ents, 0, 0.05));
    const double want[2][3] = {{0, 0, -5}, {0, 0, 5}};
    for (int k = 0; k < 2; k++) {
        const double *o = static_cast<const vertex *>(E[5 + k].entity)->org;
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(want[k][c], o[c], 1e-12) << k;
    }
    // Each meridian starts at the south vertex and ends at the north one.
    for (int eid : {8, 10}) {
        const edge *e = static_cast<const edge *>(E[eid].entity);
        const double t[2] = {0, 1};
        double p[6];
        ASSERT_EQ(0, eval_gco_curve(E, e->curvid, 2, t, 1, p));
        for (int c = 0; c < 3; c++) {
            EXPECT_NEAR(want[0][c], p[c], 1e-9) << eid;
            EXPECT_NEAR(want[1][c], p[3 + c], 1e-9) << eid;
        }
    }
    EXPECT_EQ(0, translator_options.write_status);
}

TEST(PoleVertices, SolidWithoutPolesIsUnchanged)
{
    TopoStore s("box");
    const std::string was = topo_snapshot(&s.block);
    int solid = -1;
    for (int id = 0; id < s.block.num_ents; id++)
        if (s.block.gco_data[id].header && s.block.gco_data[id].header->entity_type == BREPSOL)
            solid = id;
    ASSERT_GE(solid, 0);
    EXPECT_EQ(0, process_solid_degenerate_surfaces(s.block.gco_data, s.block.num_ents, solid, 0.05));
    EXPECT_EQ(was, topo_snapshot(&s.block));
    EXPECT_EQ(-1, process_solid_degenerate_surfaces(s.block.gco_data, s.block.num_ents, s.block.num_ents, 0.05));
}

TEST(PoleVertices, VertexInMoreLoopsThanEdgesIsATopologyError)
{
    TopoStore s("sphere_meridians");
    // The south vertex lists one edge only, yet both loops start there.
    vertex *v = static_cast<vertex *>(s.block.gco_data[5].entity);
    v->ncurves = 1;
    EXPECT_EQ(-1, process_solid_degenerate_surfaces(s.block.gco_data, s.block.num_ents, 0, 0.05));
    v->ncurves = 2;
}

// Two psurface faces collapsed along their first rows, a vertex within tol
// of both poles: it goes to their mean, and both collapsed rows follow it.
TEST(PoleVertices, VertexAtTwoPsurfacePolesGoesToTheirMean)
{
    brep_test_store st;
    gco_block &s = st.block;
    auto add = [&](int type, void *record) { return st.add(type, record); };
    // First rows collapsed at (0, 0, 0) and (0.02, 0.01, 0); second rows
    // along y = 10.
    const double poles_a[16] = {0, 0, 0, 1, 0, 0, 0, 1, -5, 10, 0, 1, 5, 10, 0, 1};
    const double poles_b[16] = {0.02, 0.01, 0, 1, 0.02, 0.01, 0, 1, -5, 10, 1, 1, 5, 10, 1, 1};
    const int sa = add(PSURFACE, create_psurface(800, 1, 1, 2, 2, poles_a, 0.0));
    const int sb = add(PSURFACE, create_psurface(800, 1, 1, 2, 2, poles_b, 0.0));
    const int fa = add(FACE, create_face(2100, -1, sa, 1, 1, 1));
    const int fb = add(FACE, create_face(2100, -1, sb, 1, 1, 1));
    const double at[3] = {0.004, 0.008, 0.001};
    const int v = add(VERTEX, create_vertex(2300, at, -1, 0, nullptr));
    const double poles[2][2][3] = {{{0, 0, 0}, {0, 0, 0}}, {{0.02, 0.01, 0}, {0, 0, 0}}};
    const int codes[2] = {1, 1};  // dv = 1: the first row collapses
    const int face_ids[2] = {fa, fb};
    const pole_match matches[2] = {{0, 0}, {1, 0}};
    ASSERT_EQ(0, snap_vertex_to_poles(s.gco_data, s.num_ents, v, 2, matches, poles, codes, face_ids));
    const double mean[3] = {0.01, 0.005, 0};
    const double *o = static_cast<const vertex *>(s.gco_data[v].entity)->org;
    for (int c = 0; c < 3; c++)
        EXPECT_DOUBLE_EQ(mean[c], o[c]) << c;
    for (int sid : {sa, sb}) {
        const psurface *p = static_cast<const psurface *>(s.gco_data[sid].entity);
        for (int col = 0; col < 2; col++)
            for (int c = 0; c < 3; c++)
                EXPECT_DOUBLE_EQ(mean[c], p->rows[0][4 * col + c] + p->origin[c]) << sid << " " << col;
        // The far row stays.
        EXPECT_DOUBLE_EQ(10.0, p->rows[1][1] + p->origin[1]) << sid;
    }
}
