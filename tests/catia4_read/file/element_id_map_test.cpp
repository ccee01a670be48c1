// The CATIA-id map: what it answers for every address against a plain table
// of the same writes, through its growth, clears and copies.
#include "catia4_read/file/element_id_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
// The answers of the flat map the reader kept before: a cell per address,
// -1 but for the entries set, and minus the bound at address 0.
struct flat_map {
    std::vector<int> cells;
    explicit flat_map(int bound) : cells(size_t(bound) + 1, -1) { cells[0] = -bound; }
};

void expect_same(const cat_id_map &map, const flat_map &flat, const char *what)
{
    for (size_t k = 0; k < flat.cells.size(); ++k)
        ASSERT_EQ(flat.cells[k], cat_id_of(&map, int(k))) << what << ", address " << k;
    EXPECT_EQ(-1, cat_id_of(&map, -5)) << what;
    EXPECT_EQ(int(flat.cells.size()) - 1, cat_id_bound(&map)) << what;
}

// A small generator, the same sequence on every run.
uint32_t next(uint32_t *state)
{
    *state = *state * 1664525u + 1013904223u;
    return *state >> 8;
}
}  // namespace

// Writes as a read makes them (rising addresses 8 to 40 double words apart,
// some cleared again, some set twice, a few far ahead), with room made for
// few elements and for many: the answers are the flat map's.
TEST(CatIdMap, AnswersAsTheFlatMapThroughGrowth)
{
    struct row {
        const char *what;
        int elements;
        int expected;  // the map's first room
    } rows[] = {
        {"room for all", 20000, 20000},
        {"room for few, grown many times", 20000, 10},
        {"no room asked", 3000, 0},
        {"one element", 1, 1},
    };
    for (const row &r : rows) {
        const int bound = r.elements * 40 + 100;
        cat_id_map map;
        ASSERT_EQ(0, init_cat_id_map(&map, bound, r.expected)) << r.what;
        flat_map flat(bound);
        uint32_t state = 7;
        int address = 1;
        for (int id = 0; id < r.elements; ++id) {
            address += 8 + int(next(&state) % 33);
            ASSERT_LE(address, bound);
            ASSERT_EQ(0, set_cat_id(&map, address, id)) << r.what;
            flat.cells[size_t(address)] = id;
            const uint32_t pick = next(&state) % 10;
            if (pick == 0) {
                ASSERT_EQ(0, set_cat_id(&map, address, -1));
                flat.cells[size_t(address)] = -1;
            } else if (pick == 1) {
                ASSERT_EQ(0, set_cat_id(&map, address, id + 7));
                flat.cells[size_t(address)] = id + 7;
            }
        }
        // A clear of an address never set takes no place.
        const uint32_t used = map.used;
        ASSERT_EQ(0, set_cat_id(&map, 2, -1));
        EXPECT_EQ(used, map.used) << r.what;
        // Address 0 is never kept: it answers the bound still.
        ASSERT_EQ(0, set_cat_id(&map, 0, 5));
        expect_same(map, flat, r.what);
        EXPECT_LE(8u * map.used, 7u * (map.mask + 1)) << r.what << ": at most seven eighths full";
        free_cat_id_map(&map);
        EXPECT_EQ(nullptr, map.cells);
        EXPECT_EQ(-1, cat_id_of(&map, address)) << r.what << ": a freed map names nothing";
    }
}

// A copy answers as its source and goes its own way after: the scratch
// reads of a feature set entries the model's map must not keep.
TEST(CatIdMap, CopyIsIndependent)
{
    cat_id_map map, copy;
    ASSERT_EQ(0, init_cat_id_map(&map, 1000, 4));
    flat_map flat(1000);
    for (int a = 10; a <= 1000; a += 10) {
        ASSERT_EQ(0, set_cat_id(&map, a, a / 10));
        flat.cells[size_t(a)] = a / 10;
    }
    ASSERT_EQ(0, copy_cat_id_map(&copy, &map));
    expect_same(copy, flat, "the copy");
    flat_map changed = flat;
    for (int a = 5; a <= 1000; a += 10) {
        ASSERT_EQ(0, set_cat_id(&copy, a, 900 + a));
        changed.cells[size_t(a)] = 900 + a;
    }
    ASSERT_EQ(0, set_cat_id(&copy, 10, -1));
    changed.cells[10] = -1;
    expect_same(copy, changed, "the copy after its writes");
    expect_same(map, flat, "the source after the copy's writes");
    free_cat_id_map(&copy);
    free_cat_id_map(&map);
}

// A map without places (its allocation refused) cannot keep an entry: the
// refused addresses are counted for the read's report, clears are not.
TEST(CatIdMap, EntriesWithoutRoomAreCounted)
{
    cat_id_map map;
    ASSERT_EQ(0, init_cat_id_map(&map, 100, 4));
    ASSERT_EQ(0, set_cat_id(&map, 7, 3));
    EXPECT_EQ(0u, map.lost);
    free_cat_id_map(&map);
    EXPECT_EQ(-1, set_cat_id(&map, 9, 5));
    EXPECT_EQ(0, set_cat_id(&map, 0, 5));
    EXPECT_EQ(-1, set_cat_id(&map, 11, -1));
    EXPECT_EQ(1u, map.lost);
    EXPECT_EQ(-1, cat_id_of(&map, 9));
}
