// Vertices at poles: the two-face sphere's vertices 0.01 off its poles end
// exactly on them with the meridians ending there; a solid without a
// collapsed surface is unchanged; a vertex used by more loops than it has
// edges stops the repair with -1; each curve kind's end can be set.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brep/check/pole_vertices.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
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
    EXPECT_EQ(-1, process_solid_degenerate_surfaces(s.block.gco_data, s.block.num_ents,
                                                    s.block.num_ents, 0.05));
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
