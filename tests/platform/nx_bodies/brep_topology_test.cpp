// A body's topology asked as a graph, copied node by node with its
// geometry as a reader copies it, checked and built again: the box and the
// cylinder come back as clean solids of their closed-form volume.
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_brep.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/platform/nx_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Takes solid bodies apart into topology graphs, rebuilds them from copied nodes and compares the
// result with known counts and volumes. A test wraps a kernel body in an object tag, asks its
// graph, copies it recursively with the geometry of faces, edges and vertices, and hands the copy
// to the body maker. Nodes can be shared between parents, so both the copier and the counter
// remember what they have visited: the copier in the source's user_data, the counter in a map the
// caller supplies. The copy has to be made while the source graph is alive. The second test
// damages a copied loop and tries tags and nodes that must be refused.
class NxBrepTopology : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        kernel_test_reset();
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("topo.prt").c_str(), 1, &part));
    }
    void TearDown() override
    {
        NxPartTest::TearDown();
        kernel_test_reset();
    }
    // The check here is non-fatal, so a failed wrap is recorded and the test goes on with whatever
    // tag came back.
    tag_t body_of(int ps)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_PS_create_obj_from_ps_tag((tag_t)ps, &t));
        return t;
    }
};

// The copy a reader makes: a new node per source node (once, through the
// source's user data), geometry asked, attached and freed.
UF_BREP_topology_p_t btp_copy(UF_BREP_topology_p_t source)
{
    // An edge reached through two faces returns the node made on the first visit, so the copy
    // shares it as the source does. This needs user_data to be null in a fresh graph, and a second
    // copy of the same source would just return the first one.
    if (source->user_data != nullptr)
        return static_cast<UF_BREP_topology_p_t>(source->user_data);
    auto *copy = static_cast<UF_BREP_topology_p_t>(std::calloc(1, sizeof(UF_BREP_topology_t)));
    copy->type = source->type;
    copy->num_children = source->num_children;
    // The extra element keeps the request above zero bytes for a node without children, where
    // calloc could otherwise return null.
    copy->children = static_cast<UF_BREP_child_t *>(std::calloc(source->num_children + 1, sizeof(UF_BREP_child_t)));
    // Recorded before the descent, so that any later path to this node finds the copy instead of
    // making another.
    source->user_data = copy;
    // Other node types are skipped because asking geometry of a loop, for one, fails with
    // NX_ERR_WRONG_TYPE, as the second test checks.
    if (source->type == UF_BREP_FACE_TOPO || source->type == UF_BREP_EDGE_TOPO || source->type == UF_BREP_VERTEX_TOPO) {
        UF_BREP_geometry_t g;
        int n = -1;
        UF_BREP_state_t *states = nullptr;
        EXPECT_EQ(0, UF_BREP_ask_geometry(source, &g, &n, &states));
        EXPECT_EQ(0, UF_BREP_attach_geometry(copy, &g, UF_BREP_ORIENTATION_FORWARD, &n, &states));
        // Released only after the attach has read it; the copy is used for body making later,
        // without this record.
        EXPECT_EQ(0, UF_BREP_free_geometry_data(&g));
    }
    for (int i = 0; i < source->num_children; i++) {
        copy->children[i].child = btp_copy(source->children[i].child);
        copy->children[i].orientation = source->children[i].orientation;
    }
    return copy;
}

// Counts distinct nodes of one type below and including root. The map is keyed by node address,
// and a lookup of a new node inserts false, so the first visit counts and later ones return 0. In
// the box, six faces with four edge uses each give 24 visits but 12 edges.
int btp_count(UF_BREP_topology_p_t root, int type, std::map<UF_BREP_topology_p_t, bool> *seen)
{
    if ((*seen)[root])
        return 0;
    (*seen)[root] = true;
    int n = root->type == type ? 1 : 0;
    for (int i = 0; i < root->num_children; i++)
        n += btp_count(root->children[i].child, type, seen);
    return n;
}

TEST_F(NxBrepTopology, BodiesAreCopiedAndMadeAgain)
{
    // The expected counts satisfy V - E + F = 2: 8 - 12 + 6 for the box, 2 - 3 + 3 for the
    // cylinder. The cylinder's volume is pi * 1.5 * 1.5 * 2 = 4.5 pi.
    struct {
        int ps;
        int faces, edges, vertices;
        double volume;
    } cases[] = {{kt::box_solid(2, 3, 4).body, 6, 12, 8, 24.0},
                 {kt::cylinder_solid(1.5, 2).body, 3, 3, 2, 4.5 * 3.14159265358979323846}};
    for (const auto &c : cases) {
        tag_t body = body_of(c.ps);
        UF_BREP_topology_p_t topo = nullptr;
        int n = -1;
        UF_BREP_state_t *states = nullptr;
        ASSERT_EQ(0, UF_BREP_ask_topology(body, NULL_TAG, &topo, &n, &states));
        EXPECT_EQ(UF_BREP_SOLID_TOPO, topo->type);
        EXPECT_EQ(body, topo->tag);
        std::map<UF_BREP_topology_p_t, bool> seen;
        EXPECT_EQ(c.faces, btp_count(topo, UF_BREP_FACE_TOPO, &seen));
        // Without clearing, the root would already be marked as seen and the next count would be
        // 0.
        seen.clear();
        EXPECT_EQ(c.edges, btp_count(topo, UF_BREP_EDGE_TOPO, &seen)) << "shared edges once";
        seen.clear();
        EXPECT_EQ(c.vertices, btp_count(topo, UF_BREP_VERTEX_TOPO, &seen));
        ASSERT_EQ(0, UF_BREP_validate_topology(topo, &n, &states));
        EXPECT_EQ(0, n);

        UF_BREP_topology_p_t copy = btp_copy(topo);
        tag_t made = NULL_TAG;
        ASSERT_EQ(0, UF_BREP_make_body(copy, &made, &n, &states));
        EXPECT_EQ(0, n);
        std::free(states);
        // At this point the source's user_data still points at the nodes of the copy, which the
        // next line needs, so no free function is passed here.
        EXPECT_EQ(0, UF_BREP_release_topology(topo, nullptr));
        EXPECT_EQ(0, UF_BREP_release_topology(copy, std::free));

        int type = 0, problems = -1;
        EXPECT_EQ(0, UF_MODL_ask_body_type(made, &type));
        EXPECT_EQ(UF_MODL_SOLID_BODY, type);
        int *codes = nullptr;
        tag_t *objects = nullptr;
        EXPECT_EQ(0, UF_BREP_ask_body_consistency(made, &problems, &codes, &objects));
        EXPECT_EQ(0, problems);
        std::free(codes);
        std::free(objects);
        int failed = 1, faces = 0;
        uf6546(&made, &failed, &faces);
        EXPECT_EQ(c.faces, faces);
        double acc[11] = {1.0}, mp[47], st[13];
        ASSERT_EQ(0, UF_MODL_ask_mass_props_3d(&made, 1, 1, 4, 1.0, 1, acc, mp, st));
        // The tolerance is relative, about 2.4e-8 for the box of volume 24.
        EXPECT_NEAR(c.volume, mp[1], 1e-9 * c.volume);
    }
}

// A loop missing a fin is reported, and the body cannot be closed; a sheet
// is made from a face node.
TEST_F(NxBrepTopology, FaultsAreReportedAndFacesMakeSheets)
{
    tag_t box = body_of(kt::box_solid(2, 3, 4).body);
    UF_BREP_topology_p_t topo = nullptr;
    int n = 0;
    UF_BREP_state_t *states = nullptr;
    ASSERT_EQ(0, UF_BREP_ask_topology(box, NULL_TAG, &topo, &n, &states));
    UF_BREP_topology_p_t copy = btp_copy(topo);
    // Two levels below the root; the assertion that follows confirms that a face sits there.
    UF_BREP_topology_p_t face = copy->children[0].child->children[0].child;
    ASSERT_EQ(UF_BREP_FACE_TOPO, face->type);
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(0, UF_BREP_make_body(face, &sheet, &n, &states));
    int type = 0;
    EXPECT_EQ(0, UF_MODL_ask_body_type(sheet, &type));
    EXPECT_EQ(UF_MODL_SHEET_BODY, type);
    double acc[11] = {1.0}, mp[47], st[13];
    ASSERT_EQ(0, UF_MODL_ask_mass_props_3d(&sheet, 1, 2, 4, 1.0, 1, acc, mp, st));
    // Which face comes first in the graph is left open, so the area may be that of any of the
    // three pairs of sides: 2 * 3, 2 * 4 or 3 * 4.
    EXPECT_TRUE(std::fabs(mp[0] - 6) < 1e-9 || std::fabs(mp[0] - 8) < 1e-9 || std::fabs(mp[0] - 12) < 1e-9) << mp[0];

    UF_BREP_topology_p_t loop = face->children[0].child;
    ASSERT_EQ(4, loop->num_children);
    loop->num_children = 3;  // the fourth fin stays in the array, unreached
    ASSERT_EQ(0, UF_BREP_validate_topology(copy, &n, &states));
    // The codes are gathered and searched, so the test depends neither on their order nor on how
    // many other states are reported.
    std::vector<int> codes;
    for (int i = 0; i < n; i++)
        codes.push_back(states[i].code);
    std::free(states);
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), UF_BREP_STATE_LOOP_INCONSISTENT));
    EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), UF_BREP_STATE_BAD_LOOP));
    // The count is put back before the release, so that the fourth fin is reachable again when the
    // graph is walked.
    loop->num_children = 4;
    UF_BREP_release_topology(topo, nullptr);
    UF_BREP_release_topology(copy, nullptr);

    // Dead tags, sub-entities and nodes without geometry.
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_BREP_ask_topology(12345, NULL_TAG, &topo, &n, &states));
    // The pointer still held the graph released above; a failed ask must reset it to null.
    EXPECT_EQ(nullptr, topo);
    EXPECT_EQ(NX_ERR_NOT_SUPPORTED, UF_BREP_ask_topology(box, box, &topo, &n, &states));
    // Zeroed memory gives a node with no children, no geometry and no tag; only its type is set.
    auto *bare = static_cast<UF_BREP_topology_p_t>(std::calloc(1, sizeof(UF_BREP_topology_t)));
    bare->type = UF_BREP_FACE_TOPO;
    tag_t made = NULL_TAG;
    EXPECT_EQ(NX_ERR_BAD_GEOMETRY, UF_BREP_make_body(bare, &made, &n, &states));
    EXPECT_EQ(NULL_TAG, made);
    UF_BREP_geometry_t g;
    EXPECT_EQ(NX_ERR_BAD_GEOMETRY, UF_BREP_ask_geometry(bare, &g, &n, &states));
    // The same empty node under another type must give another status: a face lacks its geometry,
    // while a loop is the wrong type to ask.
    bare->type = UF_BREP_LOOP_TOPO;
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_BREP_ask_geometry(bare, &g, &n, &states));
    UF_BREP_release_topology(bare, nullptr);
}

}  // namespace
