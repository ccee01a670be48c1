// The feature table of a body: rows loaded from the NX feature list, the
// history lines they need (with and without the instance and mirror rules),
// the debug dump and the first META child of a row.
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_table.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_history_example.h"

#include <string>
#include <vector>

namespace {

// prim_ops before a count: shows whether the count left it unchanged.
const int UNTOUCHED = -77;

class NxFeatureTable : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("t.prt").c_str(), 1, &part));
    }
    void TearDown() override
    {
        qxl_debug_set = false;
        NxReadTest::TearDown();
    }
    // A list of new features of those types, in order.
    uf_list_p_t features_of(const std::vector<const char *> &types, std::vector<tag_t> *tags = nullptr)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_create_list(&list));
        for (const char *t : types) {
            tag_t f = NULL_TAG;
            EXPECT_EQ(0, nx_test_create_feature(t, 0, nullptr, &f));
            EXPECT_EQ(0, UF_MODL_put_list_item(list, f));
            if (tags)
                tags->push_back(f);
        }
        return list;
    }
};

TEST_F(NxFeatureTable, HistoryLinesFollowTheClassesOfTheFeatures)
{
    struct Case {
        std::vector<const char *> types;
        int lines, prim_ops;
    } cases[] = {
        // A block and two pockets: one primitive, two operations.
        {{"BLOCK", "RECT_POCKET", "RECT_POCKET"}, 2, UNTOUCHED},
        // Three extrusions, one united explicitly: one was booleaned when made.
        {{"EXTRUDE", "EXTRUDE", "EXTRUDE", "META"}, 2, 1},
        // A subdivided face makes no line.
        {{"BLOCK", "SUBDIVIDE_FACE", "BLEND"}, 1, UNTOUCHED},
        // Unsupported features make none either.
        {{"BLOCK", "DATUM_PLANE", "CHAMFER"}, 1, UNTOUCHED},
        // Neither primitive nor operation: the caller gives the body up.
        {{"DATUM_PLANE"}, -1, -1},
    };
    for (const Case &c : cases) {
        uf_list_p_t list = features_of(c.types);
        int n = (int)c.types.size();
        std::vector<feat> table(n);
        init_feat_table(table.data(), n);
        int prim_ops = UNTOUCHED;
        EXPECT_EQ(c.lines, load_feat_table(n, table.data(), list, &prim_ops)) << c.types[0] << " x" << n;
        EXPECT_EQ(c.prim_ops, prim_ops) << c.types[0] << " x" << n;
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(c.types[i], table[i].ftype);
            EXPECT_NE(NULL_TAG, table[i].ug_tag);
            EXPECT_EQ(get_feat_type_id(NULL_TAG, c.types[i], table[i].fname.c_str()), table[i].ftype_id);
        }
        UF_MODL_delete_list(&list);
    }
    EXPECT_TRUE(logged("<FEAT> - Warning - feature type (DATUM_PLANE) not recognised\n"));
}

TEST_F(NxFeatureTable, OnlyTheFirstInstanceOfASetMakesALine)
{
    nxb_history_example ex;
    ASSERT_EQ(0, nxb_make_history_features(&ex));
    uf_list_p_t list = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_feats(ex.body_b, &list));
    int n = 0;
    ASSERT_EQ(0, UF_MODL_ask_list_count(list, &n));
    std::vector<feat> table(n);
    init_feat_table(table.data(), n);
    int prim_ops = UNTOUCHED;
    int lines = load_feat_table(n, table.data(), list, &prim_ops);
    int instances = 0, later = 0;
    for (const feat &r : table)
        if (r.ftype == "INSTANCE") {
            instances++;
            later += r.fname.compare(0, 11, "INSTANCE[0]") != 0;
        }
    ASSERT_GE(instances, 2);
    // Block and hole, the first instance, and whatever else the body holds
    // less the later instances: the recount from classes alone counts them.
    int recount_ops = UNTOUCHED;
    EXPECT_EQ(lines + later, count_history_lines(n, table.data(), &recount_ops));
    UF_MODL_delete_list(&list);
}

TEST_F(NxFeatureTable, AMirrorBooleanedOntoItsBodyMakesNoLineForItsBoolean)
{
    struct Case {
        const char *what;
        bool united;  // the META feature follows the mirror
        int prim_ops;
        bool warned;
        const char *noprocess;
    } cases[] = {
        // The META child is the mirror's own boolean: it is no further
        // primitive joined, so nothing was booleaned when made.
        {"a mirror with its META child", true, UNTOUCHED, false, "<FEAT> - nfeat_noprocess = 1\n"},
        // A META of its own joins a primitive the mirror did not make.
        {"a mirror without one", false, -1, true, "<FEAT> - nfeat_noprocess = 0\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        size_t from = progress().size();  // this case's lines come after
        auto said = [&](const std::string &text) { return progress().find(text, from) != std::string::npos; };
        qxl_debug_set = true;
        std::vector<tag_t> tags;
        uf_list_p_t list = features_of({"BLOCK", "MIRROR", "META"}, &tags);
        if (c.united) {
            ASSERT_EQ(0, nx_test_add_feature_parent(tags[2], tags[1]));
        }
        std::vector<feat> table(3);
        init_feat_table(table.data(), 3);
        int prim_ops = UNTOUCHED;
        EXPECT_EQ(1, load_feat_table(3, table.data(), list, &prim_ops));
        EXPECT_EQ(c.prim_ops, prim_ops);
        std::string warning =
            "<FEAT> - Warning - Mirror feature (Tag " + std::to_string((int)tags[1]) + ") is not booleaned\n";
        EXPECT_EQ(c.warned, said(warning));
        EXPECT_TRUE(said(c.noprocess));
        UF_MODL_delete_list(&list);
    }
}

TEST_F(NxFeatureTable, TheRecountTakesTheClassesTheReadersLeft)
{
    std::vector<feat> table(5);
    init_feat_table(table.data(), 5);
    int ids[] = {FEAT_PRIM, FEAT_PRIMBOOL, FEAT_SUPPRESSED, FEAT_OPER, FEAT_BOOL};
    for (int i = 0; i < 5; i++)
        table[i].ftype_id = ids[i];
    int prim_ops = UNTOUCHED;
    // Two primitives, one boolean joins them: prim_ops is set to 0.
    EXPECT_EQ(2, count_history_lines(5, table.data(), &prim_ops));
    EXPECT_EQ(0, prim_ops);
    table[4].ftype_id = FEAT_NOPROCESS;
    EXPECT_EQ(2, count_history_lines(5, table.data(), &prim_ops));
    EXPECT_EQ(1, prim_ops);
}

TEST_F(NxFeatureTable, RowsStartEmptyAndTheDumpShowsEveryField)
{
    std::vector<feat> table(2);
    table[1].ftype = "OLD";
    table[1].child_tags = {5, 6};
    init_feat_table(table.data(), 2);
    EXPECT_EQ("", table[1].ftype);
    EXPECT_TRUE(table[1].child_tags.empty());
    EXPECT_EQ(-1, table[1].work_id);
    EXPECT_EQ(1, table[1].hist_proc_no);
    EXPECT_EQ(-2, table[1].ug_boolean);
    EXPECT_EQ(-1, table[1].target_ref);
    table[0].ftype = "BLOCK";
    table[0].target_ref_feats = {4};
    table[0].num_target_ref_feats = 1;
    print_feat_table(table.data(), 2);
    for (const char *line : {"<FEAT> - feat[0].ftype = BLOCK\n", "<FEAT> - feat[1].ug_boolean = -2\n",
                             "<FEAT> - feat[0].target_ref_feats[0] = 4\n", "<FEAT> - feat[1].work_id = -1\n"})
        EXPECT_TRUE(logged(line)) << line;
}

TEST_F(NxFeatureTable, OnlyTheFirstMetaChildDecidesAgainstTheLimit)
{
    std::vector<tag_t> tags;
    uf_list_p_t list = features_of({"BLOCK", "BLEND", "META", "META"}, &tags);
    UF_MODL_delete_list(&list);
    std::vector<feat> table(4);
    init_feat_table(table.data(), 4);
    for (int i = 0; i < 4; i++)
        table[i].ug_tag = tags[i];
    struct Case {
        std::vector<tag_t> children;
        int limit, result;
        const char *what;
    } cases[] = {
        {{}, 3, 1, "no children"},
        {{tags[1], tags[2]}, 2, 0, "META child at the limit"},
        {{tags[2]}, 1, 1, "META child after the limit"},
        {{tags[3], tags[2]}, 2, 1, "only the first META child counts"},
        {{tags[1]}, 3, 1, "no META child"},
        {{(tag_t)999999}, 3, 1, "a child NX does not know"},
    };
    for (const Case &c : cases) {
        table[0].child_tags = c.children;
        table[0].num_childs = (int)c.children.size();
        EXPECT_EQ(c.result, count_meta_features(table.data(), 0, c.limit, 4)) << c.what;
    }
    // A META child that is no row of the table.
    tag_t other = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_feature("META", 0, nullptr, &other));
    table[0].child_tags = {other};
    table[0].num_childs = 1;
    EXPECT_EQ(1, count_meta_features(table.data(), 0, 3, 4));
}

}  // namespace
