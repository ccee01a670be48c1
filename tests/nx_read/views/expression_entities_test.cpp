// The display part's expressions as EXPRESSION entries: one per
// expression in NX's order with its text and value, the store grown for
// them, and the entries made before an NX failure kept.
#include "frame/log/translator_options.h"
#include "gco/records/rec_sketch.h"
#include "gco/store/store.h"
#include "nx_read/views/expression_entities.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/nx_read/nx_read_fixture.h"

#include <string>
#include <vector>

namespace {

// Makes a new part with two expressions, runs the expression reader on the fixture's store and
// compares the entries with the tags kept at creation. Both tests start from that same part: one
// checks each entry's header, ids, text, value and limits, the other makes NX calls fail and
// checks the returned code and how many entries remain.
class ExpressionEntities : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("e.prt").c_str(), 1, &part));
        // The order matters: width refers to length, so length must exist first. With length 25
        // the second value comes to 25 * 2 = 50.
        for (const char *e : {"length=25", "width=length*2"}) {
            tag_t t = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_create_exp_tag(e, &t));
            made.push_back(t);
        }
    }
    std::vector<tag_t> made;
};

TEST_F(ExpressionEntities, OneEntryPerExpression)
{
    // Zeroed before the read so that the check at the end speaks for this run alone.
    translator_options.read_status = 0;
    ASSERT_EQ(0, RD_expression_entities_UG(&store_));
    ASSERT_EQ(2, store_.num_ents) << "the empty store grew for them";
    const struct {
        const char *text;
        double value;  // part units (mm)
    } want[] = {{"length=25", 25.0}, {"width=length*2", 50.0}};
    for (int i = 0; i < 2; i++) {
        const gco_data &e = store_.gco_data[i];
        ASSERT_EQ(EXPRESSION, e.header->entity_type);
        // Tags were pushed in creation order, so this also proves that entry i belongs to
        // expression i.
        EXPECT_EQ((int)made[(size_t)i], e.he_id);
        EXPECT_EQ(0, e.tg_id);
        EXPECT_EQ('n', e.header->usage);
        EXPECT_EQ(0, e.header->layer_number);
        const expression *x = static_cast<const expression *>(e.entity);
        EXPECT_EQ(0, x->type);
        EXPECT_STREQ(want[i].text, x->expression);
        EXPECT_NEAR(want[i].value, x->value, 1e-12) << "mm";
        EXPECT_EQ(-1e20, x->lower_limit);
        EXPECT_EQ(1e20, x->upper_limit);
    }
    EXPECT_EQ(0, translator_options.read_status) << "no read error";
    EXPECT_TRUE(logged("expression NX id"));
}

TEST_F(ExpressionEntities, FailureKeepsWhatWasMade)
{
    // One call succeeds and the second returns 7, so of two expressions only the first becomes an
    // entry.
    nx_test_fail_after("UF_MODL_ask_exp_tag_string", 1, 7);
    EXPECT_EQ(7, RD_expression_entities_UG(&store_));
    EXPECT_EQ(1, store_.num_ents);
    EXPECT_TRUE(logged("Getting expression tag string"));
    // Here the listing itself fails, before any expression is read. The store is not emptied in
    // between, so the count of 1 is the entry from the run above.
    nx_test_fail_next("UF_MODL_ask_exps_of_part", 7);
    EXPECT_EQ(7, RD_expression_entities_UG(&store_));
    EXPECT_EQ(1, store_.num_ents);
}

}  // namespace
