// The mirror set table: its records sorted by sequence number, and a
// member's set suppressing what it mirrors from the member's place on.
#include "nx_read/core/mirror_sets.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_sets.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_history_example.h"

#include <string>
#include <vector>

namespace {

// Checks the mirror set table in two steps: first the sorting of one record on hand-made tables,
// then RD_mirror_set_UG on a real feature history. The suppression tests share the global
// mirror_set_table, which SetUp fills with one record and TearDown empties. RD_mirror_set_UG looks
// up the set of the given member there, finds the member's place in the record and suppresses the
// mirrored features from that place on. Tags and sequence numbers are parallel lists, so they must
// be reordered together.
TEST(MirrorSetTable, ARecordIsSortedBySequenceNumberWithItsTags)
{
    struct Case {
        std::vector<int> seq;
        std::vector<tag_t> tags;
        std::vector<int> seq_after;
        std::vector<tag_t> tags_after;
    };
    const Case cases[] = {
        {{5, 3, 9, 1}, {50, 30, 90, 10}, {1, 3, 5, 9}, {10, 30, 50, 90}},
        {{4, 2, 2}, {40, 21, 22}, {2, 2, 4}, {21, 22, 40}},  // of equal numbers the first stays first
        {{7}, {70}, {7}, {70}},
        {{}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        std::vector<mirror_set> table(2);
        // This reference stays valid because the table is not resized after it is taken.
        mirror_set &m = table[1];
        m.num_feats = m.num_members = (int)c.seq.size();
        m.feat_seq_nos = m.member_seq_nos = c.seq;
        m.feat_tags = m.member_tags = c.tags;
        table[0] = m;
        // Records are numbered from 1, so 2 means table[1]; table[0] holds an unsorted copy to
        // show that it is left alone. For {4, 2, 2} with tags {40, 21, 22} the result is {2, 2, 4}
        // with {21, 22, 40}.
        EXPECT_EQ(0, sort_feature_id_lists(2, table));
        EXPECT_EQ(c.seq_after, m.feat_seq_nos);
        EXPECT_EQ(c.tags_after, m.feat_tags);
        EXPECT_EQ(c.seq_after, m.member_seq_nos);
        EXPECT_EQ(c.tags_after, m.member_tags);
        EXPECT_EQ(c.tags, table[0].feat_tags) << "only the record asked for is sorted";
    }
    std::vector<mirror_set> none;
    // A record number beyond an empty table is accepted and does nothing.
    EXPECT_EQ(0, sort_feature_id_lists(1, none));
}

class MirrorSetSuppression : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("h.prt").c_str(), 1, &part));
        ASSERT_EQ(0, nxb_make_history_features(&ex));
        std::vector<tag_t> pockets = {ex.pocket1, ex.pocket2};
        ASSERT_EQ(0, nx_test_create_feature_set("MIRROR_SET", 2, pockets.data(), ex.mirror_plane, &set));
        tag_t *m = nullptr;
        int n = 0;
        ASSERT_EQ(0, UF_MODL_ask_all_members_of_set(set, &m, &n));
        // The members are copied out first, as the array from NX has to be released with UF_free.
        members.assign(m, m + n);
        UF_free(m);
        // The table is global, so it is emptied to make the record pushed below its only one.
        clear_mirror_set_table();
        mirror_set rec;
        rec.set_tag = set;
        rec.num_feats = rec.num_members = 2;
        // Members and features match by index: members[0] stands for pocket1 and members[1] for
        // pocket2.
        rec.feat_tags = pockets;
        rec.feat_seq_nos = {2, 3};
        rec.member_tags = members;
        rec.member_seq_nos = {9, 10};
        mirror_set_table.push_back(rec);
    }
    void TearDown() override
    {
        clear_mirror_set_table();
        NxReadTest::TearDown();
    }
    bool suppressed(tag_t f)
    {
        int s = 0;
        EXPECT_EQ(0, UF_MODL_ask_suppress_feature(f, &s));
        return s != 0;
    }
    nxb_history_example ex;
    tag_t set = NULL_TAG;
    std::vector<tag_t> members;
};

TEST_F(MirrorSetSuppression, AMemberSuppressesTheMirroredFeaturesFromItsPlaceOn)
{
    ASSERT_EQ(2u, members.size());
    struct Case {
        int member;
        bool pocket1_off, pocket2_off;
    };
    // Member 1 has place 1, so only pocket2 goes off; member 0 has place 0 and takes both pockets.
    const Case cases[] = {{1, false, true}, {0, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.member);
        unsigned before = feature_suppressions;
        EXPECT_EQ(0, RD_mirror_set_UG(members[c.member]));
        EXPECT_EQ(c.pocket1_off, suppressed(ex.pocket1));
        EXPECT_EQ(c.pocket2_off, suppressed(ex.pocket2));
        // The counter rises by one for each call, not for each feature: member 0 suppresses two
        // pockets and still adds 1.
        EXPECT_EQ(before + 1, feature_suppressions) << "the kept suppression states are doubted";
        uf_list_p_t all = nullptr;
        UF_MODL_create_list(&all);
        // Everything is switched on again so that the next case starts from an unsuppressed
        // history; the features beside the pockets are listed in case they went off too.
        for (tag_t f : {ex.pocket1, ex.pocket2, ex.cylinder, ex.blend, set, members[0], members[1]})
            UF_MODL_put_list_item(all, f);
        ASSERT_EQ(0, UF_MODL_unsuppress_feature(all));
        UF_MODL_delete_list(&all);
    }
}

TEST_F(MirrorSetSuppression, ASetOrMemberTheTableDoesNotHoldIsAnError)
{
    // The set keeps its record but loses this member, which gives the warning; the emptied table
    // further down gives the error about the set instead.
    mirror_set_table[0].member_tags = {members[1]};
    mirror_set_table[0].num_members = 1;
    EXPECT_EQ(-1, RD_mirror_set_UG(members[0]));
    EXPECT_TRUE(
        logged("<FEAT> - Warning - feature tag (" + std::to_string((int)members[0]) + ") is not a mirror set child\n"));
    clear_mirror_set_table();
    EXPECT_EQ(-1, RD_mirror_set_UG(members[0]));
    EXPECT_TRUE(
        logged("<FEAT> - Error - MIRROR_SET tag (" + std::to_string((int)set) + ") is not in mirror set structure\n"));
    // Neither failed call may have suppressed anything on its way out.
    EXPECT_FALSE(suppressed(ex.pocket1));
    EXPECT_EQ(0, RD_mirror_set_UG(ex.block)) << "a feature of no set";
}

}  // namespace
