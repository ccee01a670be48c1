// Elementary topology edits on the box fixture: a face deleted leaves an
// open solid whose edges around the hole are used once; the only face of
// an open solid goes with everything it used; vertex merges and edge
// links; loop lookups that step over a degenerate entry; and every bad id
// or refused merge leaves the store exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "brep/split/topology_edits.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/brep/topology_snapshot.h"
#include "tests/support/store/brep_fixtures.h"

// Runs the edit functions on small fixture stores and reads the raw records back, since the edits
// work in place on the entity array. The literal ids rely on the order in which the box fixture
// fills its store: the solid at 0, faces on even ids 2 to 12, then edges from 13 and vertices up
// to 44. A change to that order breaks the expected numbers throughout. Deletion tests check which
// records are released, refusal tests compare whole-store snapshots, and the merge and lookup
// tests follow edge lists and loop order.
TEST(TopologyEdits, DeletingOneFaceOfTheBoxLeavesAnOpenSolidOfFive)
{
    set_default_translator_options();
    TopoStore s("box");
    gco_data *E = s.block.gco_data;
    // Face 8 on plane 7 is bounded by edges 21, 22, 23 and 18.
    ASSERT_EQ(0, delete_face_from_solid(E, s.block.num_ents, 8));
    EXPECT_EQ(OPENSOL, E[0].header->entity_type);
    const brep *b = static_cast<const brep *>(E[0].entity);
    EXPECT_EQ(1, b->complet);
    ASSERT_EQ(5, b->nfaces[0]);
    EXPECT_EQ((std::vector<int>{2, 4, 6, 10, 12}), std::vector<int>(b->faceid, b->faceid + 5));
    // The four edges that bounded face 8 lose one use each. The surviving face must sit in slot 0
    // with -1 in slot 1, whichever slot face 8 held before.
    for (int e : {18, 21, 22, 23}) {
        const edge *ed = static_cast<const edge *>(E[e].entity);
        EXPECT_EQ(1, ed->nface) << e;
        EXPECT_NE(8, ed->faceid[0]) << e;
        EXPECT_EQ(-1, ed->faceid[1]) << e;
    }
    // Plane 7 goes along with its face. A released entry keeps its header, now of type UNKNOWN,
    // while its id is marked free and its entity pointer is null.
    for (int gone : {7, 8}) {
        EXPECT_EQ(UNKNOWN, E[gone].header->entity_type) << gone;
        EXPECT_EQ(GCO_ID_FREE, E[gone].he_id) << gone;
        EXPECT_EQ(nullptr, E[gone].entity) << gone;
    }
    // Everything else stays: 12 edges, 12 curves, 8 vertices.
    for (int id = 13; id <= 44; id++)
        EXPECT_NE(nullptr, E[id].entity) << id;
}

TEST(TopologyEdits, DeletingTheOnlyFaceTakesItsEdgesCurvesAndVertices)
{
    set_default_translator_options();
    TopoStore s("cyl_patch");
    gco_data *E = s.block.gco_data;
    int solid = -1, face_id = -1;
    // The ids are searched for by type here, so this test doesn't depend on the order of the
    // cyl_patch store.
    for (int id = 0; id < s.block.num_ents; id++) {
        if (E[id].header->entity_type == OPENSOL)
            solid = id;
        if (E[id].header->entity_type == FACE)
            face_id = id;
    }
    ASSERT_GE(solid, 0);
    ASSERT_GE(face_id, 0);
    // The surface id has to be read before the deletion, because the face record is gone
    // afterwards. It only serves the failure message below.
    const int surface = static_cast<const face *>(E[face_id].entity)->surfid;
    ASSERT_EQ(0, delete_face_from_solid(E, s.block.num_ents, face_id));
    // The solid's own record survives with a face count of zero. It is the one entry that the loop
    // below skips.
    const brep *b = static_cast<const brep *>(E[solid].entity);
    EXPECT_EQ(0, b->nfaces[0]);
    for (int id = 0; id < s.block.num_ents; id++) {
        if (id == solid)
            continue;
        EXPECT_EQ(nullptr, E[id].entity) << id << " (surface " << surface << ")";
    }
}

void te_put_44_near_43(gco_data *E, double dx)
{
    vertex *v = static_cast<vertex *>(E[44].entity);
    const vertex *w = static_cast<const vertex *>(E[43].entity);
    for (int k = 0; k < 3; k++)
        v->org[k] = w->org[k] + (k == 0 ? dx : 0.0);
}

// An edit has to validate everything it will touch before its first write. If it found a bad id
// halfway through, the snapshots would differ even though the return code was right.
TEST(TopologyEdits, BadIdsAndRefusedEditsChangeNothing)
{
    set_default_translator_options();
    using Damage = void (*)(gco_data *, int);
    using Edit = int (*)(gco_data *, int);
    // damage prepares the store and edit is the call under test. Both receive the array and the
    // entry count, so a case can build an id just past the end from n. The lambdas must not
    // capture, as they convert to plain function pointers.
    struct Case {
        const char *what;
        Damage damage;
        Edit edit;
        int expect;
    };
    const Damage none = [](gco_data *, int) {};
    const Case cases[] = {
        {"delete a plane as a face", none, [](gco_data *E, int n) { return delete_face_from_solid(E, n, 7); }, -1},
        {"delete a face beyond the store", none, [](gco_data *E, int n) { return delete_face_from_solid(E, n, n); },
         -1},
        {"delete a face whose loop names no entry",
         [](gco_data *E, int n) { static_cast<face *>(E[8].entity)->edgeptr[2] = n + 5; },
         [](gco_data *E, int n) { return delete_face_from_solid(E, n, 8); }, -1},
        {"delete a face whose loop names a vertex as an edge",
         [](gco_data *E, int) { static_cast<face *>(E[8].entity)->edgeptr[3] = 44; },
         [](gco_data *E, int n) { return delete_face_from_solid(E, n, 8); }, -1},
        {"delete a face whose lone edge names no vertex",
         [](gco_data *E, int n) {
             // Edge 22 is left to face 8 alone, and its end is bad.
             edge *e = static_cast<edge *>(E[22].entity);
             // With face 8 as its only user, the edge would go together with the face, and the
             // deletion would then have to unlink its end vertices. That is the path on which the
             // bad vertex id matters.
             e->nface = 1;
             e->faceid[0] = 8;
             e->faceid[1] = -1;
             e->vertid[1] = n + 3;
         },
         [](gco_data *E, int n) { return delete_face_from_solid(E, n, 8); }, -1},
        {"delete a face whose solid is a plane", [](gco_data *E, int) { static_cast<face *>(E[8].entity)->solid = 7; },
         [](gco_data *E, int n) { return delete_face_from_solid(E, n, 8); }, -2},
        {"merge vertices 0.002 apart at 0.001", [](gco_data *E, int) { te_put_44_near_43(E, 0.002); },
         [](gco_data *E, int n) { return merge_vertices(E, n, 43, 44, 0.001); }, -1},
        {"merge a vertex listing an edge that does not end at it",
         [](gco_data *E, int) {
             // A distance of zero rules out the tolerance as the cause of the refusal, so the -1
             // has to come from the edge list.
             te_put_44_near_43(E, 0.0);
             // Edge 13 runs from 37 to 39, so vertex 44 has no claim to it.
             static_cast<vertex *>(E[44].entity)->edgelist[0] = 13;
         },
         [](gco_data *E, int n) { return merge_vertices(E, n, 43, 44, 0.001); }, -1},
        {"merge a vertex listing an id beyond the store",
         [](gco_data *E, int n) {
             te_put_44_near_43(E, 0.0);
             static_cast<vertex *>(E[44].entity)->edgelist[1] = n + 1;
         },
         [](gco_data *E, int n) { return merge_vertices(E, n, 43, 44, 0.001); }, -1},
        {"merge an edge into a vertex", none, [](gco_data *E, int n) { return merge_vertices(E, n, 43, 22, 1.0); }, -1},
        {"link a face to a vertex", none, [](gco_data *E, int n) { return add_vertex_edge(E, n, 44, 8); }, -1},
        {"link an edge to an edge", none, [](gco_data *E, int n) { return add_vertex_edge(E, n, 22, 23); }, -1},
        {"link an edge beyond the store", none, [](gco_data *E, int n) { return add_vertex_edge(E, n, 44, n); }, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TopoStore s("box");
        c.damage(s.block.gco_data, s.block.num_ents);
        // Taken after the damage, so the comparison covers what the edit did and not what the case
        // prepared.
        const std::string before = topo_snapshot(&s.block);
        EXPECT_EQ(c.expect, c.edit(s.block.gco_data, s.block.num_ents));
        EXPECT_EQ(before, topo_snapshot(&s.block));
    }
}

TEST(TopologyEdits, MergedVertexHandsItsEdgesToTheKeptOne)
{
    set_default_translator_options();
    TopoStore s("box");
    gco_data *E = s.block.gco_data;
    te_put_44_near_43(E, 0.0005);
    // Merging a vertex with itself succeeds even at tolerance zero and has to leave it alive, as
    // the next call still needs it.
    ASSERT_EQ(0, merge_vertices(E, s.block.num_ents, 43, 43, 0.0));
    ASSERT_EQ(0, merge_vertices(E, s.block.num_ents, 43, 44, 0.001));
    const vertex *k = static_cast<const vertex *>(E[43].entity);
    // Three edges come from each vertex. Edge 22 joined the two, so it is listed twice and now has
    // both ends at 43; duplicates are kept, not folded.
    ASSERT_EQ(6, k->ncurves);
    EXPECT_EQ((std::vector<int>{20, 21, 22, 22, 23, 24}), [&] {
        std::vector<int> l(k->edgelist, k->edgelist + 6);
        std::sort(l.begin(), l.end());
        return l;
    }());
    for (int e : {22, 23, 24}) {
        const edge *ed = static_cast<const edge *>(E[e].entity);
        EXPECT_TRUE(ed->vertid[0] == 43 || ed->vertid[1] == 43) << e;
        EXPECT_TRUE(ed->vertid[0] != 44 && ed->vertid[1] != 44) << e;
    }
    EXPECT_EQ(nullptr, E[44].entity);
    EXPECT_EQ(UNKNOWN, E[44].header->entity_type);
    EXPECT_EQ(GCO_ID_FREE, E[44].he_id);

    // Links: appended (again when listed), and removed wherever they are.
    ASSERT_EQ(0, add_vertex_edge(E, s.block.num_ents, 43, 13));
    ASSERT_EQ(0, add_vertex_edge(E, s.block.num_ents, 43, 13));
    EXPECT_EQ(8, k->ncurves);
    EXPECT_EQ(13, k->edgelist[7]);
    // One call removes each occurrence of the edge: 8 entries less two of 22 and two of 13 leaves
    // 4.
    remove_vertex_edge(static_cast<vertex *>(E[43].entity), 22);
    remove_vertex_edge(static_cast<vertex *>(E[43].entity), 13);
    EXPECT_EQ(4, k->ncurves);
}

TEST(TopologyEdits, LoopLookupsStepOverADegenerateEntry)
{
    set_default_translator_options();
    TopoStore s("box");
    gco_data *E = s.block.gco_data;
    const int n = s.block.num_ents;
    face *f = static_cast<face *>(E[2].entity);
    // Face 2: 13+ (37 -> 39), 14+, 15-, 16- (38 -> 37); entry 1 made
    // degenerate gives the loop (13, 0, 15, 16).
    f->edgeptr[1] = 0;
    // The zero entry keeps its slot, so edge 15 is still found at 2 and not at 1. A miss sets d to
    // -1 as well as returning -1.
    int d = 0, pos = 0, idx = 0;
    ASSERT_EQ(0, find_face_domain_edge(f, 15, &d, &pos, &idx));
    EXPECT_EQ(0, d);
    EXPECT_EQ(2, pos);
    EXPECT_EQ(2, idx);
    EXPECT_EQ(-1, find_face_domain_edge(f, 22, &d, &pos, &idx));
    EXPECT_EQ(-1, d);
    struct Case {
        int edge_id, vertex_id, expect_rc, expect_edge;
    };
    const Case cases[] = {
        {13, 39, 0, 15},   // where 13 ends: the next entry after the 0
        {13, 37, 0, 16},   // where 13 starts: the one before, going round
        {15, 41, 0, 13},   // 15 runs backwards from 41: before it the 0, then 13
        {16, 37, 0, 13},   // 16 ends at 37 running backwards: next going round
        {13, 44, -1, -1},  // not an end of the edge
        {22, 43, -1, -1},  // not in the face
    };
    for (const Case &c : cases) {
        // Starts at a value that no case expects, so a failed lookup must write -1 itself to pass.
        int out = 7;
        EXPECT_EQ(c.expect_rc, find_adjacent_face_edge(E, n, 2, c.edge_id, c.vertex_id, &out))
            << c.edge_id << " at " << c.vertex_id;
        EXPECT_EQ(c.expect_edge, out) << c.edge_id << " at " << c.vertex_id;
    }
    int out = 0;
    // Entry 7 is a plane and n + 4 lies beyond the store; both must be refused before the loop is
    // walked.
    EXPECT_EQ(-1, find_adjacent_face_edge(E, n, 7, 13, 39, &out));
    EXPECT_EQ(-1, find_adjacent_face_edge(E, n, 2, n + 4, 39, &out));
}
