// Double edges and single-edge loops: the two-face sphere's great circle
// (a one-edge loop in both faces) gets a second edge and a vertex at the
// far side of the circle in both faces; a plate whose hole is joined to
// the outside by a bridge edge used twice gets back two loops; V - E + F -
// (L - F) holds after each repair; a store that cannot grow gives -1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "brep/check/double_edges.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/topology_snapshot.h"

namespace {

// V - E + F - (L - F) over the live entries of the store.
int de_euler(const gco_block *s)
{
    int v = 0, e = 0, f = 0, l = 0;
    for (int id = 0; id < s->num_ents; id++) {
        const gco_data &g = s->gco_data[id];
        if (!g.header || !g.entity)
            continue;
        switch (g.header->entity_type) {
        case VERTEX:
            v++;
            break;
        case EDGE:
            e++;
            break;
        case FACE:
            f++;
            l += static_cast<const face *>(g.entity)->ndom;
            break;
        default:
            break;
        }
    }
    return v - e + f - (l - f);
}

int de_find(const gco_block *s, int type)
{
    for (int id = 0; id < s->num_ents; id++)
        if (s->gco_data[id].header && s->gco_data[id].entity && s->gco_data[id].header->entity_type == type)
            return id;
    return -1;
}

}  // namespace

TEST(DoubleEdges, OneEdgeLoopsAreCutAtTheFarSideInBothFaces)
{
    translator_options.units_factor = 1.0;
    TopoStore s("sphere_great_circle");
    const int before = s.block.num_ents, euler = de_euler(&s.block);
    EXPECT_EQ(0, split_single_edge_faces(&s.block, 1));
    EXPECT_EQ(before + 3, s.block.num_ents);
    for (int fid : {1, 3})
        EXPECT_EQ(2, static_cast<const face *>(s.block.gco_data[fid].entity)->nedges[0]) << fid;
    const double *o = static_cast<const vertex *>(s.block.gco_data[before + 2].entity)->org;
    EXPECT_NEAR(-5.0, o[0], 1e-9);
    EXPECT_NEAR(0.0, std::hypot(o[1], o[2]), 1e-9);
    EXPECT_EQ(euler, de_euler(&s.block));
    // The loops have two edges now: nothing more to cut.
    EXPECT_EQ(0, split_single_edge_faces(&s.block, 3));
    EXPECT_EQ(before + 3, s.block.num_ents);
}

TEST(DoubleEdges, StoreThatCannotGrowGivesFailure)
{
    TopoStore s("sphere_great_circle");
    while (s.block.num_ents < s.block.capacity)
        ASSERT_GE(add_gco_entry(&s.block), 0);
    const int full = s.block.num_ents;
    gco_fail_growth_after(0);
    const int status = split_single_edge_faces(&s.block, 1);
    gco_fail_growth_after(-1);
    EXPECT_EQ(-1, status);
    EXPECT_EQ(full, s.block.num_ents);
}

TEST(DoubleEdges, BridgedAnnulusGetsTwoLoops)
{
    TopoStore s("plate_hole");
    gco_block *b = &s.block;
    const int fid = de_find(b, FACE);
    ASSERT_GE(fid, 0);
    face *f = static_cast<face *>(b->gco_data[fid].entity);
    ASSERT_EQ(2, f->ndom);
    // The corner (10, 0, 0) and the hole's vertex (7, 5, 0).
    int corner = -1, hole = -1;
    for (int id = 0; id < b->num_ents; id++) {
        if (b->gco_data[id].header->entity_type != VERTEX)
            continue;
        const double *o = static_cast<const vertex *>(b->gco_data[id].entity)->org;
        if (o[0] == 10 && o[1] == 0)
            corner = id;
        if (o[0] == 7 && o[1] == 5)
            hole = id;
    }
    ASSERT_GE(corner, 0);
    ASSERT_GE(hole, 0);
    const int curve = add_gco_entry(b);
    b->gco_data[curve].header = create_entity_header(HEADER_FIELDS, STRING, 1, 'm', 'y', 'y', 'g');
    b->gco_data[curve].entity = create_string(302, 10., 0., 0., 7., 5., 0., 304);
    const int bridge = add_gco_entry(b);
    const int32_t faces[2] = {fid, fid}, ends[2] = {corner, hole};
    b->gco_data[bridge].header = create_entity_header(HEADER_FIELDS, EDGE, 1, 'm', 'y', 'y', 'g');
    b->gco_data[bridge].entity = create_edge(2200, curve, 2, faces, ends);
    for (int v : {corner, hole}) {
        vertex *r = static_cast<vertex *>(b->gco_data[v].entity);
        r->edgelist = static_cast<int32_t *>(realloc(r->edgelist, sizeof(int32_t) * size_t(r->ncurves + 1)));
        r->edgelist[r->ncurves++] = bridge;
    }
    // One loop: out along the first side, over the bridge, round the hole
    // and back over the bridge.
    const int32_t ids[7] = {f->edgeptr[0], bridge, f->edgeptr[4], bridge, f->edgeptr[1], f->edgeptr[2], f->edgeptr[3]};
    const int32_t dirs[7] = {f->direction[0], 1, f->direction[4], -1, f->direction[1], f->direction[2],
                             f->direction[3]};
    f->ndom = 1;
    f->nedges[0] = 7;
    f->edgeptr = static_cast<int32_t *>(realloc(f->edgeptr, sizeof ids));
    f->direction = static_cast<int32_t *>(realloc(f->direction, sizeof dirs));
    free(f->edgecurve);
    f->edgecurve = static_cast<pcurve **>(calloc(7, sizeof(pcurve *)));
    for (int k = 0; k < 7; k++) {
        f->edgeptr[k] = ids[k];
        f->direction[k] = dirs[k];
    }
    const int euler = de_euler(b);
    EXPECT_EQ(0, remove_face_double_edges(b->gco_data, b->num_ents, fid));
    f = static_cast<face *>(b->gco_data[fid].entity);
    ASSERT_EQ(2, f->ndom);
    EXPECT_EQ(4, f->nedges[0]);
    EXPECT_EQ(1, f->nedges[1]);
    EXPECT_EQ(0, b->gco_data[bridge].entity ? 1 : 0);
    EXPECT_EQ(euler, de_euler(b));
}
