// Which primitives of a feature table NX joined to their target body as it
// made them: tables of a block with a boss on it, an offset, a sew and a
// first instance of an array, each row's class after the check.
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_table.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "tests/nx_read/features/cube_feature_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feature tables are built in memory from short literal rows, check_feature_booleaned_at_create
// runs on one row of each, and the classes and the count of booleans are compared with what went
// in. Rows refer to their relatives by tag, while the row to check is given by its index. The last
// test works on a real cube instead and asks get_extract_body_parent_ug for the parent of a
// feature.
struct Row {
    const char *type, *name;
    int cls;
    tag_t tag;
    std::vector<tag_t> parents, children;
    // Stays at -1 in rows without a target body; the rows that name one use 5.
    int target_ref = -1;
    // Set only by the two array rows: 1 makes the first instance a joined primitive, 4 leaves it
    // alone.
    int ug_boolean = -2;
};

// init_feat_table runs over the whole table before the loop, so that it cannot wipe what the loop
// writes and the fields a Row does not cover still get their starting values. The counts are taken
// from the lists, so they always agree with them.
std::vector<feat> table(const std::vector<Row> &rows)
{
    std::vector<feat> t(rows.size());
    init_feat_table(t.data(), (int)t.size());
    for (size_t i = 0; i < rows.size(); i++) {
        t[i].ftype = rows[i].type;
        t[i].fname = rows[i].name;
        t[i].ftype_id = rows[i].cls;
        t[i].ug_tag = rows[i].tag;
        t[i].parent_tags = rows[i].parents;
        t[i].num_parents = (int)rows[i].parents.size();
        t[i].child_tags = rows[i].children;
        t[i].num_childs = (int)rows[i].children.size();
        t[i].target_ref = rows[i].target_ref;
        t[i].ug_boolean = rows[i].ug_boolean;
    }
    return t;
}

// Every case gets a table of its own, so a class changed in one cannot reach the next. Both
// outcomes are covered: a row that turns into FEAT_PRIMBOOL and one that keeps FEAT_PRIM.
TEST(CreateBooleans, EachRowGetsItsClassAsItsRelativesSay)
{
    struct Case {
        const char *what;
        std::vector<Row> rows;
        int checked;    // the row checked
        int cls_after;  // its class after the check
    };
    // In the three UNITE cases the cylinder has the boolean, tag 13, as its child. It keeps its
    // class only when the boolean is its own: if the block lists 13 too, or the boolean's parent
    // is the earlier sphere, tag 14, the cylinder counts as joined at creation. The offset and the
    // sew keep their class although they name a target.
    const Case cases[] = {
        {"a target body named: joined at creation",
         {{"BLOCK", "BLOCK(1)", FEAT_PRIM, 11, {}, {}}, {"BOSS", "BOSS(2)", FEAT_PRIM, 12, {}, {}, 5}},
         1,
         FEAT_PRIMBOOL},
        {"an offset keeps its class",
         {{"BLOCK", "BLOCK(1)", FEAT_PRIM, 11, {}, {}}, {"OFFSET", "OFFSET(2)", FEAT_PRIM, 12, {11}, {}, 5}},
         1,
         FEAT_PRIM},
        {"a sew keeps its class",
         {{"BLOCK", "BLOCK(1)", FEAT_PRIM, 11, {}, {}}, {"SEW", "SEW(2)", FEAT_PRIM, 12, {11}, {}, 5}},
         1,
         FEAT_PRIM},
        {"no parents, no target: made alone",
         {{"BLOCK", "BLOCK(1)", FEAT_PRIM, 11, {}, {}}, {"CYLINDER", "CYLINDER(2)", FEAT_PRIM, 12, {}, {}}},
         1,
         FEAT_PRIM},
        {"a parent and no boolean of its own",
         {{"BLOCK", "BLOCK(1)", FEAT_PRIM, 11, {}, {12}}, {"BOSS", "BOSS(2)", FEAT_PRIM, 12, {11}, {}}},
         1,
         FEAT_PRIMBOOL},
        {"its own later boolean joins it",
         {{"BLOCK", "BLOCK(1)", FEAT_PRIM, 11, {}, {12}},
          {"CYLINDER", "CYLINDER(2)", FEAT_PRIM, 12, {11}, {13}},
          {"UNITE", "UNITE(3)", FEAT_BOOL, 13, {}, {}}},
         1,
         FEAT_PRIM},
        {"the boolean is its parent's",
         {{"BLOCK", "BLOCK(1)", FEAT_PRIM, 11, {}, {12, 13}},
          {"CYLINDER", "CYLINDER(2)", FEAT_PRIM, 12, {11}, {13}},
          {"UNITE", "UNITE(3)", FEAT_BOOL, 13, {}, {}}},
         1,
         FEAT_PRIMBOOL},
        {"the boolean was an earlier primitive's",
         {{"BLOCK", "BLOCK(1)", FEAT_PRIM, 11, {}, {}},
          {"SPHERE", "SPHERE(2)", FEAT_PRIM, 14, {}, {}},
          {"CYLINDER", "CYLINDER(3)", FEAT_PRIM, 12, {11}, {13}},
          {"UNITE", "UNITE(4)", FEAT_BOOL, 13, {14}, {}}},
         2,
         FEAT_PRIMBOOL},
        {"a first instance of an array that joins",
         {{"BLOCK", "BLOCK(1)", FEAT_PRIM, 11, {}, {}},
          {"BOSS", "BOSS(2)/INSTANCE[0]", FEAT_PRIM, 12, {}, {15}},
          {"ARRAY", "CIRCULAR_ARRAY(3)", FEAT_OPER, 15, {11}, {}, -1, 1}},
         1,
         FEAT_PRIMBOOL},
        {"a first instance of an array made alone",
         {{"BLOCK", "BLOCK(1)", FEAT_PRIM, 11, {}, {}},
          {"BOSS", "BOSS(2)/INSTANCE[0]", FEAT_PRIM, 12, {}, {15}},
          {"ARRAY", "CIRCULAR_ARRAY(3)", FEAT_OPER, 15, {11}, {}, -1, 4}},
         1,
         FEAT_PRIM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<feat> t = table(c.rows);
        // Starting at 7 and not at 0 shows that the check adds to the caller's count and does not
        // set it: 8 after a join, 7 otherwise.
        int ops = 7;
        EXPECT_EQ(0, check_feature_booleaned_at_create(t.data(), c.checked, (int)t.size(), &ops));
        EXPECT_EQ(c.cls_after, t[c.checked].ftype_id);
        EXPECT_EQ(c.cls_after == FEAT_PRIMBOOL ? 8 : 7, ops) << "one more boolean done at creation";
        // The relatives are there to be read; only the checked row may change class.
        for (size_t i = 0; i < t.size(); i++)
            if ((int)i != c.checked) {
                EXPECT_EQ(c.rows[i].cls, t[i].ftype_id) << "row " << i << " untouched";
            }
    }
}

TEST(CreateBooleans, ARowOutsideTheTableChangesNothing)
{
    // This row names a target, so checking it at index 0 would make it FEAT_PRIMBOOL; an unchanged
    // class shows that it was not reached.
    std::vector<feat> t = table({{"BOSS", "BOSS(1)", FEAT_PRIM, 12, {}, {}, 5}});
    int ops = 0;
    // Index 1 is one past the end of a table of one row. This and the null table both return 0, so
    // the return value does not tell a skipped check from a finished one.
    EXPECT_EQ(0, check_feature_booleaned_at_create(t.data(), 1, 1, &ops));
    EXPECT_EQ(0, check_feature_booleaned_at_create(nullptr, 0, 1, &ops));
    EXPECT_EQ(FEAT_PRIM, t[0].ftype_id);
    EXPECT_EQ(0, ops);
}

// Adds nothing to the cube fixture; it gives the test below a suite name of its own.
class ExtractedParents : public CubeFeatureTest {};

TEST_F(ExtractedParents, AFeatureStandsForItsFirstParent)
{
    tag_t scale = NULL_TAG;
    // The scale is applied to the body, yet the parent expected below is the block feature that
    // made that body.
    ASSERT_EQ(0, UF_MODL_create_uniform_scale(body, UF_CSYS_WORK_COORDS, "2", &scale));
    EXPECT_EQ(block, get_extract_body_parent_ug(scale)) << "the scale's parent is the block";
    EXPECT_EQ(NULL_TAG, get_extract_body_parent_ug(block)) << "the block has no parent";
    // Armed after the two good queries, so it hits the third. A failed query gives NULL_TAG just
    // as a feature without parents does, so a caller cannot tell the two apart.
    nx_test_fail_next("UF_MODL_ask_feat_relatives", NX_ERR_BAD_TAG);
    EXPECT_EQ(NULL_TAG, get_extract_body_parent_ug(scale)) << "NX cannot list its relatives";
}

}  // namespace
