// The linkage check of B-rep entity tables on a unit cube of the table
// layout (45 entries): a sound table passes silently, and each broken link
// is named in the messages the check writes, with the check going on.
#include <gtest/gtest.h>

#include "brep/primitives/block_primitives.h"
#include "brep/check/edge_face_usage.h"
#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/brep_table.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_fixtures.h"

#include <cmath>
#include <functional>

namespace {

// The unit cube at the origin as a 45-entry table: 0 the solid, 1..12 the
// planes and faces, 13..24 the edges, 25..36 their lines, 37..44 the
// corners.
struct unit_cube {
    gco_block store{}, table{};
    unit_cube()
    {
        init_gco_block(&store, 1);
        const brep_fixture_block unit = {{0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 1, 1}};
        const int prim = add_block_primitive(&store, unit);
        int count = 0;
        EXPECT_EQ(0, create_block_primitive_brep(&store.gco_data[prim], &table, &count));
        EXPECT_EQ(45, count);
    }
    ~unit_cube()
    {
        free_brep_table(&table);
        free_gco_block(&store);
    }
    face *face_at(int id) { return static_cast<face *>(table.gco_data[id].entity); }
    edge *edge_at(int id) { return static_cast<edge *>(table.gco_data[id].entity); }
    vertex *vertex_at(int id) { return static_cast<vertex *>(table.gco_data[id].entity); }
};

int lk_count(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

const double kTol = std::sqrt(1e-7);

}  // namespace

TEST(BrepLinkage, EachBrokenLinkIsNamed)
{
    struct row {
        const char *name;
        std::function<void(unit_cube &)> damage;
        int solid;
        std::vector<std::pair<std::string, int>> messages;  // text, times
        int total_lines;                                    // every error line (message starts) the check wrote
    };
    const row rows[] = {
        {"sound", [](unit_cube &) {}, 0, {}, 0},
        {"one face on edge 13",
         [](unit_cube &c) { c.edge_at(13)->nface = 1; },
         0,
         {{"edge 0 (id 13) - nfaces incorrect 1\n", 1},
          {"edge 3 (id 13) - nfaces incorrect 1\n", 1},
          {"does not link to face", 1}},
         3},
        {"edge 13 used the same way by both faces",
         [](unit_cube &c) {
             // Face 2 uses edge 13 first; turned round with its uv curve,
             // so that only the usage is wrong.
             face *f = c.face_at(2);
             ASSERT_EQ(13, f->edgeptr[0]);
             f->direction[0] = -f->direction[0];
             double *p = f->edgecurve[0]->points;
             for (int k = 0; k < 4; k++)
                 std::swap(p[k], p[4 + k]);
         },
         0,
         {{"edge 0 (id 13) - usage incorrect ", 1}, {"edge 3 (id 13) - usage incorrect ", 1}},
         2},
        {"corner 37 1.5 tolerances off its edges",
         [](unit_cube &c) { c.vertex_at(37)->org[2] -= 1.5 * kTol; },
         0,
         {{"not on curve 0.000474\n", 6}, {"Maximum distance error found was 0.000474\n", 1}},
         7},
        {"the solid id names a face", [](unit_cube &) {}, 2, {{"Error - entity 2 is not a brep solid\n", 1}}, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        unit_cube c;
        r.damage(c);
        ProgressCapture log;
        const int result = check_brep_linkage(&c.table, r.solid, kTol);
        const std::string text = log.text();
        EXPECT_EQ(r.messages.empty() ? 0 : -1, result) << text;
        for (const auto &m : r.messages)
            EXPECT_EQ(m.second, lk_count(text, m.first)) << m.first << "\n" << text;
        EXPECT_EQ(r.total_lines, lk_count(text, "\n")) << text;
    }
}

TEST(BrepLinkage, ASeamUsedBothWaysByOneFacePasses)
{
    // A one-face solid whose loop runs along a closed line and back: the
    // edge's two faces are the one face.
    gco_block t{};
    entity_header *h = create_entity_header(HEADER_FIELDS, PRIMSOL, 1, 'm', 'y', 'y', 'n');
    prim_brep_context context{};
    context.header = h;
    ASSERT_EQ(0, alloc_brep_table(context, 6, &t));
    ASSERT_EQ(0, set_brep_solid_entry(&t, 0, 1));
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    ASSERT_EQ(0, set_brep_entry(&t, 1, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y)));
    face *f = create_face(2100, 0, 1, 1, 2, 1);
    f->nedges[0] = 2;
    f->edgeptr[0] = f->edgeptr[1] = 3;
    f->direction[0] = 1;
    f->direction[1] = -1;
    ASSERT_EQ(0, set_brep_entry(&t, 2, FACE, f));
    const int32_t faces[2] = {2, 2}, ends[2] = {5, 5}, edges[1] = {3};
    ASSERT_EQ(0, set_brep_entry(&t, 3, EDGE, create_edge(2200, 4, 2, faces, ends)));
    ASSERT_EQ(0, set_brep_entry(&t, 4, STRING, create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304)));
    ASSERT_EQ(0, set_brep_entry(&t, 5, VERTEX, create_vertex(2300, o, 0, 1, edges)));
    ProgressCapture log;
    EXPECT_EQ(0, check_edge_face_usage(t.gco_data, 3));
    EXPECT_EQ(0, check_brep_linkage_default(&t, 0)) << log.text();
    EXPECT_EQ("", log.text());
    // The same use twice the same way is a usage fault.
    f->direction[1] = 1;
    EXPECT_EQ(2, check_edge_face_usage(t.gco_data, 3));
    EXPECT_EQ(-1, check_brep_linkage_default(&t, 0));
    EXPECT_EQ(2, lk_count(log.text(), "- usage incorrect 2\n")) << log.text();
    free_brep_table(&t);
    free_entity_header(&h);
}

TEST(BrepLinkage, EdgeUsageCodesOfTheListingCheck)
{
    unit_cube c;
    EXPECT_EQ(0, check_edge_face_usage(c.table.gco_data, 13));
    c.edge_at(13)->nface = 1;
    EXPECT_EQ(1, check_edge_face_usage(c.table.gco_data, 13));
    c.edge_at(13)->nface = 2;
    // A face that does not list the edge, and a face without loops.
    const int other = c.edge_at(13)->faceid[1];
    c.edge_at(13)->faceid[1] = 12;
    EXPECT_EQ(3, check_edge_face_usage(c.table.gco_data, 13));
    c.edge_at(13)->faceid[1] = other;
    c.face_at(other)->ndom = 0;
    EXPECT_EQ(3, check_edge_face_usage(c.table.gco_data, 13));
    c.face_at(other)->ndom = 1;
}
