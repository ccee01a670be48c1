// Instance sets as instance primitives: the pattern's counts, values and
// texts as NX gives them (counts truncated), the placement in the feature
// information, and the set's master noted in the row.
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_table.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_iset.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_history_example.h"

#include <string>
#include <vector>

namespace {

// Runs the instance set readers on sets of the example history part and compares the stored
// primitive with the known values and with what NX answers for the same set. SetUp starts NX and
// makes the part with its features; read() lays out a one-row feature table, fills in the reader's
// arguments and hands back the primitive, and the tests then look at it, at the row and at the
// store. Within a test store_ and next_ carry on from read to read, so ids go on growing, while
// the row table starts anew.
class IsetReaders : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        reset_feature_parameter_cache();
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("i.prt").c_str(), 1, &part));
        ASSERT_EQ(0, nxb_make_history_features(&ex));
    }
    void TearDown() override
    {
        reset_feature_parameter_cache();
        NxReadTest::TearDown();
    }
    // Takes next_ before the call, so that if the reader moves it on by exactly one, the entry at
    // the old value is the new primitive. Otherwise null comes back, and callers must test for it.
    // The result points into the store's entry and is no copy.
    const pinst *read(int (*reader)(feat_reader_args *), tag_t set)
    {
        rows.assign(1, feat());
        init_feat_table(rows.data(), 1);
        rows[0].ug_tag = set;
        feat_reader_args a;
        a.tag = set;
        a.feats = rows.data();
        a.count = 1;
        a.store = &store_;
        a.next_gco_id = &next_;
        // The placement goes in through the arguments; the linear test expects these same numbers
        // in the primitive's information.
        UF_MODL_ask_feat_location(set, a.location);
        UF_MODL_ask_feat_direction(set, a.xdir, a.ydir);
        const int id = next_;
        EXPECT_EQ(0, reader(&a));
        if (next_ != id + 1)
            return nullptr;
        const gco_data &e = store_.gco_data[id];
        EXPECT_EQ(PRIMSOL, e.header->entity_type);
        EXPECT_EQ((int32_t)set, e.he_id);
        const psol *p = static_cast<const psol *>(e.entity);
        // The cast of prim to pinst below rests on this type number.
        EXPECT_EQ(28, p->psol_type);
        return static_cast<const pinst *>(p->prim);
    }
    // The number formula as NX words it, copied into a string before the three texts NX handed out
    // are freed.
    std::string number_text(tag_t set)
    {
        char *r = nullptr, *n = nullptr, *t = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_circular_iset_parms(set, 1, &r, &n, &t));
        std::string s = n != nullptr ? n : "";
        UF_free(r);
        UF_free(n);
        UF_free(t);
        return s;
    }
    nxb_history_example ex;
    std::vector<feat> rows;
    int next_ = 0;
};

TEST_F(IsetReaders, ACircularSetKeepsItsCountAngleAndMaster)
{
    // The example's set: 4 places 90 degrees apart; then its number made
    // 6.9, which counts 6.
    struct Case {
        const char *number;  // the formula given, null: as made
        int count;
    } cases[] = {{nullptr, 4}, {"6.9", 6}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        std::string text = number_text(ex.iset);
        if (c.number != nullptr) {
            // Keeps the left side with its '=' and puts the new value behind it: "p5=4" would
            // become "p5=6.9". The expression's name need not be known beforehand.
            text = text.substr(0, text.find('=') + 1) + c.number;
            ASSERT_EQ(0, UF_MODL_edit_exp(text.c_str()));
            // The set was already read in the first round, so its cached parameters must go before
            // the edited number can be seen.
            reset_feature_parameter_cache();
        }
        const pinst *p = read(RD_circular_iset_feature_UG, ex.iset);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(2, p->inst_type);
        // Count and text part ways here: for 6.9 the count is cut to 6, while the text below still
        // ends in 6.9.
        EXPECT_EQ(c.count, p->num_instances);
        EXPECT_EQ(text, p->num_instances_exp);
        EXPECT_DOUBLE_EQ(90.0, p->angle);  // degrees
        EXPECT_DOUBLE_EQ(0.0, p->radius);
        EXPECT_STREQ("0.0", p->radius_exp) << "NX gives no radius";
        EXPECT_STREQ("0.0", p->num_x_exp);
        EXPECT_STREQ("0.0", p->y_offset_exp);
        EXPECT_EQ((int)ex.hole, rows[0].tool_ref) << "the master of the set";
    }
}

TEST_F(IsetReaders, ALinearSetKeepsItsCountsOffsetsAndPlacement)
{
    uf_list_p_t repeated = nullptr;
    UF_MODL_create_list(&repeated);
    UF_MODL_put_list_item(repeated, ex.pocket1);
    tag_t set = NULL_TAG;
    // The values go in as formula texts: 4 places 10 mm apart along x, 2 places 20 mm apart along
    // y. The casts are there because the call takes plain char pointers.
    ASSERT_EQ(0, UF_MODL_create_linear_iset(0, const_cast<char *>("4"), const_cast<char *>("10"),
                                            const_cast<char *>("2"), const_cast<char *>("20"), repeated, &set));
    UF_MODL_delete_list(&repeated);
    const pinst *p = read(RD_linear_iset_feature_UG, set);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(1, p->inst_type);
    // A linear set leaves the single count at 0; its places are counted by direction in num_x and
    // num_y.
    EXPECT_EQ(0, p->num_instances);
    EXPECT_STREQ("", p->num_instances_exp);
    EXPECT_EQ(4, p->num_x);
    EXPECT_EQ(2, p->num_y);
    EXPECT_DOUBLE_EQ(10.0, p->x_offset);  // mm
    EXPECT_DOUBLE_EQ(20.0, p->y_offset);
    EXPECT_STREQ("", p->radius_exp);
    // The expected texts are asked from NX, as the set's formulas may carry names that NX chose.
    char *t[4] = {nullptr, nullptr, nullptr, nullptr};
    ASSERT_EQ(0, UF_MODL_ask_linear_iset_parms(set, 1, &t[0], &t[1], &t[2], &t[3]));
    EXPECT_STREQ(t[0], p->num_x_exp);
    EXPECT_STREQ(t[1], p->num_y_exp);
    EXPECT_STREQ(t[2], p->x_offset_exp);
    EXPECT_STREQ(t[3], p->y_offset_exp);
    for (char *s : t)
        UF_free(s);
    double location[3], x[3], y[3];
    UF_MODL_ask_feat_location(set, location);
    UF_MODL_ask_feat_direction(set, x, y);
    for (int k = 0; k < 3; k++) {
        EXPECT_DOUBLE_EQ(location[k], p->info->location[k]);
        EXPECT_DOUBLE_EQ(x[k], p->info->x_direction[k]);
        EXPECT_DOUBLE_EQ(y[k], p->info->y_direction[k]);
    }
    EXPECT_EQ((int)ex.pocket1, rows[0].tool_ref);

    // Asked as the other kind, the set gives no parameters: nothing made.
    const int before = store_.num_ents;
    feat_reader_args a;
    a.tag = set;
    a.store = &store_;
    a.next_gco_id = &next_;
    // The entry count taken before the call shows that a refusal adds nothing to the store.
    EXPECT_EQ(-2, RD_circular_iset_feature_UG(&a));
    EXPECT_EQ(before, store_.num_ents);
}

}  // namespace
