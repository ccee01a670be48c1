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

// A list made with room for more takes an appended item in its own array,
// with the items and values a list made at its size then grown holds; room
// under the count made (or none) is the count.
TEST(AttributeGrowth, RoomMadeAheadTakesTheNextItemInPlace)
{
    const char *tag = "NAME";
    const int32_t colour[2] = {100, 7};
    const int32_t row[3] = {4, 5, 6};
    struct room_case {
        int asked, items, room_made, room_after;
    } cases[] = {{3, 2, 3, 3}, {2, 1, 2, 2}, {0, 2, 2, 3}, {1, 2, 2, 3}, {5, 1, 5, 5}};
    for (const room_case &c : cases) {
        attributes *list =
            c.items == 2
                ? create_attributes_with_room(c.asked, ATTRIBUTES_ARRAYS, 2, 1, 1, "TAG", int('t'), 1, &tag, 2, 0,
                                              "COLOUR", int('i'), 2, colour)
                : create_attributes_with_room(c.asked, ATTRIBUTES_ARRAYS, 1, 2, 0, "COLOUR", int('i'), 2, colour);
        ASSERT_NE(nullptr, list) << "room " << c.asked;
        EXPECT_EQ(c.items, list->count);
        EXPECT_EQ(c.room_made, list->room) << "room " << c.asked;
        const Gco_attribute *before = list->items;
        ASSERT_EQ(0, append_attribute(&list, 9, 1, "ROW", 'i', 3, row));
        EXPECT_EQ(c.room_after, list->room) << "room " << c.asked;
        if (c.room_made > c.items) {
            EXPECT_EQ(before, list->items) << "room " << c.asked;
        }
        ASSERT_EQ(c.items + 1, list->count);
        const Gco_attribute &colour_item = list->items[c.items - 1];
        EXPECT_EQ(2, colour_item.code);
        EXPECT_STREQ("COLOUR", colour_item.name);
        EXPECT_EQ(7, colour_item.values[1].i);
        if (c.items == 2) {
            EXPECT_STREQ("NAME", list->items[0].values[0].t);
        }
        const Gco_attribute &last = list->items[c.items];
        EXPECT_EQ(9, last.code);
        EXPECT_EQ(6, last.values[2].i);
        free_attributes(&list);
    }
}

}  // namespace
