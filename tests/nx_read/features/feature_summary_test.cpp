// The boxed feature processing summaries (the action of each body, the
// legend, the warning of unsupported features) and the mass properties of
// a body put on its CSG solid.
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_summary.h"
#include "gco/store/attributes.h"
#include "tests/gco/attribute_store.h"
#include "tests/nx_read/nx_read_fixture.h"

#include <cstdio>
#include <vector>

namespace {

// Feeds hand-made lists of body records to the summary printer and to the function that attaches
// mass properties, then compares whole printed rows or stored attribute values. No NX part or
// feature is created, so each test fully controls the counts and states that decide a body's
// action.
class NxFeatureSummary : public NxReadTest {
protected:
    void TearDown() override
    {
        // The mass properties test switches this global on, so it is cleared here for whichever
        // test runs next.
        qxl_debug_set = false;
        NxReadTest::TearDown();
    }
    // Nodes linked in the order given (the head first).
    Feature_process_list *link(std::vector<Feature_process_list> &nodes)
    {
        // The links point into the vector itself, so it must not grow or be destroyed while the
        // list is in use. Writing i + 1 < size() rather than subtracting from size() keeps the
        // loop from running on an empty vector.
        for (size_t i = 0; i + 1 < nodes.size(); i++)
            nodes[i].next = &nodes[i + 1];
        return nodes.empty() ? nullptr : &nodes[0];
    }
    // All seven arguments are plain ints, so two swapped ones would still compile; the order is
    // the one in the signature. Status, failure count and mass properties keep their defaults
    // until a test sets them.
    static Feature_process_list node(int tag, int feat, int prim, int boolean, int oper, int unsupported, int related)
    {
        Feature_process_list n;
        n.tag = tag;
        n.num_feat = feat;
        n.num_prim = prim;
        n.num_bool = boolean;
        n.num_oper = oper;
        n.num_unsupported = unsupported;
        n.num_unsupported_related = related;
        return n;
    }
};

// This is a format string, so it has to be filled in with the expected count before it is looked
// for in the log.
const char *const WARNING = "<FEAT> - Warning - %d features unsupported - not processed\n";
const char *const LAST_RULE = "+-----------------------------------------------------------------+\n";
const char *const ROW_RULE = "+---------+----------+-------+-------+-------+-----------+--------+\n";

TEST_F(NxFeatureSummary, EachBodyGetsTheActionItsFeaturesAllow)
{
    // Body 101 has nothing unsupported and gets F. Body 202 has two unsupported features among
    // four and gets FX. Body 303 holds a single feature, which is unsupported, and gets PS. The
    // negative tag is printed without its sign.
    struct Case {
        Feature_process_list n;
        const char *row;
    } cases[] = {
        {node(101, 5, 2, 0, 3, 0, 0), "| 101     | 5        | 2     | 0     | 3     | 0         |   F    |\n"},
        {node(-202, 4, 1, 0, 1, 2, 0), "| 202     | 4        | 1     | 0     | 1     | 2         |   FX   |\n"},
        {node(303, 1, 0, 0, 0, 1, 0), "| 303     | 1        | 0     | 0     | 0     | 1         |   PS   |\n"},
    };
    std::vector<Feature_process_list> nodes;
    for (const Case &c : cases)
        nodes.push_back(c.n);
    print_feat_preprocess_summary(link(nodes), 0);
    std::string log = progress();
    for (const Case &c : cases)
        EXPECT_NE(std::string::npos, log.find(c.row)) << c.row << log;
    EXPECT_TRUE(logged("| Feature Pre Processing Summary |\n"));
    // Row and rule are searched for as one string, which pins the divider directly under a body's
    // row and the closing rule directly under the last one.
    EXPECT_TRUE(logged(std::string("|   F    |\n") + ROW_RULE));
    EXPECT_TRUE(logged(std::string("|   PS   |\n") + LAST_RULE));
    EXPECT_TRUE(logged("| Noproc      - Not supported, not processed                  |\n"));
    EXPECT_TRUE(logged("| PS -  via Parasolid            |\n"));
    // Three unsupported features over the bodies, none with children.
    char warning[100];
    // The count is summed over the list: 0 + 2 + 1 = 3.
    std::snprintf(warning, sizeof warning, WARNING, 3);
    EXPECT_TRUE(logged(warning));
}

TEST_F(NxFeatureSummary, AReferencedUnsupportedFeatureSendsItsBodyThroughParasolid)
{
    // Both bodies have one unsupported feature, but only in body 11 is it referenced. That puts
    // the bracketed count in its row and turns the action into PS, although the body has a
    // primitive.
    std::vector<Feature_process_list> nodes = {node(11, 3, 1, 0, 1, 1, 1), node(12, 2, 1, 0, 0, 1, 0)};
    print_feat_preprocess_summary(link(nodes), 0);
    EXPECT_TRUE(logged("| 11      | 3        | 1     | 0     | 1     | 1   (1  ) |   PS   |\n"));
    EXPECT_TRUE(logged("| Noproc(ref) - Not supported, (& referenced children) - Abort|\n"));
    // One referenced feature anywhere in the list is enough to drop the warning, even though body
    // 12 has an unsupported feature without references.
    EXPECT_FALSE(logged("Warning - "));
    // Without unsupported features there is no warning either.
    std::vector<Feature_process_list> clean = {node(13, 2, 1, 0, 1, 0, 0)};
    print_feat_preprocess_summary(link(clean), 0);
    EXPECT_FALSE(logged("Warning - "));
}

TEST_F(NxFeatureSummary, TheAfterwardsSummaryCountsTheBodiesThatWereTried)
{
    std::vector<Feature_process_list> nodes = {node(21, 5, 2, 0, 3, 0, 0), node(22, 4, 1, 0, 1, 1, 0),
                                               node(23, 3, 1, 0, 1, 1, 1), node(24, 2, 1, 0, 1, 0, 0)};
    // Body 22 goes through with one failed feature and keeps FX as its result. Body 24 was planned
    // as F but ends as PS, so its row shows dashes in place of counts.
    nodes[1].num_failed = 1;
    nodes[1].feat_status = -2;
    nodes[3].feat_status = -99;
    print_feat_preprocess_summary(link(nodes), 1);
    // Body 23 had a referenced unsupported feature: it was never tried.
    EXPECT_TRUE(logged("| 3       | 1       | 2       |\n"));
    EXPECT_TRUE(logged("| 21      | 5        |  F    |  F   | 5     | 0     | 0     | 0    |\n"));
    EXPECT_TRUE(logged("| 22      | 4        |  FX   |  FX  | 2     | 1     | 0     | 1    |\n"));
    EXPECT_TRUE(logged("| 24      | 2        |  F    |  PS  | -     | -     | -     | -    |\n"));
    EXPECT_FALSE(logged("| 23 "));
    // Nothing tried, nothing printed.
    std::vector<Feature_process_list> none = {node(31, 1, 0, 0, 0, 1, 1)};
    // The log only grows, so an unchanged length proves that not even a heading was printed.
    size_t before = progress().size();
    print_feat_preprocess_summary(link(none), 1);
    EXPECT_EQ(before, progress().size());
}

TEST_F(NxFeatureSummary, MassPropertiesGoOnTheLastCsgSolidOfTheRange)
{
    Store s(4, POINT);
    s.e()[1].header->entity_type = CSGSOL;
    s.e()[2].header->entity_type = CSGSOL;
    std::vector<Feature_process_list> nodes = {node(7, 1, 1, 0, 0, 0, 0), node(-8, 1, 1, 0, 0, 0, 0)};
    // Volume mm^3, area mm^2, centre of gravity mm.
    const double m[5] = {1000.0, 600.0, 5.0, 5.0, 5.0};
    // The figures fit a cube of 10 mm side: volume 1000, area 600, centre at 5, 5, 5. They go on
    // the second node only, so finding them on the solid shows that the body was looked up by tag,
    // with the sign of -8 ignored.
    for (int i = 0; i < 5; i++)
        nodes[1].body_mprops[i] = m[i];
    EXPECT_EQ(0, add_csg_mprops_attrs((tag_t)8, 0, 4, s.e(), link(nodes)));
    const Gco_attribute *item = find_attribute_item(s.e(), 2, 80001, 'd', 5);
    ASSERT_NE(nullptr, item);
    EXPECT_STREQ("MPROPS", item->name);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(m[i], item->values[i].d) << i;
    // Entity 1 is a CSG solid too, so its empty list shows that the last one in the range was
    // chosen, not the first or both.
    EXPECT_EQ(nullptr, s.list(1));
    // No CSG solid in the range, or a body not in the list: nothing added.
    qxl_debug_set = true;
    g_run_log.progress_debug_enabled = 1;
    // Body 7 is in the list, so it is the range 3 to 4 that has nothing to offer here. The call
    // for body 9 has a good range but an unknown tag. Both return 0, so the status does not tell a
    // caller whether anything was attached.
    EXPECT_EQ(0, add_csg_mprops_attrs((tag_t)7, 3, 4, s.e(), link(nodes)));
    EXPECT_TRUE(logged("<FEAT> - Error - No CSGSOL found in gco range (3 - 4)\n"));
    EXPECT_EQ(nullptr, s.list(3));
    EXPECT_EQ(0, add_csg_mprops_attrs((tag_t)9, 0, 4, s.e(), link(nodes)));
}

}  // namespace
