// The CSG history lines of a body's feature rows: operands by line kind,
// results carried from line to line, targets that make no entity of their
// own, one-primitive bodies, miscounted lines and chains of targets that
// loop; and the row lookups the passes use.
#include "nx_read/features/feature_dispatch.h"
#include "nx_read/features/feature_history.h"
#include "nx_read/features/feature_lookup.h"
#include "nx_read/features/feature_types.h"
#include "tests/nx_read/nx_read_fixture.h"

#include <string>
#include <vector>

namespace {

feat row(int id, int gco_id, int work_id, tag_t tag, const char *type = "BLOCK")
{
    feat r;
    r.ftype_id = id;
    r.gco_id = gco_id;
    r.work_id = work_id;
    r.ug_tag = tag;
    r.ftype = type;
    r.fname = std::string(type) + "(" + std::to_string((int)tag) + ")";
    r.target_ref = 0;
    r.tool_ref = 0;
    return r;
}
feat boolean(tag_t tag, int target, int tool)
{
    feat r = row(FEAT_BOOL, 0, -1, tag, "META");
    r.target_ref = target;
    r.tool_ref = tool;
    return r;
}
feat operation(tag_t tag, int gco_id, int target, const char *type = "BLEND")
{
    feat r = row(FEAT_OPER, gco_id, -1, tag, type);
    r.target_ref = target;
    return r;
}
std::vector<int> lines_of(const hist &h, int n)
{
    return std::vector<int>(h.begin(), h.begin() + 3 * n);
}

class FeatureHistory : public NxReadTest {
protected:
    int run(std::vector<feat> &t, std::vector<int> codes, int lhis_in, int prim_ops = 0)
    {
        lhis = lhis_in;
        h.clear();
        return process_history(t.data(), (int)t.size(), &lhis, &h, codes.data(), prim_ops);
    }
    int lhis = 0;
    hist h;
};

TEST_F(FeatureHistory, ABlockLessACylinderThenBlendedIsTwoLinesOnOneResult)
{
    std::vector<feat> t = {row(FEAT_PRIM, 5, 100, 1), row(FEAT_PRIM, 7, 200, 2, "CYLINDER"), boolean(3, 100, 200),
                           operation(4, 9, 100)};
    ASSERT_EQ(0, run(t, {0, 0, OPER_SUBTRACT, OPER_FILLET}, 2));
    EXPECT_EQ((std::vector<int>{3, 5, 7, 11, -1, 9}), lines_of(h, 2));
    EXPECT_EQ(2, lhis);
    EXPECT_EQ(-2, t[0].hist_proc_no);
    EXPECT_EQ(0, t[1].hist_proc_no);
    EXPECT_EQ(100, t[1].work_id) << "the cylinder now lives in the block's body";
    EXPECT_EQ(0, t[2].hist_proc_no);
    EXPECT_EQ(0, t[3].hist_proc_no);
}

TEST_F(FeatureHistory, OperandsAreOrderedByTheKindOfLine)
{
    struct Case {
        const char *name;
        std::vector<feat> rows;
        std::vector<int> codes;
        std::vector<int> line;
    };
    const Case cases[] = {
        {"union", {row(FEAT_PRIM, 5, 100, 1), row(FEAT_PRIM, 7, 200, 2), boolean(3, 100, 200)}, {0, 0, 1}, {1, 5, 7}},
        {"sew: tool first",
         {row(FEAT_PRIM, 5, 100, 1), row(FEAT_PRIM, 7, 200, 2), boolean(3, 100, 200)},
         {0, 0, OPER_SEW},
         {OPER_SEW, 7, 5}},
        {"operation",
         {row(FEAT_PRIM, 5, 100, 1), operation(2, 9, 100, "CHAMFER")},
         {0, OPER_CHAMFER},
         {OPER_CHAMFER, 5, 9}},
        {"split: own entity first",
         {row(FEAT_PRIM, 5, 100, 1), operation(2, 9, 100, "TRIM_SHT")},
         {0, OPER_SPLIT},
         {OPER_SPLIT, 9, 5}},
        {"target named by feature",
         {row(FEAT_PRIM, 5, 0, 1), operation(2, 9, -1, "HOLLOW")},
         {0, OPER_SHELL},
         {OPER_SHELL, 5, 9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<feat> t = c.rows;
        ASSERT_EQ(0, run(t, c.codes, 1));
        EXPECT_EQ(c.line, lines_of(h, 1));
    }
}

TEST_F(FeatureHistory, ATargetWithoutEntityIsFollowedToTheRowThatHasOne)
{
    // Row 1 made no entity of its own (-3): the blend's target is looked
    // for in a later row sharing its entity, then a child, then a parent.
    struct Case {
        const char *name;
        int shared_gco, child, parent;
        std::vector<int> line;
    };
    const Case cases[] = {
        {"later row with the entity", 5, 0, 0, {11, 5, 9}},
        {"child", 0, 3, 0, {11, 6, 9}},
        {"parent", 0, 0, 1, {11, 5, 9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<feat> t = {row(FEAT_PRIM, 5, 0, 1), row(FEAT_NOPROCESS, 4, 0, 2), row(FEAT_PRIM, 6, 0, 3),
                               operation(4, 9, -2)};
        t[2].ftype_id = FEAT_PRIM;
        if (c.shared_gco) {
            t[1].gco_id = c.shared_gco;
            t[2] = row(FEAT_NOPROCESS, 0, 0, 3);
            t.insert(t.begin() + 2, row(FEAT_PRIM, 5, 0, 7));
            t.back().target_ref = -2;
        }
        if (c.child)
            t[1].child_tags = {(tag_t)c.child};
        if (c.parent)
            t[1].parent_tags = {(tag_t)c.parent};
        std::vector<int> codes(t.size(), 0);
        codes.back() = OPER_FILLET;
        ASSERT_EQ(0, run(t, codes, 1));
        EXPECT_EQ(c.line, lines_of(h, 1));
    }
    std::vector<feat> lost = {row(FEAT_PRIM, 5, 0, 1), row(FEAT_NOPROCESS, 4, 0, 2), operation(3, 9, -2)};
    ASSERT_EQ(0, run(lost, {0, 0, OPER_FILLET}, 1));
    EXPECT_TRUE(logged("<FEAT> - Error - target 1 has been invalidated and unable to trace parent\n"));
}

TEST_F(FeatureHistory, AOnePrimitiveBodyIsOneLine)
{
    std::vector<feat> one = {row(FEAT_PRIM, 5, 0, 1), row(FEAT_SUPPRESSED, -1, -1, 2)};
    ASSERT_EQ(0, run(one, {0, 0}, 0));
    EXPECT_EQ((std::vector<int>{0, 5, 0}), lines_of(h, 1));
    EXPECT_EQ(0, lhis);
    std::vector<feat> two = {row(FEAT_PRIM, 5, 0, 1), row(FEAT_PRIM, 6, 0, 2)};
    EXPECT_EQ(1, run(two, {0, 0}, 0));
}

TEST_F(FeatureHistory, MoreLinesThanAnnouncedAreAllKept)
{
    std::vector<feat> t = {row(FEAT_PRIM, 5, 100, 1)};
    std::vector<int> codes = {0};
    for (int k = 0; k < 6; k++) {
        t.push_back(operation(10 + k, 20 + k, 100));
        codes.push_back(OPER_FILLET);
    }
    ASSERT_EQ(0, run(t, codes, 2));
    EXPECT_EQ(6, lhis);
    EXPECT_GE(h.size(), 18u);
    EXPECT_EQ((std::vector<int>{11, 5, 20, 11, -1, 21, 11, -2, 22, 11, -3, 23, 11, -4, 24, 11, -5, 25}),
              lines_of(h, 6));
    EXPECT_TRUE(logged("<FEAT> - WARNING - history line mis-match between calculated (2) and actual (6)\n"));
}

TEST_F(FeatureHistory, APrimitiveBooleanedAtCreationWritesALineOnlyWhenCounted)
{
    feat cyl = row(FEAT_PRIMBOOL, 7, -1, 2, "CYLINDER");
    cyl.target_ref = 100;
    std::vector<feat> t = {row(FEAT_PRIM, 5, 100, 1), cyl, operation(3, 9, 100)};
    ASSERT_EQ(0, run(t, {0, OPER_SUBTRACT, OPER_FILLET}, 2, 0));
    EXPECT_EQ((std::vector<int>{11, 5, 9}), lines_of(h, 1)) << "prim_ops 0: the cylinder writes nothing";
    EXPECT_EQ(1, lhis);
    t = {row(FEAT_PRIM, 5, 100, 1), cyl, operation(3, 9, 100)};
    ASSERT_EQ(0, run(t, {0, OPER_SUBTRACT, OPER_FILLET}, 2, 1));
    EXPECT_EQ((std::vector<int>{3, 5, 7, 11, -1, 9}), lines_of(h, 2));
    // Its target is a pocket whose result the next pocket took on: the
    // cylinder is subtracted from what the second pocket left, and the
    // blend then works on that.
    feat second = operation(3, 45, 100, "RECT_POCKET");
    second.work_id = 300;
    cyl.target_ref = 300;
    t = {row(FEAT_PRIM, 3, 100, 1), operation(2, 18, 100, "RECT_POCKET"), second, cyl, operation(5, 50, 0)};
    ASSERT_EQ(0, run(t, {0, OPER_POCKET, OPER_POCKET, OPER_SUBTRACT, OPER_FILLET}, 4, 1));
    EXPECT_EQ((std::vector<int>{103, 3, 18, 103, -1, 45, 3, -2, 7, 11, -3, 50}), lines_of(h, 4));
}

TEST_F(FeatureHistory, UnmatchedOperandsAndLoopingTargetsEndOnTheLatestResult)
{
    // The second boolean names a target body no row holds: it is applied
    // to the latest result, not to whatever the previous line held.
    std::vector<feat> t = {row(FEAT_PRIM, 5, 100, 1), row(FEAT_PRIM, 7, 200, 2), boolean(3, 100, 200),
                           row(FEAT_PRIM, 8, 300, 4), boolean(5, 999, 300)};
    ASSERT_EQ(0, run(t, {0, 0, 1, 0, 3}, 2));
    EXPECT_EQ((std::vector<int>{1, 5, 7, 3, -1, 8}), lines_of(h, 2));

    // Two consumed rows naming each other as targets: the chain stops.
    std::vector<feat> loop = {row(FEAT_PRIM, 5, 100, 1), row(FEAT_PRIM, 6, 200, 2), row(FEAT_PRIM, 8, 300, 3),
                              operation(4, 9, 100)};
    loop[0].hist_proc_no = 0;
    loop[0].target_ref = 200;
    loop[1].hist_proc_no = 0;
    loop[1].target_ref = 100;
    loop[2].hist_proc_no = -1;
    ASSERT_EQ(0, run(loop, {0, 0, 0, OPER_FILLET}, 1));
    EXPECT_EQ((std::vector<int>{11, -1, 9}), lines_of(h, 1));

    // A union whose target row holds no result (a blend whose result went
    // on into the block's line) takes the latest line, not its own.
    std::vector<feat> blended = {row(FEAT_PRIM, 5, 100, 1), operation(2, 9, 100),      operation(3, 10, 100),
                                 operation(4, 11, 100),     row(FEAT_PRIM, 8, 200, 5), boolean(6, 304, 200)};
    blended[3].work_id = 304;
    ASSERT_EQ(0, run(blended, {0, OPER_FILLET, OPER_FILLET, OPER_FILLET, 0, 1}, 4));
    EXPECT_EQ((std::vector<int>{11, 5, 9, 11, -1, 10, 11, -2, 11, 1, -3, 8}), lines_of(h, 4));

    std::vector<feat> untold = {row(FEAT_PRIM, 5, 100, 1), boolean(2, 100, 0)};
    EXPECT_EQ(1, run(untold, {0, 1}, 1)) << "a boolean without a tool";
}

TEST(FeatureLookup, RowsAreFoundByTagNameAndWorkId)
{
    std::vector<feat> t = {row(FEAT_PRIM, 5, 100, 11), row(FEAT_OPER, 6, 0, 12, "BLEND"), row(FEAT_PRIM, 7, 100, 13)};
    t[2].fname = "SIMPLE HOLE(7)/INSTANCE[0](9)";
    feat_index index;
    index_feat_table(t.data(), (int)t.size(), &index);
    EXPECT_EQ(1, find_feature_row(index, 12));
    EXPECT_EQ(-1, find_feature_row(index, 99));
    EXPECT_EQ(FEAT_OPER, find_feature_ftype_id(t.data(), index, 12));
    EXPECT_EQ(-1, find_feature_ftype_id(t.data(), index, 99));
    EXPECT_EQ(0, find_work_id_row(t.data(), 3, 100));
    EXPECT_EQ(-1, find_work_id_row(t.data(), 3, 7));
    std::string name = "kept";
    EXPECT_EQ(-1, get_feature_name_by_tag(t.data(), index, 99, &name));
    EXPECT_EQ("kept", name);
    EXPECT_EQ(0, get_feature_name_by_tag(t.data(), index, 12, &name));
    EXPECT_EQ("BLEND(12)", name);
    EXPECT_EQ(0, find_previous_prim(t.data(), 2));
    EXPECT_EQ(-1, find_previous_prim(t.data(), 0));
    EXPECT_EQ(2, get_name_index(index, "SIMPLE HOLE(7)/INSTANCE[0](9)"));
    EXPECT_EQ(2, get_name_index(index, "INSTANCE[0](9)/SIMPLE HOLE(7)")) << "the instance's own name first";
    EXPECT_EQ(-1, get_name_index(index, "POCKET(3)"));
}

}  // namespace
