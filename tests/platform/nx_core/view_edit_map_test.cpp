// The per-view states of a part's objects: a map by object slot kept in
// pages. Walks, finds and lower bounds stay those of a map of the same
// slots whatever order the objects are made dependent in (one after
// another, backwards, runs put between slots held, scattered), across the
// page splits and the erasures that empty pages.
#include "platform/nx_core/nx_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using nx::ViewEdit;
using nx::ViewEditMap;

// The map's content, walked in order: slot and the view of its last state.
std::vector<std::pair<uint32_t, uint32_t>> walk(const ViewEditMap &m)
{
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const auto &e : m)
        out.push_back({e.first, e.second.empty() ? nx::NO_OBJECT : e.second.back().view});
    return out;
}

std::vector<std::pair<uint32_t, uint32_t>> walk(const std::map<uint32_t, uint32_t> &m)
{
    return std::vector<std::pair<uint32_t, uint32_t>>(m.begin(), m.end());
}

void put(ViewEditMap &m, std::map<uint32_t, uint32_t> &oracle, uint32_t slot, uint32_t view)
{
    ViewEdit e;
    e.view = view;
    m[slot].push_back(e);
    oracle[slot] = view;
}

}  // namespace

TEST(ViewEditMap, WalksFindsAndBoundsAsAMapInEveryOrderOfMaking)
{
    const int N = 1000;
    std::vector<uint32_t> scattered;
    for (uint32_t s = 0; s < N; s++)
        scattered.push_back(3 * s);
    std::mt19937 random(7);
    std::shuffle(scattered.begin(), scattered.end(), random);
    const struct {
        const char *name;
        std::vector<uint32_t> slots;
    } orders[] = {
        {"ascending",
         [] {
             std::vector<uint32_t> v;
             for (uint32_t s = 0; s < N; s++)
                 v.push_back(3 * s);
             return v;
         }()},
        {"descending",
         [] {
             std::vector<uint32_t> v;
             for (uint32_t s = N; s-- > 0;)
                 v.push_back(3 * s);
             return v;
         }()},
        // Every view's lines first, then its circles between them.
        {"runs between",
         [] {
             std::vector<uint32_t> v;
             for (uint32_t view = 0; view < 10; view++) {
                 for (uint32_t k = 0; k < 300; k += 3)
                     v.push_back(view * 300 + k);
                 for (uint32_t k = 1; k < 300; k += 3)
                     v.push_back(view * 300 + k);
             }
             return v;
         }()},
        {"scattered", scattered},
    };
    for (const auto &order : orders) {
        SCOPED_TRACE(order.name);
        ViewEditMap m;
        std::map<uint32_t, uint32_t> oracle;
        EXPECT_TRUE(m.empty());
        EXPECT_TRUE(m.begin() == m.end());
        uint32_t view = 0;
        for (uint32_t slot : order.slots)
            put(m, oracle, slot, view++);
        // A slot held already keeps its place and its states.
        put(m, oracle, order.slots[order.slots.size() / 2], 9999);
        EXPECT_EQ(m[order.slots[order.slots.size() / 2]].size(), 2u);
        ASSERT_EQ(m.size(), oracle.size());
        ASSERT_EQ(walk(m), walk(oracle));
        const ViewEditMap &c = m;
        for (uint32_t slot = 0; slot <= 3 * N + 1; slot++) {
            auto want = oracle.lower_bound(slot);
            auto got = c.lower_bound(slot);
            ASSERT_EQ(got == c.end(), want == oracle.end()) << slot;
            if (want != oracle.end()) {
                ASSERT_EQ(got->first, want->first) << slot;
            }
            ASSERT_EQ(c.find(slot) != c.end(), oracle.count(slot) == 1) << slot;
        }
        // Erase every other slot held, then the rest: pages go as they empty.
        std::vector<uint32_t> held;
        for (const auto &e : oracle)
            held.push_back(e.first);
        for (size_t k = 0; k < held.size(); k += 2) {
            EXPECT_EQ(m.erase(held[k]), 1u);
            oracle.erase(held[k]);
        }
        EXPECT_EQ(m.erase(held[0]), 0u);    // gone already
        EXPECT_EQ(m.erase(3 * N + 7), 0u);  // never held
        ASSERT_EQ(walk(m), walk(oracle));
        for (size_t k = 1; k < held.size(); k += 2)
            EXPECT_EQ(m.erase(held[k]), 1u);
        EXPECT_TRUE(m.empty());
        EXPECT_TRUE(m.begin() == m.end());
        EXPECT_TRUE(m.find(held[1]) == m.end());
        // And it fills again from nothing.
        put(m, oracle, 5, 1);
        EXPECT_EQ(m.begin()->first, 5u);
    }
}
