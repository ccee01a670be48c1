// An entry's attribute list grows geometrically: appending items one at a
// time moves the item array a logarithmic number of times, and every item
// keeps its values.
#include "gco/store/attributes.h"
#include "gco/store/store.h"

#include <gtest/gtest.h>

namespace {

TEST(AttributeGrowth, AppendingOneByOneMovesTheArrayRarely)
{
    gco_data entry = {-1, -1, nullptr, nullptr, nullptr, nullptr};
    int moves = 0;
    const Gco_attribute *last = nullptr;
    for (int i = 0; i < 5000; i++) {
        ASSERT_EQ(0, add_int_attribute(&entry, 0, 1000 + i, "N", i));
        if (entry.attributes->items != last)
            moves++;
        last = entry.attributes->items;
    }
    EXPECT_LE(moves, 14);  // 2^13 > 5000
    ASSERT_EQ(5000, entry.attributes->count);
    for (int i = 0; i < 5000; i++) {
        ASSERT_EQ(1000 + i, entry.attributes->items[i].code);
        ASSERT_EQ(i, entry.attributes->items[i].values[0].i);
    }
    // A list made at its exact size by a copy takes more items all the same.
    attributes *copy = copy_attributes(&entry.attributes);
    free_attributes(&entry.attributes);
    entry.attributes = copy;
    ASSERT_EQ(0, add_text_attribute(&entry, 0, 7, "T", "last"));
    EXPECT_EQ(5001, entry.attributes->count);
    EXPECT_STREQ("last", entry.attributes->items[5000].values[0].t);
    free_attributes(&entry.attributes);
}

// The identifier, colour and display most entities keep take an array of
// three items, not four: a store of millions of entities holds one each.
TEST(AttributeGrowth, ThreeItemsTakeRoomForThree)
{
    gco_data entry = {-1, -1, nullptr, nullptr, nullptr, nullptr};
    const int expected_room[] = {1, 2, 3, 6};
    for (int i = 0; i < 4; i++) {
        ASSERT_EQ(0, add_int_attribute(&entry, 0, 1000 + i, "N", i));
        EXPECT_EQ(expected_room[i], entry.attributes->room) << i + 1 << " items";
    }
    free_attributes(&entry.attributes);
}

}  // namespace
