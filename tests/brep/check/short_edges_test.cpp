// Short edges at tol 0.01: a straight edge 0.004 long is short, an arc whose
// ends are 0.004 apart but whose polygon is long is not, an edge exactly
// tol long is not; a two-edge sliver face whose edges are both short goes
// with both edges, the solid's V - E + F unchanged.
#include <gtest/gtest.h>

#include <cmath>

#include "brep/check/short_edges.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/topology_snapshot.h"

namespace {

int se_add(gco_block *s, int type, void *record)
{
    const int id = add_gco_entry(s);
    s->gco_data[id].he_id = id;
    s->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
    s->gco_data[id].entity = record;
    return id;
}

// A bare edge on the curve from a to b; its id.
int se_edge_on(gco_block *s, int curve_type, void *curve, const double a[3], const double b[3])
{
    const int c = se_add(s, curve_type, curve);
    const int va = se_add(s, VERTEX, create_vertex(2300, a, -1, 0, nullptr));
    const int vb = se_add(s, VERTEX, create_vertex(2300, b, -1, 0, nullptr));
    const int32_t faces[2] = {-1, -1}, ends[2] = {va, vb};
    return se_add(s, EDGE, create_edge(2200, c, 0, faces, ends));
}

int se_count(const gco_block *s, int type)
{
    int n = 0;
    for (int id = 0; id < s->num_ents; id++)
        n += s->gco_data[id].header && s->gco_data[id].entity && s->gco_data[id].header->entity_type == type;
    return n;
}

}  // namespace

TEST(ShortEdges, ShortnessByVertexGapAndPolygon)
{
    gco_block s{};
    init_gco_block(&s, 1);
    const double o[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double a[3] = {0, 0, 0}, b4[3] = {0.004, 0, 0}, b10[3] = {0.01, 0, 0};
    // An arc of radius 0.004 over all but one radian of the circle: its
    // ends 0.0038 apart, its polygon about 0.02 long.
    const double r = 0.004, gap = 1.0;
    const double as[3] = {r, 0, 0}, ae[3] = {r * std::cos(-gap), r * std::sin(-gap), 0};
    struct Case {
        const char *name;
        int edge;
        int expected;
    } cases[] = {
        {"straight 0.004", se_edge_on(&s, STRING, create_string(302, 0., 0., 0., 0.004, 0., 0., 304), a, b4), 1},
        {"straight exactly tol", se_edge_on(&s, STRING, create_string(302, 0., 0., 0., 0.01, 0., 0., 304), a, b10), 0},
        {"long arc, close ends",
         se_edge_on(&s, CONIC, create_conic(200, o, r, 0.0, 2 * 3.14159265358979 - gap, frame), as, ae), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, is_short_edge(s.gco_data, s.num_ents, c.edge, 0.01)) << c.name;
    EXPECT_EQ(-1, is_short_edge(s.gco_data, s.num_ents, s.num_ents + 5, 0.01));
    free_gco_block(&s);
}

TEST(ShortEdges, SliverFaceGoesWithBothEdges)
{
    translator_options.units_factor = 1.0;
    // The two-face sphere shrunk to radius 0.003: each face is a lune of
    // two meridians 0.0094 long, both shorter than 0.01.
    TopoStore s("sphere_meridians");
    const double k = 0.003 / 5.0;
    for (int id = 0; id < s.block.num_ents; id++) {
        void *r = s.block.gco_data[id].entity;
        switch (s.block.gco_data[id].header->entity_type) {
        case SPHERE:
            static_cast<sphere *>(r)->radius *= k;
            break;
        case CONIC:
            static_cast<conic *>(r)->hmajor *= k;
            break;
        case VERTEX:
            for (double &x : static_cast<vertex *>(r)->org)
                x = 0;
            static_cast<vertex *>(r)->org[2] = id == 5 ? -0.003 : 0.003;
            break;
        default:
            break;
        }
    }
    ASSERT_EQ(1, is_short_edge(s.block.gco_data, s.block.num_ents, 8, 0.01));
    ASSERT_EQ(1, is_short_edge(s.block.gco_data, s.block.num_ents, 10, 0.01));
    EXPECT_EQ(0, remove_small_face_edges(s.block.gco_data, s.block.num_ents, 1, 0.01));
    EXPECT_EQ(0, se_count(&s.block, EDGE));
    EXPECT_EQ(1, se_count(&s.block, FACE));
    // The face left is bounded by one vertex loop: V - E + F = 1 - 0 + 1.
    EXPECT_EQ(1, se_count(&s.block, VERTEX));
    // A face of long edges does not qualify.
    TopoStore big("sphere_meridians");
    EXPECT_EQ(-1, remove_small_face_edges(big.block.gco_data, big.block.num_ents, 1, 0.01));
}
