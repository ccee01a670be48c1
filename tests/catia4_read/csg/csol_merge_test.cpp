// Histories of CSG solids that stand as operands of another CSG solid's
// boolean steps are spliced into its history: step references renumbered,
// statuses kept in order, the nested solid marked as used.
#include "catia4_read/csg/csol_merge.h"
#include "gco/records/rec_csol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {
using step = std::array<int32_t, 3>;

struct csol_store {
    std::vector<gco_data> entries;

    csol_store() : entries(12)
    {
        for (gco_data &e : entries)
            e = gco_data{-1, 0, nullptr, nullptr, nullptr, nullptr};
    }
    ~csol_store()
    {
        for (gco_data &e : entries) {
            csol *c = e.header && e.header->entity_type == CSGSOL ? static_cast<csol *>(e.entity) : nullptr;
            free_csol(&c);
            if (e.header)
                free_entity_header(&e.header);
        }
    }
    void put(int id, const std::vector<step> &steps, const std::vector<int32_t> &status = {})
    {
        std::vector<int32_t> flat, st(steps.size(), 0);
        for (const step &s : steps)
            flat.insert(flat.end(), s.begin(), s.end());
        for (size_t i = 0; i < status.size(); ++i)
            st[i] = status[i];
        entries[size_t(id)].header = create_entity_header(HEADER_FIELDS, int(CSGSOL), 0, 'm', 'y', 'y', 'n');
        entries[size_t(id)].entity = create_csol(CSOL_FULL, int(steps.size()), flat.data(), st.data(), 0, nullptr);
    }
    // A primitive entry that is not a CSG solid.
    void put_primitive(int id)
    {
        entries[size_t(id)].header = create_entity_header(HEADER_FIELDS, 29, 0, 'm', 'y', 'y', 'n');
    }
    std::vector<step> steps(int id) const
    {
        const csol *c = static_cast<const csol *>(entries[size_t(id)].entity);
        std::vector<step> out;
        for (int i = 0; i < c->num_operations; ++i)
            out.push_back({c->operations[i][0], c->operations[i][1], c->operations[i][2]});
        return out;
    }
    std::vector<int32_t> status(int id) const
    {
        const csol *c = static_cast<const csol *>(entries[size_t(id)].entity);
        return std::vector<int32_t>(c->op_status, c->op_status + c->num_operations);
    }
};
}  // namespace

// A three-step solid as operand 2 of step 2 of five: eight steps, the old
// steps 2 to 5 after the three inserted ones, every reference moved.
TEST(CsolMerge, ANestedHistoryIsSplicedBeforeTheStepThatNamesIt)
{
    csol_store s;
    for (int p : {1, 2, 3, 4, 5, 6, 7, 8})
        s.put_primitive(p);
    s.put(9, {{1, 5, 6}, {3, -1, 7}, {2, -2, 8}}, {0, 0, 0});
    s.put(10, {{1, 1, 2}, {1, -1, 9}, {3, -2, 3}, {2, -3, 4}, {1, -4, 1}}, {0, 0, 0, 0, 0});
    int status = -9;
    merge_nested_csol_gco(10, s.entries.data(), &status);
    EXPECT_EQ(0, status);
    const std::vector<step> want = {{1, 1, 2},   {1, 5, 6},  {3, -2, 7}, {2, -3, 8},
                                    {1, -1, -4}, {3, -5, 3}, {2, -6, 4}, {1, -7, 1}};
    EXPECT_EQ(want, s.steps(10));
    EXPECT_EQ(std::vector<int32_t>(8, 0), s.status(10));
    EXPECT_EQ('g', s.entries[9].header->usage);
    EXPECT_EQ('n', s.entries[10].header->usage);
}

TEST(CsolMerge, OperandCasesOneARow)
{
    struct row {
        const char *name;
        std::vector<step> nested;
        std::vector<step> solid;
        std::vector<step> want;
        char nested_usage;
    } rows[] = {
        {"a lone primitive gives way to it", {{0, 3, 0}}, {{2, 9, 1}}, {{2, 3, 1}}, 'g'},
        {"as first operand of the first step",
         {{1, 3, 4}, {3, -1, 2}},
         {{1, 9, 1}, {3, -1, 2}},
         {{1, 3, 4}, {3, -1, 2}, {1, -2, 1}, {3, -3, 2}},
         'g'},
        {"both operands name solids", {{1, 3, 4}}, {{3, 9, 9}}, {{1, 3, 4}, {1, 3, 4}, {3, -1, -2}}, 'g'},
        {"a code outside 1 to 6 is left alone", {{1, 3, 4}}, {{11, 9, 1}}, {{11, 9, 1}}, 'n'},
        {"an operand that is no solid", {{1, 3, 4}}, {{1, 2, 1}}, {{1, 2, 1}}, 'n'},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        csol_store s;
        for (int p : {1, 2, 3, 4})
            s.put_primitive(p);
        s.put(9, r.nested);
        s.put(10, r.solid);
        int status = -9;
        merge_nested_csol_gco(10, s.entries.data(), &status);
        EXPECT_EQ(0, status);
        EXPECT_EQ(r.want, s.steps(10));
        EXPECT_EQ(r.nested_usage, s.entries[9].header->usage);
    }
}

TEST(CsolMerge, StatusesFollowTheirSteps)
{
    csol_store s;
    for (int p : {1, 2, 3, 4})
        s.put_primitive(p);
    s.put(9, {{1, 3, 4}, {2, -1, 1}}, {-1, 0});
    s.put(10, {{1, 1, 2}, {3, -1, 9}}, {0, -2});
    int status = -9;
    merge_nested_csol_gco(10, s.entries.data(), &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ((std::vector<int32_t>{0, -1, 0, -2}), s.status(10));
    EXPECT_EQ((std::vector<step>{{1, 1, 2}, {1, 3, 4}, {2, -2, 1}, {3, -1, -3}}), s.steps(10));
}

// An entry that is not a CSG solid, and a solid naming itself, change nothing.
TEST(CsolMerge, NothingToMerge)
{
    csol_store s;
    s.put_primitive(1);
    int status = -9;
    merge_nested_csol_gco(1, s.entries.data(), &status);
    EXPECT_EQ(0, status);
    s.put(10, {{1, 10, 1}});
    merge_nested_csol_gco(10, s.entries.data(), &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ((std::vector<step>{{1, 10, 1}}), s.steps(10));
}

// A macro's union with dittos off: its steps name the CSG solids of the
// macro's workspace, each one primitive; spliced in, they give way to their
// primitives, so no step names a CSG solid a writer cannot build.
TEST(CsolMerge, SolidsInsideASplicedHistoryGiveWayToTheirPrimitives)
{
    csol_store s;
    for (int p : {1, 2, 3, 4})
        s.put_primitive(p);
    s.put(5, {{0, 2, 0}});
    s.put(6, {{0, 3, 0}});
    s.put(7, {{0, 4, 0}});
    s.put(9, {{1, 5, 6}, {1, -1, 7}});
    s.put(10, {{1, 9, 1}});
    int status = -9;
    merge_nested_csol_gco(10, s.entries.data(), &status);
    EXPECT_EQ(0, status);
    EXPECT_EQ((std::vector<step>{{1, 2, 3}, {1, -1, 4}, {1, -2, 1}}), s.steps(10));
    for (int n : {5, 6, 7, 9})
        EXPECT_EQ('g', s.entries[size_t(n)].header->usage) << n;
}

// A solid that is one macro step (a lone step naming a CSG solid) takes the
// nested solid's history, or its primitive when it has one step of its own.
TEST(CsolMerge, ASolidOfOneNestedSolidTakesItsHistory)
{
    struct row {
        const char *name;
        std::vector<step> nested, want;
    } rows[] = {
        {"a boolean history", {{1, 3, 4}, {3, -1, 2}}, {{1, 3, 4}, {3, -1, 2}}},
        {"a lone primitive", {{0, 3, 0}}, {{0, 3, 0}}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        csol_store s;
        for (int p : {1, 2, 3, 4})
            s.put_primitive(p);
        s.put(9, r.nested);
        s.put(10, {{0, 9, 0}});
        int status = -9;
        merge_nested_csol_gco(10, s.entries.data(), &status);
        EXPECT_EQ(0, status);
        EXPECT_EQ(r.want, s.steps(10));
        EXPECT_EQ(std::vector<int32_t>(r.want.size(), 0), s.status(10));
        EXPECT_EQ('g', s.entries[9].header->usage);
    }
}
