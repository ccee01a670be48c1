// Edges split where they pass a pole of their face's surface: the great
// circle through both poles of a two-face sphere gets two splits in both
// faces; edges that end at a pole, or would leave a piece of at most
// 0.001 mm beyond it, are left whole; a face without a collapsed side is
// untouched; a store that cannot grow gives -1 without writing past its
// array.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "brep/check/pole_splits.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/topology_snapshot.h"

namespace {

const double kPsPi = 3.14159265358979323846;

// V - E + F of solid 0's faces, edges and vertices as the loops name them.
int ps_euler(const gco_block *s)
{
    int v = 0, e = 0, f = 0;
    for (int id = 0; id < s->num_ents; id++) {
        if (!s->gco_data[id].header || !s->gco_data[id].entity)
            continue;
        const int t = s->gco_data[id].header->entity_type;
        v += t == VERTEX;
        e += t == EDGE;
        f += t == FACE;
    }
    return v - e + f;
}

}  // namespace

TEST(PoleSplits, GreatCircleThroughBothPolesIsSplitTwiceInBothFaces)
{
    translator_options.units_factor = 1.0;
    TopoStore s("sphere_great_circle");
    const int before = s.block.num_ents;
    EXPECT_EQ(0, split_edges_at_surface_poles(&s.block, 1));
    EXPECT_EQ(before + 6, s.block.num_ents);
    for (int fid : {1, 3}) {
        const face *f = static_cast<const face *>(s.block.gco_data[fid].entity);
        ASSERT_EQ(3, f->nedges[0]) << fid;
    }
    // The new vertices sit on the poles.
    int at_poles = 0;
    for (int id = before; id < s.block.num_ents; id++)
        if (s.block.gco_data[id].header && s.block.gco_data[id].header->entity_type == VERTEX) {
            const double *o = static_cast<const vertex *>(s.block.gco_data[id].entity)->org;
            EXPECT_NEAR(5.0, std::fabs(o[2]), 1e-9);
            EXPECT_NEAR(0.0, std::hypot(o[0], o[1]), 1e-9);
            at_poles++;
        }
    EXPECT_EQ(2, at_poles);
    EXPECT_EQ(2, ps_euler(&s.block));
    // Nothing is left to split.
    EXPECT_EQ(0, split_edges_at_surface_poles(&s.block, 3));
    EXPECT_EQ(before + 6, s.block.num_ents);
}

TEST(PoleSplits, EdgesEndingAtOrJustPastAPoleStayWhole)
{
    translator_options.units_factor = 1.0;
    struct Case {
        const char *name;
        double past;  // how far the meridian's angle runs beyond the north pole
        int splits;
    };
    const Case cases[] = {
        {"ends at the pole", 0.0, 0},
        {"piece of 0.00075 mm beyond", 1.5e-4, 0},
        {"piece of 0.05 mm beyond", 0.01, 1},
    };
    for (const Case &c : cases) {
        TopoStore s("sphere_meridians");
        // Edge 8's curve is the meridian at longitude 0.
        const int curve = static_cast<const edge *>(s.block.gco_data[8].entity)->curvid;
        conic *cn = static_cast<conic *>(s.block.gco_data[curve].entity);
        cn->end_angle = kPsPi / 2 + c.past;
        const int before = s.block.num_ents;
        EXPECT_EQ(0, split_edges_at_surface_poles(&s.block, 1)) << c.name;
        EXPECT_EQ(before + 3 * c.splits, s.block.num_ents) << c.name;
    }
}

TEST(PoleSplits, FaceWithoutCollapsedSideIsUntouched)
{
    TopoStore s("cyl_patch");
    const std::string was = topo_snapshot(&s.block);
    int fid = -1;
    for (int id = 0; id < s.block.num_ents; id++)
        if (s.block.gco_data[id].header && s.block.gco_data[id].header->entity_type == FACE)
            fid = id;
    ASSERT_GE(fid, 0);
    EXPECT_EQ(0, split_edges_at_surface_poles(&s.block, fid));
    EXPECT_EQ(was, topo_snapshot(&s.block));
}

TEST(PoleSplits, StoreThatCannotGrowGivesFailure)
{
    translator_options.units_factor = 1.0;
    TopoStore s("sphere_great_circle");
    while (s.block.num_ents < s.block.capacity)
        ASSERT_GE(add_gco_entry(&s.block), 0);
    const int full = s.block.num_ents;
    gco_fail_growth_after(0);
    const int status = split_edges_at_surface_poles(&s.block, 1);
    gco_fail_growth_after(-1);
    EXPECT_EQ(-1, status);
    EXPECT_EQ(full, s.block.num_ents);
}
