// The numbered list store of the readers (slots, statuses, reuse of freed
// numbers, the store's end with its last list), model floats widened to
// model doubles, and the interface routines with nothing to do.
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/translator_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
class ListStoreTest : public ::testing::Test {
protected:
    void SetUp() override { release_cat_lists(); }
    void TearDown() override { release_cat_lists(); }

    static int new_list(int item_size, std::vector<int> items)
    {
        int list = 0;
        for (int v : items) {
            if (item_size == 4) {
                EXPECT_EQ(0, cat_list_add(4, &list, &v));
            } else {
                const double d = v;
                EXPECT_EQ(0, cat_list_add(8, &list, &d));
            }
        }
        return list;
    }
};
}  // namespace

TEST_F(ListStoreTest, TheFirstListIsListOneWhateverIsAsked)
{
    int list = 5, v = 42;
    ASSERT_EQ(0, cat_list_add(4, &list, &v));
    EXPECT_EQ(1, list);
    int size = 0, count = 0, item = 0;
    EXPECT_EQ(0, cat_list_query(1, &size, &count));
    EXPECT_EQ(4, size);
    EXPECT_EQ(1, count);
    EXPECT_EQ(0, cat_list_fetch(1, 1, &item));
    EXPECT_EQ(42, item);
}

// Statuses of add, query, fetch and release, one case a row.
TEST_F(ListStoreTest, StatusesOfEachOperation)
{
    int size = 0, count = 0, item = 0;
    EXPECT_EQ(CAT_LIST_NO_STORE, cat_list_query(1, &size, &count));
    EXPECT_EQ(CAT_LIST_NO_STORE, cat_list_fetch(1, 1, &item));
    EXPECT_EQ(0, cat_list_release(3));  // no store: nothing to release
    const int first = new_list(4, {7, 8, 9});
    const int second = new_list(8, {1, 2});
    const int third = new_list(4, {5});
    ASSERT_EQ(1, first);
    ASSERT_EQ(2, second);
    ASSERT_EQ(3, third);
    // A 4-byte item refused by a list of 8-byte items, which stays as it was.
    int four = 3, list = second;
    EXPECT_EQ(CAT_LIST_BAD_SIZE, cat_list_add(4, &list, &four));
    EXPECT_EQ(0, cat_list_query(second, &size, &count));
    EXPECT_EQ(8, size);
    EXPECT_EQ(2, count);
    // A number beyond the slots (or below 0) adds nothing and answers 0.
    list = 7;
    EXPECT_EQ(0, cat_list_add(4, &list, &four));
    EXPECT_EQ(7, list);
    list = -1;
    EXPECT_EQ(0, cat_list_add(4, &list, &four));
    EXPECT_EQ(CAT_LIST_NONE, cat_list_query(7, &size, &count));
    // Items from 1 to the count.
    EXPECT_EQ(CAT_LIST_BAD_ITEM, cat_list_fetch(first, 0, &item));
    EXPECT_EQ(CAT_LIST_BAD_ITEM, cat_list_fetch(first, 4, &item));
    EXPECT_EQ(0, cat_list_fetch(first, 3, &item));
    EXPECT_EQ(9, item);
    double d = 0;
    EXPECT_EQ(0, cat_list_fetch(second, 2, &d));
    EXPECT_EQ(2.0, d);
    // Release: a number naming no slot is refused; a freed slot refuses adds.
    EXPECT_EQ(CAT_LIST_NO_STORE, cat_list_release(4));
    EXPECT_EQ(CAT_LIST_NO_STORE, cat_list_release(-2));
    EXPECT_EQ(0, cat_list_release(first));
    EXPECT_EQ(CAT_LIST_NONE, cat_list_query(first, &size, &count));
    EXPECT_EQ(CAT_LIST_NONE, cat_list_fetch(first, 1, &item));
    list = first;
    EXPECT_EQ(CAT_LIST_BAD_ITEM, cat_list_add(4, &list, &four));
    // The interface forms give the same statuses.
    int ier = -1;
    cat_list_info(first, &size, &count, &ier);
    EXPECT_EQ(CAT_LIST_NONE, ier);
    cat_list_get(third, 2, &item, &ier);
    EXPECT_EQ(CAT_LIST_BAD_ITEM, ier);
    cat_list_free(9, &ier);
    EXPECT_EQ(CAT_LIST_NO_STORE, ier);
}

TEST_F(ListStoreTest, FreedSlotsAreTakenAgainAndTheStoreEndsWithItsLastList)
{
    const int a = new_list(4, {1});
    const int b = new_list(4, {2});
    ASSERT_EQ(0, cat_list_release(a));
    EXPECT_EQ(a, new_list(4, {3}));  // the lowest free slot
    const int c = new_list(4, {4});
    ASSERT_EQ(3, c);
    // Releasing slot 3 while slot 2 is free shrinks the slots by one only:
    // a new list then takes slot 2, the next one slot 3 again.
    ASSERT_EQ(0, cat_list_release(b));
    ASSERT_EQ(0, cat_list_release(c));
    int size = 0, count = 0;
    EXPECT_EQ(CAT_LIST_NONE, cat_list_query(2, &size, &count));
    EXPECT_EQ(CAT_LIST_NO_STORE, cat_list_release(3));  // slot 3 is gone
    EXPECT_EQ(2, new_list(4, {5}));
    EXPECT_EQ(3, new_list(4, {6}));
    // The last list takes the store with it; a new list is list 1 again.
    for (int list : {1, 2, 3})
        ASSERT_EQ(0, cat_list_release(list));
    EXPECT_EQ(CAT_LIST_NO_STORE, cat_list_query(1, &size, &count));
    int again = 4, v = 8;
    ASSERT_EQ(0, cat_list_add(4, &again, &v));
    EXPECT_EQ(1, again);
}

TEST_F(ListStoreTest, ListsGrowPastTheirFirstHundredItems)
{
    std::vector<int> values;
    for (int i = 1; i <= 250; ++i)
        values.push_back(i * 3);
    const int list = new_list(4, values);
    int size = 0, count = 0, item = 0;
    ASSERT_EQ(0, cat_list_query(list, &size, &count));
    EXPECT_EQ(250, count);
    for (int k : {1, 100, 101, 200, 250}) {
        ASSERT_EQ(0, cat_list_fetch(list, k, &item));
        EXPECT_EQ(3 * k, item) << k;
    }
    int n = 0;
    const int *all = static_cast<const int *>(cat_list_items(list, &n));
    ASSERT_EQ(250, n);
    EXPECT_EQ(750, all[249]);
}

TEST(ModelFloats, WidenToModelDoublesOfTheSameForm)
{
    struct row {
        int mvs;
        unsigned char in[4];
        unsigned char out[8];
    } rows[] = {
        {0, {0x3F, 0xC0, 0x00, 0x00}, {0x3F, 0xF8, 0, 0, 0, 0, 0, 0}},  // 1.5
        {0, {0xC0, 0x20, 0x00, 0x00}, {0xC0, 0x04, 0, 0, 0, 0, 0, 0}},  // -2.5
        {0, {0x00, 0x00, 0x00, 0x00}, {0, 0, 0, 0, 0, 0, 0, 0}},        // 0
        {1, {0x41, 0x18, 0x00, 0x00}, {0x41, 0x18, 0, 0, 0, 0, 0, 0}},  // IBM 1.5
        {1, {0xC2, 0x64, 0x80, 0x01}, {0xC2, 0x64, 0x80, 0x01, 0, 0, 0, 0}},
    };
    for (const row &r : rows) {
        set_default_translator_options();
        translator_options.mvs = r.mvs;
        unsigned char out[8];
        memset(out, 0xAB, sizeof out);
        util_model_float_to_double(r.in, out);
        EXPECT_EQ(0, memcmp(out, r.out, 8)) << "mvs " << r.mvs << " first byte " << int(r.in[0]);
    }
    translator_options.mvs = 0;
    const unsigned char tenth[4] = {0x3D, 0xCC, 0xCC, 0xCD};  // 0.1f
    unsigned char out[8];
    util_model_float_to_double(tenth, out);
    EXPECT_EQ(double(0.1f), util_read_model_double(out));
    translator_options.mvs = 1;
    const unsigned char ibm_tenth[4] = {0x40, 0x19, 0x99, 0x9A};
    util_model_float_to_double(ibm_tenth, out);
    EXPECT_NEAR(0.1, util_read_model_double(out), 1e-7);
    set_default_translator_options();
}

TEST(InterfaceStubs, PrimitivesHaveNoIdentifierAndAreActive)
{
    char text[8] = "KEEP";
    int length = 9, ier = 5;
    cat_get_prim_ident(1, 2, 3, &length, text, &ier);
    EXPECT_EQ(0, length);
    EXPECT_EQ(0, ier);
    EXPECT_STREQ("KEEP", text);
    int inactive = 1;
    ier = 5;
    cat_get_prim_active(1, 3, &inactive, &ier);
    EXPECT_EQ(0, inactive);
    EXPECT_EQ(0, ier);
    int unused = 7;
    cat_noop2(&unused);
    EXPECT_EQ(7, unused);
}
