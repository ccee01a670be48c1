// A solid cut into face bodies for sewing: a block gives six open bodies,
// a copy of each shared edge and its curve, and a vertex per face at every
// corner; no two faces share an edge or a vertex, and each loop still
// closes. Something that is no solid is refused untouched.
#include "catia4_write/solids/face_body_split.h"

#include "tests/brep/prep/merge_fixtures.h"
#include "tests/brep/topology_snapshot.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

void split_test_cube(mf_polyhedron &p)
{
    mf_build(p, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}},
             {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
}

}  // namespace

TEST(FaceBodySplit, BlockBecomesSixFaceBodies)
{
    mf_polyhedron p;
    split_test_cube(p);
    const int before = p.store.num_ents;
    ASSERT_EQ(0, split_solid_for_sew(&p.store, p.solid));
    std::map<int, int> added, bodies;
    for (int id = before; id < p.store.num_ents; id++)
        added[p.type(id)]++;
    for (int id = 0; id < p.store.num_ents; id++)
        if (p.type(id) == OPENSOL || p.type(id) == BREPSOL)
            bodies[p.type(id)]++;
    EXPECT_EQ(6, bodies[OPENSOL]);
    EXPECT_EQ(0, bodies[BREPSOL]);
    EXPECT_EQ(5, added[OPENSOL]);
    EXPECT_EQ(12, added[EDGE]);
    EXPECT_EQ(12, added[STRING]);
    EXPECT_EQ(16, added[VERTEX]);
    std::map<int, int> edge_owner, vertex_owner;
    for (int F : p.faces) {
        const face *f = p.at<face>(F);
        const int n = f->nedges[0];
        ASSERT_EQ(4, n);
        for (int k = 0; k < n; k++) {
            const int e = f->edgeptr[k];
            const edge *E = p.at<edge>(e);
            EXPECT_EQ(1, E->nface);
            EXPECT_EQ(F, E->faceid[0]);
            EXPECT_TRUE(edge_owner.emplace(e, F).second) << "edge " << e << " in two faces";
            const int end = E->vertid[f->direction[k] > 0 ? 1 : 0];
            const edge *next = p.at<edge>(f->edgeptr[(k + 1) % n]);
            EXPECT_EQ(end, next->vertid[f->direction[(k + 1) % n] > 0 ? 0 : 1])
                << "the loop of face " << F << " closes";
            for (int v : E->vertid) {
                const auto seen = vertex_owner.emplace(v, F);
                EXPECT_EQ(F, seen.first->second) << "vertex " << v << " in two faces";
                const vertex *V = p.at<vertex>(v);
                EXPECT_EQ(2, V->ncurves);
                EXPECT_EQ(f->solid, V->solid);
            }
        }
        EXPECT_EQ(OPENSOL, p.type(f->solid));
    }
    EXPECT_EQ(24, int(vertex_owner.size()));
}

TEST(FaceBodySplit, NoSolidIsRefusedUntouched)
{
    mf_polyhedron p;
    split_test_cube(p);
    const std::string before = topo_snapshot(&p.store);
    EXPECT_EQ(-1, split_solid_for_sew(&p.store, p.faces[0]));
    EXPECT_EQ(before, topo_snapshot(&p.store));
}
