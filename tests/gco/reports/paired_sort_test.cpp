// The paired sort of integers and owned names: the result is the order of
// std::stable_sort, names follow their values, and equal keys keep their
// order and their names.
#include <gtest/gtest.h>

#include "gco/reports/paired_sort.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace paired_sort_test {

// Owned names as the surface check keeps them: strdup'ed, null allowed.
struct owned_names {
    std::vector<char *> names;
    explicit owned_names(const std::vector<const char *> &texts)
    {
        for (const char *t : texts)
            names.push_back(t ? strdup(t) : nullptr);
    }
    // Frees whatever pointer each slot holds after the sort or swap. Those functions must
    // therefore leave every slot with a heap string of its own or null; a name held in two slots
    // would be freed twice.
    ~owned_names()
    {
        for (char *n : names)
            free(n);
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        // A null becomes the same "<null>" mark that reference() uses, so the two lists can be
        // compared as strings.
        for (char *n : names)
            out.push_back(n ? n : "<null>");
        return out;
    }
};

// The reference: std::stable_sort of the (value, name) pairs by value.
std::vector<std::pair<int32_t, std::string>> reference(const std::vector<int32_t> &values,
                                                       const std::vector<const char *> &texts)
{
    std::vector<std::pair<int32_t, std::string>> pairs;
    for (size_t i = 0; i < values.size(); i++)
        pairs.push_back({values[i], texts[i] ? texts[i] : "<null>"});
    // Only the values are compared. Comparing whole pairs would order equal values by name and no
    // longer show whether their first order was kept.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return pairs;
}

struct sort_case {
    const char *what;
    // Values and names pair by index, so both lists need the same length.
    std::vector<int32_t> values;
    std::vector<const char *> names;
};

TEST(PairedSort, OrdersAsStableSortDoes)
{
    // In the case of equal keys, 7 2 7 2 7 with x1 y1 x2 y2 x3 must become 2 2 7 7 7 with y1 y2 x1
    // x2 x3.
    const sort_case cases[] = {
        {"three out of order", {3, 1, 2}, {"c", "a", "b"}},
        {"already in order", {1, 2, 3}, {"a", "b", "c"}},
        {"reversed", {5, 4, 3, 2, 1}, {"e", "d", "c", "b", "a"}},
        {"equal keys keep their order", {7, 2, 7, 2, 7}, {"x1", "y1", "x2", "y2", "x3"}},
        {"a null name moves with its value", {9, 4, 6}, {nullptr, "four", "six"}},
        {"negative tags and zero", {0, -3, 12, -3}, {"zero", "m3a", "twelve", "m3b"}},
        {"one element", {42}, {"only"}},
    };
    for (const sort_case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> values = c.values;
        owned_names names(c.names);
        // Sorts copies in place; c stays untouched because reference() needs the unsorted input.
        sort_ints_with_names(values.data(), names.names.data(), static_cast<int>(values.size()));
        auto want = reference(c.values, c.names);
        std::vector<std::string> got_names = names.texts();
        for (size_t i = 0; i < want.size(); i++) {
            EXPECT_EQ(values[i], want[i].first) << i;
            EXPECT_EQ(got_names[i], want[i].second) << i;
        }
    }
}

TEST(PairedSort, ManyErrorLinesOfFewFacesStayGroupedInTheirOrder)
{
    // A surface check's error list: face tags repeat, each face's lines in
    // the order they were found.
    std::mt19937 random(209);
    std::vector<int32_t> values;
    std::vector<std::string> texts;
    // About 400 lines fall on each of the 50 tags, so a sort that is not stable would hardly pass.
    // The fixed seed gives the same data on every run.
    for (int i = 0; i < 20000; i++) {
        values.push_back(static_cast<int32_t>(random() % 50) + 1000);
        texts.push_back("line " + std::to_string(i));
    }
    // These pointers lead into the strings of texts, which must not grow or change from here on.
    std::vector<const char *> raw;
    for (const std::string &t : texts)
        raw.push_back(t.c_str());
    owned_names names(raw);
    std::vector<int32_t> sorted = values;
    sort_ints_with_names(sorted.data(), names.names.data(), static_cast<int>(sorted.size()));
    auto want = reference(values, raw);
    for (size_t i = 0; i < want.size(); i++) {
        // ASSERT stops at the first difference, where EXPECT could print thousands of them.
        ASSERT_EQ(sorted[i], want[i].first) << i;
        ASSERT_STREQ(names.names[i], want[i].second.c_str()) << i;
    }
}

TEST(PairedSort, NothingHappensToEmptyOrMissingArrays)
{
    // The count says 5 but there are no values, so the call must return without reading.
    sort_ints_with_names(nullptr, nullptr, 5);
    int32_t one = 3;
    sort_ints_with_names(&one, nullptr, 0);
    EXPECT_EQ(one, 3);
    int32_t two[2] = {2, 1};
    sort_ints_with_names(two, nullptr, 2);  // values alone still sort
    EXPECT_EQ(two[0], 1);
    EXPECT_EQ(two[1], 2);
}

TEST(PairedSort, SwapExchangesOwnedNamesAndKeepsNullNull)
{
    owned_names names({"first", nullptr, "third"});
    // Kept to check that swapping a slot with itself leaves the very same pointer in place, not
    // just an equal text.
    char *third = names.names[2];
    swap_name_strings(names.names.data(), 0, 1);
    EXPECT_EQ(names.names[0], nullptr);
    EXPECT_STREQ(names.names[1], "first");
    swap_name_strings(names.names.data(), 2, 2);
    EXPECT_EQ(names.names[2], third);
    // The slots now hold null, first, third, so this swap must give null, third, first.
    swap_name_strings(names.names.data(), 1, 2);
    EXPECT_STREQ(names.names[1], "third");
    EXPECT_STREQ(names.names[2], "first");
}

}  // namespace paired_sort_test
