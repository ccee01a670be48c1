// The reference pass: the primitive that ends up as the body, work ids
// given to the rows a boolean's bodies name, targets of primitives
// booleaned at creation, and the model rolled through a real boolean.
#include "nx_read/core/body_selection.h"
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_dispatch.h"
#include "nx_read/features/feature_references.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_history_example.h"
#include "tests/support/nx/nx_links_example.h"
#include "tests/support/nx/nx_part_builder.h"

#include <string>
#include <vector>

namespace {

feat row(int id, tag_t tag, int work_id = -1)
{
    feat r;
    r.ftype_id = id;
    r.ug_tag = tag;
    r.work_id = work_id;
    r.fname = "F(" + std::to_string((int)tag) + ")";
    r.target_ref = 0;
    r.tool_ref = 0;
    return r;
}

class FeatureReferences : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("r.prt").c_str(), 1, &part));
        clear_mirror_set_table();
        clear_body_selection_lists();
    }
    void TearDown() override
    {
        clear_mirror_set_table();
        clear_body_selection_lists();
        qxl_debug_set = false;
        NxReadTest::TearDown();
    }
    // The body's feature table as the reader pass leaves it: loaded, each
    // row's relatives and references read.
    std::vector<feat> read_table(tag_t body, int *prim_ops)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_feats(body, &list));
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        std::vector<feat> t((size_t)n);
        load_feat_table(n, t.data(), list, prim_ops);
        for (int i = 0; i < n; i++) {
            tag_t tag = t[i].ug_tag;
            double x[3], y[3], at[3];
            int code = 0;
            get_feature_info(&tag, i, t.data(), i + 1, x, y, at, &code);
        }
        UF_MODL_delete_list(&list);
        return t;
    }
};

TEST_F(FeatureReferences, TheBodysFinalPrimitiveIsFound)
{
    // One primitive and operations: it, every work id 0.
    std::vector<feat> one = {row(FEAT_PRIM, 1), row(FEAT_OPER, 2), row(FEAT_OPER, 3)};
    EXPECT_EQ(0, get_target_id(one.data(), 3, 0));
    for (const feat &r : one)
        EXPECT_EQ(0, r.work_id);
    // Two primitives joined by a boolean: the one the boolean is no child of.
    std::vector<feat> two = {row(FEAT_PRIM, 1), row(FEAT_PRIM, 2), row(FEAT_BOOL, 3)};
    two[1].child_tags = {3};
    two[2].parent_tags = {1, 2};
    EXPECT_EQ(0, get_target_id(two.data(), 3, 0));
    // Two primitives, neither under a boolean, no booleans at creation.
    std::vector<feat> none = {row(FEAT_PRIM, 1), row(FEAT_PRIM, 2)};
    EXPECT_EQ(-1, get_target_id(none.data(), 2, 0));
}

TEST_F(FeatureReferences, AWorkIdGoesToTheOneRowItCanBelongTo)
{
    std::vector<feat> t = {row(FEAT_PRIM, 1, 500), row(FEAT_PRIM, 2, 0), row(FEAT_BOOL, 3)};
    EXPECT_EQ(1, assign_ref_work_id(600, t.data(), 2, 1));
    EXPECT_EQ(600, t[1].work_id);
    // Two rows without work id: the boolean's tool list decides.
    t = {row(FEAT_PRIM, 1, 0), row(FEAT_PRIM, 2, 0), row(FEAT_BOOL, 3)};
    t[2].tool_ref_feats = {2};
    EXPECT_EQ(1, assign_ref_work_id(600, t.data(), 2, 1));
    EXPECT_EQ(0, t[0].work_id);
    t = {row(FEAT_PRIM, 1, 0), row(FEAT_PRIM, 2, 0), row(FEAT_BOOL, 3)};
    EXPECT_EQ(-1, assign_ref_work_id(600, t.data(), 2, 1)) << "nothing tells them apart";
}

TEST_F(FeatureReferences, PrimitivesLeftWithoutWorkIdTakeTheToolBodyThatNamesThem)
{
    std::vector<feat> t = {row(FEAT_PRIM, 1, 500), row(FEAT_PRIM, 2, 0), row(FEAT_BOOL, 3)};
    t[2].tool_ref = 700;
    t[2].parent_tags = {1, 2};
    int left = 1;
    EXPECT_EQ(0, process_unset_work_ids(t.data(), 3, &left));
    EXPECT_EQ(700, t[1].work_id);
    EXPECT_EQ(0, left);
}

// A 40 x 30 x 20 mm block less a cylinder made as a body of its own: the
// model rolled back to the subtraction, the tool body holds the one
// cylinder row, which takes the tool body's tag as its work id; the block
// takes the target body's.
TEST_F(FeatureReferences, AToolBodyOfOnePrimitiveGivesThatRowItsTag)
{
    std::vector<nxb_object> rows = {nxb_feature_row("BLOCK", {0, 0, 0}, {"40", "30", "20"}),
                                    nxb_feature_row("CYLINDER", {20, 15, -1, 0, 0, 1}, {"10", "22"}),
                                    nxb_feature_row("SUBTRACT", {}, {}, {0, 1})};
    std::vector<tag_t> tags;
    ASSERT_EQ(0, nxb_build_part(path("tool.prt"), 1, rows, &tags, false));
    tag_t body = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_feat_body(tags.back(), &body));
    int prim_ops = 0;
    std::vector<feat> t = read_table(body, &prim_ops);
    const int n = (int)t.size();
    ASSERT_EQ(3, n);
    ASSERT_EQ(FEAT_PRIM, t[1].ftype_id);
    ASSERT_EQ(FEAT_BOOL, t[2].ftype_id);
    ASSERT_GT(t[2].tool_ref, 0) << "the subtraction names the cylinder's body as its tool";
    ASSERT_NE((int)body, t[2].tool_ref);
    EXPECT_EQ(0, process_feature_references(body, -1, t.data(), n, prim_ops)) << progress();
    EXPECT_EQ(t[2].tool_ref, t[1].work_id) << "the tool body's one primitive";
    EXPECT_EQ(t[2].target_ref, t[0].work_id) << "the block, the subtraction's target body";
    EXPECT_EQ(std::vector<int>{(int)t[1].ug_tag}, t[2].tool_ref_feats);
    for (const feat &r : t) {
        int s = 0;
        EXPECT_EQ(0, UF_MODL_ask_suppress_feature(r.ug_tag, &s));
        EXPECT_EQ(0, s) << r.fname << ": every feature is back";
    }
}

TEST_F(FeatureReferences, APrimitiveBooleanedAtCreationActsOnTheOnePrimitiveBeforeIt)
{
    std::vector<feat> t = {row(FEAT_PRIM, 1), row(FEAT_OPER, 2), row(FEAT_PRIMBOOL, 3)};
    EXPECT_EQ(0, check_for_previous_prim_target(t.data(), 2, 3));
    // Two earlier primitives without children, the row without children:
    // nothing decides.
    t = {row(FEAT_PRIM, 1), row(FEAT_PRIM, 2), row(FEAT_PRIMBOOL, 3)};
    EXPECT_EQ(-1, check_for_previous_prim_target(t.data(), 2, 3));
    // One of them has a child: the other, childless like the row, acts.
    t[1].child_tags = {9};
    t[1].num_childs = 1;
    EXPECT_EQ(0, check_for_previous_prim_target(t.data(), 2, 3));
}

TEST_F(FeatureReferences, RollingTheModelThroughTheHistoryLeavesEveryFeatureBack)
{
    // Body A of the history example: every feature goes in one call, the
    // block that made the body too (the body stands nowhere meanwhile),
    // and each comes back in turn.
    nxb_history_example ex;
    ASSERT_EQ(0, nxb_make_history_features(&ex));
    int prim_ops = 0;
    std::vector<feat> t = read_table(ex.body_a, &prim_ops);
    const int n = (int)t.size();
    ASSERT_EQ(5, n);
    t[3].ftype_id = FEAT_PRIMBOOL;  // the signed cylinder, as the creation booleans mark it
    t[3].target_ref = 0;
    EXPECT_EQ(0, get_reference_body_lists(t.data(), n, 0));
    EXPECT_FALSE(logged("<FEAT> - ERROR - suppressing features in 'get_reference_body_lists'\n")) << progress();
    EXPECT_FALSE(logged("Failure to suppress feature list")) << progress();
    for (const feat &r : t) {
        int s = 0;
        EXPECT_EQ(0, UF_MODL_ask_suppress_feature(r.ug_tag, &s));
        EXPECT_EQ(0, s) << r.fname << ": every feature is back";
        EXPECT_EQ(0, r.suppressed) << r.fname;
    }
    EXPECT_EQ(-(int)ex.block, t[3].target_ref) << "the cylinder acts on the one primitive before it";
}

TEST_F(FeatureReferences, RollingAPatternedBodyBringsEachInstanceBackWithItsSet)
{
    // Body B of the history example: the block, the hole's first instance
    // in the hole's place, the circular set and its other instances. The
    // set's row stands for the hole, so the set itself is never listed: the
    // first instance must bring it back, or every later instance is refused.
    nxb_history_example ex;
    ASSERT_EQ(0, nxb_make_history_features(&ex));
    uf_list_p_t list = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_feats(ex.body_b, &list));
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    ASSERT_GE(n, 4);
    std::vector<feat> t((size_t)n);
    int prim_ops = 0;
    load_feat_table(n, t.data(), list, &prim_ops);
    tag_t first = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_list_item(list, 1, &first));
    for (int i = 0; i < n; i++) {
        tag_t tag = t[i].ug_tag;
        double x[3], y[3], at[3];
        int code = 0;
        get_feature_info(&tag, i, t.data(), i + 1, x, y, at, &code);
    }
    UF_MODL_delete_list(&list);
    // As the pattern readers leave them: the hole's row names its first
    // instance, the set's row the hole.
    ASSERT_EQ(ex.hole, t[1].ug_tag);
    ASSERT_EQ(ex.iset, t[2].ug_tag);
    t[1].tool_ref = (int)first;
    t[2].tool_ref = (int)ex.hole;
    EXPECT_EQ(0, get_reference_body_lists(t.data(), n, 0)) << progress();
    EXPECT_FALSE(logged("Failure to UNsuppress feature list")) << progress();
    EXPECT_FALSE(logged("<FEAT> - ERROR - unsuppressing Features to feat")) << progress();
    ASSERT_EQ(0, UF_MODL_ask_body_feats(ex.body_b, &list));
    for (int i = 0; i < n; i++) {
        tag_t f = NULL_TAG;
        int s = -1;
        ASSERT_EQ(0, UF_MODL_ask_list_item(list, i, &f));
        EXPECT_EQ(0, UF_MODL_ask_suppress_feature(f, &s));
        EXPECT_EQ(0, s) << t[i].fname << ": every feature is back";
    }
    UF_MODL_delete_list(&list);
}

TEST_F(FeatureReferences, APrimitiveBooleanedAtCreationWithoutAClearTargetTakesTheLastPrimitive)
{
    // Two primitives before the cylinder and nothing to tell them apart:
    // the last one is taken, and the user is told.
    nxb_history_example ex;
    ASSERT_EQ(0, nxb_make_history_features(&ex));
    std::vector<tag_t> tags = {ex.block, ex.pocket1, ex.pocket2, ex.cylinder, ex.blend};
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    for (tag_t f : tags)
        UF_MODL_put_list_item(list, f);
    std::vector<feat> t(tags.size());
    int prim_ops = 0;
    load_feat_table((int)t.size(), t.data(), list, &prim_ops);
    for (int i = 0; i < (int)t.size(); i++) {
        tag_t tag = t[i].ug_tag;
        double x[3], y[3], at[3];
        int code = 0;
        get_feature_info(&tag, i, t.data(), i + 1, x, y, at, &code);
    }
    UF_MODL_delete_list(&list);
    t[1].ftype_id = FEAT_PRIM;
    t[3].ftype_id = FEAT_PRIMBOOL;
    t[3].target_ref = 0;
    EXPECT_EQ(-1, check_for_previous_prim_target(t.data(), 3, (int)t.size()));
    get_reference_body_lists(t.data(), (int)t.size(), 0);
    EXPECT_EQ(-(int)ex.pocket1, t[3].target_ref);
    EXPECT_TRUE(
        logged("<FEAT> -   Primitive '" + t[3].fname + "' target_ref = 0, assuming target '" + t[1].fname + "'\n"));
}

// A link record as the link features leave it: the link feature and the
// parent's features it copied.
extract_body link_record(tag_t link, std::vector<tag_t> copied)
{
    extract_body x;
    x.extract_tag = link;
    x.extract_name = "EXTRACT_BODY(" + std::to_string((int)link) + ")";
    x.feat_tags = std::move(copied);
    x.feat_names.assign(x.feat_tags.size(), "F");
    return x;
}

TEST_F(FeatureReferences, AnOperationOnALinkCopyTakesTheLinkFeatureAsItsTarget)
{
    // Two records: link 50 copied 11 and 12, link 60 copied 21, 22 and 12.
    struct Case {
        const char *what;
        std::vector<tag_t> parents;
        std::vector<tag_t> earlier;  // tags of the rows before the operation
        int result;
        int target_ref;
    } cases[] = {
        {"first parent in the second record", {22, 11}, {60}, 1, -60},
        {"parents in order: the first one found decides", {99, 21, 11}, {50, 60}, 1, -60},
        {"a parent in both records: the first record", {12}, {50, 60}, 1, -50},
        {"no parent in any record", {98, 99}, {50, 60}, 0, 0},
        {"no parents", {}, {50, 60}, 0, 0},
        {"the link feature is no earlier row", {21}, {50}, 0, 0},
    };
    feature_extract_bodies = {link_record(50, {11, 12}), link_record(60, {21, 22, 12})};
    for (const Case &c : cases) {
        std::vector<feat> t;
        for (tag_t e : c.earlier)
            t.push_back(row(FEAT_PRIM, e, 0));
        t.push_back(row(FEAT_OPER, 70, 0));
        t.back().parent_tags = c.parents;
        t.back().num_parents = (int)c.parents.size();
        const int at = (int)t.size() - 1;
        EXPECT_EQ(c.result, locate_extract_body_target(t.data(), at)) << c.what;
        EXPECT_EQ(c.target_ref, t[at].target_ref) << c.what;
        for (int j = 0; j < at; j++)
            EXPECT_EQ(0, t[j].target_ref) << c.what;
    }
}

// The copy of a block less a cylinder (an EXTRACT_BODY body) blended on
// one edge: the blend's parent is the link feature, which the reader pass
// replaces by the parent's feature the link was made after; nothing else
// gives the blend's target, so the link record does.
TEST_F(FeatureReferences, TheReferencePassFindsAnOperationsTargetThroughTheLinkRecords)
{
    ASSERT_EQ(0, nxb_build_extract_example(path("x.prt")));
    tag_t part = open_part("x.prt");
    ASSERT_NE(NULL_TAG, part);
    // The copy: the body whose first feature is the link.
    tag_t link = NULL_TAG, copy = NULL_TAG;
    std::vector<tag_t> parent_feats;
    tag_t body = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body) == 0 && body != NULL_TAG) {
        uf_list_p_t list = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_feats(body, &list));
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        std::vector<tag_t> f((size_t)n);
        for (int i = 0; i < n; i++)
            UF_MODL_ask_list_item(list, i, &f[(size_t)i]);
        UF_MODL_delete_list(&list);
        char *type = nullptr;
        ASSERT_GT(n, 0);
        ASSERT_EQ(0, UF_MODL_ask_feat_type(f[0], &type));
        if (std::string(type) == "EXTRACT_BODY") {
            link = f[0];
            copy = body;
        } else {
            parent_feats = f;
        }
        UF_free(type);
    }
    ASSERT_NE(NULL_TAG, link);
    ASSERT_EQ(5u, parent_feats.size()) << "block, cylinder, subtraction, then the second hole";
    tag_t blend = NULL_TAG;
    ASSERT_EQ(0, nxb_add_local_feature(nxb_feature_row("BLEND", {40, 0, 10}, {"2"}, {0}), {link}, &blend));
    int prim_ops = 0;
    std::vector<feat> t = read_table(copy, &prim_ops);
    ASSERT_EQ(2u, t.size());
    ASSERT_EQ(FEAT_PRIM, t[0].ftype_id);
    ASSERT_EQ(FEAT_OPER, t[1].ftype_id);
    // As the reader pass leaves it in NX, where the link's parent is the
    // feature it was made after: that feature stands for the link (the
    // stand-in's link names the source body itself, no feature).
    ASSERT_EQ(std::vector<tag_t>{link}, t[1].parent_tags);
    t[1].parent_tags[0] = parent_feats[2];
    // The stand-in's blend names the body's feature as its "Target Body";
    // a feature that names none (the parent's second hole cylinder) stands
    // in the row's place, so that only the parents can tell.
    t[1].ug_tag = parent_feats[3];
    qxl_debug_set = true;
    // No record: the target stays unknown.
    std::vector<feat> bare = t;
    EXPECT_EQ(0, process_feature_references(copy, -1, bare.data(), 2, prim_ops)) << progress();
    EXPECT_EQ(0, bare[1].target_ref);
    EXPECT_FALSE(logged("EXTRACT_BODY target")) << "an empty list is not searched";
    EXPECT_TRUE(logged("<FEAT> - Error locating target\n"));
    // The parent's first three features copied by the link.
    feature_extract_bodies = {link_record(link, {parent_feats[0], parent_feats[1], parent_feats[2]})};
    std::vector<feat> linked = t;
    EXPECT_EQ(0, process_feature_references(copy, -1, linked.data(), 2, prim_ops)) << progress();
    EXPECT_EQ(-(int)link, linked[1].target_ref);
    EXPECT_TRUE(logged("<FEAT> - Success - locating EXTRACT_BODY target\n")) << progress();
    EXPECT_TRUE(logged("<FEAT> - final num_unprocessed_feats = 0\n")) << progress();
    // A record that copied none of the blend's parents: the error line.
    feature_extract_bodies = {link_record(link, {parent_feats[0]})};
    std::vector<feat> other = t;
    EXPECT_EQ(0, process_feature_references(copy, -1, other.data(), 2, prim_ops));
    EXPECT_EQ(0, other[1].target_ref);
    EXPECT_TRUE(logged("<FEAT> - Error locating EXTRACT_BODY target\n")) << progress();
}

}  // namespace
