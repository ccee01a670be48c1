// The NX reader's entry: the entity table's capacity, the DESIGN entry, the
// paths of the read, its failures and the end of the session.
#include "nx_read/core/nx_reader.h"
#include "nx_read/driver/reader_entry.h"
#include "nx_read/core/reader_state.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "nx_read/core/object_count.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "tests/platform/kernel_fixture.h"

#include <set>
#include <vector>

namespace {

class NxReaderEntry : public NxReadTest {
protected:
    // Reads a part made of the rows, as vo2406_v4write does.
    int read(const std::string &file) { return read_nx_part(path(file).c_str(), &store_, path("out.model").c_str()); }
};

TEST(NxEntityTable, CapacityGrowsWithTheCountAndNeverShrinks)
{
    const int cases[][2] = {{0, 100},        {1, 100},         {99, 9900},      {100, 9900},     {1000, 10000},
                            {1999, 19990},   {2000, 19990},    {4000, 20000},   {9999, 49995},   {10000, 49995},
                            {24999, 99996},  {25000, 99996},   {49999, 149997}, {60000, 149997}, {80000, 160000},
                            {99999, 199998}, {100000, 199998}, {250000, 250000}};
    for (const auto &c : cases)
        EXPECT_EQ(c[1], nx_entity_table_capacity(c[0])) << c[0];
    int last = 0;
    for (int n = 1; n <= 300000; n++) {
        int cap = nx_entity_table_capacity(n);
        ASSERT_GE(cap, last) << n;
        ASSERT_GE(cap, n) << n;
        last = cap;
    }
}

TEST(NxEntityTable, BodiesLeaveTheirWeightsOutOfTheFirstTable)
{
    // n, the bodies' share of it, the bodies, the count the table is made for.
    const int cases[][4] = {
        {16, 0, 0, 16},                // no bodies: the count itself
        {315, 301, 1, 15},             // one box: 14 other objects and one entry for it
        {301014, 301000, 1000, 1014},  // a thousand boxes
        {50, 60, 1, 50},               // a share past the count is no share
        {-1, 0, 0, -1},                // a failed count is handed on as it is
        {0, 0, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c[3], entity_table_count(c[0], c[1], c[2])) << c[0] << " " << c[1] << " " << c[2];
}

TEST_F(NxReaderEntry, APartOfManyBodiesHasATableOfWhatItsBodiesUse)
{
    // 300 boxes of 2 x 3 x 4 mm: their weights (301 entries each) would
    // make a table of 90,000 free entries for the some 13,500 they fill;
    // the first table holds less than that, so the bodies' reader grows it.
    const int boxes = 300;
    kernel_test_reset();
    std::vector<int> bodies;
    for (int i = 0; i < boxes; i++)
        bodies.push_back(kt::box_solid(0.002, 0.003, 0.004, {0.01 * i, 0, 0}).body);
    const std::string xmt = path("boxes.xmt_txt");
    ASSERT_EQ(0, kernel_transmit(xmt.c_str(), boxes, bodies.data()));
    kernel_test_reset();
    nxb_object row;
    row.type = 70;
    row.text = xmt;
    row.name = "BOX";
    make_part("boxes.prt", 1, {row});
    nx_test_reset();
    g_run_log.progress_debug_enabled = 0;
    translator_options.read_dittos = 0;
    EXPECT_GE(read("boxes.prt"), 1);
    std::set<int> solids;
    for (int i = 0; i < store_.num_ents; i++) {
        const gco_data &e = store_.gco_data[i];
        if (e.he_id >= 0 && e.header && e.header->entity_type == BREPSOL)
            solids.insert(e.he_id);
    }
    EXPECT_EQ((size_t)boxes, solids.size());
    EXPECT_GT(store_.num_ents, nx_entity_table_capacity(boxes + 13));
    EXPECT_LT(store_.capacity, nx_entity_table_capacity(boxes * body_weight_ug(6, 0, 1)));
    EXPECT_LE(store_.capacity, 2 * store_.num_ents);
    for (int i = store_.num_ents; i < store_.capacity; i++)
        ASSERT_TRUE(gco_entry_is_free(store_.gco_data, i) && store_.gco_data[i].he_id == GCO_ID_FREE) << i;
    kernel_test_reset();
}

TEST_F(NxReaderEntry, APartWithBodiesHasATableOfItsCountWithoutTheLaddersRoom)
{
    // One box among 200 points: the ladder would give the count ten times
    // over; the table is the count and 1,000 spare entries, and the entries
    // the box's reader adds fit in them.
    kernel_test_reset();
    std::vector<int> bodies = {kt::box_solid(0.002, 0.003, 0.004, {0, 0, 0}).body};
    const std::string xmt = path("box.xmt_txt");
    ASSERT_EQ(0, kernel_transmit(xmt.c_str(), 1, bodies.data()));
    kernel_test_reset();
    std::vector<nxb_object> rows;
    nxb_object box;
    box.type = 70;
    box.text = xmt;
    box.name = "BOX";
    rows.push_back(box);
    for (int i = 0; i < 200; i++)
        rows.push_back(nxr_point(i, 0, 0));
    make_part("box_points.prt", 1, rows);
    nx_test_reset();
    g_run_log.progress_debug_enabled = 0;
    translator_options.read_dittos = 0;
    EXPECT_GE(read("box_points.prt"), 1);
    EXPECT_GT(store_.num_ents, 200);
    EXPECT_LT(store_.capacity, nx_entity_table_capacity(201));
    EXPECT_LE(store_.capacity, 2 * 201 + 13 + 1000 + 1);
    for (int i = store_.num_ents; i < store_.capacity; i++)
        ASSERT_TRUE(gco_entry_is_free(store_.gco_data, i) && store_.gco_data[i].he_id == GCO_ID_FREE) << i;
    kernel_test_reset();
}

TEST_F(NxReaderEntry, AFlatReadMakesTheDesignEntryAndEndsTheSession)
{
    make_part("bracket.prt", 2, {nxr_point(1, 2, 3), nxr_line({0, 0, 0, 1, 1, 1}), nxr_point(4, 5, 6)});
    nx_test_reset();
    env("QXL_DEBUG", "1");
    translator_options.read_dittos = 0;  // noditto
    translator_options.version_text = "27.1.001";
    int result = read("bracket.prt");
    EXPECT_GE(result, 1);
    ASSERT_GE(store_.num_ents, 1);
    EXPECT_EQ(5, store_.source_system);
    // Three objects listed: the capacity of three, plus one for each object
    // of the part (views and the WCS with its matrix besides).
    EXPECT_EQ(nx_entity_table_capacity(3 + 13), store_.capacity);
    gco_data &design = store_.gco_data[0];
    ASSERT_NE(nullptr, design.header);
    EXPECT_EQ(DESIGN, design.header->entity_type);
    EXPECT_EQ(10, design.he_id);
    char *tag = get_tag_attribute(store_.gco_data, 0);
    ASSERT_NE(nullptr, tag);
    EXPECT_STREQ("bracket", tag);
    free(tag);
    int32_t *code = nullptr;
    ASSERT_EQ(1, get_int_attribute_by_code(store_.gco_data, 0, ATTR_READ_LEG_CODE, &code));
    EXPECT_EQ(5, code[0]);
    free(code);
    char *mode = get_text_attribute_by_code(store_.gco_data, 0, ATTR_TRANNEX_MODE);
    EXPECT_STREQ("OnDemand", mode);
    free(mode);
    EXPECT_EQ(25.4, translator_options.units_factor);
    EXPECT_TRUE(logged("num_ents from count_ents_ug = 3\n"));
    EXPECT_TRUE(logged("num_sols from count_ents_ug = 0\n"));
    EXPECT_TRUE(logged("assem_options.load_fully = 1\n"));
    EXPECT_TRUE(logged("INFO : Terminating NX\n"));
    EXPECT_EQ(0, UF_is_initialized());
    for (int i = 1; i < store_.capacity; i++)
        ASSERT_TRUE(store_.gco_data[i].he_id == GCO_ID_FREE || i < store_.num_ents) << i;
}

TEST_F(NxReaderEntry, FailuresOfTheReadEndWithTheirMessage)
{
    make_part("empty.prt", 1, {});
    nxb_object hidden = nxr_point(0, 0, 0);
    hidden.blank = 1;
    make_part("hidden.prt", 1, {hidden});
    nx_test_reset();
    struct failure_case {
        const char *file;
        int read_dittos;
        int read_jt_parts;
        int expected;
        int read_status;  // a part that cannot be opened leaves it to the caller
        const char *message;
    } cases[] = {
        {"missing.prt", 0, 0, -1, 0, "is not found or no read access\n"},
        {"missing.prt", 0, 1, -1, 0, "Error opening the required UG model "},
        {"empty.prt", 0, 1, 0, 1, "Error in counting UG entities \n"},
        {"hidden.prt", 0, 1, 0, 1, "Error in counting UG entities \n"},
    };
    for (const failure_case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.message);
        set_default_translator_options();
        translator_options.read_dittos = c.read_dittos;
        translator_options.read_jt_parts = c.read_jt_parts;
        free_gco_block(&store_);
        init_gco_block(&store_, 5);
        EXPECT_EQ(c.expected, read(c.file));
        EXPECT_TRUE(logged(c.message));
        EXPECT_EQ(c.read_status, translator_options.read_status);
        EXPECT_EQ(0, UF_is_initialized());
    }
}

TEST_F(NxReaderEntry, OptionsSettledAtTheStartOfTheRead)
{
    make_part("opts.prt", 1, {nxr_point(0, 0, 0)});
    nx_test_reset();
    translator_option_state *o = &translator_options;
    o->read_dittos = 0;
    // Named reference sets: the first is taken and ref_set is on again.
    o->ref_set = 0;
    o->ref_sets_count = 2;
    o->ref_sets = (char **)malloc(2 * sizeof(char *));
    o->ref_sets[0] = strdup("MODEL");
    o->ref_sets[1] = strdup("LIGHT");
    o->smart_solids = 1;
    o->read_blank = 1;
    // A mask file that leaves a layer out: part_layer goes off.
    o->entity_mask[33] = 1;
    o->layer_mask[700] = 0;
    read("opts.prt");
    EXPECT_EQ(1, o->ref_set);
    EXPECT_EQ(0, o->ref_sets_count);
    EXPECT_EQ(nullptr, o->ref_sets);
    EXPECT_EQ(1, o->noshow);
    EXPECT_EQ(0, o->part_layer);
    EXPECT_TRUE(logged("INFO : Named reference sets are :\n    'MODEL'\n    'LIGHT'\n"));
    EXPECT_FALSE(logged("WARNING : Reference set option HAS to be on when smart\n"));
    EXPECT_TRUE(
        logged("Warning - layer masking and 'part_layer' options both selected\n"
               "          these are mutually exclusive - 'part_layer' option disabled\n"));

    set_default_translator_options();
    o->read_dittos = 0;
    o->smart_solids = 1;
    o->ref_set = 0;
    o->component_mode = 1;
    o->component_name = strdup("this_part");
    env("QXL_DEBUG", "2");
    read("opts.prt");
    EXPECT_TRUE(
        logged("WARNING : Reference set option HAS to be on when smart\n"
               "WARNING : Reference set option is now in operation\n"));
    EXPECT_TRUE(logged("INFO - component 'this_part' recognised, using '" + path("opts.prt") + "'\n"));
    EXPECT_EQ(1, o->dev_debug);
    EXPECT_TRUE(logged("DEBG : Begin RD_opn_UG\n"));
}

}  // namespace
