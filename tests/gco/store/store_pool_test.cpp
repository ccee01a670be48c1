// The pool of the store's small blocks and the shared attribute names, and
// the attribute lists built on them.
#include "gco/store/store_pool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "tests/gco/attribute_store.h"

TEST(StorePool, AReleasedBlockServesTheNextOfItsSizeZeroed)
{
    // One block stays out all along, so that the pool keeps its lists.
    void *keep = gco_pool_alloc(8);
    const size_t sizes[] = {1, 8, 20, 24, 100, 256};
    for (size_t size : sizes) {
        unsigned char *a = static_cast<unsigned char *>(gco_pool_alloc(size));
        ASSERT_NE(a, nullptr);
        memset(a, 0xAB, size);
        gco_pool_free(a, size);
        unsigned char *b = static_cast<unsigned char *>(gco_pool_alloc(size));
        EXPECT_EQ(a, b) << size;
        for (size_t i = 0; i < size; i++)
            ASSERT_EQ(b[i], 0) << size;
        // A block released under a smaller size than it has only serves
        // smaller requests: never more bytes than it holds.
        gco_pool_free(b, 1);
        void *larger = gco_pool_alloc(size + 8);
        EXPECT_NE(larger, b) << size;
        gco_pool_free(larger, size + 8);
    }
    gco_pool_free(keep, 8);
}

TEST(StorePool, BlocksFromElsewhereAndLargeBlocksGoBackToTheSystem)
{
    // Under the sanitizers a block not handed back is a reported leak and a
    // block handed back twice an error.
    void *foreign = malloc(40);
    gco_pool_free(foreign, 40);
    char *large = static_cast<char *>(gco_pool_alloc(5000));
    ASSERT_NE(large, nullptr);
    memset(large, 1, 5000);
    gco_pool_free(large, 5000);
    char *text = gco_pool_text(std::string(300, 't').c_str());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(strlen(text), 300u);
    gco_pool_free_text(text);
    gco_pool_free(nullptr, 8);
    gco_pool_free_text(nullptr);
}

// A pass that gives back the records of many entities, and their attribute
// lists of the headers' size, while their headers live on hands whole chunks
// back to the system; headers given back afterwards leave no chunk behind
// but one per size.
TEST(StorePool, RecordsGivenBackFreeTheirChunksWhileHeadersStay)
{
    const size_t before = gco_pool_chunks();
    const int n = 40000;  // several chunks of each kind
    std::vector<void *> headers, records, lines, lists;
    for (int i = 0; i < n; i++) {
        headers.push_back(gco_pool_alloc_header(16));
        records.push_back(gco_pool_alloc_record(32));
        lines.push_back(gco_pool_alloc_record(48));
        lists.push_back(gco_pool_alloc(16));
        ASSERT_TRUE(headers.back() && records.back() && lines.back() && lists.back());
    }
    const size_t filled = gco_pool_chunks();
    ASSERT_GE(filled, before + 4 * 3);
    for (int i = 0; i < n; i++) {
        gco_pool_free(records[i], 32);
        gco_pool_free(lines[i], 48);
        gco_pool_free(lists[i], 16);
    }
    const size_t header_chunks = (size_t(n) * 16 + 256 * 1024 - 1) / (256 * 1024);
    EXPECT_LE(gco_pool_chunks(), before + header_chunks + 3);
    // The headers are untouched by the records' release.
    for (int i = 0; i < n; i++)
        memset(headers[i], 0x5A, 16);
    for (int i = 0; i < n; i++)
        gco_pool_free(headers[i], 16);
    EXPECT_LE(gco_pool_chunks(), before + 4);
    // What is left serves again, zeroed.
    unsigned char *again = static_cast<unsigned char *>(gco_pool_alloc_record(32));
    ASSERT_NE(again, nullptr);
    for (int i = 0; i < 32; i++)
        ASSERT_EQ(again[i], 0);
    gco_pool_free(again, 32);
}

TEST(StorePool, NamesAreSharedAndCut)
{
    const char *a = gco_shared_name("TAG", GCO_ATTR_NAME_SIZE - 1);
    std::string copy = "TAG";
    EXPECT_EQ(a, gco_shared_name(copy.c_str(), GCO_ATTR_NAME_SIZE - 1));
    EXPECT_STREQ(gco_shared_name(nullptr, 79), "");
    std::string longer(100, 'n');
    const char *cut = gco_shared_name(longer.c_str(), GCO_ATTR_NAME_SIZE - 1);
    EXPECT_EQ(std::string(cut), longer.substr(0, 79));
}

TEST(StorePool, AttributeListsGrowByDoublingAndKeepEveryItemInOrder)
{
    Store s(2);
    for (int i = 0; i < 1000; i++) {
        std::string text = "value " + std::to_string(i);
        ASSERT_EQ(add_text_attribute(s.e(), 0, i, "ROW", text.c_str()), 0);
        ASSERT_EQ(add_int_attribute(s.e(), 1, i, "N", i), 0);
    }
    ASSERT_EQ(s.list(0)->count, 1000);
    EXPECT_GE(s.list(0)->room, 1000);
    EXPECT_LT(s.list(0)->room, 2000);
    for (int i = 0; i < 1000; i++) {
        ASSERT_EQ(s.item(i, 0).code, i);
        ASSERT_STREQ(s.item(i, 0).values[0].t, ("value " + std::to_string(i)).c_str());
        ASSERT_EQ(s.item(i, 1).values[0].i, i);
    }
    // Removing rows down to none and adding again reuses the list.
    for (int i = 999; i >= 0; i--)
        ASSERT_EQ(delete_attribute(s.e(), 0, i), 0);
    EXPECT_EQ(s.list(0)->count, 0);
    EXPECT_EQ(s.list(0)->items, nullptr);
    ASSERT_EQ(add_text_attribute(s.e(), 0, 7, "ROW", "again"), 0);
    EXPECT_STREQ(s.item(0, 0).values[0].t, "again");
}

TEST(StorePool, AFittedListKeepsItsItemsInRoomForThemOnly)
{
    Store s(1);
    for (int i = 0; i < 5; i++)
        ASSERT_EQ(add_int_attribute(s.e(), 0, i, "N", 10 * i), 0);
    ASSERT_EQ(delete_attributes_by_code(s.e(), 0, 1), 0);
    ASSERT_EQ(delete_attributes_by_code(s.e(), 0, 3), 0);
    ASSERT_GT(s.list(0)->room, 3);
    ASSERT_EQ(fit_entity_attributes(s.e(), 0), 0);
    ASSERT_EQ(s.list(0)->count, 3);
    EXPECT_EQ(s.list(0)->room, 3);
    const int codes[] = {0, 2, 4};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(s.item(k, 0).code, codes[k]);
        EXPECT_EQ(s.item(k, 0).values[0].i, 10 * codes[k]);
    }
    // Growing again after the fit keeps every item.
    ASSERT_EQ(add_int_attribute(s.e(), 0, 9, "N", 90), 0);
    EXPECT_EQ(s.item(3, 0).values[0].i, 90);
    EXPECT_EQ(s.item(0, 0).code, 0);
}

TEST(StorePool, ItemsOfSeveralCodesGoInOnePassAndTheListIsFitted)
{
    Store s(2);
    // codes 0 1 2 1 3 2: 1 and 2 go, 0 and 3 stay in order.
    const int codes[] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; i++) {
        std::string text = "row " + std::to_string(i);
        ASSERT_EQ(add_text_attribute(s.e(), 0, codes[i], "ROW", text.c_str()), 0);
    }
    ASSERT_EQ(add_int_attribute(s.e(), 1, 1, "N", 5), 0);
    const int dead[] = {1, 2};
    ASSERT_EQ(delete_attributes_and_fit(s.e(), 0, 2, dead), 0);
    ASSERT_EQ(s.list(0)->count, 2);
    EXPECT_EQ(s.list(0)->room, 2);
    EXPECT_EQ(s.item(0, 0).code, 0);
    EXPECT_STREQ(s.item(0, 0).values[0].t, "row 0");
    EXPECT_EQ(s.item(1, 0).code, 3);
    EXPECT_STREQ(s.item(1, 0).values[0].t, "row 4");
    // A list of nothing but those codes is left without items; no list, or
    // no listed code, is no change.
    ASSERT_EQ(delete_attributes_and_fit(s.e(), 1, 2, dead), 0);
    EXPECT_EQ(s.list(1)->count, 0);
    EXPECT_EQ(s.list(1)->items, nullptr);
    ASSERT_EQ(delete_attributes_and_fit(s.e(), 1, 2, dead), 0);
    ASSERT_EQ(delete_attributes_and_fit(s.e(), 0, 2, dead), 0);
    EXPECT_EQ(s.list(0)->count, 2);
}

TEST(StorePool, AListAppendedToItselfDoublesItsItems)
{
    attributes *list = create_attributes(1900, 2, 1, 'k', "A", 't', 1, "one", 2, 'u', "B", 'i', 1, 2);
    ASSERT_NE(list, nullptr);
    for (int round = 0; round < 3; round++)
        ASSERT_EQ(modify_attributes(&list, 'c', &list), list);
    ASSERT_EQ(list->count, 16);
    for (int i = 0; i < 16; i += 2) {
        EXPECT_STREQ(list->items[i].values[0].t, "one");
        EXPECT_EQ(list->items[i + 1].values[0].i, 2);
    }
    free_attributes(&list);
}
