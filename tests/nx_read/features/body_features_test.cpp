// The features of a solid body for the pre-pass: their tags and class
// counts, link features marking the body, features suppressed at read time
// deleted from the part (two of ten in one body among them), and the failures that leave the node unset.
#include "nx_read/core/reader_state.h"
#include "nx_read/features/body_features.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_history_example.h"
#include "tests/support/nx/nx_links_example.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every test starts from a new part holding the history example, whose body and feature tags are
// kept in ex. Listing can change that part, so each test builds its own instead of sharing one.
class NxBodyFeatures : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("h.prt").c_str(), 1, &part));
        // Needs the session and the part made above: the example's features go into the part just
        // created.
        ASSERT_EQ(0, nxb_make_history_features(&ex));
    }
    void TearDown() override
    {
        // The flag is global, so a test that raised it would otherwise change what later tests
        // log.
        qxl_debug_set = false;
        NxReadTest::TearDown();
    }
    // The node is input and output at once. The body goes in through n->tag, and the results come
    // back in the node's own fields. The listing may also change the sign of n->tag. After a
    // successful call the caller frees n->feat_tags with std::free.
    int list(tag_t body, Feature_process_list *n)
    {
        n->tag = (int)body;
        return get_body_feature_list_ug(n, &n->num_feat, &n->feat_tags, &n->num_prim, &n->num_bool, &n->num_oper,
                                        &n->num_unsupported, &n->num_suppressed, &n->num_unsupported_related);
    }
    // Keeps the listing's order, so comparing the result with an expected vector checks the
    // sequence as well as the names.
    std::vector<std::string> types(const Feature_process_list &n)
    {
        std::vector<std::string> out;
        for (int i = 0; i < n.num_feat; i++)
            out.push_back(ask_feat_text(UF_MODL_ask_feat_type, n.feat_tags[i], "type"));
        return out;
    }
    nxb_history_example ex;
};

// A rod of diameter 4 mm along x from the origin, 10 mm long: one SWP104
// feature named TUBE, which the history does not rebuild. Its body.
tag_t make_rod()
{
    UF_CURVE_line_t l = {{0, 50, 0}, {10, 50, 0}};
    tag_t guide = NULL_TAG, body = NULL_TAG;
    uf_list_p_t path_list = nullptr, made = nullptr;
    // EXPECT is used throughout because ASSERT needs a function returning void. After a failure
    // the steps still run and the caller may get NULL_TAG.
    EXPECT_EQ(0, UF_CURVE_create_line(&l, &guide));
    EXPECT_EQ(0, UF_MODL_create_list(&path_list));
    EXPECT_EQ(0, UF_MODL_put_list_item(path_list, guide));
    // Outer and inner diameter; an inner diameter of 0 makes the rod solid.
    char *rod[2] = {const_cast<char *>("4"), const_cast<char *>("0")};
    EXPECT_EQ(0, UF_MODL_create_tube(path_list, rod, UF_NULLSIGN, &made));
    tag_t tube = NULL_TAG;
    EXPECT_EQ(0, UF_MODL_ask_list_item(made, 0, &tube));
    EXPECT_EQ(0, UF_MODL_ask_feat_body(tube, &body));
    // Frees only the lists; the guide, the feature and the body stay in the part.
    UF_MODL_delete_list(&path_list);
    UF_MODL_delete_list(&made);
    return body;
}

TEST_F(NxBodyFeatures, EachFeatureIsCountedByItsClass)
{
    struct Case {
        tag_t body;
        std::vector<std::string> types;
        // The first four counts split the list between them: for body A 2 + 0 + 3 + 0 gives its
        // five features. The last one, related, is no further class but tells how many of the
        // unsupported features are referenced.
        int prim, boolean, oper, unsupported, related;
    } cases[] = {
        {ex.body_a, {"BLOCK", "RECT_POCKET", "RECT_POCKET", "CYLINDER", "BLEND"}, 2, 0, 3, 0, 0},
        // The hole's first instance stands in its place, as NX lists it.
        {ex.body_b, {"BLOCK", "INSTANCE", "CIRCULAR_ISET", "INSTANCE", "INSTANCE", "INSTANCE"}, 1, 0, 5, 0, 0},
        // Every feature unsupported: nothing is left to rebuild from.
        {make_rod(), {"SWP104"}, 0, 0, 0, 1, 0},
    };
    for (const Case &c : cases) {
        Feature_process_list n;
        EXPECT_EQ(0, list(c.body, &n));
        EXPECT_EQ(c.types, types(n));
        EXPECT_EQ(c.prim, n.num_prim) << c.types[0];
        EXPECT_EQ(c.boolean, n.num_bool) << c.types[0];
        EXPECT_EQ(c.oper, n.num_oper) << c.types[0];
        EXPECT_EQ(c.unsupported, n.num_unsupported) << c.types[0];
        EXPECT_EQ(c.related, n.num_unsupported_related) << c.types[0];
        // A positive tag is left as it was, since no link feature marks these bodies.
        EXPECT_EQ((int)c.body, n.tag);
        std::free(n.feat_tags);
    }
}

// The blend becomes a child of the rod's SWP104 feature. The two features count as one unsupported
// and one operation, and the unsupported one is counted a second time as related.
TEST_F(NxBodyFeatures, AnUnsupportedFeatureWithAChildIsCountedAsReferenced)
{
    tag_t body = make_rod();
    uf_list_p_t edges = nullptr, made = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_edges(body, &edges));
    tag_t edge = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_list_item(edges, 0, &edge));
    uf_list_p_t one = nullptr;
    ASSERT_EQ(0, UF_MODL_create_list(&one));
    ASSERT_EQ(0, UF_MODL_put_list_item(one, edge));
    tag_t blend = NULL_TAG;
    // A radius of 0.5 mm fits the rod's own radius of 2 mm.
    ASSERT_EQ(0, UF_MODL_create_blend(const_cast<char *>("0.5"), one, 0, 0, 0, 0, &blend));
    UF_MODL_delete_list(&edges);
    UF_MODL_delete_list(&one);
    UF_MODL_delete_list(&made);
    Feature_process_list n;
    EXPECT_EQ(0, list(body, &n));
    EXPECT_EQ(2, n.num_feat);
    EXPECT_EQ(1, n.num_unsupported);
    EXPECT_EQ(1, n.num_unsupported_related);
    EXPECT_EQ(1, n.num_oper);
    std::free(n.feat_tags);
}

TEST_F(NxBodyFeatures, FeaturesSuppressedAtReadTimeAreDeletedFromThePart)
{
    // The blend of body A suppressed besides the pocket of body C.
    uf_list_p_t l = nullptr;
    ASSERT_EQ(0, UF_MODL_create_list(&l));
    ASSERT_EQ(0, UF_MODL_put_list_item(l, ex.blend));
    ASSERT_EQ(0, UF_MODL_suppress_feature(l));
    UF_MODL_delete_list(&l);
    struct Case {
        tag_t body, gone;
        // Features still listed afterwards: body A had five and loses its blend, which leaves
        // four.
        int left;
    } cases[] = {{ex.body_a, ex.blend, 4}, {ex.body_c, ex.pocket_c, 1}};
    qxl_debug_set = true;
    for (const Case &c : cases) {
        Feature_process_list n;
        EXPECT_EQ(0, list(c.body, &n));
        EXPECT_EQ(c.left, n.num_feat);
        // The count describes the list after the deletion, so features that were removed do not
        // show up here.
        EXPECT_EQ(0, n.num_suppressed);
        for (int i = 0; i < n.num_feat; i++)
            EXPECT_NE(c.gone, n.feat_tags[i]);
        // Shows that the feature has left the part itself and was not merely dropped from the
        // list.
        EXPECT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(c.gone));
        std::free(n.feat_tags);
    }
    EXPECT_TRUE(logged("suppressed at read time - deleting\n"));
    // The body stands as it did without them: a second listing finds the same.
    Feature_process_list again;
    EXPECT_EQ(0, list(ex.body_a, &again));
    EXPECT_EQ(4, again.num_feat);
    std::free(again.feat_tags);
}

// Ten features of one body, the last two suppressed: both go, the body
// lists eight and none suppressed.
TEST_F(NxBodyFeatures, TwoOfTenSuppressedAreDeletedFromOneBody)
{
    // A 100 x 20 x 10 mm block at (0, 200, 0) with nine holes of diameter
    // 2 mm and depth 5 mm into its top, 10 mm apart.
    std::vector<tag_t> made(1, NULL_TAG);
    double corner[3] = {0, 200, 0};
    char *sizes[3] = {const_cast<char *>("100"), const_cast<char *>("20"), const_cast<char *>("10")};
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &made[0]));
    for (int i = 1; i <= 9; i++) {
        // Centres run from x = 10 to 90 mm. With a radius of 1 mm the holes stay inside the block
        // and clear of each other, so removing two does not disturb the rest.
        double x = 10.0 * i;
        // Each hole starts on the top face at z = 10 and points down along -z.
        nxb_object hole =
            nxb_feature_row("SIMPLE HOLE", {x, 210, 10, 0, 0, -1, 1, 0, 0, x, 210, 10}, {"2", "5", "0"}, {0});
        tag_t t = NULL_TAG;
        ASSERT_EQ(0, nxb_add_form_feature(hole, made, &t)) << "hole " << i;
        made.push_back(t);
    }
    tag_t body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(made.back(), &body));
    uf_list_p_t l = nullptr;
    ASSERT_EQ(0, UF_MODL_create_list(&l));
    // Entries 8 and 9 are the last two holes. Being neighbours, they would expose a deletion loop
    // that skips the entry after one it removes.
    ASSERT_EQ(0, UF_MODL_put_list_item(l, made[8]));
    ASSERT_EQ(0, UF_MODL_put_list_item(l, made[9]));
    ASSERT_EQ(0, UF_MODL_suppress_feature(l));
    UF_MODL_delete_list(&l);
    Feature_process_list n;
    EXPECT_EQ(0, list(body, &n));
    EXPECT_EQ(8, n.num_feat);
    EXPECT_EQ(0, n.num_suppressed);
    // The survivors are the block and holes 1 to 7, at indices 0 to 7 in both sequences.
    for (int i = 0; i < n.num_feat; i++)
        EXPECT_EQ(made[(size_t)i], n.feat_tags[i]);
    EXPECT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(made[8]));
    EXPECT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(made[9]));
    std::free(n.feat_tags);
}

TEST_F(NxBodyFeatures, ALinkedBodyIsMarkedForTheLinkReaderUnlessLinksAreOff)
{
    ASSERT_EQ(0, nxb_build_links_example(path("top.prt")));
    open_part("top.prt");
    tag_t linked = NULL_TAG, mirrored = NULL_TAG;
    // NULL_TAG starts the walk, and the same value coming back ends it; f is both the previous
    // feature and the next.
    for (tag_t f = NULL_TAG; UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG;) {
        std::string type = ask_feat_text(UF_MODL_ask_feat_type, f, "type");
        tag_t *into = type == "LINKED_BODY" ? &linked : type == "MIRROR" ? &mirrored : nullptr;
        if (into != nullptr) {
            ASSERT_EQ(0, UF_MODL_ask_feat_body(f, into));
        }
    }
    // Without this check a missing feature would put a null tag into the cases below.
    ASSERT_NE(NULL_TAG, linked);
    ASSERT_NE(NULL_TAG, mirrored);
    struct Case {
        const char *what;
        const char *off;  // QXL_OFF_EXTRACT_BODY
        tag_t body;
        // The mark is the sign: the tag's magnitude still names the body, so a body of tag 1200
        // would be left as -1200.
        int tag;  // the node's tag after the listing
    } cases[] = {
        {"the linked body", nullptr, linked, -(int)linked},
        {"the linked body with links off", "1", linked, (int)linked},
        {"a body of no link feature", nullptr, mirrored, (int)mirrored},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set before each listing, because the same linked body must give different results with
        // and without it.
        env("QXL_OFF_EXTRACT_BODY", c.off);
        Feature_process_list n;
        EXPECT_EQ(0, list(c.body, &n));
        EXPECT_EQ(c.tag, n.tag);
        // Has to stop the test when the list is empty, as got.back() below needs an element.
        ASSERT_GE(n.num_feat, 1);
        std::vector<std::string> got = types(n);
        // The link feature is listed last even with links off; the switch affects only the mark.
        EXPECT_EQ(c.body == linked ? "LINKED_BODY" : "MIRROR", got.back());
        std::free(n.feat_tags);
    }
}

TEST_F(NxBodyFeatures, WhatIsNoBodyLeavesTheNodeUnset)
{
    UF_CURVE_line_t l = {{0, 0, 0}, {1, 0, 0}};
    tag_t line = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    // Two kinds of wrong input: a live object that is a curve, and a tag value meant to name no
    // object.
    for (tag_t t : {line, (tag_t)0x7ffffff0}) {
        Feature_process_list n;
        EXPECT_EQ(-1, list(t, &n));
        // The failed listing hands over no array, so nothing is freed here.
        EXPECT_EQ(nullptr, n.feat_tags);
        EXPECT_EQ(0, n.num_prim + n.num_oper + n.num_unsupported);
    }
    EXPECT_TRUE(logged("Failure to get body feature list"));
}

}  // namespace
