// Bringing a body's history forward: earlier rows, parents in other
// bodies, mirror sets; the states the table keeps instead of asking NX for
// every earlier row before every feature; the mirror set table's records.
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_rollback.h"
#include "nx_read/features/feature_table.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_sets.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_history_example.h"

#include <string>
#include <vector>

namespace {

// Runs the rollback functions against a new part holding the example features in ex, then checks
// the result by asking NX for each feature's state and by reading the log. The tests suppress
// features first, so that there is history to bring forward. The mirror set table and the debug
// settings are globals that outlive a test, so both ends of the fixture put them back to a known
// state.
class FeatureRollback : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("h.prt").c_str(), 1, &part));
        ASSERT_EQ(0, nxb_make_history_features(&ex));
        clear_mirror_set_table();
        qxl_debug_set = true;
    }
    void TearDown() override
    {
        qxl_debug_set = false;
        qxl_debug_value.clear();
        clear_mirror_set_table();
        NxReadTest::TearDown();
    }
    // Hands the status back unchecked, because one test needs NX to refuse the unsuppression.
    // Suppression goes through suppress_feature_list, while unsuppression calls NX directly.
    int set_state(const std::vector<tag_t> &features, bool off)
    {
        uf_list_p_t list = nullptr;
        UF_MODL_create_list(&list);
        for (tag_t f : features)
            UF_MODL_put_list_item(list, f);
        int status = off ? suppress_feature_list(list) : UF_MODL_unsuppress_feature(list);
        UF_MODL_delete_list(&list);
        return status;
    }
    bool suppressed(tag_t f)
    {
        int s = 0;
        EXPECT_EQ(0, UF_MODL_ask_suppress_feature(f, &s));
        return s != 0;
    }
    std::vector<tag_t> members(tag_t set)
    {
        tag_t *m = nullptr;
        int n = 0;
        EXPECT_EQ(0, UF_MODL_ask_all_members_of_set(set, &m, &n));
        // Copied before the NX array is freed, so the caller gets a vector it owns and has nothing
        // to release.
        std::vector<tag_t> out(m, m + n);
        UF_free(m);
        return out;
    }
    // The rows of the features, loaded as the reader pass loads them.
    std::vector<feat> rows(const std::vector<tag_t> &features)
    {
        // The order of the list becomes the order of the rows, and the tests rely on it when they
        // treat a row index as a place in the history.
        uf_list_p_t list = nullptr;
        UF_MODL_create_list(&list);
        for (tag_t f : features)
            UF_MODL_put_list_item(list, f);
        std::vector<feat> t(features.size());
        int prim_ops = 0;
        load_feat_table((int)t.size(), t.data(), list, &prim_ops);
        UF_MODL_delete_list(&list);
        return t;
    }
    nxb_history_example ex;
};

TEST_F(FeatureRollback, AFeatureHeldByAParentInAnotherBodyIsRetriedOnceThatBodyIsBack)
{
    // The pocket of body C is made on body A's blend as well: suppressing
    // the blend suppresses it, and it cannot come back while the blend is
    // suppressed.
    ASSERT_EQ(0, set_state({ex.pocket_c}, false));
    ASSERT_EQ(0, nx_test_add_feature_parent(ex.pocket_c, ex.blend));
    ASSERT_EQ(0, set_state({ex.blend}, true));
    ASSERT_TRUE(suppressed(ex.pocket_c));
    // The direct attempt has to fail here. It shows that the success below comes from bringing
    // back the blend first, not from merely trying the pocket again.
    ASSERT_NE(0, set_state({ex.pocket_c}, false));

    // The parents are mixed on purpose: block_c is active in the pocket's own body, and the
    // suppressed blend belongs to body A.
    std::vector<tag_t> parents = {ex.block_c, ex.blend};
    EXPECT_EQ(0, unsuppress_suppressed_relatives(ex.pocket_c, 2, parents.data()));
    EXPECT_FALSE(suppressed(ex.pocket_c));
    EXPECT_FALSE(suppressed(ex.blend));
    EXPECT_TRUE(logged("<FEAT> - checking feature status in other body\n"));
    EXPECT_TRUE(logged("<FEAT> - feature tag " + std::to_string((int)ex.pocket_c) + " successfully unsuppressed\n"));
}

TEST_F(FeatureRollback, AFeatureWhoseParentsAreAllActiveStaysSuppressed)
{
    ASSERT_TRUE(suppressed(ex.pocket_c));
    std::vector<tag_t> parents = {ex.block_c};
    // With block_c active there is no suppressed parent to bring back, so the result is 1 and the
    // pocket is left alone. Unsuppressing it directly would work, as the test above does in its
    // first step.
    EXPECT_EQ(1, unsuppress_suppressed_relatives(ex.pocket_c, 1, parents.data()));
    EXPECT_TRUE(suppressed(ex.pocket_c));
    EXPECT_FALSE(suppressed(ex.block_c));
}

TEST_F(FeatureRollback, EarlierRowsAndTheRowComeBackBeforeItIsRead)
{
    qxl_debug_value = "2";
    std::vector<feat> t = rows({ex.block, ex.pocket1, ex.pocket2, ex.cylinder, ex.blend});
    ASSERT_EQ(0, set_state({ex.pocket1}, true));  // and every later feature of body A
    // The passes build on each other, since nothing is suppressed again between them. Row 0 stays
    // active throughout; the pass for row 2 starts with rows 0 and 1 active and must end with rows
    // 0 to 2 active and rows 3 and 4 still suppressed.
    for (int row = 1; row < 5; row++) {
        SCOPED_TRACE(row);
        uf_list_p_t list = nullptr;
        UF_MODL_create_list(&list);
        UF_MODL_put_list_item(list, t[row].ug_tag);
        unsuppress_previous_feats(t.data(), row, list);
        // The flag kept in the row has to follow the state in NX, which the loop below checks
        // separately.
        EXPECT_EQ(0, t[row].suppressed);
        for (int i = 0; i <= row; i++)
            EXPECT_FALSE(suppressed(t[i].ug_tag)) << i;
        // Later rows must not come back early, or the body would no longer stand as it was just
        // after this row.
        for (int i = row + 1; i < 5; i++)
            EXPECT_TRUE(suppressed(t[i].ug_tag)) << i;
    }
    // The blend is row 4, so this line can only come from the last pass.
    EXPECT_TRUE(
        logged("<FEAT> -  Unsuppressing previously suppressed feature (" + std::to_string((int)ex.blend) + ")\n"));
    EXPECT_TRUE(logged("<FEAT> - feat 0 '" + t[0].fname + "' is unsuppressed (after)\n"));
}

TEST_F(FeatureRollback, KeptStatesSpareTheEnquiriesUntilSomethingIsSuppressed)
{
    std::vector<feat> t = rows({ex.block, ex.pocket1, ex.pocket2, ex.cylinder, ex.blend});
    // The call count is a running total, so the difference across one call gives the NX enquiries
    // that this call cost.
    auto calls_for = [&](int row) {
        unsigned long long before = nx_test_call_count();
        unsuppress_previous_feats(t.data(), row, nullptr);
        return nx_test_call_count() - before;
    };
    calls_for(4);  // every earlier row asked once
    // Row 4 has four earlier rows and row 1 has one. Equal counts therefore mean that the cost no
    // longer grows with the number of earlier rows.
    unsigned long long again = calls_for(4), first_row = calls_for(1);
    EXPECT_EQ(first_row, again) << "earlier rows found unsuppressed are not asked again";

    // A suppression makes every kept state doubtful: the rows suppressed
    // since come back.
    ASSERT_EQ(0, set_state({ex.pocket2}, true));
    EXPECT_GT(calls_for(4), again);
    EXPECT_FALSE(suppressed(ex.pocket2));
    EXPECT_FALSE(suppressed(ex.cylinder));
    EXPECT_FALSE(suppressed(ex.blend));
}

TEST_F(FeatureRollback, AMirroredFeatureLeftSuppressedBringsBackItsSetAndWhatItMirrorsUpToIt)
{
    // A second set mirrors both pockets of body A.
    tag_t set = NULL_TAG;
    std::vector<tag_t> pockets = {ex.pocket1, ex.pocket2};
    ASSERT_EQ(0, nx_test_create_feature_set("MIRROR_SET", 2, pockets.data(), ex.mirror_plane, &set));
    ASSERT_EQ(0, add_mirror_set(set));
    std::vector<tag_t> m = members(set);
    ASSERT_EQ(2u, m.size());
    // The order inside the record matters as well: member 0 mirrors pocket1 and member 1 mirrors
    // pocket2, and the cases below depend on that pairing.
    const mirror_set *rec = find_mirror_set(set);
    ASSERT_NE(nullptr, rec);
    ASSERT_EQ(m, rec->member_tags);
    ASSERT_EQ(pockets, rec->feat_tags);

    struct Case {
        int member;
        bool pocket2_back, set_back;
    };
    // Member 0 needs pocket1 alone, so pocket2 stays suppressed and holds the set back with it.
    // Member 1 needs both pockets, and once both are active the set returns too.
    const Case cases[] = {{0, false, false}, {1, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.member);
        // Suppressing pocket1 takes the later pocket, the set and its members along, which the
        // next two checks confirm before the call under test.
        ASSERT_EQ(0, set_state({ex.pocket1}, true));
        ASSERT_TRUE(suppressed(set));
        ASSERT_TRUE(suppressed(m[c.member]));
        unsuppress_mirror_set_parents(m[c.member]);
        EXPECT_FALSE(suppressed(ex.pocket1));
        EXPECT_EQ(!c.pocket2_back, suppressed(ex.pocket2));
        EXPECT_EQ(!c.set_back, suppressed(set));
        // Everything is made active again so that the second case starts from the same state as
        // the first. Pocket1 is not in the list because both cases have already brought it back.
        ASSERT_EQ(0, set_state({ex.pocket2, ex.cylinder, ex.blend, set, m[0], m[1]}, false));
    }
}

TEST_F(FeatureRollback, AMirrorSetMetUnderSeveralFeaturesIsRecordedOnce)
{
    EXPECT_EQ(0, add_mirror_set(ex.mirror_set));
    EXPECT_EQ(0, add_mirror_set(ex.mirror_set));
    EXPECT_EQ(0, add_mirror_set(ex.hole)) << "no set: nothing recorded";
    // Three calls leave one record: the second repeats the same set and the third is given the
    // hole, which is no set. All three still return 0.
    ASSERT_EQ(1u, mirror_set_table.size());
    const mirror_set &r = mirror_set_table[0];
    EXPECT_EQ(ex.mirror_set, r.set_tag);
    EXPECT_EQ(1, r.num_feats);
    EXPECT_EQ(std::vector<tag_t>{ex.hole}, r.feat_tags);
    EXPECT_EQ(1, r.num_members);
    EXPECT_EQ(1u, r.member_seq_nos.size());
    std::string text = progress();
    size_t first = text.find("<FEAT> - Adding MIRROR_SET");
    ASSERT_NE(std::string::npos, first);
    // The search starts one character past the first match, so finding nothing means the message
    // was written exactly once.
    EXPECT_EQ(std::string::npos, text.find("<FEAT> - Adding MIRROR_SET", first + 1));
}

TEST_F(FeatureRollback, ParentsAreUnsuppressedTogether)
{
    ASSERT_EQ(0, set_state({ex.pocket1}, true));
    // The block is active already, and its presence among the suppressed pockets must not make the
    // call fail.
    std::vector<tag_t> parents = {ex.block, ex.pocket1, ex.pocket2};
    EXPECT_EQ(0, unsuppress_parent_feats(ex.cylinder, 3, parents.data()));
    EXPECT_FALSE(suppressed(ex.pocket1));
    EXPECT_FALSE(suppressed(ex.pocket2));
    // The cylinder is the feature whose parents are wanted. It stays suppressed itself, since this
    // call restores parents only.
    EXPECT_TRUE(suppressed(ex.cylinder));
    EXPECT_TRUE(logged("<FEAT> - parent tag(s) successfully unsuppressed\n"));
}

}  // namespace
