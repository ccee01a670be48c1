// The fixer's constraint records: order relations refused when repeated or
// closing a cycle, lists growing past their first room, and the order test
// against breadth-first reachability on random acyclic graphs.
#include "brep/prep/fixer_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <queue>
#include <random>
#include <vector>

#include "tests/brep/brep_test_store.h"

namespace {

// Copies a row's counted list into a vector, so one comparison covers both length and contents and
// a failure prints the whole list.
std::vector<int> ftt_list(const int *p, int n)
{
    return std::vector<int>(p, p + n);
}

}  // namespace

// With 0 before 1 before 2 in place, the refused pairs are a direct reversal, a cycle closed
// through row 1, a repeat, a row against itself, and an index off either end of the table. Both
// sides of the relations are read after each attempt, because a before list and the matching after
// list must change together or not at all.
TEST(ConstraintOrder, RefusedRelationsLeaveListsUnchanged)
{
    constraint *rows = create_constraint_table(3, 1);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(add_constraint_order(rows, 3, 0, 1), 0);  // 1 after 0
    EXPECT_EQ(add_constraint_order(rows, 3, 1, 2), 0);  // 2 after 1
    struct {
        int first, then;
    } refused[] = {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {-1, 0}, {0, 3}};
    for (const auto &r : refused) {
        EXPECT_EQ(add_constraint_order(rows, 3, r.first, r.then), -1) << r.first << " " << r.then;
        EXPECT_EQ(ftt_list(rows[1].beforelist, rows[1].nbefore), std::vector<int>{0});
        EXPECT_EQ(ftt_list(rows[0].afterlist, rows[0].nafter), std::vector<int>{1});
        EXPECT_EQ(rows[0].nbefore, 0);
        EXPECT_EQ(ftt_list(rows[2].beforelist, rows[2].nbefore), std::vector<int>{1});
        EXPECT_EQ(rows[2].nafter, 0);
    }
    // A row counts as ordered before itself, although recording such a relation is refused.
    for (int a = 0; a < 3; a++)
        EXPECT_EQ(is_ordered_before(rows, 3, a, a), 1);
    // Rows 0 and 2 have no direct relation; the answer comes through row 1.
    EXPECT_EQ(is_ordered_before(rows, 3, 0, 2), 1);
    EXPECT_EQ(is_ordered_before(rows, 3, 2, 0), 0);
    free_constraint_table(rows, 3);
}

// Row 0 collects 39 predecessors and must keep them in the order they were added, while each of
// the others holds the single successor 0.
TEST(ConstraintOrder, ListsGrowPastTheirRoom)
{
    const int n = 40;
    constraint *rows = create_constraint_table(n, 1);
    ASSERT_NE(rows, nullptr);
    for (int k = 1; k < n; k++)
        ASSERT_EQ(add_constraint_order(rows, n, k, 0), 0);
    EXPECT_EQ(rows[0].nbefore, n - 1);
    for (int k = 1; k < n; k++) {
        EXPECT_EQ(rows[0].beforelist[k - 1], k);
        EXPECT_EQ(ftt_list(rows[k].afterlist, rows[k].nafter), std::vector<int>{0});
    }
    constraint_entry e{};
    // Ten entries go to a row whose order lists are already in use, and the last one must be found
    // at index 9.
    for (int k = 0; k < 10; k++) {
        e.face_id = k;
        ASSERT_EQ(add_constraint_entry(&rows[3], &e), 0);
    }
    EXPECT_EQ(rows[3].nconstraint, 10);
    EXPECT_EQ(rows[3].constraints[9].face_id, 9);
    free_constraint_table(rows, n);
}

// Relations that were written around the recorder (a cycle) still end the
// search.
TEST(ConstraintOrder, SearchEndsOnACycle)
{
    constraint *rows = create_constraint_table(3, 2);
    ASSERT_NE(rows, nullptr);
    // The lists are written directly because add_constraint_order would refuse the second
    // relation. Only the before lists are filled, one entry in each.
    rows[0].beforelist[rows[0].nbefore++] = 1;
    rows[1].beforelist[rows[1].nbefore++] = 0;
    // Going back from row 0 leads to 1 and then to 0 again without meeting 2, so a search that did
    // not notice rows already visited would never finish.
    EXPECT_EQ(is_ordered_before(rows, 3, 2, 0), 0);
    EXPECT_EQ(is_ordered_before(rows, 3, 1, 0), 1);
    free_constraint_table(rows, 3);
}

TEST(ConstraintOrder, MatchesReachabilityOnRandomAcyclicGraphs)
{
    // A fixed seed repeats the same graphs on each run with the same library, so the graph number
    // printed by a failure can be found again. Each graph has from 2 to 13 rows.
    std::mt19937 rng(153);
    for (int graph = 0; graph < 1000; graph++) {
        const int n = 2 + int(rng() % 12);
        constraint *rows = create_constraint_table(n, 1);
        ASSERT_NE(rows, nullptr);
        // Edges from a lower to a higher index of a random permutation.
        std::vector<int> perm(static_cast<size_t>(n));
        for (int i = 0; i < n; i++)
            perm[size_t(i)] = i;
        std::shuffle(perm.begin(), perm.end(), rng);
        std::vector<std::vector<int>> before(static_cast<size_t>(n));
        // Each pair is met once and always runs from an earlier to a later place in the
        // permutation. No relation can repeat or close a cycle, so any refusal is a failure.
        for (int i = 0; i < n; i++)
            for (int j = i + 1; j < n; j++)
                if (rng() % 3 == 0) {
                    ASSERT_EQ(add_constraint_order(rows, n, perm[size_t(i)], perm[size_t(j)]), 0);
                    before[size_t(perm[size_t(j)])].push_back(perm[size_t(i)]);
                }
        // Walks backwards from b over its predecessors, so reach[a] is 1 exactly when a comes
        // before b by some chain.
        for (int b = 0; b < n; b++) {
            std::vector<char> reach(static_cast<size_t>(n), 0);
            std::queue<int> q;
            q.push(b);
            // Marking b at the start gives 1 for a == b, which agrees with is_ordered_before on
            // equal indices.
            reach[size_t(b)] = 1;
            while (!q.empty()) {
                const int r = q.front();
                q.pop();
                for (int x : before[size_t(r)])
                    if (!reach[size_t(x)])
                        reach[size_t(x)] = 1, q.push(x);
            }
            for (int a = 0; a < n; a++)
                ASSERT_EQ(is_ordered_before(rows, n, a, b), reach[size_t(a)]) << graph;
        }
        free_constraint_table(rows, n);
    }
}

// The vertex passes find their working fields cleared, whatever the row
// held before.
TEST(FixerVertexRows, WorkingFieldsStartCleared)
{
    brep_test_store st;
    const double o[3] = {1, 2, 3};
    const int v = st.add(VERTEX, create_vertex(2300, o, 0, 0, nullptr));
    vertex_data row;
    // A field that is not written keeps this pattern, which reads neither as 0 nor as -1.0, so
    // each check below would catch it.
    std::memset(&row, 0x55, sizeof row);
    ASSERT_EQ(calc_vertex_surface_gaps(st.block.gco_data, 1, &v, &row), 0);
    EXPECT_EQ(row.id, v);
    EXPECT_EQ(row.ctype, 0);
    EXPECT_EQ(row.ccurve1, 0);
    EXPECT_EQ(row.ccurve2, 0);
    EXPECT_EQ(row.csurf3, 0);
    EXPECT_EQ(row.cparam1, -1.0);
    EXPECT_EQ(row.cparam2, -1.0);
    // Releases the lists held by the row; the row itself is on the stack.
    free_vertex_data_lists(&row, 1);
}
