// Which solid bodies the feature history road rebuilds: the choice and the
// outcome kept per body for the post-processing summary, dead bodies,
// bodies that copy nothing, a WAVE-linked body recorded with its source,
// and a copy's features brought back once its parent has been read.
#include "frame/log/translator_options.h"
#include "nx_read/core/body_selection.h"
#include "nx_read/core/feature_prepass.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/parent_types.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_wave.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_links_example.h"

#include <string>
#include <vector>

namespace {

// One row of the table: the six counts are copied into a Feature_process_list node, then the two
// answers expected for that node follow.
struct choice_case {
    int num_feat, unsupported, suppressed, related, failed, partial;
    // 1 when the body's features are to be read, 0 when they are not worth reading, -1 when the
    // body is marked as not to be read or has no entry.
    int choice;   // ask_feature_processing_ug
    // 0 when all went well, -1 with a partial feature, -2 with a failed one.
    int outcome;  // set_feature_processing_result
};

TEST(BodyChoice, CountsDecideTheRoadAndTheOutcome)
{
    // The choice rests on what remains after unsupported and suppressed features are taken off: 5
    // - 2 - 3 = 0 gives 0, 5 - 1 - 3 = 1 gives 1. A related unsupported feature overrides that, so
    // the third row answers 0 with five features left, and a negative unsupported count answers -1
    // whatever the rest.
    const choice_case cases[] = {
        {5, 2, 3, 0, 0, 0, 0, 0},     // nothing left to read
        {5, 1, 3, 0, 0, 1, 1, -1},    // one left; a partial feature
        {5, 0, 0, 1, 1, 0, 0, -2},    // an unsupported feature others use
        {5, -1, 0, 0, 1, 1, -1, -2},  // not to be read; failed wins over partial
        {1, 0, 0, 0, 0, 0, 1, 0},
    };
    for (const choice_case &c : cases) {
        // The entry under test comes second, so the functions have to walk next from the head to
        // find it.
        Feature_process_list other, node;
        other.tag = 77;
        other.next = &node;
        // The lookups below ask for 42 and must still find this node, so the sign is ignored in
        // matching.
        node.tag = -42;  // negated: a body with a link feature
        node.num_feat = c.num_feat;
        node.num_unsupported = c.unsupported;
        node.num_suppressed = c.suppressed;
        node.num_unsupported_related = c.related;
        node.num_failed = c.failed;
        node.num_partial = c.partial;
        // The counts packed into one number tell which row failed: the first gives 5230, the
        // fourth, with its -1, gives 4900.
        SCOPED_TRACE(c.num_feat * 1000 + c.unsupported * 100 + c.suppressed * 10 + c.related);
        EXPECT_EQ(c.choice, ask_feature_processing_ug(42, &other));
        // 99 is no outcome of the function, so a status left unwritten shows up.
        int status = 99;
        set_feature_processing_result(42, &status, &other);
        EXPECT_EQ(c.outcome, status);
        EXPECT_EQ(c.outcome, node.feat_status);
        // The failure mark replaces the outcome just stored, and the head entry for body 77 must
        // stay untouched.
        mark_feature_processing_failed(42, &other);
        EXPECT_EQ(-99, node.feat_status);
        EXPECT_EQ(0, other.feat_status);
    }
    Feature_process_list lone;
    lone.tag = 5;
    EXPECT_EQ(-1, ask_feature_processing_ug(6, &lone)) << "not in the list";
    int status = 99;
    set_feature_processing_result(6, &status, &lone);
    EXPECT_EQ(99, status) << "a body without entry changes nothing";
}

// Fixture for tests that run the checks on real parts. The recorded bodies sit in global lists,
// which are therefore emptied both before and after each test.
class BodySelection : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        translator_options.smart_solids = 1;
        qxl_debug_set = true;
        clear_body_selection_lists();
        set_parent_role_classifier(get_feat_parent_type);
    }
    void TearDown() override
    {
        clear_body_selection_lists();
        qxl_debug_set = false;
        NxReadTest::TearDown();
    }
    // Walks the part's objects of the solid type. The cycle starts from NULL_TAG, continues from
    // the tag it last gave, and ends when it gives NULL_TAG again.
    static std::vector<tag_t> bodies_of(tag_t part)
    {
        std::vector<tag_t> out;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &t) == 0 && t != NULL_TAG)
            out.push_back(t);
        return out;
    }
    // Pairs each feature of the body with its type name; empty when the features cannot be asked.
    static std::vector<std::pair<tag_t, std::string>> features_of(tag_t body)
    {
        std::vector<std::pair<tag_t, std::string>> out;
        uf_list_p_t list = nullptr;
        if (UF_MODL_ask_body_feats(body, &list) != 0)
            return out;
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        for (int i = 0; i < n; i++) {
            tag_t f = NULL_TAG;
            char *type = nullptr;
            UF_MODL_ask_list_item(list, i, &f);
            UF_MODL_ask_feat_type(f, &type);
            // The name is copied before UF_free releases it, and a null name becomes an empty
            // string because std::string cannot be built from null.
            out.emplace_back(f, type != nullptr ? type : "");
            UF_free(type);
        }
        UF_MODL_delete_list(&list);
        return out;
    }
    // 1 for a suppressed feature, 0 for an active one, and -1 if the call wrote nothing.
    static int state(tag_t feature)
    {
        int s = -1;
        UF_MODL_ask_suppress_feature(feature, &s);
        return s;
    }
};

TEST_F(BodySelection, DeadBodiesAnswerMinusOne)
{
    // A made-up tag; this test builds no part that could hold it.
    const tag_t dead = (tag_t)987654;
    EXPECT_EQ(-1, check_promote_body_ug(dead, dead));
    EXPECT_EQ(-1, check_link_body_ug(NULL_TAG, dead));
    EXPECT_EQ(-1, check_extract_body_ug(dead, dead));
    EXPECT_TRUE(feature_promote_bodies.empty());
}

TEST_F(BodySelection, PlainBodiesAreLeftAlone)
{
    std::vector<tag_t> tags;
    nxb_object b;
    b.type = NXB_FEATURE;
    b.feature = "BLOCK";
    b.values = {0, 0, 0};
    b.texts = {"10", "10", "10"};
    ASSERT_EQ(0, nxb_build_part(path("p.prt"), 1, {b}, &tags, false));
    tag_t body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(tags[0], &body));
    EXPECT_EQ(0, check_promote_body_ug(body, body));
    EXPECT_EQ(0, check_extract_body_ug(body, body));
    EXPECT_EQ(0, check_link_body_ug(NULL_TAG, body));
    EXPECT_TRUE(feature_promote_bodies.empty());
    EXPECT_TRUE(feature_extract_bodies.empty());
    // The checks must also leave the feature itself unsuppressed.
    EXPECT_EQ(0, state(tags[0]));
}

TEST_F(BodySelection, LinkedBodyWaitsForItsSource)
{
    ASSERT_EQ(0, nxb_build_links_example(path("top.prt")));
    tag_t top = open_part("top.prt");
    ASSERT_NE(NULL_TAG, top);
    tag_t linked = NULL_TAG, link = NULL_TAG;
    for (tag_t body : bodies_of(top))
        for (const auto &f : features_of(body))
            if (f.second == "LINKED_BODY") {
                linked = body;
                link = f.first;
            }
    ASSERT_NE(NULL_TAG, linked) << "the example links a body";
    tag_t source = NULL_TAG;
    // The source is asked for before the check below, since that check suppresses the link.
    ASSERT_EQ(0, UF_WAVE_ask_link_source(link, true, &source));

    EXPECT_EQ(1, check_link_body_ug(NULL_TAG, linked)) << progress();
    ASSERT_EQ(1u, feature_promote_bodies.size());
    // A reference into the global vector, so it is read only before the later calls that might add
    // to it.
    const promote_body &p = feature_promote_bodies[0];
    EXPECT_EQ(linked, p.body_tag);
    EXPECT_EQ(source, p.parent_body_tag) << "recorded with its link source";
    ASSERT_EQ(1u, p.feat_tags.size());
    EXPECT_EQ(link, p.feat_tags[0]);
    EXPECT_EQ("LINKED_BODY", p.feat_types[0]);
    // The link is suppressed while its source is read: the linked body
    // stands nowhere meanwhile (a check of it answers a dead body).
    EXPECT_EQ(1, state(link));
    EXPECT_EQ(1, p.suppressed[0]);
    EXPECT_EQ(1, p.suppress_flag);
    EXPECT_NE(UF_OBJ_ALIVE, UF_OBJ_ask_status(linked));
    EXPECT_EQ(-1, check_link_body_ug(NULL_TAG, linked));
    // Once the source is read the body is back, with its tag.
    EXPECT_EQ(1, unsuppress_promoted_parent_feats(source));
    EXPECT_EQ(0, state(link));
    EXPECT_EQ(UF_OBJ_ALIVE, UF_OBJ_ask_status(linked));
    // The answer 1 says the body is a linked one, not that a node was added.
    EXPECT_EQ(1, check_link_body_ug(NULL_TAG, linked)) << "a second check adds no node";
    EXPECT_EQ(1u, feature_promote_bodies.size());
}

// A copy's features suppressed by the reader come back once the body it
// copies has been read; those suppressed before the read stay so.
TEST_F(BodySelection, CopiesGetTheirFeaturesBackAfterTheirParent)
{
    std::vector<tag_t> tags;
    nxb_object block, blend;
    block.type = blend.type = NXB_FEATURE;
    block.feature = "BLOCK";
    block.values = {0, 0, 0};
    block.texts = {"40", "30", "20"};
    blend.feature = "BLEND";  // radius 2 mm on the top edge along x at y = 0
    // The block spans 40 x 30 x 20 from the origin, so this is the middle of that edge: x = 20 of
    // 40, y = 0, z = 20.
    blend.values = {20, 0, 20};
    blend.texts = {"2"};
    blend.members = {0};
    ASSERT_EQ(0, nxb_build_part(path("c.prt"), 1, {block, blend}, &tags, false));
    tag_t body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(tags[0], &body));
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    // Only the blend is really suppressed; the block stays active.
    UF_MODL_put_list_item(list, tags[1]);
    ASSERT_EQ(0, UF_MODL_suppress_feature(list));
    UF_MODL_delete_list(&list);
    // No such body exists here: the node is found by comparing this tag with its parent_body_tag.
    const tag_t parent = (tag_t)4242;
    promote_body p;
    p.body_tag = body;
    p.parent_body_tag = parent;
    p.suppress_flag = 1;
    p.feat_tags = {tags[0], tags[1]};
    p.feat_types = {"BLOCK", "BLEND"};
    // 2 marks a feature suppressed before the read, 1 one the reader suppressed. Only the features
    // marked 1 may be brought back, here the blend.
    p.suppressed = {2, 1};
    feature_promote_bodies.push_back(p);
    EXPECT_EQ(0, unsuppress_promoted_parent_feats(body)) << "only the parent's read brings them back";
    EXPECT_EQ(1, state(tags[1]));
    EXPECT_EQ(1, unsuppress_promoted_parent_feats(parent));
    // push_back stored a copy, so the changes show in the list's node and not in the local p.
    const promote_body &q = feature_promote_bodies[0];
    EXPECT_EQ(0, q.suppress_flag);
    EXPECT_EQ(0, q.suppressed[1]);
    EXPECT_EQ(2, q.suppressed[0]) << "marks of features suppressed before the read stay";
    EXPECT_EQ(0, state(tags[1]));
    // The first call cleared suppress_flag, so the node no longer counts as waiting for its
    // parent.
    EXPECT_EQ(0, unsuppress_promoted_parent_feats(parent)) << "once only";
}

}  // namespace
